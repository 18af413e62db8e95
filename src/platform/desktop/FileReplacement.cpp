#include "platform/desktop/FileReplacement.h"

#include "platform/desktop/StagingFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {

namespace {

// As many links as the system itself follows in one path before it gives up (ELOOP).
constexpr int kMaxLinkHops = 40;

// The file `path` leads to: symbolic links followed, to the end of the chain, also when it
// ends at a file not made yet; a folder of a link's target is taken as it physically is,
// as the system takes it. Returns "" with `errnum` when the chain cannot be followed.
QString followLinks(const QString& path, int& errnum)
{
    QString at = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        const QByteArray name = QFile::encodeName(at);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        QByteArray dest(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), dest.data(), size_t(dest.size()));
        if (n < 0 || n >= dest.size()) {
            errnum = n < 0 ? errno : ENAMETOOLONG;
            return {};
        }
        dest.truncate(n);
        const QString to = QFile::decodeName(dest);
        const QFileInfo next(QDir::isAbsolutePath(to) ? to : QFileInfo(at).path() + u'/' + to);
        const QString folder = QFileInfo(next.path()).canonicalFilePath();
        at = folder.isEmpty() ? next.filePath() : folder + u'/' + next.fileName();
    }
    errnum = ELOOP;
    return {};
}

// The umask can be read only by setting it; saves run on one thread.
mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

FileReplacement::FileReplacement(const QString& path, const QString& suffix) : m_target(path), m_suffix(suffix) {}

FileReplacement::~FileReplacement() { discard(); }

QString FileReplacement::Folder() const { return QFileInfo(m_target).absolutePath(); }

bool FileReplacement::fail(const QString& cause)
{
    m_cause = cause;
    discard();
    return false;
}

bool FileReplacement::failWith(int errnum) { return fail(FileErrorText(errnum)); }

void FileReplacement::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_staging.isEmpty())
        ::unlink(QFile::encodeName(m_staging).constData());
    m_staging.clear();
}

bool FileReplacement::Stage()
{
    // A write beyond the file-size limit is a failure to report, not the end of the program.
    IgnoreFileSizeSignal();
    int errnum = 0;
    m_target = m_target.isEmpty() ? QString() : followLinks(m_target, errnum);
    if (m_target.isEmpty())
        return failWith(errnum != 0 ? errnum : ENOENT);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat old {};
    m_oldExists = ::stat(target.constData(), &old) == 0;
    if (m_oldExists) {
        if (S_ISDIR(old.st_mode))
            return fail(QStringLiteral("на месте файла папка"));
        // A device or a pipe would be replaced by a plain file, not written.
        if (!S_ISREG(old.st_mode))
            return fail(QStringLiteral("это не обычный файл"));
        // Renaming over a file the user may not write would replace it all the same.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno == EROFS ? FileErrorText(EROFS) : QStringLiteral("файл доступен только для чтения"));
        m_oldMode = old.st_mode & 07777;
        m_oldOwner = old.st_uid;
        m_oldGroup = old.st_gid;
    }
    const QString folder = Folder();
    RemoveStaleStagingFiles(folder);
    QByteArray staging = QFile::encodeName(StagingFileTemplate(folder, m_suffix));
    // mkstemps makes the file readable by its owner alone.
    m_fd = ::mkstemps(staging.data(), int(QFile::encodeName(m_suffix).size()));
    if (m_fd < 0)
        return fail(CannotMakeFileText(folder, errno));
    m_staging = QFile::decodeName(staging);
    return true;
}

bool FileReplacement::Write(const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failWith(n < 0 ? errno : ENOSPC);
        done += n;
    }
    return true;
}

bool FileReplacement::Commit(bool onDisk, const StagedFileStep& beforeRename)
{
    // A network file system may tell of a failed write only when the file is closed.
    const int written = m_fd;
    m_fd = -1;
    if (written >= 0 && ::close(written) != 0)
        return failWith(errno);
    // Opened again by its name: the staged file may have been written and replaced by others
    // (the workbook's packaging rewrites it through a file of its own).
    const QByteArray staging = QFile::encodeName(m_staging);
    const int fd = ::open(staging.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return failWith(errno);
    if (m_oldExists) {
        // The owner can be kept only by root; the group by whoever belongs to it. What cannot
        // be kept falls to the user who saves, as with any file the user makes.
        if (::fchown(fd, m_oldOwner, m_oldGroup) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd, uid_t(-1), m_oldGroup);
        }
    }
    // After the owner: a change of owner clears the set-id bits. A file system without
    // access rights (FAT) refuses, and its files have the rights of the whole disk anyway.
    [[maybe_unused]] const int rights = ::fchmod(fd, m_oldExists ? m_oldMode : 0666 & ~currentUmask());
    if (onDisk && ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        return failWith(e);
    }
    if (beforeRename) {
        QString cause;
        if (!beforeRename(m_staging, cause)) {
            ::close(fd);
            return fail(cause);
        }
    }
    // The placed file is known by its own descriptor, not by what stands at the path after
    // the rename: another program may rename its file over the path at once.
    struct stat staged {};
    const bool known = ::fstat(fd, &staged) == 0;
    if (::rename(staging.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int e = errno;
        ::close(fd);
        return failWith(e);
    }
    m_staging.clear();
    m_placed = {};
    // The rename moves the change time only; times or a size moved beyond that are a write
    // into the placed file by someone else, which the status before the rename lets show.
    struct stat placed {};
    if (known && ::fstat(fd, &placed) == 0)
        m_placed = placed.st_size == staged.st_size && placed.st_mtim.tv_sec == staged.st_mtim.tv_sec
                           && placed.st_mtim.tv_nsec == staged.st_mtim.tv_nsec
                       ? placed
                       : staged;
    ::close(fd);
    // The rename itself on the disk; a folder that cannot be flushed (some file systems
    // refuse) is no fault of the file.
    const int dir = onDisk ? ::open(QFile::encodeName(Folder()).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC) : -1;
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString& cause, const StagedFileStep& beforeRename,
                 struct stat* placed)
{
    const QString suffix = QFileInfo(path).suffix();
    FileReplacement replacement(path, suffix.isEmpty() ? QString() : u'.' + suffix);
    const bool saved = replacement.Stage() && replacement.Write(bytes) && replacement.Commit(true, beforeRename);
    cause = replacement.Cause();
    if (saved && placed)
        *placed = replacement.Placed();
    return saved;
}

} // namespace zk
