#pragma once
// A sheet's texts as the tests compare them, row by row.
#include "platform/spreadsheet/Worksheet.h"

#include <QStringList>

namespace zk::test {

// The rows of a sheet from `first` to its last used row, each as its cells 1..cols joined by
// "|" with trailing empty cells left off; the empty rows at the end are left off too.
inline QStringList Dump(Worksheet& ws, int cols, int first = 1)
{
    QStringList out;
    const int last = ws.UsedArea().r2;
    for (int r = first; r <= last; ++r) {
        QStringList cells;
        for (int c = 1; c <= cols; ++c)
            cells << ws.CellText(r, c);
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        out << cells.join(u'|');
    }
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// Every used row and column of a sheet so.
inline QStringList Dump(Worksheet& ws) { return Dump(ws, ws.UsedArea().c2); }

} // namespace zk::test
