#pragma once
#include <cmath>

// What LibreOffice measurably prints of a workbook's columns and rows (measured from its
// PDFs), shared by everything that lays a page out to print at an exact size.
namespace zk::printed {

// Printed width, at 100 %, of one pixel of a column width as the file stores it (whole
// pixels of a 7-pixel digit) with the standard font of 11 points: LibreOffice gives every
// column its stored width times the digit of the standard font (Calibri, or its metric
// twin Carlito) as it rounds it.
inline constexpr double kMmPerWidthPixel11 = 1.9545 / 7;
// Rows print in whole pixels of a 96-dpi screen (the rest cut off), each pixel a little
// short of its 0.75 point.
inline constexpr double kRowPixel = 0.75;
inline constexpr double kPrintedRowPixel = 0.75 * 0.9982;

// The column width in characters that the file stores as the given whole pixels.
inline double CharsOfPixels(int pixels) { return pixels >= 12 ? (pixels - 5) / 7.0 : pixels / 12.0; }

// The printed width, at 100 %, of a column of the given whole pixels with the standard font
// of 11 points, in millimetres, for pages that must add up to a tenth of a millimetre over
// many narrow columns: the .xlsx writer stores the width in 1/256 of a digit (the fraction
// cut off), and LibreOffice reads it in whole hundredths of a millimetre of its digit (the
// fraction cut off again). A column narrower than a digit and its padding prints its pixels.
inline double PrintedColumnMm(int pixels)
{
    if (pixels < 12)
        return pixels * kMmPerWidthPixel11;
    const double stored = std::floor(pixels * 256.0 / 7) / 256;
    return std::floor(stored * kMmPerWidthPixel11 * 7 * 100) / 100;
}

} // namespace zk::printed
