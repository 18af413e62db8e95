// The example design's variants as the main window, the settings dialog's failure-rate list,
// the card set and the documents read them. Its titles, types, values and documents carry
// no variant segments while the notes do: such a text is common to every variant.
#include "ExampleProgram.h"

#include "documents/CardsOrder.h"
#include "documents/DocumentBuilders.h"
#include "model/ModelContext.h"
#include "ui/ProgramPanels.h"
#include "session/ReferenceDataLogic.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zk;
using namespace zk::test;

namespace {

class ExampleVariants : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = program.Open();
        ASSERT_NE(main, nullptr);
        auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
        ASSERT_NE(panels, nullptr);
        vars = panels->variantsPanel();
        ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02"}));
    }
    const std::vector<std::unique_ptr<clsAttrComp>>& comps() { return main->session().model().garrComps; }
    // The "Tо, ч" column of the variant list entry of `number`.
    QString MtbfOf(const QString& number)
    {
        for (int i = 0; i < vars->list()->topLevelItemCount(); ++i)
            if (vars->list()->topLevelItem(i)->text(0) == number)
                return vars->list()->topLevelItem(i)->text(3);
        ADD_FAILURE() << "no entry " << number.toStdString();
        return {};
    }

    ExampleProgram program{QStringLiteral("zk-example-variants-")};
    frmMain* main = nullptr;
    VariantsPanel* vars = nullptr;
};

// A rate of 1 for every name the settings dialog lists: each active variant shows 10^8
// divided by the number of its components in the documents. 01 holds the 139 components
// whose notes name 00, 01 and 02 and the one not fitted in 00 only; 02 also the five of
// 00 and 02 and the one of 02 alone; 00 all but the one of 02 alone.
TEST_F(ExampleVariants, ARateForEveryListedNameGivesEveryVariantItsMtbf)
{
    program.ctx->settings.gbReliabilityCalculate = true;
    clsPCADMSEDB& db = *program.ctx->goPCADMSEDB;
    bool conn = false;
    ASSERT_TRUE(db.ConnIsExist(conn));
    const auto rows = FailureRateRows(comps(), main->garrProperties(), BlankSettingsOf(program.ctx->settings));
    ASSERT_FALSE(rows.empty());
    for (const FailureRateRow& row : rows)
        ASSERT_EQ(db.FailureRateUpdate(row.key, QStringLiteral("1"), QStringLiteral("PC"), QStringLiteral("user")), 1)
            << row.name.toStdString();
    main->set_garrProperties(db.ArrayProperties());
    db.ConnEnd(conn);
    vars->CalculateMTBF();
    EXPECT_EQ(MtbfOf(QStringLiteral("00")), QStringLiteral("689 655")); // 10^8 / 145
    EXPECT_EQ(MtbfOf(QStringLiteral("01")), QStringLiteral("714 286")); // 10^8 / 140
    EXPECT_EQ(MtbfOf(QStringLiteral("02")), QStringLiteral("684 932")); // 10^8 / 146
}

// With a variant shown, the component list gives an untagged component its whole name.
TEST_F(ExampleVariants, TheListOfAVariantShowsFullNames)
{
    vars->SetEditing(true);
    vars->EntryClick(1);
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("01"));
    QTreeWidgetItem* r1 = main->RowByKey(QStringLiteral("kR1"));
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->text(1), QStringLiteral("Резистор Р1-12-0,125 2,0 кОм ± 5 % ШКАБ.434110.002 ТУ"));
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
        const clsAttrComp& comp = *comps().at(static_cast<size_t>(frmMain::RowTag(row)));
        if (comp.Include()) {
            EXPECT_TRUE(row->text(1).startsWith(comp.aTitle())) << row->text(0).toStdString();
        }
    }
}

// The card set of a variant holds the components its documents list, under the same names.
TEST_F(ExampleVariants, ACardSetAndTheDocumentsOfAVariantListTheSameComponents)
{
    const CardProperties props(main->garrProperties());
    const ProgramSettings& settings = program.ctx->settings;
    for (const QString& number : {QStringLiteral("01"), QStringLiteral("02")}) {
        QStringList listed;
        ForEachComponentRecord(BuildSource{comps(), settings, {}, {}, {}}, {VariantRow{number, {}, {}}},
                               [&](const clsAttrComp& comp, size_t, const QString& readAs, const VariantRow&) {
                                   const QString title = comp.TextsForVariant(readAs).title;
                                   if (title.isEmpty() || title == u"No Title")
                                       return RecordAnswer::PassedOver;
                                   listed << comp.aRefDes() + u' ' + comp.NaimForSortByVarNumb(readAs);
                                   return RecordAnswer::Written;
                               });
        QStringList carded;
        for (const CardComp& c : OrderCompsForCards(comps(), props, number, number.toInt() + 1))
            if (c.inSet)
                carded << c.comp->aRefDes() + u' ' + c.naimKey;
        std::sort(listed.begin(), listed.end());
        std::sort(carded.begin(), carded.end());
        EXPECT_GT(listed.size(), 100) << number.toStdString();
        EXPECT_EQ(carded, listed) << number.toStdString();
    }
}

} // namespace
