/*
 * Shows a fixed-size about box: the program title with the version and a ".2" suffix in bold, the
 * file version with a ".0" suffix, and an OK button that accepts the dialog.
 */
#include "ui/frmAbout.h"

#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"

#include <QLabel>
#include <QPushButton>

namespace zk {

frmAbout::frmAbout(const QString& appVersion, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral(" О программе"));
    // The size and every geometry below are designed in twips and turned into pixels, so the box
    // keeps its proportions at any desktop scaling.
    setFixedSize(TwipsToPixels(3915), TwipsToPixels(2100));
    lblProgName = new QLabel(kProgramTitle + u' ' + appVersion + QStringLiteral(".2"), this);
    QFont bold = lblProgName->font();
    bold.setBold(true);
    lblProgName->setFont(bold);
    lblProgName->setAlignment(Qt::AlignCenter);
    // Each label spans the full dialog width and centres its text, so a long version string stays
    // centred.
    lblProgName->setGeometry(0, TwipsToPixels(240), width(), TwipsToPixels(300));
    // The program file carries no revision number of its own: it is 0.
    lblVer = new QLabel(QStringLiteral("Версия файла ") + appVersion + QStringLiteral(".0"), this);
    lblVer->setAlignment(Qt::AlignCenter);
    lblVer->setGeometry(0, TwipsToPixels(660), width(), TwipsToPixels(300));
    cmdExit = new QPushButton(QStringLiteral("OK"), this);
    cmdExit->setDefault(true);
    cmdExit->setGeometry((width() - TwipsToPixels(1215)) / 2, TwipsToPixels(1260), TwipsToPixels(1215),
                         TwipsToPixels(375));
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);
    // Only with a parent is the box centred over it; without one, the window system places it.
    if (parent)
        move(parent->geometry().center() - rect().center());
}

} // namespace zk
