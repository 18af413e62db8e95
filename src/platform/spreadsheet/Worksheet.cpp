#include "platform/spreadsheet/Worksheet.h"

#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/text/TextRules.h"

namespace zk {

namespace {

// Moves a span [a, b] for rows (or columns) inserted at `at` or deleted from `at`.
// Returns false when a delete removes the whole span.
bool AdjustSpan(int& a, int& b, int at, int count, bool insert, int limit)
{
    if (a == 1 && b == limit)
        return true; // whole rows/columns stay whole
    if (insert) {
        if (a >= at) {
            a += count;
            b += count;
        } else if (b >= at) {
            b += count;
        }
        a = std::min(a, limit);
        b = std::min(b, limit);
        return true;
    }
    const int d1 = at, d2 = at + count - 1;
    if (b < d1)
        return true;
    if (a > d2) {
        a -= count;
        b -= count;
        return true;
    }
    if (a >= d1 && b <= d2)
        return false;
    b -= std::min(b, d2) - d1 + 1;
    if (a > d1)
        a = d1;
    return true;
}

void MoveCell(Cell& dst, Cell& src)
{
    dst = std::move(src);
    src = Cell{};
}

} // namespace

Worksheet::Worksheet(Workbook* book, QString name) : m_book(book), m_name(std::move(name)) {}

Worksheet::~Worksheet() = default;

// ---- Names and place ---------------------------------------------------------------------

void Worksheet::set_Name(const QString& name)
{
    if (!m_book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    if (name == m_name)
        return;
    m_book->CheckSheetName(name, this);
    m_name = name;
}

int Worksheet::Index() const { return m_book ? m_book->IndexOf(this) : 0; }

void Worksheet::Activate()
{
    if (!m_book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    m_book->ActivateSheet(this);
}

void Worksheet::Move(const std::shared_ptr<Worksheet>& before, const std::shared_ptr<Worksheet>& after)
{
    if (!m_book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    m_book->MoveSheet(this, before.get(), after.get());
}

void Worksheet::Delete()
{
    if (!m_book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    m_book->DeleteSheet(this);
}

void Worksheet::Detach()
{
    for (auto& w : m_live)
        if (auto s = w.lock())
            s->sheet = nullptr;
    m_live.clear();
    m_book = nullptr;
}

StyleTable& Worksheet::Styles() const
{
    if (!m_book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    return m_book->Styles();
}

Worksheet* Worksheet::FindSheetForFormula(const QString& name) const
{
    if (!m_book)
        return nullptr;
    return m_book->FindSheet(name).get();
}

// ---- Ranges ------------------------------------------------------------------------------

Range Worksheet::GetRange(const QString& address)
{
    auto areas = ParseA1Areas(address);
    if (!areas)
        sheeterr::Fail(QStringLiteral("Неверный адрес диапазона: %1").arg(address));
    return Range(this, *areas);
}

Range Worksheet::GetRange(const Range& cell1, const Range& cell2)
{
    const Area& a = cell1.First();
    const Area& b = cell2.First();
    return Range(this, {Area{std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2), std::max(a.c2, b.c2)}});
}

Range Worksheet::Cells() { return Range(this, {Area{1, 1, kMaxRows, kMaxCols}}); }

Range Worksheet::Cells(int row, int col)
{
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        sheeterr::Fail(QStringLiteral("Ячейка вне листа: строка %1, столбец %2").arg(row).arg(col));
    return Range(this, {Area{row, col, row, col}});
}

Range Worksheet::Rows() { return Range(this, {Area{1, 1, kMaxRows, kMaxCols}}, RangeState::RowsMode); }

Range Worksheet::Rows(int row)
{
    if (row < 1 || row > kMaxRows)
        sheeterr::Fail(QStringLiteral("Строка вне листа: %1").arg(row));
    return Range(this, {Area{row, 1, row, kMaxCols}}, RangeState::RowsMode);
}

Range Worksheet::Columns() { return Range(this, {Area{1, 1, kMaxRows, kMaxCols}}, RangeState::ColumnsMode); }

Range Worksheet::Columns(int col)
{
    if (col < 1 || col > kMaxCols)
        sheeterr::Fail(QStringLiteral("Столбец вне листа: %1").arg(col));
    return Range(this, {Area{1, col, kMaxRows, col}}, RangeState::ColumnsMode);
}

Range Worksheet::UsedRange() { return Range(this, {UsedArea()}); }

void Worksheet::RegisterRange(const std::shared_ptr<RangeState>& state)
{
    if (m_live.size() >= m_livePruneAt) {
        std::erase_if(m_live, [](const std::weak_ptr<RangeState>& w) { return w.expired(); });
        m_livePruneAt = std::max<size_t>(64, m_live.size() * 2);
    }
    m_live.push_back(state);
}

// ---- Read-only model -----------------------------------------------------------------------

const RowData* Worksheet::RowAt(int row) const
{
    if (row < 1 || row > static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[row - 1].get();
}

const Cell* Worksheet::CellAt(int row, int col) const
{
    const RowData* rd = RowAt(row);
    if (!rd || col < 1 || col > static_cast<int>(rd->cells.size()))
        return nullptr;
    return &rd->cells[col - 1];
}

uint32_t Worksheet::ColumnStyle(int col) const
{
    if (col >= 1 && col <= static_cast<int>(m_cols.size()))
        return m_cols[col - 1].style;
    return m_tailCol.style;
}

uint32_t Worksheet::FallbackStyle(int row, int col) const
{
    const RowData* rd = RowAt(row);
    if (rd && rd->style != kInheritStyle)
        return rd->style;
    return ColumnStyle(col);
}

uint32_t Worksheet::EffectiveStyleId(int row, int col) const
{
    const RowData* rd = RowAt(row);
    if (rd) {
        if (col >= 1 && col <= static_cast<int>(rd->cells.size()) && rd->cells[col - 1].style != kInheritStyle)
            return rd->cells[col - 1].style;
        if (rd->style != kInheritStyle)
            return rd->style;
    }
    return ColumnStyle(col);
}

double Worksheet::RowHeight(int row) const
{
    const RowData* rd = RowAt(row);
    return rd && rd->height >= 0 ? rd->height : m_defaultRowHeight;
}

double Worksheet::ColumnWidth(int col) const
{
    double w = col >= 1 && col <= static_cast<int>(m_cols.size()) ? m_cols[col - 1].width : m_tailCol.width;
    return w >= 0 ? w : m_defaultColWidth;
}

bool Worksheet::RowHidden(int row) const
{
    const RowData* rd = RowAt(row);
    return rd && rd->hidden;
}

bool Worksheet::ColumnHidden(int col) const
{
    return col >= 1 && col <= static_cast<int>(m_cols.size()) ? m_cols[col - 1].hidden : m_tailCol.hidden;
}

QString Worksheet::FormulaText(int row, int col) const
{
    const Cell* c = CellAt(row, col);
    return c && c->formula ? c->formula->ToA1(*this) : QString();
}

CellValue Worksheet::RawValue(int row, int col) const
{
    const Cell* c = CellAt(row, col);
    if (!c || c->kind == CellValue::Empty)
        return {};
    return CellValue{c->kind, c->number, c->text};
}

CellValue Worksheet::EvaluatedValue(int row, int col, int depth)
{
    const Cell* c = CellAt(row, col);
    if (!c)
        return {};
    if (c->formula)
        return c->formula->Evaluate(*this, depth);
    return CellValue{c->kind, c->number, c->text};
}

QString Worksheet::CellText(int row, int col)
{
    const Cell* c = CellAt(row, col);
    if (!c || !c->HasContent())
        return {};
    const CellValue v = EvaluatedValue(row, col);
    if (v.kind == CellValue::Number && v.number == 0 && !m_view.displayZeros)
        return {};
    return DisplayValue(v, EffectiveStyle(row, col).numberFormat, m_book && m_book->Date1904());
}

bool Worksheet::CellUsed(int row, int col, const Cell& cell) const
{
    return cell.HasContent() || (cell.style != kInheritStyle && cell.style != FallbackStyle(row, col));
}

int Worksheet::LastUsedRow() const
{
    if (m_usedArea)
        return m_usedArea->r2;
    for (int r = static_cast<int>(m_rows.size()); r >= 1; --r)
        if (const RowData* rd = m_rows[r - 1].get())
            for (int c = static_cast<int>(rd->cells.size()); c >= 1; --c)
                if (CellUsed(r, c, rd->cells[c - 1]))
                    return r;
    return 1;
}

Area Worksheet::UsedArea() const
{
    if (m_usedArea)
        return *m_usedArea;
    int lastRow = 0, lastCol = 0;
    for (int r = static_cast<int>(m_rows.size()); r >= 1; --r) {
        const RowData* rd = m_rows[r - 1].get();
        if (!rd)
            continue;
        for (int c = static_cast<int>(rd->cells.size()); c > lastCol; --c) {
            if (CellUsed(r, c, rd->cells[c - 1])) {
                lastCol = c;
                if (!lastRow)
                    lastRow = r;
                break;
            }
        }
        if (!lastRow && lastCol)
            lastRow = r;
    }
    m_usedArea = Area{1, 1, std::max(1, lastRow), std::max(1, lastCol)};
    return *m_usedArea;
}

std::optional<Area> Worksheet::MergeAt(int row, int col) const
{
    std::optional<Area> found;
    ForEachMergeTouching(Area{row, col, row, col}, [&](const IndexedMerge& m) { found = m.area; });
    return found;
}

Area Worksheet::ClampForReading(const Area& a) const
{
    if (m_widestRow < 0) {
        m_widestRow = 0;
        for (const auto& rd : m_rows)
            if (rd)
                m_widestRow = std::max(m_widestRow, static_cast<int>(rd->cells.size()));
    }
    const int maxCols = std::max(static_cast<int>(m_cols.size()), m_widestRow);
    Area out = a;
    out.r2 = std::min(a.r2, std::max(a.r1, static_cast<int>(m_rows.size()) + 1));
    out.c2 = std::min(a.c2, std::max(a.c1, maxCols + 1));
    return out;
}

void Worksheet::ForEachStoredCell(const Area& area, const std::function<void(int, int, const Cell&)>& fn) const
{
    const int rEnd = std::min(area.r2, static_cast<int>(m_rows.size()));
    for (int r = area.r1; r <= rEnd; ++r) {
        const RowData* rd = m_rows[r - 1].get();
        if (!rd)
            continue;
        const int cEnd = std::min(area.c2, static_cast<int>(rd->cells.size()));
        for (int c = area.c1; c <= cEnd; ++c)
            fn(r, c, rd->cells[c - 1]);
    }
}

// ---- Cells -------------------------------------------------------------------------------

RowData& Worksheet::EnsureRow(int row)
{
    CellsChanged();
    if (row < 1 || row > kMaxRows)
        sheeterr::Fail(QStringLiteral("Строка вне листа: %1").arg(row));
    if (row > static_cast<int>(m_rows.size()))
        m_rows.resize(row);
    auto& p = m_rows[row - 1];
    if (!p)
        p = std::make_unique<RowData>();
    return *p;
}

Cell& Worksheet::EnsureCell(int row, int col)
{
    if (col < 1 || col > kMaxCols)
        sheeterr::Fail(QStringLiteral("Столбец вне листа: %1").arg(col));
    RowData& rd = EnsureRow(row);
    if (col > static_cast<int>(rd.cells.size())) {
        MakeCellPlaces(rd.cells.size(), static_cast<size_t>(col));
        rd.cells.resize(col);
        RowGrew(col);
    }
    return rd.cells[col - 1];
}

void Worksheet::MakeCellPlaces(size_t before, size_t after)
{
    const size_t added = after - before;
    if (added > m_cellPlaceLimit || m_cellPlacesMade > m_cellPlaceLimit - added)
        sheeterr::Fail(QStringLiteral("ячейки листа \"%1\" разбросаны слишком широко: строкам нужно больше %2 мест")
                           .arg(m_name)
                           .arg(m_cellPlaceLimit));
    m_cellPlacesMade += added;
}

void Worksheet::ClearCell(Cell& cell)
{
    CellsChanged();
    if (cell.formula)
        m_formulas.erase(cell.formula.get());
    cell.formula.reset();
    cell.runs.reset();
    cell.kind = CellValue::Empty;
    cell.number = 0;
    cell.text.clear();
}

void Worksheet::SetCellFormula(Cell& cell, std::unique_ptr<Formula> f)
{
    ClearCell(cell);
    m_formulas.insert(f.get());
    cell.formula = std::move(f);
}

void Worksheet::SetValue(int row, int col, const CellValue& v, bool asTyped)
{
    CellsChanged();
    if (v.kind == CellValue::Empty || (v.kind == CellValue::Text && v.text.isEmpty())) {
        if (Cell* c = const_cast<Cell*>(CellAt(row, col)))
            ClearCell(*c);
        return;
    }
    Cell& cell = EnsureCell(row, col);
    ClearCell(cell);
    if (v.kind == CellValue::Text && asTyped && EffectiveStyle(row, col).numberFormat != u"@") {
        double n = 0;
        if (ParsePlainNumber(v.text, &n)) {
            cell.kind = CellValue::Number;
            cell.number = n;
            return;
        }
    }
    cell.kind = v.kind;
    cell.number = v.number;
    cell.text = v.text;
}

void Worksheet::SetFormula(int row, int col, const QString& text, bool r1c1Only)
{
    CellsChanged();
    if (!text.startsWith(u'=')) {
        SetValue(row, col, CellValue::FromText(text), true);
        return;
    }
    auto f = Formula::Parse(text, *this, row, col, r1c1Only ? Formula::Notation::R1C1 : Formula::Notation::Any);
    SetCellFormula(EnsureCell(row, col), std::move(f));
}

void Worksheet::SetRuns(int row, int col, const CharRun& run)
{
    Cell* c = const_cast<Cell*>(CellAt(row, col));
    if (!c || c->kind != CellValue::Text || c->formula)
        return;
    if (!c->runs)
        c->runs = std::make_unique<std::vector<CharRun>>();
    auto& runs = *c->runs;
    for (CharRun& r : runs)
        if (r.start == run.start && r.length == run.length) {
            r = run;
            return;
        }
    runs.push_back(run);
}

// ---- Formats -----------------------------------------------------------------------------

void Worksheet::ApplyToColumns(int c1, int c2, StyleTable::Derivation& d)
{
    if (c2 >= kMaxCols) {
        if (static_cast<int>(m_cols.size()) < c1 - 1)
            m_cols.resize(c1 - 1, m_tailCol);
        for (int c = c1; c <= static_cast<int>(m_cols.size()); ++c)
            m_cols[c - 1].style = d.Map(m_cols[c - 1].style);
        m_tailCol.style = d.Map(m_tailCol.style);
        return;
    }
    if (static_cast<int>(m_cols.size()) < c2)
        m_cols.resize(c2, m_tailCol);
    for (int c = c1; c <= c2; ++c)
        m_cols[c - 1].style = d.Map(m_cols[c - 1].style);
}

void Worksheet::ApplyStyle(const Area& area, StyleTable::Derivation& d)
{
    CellsChanged();
    if (area.WholeRows() && area.WholeColumns()) {
        ApplyToColumns(1, kMaxCols, d);
        for (auto& rd : m_rows) {
            if (!rd)
                continue;
            if (rd->style != kInheritStyle)
                rd->style = d.Map(rd->style);
            for (Cell& c : rd->cells)
                if (c.style != kInheritStyle)
                    c.style = d.Map(c.style);
        }
        return;
    }
    if (area.WholeRows()) {
        for (int r = area.r1; r <= area.r2; ++r) {
            RowData* rd = r <= static_cast<int>(m_rows.size()) ? m_rows[r - 1].get() : nullptr;
            const bool hadStyle = rd && rd->style != kInheritStyle;
            const uint32_t base = hadStyle ? rd->style : m_tailCol.style;
            const uint32_t nb = d.Map(base);
            // A row that gets no format of its own leaves its cells on their column's format,
            // so a cell needs its own whenever the change differs from what it falls back to.
            const bool rowStyled = nb != base || hadStyle;
            const auto fallbackAfter = [&](int c) { return rowStyled ? nb : ColumnStyle(c); };
            if (rd) {
                for (int c = 1; c <= static_cast<int>(rd->cells.size()); ++c) {
                    Cell& cell = rd->cells[c - 1];
                    if (cell.style != kInheritStyle) {
                        cell.style = d.Map(cell.style);
                    } else {
                        const uint32_t m = d.Map(FallbackStyle(r, c));
                        if (m != fallbackAfter(c))
                            cell.style = m;
                    }
                }
            }
            if (!hadStyle) {
                // Columns with a format of their own keep it under the new row format.
                for (int c = 1; c <= static_cast<int>(m_cols.size()); ++c) {
                    if (m_cols[c - 1].style == m_tailCol.style)
                        continue;
                    if (rd && c <= static_cast<int>(rd->cells.size()))
                        continue;
                    const uint32_t m = d.Map(m_cols[c - 1].style);
                    if (m != fallbackAfter(c)) {
                        EnsureCell(r, c).style = m;
                        rd = m_rows[r - 1].get(); // the row exists from now on
                    }
                }
            }
            if (rowStyled)
                EnsureRow(r).style = nb;
        }
        return;
    }
    if (area.WholeColumns()) {
        for (int r = 1; r <= static_cast<int>(m_rows.size()); ++r) {
            RowData* rd = m_rows[r - 1].get();
            if (!rd)
                continue;
            if (rd->style != kInheritStyle) {
                const int cEnd = std::min(
                    area.c2, std::max(static_cast<int>(rd->cells.size()), static_cast<int>(m_cols.size()) + 1));
                for (int c = area.c1; c <= cEnd; ++c) {
                    const uint32_t cur = EffectiveStyleId(r, c);
                    const uint32_t m = d.Map(cur);
                    if (m != cur)
                        EnsureCell(r, c).style = m;
                }
            } else {
                const int cEnd = std::min(area.c2, static_cast<int>(rd->cells.size()));
                for (int c = area.c1; c <= cEnd; ++c)
                    if (rd->cells[c - 1].style != kInheritStyle)
                        rd->cells[c - 1].style = d.Map(rd->cells[c - 1].style);
            }
        }
        ApplyToColumns(area.c1, area.c2, d);
        return;
    }
    for (int r = area.r1; r <= area.r2; ++r) {
        for (int c = area.c1; c <= area.c2; ++c) {
            const uint32_t cur = EffectiveStyleId(r, c);
            const uint32_t m = d.Map(cur);
            if (m != cur)
                EnsureCell(r, c).style = m;
        }
    }
}

void Worksheet::ClearArea(const Area& area, bool contents, bool formats)
{
    CellsChanged();
    if (formats) {
        UnMerge(area);
        RemoveHyperlinks(area);
    }
    const int rEnd = std::min(area.r2, static_cast<int>(m_rows.size()));
    for (int r = area.r1; r <= rEnd; ++r) {
        RowData* rd = m_rows[r - 1].get();
        if (!rd)
            continue;
        if (formats && area.WholeRows())
            rd->style = kInheritStyle;
        const int cEnd = std::min(area.c2, static_cast<int>(rd->cells.size()));
        for (int c = area.c1; c <= cEnd; ++c) {
            Cell& cell = rd->cells[c - 1];
            if (contents)
                ClearCell(cell);
            if (formats)
                cell.style = kInheritStyle;
        }
        if (formats && !area.WholeRows() && rd->style != kInheritStyle) {
            // A cell cleared of its formats shows the workbook's default, not the row's.
            for (int c = area.c1; c <= std::min(area.c2, static_cast<int>(rd->cells.size()) + 64); ++c)
                EnsureCell(r, c).style = 0;
        }
    }
    if (formats && area.WholeColumns()) {
        for (int c = area.c1; c <= std::min(area.c2, static_cast<int>(m_cols.size())); ++c)
            m_cols[c - 1].style = 0;
        if (area.c2 >= kMaxCols)
            m_tailCol.style = 0;
    }
    if (contents && formats && area.WholeRows() && area.WholeColumns()) {
        m_rows.clear();
        m_widestRow = 0;
        m_formulas.clear();
    }
    TrimRows();
}

void Worksheet::TrimRows()
{
    while (!m_rows.empty() && !m_rows.back())
        m_rows.pop_back();
}

void Worksheet::SetRowHeights(int r1, int r2, double height)
{
    if (height < 0 || height > 409.5)
        sheeterr::Fail(QStringLiteral("Недопустимая высота строки: %1").arg(height));
    if (r1 == 1 && r2 == kMaxRows) {
        m_defaultRowHeight = height;
        for (auto& rd : m_rows)
            if (rd)
                rd->height = -1;
        return;
    }
    for (int r = r1; r <= r2; ++r)
        EnsureRow(r).height = height;
}

void Worksheet::SetRowsHidden(int r1, int r2, bool hidden)
{
    for (int r = std::max(r1, 1); r <= std::min(r2, kMaxRows); ++r) {
        if (hidden)
            EnsureRow(r).hidden = true;
        else if (RowData* rd = const_cast<RowData*>(RowAt(r)))
            rd->hidden = false;
    }
}

void Worksheet::ChangeColumns(int c1, int c2, const std::function<void(ColumnData&)>& change)
{
    if (c2 >= kMaxCols) {
        if (static_cast<int>(m_cols.size()) < c1 - 1)
            m_cols.resize(c1 - 1, m_tailCol);
        for (int c = c1; c <= static_cast<int>(m_cols.size()); ++c)
            change(m_cols[c - 1]);
        change(m_tailCol);
        return;
    }
    if (static_cast<int>(m_cols.size()) < c2)
        m_cols.resize(c2, m_tailCol);
    for (int c = c1; c <= c2; ++c)
        change(m_cols[c - 1]);
}

void Worksheet::SetColumnsHidden(int c1, int c2, bool hidden)
{
    ChangeColumns(std::max(c1, 1), std::min(c2, kMaxCols), [hidden](ColumnData& c) { c.hidden = hidden; });
}

void Worksheet::SetColumnWidths(int c1, int c2, double width)
{
    if (width < 0 || width > 255)
        sheeterr::Fail(QStringLiteral("Недопустимая ширина столбца: %1").arg(width));
    if (c1 == 1 && c2 == kMaxCols) {
        m_defaultColWidth = width;
        for (auto& c : m_cols)
            c.width = -1;
        m_tailCol.width = -1;
        return;
    }
    ChangeColumns(c1, c2, [width](ColumnData& c) { c.width = width; });
}

// ---- Merges ------------------------------------------------------------------------------

namespace {

constexpr size_t kGoneMerge = std::numeric_limits<size_t>::max(); // serial of a gone index entry

bool ByFirstRowIndexed(const Worksheet::IndexedMerge& a, const Worksheet::IndexedMerge& b)
{
    return a.area.r1 < b.area.r1;
}

// The merge lists hold areas, the index areas with their place in the order made.
Area& AreaOf(Area& a) { return a; }
Area& AreaOf(Worksheet::IndexedMerge& m) { return m.area; }

} // namespace

template <class Visit>
void Worksheet::ForEachMergeTouching(const Area& area, const Visit& visit) const
{
    for (auto it = MergesReaching(area.r1); it != m_mergesByRow.end() && it->area.r1 <= area.r2; ++it)
        if (it->serial != kGoneMerge && it->area.Intersects(area))
            visit(*it);
}

std::vector<Worksheet::IndexedMerge>::iterator Worksheet::MergesReaching(int row) const
{
    if (!m_mergeIndexValid) {
        CompactMerges();
        m_mergesByRow.clear();
        m_mergeSpan = 0;
        for (const Area& m : m_merges) {
            m_mergesByRow.push_back({m, m_mergesByRow.size()});
            m_mergeSpan = std::max(m_mergeSpan, m.r2 - m.r1);
        }
        std::stable_sort(m_mergesByRow.begin(), m_mergesByRow.end(), ByFirstRowIndexed);
        m_mergeIndexValid = true;
    }
    const IndexedMerge from{Area{std::max(1, row - m_mergeSpan), 0, 0, 0}, 0};
    return std::lower_bound(m_mergesByRow.begin(), m_mergesByRow.end(), from, ByFirstRowIndexed);
}

std::vector<Area> Worksheet::MergesTouching(const Area& area) const
{
    std::vector<Area> found;
    ForEachMergeTouching(area, [&](const IndexedMerge& m) { found.push_back(m.area); });
    return found;
}

void Worksheet::Merge(const Area& area, MergedValues values)
{
    CellsChanged();
    Area a = area;
    // Grow over every merge the area touches, so that merges never overlap.
    bool touches = false;
    for (bool grown = true; grown;) {
        grown = false;
        const Area before = a;
        for (const Area& m : MergesTouching(before)) {
            touches = true;
            if (!a.Contains(m)) {
                a = {std::min(a.r1, m.r1), std::min(a.c1, m.c1), std::max(a.r2, m.r2), std::max(a.c2, m.c2)};
                grown = true;
            }
        }
    }
    if (touches)
        RemoveMergesTouching(a, [&](const Area& m) { return a.Contains(m); });
    if (a.IsSingleCell())
        return;
    if (values == MergedValues::StayInPlace) {
        AddMerge(a);
        return;
    }
    // Keep the first value in reading order at the top-left, clear the others.
    bool kept = false;
    const int rEnd = std::min(a.r2, static_cast<int>(m_rows.size()));
    for (int r = a.r1; r <= rEnd; ++r) {
        RowData* rd = m_rows[r - 1].get();
        if (!rd)
            continue;
        const int cEnd = std::min(a.c2, static_cast<int>(rd->cells.size()));
        for (int c = a.c1; c <= cEnd; ++c) {
            Cell& cell = rd->cells[c - 1];
            if (!cell.HasContent())
                continue;
            if (!kept) {
                kept = true;
                if (r != a.r1 || c != a.c1) {
                    Cell& top = EnsureCell(a.r1, a.c1);
                    Cell& src = m_rows[r - 1]->cells[c - 1];
                    ClearCell(top);
                    const uint32_t keepStyle = top.style;
                    top.kind = src.kind;
                    top.number = src.number;
                    top.text = std::move(src.text);
                    top.formula = std::move(src.formula);
                    top.runs = std::move(src.runs);
                    top.style = keepStyle;
                    src.kind = CellValue::Empty;
                    src.text.clear();
                }
            } else {
                ClearCell(cell);
            }
        }
    }
    AddMerge(a);
}

void Worksheet::AddMerge(const Area& a)
{
    m_merges.push_back(a);
    if (m_mergeIndexValid) {
        const IndexedMerge m{a, m_merges.size() - 1};
        m_mergesByRow.insert(std::upper_bound(m_mergesByRow.begin(), m_mergesByRow.end(), m, ByFirstRowIndexed), m);
        m_mergeSpan = std::max(m_mergeSpan, a.r2 - a.r1);
    }
}

template <class Which>
void Worksheet::RemoveMergesTouching(const Area& area, const Which& which)
{
    for (auto it = MergesReaching(area.r1); it != m_mergesByRow.end() && it->area.r1 <= area.r2; ++it)
        if (it->serial != kGoneMerge && it->area.Intersects(area) && which(it->area)) {
            m_merges[it->serial].r1 = 0;
            it->serial = kGoneMerge;
            ++m_goneMerges;
        }
    if (m_goneMerges > 64 && m_goneMerges > m_merges.size() / 2)
        CompactMerges();
}

void Worksheet::CompactMerges() const
{
    if (m_goneMerges == 0)
        return;
    // newPlace[i]: the place of merge i once the gone ones before it are dropped.
    std::vector<size_t> newPlace(m_merges.size());
    size_t kept = 0;
    for (size_t i = 0; i < m_merges.size(); ++i) {
        newPlace[i] = kept;
        if (m_merges[i].r1 != 0)
            m_merges[kept++] = m_merges[i];
    }
    m_merges.resize(kept);
    m_goneMerges = 0;
    if (!m_mergeIndexValid)
        return;
    std::erase_if(m_mergesByRow, [](const IndexedMerge& m) { return m.serial == kGoneMerge; });
    for (IndexedMerge& m : m_mergesByRow)
        m.serial = newPlace[m.serial];
}

void Worksheet::UnMerge(const Area& area)
{
    RemoveMergesTouching(area, [](const Area&) { return true; });
}

// ---- Insert and delete -------------------------------------------------------------------

void Worksheet::CopyRowFormats(int fromRow, int toRow, int c1, int c2)
{
    const RowData* src = RowAt(fromRow);
    const bool whole = c1 == 1 && c2 == kMaxCols;
    if (whole) {
        if (!src)
            return;
        RowData& dst = EnsureRow(toRow);
        src = RowAt(fromRow); // EnsureRow may have moved the vector
        dst.height = src->height;
        dst.style = src->style;
        const int n = static_cast<int>(src->cells.size());
        if (static_cast<int>(dst.cells.size()) < n) {
            MakeCellPlaces(dst.cells.size(), static_cast<size_t>(n));
            dst.cells.resize(n);
            RowGrew(n);
        }
        for (int c = 0; c < n; ++c)
            dst.cells[c].style = src->cells[c].style;
        return;
    }
    const int cEnd =
        std::min(c2, std::max(src ? static_cast<int>(src->cells.size()) : 0, static_cast<int>(m_cols.size())));
    for (int c = c1; c <= cEnd; ++c) {
        const uint32_t s = EffectiveStyleId(fromRow, c);
        if (s != FallbackStyle(toRow, c))
            EnsureCell(toRow, c).style = s;
    }
}

void Worksheet::ShiftRowsDown(int at, int count, int c1, int c2)
{
    const int last = static_cast<int>(m_rows.size());
    for (int r = last; r >= at; --r) {
        RowData* rd = m_rows[r - 1].get();
        if (!rd)
            continue;
        const int cEnd = std::min(c2, static_cast<int>(rd->cells.size()));
        for (int c = c1; c <= cEnd; ++c) {
            Cell& src = m_rows[r - 1]->cells[c - 1];
            if (!src.HasContent() && src.style == kInheritStyle)
                continue;
            Cell tmp;
            MoveCell(tmp, src);
            MoveCell(EnsureCell(r + count, c), tmp);
        }
    }
}

void Worksheet::ShiftRowsUp(int at, int count, int c1, int c2)
{
    const int last = static_cast<int>(m_rows.size());
    for (int r = at; r <= last; ++r) {
        const int from = r + count;
        RowData* dst = m_rows[r - 1].get();
        RowData* src = from <= last ? m_rows[from - 1].get() : nullptr;
        if (dst) {
            const int cEnd = std::min(c2, static_cast<int>(dst->cells.size()));
            for (int c = c1; c <= cEnd; ++c) {
                ClearCell(dst->cells[c - 1]);
                dst->cells[c - 1].style = kInheritStyle;
            }
        }
        if (!src)
            continue;
        const int cEnd = std::min(c2, static_cast<int>(src->cells.size()));
        for (int c = c1; c <= cEnd; ++c) {
            Cell& s = m_rows[from - 1]->cells[c - 1];
            if (!s.HasContent() && s.style == kInheritStyle)
                continue;
            Cell tmp;
            MoveCell(tmp, s);
            MoveCell(EnsureCell(r, c), tmp);
        }
    }
}

namespace {

// What a row or column change moves: the span of an area along the lines, the span across
// them that limits the change to a block, and a picture's anchor along the lines.
struct LineAxis {
    int Area::*lo, Area::*hi;
    int Area::*crossLo, Area::*crossHi;
    int PictureData::*anchor, PictureData::*crossAnchor;
    double PictureData::*offset;
    int limit, crossLimit;
};
constexpr LineAxis kRowAxis{&Area::r1,         &Area::r2,        &Area::c1, &Area::c2, &PictureData::row,
                            &PictureData::col, &PictureData::dy, kMaxRows,  kMaxCols};
constexpr LineAxis kColumnAxis{&Area::c1,         &Area::c2,        &Area::r1, &Area::r2, &PictureData::col,
                               &PictureData::row, &PictureData::dx, kMaxCols,  kMaxRows};

} // namespace

// Lines are inserted or deleted from `at` only inside the sheet, and in a block (`from`..`to`
// across the lines, less than their whole length) only when no merged cell sticks out of it.
void Worksheet::CheckLineChange(bool rows, int at, int from, int to) const
{
    const LineAxis& ax = rows ? kRowAxis : kColumnAxis;
    if (at < 1 || at > ax.limit) {
        const QString text = rows ? QStringLiteral("Строка вне листа: %1") : QStringLiteral("Столбец вне листа: %1");
        sheeterr::Fail(text.arg(at));
    }
    if (from == 1 && to == ax.crossLimit)
        return;
    const auto check = [&](const Area& m) {
        Area across = m;
        across.*ax.crossLo = from;
        across.*ax.crossHi = to;
        const bool partial = m.Intersects(across) && !(m.*ax.crossLo >= from && m.*ax.crossHi <= to);
        if (partial && m.*ax.hi >= at)
            sheeterr::Fail(QStringLiteral("Нельзя изменить часть объединенной ячейки"));
    };
    if (rows) // only merges reaching row `at`
        ForEachMergeTouching(Area{at, from, kMaxRows, to}, [&](const IndexedMerge& m) { check(m.area); });
    else
        for (const Area& m : Merges())
            check(m);
}

namespace {

// What an insert that would push something past the sheet's last row or column says: the
// words the workbook's save gave for a cell found there.
const QString kPastTheSheet = QStringLiteral("Worksheet row or column index out of range.");

// Whether a cell is moved by a shift (and would be written by a save).
bool Moves(const Cell& cell) { return cell.HasContent() || cell.style != kInheritStyle; }

} // namespace

// Inserting `count` lines at `at` (in the block `from`..`to` across them) moves whatever
// lies in the last `count` lines off the sheet: refused, before anything changes, when any
// of it is something a save would write.
void Worksheet::CheckNothingLeavesTheSheet(bool rows, int at, int count, int from, int to) const
{
    const int limit = rows ? kMaxRows : kMaxCols;
    const int first = std::max(at, limit - std::min(count, limit) + 1); // of the lines pushed off
    if (rows) {
        const bool whole = from == 1 && to == kMaxCols;
        for (int r = first; r <= static_cast<int>(m_rows.size()); ++r) {
            const RowData* rd = m_rows[r - 1].get();
            if (!rd)
                continue;
            if (whole && (rd->height >= 0 || rd->style != kInheritStyle || rd->hidden))
                sheeterr::Fail(kPastTheSheet);
            const int cEnd = std::min(to, static_cast<int>(rd->cells.size()));
            for (int c = from; c <= cEnd; ++c)
                if (Moves(rd->cells[c - 1]))
                    sheeterr::Fail(kPastTheSheet);
        }
        return;
    }
    const int rEnd = std::min(to, static_cast<int>(m_rows.size()));
    for (int r = from; r <= rEnd; ++r) {
        const RowData* rd = m_rows[r - 1].get();
        for (int c = first; rd && c <= static_cast<int>(rd->cells.size()); ++c)
            if (Moves(rd->cells[c - 1]))
                sheeterr::Fail(kPastTheSheet);
    }
}

void Worksheet::InsertRows(int at, int count, int c1, int c2)
{
    CellsChanged();
    if (count <= 0)
        return;
    CheckLineChange(true, at, c1, c2);
    CheckNothingLeavesTheSheet(true, at, count, c1, c2);
    const int onSheet = std::min(count, kMaxRows - at + 1); // of the new rows
    const bool whole = c1 == 1 && c2 == kMaxCols;
    if (whole) {
        if (at <= static_cast<int>(m_rows.size())) {
            std::vector<std::unique_ptr<RowData>> fresh(count);
            m_rows.insert(m_rows.begin() + (at - 1), std::make_move_iterator(fresh.begin()),
                          std::make_move_iterator(fresh.end()));
            // What went past the last row holds nothing (see above).
            if (m_rows.size() > static_cast<size_t>(kMaxRows))
                m_rows.resize(kMaxRows);
        }
        const int from = at > 1 ? at - 1 : at + count;
        for (int k = 0; k < onSheet; ++k)
            CopyRowFormats(from, at + k, c1, c2);
    } else {
        ShiftRowsDown(at, count, c1, c2);
        if (at > 1)
            for (int k = 0; k < onSheet; ++k)
                CopyRowFormats(at - 1, at + k, c1, c2);
    }
    AdjustForLines(true, at, count, true, c1, c2);
    TrimRows();
}

void Worksheet::DeleteRows(int at, int count, int c1, int c2)
{
    CellsChanged();
    if (count <= 0)
        return;
    CheckLineChange(true, at, c1, c2);
    count = std::min(count, kMaxRows - at + 1);
    const bool whole = c1 == 1 && c2 == kMaxCols;
    if (whole) {
        const int last = std::min(at + count - 1, static_cast<int>(m_rows.size()));
        for (int r = at; r <= last; ++r)
            if (auto& rd = m_rows[r - 1]) {
                for (Cell& c : rd->cells)
                    if (c.formula)
                        m_formulas.erase(c.formula.get());
                if (static_cast<int>(rd->cells.size()) >= m_widestRow)
                    m_widestRow = -1;
            }
        if (at <= static_cast<int>(m_rows.size()))
            m_rows.erase(m_rows.begin() + (at - 1), m_rows.begin() + last);
    } else {
        ShiftRowsUp(at, count, c1, c2);
    }
    AdjustForLines(true, at, count, false, c1, c2);
    TrimRows();
}

void Worksheet::DeleteRowRuns(const std::vector<std::pair<int, int>>& runsIn)
{
    CellsChanged();
    std::vector<std::pair<int, int>> runs;
    for (auto [at, count] : runsIn) {
        if (count <= 0)
            continue;
        CheckLineChange(true, at, 1, kMaxCols);
        runs.emplace_back(at, std::min(count, kMaxRows - at + 1));
    }
    if (runs.empty())
        return;
    // The rows kept move up over the deleted ones in one pass.
    const int stored = static_cast<int>(m_rows.size());
    size_t kept = 0, run = 0;
    for (int r = 1; r <= stored; ++r) {
        while (run < runs.size() && r >= runs[run].first + runs[run].second)
            ++run;
        auto& rd = m_rows[r - 1];
        if (run < runs.size() && r >= runs[run].first) {
            if (rd) {
                for (Cell& c : rd->cells)
                    if (c.formula)
                        m_formulas.erase(c.formula.get());
                if (static_cast<int>(rd->cells.size()) >= m_widestRow)
                    m_widestRow = -1;
                rd.reset();
            }
            continue;
        }
        m_rows[kept++] = std::move(rd);
    }
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(kept), m_rows.end());
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        AdjustForLines(true, it->first, it->second, false, 1, kMaxCols);
    TrimRows();
}

void Worksheet::InsertColumns(int at, int count, int r1, int r2)
{
    CellsChanged();
    if (count <= 0)
        return;
    CheckLineChange(false, at, r1, r2);
    CheckNothingLeavesTheSheet(false, at, count, r1, r2);
    const bool whole = r1 == 1 && r2 == kMaxRows;
    const int rEnd = std::min(r2, static_cast<int>(m_rows.size()));
    for (int r = r1; r <= rEnd; ++r) {
        RowData* rd = m_rows[r - 1].get();
        if (!rd || static_cast<int>(rd->cells.size()) < at)
            continue;
        // The new cells are added at the end and turned into place: a row grows in one step
        // (or none, when it has room), not through a vector of its own. They take the format
        // of the cell on their left.
        const uint32_t left = at > 1 ? rd->cells[at - 2].style : kInheritStyle;
        const size_t before = rd->cells.size();
        MakeCellPlaces(before, before + static_cast<size_t>(count));
        rd->cells.resize(before + static_cast<size_t>(count));
        std::rotate(rd->cells.begin() + (at - 1), rd->cells.begin() + static_cast<std::ptrdiff_t>(before),
                    rd->cells.end());
        for (int c = at; c < at + count; ++c)
            rd->cells[c - 1].style = left;
        if (static_cast<int>(rd->cells.size()) > kMaxCols)
            rd->cells.resize(kMaxCols);
        RowGrew(static_cast<int>(rd->cells.size()));
    }
    // New columns take the width and format of the one on their left, never its hiding
    // (as new rows do not).
    auto shown = [](ColumnData c) {
        c.hidden = false;
        return c;
    };
    if (whole && at <= static_cast<int>(m_cols.size())) {
        const ColumnData left = shown(at > 1 ? m_cols[at - 2] : m_tailCol);
        m_cols.insert(m_cols.begin() + (at - 1), count, left);
    } else if (whole && at > 1 && at - 1 <= static_cast<int>(m_cols.size())) {
        // inserting right after the last stored column: the new ones copy it
        const ColumnData left = shown(m_cols[at - 2]);
        m_cols.insert(m_cols.end(), count, left);
    }
    if (m_cols.size() > static_cast<size_t>(kMaxCols)) // the formats of columns pushed off go
        m_cols.resize(kMaxCols);
    AdjustForLines(false, at, count, true, r1, r2);
}

void Worksheet::DeleteColumns(int at, int count, int r1, int r2)
{
    CellsChanged();
    if (count <= 0)
        return;
    CheckLineChange(false, at, r1, r2);
    const bool whole = r1 == 1 && r2 == kMaxRows;
    const int rEnd = std::min(r2, static_cast<int>(m_rows.size()));
    for (int r = r1; r <= rEnd; ++r) {
        RowData* rd = m_rows[r - 1].get();
        if (!rd || static_cast<int>(rd->cells.size()) < at)
            continue;
        const int last = std::min(at + count - 1, static_cast<int>(rd->cells.size()));
        for (int c = at; c <= last; ++c)
            ClearCell(rd->cells[c - 1]);
        rd->cells.erase(rd->cells.begin() + (at - 1), rd->cells.begin() + last);
    }
    m_widestRow = -1;
    if (whole && at <= static_cast<int>(m_cols.size())) {
        const int last = std::min(at + count - 1, static_cast<int>(m_cols.size()));
        m_cols.erase(m_cols.begin() + (at - 1), m_cols.begin() + last);
    }
    AdjustForLines(false, at, count, false, r1, r2);
}

// Rows and columns move merges, links, pictures, print areas, live ranges and formula
// references alike; `from`..`to` is the block across the lines the change is limited to.
void Worksheet::AdjustForLines(bool rows, int at, int count, bool insert, int from, int to)
{
    const LineAxis& ax = rows ? kRowAxis : kColumnAxis;
    auto inBlock = [&](const Area& a) { return a.*ax.crossLo >= from && a.*ax.crossHi <= to; };
    auto adjust = [&](Area& a) { return AdjustSpan(a.*ax.lo, a.*ax.hi, at, count, insert, ax.limit); };

    // Merges that end before `at` stay as they are: a long formed sheet has many of them.
    // Whole rows inserted move only the merges from `at` on, found through the index, whose
    // order stays (every first row from `at` on moves by the same count), unless one would
    // be pushed off the sheet's end down to one cell.
    bool mergesDone = false;
    if (rows && insert && from == 1 && to == kMaxCols) {
        const auto first = MergesReaching(at);
        mergesDone = std::none_of(first, m_mergesByRow.end(), [&](IndexedMerge m) {
            return m.serial != kGoneMerge && m.area.r2 >= at && adjust(m.area) && m.area.IsSingleCell();
        });
        // Gone entries move too, or the index would fall out of order.
        if (mergesDone)
            for (auto it = first; it != m_mergesByRow.end(); ++it)
                if (it->area.r2 >= at) {
                    adjust(it->area);
                    m_mergeSpan = std::max(m_mergeSpan, it->area.r2 - it->area.r1);
                    if (it->serial != kGoneMerge)
                        m_merges[it->serial] = it->area;
                }
    }
    // Otherwise every merge is looked at. The index by first row takes the same change when
    // no merge goes: its order stays, since whole rows move in step and columns leave first
    // rows as they are; after rows moved in a block only, or a merge gone, it is built again
    // when next needed.
    auto adjustMerges = [&](auto& list) {
        bool changed = false;
        auto kept = list.begin();
        for (auto& entry : list) {
            Area& m = AreaOf(entry);
            if (m.*ax.hi >= at && inBlock(m)) {
                const Area before = m;
                if (!adjust(m) || m.IsSingleCell()) {
                    changed = true;
                    continue;
                }
                changed = changed || !(m == before);
            }
            *kept++ = entry;
        }
        list.erase(kept, list.end());
        return changed;
    };
    if (!mergesDone)
        CompactMerges();
    const size_t mergeCount = m_merges.size();
    if (!mergesDone && adjustMerges(m_merges) && m_mergeIndexValid) {
        if ((rows && !(from == 1 && to == kMaxCols)) || m_merges.size() != mergeCount) {
            MergesChanged();
        } else {
            adjustMerges(m_mergesByRow);
            m_mergeSpan = 0;
            for (const IndexedMerge& m : m_mergesByRow)
                m_mergeSpan = std::max(m_mergeSpan, m.area.r2 - m.area.r1);
        }
    }
    for (auto it = m_hyperlinks.begin(); it != m_hyperlinks.end();) {
        if (inBlock(it->anchor) && !adjust(it->anchor))
            it = m_hyperlinks.erase(it);
        else
            ++it;
    }
    for (PictureData& p : m_pictures) {
        if (!(p.*ax.crossAnchor >= from && p.*ax.crossAnchor <= to))
            continue;
        int& pos = p.*ax.anchor;
        if (insert) {
            if (pos >= at)
                pos += count;
        } else if (pos >= at + count) {
            pos -= count;
        } else if (pos >= at) {
            pos = at;
            p.*ax.offset = 0;
        }
    }
    // Manual page breaks are row breaks of the whole sheet width.
    if (rows && from == 1 && to == kMaxCols) {
        std::vector<int> breaks;
        for (int b : m_breaks) {
            int x = b, y = b;
            if (AdjustSpan(x, y, at, count, insert, kMaxRows) && x > 1)
                breaks.push_back(x);
        }
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        m_breaks = std::move(breaks);
    }
    for (auto it = m_pageSetup.printArea.begin(); it != m_pageSetup.printArea.end();) {
        if (inBlock(*it) && !adjust(*it))
            it = m_pageSetup.printArea.erase(it);
        else
            ++it;
    }
    for (auto& w : m_live) {
        auto s = w.lock();
        if (!s)
            continue;
        std::erase_if(s->areas, [&](Area& a) { return inBlock(a) && !adjust(a); });
        if (s->areas.empty())
            s->sheet = nullptr;
    }
    if (m_book) {
        for (const WorksheetPtr& host : m_book->SheetList()) {
            for (Formula* f : host->m_formulas) {
                f->ForEachRef([&](FormulaRef& ref) {
                    Worksheet* target = ref.sheet ? ref.sheet : host.get();
                    if (target != this || ref.invalid || !inBlock(ref.area))
                        return;
                    if (!adjust(ref.area))
                        ref.invalid = true;
                });
            }
        }
    }
}

// ---- Copy and cut ------------------------------------------------------------------------

void Worksheet::PasteFrom(Worksheet& source, const Area& srcIn, int row, int col, bool cut)
{
    CellsChanged();
    const bool wholeRows = srcIn.WholeRows();
    Area src = source.ClampForReading(srcIn);
    if (srcIn.WholeColumns())
        src.r2 = std::min(srcIn.r2, static_cast<int>(source.m_rows.size()));
    if (wholeRows)
        col = 1;
    const int dr = row - src.r1, dc = col - src.c1;
    if (src.r2 + dr > kMaxRows || src.c2 + dc > kMaxCols)
        sheeterr::Fail(QStringLiteral("Область вставки выходит за пределы листа"));
    StyleTable& dstStyles = Styles();
    StyleTable& srcStyles = source.Styles();
    const bool sameBook = &dstStyles == &srcStyles;

    struct Snap {
        int r, c;
        CellValue::Kind kind;
        double number;
        QString text;
        std::unique_ptr<Formula> formula;
        std::unique_ptr<std::vector<CharRun>> runs;
        uint32_t style;
    };
    std::vector<Snap> snaps;
    snaps.reserve(static_cast<size_t>(src.Rows()) * static_cast<size_t>(src.Cols()));
    for (int r = src.r1; r <= src.r2; ++r) {
        for (int c = src.c1; c <= src.c2; ++c) {
            const Cell* cell = source.CellAt(r, c);
            uint32_t st = source.EffectiveStyleId(r, c);
            if (!sameBook)
                st = dstStyles.Intern(srcStyles.Get(st));
            Snap s{r, c, CellValue::Empty, 0, {}, nullptr, nullptr, st};
            if (cell) {
                s.kind = cell->kind;
                s.number = cell->number;
                s.text = cell->text;
                if (cell->formula)
                    s.formula = cut ? cell->formula->CloneMoved(0, 0) : cell->formula->CloneMoved(dr, dc);
                if (cell->runs)
                    s.runs = std::make_unique<std::vector<CharRun>>(*cell->runs);
            }
            snaps.push_back(std::move(s));
        }
    }
    std::vector<std::pair<int, double>> heights;
    std::vector<std::pair<int, uint32_t>> rowStyles;
    if (wholeRows) {
        for (int r = src.r1; r <= src.r2; ++r) {
            const RowData* rd = source.RowAt(r);
            heights.emplace_back(r, rd ? rd->height : -1);
            uint32_t rs = rd ? rd->style : kInheritStyle;
            if (rs != kInheritStyle && !sameBook)
                rs = dstStyles.Intern(srcStyles.Get(rs));
            rowStyles.emplace_back(r, rs);
        }
    }
    // The merges inside the source, in the order they were made.
    std::vector<IndexedMerge> inside;
    source.ForEachMergeTouching(wholeRows ? Area{src.r1, 1, src.r2, kMaxCols} : src, [&](const IndexedMerge& m) {
        if (src.Contains(m.area) || (wholeRows && m.area.r1 >= src.r1 && m.area.r2 <= src.r2))
            inside.push_back(m);
    });
    std::sort(inside.begin(), inside.end(),
              [](const IndexedMerge& a, const IndexedMerge& b) { return a.serial < b.serial; });
    std::vector<Area> merges;
    for (const IndexedMerge& i : inside)
        merges.push_back(Area{i.area.r1 + dr, i.area.c1 + dc, i.area.r2 + dr, i.area.c2 + dc});
    std::vector<HyperlinkData> links;
    for (const HyperlinkData& h : source.m_hyperlinks)
        if (src.Contains(h.anchor)) {
            HyperlinkData l = h;
            l.anchor = Area{h.anchor.r1 + dr, h.anchor.c1 + dc, h.anchor.r2 + dr, h.anchor.c2 + dc};
            links.push_back(l);
        }

    if (cut) {
        // References to the moved cells follow them.
        if (&source == this && m_book) {
            for (const WorksheetPtr& host : m_book->SheetList())
                for (Formula* f : host->m_formulas)
                    f->ForEachRef([&](FormulaRef& ref) {
                        Worksheet* target = ref.sheet ? ref.sheet : host.get();
                        if (target == this && !ref.invalid && src.Contains(ref.area)) {
                            ref.area.r1 += dr;
                            ref.area.r2 += dr;
                            ref.area.c1 += dc;
                            ref.area.c2 += dc;
                        }
                    });
        }
        source.ClearArea(wholeRows ? Area{src.r1, 1, src.r2, kMaxCols} : src, true, true);
    }
    const Area dst{src.r1 + dr, src.c1 + dc, src.r2 + dr, src.c2 + dc};
    UnMerge(dst);
    RemoveHyperlinks(dst);
    for (auto& [r, h] : heights)
        EnsureRow(r + dr).height = h;
    for (auto& [r, st] : rowStyles)
        if (st != kInheritStyle || RowAt(r + dr))
            EnsureRow(r + dr).style = st;
    for (Snap& s : snaps) {
        const int r = s.r + dr, c = s.c + dc;
        // An empty cell that only repeats the format it falls back to is not stored: a
        // copy of whole rows would otherwise widen every row it lands on by the column
        // past the widest one, and each copy of a long sheet's rows read one more.
        if (s.kind == CellValue::Empty && !s.formula && !CellAt(r, c) && s.style == FallbackStyle(r, c))
            continue;
        Cell& cell = EnsureCell(r, c);
        ClearCell(cell);
        cell.kind = s.kind;
        cell.number = s.number;
        cell.text = std::move(s.text);
        cell.runs = std::move(s.runs);
        if (s.formula)
            SetCellFormula(cell, std::move(s.formula));
        cell.style = s.style;
    }
    for (const Area& m : merges)
        AddMerge(m);
    for (const HyperlinkData& l : links)
        m_hyperlinks.push_back(l);
    TrimRows();
}

// ---- Borders -----------------------------------------------------------------------------

BorderLine Worksheet::ReadEdge(int row, int col, BorderEdge edge) const
{
    const BorderLine own = EffectiveStyle(row, col).borders[edge];
    if (!own.IsNone())
        return own;
    switch (edge) {
    case kEdgeTop:
        return row > 1 ? EffectiveStyle(row - 1, col).borders[kEdgeBottom] : BorderLine{};
    case kEdgeBottom:
        return row < kMaxRows ? EffectiveStyle(row + 1, col).borders[kEdgeTop] : BorderLine{};
    case kEdgeLeft:
        return col > 1 ? EffectiveStyle(row, col - 1).borders[kEdgeRight] : BorderLine{};
    case kEdgeRight:
        return col < kMaxCols ? EffectiveStyle(row, col + 1).borders[kEdgeLeft] : BorderLine{};
    }
    return {};
}

void Worksheet::SetEdge(const Area& a, int edge, const std::function<void(BorderLine&)>& change)
{
    StyleTable& st = Styles();
    auto setOwn = [&](const Area& area, BorderEdge e, const std::function<void(BorderLine&)>& fn) {
        if (area.r1 > area.r2 || area.c1 > area.c2)
            return;
        StyleTable::Derivation d(st, [&](Style& s) { fn(s.borders[e]); });
        ApplyStyle(area, d);
    };
    const auto clear = [](BorderLine& b) { b = BorderLine{}; };
    switch (edge) {
    case xl::xlEdgeTop:
        setOwn({a.r1, a.c1, a.r1, a.c2}, kEdgeTop, change);
        if (a.r1 > 1)
            setOwn({a.r1 - 1, a.c1, a.r1 - 1, a.c2}, kEdgeBottom, clear);
        break;
    case xl::xlEdgeBottom:
        setOwn({a.r2, a.c1, a.r2, a.c2}, kEdgeBottom, change);
        if (a.r2 < kMaxRows)
            setOwn({a.r2 + 1, a.c1, a.r2 + 1, a.c2}, kEdgeTop, clear);
        break;
    case xl::xlEdgeLeft:
        setOwn({a.r1, a.c1, a.r2, a.c1}, kEdgeLeft, change);
        if (a.c1 > 1)
            setOwn({a.r1, a.c1 - 1, a.r2, a.c1 - 1}, kEdgeRight, clear);
        break;
    case xl::xlEdgeRight:
        setOwn({a.r1, a.c2, a.r2, a.c2}, kEdgeRight, change);
        if (a.c2 < kMaxCols)
            setOwn({a.r1, a.c2 + 1, a.r2, a.c2 + 1}, kEdgeLeft, clear);
        break;
    case xl::xlInsideHorizontal:
        if (a.r2 > a.r1) {
            setOwn({a.r1, a.c1, a.r2 - 1, a.c2}, kEdgeBottom, change);
            setOwn({a.r1 + 1, a.c1, a.r2, a.c2}, kEdgeTop, clear);
            for (const Area& m : MergesTouching(a))
                if (m.r2 > m.r1)
                    setOwn({std::max(m.r1, a.r1), std::max(m.c1, a.c1), std::min(m.r2, a.r2) - 1, std::min(m.c2, a.c2)},
                           kEdgeBottom, clear);
        }
        break;
    case xl::xlInsideVertical:
        if (a.c2 > a.c1) {
            setOwn({a.r1, a.c1, a.r2, a.c2 - 1}, kEdgeRight, change);
            setOwn({a.r1, a.c1 + 1, a.r2, a.c2}, kEdgeLeft, clear);
            for (const Area& m : MergesTouching(a))
                if (m.c2 > m.c1)
                    setOwn({std::max(m.r1, a.r1), std::max(m.c1, a.c1), std::min(m.r2, a.r2), std::min(m.c2, a.c2) - 1},
                           kEdgeRight, clear);
        }
        break;
    default:
        sheeterr::Fail(QStringLiteral("Неизвестная граница: %1").arg(edge));
    }
}

// ---- Sort --------------------------------------------------------------------------------

namespace {

// Collation of sort keys: numbers before texts; texts without regard to letter case,
// character by character with blanks and punctuation (in code order, so "_" among them)
// before digits before letters; Latin before Cyrillic; "Ё" right after "Е".
char32_t CollationWeight(QChar ch)
{
    const QChar u = ch.toUpper();
    const char32_t code = u.unicode();
    if (u.isDigit())
        return (1U << 18) + code * 4;
    if (u.isLetter()) {
        if (u == QChar(0x0401)) // Ё
            return (2U << 18) + 0x0415 * 4 + 1;
        return (2U << 18) + code * 4;
    }
    return code * 4;
}

// One sort key of one row, read once before the sort: the comparisons then compare
// numbers and collation weights, never the cells' texts.
struct SortKey {
    enum Order { Number, Text, Blank } order = Blank;
    double number = 0;
    std::u32string weights; // of the shown text, character by character

    explicit SortKey(const CellValue& v)
    {
        if (v.IsEmpty() || (v.kind == CellValue::Text && v.text.isEmpty()))
            return;
        if (v.kind == CellValue::Number) {
            order = Number;
            number = v.number;
            return;
        }
        order = Text;
        const QString shown = DisplayValue(v, QStringLiteral("General"));
        weights.reserve(static_cast<size_t>(shown.size()));
        for (QChar ch : shown)
            weights.push_back(CollationWeight(ch));
    }
};

// Texts compare weight by weight, a text before every longer one it begins.
int CompareSortKeys(const SortKey& a, const SortKey& b)
{
    if (a.order != b.order)
        return a.order < b.order ? -1 : 1;
    if (a.order == SortKey::Number)
        return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
    const int c = a.weights.compare(b.weights);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

} // namespace

void Worksheet::SortRows(const Area& areaIn, const std::vector<std::pair<int, bool>>& keys)
{
    CellsChanged();
    Area area = areaIn;
    area.r2 = std::min(area.r2, static_cast<int>(m_rows.size()));
    if (area.r2 <= area.r1 || keys.empty())
        return;
    const int n = area.Rows();
    std::vector<SortKey> keyVals;
    keyVals.reserve(static_cast<size_t>(n) * keys.size());
    int width = 0; // of the widest row of the area: nothing lies right of it
    for (int i = 0; i < n; ++i) {
        if (const RowData* rd = m_rows[area.r1 + i - 1].get())
            width = std::max(width, static_cast<int>(rd->cells.size()));
        for (const auto& k : keys)
            keyVals.emplace_back(EvaluatedValue(area.r1 + i, k.first));
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const SortKey& a = keyVals[static_cast<size_t>(x) * keys.size() + k];
            const SortKey& b = keyVals[static_cast<size_t>(y) * keys.size() + k];
            const bool ae = a.order == SortKey::Blank, be = b.order == SortKey::Blank;
            if (ae || be) {
                if (ae && be)
                    continue;
                return be; // empty keys last in either order
            }
            int c = CompareSortKeys(a, b);
            if (!keys[k].second)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    const int c1 = area.c1, c2 = std::min(area.c2, width);
    if (c2 < c1)
        return;
    // Row i takes the cells of row order[i]: the permutation is walked cycle by cycle, with
    // the cells of one row held aside, so that no cell is copied and no row is allocated.
    auto cellsOf = [&](int i) -> Cell* {
        RowData* rd = m_rows[area.r1 + i - 1].get();
        return rd ? rd->cells.data() : nullptr;
    };
    auto widthOf = [&](int i) {
        const RowData* rd = m_rows[area.r1 + i - 1].get();
        return rd ? static_cast<int>(rd->cells.size()) : 0;
    };
    // The cells c1..c2 of `from` (a row's, or the held ones) into row i, whose own cells
    // have been taken out already. A cell with neither a value nor a format of its own
    // leaves nothing.
    auto place = [&](int i, Cell* from, int fromWidth) {
        const int r = area.r1 + i;
        const auto kept = [&](int c) { return from[c - 1].HasContent() || from[c - 1].style != kInheritStyle; };
        // The row grows once, to its last kept cell, not cell by cell.
        for (int c = std::min(c2, fromWidth); c >= c1; --c)
            if (kept(c)) {
                EnsureCell(r, c);
                break;
            }
        for (int c = c1; c <= std::min(c2, fromWidth); ++c) {
            if (kept(c))
                MoveCell(EnsureCell(r, c), from[c - 1]);
            else
                from[c - 1] = Cell{};
        }
    };
    std::vector<Cell> held(static_cast<size_t>(c2));
    std::vector<bool> done(n, false);
    for (int start = 0; start < n; ++start) {
        if (done[start] || order[start] == start)
            continue;
        const int heldWidth = std::min(c2, widthOf(start));
        Cell* first = cellsOf(start);
        for (int c = c1; c <= heldWidth; ++c)
            MoveCell(held[c - 1], first[c - 1]);
        for (int i = start;;) {
            done[i] = true;
            const int j = order[i];
            if (j == start) {
                place(i, held.data(), heldWidth);
                break;
            }
            place(i, cellsOf(j), widthOf(j));
            i = j;
        }
    }
}

// ---- Find --------------------------------------------------------------------------------

std::optional<std::pair<int, int>> Worksheet::FindCell(const Area& areaIn, const QString& what, int afterRow,
                                                       int afterCol, bool whole, bool matchCase)
{
    if (what.isEmpty())
        return std::nullopt;
    const Area area = ClampForReading(areaIn);
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](int r, int c) {
        const Cell* cell = CellAt(r, c);
        if (!cell || !cell->HasContent())
            return false;
        const QString t = CellText(r, c);
        if (whole)
            return matchCase ? t == what : TextEqualsNoCase(t, what);
        return t.contains(what, cs);
    };
    // Row by row from the cell after (afterRow, afterCol), wrapping once round.
    const int rEnd = std::min(area.r2, static_cast<int>(m_rows.size()));
    auto scanRow = [&](int r, int cFrom, int cTo) -> std::optional<std::pair<int, int>> {
        const RowData* rd = RowAt(r);
        if (!rd)
            return std::nullopt;
        cTo = std::min(cTo, static_cast<int>(rd->cells.size()));
        for (int c = cFrom; c <= cTo; ++c)
            if (matches(r, c))
                return std::make_pair(r, c);
        return std::nullopt;
    };
    if (afterRow >= area.r1 && afterRow <= rEnd)
        if (auto hit = scanRow(afterRow, afterCol + 1, area.c2))
            return hit;
    for (int r = std::max(afterRow + 1, area.r1); r <= rEnd; ++r)
        if (auto hit = scanRow(r, area.c1, area.c2))
            return hit;
    for (int r = area.r1; r <= std::min(afterRow - 1, rEnd); ++r)
        if (auto hit = scanRow(r, area.c1, area.c2))
            return hit;
    if (afterRow >= area.r1 && afterRow <= rEnd)
        if (auto hit = scanRow(afterRow, area.c1, afterCol))
            return hit;
    return std::nullopt;
}

// ---- Hyperlinks, pictures, breaks --------------------------------------------------------

void Worksheet::AddHyperlink(const HyperlinkData& link)
{
    RemoveHyperlinks(link.anchor);
    m_hyperlinks.push_back(link);
}

void Worksheet::RemoveHyperlinks(const Area& area)
{
    std::erase_if(m_hyperlinks, [&](const HyperlinkData& h) { return h.anchor.Intersects(area); });
}

PictureData& Worksheet::AddPicture(PictureData picture)
{
    ++m_pictureSerial;
    if (picture.name.isEmpty())
        picture.name = QStringLiteral("Рисунок %1").arg(m_pictureSerial);
    m_pictures.push_back(std::move(picture));
    return m_pictures.back();
}

int Worksheet::PictureIndex(const QString& name) const
{
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (TextEqualsNoCase(m_pictures[i].name, name))
            return static_cast<int>(i);
    return -1;
}

void Worksheet::DeletePicture(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Рисунок не найден"));
    m_pictures.erase(m_pictures.begin() + index);
}

void Worksheet::RenamePicture(int index, const QString& name)
{
    if (index < 0 || index >= static_cast<int>(m_pictures.size()))
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Рисунок не найден"));
    m_pictures[index].name = name;
}

int Worksheet::ColumnWidthToPixels(double chars)
{
    // Calibri 11, the Normal font of the written workbooks: 7 pixels per digit plus
    // 5 pixels of margin; narrower than one character scales down to 0.
    if (chars <= 0)
        return 0;
    if (chars < 1)
        return static_cast<int>(std::lround(chars * 12));
    return static_cast<int>(std::floor(chars * 7 + 0.5)) + 5;
}

double Worksheet::ColumnLeft(int col) const
{
    double x = 0;
    const int stored = std::min(col - 1, static_cast<int>(m_cols.size()));
    for (int c = 1; c <= stored; ++c)
        x += ColumnWidthToPoints(ColumnWidth(c));
    if (col - 1 > stored)
        x += (col - 1 - stored) * ColumnWidthToPoints(ColumnWidth(static_cast<int>(m_cols.size()) + 1));
    return x;
}

double Worksheet::RowTop(int row) const
{
    double y = 0;
    const int stored = std::min(row - 1, static_cast<int>(m_rows.size()));
    for (int r = 1; r <= stored; ++r)
        y += RowHeight(r);
    if (row - 1 > stored)
        y += (row - 1 - stored) * m_defaultRowHeight;
    return y;
}

Worksheet::CellPoint Worksheet::PointAt(double left, double top) const
{
    left = std::max(0.0, left);
    top = std::max(0.0, top);
    CellPoint at;
    double x = 0;
    while (at.col < kMaxCols) {
        const double w = ColumnWidthToPoints(ColumnWidth(at.col));
        if (x + w > left)
            break;
        x += w;
        ++at.col;
    }
    double y = 0;
    while (at.row < kMaxRows) {
        const double h = RowHeight(at.row);
        if (y + h > top)
            break;
        y += h;
        ++at.row;
    }
    at.dx = left - x;
    at.dy = top - y;
    return at;
}

void Worksheet::PlacePicture(PictureData& p, double left, double top) const
{
    const CellPoint at = PointAt(left, top);
    p.col = at.col;
    p.dx = at.dx;
    p.row = at.row;
    p.dy = at.dy;
}

double Worksheet::PictureLeft(const PictureData& p) const { return ColumnLeft(p.col) + p.dx; }
double Worksheet::PictureTop(const PictureData& p) const { return RowTop(p.row) + p.dy; }

void Worksheet::AddBreak(int row)
{
    if (row <= 1 || row > kMaxRows)
        sheeterr::Fail(QStringLiteral("Недопустимое место разрыва страницы: %1").arg(row));
    auto it = std::lower_bound(m_breaks.begin(), m_breaks.end(), row);
    if (it == m_breaks.end() || *it != row)
        m_breaks.insert(it, row);
}

void Worksheet::RemoveBreak(int row) { std::erase(m_breaks, row); }

// ---- Snapshots ----------------------------------------------------------------------------

void Worksheet::CopyContentsFrom(const Worksheet& src)
{
    CellsChanged();
    for (auto& row : m_rows)
        if (row)
            for (Cell& cell : row->cells)
                ClearCell(cell);
    m_rows.clear();
    m_widestRow = -1;
    m_rows.reserve(src.m_rows.size());
    for (const auto& row : src.m_rows) {
        if (!row) {
            m_rows.emplace_back();
            continue;
        }
        auto copy = std::make_unique<RowData>();
        copy->height = row->height;
        copy->style = row->style;
        copy->cells.resize(row->cells.size());
        for (size_t c = 0; c < row->cells.size(); ++c) {
            const Cell& from = row->cells[c];
            Cell& to = copy->cells[c];
            to.kind = from.kind;
            to.number = from.number;
            to.text = from.text;
            to.style = from.style;
            if (from.runs)
                to.runs = std::make_unique<std::vector<CharRun>>(*from.runs);
            if (from.formula) {
                to.formula = from.formula->CloneMoved(0, 0);
                m_formulas.insert(to.formula.get());
            }
        }
        m_rows.push_back(std::move(copy));
    }
    m_cols = src.m_cols;
    m_tailCol = src.m_tailCol;
    m_defaultRowHeight = src.m_defaultRowHeight;
    m_defaultColWidth = src.m_defaultColWidth;
    m_merges = src.Merges();
    m_goneMerges = 0;
    MergesChanged();
    m_hyperlinks = src.m_hyperlinks;
    m_pictures = src.m_pictures;
    m_pictureSerial = src.m_pictureSerial;
    m_pageSetup = src.m_pageSetup;
    m_breaks = src.m_breaks;
    m_view = src.m_view;
}

std::unique_ptr<Worksheet> Worksheet::TakeSnapshot() const
{
    auto copy = std::make_unique<Worksheet>(m_book, m_name);
    copy->CopyContentsFrom(*this);
    return copy;
}

void Worksheet::RestoreSnapshot(const Worksheet& snapshot) { CopyContentsFrom(snapshot); }

} // namespace zk
