#include "ui/OpenEdits.h"

#include "platform/desktop/Prompter.h"

#include <QTimer>

namespace zk {

void OpenEdits::SayRefusal(const QString& words)
{
    if (words == m_said)
        return;
    m_said = words;
    m_prompter.Message(words, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    // The box turned the event loop; what the action sets off after it runs before this.
    QTimer::singleShot(0, &m_context, [this] { m_said.clear(); });
}

} // namespace zk
