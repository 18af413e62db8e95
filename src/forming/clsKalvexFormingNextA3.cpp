/*
 * Lays out the lower part of a next A3 sheet inside oRange. It inserts two header rows and copies
 * the sheet's top into them, then adds five title-block rows holding the change entry, designation
 * and sheet number, then fills the left margin fields. Every address is resolved through oRange,
 * so the rows inserted first shift where the later ones land: block row 32 is counted after the
 * two header rows. Both filled areas are finally passed to NoteTitleBlockToFit with the A3 paper.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::Member;
using forming::PutChangeCell;
using forming::PutValue;

void clsKalvexForming::TitleBlockA3Next(int pageNumber, const Range& oRange, clsAttDoc& oAD)
{
    Worksheet& ws = Current();
    // B resolves an address relative to oRange, and M reads a member of oAD. The merged helper
    // merges a range and returns it, so that its top-left cell can take the value.
    const auto B = [&oRange](const char* a) { return oRange.GetRange(QString::fromLatin1(a)); };
    const auto M = [&oAD](const char* name) { return Member(oAD, QString::fromLatin1(name)); };
    const auto merged = [&B](const char* a) {
        const Range r = B(a);
        r.Merge();
        return r;
    };

    // The two header rows, a copy of the first sheet's.
    B("2:3").EntireRow().Insert();
    B("2:2").EntireRow().set_RowHeight(24);
    B("3:3").EntireRow().set_RowHeight(50);
    ws.GetRange(QStringLiteral("C1:AT2")).Copy(B("C2:AT3"));

    // The title block rows; the content from block row 32 on moves below the block.
    B("32:36").EntireRow().Insert();
    forming::NextTitleRowsFormat(B("32:36").EntireRow(), bCurrentFontItalic());
    merged("C32:AA35");
    merged("AD32:AE32");

    // The change entry, shown on a next sheet only while the change replaces sheets.
    const QString izml = M("aIzml");
    // aIzml is the condition for each of these cells, and for the sheet-number cell it is also the
    // value shown.
    PutChangeCell(merged("AB33:AB34").Cells(1, 1), izml, M("aIzme"));
    PutChangeCell(merged("AC33:AC34").Cells(1, 1), izml, izml);
    PutChangeCell(merged("AD33:AE34").Cells(1, 1), izml, M("aNdoc"));
    merged("AF33:AF34");
    {
        const Range date = merged("AG33:AG34");
        date.Font().set_Size(7);
        date.set_HorizontalAlignment(xl::xlGeneral);
        date.set_NumberFormat(QStringLiteral("dd.mm.yy"));
        PutChangeCell(date.Cells(1, 1), izml, M("aIzmd"));
    }
    B("AB35").Font().set_Size(10);
    B("AB35").set_ShrinkToFit(false);
    merged("AD35:AE35");
    // Six values go across AB..AG; the fourth is blank because AE lies inside the AD:AE merge.
    B("AB35:AG35")
        .set_Value(QVariantList{QStringLiteral("Изм."), QStringLiteral("Лист"), QStringLiteral("№ докум."), QString(),
                                QStringLiteral("Подп."), QStringLiteral("Дата")});

    {
        const Range oboz = merged("AH32:AS35");
        oboz.Font().set_Size(20);
        oboz.set_VerticalAlignment(xl::xlCenter);
        PutValue(oboz.Cells(1, 1), M("aOboz"));
    }
    {
        const Range label = merged("AT32:AT33");
        label.set_VerticalAlignment(xl::xlCenter);
        label.Cells(1, 1).set_Value(QStringLiteral("Лист"));
    }
    // Rows 33 and 34, at 6 + 9 points, together make one 15-point title-block row.
    B("33:33").EntireRow().set_RowHeight(6);
    B("34:34").EntireRow().set_RowHeight(9);
    {
        const Range number = merged("AT34:AT35");
        number.set_VerticalAlignment(xl::xlCenter);
        number.Font().set_Size(12);
        number.Cells(1, 1).set_Value(pageNumber);
    }

    // The left margin, bottom to top; its upper fields are the first sheet's.
    struct MarginField {
        const char *label, *labelRange, *valueRange, *member;
        int valign;
    };
    static const MarginField kMargin[] = {
        {"Инв. № подл.", "A31:A35", "B31:B35", "aInpo", 0},
        {"Подп. и дата", "A27:A30", "B27:B30", "aInpd", xl::xlTop},
        {"Взам. инв. №", "A24:A26", "B24:B26", "aInvz", xl::xlCenter},
    };
    for (const MarginField& m : kMargin) {
        merged(m.labelRange).Cells(1, 1).set_Value(QString::fromUtf8(m.label));
        const Range value = merged(m.valueRange);
        // A valign of 0 leaves the value cell's vertical alignment as it was.
        if (m.valign != 0)
            value.set_VerticalAlignment(m.valign);
        PutValue(value.Cells(1, 1), M(m.member));
    }
    ws.GetRange(QStringLiteral("A16:B22")).Copy(B("A17:B24"));
    NoteTitleBlockToFit(B("A17:B35"), kPaperA3);
    NoteTitleBlockToFit(B("AB32:AT35"), kPaperA3);
}

} // namespace zk
