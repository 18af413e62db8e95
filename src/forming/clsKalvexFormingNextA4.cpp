/*
 * Builds the lower part of a next A4 sheet inside oRange. PageNextA4 inserts and restyles one
 * header row, copies the sheet's top row into it, and then calls TitleBlockA4Next. That function
 * inserts five title-block rows, fills the change entry, designation and sheet number unless the
 * page is a title page, and fills the left margin fields. ChangeCellIfReplaced turns a change
 * value into a formula that depends on the change's own cell.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::IsLink;
using forming::Member;
using forming::PutChangeCell;
using forming::PutValue;

QString clsKalvexForming::ChangeCellIfReplaced(const QString& c, const QString& v)
{
    // An empty value yields an empty result. When the condition is not a link, the value comes
    // back as is, and so does a value that is neither a link nor convertible by FormulaString.
    if (v.isEmpty())
        return {};
    if (!IsLink(c))
        return v;
    // Only the register link of the change's sheet and either another register link or a
    // string constant go into the formula: no text of the record becomes formula source.
    QString shown;
    if (IsLink(v))
        shown = v.mid(1);
    else if (const auto literal = forming::FormulaString(v))
        shown = *literal;
    else
        return v;
    // When c and v are both links, each loses its first character, and the result reads
    // =IF(c'="Зам.",v',""), with c' and v' being the shortened links.
    return QStringLiteral("=IF(") + c.mid(1) + QStringLiteral("=\"Зам.\",") + shown + QStringLiteral(",\"\")");
}

void clsKalvexForming::PageNextA4(int pageNumber, const Range& oRange, clsAttDoc& oAD)
{
    Worksheet& ws = Current();
    oRange.Rows(2).EntireRow().Insert();
    const Range head = oRange.Rows(2).EntireRow();
    // The lines that follow reset the inserted row's fill, weight, colour, typeface and underline
    // before the top row of the sheet is copied into it.
    head.set_RowHeight(43);
    head.Interior().set_ColorIndex(xl::xlColorIndexNone);
    const RangeFont f = head.Font();
    f.set_Bold(false);
    f.set_Color(0);
    f.set_Name(QStringLiteral("ISOCPEUR"));
    f.set_Underline(xl::xlUnderlineStyleNone);
    ws.GetRange(QStringLiteral("C1:Z1")).Copy(oRange.GetRange(QStringLiteral("C2:Z2")));
    // false: a page formed here always gets the change entry and sheet-number cells.
    TitleBlockA4Next(oRange, pageNumber, oAD, false);
}

void clsKalvexForming::TitleBlockA4Next(const Range& oRange, int pageNumber, clsAttDoc& oAD, bool bTitlePage)
{
    Worksheet& ws = Current();
    const auto B = [&oRange](const char* a) { return oRange.GetRange(QString::fromLatin1(a)); };
    const auto M = [&oAD](const char* name) { return Member(oAD, QString::fromLatin1(name)); };

    B("32:36").EntireRow().Insert();
    forming::NextTitleRowsFormat(B("32:36").EntireRow(), bCurrentFontItalic());
    B("33:33").EntireRow().set_RowHeight(6);
    B("34:34").EntireRow().set_RowHeight(9);

    // A title page gets only the rows, their heights and the margin fields. Its change block stays
    // unformed, and only the margin area is noted for fitting.
    if (!bTitlePage) {
        const QString izml = M("aIzml");
        B("C33:C34").Merge();
        PutChangeCell(B("C33"), izml, M("aIzme"));
        B("D33:E34").Merge();
        PutChangeCell(B("D33"), izml, izml);
        B("F33:H34").Merge();
        PutChangeCell(B("F33"), izml, M("aNdoc"));
        B("I33:J34").Merge();
        const Range date = B("K33:L34");
        date.Merge();
        date.Font().set_Size(8);
        date.set_HorizontalAlignment(xl::xlCenter);
        date.set_NumberFormat(QStringLiteral("dd.mm.yy"));
        PutChangeCell(B("K33"), izml, M("aIzmd"));
        B("C35").Font().set_Size(10);
        B("C35").set_ShrinkToFit(false);
        // The label cells of rows 32 and 35 are merged to the same column spans as the
        // change-entry cells of rows 33-34.
        for (const char* a : {"D32:E32", "F32:H32", "I32:J32", "K32:L32", "D35:E35", "F35:H35", "I35:J35", "K35:L35"})
            B(a).Merge();
        B("C35").set_Value(QStringLiteral("Изм."));
        B("D35").set_Value(QStringLiteral("Лист"));
        B("F35").set_Value(QStringLiteral("№ докум."));
        B("I35").set_Value(QStringLiteral("Подп."));
        B("K35").set_Value(QStringLiteral("Дата"));
        const Range oboz = B("M32:Y35");
        oboz.Merge();
        oboz.Font().set_Size(20);
        oboz.set_VerticalAlignment(xl::xlCenter);
        PutValue(B("M32"), M("aOboz"));
        B("Z32:Z33").Merge();
        B("Z32:Z33").set_VerticalAlignment(xl::xlCenter);
        B("Z32").set_Value(QStringLiteral("Лист"));
        const Range number = B("Z34:Z35");
        number.Merge();
        number.set_HorizontalAlignment(xl::xlCenter);
        number.Font().set_Size(12);
        B("Z34").set_Value(pageNumber);
    }

    struct MarginField {
        const char *label, *labelRange, *valueRange, *member;
        int valign;
    };
    static const MarginField kMargin[] = {
        {"Инв. № подл.", "A31:A35", "B31:B35", "aInpo", xl::xlCenter},
        {"Подп. и дата", "A27:A30", "B27:B30", "aInpd", xl::xlTop},
        {"Взам. инв. №", "A24:A26", "B24:B26", "aInvz", xl::xlCenter},
    };
    for (const MarginField& m : kMargin) {
        const Range label = B(m.labelRange);
        label.Merge();
        label.Font().set_Size(11);
        label.Cells(1, 1).set_Value(QString::fromUtf8(m.label));
        const Range value = B(m.valueRange);
        value.Merge();
        value.Font().set_Size(12);
        // Every entry in this table has a nonzero alignment, so the alignment is always set.
        value.set_VerticalAlignment(m.valign);
        PutValue(value.Cells(1, 1), M(m.member));
    }
    ws.GetRange(QStringLiteral("A16:B22")).Copy(B("A17:B24"));
    NoteTitleBlockToFit(B("A17:B35"), kPaperA4);
    if (!bTitlePage)
        NoteTitleBlockToFit(B("C32:Z35"), kPaperA4);
}

} // namespace zk
