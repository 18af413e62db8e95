#include "app/Main.h"
#include "app/ProgramWindows.h"
#include "forming/clsKalvexForming.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "ui/ProgramContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zk;

namespace {

// A program folder with the demo database, a settings file, and (when asked) a copy of
// the example design with its editor registry.
class ProgramStart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(ZK_BINARY_DIR "/bin/BAZA.mdb", dir.filePath("BAZA.mdb")));
        qputenv("ZK_EDITOR_REGISTRY", dir.filePath("none.json").toUtf8());
    }
    void TearDown() override { qunsetenv("ZK_EDITOR_REGISTRY"); }

    void UseExample()
    {
        const QDir examples(ZK_SOURCE_DIR "/examples");
        for (const QString& f : examples.entryList({"*.json"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(examples.filePath(f), dir.filePath(f)));
        const QString install = dir.filePath("P-CAD 2004");
        QDir().mkpath(install + "/DBX");
        for (const char* f : {"Sch.exe", "PCB.exe", "DBX/Dbx32.dll"})
            ASSERT_TRUE(QFile::copy(examples.filePath(QStringLiteral("P-CAD 2004/") + f), install + '/' + f));
        qputenv("ZK_EDITOR_REGISTRY", dir.filePath("editors.json").toUtf8());
    }

    std::unique_ptr<ProgramContext> MakeContext()
    {
        // A name of its own per test, so that parallel tests do not see each other's instance.
        const QString name = QStringLiteral("zk-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        return std::make_unique<ProgramContext>(prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), name,
                                                dir.path());
    }

    QStringList Texts() const
    {
        QStringList out;
        for (const QString& t : prompter.texts())
            if (!t.startsWith("Не доступен файл ")) // the document font is not part of the test folder
                out << t;
        return out;
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    int serial = 0;
};

} // namespace

TEST_F(ProgramStart, VersionText)
{
    EXPECT_EQ(AppVersionText(2, 13), QStringLiteral("2.13"));
    EXPECT_EQ(AppVersionText(2, 5), QStringLiteral("2.05"));
}

TEST_F(ProgramStart, NoEditorRunningWarnsAndOpensNothing)
{
    auto ctx = MakeContext();
    bool shown = false;
    EXPECT_EQ(Main(*ctx, {}, [&] { shown = true; }), MainOutcome::NoEditor);
    EXPECT_FALSE(shown);
    EXPECT_EQ(Texts(), QStringList{"Программа P-CAD не доступна."});
    EXPECT_EQ(prompter.shown().back().icon, MsgIcon::Warning);
    EXPECT_TRUE(ctx->gbDBIsBaza);
    // The formatter the program uses forms pages.
    EXPECT_NE(dynamic_cast<clsKalvexForming*>(ctx->goKalvex.get()), nullptr);
    EXPECT_EQ(ctx->gsAppVersion, QStringLiteral("2.13"));
    EXPECT_FALSE(ctx->gsUserName.isEmpty());
}

TEST_F(ProgramStart, MissingDatabaseStopsTheStart)
{
    QFile::remove(dir.filePath("BAZA.mdb"));
    auto ctx = MakeContext();
    EXPECT_EQ(Main(*ctx, {}, {}), MainOutcome::Failed);
    EXPECT_EQ(Texts(), QStringList{"Не удалось поключиться к базе данных"});
}

TEST_F(ProgramStart, SecondInstanceIsRefused)
{
    auto first = MakeContext();
    auto second = MakeContext();
    second->gsAppName = first->gsAppName;
    EXPECT_EQ(Main(*first, {}, {}), MainOutcome::NoEditor);
    prompter.clear();
    EXPECT_EQ(Main(*second, {}, {}), MainOutcome::AlreadyRunning);
    EXPECT_EQ(Texts(), QStringList{"Программа уже стартовала"});
    // The first instance may run its start again (the main window's load command).
    EXPECT_EQ(Main(*first, {}, {}), MainOutcome::NoEditor);
}

TEST_F(ProgramStart, MaintenanceSwitchesClearTheSettings)
{
    auto ctx = MakeContext();
    ctx->store.Save(kSettingsSection, "ViewNotes", "1");
    EXPECT_EQ(Main(*ctx, {"/INSTALL"}, {}), MainOutcome::Maintenance);
    EXPECT_EQ(ctx->store.Get(kSettingsSection, "ViewNotes", "none"), QStringLiteral("none"));
    EXPECT_EQ(Main(*ctx, {"/uninstall"}, {}), MainOutcome::Maintenance);
    EXPECT_EQ(QDir(dir.path()).entryList({"BACKUP_BAZA_*.mdb"}).size(), 1);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(ProgramStart, TheExampleLoadsIntoTheMainWindow)
{
    UseExample();
    auto ctx = MakeContext();
    ProgramWindows windows(*ctx);
    ASSERT_TRUE(windows.Start({}));
    frmLoad* load = windows.loadDialog();
    ASSERT_NE(load, nullptr);
    ASSERT_EQ(load->lstFiles->count(), 2);
    EXPECT_EQ(load->lstFiles->item(0)->text(), QStringLiteral("P-CAD 2004 Schematic - [power-module.sch]"));

    load->lstFiles->setCurrentRow(0);
    load->cmdLoad_Click();
    frmMain* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Зорвик - P-CAD 2004 Schematic - [power-module.sch]"));
    EXPECT_EQ(main->lvComps->rowCount(), 150);
    EXPECT_EQ(main->panel("all")->text(), QStringLiteral("Всего 150"));
    EXPECT_TRUE(main->panel("exc")->text().startsWith("Исключено "));
    EXPECT_EQ(Texts(), QStringList());
}

TEST_F(ProgramStart, TheLoadCommandRunsTheStartAgain)
{
    UseExample();
    auto ctx = MakeContext();
    ProgramWindows windows(*ctx);
    ASSERT_TRUE(windows.Start({}));
    windows.loadDialog()->lstFiles->setCurrentRow(1);
    windows.loadDialog()->cmdLoad_Click();
    QPointer<frmMain> first = windows.mainWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->lvComps->rowCount(), 150);

    // "Отмена" in the dialog opened from the main window brings the same window back.
    first->mnuFileLoad_Click();
    EXPECT_FALSE(first->isVisible());
    ASSERT_NE(windows.loadDialog(), nullptr);
    EXPECT_TRUE(windows.loadDialog()->LoadFromMain());
    EXPECT_TRUE(windows.loadDialog()->cmdAster->isHidden());
    windows.loadDialog()->cmdCancel_Click();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(windows.mainWindow(), first.data());

    // "Загрузить" replaces it by a new window that reads the design again.
    first->mnuFileLoad_Click();
    windows.loadDialog()->lstFiles->setCurrentRow(0);
    windows.loadDialog()->cmdLoad_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(windows.mainWindow(), nullptr);
    EXPECT_TRUE(windows.mainWindow()->isVisible());
    EXPECT_EQ(windows.mainWindow()->lvComps->rowCount(), 150);
    EXPECT_EQ(Texts(), QStringList());
}
