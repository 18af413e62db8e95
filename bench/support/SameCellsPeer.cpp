/*
 * Rewrites, with libxlsxwriter alone, the cells our engine laid out, so that only the writing is
 * compared. TakeFinalCells walks every worksheet of a finished workbook once and copies what shows
 * into plain FinalCells; WriteWithLibxlsxwriter then opens one libxlsxwriter workbook and hands
 * each sheet to writeSheet. All sheets share one map from our style id to a libxlsxwriter format,
 * so each style used becomes a format only once, on its first use. Our rows and columns count from
 * 1 and libxlsxwriter's from 0, so every index is lowered by one on the way.
 */
#include "support/SameCellsPeer.h"

#include <QFile>
#include <map>
#include <xlsxwriter.h>

#include "platform/spreadsheet/CellValue.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/LxwFormats.h"

namespace zk::bench {

namespace {

// Builds a new libxlsxwriter format from one of our styles. Font name, font size and the four
// borders are always set; every other property is set only when it differs from the default. Any
// underline style other than none is written as single, and a negative ToRgb() leaves that color
// unset.
lxw_format* formatOf(lxw_workbook* wb, const Style& s)
{
    lxw_format* x = workbook_add_format(wb);
    const QByteArray font = s.fontName.toUtf8();
    format_set_font_name(x, font.constData());
    format_set_font_size(x, s.fontSize);
    if (s.bold)
        format_set_bold(x);
    if (s.italic)
        format_set_italic(x);
    if (s.underline != xl::xlUnderlineStyleNone)
        format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (s.fontColor.ToRgb() >= 0)
        format_set_font_color(x, s.fontColor.ToRgb());
    // format_set_align takes both horizontal and vertical values and keeps them apart, so calling
    // it twice sets both.
    if (const uint8_t h = lxw::Horizontal(s.horizontal); h != LXW_ALIGN_NONE)
        format_set_align(x, h);
    if (const uint8_t v = lxw::Vertical(s.vertical); v != LXW_ALIGN_NONE)
        format_set_align(x, v);
    if (s.wrapText)
        format_set_text_wrap(x);
    if (s.shrinkToFit)
        format_set_shrink(x);
    if (s.orientation != 0)
        format_set_rotation(x, s.orientation);
    if (s.numberFormat != QStringLiteral("General")) {
        const QByteArray code = s.numberFormat.toUtf8();
        format_set_num_format(x, code.constData());
    }
    // A fill becomes a solid pattern in the fill color.
    if (s.fill.ToRgb() >= 0) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, s.fill.ToRgb());
    }
    format_set_left(x, lxw::Border(s.borders[kEdgeLeft]));
    format_set_top(x, lxw::Border(s.borders[kEdgeTop]));
    format_set_bottom(x, lxw::Border(s.borders[kEdgeBottom]));
    format_set_right(x, lxw::Border(s.borders[kEdgeRight]));
    return x;
}

// A null name lets libxlsxwriter give the sheet its default name.
void writeSheet(lxw_workbook* wb, const FinalSheet& f, const std::vector<Style>& styles,
                std::map<uint32_t, lxw_format*>& formats)
{
    lxw_worksheet* ws = workbook_add_worksheet(wb, f.name.isEmpty() ? nullptr : f.name.constData());
    // Style id 0 means no format (nullptr); any other id is looked up in the shared map and
    // created from styles[id] on first use.
    const auto format = [&](uint32_t id) -> lxw_format* {
        if (id == 0)
            return nullptr;
        auto it = formats.find(id);
        if (it == formats.end())
            it = formats.emplace(id, formatOf(wb, styles[id])).first;
        return it->second;
    };
    // widths[0] is column 1, so index c is already the 0-based column.
    for (size_t c = 0; c < f.widths.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), f.widths[c], nullptr);
    // Heights are stored with 1-based rows; height 15 at row 3 goes to library row 2.
    for (const auto& [r, h] : f.heights)
        worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), h, nullptr);
    // A merge writes an empty first cell: merges first, values after.
    for (const Area& m : f.merges)
        worksheet_merge_range(ws, m.r1 - 1, static_cast<lxw_col_t>(m.c1 - 1), m.r2 - 1,
                              static_cast<lxw_col_t>(m.c2 - 1), "", nullptr);
    // Numbers stay numbers; an empty text is written blank so that its format (a frame line) still
    // shows.
    for (const FinalSheet::One& c : f.cells) {
        const auto row = static_cast<lxw_row_t>(c.row - 1);
        const auto col = static_cast<lxw_col_t>(c.col - 1);
        if (c.number)
            worksheet_write_number(ws, row, col, c.value, format(c.style));
        else if (c.text.isEmpty())
            worksheet_write_blank(ws, row, col, format(c.style));
        else
            worksheet_write_string(ws, row, col, c.text.constData(), format(c.style));
    }
    // The library reads the break list up to a terminating 0. A break above row 41 is stored as 41
    // and handed over as 40.
    if (!f.breaks.empty()) {
        std::vector<lxw_row_t> breaks;
        for (int row : f.breaks)
            breaks.push_back(static_cast<lxw_row_t>(row - 1));
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    const PageSetupData& p = f.page;
    if (p.orientation == xl::xlLandscape)
        worksheet_set_landscape(ws);
    worksheet_set_paper(ws, p.paperSize);
    // Margins are held in points and libxlsxwriter takes inches: 36 points gives 0.5.
    worksheet_set_margins(ws, p.leftMargin / 72, p.rightMargin / 72, p.topMargin / 72, p.bottomMargin / 72);
    // A positive zoom is a fixed print scale; otherwise the sheet is fitted to the given pages
    // wide and tall.
    if (p.zoom > 0)
        worksheet_set_print_scale(ws, static_cast<uint16_t>(p.zoom));
    else
        worksheet_fit_to_pages(ws, static_cast<uint16_t>(p.fitToPagesWide), static_cast<uint16_t>(p.fitToPagesTall));
    if (p.centerHorizontally)
        worksheet_center_horizontally(ws);
    // Only the first print area is written.
    if (!p.printArea.empty()) {
        const Area& a = p.printArea.front();
        worksheet_print_area(ws, a.r1 - 1, static_cast<lxw_col_t>(a.c1 - 1), a.r2 - 1,
                             static_cast<lxw_col_t>(a.c2 - 1));
    }
}

} // namespace

size_t FinalCells::CellCount() const
{
    size_t n = 0;
    for (const FinalSheet& s : sheets)
        n += s.cells.size();
    return n;
}

// Styles are copied whole so that a cell's style id indexes them directly. Each row up to the used
// area's last row gets its height, empty rows included. A cell is skipped only when it has no
// content and style 0; its value is the evaluated one, numbers kept as numbers, and its text is
// the cell's shown text.
FinalCells TakeFinalCells(Workbook& book)
{
    FinalCells f;
    f.styles = book.Styles().All();
    for (int i = 1; i <= book.Count(); ++i) {
        Worksheet& ws = *book.Worksheets(i);
        FinalSheet s;
        s.name = ws.Name().toUtf8();
        const Area used = ws.UsedArea();
        for (int r = 1; r <= used.r2; ++r) {
            s.heights.emplace_back(r, ws.RowHeight(r));
            for (int c = 1; c <= used.c2; ++c) {
                const Cell* cell = ws.CellAt(r, c);
                const uint32_t style = ws.EffectiveStyleId(r, c);
                if ((!cell || !cell->HasContent()) && style == 0)
                    continue;
                const CellValue v = ws.EvaluatedValue(r, c);
                s.cells.push_back({r, c, v.kind == CellValue::Number, v.number, ws.CellText(r, c).toUtf8(), style});
            }
        }
        s.merges = ws.Merges();
        for (int c = 1; c <= used.c2; ++c)
            s.widths.push_back(ws.ColumnWidth(c));
        s.breaks = ws.ManualBreaks();
        s.page = ws.PageSetupInfo();
        f.sheets.push_back(std::move(s));
    }
    return f;
}

// libxlsxwriter writes the file at workbook_close, so only its result says whether the save
// worked; a null workbook_new also returns false.
bool WriteWithLibxlsxwriter(const FinalCells& cells, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return false;
    std::map<uint32_t, lxw_format*> formats;
    for (const FinalSheet& s : cells.sheets)
        writeSheet(wb, s, cells.styles, formats);
    return workbook_close(wb) == LXW_NO_ERROR;
}

} // namespace zk::bench
