#include "platform/desktop/windows/QtPrompter.h"
#include "platform/desktop/windows/WindowHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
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

// A break opportunity that shows nothing (ZERO WIDTH SPACE).
constexpr QChar kBreakMark(u'\u200B');

// The part with a break mark between every two of its characters, but before a low surrogate
// or a combining mark, which stay with the character before them.
void appendBreakableAnywhere(QString& out, QStringView part)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        out += part.at(i);
        if (i + 1 < part.size() && !part.at(i + 1).isLowSurrogate() && !part.at(i + 1).isMark())
            out += kBreakMark;
    }
}

// The words with break marks in every run without a blank that is longer than a word: after
// each of its commas, so that a list of designators breaks between them, and anywhere in a
// part between its commas that is itself longer than a word (a long attribute name).
QString withBreakMarks(const QString& text)
{
    constexpr qsizetype kWord = 20;
    QString out;
    out.reserve(text.size() * 2);
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at).isSpace()) {
            out += text.at(at++);
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QStringView run = QStringView(text).sliced(at, end - at);
        at = end;
        if (run.size() <= kWord) {
            out += run;
            continue;
        }
        const QList<QStringView> parts = run.split(u',');
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                out += u',';
                out += kBreakMark;
            }
            if (parts[p].size() > kWord)
                appendBreakableAnywhere(out, parts[p]);
            else
                out += parts[p];
        }
    }
    return out;
}

// A message box that shows its words whole. Its label breaks lines at blanks only, and the box
// grows no wider than a limit of its own: a run without a blank wider than that (a long
// attribute name, a list of designators) would run past its right edge. The words of such a
// box get break marks, which show as nothing; what the user copies of them (the keys, the
// label's menu, a selection) is the words as given, without the marks.
class WholeWordsBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // Words that hold a mark of their own are shown as they are: the copy could not tell
        // their marks from the box's.
        if (!label || text().contains(kBreakMark) || label->minimumSizeHint().width() <= label->width())
            return;
        setText(withBreakMarks(text()));
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &WholeWordsBox::copyWithoutMarks,
                Qt::QueuedConnection);
    }

private:
    void copyWithoutMarks(QClipboard::Mode mode)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const bool ours = (mode == QClipboard::Clipboard && clipboard->ownsClipboard())
                          || (mode == QClipboard::Selection && clipboard->ownsSelection());
        QString copied = clipboard->text(mode);
        if (ours && copied.contains(kBreakMark))
            clipboard->setText(copied.remove(kBreakMark), mode);
    }
};

} // namespace

MsgAnswer QtPrompter::Message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    const ButtonSet set = toQt(buttons);
    WholeWordsBox box(toQt(icon), title.isEmpty() ? kProgramTitle : title, text, set.buttons, m_parent);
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
