// The first sheet of a group specification: per-variant row labels, customer fields, the
// title block, the line under the frame, the merges and lines of rows 1-27.
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::IsLink;
using forming::Member;
using forming::PutValue;

namespace {

// Formats change-date cells as small centred text in dd.mm.yy form, with shrinking turned off.
void dateCells(const Range& r)
{
    r.Font().set_Size(8);
    r.set_HorizontalAlignment(xl::xlCenter);
    r.set_NumberFormat(QStringLiteral("dd.mm.yy"));
    r.set_ShrinkToFit(false);
}

} // namespace

// Works on the current worksheet. It inserts rows 17-27 ahead of whatever follows row 16, so the
// content below then starts at row 28, where the next-sheet code begins its search.
void clsKalvexForming::SpbFirstSheet(clsAttDoc& oAD, const QString& sProjIndexName, bool bCustFields, bool bAccoFields,
                                     bool bThinLines, bool bReduceFontSize, const QString& sLogoPath)
{
    Worksheet& ws = Current();
    // R takes a built address and L a literal one; M reads a member of the record.
    const auto R = [&ws](const QString& a) { return ws.GetRange(a); };
    const auto L = [&ws](const char* a) { return ws.GetRange(QString::fromLatin1(a)); };
    const auto M = [&oAD](const char* name) { return Member(oAD, QString::fromLatin1(name)); };
    // Sets the font size only when it is positive and the alignment only when it is non-zero, then
    // merges and returns the top-left cell that takes the value.
    const auto merged = [&](const char* a, double size, int halign) {
        const Range r = L(a);
        if (size > 0)
            r.Font().set_Size(size);
        if (halign != 0)
            r.set_HorizontalAlignment(halign);
        r.Merge();
        return r.Cells(1, 1);
    };

    // Labels of the per-variant rows.
    {
        const Range lit = L("N13:N15");
        lit.set_Orientation(90);
        L("13:15").set_RowHeight(15);
        lit.Merge();
        lit.Cells(1, 1).set_Value(QStringLiteral("Лит."));
        L("13:15").Font().set_Underline(xl::xlUnderlineStyleNone);
        // An empty project index name leaves N16 as it is.
        if (!sProjIndexName.isEmpty())
            L("N16").set_Value(sProjIndexName);
    }

    // The title-block rows.
    L("17:27").Insert();
    {
        const Range rows = L("17:27");
        // The inserted rows are reset to plain formatting so that nothing from the neighbouring
        // rows carries into the title block.
        rows.set_NumberFormat(QStringLiteral("General"));
        const RangeFont f = rows.Font();
        f.set_Name(QStringLiteral("ISOCPEUR"));
        f.set_Underline(xl::xlUnderlineStyleNone);
        f.set_Bold(false);
        f.set_Color(0);
        rows.set_Orientation(0);
        rows.set_ShrinkToFit(false);
        rows.Interior().set_ColorIndex(xl::xlColorIndexNone);
        ws.Rows(17).set_RowHeight(40);
        ws.Rows(18).set_RowHeight(23);
        const Range block = L("19:27");
        block.Font().set_Size(11);
        block.Font().set_Name(QStringLiteral("ISOCPEUR"));
        block.set_HorizontalAlignment(xl::xlCenter);
        block.set_VerticalAlignment(xl::xlCenter);
        block.set_RowHeight(15);
    }

    // Customer fields.
    L("P17:Q17").Merge();
    PutValue(merged("R17:W17", 11, xl::xlCenter), M("aAlit"));
    PutValue(merged("X17:AE17", 11, xl::xlCenter), M("aAdoc"));
    PutValue(merged("P18:AE18", 11, xl::xlCenter), M("aIcus"));

    // Label row and change entry.
    L("J21:O21").set_Value(QVariantList{QStringLiteral("Изм."), QStringLiteral("Лист"), QStringLiteral("№ докум."),
                                        QStringLiteral("Подп."), QString(), QStringLiteral("Дата")});
    // The change entry sits in row 20, above the label row. The empty fifth label falls on N21,
    // which the M:N merge below joins to the "Подп." cell.
    PutValue(L("J20"), M("aIzme"));
    PutValue(L("K20"), M("aIzml"));
    PutValue(L("L20"), M("aNdoc"));
    forming::PutValue(L("O20"), M("aIzmd"));
    L("J21").Font().set_Size(10);
    dateCells(L("O20"));
    for (int r = 22; r <= 26; ++r)
        R(QStringLiteral("J%1:K%1").arg(r)).Merge();
    // M:N is merged from row 19, while J:K is merged only in the signature rows 22-26.
    for (int r = 19; r <= 26; ++r)
        R(QStringLiteral("M%1:N%1").arg(r)).Merge();
    L("J22:L26").set_HorizontalAlignment(xl::xlLeft);

    // Signature rows.
    SignatureRows(oAD, 22, 10, 12, 15, 14, bReduceFontSize);
    dateCells(L("O22:O26"));

    // The document designation in the header, after "Кол. на исполн.".
    {
        const Range head = L("T3:AB3");
        head.Merge();
        const QString oboz = M("aOboz");
        const QString base = M("aBaseOboz");
        // A linked designation is written as a formula that appends "-". Otherwise the base
        // designation gets a literal "-", and with neither the cell stays empty.
        if (IsLink(oboz))
            head.Cells(1, 1).set_Formula(oboz + QStringLiteral(" & \"-\""));
        else if (!base.isEmpty())
            head.Cells(1, 1).set_Value(base + u'-');
    }
    PutValue(merged("P19:AE21", 20, 0), M("aOboz"));
    {
        const Range naim = L("P22:X26");
        naim.set_WrapText(true);
        naim.Merge();
        forming::PutLines(naim.Cells(1, 1), M("aNaim"));
    }

    // Litera, sheet and organisation boxes, and the logo.
    merged("Y22:AA22", 0, 0).set_Value(QStringLiteral("Лит."));
    {
        const QString pos = M("aLitePos");
        // aLitePos "1" puts the litera in Z23 and "2" in AA23; any other value, empty included,
        // puts it in Y23.
        forming::PutLitera(L(pos == u"1" ? "Z23" : pos == u"2" ? "AA23" : "Y23"), M("aLite"));
    }
    merged("AB22:AC22", 0, 0).set_Value(QStringLiteral("Лист"));
    // AB23 and AD23 are left empty for the first sheet number and the sheet count, which are
    // written when the specification is closed.
    L("AB23:AC23").Merge();
    merged("AD22:AE22", 0, 0).set_Value(QStringLiteral("Листов"));
    L("AD23:AE23").Merge();
    {
        const Range firm = L("Y24:AE26");
        firm.Font().set_Size(12);
        firm.set_WrapText(true);
        firm.Merge();
        forming::PutLines(firm.Cells(1, 1), M("aFirm"));
        // The logo is fitted to the bounds of the merged organisation box.
        LogoInsert(ws, sLogoPath, static_cast<float>(firm.Left()), static_cast<float>(firm.Top()),
                   static_cast<float>(firm.Width()), static_cast<float>(firm.Height()));
    }

    // The line under the frame.
    L("A27:O27").Merge();
    merged("P27:X27", 0, xl::xlLeft).set_Value(QStringLiteral("Копировал:"));
    merged("Y27:AE27", 0, xl::xlRight).set_Value(QStringLiteral("Формат А4"));

    // Header merges, the left field and the approval-sheet designation.
    for (const char* a : {"A3:B4", "C3:D4", "F3:H4", "I3:N4", "O3:S3", "Q4:R4", "W4:X4", "Y4:Z4", "AA4:AB4", "AC3:AE4"})
        L(a).Merge();
    {
        // The variant-block references built while the next sheets are formed are later written
        // into A13, the top-left cell of this field.
        const Range field = L("A13:I26");
        field.Merge();
        field.set_HorizontalAlignment(xl::xlLeft);
        field.Font().set_Size(14);
    }
    L("J13:M16").Merge();
    {
        const Range lu = L("J17:O18");
        lu.Merge();
        lu.Font().set_Size(13);
        lu.set_HorizontalAlignment(xl::xlLeft);
        lu.set_WrapText(true);
        PutValue(lu.Cells(1, 1), M("ObozLU"));
    }
    // Rows 13-16 skip the left groups A:B to I:N, because A13:I26, J13:M16 and N13:N15 are already
    // merged there.
    for (int r = 5; r <= 16; ++r)
        MergeSpbContentRow(r, r <= 12);

    // Lines.
    if (bAccoFields) {
        L("A1:N2").Borders().set_LineStyle(xl::xlContinuous);
        L("P1:AE2").Borders().set_LineStyle(xl::xlContinuous);
    }
    L("A3:AE12").Borders().set_LineStyle(xl::xlContinuous);
    // Removing the inner verticals lets the header run O3:AB3 read as one line.
    L("O3:AB3").Borders(xl::xlInsideVertical).set_LineStyle(xl::xlLineStyleNone);
    L("N13:AE16").Borders().set_LineStyle(xl::xlContinuous);
    // Without customer fields their text is turned white and only the right edge is drawn, so the
    // values stay in the cells but do not show.
    L("P17:AE18").Font().set_Color(bCustFields ? 0 : 0xFFFFFF);
    if (bCustFields)
        L("P17:AE18").Borders().set_LineStyle(xl::xlContinuous);
    else
        L("P17:AE18").Borders(xl::xlEdgeRight).set_LineStyle(xl::xlContinuous);
    L("J19:AE26").Borders().set_LineStyle(xl::xlContinuous);
    L("A13:I26").Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlContinuous);
    L("A13:I26").Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlContinuous);
    if (bThinLines) {
        for (const char* a : {"A5:AE12", "J19:O20", "J22:O26"})
            L(a).Borders(xl::xlInsideHorizontal).set_Weight(xl::xlHairline);
    }
    NoteTitleBlockToFit(L("J17:AE26"), SpbFrame(1));
    ws.Activate();
    L("A27").Select();
}

void clsKalvexForming::MergeSpbContentRow(int row, bool withLeftColumns)
{
    // kRight keeps the groups from "Q:R" on, dropping the first four; both lists are built once.
    static const std::vector<const char*> kAll{"A:B", "C:D", "F:H", "I:N", "Q:R", "W:X", "Y:Z", "AA:AB", "AC:AE"};
    static const std::vector<const char*> kRight(kAll.begin() + 4, kAll.end());
    forming::MergeGroups(Current(), withLeftColumns ? kAll : kRight, row);
}

} // namespace zk
