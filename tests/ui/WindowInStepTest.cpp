// The main window on the example design, offscreen, through a session of variant actions and
// mouse clicks: after each action the list's selected row, the designator labels, the
// attribute panel and the card grid show one and the same component, Enter writes exactly
// that component, and the panels keep their widths with the record frame inside the window.
#include "ExampleWindow.h"

#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/AttributeEdits.h"
#include "session/CardGridLogic.h"
#include "session/EditReach.h"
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
#include <QHeaderView>
#include <QImage>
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

// ---- the variant the window names is the variant an edit writes ----

// What the documents print of a component's additional information in each variant, the
// text of no variant first.
QStringList AdditReadings(const clsAttrComp& c)
{
    QStringList r;
    for (const char* v : {"", "00", "01", "02", "03", "04"})
        r << c.TextsForVariant(QString::fromLatin1(v)).addit;
    return r;
}

// The schematic values of a component's card in each card row, row 0 (no variant) first.
QList<CardTexts> CardRows(const clsAttrComp& c)
{
    QList<CardTexts> rows;
    for (int i = 0; i <= 5; ++i)
        rows << c.GetSchPropsByIndexVN(i);
    return rows;
}

struct VariantStep {
    const char* name;
    std::function<void()> act;
    const char* named; // the entry the window names afterwards ("": none)
    bool editing;
    bool selection;
    bool cardMode = false;
};

class WindowVariantState : public WindowInStep {
protected:
    // The toolbar indicator, the caption, the selected entry and the ticks of the component
    // list name one variant, and it is the one the window edits when it is current.
    void ExpectOneVariantNamed(const VariantStep& step)
    {
        const QString named = QString::fromLatin1(step.named);
        EXPECT_EQ(vars->editing(), step.editing);
        EXPECT_EQ(vars->selectionMode(), step.selection);
        EXPECT_EQ(main->panels().CardMode(), step.cardMode);
        const VariantEntry* selected = vars->variants().selectedEntry();
        EXPECT_EQ(selected ? selected->number : QString(), named);
        const QList<QTreeWidgetItem*> onScreen = vars->list()->selectedItems();
        EXPECT_EQ(onScreen.size(), named.isEmpty() ? 0 : 1);
        if (onScreen.size() == 1) {
            EXPECT_EQ(onScreen.front()->text(0), named);
        }
        EXPECT_EQ(vars->varLabel()->text(), named.isEmpty() ? QString() : u'-' + named);
        EXPECT_EQ(vars->currentVarBox()->text(),
                  named.isEmpty() ? QString() : QStringLiteral("Текущее исполнение — ") + named);
        EXPECT_EQ(vars->currentVarBox()->isVisibleTo(main->tbMain), step.editing);
        const QString current = main->panels().CurrentVarNumber().first;
        EXPECT_EQ(current, selected && selected->checked ? named : QString());
        EXPECT_EQ(vars->ListMode(), !step.editing ? 1 : step.selection ? 0 : 2);
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
            const clsAttrComp& comp = Comp(frmMain::RowTag(row));
            SCOPED_TRACE(row->text(0).toStdString());
            // Check boxes only in selection mode, ticked for the components of the variant.
            EXPECT_EQ(row->data(0, Qt::CheckStateRole).isValid(), step.selection);
            if (step.selection) {
                EXPECT_EQ(row->checkState(0) == Qt::Checked, !named.isEmpty() && comp.InVariant(named));
            }
            // The list of one variant holds its components only.
            if (step.editing && !step.selection) {
                EXPECT_TRUE(comp.arrVarNums().contains(named));
            }
        }
    }

    // Enter on the unchanged box and a value typed into "Доб. инф." change nothing but the
    // variant the window edits, of the shown component: with the group document edited the
    // current variant's segment, otherwise every variant of the component; the other texts
    // stay byte for byte. A box that is off changes nothing.
    void ExpectEditsGoWhereNamed(int n)
    {
        const QList<QTreeWidgetItem*> rows = main->SelectedRowsInListOrder();
        if (rows.isEmpty()) {
            // An empty list (a variant without components): no component, nothing to edit.
            EXPECT_EQ(main->lvComp->topLevelItemCount(), 0);
            EXPECT_EQ(attr->shownIndex(), -1);
            return;
        }
        ASSERT_EQ(rows.size(), 1);
        const int index = frmMain::RowTag(rows.front());
        QLineEdit* box = attr->box(AttrBox::Addit);
        const QString current = main->panels().CurrentVarNumber().first;
        const bool enabled = box->isEnabled();
        // A component the edit may not reach takes none, and the state label says why.
        const EditReach reach = EditReachOf(main->panels(), Comp(index));
        if (reach != EditReach::Reached) {
            EXPECT_FALSE(enabled) << "an edit would go to the text of every variant, or put part of "
                                  << Comp(index).aRefDes().toStdString() << " into " << current.toStdString();
            EXPECT_TRUE(main->lblState->isVisible());
            // With no variant current it names the entry the toolbar names, which is not active.
            const VariantEntry* named = vars->variants().selectedEntry();
            EXPECT_EQ(main->lblState->text(),
                      reach == EditReach::OutsideVariant
                          ? Comp(index).aRefDes() + QStringLiteral(" вне исполнения ") + current
                      : named ? QStringLiteral("Исполнение ") + named->number + QStringLiteral(" не активно")
                              : QStringLiteral("Укажите исполнение"));
        } else {
            EXPECT_FALSE(main->lblState->isVisible()) << main->lblState->text().toStdString();
        }
        // The shown text is what the edited variant prints: Enter on it changes no text.
        const QList<QStringList> before = AllTexts();
        if (enabled && (!vars->editing() || rows.front()->checkState(0) == Qt::Checked || vars->ListMode() == 2)) {
            EXPECT_EQ(AttributeEdits::FromBox(box->text()), Comp(index).TextsForVariant(current).addit);
        }
        QTest::keyClick(box, Qt::Key_Return);
        const QList<QStringList> unchanged = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i) {
            EXPECT_EQ(unchanged[i], before[i])
                << "Enter on the unchanged box of " << Comp(index).aRefDes().toStdString() << " changed "
                << Comp(int(i)).aRefDes().toStdString();
        }

        const QStringList readings = AdditReadings(Comp(index));
        const QString typed = QStringLiteral("-%1 В").arg(n);
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < unchanged.size(); ++i) {
            QStringList expected = unchanged[i];
            if (i == index)
                expected[4] = after[i][4]; // the additional information, compared below
            EXPECT_EQ(after[i], expected) << Comp(int(i)).aRefDes().toStdString();
        }
        const QStringList now = AdditReadings(Comp(index));
        if (!enabled) {
            EXPECT_EQ(after[index], unchanged[index]);
            return;
        }
        static const QStringList variants{"", "00", "01", "02", "03", "04"};
        if (vars->editing()) {
            // Each variant's reading; the text of no variant is the first variant's.
            for (qsizetype v = 1; v < variants.size(); ++v) {
                EXPECT_EQ(now[v], variants[v] == current ? typed : readings[v])
                    << "variant " << variants[v].toStdString() << " of " << Comp(index).aRefDes().toStdString();
            }
        } else {
            QStringList own = Comp(index).StrVarNums().split(QStringLiteral(", "), Qt::SkipEmptyParts);
            if (own.isEmpty() || Comp(index).ConstantData)
                own = QStringList{QString()};
            for (const QString& v : own) {
                EXPECT_EQ(now[variants.indexOf(v)], typed) << "variant " << v.toStdString();
            }
        }
    }

    // A value typed into the card grid goes to the current variant's card row of the shown
    // component (row 0 without a group document), and nowhere while no variant is current.
    void ExpectGridEditGoesWhereNamed(int n)
    {
        const int index = frmMain::RowTag(main->SelectedRowsInListOrder().value(0));
        if (cards->grid()->rowCount() == 0)
            return;
        const QList<QStringList> before = AllTexts();
        const QList<CardTexts> rowsBefore = CardRows(Comp(index));
        const QString value = QString::number(n);
        cards->grid()->setCurrentCell(0, 2);
        cards->PropEdit(value);
        cards->EditKey(Qt::Key_Return);
        if (EditReachOf(main->panels(), Comp(index)) != EditReach::Reached) {
            EXPECT_FALSE(cards->grid()->item(0, 2)->flags() & Qt::ItemIsEnabled);
            EXPECT_FALSE(cards->editor()->isVisible());
            EXPECT_EQ(AllTexts(), before);
            return;
        }
        const int row = main->panels().CurrentVarNumber().second;
        const QList<CardTexts> rowsAfter = CardRows(Comp(index));
        for (int r = 0; r < rowsAfter.size(); ++r) {
            if (r == row) {
                EXPECT_EQ(rowsAfter[r][0], value);
            } else if (row > 0) {
                EXPECT_EQ(rowsAfter[r], rowsBefore[r]) << "card row " << r;
            }
        }
    }
};

TEST_F(WindowVariantState, EveryVariantActionNamesTheVariantThatIsEdited)
{
    main->mnuViewVars->trigger();
    ClickRow(QStringLiteral("C12"));
    vars->editingBox()->click();
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("00"));
    const auto press = [&] { vars->selectionButton()->click(); };
    const auto refresh = [&] { main->mnuViewRefresh_Click(); };
    const auto cardMode = [&] { main->mnuViewCard->trigger(); };
    const std::vector<VariantStep> steps = {
        {"refresh", refresh, "00", true, false},
        {"entry click 02", [&] { ClickEntry(QStringLiteral("02")); }, "02", true, false},
        {"В&ыбор", press, "02", true, true},
        {"refresh in selection mode", refresh, "02", true, true},
        {"write-back", [&] { main->mnuFileUnload_Click(); }, "02", true, true},
        {"entry click on the spare 03", [&] { ClickEntry(QStringLiteral("03")); }, "03", true, true},
        // Some entry is ticked, one is selected: the card set has a variant to be filled for.
        {"card mode on, spare selected", cardMode, "03", true, true, true},
        {"card mode off, spare selected", cardMode, "03", true, true},
        {"view on", [&] { main->mnuViewVars->trigger(); }, "03", true, true},
        {"tick 03", [&] { TickEntry(QStringLiteral("03"), true); }, "03", true, true},
        // Emptied, 03 is no longer active: unticked, it stays the chosen entry.
        {"Вс&е из исполнения", [&] { Command("Вс&е из исполнения"); }, "03", true, true},
        {"untick 03", [&] { TickEntry(QStringLiteral("03"), false); }, "03", true, true},
        {"entry click 01", [&] { ClickEntry(QStringLiteral("01")); }, "01", true, true},
        {"editing off", [&] { vars->editingBox()->click(); }, "", false, false},
        {"В&ыбор from editing off", press, "00", true, true},
        {"click C12", [&] { ClickRow(QStringLiteral("C12")); }, "00", true, true},
        {"card mode on", cardMode, "00", true, true, true},
        {"card mode off", cardMode, "00", true, true},
        {"view on again", [&] { main->mnuViewVars->trigger(); }, "00", true, true},
        {"В&ыбор released", press, "00", true, false},
        {"entry click on the spare 03 again", [&] { ClickEntry(QStringLiteral("03")); }, "03", true, false},
        {"tick 03 again", [&] { TickEntry(QStringLiteral("03"), true); }, "03", true, true},
        // 03 is not in the design: the refresh leaves no variant current and the editing off.
        {"refresh without 03", refresh, "", false, false},
        {"editing on", [&] { vars->editingBox()->click(); }, "00", true, false},
    };
    int n = 0;
    for (const VariantStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        QApplication::processEvents();
        ExpectOneVariantNamed(step);
        if (std::string(step.name) == "В&ыбор from editing off") {
            // Pressed to put components into variants: the boxes keep their texts and take no edit.
            EXPECT_FALSE(attr->box(AttrBox::Title)->isEnabled());
            EXPECT_FALSE(attr->box(AttrBox::Title)->text().isEmpty());
            continue;
        }
        ExpectEditsGoWhereNamed(++n);
        if (step.cardMode)
            ExpectGridEditGoesWhereNamed(++n);
    }
}

// A deactivated variant is written into the design's variant list, and a refresh reads it
// back deactivated, whether its components' removal was written before or with it; until
// then the window counts it as unsaved.
TEST_F(WindowVariantState, ADeactivatedVariantStaysDeactivatedAfterWriteBackAndRefresh)
{
    for (const bool removalWrittenFirst : {false, true}) {
        SCOPED_TRACE(removalWrittenFirst ? "removal written first" : "removal written with it");
        if (!main->mnuViewVars->isChecked())
            main->mnuViewVars->trigger();
        if (!vars->editing())
            vars->editingBox()->click();
        if (!vars->selectionMode())
            vars->selectionButton()->click();
        // 03 activated with every component and written into the design.
        ClickEntry(QStringLiteral("03"));
        TickEntry(QStringLiteral("03"), true);
        main->mnuFileUnload_Click();
        main->mnuViewRefresh_Click();
        ASSERT_TRUE(vars->variants().ActiveNumbers().contains(QStringLiteral("03")));
        ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("03"));
        ASSERT_FALSE(main->AttrIsChanged());

        Command("Вс&е из исполнения");
        if (removalWrittenFirst) {
            // A variant no component uses is no longer active: the write-back of the removal
            // already leaves it out of the design's variant list.
            main->mnuFileUnload_Click();
            ASSERT_FALSE(main->AttrIsChanged());
        }
        TickEntry(QStringLiteral("03"), false);
        ASSERT_FALSE(vars->variants().TickedNumbers().contains(QStringLiteral("03")));
        if (!removalWrittenFirst) {
            EXPECT_TRUE(main->AttrIsChanged());
        }
        // Saved without a question in between, or asked about on closing.
        main->mnuFileUnload_Click();
        EXPECT_FALSE(main->AttrIsChanged());
        main->mnuViewRefresh_Click();
        EXPECT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02"}));
        EXPECT_FALSE(vars->variants().TickedNumbers().contains(QStringLiteral("03")));
        for (const auto& comp : main->session().model().garrComps) {
            EXPECT_FALSE(comp->arrVarNums().contains(QStringLiteral("03"))) << comp->aRefDes().toStdString();
        }
    }
}

// The variant controls as the window's design has them: the variant list starts at its first
// entry after a load, the component list has check boxes only in selection mode whatever
// the "Для исполнений" choice, card mode asks for a variant only when some entry is ticked
// and none is selected, and the value box has a white ground only for designator letters
// that take a value.
TEST_F(WindowVariantState, TheVariantControlsKeepTheirRules)
{
    main->mnuViewVars->trigger();
    QTreeWidget* list = vars->list();
    // Room for two entries of the four: the list scrolls.
    list->setFixedHeight(list->header()->height() + 2 * list->visualItemRect(list->topLevelItem(0)).height());
    QApplication::processEvents();
    main->mnuViewRefresh_Click();
    QApplication::processEvents();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->itemAt(2, 2), list->topLevelItem(0));

    vars->editingBox()->click();
    ClickEntry(QStringLiteral("01"));
    for (const bool current : {true, false}) {
        vars->SetForVarsCurrent(current);
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
            EXPECT_FALSE(main->lvComp->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid())
                << main->lvComp->topLevelItem(i)->text(0).toStdString();
        }
    }

    // Ticked entries and none selected: refused with the warning; an entry selected: on.
    vars->editingBox()->click();
    ASSERT_EQ(vars->variants().selectedEntry(), nullptr);
    program.prompter.clear();
    main->mnuViewCard->trigger();
    EXPECT_FALSE(main->panels().CardMode());
    EXPECT_EQ(program.prompter.texts(), QStringList{"Укажите исполнение, для которого будет заполняться КРР."});

    const QColor face = attr->palette().color(QPalette::Active, QPalette::Button);
    ASSERT_NE(face, QColor(Qt::white));
    const struct {
        const char* refDes;
        QColor ground;
    } grounds[] = {{"C12", Qt::white}, {"VD3", face}, {"R1", Qt::white}, {"DD2", face}};
    for (const auto& g : grounds) {
        SCOPED_TRACE(g.refDes);
        ClickRow(QString::fromLatin1(g.refDes));
        QLineEdit* box = attr->box(AttrBox::Value);
        const QImage shown = box->grab().toImage();
        EXPECT_EQ(shown.pixelColor(shown.width() - 6, shown.height() / 2), g.ground);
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

// ---- an edit reaches the component shown, and only the members of the current variant ----

class EditReachInWindow : public WindowInStep {
protected:
    // Group editing in selection mode with `variant` current.
    void SelectionModeIn(const QString& variant)
    {
        main->mnuViewVars->trigger();
        vars->editingBox()->click();
        vars->selectionButton()->click();
        ClickEntry(variant);
        ASSERT_TRUE(vars->selectionMode());
        ASSERT_EQ(main->panels().CurrentVarNumber().first, variant);
    }

    QStringList SelectedRefDes() const
    {
        QStringList refDes;
        for (const QTreeWidgetItem* r : main->SelectedRowsInListOrder())
            refDes << r->text(0);
        return refDes;
    }
};

// A tick of a row's check box, by the mouse or by the space key on a row the keyboard made
// current without selecting it, makes that row the one selected and shown: the value typed
// next goes to the ticked component in the current variant, and to no other.
TEST_F(EditReachInWindow, ATickedRowIsTheOneTheNextEditReaches)
{
    SelectionModeIn(QStringLiteral("01"));
    const QString k2 = QStringLiteral("K2"); // in 02 only
    const struct {
        const char* name;
        std::function<void()> tick;
    } ticks[] = {
        {"mouse on the check box", [&] { ClickCheckBox(k2); }},
        {"space on the current row",
         [&] {
             // The name of the row above K2 clicked, then Ctrl+Down: K2 is current, not
             // selected, and the current cell is its name, not its check box.
             QTreeWidget* list = main->lvComp;
             ClickRow(list->topLevelItem(list->indexOfTopLevelItem(Row(k2)) - 1)->text(0));
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
             ASSERT_EQ(list->currentItem(), Row(k2));
             ASSERT_FALSE(Row(k2)->isSelected());
             QTest::keyClick(list, Qt::Key_Space);
             QApplication::processEvents();
         }},
    };
    int n = 70;
    for (const auto& t : ticks) {
        SCOPED_TRACE(t.name);
        // K2 out of the variant again, and C1 the one selected.
        if (Row(k2)->checkState(0) == Qt::Checked)
            ClickCheckBox(k2);
        ClickRow(QStringLiteral("C1"));
        ASSERT_EQ(SelectedRefDes(), QStringList{"C1"});
        ASSERT_FALSE(Comp(frmMain::RowTag(Row(k2))).InVariant(QStringLiteral("01")));
        t.tick();
        ASSERT_EQ(Row(k2)->checkState(0), Qt::Checked);
        EXPECT_TRUE(Comp(frmMain::RowTag(Row(k2))).InVariant(QStringLiteral("01")));
        EXPECT_EQ(SelectedRefDes(), QStringList{k2});
        ExpectOneComponentShown();
        EXPECT_FALSE(main->lblState->isVisible()) << main->lblState->text().toStdString();

        const int index = frmMain::RowTag(Row(k2));
        const QList<QStringList> before = AllTexts();
        const QList<QStringList> memberships = Memberships();
        const QString typed = QStringLiteral("-%1 В").arg(++n);
        QLineEdit* box = attr->box(AttrBox::Addit);
        ASSERT_TRUE(box->isEnabled());
        box->setText(typed);
        QTest::keyClick(box, Qt::Key_Return);
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i)
            if (i != index) {
                EXPECT_EQ(after[i], before[i]) << Comp(int(i)).aRefDes().toStdString();
            }
        EXPECT_EQ(Comp(index).TextsForVariant(QStringLiteral("01")).addit, typed);
        EXPECT_EQ(Memberships(), memberships);
    }
}

// Members and non-members of the current variant selected together, a value given by each
// path (typed and Enter, chosen from the drop-down, typed into the card grid): the members
// get it in the current variant, the others keep every text and card value, no component's
// membership changes, and the state label says how many were left out. A component outside
// the variant shown alone takes no edit, its card cells are greyed, and the label says why.
TEST_F(EditReachInWindow, AGroupEditReachesTheSelectedMembersOnly)
{
    const QString current = QStringLiteral("01");
    SelectionModeIn(current);
    // L2 and L3 are in 01, K2 and HL1 are not; L2 has a card form and is clicked last, so it
    // is the one shown.
    const QStringList members{"L2", "L3"};
    const QStringList others{"K2", "HL1"};
    const auto selectAll = [&] {
        ClickRow(QStringLiteral("L3"));
        for (const char* refDes : {"K2", "HL1", "L2"})
            ClickRow(QString::fromLatin1(refDes), Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(SelectedRefDes().size(), 4);
        ASSERT_EQ(attr->lblRefDes->text(), QStringLiteral("L2"));
    };
    const struct {
        const char* name;
        bool cardMode;
        std::function<void(const QString&)> give;
        // What a member reads afterwards in the current variant.
        std::function<QString(const clsAttrComp&)> read;
    } paths[] = {
        // First, while L2 has the name its card form belongs to: the other paths change its name.
        {"card value", true,
         [&](const QString& v) {
             ASSERT_GT(cards->grid()->rowCount(), 0);
             cards->grid()->setCurrentCell(0, 2);
             cards->PropEdit(v);
             cards->EditKey(Qt::Key_Return);
         },
         [&](const clsAttrComp& c) { return c.GetSchPropsByIndexVN(main->panels().CurrentVarNumber().second)[0]; }},
        {"typed and Enter", false,
         [&](const QString& v) {
             QLineEdit* box = attr->box(AttrBox::Addit);
             ASSERT_TRUE(box->isEnabled());
             box->setText(v);
             QTest::keyClick(box, Qt::Key_Return);
         },
         [&](const clsAttrComp& c) { return c.TextsForVariant(current).addit; }},
        {"drop-down choice", false, [&](const QString& v) { attr->PopupMenuClick(AttrBox::Addit, false, v); },
         [&](const clsAttrComp& c) { return c.TextsForVariant(current).addit; }},
    };
    int n = 0;
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        if (main->panels().CardMode() != path.cardMode)
            main->mnuViewCard->trigger();
        ASSERT_EQ(main->panels().CardMode(), path.cardMode);
        ASSERT_EQ(main->panels().CurrentVarNumber().first, current);
        selectAll();
        EXPECT_FALSE(main->lblState->isVisible()) << main->lblState->text().toStdString();
        const QList<QStringList> before = AllTexts();
        const QList<QStringList> memberships = Memberships();
        const QString value = QStringLiteral("-%1 В").arg(++n);
        path.give(value);
        QApplication::processEvents();
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i) {
            const clsAttrComp& c = Comp(int(i));
            SCOPED_TRACE(c.aRefDes().toStdString());
            if (members.contains(c.aRefDes())) {
                EXPECT_EQ(path.read(c), value);
            } else {
                EXPECT_EQ(after[i], before[i]);
            }
        }
        EXPECT_EQ(Memberships(), memberships);
        EXPECT_TRUE(main->lblState->isVisible());
        EXPECT_EQ(main->lblState->text(), QStringLiteral("Пропущено 2 вне исполнения 01"));

        // HL1 alone: it takes no edit, and the label says why.
        ClickRow(QStringLiteral("HL1"));
        EXPECT_EQ(main->lblState->text(), QStringLiteral("HL1 вне исполнения 01"));
        EXPECT_TRUE(main->lblState->isVisible());
        EXPECT_FALSE(attr->box(AttrBox::Addit)->isEnabled());
        if (path.cardMode) {
            ASSERT_GT(cards->grid()->rowCount(), 0);
            EXPECT_FALSE(cards->grid()->item(0, 2)->flags() & Qt::ItemIsEnabled);
            const QList<QStringList> untouched = AllTexts();
            cards->grid()->setCurrentCell(0, 2);
            cards->PropEdit(QStringLiteral("7"));
            EXPECT_FALSE(cards->editor()->isVisible());
            cards->EditKey(Qt::Key_Return);
            EXPECT_EQ(AllTexts(), untouched);
        }
        // A member shown: no notice.
        ClickRow(QStringLiteral("L3"));
        EXPECT_FALSE(main->lblState->isVisible()) << main->lblState->text().toStdString();
    }
}

// The variant deactivated with the group document still edited: no variant is current, the
// boxes take no edit, and the state label says that the entry the toolbar names is not
// active, in the ready window; a variant chosen again takes the notice away. (Emptied by
// "Вс&е из исполнения", the variant is no longer active.)
TEST_F(EditReachInWindow, NoVariantCurrentAsksForOne)
{
    SelectionModeIn(QStringLiteral("00"));
    ClickEntry(QStringLiteral("03"));
    TickEntry(QStringLiteral("03"), true);
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("03"));
    Command("Вс&е из исполнения");
    ClickRow(QStringLiteral("C1"));
    QApplication::processEvents();
    ASSERT_TRUE(vars->editing());
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QString());
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("C1"));
    EXPECT_FALSE(attr->box(AttrBox::Title)->isEnabled());
    EXPECT_TRUE(main->lblState->isVisible());
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Исполнение 03 не активно"));
    // It stands beside the selected designators, not over them.
    EXPECT_FALSE(main->lblState->geometry().intersects(main->lblRefDesSel->geometry()));
    EXPECT_FALSE(main->lblRefDesSel->text().isEmpty());
    // Busy, the label is the operation's; ready again, the notice is back.
    main->SetMainFormReady(false);
    EXPECT_NE(main->lblState->text(), QStringLiteral("Исполнение 03 не активно"));
    main->SetMainFormReady(true);
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Исполнение 03 не активно"));
    EXPECT_TRUE(main->lblState->isVisible());
    ClickEntry(QStringLiteral("00"));
    QApplication::processEvents();
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("C1"));
    EXPECT_TRUE(attr->box(AttrBox::Title)->isEnabled());
    EXPECT_FALSE(main->lblState->isVisible()) << main->lblState->text().toStdString();
}

// Every notice of the state label is read whole, with the variants panel hidden or shown, in
// card mode or not, from the smallest window to a wide one: the label is as wide as its text
// with its own font, stands inside the window and beside the designators, which give way
// (shortened, never cut) where the strip has no room for both.
TEST_F(EditReachInWindow, EveryNoticeIsReadWhole)
{
    const QStringList notices{
        EditLeftOutText(1, QStringLiteral("00")),
        EditLeftOutText(148, QStringLiteral("00")),
        EditLockedText(EditReach::OutsideVariant, QStringLiteral("K2"), QStringLiteral("01")),
        EditLockedText(EditReach::OutsideVariant, QStringLiteral("XS12"), QStringLiteral("00.01")),
        EditLockedText(EditReach::NoVariant, QStringLiteral("K2"), QString()),
        EditLockedText(EditReach::NoVariant, QStringLiteral("K2"), QString(), QStringLiteral("03"))};
    SelectionModeIn(QStringLiteral("00")); // card mode fills the cards of a chosen variant
    main->lvComp->selectAll();             // the designators' label as long as it gets
    QApplication::processEvents();
    const QString designators = main->lblRefDesSel->toolTip();
    ASSERT_GT(main->lblRefDesSel->fontMetrics().horizontalAdvance(designators), 200);
    const QSize opened = main->size();
    const QSize smallest = main->minimumSize();
    const QList<int> widths{smallest.width(), (smallest.width() + opened.width()) / 2, opened.width(),
                            opened.width() * 3 / 2};
    const QWidget* client = main->lblState->parentWidget();
    // Card mode hides the variants panel.
    const struct {
        bool panelShown, cardMode;
    } views[] = {{false, false}, {true, false}, {false, true}};
    for (const auto [panelShown, cardMode] : views) {
        {
            if (main->panels().CardMode())
                main->mnuViewCard->trigger();
            if (main->mnuViewVars->isChecked() != panelShown)
                main->mnuViewVars->trigger();
            if (cardMode)
                main->mnuViewCard->trigger();
            ASSERT_EQ(main->panels().CardMode(), cardMode);
            ASSERT_EQ(main->mnuViewVars->isChecked(), panelShown);
            for (const int width : widths) {
                main->resize(width, opened.height());
                QApplication::processEvents();
                for (const QString& notice : notices) {
                    SCOPED_TRACE(testing::Message() << "panel " << panelShown << ", card mode " << cardMode
                                                    << ", width " << width << ": " << notice.toStdString());
                    main->ShowStateNotice(notice);
                    const QLabel* label = main->lblState;
                    EXPECT_TRUE(label->isVisible());
                    EXPECT_EQ(label->text(), notice);
                    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(notice));
                    EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height());
                    EXPECT_TRUE(client->rect().contains(label->geometry()))
                        << label->geometry().x() << "+" << label->geometry().width() << " in " << client->width();
                    const QLabel* strip = main->lblRefDesSel;
                    if (strip->width() > 0) {
                        EXPECT_FALSE(label->geometry().intersects(strip->geometry()));
                        EXPECT_LE(strip->fontMetrics().horizontalAdvance(strip->text()), strip->contentsRect().width());
                        EXPECT_TRUE(strip->text() == designators || strip->text().endsWith(QChar(0x2026))
                                    || strip->text().isEmpty())
                            << strip->text().toStdString();
                    }
                }
            }
            // At the size it opened with the notice leaves the designators most of their strip.
            main->resize(opened);
            QApplication::processEvents();
            main->ShowStateNotice(notices.at(1));
            EXPECT_GT(main->lblRefDesSel->width(), 0);
            main->ShowStateNotice(QString());
            EXPECT_FALSE(main->lblState->isVisible());
        }
    }
}

// An entry chosen but not ticked (not active) is named by the toolbar; the state label says
// that this entry is not active instead of asking for one.
TEST_F(EditReachInWindow, AnInactiveEntryIsNamedByTheNoticeAsByTheToolbar)
{
    SelectionModeIn(QStringLiteral("00"));
    ClickEntry(QStringLiteral("03"));
    ASSERT_FALSE(vars->variants().entries().at(size_t(EntryOf(QStringLiteral("03")))).checked);
    ClickRow(QStringLiteral("C2"));
    ClickRow(QStringLiteral("C1"));
    EXPECT_EQ(vars->currentVarBox()->text(), QStringLiteral("Текущее исполнение — 03"));
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Исполнение 03 не активно"));
    EXPECT_TRUE(main->lblState->isVisible());
    EXPECT_FALSE(attr->box(AttrBox::Title)->isEnabled());
}

// "Вс&е из исполнения" empties the spare variant just activated: it is no longer active, and
// the window says so as the Execute dialog's list and the documents do: its entry unticked,
// named by the toolbar and the notice as the entry that is not active. "В&се в исполнение"
// makes it active again.
TEST_F(EditReachInWindow, AVariantEmptiedIsNoLongerTicked)
{
    SelectionModeIn(QStringLiteral("00"));
    ClickEntry(QStringLiteral("03"));
    TickEntry(QStringLiteral("03"), true);
    ASSERT_EQ(main->panels().ActiveNumbers(), (QStringList{"00", "01", "02", "03"}));
    Command("Вс&е из исполнения");
    const auto entry = [&] { return vars->variants().entries().at(size_t(EntryOf(QStringLiteral("03")))); };
    EXPECT_FALSE(entry().checked);
    EXPECT_FALSE(entry().bold);
    EXPECT_EQ(main->panels().ActiveNumbers(), (QStringList{"00", "01", "02"}));
    EXPECT_EQ(vars->list()->topLevelItem(EntryOf(QStringLiteral("03")))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(main->panels().CurrentVarNumber().first, QString());
    EXPECT_EQ(vars->currentVarBox()->text(), QStringLiteral("Текущее исполнение — 03"));
    ClickRow(QStringLiteral("C1"));
    EXPECT_EQ(main->lblState->text(), QStringLiteral("Исполнение 03 не активно"));
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
        EXPECT_NE(main->lvComp->topLevelItem(i)->checkState(0), Qt::Checked) << i;
    Command("В&се в исполнение");
    EXPECT_TRUE(entry().checked);
    EXPECT_TRUE(entry().bold);
    EXPECT_EQ(main->panels().ActiveNumbers(), (QStringList{"00", "01", "02", "03"}));
    EXPECT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("03"));
}

} // namespace
