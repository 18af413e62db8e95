#pragma once
#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace zk {

// The installation's own configuration lives in /etc/zorvik, written by the administrator.
// Its files grant rights (the login phrase, who may edit per-standard card values), so a
// file is trusted only when it is a plain file of the expected owner that nobody else may
// write: otherwise any user could have planted or changed it.
QString InstallationConfigDir();

// Reads at most `maxBytes` of such a file into `content`. False when it is missing, not a
// plain file (a link included), owned by another user than `owner`, writable by its group
// or by others, or unreadable; `why` then says which, in the user's words.
bool ReadInstallationFile(const QString& path, uid_t owner, qsizetype maxBytes, QByteArray& content,
                          QString* why = nullptr);

// The user names that may edit per-standard card values with another reference database than
// the stock one: separated by blanks, commas, semicolons or line breaks.
QString PropNtdEditUsersFilePath(); // /etc/zorvik/prop-ntd-edit-users.conf

} // namespace zk
