#include "forming/clsKalvexForming.h"

#include "forming/FormingValues.h"
#include "forming/PrintedSizes.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/SheetObjects.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace zk {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
using printed::kMmPerWidthPixel11;
using printed::kPrintedRowPixel;
using printed::kRowPixel;
// On a side of 5 mm, the rows under a frame and the columns left of it stay this far
// within the paper's edge.
constexpr double kOutsideFrameMm = 4;
// A title-block row is drawn on the 15-point grid of the 5 mm of ESKD (a 15-point row or
// one of the 6 + 9 points that split one).
constexpr double kTitleBlockRowMm = 5;
constexpr double kTitleBlockRowPoints = 15;
constexpr double kTitleBlockWidthMm = 185;

// A row's printed height at 100 %, and the height that prints as the given points.
double printedRowHeight(double points) { return std::floor(points / kRowPixel + 1e-9) * kPrintedRowPixel; }
double rowHeightPrintingAs(double points) { return points / kPrintedRowPixel * kRowPixel; }

bool isTitleBlockRow(double points)
{
    return std::abs(points - 15) < 0.01 || std::abs(points - 9) < 0.01 || std::abs(points - 6) < 0.01;
}

// Row heights in whole pixels whose running sum follows the wanted one, so that the page
// adds up to within half a pixel; a row that would come out as a table row's height
// (rollback keeps those) takes the pixel next to it.
void placeRows(const std::vector<std::pair<int, double>>& wanted, std::vector<std::pair<int, double>>& out)
{
    double sum = 0, placed = 0;
    for (const auto& [row, points] : wanted) {
        sum += points;
        double h = std::max(kRowPixel, std::round((sum - placed) / kRowPixel) * kRowPixel);
        if (forming::IsTableRowHeight(h))
            h = sum - placed < 26 ? 25.5 : 27;
        placed += h;
        out.emplace_back(row, h);
    }
}

// A picture held by its corners to the cells under them, each corner as its cell and how far
// into the cell it lies (fractions of the cell's width and height), so that the picture keeps
// its place among the cells when their sizes change.
struct HeldCorner {
    int row, col;
    double fx, fy;
};
struct HeldPicture {
    HeldCorner topLeft, bottomRight;
};

// How much a sheet's columns print at `scale` of what they print at 100 % with the standard
// font of 11 points. Forming leaves the standard font alone; a workbook whose standard font
// another tool set to another size gets its digit in proportion, to within LibreOffice's
// rounding of it.
double columnScale(const Worksheet& sheet, double scale) { return sheet.Parent()->StandardFontSize() / 11 * scale; }

double columnPoints(const Worksheet& ws, int col) { return Worksheet::ColumnWidthToPoints(ws.ColumnWidth(col)); }

HeldCorner holdCorner(const Worksheet& ws, double left, double top)
{
    const Worksheet::CellPoint at = ws.PointAt(left, top);
    const double w = columnPoints(ws, at.col), h = ws.RowHeight(at.row);
    return {at.row, at.col, w > 0 ? at.dx / w : 0, h > 0 ? at.dy / h : 0};
}

std::pair<double, double> cornerPoint(const Worksheet& ws, const HeldCorner& c)
{
    return {ws.ColumnLeft(c.col) + c.fx * columnPoints(ws, c.col), ws.RowTop(c.row) + c.fy * ws.RowHeight(c.row)};
}

std::vector<HeldPicture> holdPictures(const Worksheet& ws)
{
    std::vector<HeldPicture> held;
    for (const PictureData& p : ws.PictureList()) {
        const double x = ws.PictureLeft(p), y = ws.PictureTop(p);
        held.push_back({holdCorner(ws, x, y), holdCorner(ws, x + p.width, y + p.height)});
    }
    return held;
}

void putPicturesBack(Worksheet& ws, const std::vector<HeldPicture>& held)
{
    zk::Shapes shapes = ws.Shapes();
    for (size_t i = 0; i < held.size() && static_cast<int>(i) < shapes.Count(); ++i) {
        const auto [x1, y1] = cornerPoint(ws, held[i].topLeft);
        const auto [x2, y2] = cornerPoint(ws, held[i].bottomRight);
        const Shape shape = shapes.Item(static_cast<int>(i) + 1);
        shape.set_Left(x1);
        shape.set_Top(y1);
        shape.set_Width(std::max(0.0, x2 - x1));
        shape.set_Height(std::max(0.0, y2 - y1));
    }
}

} // namespace

clsKalvexForming::PrintFit clsKalvexForming::ComputePrintFit(const Worksheet& sheet,
                                                             const std::vector<int>& pageFirstRows, int lastRow,
                                                             const PageFrame& frame)
{
    // Within the frame of a page the table keeps its rows' heights: the rows from under its
    // header to its last table row, whatever their height, and on the first sheet the header
    // too, the editable table's own. Title-block rows are held to 5 mm on paper; the other
    // rows (the headers of next sheets, the gaps above a title block) take up what is left
    // of the frame's height.
    struct Page {
        int first, last; // the frame's rows
        int below;       // the rows under the frame
        int tableFirst = 0, tableLast = -1;
        double table = 0, titleBlock = 0, other = 0;
        bool Fixed(int r) const { return r >= tableFirst && r <= tableLast; }
    };
    std::vector<Page> pages;
    for (size_t i = 0; i < pageFirstRows.size(); ++i) {
        const int r2 = i + 1 < pageFirstRows.size() ? pageFirstRows[i + 1] - 1 : lastRow;
        const int below = i + 1 < pageFirstRows.size() ? frame.rowsBelowFrame : frame.lastPageRowsBelowFrame;
        Page page{pageFirstRows[i] + frame.rowsAboveFrame, r2 - below, below};
        for (int r = page.first + frame.headerRows; r <= page.last; ++r)
            if (forming::IsTableRowHeight(sheet.RowHeight(r)))
                page.tableLast = r;
        if (page.tableLast >= 0)
            page.tableFirst = i == 0 ? page.first : page.first + frame.headerRows;
        for (int r = page.first; r <= page.last; ++r) {
            const double h = sheet.RowHeight(r);
            (page.Fixed(r) ? page.table : isTitleBlockRow(h) ? page.titleBlock : page.other) += printedRowHeight(h);
        }
        pages.push_back(page);
    }
    const double frameHeight = frame.heightMm * kPointsPerMm;
    const double titleBlockScale = kTitleBlockRowMm * kPointsPerMm / kTitleBlockRowPoints;
    // The one scale of the sheet: the largest whole percent at which every page's table rows
    // and other rows, with its title block at its printed size, fit the frame.
    double scale = 1;
    for (const Page& page : pages)
        if (page.table + page.other > 0)
            scale = std::min(scale, (frameHeight - page.titleBlock * titleBlockScale) / (page.table + page.other));
    PrintFit fit;
    fit.zoom = std::clamp(static_cast<int>(std::floor(100 * scale + 1e-9)), 10, 100);
    scale = fit.zoom / 100.0;

    for (const Page& page : pages) {
        const double rest = frameHeight / scale - page.table - page.titleBlock * titleBlockScale / scale;
        const double stretch = page.other > 0 ? rest / page.other : 1;
        std::vector<std::pair<int, double>> wanted;
        for (int r = page.first; r <= page.last; ++r) {
            const double h = sheet.RowHeight(r);
            if (!page.Fixed(r))
                wanted.emplace_back(r, rowHeightPrintingAs(isTitleBlockRow(h) ? h * titleBlockScale / scale
                                                                              : printedRowHeight(h) * stretch));
        }
        placeRows(wanted, fit.rowHeights);
        // The rows under the frame stay within the 5 mm below it.
        const double below =
            std::floor(rowHeightPrintingAs(kOutsideFrameMm * kPointsPerMm / scale) / kRowPixel) * kRowPixel;
        for (int r = page.last + 1; r <= page.last + page.below; ++r)
            fit.rowHeights.emplace_back(r, std::min(sheet.RowHeight(r), below));
    }

    // Column widths in whole pixels of the stored width, spread so that the frame's columns,
    // the part of them up to the split column and a title block that stands apart, print as
    // wide as ESKD has them.
    const double mmPerPixel = kMmPerWidthPixel11 * columnScale(sheet, scale);
    const auto spread = [&](int c1, int c2, double mm) {
        double pixels = 0;
        for (int c = c1; c <= c2; ++c)
            pixels += Worksheet::ColumnWidthToPixels(sheet.ColumnWidth(c));
        if (pixels <= 0)
            return;
        const double k = mm / mmPerPixel / pixels;
        double sum = 0;
        long placed = 0;
        for (int c = c1; c <= c2; ++c) {
            sum += Worksheet::ColumnWidthToPixels(sheet.ColumnWidth(c)) * k;
            const long n = std::max(1L, std::lround(sum) - placed);
            placed += n;
            fit.columnWidths.emplace_back(c, printed::CharsOfPixels(static_cast<int>(n)));
        }
    };
    for (const FramePart& part : FrameParts(frame))
        spread(part.first, part.last, part.mm);
    double marginPixels = 0;
    for (int c = 1; c < frame.firstColumn; ++c)
        marginPixels += Worksheet::ColumnWidthToPixels(sheet.ColumnWidth(c));
    // Columns left of a frame bound at its top lie in the 5 mm margin.
    const bool boundAtTop = frame.topMm > frame.leftMm;
    if (boundAtTop && marginPixels * mmPerPixel > kOutsideFrameMm) {
        spread(1, frame.firstColumn - 1, kOutsideFrameMm);
        marginPixels = kOutsideFrameMm / mmPerPixel;
    }
    fit.leftMargin = std::max(0.0, (frame.leftMm - marginPixels * mmPerPixel) * kPointsPerMm);
    double above = 0;
    for (int r = pageFirstRows.front(); r < pageFirstRows.front() + frame.rowsAboveFrame; ++r)
        above += printedRowHeight(sheet.RowHeight(r));
    fit.topMargin = std::max(0.0, frame.topMm * kPointsPerMm - above * scale);
    return fit;
}

std::vector<clsKalvexForming::FramePart> clsKalvexForming::FrameParts(const PageFrame& frame)
{
    std::vector<FramePart> parts;
    int restFirst = frame.firstColumn;
    double restMm = frame.widthMm;
    if (frame.splitColumn > 0) {
        parts.push_back({frame.firstColumn, frame.splitColumn, frame.splitWidthMm});
        restFirst = frame.splitColumn + 1;
        restMm -= frame.splitWidthMm;
    }
    if (frame.titleBlockColumn > restFirst) {
        parts.push_back({restFirst, frame.titleBlockColumn - 1, restMm - kTitleBlockWidthMm});
        parts.push_back({frame.titleBlockColumn, frame.lastColumn, kTitleBlockWidthMm});
    } else {
        parts.push_back({restFirst, frame.lastColumn, restMm});
    }
    return parts;
}

double clsKalvexForming::PrintedRowsHeight(const Worksheet& sheet, int r1, int r2)
{
    const double titleBlockScale = kTitleBlockRowMm * kPointsPerMm / kTitleBlockRowPoints;
    double height = 0;
    for (int r = r1; r <= r2; ++r) {
        const double h = sheet.RowHeight(r);
        height += isTitleBlockRow(h) ? h * titleBlockScale : h;
    }
    return height;
}

void clsKalvexForming::ApplyPrintFit(Worksheet& ws, const PrintFit& fit, const PageFrame& frame,
                                     const std::vector<int>& firstRows)
{
    // From here on a failing setting is skipped: the sheet is formed, only its printing
    // would be less exact.
    const auto step = [](const std::function<void()>& fn) {
        try {
            fn();
        } catch (const SheetError&) {
        }
        QCoreApplication::processEvents();
    };
    zk::PageSetup ps = ws.PageSetup();
    step([&] { ps.set_PrintArea(QStringLiteral("$A:$") + ColumnLetters(frame.lastColumn)); });
    step([&] { ps.set_LeftMargin(fit.leftMargin); });
    step([&] { ps.set_RightMargin(0); });
    step([&] { ps.set_TopMargin(fit.topMargin); });
    step([&] { ps.set_BottomMargin(0); });
    step([&] { ps.set_HeaderMargin(0); });
    step([&] { ps.set_FooterMargin(0); });
    step([&] { ps.set_CenterHorizontally(false); });
    step([&] { ps.set_CenterVertically(false); });
    step([&] { ps.set_Orientation(frame.orientation); });
    step([&] { ps.set_PaperSize(frame.paperSize); });
    step([&] { ps.set_Zoom(fit.zoom); });
    // The pictures (the logo in its box) move and size with the rows and columns the fit
    // sizes anew: placed for the sheet's sizes before the fit, a picture would run over the
    // lines of its box.
    const std::vector<HeldPicture> pictures = holdPictures(ws);
    step([&] {
        for (const auto& [row, height] : fit.rowHeights)
            ws.SetRowHeights(row, row, height);
    });
    step([&] {
        for (const auto& [column, width] : fit.columnWidths)
            ws.SetColumnWidths(column, column, width);
    });
    step([&] { putPicturesBack(ws, pictures); });
    const zk::Window window = ws.Window();
    step([&] {
        window.set_DisplayGridlines(false);
        window.set_View(xl::xlPageBreakPreview);
    });
    // The breaks lie above the first row of every sheet after the first; nothing else cuts.
    step([&] {
        for (int row : std::vector<int>(ws.ManualBreaks()))
            ws.RemoveBreak(row);
    });
    for (size_t i = 1; i < firstRows.size(); ++i)
        step([&] { ws.HPageBreaks().Add(ws.GetRange(QStringLiteral("A%1").arg(firstRows[i]))); });
}

void clsKalvexForming::PrintSetUp(Worksheet& ws, int p, const PageFrame& frame)
{
    std::vector<int> firstRows{1};
    for (int i = 1; i < p; ++i)
        firstRows.push_back(35 * i + 3);
    FitForPrint(ws, firstRows, 35 * p + 2, frame);
}

void clsKalvexForming::FitForPrint(Worksheet& ws, const std::vector<int>& firstRows, int lastRow,
                                   const PageFrame& frame)
{
    const PrintFit fit = ComputePrintFit(ws, firstRows, lastRow, frame);
    ApplyPrintFit(ws, fit, frame, firstRows);
    const double scale = fit.zoom / 100.0;
    for (const Range& area : std::exchange(m_notedTitleBlocks, {}))
        if (area.Exists()) // unless its rows or columns were taken out
            FitBoxTexts(area, scale, [&](const Area& box) { return PrintedSize(ws, box, scale); });
}

clsKalvexForming::PrintedBox clsKalvexForming::PrintedSize(const Worksheet& sheet, const Area& box, double scale)
{
    PrintedBox printed{0, 0};
    for (int c = box.c1; c <= box.c2; ++c)
        printed.width += printed::PrintedColumnMm(Worksheet::ColumnWidthToPixels(sheet.ColumnWidth(c)));
    printed.width *= columnScale(sheet, scale) * kPointsPerMm;
    for (int r = box.r1; r <= box.r2; ++r)
        printed.height += printedRowHeight(sheet.RowHeight(r)) * scale;
    return printed;
}

} // namespace zk
