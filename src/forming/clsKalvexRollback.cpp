// Rollback of a formed sheet to its editable table, and the editable row insert.
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/Like.h"

#include <cmath>

namespace zk {

namespace {

// Whether the formed sheet of state sod shows table content in row r: the content rows of
// its first sheet and of every next sheet (rows counted as they stand when the added rows
// are removed).
bool inContentRows(int sod, int r)
{
    switch (sod) {
    case ds::SPB_FORM: {
        if (r <= 27)
            return r >= 5 && r <= 12;
        const int k = (r - 1) % 26 + 1; // block row of a 26-row next sheet
        return k >= 6 && k <= 22;
    }
    case ds::VSA_FORM:
    case ds::VPA_FORM:
    case ds::VI_FORM: {
        if (r <= 37)
            return r >= 3 && r <= 25;
        const int k = (r - 2) % 35 + 1;
        return k >= 4 && k <= 31;
    }
    default: {
        if (r <= 37)
            return r >= 2 && r <= 24;
        const int k = (r - 2) % 35 + 1;
        return k >= 3 && k <= 31;
    }
    }
}

// The first row of the formed sheet that row r lies on.
int sheetFirstRow(int sod, int r)
{
    if (sod == ds::SPB_FORM)
        return r <= 27 ? 1 : (r - 2) / 26 * 26 + 2;
    return r <= 37 ? 1 : (r + 32) / 35 * 35 - 32;
}

bool rowHoldsContent(const Worksheet& ws, int r)
{
    const RowData* row = ws.RowAt(r);
    if (!row)
        return false;
    for (const Cell& c : row->cells)
        if (c.HasContent())
            return true;
    return false;
}

bool rowShows(Worksheet& ws, int r, const QString& text)
{
    const RowData* row = ws.RowAt(r);
    for (int c = 1; row && c <= static_cast<int>(row->cells.size()); ++c)
        if (row->cells[c - 1].HasContent() && ws.CellText(r, c) == text)
            return true;
    return false;
}

// The first row of the title page, known by the row heights its forming gives it, or 0:
// thirty rows of 26.5 and 25.5 points by turns, which the print fit may have stretched or
// shrunk a little to the frame's height. A table row (26 pt) or a title-block row (15 pt)
// among them makes it another kind of sheet. It is the last formed sheet, so the sheets
// are tried from the bottom.
int titlePageStart(Worksheet& ws, int sod, int firstRow, int last)
{
    const auto isTitlePage = [&ws](int s) {
        for (int i = 0; i < 30; ++i) {
            const double h = ws.RowHeight(s + i);
            if (h < 24.5 || h > 29 || forming::IsTableRowHeight(h))
                return false;
        }
        return true;
    };
    for (int r = last; r >= firstRow;) {
        const int s = sheetFirstRow(sod, r);
        if (s > 1 && isTitlePage(s))
            return s;
        r = s - 1;
    }
    return 0;
}

// Formed group specification columns: the designation, the quantity columns of the ten
// variants a sheet's header numbers (variants 1-10, or those of a variant block), and the
// first column of the further variants (11 on).
constexpr int kSpbOboz = 6;                                                // F
constexpr int kSpbQuantities[] = {15, 16, 17, 19, 20, 21, 22, 23, 25, 27}; // O P Q S T U V W Y AA
constexpr int kSpbFurther = 32;                                            // AF

bool isVariantNumber(const QString& t) { return Like(t, QStringLiteral("##")); }

// Forming moved the variant numbers of each variant block from the block's first row into
// the header of the block's sheets. They go back, with the block number in the
// designation column, where a header shows numbers other than the header before it.
void restoreBlockStarts(Worksheet& ws)
{
    const QString caption = QStringLiteral("Кол. на исполн.");
    const int last = ws.LastUsedRow();
    QStringList shown;
    int block = 0;
    for (int r = 1; r + 2 <= last; ++r) {
        if (!rowShows(ws, r, caption))
            continue;
        QStringList numbers;
        for (int c : kSpbQuantities)
            numbers << ws.CellText(r + 1, c);
        if (!shown.isEmpty() && numbers != shown && isVariantNumber(numbers.front())) {
            for (int c : kSpbQuantities)
                ws.Cells(r + 2, c).set_Value(ws.Cells(r + 1, c).Value());
            const Range oboz = ws.Cells(r + 2, kSpbOboz);
            oboz.set_NumberFormat(QStringLiteral("@"));
            oboz.set_Value(QString::number(block++));
        }
        shown = numbers;
    }
}

// The copies of the table that carry the variant blocks go back into the one table: each
// block's numbers and quantities into the block's own columns, and the copies away. Row r
// of a copy holds what the table holds in row 5 + (r - the copy's first row); the first
// row of a copy holds the block's numbers. `removedColumn`: the formed column deleted since
// (the code row's label column), 0 when none was. Gives the number of further variants.
int foldVariantBlocks(Worksheet& ws, int removedColumn)
{
    const auto at = [removedColumn](int formed) {
        return removedColumn > 0 && formed > removedColumn ? formed - 1 : formed;
    };
    const int last = ws.LastUsedRow();
    std::vector<int> starts;
    for (int r = 5; r <= last; ++r)
        if (ws.CellText(r, at(kSpbOboz)) == QString::number(starts.size())
            && isVariantNumber(ws.CellText(r, at(kSpbQuantities[0]))))
            starts.push_back(r);
    if (starts.empty())
        return 0;
    const int tableRows = starts.front() - 5;
    int copiesEnd = last, further = 0;
    for (size_t b = 0; b < starts.size(); ++b) {
        const int s = starts[b];
        const int copyRows = std::min(tableRows, (b + 1 < starts.size() ? starts[b + 1] : last + 1) - s);
        copiesEnd = s + copyRows - 1;
        for (int i = 0; i < 10 && isVariantNumber(ws.CellText(s, at(kSpbQuantities[i]))); ++i) {
            const int from = at(kSpbQuantities[i]), to = at(kSpbFurther + 10 * static_cast<int>(b) + i);
            ++further;
            ws.Cells(s, from).Copy(ws.Cells(2, to));
            if (copyRows > 1)
                ws.GetRange(ws.Cells(s + 1, from), ws.Cells(s + copyRows - 1, from)).Copy(ws.Cells(6, to));
        }
    }
    ws.DeleteRows(starts.front(), copiesEnd - starts.front() + 1);
    return further;
}

bool isFormedState(int sod) { return sod > 0 && !IsEditState(sod) && sod != ds::NO_DOCUMENT; }

// Default variant numbers, by column offset from the cell under "Кол. на исполн.": they keep
// every quantity column of the first ten variants from being taken for an empty column.
struct DefaultNumber {
    int offset;
    const char* text;
};
constexpr DefaultNumber kDefaultNumbers[] = {{0, "-"},  {1, "01"}, {2, "02"}, {4, "03"},  {5, "04"},
                                             {6, "05"}, {7, "06"}, {8, "07"}, {10, "08"}, {12, "09"}};

} // namespace

void clsKalvexForming::Rollback(const WorksheetPtr& oWorksheet)
{
    if (oWorksheet)
        set_oCurrentSheet(oWorksheet);
    Worksheet& ws = Current();
    WorksheetPtr self = ws.shared_from_this();
    // Only a formed sheet is rolled back: the steps below would take the columns and rows
    // of an editable table or of any other sheet for what forming added.
    const int s1 = StateOfDocument(nullptr);
    if (!isFormedState(s1)) {
        set_oCurrentSheet(nullptr);
        return;
    }
    Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr;
    if (app)
        app->set_ScreenUpdating(false);
    const zk::Window window = ws.Window();
    window.set_View(xl::xlNormalView);
    window.set_DisplayGridlines(true);
    window.set_FreezePanes(false);
    ws.set_DisplayAutomaticPageBreaks(false);
    {
        zk::Shapes shapes = ws.Shapes();
        for (int i = shapes.Count(); i >= 1; --i) {
            Shape s = shapes.Item(i);
            if (s.Name().compare(QStringLiteral("LOGO"), Qt::CaseInsensitive) == 0)
                s.Delete();
        }
    }

    ws.Rows().ChangeStyle([](Style& style) { style.borders = {}; });
    ws.Cells().UnMerge();

    int w = 2, removedColumn = 0, further = 0;
    if (s1 == ds::SPB_FORM) {
        const auto t = ws.GetRange(QStringLiteral("A1:A27")).Text();
        if (t && t->isEmpty())
            ws.GetRange(QStringLiteral("A:A")).Delete();
        restoreBlockStarts(ws);
        ws.GetRange(QStringLiteral("1:2")).Delete();
        ws.GetRange(QStringLiteral("3:4")).Insert();
        ws.GetRange(QStringLiteral("15:16")).Copy(ws.GetRange(QStringLiteral("3:4")));
        const Range row1 = ws.GetRange(QStringLiteral("1:1"));
        const Range head = row1.Find(QStringLiteral("Кол. на исполн."), {}, xl::xlValues, xl::xlWhole);
        if (!head.IsNothing()) {
            const Range numbers = head.Offset(1, 0);
            for (const DefaultNumber& d : kDefaultNumbers) {
                const Range cell = numbers.Offset(0, d.offset);
                if (cell.Text().value_or(QStringLiteral("?")).isEmpty()) {
                    cell.set_Value(QString::fromLatin1(d.text));
                    cell.Font().set_ColorIndex(2);
                }
            }
        }
        // The label column of the code row; matched whole, so that a variant's own code
        // that merely contains the word never takes its column with it.
        const Range row4 = ws.GetRange(QStringLiteral("4:4"));
        Range label = row4.Find(QStringLiteral("Код"), {}, xl::xlValues, xl::xlWhole);
        if (label.IsNothing())
            label = row4.Find(QStringLiteral("Шифр"), {}, xl::xlValues, xl::xlWhole);
        if (!label.IsNothing()) {
            removedColumn = label.Column();
            label.EntireColumn().Delete();
        }
        w = 5;
    } else {
        ws.GetRange(QStringLiteral("A:B")).Delete();
        if (s1 == ds::VSA_FORM || s1 == ds::VPA_FORM || s1 == ds::VI_FORM)
            w = 3;
    }
    m_rollbackState = s1;
    RowsExtraDelete(w);
    m_rollbackState = 0;
    if (s1 == ds::SPB_FORM)
        further = foldVariantBlocks(ws, removedColumn);

    for (int n = ws.UsedArea().c2; n >= 1; --n) {
        const auto t = ws.Columns(n).Text();
        if (t && t->isEmpty())
            ws.Columns(n).Delete();
    }

    const int s2 = StateOfDocument(nullptr);
    switch (s2) {
    case ds::SPA_EDIT:
        ColumnsWidthAndHead_SPA(true);
        break;
    case ds::SPB_EDIT:
        // With further variants the header has their columns, not the register link there.
        ColumnsWidthAndHead_SPB(true, further > 0 ? 10 + further : 0);
        break;
    case ds::VSA_EDIT:
        ColumnsWidthAndHead_VSA(true);
        window.set_Zoom(75);
        break;
    case ds::PE_EDIT_Z:
        ColumnsWidthAndHead_PE_Zona(true);
        break;
    case ds::PE_EDIT:
        ColumnsWidthAndHead_PE_NoZona(true);
        break;
    case ds::VPA_EDIT:
        ColumnsWidthAndHead_VPA(true);
        window.set_Zoom(75);
        break;
    case ds::VI_EDIT:
        ColumnsWidthAndHead_VI(true);
        window.set_Zoom(75);
        break;
    case ds::VN_EDIT:
        ColumnsWidthAndHead_VN(true);
        break;
    case ds::TB_EDIT:
        ColumnsWidthAndHead_TB(true);
        break;
    case ds::VE_EDIT:
        ColumnsWidthAndHead_VE(true);
        break;
    case ds::VF_EDIT:
        ColumnsWidthAndHead_VF(true);
        break;
    case ds::UD_EDIT:
        ColumnsWidthAndHead_UD(true);
        break;
    default:
        break;
    }

    const Range d = ws.GetRange(QStringLiteral("D:D"));
    const auto de = [&ws](int r) { return ws.GetRange(QStringLiteral("D%1:E%1").arg(r)); };
    if (s2 == ds::SPA_EDIT) {
        const Range found = d.Find(QStringLiteral("Переменные данные"), {}, xl::xlValues, xl::xlPart);
        if (!found.IsNothing()) {
            const Range cells = de(found.Row());
            cells.set_Value(QVariant());
            cells.Merge();
            cells.Cells(1, 1).set_Value(QStringLiteral("Переменные данные для исполнений"));
            cells.set_HorizontalAlignment(xl::xlCenter);
            cells.Font().set_Underline(xl::xlUnderlineStyleSingle);
        }
    }
    if (s2 == ds::SPA_EDIT || s2 == ds::SPB_EDIT) {
        const Range first = d.Find(QStringLiteral("Устанавливают "), {}, xl::xlValues, xl::xlPart);
        for (Range found = first; !found.IsNothing();) {
            const Range cells = de(found.Row());
            cells.Font().set_Underline(xl::xlUnderlineStyleSingle);
            cells.set_HorizontalAlignment(xl::xlCenter);
            forming::MergeKeepingContent(cells);
            found = d.Find(QStringLiteral("Устанавливают "), found, xl::xlValues, xl::xlPart);
            if (!found.IsNothing() && found.Row() == first.Row())
                break;
        }
        const Range notes = d.Find(QStringLiteral("Примечани"), {}, xl::xlValues, xl::xlPart);
        if (!notes.IsNothing()) {
            // A note row's text runs on over the name column; a row that has a name of its
            // own keeps both cells apart.
            const int last = ws.LastUsedRow();
            for (int i = notes.Row(); i <= last; ++i)
                if (!ws.RawValue(i, 4).IsEmpty())
                    forming::MergeKeepingContent(de(i));
        }
    }

    window.set_FreezePanes(false);
    if (app)
        app->set_ScreenUpdating(true);
    ws.Activate();
    ws.Rows(w).Select();
    window.set_FreezePanes(true);
    ws.GetRange(QStringLiteral("A1")).Select();
    set_oCurrentSheet(nullptr);
}

void clsKalvexForming::RowsExtraDelete(int firstRow)
{
    Worksheet& ws = Current();
    // A row forming added is known by its height. A table row the user made taller or
    // lower still holds the table's content where the sheet's content rows lie, and stays.
    const int last = ws.LastUsedRow();
    // The table's sheets end where the change-registration sheet or the title page begins;
    // the formed sheets end with the last line under a frame ("Копировал:").
    int tableEnd = last + 1, formedEnd = last;
    if (m_rollbackState != 0) {
        for (const char* closing : {"Лист регистрации изменений", "Утвержден"}) {
            const Range found = ws.Cells().Find(QString::fromUtf8(closing), {}, xl::xlValues, xl::xlWhole);
            if (!found.IsNothing())
                tableEnd = std::min(tableEnd, sheetFirstRow(m_rollbackState, found.Row()));
        }
        if (const int title = titlePageStart(ws, m_rollbackState, firstRow, last))
            tableEnd = std::min(tableEnd, title);
        while (formedEnd > firstRow && !rowShows(ws, formedEnd, QStringLiteral("Копировал:")))
            --formedEnd;
        // The group specification's change sheet has its line under the frame in the column
        // that is gone by now: its sheet runs on to the end.
        if (formedEnd < tableEnd)
            formedEnd = last;
    }
    std::vector<int> extra;
    for (int r = firstRow; r <= last; ++r) {
        // The change sheet and the title page hold no table row, whatever their rows' height:
        // their 26-point rows would otherwise stay behind as empty rows under the table.
        if (r >= tableEnd && r <= formedEnd) {
            extra.push_back(r);
            continue;
        }
        // A row below the formed sheets was typed there afterwards: it stays when it holds
        // data, whatever its height; an empty one is what is left of the closing sheets.
        if (r > formedEnd && tableEnd <= last) {
            if (!rowHoldsContent(ws, r))
                extra.push_back(r);
            continue;
        }
        const double h = ws.RowHeight(r);
        if (forming::IsTableRowHeight(h) || h == 0)
            continue;
        if ((r > formedEnd || inContentRows(m_rollbackState, r)) && rowHoldsContent(ws, r))
            continue;
        extra.push_back(r);
    }
    // Bottom up, runs at a time: a deletion never moves a row still to be deleted.
    for (size_t i = extra.size(); i > 0;) {
        size_t j = i - 1;
        while (j > 0 && extra[j - 1] == extra[j] - 1)
            --j;
        ws.DeleteRows(extra[j], static_cast<int>(i - j));
        i = j;
    }
}

void clsKalvexForming::RowInsert(const WorksheetPtr& oWorksheet, int r, const Range& oRng)
{
    Worksheet& ws = SheetOrCurrent(oWorksheet);
    Range target;
    if (oRng.IsNothing()) {
        ws.Rows(r).Insert();
        target = ws.Rows(r);
    } else {
        oRng.Rows(r).Insert();
        target = oRng.Rows(r);
    }
    target.set_RowHeight(26);
    target.Interior().set_ColorIndex(xl::xlColorIndexNone);
    target.set_VerticalAlignment(xl::xlCenter);
    target.set_Orientation(0);
    target.set_WrapText(false);
    const RangeFont f = target.Font();
    f.set_Bold(false);
    f.set_ColorIndex(xl::xlColorIndexAutomatic);
    f.set_Name(QStringLiteral("ISOCPEUR"));
    f.set_Size(14);
    f.set_Underline(xl::xlUnderlineStyleNone);
}

} // namespace zk
