#include "app/Main.h"
#include "app/ProgramWindows.h"
#include "forming/clsKalvexForming.h"
#include "support/ExampleDesign.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "documents/DocumentBuilders.h"
#include "platform/xlsx/XlsxReader.h"
#include "ui/DocumentGeneration.h"
#include "session/ProgramContext.h"
#include "ui/frmMain.h"
#include "ui/frmSettings.h"
#include "workbook/DocumentState.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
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
        ASSERT_TRUE(QFile::copy(ZK_BINARY_DIR "/data/BAZA.mdb", dir.filePath("BAZA.mdb")));
        qputenv("ZK_EDITOR_REGISTRY", dir.filePath("none.json").toUtf8());
        // The start installs the document font for the user: a user of the test's own.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    void TearDown() override
    {
        for (const char* name : {"ZK_EDITOR_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            qunsetenv(name);
    }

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
    EXPECT_EQ(Texts(), QStringList{"Программа P-CAD не доступна.\r\nФайл списка редакторов "
                                   + QDir::toNativeSeparators(dir.filePath("none.json")) + " не найден."});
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
    // The message says where the program looked.
    EXPECT_EQ(Texts(), QStringList{"Не удалось поключиться к базе данных\r\nФайл базы данных BAZA.mdb или DATABASE.mdb "
                                   "не найден ни в папке программы "
                                   + QDir::toNativeSeparators(dir.path())
                                   + ", ни в папке DATA на 1-4 уровня выше неё (такой папки нет)."});
    // A DATA folder above the program is named too.
    const QString program = dir.filePath("a/b/bin");
    QDir().mkpath(program);
    QDir().mkpath(dir.filePath("a/DATA"));
    ProgramContext deeper(prompter, SettingsStore::AtFile(dir.filePath("zk.ini")),
                          QStringLiteral("zk-test-deeper-%1").arg(QCoreApplication::applicationPid()), program);
    prompter.clear();
    EXPECT_EQ(Main(deeper, {}, {}), MainOutcome::Failed);
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts()[0].endsWith(" (" + QDir::toNativeSeparators(dir.filePath("a/DATA")) + ")."))
        << Texts()[0].toStdString();
}

// An editor registry that gives no editor: the warning names the file and what is wrong.
TEST_F(ProgramStart, NoEditorWarningNamesTheRegistrysFault)
{
    struct Case {
        const char* content;
        QString cause;
    };
    const QString file = QDir::toNativeSeparators(dir.filePath("editors.json"));
    const Case cases[] = {
        {"", " пуст."},
        {"  \n", " пуст."},
        {R"({"windows": [)", " не прочитан: список редакторов не JSON: незакрытый массив (байт 13)"},
        {R"({"editors": []})", " не прочитан: в списке редакторов нет массива \"windows\""},
        {R"({"windows": [{"title": "Терминал"}]})", " не называет ни одного окна P-CAD 2001-2006 (Schematic или PCB)."},
        {R"({"windows": [{"title": "P-CAD 2004 Schematic - [a.sch]", "kind": "sch", "version": 17000,
                          "executable": "Sch.exe"}]})",
         " не называет ни одного окна P-CAD 2001-2006 (Schematic или PCB).\r\n"
         "windows[0]: версия не 16000 и не 18000, пропущено"},
    };
    qputenv("ZK_EDITOR_REGISTRY", dir.filePath("editors.json").toUtf8());
    for (const Case& c : cases) {
        QFile f(dir.filePath("editors.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        auto ctx = MakeContext();
        prompter.clear();
        EXPECT_EQ(Main(*ctx, {}, {}), MainOutcome::NoEditor);
        EXPECT_EQ(Texts(), QStringList{"Программа P-CAD не доступна.\r\nФайл списка редакторов " + file + c.cause})
            << c.content;
    }
}

// The example with its schematic's design file broken: the messages the user gets on the
// way to the main window name the file and what is wrong with it.
TEST_F(ProgramStart, ABrokenDesignFileIsNamedWithItsCause)
{
    UseExample();
    QFile design(dir.filePath("power-module.sch.json"));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write("{\"components\": [");
    design.close();
    auto ctx = MakeContext();
    ProgramWindows windows(*ctx);
    ASSERT_TRUE(windows.Start({}));
    windows.loadDialog()->lstFiles->setCurrentRow(0);
    const QString cause = "Файл проекта " + QDir::toNativeSeparators(design.fileName())
                          + " не прочитан: не JSON: незакрытый массив (байт 16)";
    EXPECT_EQ(Texts(), (QStringList{"PCADStatus: Bad Server Data\r\n" + cause,
                                    "Если отображается окно P-CAD DBX, сначала закройте его."}));
    prompter.clear();
    windows.loadDialog()->cmdLoad_Click(); // the failed check holds this press
    windows.loadDialog()->cmdLoad_Click();
    ASSERT_NE(windows.mainWindow(), nullptr);
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts()[0], "PCADStatus: Bad Server Data\r\n" + cause);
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

// "Настройки" on the loaded example: the dialog opens on the kind of the component last
// clicked, and a changed tolerance spacing shows in the component list at once.
TEST_F(ProgramStart, TheSettingsCommandChangesWhatTheWindowShows)
{
    UseExample();
    auto ctx = MakeContext();
    ProgramWindows windows(*ctx);
    ASSERT_TRUE(windows.Start({}));
    windows.loadDialog()->lstFiles->setCurrentRow(0);
    windows.loadDialog()->cmdLoad_Click();
    frmMain* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    auto listText = [main] {
        QStringList texts;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            for (int c = 0; c < main->lvComp->columnCount(); ++c)
                texts << main->lvComp->topLevelItem(i)->text(c);
        return texts.join(u'\n');
    };
    ASSERT_TRUE(listText().contains(QStringLiteral(" %"))) << "the example has tolerances";
    QTreeWidgetItem* capacitor = nullptr;
    for (int i = 0; i < main->lvComp->topLevelItemCount() && !capacitor; ++i)
        if (main->lvComp->topLevelItem(i)->text(0).startsWith(u'C'))
            capacitor = main->lvComp->topLevelItem(i);
    ASSERT_NE(capacitor, nullptr);
    main->lvComp->setCurrentItem(capacitor);

    QString kindShown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmSettings*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        kindShown = dialog->cboChar->currentText();
        dialog->chkPe[13]->click(); // no blank before "%"
        dialog->cmdOK->click();
    });
    main->mnuSettsAction->trigger();
    EXPECT_EQ(kindShown, QStringLiteral("C"));
    EXPECT_FALSE(ctx->settings.gbSpaceBeforeProc);
    EXPECT_FALSE(listText().contains(QStringLiteral(" %")));
    EXPECT_EQ(Texts(), QStringList());
}

// The documents of the main window, on the example loaded from the load dialog; they are
// saved into a folder of the test's own.
class MainWindowDocuments : public ProgramStart {
protected:
    void SetUp() override
    {
        ProgramStart::SetUp();
        UseExample();
        ctx = MakeContext();
        windows = std::make_unique<ProgramWindows>(*ctx);
        ASSERT_TRUE(windows->Start({}));
        windows->loadDialog()->lstFiles->setCurrentRow(0);
        windows->loadDialog()->cmdLoad_Click();
        main = windows->mainWindow();
        ASSERT_NE(main, nullptr);
        docs = dynamic_cast<DocumentGeneration*>(main->documentCommands());
        ASSERT_NE(docs, nullptr);
        docs->workspace().set_OutputFolder(out.path());
    }

    // The one workbook saved, read back.
    WorkbookPtr SavedBook()
    {
        const QStringList files = QDir(out.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
        EXPECT_EQ(files.size(), 1) << Texts().join(QChar(10)).toStdString();
        return files.isEmpty() ? nullptr : XlsxReader::Load(QDir(out.path()).filePath(files.first()));
    }

    std::unique_ptr<ProgramContext> ctx;
    std::unique_ptr<ProgramWindows> windows;
    frmMain* main = nullptr;
    DocumentGeneration* docs = nullptr;
    QTemporaryDir out;
};

// "Выполнить": the list of elements built from the window's own design, formed for printing.
TEST_F(MainWindowDocuments, AFormedListOfElements)
{
    ctx->settings.gsOutPeFor = QStringLiteral("0"); // for printing
    docs->CreateDocument(main->ProductVarNums(), kKindPE, 1, ctx->settings, main->stateLabel());

    WorkbookPtr book = SavedBook();
    ASSERT_NE(book, nullptr);
    WorksheetPtr sheet = book->Worksheets(1);
    EXPECT_EQ(ctx->goKalvex->StateOfDocument(&sheet), ds::PE_FORM);
    EXPECT_GT(docs->workspace().LastProduced()->Worksheets(1)->HPageBreaks().Count(), 0);
    EXPECT_GT(sheet->UsedRange().Rows().Count(), 37); // more than the first sheet
}

// The card set of a variant, from the program's template beside it.
TEST_F(MainWindowDocuments, ACardSet)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZK_BINARY_DIR "/tools/blanks.xlsx"), ctx->gsAppPath + "blanks.xlsx"));
    docs->CardsToExcel(QStringLiteral("01"), 2, ctx->settings, main->stateLabel());

    WorkbookPtr book = SavedBook();
    ASSERT_NE(book, nullptr);
    // The title sheet, the list of cards and a card page at least, 44 rows each.
    EXPECT_GE(book->Worksheets(1)->UsedRange().Rows().Count(), 3 * 44);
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
// its own design; loading another design asks about it and writes it into its own design
// too, never into the chosen one.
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

    // Another edit, then the board loaded: "Yes" writes the edit into this window's own
    // schematic, not into the board the dialog chose, and the board's window follows.
    comps.front()->set_aAddit(QStringLiteral("вторая правка"));
    first->mnuFileLoad_Click();
    windows.loadDialog()->lstFiles->setCurrentRow(1);
    prompter.clear();
    prompter.Answer(MsgAnswer::Yes);
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    windows.loadDialog()->cmdLoad_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Texts().size(), 3) << Texts().join('\n').toStdString();
    EXPECT_EQ(Texts()[0], "Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?");
    EXPECT_EQ(Texts()[1], "Изменено:\r\n    атрибутов документа — 0\r\n    компонентов — 1\r\n        атрибутов "
                          "компонентов — 1");
    EXPECT_EQ(Texts()[2], "Сохранить файл?");
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(windows.mainWindow(), nullptr);
    EXPECT_EQ(windows.mainWindow()->session().binding().app, QStringLiteral("pcb"));
    EXPECT_EQ(windows.mainWindow()->lvComp->topLevelItemCount(), 150);
}
