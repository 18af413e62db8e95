/*
 * Names staging files with the process id in them, sweeps a folder for the leftovers of processes
 * that are gone, and turns errno values into the user's words. RemoveStaleStagingFiles reads each
 * owner back with StagingOwner and asks the kernel through ProcessRuns whether it still exists. A
 * name with no readable id is judged by its age instead. IgnoreFileSizeSignal changes the SIGXFSZ
 * handling of the whole process.
 */
#include "platform/desktop/StagingFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace zk {

namespace {

constexpr QLatin1StringView kPrefix(".zk-save-");

// The process id in a staging name (".zk-save-<pid>-XXXXXX..."), or 0 for a name without one.
pid_t StagingOwner(const QString& name)
{
    // The search starts after the prefix, so it finds the dash that ends the pid. For
    // ".zk-save-4211-ab12Cd.xlsx" dash is 13 and the pid text is "4211". A missing dash (-1) or an
    // empty pid yields 0.
    const qsizetype dash = name.indexOf(u'-', kPrefix.size());
    if (dash <= kPrefix.size())
        return 0;
    bool ok = false;
    const qlonglong pid = QStringView(name).sliced(kPrefix.size(), dash - kPrefix.size()).toLongLong(&ok);
    // The round trip through pid_t rejects numbers too wide for it, so they are not cut down into
    // some other process's id.
    return ok && pid > 0 && pid == pid_t(pid) ? pid_t(pid) : 0;
}

// Signal 0 only checks whether the process exists. Only ESRCH counts as gone, so any other failure
// keeps the file.
bool ProcessRuns(pid_t pid)
{
    // EPERM: the process exists but belongs to someone else.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

} // namespace

QString StagingFileTemplate(const QString& folder, const QString& suffix)
{
    return folder + u'/' + kPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX") + suffix;
}

void RemoveStaleStagingFiles(const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList found = dir.entryInfoList({QString(kPrefix) + u'*'}, QDir::Files | QDir::Dirs | QDir::Hidden
                                                                                 | QDir::System | QDir::NoSymLinks);
    const pid_t self = ::getpid();
    // The comparison is made in UTC, so a change of time zone does not shift the one-hour limit.
    const QDateTime anHourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& file : found) {
        const pid_t owner = StagingOwner(file.fileName());
        // A file with an owner is stale only when that owner is another process that no longer
        // exists. The process's own files are never touched, even though kill on itself would
        // succeed.
        const bool stale = owner == 0 ? file.lastModified().toUTC() < anHourAgo : owner != self && !ProcessRuns(owner);
        if (!stale)
            continue;
        // A folder goes with all it holds, so only one of ours: it names the process that
        // made it. A folder of the user's that merely begins so is left alone.
        if (file.isDir()) {
            if (owner != 0)
                QDir(file.absoluteFilePath()).removeRecursively();
        } else {
            QFile::remove(file.absoluteFilePath());
        }
    }
}

QString CannotMakeFileText(const QString& folder, int errnum)
{
    return QStringLiteral("в папке %1 нельзя создать файл: %2")
        .arg(QDir::toNativeSeparators(folder), FileErrorText(errnum));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

QString FileErrorText(int errnum)
{
    switch (errnum) {
    case ENOSPC:
        return QStringLiteral("на диске нет места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EFBIG:
        return QStringLiteral("файл больше допустимого размера");
    case EROFS:
        return QStringLiteral("файловая система доступна только для чтения");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет права на запись");
    case ENOENT:
        return QStringLiteral("папка не найдена");
    case ENOTDIR:
        return QStringLiteral("путь ведёт не в папку");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ELOOP:
        return QStringLiteral("символьные ссылки ведут по кругу");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    default:
        // Any other errno is shown with its number and the C library's message, decoded from the
        // local 8-bit encoding.
        return QStringLiteral("системная ошибка %1 (%2)")
            .arg(errnum)
            .arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
}

} // namespace zk
