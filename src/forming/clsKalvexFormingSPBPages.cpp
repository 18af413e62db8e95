// The next sheets of a group specification: 26 rows each, with the accounting fields, the
// header (switched where a variant block begins), the next-sheet title block and the
// references to the variant blocks on the first sheet.
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/Like.h"

namespace zk {

using forming::Member;
using forming::PutChangeCell;
using forming::PutValue;

// Numbers are taken in order. A run in which each next number differs by exactly 1, up or down,
// becomes "first...last" once it has at least three members; shorter runs stay as separate items.
// {"01","02","03","05","06"} gives "01...03, 05, 06", and an empty list gives an empty string.
QString clsKalvexForming::SpbVariantList(const QStringList& numbers)
{
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && std::abs(numbers[j + 1].toInt() - numbers[j].toInt()) == 1)
            ++j;
        if (j - i >= 2) {
            parts << numbers[i] + QStringLiteral("...") + numbers[j];
            i = j + 1;
        } else {
            parts << numbers[i];
            ++i;
        }
    }
    return parts.join(QStringLiteral(", "));
}

// k and tfpn count sheets from 1, and the printed numbers are shifted by nFirstPageNumber - 1.
// With tfpn 2 and first number 1: k 2 adds " - см. лист 2", k 3 adds "2, 3" and k 4 adds "2...4".
void clsKalvexForming::FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn, int nFirstPageNumber)
{
    sRefText += QStringLiteral(" - см. лист ") + QString::number(tfpn + nFirstPageNumber - 1);
    const int d = k - tfpn;
    if (d == 1)
        sRefText += QStringLiteral(", ") + QString::number(k + nFirstPageNumber - 1);
    else if (d >= 2)
        sRefText += QStringLiteral("...") + QString::number(k + nFirstPageNumber - 1);
}

// Adds sheets until the 39 rows after the last formed one are empty, then returns the total count
// of sheets, the first included.
int clsKalvexForming::SpbPages(clsAttDoc& oAD, int nFirstPageNumber, bool bThinLines)
{
    Worksheet& ws = Current();
    int count = 1;
    int headerTop = 3; // first row of the header repeated on next sheets
    QString sRefText;
    int tfpn = 0;
    int top = 27; // the last row of the sheet formed last: row 1 of the next page block
    while (true) {
        // A range whose text has no value does not count as empty, so only an all-blank span ends
        // the loop.
        const auto rest = ws.GetRange(QStringLiteral("%1:%2").arg(top + 1).arg(top + 39)).Text();
        if (rest && rest->isEmpty())
            break;
        const int n = ++count;
        // row(k) is row k of the new sheet, row 1 being the previous sheet's last row. On the
        // first pass top is 27, so row(2) is 28 and row(27) is 53, which becomes the next top.
        const auto row = [top](int k) { return top + k - 1; };
        const auto at = [&ws, top](const char* a) {
            return ws.GetRange(QStringLiteral("A%1:AE%2").arg(top).arg(top + 26)).GetRange(QString::fromLatin1(a));
        };

        // Rows 2-3 of the sheet take the accounting fields, and rows 4-5 take a copy of the header
        // currently in force.
        ws.GetRange(QStringLiteral("%1:%2").arg(row(2)).arg(row(5))).Insert();
        ws.Rows(row(2)).set_RowHeight(15);
        ws.Rows(row(3)).set_RowHeight(20);
        ws.GetRange(QStringLiteral("A1:N2")).Copy(ws.Cells(row(2), 1));
        ws.Rows(row(4)).set_RowHeight(20);
        ws.Rows(row(5)).set_RowHeight(23);
        ws.GetRange(QStringLiteral("%1:%2").arg(headerTop).arg(headerTop + 1)).Copy(ws.Rows(row(4)));

        if (IsSpbBlockNumber(ws.CellText(row(6), 6))) {
            // A variant block begins: its numbers go into this sheet's header, which the
            // following sheets repeat.
            if (!sRefText.isEmpty())
                FormingSPB_AddPageNumber(sRefText, n - 1, tfpn, nFirstPageNumber);
            const Range numbers = at("O6:AB6");
            const Range head = at("O5:AB5");
            // The 14 cells O to AB of row 6 hold the variant numbers; they are moved up into
            // header row 5, and row 6 is cleared.
            for (int i = 1; i <= 14; ++i)
                head.Cells(1, i).set_Value(numbers.Cells(1, i).Value());
            at("F6").Clear();
            numbers.Clear();
            // Later sheets copy this sheet's header instead of the first sheet's.
            headerTop = row(4);
            QStringList found;
            for (int i = 1; i <= 14; ++i) {
                const QString t = ws.CellText(row(5), 14 + i);
                // Only two-digit entries count as variant numbers.
                if (Like(t, QStringLiteral("##")))
                    found << t;
            }
            // The first block opens the text; each later block starts a new line indented by 14
            // spaces.
            sRefText += sRefText.isEmpty() ? QStringLiteral("Исполнения ") : QStringLiteral("\n") + QString(14, u' ');
            sRefText += SpbVariantList(found);
            tfpn = n;
        }

        // The next-sheet title block.
        ws.GetRange(QStringLiteral("%1:%2").arg(row(23)).arg(row(27))).Insert();
        {
            const Range rows = ws.GetRange(QStringLiteral("%1:%2").arg(row(23)).arg(row(27)));
            rows.set_RowHeight(15);
            ws.Rows(row(24)).set_RowHeight(6);
            ws.Rows(row(25)).set_RowHeight(9);
            rows.Font().set_Name(QStringLiteral("ISOCPEUR"));
            rows.Font().set_Size(11);
            rows.set_NumberFormat(QStringLiteral("General"));
            rows.set_HorizontalAlignment(xl::xlCenter);
            rows.set_Orientation(0);
        }
        at("A23:I26").Merge();
        // The first sheet's label row is copied to the bottom row of this sheet's title block.
        ws.GetRange(QStringLiteral("J21:O21")).Copy(at("J26"));
        for (const char* a : {"M23:N23", "J24:J25", "K24:K25", "L24:L25", "M24:N25"})
            at(a).Merge();
        {
            const Range date = at("O24:O25");
            date.Font().set_Size(8);
            date.set_HorizontalAlignment(xl::xlCenter);
            date.set_NumberFormat(QStringLiteral("dd.mm.yy"));
            date.set_ShrinkToFit(false);
            date.Merge();
        }
        const QString c = Member(oAD, QStringLiteral("aIzml"));
        PutChangeCell(at("J24"), c, Member(oAD, QStringLiteral("aIzme")));
        PutChangeCell(at("K24"), c, c);
        PutChangeCell(at("L24"), c, Member(oAD, QStringLiteral("aNdoc")));
        PutChangeCell(at("O24"), c, Member(oAD, QStringLiteral("aIzmd")));
        {
            const Range oboz = at("P23:AD26");
            oboz.Font().set_Size(20);
            oboz.Merge();
            PutValue(oboz.Cells(1, 1), Member(oAD, QStringLiteral("aOboz")));
        }
        at("AE23:AE24").Merge();
        at("AE23").set_Value(QStringLiteral("Лист"));
        {
            const Range number = at("AE25:AE26");
            number.Font().set_Size(12);
            number.Merge();
            // Sheet n carries the number nFirstPageNumber + n - 1.
            number.Cells(1, 1).set_Value(QString::number(nFirstPageNumber + n - 1));
        }
        NoteTitleBlockToFit(at("J23:AE26"), SpbFrame(1));
        // Row 27 of the first sheet, the under-frame line, is repeated as this sheet's last row.
        ws.Rows(27).Copy(ws.Rows(row(27)));
        for (int k = 6; k <= 22; ++k)
            MergeSpbContentRow(row(k), true);
        at("A6:AE22").Borders().set_LineStyle(xl::xlContinuous);
        at("J23:AE26").Borders().set_LineStyle(xl::xlContinuous);
        at("A22:I26").Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlContinuous);
        at("A22:I26").Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlContinuous);
        if (bThinLines) {
            at("A6:AE22").Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
            at("J23:O24").Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
        }
        // The last row of this sheet becomes row 1 of the next one.
        top = row(27);
        ws.Cells(top, 1).Select();
        forming::Yield();
    }
    if (!sRefText.isEmpty()) {
        // The last block runs to the final sheet, and the whole text lands in the merged field at
        // A13 of the first sheet.
        FormingSPB_AddPageNumber(sRefText, count, tfpn, nFirstPageNumber);
        ws.GetRange(QStringLiteral("A13")).set_Value(sRefText);
    }
    return count;
}

} // namespace zk
