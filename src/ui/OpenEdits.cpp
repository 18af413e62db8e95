/*
 * Says each refusal once per user action: SayRefusal skips words equal to the last ones said, and
 * an application-wide filter forgets them on a key press or mouse press in this window.
 */
#include "ui/OpenEdits.h"

#include "platform/desktop/Prompter.h"

#include <QCoreApplication>
#include <QEvent>

namespace zk {

OpenEdits::OpenEdits(Prompter& prompter, QWidget& window) : m_prompter(prompter), m_window(window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void OpenEdits::SayRefusal(const QString& words)
{
    if (words == m_said)
        return;
    m_said = words;
    m_prompter.Message(words, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

bool OpenEdits::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_said.isEmpty()
        && (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == &m_window)
        m_said.clear();
    // The filter only watches and never consumes an event.
    return false;
}

} // namespace zk
