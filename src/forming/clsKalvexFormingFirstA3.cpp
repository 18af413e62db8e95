/*
 * Builds the first-sheet title block for A3 documents. It inserts rows 26 to 37, pushing later
 * content down, then formats that zone across columns A to AT. Merged boxes are filled with
 * document members through Member and PutValue, followed by the signature rows, the litera, sheet
 * and organisation boxes with the logo, and the copy line. The margin and the block are then
 * queued for text fitting. The zone reaches column AT, which assumes the A3 grid of 46 columns.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::IsLink;
using forming::Member;
using forming::PutValue;

// kindName is written as the document type when the document sets none.
void clsKalvexForming::TitleBlockA3First(clsAttDoc& oAD, const QString& kindName, bool bAccoFields,
                                         bool bReduceFontSize, const QString& sLogoPath)
{
    Worksheet& ws = Current();
    const auto R = [&ws](const char* a) { return ws.GetRange(QString::fromLatin1(a)); };
    const auto M = [&oAD](const char* name) { return Member(oAD, QString::fromLatin1(name)); };
    // A merged field in the given font size (0: the base size) with its value cell.
    const auto field = [&](const char* a, double size, int halign) {
        const Range r = R(a);
        r.Merge();
        if (size != 0)
            r.Font().set_Size(size);
        if (halign != 0)
            r.set_HorizontalAlignment(halign);
        return r;
    };
    // The twelve rows under the first sheet's content; the content below moves down.
    R("26:37").Insert();
    // A to Z are the 26 base columns and AA to AT the 20 A3 columns, 46 in all.
    const Range zone = R("A26:AT37");
    zone.set_NumberFormat(QStringLiteral("General"));
    forming::PlainFont(zone);
    // Without accounting fields, the margin text is made white.
    if (!bAccoFields)
        R("A26:B36").Font().set_Color(0xFFFFFF);
    zone.set_WrapText(false);
    zone.set_ShrinkToFit(false);
    zone.Interior().set_ColorIndex(xl::xlColorIndexNone);
    // All twelve rows get 15 pt first, and rows 26 to 28 are then overridden, so the order
    // matters.
    R("26:37").set_RowHeight(15);
    ws.Rows(26).set_RowHeight(5);
    ws.Rows(27).set_RowHeight(37);
    ws.Rows(28).set_RowHeight(23);
    zone.set_HorizontalAlignment(xl::xlCenter);
    zone.set_VerticalAlignment(xl::xlCenter);

    // One empty merged area fills the space left of the stamp.
    R("C26:AA36").Merge();

    // The customer box above the title block.
    {
        const Range lu = field("AB26:AG28", 13, xl::xlLeft);
        lu.set_WrapText(true);
        PutValue(lu.Cells(1, 1), M("ObozLU"));
    }
    // This box is merged but given no value.
    field("AH26:AH27", 0, 0);
    PutValue(field("AI26:AL27", 0, xl::xlCenter).Cells(1, 1), M("aAlit"));
    PutValue(field("AM26:AT27", 0, xl::xlCenter).Cells(1, 1), M("aAdoc"));
    PutValue(field("AH28:AT28", 0, xl::xlCenter).Cells(1, 1), M("aIcus"));

    // Designation, name and document type.
    PutValue(field("AH29:AT31", 20, 0).Cells(1, 1), M("aOboz"));
    {
        const Range naim = field("AH32:AM35", 14, 0);
        naim.set_WrapText(true);
        forming::PutLines(naim.Cells(1, 1), M("aNaim"));
    }
    {
        const Range kind = field("AH36:AM36", 12, 0);
        kind.set_ShrinkToFit(true);
        // Graph 1 names the document beside the product: a type the user set, or the kind's name.
        PutValue(kind.Cells(1, 1), M("aTdoc").isEmpty() ? kindName : M("aTdocDB"));
    }

    // Change rows, caption row and signature rows.
    for (int r = 29; r <= 36; ++r)
        ws.GetRange(QStringLiteral("AD%1:AE%1").arg(r)).Merge();
    // AB:AC is merged only in signature rows 32 to 36 so the labels span both columns; in row 30,
    // AB and AC hold the change number and the sheet separately.
    for (int r = 32; r <= 36; ++r)
        ws.GetRange(QStringLiteral("AB%1:AC%1").arg(r)).Merge();
    // Dates are shown at 7 pt, centred, in day.month.year form.
    const auto dateFormat = [](const Range& d) {
        d.Font().set_Size(7);
        d.set_HorizontalAlignment(xl::xlCenter);
        d.set_NumberFormat(QStringLiteral("dd.mm.yy"));
    };
    dateFormat(R("AG30"));
    R("AB30").Font().set_Size(10);
    R("AB30").set_ShrinkToFit(false);
    PutValue(R("AB30"), M("aIzme"));
    PutValue(R("AC30"), M("aIzml"));
    PutValue(R("AD30"), M("aNdoc"));
    forming::PutValue(R("AG30"), M("aIzmd"));
    // Writes six cells from one list; the empty string falls on AE, which is merged with AD.
    R("AB31:AG31")
        .set_Value(QVariantList{QStringLiteral("Изм."), QStringLiteral("Лист"), QStringLiteral("№ докум."), QString(),
                                QStringLiteral("Подп."), QStringLiteral("Дата")});
    dateFormat(R("AG32:AG36"));
    R("AB32:AE36").set_HorizontalAlignment(xl::xlLeft);
    // Passes label AB (28), surname AD (30), date AG (33) and fit limit AF (32), so a long surname
    // is merged across AD to AF, covering the signature box.
    SignatureRows(oAD, 32, 28, 30, 33, 32, bReduceFontSize);

    // Litera, sheet and organisation boxes, and the logo.
    field("AN32:AP32", 0, 0).Cells(1, 1).set_Value(QStringLiteral("Лит."));
    field("AQ32:AR32", 0, 0).Cells(1, 1).set_Value(QStringLiteral("Лист"));
    field("AS32:AT32", 0, 0).Cells(1, 1).set_Value(QStringLiteral("Листов"));
    {
        const QString pos = M("aLitePos");
        // An aLitePos of "1" puts the litera in AO33, "2" puts it in AP33, and any other value
        // puts it in AN33.
        forming::PutLitera(R(pos == u"1" ? "AO33" : pos == u"2" ? "AP33" : "AN33"), M("aLite"));
    }
    R("AQ33:AR33").Merge();
    R("AS33:AT33").Merge();
    {
        const Range firm = field("AN34:AT36", 12, 0);
        firm.set_WrapText(true);
        forming::PutLines(firm.Cells(1, 1), M("aFirm"));
        // The logo is placed over the organisation box, using its position and size in points.
        LogoInsert(ws, sLogoPath, static_cast<float>(firm.Left()), static_cast<float>(firm.Top()),
                   static_cast<float>(firm.Width()), static_cast<float>(firm.Height()));
    }

    // The line under the frame.
    R("A37:AG37").Merge();
    field("AH37:AM37", 0, xl::xlLeft).Cells(1, 1).set_Value(QStringLiteral("Копировал:"));
    field("AN37:AT37", 0, xl::xlRight).Cells(1, 1).set_Value(QStringLiteral("Формат А3"));

    forming::FirstSheetMargin(ws, oAD);
    // The margin and the stamp are noted separately, each for A3 paper.
    NoteTitleBlockToFit(R("A1:B36"), kPaperA3);
    NoteTitleBlockToFit(R("AB26:AT36"), kPaperA3);
}

} // namespace zk
