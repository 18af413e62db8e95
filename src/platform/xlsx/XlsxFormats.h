#pragma once
#include <QString>

#include "platform/spreadsheet/Style.h"

// How the model's formats are spelled in an .xlsx file, both ways. Shared by the writer
// and the reader so that a saved workbook loads back to the same model.
namespace zk::xlsxfmt {

// A border line (line style and weight as the model holds them) as the file's border
// style name: "thin", "medium", "mediumDashDot", "hair", ... ("" for no line).
QString BorderStyleName(int lineStyle, int weight);
// The inverse; an unknown name gives no line.
void BorderFromName(const QString& name, int* lineStyle, int* weight);

// Text rotation: the model's orientation in degrees (90 upward, -90 downward) and the
// file's textRotation (0-90 upward, 91-180 downward by r-90 degrees, 255 stacked).
int TextRotationOf(int orientation);
int OrientationOf(int textRotation);

// Alignment names of the file ("center", "left", ...) for the model's xl constants.
QString HorizontalName(int horizontal);
int HorizontalOf(const QString& name);
QString VerticalName(int vertical);
int VerticalOf(const QString& name);

// Column width in Excel character units (what ColumnWidth shows) and the width stored
// in the file, which includes the cell margin and is kept in 1/256 of a character; the
// conversions go through whole pixels of the Normal font (Calibri 11: 7 px per digit,
// 5 px of margin) exactly as the spreadsheet programs do.
double FileWidthOfChars(double chars);
double CharsOfFileWidth(double fileWidth);

// The number format codes built into the file format (numFmtId 0-49); "" for ids with
// no fixed code.
QString BuiltinNumberFormat(int id);

// The error values a cell of the file may hold ("#DIV/0!", "#N/A", ...); any other text
// in their place is kept as a text.
bool IsErrorCode(QStringView code);

} // namespace zk::xlsxfmt
