#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace zk {

// Called with the staging file's path once it holds the whole new contents, with the old
// file's rights and on the disk: the last step before it takes the old file's place, so
// that what the step finds still holds when the file is replaced. False keeps the old file
// (the staging file is removed), with the reason in `cause` ("" when there is nothing to
// report).
using StagedFileStep = std::function<bool(const QString& staged, QString& cause)>;

// The one way a user's file (a design, a document) is saved: the new contents are written
// into a staging file beside the file they replace and renamed over it only when they are
// whole and on the disk, so that a failure at any point leaves the old file as it was.
//  - A symbolic link is saved through: the link stays, the file it leads to (made when it
//    does not exist yet) gets the new contents, and the staging file is made in that file's
//    folder, so that the rename never crosses file systems and a read-only folder of the
//    link does not matter.
//  - The saved file keeps the old one's access rights (a private file stays private), and
//    its owner and group as far as the user may set them; a new file gets the usual rights
//    of the umask.
//  - A refusal comes back in the user's words (Cause()): a read-only file, a folder where no
//    file can be made and why, a full disk.
//
// Used in three steps when the contents are written by someone else (the workbook's
// packaging writes the staging file by its name):
//     FileReplacement r(path, ".xlsx");
//     if (!r.Stage()) fail(r.Cause());
//     ... write r.StagingPath() ...
//     if (!r.Commit()) fail(r.Cause());
// A replacement that is not committed removes its staging file when it ends.
class FileReplacement {
public:
    // `suffix` ends the staging file's name (".xlsx"), so that programs that look at the
    // folder in the meantime know the file for what it is.
    FileReplacement(const QString& path, const QString& suffix);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the empty staging file, readable by the user alone until the commit. False when
    // the file may not be replaced or no file can be made beside it.
    bool Stage();
    // Appends to the staging file.
    bool Write(const QByteArray& bytes);
    // Gives the staged file the old file's rights, puts it on the disk, runs `beforeRename`
    // and puts the file in the place of the old one. False (and the staging file gone) when
    // any of it fails or the step refuses. onDisk false skips the waits for the disk: only
    // for throw-away files (a fuzzing run's).
    bool Commit(bool onDisk = true, const StagedFileStep& beforeRename = {});

    const QString& Cause() const { return m_cause; }
    // The file that gets the new contents: the given path with its links followed.
    const QString& TargetPath() const { return m_target; }
    QString Folder() const;
    const QString& StagingPath() const { return m_staging; }
    // The status of the file a commit put in place, taken through the replacement's own
    // descriptor of it, so that a file another program puts at the path right after is never
    // taken for it; zeroed when it could not be taken.
    const struct stat& Placed() const { return m_placed; }

private:
    bool fail(const QString& cause);
    bool failWith(int errnum);
    void discard();

    QString m_target;
    QString m_suffix;
    QString m_staging;
    QString m_cause;
    int m_fd = -1;
    bool m_oldExists = false;
    mode_t m_oldMode = 0;
    uid_t m_oldOwner = 0;
    gid_t m_oldGroup = 0;
    struct stat m_placed {};
};

// The whole save of contents held in memory: staged, committed (`beforeRename` its last
// step; `placed` gets the status of the file put in place, see Placed()), refused with
// `cause`.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& cause, const StagedFileStep& beforeRename = {},
                 struct stat* placed = nullptr);

} // namespace zk
