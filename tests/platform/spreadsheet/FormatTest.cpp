// Styles set property by property, borders as grid lines, heights and widths.
#include "SheetFixture.h"

namespace zk::test {
namespace {

using namespace zk::xl;

TEST_F(SheetTest, OnePropertyAtATimeKeepsTheOthers)
{
    // As a blank document is made: the whole sheet, then row 1, then a block.
    Range all = ws->Cells();
    all.Font().set_Name(QStringLiteral("ISOCPEUR"));
    all.Font().set_Size(14);
    all.Font().set_Italic(true);
    all.set_HorizontalAlignment(xlCenter);
    ws->Rows(1).Font().set_Bold(true);
    Range block = ws->GetRange(QStringLiteral("B2:D4"));
    block.set_WrapText(true);
    block.set_Orientation(90);
    block.Font().set_ColorIndex(3);
    block.set_HorizontalAlignment(xlLeft);

    Range b3 = ws->GetRange(QStringLiteral("C3"));
    EXPECT_EQ(b3.Font().Name(), QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(b3.Font().Size(), 14.0);
    EXPECT_EQ(b3.Font().Italic(), true);
    EXPECT_EQ(b3.Font().Bold(), false);
    EXPECT_EQ(b3.WrapText(), true);
    EXPECT_EQ(b3.Orientation(), 90);
    EXPECT_EQ(b3.Font().ColorIndex(), 3);
    EXPECT_EQ(b3.HorizontalAlignment(), xlLeft);
    EXPECT_EQ(ws->GetRange(QStringLiteral("XFD1")).Font().Bold(), true);
    EXPECT_EQ(ws->GetRange(QStringLiteral("XFD1")).Font().Name(), QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1:E5")).WrapText(), std::nullopt); // mixed
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1:E5")).Font().Size(), 14.0);
    // Records are shared: a million cells of one look are one record.
    EXPECT_LT(book->Styles().Count(), 20u);
    EXPECT_EQ(ErrorNumber([&] { block.set_Orientation(120); }), sheeterr::kCallFailed);
}

TEST_F(SheetTest, RowFormatBeyondTheStoredRowsKeepsColumnFormats)
{
    // Row 50 is not stored yet; column C has a format of its own, column D one that the
    // row's new format makes equal to the row's (nothing to store for D50).
    ws->Columns(3).Font().set_Italic(true);
    ws->Columns(4).Font().set_Bold(true);
    ws->Rows(50).Font().set_Bold(true);
    EXPECT_EQ(ws->GetRange(QStringLiteral("D50")).Font().Bold(), true);
    EXPECT_EQ(ws->GetRange(QStringLiteral("C50")).Font().Bold(), true);
    EXPECT_EQ(ws->GetRange(QStringLiteral("C50")).Font().Italic(), true);
    EXPECT_EQ(ws->GetRange(QStringLiteral("E50")).Font().Italic(), false);
    EXPECT_EQ(ws->GetRange(QStringLiteral("C49")).Font().Bold(), false);
}

TEST_F(SheetTest, RowFormatReachesColumnsThatDifferOnlyInTheSetProperty)
{
    // The whole sheet is centred already, so centring a row changes nothing of the sheet's
    // format; column C is left-aligned, which is the one property being set. Row 50 is not
    // stored, row 60 holds a value in A and an empty cell in C, row 70 has a format of its own.
    ws->Cells().set_HorizontalAlignment(xlCenter);
    ws->Columns(3).set_HorizontalAlignment(xlLeft);
    ws->GetRange(QStringLiteral("A60")).set_Value(QStringLiteral("x"));
    ws->GetRange(QStringLiteral("C60")).set_Value(QStringLiteral(""));
    ws->Rows(70).Font().set_Bold(true);
    for (int row : {50, 60, 70}) {
        SCOPED_TRACE(row);
        ws->Rows(row).set_HorizontalAlignment(xlCenter);
        EXPECT_EQ(ws->Cells(row, 3).HorizontalAlignment(), xlCenter);
        EXPECT_EQ(ws->Cells(row, 4).HorizontalAlignment(), xlCenter);
        EXPECT_EQ(ws->Cells(row + 1, 3).HorizontalAlignment(), xlLeft);
    }
    EXPECT_EQ(ws->Cells(70, 3).Font().Bold(), true);
}

TEST_F(SheetTest, EdgesAreGridLinesSharedByNeighbours)
{
    Range a1 = ws->GetRange(QStringLiteral("A1"));
    Range a2 = ws->GetRange(QStringLiteral("A2"));
    a1.Borders(xlEdgeBottom).set_LineStyle(xlContinuous);
    EXPECT_EQ(a2.Borders(xlEdgeTop).LineStyle(), xlContinuous);
    a2.Borders(xlEdgeTop).set_LineStyle(xlNone);
    EXPECT_EQ(a1.Borders(xlEdgeBottom).LineStyle(), xlNone);

    // Setting a line on one side takes it over from the neighbour's facing line.
    a1.Borders(xlEdgeRight).set_Weight(xlMedium);
    ws->GetRange(QStringLiteral("B1")).Borders(xlEdgeLeft).set_LineStyle(xlDouble);
    EXPECT_EQ(a1.Borders(xlEdgeRight).LineStyle(), xlDouble);
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1")).EffectiveStyleForTest().borders[kEdgeRight].IsNone(), true);
}

TEST_F(SheetTest, WholeRowBottomBorderReadsBackAndCoversAllColumns)
{
    // The page-splitter mark: a dash-dot medium line of colour index 10 under a row.
    Range row = ws->Rows(7);
    row.Borders(xlEdgeBottom).set_LineStyle(xlDashDot);
    row.Borders(xlEdgeBottom).set_Weight(xlMedium);
    row.Borders(xlEdgeBottom).set_ColorIndex(10);
    EXPECT_EQ(row.Borders(xlEdgeBottom).LineStyle(), xlDashDot);
    EXPECT_EQ(row.Borders(xlEdgeBottom).Weight(), xlMedium);
    EXPECT_EQ(row.Borders(xlEdgeBottom).ColorIndex(), 10);
    EXPECT_EQ(ws->GetRange(QStringLiteral("XFD8")).Borders(xlEdgeTop).LineStyle(), xlDashDot);
    ws->GetRange(QStringLiteral("C7")).set_Value(QStringLiteral("x")); // a cell with a value keeps the line
    EXPECT_EQ(ws->GetRange(QStringLiteral("C7")).Borders(xlEdgeBottom).ColorIndex(), 10);
    row.Borders(xlEdgeBottom).set_LineStyle(xlNone);
    EXPECT_EQ(row.Borders(xlEdgeBottom).LineStyle(), xlNone);
    EXPECT_EQ(ws->Rows(8).Borders(xlEdgeTop).LineStyle(), xlNone);
}

TEST_F(SheetTest, InsideLinesDoNotShowInsideMerges)
{
    ws->GetRange(QStringLiteral("B2:C3")).Merge();
    Range r = ws->GetRange(QStringLiteral("A1:D4"));
    r.Borders().set_LineStyle(xlContinuous);
    EXPECT_EQ(r.Borders(xlInsideHorizontal).LineStyle(), xlContinuous); // read skips the merge too
    EXPECT_EQ(ws->ReadEdgeForTest(2, 2, kEdgeBottom).IsNone(), true);   // inside the merge
    EXPECT_EQ(ws->ReadEdgeForTest(2, 2, kEdgeRight).IsNone(), true);
    EXPECT_EQ(ws->ReadEdgeForTest(3, 2, kEdgeBottom).lineStyle, xlContinuous); // its outline
    EXPECT_EQ(ws->ReadEdgeForTest(1, 1, kEdgeBottom).lineStyle, xlContinuous);
    EXPECT_EQ(r.Borders(xlEdgeLeft).LineStyle(), xlContinuous);
}

TEST_F(SheetTest, HeightsWidthsAndPointGeometry)
{
    ws->Rows().set_RowHeight(26);
    ws->Rows(1).set_RowHeight(43);
    EXPECT_EQ(ws->Rows(500).RowHeight(), 26.0);
    EXPECT_EQ(ws->GetRange(QStringLiteral("1:2")).RowHeight(), std::nullopt);
    EXPECT_EQ(ws->GetRange(QStringLiteral("A3")).Top(), 69.0);
    ws->Columns(1).set_ColumnWidth(1);
    ws->Columns(2).set_ColumnWidth(8.43);
    EXPECT_EQ(Worksheet::ColumnWidthToPixels(8.43), 64);
    EXPECT_EQ(Worksheet::ColumnWidthToPixels(1), 12);
    EXPECT_DOUBLE_EQ(ws->GetRange(QStringLiteral("C1")).Left(), (12 + 64) * 0.75);
    EXPECT_DOUBLE_EQ(ws->GetRange(QStringLiteral("A1:B1")).Width(), (12 + 64) * 0.75);
    EXPECT_EQ(ErrorNumber([&] { ws->Rows(2).set_RowHeight(500); }), sheeterr::kCallFailed);
    // Inserted columns take the width of the column on their left.
    ws->Columns(2).Insert();
    EXPECT_EQ(ws->Columns(2).ColumnWidth(), 1.0);
}

TEST_F(SheetTest, SubscriptRunsPageSetupBreaksAndView)
{
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("R1"));
    ws->GetRange(QStringLiteral("A1")).Characters(2, 1).Font().set_Subscript(true);
    const Cell* c = ws->CellAt(1, 1);
    ASSERT_TRUE(c && c->runs);
    EXPECT_EQ(c->runs->front(), (CharRun{2, 1, true, false}));

    PageSetup ps = ws->PageSetup();
    ps.set_PrintArea(QStringLiteral("$A$1:$Z$72"));
    ps.set_LeftMargin(Application::CentimetersToPoints(2));
    ps.set_Orientation(xlLandscape);
    ps.set_PaperSize(xlPaperA3);
    ps.set_Zoom(95);
    ws->Rows(10).Insert();
    EXPECT_EQ(ps.PrintArea(), QStringLiteral("$A$1:$Z$73"));
    EXPECT_EQ(ErrorNumber([&] { ps.set_PrintArea(QStringLiteral("junk")); }), sheeterr::kCallFailed);

    ws->HPageBreaks().Add(ws->GetRange(QStringLiteral("A38")));
    ws->HPageBreaks().Add(ws->GetRange(QStringLiteral("A73")));
    EXPECT_EQ(ws->HPageBreaks().Count(), 2);
    EXPECT_EQ(ws->HPageBreaks().Item(2).Location().Address(), QStringLiteral("$A$73"));
    ws->HPageBreaks().Item(1).DragOff(xlDown, 1);
    EXPECT_EQ(ws->ManualBreaks(), std::vector<int>{73});

    ws->Rows(2).Select();
    Window w = app.ActiveWindow();
    w.set_FreezePanes(true);
    EXPECT_EQ(ws->View().frozenRows, 1);
    EXPECT_EQ(ws->View().frozenCols, 0);
    w.set_DisplayGridlines(false);
    w.set_View(xlPageBreakPreview);
    w.set_ScrollRow(36);
    EXPECT_EQ(ws->View().scrollRow, 36);
    EXPECT_FALSE(ws->View().displayGridlines);
}

} // namespace
} // namespace zk::test
