/*
 * Implements the range object of the scripting model, with its font, interior, border and
 * character helpers, on top of Worksheet. A Range holds a shared RangeState: a sheet, a list of
 * areas and a mode of cells, rows or columns. The constructor hands that state to the sheet's
 * RegisterRange, and Parent and AreaList throw once the sheet or the areas are gone. Navigation
 * methods build new Ranges from the first area, with bounds checked by Checked. Content methods
 * read and write cells through the worksheet. Style properties go through ReadStyle, which reports
 * one common value or none, and ChangeStyle, which applies one derived change to each area.
 */
#include "platform/spreadsheet/Range.h"

#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

namespace {
// Raised when a range's sheet is gone or its area list is empty. It is marked noreturn so callers
// can use it on paths that would otherwise need a value.
[[noreturn]] void Gone()
{
    sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Диапазон больше не существует"));
}

// Builds an area from one-based corners and refuses corners off the sheet or reversed. Because r1
// <= r2 and c1 <= c2 are required, checking only the lower bound of r1, c1 and the upper bound of
// r2, c2 covers all four. For example, Offset(-1, 0) on row 1 gives r1 = 0 and fails here.
Area Checked(int r1, int c1, int r2, int c2)
{
    if (r1 < 1 || c1 < 1 || r2 > kMaxRows || c2 > kMaxCols || r1 > r2 || c1 > c2)
        sheeterr::Fail(QStringLiteral("Ячейка вне листа"));
    return Area{r1, c1, r2, c2};
}
} // namespace

// The state is shared, so copies of this Range see the same areas as the sheet's registry. With a
// null sheet the state is never registered, and Exists is false.
Range::Range(Worksheet* sheet, std::vector<Area> areas, RangeState::Mode mode) : m_state(std::make_shared<RangeState>())
{
    m_state->sheet = sheet;
    m_state->areas = std::move(areas);
    m_state->mode = mode;
    if (sheet)
        sheet->RegisterRange(m_state);
}

// Exists is true only while the state, its sheet, the sheet's liveness and at least one area all
// remain.
bool Range::Exists() const { return m_state && m_state->sheet && m_state->sheet->IsAlive() && !m_state->areas.empty(); }

// Unlike AreaList, this also requires the sheet to be alive.
Worksheet& Range::Parent() const
{
    if (!Exists())
        Gone();
    return *m_state->sheet;
}

// Checks only that areas remain; it does not check the sheet.
const std::vector<Area>& Range::AreaList() const
{
    if (!m_state || m_state->areas.empty())
        Gone();
    return m_state->areas;
}

// One-based, so Areas(1) is the first area. Index 0 or an index past the end throws the subscript
// error. The result is a new range holding a copy of that one area.
Range Range::Areas(int index) const
{
    const auto& a = AreaList();
    if (index < 1 || index > static_cast<int>(a.size()))
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет области с номером %1").arg(index));
    return Range(&Sheet(), {a[index - 1]});
}

// Two ranges count as the same when they share the sheet and have the same areas in the same
// order. The mode is not compared, so Rows() and Cells() of one range count as the same.
bool Range::SameAs(const Range& other) const
{
    return !IsNothing() && !other.IsNothing() && m_state->sheet == other.m_state->sheet
           && m_state->areas == other.m_state->areas;
}

// Counts by mode: rows mode adds each area's row count, columns mode its column count, and
// otherwise its cell count. For example, A1:C2 gives 2, 3 or 6. The sum is kept in long long.
long long Range::Count() const
{
    long long n = 0;
    for (const Area& a : AreaList())
        n += m_state->mode == RangeState::RowsMode      ? a.Rows()
             : m_state->mode == RangeState::ColumnsMode ? a.Cols()
                                                        : a.Count();
    return n;
}

// These keep the same areas and change only the mode, which Count and Item read.
Range Range::Rows() const { return Range(&Sheet(), AreaList(), RangeState::RowsMode); }
Range Range::Columns() const { return Range(&Sheet(), AreaList(), RangeState::ColumnsMode); }
Range Range::Cells() const { return Range(&Sheet(), AreaList(), RangeState::CellsMode); }

// k is one-based from the first area's top row, and the result spans that area's columns. k may go
// past the area's bottom while it stays on the sheet: Rows(5) of B2:D3 is B6:D6 (row 2 + 5 - 1).
Range Range::Rows(int k) const
{
    const Area& a = First();
    const int r = a.r1 + k - 1;
    return Range(&Sheet(), {Checked(r, a.c1, r, a.c2)}, RangeState::RowsMode);
}

// Columns(k) counts the same way from the first area's left column and keeps its rows.
Range Range::Columns(int k) const
{
    const Area& a = First();
    const int c = a.c1 + k - 1;
    return Range(&Sheet(), {Checked(a.r1, c, a.r2, c)}, RangeState::ColumnsMode);
}

// Offsets are one-based from the first area's top-left and may leave the area. On C3:E5,
// Cells(1,1) is C3, Cells(4,2) is D6, and Cells(0,1) is C2.
Range Range::Cells(int row, int col) const
{
    const Area& a = First();
    const int r = a.r1 + row - 1, c = a.c1 + col - 1;
    return Range(&Sheet(), {Checked(r, c, r, c)});
}

// Rows and columns mode delegate to Rows(k) and Columns(k). Cells mode walks the first area row by
// row. With width w = 3, index 4 gives row (3 / 3) + 1 = 2 and column (3 % 3) + 1 = 1.
Range Range::Item(int index) const
{
    const Area& a = First();
    if (m_state->mode == RangeState::RowsMode)
        return Rows(index);
    if (m_state->mode == RangeState::ColumnsMode)
        return Columns(index);
    const int w = a.Cols();
    return Cells((index - 1) / w + 1, (index - 1) % w + 1);
}

// Every area moves by the same amount. If any area would leave the sheet, Checked throws and no
// range is made.
Range Range::Offset(int rows, int cols) const
{
    std::vector<Area> out;
    for (const Area& a : AreaList())
        out.push_back(Checked(a.r1 + rows, a.c1 + cols, a.r2 + rows, a.c2 + cols));
    return Range(&Sheet(), out);
}

// Keeps the top-left of the first area and ignores the other areas. Rows or cols below 1 make r2 <
// r1, which Checked refuses.
Range Range::Resize(int rows, int cols) const
{
    const Area& a = First();
    return Range(&Sheet(), {Checked(a.r1, a.c1, a.r1 + rows - 1, a.c1 + cols - 1)});
}

// Widens each area to all columns and sets rows mode, so Count gives the number of rows.
Range Range::EntireRow() const
{
    std::vector<Area> out;
    for (const Area& a : AreaList())
        out.push_back(Area{a.r1, 1, a.r2, kMaxCols});
    return Range(&Sheet(), out, RangeState::RowsMode);
}

// Widens each area to all rows and sets columns mode, so Count gives the number of columns.
Range Range::EntireColumn() const
{
    std::vector<Area> out;
    for (const Area& a : AreaList())
        out.push_back(Area{1, a.c1, kMaxRows, a.c2});
    return Range(&Sheet(), out, RangeState::ColumnsMode);
}

// If the top-left cell of the first area lies in a merge, the whole merged area is returned;
// otherwise only that single cell.
Range Range::MergeArea() const
{
    const Area& a = First();
    if (auto m = Sheet().MergeAt(a.r1, a.c1))
        return Range(&Sheet(), {*m});
    return Range(&Sheet(), {Area{a.r1, a.c1, a.r1, a.c1}});
}

// The address is read relative to the first area's top-left, so "A1" means that cell. With a base
// at C3, "B2" becomes D4 (column 2 + 3 - 1, row 2 + 3 - 1). An address that does not parse, or a
// shifted area that leaves the sheet, throws.
Range Range::GetRange(const QString& address) const
{
    auto areas = ParseA1Areas(address);
    if (!areas)
        sheeterr::Fail(QStringLiteral("Неверный адрес диапазона: %1").arg(address));
    const Area& base = First();
    for (Area& a : *areas)
        a = Checked(a.r1 + base.r1 - 1, a.c1 + base.c1 - 1, a.r2 + base.r1 - 1, a.c2 + base.c1 - 1);
    return Range(&Sheet(), *areas);
}

// Areas are joined with commas. In the R1C1 form, true is passed to AreaAddressR1C1, and rowAbs
// and colAbs are ignored.
QString Range::Address(bool rowAbs, bool colAbs, bool r1c1) const
{
    QStringList parts;
    for (const Area& a : AreaList())
        parts << (r1c1 ? AreaAddressR1C1(a, true) : AreaAddressA1(a, rowAbs, colAbs));
    return parts.join(u',');
}

// Only the last-cell kind is supported. It is the bottom-right corner of the sheet's used area,
// which can be empty when the last row and the last column are filled in different places.
Range Range::SpecialCells(int type) const
{
    if (type != xl::xlCellTypeLastCell)
        sheeterr::Fail(QStringLiteral("Вид ячеек не поддерживается: %1").arg(type));
    const Area u = Sheet().UsedArea();
    return Range(&Sheet(), {Area{u.r2, u.c2, u.r2, u.c2}});
}

// ---- Contents ----------------------------------------------------------------------------

QVariant Range::Value() const
{
    // Reads only the first area's top-left cell, through EvaluatedValue, so a formula cell gives
    // its result.
    const Area& a = First();
    return Sheet().EvaluatedValue(a.r1, a.c1).ToVariant();
}

// Invalid or null variants become an empty cell. Every numeric kind becomes a number and booleans
// stay booleans. Any other type is stored as its toString text.
static CellValue FromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return CellValue::FromNumber(v.toDouble());
    case QMetaType::Bool:
        return CellValue::FromBool(v.toBool());
    default:
        return CellValue::FromText(v.toString());
    }
}

void Range::set_Value(const QVariant& value) const
{
    Worksheet& ws = Sheet();
    // A list writes an array from the first area's top-left instead of filling the range. A list
    // of lists fills rows, and a flat list fills one row. Cells past the sheet's last row or
    // column are dropped, and the other areas are ignored.
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        const QVariantList list = value.toList();
        const Area& a = First();
        // Only the first element decides the shape: if it is a list, every element is read as a
        // row.
        const bool rows = !list.isEmpty() && list[0].typeId() == QMetaType::QVariantList;
        if (rows) {
            for (int i = 0; i < list.size() && a.r1 + i <= kMaxRows; ++i) {
                const QVariantList row = list[i].toList();
                for (int j = 0; j < row.size() && a.c1 + j <= kMaxCols; ++j)
                    ws.SetValue(a.r1 + i, a.c1 + j, FromVariant(row[j]), true);
            }
        } else {
            for (int j = 0; j < list.size() && a.c1 + j <= kMaxCols; ++j)
                ws.SetValue(a.r1, a.c1 + j, FromVariant(list[j]), true);
        }
        return;
    }
    // The value is converted once and then written to every cell of every area.
    const CellValue v = FromVariant(value);
    for (const Area& a0 : AreaList()) {
        // For an empty value each area is first narrowed by ClampForReading. The 4,000,000-cell
        // limit is checked per area, so areas written before a failing one keep their new values.
        const Area a = v.IsEmpty() ? ws.ClampForReading(a0) : a0;
        if (a.Count() > 4'000'000)
            sheeterr::Fail(QStringLiteral("Слишком большой диапазон"));
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c)
                ws.SetValue(r, c, v, true);
    }
}

// Gives the formula text of the first area's top-left cell. For a plain value it gives the General
// display text, so a number reads back as a string.
QString Range::Formula() const
{
    const Area& a = First();
    Worksheet& ws = Sheet();
    const QString f = ws.FormulaText(a.r1, a.c1);
    if (!f.isEmpty())
        return f;
    return DisplayValue(ws.RawValue(a.r1, a.c1), QStringLiteral("General"));
}

void Range::set_Formula(const QString& text) const
{
    Worksheet& ws = Sheet();
    // The size check is per area, and earlier areas stay written when a later one fails.
    for (const Area& a : AreaList()) {
        if (a.Count() > 4'000'000)
            sheeterr::Fail(QStringLiteral("Слишком большой диапазон"));
        // The formula is written for the first cell; the others get it moved along, as
        // when one formula is entered into a whole range.
        ws.SetFormula(a.r1, a.c1, text, false);
        // The first cell is read back after SetFormula. Only if it now holds a parsed formula do
        // the other cells get moved copies; otherwise each gets the same text. For example, "=A1"
        // entered into B1:B3 gives "=A2" and "=A3", while "=$A$1" stays as written.
        const Cell* first = ws.CellAt(a.r1, a.c1);
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c)
                if ((r != a.r1 || c != a.c1)) {
                    if (first && first->formula)
                        ws.SetFormula(r, c, first->formula->CloneMoved(r - a.r1, c - a.c1)->ToA1(ws), false);
                    else
                        ws.SetFormula(r, c, text, false);
                }
    }
}

// The R1C1 text is made from the parsed formula relative to the top-left cell; a cell without a
// formula gives its General display text.
QString Range::FormulaR1C1() const
{
    const Area& a = First();
    Worksheet& ws = Sheet();
    const Cell* c = ws.CellAt(a.r1, a.c1);
    if (c && c->formula)
        return c->formula->ToR1C1(ws, a.r1, a.c1);
    return DisplayValue(ws.RawValue(a.r1, a.c1), QStringLiteral("General"));
}

// Unlike set_Formula, every cell gets the identical text, with true passed where set_Formula
// passes false, so no moved copies are made.
void Range::set_FormulaR1C1(const QString& text) const
{
    Worksheet& ws = Sheet();
    for (const Area& a : AreaList()) {
        if (a.Count() > 4'000'000)
            sheeterr::Fail(QStringLiteral("Слишком большой диапазон"));
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c)
                ws.SetFormula(r, c, text, true);
    }
}

// Looks only at the first area's top-left cell. A cell that does not exist counts as having no
// formula.
bool Range::HasFormula() const
{
    const Area& a = First();
    const Cell* c = Sheet().CellAt(a.r1, a.c1);
    return c && c->formula;
}

// Gives the text shared by every visited cell of all areas, or nullopt at the first difference. If
// no cell is visited, the result is an empty string rather than nullopt.
std::optional<QString> Range::Text() const
{
    Worksheet& ws = Sheet();
    std::optional<QString> common;
    bool first = true;
    for (const Area& a0 : AreaList()) {
        const Area a = ws.ClampForReading(a0);
        for (int r = a.r1; r <= a.r2; ++r) {
            for (int c = a.c1; c <= a.c2; ++c) {
                // For a single-cell range the cell is read even when a merge covers it.
                if (!a.IsSingleCell()) {
                    // The hidden cells of a merge show nothing of their own.
                    if (auto m = ws.MergeAt(r, c); m && (m->r1 != r || m->c1 != c))
                        continue;
                }
                const QString t = ws.CellText(r, c);
                if (first) {
                    common = t;
                    first = false;
                } else if (*common != t) {
                    return std::nullopt;
                }
            }
        }
    }
    return common.value_or(QString());
}

// Clear passes true for both flags of ClearArea; ClearContents passes only the first flag and
// ClearFormats only the second.
void Range::Clear() const
{
    for (const Area& a : AreaList())
        Sheet().ClearArea(a, true, true);
}

void Range::ClearContents() const
{
    for (const Area& a : AreaList())
        Sheet().ClearArea(a, true, false);
}

void Range::ClearFormats() const
{
    for (const Area& a : AreaList())
        Sheet().ClearArea(a, false, true);
}

// ---- Structure ---------------------------------------------------------------------------

void Range::Insert(int shift) const
{
    // Only the first area counts. Whole rows or whole columns insert full lines. Otherwise
    // xlShiftToRight inserts columns limited to the area's rows, and any other shift value inserts
    // rows limited to its columns.
    Worksheet& ws = Sheet();
    const Area a = First();
    if (a.WholeRows())
        ws.InsertRows(a.r1, a.Rows());
    else if (a.WholeColumns())
        ws.InsertColumns(a.c1, a.Cols());
    else if (shift == xl::xlShiftToRight)
        ws.InsertColumns(a.c1, a.Cols(), a.r1, a.r2);
    else
        ws.InsertRows(a.r1, a.Rows(), a.c1, a.c2);
}

void Range::Delete(int shift) const
{
    // Mirrors Insert: xlShiftToLeft removes columns within the area's rows, and any other shift
    // removes rows within its columns.
    Worksheet& ws = Sheet();
    const Area a = First();
    if (a.WholeRows())
        ws.DeleteRows(a.r1, a.Rows());
    else if (a.WholeColumns())
        ws.DeleteColumns(a.c1, a.Cols());
    else if (shift == xl::xlShiftToLeft)
        ws.DeleteColumns(a.c1, a.Cols(), a.r1, a.r2);
    else
        ws.DeleteRows(a.r1, a.Rows(), a.c1, a.c2);
}

void Range::Copy(const Range& destination) const
{
    // Only one area can be copied. The destination's first area supplies just the top-left target
    // cell, and its size is ignored. The paste goes to the destination's sheet, which may differ
    // from this one.
    if (AreasCount() != 1)
        sheeterr::Fail(QStringLiteral("Нельзя копировать несколько областей"));
    const Area& d = destination.First();
    destination.Parent().PasteFrom(Sheet(), First(), d.r1, d.c1, false);
}

void Range::Cut(const Range& destination) const
{
    // Same as Copy, except that it passes true to PasteFrom.
    if (AreasCount() != 1)
        sheeterr::Fail(QStringLiteral("Нельзя вырезать несколько областей"));
    const Area& d = destination.First();
    destination.Parent().PasteFrom(Sheet(), First(), d.r1, d.c1, true);
}

void Range::Merge() const
{
    // Each area is merged on its own, so two areas give two merges.
    for (const Area& a : AreaList())
        Sheet().Merge(a);
}

void Range::UnMerge() const
{
    for (const Area& a : AreaList())
        Sheet().UnMerge(a);
}

std::optional<bool> Range::MergeCells() const
{
    // Only the top-left cell of the first area is looked up. With B2:C3 merged, B2 and B2:C3 give
    // true, B2:D3 gives nullopt, and A1:C3 gives false because A1 is in no merge.
    Worksheet& ws = Sheet();
    const Area& a = First();
    auto m = ws.MergeAt(a.r1, a.c1);
    if (!m)
        return false;
    if (m->Contains(a))
        return true;
    return std::nullopt;
}

void Range::set_MergeCells(bool merge) const { merge ? Merge() : UnMerge(); }

// ---- Formats -----------------------------------------------------------------------------

const Style& Range::EffectiveStyleForTest() const { return Sheet().EffectiveStyle(First().r1, First().c1); }

void Range::ChangeStyle(const std::function<void(Style&)>& change) const
{
    Worksheet& ws = Sheet();
    // The Derivation is built once from the change and used for every area.
    StyleTable::Derivation d(ws.Styles(), change);
    for (const Area& a : AreaList())
        ws.ApplyStyle(a, d);
}

template <class T>
std::optional<T> Range::ReadStyle(const std::function<T(const Style&)>& get) const
{
    // The result is the property value if every visited cell's effective style gives the same one,
    // and nullopt otherwise. An empty walk also gives nullopt.
    Worksheet& ws = Sheet();
    const StyleTable& st = ws.Styles();
    std::optional<T> value;
    uint32_t lastId = kInheritStyle;
    for (const Area& a0 : AreaList()) {
        const Area a = ws.ClampForReading(a0);
        for (int r = a.r1; r <= a.r2; ++r)
            for (int c = a.c1; c <= a.c2; ++c) {
                const uint32_t id = ws.EffectiveStyleId(r, c);
                // Neighbouring cells with the same style id are not looked up again, so long runs
                // of one style cost one comparison each.
                if (id == lastId)
                    continue;
                lastId = id;
                T v = get(st.Get(id));
                if (!value)
                    value = v;
                else if (!(*value == v))
                    return std::nullopt;
            }
    }
    return value;
}

// Explicit instantiations for the value types the properties use, because the template body lives
// only in this file.
template std::optional<int> Range::ReadStyle<int>(const std::function<int(const Style&)>&) const;
template std::optional<bool> Range::ReadStyle<bool>(const std::function<bool(const Style&)>&) const;
template std::optional<double> Range::ReadStyle<double>(const std::function<double(const Style&)>&) const;
template std::optional<QString> Range::ReadStyle<QString>(const std::function<QString(const Style&)>&) const;

std::optional<double> Range::RowHeight() const
{
    // Gives the common height of every row of every area, or nullopt at the first difference. A
    // row that appears in two areas is compared twice, which does not change the result.
    Worksheet& ws = Sheet();
    std::optional<double> v;
    for (const Area& a0 : AreaList()) {
        const Area a = ws.ClampForReading(a0);
        for (int r = a.r1; r <= a.r2; ++r) {
            const double h = ws.RowHeight(r);
            if (!v)
                v = h;
            else if (*v != h)
                return std::nullopt;
        }
    }
    return v;
}

void Range::set_RowHeight(double points) const
{
    // Sets heights over each area's full row span, r1 to r2.
    for (const Area& a : AreaList())
        Sheet().SetRowHeights(a.r1, a.r2, points);
}

std::optional<double> Range::ColumnWidth() const
{
    Worksheet& ws = Sheet();
    std::optional<double> v;
    for (const Area& a0 : AreaList()) {
        const Area a = ws.ClampForReading(a0);
        for (int c = a.c1; c <= a.c2; ++c) {
            const double w = ws.ColumnWidth(c);
            if (!v)
                v = w;
            else if (*v != w)
                return std::nullopt;
        }
    }
    return v;
}

void Range::set_ColumnWidth(double chars) const
{
    for (const Area& a : AreaList())
        Sheet().SetColumnWidths(a.c1, a.c2, chars);
}

// Defines a getter that reports the common style field through ReadStyle and a setter that writes
// it through ChangeStyle. The value is not range-checked.
#define ZK_STYLE_PROP(Type, Name, field)                                                                               \
    std::optional<Type> Range::Name() const                                                                            \
    {                                                                                                                  \
        return ReadStyle<Type>([](const Style& s) -> Type { return s.field; });                                        \
    }                                                                                                                  \
    void Range::set_##Name(Type v) const                                                                               \
    {                                                                                                                  \
        ChangeStyle([v](Style& s) { s.field = v; });                                                                   \
    }

ZK_STYLE_PROP(int, HorizontalAlignment, horizontal)
ZK_STYLE_PROP(int, VerticalAlignment, vertical)
ZK_STYLE_PROP(bool, WrapText, wrapText)
ZK_STYLE_PROP(bool, ShrinkToFit, shrinkToFit)
ZK_STYLE_PROP(int, IndentLevel, indentLevel)
ZK_STYLE_PROP(bool, AddIndent, addIndent)
ZK_STYLE_PROP(int, ReadingOrder, readingOrder)

std::optional<int> Range::Orientation() const
{
    return ReadStyle<int>([](const Style& s) { return s.orientation; });
}

// The named constants are mapped to degrees first, and any other number is taken as degrees. The
// result must lie in -90..90, so 45 is stored and 100 throws.
void Range::set_Orientation(int degrees) const
{
    int d = degrees;
    if (degrees == xl::xlHorizontal)
        d = 0;
    else if (degrees == xl::xlUpward)
        d = 90;
    else if (degrees == xl::xlDownward)
        d = -90;
    if (d < -90 || d > 90)
        sheeterr::Fail(QStringLiteral("Недопустимый поворот текста: %1").arg(degrees));
    ChangeStyle([d](Style& s) { s.orientation = d; });
}

// Number format codes are stored as given; they are not checked here.
std::optional<QString> Range::NumberFormat() const
{
    return ReadStyle<QString>([](const Style& s) { return s.numberFormat; });
}

void Range::set_NumberFormat(const QString& code) const
{
    ChangeStyle([code](Style& s) { s.numberFormat = code; });
}

// The helper objects are built from this Range, and they read and write through it.
RangeFont Range::Font() const { return RangeFont(*this); }
RangeInterior Range::Interior() const { return RangeInterior(*this); }
RangeBorders Range::Borders() const { return RangeBorders(*this); }
RangeBorder Range::Borders(int index) const { return RangeBorder(*this, index); }
RangeCharacters Range::Characters(int start, int length) const { return RangeCharacters(*this, start, length); }

double Range::Left() const { return Sheet().ColumnLeft(First().c1); }
double Range::Top() const { return Sheet().RowTop(First().r1); }
// Width is the left edge of the column after c2 minus that of c1. For B:C it is ColumnLeft(4) -
// ColumnLeft(2). Height uses row tops in the same way.
double Range::Width() const
{
    const Area& a = First();
    return Sheet().ColumnLeft(a.c2 + 1) - Sheet().ColumnLeft(a.c1);
}
double Range::Height() const
{
    const Area& a = First();
    return Sheet().RowTop(a.r2 + 1) - Sheet().RowTop(a.r1);
}

// Replaces the selection with all areas and puts the active cell at the first area's top-left.
// Unlike Activate, it does not activate the sheet.
void Range::Select() const
{
    Worksheet& ws = Sheet();
    ws.View().selection = AreaList();
    ws.View().activeRow = First().r1;
    ws.View().activeCol = First().c1;
}

void Range::Activate() const
{
    Worksheet& ws = Sheet();
    ws.Activate();
    // Activating a cell inside the selection keeps the selection.
    bool inside = false;
    // The first area must lie wholly inside a single selected area, as Contains tests. Otherwise
    // the selection shrinks to that area.
    for (const Area& s : ws.View().selection)
        inside = inside || s.Contains(First());
    if (!inside)
        ws.View().selection = {First()};
    ws.View().activeRow = First().r1;
    ws.View().activeCol = First().c1;
}

// Sets only the view's scroll row, to the first area's top row; the scroll column is left
// unchanged.
void Range::Show() const
{
    Worksheet& ws = Sheet();
    ws.View().scrollRow = First().r1;
}

// ---- Find and sort -----------------------------------------------------------------------

Range Range::Find(const QString& what, const Range& after, int lookIn, int lookAt, int, int, bool matchCase) const
{
    Worksheet& ws = Sheet();
    // Only values and formulas are accepted for lookIn. Apart from this check, lookIn has no
    // effect on the search.
    if (lookIn != xl::xlValues && lookIn != xl::xlFormulas)
        sheeterr::Fail(QStringLiteral("Недопустимый параметр поиска"));
    // The options go into the workbook's shared find state so that FindNext can repeat them. A
    // sheet with no workbook uses a local copy, and FindNext on it finds nothing.
    FindOptions* opts = ws.Parent() ? &ws.Parent()->FindState() : nullptr;
    FindOptions local;
    FindOptions& o = opts ? *opts : local;
    o.what = what;
    // A lookAt of 0 keeps the stored setting, while what and matchCase are always replaced.
    if (lookAt != 0)
        o.lookAt = lookAt;
    o.matchCase = matchCase;
    const Area& a = First();
    // Without After the search starts after the range's top-left cell, which is so
    // looked at last.
    int ar = a.r1, ac = a.c1;
    if (!after.IsNothing()) {
        ar = after.Row();
        ac = after.Column();
    }
    // Only the first area is searched. A hit comes back as a single-cell range; no match gives an
    // empty Range.
    auto hit = ws.FindCell(a, what, ar, ac, o.lookAt == xl::xlWhole, o.matchCase);
    if (!hit)
        return Range();
    return Range(&ws, {Area{hit->first, hit->second, hit->first, hit->second}});
}

Range Range::FindNext(const Range& after) const
{
    // Repeats the last Find on this range's first area with the stored text and options. It starts
    // after the given cell or, without one, after the top-left cell.
    Worksheet& ws = Sheet();
    if (!ws.Parent())
        return Range();
    const FindOptions& o = ws.Parent()->FindState();
    const Area& a = First();
    int ar = a.r1, ac = a.c1;
    if (!after.IsNothing()) {
        ar = after.Row();
        ac = after.Column();
    }
    auto hit = ws.FindCell(a, o.what, ar, ac, o.lookAt == xl::xlWhole, o.matchCase);
    if (!hit)
        return Range();
    return Range(&ws, {Area{hit->first, hit->second, hit->first, hit->second}});
}

void Range::Sort(const Range& key1, int order1, const Range& key2, int order2, const Range& key3, int order3,
                 int header) const
{
    Worksheet& ws = Sheet();
    // Sorts the rows of the first area. With header equal to xlYes, the top row stays out of the
    // sort.
    Area a = First();
    if (header == xl::xlYes)
        ++a.r1;
    std::vector<std::pair<int, bool>> keys;
    // Each key adds its Column() and an ascending flag; any order other than xlDescending counts
    // as ascending. For example, key1 at D1 with xlDescending gives (4, false). Nothing keys are
    // skipped, but at least one key must remain.
    auto add = [&](const Range& k, int order) {
        if (k.IsNothing())
            return;
        keys.emplace_back(k.Column(), order != xl::xlDescending);
    };
    add(key1, order1);
    add(key2, order2);
    add(key3, order3);
    if (keys.empty())
        sheeterr::Fail(QStringLiteral("Не задан ключ сортировки"));
    ws.SortRows(a, keys);
}

// ---- Font, interior, borders, characters ------------------------------------------------

std::optional<QString> RangeFont::Name() const
{
    return m_r.ReadStyle<QString>([](const Style& s) { return s.fontName; });
}
void RangeFont::set_Name(const QString& v) const
{
    m_r.ChangeStyle([v](Style& s) { s.fontName = v; });
}
std::optional<double> RangeFont::Size() const
{
    return m_r.ReadStyle<double>([](const Style& s) { return s.fontSize; });
}
void RangeFont::set_Size(double v) const
{
    // Sizes outside 1..409 are refused before any cell changes.
    if (v < 1 || v > 409)
        sheeterr::Fail(QStringLiteral("Недопустимый размер шрифта: %1").arg(v));
    m_r.ChangeStyle([v](Style& s) { s.fontSize = v; });
}
std::optional<bool> RangeFont::Bold() const
{
    return m_r.ReadStyle<bool>([](const Style& s) { return s.bold; });
}
void RangeFont::set_Bold(bool v) const
{
    m_r.ChangeStyle([v](Style& s) { s.bold = v; });
}
std::optional<bool> RangeFont::Italic() const
{
    return m_r.ReadStyle<bool>([](const Style& s) { return s.italic; });
}
void RangeFont::set_Italic(bool v) const
{
    m_r.ChangeStyle([v](Style& s) { s.italic = v; });
}
std::optional<int> RangeFont::Underline() const
{
    return m_r.ReadStyle<int>([](const Style& s) { return s.underline; });
}
void RangeFont::set_Underline(int v) const
{
    if (v == 0 || v == 1) // False / True as the automation interface also takes them
        v = v ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone;
    m_r.ChangeStyle([v](Style& s) { s.underline = v; });
}
std::optional<bool> RangeFont::Subscript() const
{
    return m_r.ReadStyle<bool>([](const Style& s) { return s.subscript; });
}
void RangeFont::set_Subscript(bool v) const
{
    // Turning subscript on clears superscript in the same change, so this setter never leaves both
    // set. Turning it off leaves superscript alone.
    m_r.ChangeStyle([v](Style& s) {
        s.subscript = v;
        if (v)
            s.superscript = false;
    });
}
std::optional<bool> RangeFont::Superscript() const
{
    return m_r.ReadStyle<bool>([](const Style& s) { return s.superscript; });
}
void RangeFont::set_Superscript(bool v) const
{
    // Works like set_Subscript with the two flags swapped.
    m_r.ChangeStyle([v](Style& s) {
        s.superscript = v;
        if (v)
            s.subscript = false;
    });
}
std::optional<int> RangeFont::Color() const
{
    // A color that ToRgb cannot resolve gives a negative value, which reads as 0 here.
    // Interior.Color reads it as 0xFFFFFF instead.
    return m_r.ReadStyle<int>([](const Style& s) {
        const int rgb = s.fontColor.ToRgb();
        return RgbToExcelColor(rgb < 0 ? 0 : rgb);
    });
}
void RangeFont::set_Color(int bgr) const
{
    // Stored as an explicit RGB color converted by ExcelColorToRgb, which replaces any indexed or
    // automatic color.
    const ColorSpec c{ColorSpec::Rgb, ExcelColorToRgb(bgr)};
    m_r.ChangeStyle([c](Style& s) { s.fontColor = c; });
}
std::optional<int> RangeFont::ColorIndex() const
{
    // Automatic reads as xlColorIndexAutomatic and an indexed color as its own index. An RGB color
    // reads as the index PaletteIndexOf gives.
    return m_r.ReadStyle<int>([](const Style& s) {
        switch (s.fontColor.kind) {
        case ColorSpec::Auto:
            return xl::xlColorIndexAutomatic;
        case ColorSpec::Indexed:
            return s.fontColor.value;
        default:
            return PaletteIndexOf(s.fontColor.value);
        }
    });
}
void RangeFont::set_ColorIndex(int index) const
{
    ColorSpec c;
    // Automatic and none both reset to the default ColorSpec. Only 1..56 are stored as indexes,
    // and any other number throws.
    if (index == xl::xlColorIndexAutomatic || index == xl::xlColorIndexNone)
        c = ColorSpec{};
    else if (index >= 1 && index <= 56)
        c = ColorSpec{ColorSpec::Indexed, index};
    else
        sheeterr::Fail(QStringLiteral("Недопустимый номер цвета: %1").arg(index));
    m_r.ChangeStyle([c](Style& s) { s.fontColor = c; });
}

std::optional<int> RangeInterior::ColorIndex() const
{
    // Unlike the font getter, an automatic fill reads as xlColorIndexNone.
    return m_r.ReadStyle<int>([](const Style& s) {
        switch (s.fill.kind) {
        case ColorSpec::Auto:
            return xl::xlColorIndexNone;
        case ColorSpec::Indexed:
            return s.fill.value;
        default:
            return PaletteIndexOf(s.fill.value);
        }
    });
}
void RangeInterior::set_ColorIndex(int index) const
{
    ColorSpec c;
    if (index == xl::xlColorIndexNone || index == xl::xlColorIndexAutomatic)
        c = ColorSpec{};
    else if (index >= 1 && index <= 56)
        c = ColorSpec{ColorSpec::Indexed, index};
    else
        sheeterr::Fail(QStringLiteral("Недопустимый номер цвета: %1").arg(index));
    m_r.ChangeStyle([c](Style& s) { s.fill = c; });
}
std::optional<int> RangeInterior::Color() const
{
    return m_r.ReadStyle<int>([](const Style& s) {
        const int rgb = s.fill.ToRgb();
        return RgbToExcelColor(rgb < 0 ? 0xFFFFFF : rgb);
    });
}
void RangeInterior::set_Color(int bgr) const
{
    const ColorSpec c{ColorSpec::Rgb, ExcelColorToRgb(bgr)};
    m_r.ChangeStyle([c](Style& s) { s.fill = c; });
}

// Gathers every cell edge that forms the chosen border across all areas and returns the common
// line. It gives nullopt at the first difference. When no edge was visited, it gives an empty
// BorderLine.
std::optional<BorderLine> RangeBorder::Read() const
{
    Worksheet& ws = m_r.Parent();
    std::optional<BorderLine> v;
    bool first = true;
    auto take = [&](const BorderLine& b) {
        if (first) {
            v = b;
            first = false;
            return true;
        }
        return *v == b;
    };
    for (const Area& a0 : m_r.AreaList()) {
        const Area a = ws.ClampForReading(a0);
        switch (m_index) {
        case xl::xlEdgeTop:
            for (int c = a.c1; c <= a.c2; ++c)
                if (!take(ws.ReadEdge(a.r1, c, kEdgeTop)))
                    return std::nullopt;
            break;
        case xl::xlEdgeBottom:
            for (int c = a.c1; c <= a.c2; ++c)
                if (!take(ws.ReadEdge(a.r2, c, kEdgeBottom)))
                    return std::nullopt;
            break;
        case xl::xlEdgeLeft:
            for (int r = a.r1; r <= a.r2; ++r)
                if (!take(ws.ReadEdge(r, a.c1, kEdgeLeft)))
                    return std::nullopt;
            break;
        case xl::xlEdgeRight:
            for (int r = a.r1; r <= a.r2; ++r)
                if (!take(ws.ReadEdge(r, a.c2, kEdgeRight)))
                    return std::nullopt;
            break;
        case xl::xlInsideHorizontal:
            // Inside horizontal lines are the bottoms of every row except the last. A cell whose
            // merge reaches below the current row has no line there and is skipped, so with B2:B3
            // merged, the edge below B2 is not read.
            for (int r = a.r1; r < a.r2; ++r)
                for (int c = a.c1; c <= a.c2; ++c) {
                    auto m = ws.MergeAt(r, c);
                    if (m && m->r2 > r)
                        continue;
                    if (!take(ws.ReadEdge(r, c, kEdgeBottom)))
                        return std::nullopt;
                }
            break;
        case xl::xlInsideVertical:
            // Inside vertical lines work the same way: right edges of every column except the
            // last, skipping cells whose merge reaches further right.
            for (int r = a.r1; r <= a.r2; ++r)
                for (int c = a.c1; c < a.c2; ++c) {
                    auto m = ws.MergeAt(r, c);
                    if (m && m->c2 > c)
                        continue;
                    if (!take(ws.ReadEdge(r, c, kEdgeRight)))
                        return std::nullopt;
                }
            break;
        default:
            // Any other border index throws.
            sheeterr::Fail(QStringLiteral("Неизвестная граница: %1").arg(m_index));
        }
    }
    // If first is still true, no edge was read, as for inside horizontal on a one-row area. That
    // reads as no border rather than as mixed.
    return first ? std::optional<BorderLine>(BorderLine{}) : v;
}

void RangeBorder::Change(const std::function<void(BorderLine&)>& fn) const
{
    Worksheet& ws = m_r.Parent();
    // SetEdge receives the border index and applies fn to each area in turn.
    for (const Area& a : m_r.AreaList())
        ws.SetEdge(a, m_index, fn);
}

std::optional<int> RangeBorder::LineStyle() const
{
    auto b = Read();
    return b ? std::optional<int>(b->lineStyle) : std::nullopt;
}
void RangeBorder::set_LineStyle(int v) const
{
    // xlLineStyleNone resets the whole line, weight and color included. Any other style changes
    // only lineStyle.
    if (v == xl::xlLineStyleNone)
        Change([](BorderLine& b) { b = BorderLine{}; });
    else
        Change([v](BorderLine& b) { b.lineStyle = v; });
}
std::optional<int> RangeBorder::Weight() const
{
    auto b = Read();
    return b ? std::optional<int>(b->weight) : std::nullopt;
}
void RangeBorder::set_Weight(int v) const
{
    // Setting a weight on an edge that has no line also gives it a continuous line style. The
    // color setters below do the same.
    Change([v](BorderLine& b) {
        b.weight = v;
        if (b.IsNone())
            b.lineStyle = xl::xlContinuous;
    });
}
std::optional<int> RangeBorder::ColorIndex() const
{
    auto b = Read();
    if (!b)
        return std::nullopt;
    switch (b->color.kind) {
    case ColorSpec::Auto:
        return xl::xlColorIndexAutomatic;
    case ColorSpec::Indexed:
        return b->color.value;
    default:
        return PaletteIndexOf(b->color.value);
    }
}
void RangeBorder::set_ColorIndex(int v) const
{
    ColorSpec c;
    // Only indexes 1..56 become indexed colors. Any other value leaves c as the default ColorSpec,
    // and the color is reset without an error.
    if (v >= 1 && v <= 56)
        c = ColorSpec{ColorSpec::Indexed, v};
    Change([c](BorderLine& b) {
        b.color = c;
        if (b.IsNone())
            b.lineStyle = xl::xlContinuous;
    });
}
std::optional<int> RangeBorder::Color() const
{
    auto b = Read();
    if (!b)
        return std::nullopt;
    const int rgb = b->color.ToRgb();
    return RgbToExcelColor(rgb < 0 ? 0 : rgb);
}
void RangeBorder::set_Color(int bgr) const
{
    const ColorSpec c{ColorSpec::Rgb, ExcelColorToRgb(bgr)};
    Change([c](BorderLine& b) {
        b.color = c;
        if (b.IsNone())
            b.lineStyle = xl::xlContinuous;
    });
}

// The six borders that RangeBorders sets together: the four outer edges and the two inside ones.
static constexpr int kAllEdges[] = {xl::xlEdgeLeft,  xl::xlEdgeTop,        xl::xlEdgeBottom,
                                    xl::xlEdgeRight, xl::xlInsideVertical, xl::xlInsideHorizontal};

std::optional<int> RangeBorders::LineStyle() const
{
    std::optional<int> v;
    for (int e : kAllEdges) {
        // Inside borders are skipped when the first area is a single row or a single column. The
        // remaining borders must each be uniform and must all match, so A1:B1 needs its left, top,
        // bottom, right and inside vertical borders to agree.
        const Area& a = m_r.First();
        if ((e == xl::xlInsideHorizontal && a.r1 == a.r2) || (e == xl::xlInsideVertical && a.c1 == a.c2))
            continue;
        auto s = Item(e).LineStyle();
        if (!s)
            return std::nullopt;
        if (!v)
            v = s;
        else if (*v != *s)
            return std::nullopt;
    }
    return v;
}
void RangeBorders::set_LineStyle(int v) const
{
    // The setters apply to all six borders without that skip.
    for (int e : kAllEdges)
        Item(e).set_LineStyle(v);
}
void RangeBorders::set_Weight(int v) const
{
    for (int e : kAllEdges)
        Item(e).set_Weight(v);
}
void RangeBorders::set_ColorIndex(int v) const
{
    for (int e : kAllEdges)
        Item(e).set_ColorIndex(v);
}

QString RangeCharacters::Text() const
{
    // Start is one-based. When the range's cells differ, Text gives nullopt, which becomes an
    // empty string here, so the slice is empty too. For example, start 2 and length 3 on "Sample"
    // give "amp".
    const QString t = m_r.Text().value_or(QString());
    return t.mid(m_start - 1, m_length);
}

void RangeCharacters::CharFont::set_Subscript(bool v) const
{
    // Writes a run on the first area's top-left cell only. The run carries both flags, so setting
    // subscript stores superscript as false for those characters; set_Superscript does the
    // reverse.
    const Area& a = m_r.First();
    m_r.Parent().SetRuns(a.r1, a.c1, CharRun{m_start, m_length, v, false});
}

void RangeCharacters::CharFont::set_Superscript(bool v) const
{
    const Area& a = m_r.First();
    m_r.Parent().SetRuns(a.r1, a.c1, CharRun{m_start, m_length, false, v});
}

} // namespace zk
