#pragma once
#include <QStringList>

namespace zk {

enum class StartSwitch { None, Install, Uninstall };

// The maintenance switch of a command line (the arguments after the program's own path).
// A switch counts only as a whole argument, in any letter case; "/Uninstall" wins when both
// are given. A path that merely contains "/install" is not a switch.
StartSwitch ParseStartSwitches(const QStringList& arguments);

} // namespace zk
