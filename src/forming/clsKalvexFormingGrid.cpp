/*
 * Holds the column widths of the formed grid: 26 base columns A to Z and 20 A3 columns AA to AT.
 * It applies these widths to the current sheet and turns column spans into printed widths in
 * points, taking the page frame into account. FormedColumnWidth does this from the stored widths
 * alone, without reading a sheet. ScreenRefresh forces a repaint.
 */
#include "forming/clsKalvexForming.h"

#include "forming/PrintedSizes.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "workbook/DocumentState.h"

#include <algorithm>
#include <array>

namespace zk {

namespace {
// Widths of the formed grid, in characters of the workbook's standard font.
constexpr std::array<double, 26> kBaseWidths{2,   2.85, 2.8, 2.8, 1, 2, 3.5, 4, 4, 2.5, 2, 2, 3.5,
                                             3.5, 2,    6,   10,  6, 2, 2,   2, 2, 2,   2, 4, 4.5};
// The widths of columns 27 to 46, which are used only for A3 layouts.
constexpr std::array<double, 20> kA3Widths{12, 3, 4.4, 5.3, 5, 7, 4.4, 6.5, 4.5, 5,
                                           7,  7, 2,   2,   2, 2, 4.5, 1.3, 4.4, 4.4};
} // namespace

double clsKalvexForming::FormedColumnWidth(int sod, int column) const
{
    const bool a3 = sod == ds::VSA_EDIT || sod == ds::VPA_EDIT || sod == ds::VI_EDIT;
    const auto [c1, c2] = a3 ? A3ColumnGroup(sod, column) : A4ColumnGroup(sod, column);
    // A group starting at column 0 means the column belongs to no group, and the width is then 0.
    if (c1 == 0)
        return 0;
    const auto grid = [](int c) {
        const size_t i = static_cast<size_t>(c - 1);
        // Indexes past the 26 base columns continue into kA3Widths, and at() throws past column
        // 46.
        return i < kBaseWidths.size() ? kBaseWidths[i] : kA3Widths.at(i - kBaseWidths.size());
    };
    return FramedColumnsWidth(grid, c1, c2, a3 ? kPaperA3 : kPaperA4);
}

// Each column inside a frame part takes that part's millimetres in proportion to its digit width;
// a column outside every part is converted from pixels. The millimetre sum is turned into points
// at 72 per 25.4 mm.
double clsKalvexForming::FramedColumnsWidth(const std::function<double(int)>& chars, int c1, int c2,
                                            const PageFrame& frame)
{
    // A width as the file stores it: whole pixels of a 7-pixel digit plus the padding.
    const auto digits = [&chars](int first, int last) {
        double sum = 0;
        for (int c = first; c <= last; ++c)
            sum += Worksheet::ColumnWidthToPixels(chars(c)) / 7.0;
        return sum;
    };
    const std::vector<FramePart> parts = FrameParts(frame);
    double mm = 0;
    for (int c = c1; c <= c2; ++c) {
        const auto part =
            std::find_if(parts.begin(), parts.end(), [c](const FramePart& p) { return c >= p.first && c <= p.last; });
        mm += part == parts.end() ? digits(c, c) * 7 * printed::kMmPerWidthPixel11
                                  : digits(c, c) / digits(part->first, part->last) * part->mm;
    }
    // For example, 25.4 mm gives 72 pt.
    return mm * 72.0 / 25.4;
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

// Turning updating on and then off again forces one repaint and leaves updating off.
void clsKalvexForming::ScreenRefresh()
{
    Worksheet& ws = Current();
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr) {
        app->set_ScreenUpdating(true);
        app->set_ScreenUpdating(false);
    }
}

} // namespace zk
