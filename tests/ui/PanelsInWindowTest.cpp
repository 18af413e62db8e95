// The panels in the main window, offscreen, on a design read through a fake door: Enter
// in a box writes the selected components and refreshes their rows, a drop-down choice is
// applied like Enter, a title-block edit counts as an unsaved change and a long value keeps
// the title block's captions in view.
#include "session/FakeDesignDoor.h"
#include "PanelTestSupport.h"
#include "support/EventLoopWait.h"

#include "platform/desktop/SettingsStore.h"
#include "ui/AttributePanel.h"
#include "session/ProgramContext.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

class PanelsInWindow : public testing::Test {
protected:
    void SetUp() override
    {
        ctx.model = std::make_shared<ModelContext>();
        auto d = std::make_unique<FakeDesignDoor>();
        door = d.get();
        door->comps = {{"R1", "Резистор", "1 кОм 5%", ""},
                       {"R2", "Резистор", "2 кОм 10%", ""},
                       {"R3", "Резистор", "3 кОм 5%", ""},
                       {"VD1", "Диод", "", ""}};
        auto p = std::make_unique<ProgramPanelsWithVariants>(ctx, state);
        panels = p.get();
        w = std::make_unique<frmMain>(ctx, nullptr, std::move(p), nullptr, std::move(d));
        w->Open();
        attr = panels->attributePanel();
        ASSERT_NE(attr, nullptr);
    }
    void Select(const QStringList& refDes)
    {
        w->lvComp->setCurrentItem(w->RowByKey(QStringLiteral("k") + refDes.front()));
        w->lvComp->clearSelection();
        for (const QString& r : refDes)
            w->RowByKey(QStringLiteral("k") + r)->setSelected(true);
    }
    const clsAttrComp& Comp(const QString& refDes)
    {
        return *w->session().model().garrComps.at(
            static_cast<size_t>(frmMain::RowTag(w->RowByKey(QStringLiteral("k") + refDes))));
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ProgramContext ctx{prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), QStringLiteral("zk"), dir.path()};
    VariantState state;
    FakeDesignDoor* door = nullptr;
    ProgramPanelsWithVariants* panels = nullptr;
    AttributePanel* attr = nullptr;
    std::unique_ptr<frmMain> w;
};

TEST_F(PanelsInWindow, TheClickedComponentIsShown)
{
    Select({"VD1"});
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("VD1"));
    EXPECT_EQ(attr->box(AttrBox::Title)->text(), QStringLiteral("Диод"));
    EXPECT_FALSE(attr->box(AttrBox::Value)->isEnabled()); // a diode has no value box
    EXPECT_TRUE(attr->box(AttrBox::Title)->isEnabled());
    EXPECT_EQ(attr->txtFr->text(), QStringLiteral("?"));
    Select({"R2"});
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("2 кОм 10%"));
    EXPECT_TRUE(attr->box(AttrBox::Value)->isEnabled());
}

// The first Enter applies: every selected resistor gets the nominal with its own
// tolerance, its row shows it, and the box is regular again.
// The stepper beside the boxes walks the list.
TEST_F(PanelsInWindow, TheStepperShowsTheRowAtItsPosition)
{
    Select({"R1"});
    EXPECT_EQ(attr->scrRefDes->value(), w->lvComp->indexOfTopLevelItem(w->RowByKey("kR1")) + 1);
    EXPECT_EQ(attr->scrRefDes->maximum(), 4);
    attr->scrRefDes->setValue(w->lvComp->indexOfTopLevelItem(w->RowByKey("kVD1")) + 1);
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("VD1"));
    EXPECT_EQ(w->SelectedRowsInListOrder(), QList<QTreeWidgetItem*>{w->RowByKey("kVD1")});
    EXPECT_FALSE(attr->imgRefDes->isHidden());
}

TEST_F(PanelsInWindow, EnterAppliesToEverySelectedRowAndRefreshesIt)
{
    Select({"R1", "R2", "R3"});
    QLineEdit* value = attr->box(AttrBox::Value);
    value->setText(QStringLiteral("4,7 кОм 5%"));
    EXPECT_TRUE(value->font().bold());
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(Comp("R1").aValue(), QStringLiteral("4,7 кОм 5%"));
    EXPECT_EQ(Comp("R2").aValue(), QStringLiteral("4,7 кОм 10%"));
    EXPECT_EQ(Comp("R3").aValue(), QStringLiteral("4,7 кОм 5%"));
    EXPECT_TRUE(w->RowByKey("kR2")->text(1).contains(QStringLiteral("4,7 кОм")));
    EXPECT_FALSE(value->font().bold());
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("R1"));
    EXPECT_TRUE(w->AttrIsChanged());
    // A tolerance from the drop-down keeps each one's nominal.
    attr->PopupMenuClick(AttrBox::Value, true, QStringLiteral("± 1 %"));
    EXPECT_EQ(Comp("R2").aValue(), QStringLiteral("4,7 кОм 1%"));
    EXPECT_EQ(value->text(), QStringLiteral("4,7 кОм 1%"));
    // The empty entry of the title menu writes "No Title": the components leave the
    // documents and their rows show it.
    attr->PopupMenuClick(AttrBox::Title, false, QString());
    EXPECT_EQ(Comp("R3").aTitle(), QStringLiteral("No Title"));
    EXPECT_FALSE(Comp("R3").Include());
}

TEST_F(PanelsInWindow, ShowSpacesModeBulletsTheBoxesAndStoresBlanks)
{
    Select({"R1"});
    attr->ViewSpacesSwitch(true);
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("1•кОм•5%"));
    QLineEdit* title = attr->box(AttrBox::Title);
    title->setText(QStringLiteral("Резистор SMD"));
    EXPECT_EQ(title->text(), QStringLiteral("Резистор•SMD"));
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(Comp("R1").aTitle(), QStringLiteral("Резистор SMD"));
    EXPECT_EQ(ctx.store.Get(QStringLiteral("Settings"), QStringLiteral("ViewSpaces")), QStringLiteral("1"));
    attr->ViewSpacesSwitch(false);
    EXPECT_EQ(title->text(), QStringLiteral("Резистор SMD"));
}

TEST_F(PanelsInWindow, TitleBlockEditIsAnUnsavedChange)
{
    TitleBlockPanel* stamp = panels->titleBlockPanel();
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(panels->HasTitleBlockPanel());
    EXPECT_FALSE(w->AttrIsChanged());
    stamp->lvStamp_AfterLabelEdit(4, QStringLiteral("Кузнецов"));
    EXPECT_EQ(w->session().model().goAttDoc.aDesi(), QStringLiteral("Кузнецов"));
    EXPECT_TRUE(stamp->lvStamp->topLevelItem(4)->font(1).bold());
    EXPECT_TRUE(w->AttrIsChanged());
    // F2 edits the value in place; the caption and the separator rows stay as they are.
    stamp->lvStamp->setCurrentItem(stamp->lvStamp->topLevelItem(3));
    QTest::keyClick(stamp->lvStamp, Qt::Key_F2);
    EXPECT_EQ(stamp->lvStamp->viewport()->findChild<QLineEdit*>(), nullptr);
    stamp->lvStamp->setCurrentItem(stamp->lvStamp->topLevelItem(5), 0);
    QTest::keyClick(stamp->lvStamp, Qt::Key_F2);
    auto* editor = stamp->lvStamp->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Орлов"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor commits through the event loop.
    EXPECT_TRUE(WaitFor([&] { return w->session().model().goAttDoc.aChec() == QStringLiteral("Орлов"); }));
    EXPECT_EQ(w->session().model().goAttDoc.aChec(), QStringLiteral("Орлов"));
    EXPECT_EQ(stamp->lvStamp->topLevelItem(5)->text(0), QStringLiteral("Пров."));
    // A click selects a row; a click on the selected row edits its value, not on a separator.
    const auto click = [&](int row) {
        QTreeWidget* list = stamp->lvStamp;
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        return list->viewport()->findChild<QLineEdit*>() != nullptr;
    };
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor
    stamp->window()->show();
    stamp->parentWidget()->setGeometry(0, 0, 320, 700); // shown with the stock database only
    stamp->parentWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(stamp->window()));
    EXPECT_FALSE(click(6));
    ASSERT_TRUE(stamp->lvStamp->topLevelItem(6)->isSelected());
    EXPECT_TRUE(click(6));
    QTest::keyClick(stamp->lvStamp->viewport()->findChild<QLineEdit*>(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(click(3));
    EXPECT_FALSE(click(3));
    // Choosing a litera for the document leaves the variants without one.
    stamp->lvStamp->setCurrentItem(stamp->lvStamp->topLevelItem(TitleBlockRows::kRowLitera));
    stamp->cboTitle_Click(QStringLiteral("О1"));
    EXPECT_EQ(w->session().model().goAttDoc.aLite(), QStringLiteral("О1"));
    EXPECT_EQ(state.literasCleared, 1);
}

// A value wider than the panel ends its in-place edit in every way a user ends one: the
// caption of the row at hand stays in view, the value is still there to be scrolled to.
TEST_F(PanelsInWindow, TitleBlockCaptionsStayInViewAfterALongValue)
{
    TitleBlockPanel* stamp = panels->titleBlockPanel();
    QTreeWidget* list = stamp->lvStamp;
    QScrollBar* sideways = list->horizontalScrollBar();
    w->resize(1000, 700);
    w->show();
    stamp->parentWidget()->show(); // shown with the stock database only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto valueAt = [list](int row) {
        const QRect r = list->visualRect(list->model()->index(row, 1));
        return QPoint(std::min(r.left() + 20, list->viewport()->width() - 5), r.center().y());
    };
    // A click, and the user's pause after it, so that the next click is no double click; a
    // click scrolls its row into view once the pause has told it from one.
    const auto click = [&](int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, valueAt(row));
        QTest::qWait(QApplication::doubleClickInterval());
        EXPECT_TRUE(WaitForQueued());
    };
    const auto editor = [list]() -> QLineEdit* {
        for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    };
    const auto captionInView = [list](const char* after) {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid())
            return testing::AssertionFailure() << "no current row after " << after;
        const QRect caption = list->visualRect(current.siblingAtColumn(0));
        if (list->viewport()->rect().contains(caption))
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "after " << after << " the caption of row " << current.row() << " is at x " << caption.left() << ".."
               << caption.right() << " of a viewport " << list->viewport()->width() << " wide, scrolled "
               << list->horizontalScrollBar()->value();
    };
    // What the key or click set going done (the value's column widened among it), the caption
    // is in view: a key scrolls at once, a click once it is known to be no double click.
    const auto expectCaptionInView = [&](const char* after) {
        EXPECT_TRUE(WaitForQueued());
        (void)WaitFor([&] { return bool(captionInView(after)); });
        EXPECT_TRUE(captionInView(after));
    };
    const auto press = [](Qt::Key key) { return [key](QLineEdit* e) { QTest::keyClick(e, key); }; };
    struct Way {
        const char* name;
        int row;
        std::function<void(QLineEdit*)> end;
    };
    const Way ways[] = {
        {"Enter", 2, press(Qt::Key_Return)},
        {"Tab", 4, press(Qt::Key_Tab)},
        {"a click on another value", 6, [&](QLineEdit*) { click(7); }},
        {"Down", 8, press(Qt::Key_Down)},
        {"Esc", 9, press(Qt::Key_Escape)},
    };
    const QString organisation =
        QStringLiteral("Акционерное общество «Научно-производственное объединение измерительной техники», Москва");
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        sideways->setValue(0);
        if (list->currentItem() != list->topLevelItem(way.row)) {
            click(way.row); // selects it
            ASSERT_TRUE(WaitFor([&] { return list->currentItem() == list->topLevelItem(way.row); }));
        }
        click(way.row);
        EXPECT_TRUE(WaitFor([&] { return editor() != nullptr; }));
        QLineEdit* edit = editor();
        ASSERT_NE(edit, nullptr);
        expectCaptionInView("the edit started");
        edit->selectAll();
        // A long value typed key by key, each one different.
        for (QChar c : QString::number(++n) + QLatin1Char(' ') + organisation)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        way.end(edit);
        expectCaptionInView(way.name);
        if (QLineEdit* next = editor()) { // Tab edits the next row
            QTest::keyClick(next, Qt::Key_Escape);
            expectCaptionInView("Esc in the next row");
        }
        QTest::keyClick(list, Qt::Key_Down);
        expectCaptionInView("Down after the edit");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editors
        // The value is whole in its column, wider than the list: scrolled to by hand.
        EXPECT_TRUE(WaitFor([&] { return list->columnWidth(1) > list->viewport()->width(); }));
        ASSERT_GT(list->columnWidth(1), list->viewport()->width());
        EXPECT_GT(sideways->maximum(), 0);
    }
    const clsAttDoc& doc = w->session().model().goAttDoc;
    EXPECT_EQ(doc.aSpra(), QStringLiteral("1 ") + organisation);
    EXPECT_EQ(doc.aDesi(), QStringLiteral("2 ") + organisation);
    EXPECT_EQ(doc.aAddb(), QStringLiteral("3 ") + organisation);
    EXPECT_EQ(doc.aNcon(), QStringLiteral("4 ") + organisation);
    EXPECT_TRUE(doc.aAppr().isEmpty()); // Esc keeps what was there

    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(stamp->grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/title-block-long-value.png")));
}

// Tab in the in-place editor edits the next row's value, also when the row was clicked on
// its caption; the captions are never edited.
TEST_F(PanelsInWindow, TitleBlockTabEditsTheNextValueNotItsCaption)
{
    TitleBlockPanel* stamp = panels->titleBlockPanel();
    QTreeWidget* list = stamp->lvStamp;
    w->resize(1000, 700);
    w->show();
    stamp->parentWidget()->show(); // shown with the stock database only
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const QRect caption = list->visualRect(list->model()->index(4, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, caption.center());
    ASSERT_EQ(list->currentIndex(), list->model()->index(4, 0));
    QTest::keyClick(list, Qt::Key_F2);
    const auto editor = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->text().isEmpty()); // the value, not "Разраб."
    QTest::keyClicks(editor(), QStringLiteral("Ivanov"));
    QTest::keyClick(editor(), Qt::Key_Tab);
    ASSERT_NE(editor(), nullptr);
    EXPECT_TRUE(editor()->text().isEmpty()) << editor()->text().toStdString(); // not "Пров."
    QTest::keyClicks(editor(), QStringLiteral("Petrov"));
    QTest::keyClick(editor(), Qt::Key_Return);
    const clsAttDoc& doc = w->session().model().goAttDoc;
    EXPECT_TRUE(WaitFor([&] { return doc.aChec() == QStringLiteral("Petrov"); }));
    EXPECT_EQ(list->topLevelItem(4)->text(0), QStringLiteral("Разраб."));
    EXPECT_EQ(list->topLevelItem(5)->text(0), QStringLiteral("Пров."));
    EXPECT_EQ(doc.aDesi(), QStringLiteral("Ivanov"));
    EXPECT_EQ(doc.aChec(), QStringLiteral("Petrov"));
}

} // namespace

namespace {

// Every menu key runs its command from every kind of text box and leaves the box's text as it
// was; a key whose command is off (Ctrl+E: no document commands here) reaches no box either.
TEST_F(PanelsInWindow, MenuKeysWinOverTheTextBoxes)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    struct Key {
        Qt::Key key;
        QAction* action;
        bool runs;
    };
    const Key keys[] = {
        {Qt::Key_L, w->mnuFileLoad, true}, {Qt::Key_E, w->mnuFileExec, false},   {Qt::Key_U, w->mnuFileUnload, true},
        {Qt::Key_T, w->mnuViewWtop, true}, {Qt::Key_N, w->mnuViewNotes, true},   {Qt::Key_G, w->mnuViewVars, true},
        {Qt::Key_M, w->mnuViewCard, true}, {Qt::Key_R, w->mnuViewRefresh, true}, {Qt::Key_A, w->mnuSelRow, true}};
    // The commands are counted instead of run: each would change the window under the test.
    QHash<QAction*, int> runs;
    for (const Key& k : keys) {
        QObject::disconnect(k.action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(k.action, &QAction::triggered, [&runs, a = k.action] { ++runs[a]; });
    }
    Select({"R1"});
    RecordRowsPanel* rec = panels->recordRowsPanel();
    const std::pair<const char*, QWidget*> boxes[] = {{"title box", attr->box(AttrBox::Title)},
                                                      {"note box", attr->box(AttrBox::Note)},
                                                      {"designator search", w->txtFind[0]},
                                                      {"name search", w->txtFind[1]},
                                                      {"notes", w->txtNotes},
                                                      {"record box", rec->box(RecBox::Single)}};
    const auto textOf = [](QWidget* box) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            return line->text();
        return static_cast<QPlainTextEdit*>(box)->toPlainText();
    };
    for (const auto& [name, box] : boxes) {
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box) << name;
        // Some text with the caret inside it, where Ctrl+U or Ctrl+E would change something.
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->setText(QStringLiteral("R1 Резистор"));
            line->setCursorPosition(3);
        } else if (box == w->txtNotes) {
            w->txtNotes->setPlainText(QStringLiteral("Первое примечание"));
        }
        const QString before = textOf(box);
        ASSERT_FALSE(before.isEmpty()) << name;
        for (const Key& k : keys) {
            runs.clear();
            QTest::keyClick(box, k.key, Qt::ControlModifier);
            EXPECT_EQ(textOf(box), before) << name << " Ctrl+" << char(k.key);
            EXPECT_EQ(runs.value(k.action), k.runs ? 1 : 0) << name << " Ctrl+" << char(k.key);
        }
    }
}

// At the first opening the record boxes are fitted once they have their width: the
// first component's record is shown whole, not cut to "...".
TEST_F(PanelsInWindow, RecordBoxesAreFittedAfterTheFirstShow)
{
    RecordRowsPanel* rec = panels->recordRowsPanel();
    w->resize(1200, 800);
    rec->parentWidget()->show();
    // Fitted once the boxes have their width, through the event loop.
    EXPECT_TRUE(Settle([&] { return rec->box(RecBox::Single)->width() > 200; }));
    ASSERT_GT(rec->box(RecBox::Single)->width(), 200);
    for (RecBox b : {RecBox::Single, RecBox::Heading, RecBox::Body}) {
        const QString text = rec->box(b)->toPlainText();
        EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();
    }
    EXPECT_TRUE(rec->box(RecBox::Single)->toPlainText().startsWith(QStringLiteral("Резистор")))
        << rec->box(RecBox::Single)->toPlainText().toStdString();
}

// The record boxes take only break keys; the splitter stays on the first box and its
// place is kept per tab.
TEST_F(PanelsInWindow, RecordBoxesKeepTheirTextAndTheSplitterItsPlace)
{
    RecordRowsPanel* rec = panels->recordRowsPanel();
    ASSERT_NE(rec, nullptr);
    rec->resize(400, 300);
    Select({"R1"});
    QPlainTextEdit* single = rec->box(RecBox::Single);
    const QString shown = single->toPlainText();
    ASSERT_FALSE(shown.isEmpty());
    QTest::keyClick(single, Qt::Key_X);
    single->insertPlainText(QStringLiteral("вставка"));
    EXPECT_EQ(single->toPlainText(), shown);
    EXPECT_EQ(single->toolTip(), QStringLiteral("1 строка"));

    ctx.store.Save(QStringLiteral("Settings"), QStringLiteral("SplitterSpLeft"), QStringLiteral("999999"));
    ctx.store.Save(QStringLiteral("Settings"), QStringLiteral("SplitterVpLeft"), QStringLiteral("abc"));
    rec->tsRec->setCurrentIndex(1);
    EXPECT_EQ(rec->picRec->x(), single->geometry().right() + 1 - rec->picRec->width());
    EXPECT_TRUE(rec->box(RecBox::Note)->toPlainText().isEmpty());
    EXPECT_FALSE(rec->box(RecBox::Note)->isEnabled());
    rec->tsRec->setCurrentIndex(2);
    EXPECT_EQ(rec->picRec->x(), single->x() + single->width() / 2);
    EXPECT_EQ(ctx.store.Get(QStringLiteral("Settings"), QStringLiteral("LastTabRecSelected")), QStringLiteral("3"));
}

// A record box that shows no record (a component without a title has none, a component
// without a note an empty note) takes no text: letters typed, the break keys and a paste
// leave it empty, so that nothing it showed is dropped unsaid when another component is
// chosen, and nothing is learned. One that shows a record takes Backspace as a break key and
// keeps its text.
TEST_F(PanelsInWindow, ABoxWithoutARecordTakesNoText)
{
    RecordRowsPanel* rec = panels->recordRowsPanel();
    rec->resize(400, 300);
    const auto typeInto = [](QPlainTextEdit* box) {
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("d"));
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        box->insertPlainText(QStringLiteral("вставка\nвторая строка")); // as pasted
    };
    w->session()
        .model()
        .garrComps.at(static_cast<size_t>(frmMain::RowTag(w->RowByKey(QStringLiteral("kVD1")))))
        ->set_aTitle(QStringLiteral("No Title"));
    Select({"VD1"});
    for (RecBox b : {RecBox::Single, RecBox::Heading, RecBox::Body, RecBox::Note}) {
        SCOPED_TRACE(static_cast<int>(b));
        QPlainTextEdit* box = rec->box(b);
        ASSERT_TRUE(box->toPlainText().isEmpty());
        typeInto(box);
        EXPECT_EQ(box->toPlainText(), QString());
        EXPECT_EQ(box->toolTip(), QStringLiteral("1 строка"));
    }
    EXPECT_TRUE(prompter.shown().empty()); // nothing was to be stored

    // The note box of a component with a record but no note shows an empty record: it has
    // no breaks to move and takes no text either.
    w->session()
        .model()
        .garrComps.at(static_cast<size_t>(frmMain::RowTag(w->RowByKey(QStringLiteral("kR2")))))
        ->set_aNote(QString());
    Select({"R2"});
    ASSERT_FALSE(rec->box(RecBox::Single)->toPlainText().isEmpty());
    QPlainTextEdit* note = rec->box(RecBox::Note);
    ASSERT_TRUE(note->isEnabled());
    ASSERT_TRUE(note->toPlainText().isEmpty());
    typeInto(note);
    EXPECT_EQ(note->toPlainText(), QString());
    EXPECT_TRUE(prompter.shown().empty());

    Select({"R1"});
    QPlainTextEdit* single = rec->box(RecBox::Single);
    const QString shown = single->toPlainText();
    ASSERT_FALSE(shown.isEmpty());
    single->setFocus();
    single->moveCursor(QTextCursor::End);
    QTest::keyClick(single, Qt::Key_Backspace);
    EXPECT_EQ(single->toPlainText(), shown); // no character taken: a blank at the end is tidied away
}

} // namespace
