#pragma once
#include <QString>

namespace zk {
class Worksheet;
class Workbook;
} // namespace zk

namespace zk::test {

// A readable description of a formed sheet for golden comparisons: print set-up, manual
// breaks, row heights, column widths, merges, cell values (formulas with what they show)
// with their main formats, and the edge lines of the grid A..Z.
QString DumpSheet(const Workbook& book, Worksheet& sheet);

// Compares a dump with tests/forming/golden/<name>.txt; with ZK_UPDATE_GOLDEN set, writes it
// there instead. Gives the first differing line, or nothing when equal.
QString CompareGolden(const QString& name, const QString& dump);

} // namespace zk::test
