#pragma once
#include <QString>

namespace zk {

// The login name of the user running the program (from the password database,
// not from environment variables, which anybody can set).
QString CurrentUserName();
// The machine's host name.
QString ComputerName();
// The computer name as result, the user name into `userName`.
QString GetComputerAndUserName(QString& userName);

} // namespace zk
