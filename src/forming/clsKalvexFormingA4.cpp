/*
 * Forms the editable sheet of an A4 kind into portrait ESKD sheets on the same worksheet. A
 * per-kind layout table says which spacer columns to insert so that each editable column becomes
 * the first column of its grid group. It also gives the groups merged in each row, the caption of
 * the title block and the block row from which next sheets merge again. FormingA4 runs in a fixed
 * order: BeginForming, spacer inserts, base widths, the first sheet's title block and 24 rows,
 * then one 36-row block per next sheet while text shows below, then closing sheets, sheet numbers,
 * rolled metal and, if asked, the print set-up. The spacers must go in before widths and merges,
 * because inserting them shifts every column to their right.
 */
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

// How the table of an A4 kind lies on the grid: the spacer column runs inserted after the
// margin columns, the merged column groups, the document-kind caption of the title block
// and the first block row merged again on next sheets (2 merges the copied header too).
struct A4Layout {
    int sod;
    std::vector<const char*> spacers;
    std::vector<const char*> groups;
    const char* caption;
    // Block rows count from 1 at the block's top. With 2, merging starts at top+1; with 3, it
    // starts at top+2.
    int nextStartRow;
};

const std::vector<A4Layout>& A4Layouts()
{
    static const std::vector<A4Layout> layouts{
        {ds::SPA_EDIT, {"F:F", "H:O", "Q:U", "W:W", "Y:Z"}, {"C", "D", "E:F", "G:O", "P:U", "V:W", "X:Z"}, "", 2},
        {ds::PE_EDIT_Z, {"E:G", "I:T", "V:V", "X:Z"}, {"C", "D:G", "H:T", "U:V", "W:Z"}, "Перечень элементов", 3},
        {ds::PE_EDIT, {"D:F", "H:T", "V:V", "X:Z"}, {"C:F", "G:T", "U:V", "W:Z"}, "Перечень элементов", 3},
        {ds::VN_EDIT, {"E:O", "Q:V", "X:Z"}, {"C", "D:O", "P:V", "W:Z"}, "Ведомость документов на носителях данных", 3},
        {ds::TB_EDIT,
         {"D:F", "H:H", "J:O", "Q:R", "T:V", "X:Z"},
         {"C:F", "G:H", "I:O", "P:R", "S:V", "W:Z"},
         "Таблица соединений",
         3},
        {ds::VE_EDIT,
         {"D:L", "N:R", "T:T", "V:V", "X:Z"},
         {"C:L", "M:R", "S:T", "U:V", "W:Z"},
         "Ведомость эксплуатационных документов",
         2},
        {ds::VF_EDIT, {"E:O", "Q:V", "X:Z"}, {"C", "D:O", "P:V", "W:Z"}, "Ведомость файлов", 3},
        {ds::UD_EDIT,
         {"D:K", "M:O", "Q:Q", "S:U", "W:Z"},
         {"C:K", "L:O", "P:Q", "R:U", "V:Z"},
         "Удостоверяющий лист",
         2},
    };
    return layouts;
}

const A4Layout& LayoutOf(int sod)
{
    for (const A4Layout& l : A4Layouts())
        if (l.sod == sod)
            return l;
    // A kind with no layout stops forming here, with its number in the message; A4ColumnGroup
    // instead answers {0, 0} for such a kind.
    sheeterr::Fail(QStringLiteral("Вид документа не формируется на листах А4: %1").arg(sod));
}

// Removes the inside lines of each three-row entry of a certificate sheet, rows first..last.
void GroupCertificateRows(Worksheet& ws, int first, int last)
{
    static const char* const kRuns[] = {"C%1:K%2", "L%1:O%2", "P%1:Q%2", "R%1:U%2", "V%1:Z%2"};
    // Only whole three-row entries are handled. Rows 2..22 give seven entries (2-4 up to 20-22),
    // and a partial entry at the end is left as it is.
    for (int r = first; r + 2 <= last; r += 3) {
        for (const char* run : kRuns)
            ws.GetRange(QString::fromLatin1(run).arg(r).arg(r + 2))
                .Borders(xl::xlInsideHorizontal)
                .set_LineStyle(xl::xlLineStyleNone);
        Yield();
    }
}

} // namespace

std::pair<int, int> clsKalvexForming::A4ColumnGroup(int sod, int column)
{
    for (const A4Layout& l : A4Layouts())
        if (l.sod == sod)
            return forming::GroupOfEditableColumn(l.spacers, l.groups, column);
    return {0, 0};
}

bool clsKalvexForming::FormingA4(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int sod, int nFirstPageNumber,
                                 bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                                 bool bReduceFontSize, const QString& sLogoPath)
{
    using forming::Member;
    const A4Layout& l = LayoutOf(sod);

    // Preparation.
    const int t = Member(oAD, QStringLiteral("TitYes")).isEmpty() ? 0 : 1;
    // The first content row is 2, so the panes freeze under the single header row.
    Worksheet& ws = BeginForming(oAD, oWorksheet, 2, bAccoFields);
    const zk::Window window = ws.Window();

    // Grid.
    for (const char* run : l.spacers)
        ws.GetRange(QString::fromLatin1(run)).Insert();
    Yield();
    // Runs after the inserts so that the grid widths also reach the inserted spacer columns.
    ColumnsWidthBase();
    Yield();
    PageFirstA4(oAD, bAccoFields, bReduceFontSize, sLogoPath);

    // Only these two lists number their lines in column C. On the first sheet, rows 2..24 get
    // 1..23.
    const bool lineNumbers = sod == ds::VN_EDIT || sod == ds::VF_EDIT;
    // First sheet.
    for (int r = 1; r <= 24; ++r) {
        if (lineNumbers && r > 1)
            ws.Cells(r, 3).set_Value(r - 1);
        MergeGroups(ws, l.groups, r);
        Yield();
    }
    ws.GetRange(QStringLiteral("M36")).set_Value(QString::fromUtf8(l.caption));
    if (bAccoFields) {
        ws.GetRange(QStringLiteral("A1:B13")).Borders().set_LineStyle(xl::xlContinuous);
        ws.GetRange(QStringLiteral("A16:B36")).Borders().set_LineStyle(xl::xlContinuous);
    }
    ws.GetRange(QStringLiteral("C1:Z36")).Borders().set_LineStyle(xl::xlContinuous);
    if (bThinLines) {
        for (const char* a : {"C2:Z24", "C29:L30", "C32:L36"})
            ws.GetRange(QString::fromLatin1(a)).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
    }
    if (bCustFields) {
        ws.GetRange(QStringLiteral("C26:L28")).Borders(xl::xlEdgeTop).set_LineStyle(xl::xlLineStyleNone);
    } else {
        const Range band = ws.GetRange(QStringLiteral("C25:Z28"));
        band.Borders(xl::xlInsideHorizontal).set_LineStyle(xl::xlLineStyleNone);
        band.Borders(xl::xlInsideVertical).set_LineStyle(xl::xlLineStyleNone);
        ws.GetRange(QStringLiteral("M25:Z28")).Font().set_Color(0xFFFFFF);
    }
    ws.GetRange(QStringLiteral("M32:R36")).Borders(xl::xlInsideHorizontal).set_LineStyle(xl::xlLineStyleNone);
    if (sod == ds::UD_EDIT) {
        GroupCertificateRows(ws, 2, 22);
        forming::MergeKeepingContent(ws.GetRange(QStringLiteral("C23:Z24")));
    }
    ws.Activate();
    ws.Cells(37, 1).Select();
    int p = 1;

    // Next sheets: the block of sheet k >= 2 begins at the previous sheet's last row.
    ScreenRefresh();
    int top = 37;
    while (ShowsTextBelow(ws, top)) {
        // Scrolls to two rows below the top of the block about to be formed: 39 for the second
        // sheet (top 37), 74 for the third (top 72).
        window.set_ScrollRow(p == 1 ? 39 : 36 * p + 2);
        ++p;
        // The sheet number counts the title page when there is one. With nFirstPageNumber 1 and no
        // title page, the second sheet is numbered 2.
        const int n = nFirstPageNumber + t + p - 1;
        const Range block = ws.GetRange(QStringLiteral("%1:%2").arg(top).arg(top + 35));
        PageNextA4(n, block, oAD);
        for (int r = l.nextStartRow; r <= 31; ++r) {
            // Block rows 3..31 get the numbers 1..29 in column C.
            if (lineNumbers && r >= 3)
                ws.Cells(top + r - 1, 3).set_Value(r - 2);
            MergeGroups(ws, l.groups, top + r - 1);
            Yield();
        }
        if (bAccoFields)
            block.GetRange(QStringLiteral("A18:B35")).Borders().set_LineStyle(xl::xlContinuous);
        block.GetRange(QStringLiteral("C2:Z35")).Borders().set_LineStyle(xl::xlContinuous);
        if (bThinLines) {
            block.GetRange(QStringLiteral("C3:Z31")).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
            block.GetRange(QStringLiteral("C32:L33")).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
        }
        // The block's last row is the next block's first row, which is why top moves by 35 and not
        // 36.
        ws.Rows(37).Copy(block.Rows(36));
        if (sod == ds::UD_EDIT) {
            // Here the entries run over block rows 3..29, nine whole entries.
            GroupCertificateRows(ws, top + 2, top + 28);
            forming::MergeKeepingContent(block.GetRange(QStringLiteral("C30:Z31")));
        }
        top += 35;
        ws.Cells(top, 1).Select();
        ScreenRefresh();
    }
    // Gives the total count of sheets and moves top to the last row of the change sheet.
    p = ClosingSheets(oAD, top, p, nFirstPageNumber + t, bPageRevi, bAccoFields);
    // The first-sheet box gets the first numbered sheet only when there is more than one sheet;
    // Y33 always gets the last. With nFirstPageNumber 1 and p 4, Y33 shows 4.
    if (p > 1)
        ws.GetRange(QStringLiteral("V33")).set_Value(QString::number(nFirstPageNumber + t));
    ws.GetRange(QStringLiteral("Y33")).set_Value(QString::number(nFirstPageNumber + p - 1));
    ws.GetRange(QStringLiteral("2:2")).Show();
    // With no worksheet given, the current sheet is used.
    FormingRolledMetal(oWorksheet ? oWorksheet : oCurrentSheet());
    Yield();
    ScreenRefresh();

    if (bForPrint)
        PrintSetUp(ws, p, kPaperA4);

    // Leaves the view at the top of the formed sheet at full size.
    window.set_ScrollRow(1);
    window.set_Zoom(100);
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr)
        app->set_ScreenUpdating(true);
    // Success also returns false; failures go out as SheetError.
    return false;
}

} // namespace zk
