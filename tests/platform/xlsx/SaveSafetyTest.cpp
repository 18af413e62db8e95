// A save that cannot be completed — here a file-size limit, as a full disk would do it —
// fails with an error and leaves the file it was to replace as it was. Each save runs in
// a child process of its own, under the limit, with SIGXFSZ at its default: the save
// itself keeps the signal from ending the process.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/spreadsheet/Worksheet.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

// SaveFailedOverLimit: the save failed and told why in the user's words.
enum ChildResult { Saved = 0, SaveFailedOverLimit = 3, SaveFailedOtherwise = 4, OtherError = 5, Crashed = 6 };

// Saves in a child process whose files may not grow beyond `limit` bytes.
int SaveUnderLimit(Workbook& book, const QString& file, rlim_t limit)
{
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
        int code = Saved;
        try {
            XlsxWriter::Save(book, file);
        } catch (const SheetError& e) {
            const QString& why = e.Description();
            code = e.Number() != 1004 || !why.startsWith(QStringLiteral("Не удалось сохранить")) ? OtherError
                   : why.contains(QStringLiteral("файл больше допустимого размера"))             ? SaveFailedOverLimit
                                                                                                 : SaveFailedOtherwise;
        } catch (...) {
            code = OtherError;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : Crashed;
}

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(XlsxTest, FailedSaveNeverReplacesTheFile)
{
    Worksheet& ws = *book->Worksheets(1);
    for (int r = 1; r <= 20000; ++r) {
        ws.SetValue(r, 1, CellValue::FromText(QStringLiteral("Позиция %1").arg(r)), false);
        ws.SetValue(r, 2, CellValue::FromNumber(r * 1.25), false);
    }
    const QString file = Path(QStringLiteral("book.xlsx"));
    XlsxWriter::Save(*book, file);
    const QByteArray good = Bytes(file);
    ws.SetValue(1, 3, CellValue::FromText(QStringLiteral("изменено")), false);

    // Limits that cut libxlsxwriter's staged parts, the staged sheet, or the final archive
    // short of its last bytes.
    const rlim_t limits[] = {8 << 10, 100 << 10, static_cast<rlim_t>(good.size()) / 2,
                             static_cast<rlim_t>(good.size()) - 4096};
    for (const rlim_t limit : limits) {
        EXPECT_EQ(SaveUnderLimit(*book, file, limit), SaveFailedOverLimit) << "limit " << limit;
        EXPECT_EQ(Bytes(file), good) << "limit " << limit;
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

} // namespace
} // namespace zk::test
