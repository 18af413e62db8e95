#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::MergeGroups;
using forming::ShowsTextBelow;
using forming::Yield;

namespace {

// How the table of an A3 list lies on the 46-column grid: the spacer column runs inserted
// after the margin columns, the merges of the two header rows, the column groups merged
// in every content row and the document's name, which its title block shows when the
// document record names no type.
struct A3Layout {
    int sod;
    std::vector<const char*> spacers;
    std::vector<const char*> header;
    std::vector<const char*> groups;
    const char* name;
};

const A3Layout& LayoutOf(int sod)
{
    static const std::vector<A3Layout> layouts{
        {ds::VSA_EDIT,
         {"E:N", "P:AB", "AD:AH", "AL:AT"},
         {"D1:N2", "O1:AB2", "AC2:AH2", "AK1:AT2"},
         {"D:N", "O:AB", "AC:AH", "AK:AT"},
         "Ведомость спецификаций"},
        {ds::VPA_EDIT,
         {"E:N", "P:Q", "S:Z", "AB:AD", "AF:AJ", "AN:AO", "AQ:AQ", "AS:AT"},
         {"D1:N2", "O1:Q2", "R1:Z2", "AA1:AD2", "AE1:AJ2", "AK1:AQ1", "AM2:AO2", "AP2:AQ2", "AR1:AT2"},
         {"D:N", "O:Q", "R:Z", "AA:AD", "AE:AJ", "AM:AO", "AP:AQ", "AR:AT"},
         "Ведомость покупных изделий"},
        {ds::VI_EDIT,
         {"E:P", "R:Y", "AA:AE", "AG:AH", "AJ:AP", "AR:AT"},
         {"D1:P2", "Q1:Y2", "Z1:AE2", "AF1:AH2", "AI1:AO2", "AP1:AT2"},
         {"D:P", "Q:Y", "Z:AE", "AF:AH", "AI:AO", "AP:AT"},
         "Ведомость разрешения применения покупных изделий"},
    };
    // Any other kind gets the frame, title blocks and pages but no table of its own.
    static const A3Layout none{0, {}, {}, {}, ""};
    for (const A3Layout& l : layouts)
        if (l.sod == sod)
            return l;
    return none;
}

// Row ordinals in column C and the merged groups of the content rows r1..r2.
void FormContentRows(Worksheet& ws, const A3Layout& l, int r1, int r2)
{
    if (l.groups.empty())
        return;
    for (int r = r1; r <= r2; ++r) {
        ws.Cells(r, 3).set_Value(r - r1 + 1);
        MergeGroups(ws, l.groups, r);
        Yield();
    }
}

// The purchased-items list: a double line in the "всего" column above a total row (a
// "всего" value with nothing from "Куда входит" to "на регулир.") that follows another
// "всего" value. Only content rows of one sheet are paired, so a header's own "всего"
// caption never counts as a value.
void TotalsDoubleLines(Worksheet& ws, const std::vector<std::pair<int, int>>& contentRows)
{
    constexpr int kWhere = 31, kAdjust = 39, kTotal = 42; // AE, AM, AP
    // Cell by cell: the hidden cells of a merge hold nothing, so none of them shows text.
    const auto shows = [&ws](int r, int c) { return !ws.CellText(r, c).isEmpty(); };
    const auto showsAny = [&shows](int r, int c1, int c2) {
        for (int c = c1; c <= c2; ++c)
            if (shows(r, c))
                return true;
        return false;
    };
    for (const auto& [first, last] : contentRows) {
        // The first sheet's pairs begin below its second content row.
        for (int v = first == 3 ? 5 : first + 1; v <= last; ++v) {
            if (!showsAny(v, kWhere, kAdjust) && shows(v, kTotal) && shows(v - 1, kTotal)) {
                ws.Cells(v, kTotal).set_VerticalAlignment(xl::xlCenter);
                ws.GetRange(ws.Cells(v - 1, kTotal), ws.Cells(v, kTotal + 1))
                    .Borders(xl::xlInsideHorizontal)
                    .set_LineStyle(xl::xlDouble);
            }
            Yield();
        }
    }
}

} // namespace

std::pair<int, int> clsKalvexForming::A3ColumnGroup(int sod, int column)
{
    const A3Layout& l = LayoutOf(sod);
    return forming::GroupOfEditableColumn(l.spacers, l.groups, column);
}

bool clsKalvexForming::FormingA3(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int& sod, int nFirstPageNumber,
                                 bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                                 bool bReduceFontSize, const QString& sLogoPath)
{
    using forming::Member;
    const A3Layout& l = LayoutOf(sod);

    // Preparation.
    const int t = Member(oAD, QStringLiteral("TitYes")).isEmpty() ? 0 : 1;
    Worksheet& ws = BeginForming(oAD, oWorksheet, 3, bAccoFields);
    const zk::Window window = ws.Window();

    // Grid: each editable column becomes the first column of its group.
    for (const char* run : l.spacers)
        ws.GetRange(QString::fromLatin1(run)).Insert();
    Yield();
    ColumnsWidthBase();
    Yield();
    ColumnsWidthA3Ext();
    Yield();
    TitleBlockA3First(oAD, QString::fromUtf8(l.name), bAccoFields, bReduceFontSize, sLogoPath);

    // First sheet: header, 23 content rows, frame.
    for (const char* a : l.header)
        ws.GetRange(QString::fromLatin1(a)).Merge();
    Yield();
    FormContentRows(ws, l, 3, 25);
    std::vector<std::pair<int, int>> contentRows{{3, 25}};
    if (bAccoFields) {
        ws.GetRange(QStringLiteral("A1:B13")).Borders().set_LineStyle(xl::xlContinuous);
        ws.GetRange(QStringLiteral("A16:B36")).Borders().set_LineStyle(xl::xlContinuous);
    }
    ws.GetRange(QStringLiteral("C1:AT36")).Borders().set_LineStyle(xl::xlContinuous);
    Yield();
    ws.GetRange(QStringLiteral("AB26:AG28")).Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlLineStyleNone);
    // The title block's left side lies beside the merged area left of it, whose right edge
    // LibreOffice does not print (a merged area prints the borders of its first cell): the
    // block's own cells carry it.
    ws.GetRange(QStringLiteral("AB29:AB36")).Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlContinuous);
    if (!bCustFields) {
        const Range box = ws.GetRange(QStringLiteral("AB26:AT28"));
        box.Borders(xl::xlInsideHorizontal).set_LineStyle(xl::xlLineStyleNone);
        box.Borders(xl::xlInsideVertical).set_LineStyle(xl::xlLineStyleNone);
    }
    ws.GetRange(QStringLiteral("AH26:AT28")).Font().set_Color(bCustFields ? 0 : 0xFFFFFF);
    ws.GetRange(QStringLiteral("AH36:AM36")).Borders(xl::xlEdgeTop).set_LineStyle(xl::xlLineStyleNone);
    Yield();
    if (bThinLines) {
        for (const char* a : {"C2:AT25", "AB29:AG30", "AB32:AG36"})
            ws.GetRange(QString::fromLatin1(a)).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
        Yield();
    }

    // Next sheets: the block of sheet k >= 2 begins at the previous sheet's last row.
    ws.Activate();
    ws.Cells(37, 1).Select();
    int p = 1;
    int top = 37;
    while (ShowsTextBelow(ws, top)) {
        ++p;
        const Range block = ws.GetRange(QStringLiteral("%1:%2").arg(top).arg(top + 35));
        TitleBlockA3Next(nFirstPageNumber + t + p - 1, block, oAD);
        FormContentRows(ws, l, top + 3, top + 30);
        contentRows.emplace_back(top + 3, top + 30);
        if (bAccoFields)
            block.GetRange(QStringLiteral("A18:B35")).Borders().set_LineStyle(xl::xlContinuous);
        block.GetRange(QStringLiteral("C3:AT35")).Borders().set_LineStyle(xl::xlContinuous);
        if (bThinLines) {
            block.GetRange(QStringLiteral("C4:AT31")).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
            block.GetRange(QStringLiteral("AB32:AG33")).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
        }
        ws.Rows(37).Copy(block.Rows(36));
        top += 35;
        ws.Cells(top, 1).Select();
        Yield();
    }

    // Closing sheets and numbers.
    p = ClosingSheets(oAD, top, p, nFirstPageNumber + t, bPageRevi, bAccoFields);
    if (p > 1)
        ws.GetRange(QStringLiteral("AQ33")).set_Value(QString::number(nFirstPageNumber + t));
    ws.GetRange(QStringLiteral("AS33")).set_Value(QString::number(nFirstPageNumber + p - 1));
    ws.GetRange(QStringLiteral("3:3")).Show();

    if (bForPrint)
        PrintSetUp(ws, p, kPaperA3);
    window.set_Zoom(75);
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr)
        app->set_ScreenUpdating(true);

    if (sod == ds::VPA_EDIT) {
        try {
            TotalsDoubleLines(ws, contentRows);
        } catch (const SheetError&) {
            // Printing goes on without a line that could not be drawn.
            if (!bForPrint)
                throw;
        }
    }
    Yield();
    return false;
}

} // namespace zk
