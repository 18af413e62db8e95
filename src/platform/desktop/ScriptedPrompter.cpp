/*
 * Records every prompt in m_shown and then answers it from that kind's own queue. A message takes
 * the front of m_answers, or the first button of its set when that queue is empty. Input,
 * save-file and open-file dialogs take the front of their own queues, and an empty queue gives no
 * value, like a scripted cancel. Before a message is answered, the while-shown step runs once with
 * the handler cleared.
 */
#include "platform/desktop/ScriptedPrompter.h"

#include <QStringList>

#include <utility>

namespace zk {
namespace {

// The next scripted answer of a dialog; an unscripted one is cancelled.
std::optional<QString> takeNext(std::deque<std::optional<QString>>& script)
{
    std::optional<QString> next;
    if (!script.empty()) {
        // The scripted answer is moved out by the swap before its slot is popped, so nothing is
        // copied.
        next.swap(script.front());
        script.pop_front();
    }
    return next;
}

MsgAnswer firstButton(MsgButtons b)
{
    switch (b) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    // Both Ok and OkCancel land here, so an unscripted box of either kind answers Ok.
    default:
        return MsgAnswer::Ok;
    }
}

} // namespace

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}

MsgAnswer ScriptedPrompter::Message(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    m_shown.push_back({text, title, icon, buttons, false, false, false});
    if (m_whileShown) {
        // A message the step itself brings up does not run it again.
        auto step = std::exchange(m_whileShown, {});
        step(text);
        // If the step installed a new handler of its own, that one stays; otherwise the original
        // is put back for the next message.
        if (!m_whileShown)
            m_whileShown = std::move(step);
    }
    if (m_answers.empty())
        return firstButton(buttons);
    const MsgAnswer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::optional<QString> ScriptedPrompter::Input(const QString& prompt, const QString& title, const QString&)
{
    m_shown.push_back({prompt, title, MsgIcon::None, MsgButtons::OkCancel, true, false, false});
    return takeNext(m_inputs);
}

std::optional<QString> ScriptedPrompter::SaveFileName(const QString& title, const QString& proposedPath, const QString&)
{
    m_shown.push_back({proposedPath, title, MsgIcon::None, MsgButtons::OkCancel, false, true, false});
    return takeNext(m_saveFiles);
}

std::optional<QString> ScriptedPrompter::OpenFileName(const QString& title, const QString& folder, const QString&)
{
    m_shown.push_back({folder, title, MsgIcon::None, MsgButtons::OkCancel, false, false, true});
    return takeNext(m_openFiles);
}

} // namespace zk
