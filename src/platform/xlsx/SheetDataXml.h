#pragma once
// A worksheet's cells as the file holds them (<sheetData>, <mergeCells>), and the
// workbook's shared strings, made piece by piece as the save stages its parts: a sheet of a
// hundred thousand rows never stands in memory as text, and no cell is copied into another
// library's tables on the way.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/spreadsheet/SheetParts.h"

namespace zk {

class Worksheet;
class StyleTable;

// The texts of every sheet, each written once; cells refer to them by number.
class SharedStringTable {
public:
    int Plain(const QString& text);
    // A text with subscript or superscript runs, in the fonts of style `styleId`.
    int Rich(const QString& text, const std::vector<CharRun>& runs, const StyleTable& styles, uint32_t styleId);
    bool IsEmpty() const { return m_count == 0; }
    qint64 UniqueCount() const { return static_cast<qint64>(m_items.size()); }

    // The part xl/sharedStrings.xml: each call appends the next entries to `out`;
    // false once everything has been given.
    bool Next(QByteArray& out);

private:
    int Add(QByteArray item);

    QHash<QString, int> m_plain;
    QHash<QByteArray, int> m_rich;
    std::vector<QByteArray> m_items; // <si> contents, in number order
    qint64 m_count = 0;              // references, as the part's count attribute says
    size_t m_written = 0;
    bool m_started = false;
};

class SheetDataXml {
public:
    // xfOf: the file's cell format number of a style of the workbook (0: the default).
    SheetDataXml(Worksheet& sheet, SharedStringTable& strings, std::function<int(uint32_t)> xfOf);

    // Every style the cells and rows will be written with, and the checks the file's
    // limits ask for (a text of at most 32,767 characters); fails the save with a
    // message naming the cell. Call before the styles are written.
    void Prepare();
    // The cells' range for the part's <dimension> ("A1" for an empty sheet).
    QByteArray Dimension() const;
    bool HasText() const { return m_hasText; }
    qint64 MergeCount() const;

    // Appends the next rows (about `chunk` bytes) to `out`: <sheetData> with every row,
    // then <mergeCells> with the merged areas; false once everything has been given.
    bool Next(QByteArray& out, qsizetype chunk = 1 << 16);

private:
    bool Written(const Cell& cell) const;
    uint32_t StyleOf(int row, int col, const Cell& cell) const;
    void Row(int r, const RowData& rd, QByteArray& out);
    void CellXml(int r, int c, const Cell& cell, QByteArray& out);

    Worksheet& m_sheet;
    SharedStringTable& m_strings;
    std::function<int(uint32_t)> m_xfOf;
    std::vector<int> m_xf; // by style id; -1: not asked yet
    int m_r1 = 0, m_r2 = 0, m_c1 = 0, m_c2 = 0;
    bool m_hasText = false;
    int m_next = 0;        // 0: not begun; then the next row to write
    bool m_closed = false; // </sheetData> and the head of <mergeCells> given
    size_t m_nextMerge = 0;
    bool m_done = false;
};

} // namespace zk
