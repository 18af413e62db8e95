#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "workbook/DocumentState.h"

#include <array>

namespace zk {

namespace {
// Widths of the formed grid, in characters of the workbook's standard font.
constexpr std::array<double, 26> kBaseWidths{2,   2.85, 2.8, 2.8, 1, 2, 3.5, 4, 4, 2.5, 2, 2, 3.5,
                                             3.5, 2,    6,   10,  6, 2, 2,   2, 2, 2,   2, 4, 4.5};
constexpr std::array<double, 20> kA3Widths{12, 3, 4.4, 5.3, 5, 7, 4.4, 6.5, 4.5, 5,
                                           7,  7, 2,   2,   2, 2, 4.5, 1.3, 4.4, 4.4};
} // namespace

double clsKalvexForming::FormedColumnWidth(int sod, int column) const
{
    const bool a3 = sod == ds::VSA_EDIT || sod == ds::VPA_EDIT || sod == ds::VI_EDIT;
    const auto [c1, c2] = a3 ? A3ColumnGroup(sod, column) : A4ColumnGroup(sod, column);
    if (c1 == 0)
        return 0;
    return FramedColumnsWidth(c1, c2, a3 ? kPaperA3 : kPaperA4);
}

double clsKalvexForming::FramedColumnsWidth(int c1, int c2, const PageFrame& frame)
{
    // A width as the file stores it: whole pixels of a 7-pixel digit plus the padding.
    const auto digits = [](int first, int last) {
        double sum = 0;
        for (int c = first; c <= last; ++c) {
            const size_t i = static_cast<size_t>(c - 1);
            const double chars = i < kBaseWidths.size() ? kBaseWidths[i] : kA3Widths.at(i - kBaseWidths.size());
            sum += Worksheet::ColumnWidthToPixels(chars) / 7.0;
        }
        return sum;
    };
    // The print fit makes the frame's columns as wide as ESKD's frame.
    return digits(c1, c2) / digits(frame.firstColumn, frame.lastColumn) * frame.widthMm * 72.0 / 25.4;
}

void clsKalvexForming::ColumnsWidthBase()
{
    Worksheet& ws = Current();
    for (size_t i = 0; i < kBaseWidths.size(); ++i)
        ws.Columns(static_cast<int>(i) + 1).set_ColumnWidth(kBaseWidths[i]);
}

void clsKalvexForming::ColumnsWidthA3Ext()
{
    Worksheet& ws = Current();
    for (size_t i = 0; i < kA3Widths.size(); ++i)
        ws.Columns(27 + static_cast<int>(i)).set_ColumnWidth(kA3Widths[i]);
}

void clsKalvexForming::ScreenRefresh()
{
    Worksheet& ws = Current();
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr) {
        app->set_ScreenUpdating(true);
        app->set_ScreenUpdating(false);
    }
}

} // namespace zk
