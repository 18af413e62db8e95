#include "settings/InstallationFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {

QString InstallationConfigDir() { return QStringLiteral("/etc/zorvik"); }

QString PropNtdEditUsersFilePath() { return InstallationConfigDir() + QStringLiteral("/prop-ntd-edit-users.conf"); }

bool ReadInstallationFile(const QString& path, uid_t owner, qsizetype maxBytes, QByteArray& content, QString* why)
{
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    // Opened once and judged by what was opened: a check by name followed by an open by
    // name lets a writer of the folder swap the file in between. A link is not followed,
    // and a pipe put in its place does not block the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ELOOP)
            return fail(QStringLiteral("%1 не обычный файл").arg(path));
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(QStringLiteral("нет файла %1").arg(path));
        return fail(QStringLiteral("файл %1 не читается").arg(path));
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(QStringLiteral("файл %1 не читается").arg(path));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(QStringLiteral("файл %1 не читается").arg(path));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 не обычный файл").arg(path));
    if (st.st_uid != owner)
        return fail(QStringLiteral("владелец файла %1 не тот").arg(path));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fail(QStringLiteral("файл %1 доступен для записи другим").arg(path));
    content = f.read(maxBytes);
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("файл %1 не читается").arg(path));
    return true;
}

} // namespace zk
