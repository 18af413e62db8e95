// The main window of the default size on a real (virtual) display, in the variant view and
// after four presses of "В&ыбор": the variants panel with its "-NN" caption whole, the record
// frame beside it and inside the window, the current variant on the toolbar only while the
// group document is edited, and a notice in the state label beside the selected designators.
// Pictures in <build>/test-artifacts/ for a person to look at.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/MainWindowLogic.h"
#include "session/AttributeEdits.h"
#include "ui/AttributePanel.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QHeaderView>

#include <gtest/gtest.h>

using namespace zk;
using zk::test::Settle;
using zk::test::WaitForQueued;

namespace {

void Save(QWidget* widget, const char* name)
{
    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(widget->grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/") + QLatin1String(name))) << name;
}

// `w`'s rectangle in the coordinates of `in`.
QRect RectIn(const QWidget* w, const QWidget* in) { return {w->mapTo(in, QPoint(0, 0)), w->size()}; }

// The classic default size, 13776.6 by 8700 twips outer: the smallest a window with no place
// of its own opens at.
void ResizeToDefault(QWidget* main)
{
    const QSize frame = main->frameGeometry().size() - main->geometry().size();
    const QSize inner =
        QSize(TwipsToPixels(static_cast<int>(kDefaultFormWidth)), TwipsToPixels(static_cast<int>(kDefaultFormHeight)))
        - frame;
    main->resize(inner);
    // The window manager answers in its own time; the layouts follow.
    EXPECT_TRUE(Settle([&] { return main->size() == inner; }));
}

TEST(WindowInStepOnADisplay, VariantViewAndFourSelectionPresses)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    zk::test::ExampleProgram program(QStringLiteral("zk-window-in-step-gui-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ResizeToDefault(main);
    ASSERT_EQ(main->frameGeometry().width(), TwipsToPixels(static_cast<int>(kDefaultFormWidth)));
    auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
    ASSERT_NE(panels, nullptr);
    VariantsPanel* vars = panels->variantsPanel();
    QWidget* fraVars = vars->parentWidget();
    QWidget* fraRec = panels->recordRowsPanel()->parentWidget();
    QWidget* client = fraVars->parentWidget();
    QLineEdit* current = vars->currentVarBox();

    const auto expectInPlace = [&](const char* when) {
        SCOPED_TRACE(when);
        const QRect rec = fraRec->geometry();
        EXPECT_TRUE(fraRec->isVisible());
        EXPECT_LE(rec.right(), client->width() - 1) << "record frame right " << rec.right();
        EXPECT_GT(rec.left(), fraVars->geometry().right());
        // The caption "-NN" is whole inside the panel, left of the record frame.
        const QRect caption = RectIn(vars->varLabel(), client);
        EXPECT_LE(vars->varLabel()->fontMetrics().horizontalAdvance(vars->varLabel()->text()),
                  vars->varLabel()->contentsRect().width());
        EXPECT_LE(caption.right(), fraVars->geometry().right());
        EXPECT_LT(caption.right(), rec.left());
        // The columns fit the list: no scrolling sideways.
        EXPECT_LE(vars->list()->header()->length(), vars->list()->viewport()->width());
    };

    main->mnuViewVars->trigger();
    QTreeWidgetItem* c12 = main->RowByKey(QStringLiteral("kC12"));
    ASSERT_NE(c12, nullptr);
    main->lvComp->scrollToItem(c12);
    const QRect r = main->lvComp->visualItemRect(c12);
    QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
    vars->editingBox()->click();
    EXPECT_TRUE(Settle([&] { return vars->varLabel()->text() == QStringLiteral("-00"); }));
    ASSERT_EQ(vars->varLabel()->text(), QStringLiteral("-00"));
    EXPECT_TRUE(current->isVisible());
    EXPECT_FALSE(current->hasSelectedText());
    expectInPlace("variant view");
    Save(main, "window-variant-view.png");

    const int width = fraVars->width();
    for (int press = 1; press <= 4; ++press) {
        vars->selectionButton()->click();
        EXPECT_TRUE(WaitForQueued()); // a change of width, which must not come, would have by then
        EXPECT_EQ(fraVars->width(), width) << "press " << press;
    }
    expectInPlace("four presses of В&ыбор");
    EXPECT_TRUE(current->isVisible());
    EXPECT_FALSE(current->hasSelectedText());
    Save(main, "window-after-four-selection-presses.png");

    // In selection mode with 01 current, K2 (in 02 only) clicked: the state label says why its
    // boxes take no edit, whole, beside the selected designators and not over them.
    vars->selectionButton()->click();
    QTreeWidgetItem* entry01 = vars->list()->topLevelItem(1);
    ASSERT_EQ(entry01->text(0), QStringLiteral("01"));
    const QRect e = vars->list()->visualItemRect(entry01);
    QTest::mouseClick(vars->list()->viewport(), Qt::LeftButton, {},
                      QPoint(e.left() + vars->list()->columnWidth(0) + 5, e.center().y()));
    QTreeWidgetItem* k2 = main->RowByKey(QStringLiteral("kK2"));
    ASSERT_NE(k2, nullptr);
    main->lvComp->scrollToItem(k2);
    const QRect k = main->lvComp->visualItemRect(k2);
    QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {},
                      QPoint(k.left() + main->lvComp->columnWidth(0) + 10, k.center().y()));
    QLabel* state = main->lblState;
    EXPECT_TRUE(Settle([&] { return state->text() == QStringLiteral("K2 вне исполнения 01"); }));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(state->text(), QStringLiteral("K2 вне исполнения 01"));
    EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()), state->contentsRect().width());
    EXPECT_FALSE(state->geometry().intersects(main->lblRefDesSel->geometry()));
    EXPECT_LE(state->geometry().right(), client->width() - 1);
    EXPECT_EQ(main->lblRefDesSel->text(), QStringLiteral("K2"));
    Save(main, "window-state-notice.png");
    vars->selectionButton()->click();

    vars->editingBox()->click();
    EXPECT_TRUE(Settle([&] { return !current->isVisible() && !state->isVisible(); }));
    EXPECT_FALSE(current->isVisible());
    EXPECT_FALSE(state->isVisible());
    Save(main, "window-editing-off.png");
}

// At the default size with the variants panel hidden (Ctrl+G) the state notice is read
// whole: after a group edit of every row that left one component out, and for the other
// notices of the label; the selected designators give way.
TEST(WindowInStepOnADisplay, TheNoticeIsWholeWithThePanelHidden)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    zk::test::ExampleProgram program(QStringLiteral("zk-window-notice-gui-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ResizeToDefault(main);
    auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
    ASSERT_NE(panels, nullptr);
    VariantsPanel* vars = panels->variantsPanel();
    AttributePanel* attr = panels->attributePanel();
    QWidget* client = vars->parentWidget()->parentWidget();

    main->mnuViewVars->trigger();
    vars->editingBox()->click();
    vars->selectionButton()->click(); // every component listed, ticked for 00 or not
    EXPECT_TRUE(Settle([&] { return main->panels().CurrentVarNumber().first == QStringLiteral("00"); }));
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("00"));
    QTreeWidgetItem* c1 = main->RowByKey(QStringLiteral("kC1"));
    ASSERT_NE(c1, nullptr);
    const QRect r = main->lvComp->visualItemRect(c1);
    QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
    main->lvComp->selectAll();
    EXPECT_TRUE(Settle([&] { return main->SelectedRowsInListOrder().size() > 100; }));
    ASSERT_GT(main->SelectedRowsInListOrder().size(), 100);
    QLineEdit* addit = attr->box(AttrBox::Addit);
    ASSERT_TRUE(addit->isEnabled());
    addit->setText(QStringLiteral("-В"));
    QTest::keyClick(addit, Qt::Key_Return);
    QLabel* state = main->lblState;
    EXPECT_TRUE(Settle([&] { return state->text().startsWith(QStringLiteral("Пропущено ")); }));
    ASSERT_TRUE(state->text().startsWith(QStringLiteral("Пропущено "))) << state->text().toStdString();
    ASSERT_TRUE(state->text().endsWith(QStringLiteral(" вне исполнения 00"))) << state->text().toStdString();
    QTest::keyClick(main, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Settle([&] { return !main->mnuViewVars->isChecked() && !vars->parentWidget()->isVisible(); }));
    ASSERT_FALSE(main->mnuViewVars->isChecked());
    ASSERT_FALSE(vars->parentWidget()->isVisible());

    const auto expectWhole = [&](const char* picture) {
        SCOPED_TRACE(state->text().toStdString());
        EXPECT_TRUE(state->isVisible());
        EXPECT_LE(state->fontMetrics().horizontalAdvance(state->text()), state->contentsRect().width());
        EXPECT_GE(state->x(), 0);
        EXPECT_LE(state->geometry().right(), client->width() - 1);
        EXPECT_FALSE(state->geometry().intersects(main->lblRefDesSel->geometry()));
        EXPECT_GT(main->lblRefDesSel->width(), 0);
        if (picture)
            Save(main, picture);
    };
    expectWhole("window-notice-panel-hidden.png");
    main->ShowStateNotice(QStringLiteral("Укажите исполнение"));
    EXPECT_TRUE(Settle([&] { return state->text() == QStringLiteral("Укажите исполнение"); }));
    expectWhole(nullptr);
    // Only the text's width is tried here: the toolbar still names 00, so no picture of it.
    main->ShowStateNotice(QStringLiteral("Исполнение 03 не активно"));
    EXPECT_TRUE(Settle([&] { return state->text() == QStringLiteral("Исполнение 03 не активно"); }));
    expectWhole(nullptr);
}

} // namespace
