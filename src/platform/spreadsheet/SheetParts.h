#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/XlConstants.h"

namespace zk {

class Formula;
class Worksheet;

constexpr uint32_t kInheritStyle = std::numeric_limits<uint32_t>::max();

// A run of characters of a cell's text with its own font effect (1-based start).
struct CharRun {
    int start = 1;
    int length = 0;
    bool subscript = false;
    bool superscript = false;
    bool operator==(const CharRun&) const = default;
};

// One cell. A cell whose style is kInheritStyle takes its row's or column's format. The
// kind and the style share the first eight bytes: a long sheet stores millions of cells.
struct Cell {
    CellValue::Kind kind = CellValue::Empty; // Empty, Number, Text, Bool, Error (formulas keep their own)
    uint32_t style = kInheritStyle;
    double number = 0;
    QString text;
    std::unique_ptr<Formula> formula;           // set: the cell holds a formula
    std::unique_ptr<std::vector<CharRun>> runs; // rich-text runs of a text value

    bool HasContent() const { return kind != CellValue::Empty || formula != nullptr; }
};
static_assert(sizeof(void*) != 8 || sizeof(Cell) == 56, "a cell's members lie without gaps");

struct RowData {
    std::vector<Cell> cells; // index c-1; may be shorter than the sheet's width
    double height = -1;      // points; < 0: the sheet's default
    uint32_t style = kInheritStyle;
    bool hidden = false;
};

struct ColumnData {
    double width = -1;  // characters; < 0: the sheet's default
    uint32_t style = 0; // the column's format (0: the workbook's default)
    bool hidden = false;
};

struct HyperlinkData {
    Area anchor;
    QString address;
    QString subAddress;
    QString screenTip;
    QString textToDisplay;
};

// A picture embedded in the sheet: its top-left corner is tied to a cell (it moves with
// that cell on insert and delete); its size is fixed in points.
struct PictureData {
    QString name;
    QByteArray data;    // the file's bytes
    QString format;     // "png", "jpeg", "bmp", "gif"
    int pixelWidth = 0; // of the image itself
    int pixelHeight = 0;
    int row = 1, col = 1;         // anchor cell
    double dx = 0, dy = 0;        // offset inside the anchor cell, points
    double width = 0, height = 0; // points
};

struct PageSetupData {
    std::vector<Area> printArea; // empty: none
    double leftMargin = 0.7 * 72, rightMargin = 0.7 * 72;
    double topMargin = 0.75 * 72, bottomMargin = 0.75 * 72;
    double headerMargin = 0.3 * 72, footerMargin = 0.3 * 72;
    bool centerHorizontally = false, centerVertically = false;
    int orientation = xl::xlPortrait;
    int paperSize = xl::xlPaperA4;
    int zoom = 100; // 0: fit to pages
    int fitToPagesWide = 1, fitToPagesTall = 1;
};

struct SheetViewData {
    int frozenRows = 0, frozenCols = 0; // rows above / columns left of the frozen split
    bool displayZeros = true;
    bool displayGridlines = true;
    bool displayHeadings = true; // row numbers and column letters
    int view = xl::xlNormalView;
    int zoom = 100;
    std::vector<Area> selection{Area{}};
    int activeRow = 1, activeCol = 1;
    int scrollRow = 1, scrollColumn = 1;
    bool displayAutomaticPageBreaks = false;
};

} // namespace zk
