/*
 * Takes the effective user's name from the password database, or the numeric uid when there is no
 * entry for it, and takes the host name from Qt.
 */
#include "platform/desktop/SystemInfo.h"

#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace zk {

QString CurrentUserName()
{
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
}

QString ComputerName() { return QSysInfo::machineHostName(); }

QString GetComputerAndUserName(QString& userName)
{
    userName = CurrentUserName();
    return ComputerName();
}

} // namespace zk
