// The main window on the example design, offscreen, through a session of variant actions and
// mouse clicks: after each action the list's selected row, the designator labels, the
// attribute panel and the card grid show one and the same component, Enter writes exactly
// that component, and the panels keep their widths with the record frame inside the window.
#include "ExampleWindow.h"

#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/CardGridLogic.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

class WindowInStep : public testing::Test, protected ExampleWindow {
protected:
    WindowInStep() : ExampleWindow(QStringLiteral("zk-window-in-step-")) {}
    void SetUp() override { OpenWindow(); }

    void Command(const char* caption)
    {
        for (QAction* a : main->mnuComps->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a->trigger();
        ADD_FAILURE() << "no command " << caption;
    }

    // The designator typed into "Поиск по БПО".
    void Find(const QString& refDes)
    {
        QLineEdit* box = main->txtFind[0];
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, refDes);
        main->lvComp->setFocus();
    }

    QStringList GridTexts() const
    {
        QStringList t{cards->cardLabel()->text(), QString::number(cards->combo()->currentIndex())};
        const QTableWidget* g = cards->grid();
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c)
                t << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return t;
    }

    // The list's one selected row, the labels, the attribute panel and the card grid agree.
    void ExpectOneComponentShown()
    {
        const QList<QTreeWidgetItem*> selected = main->SelectedRowsInListOrder();
        ASSERT_EQ(selected.size(), 1);
        QTreeWidgetItem* row = selected.front();
        EXPECT_EQ(main->lvComp->currentItem(), row);
        EXPECT_EQ(attr->shownIndex(), frmMain::RowTag(row)) << "panel shows " << attr->lblRefDes->text().toStdString();
        EXPECT_EQ(attr->lblRefDes->text(), row->text(0));
        EXPECT_EQ(main->lblRefDesSel->text(), row->text(0));
        // The grid is what a rebuild for this row shows, with the row's card form.
        const QStringList shown = GridTexts();
        if (cards->combo()->isEnabled() && !row->text(6).isEmpty()) {
            EXPECT_TRUE(cards->cardLabel()->text().startsWith(row->text(6) + QStringLiteral("  ")))
                << cards->cardLabel()->text().toStdString();
        }
        cards->ShowComponentCard(row);
        EXPECT_EQ(shown, GridTexts());
    }

    // Enter in "Доб. инф." changes no component but the selected one, byte for byte, and that
    // one when it is editable in the variant written; a box that is off changes nothing.
    void ExpectEnterWritesTheSelectedOnly(const QString& text)
    {
        const QList<QTreeWidgetItem*> selected = main->SelectedRowsInListOrder();
        ASSERT_EQ(selected.size(), 1);
        const int index = frmMain::RowTag(selected.front());
        QLineEdit* box = attr->box(AttrBox::Addit);
        const QList<QStringList> before = AllTexts();
        // Whether the user could type: an edit that makes the variants' texts differ may lock
        // the box once it is applied.
        const bool enabled = box->isEnabled();
        box->setText(text);
        QTest::keyClick(box, Qt::Key_Return);
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (i != index) {
                EXPECT_EQ(after[i], before[i]) << Comp(int(i)).aRefDes().toStdString();
            }
        }
        // The edit of a group document goes to the current variant, which a component out of it
        // takes in on a later apply.
        const QString variant = vars->editing() ? main->panels().CurrentVarNumber().first : QString();
        if (!enabled) {
            EXPECT_EQ(after[index], before[index]) << Comp(index).aRefDes().toStdString();
        } else if (Comp(index).StrVarNums().contains(variant)) {
            EXPECT_NE(after[index], before[index]) << Comp(index).aRefDes().toStdString();
        }
    }

    // A value typed into the card grid's first schematic cell goes to the selected component only.
    void ExpectGridEditWritesTheSelectedOnly(const QString& value)
    {
        const int index = frmMain::RowTag(main->SelectedRowsInListOrder().value(0));
        if (cards->grid()->rowCount() == 0)
            return; // a component without a card form
        const QList<QStringList> before = AllTexts();
        cards->grid()->setCurrentCell(0, 2);
        cards->PropEdit(value);
        cards->EditKey(Qt::Key_Return);
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i)
            if (i != index) {
                EXPECT_EQ(after[i], before[i]) << Comp(int(i)).aRefDes().toStdString();
            }
        EXPECT_NE(after[index], before[index]);
        EXPECT_EQ(cards->grid()->item(0, 2)->text(), value);
    }

    QWidget* Place(QWidget* panel) const { return panel->parentWidget(); }
};

TEST_F(WindowInStep, EveryActionLeavesOneComponentShownAndThePanelsInPlace)
{
    QToolBar* bar = main->tbMain;
    QLineEdit* current = vars->currentVarBox();
    // The window of the default size, 13776.6 by 8700 twips (the offscreen screen is smaller).
    main->resize(TwipsToPixels(13777), TwipsToPixels(8700));
    QApplication::processEvents();
    ASSERT_EQ(main->width(), TwipsToPixels(13777));
    main->mnuViewVars->trigger();
    ASSERT_TRUE(main->mnuViewVars->isChecked());
    ClickRow(QStringLiteral("C12"));
    vars->editingBox()->click();
    ASSERT_TRUE(vars->editing());
    QApplication::processEvents();
    EXPECT_TRUE(current->isVisibleTo(bar));
    // Busy, the window hides it with the other controls.
    main->SetMainFormReady(false);
    QApplication::processEvents();
    EXPECT_FALSE(current->isVisibleTo(bar));
    main->SetMainFormReady(true);
    QApplication::processEvents();
    EXPECT_TRUE(current->isVisibleTo(bar));

    struct Step {
        const char* name;
        const char* clickFirst; // the row clicked before the action (none: the action's own)
        std::function<void()> act;
        const char* shown; // the component shown after it (none: the first of a list filled anew)
        bool cardMode = false;
    };
    const auto press = [&] { vars->selectionButton()->click(); };
    const std::vector<Step> steps = {
        {"tick 03", "C12", [&] { TickEntry(QStringLiteral("03"), true); }, "C12"},
        {"В&се в исполнение", "R7", [&] { Command("В&се в исполнение"); }, "R7"},
        {"Вс&е из исполнения", "VD3", [&] { Command("Вс&е из исполнения"); }, "VD3"},
        {"untick 03", "C12", [&] { TickEntry(QStringLiteral("03"), false); }, "C12"},
        {"Настройки closed", "C12",
         [&] {
             bool shown = false;
             QTimer::singleShot(0, [&shown] {
                 if (QWidget* dialog = QApplication::activeModalWidget()) {
                     shown = true;
                     dialog->close();
                 }
             });
             main->mnuSettsAction->trigger();
             EXPECT_TRUE(shown);
         },
         "C12"},
        {"entry click 01", "R20", [&] { ClickEntry(QStringLiteral("01")); }, "R20"},
        {"entry click 02", "R10", [&] { ClickEntry(QStringLiteral("02")); }, "R10"},
        {"В&ыбор 1", "C12", press, "C12"},
        {"В&ыбор 2", "C12", press, nullptr},
        {"В&ыбор 3", "C12", press, "C12"},
        {"В&ыбор 4", "C12", press, nullptr},
        {"card mode on", "C12", [&] { main->mnuViewCard->trigger(); }, "C12", true},
        {"find L2", nullptr, [&] { Find(QStringLiteral("L2")); }, "L2", true},
        {"click HL1", nullptr, [&] { ClickRow(QStringLiteral("HL1")); }, "HL1", true},
        {"click R1", nullptr, [&] { ClickRow(QStringLiteral("R1")); }, "R1", true},
        {"click HL2", nullptr, [&] { ClickRow(QStringLiteral("HL2")); }, "HL2", true},
        {"click L3", nullptr, [&] { ClickRow(QStringLiteral("L3")); }, "L3", true},
        {"card mode off", "VT2", [&] { main->mnuViewCard->trigger(); }, "VT2"},
        {"view on", "C12", [&] { main->mnuViewVars->trigger(); }, "C12"},
        {"editing off", "C12", [&] { vars->editingBox()->click(); }, nullptr},
        {"editing on", "DD2", [&] { vars->editingBox()->click(); }, "DD2"},
    };
    // L2 and HL1 have card forms of their own: a grid left over from one shows in the other.
    ASSERT_FALSE(Row(QStringLiteral("L2"))->text(6).isEmpty());
    ASSERT_NE(Row(QStringLiteral("L2"))->text(6), Row(QStringLiteral("HL1"))->text(6));

    int varsWidth = -1;
    QHash<bool, int> stampWidth;
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.clickFirst)
            ClickRow(QString::fromUtf8(step.clickFirst));
        step.act();
        QApplication::processEvents();
        ASSERT_EQ(main->panels().CardMode(), step.cardMode);
        ExpectOneComponentShown();
        if (step.shown) {
            EXPECT_EQ(attr->lblRefDes->text(), QString::fromUtf8(step.shown));
        }
        ExpectEnterWritesTheSelectedOnly(QStringLiteral("-%1 В").arg(++n));
        if (step.cardMode)
            ExpectGridEditWritesTheSelectedOnly(QString::number(n));

        QWidget* client = Place(Place(vars));
        if (varsWidth < 0)
            varsWidth = Place(vars)->width();
        EXPECT_EQ(Place(vars)->width(), varsWidth);
        if (!stampWidth.contains(step.cardMode))
            stampWidth.insert(step.cardMode, Place(stamp)->width());
        EXPECT_EQ(Place(stamp)->width(), stampWidth.value(step.cardMode));
        if (!step.cardMode) {
            const QRect r = Place(rec)->geometry();
            EXPECT_LE(r.right(), client->width() - 1) << r.right() << " in " << client->width();
            if (main->mnuViewVars->isChecked()) {
                EXPECT_GT(r.left(), Place(vars)->geometry().right());
            } else {
                EXPECT_EQ(r.left(), Place(vars)->x());
            }
        }
        // The current variant's box is on the toolbar exactly while the group document is
        // edited, and never shown selected.
        EXPECT_EQ(current->isVisibleTo(bar), vars->editing());
        EXPECT_FALSE(current->hasSelectedText());
    }
}

// In a window wide enough to give the title block what it asks for, refilling it (every card
// mode switch and load does) and switching card mode back and forth leave its width and the
// component list's as they were.
TEST_F(WindowInStep, TheTitleBlockKeepsItsWidthThroughRefills)
{
    main->resize(1400, TwipsToPixels(8700));
    QApplication::processEvents();
    QWidget* place = Place(stamp);
    const int width = place->width();
    const int list = main->lvComp->width();
    ASSERT_LT(width, main->width() / 3) << "the panel's width is its own, not the window's share";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        main->panels().SetDocProps();
        QApplication::processEvents();
        EXPECT_EQ(place->width(), width);
        EXPECT_EQ(main->lvComp->width(), list);
    }
    QHash<bool, int> widths;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        main->mnuViewCard->trigger();
        QApplication::processEvents();
        const bool cardMode = main->panels().CardMode();
        if (!widths.contains(cardMode))
            widths.insert(cardMode, place->width());
        EXPECT_EQ(place->width(), widths.value(cardMode));
    }
}

// A component that the clicked variant does not hold leaves no row selected: the panels and
// the card grid then show no component, and Enter writes nothing.
TEST_F(WindowInStep, NoSelectedRowShowsNoComponent)
{
    const auto expectNothingShown = [&] {
        EXPECT_TRUE(main->SelectedRowsInListOrder().isEmpty());
        EXPECT_EQ(attr->shownIndex(), -1);
        EXPECT_EQ(attr->lblRefDes->text(), QString());
        EXPECT_EQ(main->lblRefDesSel->text(), QString());
        EXPECT_EQ(cards->grid()->rowCount(), 0);
        EXPECT_EQ(cards->cardLabel()->text(), QString());
        const QList<QStringList> before = AllTexts();
        attr->box(AttrBox::Addit)->setText(QStringLiteral("-99 В"));
        QTest::keyClick(attr->box(AttrBox::Addit), Qt::Key_Return);
        EXPECT_EQ(AllTexts(), before);
    };
    main->mnuViewVars->trigger();
    vars->editingBox()->click();
    ClickRow(QStringLiteral("HL1"));
    ASSERT_EQ(attr->lblRefDes->text(), QStringLiteral("HL1"));
    ASSERT_GT(cards->grid()->rowCount(), 0);
    ClickEntry(QStringLiteral("01")); // HL1 belongs to 00 and 02 only
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("01"));
    ASSERT_EQ(Row(QStringLiteral("HL1")), nullptr);
    expectNothingShown();
}

} // namespace
