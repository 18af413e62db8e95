/*
 * Builds one change-registration page inside a block of rows and then writes the block's bottom
 * copy-and-format line. PageRevisions sets the fonts and row heights and merges the heading boxes
 * from a table. It fills entry row 5 with document members and formulas, then merges each column
 * down to row 31. After that it adds the next-sheet A4 title block and draws the borders.
 * CopyFormatInput writes the final row and is called last, after the title block.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

void clsKalvexForming::PageRevisions(const Range& oRange, clsAttDoc& oAD, int pageNumber, int lastRow, bool bAccoFields)
{
    // B resolves addresses relative to oRange, so "C2" is the second row of the block, not of the
    // sheet.
    const auto B = [&oRange](const QString& a) { return oRange.GetRange(a); };
    const auto L = [](const char* a) { return QString::fromLatin1(a); };

    // Every row up to lastRow gets 14 pt first, and row 1 is then set to 11 pt, so the second call
    // must come after the first.
    B(L("1:%1").arg(lastRow)).Font().set_Size(14);
    B(L("1:1")).Font().set_Size(11);
    const Range head = B(L("2:4"));
    head.set_HorizontalAlignment(xl::xlCenter);
    head.set_VerticalAlignment(xl::xlCenter);
    head.set_Orientation(0);
    head.set_AddIndent(false);
    head.set_IndentLevel(0);
    head.set_ReadingOrder(xl::xlContext);
    head.Font().set_Size(12);
    // One height per row of head, counted from its first row, which is row 2 of the block.
    static const double kHeights[] = {25.4, 25.4, 43, 25};
    for (int k = 0; k < 4; ++k)
        head.Rows(k + 1).set_RowHeight(kHeights[k]);

    // One merged heading box: the address, a font size and the text, where a newline breaks the
    // line inside the cell.
    struct Heading {
        const char* range;
        double size;
        const char* text;
    };
    static const Heading kHeadings[] = {
        {"C2:Z2", 12, "Лист регистрации изменений"},
        {"E3:N3", 12, "Номера листов (страниц)"},
        {"C3:D4", 12, "Изм."},
        {"E4:G4", 11, "изменен-\nных"},
        {"H4:I4", 11, "заменен-\nных"},
        {"J4:L4", 11, "новых"},
        {"M4:N4", 10, "аннулиро-\nванных"},
        {"O3:P4", 10, "Всего\nлистов\n(страниц)\nв докум."},
        {"Q3:Q4", 12, "№\nдокум."},
        {"R3:U4", 9, "Входящий №\nсопроводительного\nдокум. и дата"},
        {"V3:X4", 12, "Подп."},
        {"Y3:Z4", 12, "Дата"},
    };
    for (const Heading& h : kHeadings) {
        const Range r = B(L(h.range));
        // 12 pt is the size head already has, so only the other sizes need setting.
        if (h.size != 12)
            r.Font().set_Size(h.size);
        r.Merge();
        // A merged box keeps its value in its top-left cell, so the text goes there after the
        // merge.
        r.Cells(1, 1).set_Value(QString::fromUtf8(h.text));
    }

    const Range entry = B(L("C5:Y5"));
    entry.set_NumberFormat(QStringLiteral("General"));
    entry.set_HorizontalAlignment(xl::xlCenter);
    entry.set_VerticalAlignment(xl::xlTop);
    entry.set_WrapText(false);
    forming::PutValue(B(L("C5")), forming::Member(oAD, QStringLiteral("aIzme")));
    forming::PutValue(B(L("Q5")), forming::Member(oAD, QStringLiteral("aNdoc")));
    forming::PutValue(B(L("Y5")), forming::Member(oAD, QStringLiteral("aIzmd")));
    // Each formula reads a cell in the same row: E5 looks two columns left at C5, H5 looks five
    // left at C5, O5 looks seven left at H5, and R5 looks one left at Q5. With a change number in
    // C5, E5 shows "-" and H5 shows "Все", so O5 shows "-"; R5 shows "-" once Q5 has a document
    // number.
    B(L("E5")).set_FormulaR1C1(QStringLiteral("=IF(RC[-2]=\"\",\"\",\"-\")"));
    B(L("H5")).set_FormulaR1C1(QStringLiteral("=IF(RC[-5]=\"\",\"\",\"Все\")"));
    B(L("O5")).set_FormulaR1C1(QStringLiteral("=IF(RC[-7]=\"Все\",\"-\",\"\")"));
    B(L("R5")).set_FormulaR1C1(QStringLiteral("=IF(RC[-1]=\"\",\"\",\"-\")"));
    // Each graph becomes one tall box from row 5 to row 31, so the entry row's values and formulas
    // sit in the top cells of these merges.
    for (const char* a :
         {"C5:D31", "E5:G31", "H5:I31", "J5:L31", "M5:N31", "O5:P31", "Q5:Q31", "R5:U31", "V5:X31", "Y5:Z31"})
        B(L(a)).Merge();
    // Only the entry row is queued for text fitting, on A4 paper.
    NoteTitleBlockToFit(B(L("C5:Z5")), kPaperA4);

    TitleBlockA4Next(oRange, pageNumber, oAD, false);
    if (bAccoFields) {
        // The margin runs from lastRow-18 to lastRow-1; with lastRow 36 that is rows 18 to 35 of
        // the block.
        const Range margin = B(L("A%1:B%2").arg(lastRow - 18).arg(lastRow - 1));
        margin.Borders().set_LineStyle(xl::xlContinuous);
        margin.Font().set_Color(0);
    }
    CopyFormatInput(B(L("%1:%1").arg(lastRow)));
    // Borders stop one row above the copy line; with lastRow 36 they cover C2:Z35.
    B(L("C2:Z%1").arg(lastRow - 1)).Borders().set_LineStyle(xl::xlContinuous);
}

// Lays out the row as A:L empty, M:R holding "Копировал:" aligned left, and S:Z holding "Формат
// А4" aligned right. Addresses are relative to oRowCopyFormat, so row 1 is that row.
void clsKalvexForming::CopyFormatInput(const Range& oRowCopyFormat)
{
    const auto B = [&oRowCopyFormat](const char* a) { return oRowCopyFormat.GetRange(QString::fromLatin1(a)); };
    B("A1:L1").Merge();
    const Range copied = B("M1:R1");
    copied.Merge();
    copied.set_HorizontalAlignment(xl::xlLeft);
    B("M1").set_Value(QStringLiteral("Копировал:"));
    const Range format = B("S1:Z1");
    format.set_HorizontalAlignment(xl::xlRight);
    format.Merge();
    B("S1").set_Value(QStringLiteral("Формат А4"));
}

} // namespace zk
