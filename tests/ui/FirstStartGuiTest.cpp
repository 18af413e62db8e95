// A new user's first start on a 1600 x 1000 screen: the window opens at a size that shows the
// panels and a useful list, and every caption, column head, code and value shown by the main
// window, the variants panel, the card grid and the Execute dialog is whole at the default
// sizes. Pictures in <build>/test-artifacts/ for a person to look at.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmExec.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

// A text is cut when its column is narrower than the width Qt's own drawing asks for it (text,
// margins, icon, check box), heads included.
QString Cut(const QString& text, int room) { return QStringLiteral("\"%1\" in %2 px").arg(text).arg(room); }

// Every head and cell text of the shown columns that does not fit its column.
QStringList CutTexts(const QTreeWidget* list)
{
    QStringList cut;
    const QHeaderView* head = list->header();
    const QAbstractItemModel* model = list->model();
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        const int room = list->columnWidth(c);
        if (!head->isHidden() && head->sectionSizeHint(c) > room)
            cut << QStringLiteral("head ") + Cut(list->headerItem()->text(c), room);
        const int indent = c == head->logicalIndex(0) && list->rootIsDecorated() ? list->indentation() : 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, c);
            if (list->sizeHintForIndex(index).width() + indent > room)
                cut << Cut(index.data().toString(), room);
        }
    }
    return cut;
}

QStringList CutTexts(const QTableWidget* grid)
{
    QStringList cut;
    const QAbstractItemModel* model = grid->model();
    for (int c = 0; c < grid->columnCount(); ++c) {
        const int room = grid->columnWidth(c);
        if (grid->horizontalHeader()->sectionSizeHint(c) > room)
            cut << QStringLiteral("head ") + Cut(model->headerData(c, Qt::Horizontal).toString(), room);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->sizeHintForIndex(model->index(r, c)).width() > room)
                cut << Cut(model->index(r, c).data().toString(), room);
    }
    return cut;
}

QStringList CutTexts(const QListWidget* list)
{
    QStringList cut;
    const int room = list->viewport()->width();
    for (int r = 0; r < list->count(); ++r)
        if (list->sizeHintForIndex(list->model()->index(r, 0)).width() > room)
            cut << Cut(list->item(r)->text(), room);
    return cut;
}

void Save(QWidget* widget, const char* name)
{
    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(widget->grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/") + QLatin1String(name))) << name;
}

TEST(FirstStart, EveryTextIsWholeOnA1600By1000Screen)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1600, 1000));
    zk::test::ExampleProgram program(QStringLiteral("zk-first-start-test-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
    ASSERT_NE(panels, nullptr);

    // A size that shows the panels and a useful list.
    EXPECT_GE(main->width(), 1300);
    EXPECT_GE(main->height(), 800);
    const int rowHeight = main->lvComp->visualItemRect(main->lvComp->topLevelItem(0)).height();
    EXPECT_GE(main->lvComp->viewport()->height() / std::max(1, rowHeight), 20);
    EXPECT_TRUE(WaitForQueued()); // the layouts that follow the showing
    Save(main, "first-start-main-window.png");
    EXPECT_EQ(CutTexts(main->lvComp), QStringList());
    TitleBlockPanel* stamp = panels->titleBlockPanel();
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(CutTexts(stamp->lvStamp), QStringList());
    // The title block's values are in view without scrolling; the list's columns can be
    // widened by hand.
    EXPECT_LE(stamp->lvStamp->columnWidth(0) + stamp->lvStamp->columnWidth(1), stamp->lvStamp->viewport()->width());
    for (int c = 0; c < main->lvComp->columnCount(); ++c)
        EXPECT_EQ(main->lvComp->header()->sectionResizeMode(c), QHeaderView::Interactive) << c;

    // The variants panel.
    main->mnuViewVars->trigger();
    VariantsPanel* vars = panels->variantsPanel();
    ASSERT_NE(vars, nullptr);
    EXPECT_TRUE(Settle([&] { return vars->isVisible(); }));
    EXPECT_GT(vars->list()->topLevelItemCount(), 1);
    vars->SetEditing(true);
    vars->EntryClick(2); // the card grid fills the current variant's card
    EXPECT_TRUE(WaitForQueued());
    Save(main, "first-start-variants.png");
    EXPECT_EQ(CutTexts(vars->list()), QStringList());

    // The Execute dialog with the variants and their literas.
    main->mnuFileExec_Click();
    frmExec* exec = nullptr;
    EXPECT_TRUE(WaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmExec*>(w); e && e->isVisible())
                exec = e;
        return exec != nullptr;
    }));
    ASSERT_NE(exec, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(exec));
    Save(exec, "first-start-execute.png");
    EXPECT_GT(exec->lbVars->count(), 1);
    EXPECT_EQ(CutTexts(exec->lbVars), QStringList());
    exec->cmdCancel->click();

    // The card grid of the first component.
    main->mnuViewVars->trigger();
    main->mnuViewCard->trigger();
    ASSERT_TRUE(panels->CardMode());
    QTreeWidgetItem* first = main->lvComp->topLevelItem(0);
    main->lvComp->setCurrentItem(first);
    first->setSelected(true);
    CardGridPanel* cards = panels->cardPanel();
    cards->ChooseCard(1);
    EXPECT_TRUE(Settle([&] { return cards->grid()->rowCount() > 0; }));
    Save(main, "first-start-card-grid.png");
    EXPECT_GT(cards->grid()->rowCount(), 0);
    EXPECT_EQ(CutTexts(cards->grid()), QStringList());
    EXPECT_EQ(CutTexts(main->lvComp), QStringList());
}

} // namespace
