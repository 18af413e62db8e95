// Headings stay with their records wherever the page ends fall. The example's documents, and
// a copy edited so that variant 01's section opens with a three-row record under two group
// headings two empty rows below its heading block, grow by one constant record at a time
// until the page ends have passed over a whole sheet's rows. At every step each kind is built
// for printing and for editing, for every set of the variants 00, 01 and 02, and read back
// from its saved workbook: no sheet ends in headings whose record begins the next one, and
// the formed sheets hold the editable document's headings and records, in its order.
#include "ExampleRoad.h"
#include "FormedListReader.h"

#include "documents/SheetRows.h"
#include "support/LetteringFont.h"
#include "workbook/DocumentState.h"

#include <QFile>

#include <ostream>
#include <set>

namespace zk::test {
namespace {

// Every set of the variants, one-variant documents among them.
std::vector<VariantRows> EverySetOfVariants()
{
    const VariantRows all{kExample00, kExample01, kExample02};
    std::vector<VariantRows> sets;
    for (int mask = 1; mask < 8; ++mask) {
        VariantRows set;
        for (int k = 0; k < 3; ++k)
            if (mask & (1 << k))
                set.push_back(all[size_t(k)]);
        sets.push_back(set);
    }
    return sets;
}

clsAttrComp* Find(ModelContext& model, const QString& refDes)
{
    for (auto& c : model.garrComps)
        if (c && c->aRefDes() == refDes)
            return c.get();
    ADD_FAILURE() << "no " << refDes.toStdString();
    return nullptr;
}

// A variant's own value for C6 and an additional information of C39 that differs between
// the variants only in letter case: both become variable data, and C6 moves variant 01's
// section so that it opens with C39's record, three rows long in the list of elements.
void EditVariantTexts(ModelContext& model)
{
    if (clsAttrComp* c6 = Find(model, QStringLiteral("C6")))
        c6->set_aValue(QStringLiteral("22 пФ ±5%<00>33 пФ ±5%</00>"));
    if (clsAttrComp* c39 = Find(model, QStringLiteral("C39")))
        c39->set_aAddit(QStringLiteral("<00>-В</00><01>-в</01><02>-В</02>"));
}

// One more resistor in every variant, with a value of its own: one more constant record,
// which moves everything below it down.
void AddConstantRecord(ModelContext& model, int n)
{
    model.garrComps.push_back(MakeComp({QStringLiteral("R%1").arg(300 + n), QStringLiteral("Резистор"),
                                        QStringLiteral("Р1-12"), QStringLiteral("-0,125"),
                                        QStringLiteral("%1 Ом ±5%").arg(100 + n), QStringLiteral("ШКАБ.434110.002 ТУ"),
                                        QStringLiteral("<00></00><01></01><02></02>"), true, false, QString()}));
}

// The name column of an editable document from its first table row, empty rows left out.
QStringList EditableNames(Worksheet& ws, const QString& kind, const ProgramSettings& settings)
{
    const ColumnMap m = kind == kKindPE   ? ColumnsPE(settings.gbPEWithFieldZona)
                        : kind == kKindSP ? ColumnsSP()
                                          : ColumnsVP();
    QStringList names;
    for (int r = kind == kKindVP ? 3 : 2; r <= ws.UsedArea().r2; ++r)
        if (const QString t = ws.CellText(r, m.colNaim).trimmed(); !t.isEmpty())
            names << t;
    return names;
}

enum class Kind { PE, SP, VP };

struct SweepCase {
    const char* name;
    bool edited;
    Kind kind;
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class HeadingsOverPageEnds : public ::testing::TestWithParam<SweepCase> {};

// The records added: enough for the page ends to pass over every row of a sheet of 29 rows,
// also where a record takes two.
constexpr int kRecordsAdded = 29;

TEST_P(HeadingsOverPageEnds, NoSheetEndsInHeadingsOfTheNextOne)
{
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    const SweepCase& c = GetParam();
    const QString kind = c.kind == Kind::PE ? kKindPE : c.kind == Kind::SP ? kKindSP : kKindVP;
    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("page-end-sweep/") + QString::fromUtf8(c.name)));
    if (c.edited)
        EditVariantTexts(road.model);
    QString& mode = kind == kKindPE   ? road.settings.gsOutPeFor
                    : kind == kKindSP ? road.settings.gsOutSpFor
                                      : road.settings.gsOutVpFor;

    int sheetsSeen = 0;
    // Where the page ends fell in the group document of all three variants: the rows its table
    // ended on, counted within a sheet of the formed document.
    const int pageRows = kind == kKindVP ? 28 : 29;
    std::set<int> endsSwept;
    for (int added = 0; added <= kRecordsAdded; ++added) {
        if (added > 0)
            AddConstantRecord(road.model, added);
        for (const VariantRows& variants : EverySetOfVariants()) {
            QStringList numbers;
            for (const VariantRow& v : variants)
                numbers << v.number;
            const QString name = numbers.join(u' ') + QStringLiteral(" +%1").arg(added);
            SCOPED_TRACE(name.toStdString());
            mode = QStringLiteral("0"); // for printing
            const WorkbookPtr formedBook = road.Build(variants, kind, name);
            mode = QStringLiteral("2"); // for editing
            const WorkbookPtr editableBook = road.Build(variants, kind, name + QStringLiteral(" editable"));
            ASSERT_TRUE(formedBook && editableBook);
            WorksheetPtr formed = formedBook->Worksheets(1), editable = editableBook->Worksheets(1);
            const int state = road.kalvex.StateOfDocument(&formed);
            ASSERT_TRUE(IsFormedState(state));
            const QStringList ending = SheetsEndingInHeadings(*formed, state);
            EXPECT_TRUE(ending.isEmpty()) << ending.join(u'\n').toStdString();
            EXPECT_EQ(FormedTableNames(*formed, state), EditableNames(*editable, kind, road.settings));
            sheetsSeen += int(formed->ManualBreaks().size());
            if (variants.size() == 3)
                endsSwept.insert(editable->LastUsedRow() % pageRows);
            // Only the last step's workbooks stay to be looked at.
            if (added < kRecordsAdded)
                for (const QString& suffix : {QString(), QStringLiteral(" editable")})
                    QFile::remove(road.KeptPath(name + suffix));
        }
    }
    EXPECT_GT(sheetsSeen, 0);
    EXPECT_EQ(int(endsSwept.size()), pageRows) << "the page ends did not pass over every row";
    EXPECT_TRUE(road.prompter.shown().empty()) << road.prompter.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Example, HeadingsOverPageEnds,
    ::testing::Values(SweepCase{"example-PE", false, Kind::PE}, SweepCase{"example-SP", false, Kind::SP},
                      SweepCase{"example-VP", false, Kind::VP}, SweepCase{"edited-PE", true, Kind::PE},
                      SweepCase{"edited-SP", true, Kind::SP}, SweepCase{"edited-VP", true, Kind::VP}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        QString n = QString::fromUtf8(info.param.name);
        return n.replace(u'-', u'_').toStdString();
    });

} // namespace
} // namespace zk::test
