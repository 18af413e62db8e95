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
// when the times differ, and when the file's content had changed shortly before its print
// was taken. A print that gets a hash is therefore taken only once the file's last change
// is a tick in the past, where the file system keeps fine times: from then on the same
// times are the same content, and a known version of the file costs a `stat`, not a read.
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
    // The file at `path` just written with `content` (and settled, see AwaitSettled): its
    // hash is taken from `content`, the file is not read.
    static FileFingerprint OfWritten(const QString& path, const QByteArray& content);
    // The file a save put in place, known by its status taken through the save's own
    // descriptor (FileReplacement::Placed), with the hash of `content`.
    static FileFingerprint OfWritten(const struct stat& placed, const QByteArray& content);
    // Waits, where the file system keeps fine times (a few milliseconds at most), until
    // the last change of the content of the file at `path` is a tick of its clock in the
    // past, so that any later change shows in the file's times. A save calls it on its
    // staged file before that is put in place.
    static void AwaitSettled(const QString& path);

    bool exists() const { return m_exists; }
    bool hashed() const { return !m_hash.isEmpty(); }

    // True when `now` (a print of the file without a hash) shows the version this print was
    // taken of by its identity, size and times alone: no content needs to be read.
    bool SameVersionAs(const FileFingerprint& now) const;
    // True when this print and `now` may hold the same content: this print's hash is known
    // and the sizes agree. Otherwise `now` is another content without a read.
    bool MayHoldSameContentAs(const FileFingerprint& now) const;
    // True when both prints have their hash and it is the same.
    bool SameContentAs(const FileFingerprint& other) const;
    // True when `now` has this print's identity, size and times, whenever this print was
    // taken: nothing was seen to happen to the file between the two looks.
    bool SameStatusAs(const FileFingerprint& now) const;
    // True when the file at `path` still holds what this print was taken of: the same
    // identity, size and times, or other times with the same content (then the print takes
    // the new times, so that the content is not read again). A missing file holds nothing.
    bool StillHolds(const QString& path);

    // How many contents were hashed in this process: a check that a known version of a file
    // is not read again.
    static long long ContentsHashed();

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
