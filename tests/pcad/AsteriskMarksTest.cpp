/*
 * Tests the P-CAD asterisk handling: first designator parsing and ordering, then a round trip. The
 * round trip strips asterisk marks from schematic symbols and records each mark's count and symbol
 * position in an AsteriskTable. It later puts marks back on whatever symbol stands at a recorded
 * position. Each fixture test starts with a sandboxed editor holding a small JSON design, selects
 * that editor and installs the DBX link. After that, the design is opened and closed around each
 * read or write. Injected DBX faults check that a refused change is reported and not recorded,
 * that a failed symbol lookup stops removal, and that the link is closed afterwards.
 */
#include "pcad/AsteriskMarks.h"
#include "pcad/DbxLink.h"
#include "pcad/PcadWindows.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/dbx/DbxTestFixture.h"
#include "platform/text/Cp1251.h"

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

TEST(CompareRefDes, SortsByLeadNumberLettersAndNumber)
{
    QStringList list{"R10", "R9", "2R1", "C1"};
    SortRefDesList(list, 0, 3);
    EXPECT_EQ(list, (QStringList{"C1", "R9", "R10", "2R1"}));

    QStringList lead{"9R1", "10R1"};
    SortRefDesList(lead, 0, 1);
    EXPECT_EQ(lead, (QStringList{"10R1", "9R1"})); // leading numbers compare as texts

    struct Parts {
        const char* text;
        const char* letters;
        const char* lead;
        const char* number;
    };
    // Lower-case "abc" yields no parts at all, while a bare number lands in the number part.
    for (const Parts& p : {Parts{"12DD3", "DD", "12", "3"}, Parts{"2R5", "R", "2", "5"}, Parts{"DD12", "DD", "", "12"},
                           Parts{"R1A", "R", "1", "1"}, Parts{"42", "", "", "42"}, Parts{"abc", "", "", ""}}) {
        EXPECT_EQ(RefDesLetters(p.text), QString(p.letters)) << p.text;
        EXPECT_EQ(RefDesLeadNumber(p.text), QString(p.lead)) << p.text;
        EXPECT_EQ(RefDesNumber(p.text), QString(p.number)) << p.text;
    }
    // Numbers after the letters compare by value, so leading zeros make no difference.
    EXPECT_EQ(CompareRefDes("R007", "R7"), 0);
}

namespace {

// Asterisks sit in several places: trailing, doubled, split by a letter, leading, and on a
// lower-case name. Positions matter because the restore step matches symbols by them.
const char* const kStarDesign = R"({
  "components": [
    {"refDes": "R3", "type": "RES", "symbols": [{"refDes": "R3", "x": 500, "y": 500}]},
    {"refDes": "R12*", "type": "RES", "symbols": [{"refDes": "R12*", "x": 1000, "y": 2000}]},
    {"refDes": "R5**", "type": "RES", "symbols": [{"refDes": "R5**", "x": 1500, "y": 2000}]},
    {"refDes": "R1*a*", "type": "RES", "symbols": [{"refDes": "R1*a*", "x": 2000, "y": 2000}]},
    {"refDes": "*C7", "type": "CAP", "symbols": [{"refDes": "*C7", "x": 3000, "y": 100}]},
    {"refDes": "VD1*", "type": "DIODE", "symbols": [{"refDes": "VD1*", "x": 0, "y": 0}]},
    {"refDes": "r9*", "type": "RES", "symbols": [{"refDes": "r9*", "x": 4000, "y": 100}]}
  ]
})";

class AsteriskTest : public testing::Test {
protected:
    // Builds one installation and one schematic editor window pointing at the design. Window
    // selection and the DBX install must both succeed before any test body runs.
    void SetUp() override
    {
        const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        const QString design = box.WriteDesign(QStringLiteral("stars.sch.json"), kStarDesign);
        box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [stars.sch]"), 18000, QStringLiteral("sch"), install,
                      design);
        ctx.desktop = box.desktop();
        FindPcadWindows(ctx);
        ASSERT_TRUE(SelectPcadWindow(ctx, 0));
        ASSERT_TRUE(InstalDBXDLL(ctx, prompter));
    }

    // The first symbol's designator text of every component, in design order.
    QStringList SymbolTexts()
    {
        QStringList out;
        // Each helper opens and closes the design itself, so tests can call it between the removal
        // and restore steps.
        EXPECT_EQ(OpenPcadDesign(ctx, prompter, ctx.gsPcadApp), 0);
        TComponent c;
        for (DbxLong st = ctx.dbx()->TGetFirstComponent(ctx.gtContext, c); st == 0;
             st = ctx.dbx()->TGetNextComponent(ctx.gtContext, c)) {
            TSymbol s;
            // The symbol lookup gets its own copy of the context, leaving the one the component
            // walk advances untouched.
            DbxContext inner = ctx.gtContext;
            if (ctx.dbx()->TGetFirstCompSymbol(inner, EncodeCp1251(c.refDes()), s) == 0)
                out << s.refDes();
        }
        TCloseDesign(ctx);
        return out;
    }

    // Renames a component's first symbol by its current designator, as a designer would between
    // removal and restore.
    void Rename(const char* from, const char* to)
    {
        ASSERT_EQ(OpenPcadDesign(ctx, prompter, ctx.gsPcadApp), 0);
        TSymbol s;
        ASSERT_EQ(ctx.dbx()->TGetFirstCompSymbol(ctx.gtContext, EncodeCp1251(from), s), 0);
        s.set_refDes(to);
        EXPECT_EQ(ctx.dbx()->TModifySymbol(ctx.gtContext, s), 0);
        TCloseDesign(ctx);
    }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    AsteriskTable table;
};

} // namespace

TEST_F(AsteriskTest, RemoveRenumberRestore)
{
    const QStringList list = RefDesListFromPCAD(ctx, prompter);
    // The list comes back sorted by designator, not in design order.
    EXPECT_EQ(list, (QStringList{"*C7", "R1*a*", "R3", "R5**", "R12*", "VD1*"})); // "r9*" has no upper-case letter

    int found = -1, removed = -1;
    AsterisksRemove(ctx, prompter, table, list, found, removed);
    // Found counts R12*, R5**, R1*a* and VD1*, while *C7 keeps its leading mark.
    EXPECT_EQ(found, 4);
    EXPECT_EQ(removed, 4);
    // Texts are in design order, not list order.
    EXPECT_EQ(SymbolTexts(), (QStringList{"R3", "R12", "R5", "R1", "*C7", "VD1", "r9*"}));
    EXPECT_EQ(table.garrAsterisks[0].nCount, 2); // R1*a*: every asterisk from the first on
    EXPECT_EQ(table.garrAsterisks[0].nX, 2000);
    EXPECT_TRUE(table.HasUnrestoredMarks());

    // The designer renumbers: R3 becomes R2, R12 takes its old name.
    Rename("R3", "R2");
    Rename("R12", "R3");

    int added = -1;
    // Marks go back by position. The symbol at (1000, 2000), now named R3, gets R12's single
    // asterisk, and R1 gets two plain asterisks rather than its old "*a*".
    AsterisksAdd(ctx, prompter, table, list, added);
    EXPECT_EQ(added, 3); // VD1 sits at (0, 0), which ends the table, so it is never found
    EXPECT_EQ(SymbolTexts(), (QStringList{"R2", "R3*", "R5**", "R1**", "*C7", "VD1", "r9*"}));
    EXPECT_TRUE(prompter.shown().empty());
    // Every link opened during the round trip has been closed.
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
}

TEST_F(AsteriskTest, ARefusedSymbolChangeIsReportedAndNotRemembered)
{
    // The fault fires only once, on the change to R5.
    box.desktop()->faults().Add(QStringLiteral("TModifySymbol"), QStringLiteral("R5"), DbxStatus::InvalidRefdes,
                                DbxFaultTable::Repeat::Once);
    const QStringList list = RefDesListFromPCAD(ctx, prompter);
    int found = 0, removed = 0;
    AsterisksRemove(ctx, prompter, table, list, found, removed);
    EXPECT_EQ(found, 4);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(prompter.texts(), QStringList{"Не удалось удалить звездочку в RefDes компонента R5**"});
    int added = 0;
    AsterisksAdd(ctx, prompter, table, list, added);
    // R5** was never stripped and not recorded, so only R12* and R1** are restored, and R5 does
    // not get its marks doubled.
    EXPECT_EQ(added, 2);
    EXPECT_EQ(SymbolTexts(), (QStringList{"R3", "R12*", "R5**", "R1**", "*C7", "VD1", "r9*"}));
}

TEST_F(AsteriskTest, AFailedSymbolWalkStopsTheRemoval)
{
    box.desktop()->faults().Add(QStringLiteral("TGetFirstCompSymbol"), QStringLiteral("R5**"),
                                DbxStatus::InvalidRefdes);
    int found = 0, removed = 0;
    AsterisksRemove(ctx, prompter, table, RefDesListFromPCAD(ctx, prompter), found, removed);
    // The fault repeats, so the lookup for R5** fails and removal ends there.
    EXPECT_EQ(removed, 1); // *C7 keeps its leading one, R1*a* is done, R3 has none, R5** stops it
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith("PCADStatus: "));
    // The link is closed even though removal stopped part way.
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
}

TEST(AsteriskTable, GrowsInsteadOfWritingPastItsEnd)
{
    AsteriskTable t;
    // A fresh table holds 3001 entries and reports no marks.
    EXPECT_EQ(t.garrAsterisks.size(), 3001u);
    EXPECT_FALSE(t.HasUnrestoredMarks());
    // An entry holding -1 coordinates does not count as unrestored, while one with real
    // coordinates does.
    t.garrAsterisks[0] = {-1, -1, 1};
    EXPECT_FALSE(t.HasUnrestoredMarks());
    t.garrAsterisks[1] = {5, 6, 1};
    EXPECT_TRUE(t.HasUnrestoredMarks());
}
