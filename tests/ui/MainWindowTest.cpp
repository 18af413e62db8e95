// The main window offscreen, on a design read through a fake door.
#include "session/FakeDesignDoor.h"

#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "session/ProgramContext.h"
#include "support/EventLoopWait.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

// Keeps each document command as one text line in `calls`, so a test can compare what the window
// asked for without building anything. CreateDocument is recorded as "kind|first|row count" and
// CardsToExcel as "cards|number|position"; the workbook commands are recorded by name.
class RecordingDocs final : public DocumentCommands {
public:
    QStringList calls;
    void ShowExecuteDialog(QWidget*) override { calls << QStringLiteral("dialog"); }
    void CreateDocument(const std::vector<ProductVariant>& rows, const QString& kind, int first, const ProgramSettings&,
                        StatusPanel& state) override
    {
        // Writes to the status panel it is given before recording, so the window's state label
        // takes a text during the call as it would for a real build.
        state.set_Text(QStringLiteral("Заполнение перечня элементов..."));
        calls << QStringLiteral("%1|%2|%3").arg(kind).arg(first).arg(rows.size());
    }
    void CardsToExcel(const QString& number, int position, const ProgramSettings&, StatusPanel&) override
    {
        // With the window's "cm" command this comes out as "cards||0", an empty number and
        // position 0.
        calls << QStringLiteral("cards|%1|%2").arg(number).arg(position);
    }
    void OpenDocumentWorkbook(QWidget*) override { calls << QStringLiteral("open document"); }
    void ChooseDocumentSheet(QWidget*) override { calls << QStringLiteral("document sheet"); }
    void CloseDocumentWorkbook() override { calls << QStringLiteral("close document"); }
    // HasDocumentWorkbook always returns false, so the window never sees an open document
    // workbook.
    bool HasDocumentWorkbook() const override { return false; }
};

// Each test gets a window already opened on eight components read through a FakeDesignDoor. The
// door's raw pointer is kept before ownership moves into the window, so tests can change `comps`,
// `selected` or `throwOnRead` afterwards and count its reads and writes.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The version and the editor title end up in the window title, and the database name ends
        // up in the "db" panel, as OpensWithTheDesignListed checks.
        ctx.gsAppVersion = QStringLiteral("2.13");
        ctx.gsNaimDB = QStringLiteral("DATABASE.mdb");
        ctx.pcad.gsPcadTitle = QStringLiteral("P-CAD 2004 Schematic - [fake]");
        ctx.model = std::make_shared<ModelContext>();
        auto d = std::make_unique<FakeDesignDoor>();
        // The pointer is taken before `d` is moved. It stays usable because `w` holds the door for
        // as long as the fixture lives.
        door = d.get();
        // Each row covers a case. R1 and R2 differ in their names only by blanks and case. C2 and
        // C10 check the designator sort. VD3 carries a "not fitted" text for each of two variants,
        // which makes it the one excluded component.
        door->comps = {{"R2", "Резистор С2-33Н-0,125", "1 кОм", ""},
                       {"C10", "Конденсатор", "1 мкФ", ""},
                       {"R1", "Резистор  с2-33н-0,125", "1 кОм", ""},
                       {"C2", "Конденсатор", "2 мкФ", ""},
                       {"R3", "Резистор Р1-12", "3 кОм", ""},
                       {"J1", "No Title", "", ""},
                       {"VD3", "Диод", "", "<01>Не устанавливается</01><02>Не устанавливается</02>"},
                       {"C1", "Конденсатор", "3 мкФ", ""}};
        // A single note line, so the notes caption starts in the singular form "&Примечание — ".
        door->notes = {QStringLiteral("Первое")};
        docs = std::make_shared<RecordingDocs>();
        // Open performs the first read, so `door->reads` is 1 when a test starts.
        // RefreshAsksBeforeDroppingEditsAndReloads relies on that count.
        w = std::make_unique<frmMain>(ctx, nullptr, nullptr, docs, std::move(d));
        w->Open();
    }

    // Gives the texts of column `c` in display order, top row first, so sort checks can compare a
    // whole column at once.
    QStringList Column(int c) const
    {
        QStringList out;
        for (int i = 0; i < w->lvComp->topLevelItemCount(); ++i)
            out << w->lvComp->topLevelItem(i)->text(c);
        return out;
    }
    // A search box entered, and left for the list, as a click moves the focus.
    void Enter(QWidget* box)
    {
        // QApplication::focusWidget reports only the active window's focus, so the window is
        // activated first. The wait lets the focus-in reach the box, and after it the box's prompt
        // text is gone.
        w->activateWindow();
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == box; }));
    }
    void Leave()
    {
        // Moves focus with the same reason a click gives. After the focus-out the search box shows
        // its prompt text and tooltip again.
        w->lvComp->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == w->lvComp; }));
    }
    void SelectRows(const QStringList& refDes)
    {
        // Clears the selection first, so only the given rows end up selected. Rows are found by
        // "k" plus the designator. The panels are checked right after this call returns, without
        // waiting for the event loop.
        w->lvComp->clearSelection();
        for (const QString& r : refDes)
            w->RowByKey(QStringLiteral("k") + r)->setSelected(true);
    }

    // The declaration order matters. `dir` comes before `ctx` because the settings file lives in
    // it. `w` comes last, so it is destroyed first, while `ctx`, `prompter` and `docs` still
    // exist.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    // Each test gets its own settings file in a new temporary directory, so FormPositionLast,
    // LastDocOut and ViewNotes always start unset and are read back from that file.
    ProgramContext ctx{prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), QStringLiteral("zk"), dir.path()};
    FakeDesignDoor* door = nullptr;
    std::shared_ptr<RecordingDocs> docs;
    std::unique_ptr<frmMain> w;
};

TEST_F(MainWindow, OpensWithTheDesignListed)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Зорвик 2.13.2   P-CAD 2004 Schematic - [fake]"));
    EXPECT_TRUE(w->isReady());
    EXPECT_TRUE(w->lblState->isHidden());
    EXPECT_FALSE(w->ProgressShown());
    // Sorted by the designator's sort key: C2 before C10.
    EXPECT_EQ(Column(0), (QStringList{"C1", "C2", "C10", "J1", "R1", "R2", "R3", "VD3"}));
    // Each component stands alone on its row, so the quantity column reads "1" eight times.
    EXPECT_EQ(Column(2), QStringList(8, QStringLiteral("1")));
    EXPECT_EQ(w->panel("all")->text(), QStringLiteral("Всего 8"));
    EXPECT_EQ(w->panel("exc")->text(), QStringLiteral("Исключено 1"));
    // At opening one row is selected, the first one (C1), which is why the designator label shows
    // "C1".
    EXPECT_EQ(w->panel("sel")->text(), QStringLiteral("Выделено 1 из 8"));
    EXPECT_EQ(w->panel("db")->text(), QStringLiteral("DATABASE.mdb"));
    EXPECT_TRUE(w->panel("chk")->isHidden());
    EXPECT_EQ(w->lblRefDesSel->text(), QStringLiteral("C1"));
    EXPECT_EQ(w->txtNotes->toPlainText(), QStringLiteral("Первое"));
    EXPECT_FALSE(w->session().bNotesChanged());
    // The row tag is the component's index; the key finds the row.
    EXPECT_EQ(frmMain::RowTag(w->RowByKey("kR2")), 0);
    // No message is shown when the window opens on a design without problems.
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// Parts that are not fitted show one text for every variant; looking at the list changes
// nothing in the design.
TEST_F(MainWindow, ListingChangesNoComponent)
{
    // VD3 has the same "not fitted" text in both variants, so column 3 shows that text only once.
    EXPECT_EQ(w->RowByKey("kVD3")->text(3), QStringLiteral("Не устанавливается"));
    for (const auto& c : w->session().model().garrComps)
        EXPECT_FALSE(c->AttribsIsChanged()) << c->aRefDes().toStdString();
    EXPECT_FALSE(w->AttrIsChanged());
}

TEST_F(MainWindow, ColumnClicksReverseTheOrder)
{
    // Column 2 ignores the click, so C1 stays on top. A click on column 0 reverses the order, and
    // a second click restores it.
    w->lvComp_ColumnClick(2); // "Кол." does not sort
    EXPECT_EQ(Column(0).front(), QStringLiteral("C1"));
    w->lvComp_ColumnClick(0);
    EXPECT_EQ(Column(0), (QStringList{"VD3", "R3", "R2", "R1", "J1", "C10", "C2", "C1"}));
    w->lvComp_ColumnClick(0);
    EXPECT_EQ(Column(0).front(), QStringLiteral("C1"));
    w->lvComp_ColumnClick(1); // by name, descending
    EXPECT_EQ(Column(1).front().left(6), QStringLiteral("Резист"));
    // Only the head of the column currently sorted carries an icon.
    EXPECT_TRUE(w->lvComp->headerItem()->icon(0).isNull());
    EXPECT_FALSE(w->lvComp->headerItem()->icon(1).isNull());
}

TEST_F(MainWindow, SelectionShowsCountAndRanges)
{
    // R1, R2 and R3 follow each other in the list, so they collapse into "R1...R3". C1 and C10
    // have C2 between them, so they are listed with a comma.
    SelectRows({"R1", "R2", "R3"});
    EXPECT_EQ(w->panel("sel")->text(), QStringLiteral("Выделено 3 из 8"));
    EXPECT_EQ(w->lblRefDesSel->text(), QStringLiteral("R1...R3"));
    EXPECT_TRUE(w->SelectedItemsIsEqual());
    SelectRows({"C1", "C10"});
    EXPECT_EQ(w->lblRefDesSel->text(), QStringLiteral("C1, C10"));
    SelectRows({"C1", "R1"});
    EXPECT_FALSE(w->SelectedItemsIsEqual());
}

TEST_F(MainWindow, SelectByNameIgnoresBlanksAndCase)
{
    // SelectComponents(true) selects the rows whose name matches the current row's name when
    // blanks and case are ignored: R1 and R2, but not R3. SelectComponents(false) then selects the
    // other rows, which gives 8 − 2 = 6, with R2 left out.
    w->lvComp->setCurrentItem(w->RowByKey("kR2"));
    SelectRows({"R2"});
    w->SelectComponents(true);
    EXPECT_EQ(w->lblRefDesSel->text(), QStringLiteral("R1, R2"));
    w->SelectComponents(false);
    EXPECT_EQ(w->panel("sel")->text(), QStringLiteral("Выделено 6 из 8"));
    EXPECT_FALSE(w->RowByKey("kR2")->isSelected());
}

TEST_F(MainWindow, DesignatorSearchSelectsAsYouType)
{
    // Box 0 searches by designator. "r" selects the first match, R1. "Q" matches nothing, so the
    // selection stays as it was and the box turns red.
    QLineEdit* box = w->txtFind[0];
    Enter(box);
    EXPECT_TRUE(box->text().isEmpty());
    box->setText(QStringLiteral("r"));
    EXPECT_EQ(w->lvComp->selectedItems().value(0)->text(0), QStringLiteral("R1"));
    box->setText(QStringLiteral("Q"));
    EXPECT_EQ(w->lvComp->selectedItems().value(0)->text(0), QStringLiteral("R1")); // unchanged
    EXPECT_TRUE(box->styleSheet().contains(QStringLiteral("red")));
    Leave();
    EXPECT_EQ(box->text(), QStringLiteral("Поиск по БПО"));
    EXPECT_EQ(w->lvComp->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(MainWindow, NameSearchStepsThroughMatchesAndWraps)
{
    // The lower-case search matches the three "Конденсатор" rows, C1, C2 and C10. Each Return
    // steps to the next match, so the third Return wraps back to C1.
    QLineEdit* box = w->txtFind[1];
    Enter(box);
    box->setText(QStringLiteral("конденсатор"));
    EXPECT_EQ(w->lvComp->selectedItems().value(0)->text(0), QStringLiteral("C1"));
    EXPECT_EQ(box->toolTip(), QStringLiteral("Найдено компонентов — 3"));
    emit box->returnPressed();
    EXPECT_EQ(w->lvComp->selectedItems().value(0)->text(0), QStringLiteral("C2"));
    emit box->returnPressed();
    emit box->returnPressed();
    EXPECT_EQ(w->lvComp->selectedItems().value(0)->text(0), QStringLiteral("C1"));
    box->setText(QStringLiteral("транзистор"));
    EXPECT_TRUE(w->lvComp->selectedItems().isEmpty());
    EXPECT_EQ(box->toolTip(), QStringLiteral("Компонентов не найдено"));
    Leave();
    EXPECT_EQ(box->toolTip(), QStringLiteral("Поиск по наименованию"));
}

TEST_F(MainWindow, JumpToTheComponentSelectedInTheEditor)
{
    // `selected` is what the door reports as the editor's current component.
    door->selected = QStringLiteral("R2");
    w->mnuSelRow->trigger();
    ASSERT_EQ(w->lvComp->selectedItems().size(), 1);
    EXPECT_EQ(w->lvComp->selectedItems()[0]->text(0), QStringLiteral("R2"));
    EXPECT_EQ(w->lblRefDesSel->text(), QStringLiteral("R2"));
    // A designator without a row leaves no row selected; none at all changes nothing.
    door->selected = QStringLiteral("Q9");
    w->mnuSelRow_Click();
    EXPECT_TRUE(w->lvComp->selectedItems().isEmpty());
    w->RowByKey("kC1")->setSelected(true);
    door->selected.clear();
    w->mnuSelRow_Click();
    EXPECT_EQ(w->lvComp->selectedItems().size(), 1);
}

TEST_F(MainWindow, RefillKeepsTheSelectedPosition)
{
    // The refill must put the current row back at the same index, still on R1, without adding or
    // losing rows.
    QTreeWidgetItem* row = w->RowByKey("kR1");
    w->lvComp->setCurrentItem(row);
    const int position = w->lvComp->indexOfTopLevelItem(row);
    w->ListViewCompRefresh();
    ASSERT_NE(w->lvComp->currentItem(), nullptr);
    EXPECT_EQ(w->lvComp->indexOfTopLevelItem(w->lvComp->currentItem()), position);
    EXPECT_EQ(w->lvComp->currentItem()->text(0), QStringLiteral("R1"));
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 8);
}

TEST_F(MainWindow, NotesBoxKeepsTheNoteLinesAndCaption)
{
    // Each line of the box becomes one note. The notes count as changed only while they differ
    // from the door's "Первое", so setting the same text back clears the flag.
    w->txtNotes->setPlainText(QStringLiteral("1 Первое\n2 Второе"));
    EXPECT_EQ(w->lblNotes->text(), QStringLiteral("&Примечания"));
    EXPECT_TRUE(w->session().bNotesChanged());
    EXPECT_EQ(w->session().garrNotes(), (QStringList{"1 Первое", "2 Второе"}));
    w->txtNotes->setPlainText(QStringLiteral("Первое"));
    EXPECT_EQ(w->lblNotes->text(), QStringLiteral("&Примечание — "));
    EXPECT_FALSE(w->session().bNotesChanged());
}

// A read that fails replaces nothing: the rows stay, each on the component it showed.
TEST_F(MainWindow, AFailedLoadKeepsTheRowsItShowed)
{
    // The read now fails, so X1 must never appear. The message text is "LoadData: design gone" and
    // it has an empty title.
    door->throwOnRead = true;
    door->comps = {{"X1", "Вилка", "", ""}};
    const QString selected = w->panel("sel")->text();
    w->LoadData();
    EXPECT_EQ(w->panel("sel")->text(), selected);
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 8);
    ASSERT_NE(w->RowByKey("kR1"), nullptr);
    EXPECT_EQ(w->session().model().garrComps.at(size_t(frmMain::RowTag(w->RowByKey("kR1"))))->aRefDes(),
              QStringLiteral("R1"));
    EXPECT_EQ(w->panel("all")->text(), QStringLiteral("Всего 8"));
    EXPECT_EQ(prompter.texts(), QStringList{"LoadData: design gone"});
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
}

TEST_F(MainWindow, RefreshAsksBeforeDroppingEditsAndReloads)
{
    // Component 0 in door order (R2) is edited, so a refresh must ask first. "No" keeps the edit
    // and reads nothing. "Yes" reads again, which brings `reads` to 2 and clears the changed
    // state.
    w->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5 кОм"));
    prompter.Answer(MsgAnswer::No);
    w->mnuViewRefresh_Click();
    EXPECT_EQ(door->reads, 1);
    prompter.Answer(MsgAnswer::Yes);
    w->mnuViewRefresh_Click();
    EXPECT_EQ(door->reads, 2);
    EXPECT_FALSE(w->AttrIsChanged());
    EXPECT_TRUE(w->isReady());
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 8);
}

// While busy, commands do nothing and only the help menu stays enabled.
TEST_F(MainWindow, BusyWindowStartsNoSecondOperation)
{
    w->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5 кОм"));
    // Marking the window busy turns off the menus and the toolbar, hides the list and shows the
    // progress.
    w->SetMainFormReady(false);
    EXPECT_FALSE(w->mnuFile->isEnabled());
    EXPECT_FALSE(w->tbMain->isEnabled());
    EXPECT_TRUE(w->mnuHelp->isEnabled());
    EXPECT_TRUE(w->ProgressShown());
    EXPECT_TRUE(w->lvComp->isHidden());
    w->mnuFileUnload_Click();
    w->mnuViewRefresh_Click();
    w->ExecuteDropDown_Click(QStringLiteral("pe"));
    // None of the three commands reaches the door or the document commands, and the refused close
    // asks no question.
    EXPECT_EQ(door->writes, 0);
    EXPECT_EQ(door->reads, 1);
    EXPECT_TRUE(docs->calls.isEmpty());
    EXPECT_FALSE(w->close()); // the window does not close under a running operation
    EXPECT_TRUE(prompter.shown().empty());
    w->SetMainFormReady(true);
    EXPECT_TRUE(w->mnuFile->isEnabled());
    EXPECT_FALSE(w->lvComp->isHidden());
}

// A close refused while the design is read, at the opening or on a refresh, says why in the
// status bar in the place of the count panels; once the read has ended and the window is
// ready, the words are gone and the panels show again.
TEST_F(MainWindow, ARefusalEndsWithTheReadItWaitedFor)
{
    // This case uses a second window with its own door. The door's `duringRead` hook runs in the
    // middle of each read and records what the close returned and what the status bar showed at
    // that moment.
    auto d = std::make_unique<FakeDesignDoor>();
    FakeDesignDoor* reading = d.get();
    d->comps = {{"R1", "Резистор", "1 кОм", ""}, {"R2", "Резистор", "2 кОм", ""}};
    frmMain* window = nullptr;
    bool closed = true;
    QString said;
    bool panelsShown = true;
    reading->duringRead = [&] {
        closed = window->close();
        said = window->statusBar()->currentMessage();
        panelsShown = window->panel("sel")->isVisible();
    };
    auto opened = std::make_unique<frmMain>(ctx, nullptr, nullptr, nullptr, std::move(d));
    window = opened.get();
    // The two ways a read starts. Each one refuses the close with its own text.
    const struct {
        const char* name;
        std::function<void()> read;
        const char* refusal;
    } reads[] = {{"the opening", [&] { window->Open(); }, "Идёт выполнение команды"},
                 {"a refresh", [&] { window->mnuViewRefresh_Click(); }, "Идёт загрузка данных"}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.name);
        // The results are reset before each case, so a hook that never ran fails the checks
        // instead of passing on stale values.
        closed = true;
        said.clear();
        panelsShown = true;
        const int before = reading->reads;
        r.read();
        ASSERT_EQ(reading->reads, before + 1);
        EXPECT_FALSE(closed);
        EXPECT_EQ(said, QString::fromUtf8(r.refusal));
        EXPECT_FALSE(panelsShown); // the words stand in the panels' place while the read runs
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isReady());
        EXPECT_EQ(window->statusBar()->currentMessage(), QString());
        for (const char* key : {"sel", "all", "exc", "mtbf", "db"})
            EXPECT_TRUE(window->panel(QString::fromLatin1(key))->isVisible()) << key;
        EXPECT_TRUE(window->panel("chk")->isHidden());
        EXPECT_EQ(window->panel("sel")->text(), QStringLiteral("Выделено 1 из 2"));
    }
    // The hook is cleared before the last close, because that close would otherwise run it.
    reading->duringRead = nullptr;
    EXPECT_TRUE(window->close());
}

// A command tried while the close question waits for its answer is refused in the status
// bar; the question answered "Отмена", the window stays and the words go with the question.
TEST_F(MainWindow, ARefusalDuringTheCloseQuestionEndsWithIt)
{
    w->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5 кОм"));
    QString said;
    // The hook runs while the close question is shown, before its answer comes back. A refresh
    // tried at that moment must only leave words in the status bar.
    prompter.set_WhileShown([&](const QString&) {
        w->mnuViewRefresh_Click();
        said = w->statusBar()->currentMessage();
    });
    // The answers are used in the order they were queued. "Cancel" makes close return false.
    prompter.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(w->close());
    prompter.set_WhileShown(nullptr);
    EXPECT_EQ(said, QStringLiteral("Идёт выполнение команды"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->statusBar()->currentMessage(), QString());
    EXPECT_TRUE(w->panel("sel")->isVisible());
}

TEST_F(MainWindow, CloseQuestionCancelKeepsTheWindow)
{
    // An edit makes the close ask. "Cancel" keeps the window open. "No" lets it close, and the
    // place is then stored as four comma-separated numbers.
    w->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5 кОм"));
    prompter.Answer(MsgAnswer::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    prompter.Answer(MsgAnswer::No);
    EXPECT_TRUE(w->close());
    const QStringList place = ctx.store.Get(kSettingsSection, QStringLiteral("FormPositionLast")).split(u',');
    EXPECT_EQ(place.size(), 4);
    EXPECT_GT(place.value(0).toDouble(), 0);
}

// The stored place is the window's outer frame. Opened there and closed untouched, the
// window stores the very text it opened with, also where twips fall between pixels (105,
// 195: whole pixels would give 105 and 195 back, 100 and 200 would not); moved, it stores
// where its frame stands. A place off the 800 x 800 screen opens on it, and that place is
// stored.
TEST_F(MainWindow, TheWindowOpensWhereItClosed)
{
    // Each reopening sets the startup setting to "2" and the last place to `last`, then opens a
    // new window on a one-component design.
    const auto reopen = [&](const QString& last) {
        ctx.settings.gsFormPositionStartUp = QStringLiteral("2");
        ctx.settings.gsFormPositionLast = last;
        auto d = std::make_unique<FakeDesignDoor>();
        d->comps = {{"R1", "Резистор", "1 кОм", ""}};
        auto window = std::make_unique<frmMain>(ctx, nullptr, nullptr, nullptr, std::move(d));
        window->Open();
        return window;
    };
    const auto stored = [&] { return ctx.store.Get(kSettingsSection, QStringLiteral("FormPositionLast")); };
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    const struct {
        const char* place;
        QRect frame;        // pixels, 15 twips each
        const char* opened; // the place it opened at, when not `place`
    } cases[] = {{"9000,100,200,11000", {7, 13, 733, 600}, nullptr},
                 {"9375,105,195,11030", {7, 13, 735, 625}, nullptr},
                 {"7000.5,0,0,9000", {0, 0, 600, 467}, nullptr},
                 {"9000,100,-1500,11000", {7, 0, 733, 600}, "9000,100,0,11000"},
                 {"19860,-15,-300,24135", {0, 0, 800, 800}, "12000,0,0,12000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const QString opened = QString::fromLatin1(c.opened ? c.opened : c.place);
        std::unique_ptr<frmMain> window = reopen(QString::fromLatin1(c.place));
        // The checks below compare the frame, so the frame must differ from the client geometry
        // for them to tell the two apart.
        ASSERT_NE(window->frameGeometry(), window->geometry()) << "the platform draws no frame";
        EXPECT_EQ(window->frameGeometry(), c.frame);
        // WindowPlace must equal what FormPlaceAtOpening gives for the stored text with startup
        // setting "1".
        EXPECT_EQ(window->WindowPlace(), FormPlaceAtOpening(QStringLiteral("1"), opened, {}, {}));
        EXPECT_TRUE(window->close());
        EXPECT_EQ(stored(), opened);
        // Opened again from what it stored, it stands where it stood.
        window = reopen(stored());
        EXPECT_EQ(window->frameGeometry(), c.frame);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(stored(), opened);
    }
    // Moved and resized by the user, the window stores its frame.
    std::unique_ptr<frmMain> window = reopen(QStringLiteral("9000,100,200,11000"));
    // The move places the frame at 30, 40, which is stored as 450, 600 twips. The resize gives 733
    // − 10 = 723 → 10845 and 600 − 20 = 580 → 8700.
    window->move(30, 40);
    window->resize(window->width() - 10, window->height() - 20);
    QApplication::processEvents();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(stored(), QStringLiteral("8700,450,600,10845"));
}

TEST_F(MainWindow, WriteBackFromTheMenu)
{
    w->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5 кОм"));
    // Two questions are answered in order, "Ok" first and then "Yes". After them the door is
    // written once.
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    w->mnuFileUnload->trigger();
    EXPECT_EQ(door->writes, 1);
    EXPECT_EQ(door->saved, QStringList{"sch"});
    EXPECT_FALSE(w->AttrIsChanged());
}

TEST_F(MainWindow, ExecuteDropDownCallsTheBuilders)
{
    // "pe" makes one call with kind "Перечень элементов", first 1 and one variant row. "mtbf" adds
    // no call, its action is disabled, and LastDocOut stays "0". "cm" stores "3".
    w->ExecuteDropDown_Click(QStringLiteral("pe"));
    w->ExecuteDropDown_Click(QStringLiteral("mtbf"));
    EXPECT_EQ(docs->calls, QStringList{"Перечень элементов|1|1"});
    EXPECT_EQ(ctx.store.Get(kSettingsSection, QStringLiteral("LastDocOut")), QStringLiteral("0"));
    w->ExecuteDropDown_Click(QStringLiteral("cm"));
    EXPECT_EQ(docs->calls.back(), QStringLiteral("cards||0"));
    EXPECT_EQ(ctx.store.Get(kSettingsSection, QStringLiteral("LastDocOut")), QStringLiteral("3"));
    w->mnuFileExec->trigger();
    EXPECT_EQ(docs->calls.back(), QStringLiteral("dialog"));
    QAction* mtbf = nullptr;
    for (QAction* a : w->mnuExecute->actions())
        if (a->data().toString() == u"mtbf")
            mtbf = a;
    ASSERT_NE(mtbf, nullptr);
    EXPECT_FALSE(mtbf->isEnabled());
    EXPECT_EQ(w->mnuExecute->actions().size(), 5);
}

TEST_F(MainWindow, WithoutDocumentCommandsExecuteIsOff)
{
    // This window is given no document commands and is never opened, so every command that needs
    // them is off.
    frmMain bare(ctx, nullptr, nullptr, nullptr, std::make_unique<FakeDesignDoor>());
    EXPECT_FALSE(bare.mnuFileExec->isEnabled());
    EXPECT_FALSE(bare.ToolButton("execute")->isEnabled());
    EXPECT_FALSE(bare.mnuViewVars->isEnabled()); // the variants panel is not there
}

TEST_F(MainWindow, MenusCarryTheirKeys)
{
    // The "&" marks the menu's access key.
    EXPECT_EQ(w->mnuFile->title(), QStringLiteral("Фа&йл"));
    EXPECT_EQ(w->mnuFileLoad->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(w->mnuFileExec->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    EXPECT_EQ(w->mnuFileUnload->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
    EXPECT_EQ(w->mnuViewWtop->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    EXPECT_EQ(w->mnuViewNotes->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(w->mnuViewRefresh->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    EXPECT_EQ(w->mnuSelRow->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    EXPECT_EQ(w->ToolButton("unload")->toolTip(), QStringLiteral("Выгрузить данные в файл P-CAD"));
}

// The menus' keys run their commands from a text box: Ctrl+R refreshes from the notes box.
TEST_F(MainWindow, MenuKeysReachTheMenusFromATextBox)
{
    // Ctrl+R typed in the notes box reaches the refresh command. No edit is pending, so it reads
    // without asking: one read at opening plus this one makes 2.
    w->activateWindow();
    w->txtNotes->setFocus();
    QTest::keyClick(w->txtNotes, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(door->reads, 2);
}

TEST_F(MainWindow, NotesViewOffLeavesOneLabelHeight)
{
    // With the notes view off, the list ends one label height above the client's bottom. Turning
    // the notes on stores "1" under ViewNotes and puts the notes box between the list and the
    // bottom.
    ASSERT_FALSE(ctx.settings.gbViewNotes);
    QWidget* client = w->centralWidget();
    EXPECT_EQ(w->lvComp->geometry().bottom() + 1, client->height() - w->lblNotes->height());
    w->mnuViewNotes->trigger();
    EXPECT_TRUE(ctx.settings.gbViewNotes);
    EXPECT_EQ(ctx.store.Get(kSettingsSection, QStringLiteral("ViewNotes")), QStringLiteral("1"));
    EXPECT_EQ(w->txtNotes->geometry().bottom() + 1, client->height());
    EXPECT_EQ(w->lvComp->geometry().bottom() + 1, w->txtNotes->y());
}

} // namespace
