// Saves of a design file that cannot finish: the old file stays as it was, the cause comes
// back in the user's words, and no staging file is left behind, also when the process
// that saved was killed halfway.
#include "support/FileBytes.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "DbxTestFixture.h"
#include "support/ChildProcess.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zk;
using namespace zk::test;

namespace {

QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

QStringList StagingFilesOf(const QString& folder, pid_t pid)
{
    return QDir(folder).entryList({QStringLiteral(".zk-save-%1-*").arg(pid)}, QDir::Files | QDir::Hidden);
}

// A design folder with the small design in it, and that design in memory with a change.
class FailedSave : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(QFile::encodeName(box.root()).constData(), 0755), 0);
        folder = box.root() + QStringLiteral("/designs");
        ASSERT_TRUE(QDir().mkpath(folder));
        path = folder + QStringLiteral("/amp.sch.json");
        EditorSandbox::WriteFile(path, kSmallDesign);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0666), 0); // only the case at hand refuses
        ASSERT_EQ(LoadSimDesign(path, design), DbxStatus::Ok);
        design.components[0].attributes[0].value = QStringLiteral("Резистор С2-33Н");
    }
    void TearDown() override { ::chmod(QFile::encodeName(folder).constData(), 0755); }

    EditorSandbox box;
    QString folder;
    QString path;
    SimDesign design;
};

struct FailureCase {
    const char* name;
    std::function<void(const QString& folder, const QString& path)> restrict;
    const char* cause;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class SaveFailure : public FailedSave, public testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, SaysWhyAndLeavesTheFileAsItWas)
{
    GetParam().restrict(folder, path);
    QString detail;
    DbxLong status = 0;
    {
        UnprivilegedFileAccess asUser;
        status = SaveSimDesign(design, path, &detail);
    }
    EXPECT_EQ(status, DbxStatus::UnableToOpenFile);
    EXPECT_EQ(detail, QString::fromUtf8(GetParam().cause).arg(folder));
    EXPECT_EQ(FileBytes(path), QByteArray(kSmallDesign));
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("amp.sch.json")});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure,
                         testing::Values(FailureCase{"ReadOnlyFolder",
                                                     [](const QString& folder, const QString&) {
                                                         ::chmod(QFile::encodeName(folder).constData(), 0555);
                                                     },
                                                     "в папке %1 нельзя создать файл: нет права на запись"},
                                         FailureCase{"ReadOnlyFile",
                                                     [](const QString&, const QString& path) {
                                                         ::chmod(QFile::encodeName(path).constData(), 0444);
                                                     },
                                                     "файл доступен только для чтения"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Under a file-size limit (ulimit -f) the save fails like on a full disk instead of being
// ended by SIGXFSZ. The save runs in a child process that keeps the signal's default.
TEST_F(FailedSave, AFileSizeLimitIsAReportedFailure)
{
    const ChildOutcome child = RunInChild([&](QByteArray& said) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{256, 256};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QString detail;
        const DbxLong status = SaveSimDesign(design, path, &detail);
        said = detail.toUtf8();
        return status == DbxStatus::UnableToOpenFile ? 3 : 4;
    });
    ASSERT_TRUE(child.Exited()) << "ended by signal " << WTERMSIG(child.status);
    EXPECT_EQ(child.Code(), 3);
    EXPECT_EQ(QString::fromUtf8(child.said), QStringLiteral("файл больше допустимого размера"));
    EXPECT_EQ(FileBytes(path), QByteArray(kSmallDesign));
    EXPECT_EQ(FilesIn(folder), QStringList{QStringLiteral("amp.sch.json")});
}

// A process killed while it saves leaves its staging file; the next save in that folder
// removes it, and leaves the staging files of processes that still run.
TEST_F(FailedSave, AKilledSavesStagingFileIsGoneAfterTheNextSave)
{
    // Large enough that a save takes a moment.
    for (int i = 0; i < 3000; ++i) {
        SimComponent c;
        c.refDes = QStringLiteral("X%1").arg(i + 1);
        for (int k = 0; k < 20; ++k)
            c.attributes.push_back({QStringLiteral("A%1").arg(k), QStringLiteral("Значение %1").arg(k), {}});
        design.components.push_back(std::move(c));
    }
    QStringList left;
    for (int attempt = 0; attempt < 20 && left.isEmpty(); ++attempt) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(30);
            for (;;)
                SaveSimDesign(design, path);
        }
        // Killed as soon as its staging file is there.
        for (int wait = 0; wait < 5000 && StagingFilesOf(folder, pid).isEmpty(); ++wait)
            ::usleep(1000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        left = StagingFilesOf(folder, pid);
    }
    ASSERT_EQ(left.size(), 1) << "no save was caught halfway";
    // Process 1 always runs: its staging file belongs to a save that is not over.
    const QString running = QStringLiteral(".zk-save-1-abcdef.json");
    EditorSandbox::WriteFile(folder + u'/' + running, "{}");

    ASSERT_EQ(SaveSimDesign(design, path), DbxStatus::Ok);
    EXPECT_EQ(FilesIn(folder), (QStringList{running, QStringLiteral("amp.sch.json")}));
    SimDesign back;
    ASSERT_EQ(LoadSimDesign(path, back), DbxStatus::Ok);
    EXPECT_EQ(back.components.size(), design.components.size());
}

} // namespace
