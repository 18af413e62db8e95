/*
 * Scans every argument: "/Uninstall" returns at once, while "/Install" is only remembered, so a
 * later "/Uninstall" still wins.
 */
#include "app/StartSwitches.h"

#include "platform/text/TextRules.h"

namespace zk {

StartSwitch ParseStartSwitches(const QStringList& arguments)
{
    bool install = false;
    for (const QString& arg : arguments) {
        if (TextEqualsNoCase(arg, QStringLiteral("/Uninstall")))
            return StartSwitch::Uninstall;
        if (TextEqualsNoCase(arg, QStringLiteral("/Install")))
            install = true;
    }
    return install ? StartSwitch::Install : StartSwitch::None;
}

} // namespace zk
