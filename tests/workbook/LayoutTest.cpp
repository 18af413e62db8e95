/*
 * Tests the blank-document formatter through its interface: each document kind is laid out on a
 * sheet and checked against a table of expected geometry, both in memory and after a save to .xlsx
 * and a reload. Layouts() holds one LayoutExpect per kind, and LayoutCases() turns these into runs
 * of DocumentBlankTest, which hands each sheet to CheckLayout. The other tests cover the base
 * format that Blank gives and which sheet it works on, the single Blank_ members, what the flag of
 * the ColumnsWidthAndHead_ members changes, the message box shown when one fails, and operations
 * that raise kErrNotAvailable. Every test works on the fixture's sheet `ws`, and boxes go to the
 * scripted prompter, where they can be counted.
 */
#include "workbook/KalvexFixture.h"

#include "platform/spreadsheet/CellRef.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

#include <vector>

namespace zk::test {
namespace {

// Expected layout of one document kind; `sod` is the code that StateOfDocument must return for a
// sheet laid out as this kind.
struct LayoutExpect {
    const char* name;
    int sod;
    int freezeRow;                                      // the first row under the frozen header
    std::vector<std::pair<const char*, double>> widths; // column letters -> width
    // A1 ranges that must all be merged; the count of merges is checked as well, so an empty list
    // means the sheet has no merge at all.
    std::vector<const char*> merges;
    // Cells whose effective orientation must be 90; every other cell of row 1 in columns A to H
    // must be upright.
    std::vector<const char*> rotated;
    const char* linkCell; // "" for none
    // Row number to height in points; SPA's row 500 checks that the body height reaches far below
    // the header.
    std::vector<std::pair<int, double>> heights;
    // Cell to font size in points, read from the effective style of the cell.
    std::vector<std::pair<const char*, double>> fontSizes;
};

// The table is built once, on the first call, and is returned by reference; LayoutCases picks
// entries [0] (SPA) and [5] (VPA) by position, so reordering the table changes which kinds get the
// upright runs.
const std::vector<LayoutExpect>& Layouts()
{
    static const std::vector<LayoutExpect> layouts = {
        {"SPA",
         1,
         2,
         {{"A", 3}, {"B", 3}, {"C", 4}, {"D", 30}, {"E", 34}, {"F", 5}, {"G", 13.5}, {"H", 7}},
         {},
         {"A1", "B1", "C1", "F1"},
         "H1",
         {{1, 43}, {2, 26}, {500, 26}},
         {{"A1", 11}, {"A2", 13}, {"B1", 14}, {"C1", 14}, {"C2", 12}, {"D1", 14}, {"H1", 14}}},
        {"SPB",
         3,
         5,
         {{"A", 3}, {"B", 3}, {"C", 4}, {"D", 30}, {"E", 32}, {"F", 4.5}, {"K", 4.5}, {"O", 4.5}, {"P", 15}, {"Q", 7}},
         {"A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "F1:I1", "J1:O1", "P1:P2"},
         {"A1", "B1", "C1", "D4", "P4"},
         "Q1",
         {{1, 20}, {2, 23}, {3, 15}, {4, 57}, {5, 26}},
         {{"A1", 11}, {"A5", 13}, {"C5", 12}, {"D1", 14}}},
        {"VSA",
         5,
         3,
         {{"A", 3}, {"B", 38.4}, {"C", 68.26}, {"D", 35.79}, {"E", 4.5}, {"F", 6}, {"G", 42.2}, {"H", 7}},
         {"A1:A2", "B1:B2", "C1:C2", "D1:E1", "F1:F2", "G1:G2", "H1:H2"},
         {"A1", "F1"},
         "H1",
         {{1, 24}, {2, 50}, {3, 26}},
         {{"A3", 12}, {"B3", 14}, {"E2", 12}, {"E3", 12}, {"F1", 13}, {"D1", 14}}},
        {"PE_Zona",
         7,
         2,
         {{"A", 3}, {"B", 11}, {"C", 57}, {"D", 5}, {"E", 14.7}, {"F", 7}},
         {},
         {"A1"},
         "F1",
         {{1, 43}, {2, 26}},
         {{"B1", 11}, {"C1", 14}, {"B2", 14}}},
        {"PE_NoZona",
         8,
         2,
         {{"A", 11}, {"B", 60}, {"C", 5}, {"D", 14.7}, {"E", 7}},
         {},
         {},
         "E1",
         {{1, 43}, {2, 26}},
         {{"A1", 11}, {"B1", 14}}},
        {"VPA",
         10,
         3,
         {{"A", 3},
          {"B", 38},
          {"C", 19.5},
          {"D", 32.25},
          {"E", 26.7},
          {"F", 35.5},
          {"G", 7.75},
          {"J", 7.75},
          {"K", 12},
          {"L", 7}},
         {"A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "F1:F2", "G1:J1", "K1:K2", "L1:L2"},
         {"A1"},
         "L1",
         {{1, 24}, {2, 50}, {3, 26}},
         {{"A3", 12}, {"B1", 14}, {"B3", 12}, {"G2", 11}, {"J2", 11}, {"K1", 14}}},
        {"VI",
         12,
         3,
         {{"A", 3}, {"B", 48.2}, {"C", 38}, {"D", 38}, {"E", 19.8}, {"F", 37.2}, {"G", 17.2}, {"H", 7}},
         {"A1:A2", "B1:B2", "C1:C2", "D1:D2", "E1:E2", "F1:F2", "G1:G2", "H1:H2"},
         {"A1"},
         "H1",
         {{1, 24}, {2, 50}},
         {{"A1", 12}, {"B1", 14}, {"B3", 12}}},
        {"VN",
         14,
         2,
         {{"A", 3}, {"B", 41}, {"C", 34}, {"D", 14.7}, {"E", 7}},
         {},
         {"A1"},
         "E1",
         {{1, 43}},
         {{"A1", 8}, {"A2", 11}, {"B1", 12}, {"C1", 14}}},
        {"TB",
         16,
         2,
         {{"A", 11.29}, {"B", 8.29}, {"C", 24}, {"D", 24}, {"E", 10}, {"F", 14.57}, {"G", 7}},
         {},
         {},
         "G1",
         {{1, 43}},
         {{"A1", 12}, {"B1", 14}}},
        {"VE",
         18,
         2,
         {{"A", 33}, {"B", 35}, {"C", 5}, {"D", 5}, {"E", 15}, {"F", 7}},
         {},
         {},
         "F1",
         {{1, 43}},
         {{"A1", 14}, {"C1", 11}, {"D1", 12}}},
        {"VF",
         20,
         2,
         {{"A", 3}, {"B", 41}, {"C", 34}, {"D", 14.7}, {"E", 7}},
         {},
         {"A1"},
         "E1",
         {{1, 43}},
         {{"A1", 8}, {"A2", 11}}},
        {"UD",
         22,
         2,
         {{"A", 30}, {"B", 14}, {"C", 16}, {"D", 14}, {"E", 16}, {"F", 7}},
         {},
         {},
         "F1",
         {{1, 43}},
         {{"A1", 14}, {"B1", 12}, {"C1", 11}, {"D1", 12}, {"E1", 12}}},
    };
    // Twelve kinds, each with a distinct `sod` and with a link cell in the last column listed in
    // its widths.
    return layouts;
}

// Takes the first area of an A1 string; "A1" gives r1 = 1 and c1 = 1, and "F1:I1" gives r1 = 1 and
// c1 = 6, which is all the checks below use.
Area A(const char* address) { return ParseA1Areas(QString::fromLatin1(address))->front(); }

// Everything a blank document of its kind must carry, checked on `sheet`.
// A file keeps widths in whole pixels, as a spreadsheet program does: loaded widths are
// compared by the pixels they print as.
void CheckLayout(clsKalvex& kalvex, const WorksheetPtr& sheet, const LayoutExpect& e, bool italic, bool loaded)
{
    // StateOfDocument takes the sheet through a pointer, so it gets a local copy and `sheet` stays
    // as passed for the checks below. The header row it reports must be 1 for every kind.
    WorksheetPtr s = sheet;
    int rowHead = 0;
    EXPECT_EQ(kalvex.StateOfDocument(&s, &rowHead), e.sod);
    EXPECT_EQ(rowHead, 1);

    // A loaded width is compared by the pixels it prints as, because the file keeps whole pixels;
    // an in-memory width such as VSA's 68.26 must match exactly.
    for (const auto& [letters, width] : e.widths) {
        const double got = sheet->ColumnWidth(ColumnNumber(QString::fromLatin1(letters)));
        if (loaded)
            EXPECT_EQ(Worksheet::ColumnWidthToPixels(got), Worksheet::ColumnWidthToPixels(width))
                << "column " << letters;
        else
            EXPECT_DOUBLE_EQ(got, width) << "column " << letters;
    }
    for (const auto& [row, height] : e.heights)
        EXPECT_DOUBLE_EQ(sheet->RowHeight(row), height) << "row " << row;

    // The count is asserted first, so a missing or extra merge stops the check before each
    // expected range is searched for by Area equality.
    std::vector<Area> merges = sheet->Merges();
    ASSERT_EQ(merges.size(), e.merges.size());
    for (const char* m : e.merges)
        EXPECT_NE(std::find(merges.begin(), merges.end(), A(m)), merges.end()) << m;

    for (const char* cell : e.rotated) {
        const Area a = A(cell);
        EXPECT_EQ(sheet->EffectiveStyle(a.r1, a.c1).orientation, 90) << cell;
    }
    // Every other header cell is upright.
    for (int c = 1; c <= 8; ++c) {
        const bool listed = std::any_of(e.rotated.begin(), e.rotated.end(), [&](const char* x) {
            const Area a = A(x);
            return a.r1 == 1 && a.c1 == c;
        });
        if (!listed) {
            EXPECT_EQ(sheet->EffectiveStyle(1, c).orientation, 0) << "column " << c;
        }
    }

    for (const auto& [cell, size] : e.fontSizes) {
        const Area a = A(cell);
        EXPECT_DOUBLE_EQ(sheet->EffectiveStyle(a.r1, a.c1).fontSize, size) << cell;
    }
    // Row 7, column B is the body cell the test fills with "строка"; its style shows the font,
    // whether the italic flag reached the body, and the bottom alignment.
    const Style& body = sheet->EffectiveStyle(7, 2);
    EXPECT_EQ(body.fontName, QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(body.italic, italic);
    EXPECT_EQ(body.vertical, xl::xlBottom);

    // Exactly one hyperlink is allowed. It points inside the book to A1 of the sheet "список"
    // (empty external address), and its cell shows that word at size 14, centred vertically.
    const auto& links = sheet->HyperlinkList();
    ASSERT_EQ(links.size(), 1u);
    const Area link = A(e.linkCell);
    EXPECT_EQ(links[0].anchor.r1, link.r1);
    EXPECT_EQ(links[0].anchor.c1, link.c1);
    EXPECT_EQ(links[0].subAddress, QStringLiteral("список!A1"));
    EXPECT_TRUE(links[0].address.isEmpty());
    EXPECT_EQ(sheet->CellText(link.r1, link.c1), QStringLiteral("список"));
    EXPECT_DOUBLE_EQ(sheet->EffectiveStyle(link.r1, link.c1).fontSize, 14);
    EXPECT_EQ(sheet->EffectiveStyle(link.r1, link.c1).vertical, xl::xlCenter);

    // `freezeRow` is the first row under the frozen header, so the frozen row count is one less;
    // SPB's 5 gives 4 frozen rows and no frozen columns.
    EXPECT_EQ(sheet->View().frozenRows, e.freezeRow - 1);
    EXPECT_EQ(sheet->View().frozenCols, 0);
    EXPECT_FALSE(sheet->View().displayZeros);
}

// One run of the layout test: the kind expected, whether the sheet is checked after a save and a
// reload, and the italic flag given to DocumentBlank.
struct LayoutCase {
    LayoutExpect expect;
    bool throughFile;
    bool italic;
};

// Lets gtest name the parameter in failure output, e.g. "SPB through .xlsx".
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.expect.name << (c.throughFile ? " through .xlsx" : ""); }

class DocumentBlankTest : public KalvexTest, public ::testing::WithParamInterface<LayoutCase> {};

// The strongest single check of the formatter: every kind is laid out so that it is
// recognised as that kind, with its whole geometry, also after a save and a load.
TEST_P(DocumentBlankTest, LaysOutTheKindAndKeepsItThroughXlsx)
{
    const LayoutCase& c = GetParam();
    // Cells written before the blank; C7 must come back empty afterwards, which shows that
    // DocumentBlank wipes the sheet's contents.
    ws->GetRange(QStringLiteral("C7")).set_Value(QStringLiteral("остаток"));
    ws->GetRange(QStringLiteral("B7")).set_Value(QStringLiteral("строка"));
    // The sheet is passed explicitly; the checks after the call show no box was shown, screen
    // updating is on again, and the formatter's current sheet is `ws`.
    face.DocumentBlank(ws, c.expect.sod, 10, c.italic);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(app.ScreenUpdating());
    EXPECT_EQ(kalvex.oCurrentSheet(), ws);
    EXPECT_EQ(T(ws, QStringLiteral("C7")), QString()); // the blank wiped the sheet

    // The wipe also cleared B7, so it is written again to give CheckLayout's body cell (row 7,
    // column B) a value.
    ws->GetRange(QStringLiteral("B7")).set_Value(QStringLiteral("строка")); // a body cell to look at
    if (!c.throughFile) {
        CheckLayout(kalvex, ws, c.expect, c.italic, false);
        return;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.xlsx"));
    // Saved to a temporary folder and read back as a new workbook; its first sheet holds the
    // blank, and CheckLayout compares its widths by pixels.
    XlsxWriter::Save(*book, path);
    WorkbookPtr loaded = XlsxReader::Load(path);
    ASSERT_TRUE(loaded);
    CheckLayout(kalvex, loaded->Worksheets(1), c.expect, c.italic, true);
}

// Each kind runs in memory and through .xlsx with italic on, and two upright runs are added (SPA
// in memory, VPA through the file): 12 kinds give 26 cases.
std::vector<LayoutCase> LayoutCases()
{
    std::vector<LayoutCase> out;
    for (const LayoutExpect& e : Layouts()) {
        out.push_back({e, false, true});
        out.push_back({e, true, true});
    }
    out.push_back({Layouts()[0], false, false});
    out.push_back({Layouts()[5], true, false});
    return out;
}

// Test names such as "SPA_Memory", "VPA_Xlsx_Upright"; the suffix for italic runs is empty.
INSTANTIATE_TEST_SUITE_P(Kinds, DocumentBlankTest, ::testing::ValuesIn(LayoutCases()), [](const auto& info) {
    return std::string(info.param.expect.name) + (info.param.throughFile ? "_Xlsx" : "_Memory")
           + (info.param.italic ? "" : "_Upright");
});

TEST_F(KalvexTest, CaptionsOfTheListOfElementsAreExact)
{
    // The list of elements with a zone column: exact captions in row 1, columns A to E, the
    // designator caption wrapped over three lines.
    face.DocumentBlank(ws, ds::PE_EDIT_Z);
    const QStringList want = {QStringLiteral("Зона"), QStringLiteral("Поз.\nобозна-\nчение"),
                              QStringLiteral("Наименование"), QStringLiteral("Кол."), QStringLiteral("Примечание")};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(T(*ws, 1, c), want[c - 1]);
    EXPECT_TRUE(ws->EffectiveStyle(1, 2).wrapText);
    EXPECT_EQ(ws->EffectiveStyle(1, 3).horizontal, xl::xlCenter);
    EXPECT_EQ(ws->EffectiveStyle(5, 3).horizontal, xl::xlLeft);
    EXPECT_FALSE(ws->EffectiveStyle(5, 3).shrinkToFit);
    EXPECT_TRUE(ws->EffectiveStyle(5, 2).shrinkToFit);
    // The selection is the whole of row 2, the first row under the one-row header.
    EXPECT_EQ(ws->View().selection.front(), (Area{2, 1, 2, kMaxCols}));
}

TEST_F(KalvexTest, BlankGivesTheBaseFormatToTheSheetItIsGiven)
{
    // A second sheet is added so that `ws` is not the active sheet when Blank works on it.
    WorksheetPtr other = book->Add(nullptr, ws); // the active sheet now
    ASSERT_EQ(book->ActiveSheet(), other);
    ws->GetRange(QStringLiteral("A1:C3")).Merge();
    ws->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("x"));
    ws->GetRange(QStringLiteral("B2")).Borders().set_LineStyle(xl::xlContinuous);
    ws->GetRange(QStringLiteral("E5")).set_Value(0.0);

    // Blank must remove the merge, the value and the border, and give a far cell (row 100, column
    // 30) the base style: ISOCPEUR 14, upright, not bold, centred, bottom-aligned, General format.
    face.Blank(ws, false);
    EXPECT_EQ(kalvex.oCurrentSheet(), ws);
    EXPECT_FALSE(kalvex.bCurrentFontItalic());
    EXPECT_TRUE(ws->Merges().empty());
    EXPECT_EQ(T(ws, QStringLiteral("B2")), QString());
    EXPECT_TRUE(ws->EffectiveStyle(2, 2).borders[kEdgeTop].IsNone());
    const Style& s = ws->EffectiveStyle(100, 30);
    EXPECT_EQ(s.fontName, QStringLiteral("ISOCPEUR"));
    EXPECT_DOUBLE_EQ(s.fontSize, 14);
    EXPECT_FALSE(s.italic);
    EXPECT_FALSE(s.bold);
    EXPECT_EQ(s.horizontal, xl::xlCenter);
    EXPECT_EQ(s.vertical, xl::xlBottom);
    EXPECT_EQ(s.numberFormat, QStringLiteral("General"));
    EXPECT_DOUBLE_EQ(ws->RowHeight(1), 43);
    EXPECT_DOUBLE_EQ(ws->RowHeight(2), 26);
    EXPECT_DOUBLE_EQ(ws->RowHeight(1000), 26);
    // The view settings belong to the blanked sheet, not to the sheet that was active.
    EXPECT_FALSE(ws->View().displayZeros);
    // The new sheet keeps showing zeros; only `ws` loses that setting, and `ws` is made the active
    // sheet with A1 selected.
    EXPECT_TRUE(other->View().displayZeros);
    EXPECT_EQ(book->ActiveSheet(), ws);
    EXPECT_EQ(ws->View().selection.front(), (Area{1, 1, 1, 1}));

    // A zero no longer shows; the next Blank without a sheet works on the same sheet.
    ws->GetRange(QStringLiteral("E5")).set_Value(0.0);
    // The zero written after the blank prints as empty text, since the sheet no longer displays
    // zeros.
    EXPECT_EQ(T(ws, QStringLiteral("E5")), QString());
    face.ColumnsWidthAndHead_TB(false);
    // Called without a sheet, Blank works on the formatter's current sheet, `ws`; its body comes
    // out italic, as bCurrentFontItalic and cell C3 show.
    face.Blank();
    EXPECT_EQ(T(ws, QStringLiteral("A1")), QString());
    EXPECT_TRUE(kalvex.bCurrentFontItalic());
    EXPECT_TRUE(ws->EffectiveStyle(3, 3).italic);
}

TEST_F(KalvexTest, BlankWithoutAnySheetFails)
{
    // With no current sheet and with a null sheet, both calls fail with error number 91.
    EXPECT_EQ(ErrorNumber([&] { face.Blank(); }), 91);
    EXPECT_EQ(ErrorNumber([&] { face.DocumentBlank(nullptr, ds::SPA_EDIT); }), 91);
}

TEST_F(KalvexTest, DocumentBlankOfNoKindLeavesAnEmptyFormattedSheet)
{
    // None of 0, 2, 9 or 99 is a code in the layout table; each leaves a sheet with the base
    // format (font size 14), no link, A1 selected, no frozen rows, and a state of 0.
    for (int sod : {0, 2, 9, 99}) {
        face.DocumentBlank(ws, sod);
        WorksheetPtr s = ws;
        EXPECT_EQ(face.StateOfDocument(&s), 0) << sod;
        EXPECT_TRUE(ws->HyperlinkList().empty());
        EXPECT_EQ(ws->View().selection.front(), (Area{1, 1, 1, 1}));
        EXPECT_EQ(ws->View().frozenRows, 0);
        EXPECT_TRUE(app.ScreenUpdating());
        EXPECT_DOUBLE_EQ(ws->EffectiveStyle(2, 2).fontSize, 14);
    }
}

// One Blank_ member called with italic off and the state code its sheet must report; SPB is given
// 10 as in the layout runs.
struct BlankMember {
    const char* name;
    std::function<void(KalvexInterface&, const WorksheetPtr&)> call;
    int sod;
};

void PrintTo(const BlankMember& c, std::ostream* os) { *os << c.name; }

class BlankMemberTest : public KalvexTest, public ::testing::WithParamInterface<BlankMember> {};

TEST_P(BlankMemberTest, BuildsItsKind)
{
    GetParam().call(face, ws);
    WorksheetPtr s = ws;
    EXPECT_EQ(face.StateOfDocument(&s), GetParam().sod);
    // An upright body cell at E5 shows that the false italic flag reached the body.
    EXPECT_FALSE(ws->EffectiveStyle(5, 5).italic);
}

INSTANTIATE_TEST_SUITE_P(
    Members, BlankMemberTest,
    ::testing::Values(
        BlankMember{"SPA", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_SPA(w, false); }, 1},
        BlankMember{"SPB", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_SPB(w, 10, false); }, 3},
        BlankMember{"VSA", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VSA(w, false); }, 5},
        BlankMember{"VPA", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VPA(w, false); }, 10},
        BlankMember{"VI", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VI(w, false); }, 12},
        BlankMember{"PE_Zona", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_PE(w, true, false); }, 7},
        BlankMember{"PE_NoZona", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_PE(w, false, false); }, 8},
        BlankMember{"TB", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_TB(w, false); }, 16},
        BlankMember{"VN", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VN(w, false); }, 14},
        BlankMember{"VF", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VF(w, false); }, 20},
        BlankMember{"VE", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_VE(w, false); }, 18},
        BlankMember{"UD", [](KalvexInterface& k, const WorksheetPtr& w) { k.Blank_UD(w, false); }, 22}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KalvexTest, SpaFlagTrueKeepsOrientationAndColumnAlignment)
{
    face.Blank(ws);
    // With the flag true, the header cells stay upright and body column D keeps the centring Blank
    // gave it, yet the sheet is still recognised as SPA.
    face.ColumnsWidthAndHead_SPA(true);
    EXPECT_EQ(ws->EffectiveStyle(1, 1).orientation, 0);
    EXPECT_EQ(ws->EffectiveStyle(1, 6).orientation, 0);
    EXPECT_EQ(ws->EffectiveStyle(5, 4).horizontal, xl::xlCenter); // as Blank left it
    EXPECT_EQ(ws->EffectiveStyle(1, 1).vertical, xl::xlCenter);
    WorksheetPtr s = ws;
    EXPECT_EQ(face.StateOfDocument(&s), ds::SPA_EDIT);

    face.Blank(ws);
    // With the flag false, body columns D and E become left-aligned while the header cells in row
    // 1 stay centred.
    face.ColumnsWidthAndHead_SPA(false);
    EXPECT_EQ(ws->EffectiveStyle(1, 4).horizontal, xl::xlCenter); // header centred after the column
    EXPECT_EQ(ws->EffectiveStyle(5, 4).horizontal, xl::xlLeft);
    EXPECT_EQ(ws->EffectiveStyle(5, 5).horizontal, xl::xlLeft);
    EXPECT_EQ(ws->EffectiveStyle(1, 2).horizontal, xl::xlCenter);
}

TEST_F(KalvexTest, SpbVariantColumnsAndSheetNameHeading)
{
    ws->set_Name(QStringLiteral("АБВГ.301"));
    // After Blank_SPB with 12, columns Q and R are 4.5 wide and text-formatted ("@") like F, with
    // no link and an empty J1.
    face.Blank_SPB(ws, 12);
    EXPECT_DOUBLE_EQ(ws->ColumnWidth(17), 4.5); // Q
    EXPECT_DOUBLE_EQ(ws->ColumnWidth(18), 4.5); // R
    EXPECT_EQ(ws->EffectiveStyle(2, 17).numberFormat, QStringLiteral("@"));
    EXPECT_EQ(ws->EffectiveStyle(2, 18).numberFormat, QStringLiteral("@"));
    EXPECT_EQ(ws->EffectiveStyle(2, 6).numberFormat, QStringLiteral("@"));
    EXPECT_EQ(ws->EffectiveStyle(9, 18).vertical, xl::xlCenter);
    EXPECT_TRUE(ws->HyperlinkList().empty());
    EXPECT_EQ(T(ws, QStringLiteral("J1")), QString());

    face.Blank(ws);
    // This call writes the sheet name followed by "-" into J1 and puts the single link in Q1 (row
    // 1, column 17).
    face.ColumnsWidthAndHead_SPB(true, 0);
    EXPECT_EQ(T(ws, QStringLiteral("J1")), QStringLiteral("АБВГ.301-"));
    ASSERT_EQ(ws->HyperlinkList().size(), 1u);
    EXPECT_EQ(ws->HyperlinkList()[0].anchor, (Area{1, 17, 1, 17}));
    WorksheetPtr s = ws;
    EXPECT_EQ(face.StateOfDocument(&s), ds::SPB_EDIT);
}

TEST_F(KalvexTest, A3ListsIgnoreTheirFlagAndClearColumnA)
{
    using Member = void (KalvexInterface::*)(bool);
    // Pointers to the members of the A3 lists, each taking only the flag, so one loop runs them
    // all on a freshly blanked sheet.
    const Member members[] = {&KalvexInterface::ColumnsWidthAndHead_VSA, &KalvexInterface::ColumnsWidthAndHead_VPA,
                              &KalvexInterface::ColumnsWidthAndHead_VI, &KalvexInterface::ColumnsWidthAndHead_VN,
                              &KalvexInterface::ColumnsWidthAndHead_VF};
    for (Member m : members) {
        face.Blank(ws);
        ws->GetRange(QStringLiteral("A9")).set_Value(QStringLiteral("7"));
        ws->GetRange(QStringLiteral("B9")).set_Value(QStringLiteral("keep"));
        (face.*m)(true);
        // Column A of a body row is cleared while column B is kept; the state reported after true
        // must be non-zero and unchanged after false.
        EXPECT_EQ(T(ws, QStringLiteral("A9")), QString());
        EXPECT_EQ(T(ws, QStringLiteral("B9")), QStringLiteral("keep"));
        WorksheetPtr s = ws;
        const int withTrue = face.StateOfDocument(&s);
        EXPECT_NE(withTrue, 0);
        (face.*m)(false);
        EXPECT_EQ(face.StateOfDocument(&s), withTrue);
    }
}

TEST_F(KalvexTest, VpaAloneAsTheBuildDriverCallsIt)
{
    face.Blank(ws);
    face.ColumnsWidthAndHead_VPA(false);
    // VPA laid out on its own after Blank: header rows 24 points high, quantity captions in G2 to
    // J2 under "Количество" in G1, two frozen rows, and row 3 selected across all columns.
    EXPECT_DOUBLE_EQ(ws->RowHeight(1), 24);
    EXPECT_DOUBLE_EQ(ws->EffectiveStyle(5, 3).fontSize, 12);
    EXPECT_DOUBLE_EQ(ws->EffectiveStyle(1, 3).fontSize, 14);
    EXPECT_DOUBLE_EQ(ws->EffectiveStyle(2, 8).fontSize, 11);
    EXPECT_EQ(ws->View().frozenRows, 2);
    EXPECT_EQ(ws->View().selection.front(), (Area{3, 1, 3, kMaxCols}));
    const QStringList quantities = {QStringLiteral("на из-\nделие"), QStringLiteral("в ком-\nплекты"),
                                    QStringLiteral("на ре-\nгулир."), QStringLiteral("всего")};
    for (int c = 7; c <= 10; ++c)
        EXPECT_EQ(T(*ws, 2, c), quantities[c - 7]);
    EXPECT_EQ(T(*ws, 1, 7), QStringLiteral("Количество"));
}

TEST_F(KalvexTest, VeFirstEntryOnlyOnAFreshSheet)
{
    struct Case {
        const char* sheetName;
        const char* a5;
    };
    // A sheet name with a trailing " (3)" gives the same first entry in A5 as the plain name, so
    // that suffix is left out.
    for (const Case& c : {Case{"АБВГ.468 (3)", "АБВГ.468"}, Case{"АБВГ.468", "АБВГ.468"}}) {
        ws->set_Name(QString::fromUtf8(c.sheetName));
        face.Blank_VE(ws);
        EXPECT_EQ(T(ws, QStringLiteral("A5")), QString::fromUtf8(c.a5));
        EXPECT_EQ(T(ws, QStringLiteral("B3")), QStringLiteral("Документация общая"));
        EXPECT_EQ(ws->EffectiveStyle(3, 2).underline, xl::xlUnderlineStyleSingle);
        EXPECT_EQ(T(ws, QStringLiteral("B5")), QStringLiteral("Ведомость эксплуатационных"));
        EXPECT_EQ(T(ws, QStringLiteral("B6")), QStringLiteral("документов"));
        EXPECT_EQ(ws->GetRange(QStringLiteral("C5")).Value(), QVariant(1.0));
    }
    // Rolled back: only row 1 and the column formats.
    ws->GetRange(QStringLiteral("C5")).set_Value(4.0);
    ws->GetRange(QStringLiteral("B3")).set_Value(QStringLiteral("Раздел"));
    // The flag-true call leaves the entries written in C5 and B3 as they are, and still centres
    // row 1.
    face.ColumnsWidthAndHead_VE(true);
    EXPECT_EQ(T(ws, QStringLiteral("C5")), QStringLiteral("4"));
    EXPECT_EQ(T(ws, QStringLiteral("B3")), QStringLiteral("Раздел"));
    EXPECT_EQ(ws->EffectiveStyle(1, 1).horizontal, xl::xlCenter);
}

// One ColumnsWidthAndHead_ member taking only the flag, and the prefix its failure box must begin
// with; VE's prefix has a different word order from the rest.
struct GuardCase {
    const char* name;
    void (KalvexInterface::*member)(bool);
    const char* prefix;
};

void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class LayoutGuardTest : public KalvexTest, public ::testing::WithParamInterface<GuardCase> {};

// A failing call inside a layout shows one box with the member's prefix and ends it; the
// caller goes on.
TEST_P(LayoutGuardTest, FailureIsShownWithThePrefix)
{
    (face.*GetParam().member)(false); // no current sheet
    // Called without a current sheet, the member shows exactly one box: its prefix followed by
    // more text, only an Ok button, and an empty title.
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QString::fromUtf8(GetParam().prefix)));
    EXPECT_GT(prompter.shown()[0].text.size(), QString::fromUtf8(GetParam().prefix).size());
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Members, LayoutGuardTest,
    ::testing::Values(
        GuardCase{"SPA", &KalvexInterface::ColumnsWidthAndHead_SPA, "ColumnsWidthAndHead_SPA: "},
        GuardCase{"VSA", &KalvexInterface::ColumnsWidthAndHead_VSA, "ColumnsWidthAndHead_VSA: "},
        GuardCase{"VPA", &KalvexInterface::ColumnsWidthAndHead_VPA, "ColumnsWidthAndHead_VPA: "},
        GuardCase{"VI", &KalvexInterface::ColumnsWidthAndHead_VI, "ColumnsWidthAndHead_VI: "},
        GuardCase{"PE_Zona", &KalvexInterface::ColumnsWidthAndHead_PE_Zona, "ColumnsWidthAndHead_PE_Zona: "},
        GuardCase{"PE_NoZona", &KalvexInterface::ColumnsWidthAndHead_PE_NoZona, "ColumnsWidthAndHead_PE_NoZona: "},
        GuardCase{"TB", &KalvexInterface::ColumnsWidthAndHead_TB, "ColumnsWidthAndHead_TB: "},
        GuardCase{"VN", &KalvexInterface::ColumnsWidthAndHead_VN, "ColumnsWidthAndHead_VN: "},
        GuardCase{"VF", &KalvexInterface::ColumnsWidthAndHead_VF, "ColumnsWidthAndHead_VF: "},
        GuardCase{"VE", &KalvexInterface::ColumnsWidthAndHead_VE, "VE_ColumnsWidthAndHead: "},
        GuardCase{"UD", &KalvexInterface::ColumnsWidthAndHead_UD, "ColumnsWidthAndHead_UD: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KalvexTest, SpbGuardShowsItsPrefix)
{
    // SPB's member takes a second argument, so it cannot sit in the table of members that take
    // only the flag; it is checked here on its own.
    face.ColumnsWidthAndHead_SPB(false);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("ColumnsWidthAndHead_SPB: ")));
}

TEST_F(KalvexTest, FormingOperationsAreNotAvailableHere)
{
    // These three forming operations raise kErrNotAvailable on this formatter; the row is passed
    // as a variable `r` because CarryOverOnNewPage takes it that way.
    EXPECT_EQ(ErrorNumber([&] { face.Rollback(ws); }), clsKalvex::kErrNotAvailable);
    EXPECT_EQ(ErrorNumber([&] { face.PageSpliterDelete(ws); }), clsKalvex::kErrNotAvailable);
    int r = 5;
    EXPECT_EQ(ErrorNumber([&] { face.CarryOverOnNewPage(ws, r, 24, 29, 2); }), clsKalvex::kErrNotAvailable);
}

} // namespace
} // namespace zk::test
