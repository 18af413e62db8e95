#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

Worksheet& clsKalvexForming::BeginForming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int firstContentRow,
                                          bool bAccoFields)
{
    if (oWorksheet)
        set_oCurrentSheet(oWorksheet);
    Worksheet& ws = Current();
    AttribsRefFromSPIS(oAD, nullptr);
    forming::Yield();
    ScreenRefresh();
    ws.Activate();
    const zk::Window window = ws.Window();
    ws.Rows(firstContentRow).Select();
    window.set_FreezePanes(true);
    window.set_DisplayZeros(false);

    // The accounting fields stay in their cells when hidden: only their colour says.
    ws.GetRange(QStringLiteral("A:B")).Insert();
    const Range ab = ws.GetRange(QStringLiteral("A:B"));
    ab.set_NumberFormat(QStringLiteral("General"));
    const RangeFont f = ab.Font();
    f.set_Bold(false);
    f.set_Color(bAccoFields ? 0 : 0xFFFFFF);
    f.set_Name(QStringLiteral("ISOCPEUR"));
    f.set_Size(11);
    f.set_Underline(xl::xlUnderlineStyleNone);
    ab.set_Orientation(90);
    ab.set_HorizontalAlignment(xl::xlCenter);
    ab.set_VerticalAlignment(xl::xlCenter);
    forming::Yield();
    return ws;
}

int clsKalvexForming::ClosingSheets(clsAttDoc& oAD, int& top, int p, int firstNumber, bool bPageRevi, bool bAccoFields)
{
    Worksheet& ws = Current();
    const zk::Window window = ws.Window();
    const auto block = [&ws, &top] { return ws.GetRange(QStringLiteral("%1:%2").arg(top).arg(top + 35)); };
    if (p > 2 && bPageRevi) {
        window.set_ScrollRow(36 * p);
        ++p;
        PageRevisions(block(), oAD, firstNumber + p - 1, 36, bAccoFields);
        forming::Yield();
        block().GetRange(QStringLiteral("C2:Z35")).Borders().set_LineStyle(xl::xlContinuous);
        top += 35;
        ws.Cells(top, 1).Select();
    }
    // The title page comes last and carries the document's first number.
    if (!forming::Member(oAD, QStringLiteral("TitYes")).isEmpty()) {
        window.set_ScrollRow(36 * p);
        ++p;
        TitlePage(block(), oAD, firstNumber - 1, 36, bAccoFields, true);
    }
    return p;
}

} // namespace zk
