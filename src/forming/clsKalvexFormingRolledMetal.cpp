#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Worksheet.h"

namespace zk {

void clsKalvexForming::FormingRolledMetal(const WorksheetPtr& oSheet)
{
    Worksheet& ws = SheetOrCurrent(oSheet);
    const Range cells = ws.Cells();
    // The standard reference stands inside a longer text: always a match on part of the
    // cell, whatever an earlier search asked for.
    Range current = cells.Find(QStringLiteral("ГОСТ"), {}, xl::xlValues, xl::xlPart);
    if (current.IsNothing())
        return;
    const QString firstAddress = current.Address();
    for (;;) {
        const int r = current.Row();
        const Range found = cells.FindNext(current);
        if (found.IsNothing())
            return;
        if (found.Row() == r + 1)
            ws.GetRange(current.MergeArea(), found.MergeArea())
                .Borders(xl::xlInsideHorizontal)
                .set_LineStyle(xl::xlLineStyleNone);
        current = found;
        if (found.Address() == firstAddress)
            return;
    }
}

} // namespace zk
