#pragma once
#include <QString>

namespace zk {
class Worksheet;
class Workbook;
} // namespace zk

namespace zk::test {

// A readable description of a formed sheet for golden comparisons: print set-up, manual
// breaks, row heights, column widths, merges, cell values (formulas with what they show)
// with their main formats, and the edge lines of the grid from A to lastColumn (Z on A4
// sheets, AT on A3 sheets).
QString DumpSheet(const Workbook& book, Worksheet& sheet, int lastColumn = 26);

// Compares a dump with tests/forming/golden/<name>.txt; with ZK_UPDATE_GOLDEN set, writes it
// there instead. Gives the first differing line, or nothing when equal.
QString CompareGolden(const QString& name, const QString& dump);

} // namespace zk::test
