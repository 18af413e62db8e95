/*
 * Asks for a pass phrase and writes the result into a flag owned by the caller. OK sets the flag
 * only when LoginPhrase::Matches accepts the text; Cancel and Esc clear it. The dialog centres
 * itself on its owner when shown and empties the phrase box when hidden.
 */
#include "ui/frmLogin.h"

#include "settings/LoginPhrase.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zk {

// `passed` is held by reference, so the caller's flag must outlive the dialog.
frmLogin::frmLogin(const LoginPhrase& phrase, bool& passed, const QString& userName, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_phrase(phrase),
      m_passed(passed)
{
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    lblLabels[0] = new QLabel(QStringLiteral("&User Name:"), this);
    lblLabels[1] = new QLabel(QStringLiteral("&Password:"), this);
    txtUserName = new QLineEdit(userName, this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtPassword->setMinimumWidth(200);
    lblLabels[0]->setBuddy(txtUserName);
    lblLabels[1]->setBuddy(txtPassword);
    grid->addWidget(lblLabels[0], 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // The dialog takes the layout's size and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

void frmLogin::keyPressEvent(QKeyEvent* event)
{
    // Esc answers Cancel; the close box alone leaves the flag as it was.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Without this, QDialog's own Esc handling would reject without touching the flag.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmLogin::cmdOK_Click()
{
    // A wrong phrase selects the whole text, so the next typing replaces it.
    if (m_phrase.Matches(txtPassword->text())) {
        m_passed = true;
        accept();
        return;
    }
    txtPassword->selectAll();
    txtPassword->setFocus();
}

void frmLogin::cmdCancel_Click()
{
    // The flag is cleared before the dialog hides, so the caller sees false once exec returns.
    m_passed = false;
    reject();
}

void frmLogin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The move is made after the base showEvent, centring this dialog on the owner's frame.
    if (parentWidget())
        move(parentWidget()->frameGeometry().center() - rect().center());
    // Focus goes to the phrase box, since the user name field is filled in advance.
    txtPassword->setFocus();
}

void frmLogin::hideEvent(QHideEvent* event)
{
    // setText, unlike clear, also drops the box's undo history.
    txtPassword->setText(QString());
    QDialog::hideEvent(event);
}

} // namespace zk
