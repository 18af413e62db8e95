#include "platform/desktop/windows/QtPrompter.h"
#include "platform/desktop/windows/WindowHelpers.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

namespace zk {
namespace {

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

ButtonSet toQt(MsgButtons b)
{
    switch (b) {
    case MsgButtons::OkCancel:
        return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case MsgButtons::YesNo:
        return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case MsgButtons::YesNoCancel:
        return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case MsgButtons::RetryCancel:
        return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    case MsgButtons::AbortRetryIgnore:
        return {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort};
    case MsgButtons::Ok:
        break;
    }
    return {QMessageBox::Ok, QMessageBox::Ok};
}

MsgAnswer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Abort:
        return MsgAnswer::Abort;
    case QMessageBox::Ignore:
        return MsgAnswer::Ignore;
    default:
        return MsgAnswer::Ok;
    }
}

// A box asked while a window of the program stays above all others (the asterisk dialog, a
// main window set on top) stays above them too, or it would open behind that window.
bool aWindowStaysOnTop()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

} // namespace

MsgAnswer QtPrompter::Message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    const ButtonSet set = toQt(buttons);
    QMessageBox box(toQt(icon), title.isEmpty() ? kProgramTitle : title, text, set.buttons, m_parent);
    // The program's words are plain text, and they quote what the user typed: a typed "<b>"
    // is shown as typed, never taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(set.defaultButton);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, aWindowStaysOnTop());
    ComeBackWhenMinimisedOutOfReach(box);
    return fromQt(box.exec());
}

std::optional<QString> QtPrompter::Input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString value = QInputDialog::getText(m_parent, title.isEmpty() ? kProgramTitle : title, prompt,
                                                QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QString> QtPrompter::SaveFileName(const QString& title, const QString& proposedPath,
                                                const QString& filter)
{
    // The dialog itself asks before an existing file is replaced.
    const QString path =
        QFileDialog::getSaveFileName(m_parent, title.isEmpty() ? kProgramTitle : title, proposedPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtPrompter::OpenFileName(const QString& title, const QString& folder, const QString& filter)
{
    const QString path =
        QFileDialog::getOpenFileName(m_parent, title.isEmpty() ? kProgramTitle : title, folder, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace zk
