// The panels in the main window, offscreen, on a design read through a fake door: Enter
// in a box writes the selected components and refreshes their rows, a drop-down choice is
// applied like Enter, a title-block edit counts as an unsaved change.
#include "session/FakeDesignDoor.h"
#include "PanelTestSupport.h"

#include "platform/desktop/SettingsStore.h"
#include "ui/AttributePanel.h"
#include "session/ProgramContext.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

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
    QCoreApplication::processEvents(); // the editor commits through the event loop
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

} // namespace

namespace {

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

} // namespace
