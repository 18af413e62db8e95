#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Style.h"
#include "platform/spreadsheet/XlConstants.h"

namespace zk {

class Worksheet;

// The state a Range object shares among its copies, kept up to date by the sheet on
// insert and delete ("a range over the place grows").
struct RangeState {
    enum Mode { CellsMode, RowsMode, ColumnsMode };
    Worksheet* sheet = nullptr;
    std::vector<Area> areas;
    Mode mode = CellsMode; // how Count and Item count: cells, rows or columns
};

class RangeFont;
class RangeInterior;
class RangeBorder;
class RangeBorders;
class RangeCharacters;

// A range of a worksheet: one or more areas. Copies refer to the same range, as object
// references do. Every call on a range whose sheet is gone fails with 424.
class Range {
public:
    Range() = default;
    Range(Worksheet* sheet, std::vector<Area> areas, RangeState::Mode mode = RangeState::CellsMode);

    bool IsNothing() const { return !m_state; }
    // False once the range's cells are gone: the rows or columns it lay in taken out, or its sheet.
    bool Exists() const;
    Worksheet& Parent() const;
    const std::vector<Area>& AreaList() const;
    int AreasCount() const { return static_cast<int>(AreaList().size()); }
    Range Areas(int index) const;
    const Area& First() const { return AreaList().front(); }
    bool SameAs(const Range& other) const;

    // ---- Addressing (all 1-based; Cells/Rows/Columns/Offset may reach past the end) ----
    int Row() const { return First().r1; }
    int Column() const { return First().c1; }
    long long Count() const;
    Range Rows() const;
    Range Rows(int k) const;
    Range Columns() const;
    Range Columns(int k) const;
    Range Cells() const;
    Range Cells(int row, int col) const;
    Range Item(int index) const; // by the range's counting mode
    Range Offset(int rows, int cols) const;
    Range Resize(int rows, int cols) const;
    Range EntireRow() const;
    Range EntireColumn() const;
    Range MergeArea() const;
    Range GetRange(const QString& address) const; // relative to the range's top-left
    QString Address(bool rowAbs = true, bool colAbs = true, bool r1c1 = false) const;
    Range SpecialCells(int type) const;

    // ---- Contents ---------------------------------------------------------------------
    // Value of the top-left cell (double, QString, bool or null).
    QVariant Value() const;
    // A text is taken as typed, but never as a formula: "=x" stays a text. A plain
    // decimal text becomes a number unless the cell's format is "@". A QVariantList
    // fills the range's first row left to right; a list of lists fills rows.
    void set_Value(const QVariant& value) const;
    QString Formula() const;
    // The program's own formulas. A text not beginning with "=" is stored as set_Value
    // would; a formula outside the formula language fails with 1004.
    void set_Formula(const QString& text) const;
    QString FormulaR1C1() const;
    void set_FormulaR1C1(const QString& text) const;
    bool HasFormula() const;
    // The displayed text: one cell's text; several cells: "" when none shows anything,
    // their common text when all show the same, nothing (null) when they differ.
    std::optional<QString> Text() const;
    void Clear() const;
    void ClearContents() const;
    void ClearFormats() const;

    // ---- Structure --------------------------------------------------------------------
    // Whole rows or columns are inserted/deleted as such; a block shifts the cells of
    // its own columns down/up (default) or of its own rows right/left (xlShiftToRight,
    // xlShiftToLeft).
    void Insert(int shift = 0) const;
    void Delete(int shift = 0) const;
    void Copy(const Range& destination) const;
    void Cut(const Range& destination) const;
    void Merge() const;
    void UnMerge() const;
    std::optional<bool> MergeCells() const;
    void set_MergeCells(bool merge) const;

    // ---- Formats ----------------------------------------------------------------------
    std::optional<double> RowHeight() const;
    void set_RowHeight(double points) const;
    std::optional<double> ColumnWidth() const;
    void set_ColumnWidth(double chars) const;
    std::optional<int> HorizontalAlignment() const;
    void set_HorizontalAlignment(int v) const;
    std::optional<int> VerticalAlignment() const;
    void set_VerticalAlignment(int v) const;
    std::optional<bool> WrapText() const;
    void set_WrapText(bool v) const;
    std::optional<bool> ShrinkToFit() const;
    void set_ShrinkToFit(bool v) const;
    std::optional<int> Orientation() const;
    void set_Orientation(int degrees) const;
    std::optional<int> IndentLevel() const;
    void set_IndentLevel(int v) const;
    std::optional<bool> AddIndent() const;
    void set_AddIndent(bool v) const;
    std::optional<int> ReadingOrder() const;
    void set_ReadingOrder(int v) const;
    std::optional<QString> NumberFormat() const;
    void set_NumberFormat(const QString& code) const;
    RangeFont Font() const;
    RangeInterior Interior() const;
    RangeBorders Borders() const;
    RangeBorder Borders(int index) const;
    RangeCharacters Characters(int start, int length) const;

    // Position and size of the first area in points.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

    void Select() const;
    void Activate() const;
    void Show() const;

    // ---- Find and sort ------------------------------------------------------------------
    // Searches the displayed texts row by row after `after` (default: the range's first
    // cell, so that cell is looked at last), wrapping at the end. lookAt 0 keeps the
    // option of the last search (xlPart to start with). Nothing when not found.
    Range Find(const QString& what, const Range& after = {}, int lookIn = xl::xlValues, int lookAt = 0,
               int searchOrder = xl::xlByRows, int searchDirection = xl::xlNext, bool matchCase = false) const;
    Range FindNext(const Range& after = {}) const;
    // Stable sort of the range's rows by up to three key columns (a cell of each).
    void Sort(const Range& key1, int order1 = xl::xlAscending, const Range& key2 = {}, int order2 = xl::xlAscending,
              const Range& key3 = {}, int order3 = xl::xlAscending, int header = xl::xlNo) const;

    // The format of the first cell (for inspection).
    const Style& EffectiveStyleForTest() const;

    // Helpers for the property classes.
    void ChangeStyle(const std::function<void(Style&)>& change) const;
    template <class T>
    std::optional<T> ReadStyle(const std::function<T(const Style&)>& get) const;

private:
    Worksheet& Sheet() const { return Parent(); }
    std::shared_ptr<RangeState> m_state;
};

class RangeFont {
public:
    explicit RangeFont(Range r) : m_r(std::move(r)) {}
    std::optional<QString> Name() const;
    void set_Name(const QString& v) const;
    std::optional<double> Size() const;
    void set_Size(double v) const;
    std::optional<bool> Bold() const;
    void set_Bold(bool v) const;
    std::optional<bool> Italic() const;
    void set_Italic(bool v) const;
    std::optional<int> Underline() const;
    void set_Underline(int v) const;
    std::optional<bool> Subscript() const;
    void set_Subscript(bool v) const;
    std::optional<bool> Superscript() const;
    void set_Superscript(bool v) const;
    std::optional<int> Color() const; // Excel's 0xBBGGRR
    void set_Color(int bgr) const;
    std::optional<int> ColorIndex() const; // xlColorIndexAutomatic for automatic
    void set_ColorIndex(int index) const;

private:
    Range m_r;
};

class RangeInterior {
public:
    explicit RangeInterior(Range r) : m_r(std::move(r)) {}
    std::optional<int> ColorIndex() const; // xlColorIndexNone for no fill
    void set_ColorIndex(int index) const;
    std::optional<int> Color() const;
    void set_Color(int bgr) const;

private:
    Range m_r;
};

// One edge (xlEdgeLeft .. xlInsideHorizontal) of a range. Edges are lines of the grid:
// a cell's bottom is its lower neighbour's top.
class RangeBorder {
public:
    RangeBorder(Range r, int index) : m_r(std::move(r)), m_index(index) {}
    std::optional<int> LineStyle() const;
    void set_LineStyle(int v) const;
    std::optional<int> Weight() const;
    void set_Weight(int v) const;
    std::optional<int> ColorIndex() const;
    void set_ColorIndex(int v) const;
    std::optional<int> Color() const;
    void set_Color(int bgr) const;

private:
    std::optional<BorderLine> Read() const;
    void Change(const std::function<void(BorderLine&)>& fn) const;
    Range m_r;
    int m_index;
};

// All edges and inside lines of a range at once.
class RangeBorders {
public:
    explicit RangeBorders(Range r) : m_r(std::move(r)) {}
    RangeBorder Item(int index) const { return RangeBorder(m_r, index); }
    std::optional<int> LineStyle() const;
    void set_LineStyle(int v) const;
    void set_Weight(int v) const;
    void set_ColorIndex(int v) const;

private:
    Range m_r;
};

// Characters(start, length) of a cell's text, for its run fonts.
class RangeCharacters {
public:
    RangeCharacters(Range r, int start, int length) : m_r(std::move(r)), m_start(start), m_length(length) {}
    QString Text() const;
    class CharFont {
    public:
        CharFont(Range r, int start, int length) : m_r(std::move(r)), m_start(start), m_length(length) {}
        void set_Subscript(bool v) const;
        void set_Superscript(bool v) const;

    private:
        Range m_r;
        int m_start, m_length;
    };
    CharFont Font() const { return CharFont(m_r, m_start, m_length); }

private:
    Range m_r;
    int m_start, m_length;
};

} // namespace zk
