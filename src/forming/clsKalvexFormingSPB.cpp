// The group specification: the specification with a quantity column per variant, formed
// onto A4 landscape sheets. This file holds the engine's course and its layout stages:
// variant analysis, variant blocks, column grid, accounting fields and header rows.
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/Like.h"

namespace zk {

using forming::Member;
using forming::PutValue;

namespace {

// Columns blockStart..last of one variant block (up to ten extra variants).
struct VariantBlock {
    int c1 = 0, c2 = 0;
};

bool isBlockNumber(const QString& t)
{
    return !t.isEmpty()
           && (Like(t, QStringLiteral("#")) || Like(t, QStringLiteral("##")) || Like(t, QStringLiteral("###")));
}

// The smallest last row of an editable page (12 + 17m) at or below row `rows`.
int pageEndAtOrBelow(int rows)
{
    int p = 12;
    while (p < rows)
        p += 17;
    return p;
}

// The first row of the editable page after the one that holds row `row`: where a block copy
// begins below rows that end there.
int pageStartBelow(int row) { return pageEndAtOrBelow(row) + 1; }

// The last row from `from` to the one above `before` that shows anything; from - 1 when none
// does.
int lastShownRowAbove(Worksheet& ws, int from, int before)
{
    int r = before - 1;
    while (r >= from && ws.GetRange(QStringLiteral("%1:%1").arg(r)).Text().value_or(QStringLiteral("?")).isEmpty())
        --r;
    return r;
}

} // namespace

bool clsKalvexForming::IsSpbBlockNumber(const QString& text) { return isBlockNumber(text); }

void clsKalvexForming::FormingSPB(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName,
                                  int nFirstPageNumber, bool bCustFields, bool bAccoFields, bool bForPrint,
                                  bool bPageRevi, bool bThinLines, bool bReduceFontSize, const QString& sLogoPath,
                                  bool bPageSpliterUpdate)
{
    SpbLayout(oAD, oWorksheet, bAccoFields, bPageSpliterUpdate);
    SpbFirstSheet(oAD, sProjIndexName, bCustFields, bAccoFields, bThinLines, bReduceFontSize, sLogoPath);
    const int pages = SpbPages(oAD, nFirstPageNumber, bThinLines);
    SpbClosing(oAD, pages, nFirstPageNumber, bForPrint, bPageRevi);
}

void clsKalvexForming::SpbLayout(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, bool bAccoFields,
                                 bool bPageSpliterUpdate)
{
    // Set-up.
    set_oCurrentSheet(oWorksheet);
    Worksheet& ws = Current();
    AttribsRefFromSPIS(oAD, nullptr);
    ScreenRefresh();
    const zk::Window window = ws.Window();
    window.set_FreezePanes(false);
    window.set_DisplayZeros(false);

    // Variant columns: F..O always; from Q on while row 2 holds two digits.
    const Area used = ws.UsedArea();
    const int lastRow = used.r2;
    const int usedCols = used.c2;
    std::vector<VariantBlock> blocks;
    int variants = 10;
    for (int j = 17; j <= usedCols; ++j) {
        if (!Like(ws.CellText(2, j), QStringLiteral("##")))
            break;
        ++variants;
        if (blocks.empty() || blocks.back().c2 - blocks.back().c1 + 1 == 10)
            blocks.push_back({j, j});
        else
            blocks.back().c2 = j;
    }
    for (const VariantBlock& b : blocks)
        ws.GetRange(ws.Cells(2, b.c1), ws.Cells(std::max(lastRow, 2), b.c2)).set_HorizontalAlignment(xl::xlCenter);

    if (blocks.empty()) {
        // Rows whose designation is a bare number begin a new page.
        for (int r = 5; r <= ws.LastUsedRow(); ++r) {
            if (isBlockNumber(ws.CellText(r, 4)))
                CarryOverOnNewPage(oWorksheet, r, 12, 17, 4);
        }
    } else {
        // Each block of further variants gets a copy of the table beginning a new page, its
        // first row carrying the block number in the designation column and the block's
        // variant numbers in the quantity columns.
        const Range left = ws.GetRange(QStringLiteral("A5:E%1").arg(lastRow));
        const Range note = ws.GetRange(QStringLiteral("P5:P%1").arg(lastRow));
        std::vector<int> starts;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const int start = pageStartBelow(ws.LastUsedRow());
            const VariantBlock& vb = blocks[b];
            left.Copy(ws.Cells(start, 1));
            const Range quantities = ws.GetRange(ws.Cells(5, vb.c1), ws.Cells(lastRow, vb.c2));
            quantities.Copy(ws.Cells(start, 6));
            quantities.Clear();
            note.Copy(ws.Cells(start, 16));
            // As text: a typed 0 would be a number, and zeros are not shown on the formed sheet.
            ws.Cells(start, 4).set_NumberFormat(QStringLiteral("@"));
            ws.Cells(start, 4).set_Value(QString::number(b));
            const Range numbers = ws.GetRange(ws.Cells(2, vb.c1), ws.Cells(2, vb.c2));
            numbers.Copy(ws.Cells(start, 6));
            numbers.Clear();
            starts.push_back(start);
            forming::Yield();
        }
        if (bPageSpliterUpdate) {
            // Records are kept whole block by block from the top. The rows a move inserts push
            // the block copies below off their page starts, and the next sheets recognise a
            // block only on a sheet's first row: each copy is brought back to the start of a
            // page before the page ends over it are read, so that they are the ends it prints
            // with. That is the page after the last one the rows above it reach into: a page
            // they leave empty would print as an empty sheet.
            int from = 5;
            for (size_t b = 0;; ++b) {
                int next = 0; // the first row of copy b, the end of the rows above it
                if (b < starts.size()) {
                    const QString number = QString::number(b);
                    const int last = ws.LastUsedRow();
                    for (int r = from + 1; r <= last && next == 0; ++r)
                        if (ws.CellText(r, 4) == number && Like(ws.CellText(r, 6), QStringLiteral("##")))
                            next = r;
                }
                int none = 0;
                CarrySplitRecords(ws, ds::SPB_EDIT, from, next, none);
                if (next == 0)
                    break;
                const int pageStart = pageStartBelow(lastShownRowAbove(ws, from, next));
                if (pageStart > next) {
                    const Range rows = ws.GetRange(QStringLiteral("%1:%2").arg(next).arg(pageStart - 1));
                    rows.Insert();
                    rows.set_RowHeight(26);
                    rows.set_Orientation(0);
                } else if (pageStart < next) {
                    ws.GetRange(QStringLiteral("%1:%2").arg(pageStart).arg(next - 1)).Delete();
                }
                from = pageStart;
            }
            SettlePageEnds(ws, ds::SPB_EDIT);
        }
    }
    forming::Yield();

    // Column grid A..AE.
    const auto width = [&ws](const char* cols, double w) { ws.GetRange(QString::fromLatin1(cols)).set_ColumnWidth(w); };
    const auto insert = [&ws](const char* cols) { ws.GetRange(QString::fromLatin1(cols)).Insert(); };
    width("A:A", 2);
    insert("B:B");
    width("B:B", 0.9);
    width("C:C", 0.6);
    insert("D:D");
    width("D:D", 2);
    width("F:F", 1);
    insert("G:H");
    width("G:G", 17);
    width("H:H", 13);
    width("I:I", 4);
    insert("J:N");
    width("J:J", 3);
    width("K:K", 4.5);
    width("L:L", 10.5);
    width("M:M", 2);
    width("O:O", 4.5);
    width("N:N", 4.5);
    width("Q:Q", 1.88);
    insert("R:R");
    width("R:R", 2.12);
    width("S:V", 4.5);
    width("W:W", 3);
    insert("X:X");
    width("X:X", 1);
    width("Y:Y", 2);
    insert("Z:Z");
    width("Z:Z", 2);
    width("AA:AA", 2);
    insert("AB:AB");
    width("AB:AB", 2);
    width("AC:AC", 4.63);
    insert("AD:AE");
    width("AD:AD", 4.12);
    width("AE:AE", 4.88);
    forming::Yield();

    // Accounting fields across the top: labels in row 1, values in row 2.
    ws.GetRange(QStringLiteral("1:2")).Insert();
    // The inserted rows take the header's formats, whose captions stand upright.
    ws.GetRange(QStringLiteral("1:2")).set_Orientation(0);
    const int colour = bAccoFields ? 0 : 0xFFFFFF;
    {
        const Range row = ws.Rows(1);
        row.set_RowHeight(15);
        row.Font().set_Size(11);
        row.Font().set_Color(colour);
        row.set_HorizontalAlignment(xl::xlCenter);
        row.set_VerticalAlignment(xl::xlCenter);
    }
    struct AccountingField {
        const char *cols, *label, *member;
        bool merged, right;
    };
    static const AccountingField kFields[] = {
        {"A%1:F%1", "Инв. № подл.", "aInpo", true, false},   {"G%1", "Подп. и дата", "aInpd", false, true},
        {"H%1", "Взам. инв. №", "aInvz", false, false},      {"I%1:K%1", "Инв. № дубл.", "aIndu", true, false},
        {"L%1:N%1", "Подп. и дата", "aIndd", true, true},    {"P%1:V%1", "Справ. №", "aSpra", true, false},
        {"W%1:AE%1", "Перв. примен.", nullptr, true, false},
    };
    for (const AccountingField& f : kFields) {
        const Range label = ws.GetRange(QString::fromLatin1(f.cols).arg(1));
        if (f.merged)
            label.Merge();
        label.Cells(1, 1).set_Value(QString::fromUtf8(f.label));
    }
    {
        const Range row = ws.Rows(2);
        row.set_NumberFormat(QStringLiteral("General"));
        row.set_RowHeight(20);
        row.Font().set_Size(12);
        row.Font().set_Color(colour);
        row.set_HorizontalAlignment(xl::xlCenter);
        row.set_VerticalAlignment(xl::xlCenter);
    }
    for (const AccountingField& f : kFields) {
        const Range value = ws.GetRange(QString::fromLatin1(f.cols).arg(2));
        if (f.merged)
            value.Merge();
        if (f.right)
            value.set_HorizontalAlignment(xl::xlRight);
        if (f.member)
            PutValue(value.Cells(1, 1), Member(oAD, QString::fromLatin1(f.member)));
        else
            forming::PutFirstUse(value.Cells(1, 1), Member(oAD, QStringLiteral("aPerv")),
                                 Member(oAD, QStringLiteral("aProj")), true);
    }
    NoteTitleBlockToFit(ws.GetRange(QStringLiteral("A1:AE2")), SpbFrame(1));
    forming::Yield();

    // Header rows: the per-variant litera and code rows go under the first sheet's content.
    ws.GetRange(QStringLiteral("15:18")).Insert();
    ws.GetRange(QStringLiteral("5:6")).Cut(ws.GetRange(QStringLiteral("17:18")));
    ws.GetRange(QStringLiteral("5:6")).Delete();
    ws.Activate();
    ws.GetRange(QStringLiteral("5:5")).Select();
    window.set_FreezePanes(true);
    forming::Yield();
}

} // namespace zk
