// The main window and the design it was loaded from, with two schematics (the second one in
// a folder of its own) open in the same editor program: whatever the load dialog points the
// link at, and whether a read succeeds, every exchange of the window reaches its own
// design, its documents land beside it, and what the user did not edit stays byte for
// byte, in its design and in the other one.
#include "support/FileBytes.h"
#include "DesignFileData.h"
#include "ExampleProgram.h"

#include "model/ModelContext.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "session/MainWindowPanels.h"
#include "ui/DocumentGeneration.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

using namespace zk;
using namespace zk::test;

namespace {

const QString kSaveFile = QStringLiteral("Сохранить файл?");
const QString kSaved = QStringLiteral("Файл сохранен!") + QString(16, u' ');
const QString kNoExchange = QStringLiteral("Данные проекта не прочитаны и не записаны.");
const QString kEdited = QStringLiteral("0,22 мкФ");
const QString kSecondTitle = QStringLiteral("P-CAD 2004 Schematic - [second.sch]");
const QString kBoardTitle = QStringLiteral("P-CAD 2004 PCB - [power-module.pcb]");

// The workbooks in `folder`.
QStringList workbooks(const QString& folder) { return QDir(folder).entryList({"*.xlsx"}, QDir::Files); }

class WindowsOwnDesign : public testing::Test {
protected:
    void SetUp() override
    {
        const QDir dir(program.dir.path());
        own = dir.filePath("power-module.sch.json");
        board = dir.filePath("power-module.pcb.json");
        other = dir.filePath("other/second.sch.json");
        ASSERT_TRUE(dir.mkpath("other"));
        // The second schematic: the first five components of the example, another selection.
        QJsonObject design = QJsonDocument::fromJson(FileBytes(own)).object();
        QJsonArray comps = design.value("components").toArray();
        while (comps.size() > 5)
            comps.removeLast();
        design.insert("components", comps);
        design.insert("selected", QJsonObject{{"item", "symbol"}, {"refDes", "R2"}, {"symbol", 0}});
        WriteFile(other, QJsonDocument(design).toJson());
        WriteRegistry("power-module.sch.json");
        ownBytes = FileBytes(own);
        otherBytes = FileBytes(other);
        boardBytes = FileBytes(board);
        main = program.Open();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->lvComp->topLevelItemCount(), 150);
        program.prompter.clear();
    }

    // The editor registry, each window with a handle of its own that stays across re-reads:
    // the example schematic's window holding `ownWindowDesign` (none: that window is gone),
    // the second schematic in the same editor program, and the example's board.
    void WriteRegistry(const char* ownWindowDesign)
    {
        QJsonArray windows;
        const auto sch = [](const char* title, const char* design, int handle) {
            return QJsonObject{{"title", title},   {"kind", "sch"},    {"version", 18000},
                               {"handle", handle}, {"design", design}, {"executable", "P-CAD 2004/Sch.exe"}};
        };
        if (ownWindowDesign)
            windows.append(sch("P-CAD 2004 Schematic - [power-module.sch]", ownWindowDesign, 1));
        windows.append(sch("P-CAD 2004 Schematic - [second.sch]", "other/second.sch.json", 2));
        windows.append(QJsonObject{{"title", "P-CAD 2004 PCB - [power-module.pcb]"},
                                   {"kind", "pcb"},
                                   {"handle", 3},
                                   {"version", 18000},
                                   {"executable", "P-CAD 2004/PCB.exe"},
                                   {"design", "power-module.pcb.json"}});
        WriteFile(QDir(program.dir.path()).filePath("editors.json"),
                  QJsonDocument(QJsonObject{{"windows", windows}}).toJson());
    }

    // "Файл > Загрузить..." in the window, then a click on the line `title`.
    void LoadCommandAndClick(const QString& title)
    {
        main->mnuFileLoad_Click();
        ASSERT_NE(program.windows->loadDialog(), nullptr);
        QListWidget* list = program.windows->loadDialog()->lstFiles;
        const auto lines = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1);
        list->setCurrentItem(lines.front());
    }

    // "Загрузить" in the load dialog; the window that reads the chosen design is `main` then.
    void Load()
    {
        program.windows->loadDialog()->cmdLoad_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main = program.windows->mainWindow();
        ASSERT_NE(main, nullptr);
    }

    // "Файл > Загрузить...", a click on the second schematic's line, then "Отмена".
    void ChooseTheOtherDesignAndCancel()
    {
        ASSERT_NO_FATAL_FAILURE(LoadCommandAndClick(kSecondTitle));
        program.windows->loadDialog()->cmdCancel_Click();
        ASSERT_TRUE(main->isVisible());
        ASSERT_EQ(program.windows->mainWindow(), main);
    }

    // `file` holds what it held (`before`) but the edited value of C2; the other design files
    // stay byte for byte.
    void ExpectOnlyC2EditedIn(const QString& file, const DesignData& before) const
    {
        for (const auto& [path, bytes] :
             {std::pair{own, ownBytes}, std::pair{other, otherBytes}, std::pair{board, boardBytes}})
            if (path != file) {
                EXPECT_EQ(FileBytes(path), bytes) << path.toStdString();
            }
        DesignData want = before;
        want.components["C2"]["Value"] = kEdited;
        const DesignData after = ReadDesign(file);
        EXPECT_EQ(after.designAttributes, want.designAttributes);
        EXPECT_EQ(after.components, want.components);
    }

    // The component `refDes` as `window` (none: `main`) holds it.
    clsAttrComp& Comp(const QString& refDes, frmMain* window = nullptr) const
    {
        frmMain& w = window ? *window : *main;
        return *w.session().model().garrComps.at(size_t(frmMain::RowTag(w.RowByKey("k" + refDes))));
    }

    ExampleProgram program{QStringLiteral("zk-own-design-test-")};
    frmMain* main = nullptr;
    QString own, other, board;
    QByteArray ownBytes, otherBytes, boardBytes;
};

// After "Отмена" on the other schematic's line, a refresh, the selection command, a
// write-back and a save all reach the window's own design; the other file and the board
// stay byte for byte.
TEST_F(WindowsOwnDesign, ACancelledChoiceLeavesTheWindowWithItsDesign)
{
    const DesignData before = ReadDesign(own);
    ChooseTheOtherDesignAndCancel();

    main->mnuViewRefresh_Click();
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
    main->mnuSelRow_Click(); // the example's selected symbol, not the other design's R2
    ASSERT_NE(main->lvComp->currentItem(), nullptr);
    EXPECT_EQ(main->lvComp->currentItem()->text(0), QStringLiteral("R10"));

    Comp("C2").set_aValue(kEdited);
    program.prompter.Answer(MsgAnswer::Ok);  // the summary
    program.prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    main->mnuFileUnload_Click();
    ASSERT_EQ(program.prompter.texts().size(), 3) << program.prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(program.prompter.texts()[0].startsWith(QStringLiteral("Изменено:")));
    EXPECT_EQ(program.prompter.texts().mid(1), (QStringList{kSaveFile, kSaved}));
    ExpectOnlyC2EditedIn(own, before);
}

// Loading the other schematic while this window holds an edit: "Да" to the close question
// writes the edit into this window's design, and the new window reads the chosen one.
TEST_F(WindowsOwnDesign, TheCloseQuestionWritesIntoTheWindowsOwnDesign)
{
    QPointer<frmMain> first = main;
    Comp("C2").set_aValue(kEdited);
    main->mnuFileLoad_Click();
    program.windows->loadDialog()->lstFiles->setCurrentRow(1); // the second schematic
    program.prompter.Answer(MsgAnswer::Yes);                   // write the edits
    program.prompter.Answer(MsgAnswer::Ok);                    // the summary
    program.prompter.Answer(MsgAnswer::Yes);                   // "Сохранить файл?"
    program.windows->loadDialog()->cmdLoad_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(first.isNull());
    ASSERT_NE(program.windows->mainWindow(), nullptr);
    EXPECT_EQ(program.windows->mainWindow()->lvComp->topLevelItemCount(), 5);
    EXPECT_EQ(FileBytes(other), otherBytes);
    EXPECT_EQ(ReadDesign(own).components["C2"]["Value"], kEdited);
}

// The window's editor window is gone (the registry no longer lists it when the load
// command runs the start again): refresh, write-back and selection are refused with words
// naming the design, and nothing is read or written anywhere.
TEST_F(WindowsOwnDesign, AnEditorWindowThatIsGoneIsNamedAndNothingIsWritten)
{
    const QString title = QStringLiteral("P-CAD 2004 Schematic - [power-module.sch]");
    Comp("C2").set_aValue(kEdited);
    WriteRegistry(nullptr);
    ChooseTheOtherDesignAndCancel();
    program.prompter.clear();

    program.prompter.Answer(MsgAnswer::Yes); // refresh without the edit
    main->mnuViewRefresh_Click();
    main->mnuFileUnload_Click();
    const QString refused = QStringLiteral("Окно P-CAD \"%1\" закрыто: проект %2 недоступен.\r\n")
                                .arg(title, QDir::toNativeSeparators(QFileInfo(own).absoluteFilePath()))
                            + kNoExchange;
    EXPECT_EQ(program.prompter.texts(),
              (QStringList{"Один или несколько атрибутов были изменены.\r\nОбновить данные из "
                           "файла без сохранения изменений?",
                           refused, refused}));
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
    EXPECT_EQ(Comp("C2").aValue(), kEdited);
    EXPECT_EQ(FileBytes(own), ownBytes);
    EXPECT_EQ(FileBytes(other), otherBytes);
    EXPECT_EQ(FileBytes(board), boardBytes);
}

// A refresh refused because the file is cut short keeps what the window shows; once the
// file is mended, a write-back changes only the edited attribute, every design attribute
// (the variant list and the notes among them) kept.
TEST_F(WindowsOwnDesign, ARefusedRefreshReplacesNothing)
{
    const DesignData before = ReadDesign(own);
    const QString prods = main->panels().ProdsText();
    const QString notes = main->txtNotes->toPlainText();
    const QString total = main->panel(QStringLiteral("all"))->text();
    ASSERT_FALSE(notes.isEmpty());

    WriteFile(own, ownBytes.left(ownBytes.size() / 2));
    program.prompter.Answer(MsgAnswer::Ok);
    main->mnuViewRefresh_Click();
    ASSERT_GE(program.prompter.texts().size(), 1);
    EXPECT_TRUE(program.prompter.texts()[0].startsWith(QStringLiteral("PCADStatus: Bad Server Data\r\nФайл проекта ")))
        << program.prompter.texts()[0].toStdString();
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
    EXPECT_EQ(main->panels().ProdsText(), prods);
    EXPECT_EQ(main->txtNotes->toPlainText(), notes);
    EXPECT_EQ(main->panel(QStringLiteral("all"))->text(), total);
    EXPECT_EQ(main->session().model().goAttDoc.aOboz(), QStringLiteral("АБВГ.468332.015ПЭ3"));
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Проект не прочитан: показаны данные прежнего чтения."));
    EXPECT_FALSE(main->AttrIsChanged());

    WriteFile(own, ownBytes);
    program.prompter.clear();
    Comp("C2").set_aValue(kEdited);
    program.prompter.Answer(MsgAnswer::Ok);
    program.prompter.Answer(MsgAnswer::Yes);
    main->mnuFileUnload_Click();
    ASSERT_FALSE(program.prompter.texts().isEmpty());
    EXPECT_EQ(program.prompter.texts()[0], QStringLiteral("Изменено:\r\n    атрибутов документа — 0\r\n    "
                                                          "компонентов — 1\r\n        атрибутов компонентов — 1"));
    ExpectOnlyC2EditedIn(own, before);

    // The next refresh reads the design again and the notice goes.
    main->mnuViewRefresh_Click();
    EXPECT_TRUE(main->lblState->text().isEmpty()) << main->lblState->text().toStdString();
}

// A board window opened after the schematic, and a click on the second schematic's line
// cancelled from it: the schematic editor the link reaches holds the second schematic now
// (its window was brought to the front). "Да" to the save saves the board and refuses the
// schematic with words naming both files: the second schematic is never saved in place of
// the one chosen with the board, and both schematics stay byte for byte.
TEST_F(WindowsOwnDesign, TheBoardsSaveReachesOnlyTheSchematicChosenWithIt)
{
    const DesignData before = ReadDesign(board);
    ASSERT_NO_FATAL_FAILURE(LoadCommandAndClick(kBoardTitle));
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_EQ(main->session().binding().app, QStringLiteral("pcb"));
    ChooseTheOtherDesignAndCancel();
    program.prompter.clear();

    Comp("C2").set_aValue(kEdited);
    program.prompter.Answer(MsgAnswer::Ok);  // the summary
    program.prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    main->mnuFileUnload_Click();
    ASSERT_EQ(program.prompter.texts().size(), 4) << program.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(program.prompter.texts().mid(1),
              (QStringList{kSaveFile,
                           QStringLiteral("Редактор P-CAD (sch) держит проект %1, а не %2.\r\n")
                                   .arg(QDir::toNativeSeparators(other), QDir::toNativeSeparators(own))
                               + kNoExchange,
                           kSaved}));
    ExpectOnlyC2EditedIn(board, before);
}

// The second schematic is cut short when its line is chosen: the click and the second
// "Загрузить" are refused in the editor's words alone, with no word about the link, which
// the editor answered; the new window holds nothing. Mended and refreshed, the window's
// documents land beside its own design, not beside the design of the window before it.
TEST_F(WindowsOwnDesign, AWindowWhoseFirstReadWasRefusedBuildsBesideItsDesign)
{
    WriteFile(other, otherBytes.left(otherBytes.size() / 2));
    ASSERT_NO_FATAL_FAILURE(LoadCommandAndClick(kSecondTitle));
    program.windows->loadDialog()->cmdLoad_Click(); // held by the failed check
    program.prompter.clear();
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_FALSE(main->session().loaded());
    ASSERT_EQ(program.prompter.texts().size(), 1) << program.prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(program.prompter.texts()[0].startsWith(
        QStringLiteral("PCADStatus: Bad Server Data\r\nФайл проекта %1").arg(QDir::toNativeSeparators(other))))
        << program.prompter.texts()[0].toStdString();

    WriteFile(other, otherBytes);
    main->mnuViewRefresh_Click();
    ASSERT_EQ(main->lvComp->topLevelItemCount(), 5);
    QStringList handedOver; // what the desktop's spreadsheet program would be handed
    dynamic_cast<DocumentGeneration&>(*main->documentCommands()).workspace().set_HandOver([&](const QString& path) {
        handedOver << path;
        return true;
    });
    main->ExecuteDropDown_Click(QStringLiteral("pe"));
    const QString folder = QFileInfo(other).absolutePath();
    ASSERT_EQ(workbooks(folder).size(), 1) << program.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(handedOver, QStringList{QDir(folder).filePath(workbooks(folder)[0])});
    EXPECT_TRUE(workbooks(program.dir.path()).isEmpty());
    EXPECT_EQ(FileBytes(own), ownBytes);
    EXPECT_EQ(FileBytes(other), otherBytes);
    EXPECT_EQ(FileBytes(board), boardBytes);
}

// Loading the board while the window holds an edit and its editor window holds the second
// schematic now: "Да" to the close question is refused with words naming both files, and the
// window stays open with its edit. The link is pointed back at the board all the same, which
// the new window reads; no design file is written.
TEST_F(WindowsOwnDesign, ARefusedCloseQuestionLeavesTheChoiceToTheNewWindow)
{
    QPointer<frmMain> first = main;
    Comp("C2").set_aValue(kEdited);
    WriteRegistry("other/second.sch.json");
    ASSERT_NO_FATAL_FAILURE(LoadCommandAndClick(kBoardTitle));
    program.prompter.clear();
    program.prompter.Answer(MsgAnswer::Yes); // write the edits
    ASSERT_NO_FATAL_FAILURE(Load());

    EXPECT_EQ(program.prompter.texts(),
              (QStringList{QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в "
                                          "файле?"),
                           QStringLiteral("Окно P-CAD \"P-CAD 2004 Schematic - [power-module.sch]\" держит проект %1, "
                                          "а не %2.\r\n")
                                   .arg(QDir::toNativeSeparators(other), QDir::toNativeSeparators(own))
                               + kNoExchange}));
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Comp("C2", first).aValue(), kEdited);
    ASSERT_NE(main, first);
    EXPECT_EQ(main->session().binding().app, QStringLiteral("pcb"));
    EXPECT_TRUE(main->session().loaded());
    EXPECT_GT(main->lvComp->topLevelItemCount(), 0);
    EXPECT_EQ(FileBytes(own), ownBytes);
    EXPECT_EQ(FileBytes(other), otherBytes);
    EXPECT_EQ(FileBytes(board), boardBytes);
}

// The design file is broken when the window opens: the window holds no design, says so in
// its state line and writes nothing back; once the file is mended, "Обновить" reads it and
// the words go.
TEST(WindowWithoutADesign, RefusesToWriteBackUntilARefreshReadsIt)
{
    ExampleProgram program{QStringLiteral("zk-no-design-test-")};
    const QString file = QDir(program.dir.path()).filePath("power-module.sch.json");
    const QByteArray bytes = FileBytes(file);
    WriteFile(file, bytes.left(bytes.size() / 3));
    ASSERT_TRUE(program.windows->Start({}));
    program.windows->loadDialog()->lstFiles->setCurrentRow(0);
    program.windows->loadDialog()->cmdLoad_Click(); // held by the failed check
    program.windows->loadDialog()->cmdLoad_Click();
    frmMain* main = program.windows->mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Проект не прочитан: обновите данные, когда он будет доступен."));
    EXPECT_FALSE(main->session().loaded());

    program.prompter.clear();
    main->mnuFileUnload_Click();
    EXPECT_EQ(program.prompter.texts(), QStringList{"Проект не загружен.\r\nАтрибуты в файле не изменены."});
    EXPECT_EQ(FileBytes(file), bytes.left(bytes.size() / 3));

    WriteFile(file, bytes);
    main->mnuViewRefresh_Click();
    EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
    EXPECT_TRUE(main->lblState->text().isEmpty()) << main->lblState->text().toStdString();
    EXPECT_TRUE(main->session().loaded());
}

} // namespace
