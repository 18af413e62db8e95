#pragma once

namespace zk {

class Worksheet;

// Sets the width of columns c1..c2 to fit the longest displayed line of their cells, as a
// spreadsheet's "AutoFit" of columns does: each cell measured in its own font, merged
// cells left out, an empty column left as it is. Widths are in characters of the standard
// font (Calibri 11: 7 pixels a digit, 5 pixels of padding), at most 255.
void AutoFitColumns(Worksheet& ws, int c1, int c2);

} // namespace zk
