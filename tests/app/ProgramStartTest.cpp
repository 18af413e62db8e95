#include "app/Main.h"
#include "app/ProgramWindows.h"
#include "support/ExampleDesign.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "ui/ProgramContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include "model/ModelContext.h"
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

    void UseExample() { zk::test::UseExampleIn(QDir(dir.path())); }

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
    EXPECT_NE(ctx->goKalvex, nullptr);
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
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Зорвик 2.13.2   P-CAD 2004 Schematic - [power-module.sch]"));
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
    EXPECT_EQ(main->panel("all")->text(), QStringLiteral("Всего 150"));
    EXPECT_TRUE(main->panel("exc")->text().startsWith("Исключено "));
    // The reference tables read at opening: card forms by number, card numbers by name.
    EXPECT_EQ(main->CardNameByCardNumb("10"), QStringLiteral("Карта рабочих режимов резисторов"));
    EXPECT_EQ(main->CardNameByCardNumb("999"), QString());
    EXPECT_FALSE(main->garrProperties().isEmpty());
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
    EXPECT_EQ(first->lvComp->topLevelItemCount(), 150);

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
    EXPECT_EQ(windows.mainWindow()->lvComp->topLevelItemCount(), 150);
    EXPECT_EQ(Texts(), QStringList());
}

// An edit made before the load command survives a cancelled dialog and is written into
// its own design; loading another design asks about it and never writes it there.
TEST_F(ProgramStart, EditsStayWithTheirDesignAcrossTheLoadCommand)
{
    UseExample();
    auto ctx = MakeContext();
    ProgramWindows windows(*ctx);
    ASSERT_TRUE(windows.Start({}));
    windows.loadDialog()->lstFiles->setCurrentRow(0);
    windows.loadDialog()->cmdLoad_Click();
    QPointer<frmMain> first = windows.mainWindow();
    ASSERT_FALSE(first.isNull());
    auto& comps = first->session().model().garrComps;
    ASSERT_FALSE(comps.empty());
    comps.front()->set_aAddit(QStringLiteral("правка"));

    // Cancelled: the same design, so the write-back goes into it.
    first->mnuFileLoad_Click();
    windows.loadDialog()->lstFiles->setCurrentRow(1); // binds the other editor
    windows.loadDialog()->cmdCancel_Click();
    ASSERT_TRUE(first->isVisible());
    prompter.clear();
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    first->mnuFileUnload_Click();
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_TRUE(Texts().front().startsWith(QStringLiteral("Изменено:"))) << Texts().front().toStdString();

    // Another edit, then another design loaded: "Yes" to writing is refused, and the
    // window stays to keep the edit.
    comps.front()->set_aAddit(QStringLiteral("вторая правка"));
    first->mnuFileLoad_Click();
    windows.loadDialog()->lstFiles->setCurrentRow(1);
    prompter.clear();
    prompter.Answer(MsgAnswer::Yes);
    windows.loadDialog()->cmdLoad_Click();
    EXPECT_EQ(Texts(), (QStringList{"Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?",
                                    "Выбран другой файл P-CAD.\r\nАтрибуты в файле не изменены."}));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    ASSERT_NE(windows.mainWindow(), first.data());
    EXPECT_EQ(windows.mainWindow()->lvComp->topLevelItemCount(), 150);
    prompter.Answer(MsgAnswer::No);
    first->close();
}
