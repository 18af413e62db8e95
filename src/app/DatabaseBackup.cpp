#include "app/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zk {

QString BackupBazaFileName(const QString& folder, const QDate& date)
{
    const QDir dir(folder);
    const QString stem = QStringLiteral("BACKUP_BAZA_") + date.toString(QStringLiteral("yyyyMMdd"));
    QString name = stem + QStringLiteral(".mdb");
    for (int n = 1; QFile::exists(dir.filePath(name)); ++n)
        name = stem + u'_' + QString::number(n) + QStringLiteral(".mdb");
    return dir.filePath(name);
}

QString BackupBaza(const QString& folder, const QDate& date)
{
    const QString source = QDir(folder).filePath(QStringLiteral("BAZA.mdb"));
    if (!QFileInfo(source).isFile())
        return {};
    const QString target = BackupBazaFileName(folder, date);
    // QFile::copy refuses an existing target, so a name taken in the meantime is never overwritten.
    return QFile::copy(source, target) ? target : QString();
}

} // namespace zk
