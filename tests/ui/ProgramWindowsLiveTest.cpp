// The program's windows as a user meets them on a desktop: the real load dialog, the real
// question boxes answered with the mouse, and the program's own rule for ending, inside a
// running event loop. No dialog or box ends the program, only the close of its last main
// window does; every window keeps to its own design; a focus that leaves a control for a
// moment changes nothing in the window; and what the user did not touch stays byte for byte.
#include "BoxAnswers.h"
#include "BuiltWorkbooks.h"
#include "DesignFileData.h"
#include "ExampleProgram.h"
#include "WindowManagerSteps.h"
#include "support/EventLoopWait.h"
#include "support/FileBytes.h"
#include "support/PackageEntries.h"

#include "platform/dbx/DbxStatus.h"
#include "model/ModelContext.h"
#include "model/clsAttDoc.h"
#include "platform/dbx/SimDesign.h"
#include "platform/xlsx/XlsxReader.h"
#include "pcad/DesignAttrFormat.h"
#include "session/TitleBlockRows.h"
#include "platform/desktop/windows/QtPrompter.h"
#include "ui/AttributePanel.h"
#include "ui/DocumentGeneration.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmAbout.h"
#include "ui/frmAster.h"
#include "ui/frmExec.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"
#include "ui/frmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QDir>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

using namespace zk;
using namespace zk::test;

namespace {

const char* const kSchTitle = "P-CAD 2004 Schematic - [power-module.sch]";
const char* const kPcbTitle = "P-CAD 2004 PCB - [power-module.pcb]";
const char* const kSecondTitle = "P-CAD 2004 Schematic - [second.sch]";
const QString kCloseQuestion = QStringLiteral("Один или несколько атрибутов были изменены.");
const QString kSummary = QStringLiteral("Изменено:");
const QString kSaveQuestion = QStringLiteral("Сохранить файл?");
const QString kSaved = QStringLiteral("Файл сохранен!");
const QString kUnchanged = QStringLiteral("Атрибуты не изменялись.");
const QString kEditorsQuestion = QStringLiteral("Изменения, выгруженные в проект, не сохранены в файле");
const QString kSchNote = QStringLiteral("Подбирают при настройке");
const QString kPcbNote = QStringLiteral("Устанавливают при настройке");

// The screen as the user sees it, left in test-artifacts/ to be looked at.
void GrabScreen(const char* name)
{
    // Only for the picture, nothing is checked after it: openbox's animation of a window
    // coming back from its icon may still be drawing when the window is back.
    QTest::qWait(500);
    const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(artifacts);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(artifacts + u'/' + QLatin1String(name)));
}

// Counts the requests to end the program, from Qt's own rule (the last window closed) or
// the program's, and holds them up, so that the test sees what came after one.
class QuitWatch final : public QObject {
public:
    QuitWatch() { qApp->installEventFilter(this); }
    ~QuitWatch() override { qApp->removeEventFilter(this); }
    int quits = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != qApp || event->type() != QEvent::Quit)
            return false;
        ++quits;
        return true;
    }
};

class ProgramWindowsLive : public testing::Test {
protected:
    ProgramWindowsLive()
    {
        // Qt's default, so that what the program decides is what holds.
        QApplication::setQuitOnLastWindowClosed(true);
        program = std::make_unique<ExampleProgram>(QStringLiteral("zk-live-windows-"), &boxes);
        const QDir dir(program->dir.path());
        sch = dir.filePath("power-module.sch.json");
        pcb = dir.filePath("power-module.pcb.json");
        QDir().mkpath(dir.filePath("other"));
        second = dir.filePath("other/second.sch.json");
        // A second schematic in a folder of its own: the first five components of the example.
        QJsonObject design = QJsonDocument::fromJson(FileBytes(sch)).object();
        QJsonArray comps = design.value("components").toArray();
        while (comps.size() > 5)
            comps.removeLast();
        design.insert("components", comps);
        design.insert("selected", QJsonObject{{"item", "symbol"}, {"refDes", "R2"}, {"symbol", 0}});
        WriteFile(second, QJsonDocument(design).toJson());
        WriteRegistry(QStringLiteral("power-module.sch.json"));
        schBytes = FileBytes(sch);
        pcbBytes = FileBytes(pcb);
        secondBytes = FileBytes(second);
    }

    ~ProgramWindowsLive() override { program.reset(); }

    // The editor registry: the example's schematic window (holding `schDesign`), the board, and
    // the second schematic, each with a handle of its own that stays across re-reads.
    void WriteRegistry(const QString& schDesign)
    {
        const auto window = [](const char* title, const char* kind, const char* exe, const QString& design,
                               int handle) {
            return QJsonObject{{"title", title},    {"kind", kind},     {"version", 18000},
                               {"executable", exe}, {"design", design}, {"handle", handle}};
        };
        const QJsonArray windows{window(kSchTitle, "sch", "P-CAD 2004/Sch.exe", schDesign, 1001),
                                 window(kPcbTitle, "pcb", "P-CAD 2004/PCB.exe", "power-module.pcb.json", 1002),
                                 window(kSecondTitle, "sch", "P-CAD 2004/Sch.exe", "other/second.sch.json", 1003)};
        WriteFile(QDir(program->dir.path()).filePath("editors.json"),
                  QJsonDocument(QJsonObject{{"windows", windows}}).toJson());
    }

    // Runs `road` inside the program's event loop, as the user's clicks arrive there.
    void Run(const std::function<void()>& road)
    {
        constexpr int kRoadDone = 77;
        QTimer::singleShot(0, [&] {
            road();
            QCoreApplication::exit(kRoadDone);
        });
        EXPECT_EQ(QApplication::exec(), kRoadDone);
        EXPECT_TRUE(answers.Unexpected().isEmpty()) << answers.Unexpected().join("\n").toStdString();
        EXPECT_TRUE(answers.Missing().isEmpty()) << answers.Missing().join("\n").toStdString();
    }

    frmLoad* Dialog() const { return program->windows->loadDialog(); }

    // A click on the dialog's line with this title.
    void ClickLine(const char* title)
    {
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_TRUE(Dialog()->isVisible());
        QListWidget* list = Dialog()->lstFiles;
        const auto lines = list->findItems(QString::fromUtf8(title), Qt::MatchExactly);
        ASSERT_EQ(lines.size(), 1) << title;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(lines.front()).center());
    }

    void ClickLoad()
    {
        ASSERT_NE(Dialog(), nullptr);
        QTest::mouseClick(Dialog()->cmdLoad, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program started, the line clicked and "Загрузить": its main window.
    frmMain* Start(const char* title)
    {
        EXPECT_TRUE(program->windows->Start({}));
        ClickLine(title);
        ClickLoad();
        return program->windows->mainWindow();
    }

    // The window of `title` loaded and active, so that keys reach it. A window manager may keep
    // the keyboard from a new window for a while after another program's window held it (an
    // earlier test's): the window is then activated, as the user's click on it would.
    frmMain* StartActive(const char* title)
    {
        frmMain* main = Start(title);
        if (main && !QTest::qWaitFor([&] { return main->isActiveWindow(); }, 3000)) {
            main->activateWindow();
            EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow(); }));
        }
        return main;
    }

    // "Файл > Загрузить...", as the menu runs it.
    static void LoadCommand(frmMain* window) { window->mnuFileLoad->trigger(); }

    // A click on the component's row, the note typed into its box and Enter.
    static void EditNote(frmMain* window, const QString& refDes, const QString& note)
    {
        ASSERT_NO_FATAL_FAILURE(ClickRow(window, refDes));
        auto* panels = dynamic_cast<ProgramPanels*>(&window->panels());
        ASSERT_NE(panels, nullptr);
        ASSERT_EQ(panels->attributePanel()->lblRefDes->text(), refDes);
        panels->attributePanel()->box(AttrBox::Note)->setFocus();
        TypeNote(window, note);
    }

    // A click on the component's row, with the keys `modifiers` held.
    static void ClickRow(frmMain* window, const QString& refDes, Qt::KeyboardModifiers modifiers = {})
    {
        QTreeWidgetItem* row = window->RowByKey(QStringLiteral("k") + refDes);
        ASSERT_NE(row, nullptr) << refDes.toStdString();
        window->lvComp->scrollToItem(row);
        const QRect r = window->lvComp->visualItemRect(row);
        QTest::mouseClick(window->lvComp->viewport(), Qt::LeftButton, modifiers, QPoint(r.left() + 30, r.center().y()));
    }

    // The note typed over the text of the note box, which has the caret, and Enter.
    static void TypeNote(frmMain* window, const QString& note)
    {
        auto* panels = dynamic_cast<ProgramPanels*>(&window->panels());
        ASSERT_NE(panels, nullptr);
        QLineEdit* box = panels->attributePanel()->box(AttrBox::Note);
        box->selectAll();
        box->insert(note); // typed: the test's keyboard knows only Latin keys
        QTest::keyClick(box, Qt::Key_Return);
    }

    static QString Note(frmMain* window, const QString& refDes)
    {
        const int tag = frmMain::RowTag(window->RowByKey(QStringLiteral("k") + refDes));
        return window->session().model().garrComps.at(size_t(tag))->aNote();
    }

    // The design holds what it held but the edited note of `refDes`, which holds `note`.
    static void ExpectOnlyNoteChanged(const QString& file, const DesignData& before, const QString& refDes,
                                      const QString& note)
    {
        DesignData after = ReadDesign(file);
        EXPECT_TRUE(after.components[refDes].value("Note").contains(note))
            << after.components[refDes].value("Note").toStdString();
        after.components[refDes]["Note"] = before.components.value(refDes).value("Note");
        EXPECT_EQ(after, before) << file.toStdString();
    }

    int MainWindowCount() const { return int(program->windows->mainWindows().size()); }

    // "Выгрузить" with nothing changed in the window and "Да" to the save: the files the
    // program knows are saved, the schematic chosen in it first, then the board.
    void SaveUnchanged(frmMain* window, int files)
    {
        answers.Expect(kUnchanged, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        for (int i = 0; i < files; ++i)
            answers.Expect(kSaved, QMessageBox::Ok);
        window->mnuFileUnload->trigger();
    }

    // "Выгрузить" of the window's edits, and `save` to "Сохранить файл?" (one file saved).
    void WriteBack(frmMain* window, bool save)
    {
        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, save ? QMessageBox::Yes : QMessageBox::No);
        if (save)
            answers.Expect(kSaved, QMessageBox::Ok);
        window->mnuFileUnload->trigger();
    }

    // "Выгрузить" and "Да" to the save: what the window has `changed`, or nothing to write.
    void WriteBackAndSave(frmMain* main, bool changed)
    {
        answers.Expect(changed ? kSummary : kUnchanged, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        main->mnuFileUnload->trigger();
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
    }

    // The schematic's window with an unsaved edit, the load command, a click on `line` and
    // "Загрузить"; "Отмена" to the close question keeps it open beside the chosen design's.
    void OpenBeside(const char* line, QPointer<frmMain>& first, QPointer<frmMain>& chosen)
    {
        first = Start(kSchTitle);
        ASSERT_NE(first, nullptr);
        EditNote(first, "C1", QStringLiteral("Правка схемы"));
        LoadCommand(first);
        ClickLine(line);
        answers.Expect(kCloseQuestion, QMessageBox::Cancel);
        ClickLoad();
        ASSERT_EQ(MainWindowCount(), 2);
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first->isVisible());
        chosen = program->windows->mainWindow();
        ASSERT_NE(chosen, first);
        ASSERT_EQ(chosen->session().binding().DesignPath(), QDir::toNativeSeparators(FileOfLine(line)));
    }

    // The schematic's window and the board's beside it, each with C1's note written back and
    // not saved (kSchNote, kPcbNote).
    void TwoWindowsWrittenBack(QPointer<frmMain>& first, QPointer<frmMain>& board)
    {
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        EditNote(first, "C1", kSchNote);
        WriteBack(first, false);
        EditNote(board, "C1", kPcbNote);
        WriteBack(board, false);
    }

    // The design file the editor window of a line holds.
    QString FileOfLine(const char* line) const
    {
        return QByteArray(line) == kPcbTitle ? pcb : QByteArray(line) == kSecondTitle ? second : sch;
    }

    // Every design file holds what it held but the edited note of `refDes` in `edited` (none:
    // no file was written).
    void ExpectOnlyNoteChangedIn(const QString& edited, const DesignData& before, const QString& note,
                                 const QString& refDes = QStringLiteral("C1")) const
    {
        for (const auto& [file, bytes] :
             {std::pair{sch, schBytes}, std::pair{pcb, pcbBytes}, std::pair{second, secondBytes}})
            if (file == edited)
                ExpectOnlyNoteChanged(file, before, refDes, note);
            else
                EXPECT_EQ(FileBytes(file), bytes) << file.toStdString();
    }

    // The program ends: its one request to end comes.
    void ExpectTheEnd()
    {
        EXPECT_TRUE(WaitFor([&] { return quit.quits > 0; }));
        EXPECT_EQ(quit.quits, 1);
    }

    // The close of the program's last main window, which ends the program.
    void CloseTheLastWindow(frmMain* window)
    {
        window->close();
        ExpectTheEnd();
    }

    // The workbooks under `folder` (not below it).
    static QStringList Workbooks(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    }

    QtPrompter boxes;
    BoxAnswers answers;
    QuitWatch quit;
    std::unique_ptr<ExampleProgram> program;
    QString sch, pcb, second;
    QByteArray schBytes, pcbBytes, secondBytes;
};

// How the load dialog opened from the window is left without loading.
enum class WayOut { Escape, CloseBox, Cancel };
// What the window holds unsaved then: an edit, or its edit written back and not saved.
enum class Unsaved { Edit, WrittenBack };

using LeaveCase = std::tuple<WayOut, Unsaved, const char*>; // the line clicked: none, or a title

class LeavingTheLoadDialog : public ProgramWindowsLive, public testing::WithParamInterface<LeaveCase> {};

// Esc, the close box and "Отмена" of the dialog opened from the window all bring the window
// back with what it holds unsaved, whichever line was clicked (another design of the same
// editor among them); its write-back and save, or the editors' question at the end, reach its
// own design alone.
TEST_P(LeavingTheLoadDialog, BringsTheWindowBackWithWhatItHolds)
{
    const auto [way, unsaved, line] = GetParam();
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        EditNote(main, "C1", note);
        if (unsaved == Unsaved::WrittenBack)
            WriteBack(main, false);

        LoadCommand(main);
        ASSERT_FALSE(main->isVisible());
        if (line)
            ClickLine(line);
        switch (way) {
        case WayOut::Escape:
            QTest::keyClick(Dialog(), Qt::Key_Escape);
            break;
        case WayOut::CloseBox: // what the window manager's close box asks of the window
            ASSERT_NE(Dialog()->windowHandle(), nullptr);
            Dialog()->windowHandle()->close();
            break;
        case WayOut::Cancel:
            QTest::mouseClick(Dialog()->cmdCancel, Qt::LeftButton);
            break;
        }
        EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));

        EXPECT_EQ(quit.quits, 0);
        EXPECT_EQ(Dialog(), nullptr);
        ASSERT_EQ(program->windows->mainWindow(), main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(Note(main, "C1").contains(note)) << Note(main, "C1").toStdString();
        if (unsaved == Unsaved::Edit) {
            EXPECT_TRUE(main->AttrIsChanged());
            WriteBack(main, true);
        } else {
            // Written back, the edit is the editor's: it asks at the program's end.
            EXPECT_FALSE(main->AttrIsChanged());
            answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        }
        CloseTheLastWindow(main);
    });
    ExpectOnlyNoteChangedIn(sch, before, note);
}

std::string LeaveCaseName(const testing::TestParamInfo<LeaveCase>& info)
{
    static const char* const ways[] = {"Escape", "CloseBox", "Cancel"};
    const char* line = std::get<2>(info.param);
    return std::string(ways[int(std::get<0>(info.param))])
           + (std::get<1>(info.param) == Unsaved::Edit ? "_Edit_" : "_WrittenBack_")
           + (!line               ? "NoLine"
              : line == kPcbTitle ? "BoardsLine"
                                  : "OtherSchematicsLine");
}

INSTANTIATE_TEST_SUITE_P(Live, LeavingTheLoadDialog,
                         testing::Combine(testing::Values(WayOut::Escape, WayOut::CloseBox, WayOut::Cancel),
                                          testing::Values(Unsaved::Edit, Unsaved::WrittenBack),
                                          testing::Values<const char*>(nullptr, kPcbTitle, kSecondTitle)),
                         LeaveCaseName);

// The answer to the close question, or none: the window's edit was written back unsaved,
// and nothing is asked.
enum class CloseAnswer { Yes, No, NothingAsked };

using LoadCase = std::tuple<CloseAnswer, const char*>; // the line of the design chosen

class LoadingAnotherDesign : public ProgramWindowsLive, public testing::WithParamInterface<LoadCase> {};

// Another design chosen while the schematic's window holds an edit: "Да" writes and saves the
// edit into the schematic, "Нет" drops it, an edit written back stays the editor's until the
// program's end asks about it; every way the chosen design's window opens and the program
// goes on, and no file but the schematic holds anything new.
TEST_P(LoadingAnotherDesign, OpensTheChosenDesign)
{
    const auto [answer, line] = GetParam();
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    Run([&] {
        QPointer<frmMain> first = Start(kSchTitle);
        ASSERT_NE(first, nullptr);
        EditNote(first, "C1", note);
        if (answer == CloseAnswer::NothingAsked)
            WriteBack(first, false);
        LoadCommand(first);
        ClickLine(line);
        if (answer == CloseAnswer::Yes) {
            answers.Expect(kCloseQuestion, QMessageBox::Yes);
            answers.Expect(kSummary, QMessageBox::Ok);
            answers.Expect(kSaveQuestion, QMessageBox::Yes);
            answers.Expect(kSaved, QMessageBox::Ok);
        } else if (answer == CloseAnswer::No) {
            answers.Expect(kCloseQuestion, QMessageBox::No);
        }
        ClickLoad();
        EXPECT_TRUE(Settle([&] { return first.isNull(); }));

        EXPECT_EQ(quit.quits, 0);
        EXPECT_TRUE(first.isNull());
        ASSERT_EQ(MainWindowCount(), 1);
        frmMain* chosen = program->windows->mainWindow();
        ASSERT_NE(chosen, nullptr);
        EXPECT_TRUE(chosen->isVisible());
        EXPECT_EQ(chosen->session().binding().DesignPath(), QDir::toNativeSeparators(FileOfLine(line)));
        EXPECT_EQ(chosen->lvComp->topLevelItemCount(), line == kSecondTitle ? 5 : 150);

        if (answer == CloseAnswer::NothingAsked)
            answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        CloseTheLastWindow(chosen);
    });
    ExpectOnlyNoteChangedIn(answer == CloseAnswer::No ? QString() : sch, before, note);
}

std::string LoadCaseName(const testing::TestParamInfo<LoadCase>& info)
{
    static const char* const answers[] = {"Yes", "No", "NothingAsked"};
    return std::string(answers[int(std::get<0>(info.param))])
           + (std::get<1>(info.param) == kPcbTitle ? "_Board" : "_OtherSchematic");
}

INSTANTIATE_TEST_SUITE_P(Live, LoadingAnotherDesign,
                         testing::Combine(testing::Values(CloseAnswer::Yes, CloseAnswer::No, CloseAnswer::NothingAsked),
                                          testing::Values<const char*>(kPcbTitle, kSecondTitle)),
                         LoadCaseName);

using TwoWindowsCase = std::tuple<const char*, bool>; // the line chosen; the first window closed first

class TwoWindows : public ProgramWindowsLive, public testing::WithParamInterface<TwoWindowsCase> {};

// "Отмена" to the close question keeps the schematic's window beside the chosen design's,
// whose edit is written back unsaved. Whichever window is closed first asks about its own
// edits alone and ends no editor, so the chosen design's note reaches its file: by the chosen
// window's save, or by the editors' question when the last window closes. The schematic's
// unsaved edit, answered "Нет", reaches no file.
TEST_P(TwoWindows, ClosingEitherKeepsTheOthersWrittenBackChanges)
{
    const auto [line, firstClosedFirst] = GetParam();
    const QString chosenFile = FileOfLine(line);
    const DesignData chosenBefore = ReadDesign(chosenFile);
    const QString note = QStringLiteral("Устанавливают при настройке");
    Run([&] {
        QPointer<frmMain> first, chosen;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(line, first, chosen));
        if (line == kPcbTitle && firstClosedFirst) {
            // The two windows as the user has them, to be looked at.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(first));
            EXPECT_TRUE(QTest::qWaitForWindowExposed(chosen));
            GrabScreen("two-main-windows.png");
        }
        EditNote(chosen, "R1", note); // a component both designs have
        WriteBack(chosen, false);

        if (firstClosedFirst) {
            answers.Expect(kCloseQuestion, QMessageBox::No);
            first->close();
        } else {
            chosen->close(); // nothing of its own unsaved, and the editors go on: no question
        }
        EXPECT_TRUE(Settle([&] { return (firstClosedFirst ? first : chosen).isNull(); }));
        EXPECT_EQ(quit.quits, 0);
        ASSERT_EQ(MainWindowCount(), 1);
        EXPECT_TRUE((firstClosedFirst ? first : chosen).isNull());

        if (firstClosedFirst) {
            // The board's window saves the schematic chosen in the program too.
            SaveUnchanged(chosen, line == kPcbTitle ? 2 : 1);
            CloseTheLastWindow(chosen);
        } else {
            answers.Expect(kCloseQuestion, QMessageBox::No);
            answers.Expect(kEditorsQuestion, QMessageBox::Yes);
            CloseTheLastWindow(first);
        }
    });
    ExpectOnlyNoteChangedIn(chosenFile, chosenBefore, note, QStringLiteral("R1"));
}

std::string TwoWindowsCaseName(const testing::TestParamInfo<TwoWindowsCase>& info)
{
    return std::string(std::get<0>(info.param) == kPcbTitle ? "Board" : "OtherSchematic")
           + (std::get<1>(info.param) ? "_SchematicsWindowClosedFirst" : "_ChosenWindowClosedFirst");
}

INSTANTIATE_TEST_SUITE_P(Live, TwoWindows,
                         testing::Combine(testing::Values<const char*>(kPcbTitle, kSecondTitle), testing::Bool()),
                         TwoWindowsCaseName);

// The schematic written back but not saved, then the board loaded: "Да" to the board's save
// saves the schematic chosen in the program and the board, as they stand in their editors.
TEST_F(ProgramWindowsLive, TheSaveAfterABoardIsLoadedSavesBothFiles)
{
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    Run([&] {
        frmMain* first = Start(kSchTitle);
        ASSERT_NE(first, nullptr);
        EditNote(first, "C1", note);
        WriteBack(first, false);
        EXPECT_EQ(FileBytes(sch), schBytes);

        LoadCommand(first);
        ClickLine(kPcbTitle);
        ClickLoad();
        ASSERT_EQ(MainWindowCount(), 1);
        frmMain* board = program->windows->mainWindow();
        ASSERT_EQ(board->session().binding().app, QStringLiteral("pcb"));

        SaveUnchanged(board, 2);
        CloseTheLastWindow(board);
    });
    ExpectOnlyNoteChangedIn(sch, before, note);
}

// The schematic's file cut short before it is chosen: the choice and the first read are
// refused with words, and the window opens holding nothing. Mended and refreshed, the window
// reads it, and its write-back with save reaches that file. When its editor window holds
// another file later, refresh and write-back are refused once each, with words naming both
// files, and nothing is read, written or saved.
TEST_F(ProgramWindowsLive, AWindowWhoseFirstReadWasRefusedKeepsToItsDesign)
{
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    WriteFile(sch, schBytes.left(schBytes.size() / 2));
    Run([&] {
        ASSERT_TRUE(program->windows->Start({}));
        answers.Expect(QStringLiteral("PCADStatus: "), QMessageBox::Ok);
        answers.Expect(QStringLiteral("Если отображается окно P-CAD DBX"), QMessageBox::Ok);
        ClickLine(kSchTitle);
        ClickLoad(); // the press the failed check blocks
        ASSERT_EQ(MainWindowCount(), 0);
        answers.Expect(QStringLiteral("PCADStatus: "), QMessageBox::Ok); // the refusal alone: the editor answered
        ClickLoad();
        frmMain* main = program->windows->mainWindow();
        ASSERT_NE(main, nullptr);
        EXPECT_FALSE(main->session().loaded());
        EXPECT_EQ(main->lvComp->topLevelItemCount(), 0);

        WriteFile(sch, schBytes);
        main->mnuViewRefresh->trigger();
        ASSERT_TRUE(main->session().loaded());
        ASSERT_EQ(main->lvComp->topLevelItemCount(), 150);
        EditNote(main, "C1", note);
        WriteBack(main, true);
        ExpectOnlyNoteChanged(sch, before, "C1", note);

        // The schematic's editor window now holds the second schematic: the program learns it
        // when the load command lists the editors again ("Отмена" then).
        const QByteArray schSaved = FileBytes(sch);
        WriteRegistry(QStringLiteral("other/second.sch.json"));
        LoadCommand(main);
        QTest::mouseClick(Dialog()->cmdCancel, Qt::LeftButton);
        ASSERT_TRUE(main->isVisible());
        const QString refusal =
            QStringLiteral("Окно P-CAD \"%1\" держит проект %2, а не %3.\r\n"
                           "Данные проекта не прочитаны и не записаны.")
                .arg(QString::fromUtf8(kSchTitle), QDir::toNativeSeparators(second), QDir::toNativeSeparators(sch));
        answers.Expect(refusal, QMessageBox::Ok);
        main->mnuViewRefresh->trigger();
        EXPECT_EQ(main->lvComp->topLevelItemCount(), 150);
        EditNote(main, "C2", note);
        answers.Expect(refusal, QMessageBox::Ok);
        main->mnuFileUnload->trigger();
        EXPECT_EQ(FileBytes(sch), schSaved);
        EXPECT_EQ(FileBytes(second), secondBytes);

        answers.Expect(kCloseQuestion, QMessageBox::No);
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
    // Refused words come once each: no word about the link, which the editor answered, and no
    // save question.
    EXPECT_TRUE(answers.Seen().filter(QStringLiteral("Не удалось соединиться")).isEmpty());
}

// Two windows on designs in two folders: a list of elements built from either lands beside
// its own design; "В&ыход" in one closes both, asking about each one's edits, and ends the
// program.
TEST_F(ProgramWindowsLive, EachWindowsDocumentLandsBesideItsOwnDesign)
{
    const QString otherFolder = QFileInfo(second).absolutePath();
    Run([&] {
        QPointer<frmMain> first, other;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kSecondTitle, first, other));
        ASSERT_EQ(other->lvComp->topLevelItemCount(), 5);

        // What the desktop's spreadsheet program would be handed, instead of opening it.
        QStringList handedOver;
        for (frmMain* w : {first.data(), other.data()})
            dynamic_cast<DocumentGeneration&>(*w->documentCommands())
                .workspace()
                .set_HandOver([&](const QString& path) {
                    handedOver << path;
                    return true;
                });
        first->ExecuteDropDown_Click(QStringLiteral("pe"));
        EXPECT_EQ(Workbooks(program->dir.path()).size(), 1) << Workbooks(program->dir.path()).join(", ").toStdString();
        EXPECT_TRUE(Workbooks(otherFolder).isEmpty());
        other->ExecuteDropDown_Click(QStringLiteral("pe"));
        EXPECT_EQ(Workbooks(program->dir.path()).size(), 1);
        ASSERT_EQ(Workbooks(otherFolder).size(), 1);
        EXPECT_EQ(handedOver, (QStringList{QDir(program->dir.path()).filePath(Workbooks(program->dir.path())[0]),
                                           QDir(otherFolder).filePath(Workbooks(otherFolder)[0])}));

        answers.Expect(kCloseQuestion, QMessageBox::No);
        first->mnuFileExit->trigger();
        ExpectTheEnd();
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(other.isNull());
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

using ExitCase = std::tuple<int, bool, QMessageBox::StandardButton>; // windows; "Выход" in the first; the
                                                                     // answer to the editors' first question

class ExitWithSeveralWindows : public ProgramWindowsLive, public testing::WithParamInterface<ExitCase> {};

// Two or three windows, each with its own note written back and not saved. "Выход" in the first
// or the last of them closes every window, and the close that ends the program asks the
// editors about each design: "Да" puts every note into its own file. "Отмена" to the first
// question keeps the program and the window closed last, with nothing written; "Выход" there
// asks again.
TEST_P(ExitWithSeveralWindows, AsksTheEditorsAboutEveryChangeWrittenBack)
{
    const auto [count, fromFirst, answer] = GetParam();
    std::vector<const char*> lines{kSchTitle, kPcbTitle, kSecondTitle};
    lines.resize(size_t(count));
    std::vector<DesignData> before;
    QStringList notes;
    for (const char* line : lines) {
        before.push_back(ReadDesign(FileOfLine(line)));
        notes << QStringLiteral("Подбирают при настройке %1").arg(notes.size() + 1);
    }
    Run([&] {
        // Each window but the last holds an edit, so that "Отмена" to the close question keeps
        // it open beside the next design's.
        std::vector<QPointer<frmMain>> windows{Start(lines.front())};
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(windows[i].isNull());
            EditNote(windows[i], "R1", notes[int(i)]); // a component every design has
            if (i + 1 == lines.size())
                break;
            LoadCommand(windows[i]);
            ClickLine(lines[i + 1]);
            answers.Expect(kCloseQuestion, QMessageBox::Cancel);
            ClickLoad();
            windows.emplace_back(program->windows->mainWindow());
            ASSERT_NE(windows.back(), windows[i]);
        }
        ASSERT_EQ(MainWindowCount(), count);
        for (const QPointer<frmMain>& w : windows)
            WriteBack(w, false);
        ExpectOnlyNoteChangedIn({}, {}, {});

        frmMain* from = fromFirst ? windows.front() : windows.back();
        if (answer == QMessageBox::Cancel) {
            answers.Expect(kEditorsQuestion, QMessageBox::Cancel);
            from->mnuFileExit->trigger();
            EXPECT_TRUE(Settle([&] {
                return std::count_if(windows.begin(), windows.end(), [](const auto& w) { return w.isNull(); })
                       == count - 1;
            }));
            EXPECT_EQ(quit.quits, 0);
            ASSERT_EQ(MainWindowCount(), 1);
            // "Выход" closes its own window first, then the others in the order they opened.
            from = program->windows->mainWindow();
            EXPECT_EQ(from, fromFirst ? windows.back() : windows[windows.size() - 2]);
            EXPECT_TRUE(from->isVisible());
            ExpectOnlyNoteChangedIn({}, {}, {});
        }
        for (int i = 0; i < count; ++i)
            answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        from->mnuFileExit->trigger();
        ExpectTheEnd();
        EXPECT_EQ(MainWindowCount(), 0);
    });
    for (size_t i = 0; i < lines.size(); ++i)
        ExpectOnlyNoteChanged(FileOfLine(lines[i]), before[i], QStringLiteral("R1"), notes[int(i)]);
    if (count == 2) {
        EXPECT_EQ(FileBytes(second), secondBytes);
    }
}

std::string ExitCaseName(const testing::TestParamInfo<ExitCase>& info)
{
    return std::to_string(std::get<0>(info.param)) + "Windows"
           + (std::get<1>(info.param) ? "_FromTheFirst" : "_FromTheLast")
           + (std::get<2>(info.param) == QMessageBox::Yes ? "_Yes" : "_Cancel");
}

INSTANTIATE_TEST_SUITE_P(Live, ExitWithSeveralWindows,
                         testing::Combine(testing::Values(2, 3), testing::Bool(),
                                          testing::Values(QMessageBox::Yes, QMessageBox::Cancel)),
                         ExitCaseName);

// The chosen design's window hidden behind the load dialog opened from it, "Выход" in the
// other window: the dialog goes too, bringing its window back, and the end of the program
// asks the editors about both designs' changes.
TEST_F(ProgramWindowsLive, ExitWhileAnotherWindowsLoadDialogIsOpenAsksTheEditors)
{
    const DesignData schBefore = ReadDesign(sch);
    const DesignData pcbBefore = ReadDesign(pcb);
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(TwoWindowsWrittenBack(first, board));
        LoadCommand(board);
        ASSERT_FALSE(board->isVisible());
        ASSERT_NE(Dialog(), nullptr);

        answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        first->mnuFileExit->trigger();
        ExpectTheEnd();
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(board.isNull());
    });
    ExpectOnlyNoteChanged(sch, schBefore, QStringLiteral("C1"), kSchNote);
    ExpectOnlyNoteChanged(pcb, pcbBefore, QStringLiteral("C1"), kPcbNote);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

// The schematic's note written back and not saved; then the registry names another design in
// the schematic's editor window, and the load command reads it again. Left without loading,
// the window's close ends the program and asks about the note the dropped editor holds: "Да"
// puts it into the schematic's file.
TEST_F(ProgramWindowsLive, AnEditorNoLongerListedIsAskedAboutAtTheEnd)
{
    const DesignData before = ReadDesign(sch);
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        EditNote(main, "C1", kSchNote);
        WriteBack(main, false);
        WriteRegistry(QStringLiteral("other/second.sch.json"));
        LoadCommand(main);
        ASSERT_NE(Dialog(), nullptr);
        QTest::keyClick(Dialog(), Qt::Key_Escape);
        EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
        EXPECT_EQ(quit.quits, 0);
        ASSERT_TRUE(main->isVisible());
        answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        CloseTheLastWindow(main);
    });
    ExpectOnlyNoteChangedIn(sch, before, kSchNote);
}

// How the dialog of the second load command is left: Esc, or another design chosen and
// "Загрузить", which takes the place of the window it was opened from.
enum class SecondDialogEnd { Escape, LoadAnother };

class TwoLoadCommands : public ProgramWindowsLive, public testing::WithParamInterface<SecondDialogEnd> {};

// The schematic's window and the board's, each with its note written back and not saved. The
// load command in the schematic's window hides it behind the dialog; the board's load command
// then takes the dialog over and brings the schematic's window back. Left by Esc, the dialog
// brings the board's window back; left by another design, the board's window makes way for
// it. Closed one by one with their close boxes, the windows end the program with the last one,
// which asks the editors about both notes: "Да" puts each into its own file.
TEST_P(TwoLoadCommands, BringEveryHiddenWindowBack)
{
    const DesignData schBefore = ReadDesign(sch);
    const DesignData pcbBefore = ReadDesign(pcb);
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(TwoWindowsWrittenBack(first, board));

        LoadCommand(first);
        ASSERT_FALSE(first->isVisible());
        const QPointer<frmLoad> firstDialog = Dialog();
        ASSERT_NE(firstDialog, nullptr);
        LoadCommand(board);
        EXPECT_TRUE(Settle([&] { return firstDialog.isNull(); }));
        EXPECT_TRUE(firstDialog.isNull());
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(Dialog()->isVisible());
        EXPECT_TRUE(first->isVisible());
        EXPECT_FALSE(board->isVisible());

        std::vector<QPointer<frmMain>> open{first};
        if (GetParam() == SecondDialogEnd::Escape) {
            QTest::keyClick(Dialog(), Qt::Key_Escape);
            EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
            ASSERT_FALSE(board.isNull());
            EXPECT_TRUE(board->isVisible());
            open.push_back(board);
        } else {
            ClickLine(kSecondTitle);
            ClickLoad();
            EXPECT_TRUE(Settle([&] { return board.isNull(); }));
            EXPECT_TRUE(board.isNull());
            open.emplace_back(program->windows->mainWindow());
        }
        EXPECT_EQ(Dialog(), nullptr);
        ASSERT_EQ(MainWindowCount(), 2);
        for (const QPointer<frmMain>& w : open) {
            ASSERT_FALSE(w.isNull());
            EXPECT_TRUE(w->isVisible());
        }

        open.front()->windowHandle()->close();
        EXPECT_TRUE(Settle([&] { return open.front().isNull(); }));
        EXPECT_TRUE(open.front().isNull());
        EXPECT_EQ(quit.quits, 0);
        answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        answers.Expect(kEditorsQuestion, QMessageBox::Yes);
        open.back()->windowHandle()->close();
        ExpectTheEnd();
        EXPECT_EQ(MainWindowCount(), 0);
    });
    ExpectOnlyNoteChanged(sch, schBefore, QStringLiteral("C1"), kSchNote);
    ExpectOnlyNoteChanged(pcb, pcbBefore, QStringLiteral("C1"), kPcbNote);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, TwoLoadCommands, testing::Values(SecondDialogEnd::Escape, SecondDialogEnd::LoadAnother),
                         [](const testing::TestParamInfo<SecondDialogEnd>& info) {
                             return std::string(info.param == SecondDialogEnd::Escape ? "Escape" : "LoadAnother");
                         });

// While the schematic's window builds a list of elements (the event loop turns, the board's
// menus are live), the board's load command, which makes the program-wide objects anew, is
// refused with words naming the building window; the board's window stays, the build goes on
// with what it holds and saves its workbook.
TEST_F(ProgramWindowsLive, ALoadCommandWaitsForAnotherWindowsBuild)
{
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        dynamic_cast<DocumentGeneration&>(*first->documentCommands()).workspace().set_HandOver([](const QString&) {
            return true;
        });
        const auto* formatter = program->ctx->goKalvex.get();
        bool loadTried = false;
        QTimer::singleShot(0, [&] {
            loadTried = true;
            EXPECT_FALSE(first->RunningCommand().isEmpty());
            answers.Expect(QStringLiteral("Загрузить данные сейчас нельзя: в окне \"%1\" идёт формирование документа.")
                               .arg(first->windowTitle()),
                           QMessageBox::Ok, [] {
                               EXPECT_TRUE(QTest::qWaitForWindowExposed(QApplication::activeModalWidget()));
                               GrabScreen("load-refused-during-build.png");
                           });
            LoadCommand(board);
            EXPECT_TRUE(board->isVisible());
            EXPECT_EQ(Dialog(), nullptr);
            EXPECT_EQ(program->ctx->goKalvex.get(), formatter);
        });
        first->ExecuteDropDown_Click(QStringLiteral("pe"));
        EXPECT_TRUE(loadTried);
        EXPECT_EQ(Workbooks(program->dir.path()).size(), 1);
        EXPECT_TRUE(first->RunningCommand().isEmpty());

        // Once the build is over the command runs.
        LoadCommand(board);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_FALSE(board->isVisible());
        QTest::keyClick(Dialog(), Qt::Key_Escape);
        EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
        EXPECT_TRUE(board->isVisible());
        answers.Expect(kCloseQuestion, QMessageBox::No);
        first->mnuFileExit->trigger();
        ExpectTheEnd();
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
}

// How the asterisk dialog is closed; whether the asterisks were put back before.
enum class AsterClose { CloseBox, Escape };
using AsterCase = std::tuple<QMessageBox::StandardButton, AsterClose, bool>;

class AsteriskDialogLast : public ProgramWindowsLive, public testing::WithParamInterface<AsterCase> {};

// The asterisk dialog, opened from the first load dialog, takes the asterisks from the
// schematic's designators, and may put them back: the editor holds the change unsaved. The
// dialog's close box and Esc alike, the end of the program, ask the dialog's own question
// while the asterisks are not back ("Да": close all the same), then the editors' about the
// change: "Отмена" keeps the dialog and the program; "Да" saves the schematic as it stands,
// "Нет" leaves its file as it was.
TEST_P(AsteriskDialogLast, ItsCloseAsksTheEditorsAboutTheirChanges)
{
    const auto [answer, way, restored] = GetParam();
    const DesignData before = ReadDesign(sch);
    Run([&] {
        ASSERT_TRUE(program->windows->Start({}));
        ClickLine(kSchTitle);
        QTest::mouseClick(Dialog()->cmdAster, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<frmAster> aster = program->windows->asteriskDialog();
        ASSERT_NE(aster, nullptr);
        ASSERT_TRUE(aster->isVisible());
        QTest::mouseClick(aster->cmdAster, Qt::LeftButton); // take the asterisks away
        ASSERT_EQ(aster->cmdAster->text(), frmAster::kRestoreCaption);
        if (restored) {
            QTest::mouseClick(aster->cmdAster, Qt::LeftButton); // and put them back
            ASSERT_EQ(aster->cmdAster->text(), frmAster::kRemoveCaption);
        }

        const auto close = [&, way = way] {
            if (way == AsterClose::Escape) {
                QTest::keyClick(aster, Qt::Key_Escape);
            } else {
                ASSERT_NE(aster->windowHandle(), nullptr);
                aster->windowHandle()->close();
            }
        };
        const auto expectOwnQuestion = [&, restored = restored] {
            if (!restored)
                answers.Expect(QStringLiteral("Звездочки не возвращены."), QMessageBox::Yes);
        };
        expectOwnQuestion();
        answers.Expect(kEditorsQuestion, QMessageBox::Cancel);
        close();
        EXPECT_TRUE(WaitForQueued()); // a close or an end that must not come would have by then
        ASSERT_FALSE(aster.isNull());
        EXPECT_TRUE(aster->isVisible());
        EXPECT_EQ(quit.quits, 0);
        EXPECT_EQ(FileBytes(sch), schBytes);

        expectOwnQuestion();
        answers.Expect(kEditorsQuestion, answer);
        close();
        ExpectTheEnd();
        EXPECT_TRUE(aster.isNull());
    });
    if (answer == QMessageBox::Yes && restored) {
        EXPECT_EQ(ReadDesign(sch), before);
    } else if (answer == QMessageBox::Yes) {
        EXPECT_LT(FileBytes(sch).count("*\""), schBytes.count("*\"")); // the asterisks are gone
    } else {
        EXPECT_EQ(FileBytes(sch), schBytes);
    }
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, AsteriskDialogLast,
                         testing::Combine(testing::Values(QMessageBox::Yes, QMessageBox::No),
                                          testing::Values(AsterClose::CloseBox, AsterClose::Escape), testing::Bool()),
                         [](const testing::TestParamInfo<AsterCase>& info) {
                             return std::string(std::get<0>(info.param) == QMessageBox::Yes ? "Yes" : "No")
                                    + (std::get<1>(info.param) == AsterClose::Escape ? "_Escape" : "_CloseBox")
                                    + (std::get<2>(info.param) ? "_Restored" : "_Removed");
                         });

// What the board's window is asked to do while the schematic's window builds.
enum class BoardCommand {
    ToolbarBuild,
    ExecuteDialogBuild,
    WriteBack,
    Refresh,
    Settings,
    SelectedInEditor,
    CloseBox,
    RecordBreak,
    CardForm
};

struct BoardCase {
    BoardCommand command;
    const char* action; // how the refusal names it
    const char* name;
};

class DuringAnotherWindowsBuild : public ProgramWindowsLive, public testing::WithParamInterface<BoardCase> {};

// While the schematic's window builds its list of elements (the event loop turns, the board's
// window is live), a command of the board's window that would use what the windows share (the
// document formatter, the reference database, the editor link, the settings) is refused with
// words naming the building window. The schematic's workbook comes out as the same build run
// alone, part for part (cells, styles, merges, page set-up), and no design file changes.
TEST_P(DuringAnotherWindowsBuild, ACommandThatUsesWhatTheWindowsShareWaits)
{
    const BoardCase c = GetParam();
    Entries alone, beside;
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        for (frmMain* w : {first.data(), board.data()})
            dynamic_cast<DocumentGeneration&>(*w->documentCommands()).workspace().set_HandOver([](const QString&) {
                return true;
            });
        auto* boardPanels = dynamic_cast<ProgramPanels*>(&board->panels());
        ASSERT_NE(boardPanels, nullptr);
        if (c.command == BoardCommand::CardForm) { // the card grid of variant 00
            VariantsPanel* vars = boardPanels->variantsPanel();
            const auto& entries = vars->variants().entries();
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].number == QStringLiteral("00"))
                    vars->EntryClick(int(i));
            board->mnuViewCard->trigger();
            ASSERT_TRUE(boardPanels->CardMode());
        }
        EditNote(board, "C2", QStringLiteral("Правка платы")); // its close asks and may write back
        QPointer<frmExec> exec;
        QPlainTextEdit* record = nullptr;
        if (c.command == BoardCommand::ExecuteDialogBuild) {
            board->mnuFileExec->trigger();
            exec = board->findChild<frmExec*>();
            ASSERT_NE(exec, nullptr);
        } else if (c.command == BoardCommand::RecordBreak) {
            // The box that shows C2's record, the caret at its first blank.
            for (RecBox b : {RecBox::Single, RecBox::Body})
                if (QPlainTextEdit* box = boardPanels->recordRowsPanel()->box(b); box->toPlainText().contains(u' '))
                    record = box;
            ASSERT_NE(record, nullptr);
            QTextCursor caret = record->textCursor();
            caret.setPosition(int(record->toPlainText().indexOf(u' ')));
            record->setTextCursor(caret);
        }
        const QString recordBefore = record ? record->toPlainText() : QString();
        const int formBefore = boardPanels->cardPanel()->combo()->currentIndex();

        first->ExecuteDropDown_Click(QStringLiteral("pe"));
        const QStringList books = Workbooks(program->dir.path());
        ASSERT_EQ(books.size(), 1);
        const QString book = QDir(program->dir.path()).filePath(books.front());
        alone = Unzip(book);
        ASSERT_TRUE(QFile::remove(book));

        bool tried = false;
        QTimer::singleShot(0, [&] {
            tried = true;
            ASSERT_FALSE(first->RunningCommand().isEmpty());
            answers.Expect(QStringLiteral("%1 сейчас нельзя: в окне \"%2\" идёт формирование документа.")
                               .arg(QString::fromUtf8(c.action), first->windowTitle()),
                           QMessageBox::Ok, [&] {
                               if (c.command != BoardCommand::ExecuteDialogBuild)
                                   return;
                               EXPECT_TRUE(QTest::qWaitForWindowExposed(QApplication::activeModalWidget()));
                               GrabScreen("build-refused-during-another-build.png");
                           });
            switch (c.command) {
            case BoardCommand::ToolbarBuild:
                board->ExecuteDropDown_Click(QStringLiteral("pe"));
                break;
            case BoardCommand::ExecuteDialogBuild:
                QTest::mouseClick(exec->cmdExecute, Qt::LeftButton);
                break;
            case BoardCommand::WriteBack:
                board->mnuFileUnload->trigger();
                break;
            case BoardCommand::Refresh:
                board->mnuViewRefresh->trigger();
                break;
            case BoardCommand::Settings:
                board->mnuSettsAction->trigger();
                break;
            case BoardCommand::SelectedInEditor:
                board->mnuSelRow->trigger();
                break;
            case BoardCommand::CloseBox:
                board->windowHandle()->close();
                break;
            case BoardCommand::RecordBreak:
                QTest::keyClick(record, Qt::Key_Return);
                break;
            case BoardCommand::CardForm:
                boardPanels->cardPanel()->ChooseCard(formBefore == 1 ? 2 : 1);
                break;
            }
            EXPECT_TRUE(answers.Missing().isEmpty());
        });
        first->ExecuteDropDown_Click(QStringLiteral("pe"));
        EXPECT_TRUE(tried);
        EXPECT_EQ(Workbooks(program->dir.path()), books);
        beside = Unzip(book);
        ASSERT_FALSE(board.isNull());
        EXPECT_TRUE(board->isVisible());
        EXPECT_TRUE(board->AttrIsChanged());
        if (record) {
            EXPECT_EQ(record->toPlainText(), recordBefore);
        }
        EXPECT_EQ(boardPanels->cardPanel()->combo()->currentIndex(), formBefore);

        answers.Expect(kCloseQuestion, QMessageBox::No);
        answers.Expect(kCloseQuestion, QMessageBox::No);
        first->mnuFileExit->trigger();
        ExpectTheEnd();
    });
    ASSERT_FALSE(alone.empty());
    for (Entries* book : {&alone, &beside})
        std::erase_if(*book, [](const auto& entry) { return entry.first.starts_with("docProps/"); }); // the time
    EXPECT_EQ(beside.size(), alone.size());
    for (const auto& [name, bytes] : alone)
        EXPECT_TRUE(beside.count(name) && beside.at(name) == bytes) << name;
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Live, DuringAnotherWindowsBuild,
    testing::Values(BoardCase{BoardCommand::ToolbarBuild, "Сформировать документ", "ToolbarBuild"},
                    BoardCase{BoardCommand::ExecuteDialogBuild, "Сформировать документ", "ExecuteDialogBuild"},
                    BoardCase{BoardCommand::WriteBack, "Выгрузить данные", "WriteBack"},
                    BoardCase{BoardCommand::Refresh, "Обновить данные", "Refresh"},
                    BoardCase{BoardCommand::Settings, "Изменить настройки", "Settings"},
                    BoardCase{BoardCommand::SelectedInEditor, "Показать данные компонента", "SelectedInEditor"},
                    BoardCase{BoardCommand::CloseBox, "Закрыть окно", "CloseBox"},
                    BoardCase{BoardCommand::RecordBreak, "Распределить запись по строкам", "RecordBreak"},
                    BoardCase{BoardCommand::CardForm, "Изменить карту рабочих режимов", "CardForm"}),
    [](const testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

// What the load dialog is asked to do while another window reads its design.
enum class DialogUse { OtherLine, Load, Escape, CloseBox, Cancel };

struct DialogCase {
    DialogUse use;
    const char* action; // how the refusal names it
    const char* name;
};

class LoadDialogDuringARefresh : public ProgramWindowsLive, public testing::WithParamInterface<DialogCase> {};

// The schematic's window shown, the board's hidden behind the load dialog its load command
// opened, the board's line chosen there. While the schematic's window refreshes (its read turns
// the event loop every ten components), whatever the dialog is asked that would point the
// editor link elsewhere is refused with words naming the reading window: the read gets every
// component, the window's next write-back reaches its design, and "Загрузить" then loads the
// line shown as chosen.
TEST_P(LoadDialogDuringARefresh, WaitsForTheRead)
{
    const DialogCase c = GetParam();
    const DesignData before = ReadDesign(sch);
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        WriteBack(first, false); // nothing unsaved in the window: the refresh asks nothing
        const int rows = first->lvComp->topLevelItemCount();
        ASSERT_GT(rows, 20);
        LoadCommand(board);
        ASSERT_FALSE(board->isVisible());
        ClickLine(kPcbTitle);

        bool tried = false;
        QTimer midRead;
        midRead.setInterval(0);
        QObject::connect(&midRead, &QTimer::timeout, [&] {
            if (first->panel(QStringLiteral("all"))->text() != QStringLiteral("Всего 10"))
                return;
            midRead.stop();
            tried = true;
            answers.Expect(QStringLiteral("%1 сейчас нельзя: в окне \"%2\" идёт загрузка данных.")
                               .arg(QString::fromUtf8(c.action), first->windowTitle()),
                           QMessageBox::Ok);
            switch (c.use) {
            case DialogUse::OtherLine:
                ClickLine(kSecondTitle);
                break;
            case DialogUse::Load:
                ClickLoad();
                break;
            case DialogUse::Escape:
                QTest::keyClick(Dialog(), Qt::Key_Escape);
                break;
            case DialogUse::CloseBox:
                Dialog()->windowHandle()->close();
                break;
            case DialogUse::Cancel:
                QTest::mouseClick(Dialog()->cmdCancel, Qt::LeftButton);
                break;
            }
        });
        midRead.start();
        first->mnuViewRefresh->trigger();
        midRead.stop();
        EXPECT_TRUE(tried);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_EQ(first->lvComp->topLevelItemCount(), rows);
        EXPECT_EQ(first->panel(QStringLiteral("all"))->text(), QStringLiteral("Всего %1").arg(rows));

        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(Dialog()->isVisible());
        EXPECT_FALSE(board->isVisible());
        const QList<QListWidgetItem*> chosen = Dialog()->lstFiles->selectedItems();
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen.front()->text(), QString::fromUtf8(kPcbTitle));

        EditNote(first, "C1", kSchNote);
        WriteBack(first, true);

        ClickLoad();
        EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
        EXPECT_EQ(Dialog(), nullptr);
        ASSERT_EQ(MainWindowCount(), 2);
        EXPECT_EQ(program->windows->mainWindow()->session().binding().DesignPath(), QDir::toNativeSeparators(pcb));
        first->mnuFileExit->trigger();
        ExpectTheEnd();
    });
    ExpectOnlyNoteChangedIn(sch, before, kSchNote);
}

INSTANTIATE_TEST_SUITE_P(Live, LoadDialogDuringARefresh,
                         testing::Values(DialogCase{DialogUse::OtherLine, "Выбрать другой файл", "OtherLine"},
                                         DialogCase{DialogUse::Load, "Загрузить данные", "Load"},
                                         DialogCase{DialogUse::Escape, "Закрыть окно \"Загрузить\"", "Escape"},
                                         DialogCase{DialogUse::CloseBox, "Закрыть окно \"Загрузить\"", "CloseBox"},
                                         DialogCase{DialogUse::Cancel, "Закрыть окно \"Загрузить\"", "Cancel"}),
                         [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- windows within the user's reach

// The schematic's window shown, the board's hidden behind the load dialog its load command
// opened. Minimised beside the schematic's window, the dialog stays minimised; once the
// schematic's window closes, nothing else of the program is on the screen, and the dialog
// comes back. Its "Отмена" brings the board's window back.
TEST_F(ProgramWindowsLive, AMinimisedLoadDialogLeftAloneComesBack)
{
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        LoadCommand(board);
        ASSERT_FALSE(board->isVisible());
        const QPointer<frmLoad> dialog = Dialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(minimiseToStay(*dialog)) << xProperty(dialog->winId(), "WM_STATE").toStdString();
        // Only that the dialog does not come back beside a shown window is shown: whatever the
        // minimising set going has run by then.
        ASSERT_TRUE(WaitForQueued());
        EXPECT_TRUE(dialog->isMinimized());

        answers.Expect(kCloseQuestion, QMessageBox::No);
        first->close();
        ASSERT_FALSE(dialog.isNull());
        expectBack(*dialog);
        GrabScreen("minimised-load-dialog-back.png");
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(quit.quits, 0);

        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
        EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
        ASSERT_FALSE(board.isNull());
        EXPECT_TRUE(WaitFor([&] { return shownByWindowManager(*board); }));
        CloseTheLastWindow(board);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
}

// A question box is modal: every window of the program waits for its answer. Minimised beside
// the shown window it was asked for, while another program's window (the editor's, say) has
// the keyboard, it comes back, or nothing on the screen would say why the window does not
// answer.
TEST_F(ProgramWindowsLive, AMinimisedQuestionBoxComesBackBesideAShownWindow)
{
    const DesignData before = ReadDesign(sch);
    QProcess otherProgram;
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        EditNote(main, "C1", kSchNote);
        answers.Expect(kSummary, QMessageBox::Ok, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(WaitFor([&] { return shownByWindowManager(*box); }));
            // Had the keyboard gone back to the program's window, Qt would hand it on to the
            // box that window waits for, which brings the box back by itself.
            otherProgram.start(QStringLiteral("xmessage"),
                               {QStringLiteral("-geometry"), QStringLiteral("+20+20"), QStringLiteral("P-CAD")});
            ASSERT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == nullptr; }))
                << "the other program's window did not take the keyboard (xmessage comes with x11-utils)";
            EXPECT_TRUE(minimise(*box)) << "the box was never minimised";
            expectBack(*box);
            EXPECT_TRUE(shownByWindowManager(*main));
            GrabScreen("minimised-question-box-back.png");
        });
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        main->mnuFileUnload->trigger();
        CloseTheLastWindow(main);
    });
    otherProgram.kill();
    otherProgram.waitForFinished();
    ExpectOnlyNoteChangedIn(sch, before, kSchNote);
}

// ---------------------------------------------------------------- menu keys in the text boxes

// The note every menu key case types into a component's note box.
const QString kKeptNote = QStringLiteral("n-keep");

// The component's note box in the attribute panel.
QLineEdit* NoteBox(frmMain* window)
{
    auto* panels = dynamic_cast<ProgramPanels*>(&window->panels());
    return panels ? panels->attributePanel()->box(AttrBox::Note) : nullptr;
}

// A key as the keyboard sends it: to the window's native window, through Qt's shortcut
// matching, to the widget that has the focus.
void PressKey(frmMain* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key, Qt::ControlModifier); }

// "Поверх всех окон" pressed `times` times (Ctrl+T) in the shown window: each time the window
// manager shows the window again, above all others or not.
void TurnOnTop(frmMain* window, int times)
{
    ASSERT_TRUE(WaitFor([&] { return shownByWindowManager(*window); }));
    for (int i = 0; i < times; ++i) {
        const bool on = !window->mnuViewWtop->isChecked();
        PressKey(window, Qt::Key_T);
        ASSERT_EQ(window->mnuViewWtop->isChecked(), on);
        const auto onTop = [&] {
            return xProperty(nativeWindow(*window), "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
        };
        EXPECT_TRUE(WaitFor([&] { return shownByWindowManager(*window) && onTop() == on; }))
            << xProperty(nativeWindow(*window), "_NET_WM_STATE").toStdString();
    }
}

class CtrlUAfterOnTop : public ProgramWindowsLive, public testing::WithParamInterface<int> {};

// The window put above all others (Ctrl+T), or taken out of that band again: the note typed
// and Ctrl+U with the caret still in its box writes it back and saves it (the write-back's
// boxes come, the design file holds the note), and the box keeps its text.
TEST_P(CtrlUAfterOnTop, WritesTheTypedNoteBack)
{
    const DesignData before = ReadDesign(sch);
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(TurnOnTop(main, GetParam()));
        EditNote(main, "C1", kKeptNote);
        ASSERT_TRUE(Note(main, "C1").startsWith(kKeptNote)) << Note(main, "C1").toStdString();
        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        PressKey(main, Qt::Key_U);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_EQ(NoteBox(main)->text(), kKeptNote);
        CloseTheLastWindow(main);
    });
    ExpectOnlyNoteChangedIn(sch, before, kKeptNote);
}

INSTANTIATE_TEST_SUITE_P(Live, CtrlUAfterOnTop, testing::Values(1, 2), [](const testing::TestParamInfo<int>& info) {
    return std::string(info.param == 1 ? "OnTop" : "OnTopAndOffAgain");
});

// What a menu key's command leaves open that the user closes after it.
enum class LeftOpen { Nothing, LoadDialog, ExecuteDialog };

struct MenuKeyCase {
    const char* name;
    Qt::Key key; // with Ctrl
    QAction* frmMain::*action;
    std::vector<std::pair<QString, QMessageBox::StandardButton>> boxes; // its boxes and their answers
    LeftOpen leftOpen;
    // What the window's close asks then, answered "Нет": the edit, or the edit written back.
    QString closeAsks = kCloseQuestion;
};

void PrintTo(const MenuKeyCase& c, std::ostream* out) { *out << c.name; }

using MenuKeyParam = std::tuple<MenuKeyCase, int>; // the case; Ctrl+T presses before it

class MenuKeyInATextBox : public ProgramWindowsLive, public testing::WithParamInterface<MenuKeyParam> {};

// Every menu key pressed with the caret in the note box, which holds the note just typed:
// the key runs its menu command (answered, closed), whatever the window has been through
// (above all others, or out of that band again), and the box keeps its text; none of the
// box's own keys (Ctrl+U empties it, Ctrl+E moves the caret, Ctrl+A selects) acts instead.
TEST_P(MenuKeyInATextBox, RunsItsCommandAndKeepsTheText)
{
    const auto& [c, onTopPresses] = GetParam();
    // The editor has C1 selected, whose note is typed: the command that shows the editor's
    // selection shows it again.
    QJsonObject design = QJsonDocument::fromJson(FileBytes(sch)).object();
    design.insert("selected", QJsonObject{{"item", "symbol"}, {"refDes", "C1"}, {"symbol", 0}});
    WriteFile(sch, QJsonDocument(design).toJson());
    schBytes = FileBytes(sch);
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(TurnOnTop(main, onTopPresses));
        EditNote(main, "C1", kKeptNote);
        QLineEdit* box = NoteBox(main);
        ASSERT_EQ(main->focusWidget(), box);
        QAction* action = main->*c.action;
        ASSERT_TRUE(action->isEnabled());
        QSignalSpy triggered(action, &QAction::triggered);
        for (const auto& [text, button] : c.boxes)
            answers.Expect(text, button);
        PressKey(main, c.key);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty() && triggered.count() == 1; }))
            << triggered.count();
        EXPECT_EQ(box->text(), kKeptNote);

        switch (c.leftOpen) {
        case LeftOpen::LoadDialog:
            ASSERT_NE(Dialog(), nullptr);
            QTest::keyClick(Dialog(), Qt::Key_Escape);
            EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
            break;
        case LeftOpen::ExecuteDialog: {
            int closed = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* exec = qobject_cast<frmExec*>(w); exec && exec->isVisible())
                    closed += exec->close() ? 1 : 0;
            EXPECT_EQ(closed, 1);
            break;
        }
        case LeftOpen::Nothing:
            break;
        }
        ASSERT_TRUE(WaitFor([&] { return main->isVisible(); }));
        EXPECT_EQ(box->text(), kKeptNote);
        answers.Expect(c.closeAsks, QMessageBox::No);
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

const MenuKeyCase kMenuKeys[] = {
    {"Load", Qt::Key_L, &frmMain::mnuFileLoad, {}, LeftOpen::LoadDialog},
    {"Execute", Qt::Key_E, &frmMain::mnuFileExec, {}, LeftOpen::ExecuteDialog},
    {"WriteBack",
     Qt::Key_U,
     &frmMain::mnuFileUnload,
     {{kSummary, QMessageBox::Ok}, {kSaveQuestion, QMessageBox::No}},
     LeftOpen::Nothing,
     kEditorsQuestion},
    {"OnTop", Qt::Key_T, &frmMain::mnuViewWtop, {}, LeftOpen::Nothing},
    {"Notes", Qt::Key_N, &frmMain::mnuViewNotes, {}, LeftOpen::Nothing},
    {"GroupDocument", Qt::Key_G, &frmMain::mnuViewVars, {}, LeftOpen::Nothing},
    // No product variant is chosen in the example: the command says so.
    {"Cards",
     Qt::Key_M,
     &frmMain::mnuViewCard,
     {{QStringLiteral("Укажите исполнение, для которого будет заполняться КРР."), QMessageBox::Ok}},
     LeftOpen::Nothing},
    {"Refresh", Qt::Key_R, &frmMain::mnuViewRefresh, {{kCloseQuestion, QMessageBox::No}}, LeftOpen::Nothing},
    {"SelectedInEditor", Qt::Key_A, &frmMain::mnuSelRow, {}, LeftOpen::Nothing},
};

INSTANTIATE_TEST_SUITE_P(Live, MenuKeyInATextBox,
                         testing::Combine(testing::ValuesIn(kMenuKeys), testing::Values(0, 1, 2)),
                         [](const testing::TestParamInfo<MenuKeyParam>& info) {
                             const int presses = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name)
                                    + (presses == 0   ? ""
                                       : presses == 1 ? "_OnTop"
                                                      : "_OnTopAndOffAgain");
                         });

// ---------------------------------------------------------------- focus round trips

// Runs `step` once the event loop comes round, which may be inside a popup's or a dialog's
// own loop that the next action starts.
void WhenLoopTurns(std::function<void()> step) { QTimer::singleShot(0, qApp, std::move(step)); }

// The popup that has come up (a menu, a drop-down), or null.
QMenu* PopupMenu()
{
    QMenu* menu = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    }));
    return menu;
}

// The box that came up has the keyboard: the window it was asked for has lost it.
void BoxHasTheKeyboard()
{
    QWidget* box = QApplication::activeModalWidget();
    EXPECT_TRUE(WaitFor([&] { return box && box->isActiveWindow(); }));
}

// What a user sees of the window after a search: the list's selection and its mode, the
// component the panels show, the search box's text and colour, and whether the caret is in it.
struct SearchState {
    QStringList selected;
    QString shown;
    QString text;
    QString style;
    int mode = 0;
    bool caretInBox = false;
    bool operator==(const SearchState&) const = default;
};

void PrintTo(const SearchState& s, std::ostream* out)
{
    *out << "selected " << s.selected.join(u',').toStdString() << ", shown " << s.shown.toStdString() << ", text \""
         << s.text.toStdString() << "\", style \"" << s.style.toStdString() << "\", mode " << s.mode
         << (s.caretInBox ? ", caret in the box" : ", caret elsewhere");
}

SearchState StateOf(frmMain* window, QLineEdit* box)
{
    SearchState s;
    for (const QTreeWidgetItem* row : window->SelectedRowsInListOrder())
        s.selected << row->text(0);
    s.shown = dynamic_cast<ProgramPanels&>(window->panels()).attributePanel()->lblRefDes->text();
    s.text = box->text();
    s.style = box->styleSheet();
    s.mode = window->lvComp->selectionMode();
    s.caretInBox = window->focusWidget() == box; // where the window's keys go
    return s;
}

// Where the focus goes for a moment from the search box, and comes back from.
enum class Trip {
    NoteDropDownEscape, // the "▾" of "Примечание" opened and closed with Escape
    NoteDropDownPick,   // ... and an entry picked: the edit of the case
    ContextMenu,        // the box's own context menu, closed with Escape
    MenuByMouse,        // "Изделие" opened with the mouse, Escape, and Escape for the menu bar
    AltAlone,           // Alt pressed alone, and again
    About,              // "О программе" opened and closed
    MessageBox,         // Ctrl+M: "Укажите исполнение…" answered
    WriteBack,          // Ctrl+U: nothing changed, not saved
    LoadDialog,         // Ctrl+L: the load dialog, left with Escape
    ExecuteDialog,      // Ctrl+E: the Execute dialog, closed
    OtherProgram,       // another program's window takes the keyboard, then the window again
    Minimise,           // minimised and restored
};

struct TripCase {
    Trip trip;
    const char* name;
};

void PrintTo(const TripCase& c, std::ostream* out) { *out << c.name; }

// A search box, what is typed into it and the component that finds.
struct SearchCase {
    int box;
    const char* typed;
    const char* found;
};

// A click into the search box, as a user enters it, and the search typed there.
void EnterAndType(QLineEdit* box, const SearchCase& search)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QString::fromLatin1(search.typed));
}

void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.typed; }

class RoundTrips : public ProgramWindowsLive {
protected:
    ~RoundTrips() override
    {
        otherProgram.kill();
        otherProgram.waitForFinished();
    }

    // The user's hand on the window: `trip` done from the text box `from`, which has the caret,
    // and the window has the keyboard again. Gives what the note drop-down's pick wrote (empty
    // for the other trips).
    QString Take(Trip trip, frmMain* main, QLineEdit* from)
    {
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        QString picked;
        switch (trip) {
        case Trip::NoteDropDownEscape:
        case Trip::NoteDropDownPick:
            WhenLoopTurns([&] {
                QMenu* menu = PopupMenu();
                if (!menu)
                    return;
                if (trip == Trip::NoteDropDownEscape) {
                    QTest::keyClick(menu, Qt::Key_Escape);
                    return;
                }
                // The last of the reference database's notes.
                const QList<QAction*> actions = menu->actions();
                const auto last = std::find_if(actions.rbegin(), actions.rend(),
                                               [](QAction* a) { return !a->isSeparator() && !a->text().isEmpty(); });
                ASSERT_NE(last, actions.rend());
                picked = (*last)->text();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*last).center());
            });
            QTest::mouseClick(panels->attributePanel()->button(AttrBox::Note), Qt::LeftButton);
            break;
        case Trip::ContextMenu: {
            QLineEdit* box = from;
            WhenLoopTurns([&] {
                if (QMenu* menu = PopupMenu())
                    QTest::keyClick(menu, Qt::Key_Escape);
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, box->rect().center(),
                                    box->mapToGlobal(box->rect().center()));
            QApplication::sendEvent(box, &click);
            EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
            break;
        }
        case Trip::MenuByMouse: {
            QMenuBar* bar = main->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuProd->menuAction()).center());
            if (QMenu* menu = PopupMenu())
                QTest::keyClick(menu, Qt::Key_Escape);
            // Escape leaves the menu bar with the keys, as after Alt; a second one gives them back.
            EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == bar; }));
            QTest::keyClick(bar, Qt::Key_Escape);
            break;
        }
        case Trip::AltAlone:
            QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
            EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == main->menuBar(); }));
            QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
            break;
        case Trip::About:
            WhenLoopTurns([&] {
                frmAbout* about = nullptr;
                ASSERT_TRUE(WaitFor([&] {
                    about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
                    return about && about->isActiveWindow();
                }));
                QTest::mouseClick(about->cmdExit, Qt::LeftButton);
            });
            main->mnuHelpAbout->trigger();
            break;
        case Trip::MessageBox:
            answers.Expect(QStringLiteral("Укажите исполнение"), QMessageBox::Ok, BoxHasTheKeyboard);
            PressKey(main, Qt::Key_M);
            break;
        case Trip::WriteBack:
            answers.Expect(kUnchanged, QMessageBox::Ok, BoxHasTheKeyboard);
            answers.Expect(kSaveQuestion, QMessageBox::No);
            PressKey(main, Qt::Key_U);
            break;
        case Trip::LoadDialog:
            PressKey(main, Qt::Key_L);
            EXPECT_TRUE(WaitFor([&] { return Dialog() && Dialog()->isActiveWindow(); }));
            if (Dialog())
                QTest::keyClick(Dialog(), Qt::Key_Escape);
            EXPECT_TRUE(Settle([&] { return Dialog() == nullptr; }));
            break;
        case Trip::ExecuteDialog: {
            PressKey(main, Qt::Key_E);
            frmExec* exec = nullptr;
            EXPECT_TRUE(WaitFor([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* e = qobject_cast<frmExec*>(w); e && e->isActiveWindow())
                        exec = e;
                return exec != nullptr;
            }));
            if (exec)
                exec->close();
            break;
        }
        case Trip::OtherProgram:
            otherProgram.start(QStringLiteral("xmessage"),
                               {QStringLiteral("-geometry"), QStringLiteral("+20+20"), QStringLiteral("P-CAD")});
            EXPECT_TRUE(WaitFor([&] { return QGuiApplication::focusWindow() == nullptr; }))
                << "the other program's window did not take the keyboard (xmessage comes with x11-utils)";
            break;
        case Trip::Minimise:
            EXPECT_TRUE(minimise(*main));
            EXPECT_TRUE(WaitFor([&] { return !main->isActiveWindow(); }));
            main->showNormal();
            break;
        }
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        // The user comes back to the window, as a click on its title bar brings it.
        EXPECT_TRUE(WaitFor([&] { return shownByWindowManager(*main); }));
        if (!main->isActiveWindow())
            main->activateWindow();
        EXPECT_TRUE(WaitFor([&] { return main->windowHandle()->isActive() && !QApplication::activePopupWidget(); }));
        return picked;
    }

    QProcess otherProgram;
};

class FocusRoundTrip : public RoundTrips, public testing::WithParamInterface<std::tuple<SearchCase, TripCase>> {};

// A search that found a component, then a round trip of the focus from the search box: the
// list keeps its selection, the panels the component, the box its text and the caret. The
// note picked in the round trip, or typed after it, reaches that component alone, and its
// write-back changes that note alone in the design file.
TEST_P(FocusRoundTrip, ChangesNothingAndTheNextEditReachesTheFoundComponent)
{
    const auto& [search, trip] = GetParam();
    const QString found = QString::fromLatin1(search.found);
    const DesignData before = ReadDesign(sch);
    QString note = QStringLiteral("n-after");
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        QLineEdit* box = main->txtFind[search.box];
        EnterAndType(box, search);
        const SearchState found_ = StateOf(main, box);
        ASSERT_EQ(found_.selected, QStringList{found});
        ASSERT_EQ(found_.shown, found);
        ASSERT_TRUE(found_.caretInBox);

        const QString picked = Take(trip.trip, main, box);
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
        EXPECT_EQ(StateOf(main, box), found_);

        if (trip.trip == Trip::NoteDropDownPick) {
            ASSERT_FALSE(picked.isEmpty());
            note = picked;
        } else {
            auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
            QTest::mouseClick(panels->attributePanel()->box(AttrBox::Note), Qt::LeftButton);
            TypeNote(main, note);
        }
        EXPECT_TRUE(Note(main, found).contains(note)) << Note(main, found).toStdString();
        WriteBack(main, true);
        CloseTheLastWindow(main);
    });
    ExpectOnlyNoteChangedIn(sch, before, EscapeYa(note), found);
}

const SearchCase kSearches[] = {{0, "R30", "R30"}, {1, "0,125 5,6", "R6"}};

const TripCase kTrips[] = {
    {Trip::NoteDropDownEscape, "NoteDropDownEscape"},
    {Trip::NoteDropDownPick, "NoteDropDownPick"},
    {Trip::ContextMenu, "ContextMenu"},
    {Trip::MenuByMouse, "MenuByMouse"},
    {Trip::AltAlone, "AltAlone"},
    {Trip::About, "About"},
    {Trip::MessageBox, "MessageBox"},
    {Trip::WriteBack, "WriteBack"},
    {Trip::LoadDialog, "LoadDialog"},
    {Trip::ExecuteDialog, "ExecuteDialog"},
    {Trip::OtherProgram, "OtherProgram"},
    {Trip::Minimise, "Minimise"},
};

INSTANTIATE_TEST_SUITE_P(Live, FocusRoundTrip,
                         testing::Combine(testing::ValuesIn(kSearches), testing::ValuesIn(kTrips)),
                         [](const testing::TestParamInfo<std::tuple<SearchCase, TripCase>>& info) {
                             return std::string(std::get<0>(info.param).box == 0 ? "DesignatorBox_" : "NameBox_")
                                    + std::get<1>(info.param).name;
                         });

// A real entry into a search box, by a click or by Tab, empties it and selects the first row,
// whatever one kind of rows was selected (rows of different kinds are asked about first, and
// "Да" keeps them selected: ClickIntoASearchBox).
TEST_F(ProgramWindowsLive, ARealEntryIntoASearchBoxSelectsTheFirstRow)
{
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        const QString first = main->lvComp->topLevelItem(0)->text(0);
        for (int i = 0; i < 2; ++i) {
            for (const Qt::FocusReason reason : {Qt::MouseFocusReason, Qt::TabFocusReason}) {
                ClickRow(main, "R30");
                NoteBox(main)->setFocus(); // the caret in another control
                ASSERT_EQ(StateOf(main, main->txtFind[i]).selected, QStringList{"R30"});
                if (reason == Qt::MouseFocusReason)
                    QTest::mouseClick(main->txtFind[i], Qt::LeftButton);
                else
                    main->txtFind[i]->setFocus(Qt::TabFocusReason);
                const SearchState entered = StateOf(main, main->txtFind[i]);
                EXPECT_EQ(entered.selected, QStringList{first}) << i << " " << reason;
                EXPECT_EQ(entered.shown, first) << i << " " << reason;
                EXPECT_EQ(entered.text, QString()) << i << " " << reason;
                EXPECT_EQ(entered.mode, QAbstractItemView::SingleSelection) << i << " " << reason;
            }
        }
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

// A command run from a search box that moves the focus on to the list (Ctrl+A shows the
// editor's selected component, R10): the box is left then, with its hint, and the list's
// multiple selection is on again.
TEST_F(ProgramWindowsLive, ACommandThatMovesTheFocusOnLeavesTheSearchBox)
{
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        for (const SearchCase& search : kSearches) {
            QLineEdit* box = main->txtFind[search.box];
            EnterAndType(box, search);
            ASSERT_EQ(StateOf(main, box).selected, QStringList{QString::fromLatin1(search.found)});
            PressKey(main, Qt::Key_A);
            EXPECT_EQ(QApplication::focusWidget(), main->lvComp) << search.typed;
            const SearchState left = StateOf(main, box);
            EXPECT_EQ(left.selected, QStringList{"R10"}) << search.typed;
            EXPECT_EQ(left.shown, QStringLiteral("R10")) << search.typed;
            EXPECT_EQ(left.text,
                      search.box == 0 ? QStringLiteral("Поиск по БПО") : QStringLiteral("Поиск по наименованию"));
            EXPECT_EQ(left.style, QStringLiteral("color: gray")) << search.typed;
            EXPECT_EQ(left.mode, QAbstractItemView::ExtendedSelection) << search.typed;
        }
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

// Rows of different kinds selected (a click on C1, Shift+End): a menu opened with the mouse and
// closed, or Alt alone, is no move away from the list, and asks nothing; a click on another
// control leaves the list, and the question comes.
TEST_F(ProgramWindowsLive, TheListAsksAboutRowsOfDifferentKindsOnlyWhenItIsLeft)
{
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ClickRow(main, "C1");
        QTest::keyClick(main->lvComp, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_FALSE(main->SelectedItemsIsEqual());
        ASSERT_EQ(QApplication::focusWidget(), main->lvComp);

        QMenuBar* bar = main->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuProd->menuAction()).center());
        if (QMenu* menu = PopupMenu())
            QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == bar; }));
        QTest::keyClick(bar, Qt::Key_Escape);
        QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == bar; }));
        QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == main->lvComp; }));
        ASSERT_TRUE(WaitForQueued()); // a question, which must not come, would have by then
        EXPECT_TRUE(answers.Seen().isEmpty()) << answers.Seen().join("\n").toStdString();

        answers.Expect(QStringLiteral("Внимание! Выделены компоненты разного вида."), QMessageBox::Yes);
        QTest::mouseClick(NoteBox(main), Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

// Rows of different kinds selected (a click on C1, Shift+End), then a click into a search box:
// the list's question comes before the box is entered, the selection still as it was. "Нет"
// gives the list the focus back with its selection, the box not entered; "Да" keeps the
// selection and enters the box, whose first key starts the search.
class ClickIntoASearchBox : public ProgramWindowsLive, public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(ClickIntoASearchBox, AsksAboutRowsOfDifferentKindsFirst)
{
    const auto [index, yes] = GetParam();
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        QLineEdit* box = main->txtFind[index];
        ClickRow(main, "C1");
        QTest::keyClick(main->lvComp, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_FALSE(main->SelectedItemsIsEqual());
        const SearchState selected = StateOf(main, box);
        ASSERT_EQ(selected.selected.size(), main->lvComp->topLevelItemCount());

        SearchState whileAsked;
        answers.Expect(QStringLiteral("Внимание! Выделены компоненты разного вида."),
                       yes ? QMessageBox::Yes : QMessageBox::No, [&] { whileAsked = StateOf(main, box); });
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_EQ(whileAsked.selected, selected.selected);
        EXPECT_EQ(whileAsked.text, selected.text);
        EXPECT_TRUE(WaitFor([&] { return main->focusWidget() == (yes ? box : static_cast<QWidget*>(main->lvComp)); }));
        ASSERT_TRUE(WaitForQueued());
        const SearchState answered = StateOf(main, box);
        EXPECT_EQ(answered.selected, selected.selected);
        EXPECT_EQ(answered.shown, selected.shown);
        if (yes) {
            EXPECT_EQ(answered.text, QString());
            EXPECT_EQ(answered.mode, QAbstractItemView::SingleSelection);
            const SearchCase& search = kSearches[index];
            QTest::keyClicks(box, QString::fromLatin1(search.typed));
            EXPECT_EQ(StateOf(main, box).selected, QStringList{QString::fromLatin1(search.found)});
        } else {
            EXPECT_EQ(answered, selected);
        }
        EXPECT_TRUE(answers.Unexpected().isEmpty());
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, ClickIntoASearchBox, testing::Combine(testing::Values(0, 1), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(std::get<0>(info.param) == 0 ? "DesignatorBox_" : "NameBox_")
                                    + (std::get<1>(info.param) ? "Yes" : "No");
                         });

// Rows of different kinds selected, a click into the designator box, and while the question is
// up the caret goes to the note box: "Да" keeps the selection, and the box, which no longer
// has the caret, is not entered: it keeps its hint, and the list its multiple selection.
TEST_F(ProgramWindowsLive, ASearchBoxLeftWhileAskedIsNotEnteredAfterYes)
{
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        QLineEdit* box = main->txtFind[0];
        ClickRow(main, "C1");
        QTest::keyClick(main->lvComp, Qt::Key_End, Qt::ShiftModifier);
        ASSERT_FALSE(main->SelectedItemsIsEqual());
        const SearchState selected = StateOf(main, box);
        answers.Expect(QStringLiteral("Внимание! Выделены компоненты разного вида."), QMessageBox::Yes,
                       [&] { NoteBox(main)->setFocus(); });
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == NoteBox(main); }));
        ASSERT_TRUE(WaitForQueued());
        const SearchState answered = StateOf(main, box);
        EXPECT_EQ(answered.selected, selected.selected);
        EXPECT_EQ(answered.text, QStringLiteral("Поиск по БПО"));
        EXPECT_EQ(answered.style, QStringLiteral("color: gray"));
        EXPECT_EQ(answered.mode, QAbstractItemView::ExtendedSelection);
        EXPECT_FALSE(answered.caretInBox);
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

// A selection in the note box, Alt (the menu bar takes the keys), and the box's text changed
// meanwhile, as a command may change it: back from the menu bar, the box selects nothing of the
// new text. With its text unchanged it gets its selection back (the round trips above).
TEST_F(ProgramWindowsLive, AChangedBoxGetsNoSelectionBackFromTheMenuBar)
{
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ClickRow(main, "R30");
        QLineEdit* box = NoteBox(main);
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
        box->setText(QStringLiteral("n-keep"));
        QTest::keyClick(box, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(box->selectedText(), QStringLiteral("keep"));
        QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == main->menuBar(); }));
        box->setText(QStringLiteral("другое примечание"));
        QTest::keyClick(main->windowHandle(), Qt::Key_Alt);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
        EXPECT_EQ(box->text(), QStringLiteral("другое примечание"));
        EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();
        CloseTheLastWindow(main); // the box's text was never applied
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

// How the user ends an in-place edit after the round trip: Escape, Enter, or a key typed over
// the last three letters typed, selected before the trip (Shift+Left three times), and Enter.
enum class EditEnd { Escape, Enter, TypedOverSelection };

struct EditEndCase {
    EditEnd end;
    const char* name;
};

const EditEndCase kEditEnds[] = {
    {EditEnd::Escape, "Escape"}, {EditEnd::Enter, "Enter"}, {EditEnd::TypedOverSelection, "TypedOverSelection"}};

using EditTripParam = std::tuple<TripCase, EditEndCase>;

std::string EditTripName(const testing::TestParamInfo<EditTripParam>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// An in-place editor of the window (the title block's, the card grid's) as a user meets it
// across a focus round trip: End, "-abc" typed (and "abc" selected), the trip, then the end
// of the edit. The trip hands nothing to the row; the editor is there again with its text,
// caret and selection; Escape gives the row back as it was and the write-back writes nothing;
// Enter, or a key over the selection and Enter, writes the text the editor showed.
class EditorRoundTrips : public RoundTrips, public testing::WithParamInterface<EditTripParam> {
protected:
    struct Editing {
        QPointer<QLineEdit> editor;       // a trip that ends the edit takes it away
        std::function<QString()> rowText; // what the row (cell) shows
    };

    // The value the edit must leave: the row as it was, or as typed.
    static QString Expected(const QString& before)
    {
        switch (std::get<1>(GetParam()).end) {
        case EditEnd::Escape:
            return before;
        case EditEnd::Enter:
            return before + QStringLiteral("-abc");
        case EditEnd::TypedOverSelection:
            return before + QStringLiteral("-Z");
        }
        return {};
    }

    // The edit typed, the trip taken and the edit ended; `picked`, the note the trip picked.
    void TypeTripAndEnd(frmMain* main, const Editing& editing, QString& picked)
    {
        const QPointer<QLineEdit> editor = editing.editor;
        ASSERT_FALSE(editor.isNull());
        const EditEnd end = std::get<1>(GetParam()).end;
        const QString before = editing.rowText();
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("-abc"));
        if (end == EditEnd::TypedOverSelection)
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(editor, Qt::Key_Left, Qt::ShiftModifier);
        const int caret = editor->cursorPosition();
        const QString selected = editor->selectedText();
        const int selectionStart = editor->selectionStart();

        picked = Take(std::get<0>(GetParam()).trip, main, editor);
        ASSERT_FALSE(editor.isNull()) << "the trip ended the edit";
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == editor; }));
        EXPECT_EQ(editing.rowText(), before) << "the trip handed the text to the row";
        EXPECT_EQ(editor->text(), before + QStringLiteral("-abc"));
        EXPECT_EQ(editor->cursorPosition(), caret);
        EXPECT_EQ(editor->selectedText(), selected);
        EXPECT_EQ(editor->selectionStart(), selectionStart);

        switch (end) {
        case EditEnd::Escape:
            QTest::keyClick(editor, Qt::Key_Escape);
            break;
        case EditEnd::Enter:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case EditEnd::TypedOverSelection:
            QTest::keyClicks(editor, QStringLiteral("Z"));
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        }
        // Enter hands the text on at the next turn of the event loop.
        EXPECT_TRUE(WaitFor([&] { return editor.isNull() || !editor->isVisible(); }));
        EXPECT_EQ(editing.rowText(), Expected(before));
    }

    // The design holds what it held, but for the edited value (`edited`, when Escape did not
    // cancel it) and the note the trip picked, which reaches one component.
    static void ExpectOnlyEditedIn(const QString& file, DesignData before,
                                   const std::function<void(DesignData&)>& edited, const QString& picked)
    {
        DesignData after = ReadDesign(file);
        if (std::get<1>(GetParam()).end != EditEnd::Escape)
            edited(before);
        if (!picked.isEmpty()) {
            int notes = 0;
            for (auto [refDes, attrs] : after.components.asKeyValueRange())
                if (attrs.value("Note") != before.components.value(refDes).value("Note")) {
                    EXPECT_TRUE(attrs.value("Note").contains(EscapeYa(picked))) << refDes.toStdString();
                    attrs["Note"] = before.components.value(refDes).value("Note");
                    ++notes;
                }
            EXPECT_EQ(notes, 1);
        }
        EXPECT_EQ(after, before);
    }
};

class TitleBlockRoundTrip : public EditorRoundTrips {};

// "Разраб." ("Иванов") of the title block, edited in place from a double click on its value.
TEST_P(TitleBlockRoundTrip, EndsTheEditAsItsLastKeySays)
{
    const DesignData before = ReadDesign(sch);
    QString picked;
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        QTreeWidget* stamp = dynamic_cast<ProgramPanels&>(main->panels()).titleBlockPanel()->lvStamp;
        ASSERT_TRUE(stamp->isVisible());
        const auto rows = stamp->findItems(QStringLiteral("Разраб."), Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1);
        QTreeWidgetItem* row = rows.front();
        ASSERT_EQ(row->text(1), QStringLiteral("Иванов"));
        const QRect value = stamp->visualRect(stamp->model()->index(stamp->indexOfTopLevelItem(row), 1));
        QTest::mouseClick(stamp->viewport(), Qt::LeftButton, {}, value.center());
        QTest::mouseDClick(stamp->viewport(), Qt::LeftButton, {}, value.center());
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return editor && stamp->isAncestorOf(editor);
        }));
        ASSERT_NO_FATAL_FAILURE(TypeTripAndEnd(main, {editor, [row] { return row->text(1); }}, picked));
        EXPECT_EQ(row->font(1).bold(), std::get<1>(GetParam()).end != EditEnd::Escape);
        WriteBackAndSave(main, std::get<1>(GetParam()).end != EditEnd::Escape || !picked.isEmpty());
        CloseTheLastWindow(main);
    });
    ExpectOnlyEditedIn(
        sch, before,
        [](DesignData& d) {
            for (auto& [name, value] : d.designAttributes)
                if (name == QStringLiteral("DESI"))
                    value = Expected(value);
        },
        picked);
    if (std::get<1>(GetParam()).end == EditEnd::Escape && picked.isEmpty()) {
        EXPECT_EQ(FileBytes(sch), schBytes);
    }
}

// The write-back is no moment for an open edit: it ends the edit first (see the commands below).
std::vector<TripCase> TitleBlockTrips()
{
    std::vector<TripCase> trips;
    for (const TripCase& t : kTrips)
        if (t.trip != Trip::WriteBack)
            trips.push_back(t);
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Live, TitleBlockRoundTrip,
                         testing::Combine(testing::ValuesIn(TitleBlockTrips()), testing::ValuesIn(kEditEnds)),
                         EditTripName);

class CardGridRoundTrip : public EditorRoundTrips {};

// R1's first value "в схеме" in the card grid of variant 00, edited from a double click on
// its cell.
TEST_P(CardGridRoundTrip, EndsTheEditAsItsLastKeySays)
{
    const DesignData before = ReadDesign(sch);
    QString picked;
    QString valueName;
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        VariantsPanel* vars = panels->variantsPanel();
        const auto& entries = vars->variants().entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].number == QStringLiteral("00"))
                vars->EntryClick(int(i));
        main->mnuViewCard->trigger();
        ASSERT_TRUE(panels->CardMode());
        ClickRow(main, "R1");
        CardGridPanel* cards = panels->cardPanel();
        QTableWidget* grid = cards->grid();
        ASSERT_TRUE(grid->isVisible());
        ASSERT_GT(grid->rowCount(), 0);
        const QRect cell = grid->visualRect(grid->model()->index(0, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QLineEdit* editor = cards->editor();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == editor; }));
        const QString old = grid->item(0, 2)->text();
        ASSERT_NO_FATAL_FAILURE(TypeTripAndEnd(main, {editor, [grid] { return grid->item(0, 2)->text(); }}, picked));
        valueName = Expected(old);
        WriteBackAndSave(main, std::get<1>(GetParam()).end != EditEnd::Escape || !picked.isEmpty());
        CloseTheLastWindow(main);
    });
    ExpectOnlyEditedIn(
        sch, before,
        [&](DesignData& d) {
            // The card value is R1's one new or changed attribute; its name is the card's.
            const DesignData after = ReadDesign(sch);
            int written = 0;
            for (auto [name, value] : after.components.value("R1").asKeyValueRange())
                if (d.components["R1"].value(name) != value && value.contains(valueName)) {
                    d.components["R1"][name] = value;
                    ++written;
                }
            EXPECT_EQ(written, 1) << valueName.toStdString();
        },
        picked);
    if (std::get<1>(GetParam()).end == EditEnd::Escape && picked.isEmpty()) {
        EXPECT_EQ(FileBytes(sch), schBytes);
    }
}

// Ctrl+M would leave card mode, and a note picked for the component may show another card:
// both end the edit first, as the write-back does. No round trip from the grid.
std::vector<TripCase> CardGridTrips()
{
    std::vector<TripCase> trips;
    for (const TripCase& t : TitleBlockTrips())
        if (t.trip != Trip::MessageBox && t.trip != Trip::NoteDropDownPick)
            trips.push_back(t);
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Live, CardGridRoundTrip,
                         testing::Combine(testing::ValuesIn(CardGridTrips()), testing::ValuesIn(kEditEnds)),
                         EditTripName);

// ---------------------------------------------------------------- commands during an open edit

// Where the user types: "Разраб." of the title block, in the design's record (the ordinary
// mode) or in the card set's (card mode), the card set's first title-page signature, or R1's
// first card value "в схеме" of variant 00.
enum class Editor { DesignStamp, CardSetStamp, TitlePage, CardCell };

struct EditorCase {
    Editor editor;
    const char* name;
};

void PrintTo(const EditorCase& c, std::ostream* out) { *out << c.name; }

const EditorCase kDesignStamp{Editor::DesignStamp, "DesignStamp"};
const EditorCase kCardCell{Editor::CardCell, "CardCell"};
const EditorCase kEditors[] = {
    kDesignStamp, {Editor::CardSetStamp, "CardSetStamp"}, {Editor::TitlePage, "TitlePage"}, kCardCell};

// Every text of a document record.
QStringList RecordTexts(const clsAttDoc& d)
{
    QStringList texts;
#define ZK_TEXT(name) texts << d.name();
    ZK_ATTDOC_PLAIN_PROPERTIES(ZK_TEXT)
#undef ZK_TEXT
#define ZK_TEXT(name) texts << d.name;
    ZK_ATTDOC_FIELDS(ZK_TEXT)
#undef ZK_TEXT
    return texts;
}

// The edits of the design's file: the attribute a value of R1's card for one variant is stored in.
QString ChangedAttributeOf(const DesignData& before, const DesignData& after, const QString& refDes,
                           const QString& value)
{
    for (auto [name, text] : after.components.value(refDes).asKeyValueRange())
        if (before.components.value(refDes).value(name) != text && text.contains(value))
            return name;
    return {};
}

// How the window stands when an edit opens.
struct Opening {
    // The rows from C1 to R1 are selected (a click on C1, Shift and a click on R1), which the
    // list asks about when the edit takes the focus ("Да").
    bool severalKinds = false;
    // Selection mode ("По исполнениям" and "Выбор" of the group-document view, Ctrl+G).
    bool selectionMode = false;
};

// An in-place edit open in the window, with "-abc" typed at the end of the value and "abc"
// selected, when a command comes that reads, writes, re-shows or closes what it edits.
class OpenEditCommands : public ProgramWindowsLive {
protected:
    // The edit opened as a user opens it, R1 shown and variant 00 current (card mode for all
    // but the design's title block), End, "-abc" typed and Shift+Left three times.
    void OpenAndType(frmMain* main, Editor editor, Opening opening = {})
    {
        m_editor = editor;
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        ASSERT_NE(panels, nullptr);
        VariantsPanel* vars = panels->variantsPanel();
        if (opening.selectionMode) {
            PressKey(main, Qt::Key_G);
            QTest::mouseClick(vars->editingBox(), Qt::LeftButton);
            QTest::mouseClick(vars->selectionButton(), Qt::LeftButton);
            ASSERT_TRUE(panels->SelectionMode());
        }
        const auto& entries = vars->variants().entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].number == QStringLiteral("00"))
                vars->EntryClick(int(i));
        m_iVN = main->panels().VariantListPosition(QStringLiteral("00"));
        if (editor != Editor::DesignStamp) {
            main->mnuViewCard->trigger();
            ASSERT_TRUE(panels->CardMode());
        }
        if (opening.severalKinds) {
            ClickRow(main, "C1");
            ClickRow(main, "R1", Qt::ShiftModifier);
            ASSERT_FALSE(main->SelectedItemsIsEqual());
            answers.Expect(QStringLiteral("Внимание! Выделены компоненты разного вида."), QMessageBox::Yes);
        } else {
            ClickRow(main, "R1");
        }
        ModelContext& model = main->session().model();
        m_design = RecordTexts(model.goAttDoc);
        m_cards = RecordTexts(model.goAttDocCards);
        if (editor == Editor::CardCell) {
            QTableWidget* grid = panels->cardPanel()->grid();
            ASSERT_TRUE(grid->isVisible());
            ASSERT_GT(grid->rowCount(), 0);
            m_before = grid->item(0, 2)->text();
            const QRect cell = grid->visualRect(grid->model()->index(0, 2));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            m_box = panels->cardPanel()->editor();
            ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == m_box; }));
        } else {
            TitleBlockPanel* stamp = panels->titleBlockPanel();
            QTreeWidget* list = editor == Editor::TitlePage ? stamp->lvTitlePage : stamp->lvStamp;
            ASSERT_TRUE(list->isVisible());
            QTreeWidgetItem* row = editor == Editor::TitlePage
                                       ? list->topLevelItem(0)
                                       : list->findItems(QStringLiteral("Разраб."), Qt::MatchExactly, 0).value(0);
            ASSERT_NE(row, nullptr);
            m_before = row->text(1);
            const QRect value = list->visualRect(list->model()->index(list->indexOfTopLevelItem(row), 1));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, value.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, value.center());
            ASSERT_TRUE(WaitFor([&] {
                m_box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return m_box && list->isAncestorOf(m_box);
            }));
        }
        QTest::keyClick(m_box, Qt::Key_End);
        QTest::keyClicks(m_box, QStringLiteral("-abc"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_box, Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(m_box->selectedText(), QStringLiteral("abc"));
    }

    // A variant other than 00 picked with the mouse from the menu of the toolbar's "Гр": its
    // number.
    static QString PickOtherVariant(frmMain* main)
    {
        QToolButton* vars = main->ToolButton(QStringLiteral("vars"));
        EXPECT_NE(vars, nullptr);
        if (!vars)
            return {};
        QString chosen;
        WhenLoopTurns([&] {
            QMenu* menu = PopupMenu();
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (!a->text().isEmpty() && a->text() != QStringLiteral("00"))
                    chosen = a->text();
            ASSERT_FALSE(chosen.isEmpty());
            for (QAction* a : menu->actions())
                if (a->text() == chosen)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        });
        vars->showMenu();
        return chosen;
    }

    // The edit is of the design (the title block's ordinary record, a value in the schematic),
    // which the write-back writes and closing asks about.
    bool OfTheDesign() const { return m_editor == Editor::DesignStamp || m_editor == Editor::CardCell; }
    // The value as typed.
    QString Typed() const { return m_before + QStringLiteral("-abc"); }
    // The editor is still open.
    bool EditorOpen() const { return m_box && m_box->isVisible(); }

    // The edit opened and typed, then "{x}", which reads back empty: a text Enter refuses. The
    // box that refuses it is expected.
    void OpenAndTypeRefused(frmMain* main, Editor editor, Opening opening = {})
    {
        ASSERT_NO_FATAL_FAILURE(OpenAndType(main, editor, opening));
        // The list's question answered, the window has the keyboard again.
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow() && QApplication::focusWidget() == m_box; }));
        QTest::keyClicks(m_box, QStringLiteral("{x}"));
        ASSERT_EQ(m_box->text(), Refused());
        answers.Expect(QStringLiteral("Нельзя сохранить"), QMessageBox::Ok);
    }
    QString Refused() const { return m_before + QStringLiteral("-{x}"); }
    // The refusal was said, and the editor is open with the text as typed and has the focus.
    void ExpectRefusedTextKept()
    {
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        ASSERT_TRUE(EditorOpen()) << "the edit was ended";
        EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == m_box; }));
        EXPECT_EQ(m_box->text(), Refused());
    }
    // Escape gives the value back.
    void EscapeGivesTheValueBack(frmMain* main)
    {
        QTest::keyClick(m_box, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !EditorOpen(); }));
        ExpectIn(main, m_before);
    }

    // The values "в схеме" the card grid shows.
    static QStringList GridValues(frmMain* main)
    {
        const QTableWidget* grid = dynamic_cast<ProgramPanels&>(main->panels()).cardPanel()->grid();
        QStringList values;
        for (int r = 0; r < grid->rowCount(); ++r)
            values << grid->item(r, 2)->text();
        return values;
    }
    // As many of the component's values "в схеме" of variant 00.
    QStringList CardValuesOf(frmMain* main, const QString& refDes) const
    {
        const CardTexts all =
            main->RowComponent(main->RowByKey(QStringLiteral("k") + refDes))->GetSchPropsByIndexVN(m_iVN);
        QStringList values;
        for (qsizetype i = 0; i < GridValues(main).size(); ++i)
            values << all[size_t(i)];
        return values;
    }

    // `text` stands where the edit was opened: the member of the record of the mode it was
    // opened in, or R1's value of variant 00; the other record is as it was.
    void ExpectIn(frmMain* main, const QString& text) const
    {
        const ModelContext& model = main->session().model();
        switch (m_editor) {
        case Editor::DesignStamp:
            EXPECT_EQ(model.goAttDoc.aDesi(), text);
            EXPECT_EQ(RecordTexts(model.goAttDocCards), m_cards);
            break;
        case Editor::CardSetStamp:
        case Editor::TitlePage:
            EXPECT_EQ(m_editor == Editor::TitlePage ? model.goAttDocCards.TitAppr : model.goAttDocCards.aDesi(), text);
            EXPECT_EQ(RecordTexts(model.goAttDoc), m_design);
            break;
        case Editor::CardCell: {
            const auto r1 = std::find_if(model.garrComps.begin(), model.garrComps.end(),
                                         [](const auto& c) { return c && c->aRefDes() == QStringLiteral("R1"); });
            ASSERT_NE(r1, model.garrComps.end());
            EXPECT_EQ((*r1)->GetSchPropsByIndexVN(m_iVN)[0], text);
            EXPECT_EQ(RecordTexts(model.goAttDoc), m_design);
            EXPECT_EQ(RecordTexts(model.goAttDocCards), m_cards);
            break;
        }
        }
    }

    // The design file holds what it held (`before`) but for the typed value, when the edit
    // was of the design and `written`, and the note `picked` for R1.
    void ExpectFileHolds(const DesignData& before, bool written, const QString& picked = QString()) const
    {
        DesignData expected = before;
        const DesignData after = ReadDesign(sch);
        if (written && m_editor == Editor::DesignStamp) {
            for (auto& [name, value] : expected.designAttributes)
                if (name == QStringLiteral("DESI"))
                    value = Typed();
        } else if (written && m_editor == Editor::CardCell) {
            const QString name = ChangedAttributeOf(before, after, QStringLiteral("R1"), Typed());
            EXPECT_FALSE(name.isEmpty()) << "R1's card value is not in the file";
            expected.components["R1"][name] = after.components.value("R1").value(name);
        }
        if (!picked.isEmpty()) {
            EXPECT_TRUE(after.components.value("R1").value("Note").contains(EscapeYa(picked)));
            expected.components["R1"]["Note"] = after.components.value("R1").value("Note");
        }
        EXPECT_EQ(after, expected);
    }

    Editor m_editor = Editor::DesignStamp;
    QPointer<QLineEdit> m_box;
    QString m_before;
    int m_iVN = 0;
    QStringList m_design, m_cards; // the two records' texts when the edit was opened
};

// The commands that end an open edit and leave the window open.
enum class Command {
    WriteBack,
    Refresh,
    CardModeTwice,
    GroupDocument,
    NotePick,
    OtherVariant,
    SelectedInEditor,
    OtherComponentClicked
};

struct CommandCase {
    Command command;
    const char* name;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

const CommandCase kCommands[] = {{Command::WriteBack, "WriteBack"},
                                 {Command::Refresh, "Refresh"},
                                 {Command::CardModeTwice, "CardModeTwice"},
                                 {Command::GroupDocument, "GroupDocument"},
                                 {Command::NotePick, "NotePick"},
                                 {Command::OtherVariant, "OtherVariant"},
                                 {Command::SelectedInEditor, "SelectedInEditor"},
                                 {Command::OtherComponentClicked, "OtherComponentClicked"}};

using CommandParam = std::tuple<EditorCase, CommandCase>;

class CommandDuringAnOpenEdit : public OpenEditCommands, public testing::WithParamInterface<CommandParam> {};

// Ctrl+U, Ctrl+R, Ctrl+M twice (then "Z" and Enter, as the user goes on typing), Ctrl+G, a note
// picked for R1, another variant picked from the toolbar, Ctrl+A (the editor's selected
// component, R10, shown) and a click on another component's row: each ends the edit as Enter does,
// and the typed text lands where the edit was opened, in the record and mode it was opened for,
// and nowhere else; a write-back then writes it. A pick for R1 does not end an edit of the title
// block, which Enter ends afterwards.
TEST_P(CommandDuringAnOpenEdit, EndsItWhereItWasOpened)
{
    const auto& [editor, command] = GetParam();
    const DesignData before = ReadDesign(sch);
    QString picked;
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAndType(main, editor.editor));
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        switch (command.command) {
        case Command::WriteBack:
            if (OfTheDesign()) {
                answers.Expect(kSummary, QMessageBox::Ok);
                answers.Expect(kSaveQuestion, QMessageBox::Yes);
                answers.Expect(kSaved, QMessageBox::Ok);
            } else {
                answers.Expect(kUnchanged, QMessageBox::Ok);
                answers.Expect(kSaveQuestion, QMessageBox::No);
            }
            PressKey(main, Qt::Key_U);
            break;
        case Command::Refresh:
            if (OfTheDesign())
                answers.Expect(kCloseQuestion, QMessageBox::No); // "... без сохранения изменений?"
            PressKey(main, Qt::Key_R);
            break;
        case Command::CardModeTwice: {
            const bool cards = panels->CardMode();
            PressKey(main, Qt::Key_M);
            EXPECT_NE(panels->CardMode(), cards);
            PressKey(main, Qt::Key_M);
            EXPECT_EQ(panels->CardMode(), cards);
            EXPECT_FALSE(EditorOpen());
            if (editor.editor != Editor::CardCell) {
                QTest::keyClick(main->windowHandle(), Qt::Key_Z);
                QTest::keyClick(main->windowHandle(), Qt::Key_Return);
                ASSERT_TRUE(WaitForQueued());
            }
            break;
        }
        case Command::GroupDocument:
            PressKey(main, Qt::Key_G);
            break;
        case Command::NotePick:
            WhenLoopTurns([&] {
                QMenu* menu = PopupMenu();
                if (!menu)
                    return;
                const QList<QAction*> actions = menu->actions();
                const auto last = std::find_if(actions.rbegin(), actions.rend(),
                                               [](QAction* a) { return !a->isSeparator() && !a->text().isEmpty(); });
                ASSERT_NE(last, actions.rend());
                picked = (*last)->text();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*last).center());
            });
            QTest::mouseClick(panels->attributePanel()->button(AttrBox::Note), Qt::LeftButton);
            ASSERT_FALSE(picked.isEmpty());
            break;
        case Command::OtherVariant: {
            const QString chosen = PickOtherVariant(main);
            ASSERT_FALSE(chosen.isEmpty());
            EXPECT_TRUE(WaitFor([&] { return panels->CurrentVarNumber().first == chosen; }));
            break;
        }
        case Command::SelectedInEditor:
            PressKey(main, Qt::Key_A);
            EXPECT_EQ(panels->attributePanel()->lblRefDes->text(), QStringLiteral("R10"));
            break;
        case Command::OtherComponentClicked:
            ASSERT_NO_FATAL_FAILURE(ClickRow(main, "C1"));
            EXPECT_TRUE(WaitFor([&] { return panels->attributePanel()->lblRefDes->text() == QStringLiteral("C1"); }));
            break;
        }
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        if (editor.editor == Editor::CardCell || command.command != Command::NotePick) {
            EXPECT_FALSE(EditorOpen()) << "the command left the edit open";
        } else if (EditorOpen()) {
            EXPECT_EQ(m_box->text(), Typed());
            QTest::keyClick(m_box, Qt::Key_Return);
            EXPECT_TRUE(WaitFor([&] { return !EditorOpen(); }));
        }
        ExpectIn(main, Typed());

        // What is still to write, and the save.
        WriteBackAndSave(main, (OfTheDesign() && command.command != Command::WriteBack) || !picked.isEmpty());
        CloseTheLastWindow(main);
    });
    ExpectFileHolds(before, true, picked);
}

INSTANTIATE_TEST_SUITE_P(Live, CommandDuringAnOpenEdit,
                         testing::Combine(testing::ValuesIn(kEditors), testing::ValuesIn(kCommands)),
                         [](const testing::TestParamInfo<CommandParam>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// ---------------------------------------------------------------- roads that show the edited anew

// The roads that fill the list anew or show the card grid or the title-block rows again while
// an edit is open: a click into a search box, with a search typed there or not; "Настройки"
// with a blank of the tolerances' spacing turned and OK, which fills the list anew; a litera
// picked in "Изделие > Лит." for the current variant, which shows the title block's rows again;
// a click on another component's row (C1); the list's menu asked for on R1's row with the right
// button, and a membership command picked in it in selection mode ("Выделенные в исполнение",
// R1 already in 00); Ctrl+A, which shows the editor's selected component (R10); another
// variant picked from the toolbar; and the commands Ctrl+U, Ctrl+M and the close box.
enum class Road {
    DesignatorBox,
    DesignatorBoxTyped,
    NameBox,
    NameBoxTyped,
    Settings,
    Litera,
    ComponentRow,
    RowMenu,
    Membership,
    SelectedInEditor,
    OtherVariant,
    WriteBack,
    CardMode,
    CloseBox
};

struct RoadCase {
    Road road;
    const char* name;
    // The road ends an edit of the title block (else it stays open through it); of the card
    // grid (likewise).
    bool endsTitleBlock;
    bool endsCardCell;
};

void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.name; }

const RoadCase kRoads[] = {{Road::DesignatorBox, "DesignatorBox", true, true},
                           {Road::DesignatorBoxTyped, "DesignatorBoxTyped", true, true},
                           {Road::NameBox, "NameBox", true, true},
                           {Road::NameBoxTyped, "NameBoxTyped", true, true},
                           {Road::Settings, "Settings", false, true},
                           {Road::Litera, "Litera", true, false},
                           {Road::Membership, "Membership", true, true}};

// The litera the road picks for variant 00, which holds "О1".
const QString kPickedLitera = QStringLiteral("А");

class OpenEditRoads : public OpenEditCommands {
protected:
    // `text` picked from `menu`, the menu bar's, with the mouse; `subItem`, when given, from the
    // submenu `text` opens.
    static void PickFromMenuBar(frmMain* main, QMenu* menu, const QString& text, const QString& subItem = QString())
    {
        QMenuBar* bar = main->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QMenu* shown = PopupMenu();
        ASSERT_EQ(shown, menu);
        for (const QString& caption : subItem.isEmpty() ? QStringList{text} : QStringList{text, subItem}) {
            const QList<QAction*> actions = shown->actions();
            const auto item = std::find_if(actions.begin(), actions.end(),
                                           [&](QAction* a) { return QString(a->text()).remove(u'&') == caption; });
            ASSERT_NE(item, actions.end()) << caption.toStdString();
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->actionGeometry(*item).center());
            if (QMenu* sub = (*item)->menu()) {
                ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == sub; }));
                shown = sub;
            }
        }
    }

    // The road taken as a user takes it.
    void Take(frmMain* main, Road road)
    {
        switch (road) {
        case Road::DesignatorBox:
        case Road::DesignatorBoxTyped:
        case Road::NameBox:
        case Road::NameBoxTyped: {
            const SearchCase& search =
                kSearches[road == Road::DesignatorBox || road == Road::DesignatorBoxTyped ? 0 : 1];
            QLineEdit* box = main->txtFind[search.box];
            QTest::mouseClick(box, Qt::LeftButton);
            if (road == Road::DesignatorBoxTyped || road == Road::NameBoxTyped) {
                QTest::keyClicks(box, QString::fromLatin1(search.typed));
                EXPECT_EQ(StateOf(main, box).selected, QStringList{QString::fromLatin1(search.found)});
            }
            break;
        }
        case Road::Settings: {
            bool applied = false;
            WhenLoopTurns([&] {
                frmSettings* dialog = nullptr;
                ASSERT_TRUE(WaitFor([&] {
                    dialog = qobject_cast<frmSettings*>(QApplication::activeModalWidget());
                    return dialog && dialog->isActiveWindow();
                }));
                dialog->tsSetts->setCurrentIndex(0);
                QAbstractButton* percent = dialog->chkPe[13]; // "#  %": a blank before "%"
                ASSERT_TRUE(percent->isVisible());
                QTest::mouseClick(percent, Qt::LeftButton);
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                applied = true;
            });
            QMenuBar* bar = main->menuBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuSettsAction).center());
            EXPECT_TRUE(applied);
            EXPECT_TRUE(WaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
            break;
        }
        case Road::Litera:
            ASSERT_NO_FATAL_FAILURE(PickFromMenuBar(main, main->mnuProd, QStringLiteral("Лит."), kPickedLitera));
            break;
        case Road::ComponentRow:
            ASSERT_NO_FATAL_FAILURE(ClickRow(main, "C1"));
            break;
        case Road::RowMenu: {
            // The right button on R1's row, and the menu the window system asks for when it is
            // pressed.
            QWidget* rows = main->lvComp->viewport();
            const QRect r = main->lvComp->visualItemRect(main->RowByKey(QStringLiteral("kR1")));
            const QPoint at(r.left() + 30, r.center().y());
            QTest::mousePress(rows, Qt::RightButton, {}, at);
            QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
            QApplication::sendEvent(rows, &menuAsked);
            QTest::mouseRelease(rows, Qt::RightButton, {}, at);
            return; // the menu stays up
        }
        case Road::Membership: {
            ASSERT_NO_FATAL_FAILURE(Take(main, Road::RowMenu));
            QMenu* menu = PopupMenu();
            ASSERT_EQ(menu, main->mnuComps);
            const QList<QAction*> actions = menu->actions();
            const auto into = std::find_if(actions.begin(), actions.end(), [](QAction* a) {
                return a->text() == QStringLiteral("В&ыделенные в исполнение");
            });
            ASSERT_NE(into, actions.end());
            ASSERT_TRUE((*into)->isVisible());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*into).center());
            break;
        }
        case Road::SelectedInEditor:
            PressKey(main, Qt::Key_A);
            break;
        case Road::OtherVariant:
            EXPECT_FALSE(PickOtherVariant(main).isEmpty());
            break;
        case Road::WriteBack:
            PressKey(main, Qt::Key_U);
            break;
        case Road::CardMode:
            PressKey(main, Qt::Key_M);
            break;
        case Road::CloseBox:
            EXPECT_FALSE(main->close());
            break;
        }
        EXPECT_TRUE(WaitFor([&] { return main->isActiveWindow() && !QApplication::activePopupWidget(); }));
    }

    // The variants no longer share one litera: the title block's row says so.
    static bool LiteraShownAnew(frmMain* main)
    {
        QTreeWidget* stamp = dynamic_cast<ProgramPanels&>(main->panels()).titleBlockPanel()->lvStamp;
        return stamp->topLevelItem(TitleBlockRows::kRowLitera)->text(1) != QStringLiteral("О1");
    }
};

using RoadParam = std::tuple<EditorCase, RoadCase>;

class RoadDuringAnOpenEdit : public OpenEditRoads, public testing::WithParamInterface<RoadParam> {};

// Each road with an edit open: a road that shows what the edit edits anew ends the edit first,
// as Enter would, and one that does not leaves it open with the text as typed, for Enter to
// end. Either way the typed text lands where the edit was opened, in the record and mode, the
// component and variant it was opened for, and nowhere else; the write-back then writes it and
// nothing but what the road itself changed (the litera picked for variant 00).
TEST_P(RoadDuringAnOpenEdit, EndsItWhereItWasOpened)
{
    const auto& [editor, road] = GetParam();
    const DesignData before = ReadDesign(sch);
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAndType(main, editor.editor, {.selectionMode = road.road == Road::Membership}));
        ASSERT_NO_FATAL_FAILURE(Take(main, road.road));
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        if (road.road == Road::Litera) {
            EXPECT_TRUE(LiteraShownAnew(main));
        }
        const bool ends = editor.editor == Editor::CardCell ? road.endsCardCell : road.endsTitleBlock;
        if (ends) {
            EXPECT_FALSE(EditorOpen()) << "the road left the edit open";
        } else {
            ASSERT_TRUE(EditorOpen()) << "the road ended an edit of what it does not show anew";
            EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == m_box; }));
            EXPECT_EQ(m_box->text(), Typed());
            QTest::keyClick(m_box, Qt::Key_Return);
            EXPECT_TRUE(WaitFor([&] { return !EditorOpen(); }));
        }
        ExpectIn(main, Typed());

        WriteBackAndSave(main, OfTheDesign() || road.road == Road::Litera);
        CloseTheLastWindow(main);
    });
    DesignData expected = before;
    if (road.road == Road::Litera) {
        // The variants' list, where variant 00 keeps its litera.
        const DesignData after = ReadDesign(sch);
        int variantLists = 0;
        for (auto& [name, value] : expected.designAttributes)
            for (const auto& [written, text] : after.designAttributes)
                if (name == written && name.startsWith(QStringLiteral("PRODS")) && text != value) {
                    EXPECT_TRUE(text.contains(QStringLiteral(",") + kPickedLitera + QStringLiteral("</00>")))
                        << name.toStdString() << ": " << text.toStdString();
                    value = text;
                    ++variantLists;
                }
        EXPECT_EQ(variantLists, 1);
    }
    ExpectFileHolds(expected, true);
}

INSTANTIATE_TEST_SUITE_P(Live, RoadDuringAnOpenEdit,
                         testing::Combine(testing::ValuesIn(kEditors), testing::ValuesIn(kRoads)),
                         [](const testing::TestParamInfo<RoadParam>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// A road taken with an edit whose text Enter would refuse ("{x}" reads back empty).
struct RefusedRoadCase {
    const char* name;
    const EditorCase& editor;
    Road road;
    bool severalKinds = false; // rows of several kinds selected (OpenAndType)
};

void PrintTo(const RefusedRoadCase& c, std::ostream* out) { *out << c.name; }

class RefusedTextOnARoad : public OpenEditRoads, public testing::WithParamInterface<RefusedRoadCase> {};

// "{x}" typed over the selection, then the road: one box says why the text is refused, and the
// editor stays open with the text as typed, the focus back in it. A command waits, its own work
// undone (no write-back's box, card mode still on, the window open); a click that would have left
// the editor does nothing else: the list keeps its selection and the panels R1, a search box is
// not entered; a command that would show another component (Ctrl+A) or variant waits too, so
// that the window never shows one component or variant and edits another. A showing anew that
// a road brings (the card of the list filled anew, the title block's rows) waits for the edit,
// and comes once Escape has given the value back. The refusal is said once for the road, and
// again for the user's next command (Ctrl+U). Nothing reaches the design.
TEST_P(RefusedTextOnARoad, SaysWhyAndKeepsTheEditorOpen)
{
    const RefusedRoadCase& c = GetParam();
    Run([&] {
        QPointer<frmMain> main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAndTypeRefused(main, c.editor.editor, {.severalKinds = c.severalKinds}));
        const SearchState before = StateOf(main, main->txtFind[0]);
        const SearchState beforeNames = StateOf(main, main->txtFind[1]);
        const bool cards = main->panels().CardMode();
        auto& panels = dynamic_cast<ProgramPanels&>(main->panels());
        const QString shownBefore = panels.attributePanel()->lblRefDes->text();
        const QString variantBefore = panels.CurrentVarNumber().first;
        ASSERT_NO_FATAL_FAILURE(Take(main, c.road));
        ASSERT_NO_FATAL_FAILURE(ExpectRefusedTextKept());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_FALSE(main.isNull());
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(main->panels().CardMode(), cards);
        ASSERT_TRUE(WaitForQueued());
        EXPECT_EQ(StateOf(main, main->txtFind[0]), before);
        EXPECT_EQ(StateOf(main, main->txtFind[1]), beforeNames);
        EXPECT_EQ(panels.attributePanel()->lblRefDes->text(), shownBefore);
        EXPECT_EQ(panels.CurrentVarNumber().first, variantBefore);
        if (c.road == Road::SelectedInEditor)
            GrabScreen("refused-card-edit-waits.png");
        // The user's next command says it again, and waits.
        answers.Expect(QStringLiteral("Нельзя сохранить"), QMessageBox::Ok);
        PressKey(main, Qt::Key_U);
        ASSERT_NO_FATAL_FAILURE(ExpectRefusedTextKept());
        EscapeGivesTheValueBack(main);
        if (c.road == Road::Litera) {
            EXPECT_TRUE(LiteraShownAnew(main));
            answers.Expect(kCloseQuestion, QMessageBox::No); // the litera picked for 00
        }
        if (c.editor.editor == Editor::CardCell) {
            const QString shown = panels.attributePanel()->lblRefDes->text();
            const QString form = main->RowByKey(QStringLiteral("k") + shown)->text(6);
            const QString label = panels.cardPanel()->cardLabel()->text();
            EXPECT_TRUE(form.isEmpty() ? label.isEmpty() : label.startsWith(form + QStringLiteral("  ")))
                << "the grid does not show the card of " << shown.toStdString() << ": " << label.toStdString();
            EXPECT_EQ(GridValues(main), CardValuesOf(main, shown));
        }
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

const RefusedRoadCase kRefusedRoads[] = {{"DesignStamp_WriteBack", kDesignStamp, Road::WriteBack},
                                         {"CardCell_CardMode", kCardCell, Road::CardMode},
                                         {"CardCell_CloseBox", kCardCell, Road::CloseBox},
                                         {"CardCell_DesignatorBox", kCardCell, Road::DesignatorBox},
                                         {"CardCell_NameBox", kCardCell, Road::NameBox},
                                         {"CardCell_ComponentRow", kCardCell, Road::ComponentRow},
                                         {"CardCell_ComponentRowOfSeveralKinds", kCardCell, Road::ComponentRow, true},
                                         {"CardCell_RowMenu", kCardCell, Road::RowMenu},
                                         {"CardCell_Settings", kCardCell, Road::Settings},
                                         {"CardCell_SelectedInEditor", kCardCell, Road::SelectedInEditor},
                                         {"CardCell_OtherVariant", kCardCell, Road::OtherVariant},
                                         {"DesignStamp_DesignatorBox", kDesignStamp, Road::DesignatorBox},
                                         {"DesignStamp_Litera", kDesignStamp, Road::Litera}};

INSTANTIATE_TEST_SUITE_P(Live, RefusedTextOnARoad, testing::ValuesIn(kRefusedRoads),
                         [](const testing::TestParamInfo<RefusedRoadCase>& info) {
                             return std::string(info.param.name);
                         });

// The keys that end an edit in its own editor.
struct EndingKey {
    Qt::Key key;
    const char* name;
};

void PrintTo(const EndingKey& k, std::ostream* out) { *out << k.name; }

const EndingKey kEndingKeys[] = {{Qt::Key_Return, "Enter"}, {Qt::Key_Tab, "Tab"}};

using RefusedKeyParam = std::tuple<EditorCase, EndingKey>;

class RefusedTextOnItsKey : public OpenEditRoads, public testing::WithParamInterface<RefusedKeyParam> {};

// "{x}" typed, then Enter or Tab: one box says why, and the text stays in the open editor, the
// focus in it, nothing stored. The user mends it ("{x}" taken back, "abc" typed) and the same key
// stores it where the edit was opened; the write-back writes it.
TEST_P(RefusedTextOnItsKey, KeepsItForTheUserToMend)
{
    const auto& [editor, key] = GetParam();
    const DesignData before = ReadDesign(sch);
    Run([&] {
        QPointer<frmMain> main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAndTypeRefused(main, editor.editor));
        QTest::keyClick(m_box, key.key);
        ASSERT_NO_FATAL_FAILURE(ExpectRefusedTextKept());
        ExpectIn(main, m_before);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_box, Qt::Key_Backspace);
        QTest::keyClicks(m_box, QStringLiteral("abc"));
        QTest::keyClick(m_box, key.key);
        EXPECT_TRUE(WaitFor([&] { return !EditorOpen(); }));
        ExpectIn(main, Typed());
        WriteBackAndSave(main, OfTheDesign());
        CloseTheLastWindow(main);
    });
    ExpectFileHolds(before, true);
}

// The editors of records whose texts the design file stores, and so may refuse.
const EditorCase kRefusingEditors[] = {kDesignStamp, kCardCell};

INSTANTIATE_TEST_SUITE_P(Live, RefusedTextOnItsKey,
                         testing::Combine(testing::ValuesIn(kRefusingEditors), testing::ValuesIn(kEndingKeys)),
                         [](const testing::TestParamInfo<RefusedKeyParam>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// How the window is closed or its design left: its close box, "Файл > Выход", or Ctrl+L and
// "Загрузить" of the same design.
enum class Leaving { CloseBox, Exit, LoadAgain };

using LeavingParam = std::tuple<EditorCase, Leaving, bool>; // the edit; the way; "Да" to the question

class LeavingDuringAnOpenEdit : public OpenEditCommands, public testing::WithParamInterface<LeavingParam> {};

// The window closed, or its design loaded again, with an edit of the design open: the typed text
// is a change the question asks about. "Нет" leaves the design byte for byte, "Да" writes the text.
TEST_P(LeavingDuringAnOpenEdit, AsksAboutTheTypedText)
{
    const auto& [editor, leaving, yes] = GetParam();
    const DesignData before = ReadDesign(sch);
    Run([&] {
        QPointer<frmMain> main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenAndType(main, editor.editor));
        answers.Expect(kCloseQuestion, yes ? QMessageBox::Yes : QMessageBox::No, [&] { ExpectIn(main, Typed()); });
        if (yes) {
            answers.Expect(kSummary, QMessageBox::Ok);
            answers.Expect(kSaveQuestion, QMessageBox::Yes);
            answers.Expect(kSaved, QMessageBox::Ok);
        }
        switch (leaving) {
        case Leaving::CloseBox:
            main->close();
            ExpectTheEnd();
            break;
        case Leaving::Exit:
            main->mnuFileExit->trigger();
            ExpectTheEnd();
            break;
        case Leaving::LoadAgain: {
            LoadCommand(main);
            ClickLine(kSchTitle);
            ClickLoad();
            EXPECT_TRUE(Settle([&] { return main.isNull(); }));
            frmMain* again = program->windows->mainWindow();
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(again->session().model().goAttDoc.aDesi() == Typed(),
                      yes && editor.editor == Editor::DesignStamp);
            CloseTheLastWindow(again);
            break;
        }
        }
        EXPECT_TRUE(main.isNull());
    });
    if (yes)
        ExpectFileHolds(before, true);
    else
        EXPECT_EQ(FileBytes(sch), schBytes);
}

std::string LeavingName(const testing::TestParamInfo<LeavingParam>& info)
{
    static const char* const ways[] = {"CloseBox", "Exit", "LoadAgain"};
    return std::string(std::get<0>(info.param).name) + "_" + ways[int(std::get<1>(info.param))]
           + (std::get<2>(info.param) ? "_Yes" : "_No");
}

INSTANTIATE_TEST_SUITE_P(Live, LeavingDuringAnOpenEdit,
                         testing::Combine(testing::Values(kDesignStamp, kCardCell),
                                          testing::Values(Leaving::CloseBox, Leaving::Exit, Leaving::LoadAgain),
                                          testing::Bool()),
                         LeavingName);

class BuildDuringAnOpenEdit : public OpenEditCommands, public testing::WithParamInterface<bool> {};

// A list of elements built with the title block's "Разраб." open, "-abc" typed, from the
// toolbar's drop-down or from the Execute dialog: the edit ends first and the title block prints
// the typed text; it is then a change the close asks about.
TEST_P(BuildDuringAnOpenEdit, PrintsTheTypedText)
{
    const bool fromDialog = GetParam();
    Run([&] {
        frmMain* main = StartActive(kSchTitle);
        ASSERT_NE(main, nullptr);
        dynamic_cast<DocumentGeneration&>(*main->documentCommands()).workspace().set_HandOver([](const QString&) {
            return true;
        });
        // For viewing: the sheets have their frames and title blocks.
        program->ctx->settings.gsOutPeFor = QStringLiteral("1");
        ASSERT_NO_FATAL_FAILURE(OpenAndType(main, Editor::DesignStamp));
        if (fromDialog) {
            PressKey(main, Qt::Key_E);
            frmExec* exec = nullptr;
            ASSERT_TRUE(WaitFor([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* e = qobject_cast<frmExec*>(w); e && e->isActiveWindow())
                        exec = e;
                return exec != nullptr;
            }));
            EXPECT_TRUE(EditorOpen()) << "the dialog is a moment";
            exec->optDocOut[0]->click();
            exec->optOutFor[1]->click();
            QTest::mouseClick(exec->cmdExecute, Qt::LeftButton);
        } else {
            const QList<QAction*> items = main->mnuExecute->actions();
            const auto pe = std::find_if(items.begin(), items.end(),
                                         [](QAction* a) { return a->data().toString() == QStringLiteral("pe"); });
            ASSERT_NE(pe, items.end());
            (*pe)->trigger();
        }
        ASSERT_TRUE(WaitFor([&] { return Workbooks(program->dir.path()).size() == 1; }));
        EXPECT_FALSE(EditorOpen());
        const QSet<QString> texts =
            WorkbookCellTexts(QDir(program->dir.path()).filePath(Workbooks(program->dir.path()).value(0)));
        EXPECT_TRUE(texts.contains(Typed())) << "the title block does not print the typed text";
        EXPECT_FALSE(texts.contains(m_before)) << "the title block prints the value before the edit";
        answers.Expect(kCloseQuestion, QMessageBox::No);
        CloseTheLastWindow(main);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, BuildDuringAnOpenEdit, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "ExecuteDialog" : "Toolbar");
});

// "Настройки" and "О программе" are modal: every window of the program waits for them.
// Minimised beside another main window (which the window manager hides with the dialog's
// own), each comes back.
class AMinimisedModalDialog : public ProgramWindowsLive, public testing::WithParamInterface<bool> {};

TEST_P(AMinimisedModalDialog, ComesBackBesideAnotherWindow)
{
    const bool settings = GetParam();
    Run([&] {
        QPointer<frmMain> first, board;
        ASSERT_NO_FATAL_FAILURE(OpenBeside(kPcbTitle, first, board));
        bool cameBack = false;
        WhenLoopTurns([&] {
            QDialog* dialog = nullptr;
            ASSERT_TRUE(WaitFor([&] {
                dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return dialog && shownByWindowManager(*dialog);
            }));
            EXPECT_TRUE(settings ? qobject_cast<frmSettings*>(dialog) != nullptr
                                 : qobject_cast<frmAbout*>(dialog) != nullptr);
            EXPECT_TRUE(minimise(*dialog)) << "the dialog was never minimised";
            cameBack = WaitFor([&] { return shownByWindowManager(*dialog); });
            GrabScreen(settings ? "minimised-settings-back.png" : "minimised-about-back.png");
            dialog->reject();
        });
        if (settings)
            first->mnuSettsAction->trigger();
        else
            first->mnuHelpAbout->trigger();
        EXPECT_TRUE(cameBack);
        answers.Expect(kCloseQuestion, QMessageBox::No);
        first->close();
        EXPECT_TRUE(Settle([&] { return first.isNull(); }));
        CloseTheLastWindow(board);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, AMinimisedModalDialog, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "Settings" : "About");
});

} // namespace
