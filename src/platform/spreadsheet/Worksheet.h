#pragma once
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/SheetObjects.h"
#include "platform/spreadsheet/SheetParts.h"
#include "platform/spreadsheet/Style.h"

namespace zk {

class Workbook;
class Range;
struct RangeState;

// One worksheet. Storage is indexed by row: a vector of row pointers (null for a row
// that holds nothing), each row a dense vector of cells. Formats are ids of the
// workbook's shared style records; a cell without its own format takes its row's, else
// its column's. Inserting a row moves pointers, not cells, and updates merges, formulas,
// hyperlinks, pictures, breaks and live ranges in one pass over each (all small).
//
// The read-only accessors at the top are what a file writer walks; the operations below
// them are the engine behind Range and are called through it.
class Worksheet : public std::enable_shared_from_this<Worksheet> {
public:
    explicit Worksheet(Workbook* book, QString name);
    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    // ---- Names and place -------------------------------------------------------------
    const QString& Name() const { return m_name; }
    // Excel's rules: 1-31 characters, none of : \ / ? * [ ], not starting or ending
    // with an apostrophe, unique in the workbook ignoring letter case. Error 1004.
    void set_Name(const QString& name);
    int Index() const; // 1-based place in the workbook
    Workbook* Parent() const { return m_book; }
    bool IsAlive() const { return m_book != nullptr; }
    void Activate();
    void Select() { Activate(); }
    void Move(const std::shared_ptr<Worksheet>& before, const std::shared_ptr<Worksheet>& after);
    void Delete();

    // ---- Ranges ----------------------------------------------------------------------
    Range GetRange(const QString& address); // Range("A1:B2")
    Range GetRange(const Range& cell1, const Range& cell2);
    Range Cells(); // every cell
    Range Cells(int row, int col);
    Range Rows();
    Range Rows(int row);
    Range Columns();
    Range Columns(int col);
    Range UsedRange();

    // ---- Sheet objects ---------------------------------------------------------------
    zk::PageSetup PageSetup() { return zk::PageSetup(shared_from_this()); }
    zk::HPageBreaks HPageBreaks() { return zk::HPageBreaks(shared_from_this()); }
    zk::Shapes Shapes() { return zk::Shapes(shared_from_this()); }
    zk::Hyperlinks Hyperlinks() { return zk::Hyperlinks(shared_from_this()); }
    zk::Window Window() { return zk::Window(shared_from_this()); }
    bool DisplayAutomaticPageBreaks() const { return m_view.displayAutomaticPageBreaks; }
    void set_DisplayAutomaticPageBreaks(bool v) { m_view.displayAutomaticPageBreaks = v; }

    // ---- Read-only model -------------------------------------------------------------
    int StoredRowCount() const { return static_cast<int>(m_rows.size()); }
    const RowData* RowAt(int row) const;        // nullptr: nothing stored
    const Cell* CellAt(int row, int col) const; // nullptr: nothing stored
    const std::vector<ColumnData>& StoredColumns() const { return m_cols; }
    const ColumnData& TailColumn() const { return m_tailCol; } // every column past the stored ones
    double DefaultRowHeight() const { return m_defaultRowHeight; }
    double DefaultColumnWidth() const { return m_defaultColWidth; }
    const std::vector<Area>& Merges() const
    {
        CompactMerges();
        return m_merges;
    }
    const std::vector<HyperlinkData>& HyperlinkList() const { return m_hyperlinks; }
    const std::vector<PictureData>& PictureList() const { return m_pictures; }
    const PageSetupData& PageSetupInfo() const { return m_pageSetup; }
    PageSetupData& PageSetupInfo() { return m_pageSetup; }
    const std::vector<int>& ManualBreaks() const { return m_breaks; } // rows a break lies above
    const SheetViewData& View() const { return m_view; }
    SheetViewData& View() { return m_view; }
    StyleTable& Styles() const;
    uint32_t EffectiveStyleId(int row, int col) const;
    const Style& EffectiveStyle(int row, int col) const { return Styles().Get(EffectiveStyleId(row, col)); }
    double RowHeight(int row) const;
    double ColumnWidth(int col) const;
    // Hidden rows and columns keep their height and width for when they are shown again.
    bool RowHidden(int row) const;
    bool ColumnHidden(int col) const;
    QString FormulaText(int row, int col) const; // "" when the cell holds none
    CellValue RawValue(int row, int col) const;  // constants; formulas evaluated
    CellValue EvaluatedValue(int row, int col, int depth = 0);
    QString CellText(int row, int col); // the displayed text
    Area UsedArea() const;              // from A1; A1 alone when empty
    // UsedArea().r2 without the walk over every row that the last column needs: loops
    // over a long sheet that change it ask for it on every row.
    int LastUsedRow() const;
    std::optional<Area> MergeAt(int row, int col) const;

    // ---- Engine operations (used through Range) -----------------------------------------
    void SetValue(int row, int col, const CellValue& v, bool asTyped);
    void SetFormula(int row, int col, const QString& text, bool r1c1Only);
    void SetRuns(int row, int col, const CharRun& run);
    void ApplyStyle(const Area& area, StyleTable::Derivation& d);
    void ClearArea(const Area& area, bool contents, bool formats);
    void SetRowHeights(int r1, int r2, double height);
    void SetColumnWidths(int c1, int c2, double width);
    void SetRowsHidden(int r1, int r2, bool hidden);
    void SetColumnsHidden(int c1, int c2, bool hidden);
    // What a merge does with the values under it: the program's own merge keeps the first
    // in reading order at the top-left and clears the others, as Excel does; a file being
    // read keeps every value where it stands, as it was saved.
    enum class MergedValues { MoveToTopLeft, StayInPlace };
    // Joins the area, grown over every merge it touches, into one merge.
    void Merge(const Area& area, MergedValues values = MergedValues::MoveToTopLeft);
    void UnMerge(const Area& area);
    // Whole rows (c1 = 1, c2 = kMaxCols) or a block of columns.
    void InsertRows(int at, int count, int c1 = 1, int c2 = kMaxCols);
    void DeleteRows(int at, int count, int c1 = 1, int c2 = kMaxCols);
    // Whole rows of several runs, (first row, count) in rising order and apart: the same as
    // deleting the runs one by one from the last, with the rows below moved once in all.
    void DeleteRowRuns(const std::vector<std::pair<int, int>>& runs);
    void InsertColumns(int at, int count, int r1 = 1, int r2 = kMaxRows);
    void DeleteColumns(int at, int count, int r1 = 1, int r2 = kMaxRows);
    // Values, formats and merges of src onto this sheet at (row, col); row heights too
    // when src is whole rows. cut: the source is emptied and references follow.
    void PasteFrom(Worksheet& source, const Area& src, int row, int col, bool cut);
    void SetEdge(const Area& area, int edge, const std::function<void(BorderLine&)>& change);
    BorderLine ReadEdge(int row, int col, BorderEdge edge) const;
    BorderLine ReadEdgeForTest(int row, int col, BorderEdge edge) const { return ReadEdge(row, col, edge); }
    void SortRows(const Area& area, const std::vector<std::pair<int, bool>>& keys); // (column, ascending)
    std::optional<std::pair<int, int>> FindCell(const Area& area, const QString& what, int afterRow, int afterCol,
                                                bool whole, bool matchCase);
    void AddHyperlink(const HyperlinkData& link);
    void RemoveHyperlinks(const Area& area);
    PictureData& AddPicture(PictureData picture);
    int PictureIndex(const QString& name) const; // -1: none
    void DeletePicture(int index);
    void RenamePicture(int index, const QString& name);
    // Ties the picture's top-left corner to the cell under the point (left, top).
    void PlacePicture(PictureData& p, double left, double top) const;
    double PictureLeft(const PictureData& p) const;
    double PictureTop(const PictureData& p) const;
    void AddBreak(int row);
    void RemoveBreak(int row);

    // Geometry in points.
    double ColumnLeft(int col) const; // of column col's left edge
    double RowTop(int row) const;
    // The cell a point of the sheet lies in (a point on a line between cells: the cell right
    // of or below it) and the point's distance from the cell's left and top edges.
    struct CellPoint {
        int row = 1, col = 1;
        double dx = 0, dy = 0;
    };
    CellPoint PointAt(double left, double top) const;
    static int ColumnWidthToPixels(double chars);
    static double ColumnWidthToPoints(double chars) { return ColumnWidthToPixels(chars) * 0.75; }

    // Live Range objects that follow inserts and deletes.
    void RegisterRange(const std::shared_ptr<RangeState>& state);
    // Formulas held in this sheet.
    const std::unordered_set<Formula*>& FormulaSet() const { return m_formulas; }
    Worksheet* FindSheetForFormula(const QString& name) const;
    void Detach(); // the sheet leaves its workbook

    // A copy of everything the sheet holds (cells, formats, merges, sizes, links, pictures,
    // page setup, breaks, view), and putting such a copy back: a long change of a sheet can
    // then be undone as a whole when it fails half-way. The copy is not part of a workbook.
    std::unique_ptr<Worksheet> TakeSnapshot() const;
    void RestoreSnapshot(const Worksheet& snapshot);

    // Cell places the rows have been given so far (each a cell's worth of memory, held or
    // empty up to the row's last cell), and a ceiling on them: a reader of a file raises
    // it with what the file holds, so that a few cells far apart never make rows of
    // thousands of empty ones. A change that would pass it fails (1004) before any row
    // grows; SIZE_MAX (the default): none.
    size_t CellPlacesMade() const { return m_cellPlacesMade; }
    void set_CellPlaceLimit(size_t places) { m_cellPlaceLimit = places; }

    // Visits every cell that exists in the area (in storage), row by row.
    void ForEachStoredCell(const Area& area, const std::function<void(int, int, const Cell&)>& fn) const;
    Area ClampForReading(const Area& a) const;

    // A merge of the index and its place in m_merges (the order the merges were made).
    struct IndexedMerge {
        Area area;
        size_t serial;
    };

private:
    friend class Workbook;

    RowData& EnsureRow(int row);
    Cell& EnsureCell(int row, int col);
    void ClearCell(Cell& cell);
    void SetCellFormula(Cell& cell, std::unique_ptr<Formula> f);
    uint32_t ColumnStyle(int col) const;
    uint32_t FallbackStyle(int row, int col) const;
    bool CellUsed(int row, int col, const Cell& cell) const; // counts for UsedArea
    void ApplyToColumns(int c1, int c2, StyleTable::Derivation& d);
    // Columns c1-c2; a range that reaches the sheet's last column changes every column
    // past the stored ones too.
    void ChangeColumns(int c1, int c2, const std::function<void(ColumnData&)>& change);
    void CopyRowFormats(int fromRow, int toRow, int c1, int c2);
    void ShiftRowsDown(int at, int count, int c1, int c2);
    void ShiftRowsUp(int at, int count, int c1, int c2);
    void CheckLineChange(bool rows, int at, int from, int to) const;
    void CheckNothingLeavesTheSheet(bool rows, int at, int count, int from, int to) const;
    void AdjustForLines(bool rows, int at, int count, bool insert, int from, int to);
    void TrimRows();
    void CopyContentsFrom(const Worksheet& src);
    // The merges an area touches, found through m_mergesByRow (built again after any change
    // of the merges but a merge of its own).
    template <class Visit>
    void ForEachMergeTouching(const Area& area, const Visit& visit) const;
    std::vector<Area> MergesTouching(const Area& area) const;
    // The first merge of the index (built here when not valid) that may reach row `row`.
    std::vector<IndexedMerge>::iterator MergesReaching(int row) const;
    void MergesChanged() { m_mergeIndexValid = false; }
    void AddMerge(const Area& area);
    // Takes the merges the area touches that `which` picks. They are only marked gone; the
    // lists drop them when read whole (CompactMerges), so that merging row by row over the
    // merges of a long sheet never moves all the merges after each one.
    template <class Which>
    void RemoveMergesTouching(const Area& area, const Which& which);
    void CompactMerges() const;
    // Every row about to grow from `before` cells to `after` says so here first (and may be
    // refused: the cell place ceiling), then tells the new count to RowGrew.
    void MakeCellPlaces(size_t before, size_t after);
    void RowGrew(int cells)
    {
        if (m_widestRow >= 0)
            m_widestRow = std::max(m_widestRow, cells);
    }
    // Every operation that may change a cell, a row's or a column's format calls this first.
    void CellsChanged() { m_usedArea.reset(); }

    Workbook* m_book;
    QString m_name;
    std::vector<std::unique_ptr<RowData>> m_rows;
    std::vector<ColumnData> m_cols;
    // The used area, kept until the cells change: loops over a long sheet ask for it on
    // every row.
    mutable std::optional<Area> m_usedArea;
    // The most cells a stored row has (the reading bound of every area), kept as rows grow;
    // -1: to be counted again.
    mutable int m_widestRow = 0;
    size_t m_cellPlacesMade = 0;
    size_t m_cellPlaceLimit = SIZE_MAX;
    ColumnData m_tailCol;
    double m_defaultRowHeight = 15;
    double m_defaultColWidth = 8.43;
    // In the order they were made, as they are written; a merge taken away is marked gone
    // (r1 0) until the list is compacted, and m_goneMerges counts those.
    mutable std::vector<Area> m_merges;
    mutable size_t m_goneMerges = 0;
    // The same merges ordered by first row with their places in m_merges, and the most rows
    // any of them spans less one: every look-up by position (a new merge, a cell's merge,
    // inside edges, row changes, copies) goes to the few that start near it, not to all.
    mutable std::vector<IndexedMerge> m_mergesByRow;
    mutable int m_mergeSpan = 0;
    mutable bool m_mergeIndexValid = false;
    std::vector<HyperlinkData> m_hyperlinks;
    std::vector<PictureData> m_pictures;
    int m_pictureSerial = 0;
    PageSetupData m_pageSetup;
    std::vector<int> m_breaks;
    SheetViewData m_view;
    std::unordered_set<Formula*> m_formulas;
    std::vector<std::weak_ptr<RangeState>> m_live;
    size_t m_livePruneAt = 64;
};

using WorksheetPtr = std::shared_ptr<Worksheet>;

} // namespace zk
