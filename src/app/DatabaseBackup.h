#pragma once
#include <QDate>
#include <QString>

namespace zk {

// The first free backup name for the reference database in `folder`:
// "BACKUP_BAZA_YYYYMMDD.mdb", then "BACKUP_BAZA_YYYYMMDD_1.mdb", "_2", ... The date has a
// fixed form so that no locale can put a path separator into the name.
QString BackupBazaFileName(const QString& folder, const QDate& date);

// Copies "BAZA.mdb" of `folder` to its first free backup name; never overwrites a file.
// Returns the backup's path, or an empty text when there was nothing to copy or the copy failed.
QString BackupBaza(const QString& folder, const QDate& date);

} // namespace zk
