#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

namespace {

constexpr int kMarkColorIndex = 10;

bool IsMark(const BorderLine& b)
{
    return b.lineStyle == xl::xlDashDot && b.weight == xl::xlMedium && b.color.kind == ColorSpec::Indexed
           && b.color.value == kMarkColorIndex;
}

struct SplitGeometry {
    int firstRow = 0, rows1 = 0, rows2 = 0;
    bool moveRecords = false;
};

std::optional<SplitGeometry> GeometryOf(int sod)
{
    switch (sod) {
    case ds::SPA_EDIT:
        return SplitGeometry{2, 24, 29, true};
    case ds::PE_EDIT_Z:
    case ds::PE_EDIT:
    case ds::VN_EDIT:
    case ds::TB_EDIT:
    case ds::VE_EDIT:
    case ds::VF_EDIT:
        return SplitGeometry{2, 24, 29, false};
    case ds::SPB_EDIT:
        return SplitGeometry{5, 12, 17, true};
    case ds::VPA_EDIT:
        return SplitGeometry{3, 25, 28, false};
    default:
        return std::nullopt;
    }
}

// The six tests of a record row.
struct RowShape {
    bool frmt, poz, oboz, naim, kol, prim;
    bool First() const { return frmt || poz || oboz || kol; }
    bool Continuation() const { return (naim || prim) && !First(); }
    bool Empty() const { return !frmt && !poz && !oboz && !naim && !kol && !prim; }
    bool Heading() const { return (naim || (oboz && prim)) && !frmt && !poz && !kol; }
};

RowShape ShapeOf(Worksheet& ws, int r, int colPrim)
{
    const auto shows = [&](int c1, int c2) {
        const auto t = ws.GetRange(ws.Cells(r, c1), ws.Cells(r, c2)).Text();
        return !t || !t->isEmpty();
    };
    // A C D E, the quantity columns from F to the one before the note, and the note.
    return {shows(1, 1),
            shows(3, 3),
            shows(4, 4),
            shows(5, 5),
            shows(6, std::max(6, colPrim - 1)),
            shows(colPrim, colPrim)};
}

} // namespace

void clsKalvexForming::PageSpliterUpdate(WorksheetPtr& oWorksheet, KalvexInterface* oShip, bool& gbNoWorkSheetChange,
                                         bool bCarryRec)
{
    if (gbNoWorkSheetChange)
        return;
    DocumIsForm(oWorksheet);
    int colPrim = 0;
    int sod = StateOfDocument(&oWorksheet, nullptr, nullptr, &colPrim);
    std::optional<SplitGeometry> g = GeometryOf(sod);
    bool outside = false;
    if (!g) {
        if (!oShip)
            return;
        oShip->DocumIsForm(oWorksheet, &sod);
        if (sod != ds::SPA_EDIT && sod != ds::SPB_EDIT)
            return;
        g = SplitGeometry{9, 33, 25, false};
        outside = true;
    }
    Worksheet& ws = SheetOrCurrent(oWorksheet);
    // Every line of the sheet goes: one change of every format record, not a walk over a
    // million rows.
    ws.Rows().ChangeStyle([](Style& style) { style.borders = {}; });
    for (int i = g->firstRow; i <= ws.LastUsedRow(); ++i) {
        if (i < g->rows1 || (i - g->rows1) % g->rows2 != 0)
            continue;
        if (bCarryRec && !outside) {
            if (g->moveRecords && colPrim > 0) {
                const RowShape row = ShapeOf(ws, i, colPrim);
                const RowShape next = ShapeOf(ws, i + 1, colPrim);
                const bool split = row.Continuation() || (row.First() && row.naim && next.Continuation())
                                   || (row.First() && row.naim && !row.prim && !next.Empty());
                if (split) {
                    int s = i;
                    if (row.Continuation()) {
                        s = i - 1;
                        while (s > 1 && ShapeOf(ws, s, colPrim).Continuation())
                            --s;
                    }
                    int v = s - 1;
                    if (i - v <= 3) {
                        while (v >= 3 && ShapeOf(ws, v, colPrim).Empty() && ShapeOf(ws, v - 1, colPrim).Heading()
                               && ShapeOf(ws, v - 2, colPrim).Empty())
                            v -= 2;
                        gbNoWorkSheetChange = true;
                        ws.GetRange(QStringLiteral("%1:%2").arg(v + 1).arg(i)).Insert();
                        gbNoWorkSheetChange = false;
                    }
                }
            }
            for (int k = i + 1; k <= i + g->rows2; ++k) {
                if (!ws.Cells(k, 4).Text().value_or(QString()).isEmpty()) {
                    ws.Cells(k, 4).Font().set_ColorIndex(xl::xlColorIndexAutomatic);
                    break;
                }
            }
        }
        const RangeBorder mark = ws.Rows(i).Borders(xl::xlEdgeBottom);
        mark.set_LineStyle(xl::xlDashDot);
        mark.set_Weight(xl::xlMedium);
        mark.set_ColorIndex(kMarkColorIndex);
    }
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr)
        app->set_ScreenUpdating(true);
}

void clsKalvexForming::PageSpliterDelete(const WorksheetPtr& oWorksheet)
{
    if (!oWorksheet)
        return;
    Application* app = oWorksheet->Parent() ? oWorksheet->Parent()->Parent() : nullptr;
    try {
        if (app)
            app->set_ScreenUpdating(false);
        Worksheet& ws = *oWorksheet;
        for (int i = 1; i <= ws.LastUsedRow(); ++i) {
            if (IsMark(ws.ReadEdge(i, 1, kEdgeBottom)))
                ws.Rows(i).Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlLineStyleNone);
        }
        if (app)
            app->set_ScreenUpdating(true);
    } catch (const SheetError& e) {
        prompter().Message(QStringLiteral("PageSpliterDelete: ") + e.Description(), MsgIcon::None, MsgButtons::Ok);
    }
}

} // namespace zk
