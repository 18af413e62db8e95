#pragma once
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace zk {

// What tells whether a file is still the one that was read: its identity (device and inode,
// a link followed), its size, the times of its last change to the nanosecond, and a hash of
// its content when that is known. The times miss a change made within the same tick of the
// file system's clock as the one before it, and they count a rewrite with the same content (a
// version-control checkout, a "touch") as a change; the hash settles both: it is compared
// when the times differ, and when the file had changed shortly before its print was taken.
class FileFingerprint {
public:
    // The file at `path` as it is now, without a content hash; a missing file gives a print
    // that does not exist.
    static FileFingerprint Of(const QString& path);
    // The open file `fd`, taken before it is read, so that a change made while it is read
    // leaves the print unfit for the file; set_content then adds the hash of what was read.
    static FileFingerprint OfOpen(int fd);
    void set_content(const QByteArray& content);
    // The file at `path` with the hash of what it holds now.
    static FileFingerprint OfWhole(const QString& path);

    bool exists() const { return m_exists; }

    // True when the file at `path` still holds what this print was taken of: the same
    // identity, size and times, or other times with the same content (then the print takes
    // the new times, so that the content is not read again). A missing file holds nothing.
    bool StillHolds(const QString& path);

private:
    static FileFingerprint fromStat(const struct stat& st);
    bool sameStat(const FileFingerprint& other) const;
    bool changedJustBeforeTaken() const;

    bool m_exists = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    qint64 m_size = 0;
    qint64 m_mtimeSec = 0;
    qint64 m_mtimeNsec = 0;
    qint64 m_ctimeSec = 0;
    qint64 m_ctimeNsec = 0;
    qint64 m_takenNs = 0; // when the print was taken (wall clock)
    QByteArray m_hash;    // SHA-256 of the content; empty when not known
};

} // namespace zk
