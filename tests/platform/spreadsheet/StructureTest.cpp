// Insert, delete, copy and cut, merges, sheet names.
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <random>

#include "SheetFixture.h"

namespace zk::test {
namespace {

using namespace zk::xl;

// The sheet every insert/delete case starts from:
//   "Данные": A1..A10 hold r1..r10; row 3 is 30 pt high and bold in A3:C3; A5:B7 merged;
//   a hyperlink on C8; a picture anchored in row 9; a manual break above row 6.
//   "Итог": A1 = Данные!R5C1 (the merge's value), A2 = Данные!A2 & "-", A3 = SUM-free
//   range reference through IF: IF(Данные!A4="r4", "yes", ).
struct InsertDeleteCase {
    // Case label, used both as the generated test name by the instantiation's name lambda and by
    // PrintTo below, so it must be unique and hold only characters gtest accepts in a test name.
    const char* name;
    // The structural change under test; it is run once on the "Данные" sheet after SetUp has built
    // the starting layout.
    std::function<void(Worksheet&)> op;
    std::vector<std::pair<const char*, const char*>> texts; // Данные cell -> text
    // Expected merges as relative A1 addresses, in the order Merges() returns them; the whole
    // vector is compared, so count and order both matter, and an empty list means no merge may
    // remain.
    std::vector<const char*> merges;
    const char* totalA1; // formula text of Итог!A1
    // Displayed text of Итог!A1; when the reference breaks, the formula shows "#REF!" while this
    // text is the sheet's own error text "#ССЫЛКА!".
    const char* totalA1Text;
    // A value of -2 skips the link checks entirely. Any other row is matched against the anchor's
    // first row, and the link text is also read from column C of that row.
    int linkRow; // -1: gone
    // Row the single picture is anchored in after the change; the test asserts the picture always
    // survives, so there is no "gone" value here.
    int pictureRow;
    // Full list of manual break rows, compared whole; SetUp starts it as {6}, and a case whose
    // deletion takes row 6 expects it to be empty.
    std::vector<int> breaks;
    // Column B of this row must be bold and column F must not, because bold was set only on A3:C3.
    int tallRow; // the row that is 30 pt high (and bold)
};
// gtest calls this to print the parameter in failure messages; printing only the name keeps it
// from dumping the struct's bytes.
void PrintTo(const InsertDeleteCase& c, std::ostream* os) { *os << c.name; }

// Builds its own Application rather than deriving from SheetTest, because each case needs two
// named sheets, one referring to the other.
class InsertDeleteTest : public ::testing::TestWithParam<InsertDeleteCase> {
protected:
    // The steps run in order: both sheets are named before Итог's formulas refer to Данные by
    // name, and the cell values exist before the merge, so the merge keeps r5 at A5. An ASSERT
    // failure here ends SetUp only.
    void SetUp() override
    {
        book = app.WorkbooksAdd();
        data = book->Worksheets(1);
        data->set_Name(QStringLiteral("Данные"));
        // Add(before, after) with a null "before" places the new sheet after Данные, so it becomes
        // sheet 2.
        total = book->Add(nullptr, data);
        total->set_Name(QStringLiteral("Итог"));
        // Each row's text names its original row, so after a shift a text such as A4 = "r2" shows
        // exactly where row 2 went.
        for (int r = 1; r <= 10; ++r)
            data->Cells(r, 1).set_Value(QStringLiteral("r%1").arg(r));
        // Row 3 is the row whose height and bold must travel with it; the tallRow check follows it
        // as rows shift.
        data->Rows(3).set_RowHeight(30);
        data->GetRange(QStringLiteral("A3:C3")).Font().set_Bold(true);
        // A5:B7 gives the cases a merge to shift, widen, shrink or remove, and Итог!A1 points at
        // its top-left cell.
        data->GetRange(QStringLiteral("A5:B7")).Merge();
        // The link's text lands in C8, which is why the test later reads column C of the link row.
        data->Hyperlinks().Add(data->GetRange(QStringLiteral("C8")), {}, QStringLiteral("'Итог'!A1"), {},
                               QStringLiteral("к итогу"));
        // The picture needs a real file on disk, so the temporary directory must exist before the
        // PNG is written into it.
        ASSERT_TRUE(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        // A small 8×4 solid image is enough; only its anchor row is ever checked.
        QImage img(8, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(png));
        // The point 1 pt below row 9's top edge lies inside row 9 rather than on the border with
        // row 8, so the picture starts anchored in row 9.
        const double top = data->Cells(9, 1).Top();
        // Places the picture at left 0, 40 wide and 20 high, at the computed top.
        data->Shapes().AddPicture(png, false, true, 0, top + 1, 40, 20).set_Name(QStringLiteral("LOGO"));
        // The break is stored as row 6, the row it sits above; insert cases expect it to shift,
        // e.g. 2 rows inserted at row 2 move it to 8.
        data->HPageBreaks().Add(data->Cells(6, 1));
        // Written in R1C1 form, but Formula() reads it back in A1 form as an absolute reference,
        // so the unchanged case expects "=Данные!$A$5".
        total->GetRange(QStringLiteral("A1")).set_Formula(QStringLiteral("=Данные!R5C1"));
        total->GetRange(QStringLiteral("A2")).set_Formula(QStringLiteral("=Данные!A2 & \"-\""));
    }

    // Declared before app, so it is destroyed after the application; the picture file outlives
    // everything that might still refer to it.
    QTemporaryDir dir;
    Application app;
    WorkbookPtr book;
    WorksheetPtr data, total;
};

TEST_P(InsertDeleteTest, EverythingMovesWithItsCells)
{
    // The parameter is a reference into the instantiation's value list, so it stays valid for the
    // whole test.
    const InsertDeleteCase& c = GetParam();
    c.op(*data);
    for (const auto& [addr, text] : c.texts)
        EXPECT_EQ(data->GetRange(QString::fromUtf8(addr)).Text(), QString::fromUtf8(text)) << addr;
    std::vector<QString> merges;
    // Addresses are built without $ signs, so they match the case's plain "A7:B9" form.
    for (const Area& m : data->Merges())
        merges.push_back(AreaAddressA1(m, false, false));
    std::vector<QString> expectMerges;
    for (const char* m : c.merges)
        expectMerges.push_back(QString::fromUtf8(m));
    EXPECT_EQ(merges, expectMerges);
    EXPECT_EQ(total->GetRange(QStringLiteral("A1")).Formula(), QString::fromUtf8(c.totalA1));
    EXPECT_EQ(total->GetRange(QStringLiteral("A1")).Text(), QString::fromUtf8(c.totalA1Text));
    // -2 marks the column-insert case, where the link moves sideways to column D and the row check
    // below would look in the wrong column.
    if (c.linkRow == -2) {
        // moved sideways; checked in ColumnInsertMovesLinksFormulasAndMerges
    } else if (c.linkRow < 0) {
        // Deleting the link's row must drop the link rather than leave it attached to another row.
        EXPECT_TRUE(data->HyperlinkList().empty());
    } else {
        ASSERT_EQ(data->HyperlinkList().size(), 1u);
        EXPECT_EQ(data->HyperlinkList()[0].anchor.r1, c.linkRow);
        // The link's cell text must move with it, which shows that a row operation keeps the link
        // and its text together in column C.
        EXPECT_EQ(data->CellText(c.linkRow, 3), QStringLiteral("к итогу"));
    }
    // Every case keeps the picture, including the one that deletes rows 8–9: the picture ends
    // anchored in row 8, the row the deletion leaves at that place.
    ASSERT_EQ(data->PictureList().size(), 1u);
    EXPECT_EQ(data->PictureList()[0].row, c.pictureRow);
    EXPECT_EQ(data->ManualBreaks(), c.breaks);
    // The height is compared exactly as 30.0, so shifting must carry the stored height unchanged.
    EXPECT_EQ(data->Rows(c.tallRow).RowHeight(), 30.0);
    EXPECT_EQ(data->Cells(c.tallRow, 2).Font().Bold(), true);
    // Column F was never bold, so this shows the format moved as cells of A3:C3 and not as a
    // whole-row format.
    EXPECT_EQ(data->Cells(c.tallRow, 6).Font().Bold(), false);
}

// Resize(n, kMaxCols) turns row `at` into n whole rows, so Insert shifts entire rows down; for
// example (ws, 2, 2) inserts rows 2 and 3.
void InsertRows(Worksheet& ws, int at, int n) { ws.Rows(at).Resize(n, kMaxCols).Insert(); }
// Deletes n whole rows starting at `at`; the rows below move up by n.
void DeleteRows(Worksheet& ws, int at, int n) { ws.Rows(at).Resize(n, kMaxCols).Delete(); }

// Worked example, InsertAbove: two rows at 2 send r2 to A4, the merge to A7:B9, the formula to
// $A$7, the link 8→10, the picture 9→11, the break 6→8 and the tall row 3→5.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertDeleteTest,
    ::testing::Values(
        InsertDeleteCase{"InsertAbove",
                         [](Worksheet& ws) { InsertRows(ws, 2, 2); },
                         {{"A1", "r1"}, {"A2", ""}, {"A3", ""}, {"A4", "r2"}, {"A7", "r5"}, {"A12", "r10"}},
                         {"A7:B9"},
                         "=Данные!$A$7",
                         "r5",
                         10,
                         11,
                         {8},
                         5},
        InsertDeleteCase{"InsertStrictlyInsideMergeWidensIt",
                         [](Worksheet& ws) { InsertRows(ws, 6, 1); },
                         {{"A5", "r5"}, {"A9", "r8"}},
                         {"A5:B8"},
                         "=Данные!$A$5",
                         "r5",
                         9,
                         10,
                         {7},
                         3},
        InsertDeleteCase{"InsertAtMergeTopShiftsIt",
                         [](Worksheet& ws) { InsertRows(ws, 5, 1); },
                         {{"A5", ""}, {"A6", "r5"}},
                         {"A6:B8"},
                         "=Данные!$A$6",
                         "r5",
                         9,
                         10,
                         {7},
                         3},
        InsertDeleteCase{"InsertedRowTakesFormatOfRowAbove",
                         [](Worksheet& ws) { InsertRows(ws, 4, 1); },
                         {{"A4", ""}, {"A5", "r4"}},
                         {"A6:B8"},
                         "=Данные!$A$6",
                         "r5",
                         9,
                         10,
                         {7},
                         4},
        InsertDeleteCase{"DeleteAbove",
                         [](Worksheet& ws) { DeleteRows(ws, 1, 2); },
                         {{"A1", "r3"}, {"A3", "r5"}, {"A8", "r10"}},
                         {"A3:B5"},
                         "=Данные!$A$3",
                         "r5",
                         6,
                         7,
                         {4},
                         1},
        InsertDeleteCase{"DeleteInsideMergeShrinksIt",
                         [](Worksheet& ws) { DeleteRows(ws, 6, 1); },
                         {{"A5", "r5"}, {"A7", "r8"}},
                         {"A5:B6"},
                         "=Данные!$A$5",
                         "r5",
                         7,
                         8,
                         {},
                         3},
        InsertDeleteCase{"DeleteWholeMergeBreaksReferences",
                         [](Worksheet& ws) { DeleteRows(ws, 5, 3); },
                         {{"A5", "r8"}},
                         {},
                         "=Данные!#REF!",
                         "#ССЫЛКА!",
                         5,
                         6,
                         {},
                         3},
        InsertDeleteCase{"DeleteLinkAndPictureRows",
                         [](Worksheet& ws) { DeleteRows(ws, 8, 2); },
                         {{"A8", "r10"}},
                         {"A5:B7"},
                         "=Данные!$A$5",
                         "r5",
                         -1,
                         8,
                         {6},
                         3},
        // Runs deleted at once end as if deleted one by one from the last.
        InsertDeleteCase{"DeleteRunsInsideMergeAndAbove",
                         [](Worksheet& ws) {
                             // Runs are (first row, count) in the original numbering. Deleted from
                             // the last: row 6 shrinks the merge to A5:B6 and drops the break;
                             // then row 2 shifts everything up one, giving A4:B5, link 6, picture
                             // 7 and tall row 2.
                             ws.DeleteRowRuns({{2, 1}, {6, 1}});
                         },
                         {{"A1", "r1"}, {"A2", "r3"}, {"A4", "r5"}, {"A6", "r8"}, {"A8", "r10"}},
                         {"A4:B5"},
                         "=Данные!$A$4",
                         "r5",
                         6,
                         7,
                         {},
                         2},
        InsertDeleteCase{"DeleteRunsOverWholeMergeAndFirstRow",
                         [](Worksheet& ws) {
                             // The zero-length run at 12 removes nothing. Rows 5–7 take the whole
                             // merge, so the reference becomes #REF!; then row 1 goes, leaving r2
                             // in A1, the link in row 4, the picture in row 5 and the tall row in
                             // row 2.
                             ws.DeleteRowRuns({{1, 1}, {5, 3}, {12, 0}});
                         },
                         {{"A1", "r2"}, {"A2", "r3"}, {"A4", "r8"}, {"A6", "r10"}},
                         {},
                         "=Данные!#REF!",
                         "#ССЫЛКА!",
                         4,
                         5,
                         {},
                         2},
        InsertDeleteCase{"BlockInsertShiftsOnlyItsColumns",
                         [](Worksheet& ws) { ws.GetRange(QStringLiteral("C2:D2")).Insert(xlShiftDown); },
                         {{"A2", "r2"}, {"A5", "r5"}},
                         {"A5:B7"},
                         "=Данные!$A$5",
                         "r5",
                         9,
                         9,
                         {6},
                         3},
        InsertDeleteCase{"ColumnInsertLeavesRowsAlone",
                         [](Worksheet& ws) { ws.Columns(1).Insert(); },
                         {{"A5", ""}, {"B5", "r5"}},
                         {"B5:C7"},
                         "=Данные!$B$5",
                         "r5",
                         -2,
                         9,
                         {6},
                         3}),
    [](const auto& info) { return std::string(info.param.name); });

// The column insert moves the link to D8; check it separately (the table's link column is
// the row, and -2 stands for "look elsewhere").
TEST_F(SheetTest, ColumnInsertMovesLinksFormulasAndMerges)
{
    // On SheetTest's single sheet: a value, a formula that reads it, a merge and a link, all at or
    // right of column B so the insert below moves every one of them.
    ws->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("x"));
    ws->GetRange(QStringLiteral("C1")).set_Formula(QStringLiteral("=B2&\"!\""));
    ws->GetRange(QStringLiteral("B4:C5")).Merge();
    ws->Hyperlinks().Add(ws->GetRange(QStringLiteral("B7")), QStringLiteral("http://example.org"));
    // Inserting at column B shifts B and everything right of it one column; for example the
    // formula cell C1 becomes D1 and its reference B2 becomes C2.
    ws->Columns(2).Insert();
    EXPECT_EQ(ws->GetRange(QStringLiteral("D1")).Formula(), QStringLiteral("=C2&\"!\""));
    EXPECT_EQ(T(QStringLiteral("D1")), QStringLiteral("x!"));
    // Area fields are {r1, c1, r2, c2}, so {4,3,5,4} is C4:D5, the B4:C5 merge moved one column.
    EXPECT_EQ(ws->Merges().front(), (Area{4, 3, 5, 4}));
    EXPECT_EQ(ws->HyperlinkList().front().anchor, (Area{7, 3, 7, 3}));
    // Deleting column A shifts everything back left, so D1 returns to C1 and its C2 reference
    // returns to B2.
    ws->Columns(1).Delete();
    EXPECT_EQ(ws->GetRange(QStringLiteral("C1")).Formula(), QStringLiteral("=B2&\"!\""));
}

// Everything a save writes of a sheet, for telling whether a refused change left it alone.
QString Contents(const Worksheet& s)
{
    // Serialises only stored rows, cells, column records and merges; pictures, links and page
    // setup are not part of the comparison.
    QString out;
    for (int r = 1; r <= s.StoredRowCount(); ++r) {
        // Rows with no stored record give null and are skipped, so gaps leave no line at all.
        const RowData* rd = s.RowAt(r);
        if (!rd)
            continue;
        // The hidden flag is printed through QString::arg, so it appears as a number.
        out += QStringLiteral("row %1 h%2 s%3 %4:").arg(r).arg(rd->height).arg(rd->style).arg(rd->hidden);
        // Stored cells are held 0-based while columns count from 1, so column c is element c - 1.
        for (int c = 1; c <= static_cast<int>(rd->cells.size()); ++c) {
            const Cell& cell = rd->cells[c - 1];
            // A cell appears if it holds content or carries a style of its own; an empty cell that
            // only inherits its style is left out.
            if (cell.HasContent() || cell.style != kInheritStyle)
                out += QStringLiteral(" %1=%2/%3/%4/%5")
                           .arg(c)
                           .arg(cell.kind)
                           .arg(cell.text)
                           .arg(s.FormulaText(r, c))
                           .arg(cell.style);
        }
        // Ends each row's line, so cells of neighbouring rows can never run together in the
        // comparison.
        out += u'\n';
    }
    // Column records carry no index here; their order in StoredColumns() alone tells them apart.
    for (const ColumnData& c : s.StoredColumns())
        out += QStringLiteral("col %1 %2 %3\n").arg(c.width).arg(c.style).arg(c.hidden);
    for (const Area& m : s.Merges())
        out += QStringLiteral("merge %1 %2 %3 %4\n").arg(m.r1).arg(m.c1).arg(m.r2).arg(m.c2);
    return out;
}

// Each case first moves a far cell exactly to the last row or column, then tries one line more and
// expects a refusal that leaves the stored contents byte for byte the same.
TEST_F(SheetTest, InsertsNeverPushCellsPastTheSheetsLastRowOrColumn)
{
    // Something near the last row and the last column; the lines between move up to the
    // edge, one more is refused with the workbook as it was, the error the save used to give.
    ws->Cells(kMaxRows - 2, 3).set_Value(QStringLiteral("низ"));
    ws->Cells(4, kMaxCols - 2).set_Value(QStringLiteral("край"));
    // The merge and the formula add a merge record and a far-reaching reference to the stored
    // state that Contents compares.
    ws->GetRange(QStringLiteral("A2:B3")).Merge();
    ws->Cells(1, 1).set_Formula(QStringLiteral("=C%1").arg(kMaxRows - 2));
    const struct {
        const char* name;
        // fits moves the far cell to the edge, and passes tries one line more.
        std::function<void()> fits, passes; // moves to the edge; one line more
        int row, col;                       // where the far cell is then
        const char* text;
    } cases[] = {
        {"whole rows", [&] { ws->GetRange(QStringLiteral("5:6")).Insert(); }, [&] { ws->Rows(5).Insert(); }, kMaxRows,
         3, "низ"},
        {"rows of a block", [&] { ws->GetRange(QStringLiteral("C5:D6")).Insert(xlShiftDown); },
         [&] { ws->GetRange(QStringLiteral("B5:C5")).Insert(xlShiftDown); }, kMaxRows, 3, "низ"},
        {"whole columns", [&] { ws->GetRange(QStringLiteral("E:F")).Insert(); }, [&] { ws->Columns(5).Insert(); }, 4,
         kMaxCols, "край"},
        {"columns of a block", [&] { ws->GetRange(QStringLiteral("E4:F4")).Insert(xlShiftToRight); },
         [&] { ws->GetRange(QStringLiteral("E3:E4")).Insert(xlShiftToRight); }, 4, kMaxCols, "край"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same sheet; the snapshot restored at the end of the loop
        // undoes the successful fits step.
        const auto start = ws->TakeSnapshot();
        c.fits();
        // RawValue reads the stored cell, confirming the far cell sits exactly at the edge given
        // by row and col.
        EXPECT_EQ(ws->RawValue(c.row, c.col).text, QString::fromUtf8(c.text));
        const QString atTheEdge = Contents(*ws);
        try {
            c.passes();
            // Reached only if passes returned normally, which would mean a cell was pushed past
            // the sheet.
            ADD_FAILURE() << "the insert pushed a cell off the sheet";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.Number(), 1004);
            EXPECT_EQ(e.Description(), QStringLiteral("Worksheet row or column index out of range."));
        }
        // A refused insert must leave the sheet exactly as it was at the edge, with nothing partly
        // shifted.
        EXPECT_EQ(Contents(*ws), atTheEdge);
        EXPECT_LE(ws->StoredRowCount(), kMaxRows);
        EXPECT_LE(static_cast<int>(ws->StoredColumns().size()), kMaxCols);
        ws->RestoreSnapshot(*start);
    }
    // A last row that only has a height of its own is written too.
    const auto start = ws->TakeSnapshot();
    // A row whose only stored data is its height still counts as written content, so even a 1-row
    // insert at the top must be refused.
    ws->Rows(kMaxRows).set_RowHeight(30);
    EXPECT_EQ(ErrorNumber([&] { ws->Rows(1).Insert(); }), 1004);
    EXPECT_EQ(ws->RowHeight(kMaxRows), 30);
    ws->RestoreSnapshot(*start);
    // A far end that holds nothing a save writes goes off the sheet as before.
    ws->Cells(kMaxRows - 2, 3).ClearContents();
    ws->Cells(4, kMaxCols - 2).ClearContents();
    ws->GetRange(QStringLiteral("5:8")).Insert();
    ws->GetRange(QStringLiteral("E:H")).Insert();
    EXPECT_LE(ws->StoredRowCount(), kMaxRows);
    EXPECT_LE(static_cast<int>(ws->StoredColumns().size()), kMaxCols);
    // Copies stop at the edge as they always have, the sheet unchanged.
    const QString before = Contents(*ws);
    // Three rows pasted from kMaxRows-1 would need row kMaxRows+1; likewise two rows at kMaxRows
    // and three columns from kMaxCols. ErrorNumber gives the error's number, or 0 when nothing
    // throws.
    EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("A1:C3")).Copy(ws->Cells(kMaxRows - 1, 1)); }), 1004);
    EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("1:2")).Copy(ws->Rows(kMaxRows)); }), 1004);
    EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("A1:C3")).Copy(ws->Cells(1, kMaxCols)); }), 1004);
    // None of the refused copies may have written part of the block.
    EXPECT_EQ(Contents(*ws), before);
}

TEST_F(SheetTest, LiveRangeGrowsOverInsertAndFollowsShift)
{
    // Ranges are live: they follow inserts and deletes instead of keeping fixed addresses.
    Range block = ws->GetRange(QStringLiteral("A3:C10"));
    Range below = ws->GetRange(QStringLiteral("A20"));
    // Row 5 lies inside rows 3–10, so the block grows to end at row 11; A20 lies below and shifts
    // to A21.
    ws->Rows(5).Insert();
    EXPECT_EQ(block.Address(), QStringLiteral("$A$3:$C$11"));
    EXPECT_EQ(below.Address(), QStringLiteral("$A$21"));
    // Copying a Range shares its tracked address, so the delete below is seen through either copy.
    Range alias = block; // copies refer to the same range
    ws->Rows(1).Delete();
    EXPECT_EQ(alias.Address(), QStringLiteral("$A$2:$C$10"));
    Range doomed = ws->GetRange(QStringLiteral("A2"));
    // Deleting the range's only row leaves it referring to nothing, and using it afterwards raises
    // kObjectRequired.
    ws->Rows(2).Delete();
    EXPECT_EQ(ErrorNumber([&] { doomed.Value(); }), sheeterr::kObjectRequired);
}

TEST_F(SheetTest, PageBlockCellsCountFromTopLeftAndPastEnd)
{
    // Rows 38 to 73, 36 rows spanning every column.
    Range block = ws->Rows(38).Resize(36, kMaxCols);
    // Cells counts from the block's top-left, so (36, 1) is row 38 + 35 = 73; (40, 3) goes past
    // the block's end to row 77 in column C.
    EXPECT_EQ(block.Cells(36, 1).Address(), QStringLiteral("$A$73"));
    EXPECT_EQ(block.Cells(40, 3).Address(), QStringLiteral("$C$77"));
    EXPECT_EQ(block.Rows(2).Address(), QStringLiteral("$39:$39"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("C5")).Offset(-1, 2).Address(), QStringLiteral("$E$4"));
    // A reference given to a range is read relative to that range, so B2 inside C5:D6 is D6.
    EXPECT_EQ(ws->GetRange(QStringLiteral("C5:D6")).GetRange(QStringLiteral("B2")).Address(), QStringLiteral("$D$6"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("C5")).EntireRow().Address(), QStringLiteral("$5:$5"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("C5")).EntireColumn().Address(), QStringLiteral("$C:$C"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1,C3:D4")).AreasCount(), 2);
    EXPECT_EQ(ws->GetRange(QStringLiteral("B2:C3")).Address(true, true, true), QStringLiteral("R2C2:R3C3"));
    // Row 0 does not exist, and neither does the row above row 1 reached by an offset of -1; both
    // are refused with kCallFailed.
    EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("A0")); }), sheeterr::kCallFailed);
    EXPECT_EQ(ErrorNumber([&] { ws->Cells(1, 1).Offset(-1, 0); }), sheeterr::kCallFailed);
}

TEST_F(SheetTest, MergeKeepsFirstValueAbsorbsAndNeverOverlaps)
{
    // B1 comes before A2 in reading order, so the merge keeps "first", and it ends up in the
    // merge's top-left cell A1.
    ws->GetRange(QStringLiteral("B1")).set_Value(QStringLiteral("first"));
    ws->GetRange(QStringLiteral("A2")).set_Value(QStringLiteral("second"));
    ws->GetRange(QStringLiteral("A1:B2")).Merge();
    EXPECT_EQ(T(QStringLiteral("A1")), QStringLiteral("first"));
    // The merge clears the other values it covers, here "second" in A2.
    EXPECT_EQ(T(QStringLiteral("A2")), QString());
    EXPECT_EQ(T(QStringLiteral("A1:B2")), QStringLiteral("first"));
    // MergeArea asked of any cell inside the merge gives the whole merge.
    EXPECT_EQ(ws->GetRange(QStringLiteral("B2")).MergeArea().Address(), QStringLiteral("$A$1:$B$2"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1:B2")).MergeCells(), true);

    // A larger merge absorbs the one it contains; an overlapping one grows over it.
    ws->GetRange(QStringLiteral("A1:C3")).Merge();
    ASSERT_EQ(ws->Merges().size(), 1u);
    // C3:D4 overlaps the existing merge at C3, so the two become their bounding box A1:D4 rather
    // than coexisting.
    ws->GetRange(QStringLiteral("C3:D4")).Merge();
    ASSERT_EQ(ws->Merges().size(), 1u);
    EXPECT_EQ(ws->Merges()[0], (Area{1, 1, 4, 4}));
    // Unmerging through any one cell removes the whole merge it belongs to.
    ws->GetRange(QStringLiteral("B2")).set_MergeCells(false);
    EXPECT_TRUE(ws->Merges().empty());
    EXPECT_EQ(ws->GetRange(QStringLiteral("B2")).MergeArea().Address(), QStringLiteral("$B$2"));
}

// A merge laid as a file holds it (the reader's) leaves every value where it stands; a
// covered cell then reads as what stands in it, as in Excel, and writing one keeps the merge.
TEST_F(SheetTest, MergeOverValuesInPlaceKeepsEachCellsOwn)
{
    ws->GetRange(QStringLiteral("F6")).set_Value(5);
    ws->GetRange(QStringLiteral("H4")).set_Value(QStringLiteral("top"));
    ws->GetRange(QStringLiteral("J6")).set_Value(QStringLiteral("covered"));
    // D4:F7 contains F6, and H4:J7 below contains H4 and J6; with StayInPlace none of these values
    // moves to a top-left cell.
    ws->Merge(Area{4, 4, 7, 6}, Worksheet::MergedValues::StayInPlace);
    ws->Merge(Area{4, 8, 7, 10}, Worksheet::MergedValues::StayInPlace);
    // Grown over the merge it touches, as any merge is; the values still stay.
    ws->Merge(Area{7, 6, 8, 8}, Worksheet::MergedValues::StayInPlace);
    ASSERT_EQ(ws->Merges().size(), 1u);
    EXPECT_EQ(ws->Merges()[0], (Area{4, 4, 8, 10}));
    // D4 is the top-left cell but never held a value, and F6's value was not moved into it.
    EXPECT_FALSE(ws->GetRange(QStringLiteral("D4")).Value().isValid());
    // The integer 5 is read back as the double 5.0.
    EXPECT_EQ(ws->GetRange(QStringLiteral("F6")).Value(), QVariant(5.0));
    EXPECT_EQ(T(QStringLiteral("H4")), QStringLiteral("top"));
    EXPECT_EQ(T(QStringLiteral("J6")), QStringLiteral("covered"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("J6")).Formula(), QStringLiteral("covered"));
    // Writing into a covered cell stores the value there and leaves the merge in place.
    ws->GetRange(QStringLiteral("E5")).set_Value(QStringLiteral("written"));
    EXPECT_EQ(T(QStringLiteral("E5")), QStringLiteral("written"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("E5")).MergeArea().Address(false, false), QStringLiteral("D4:J8"));
}

TEST_F(SheetTest, CopyCarriesValuesFormatsMergesOnceAtTopLeft)
{
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("h"));
    ws->GetRange(QStringLiteral("A1")).Font().set_Italic(true);
    ws->GetRange(QStringLiteral("A1:B1")).Merge();
    ws->GetRange(QStringLiteral("C1")).set_FormulaR1C1(QStringLiteral("=RC[-2]&\"x\""));
    ws->Rows(1).set_RowHeight(40);
    // The destination is larger than the source, yet the copy pastes once at A5 rather than tiling
    // across A5:F9.
    ws->GetRange(QStringLiteral("A1:C1")).Copy(ws->GetRange(QStringLiteral("A5:F9")));
    EXPECT_EQ(T(QStringLiteral("A5")), QStringLiteral("h"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A5")).Font().Italic(), true);
    // The R1C1 formula in C1 is relative, so pasted into C5 it reads A5.
    EXPECT_EQ(ws->GetRange(QStringLiteral("C5")).Formula(), QStringLiteral("=A5&\"x\""));
    EXPECT_EQ(T(QStringLiteral("A6:F9")), QString()); // one paste, not tiled
    // 15.0 is row 5's unchanged height; a range copy does not carry row 1's 40.
    EXPECT_EQ(ws->Rows(5).RowHeight(), 15.0);         // a range copy leaves heights
    // A whole-row copy carries the height and the A1:B1 merge along with the cells.
    ws->Rows(1).Copy(ws->Rows(10));
    EXPECT_EQ(ws->Rows(10).RowHeight(), 40.0); // a whole-row copy carries them
    EXPECT_EQ(ws->GetRange(QStringLiteral("A10")).MergeArea().Address(), QStringLiteral("$A$10:$B$10"));

    // Cut of whole rows: the source empties, references follow the cells.
    ws->GetRange(QStringLiteral("H1")).set_Formula(QStringLiteral("=A10"));
    // A cut of whole rows moves the cells, and the formula that referred to them follows from A10
    // to A20.
    ws->Rows(10).Cut(ws->Rows(20));
    EXPECT_EQ(T(QStringLiteral("A10")), QString());
    EXPECT_EQ(T(QStringLiteral("A20")), QStringLiteral("h"));
    EXPECT_EQ(ws->Rows(20).RowHeight(), 40.0);
    EXPECT_EQ(ws->GetRange(QStringLiteral("H1")).Formula(), QStringLiteral("=A20"));
}

struct NameCase {
    const char* name;
    // 0 means the name is accepted; any other value is the error number the rename must raise.
    int error;
};
// Quoting the name keeps the empty-name case readable in failure output.
void PrintTo(const NameCase& c, std::ostream* os) { *os << "'" << c.name << "'"; }

class SheetNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SheetNameTest, ExcelRules)
{
    // Each case gets a fresh application in which sheet 2 is named "список", so a rename to a name
    // only differing in case meets an existing sheet.
    Application app;
    auto book = app.WorkbooksAdd();
    book->Add(nullptr, book->Worksheets(1))->set_Name(QStringLiteral("список"));
    const QString name = QString::fromUtf8(GetParam().name);
    // Renames sheet 1; ErrorNumber turns a thrown SheetError into its number, or 0 on success.
    const int err = ErrorNumber([&] { book->Worksheets(1)->set_Name(name); });
    EXPECT_EQ(err, GetParam().error);
    if (!err) {
        // An accepted name must also find the sheet again by that name.
        EXPECT_EQ(book->Worksheets(name)->Index(), 1);
    }
}

// 31 characters pass and 32 do not; so do the empty name, :, /, \, ?, *, brackets, a leading
// apostrophe and "СПИСОК", which clashes with "список" ignoring case. "Лист1" is held by no other
// sheet and passes.
INSTANTIATE_TEST_SUITE_P(Names, SheetNameTest,
                         ::testing::Values(NameCase{"ПЭ3 АБВГ.123456.001(2)", 0},
                                           NameCase{"1234567890123456789012345678901", 0},
                                           NameCase{"12345678901234567890123456789012", 1004}, NameCase{"", 1004},
                                           NameCase{"a:b", 1004}, NameCase{"a/b", 1004}, NameCase{"a\\b", 1004},
                                           NameCase{"a?b", 1004}, NameCase{"a*b", 1004}, NameCase{"a[b]", 1004},
                                           NameCase{"'a", 1004}, NameCase{"СПИСОК", 1004}, NameCase{"Лист1", 0}));

TEST_F(SheetTest, SheetsAddMoveDeleteAndMissingNames)
{
    // Add(before, after) with only "after" set puts the new sheet after ws, gives it the next
    // default name and makes it active.
    auto second = book->Add(nullptr, ws);
    EXPECT_EQ(second->Name(), QStringLiteral("Лист2"));
    EXPECT_EQ(book->ActiveSheet(), second);
    // With only "before" set the sheet goes in front of ws, at index 1.
    auto first = book->Add(ws);
    EXPECT_EQ(first->Index(), 1);
    // Moving second before first makes second index 1.
    second->Move(first, nullptr);
    EXPECT_EQ(book->Worksheets(1), second);
    EXPECT_EQ(ErrorNumber([&] { book->Worksheets(QStringLiteral("нет")); }), sheeterr::kSubscriptOutOfRange);
    // Lookup by name ignores case.
    EXPECT_EQ(book->Worksheets(QStringLiteral("лист2")), second);
    ws->GetRange(QStringLiteral("A1")).set_Formula(QStringLiteral("='Лист2'!A1"));
    // Deleting the sheet breaks the formula that pointed at it, so it becomes =#REF!, and two
    // sheets remain.
    second->Delete();
    EXPECT_EQ(book->Count(), 2);
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1")).Formula(), QStringLiteral("=#REF!"));
    // Getting a Range from a deleted sheet still succeeds; only reading through it fails, as the
    // next line checks.
    EXPECT_EQ(ErrorNumber([&] { second->GetRange(QStringLiteral("A1")); }), 0); // the object itself lives on
    EXPECT_EQ(ErrorNumber([&] { second->Cells(1, 1).Value(); }), sheeterr::kObjectRequired);
    first->Delete();
    // Deleting the only remaining sheet is refused with kCallFailed.
    EXPECT_EQ(ErrorNumber([&] { ws->Delete(); }), sheeterr::kCallFailed); // the last sheet stays
}

// A workbook read from a file belongs to no application until one adopts it, and from then on
// to that one: adopted again it is listed once, and another application may not take it (nor a
// workbook another one made), which would leave it listed, and active, in two.
TEST(Workbooks, AreAdoptedByOneApplicationOnly)
{
    Application first;
    Application second;
    // A workbook created on its own has no parent application until adopted.
    const auto read = std::make_shared<Workbook>();
    ASSERT_EQ(read->Parent(), nullptr);
    EXPECT_EQ(first.WorkbooksAdopt(read), read);
    // Adopting it a second time returns it again and adds no second entry, so the count stays 1.
    EXPECT_EQ(first.WorkbooksAdopt(read), read);
    EXPECT_EQ(read->Parent(), &first);
    EXPECT_EQ(first.WorkbooksCount(), 1);
    EXPECT_EQ(first.ActiveWorkbook(), read);

    const WorkbookPtr made = second.WorkbooksAdd();
    // Tries each workbook on the application that does not own it: "read" belongs to first and
    // "made" to second.
    for (const WorkbookPtr& book : {read, made}) {
        Application& other = book == read ? second : first;
        Application& own = book == read ? first : second;
        const int before = other.WorkbooksCount();
        const WorkbookPtr active = other.ActiveWorkbook();
        try {
            // Must throw; if it returns, the workbook would be listed in two applications.
            other.WorkbooksAdopt(book);
            ADD_FAILURE() << "adopted by another application";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.Number(), 1004);
            EXPECT_EQ(e.Description(), QStringLiteral("Книга принадлежит другому приложению"));
        }
        // A refused adoption leaves the owner, the other application's count and its active
        // workbook as before.
        EXPECT_EQ(book->Parent(), &own);
        EXPECT_EQ(other.WorkbooksCount(), before);
        EXPECT_EQ(other.ActiveWorkbook(), active);
    }
}

} // namespace
} // namespace zk::test

namespace zk::test {
namespace {

TEST_F(SheetTest, SnapshotGivesTheSheetBackAsItWas)
{
    Worksheet& s = *ws;
    s.GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("один"));
    s.GetRange(QStringLiteral("B2")).set_Formula(QStringLiteral("=UPPER(A1)"));
    s.GetRange(QStringLiteral("C3:D4")).Merge();
    s.GetRange(QStringLiteral("2:2")).set_RowHeight(26);
    s.GetRange(QStringLiteral("C:C")).set_ColumnWidth(12);
    s.GetRange(QStringLiteral("A1:B2")).Borders().set_LineStyle(xl::xlContinuous);
    // The snapshot is taken after all setup, so it includes the formula, merge, sizes and borders.
    const auto snapshot = s.TakeSnapshot();
    const Area usedBefore = s.UsedArea();

    // Inserting columns and rows shifts every piece of the state set above, and the break and zoom
    // are added only after the snapshot, so a complete restore must undo all of it.
    s.GetRange(QStringLiteral("A:B")).Insert();
    s.GetRange(QStringLiteral("1:3")).Insert();
    s.GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("другое"));
    s.HPageBreaks().Add(s.GetRange(QStringLiteral("A5")));
    s.PageSetup().set_Zoom(50);

    s.RestoreSnapshot(*snapshot);
    EXPECT_EQ(T("A1"), QStringLiteral("один"));
    EXPECT_EQ(T("B2"), QStringLiteral("ОДИН"));
    // After restore the formula is recalculated when A1 changes, so its dependency on A1 is
    // rebuilt as well as its stored text.
    s.GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("два")); // the formula is live again
    EXPECT_EQ(T("B2"), QStringLiteral("ДВА"));
    EXPECT_EQ(s.Merges(), (std::vector<Area>{Area{3, 3, 4, 4}}));
    EXPECT_EQ(s.RowHeight(2), 26);
    EXPECT_EQ(s.ColumnWidth(3), 12);
    // The border on A1:B2 set a bottom edge on B2, which must come back.
    EXPECT_FALSE(s.ReadEdgeForTest(2, 2, kEdgeBottom).IsNone());
    EXPECT_TRUE(s.ManualBreaks().empty());
    // The zoom was never set before the snapshot, so restore gives back 100.
    EXPECT_EQ(s.PageSetup().Zoom(), 100);
    EXPECT_EQ(s.UsedArea(), usedBefore);
}

} // namespace
} // namespace zk::test

namespace zk::test {
namespace {

// The sheet keeps the merges ordered by first row and its used area between changes. After
// every step of a long mixed run (merges, unmerges, whole and partial row and column
// inserts and deletes, copies, values, formats) the live sheet must agree with a copy that
// works both out afresh: the same merge made on each leaves the same merges in the same
// order, unmerging one cell of a merge takes the same merge from each, and the used areas
// are equal.
TEST_F(SheetTest, KeptMergeOrderAndUsedAreaFollowEveryChange)
{
    // A fixed seed makes the run repeatable, so a failing step number can be reproduced exactly.
    std::mt19937 random(19);
    // The bounds are inclusive; pick(0, 1) gives 0 or 1.
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Top-left corners lie in rows 1–40 and columns 1–12; the area then extends by up to maxRows
    // rows and maxCols columns.
    auto someArea = [&](int maxRows, int maxCols) {
        const int r = pick(1, 40), c = pick(1, 12);
        return Area{r, c, r + pick(0, maxRows), c + pick(0, maxCols)};
    };
    for (int step = 0; step < 1500; ++step) {
        const Area a = someArea(4, 3);
        try {
            // Ten outcomes, of which 0 and 1 both merge, so merges are drawn twice as often as any
            // other change.
            switch (pick(0, 9)) {
            case 0:
            case 1:
                ws->Merge(a);
                break;
            case 2:
                ws->UnMerge(a);
                break;
            case 3:
                // Either whole rows are inserted, or only columns c1 to c2 shift down.
                if (pick(0, 1))
                    ws->InsertRows(a.r1, pick(1, 3));
                else
                    ws->InsertRows(a.r1, pick(1, 3), a.c1, a.c2);
                break;
            case 4:
                if (pick(0, 1))
                    ws->DeleteRows(a.r1, pick(1, 3));
                else
                    ws->DeleteRows(a.r1, pick(1, 3), a.c1, a.c2);
                break;
            case 5:
                if (pick(0, 1))
                    ws->InsertColumns(a.c1, pick(1, 2));
                else
                    ws->DeleteColumns(a.c1, pick(1, 2));
                break;
            case 6:
                ws->PasteFrom(*ws, a, pick(1, 40), pick(1, 12), false);
                break;
            case 7:
                ws->SetValue(a.r1, a.c1, CellValue::FromText(QStringLiteral("x")), false);
                break;
            case 8:
                ws->GetRange(ws->Cells(a.r1, a.c1), ws->Cells(a.r2, a.c2)).Font().set_Bold(pick(0, 1) == 1);
                break;
            default:
                // Clears the area with both flags drawn at random.
                ws->ClearArea(a, pick(0, 1) == 1, pick(0, 1) == 1);
                break;
            }
        } catch (const SheetError&) {
            // a change that would cut a merge is refused and changes nothing
        }
        // The snapshot is a separate sheet that works out its merge order and used area afresh,
        // and that serves as the reference for the live sheet.
        const std::unique_ptr<Worksheet> fresh = ws->TakeSnapshot();
        ASSERT_EQ(ws->UsedArea(), fresh->UsedArea()) << "step " << step;
        const Area m = someArea(6, 4);
        // The same merge, made on both sheets, must absorb or join the same existing merges and
        // leave identical ordered lists.
        ws->Merge(m);
        fresh->Merge(m);
        ASSERT_EQ(ws->Merges(), fresh->Merges()) << "step " << step;
        // Checks every pair, so the kept list may never hold two merges that touch.
        for (size_t i = 0; i < ws->Merges().size(); ++i)
            for (size_t j = i + 1; j < ws->Merges().size(); ++j)
                ASSERT_FALSE(ws->Merges()[i].Intersects(ws->Merges()[j])) << "step " << step;
        // Every third step, unmerging the bottom-right corner cell of a random merge must remove
        // the same merge from both sheets.
        if (step % 3 == 0 && !ws->Merges().empty()) {
            const Area& one = ws->Merges()[pick(0, static_cast<int>(ws->Merges().size()) - 1)];
            const Area corner{one.r2, one.c2, one.r2, one.c2};
            ws->UnMerge(corner);
            fresh->UnMerge(corner);
            ASSERT_EQ(ws->Merges(), fresh->Merges()) << "step " << step;
        }
    }
}

// A merge taken away stays in the index, marked, until the merge list is read whole: rows
// inserted above it must move it with the others, or the look-ups that follow miss merges.
TEST_F(SheetTest, MergesTakenAwayStayInOrderOverRowInserts)
{
    ws->Merge(Area{12, 4, 12, 5});
    // Eight one-row merges A13:B13 to A20:B20 fill the rows just below D12:E12.
    for (int r = 13; r <= 20; ++r)
        ws->Merge(Area{r, 1, r, 2});
    // A13:B20 covers all eight, so all are taken away while D12:E12 remains.
    ws->UnMerge(Area{13, 1, 20, 2});
    // Five rows inserted at 12 move D12:E12 to D17:E17; MergeAt(17, 5) finds it only if the index
    // moved it too.
    ws->InsertRows(12, 5);
    const std::optional<Area> moved = ws->MergeAt(17, 5);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(*moved, (Area{17, 4, 17, 5}));
    EXPECT_EQ(ws->Merges(), (std::vector<Area>{Area{17, 4, 17, 5}}));
}

// The same check on the changes that move the kept merge order or the used area most.
struct KeptStateCase {
    const char* name;
    std::function<void(Worksheet&)> setup, change;
    // Chosen to overlap a merge left by the change, so the merge shows whether both sheets agree
    // on which merges it joins.
    Area probe; // merged on both sheets after the change
};
void PrintTo(const KeptStateCase& c, std::ostream* os) { *os << c.name; }

// Joins the one-sheet fixture with a parameter, so each case runs on SheetTest's sheet.
class KeptStateTest : public SheetTest, public ::testing::WithParamInterface<KeptStateCase> {};

TEST_P(KeptStateTest, AgreesWithAFreshCopy)
{
    const KeptStateCase& k = GetParam();
    k.setup(*ws);
    ws->Merge(Area{200, 1, 200, 1}); // the merge order is now kept
    ws->UsedArea();                  // and so is the used area
    k.change(*ws);
    // Taken after the change, so the copy works the state out from the changed cells alone.
    const std::unique_ptr<Worksheet> fresh = ws->TakeSnapshot();
    EXPECT_EQ(ws->UsedArea(), fresh->UsedArea());
    ws->Merge(k.probe);
    fresh->Merge(k.probe);
    EXPECT_EQ(ws->Merges(), fresh->Merges());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptStateTest,
    ::testing::Values(KeptStateCase{"RowsInsertedInABlockMoveAMergePastAnother",
                                    [](Worksheet& w) {
                                        // A5:B6 starts before D6:E7 in row order.
                                        w.Merge(Area{5, 1, 6, 2});
                                        w.Merge(Area{6, 4, 7, 5});
                                    },
                                    [](Worksheet& w) { w.InsertRows(3, 15, 1, 2); }, Area{7, 5, 8, 6}},
                      KeptStateCase{"RowsInsertedInsideAMergeMakeItTaller",
                                    [](Worksheet& w) {
                                        w.Merge(Area{5, 1, 6, 2});
                                    },
                                    [](Worksheet& w) { w.InsertRows(6, 10); }, Area{16, 2, 16, 3}},
                      KeptStateCase{"ColumnsInsertedBeforeAMergeMoveIt",
                                    [](Worksheet& w) {
                                        w.Merge(Area{5, 3, 6, 4});
                                    },
                                    [](Worksheet& w) { w.InsertColumns(1, 3); }, Area{6, 7, 7, 8}},
                      KeptStateCase{"FormatsClearedFromTheLastCell",
                                    [](Worksheet& w) {
                                        w.SetValue(1, 1, CellValue::FromText(QStringLiteral("a")), false);
                                        w.Cells(9, 4).Font().set_Bold(true);
                                    },
                                    [](Worksheet& w) {
                                        // D9 held only a bold format and set the used area's far
                                        // corner, so clearing it must shrink the used area the
                                        // same way a fresh count does.
                                        w.ClearArea(Area{9, 4, 9, 4}, false, true);
                                    },
                                    Area{1, 1, 1, 2}},
                      KeptStateCase{"TheLastColumnDeleted",
                                    [](Worksheet& w) {
                                        w.SetValue(1, 1, CellValue::FromText(QStringLiteral("a")), false);
                                        w.SetValue(3, 5, CellValue::FromText(QStringLiteral("e")), false);
                                    },
                                    [](Worksheet& w) { w.DeleteColumns(5, 1); }, Area{1, 1, 1, 2}},
                      KeptStateCase{"TheLastRowsSorted",
                                    [](Worksheet& w) {
                                        w.SetValue(1, 1, CellValue::FromText(QStringLiteral("b")), false);
                                        w.SetValue(2, 1, CellValue::FromText(QStringLiteral("a")), false);
                                        w.SetValue(2, 3, CellValue::FromText(QStringLiteral("c")), false);
                                    },
                                    [](Worksheet& w) {
                                        // Sorts A1:C2 on column 1, key true, so "a" comes before
                                        // "b" and the wider row 2, with C2, moves to row 1.
                                        w.SortRows(Area{1, 1, 2, 3}, {{1, true}});
                                    },
                                    Area{1, 1, 1, 2}}),
    [](const ::testing::TestParamInfo<KeptStateCase>& info) { return std::string(info.param.name); });

// Rows of different widths sort as whole rows of the area: values and own formats move,
// empty cells without a format leave nothing behind, the column right of the area stays.
TEST_F(SheetTest, SortMovesRowsOfDifferentWidthsWholeWithinTheArea)
{
    ws->Cells(1, 1).set_Value(QStringLiteral("в"));
    ws->Cells(1, 3).set_Value(QStringLiteral("в3"));
    ws->Cells(2, 1).set_Value(QStringLiteral("а"));
    ws->Cells(2, 2).Font().set_Bold(true); // a format with no value
    ws->Cells(3, 1).set_Value(QStringLiteral("б"));
    ws->Cells(3, 5).set_Value(QStringLiteral("б5"));
    for (int r = 1; r <= 3; ++r)
        ws->Cells(r, 6).set_Value(r); // right of the sorted area
    // Sorts rows 1–3 across columns A to E on column 1, key true; column F lies outside the area.
    ws->SortRows(Area{1, 1, 3, 5}, {{1, true}});
    // а, б, в in order: row 1 takes the former row 2, row 2 the former row 3 with "б5", row 3 the
    // former row 1 with "в3"; column F keeps 1, 2, 3.
    const std::vector<std::vector<const char*>> expected = {
        {"а", "", "", "", "", "1"}, {"б", "", "", "", "б5", "2"}, {"в", "", "в3", "", "", "3"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(ws->CellText(r, c), QString::fromUtf8(expected[r - 1][c - 1])) << r << ',' << c;
    // The bold that stood alone in B2 moves with its row to B1, and neither B2 nor B3 keeps it.
    EXPECT_TRUE(ws->EffectiveStyle(1, 2).bold);
    EXPECT_FALSE(ws->EffectiveStyle(2, 2).bold);
    EXPECT_FALSE(ws->EffectiveStyle(3, 2).bold);
}

} // namespace
} // namespace zk::test
