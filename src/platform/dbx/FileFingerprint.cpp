#include "platform/dbx/FileFingerprint.h"

#include <QCryptographicHash>
#include <QFile>

#include <atomic>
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
// A file that keeps changing while a print waits for it to settle is taken as it is then.
constexpr int kSettleRounds = 3;

std::atomic<long long> contentsHashed{0};

qint64 nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * kNsPerSec + qint64(now.tv_nsec);
}

qint64 nsOf(const timespec& t) { return qint64(t.tv_sec) * kNsPerSec + qint64(t.tv_nsec); }

// A file system that keeps whole seconds gives no nanoseconds in either time.
bool coarseTimes(qint64 mtimeNsec, qint64 ctimeNsec) { return mtimeNsec == 0 && ctimeNsec == 0; }

// The file's status through `statOf`, taken once the last change of its content is a fine
// tick in the past: what is left of the tick is waited out, a few times at most should the
// file keep changing. Coarse times are not waited for (their tick is seconds long), nor a
// time ahead of the clock (a file system of another machine): such a print stays one taken
// just after a change.
template <typename StatOf>
bool settledStat(const StatOf& statOf, struct stat& st)
{
    for (int round = 0; round < kSettleRounds; ++round) {
        if (!statOf(st))
            return false;
        if (coarseTimes(st.st_mtim.tv_nsec, st.st_ctim.tv_nsec))
            return true;
        const qint64 wait = nsOf(st.st_mtim) + kFineTickNs - nowNs();
        if (wait <= 0 || wait > kFineTickNs)
            return true;
        const timespec pause{time_t(wait / kNsPerSec), long(wait % kNsPerSec)};
        ::nanosleep(&pause, nullptr);
    }
    return statOf(st);
}

QByteArray hashOf(const QByteArray& content)
{
    ++contentsHashed;
    return QCryptographicHash::hash(content, kHash);
}

// The hash of the file at `path`, empty when it cannot be read.
QByteArray hashOfFile(const QString& path)
{
    ++contentsHashed;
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
    if (fd < 0 || !settledStat([fd](struct stat& s) { return ::fstat(fd, &s) == 0; }, st))
        return {};
    return fromStat(st);
}

void FileFingerprint::set_content(const QByteArray& content)
{
    if (m_exists)
        m_hash = hashOf(content);
}

FileFingerprint FileFingerprint::OfWhole(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (path.isEmpty() || !settledStat([&name](struct stat& s) { return ::stat(name.constData(), &s) == 0; }, st))
        return {};
    FileFingerprint print = fromStat(st);
    print.m_hash = hashOfFile(path);
    return print;
}

FileFingerprint FileFingerprint::OfWritten(const QString& path, const QByteArray& content)
{
    FileFingerprint print = Of(path);
    print.set_content(content);
    return print;
}

FileFingerprint FileFingerprint::OfWritten(const struct stat& placed, const QByteArray& content)
{
    FileFingerprint print = fromStat(placed);
    print.set_content(content);
    return print;
}

void FileFingerprint::AwaitSettled(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    settledStat([&name](struct stat& s) { return ::stat(name.constData(), &s) == 0; }, st);
}

long long FileFingerprint::ContentsHashed() { return contentsHashed; }

bool FileFingerprint::sameStat(const FileFingerprint& other) const
{
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode
           && m_size == other.m_size && m_mtimeSec == other.m_mtimeSec && m_mtimeNsec == other.m_mtimeNsec
           && m_ctimeSec == other.m_ctimeSec && m_ctimeNsec == other.m_ctimeNsec;
}

// Only the modification time counts: every change of the content moves it. The change
// time moves also with a rename or new rights, which leave the content as it was.
bool FileFingerprint::changedJustBeforeTaken() const
{
    const qint64 tick = coarseTimes(m_mtimeNsec, m_ctimeNsec) ? kCoarseTickNs : kFineTickNs;
    return m_mtimeSec * kNsPerSec + m_mtimeNsec + tick >= m_takenNs;
}

bool FileFingerprint::SameStatusAs(const FileFingerprint& now) const { return sameStat(now); }

bool FileFingerprint::SameVersionAs(const FileFingerprint& now) const
{
    return sameStat(now) && !changedJustBeforeTaken();
}

bool FileFingerprint::MayHoldSameContentAs(const FileFingerprint& now) const
{
    return m_exists && now.m_exists && !m_hash.isEmpty() && m_size == now.m_size;
}

bool FileFingerprint::SameContentAs(const FileFingerprint& other) const
{
    return MayHoldSameContentAs(other) && m_hash == other.m_hash;
}

bool FileFingerprint::StillHolds(const QString& path)
{
    const FileFingerprint now = Of(path);
    if (SameVersionAs(now))
        return true;
    // Another size is another content; the same size is compared by its hash.
    if (!MayHoldSameContentAs(now))
        return false;
    const FileFingerprint whole = OfWhole(path);
    if (!SameContentAs(whole))
        return false;
    // The same content: from now on its times say so.
    *this = whole;
    return true;
}

} // namespace zk
