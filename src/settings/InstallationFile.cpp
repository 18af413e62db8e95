#include "settings/InstallationFile.h"

#include <QFile>

#include <sys/stat.h>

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
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(QStringLiteral("нет файла %1").arg(path));
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("%1 не обычный файл").arg(path));
    if (st.st_uid != owner)
        return fail(QStringLiteral("владелец файла %1 не тот").arg(path));
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return fail(QStringLiteral("файл %1 доступен для записи другим").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("файл %1 не читается").arg(path));
    content = f.read(maxBytes);
    return true;
}

} // namespace zk
