/*
 * Builds the first-sheet title block for A4 documents. It inserts rows 25 to 37, pushing later
 * content down, and formats that zone across columns A to Z. It merges and fills the customer,
 * designation, name, change, signature, litera and organisation boxes from document members, then
 * writes the copy line. The margin and the block are queued for text fitting. A SheetError raised
 * while building is shown as a message and not passed on, so the caller goes on with a page that
 * may be partly formed.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::IsLink;
using forming::Member;
using forming::PutFirstUse;
using forming::PutValue;

void clsKalvexForming::PageFirstA4(clsAttDoc& oAD, bool bAccoFields, bool bReduceFontSize, const QString& sLogoPath)
{
    try {
        Worksheet& ws = Current();
        const auto R = [&ws](const char* a) { return ws.GetRange(QString::fromLatin1(a)); };
        const auto M = [&oAD](const char* name) { return Member(oAD, QString::fromLatin1(name)); };
        // A formatted (and optionally merged) field with its value in the first cell.
        const auto field = [&](const char* a, bool merge, double size, int halign) {
            const Range r = R(a);
            if (merge)
                r.Merge();
            r.Font().set_Size(size);
            if (halign != 0)
                r.set_HorizontalAlignment(halign);
            return r;
        };

        // Thirteen rows are inserted, and kHeights holds one height for each: row 25 gets 8, 26
        // gets 14, 27 gets 30, 28 gets 24.5, and the rest get 15.
        R("25:37").Insert();
        const Range zone = R("A25:Z37");
        zone.set_NumberFormat(QStringLiteral("General"));
        zone.set_VerticalAlignment(xl::xlCenter);
        forming::PlainFont(zone);
        // Without accounting fields, the margin text in A25:B36 is made white.
        if (!bAccoFields)
            R("A25:B36").Font().set_Color(0xFFFFFF);
        zone.set_WrapText(false);
        zone.set_ShrinkToFit(false);
        zone.Interior().set_ColorIndex(xl::xlColorIndexNone);
        static const double kHeights[] = {8, 14, 30, 24.5, 15, 15, 15, 15, 15, 15, 15, 15, 15};
        for (int i = 0; i < 13; ++i)
            ws.Rows(25 + i).set_RowHeight(kHeights[i]);
        // Rows 29 to 37 are centred at 11 pt first; the field calls below then set their own sizes
        // over this.
        R("29:37").set_HorizontalAlignment(xl::xlCenter);
        R("29:37").Font().set_Size(11);

        // Customer fields and the large stamp fields.
        field("C25:Z25", true, 11, 0);
        {
            const Range lu = field("C26:L28", true, 13, xl::xlLeft);
            lu.set_WrapText(true);
            const QString v = M("ObozLU");
            // A non-empty value that IsLink rejects is written with "Утвержден" and a newline in
            // front of it; an empty value, or one IsLink accepts, goes through PutValue unchanged.
            if (!v.isEmpty() && !IsLink(v))
                lu.Cells(1, 1).set_Value(QStringLiteral("Утвержден\n") + v);
            else
                PutValue(lu.Cells(1, 1), v);
        }
        field("M26:N27", true, 11, 0);
        PutValue(field("O26:R27", true, 11, xl::xlCenter).Cells(1, 1), M("aAlit"));
        PutValue(field("S26:Z27", true, 11, xl::xlCenter).Cells(1, 1), M("aAdoc"));
        PutValue(field("M28:Z28", true, 11, xl::xlCenter).Cells(1, 1), M("aIcus"));
        PutValue(field("M29:Z31", true, 20, 0).Cells(1, 1), M("aOboz"));
        {
            const Range naim = field("M32:R35", true, 14, 0);
            naim.set_WrapText(true);
            forming::PutLines(naim.Cells(1, 1), M("aNaim"));
        }
        {
            const Range kind = field("M36:R36", true, 12, 0);
            kind.set_ShrinkToFit(true);
            // The kind box loses its top border.
            kind.Borders(xl::xlEdgeTop).set_LineStyle(xl::xlLineStyleNone);
        }

        // Change and signature rows.
        for (int r = 29; r <= 31; ++r)
            ws.GetRange(QStringLiteral("D%1:E%1").arg(r)).Merge();
        for (int r = 32; r <= 36; ++r)
            ws.GetRange(QStringLiteral("C%1:E%1").arg(r)).Merge();
        // F:H, I:J and K:L are merged in all eight rows, 29 to 36.
        for (int r = 29; r <= 36; ++r)
            for (const char* a : {"F%1:H%1", "I%1:J%1", "K%1:L%1"})
                ws.GetRange(QString::fromLatin1(a).arg(r)).Merge();
        {
            const Range d = R("K30:L30");
            d.Font().set_Size(8);
            d.set_HorizontalAlignment(xl::xlCenter);
            d.set_NumberFormat(QStringLiteral("dd.mm.yy"));
            R("C31").Font().set_Size(10);
            R("C31").set_ShrinkToFit(false);
        }
        PutValue(R("C30"), M("aIzme"));
        PutValue(R("D30"), M("aIzml"));
        PutValue(R("F30"), M("aNdoc"));
        forming::PutValue(R("K30"), M("aIzmd"));
        R("C31").set_Value(QStringLiteral("Изм."));
        R("D31").set_Value(QStringLiteral("Лист"));
        R("F31").set_Value(QStringLiteral("№ докум."));
        R("I31").set_Value(QStringLiteral("Подп."));
        R("K31").set_Value(QStringLiteral("Дата"));
        {
            const Range d = R("K32:L36");
            d.Font().set_Size(8);
            d.set_HorizontalAlignment(xl::xlCenter);
            d.set_NumberFormat(QStringLiteral("dd.mm.yy"));
            R("C32:H36").set_HorizontalAlignment(xl::xlLeft);
        }
        // Passes label C (3), surname F (6), date K (11) and fit limit J (10), so a long surname
        // is merged across F to J, covering the signature box I:J.
        SignatureRows(oAD, 32, 3, 6, 11, 10, bReduceFontSize);

        // Litera, sheet and organisation boxes, and the logo.
        R("S32:U32").Merge();
        R("S32").set_Value(QStringLiteral("Лит."));
        R("V32:X32").Merge();
        R("V32").set_Value(QStringLiteral("Лист"));
        R("Y32:Z32").Merge();
        R("Y32").set_Value(QStringLiteral("Листов"));
        {
            const QString pos = M("aLitePos");
            // An aLitePos of "1" puts the litera in T33, "2" puts it in U33, and any other value
            // puts it in S33.
            forming::PutLitera(R(pos == u"1" ? "T33" : pos == u"2" ? "U33" : "S33"), M("aLite"));
        }
        R("V33:X33").Merge();
        R("Y33:Z33").Merge();
        {
            const Range firm = field("S34:Z36", true, 12, 0);
            firm.set_WrapText(true);
            forming::PutLines(firm.Cells(1, 1), M("aFirm"));
            LogoInsert(ws, sLogoPath, static_cast<float>(firm.Left()), static_cast<float>(firm.Top()),
                       static_cast<float>(firm.Width()), static_cast<float>(firm.Height()));
        }

        // The line under the frame.
        R("A37:L37").Merge();
        R("M37:R37").Merge();
        R("M37").set_HorizontalAlignment(xl::xlLeft);
        R("M37").set_Value(QStringLiteral("Копировал:"));
        R("S37:Z37").Merge();
        R("S37").set_HorizontalAlignment(xl::xlRight);
        R("S37").set_Value(QStringLiteral("Формат А4"));

        forming::FirstSheetMargin(ws, oAD);
        NoteTitleBlockToFit(R("A1:B36"), kPaperA4);
        // The margin and the stamp are noted separately, each for A4 paper.
        NoteTitleBlockToFit(R("C25:Z36"), kPaperA4);
    } catch (const SheetError& e) {
        // The message names this method and gives the sheet error's description.
        prompter().Message(QStringLiteral("PageFirstA4: ") + e.Description(), MsgIcon::None, MsgButtons::Ok);
    }
}

} // namespace zk
