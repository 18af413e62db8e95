#pragma once
// The peer the document benchmarks are measured against: libxlsxwriter alone writing the
// same final cells as our engine saved (values, cell formats, merges, row heights, column
// widths, manual breaks and page set-up of every sheet). The cells are taken from a
// workbook once, outside the timed loop; only the writing is timed.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/spreadsheet/SheetParts.h"
#include "platform/spreadsheet/Style.h"

namespace zk {
class Workbook;
}

namespace zk::bench {

struct FinalSheet {
    struct One {
        int row, col;
        bool number;
        double value;
        QByteArray text;
        uint32_t style;
    };
    QByteArray name;
    std::vector<One> cells;
    std::vector<Area> merges;
    std::vector<std::pair<int, double>> heights;
    std::vector<double> widths;
    std::vector<int> breaks; // rows a break lies above
    PageSetupData page;
};

struct FinalCells {
    std::vector<Style> styles;
    std::vector<FinalSheet> sheets;
    size_t CellCount() const;
};

// Everything of `book` that shows: cells with a value, and empty cells whose format shows
// (the frame's lines).
FinalCells TakeFinalCells(Workbook& book);

// Writes `cells` to `path` with libxlsxwriter; false when the library reports an error.
bool WriteWithLibxlsxwriter(const FinalCells& cells, const QString& path);

} // namespace zk::bench
