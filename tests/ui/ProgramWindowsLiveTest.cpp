// The program's windows as a user meets them on a desktop: the real load dialog, the real
// question boxes answered with the mouse, and the program's own rule for ending, inside a
// running event loop. No dialog or box ends the program, only the close of its last main
// window does; every window keeps to its own design; and what the user did not touch stays
// byte for byte.
#include "DesignFileData.h"
#include "ExampleProgram.h"
#include "support/FileBytes.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "platform/desktop/windows/QtPrompter.h"
#include "ui/AttributePanel.h"
#include "ui/DocumentGeneration.h"
#include "ui/ProgramPanels.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QLabel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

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

// Answers the program's message boxes as a user does, with a mouse click on a button: each
// box that comes up must begin with the text of the next expected answer, whose button is
// clicked. A box nobody expected is written down and closed, so that the test goes on and
// fails on it.
class BoxAnswers final : public QObject {
public:
    BoxAnswers()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswers::look);
        m_timer.start();
    }

    void Expect(const QString& startsWith, QMessageBox::StandardButton button)
    {
        m_expected.push_back({startsWith, button});
    }
    // What is still expected and was not asked, and the boxes nobody expected.
    QStringList Missing() const
    {
        QStringList out;
        for (const auto& e : m_expected)
            out << e.startsWith;
        return out;
    }
    const QStringList& Unexpected() const { return m_unexpected; }
    const QStringList& Seen() const { return m_seen; }

private:
    struct Answer {
        QString startsWith;
        QMessageBox::StandardButton button;
    };

    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_seen << box->text();
        if (m_expected.empty() || !box->text().startsWith(m_expected.front().startsWith)) {
            m_unexpected << box->text();
            box->reject();
            return;
        }
        QAbstractButton* button = box->button(m_expected.front().button);
        m_expected.pop_front();
        if (!button) {
            m_unexpected << QStringLiteral("(no such button) ") + box->text();
            box->reject();
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTimer m_timer;
    std::deque<Answer> m_expected;
    QStringList m_unexpected;
    QStringList m_seen;
};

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

    // "Файл > Загрузить...", as the menu runs it.
    static void LoadCommand(frmMain* window) { window->mnuFileLoad->trigger(); }

    // A click on the component's row, the note typed into its box and Enter.
    static void EditNote(frmMain* window, const QString& refDes, const QString& note)
    {
        QTreeWidgetItem* row = window->RowByKey(QStringLiteral("k") + refDes);
        ASSERT_NE(row, nullptr) << refDes.toStdString();
        window->lvComp->scrollToItem(row);
        const QRect r = window->lvComp->visualItemRect(row);
        QTest::mouseClick(window->lvComp->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
        auto* panels = dynamic_cast<ProgramPanels*>(&window->panels());
        ASSERT_NE(panels, nullptr);
        ASSERT_EQ(panels->attributePanel()->lblRefDes->text(), refDes);
        QLineEdit* box = panels->attributePanel()->box(AttrBox::Note);
        box->setFocus();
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

    // "Выгрузить" with nothing changed in the window and "Да" to the save: the schematic
    // chosen in the program is saved, then the board.
    void SaveBothFiles(frmMain* window)
    {
        answers.Expect(kUnchanged, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        answers.Expect(kSaved, QMessageBox::Ok);
        window->mnuFileUnload->trigger();
    }

    // The close of the program's last main window, which ends the program.
    void CloseTheLastWindow(frmMain* window)
    {
        window->close();
        QTest::qWait(50);
        EXPECT_EQ(quit.quits, 1);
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

struct EscapeCase {
    const char* label;
    const char* lineClicked; // nullptr: none
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.label; }

class EscapeFromTheLoadDialog : public ProgramWindowsLive, public testing::WithParamInterface<EscapeCase> {};

// Esc in the dialog opened from the window leaves it as "Отмена" does: the window comes
// back with its edit, and its write-back and save reach its own design alone.
TEST_P(EscapeFromTheLoadDialog, BringsTheWindowBackWithItsEdit)
{
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    Run([&] {
        frmMain* main = Start(kSchTitle);
        ASSERT_NE(main, nullptr);
        EditNote(main, "C1", note);
        ASSERT_TRUE(main->AttrIsChanged());

        LoadCommand(main);
        ASSERT_FALSE(main->isVisible());
        if (GetParam().lineClicked)
            ClickLine(GetParam().lineClicked);
        QTest::keyClick(Dialog(), Qt::Key_Escape);
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(quit.quits, 0);
        EXPECT_EQ(Dialog(), nullptr);
        ASSERT_EQ(program->windows->mainWindow(), main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(Note(main, "C1").contains(note)) << Note(main, "C1").toStdString();
        EXPECT_TRUE(main->AttrIsChanged());

        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        main->mnuFileUnload->trigger();

        // Nothing unsaved is left: the close of the last window ends the program at once.
        CloseTheLastWindow(main);
    });
    ExpectOnlyNoteChanged(sch, before, "C1", note);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, EscapeFromTheLoadDialog,
                         testing::Values(EscapeCase{"NoLine", nullptr}, EscapeCase{"BoardsLine", kPcbTitle},
                                         EscapeCase{"OtherSchematicsLine", kSecondTitle}),
                         [](const auto& info) { return std::string(info.param.label); });

struct CloseAnswerCase {
    const char* label;
    QMessageBox::StandardButton answer;
};
void PrintTo(const CloseAnswerCase& c, std::ostream* os) { *os << c.label; }

class CloseQuestionOnLoad : public ProgramWindowsLive, public testing::WithParamInterface<CloseAnswerCase> {};

// The board chosen while the schematic's window holds an edit: "Да" writes and saves the
// edit into the schematic, "Нет" drops it, and either way the board's window opens and the
// program goes on.
TEST_P(CloseQuestionOnLoad, OpensTheChosenDesign)
{
    const DesignData before = ReadDesign(sch);
    const QString note = QStringLiteral("Подбирают при настройке");
    const bool yes = GetParam().answer == QMessageBox::Yes;
    Run([&] {
        QPointer<frmMain> first = Start(kSchTitle);
        ASSERT_NE(first, nullptr);
        EditNote(first, "C1", note);
        LoadCommand(first);
        ClickLine(kPcbTitle);
        answers.Expect(kCloseQuestion, GetParam().answer);
        if (yes) {
            answers.Expect(kSummary, QMessageBox::Ok);
            answers.Expect(kSaveQuestion, QMessageBox::Yes);
            answers.Expect(kSaved, QMessageBox::Ok);
        }
        ClickLoad();
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(quit.quits, 0);
        EXPECT_TRUE(first.isNull());
        ASSERT_EQ(MainWindowCount(), 1);
        frmMain* board = program->windows->mainWindow();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->isVisible());
        EXPECT_EQ(board->session().binding().app, QStringLiteral("pcb"));
        EXPECT_GT(board->lvComp->topLevelItemCount(), 0);

        CloseTheLastWindow(board);
    });
    if (yes)
        ExpectOnlyNoteChanged(sch, before, "C1", note);
    else
        EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

INSTANTIATE_TEST_SUITE_P(Live, CloseQuestionOnLoad,
                         testing::Values(CloseAnswerCase{"Yes", QMessageBox::Yes},
                                         CloseAnswerCase{"No", QMessageBox::No}),
                         [](const auto& info) { return std::string(info.param.label); });

// "Отмена" to the close question keeps the schematic's window beside the board's. The board's
// edit is written back unsaved; closing the schematic's window asks about its own design
// alone and ends no editor, so the board's later save writes the note; the close of the last
// window then ends the program.
TEST_F(ProgramWindowsLive, ClosingOneOfTwoWindowsKeepsTheOthersWrittenBackChanges)
{
    const DesignData boardBefore = ReadDesign(pcb);
    const QString note = QStringLiteral("Устанавливают при настройке");
    Run([&] {
        QPointer<frmMain> schWindow = Start(kSchTitle);
        ASSERT_NE(schWindow, nullptr);
        EditNote(schWindow, "C1", QStringLiteral("Правка схемы"));
        LoadCommand(schWindow);
        ClickLine(kPcbTitle);
        answers.Expect(kCloseQuestion, QMessageBox::Cancel);
        ClickLoad();
        ASSERT_EQ(MainWindowCount(), 2);
        ASSERT_FALSE(schWindow.isNull());
        EXPECT_TRUE(schWindow->isVisible());
        frmMain* board = program->windows->mainWindow();
        ASSERT_NE(board, schWindow.data());
        ASSERT_EQ(board->session().binding().app, QStringLiteral("pcb"));

        // The two windows as the user has them, to be looked at.
        QTest::qWait(300);
        const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(artifacts);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(artifacts + "/two-main-windows.png"));

        EditNote(board, "C1", note);
        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::No);
        board->mnuFileUnload->trigger();

        answers.Expect(kCloseQuestion, QMessageBox::No);
        schWindow->close();
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(schWindow.isNull());
        EXPECT_EQ(quit.quits, 0);
        ASSERT_EQ(MainWindowCount(), 1);

        SaveBothFiles(board);

        CloseTheLastWindow(board);
    });
    ExpectOnlyNoteChanged(pcb, boardBefore, "C1", note);
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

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
        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::No);
        first->mnuFileUnload->trigger();
        EXPECT_EQ(FileBytes(sch), schBytes);

        LoadCommand(first);
        ClickLine(kPcbTitle);
        ClickLoad();
        ASSERT_EQ(MainWindowCount(), 1);
        frmMain* board = program->windows->mainWindow();
        ASSERT_EQ(board->session().binding().app, QStringLiteral("pcb"));

        SaveBothFiles(board);

        CloseTheLastWindow(board);
    });
    ExpectOnlyNoteChanged(sch, before, "C1", note);
    EXPECT_EQ(FileBytes(pcb), pcbBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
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
        answers.Expect(QStringLiteral("PCADStatus: "), QMessageBox::Ok);
        answers.Expect(QStringLiteral("Не удалось соединиться с P-CAD"), QMessageBox::Ok);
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
        answers.Expect(kSummary, QMessageBox::Ok);
        answers.Expect(kSaveQuestion, QMessageBox::Yes);
        answers.Expect(kSaved, QMessageBox::Ok);
        main->mnuFileUnload->trigger();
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
    // Refused words come once each: no second word about the link, no save question.
    EXPECT_EQ(answers.Seen().filter(QStringLiteral("Не удалось соединиться")).size(), 1);
}

// Two windows on designs in two folders: a list of elements built from either lands beside
// its own design; "В&ыход" in one closes both, asking about each one's edits, and ends the
// program.
TEST_F(ProgramWindowsLive, EachWindowsDocumentLandsBesideItsOwnDesign)
{
    const QString otherFolder = QFileInfo(second).absolutePath();
    Run([&] {
        QPointer<frmMain> first = Start(kSchTitle);
        ASSERT_NE(first, nullptr);
        EditNote(first, "C1", QStringLiteral("Правка"));
        LoadCommand(first);
        ClickLine(kSecondTitle);
        answers.Expect(kCloseQuestion, QMessageBox::Cancel);
        ClickLoad();
        ASSERT_EQ(MainWindowCount(), 2);
        QPointer<frmMain> other = program->windows->mainWindow();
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
        QTest::qWait(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(first.isNull());
        EXPECT_TRUE(other.isNull());
        EXPECT_EQ(quit.quits, 1);
    });
    EXPECT_EQ(FileBytes(sch), schBytes);
    EXPECT_EQ(FileBytes(second), secondBytes);
}

} // namespace
