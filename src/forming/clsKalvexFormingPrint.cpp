#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
// Width of a digit of the standard font (Calibri and its metric twin Carlito) in ems: the
// unit of a column width. LibreOffice measures it on a device of its own, up to about half a
// percent off either way depending on the size.
constexpr double kDigitEm = 1038.0 / 2048.0;

// A column width in characters as the file stores it: whole pixels of a 7-pixel digit
// plus the cell padding, in digits.
double StoredWidth(double chars) { return Worksheet::ColumnWidthToPixels(chars) / 7.0; }

// A row height as it prints: whole pixels of a 96-dpi screen, the rest cut off.
double PrintedRowHeight(double points) { return std::floor(points / 0.75 + 1e-9) * 0.75; }

double ColumnsDigits(const Worksheet& ws, int c1, int c2)
{
    double sum = 0;
    for (int c = c1; c <= c2; ++c)
        sum += StoredWidth(ws.ColumnWidth(c));
    return sum;
}

} // namespace

clsKalvexForming::PrintFit clsKalvexForming::ComputePrintFit(const Worksheet& sheet,
                                                             const std::vector<int>& pageFirstRows, int lastRow,
                                                             const PageFrame& frame)
{
    // The tallest page decides the scale: with the frame's top where ESKD puts it, every
    // page, the line under its frame included, must end on the paper.
    double tallest = 0, above = 0;
    for (size_t i = 0; i < pageFirstRows.size(); ++i) {
        const int r1 = pageFirstRows[i];
        const int r2 = i + 1 < pageFirstRows.size() ? pageFirstRows[i + 1] - 1 : lastRow;
        double h = 0;
        for (int r = r1 + frame.rowsAboveFrame; r <= r2; ++r)
            h += PrintedRowHeight(sheet.RowHeight(r));
        tallest = std::max(tallest, h);
        if (i == 0)
            for (int r = r1; r < r1 + frame.rowsAboveFrame; ++r)
                above += PrintedRowHeight(sheet.RowHeight(r));
    }
    const double frameTop = frame.topMm * kPointsPerMm;
    PrintFit fit;
    if (tallest > 0)
        fit.zoom = std::clamp(
            static_cast<int>(std::floor(100 * (frame.paperHeightMm * kPointsPerMm - frameTop - 1) / tallest)), 10, 100);
    const double scale = fit.zoom / 100.0;
    // The standard font sets the printed width of a character: chosen so that the frame's
    // columns are as wide as ESKD's frame.
    const double frameDigits = ColumnsDigits(sheet, frame.firstColumn, frame.lastColumn);
    if (frameDigits > 0) {
        const double size = frame.widthMm * kPointsPerMm / (scale * frameDigits * kDigitEm);
        fit.normalFontSize = std::round(size * 20) / 20; // twentieths of a point: the finest step of a font size
    }
    const double marginWidth = ColumnsDigits(sheet, 1, frame.firstColumn - 1) * kDigitEm * fit.normalFontSize * scale;
    fit.leftMargin = std::max(0.0, frame.leftMm * kPointsPerMm - marginWidth);
    fit.topMargin = std::max(0.0, frameTop - above * scale);
    return fit;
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
    step([&] { ws.Parent()->set_StandardFontSize(fit.normalFontSize); });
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
    ApplyPrintFit(ws, ComputePrintFit(ws, firstRows, 35 * p + 2, frame), frame, firstRows);
}

} // namespace zk
