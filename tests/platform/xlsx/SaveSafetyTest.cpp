// A save that cannot be completed — here a file-size limit, as a full disk would do it —
// fails with an error and leaves the file it was to replace as it was. Each save runs in
// a child process of its own, under the limit, with SIGXFSZ at its default: the save
// itself keeps the signal from ending the process.
#include <dlfcn.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "support/FileBytes.h"
#include "platform/spreadsheet/Worksheet.h"
#include "support/ChildProcess.h"
#include "support/UnprivilegedFileAccess.h"
#include "XlsxFixture.h"

namespace {

// While set, the process ends with SIGKILL at the first removal of a file whose name is not
// one of the save's own staging names: the moment a writer unlinks a temporary file it made
// and named itself, where a kill leaves that file behind.
volatile sig_atomic_t killAtForeignRemoval = 0;

void killIfForeign(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (killAtForeignRemoval && std::strncmp(slash ? slash + 1 : path, ".zk-save-", 9) != 0)
        raise(SIGKILL);
}

template <typename Call>
Call next(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The removals of the whole test program pass through these (libxlsxwriter's and Qt's
// included); they only pass them on while killAtForeignRemoval is not set.
extern "C" int unlink(const char* path)
{
    killIfForeign(path);
    static const auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

extern "C" int remove(const char* path)
{
    killIfForeign(path);
    static const auto real = next<int (*)(const char*)>("remove");
    return real(path);
}

namespace zk::test {
namespace {

// SaveFailedOverLimit: the save failed and told why in the user's words.
enum ChildResult { Saved = 0, SaveFailedOverLimit = 3, SaveFailedOtherwise = 4, OtherError = 5, Crashed = 6 };

// Saves in a child process whose files may not grow beyond `limit` bytes.
int SaveUnderLimit(Workbook& book, const QString& file, rlim_t limit)
{
    const ChildOutcome child = RunInChild([&](QByteArray&) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        try {
            XlsxWriter::Save(book, file);
        } catch (const SheetError& e) {
            const QString& why = e.Description();
            return int(e.Number() != 1004 || !why.startsWith(QStringLiteral("Не удалось сохранить")) ? OtherError
                       : why.contains(QStringLiteral("файл больше допустимого размера")) ? SaveFailedOverLimit
                                                                                         : SaveFailedOtherwise);
        } catch (...) {
            return int(OtherError);
        }
        return int(Saved);
    });
    return child.Exited() ? child.Code() : Crashed;
}

// A sheet of `rows` numbered positions, each a text and a number.
void FillPositions(Worksheet& ws, int rows)
{
    for (int r = 1; r <= rows; ++r) {
        ws.SetValue(r, 1, CellValue::FromText(QStringLiteral("Позиция %1").arg(r)), false);
        ws.SetValue(r, 2, CellValue::FromNumber(r * 1.25), false);
    }
}

TEST_F(XlsxTest, FailedSaveNeverReplacesTheFile)
{
    Worksheet& ws = *book->Worksheets(1);
    FillPositions(ws, 20000);
    const QString file = Path(QStringLiteral("book.xlsx"));
    XlsxWriter::Save(*book, file);
    const QByteArray good = FileBytes(file);
    ws.SetValue(1, 3, CellValue::FromText(QStringLiteral("изменено")), false);

    // Limits that cut libxlsxwriter's staged parts, the staged sheet, or the final archive
    // short of its last bytes.
    const rlim_t limits[] = {8 << 10, 100 << 10, static_cast<rlim_t>(good.size()) / 2,
                             static_cast<rlim_t>(good.size()) - 4096};
    for (const rlim_t limit : limits) {
        EXPECT_EQ(SaveUnderLimit(*book, file, limit), SaveFailedOverLimit) << "limit " << limit;
        EXPECT_EQ(FileBytes(file), good) << "limit " << limit;
        // Nothing is left behind: neither the new file nor the staged parts.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")})
            << "limit " << limit;
    }
    EXPECT_EQ(XlsxReader::Load(file)->Worksheets(1)->RawValue(1, 3).kind, CellValue::Empty);

    // Without a limit the same save goes through and replaces the file.
    ASSERT_EQ(SaveUnderLimit(*book, file, RLIM_INFINITY), Saved);
    EXPECT_EQ(XlsxReader::Load(file)->Worksheets(1)->RawValue(1, 3).text, QStringLiteral("изменено"));
}

// A process killed while it saves leaves its staging files; the next save in that folder
// removes them, and leaves those of processes that still run.
TEST_F(XlsxTest, AKilledSavesStagingFilesAreGoneAfterTheNextSave)
{
    Worksheet& ws = *book->Worksheets(1);
    for (int r = 1; r <= 20000; ++r)
        ws.SetValue(r, 1, CellValue::FromText(QStringLiteral("Позиция %1").arg(r)), false);
    const QString file = Path(QStringLiteral("book.xlsx"));
    const auto stagingOf = [&](pid_t pid) {
        return QDir(dir.path()).entryList({QStringLiteral(".zk-save-%1-*").arg(pid)}, QDir::Files | QDir::Hidden);
    };
    QStringList left;
    for (int attempt = 0; attempt < 20 && left.isEmpty(); ++attempt) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            alarm(30);
            for (;;)
                XlsxWriter::Save(*book, file);
        }
        for (int wait = 0; wait < 5000 && stagingOf(pid).isEmpty(); ++wait)
            usleep(1000);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        left = stagingOf(pid);
    }
    ASSERT_FALSE(left.isEmpty()) << "no save was caught halfway";
    // Process 1 always runs: its staging file belongs to a save that is not over.
    const QString running = QStringLiteral(".zk-save-1-abcdef.xlsx");
    QFile busy(Path(running));
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    busy.close();

    XlsxWriter::Save(*book, file);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{running, QStringLiteral("book.xlsx")}));
    EXPECT_EQ(XlsxReader::Load(file)->Worksheets(1)->RawValue(20000, 1).text, QStringLiteral("Позиция 20000"));
}

// The temporary files libxlsxwriter makes and unlinks by itself: a save killed between the
// two leaves one, and the next save in that folder leaves nothing beside the document but
// the document.
TEST_F(XlsxTest, AWriterTemporaryFileOfAKilledSaveIsGoneAfterTheNextSave)
{
    FillPositions(*book->Worksheets(1), 100);
    const QString file = Path(QStringLiteral("book.xlsx"));
    XlsxWriter::Save(*book, file);
    const auto everything = [&] {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const ChildOutcome killed = RunInChild([&](QByteArray&) {
        killAtForeignRemoval = 1;
        XlsxWriter::Save(*book, file);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
        << "the save ended without removing a temporary file of the writer's";
    ASSERT_NE(everything(), QStringList{QStringLiteral("book.xlsx")}) << "the killed save left nothing";
    // A folder of the user's named like ours but without a process id, old enough to count
    // as stale were it a file: it stays with what it holds.
    const QString users = QStringLiteral(".zk-save-notes");
    ASSERT_TRUE(QDir(dir.path()).mkdir(users));
    QFile note(Path(users + QStringLiteral("/note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
    ASSERT_TRUE(note.open(QIODevice::ReadWrite) && note.setFileTime(old, QFileDevice::FileModificationTime));
    note.close();
    const timespec twoDaysAgo[2] = {{time_t(old.toSecsSinceEpoch()), 0}, {time_t(old.toSecsSinceEpoch()), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(Path(users)).constData(), twoDaysAgo, 0), 0);

    XlsxWriter::Save(*book, file);
    EXPECT_EQ(everything(), (QStringList{users, QStringLiteral("book.xlsx")}));
    EXPECT_TRUE(QFile::exists(Path(users + QStringLiteral("/note.txt"))));
    EXPECT_EQ(XlsxReader::Load(file)->Worksheets(1)->RawValue(100, 1).text, QStringLiteral("Позиция 100"));
}

// The message of a save that fails, "" when it goes through.
QString SaveFault(Workbook& book, const QString& file)
{
    try {
        XlsxWriter::Save(book, file);
    } catch (const SheetError& e) {
        return e.Description();
    }
    return {};
}

// A document the user may not write is refused, as the design's save refuses it; the file
// stays as it was.
TEST_F(XlsxTest, AReadOnlyDocumentIsRefused)
{
    const QString file = Path(QStringLiteral("book.xlsx"));
    ws->SetValue(1, 1, CellValue::FromText(QStringLiteral("прежнее")), false);
    XlsxWriter::Save(*book, file);
    const QByteArray good = FileBytes(file);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0); // the folder is not the cause
    ws->SetValue(1, 1, CellValue::FromText(QStringLiteral("новое")), false);
    QString fault;
    {
        UnprivilegedFileAccess asUser;
        fault = SaveFault(*book, file);
    }
    EXPECT_EQ(fault, QStringLiteral("Не удалось сохранить книгу: файл доступен только для чтения"));
    EXPECT_EQ(FileBytes(file), good);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("book.xlsx")});
}

// A save over a symbolic link goes through it: the link stays a link, the file it leads
// to gets the new contents; a link to a file not made yet makes that file.
TEST_F(XlsxTest, ASymbolicLinkIsSavedThrough)
{
    QDir(dir.path()).mkdir(QStringLiteral("real"));
    const QString target = Path(QStringLiteral("real/book.xlsx"));
    const QString link = Path(QStringLiteral("link.xlsx"));
    ws->SetValue(1, 1, CellValue::FromText(QStringLiteral("прежнее")), false);
    XlsxWriter::Save(*book, target);
    ASSERT_TRUE(QFile::link(target, link));
    ws->SetValue(1, 1, CellValue::FromText(QStringLiteral("новое")), false);
    XlsxWriter::Save(*book, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(XlsxReader::Load(target)->Worksheets(1)->RawValue(1, 1).text, QStringLiteral("новое"));
    EXPECT_EQ(QDir(Path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("book.xlsx")});

    const QString later = Path(QStringLiteral("real/later.xlsx"));
    const QString dangling = Path(QStringLiteral("later-link.xlsx"));
    ASSERT_TRUE(QFile::link(later, dangling));
    XlsxWriter::Save(*book, dangling);
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(XlsxReader::Load(later)->Worksheets(1)->RawValue(1, 1).text, QStringLiteral("новое"));
}

// A full disk at any stage of the save (libxlsxwriter's packaging, the staged parts, the
// final archive) is named as the cause, and the old file stays whole. Each save runs in a
// child process with a small file system of its own (a mount namespace); where the system
// allows none, the test is skipped.
TEST_F(XlsxTest, AFullDiskIsNamedAndTheFileStays)
{
    FillPositions(*book->Worksheets(1), 3000);
    const QString small = Path(QStringLiteral("old.xlsx"));
    {
        Application other;
        const WorkbookPtr tiny = other.WorkbooksAdd();
        tiny->Worksheets(1)->SetValue(1, 1, CellValue::FromText(QStringLiteral("прежнее")), false);
        XlsxWriter::Save(*tiny, small);
    }
    const QByteArray good = FileBytes(small);
    const QString disk = Path(QStringLiteral("disk"));
    QDir().mkpath(disk);
    // Free space left on the disk after the old file, in KiB: the save runs out of it in
    // libxlsxwriter's packaging, while staging the sheet, the shared strings, and writing
    // the final archive (about 450 KiB would let it through).
    for (const int freeKb : {0, 8, 64, 192, 320, 384}) {
        const ChildOutcome child = RunInChild([&](QByteArray& said) {
            const bool root = ::geteuid() == 0;
            if (::unshare(root ? CLONE_NEWNS : CLONE_NEWNS | CLONE_NEWUSER) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("none", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=2m") != 0)
                return 7;
            const QString file = disk + QStringLiteral("/book.xlsx");
            QFile::copy(small, file);
            // The rest of the disk filled, then as much given back as the case asks.
            const int fill = ::open(QFile::encodeName(disk + QStringLiteral("/filler")).constData(),
                                    O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const QByteArray block(4096, 'x');
            off_t filled = 0;
            for (ssize_t n; (n = ::write(fill, block.constData(), size_t(block.size()))) > 0;)
                filled += n;
            [[maybe_unused]] const int cut = ::ftruncate(fill, std::max<off_t>(0, filled - freeKb * 1024));
            ::close(fill);
            said = SaveFault(*book, file).toUtf8();
            return FileBytes(file) == good ? 0 : 8;
        });
        const QByteArray& said = child.said;
        ASSERT_TRUE(child.Exited()) << "free " << freeKb;
        if (child.Code() == 7)
            GTEST_SKIP() << "no mount namespace here";
        EXPECT_EQ(child.Code(), 0) << "the old file changed; free " << freeKb;
        EXPECT_TRUE(QString::fromUtf8(said).startsWith(QStringLiteral("Не удалось сохранить книгу")))
            << said.toStdString() << "; free " << freeKb;
        EXPECT_TRUE(QString::fromUtf8(said).contains(QStringLiteral("на диске нет места")))
            << said.toStdString() << "; free " << freeKb;
    }
}

} // namespace
} // namespace zk::test
