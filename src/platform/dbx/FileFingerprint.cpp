#include "platform/dbx/FileFingerprint.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <ctime>

namespace zk {

namespace {

constexpr auto kHash = QCryptographicHash::Sha256;
// How close to the taking of a print a change may lie and still be followed, unseen, by
// another in the same tick of the file system's clock: a file system that keeps whole
// seconds may keep them in steps of 2 s (FAT); one that keeps nanoseconds steps by the
// kernel's clock tick, a few milliseconds.
constexpr qint64 kNsPerSec = 1000000000;
constexpr qint64 kCoarseTickNs = 2 * kNsPerSec;
constexpr qint64 kFineTickNs = 50 * 1000000;

qint64 nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * kNsPerSec + qint64(now.tv_nsec);
}

// The hash of the file at `path`, empty when it cannot be read.
QByteArray hashOfFile(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(kHash);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}

} // namespace

FileFingerprint FileFingerprint::fromStat(const struct stat& st)
{
    FileFingerprint print;
    print.m_exists = true;
    print.m_device = st.st_dev;
    print.m_inode = st.st_ino;
    print.m_size = qint64(st.st_size);
    print.m_mtimeSec = qint64(st.st_mtim.tv_sec);
    print.m_mtimeNsec = qint64(st.st_mtim.tv_nsec);
    print.m_ctimeSec = qint64(st.st_ctim.tv_sec);
    print.m_ctimeNsec = qint64(st.st_ctim.tv_nsec);
    print.m_takenNs = nowNs();
    return print;
}

FileFingerprint FileFingerprint::Of(const QString& path)
{
    struct stat st {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return fromStat(st);
}

FileFingerprint FileFingerprint::OfOpen(int fd)
{
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return fromStat(st);
}

void FileFingerprint::set_content(const QByteArray& content)
{
    if (m_exists)
        m_hash = QCryptographicHash::hash(content, kHash);
}

FileFingerprint FileFingerprint::OfWhole(const QString& path)
{
    FileFingerprint print = Of(path);
    if (print.m_exists)
        print.m_hash = hashOfFile(path);
    return print;
}

bool FileFingerprint::sameStat(const FileFingerprint& other) const
{
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode
           && m_size == other.m_size && m_mtimeSec == other.m_mtimeSec && m_mtimeNsec == other.m_mtimeNsec
           && m_ctimeSec == other.m_ctimeSec && m_ctimeNsec == other.m_ctimeNsec;
}

bool FileFingerprint::changedJustBeforeTaken() const
{
    const qint64 tick = m_mtimeNsec == 0 && m_ctimeNsec == 0 ? kCoarseTickNs : kFineTickNs;
    const qint64 changed = std::max(m_mtimeSec * kNsPerSec + m_mtimeNsec, m_ctimeSec * kNsPerSec + m_ctimeNsec);
    return changed + tick >= m_takenNs;
}

bool FileFingerprint::StillHolds(const QString& path)
{
    const FileFingerprint now = Of(path);
    if (!m_exists || !now.m_exists)
        return false;
    if (sameStat(now) && !changedJustBeforeTaken())
        return true;
    // Another size is another content; the same size is compared by its hash.
    if (m_hash.isEmpty() || now.m_size != m_size || hashOfFile(path) != m_hash)
        return false;
    // The same content: from now on its times say so.
    const QByteArray hash = m_hash;
    *this = now;
    m_hash = hash;
    return true;
}

} // namespace zk
