// The variants panel and the card grid on a real (virtual) display: a design with three
// variants, the group document being edited, then a component's working-mode card; both
// saved as pictures in <build>/test-artifacts/ for a person to look at.
#include "session/FakeDesignDoor.h"
#include "support/EventLoopWait.h"

#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "ui/CardGridPanel.h"
#include "session/ProgramContext.h"
#include "ui/ProgramPanels.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

// Wraps each non-null argument in a tag numbered by its position, <01> to <03>. A null argument
// adds nothing, while an empty one still adds an empty pair. For example, ("x", QString(), "")
// gives "<01>x</01><03></03>".
QString InVariants(const QString& a, const QString& b, const QString& c)
{
    QString text;
    const QString texts[] = {a, b, c};
    for (int v = 0; v < 3; ++v)
        if (!texts[v].isNull())
            text += QStringLiteral("<0%1>%2</0%1>").arg(v + 1).arg(texts[v]);
    return text;
}

TEST(VariantsOnADisplay, ThreeVariantsAndTheCardGrid)
{
    // Offscreen rendering would give no real pictures, so the test stops there unless a display
    // such as xvfb is present.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    QTemporaryDir dir;
    // The database is copied into the temporary directory, which is also the app path set below,
    // so the failure-rate writes touch only that copy.
    ASSERT_TRUE(QFile::copy(ZK_BINARY_DIR "/data/BAZA.mdb", dir.filePath("BAZA.mdb")));
    ScriptedPrompter prompter;
    ProgramContext ctx(prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), QStringLiteral("zk"), dir.path());
    ctx.gsNaimDB = QStringLiteral("BAZA.mdb");
    ctx.gbDBIsBaza = true;
    ctx.settings.gbReliabilityCalculate = true;
    // This is stored before the window is built so that Open starts with the variants view on. The
    // card-mode check below expects that view to be switched off.
    ctx.store.Save(kSettingsSection, WindowSettingKey::ViewVars, QStringLiteral("1"));
    ctx.goPCADMSEDB = std::make_unique<clsPCADMSEDB>(prompter, ctx.clock);
    ctx.goPCADMSEDB->set_ThisAppPath(dir.path());
    ctx.model = std::make_shared<ModelContext>();

    const QString all = InVariants(QString(""), QString(""), QString(""));
    auto door = std::make_unique<FakeDesignDoor>();
    // R1 and R2 are in all three variants, and R2 has a different value in each. C1 is in 01 and
    // 02, DA1 only in 03, and VD1 and XP1 carry no tags. Variant 02 therefore lists R1, R2 and C1.
    door->comps = {{"R1", InVariants("Резистор Р1-12", "Резистор Р1-12", "Резистор Р1-12"),
                    InVariants("10 кОм", "10 кОм", "10 кОм"), all},
                   {"R2", InVariants("Резистор Р1-12", "Резистор Р1-12", "Резистор Р1-12"),
                    InVariants("1 кОм", "2 кОм", "4,7 кОм"), all},
                   {"C1", InVariants("Конденсатор К10-17в", "Конденсатор К10-17в", QString()),
                    InVariants("0,1 мкФ", "0,1 мкФ", QString()), InVariants("", "", QString())},
                   {"DA1", InVariants(QString(), QString(), "Микросхема К140УД7"), QString(),
                    InVariants(QString(), QString(), "")},
                   {"VD1", "Диод КД522Б", "", ""},
                   {"XP1", "No Title", "", ""}};
    // Each variant holds "code,litera"; 03 has an empty litera.
    door->prods =
        QStringLiteral("<01>АБВГ.468332.001,О1</01><02>АБВГ.468332.001-01,О1</02><03>АБВГ.468332.001-02,</03>");
    // The raw pointer is kept before ownership moves into the window, which outlives every use
    // below.
    auto owned = std::make_unique<ProgramPanels>(ctx);
    ProgramPanels* panels = owned.get();
    frmMain w(ctx, nullptr, std::move(owned), nullptr, std::move(door));
    w.resize(1180, 760);
    w.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    VariantsPanel* vars = panels->variantsPanel();

    // Failure rates for every name of every variant, so that each shows its MTBF.
    {
        bool conn = false;
        clsPCADMSEDB& db = *ctx.goPCADMSEDB;
        ASSERT_TRUE(db.ConnIsExist(conn));
        // The index runs over components times variants, so the rates cycle. For example, the
        // second component's variant 01 takes index 3 % 3 = 0, "0,04".
        const QString rates[] = {QStringLiteral("0,04"), QStringLiteral("~0,5"), QStringLiteral("2")};
        int i = 0;
        for (const auto& c : w.session().model().garrComps)
            for (const QString& v : {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")})
                db.FailureRateUpdate(c->NaimForSortByVarNumb(v), rates[i++ % 3], QString(), QString());
        // The window gets the properties re-read after the updates, so the MTBF figures use the
        // new rates.
        w.set_garrProperties(db.ArrayProperties());
        db.ConnEnd(conn);
    }
    vars->SetEditing(true);
    // Entry 0 is "00", so entry 2 is variant 02 at list position 3, as the pair below states.
    vars->EntryClick(2);
    EXPECT_TRUE(Settle([&] { return w.panels().CurrentVarNumber() == std::make_pair(QStringLiteral("02"), 3); }));
    ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"01", "02", "03"}));
    EXPECT_EQ(w.panels().CurrentVarNumber(), std::make_pair(QStringLiteral("02"), 3));
    // With several variants active, the status panel refers to the table, and each entry's column
    // 3 carries its own figure.
    EXPECT_EQ(w.panel("mtbf")->text(), QStringLiteral("Средняя наработка на отказ  см. таблицу"));
    for (int e = 1; e <= 3; ++e)
        EXPECT_FALSE(vars->list()->topLevelItem(e)->text(3).isEmpty()) << e;
    EXPECT_EQ(w.lvComp->topLevelItemCount(), 3); // the components of 02

    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    ASSERT_TRUE(w.grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/variants-panel.png")));

    // The card of R1 in variant 01: card mode needs a current variant when some are active.
    vars->EntryClick(1);
    w.mnuViewCard->trigger();
    ASSERT_TRUE(panels->CardMode());
    EXPECT_FALSE(w.mnuViewVars->isChecked()); // the two views exclude each other
    QTreeWidgetItem* r1 = w.RowByKey("kR1");
    // The selection is cleared first so that R1 is the only selected row, the one the card edits.
    w.lvComp->clearSelection();
    w.lvComp->setCurrentItem(r1);
    r1->setSelected(true);
    CardGridPanel* cards = panels->cardPanel();
    cards->ChooseCard(1); // the first card form
    // PropEdit types into this cell (row 0, column 2), and Return commits it.
    cards->grid()->setCurrentCell(0, 2);
    cards->PropEdit(QStringLiteral("9,1"));
    cards->EditKey(Qt::Key_Return);
    // The commit may land through the event loop, so the grid is polled until the new text shows.
    EXPECT_TRUE(Settle(
        [&] { return cards->grid()->item(0, 2) && cards->grid()->item(0, 2)->text() == QStringLiteral("9,1"); }));
    EXPECT_GT(cards->grid()->rowCount(), 0);
    EXPECT_EQ(cards->grid()->item(0, 2)->text(), QStringLiteral("9,1"));
    ASSERT_TRUE(w.grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/card-grid.png")));
    // No prompt may appear during the whole run; on failure, every prompt text is printed.
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

} // namespace
