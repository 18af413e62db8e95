#include "platform/xlsx/XlsxWriter.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>

#include "platform/desktop/StagingFiles.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/LxwFormats.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/xlsx/XlsxPackage.h"

namespace zk {

namespace {

constexpr double kDefaultRowHeight = 15.0;
constexpr double kDefaultColumnWidth = 8.43;

[[noreturn]] void SaveFailed(const QString& why)
{
    sheeterr::Fail(QStringLiteral("Не удалось сохранить книгу: %1").arg(why));
}

void Check(lxw_error e, const QString& what)
{
    if (e != LXW_NO_ERROR)
        SaveFailed(QStringLiteral("%1 (%2)").arg(what, QString::fromUtf8(lxw_strerror(e))));
}

// libxlsxwriter reads 0 as "no colour": black has its own value.
lxw_color_t LxwColor(int rgb)
{
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// One libxlsxwriter format per style record in use (and per run font of rich text).
class FormatCache {
public:
    FormatCache(lxw_workbook* wb, const StyleTable& styles) : m_wb(wb), m_styles(styles) {}

    // nullptr for the workbook's default format.
    lxw_format* Cell(uint32_t id)
    {
        if (id >= m_cells.size())
            m_cells.resize(id + 1, nullptr);
        if (!m_cells[id] && !(m_styles.Get(id) == Style{}))
            m_cells[id] = Make(m_styles.Get(id));
        return m_cells[id];
    }
    // A format that says "the default" explicitly, for cells that must not take their
    // row's or column's format.
    lxw_format* ExplicitDefault()
    {
        if (!m_default)
            m_default = workbook_add_format(m_wb);
        return m_default;
    }
    lxw_format* Run(uint32_t id, bool sub, bool sup)
    {
        const uint64_t key = (static_cast<uint64_t>(id) << 2) | (sub ? 1 : 0) | (sup ? 2 : 0);
        auto it = m_runs.find(key);
        if (it != m_runs.end())
            return it->second;
        Style s = m_styles.Get(id);
        s.subscript = sub;
        s.superscript = sup;
        return m_runs[key] = Make(s);
    }

private:
    lxw_format* Make(const Style& s)
    {
        lxw_format* f = workbook_add_format(m_wb);
        if (s.fontName != u"Calibri")
            format_set_font_name(f, s.fontName.toUtf8().constData());
        if (s.fontSize != 11)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        if (s.underline == xl::xlUnderlineStyleSingle)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        else if (s.underline == xl::xlUnderlineStyleDouble)
            format_set_underline(f, LXW_UNDERLINE_DOUBLE);
        if (s.subscript)
            format_set_font_script(f, LXW_FONT_SUBSCRIPT);
        else if (s.superscript)
            format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
        if (const int rgb = s.fontColor.ToRgb(); rgb >= 0)
            format_set_font_color(f, LxwColor(rgb));
        if (const uint8_t h = lxw::Horizontal(s.horizontal); h != LXW_ALIGN_NONE)
            format_set_align(f, h);
        if (const uint8_t v = lxw::Vertical(s.vertical); v != LXW_ALIGN_NONE)
            format_set_align(f, v);
        if (s.wrapText)
            format_set_text_wrap(f);
        if (s.shrinkToFit)
            format_set_shrink(f);
        if (s.orientation != 0)
            format_set_rotation(f, static_cast<int16_t>(std::clamp(s.orientation, -90, 90)));
        if (s.indentLevel > 0)
            format_set_indent(f, static_cast<uint8_t>(std::min(s.indentLevel, 250)));
        if (s.readingOrder == xl::xlLTR)
            format_set_reading_order(f, 1);
        else if (s.readingOrder == xl::xlRTL)
            format_set_reading_order(f, 2);
        if (s.numberFormat != u"General" && !s.numberFormat.isEmpty())
            format_set_num_format(f, s.numberFormat.toUtf8().constData());
        if (const int rgb = s.fill.ToRgb(); rgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, LxwColor(rgb));
        }
        using SetStyle = void (*)(lxw_format*, uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        static const SetStyle setStyle[4] = {format_set_left, format_set_top, format_set_bottom, format_set_right};
        static const SetColor setColor[4] = {format_set_left_color, format_set_top_color, format_set_bottom_color,
                                             format_set_right_color};
        for (int e = 0; e < 4; ++e) {
            const BorderLine& b = s.borders[e];
            if (b.IsNone())
                continue;
            setStyle[e](f, lxw::Border(b));
            if (const int rgb = b.color.ToRgb(); rgb >= 0)
                setColor[e](f, LxwColor(rgb));
        }
        return f;
    }

    lxw_workbook* m_wb;
    const StyleTable& m_styles;
    std::vector<lxw_format*> m_cells;
    std::map<uint64_t, lxw_format*> m_runs;
    lxw_format* m_default = nullptr;
};

// Resolution of a picture as libxlsxwriter reads it from the file (it scales by 96/dpi).
void ImageDpi(const QByteArray& d, double* xDpi, double* yDpi)
{
    *xDpi = *yDpi = 96;
    auto u32 = [&](qsizetype at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24)
               | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16)
               | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) | static_cast<uint8_t>(d[at + 3]);
    };
    auto u16 = [&](qsizetype at) {
        return static_cast<uint32_t>((static_cast<uint8_t>(d[at]) << 8) | static_cast<uint8_t>(d[at + 1]));
    };
    if (d.startsWith("\x89PNG")) {
        for (qsizetype at = 8; at + 12 <= d.size();) {
            const uint32_t len = u32(at);
            const QByteArray type = d.mid(at + 4, 4);
            if (type == "pHYs" && at + 8 + 9 <= d.size()) {
                const uint32_t xd = u32(at + 8), yd = u32(at + 12);
                if (static_cast<uint8_t>(d[at + 16]) == 1) {
                    *xDpi = xd * 0.0254;
                    *yDpi = yd * 0.0254;
                }
            }
            if (type == "IDAT" || type == "IEND" || len > static_cast<uint32_t>(d.size()))
                break;
            at += 12 + static_cast<qsizetype>(len);
        }
    } else if (d.startsWith("\xFF\xD8")) {
        for (qsizetype at = 2; at + 4 <= d.size();) {
            const uint32_t marker = u16(at), len = u16(at + 2);
            if (marker == 0xFFE0 && at + 16 <= d.size() && d.mid(at + 4, 4) == "JFIF") {
                const uint8_t units = static_cast<uint8_t>(d[at + 11]);
                const uint32_t xd = u16(at + 12), yd = u16(at + 14);
                if (units == 1) {
                    *xDpi = xd;
                    *yDpi = yd;
                } else if (units == 2) {
                    *xDpi = xd * 2.54;
                    *yDpi = yd * 2.54;
                }
            }
            if ((marker & 0xFF00) != 0xFF00 || marker == 0xFFDA)
                break;
            at += 2 + len;
        }
    }
    if (*xDpi <= 0)
        *xDpi = 96;
    if (*yDpi <= 0)
        *yDpi = 96;
}

QString XmlEscape(const QString& s) { return s.toHtmlEscaped(); }

// The file format reads "_xHHHH_" in a text as an escaped character; libxlsxwriter uses
// it for control characters but leaves such a sequence typed by the user as it is, so
// its underscore is escaped here to keep the text as it was.
QByteArray TextBytes(const QString& s)
{
    if (!s.contains(u"_x"))
        return s.toUtf8();
    static const QRegularExpression escape(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString t = s;
    t.replace(escape, QStringLiteral("_x005F_\\1"));
    return t.toUtf8();
}

// Edits of parts that libxlsxwriter cannot write itself, applied to the finished package.
struct PartPatch {
    QString part;
    std::function<QByteArray(QByteArray)> edit;
};

QByteArray ReadEntry(zip_t* za, zip_uint64_t index, const QString& part)
{
    zip_stat_t st;
    zip_stat_init(&st);
    const ZipFile zf(zip_stat_index(za, index, 0, &st) == 0 ? zip_fopen_index(za, index, 0) : nullptr);
    if (!zf || !(st.valid & ZIP_STAT_SIZE))
        SaveFailed(QStringLiteral("часть %1 не читается").arg(part));
    QByteArray bytes(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const zip_int64_t r = zip_fread(zf.get(), bytes.data() + got, static_cast<zip_uint64_t>(bytes.size() - got));
        if (r <= 0)
            SaveFailed(QStringLiteral("часть %1 не читается").arg(part));
        got += r;
    }
    return bytes;
}

void ApplyPatches(const QString& file, const std::vector<PartPatch>& patches)
{
    if (patches.empty())
        return;
    // Every edit of one part is applied to it in turn, in the order they were made.
    std::vector<QString> order;
    std::map<QString, std::vector<const PartPatch*>> byPart;
    for (const PartPatch& p : patches) {
        auto& list = byPart[p.part];
        if (list.empty())
            order.push_back(p.part);
        list.push_back(&p);
    }
    int err = 0;
    ZipArchive za(zip_open(QFile::encodeName(file).constData(), 0, &err));
    if (!za)
        SaveFailed(QStringLiteral("архив не открывается для правки"));
    // The new contents stay here until the archive is written: libzip reads them then.
    std::deque<QByteArray> contents;
    for (const QString& part : order) {
        const zip_int64_t idx = zip_name_locate(za.get(), part.toUtf8().constData(), 0);
        if (idx < 0)
            continue;
        QByteArray bytes = ReadEntry(za.get(), static_cast<zip_uint64_t>(idx), part);
        for (const PartPatch* p : byPart[part])
            bytes = p->edit(std::move(bytes));
        contents.push_back(std::move(bytes));
        ZipSource src(zip_source_buffer(za.get(), contents.back().constData(),
                                        static_cast<zip_uint64_t>(contents.back().size()), 0));
        // The part goes in as a new entry of the same name, not as a replacement: libzip
        // forgets the compression level of a replaced entry whose method stays deflate and
        // compresses it at its strongest level, many times slower than the fastest.
        if (!src || zip_delete(za.get(), static_cast<zip_uint64_t>(idx)) < 0)
            SaveFailed(QStringLiteral("часть %1 не записывается").arg(part));
        const zip_int64_t added = zip_file_add(za.get(), part.toUtf8().constData(), src.get(), 0);
        if (added < 0)
            SaveFailed(QStringLiteral("часть %1 не записывается").arg(part));
        src.release(); // the archive owns it now
        zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1);
    }
    if (zip_close(za.get()) != 0)
        SaveFailed(QString::fromUtf8(zip_strerror(za.get())));
    za.release(); // closed
}

// A value libxlsxwriter cannot write as the file should hold it, put right in the sheet's
// part afterwards: error values (as constants and as formula results), truth values as
// formula results, and numbers that need all 17 significant digits.
struct CellPatch {
    int row, col;
    QByteArray type;          // the cell's new t attribute ("" for a number)
    bool keepFormula = false; // the <f> element stays
    QByteArray value;         // the new content of <v>
};

void RewriteCell(QByteArrayView cell, const CellPatch& p, QByteArray& out)
{
    QByteArrayView start = cell.first(cell.indexOf('>'));
    const qsizetype type = start.indexOf(" t=\"");
    if (type >= 0) {
        const qsizetype typeEnd = start.indexOf('"', type + 4);
        out.append(start.first(type));
        start = start.sliced(typeEnd + 1);
    }
    out.append(start);
    if (!p.type.isEmpty())
        out.append(" t=\"").append(p.type).append('"');
    out.append('>');
    if (p.keepFormula) {
        const qsizetype f = cell.indexOf("<f");
        const qsizetype fEnd = cell.indexOf("</f>", f);
        if (f >= 0 && fEnd > f)
            out.append(cell.sliced(f, fEnd + 4 - f));
    }
    out.append("<v>").append(p.value).append("</v></c>");
}

// One pass over the sheet's part; the patches come in the order the cells were written.
QByteArray PatchCells(const QByteArray& xml, const std::vector<CellPatch>& patches)
{
    QByteArray out;
    out.reserve(xml.size() + static_cast<qsizetype>(patches.size()) * 8);
    qsizetype pos = 0;
    char key[32];
    for (const CellPatch& p : patches) {
        char letters[4];
        int n = 0;
        for (int c = p.col; c > 0; c = (c - 1) / 26)
            letters[n++] = static_cast<char>('A' + (c - 1) % 26);
        int k = std::snprintf(key, sizeof key, "<c r=\"");
        while (n > 0)
            key[k++] = letters[--n];
        k += std::snprintf(key + k, sizeof key - k, "%d\"", p.row);
        const qsizetype at = xml.indexOf(QByteArrayView(key, k), pos);
        const qsizetype end = at < 0 ? -1 : xml.indexOf("</c>", at);
        if (end < 0)
            SaveFailed(
                QStringLiteral("ячейка %1 не найдена в записанном листе").arg(QString::fromLatin1(key + 6, k - 7)));
        out.append(xml.constData() + pos, at - pos);
        RewriteCell(QByteArrayView(xml.constData() + at, end + 4 - at), p, out);
        pos = end + 4;
    }
    out.append(xml.constData() + pos, xml.size() - pos);
    return out;
}

// libxlsxwriter prints numbers with 16 significant digits; the few values that need 17
// to come back unchanged get their shortest exact form written in afterwards.
bool NeedsExactDigits(double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0)
        return false;
    char buf[32];
    const auto printed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16);
    double back = 0;
    std::from_chars(buf, printed.ptr, back);
    return back != v;
}

QByteArray ExactDigits(double v) { return QByteArray::number(v, 'g', QLocale::FloatingPointShortest); }

QString QuotedSheet(const QString& name)
{
    QString n = name;
    n.replace(u'\'', QStringLiteral("''"));
    return u'\'' + n + u'\'';
}

struct SheetWriter {
    lxw_workbook* wb;
    lxw_worksheet* ws;
    Worksheet& sheet;
    FormatCache& formats;
    std::vector<QByteArray>& keep; // strings libxlsxwriter may refer to until the file is closed
    int sheetNumber;               // 1-based, as libxlsxwriter names sheet parts
    int* drawingNumber;
    std::vector<PartPatch>& patches;
    std::vector<CellPatch> cellPatches;

    void Columns()
    {
        const auto& cols = sheet.StoredColumns();
        const int stored = static_cast<int>(cols.size());
        auto styleOf = [&](int c) { return c <= stored ? cols[c - 1].style : sheet.TailColumn().style; };
        auto hiddenOf = [&](int c) { return c <= stored ? cols[c - 1].hidden : sheet.TailColumn().hidden; };
        auto write = [&](int c1, int c2, double w, uint32_t st, bool hidden) {
            if (w == kDefaultColumnWidth && st == kInheritStyle && !hidden)
                return;
            lxw_row_col_options opt{};
            opt.hidden = hidden ? 1 : 0;
            Check(
                worksheet_set_column_opt(ws, c1 - 1, c2 - 1, w, st == kInheritStyle ? nullptr : formats.Cell(st), &opt),
                QStringLiteral("ширина столбца"));
        };
        int c = 1;
        while (c <= stored) {
            const double w = sheet.ColumnWidth(c);
            const uint32_t st = styleOf(c);
            const bool hidden = hiddenOf(c);
            int end = c;
            while (end + 1 <= stored && sheet.ColumnWidth(end + 1) == w && styleOf(end + 1) == st
                   && hiddenOf(end + 1) == hidden)
                ++end;
            write(c, end, w, st, hidden);
            c = end + 1;
        }
        if (stored < kMaxCols)
            write(stored + 1, kMaxCols, sheet.ColumnWidth(stored + 1), sheet.TailColumn().style,
                  sheet.TailColumn().hidden);
    }

    void Merges()
    {
        for (const Area& m : sheet.Merges())
            Check(worksheet_merge_range(ws, m.r1 - 1, m.c1 - 1, m.r2 - 1, m.c2 - 1, "", nullptr),
                  QStringLiteral("объединение ячеек"));
    }

    void Hyperlinks()
    {
        for (const HyperlinkData& h : sheet.HyperlinkList()) {
            QString url;
            if (!h.address.isEmpty()) {
                const bool scheme = h.address.contains(QStringLiteral("://")) || h.address.startsWith(u"mailto:");
                url = (scheme ? QString() : QStringLiteral("external:")) + h.address;
                if (!h.subAddress.isEmpty())
                    url += u'#' + h.subAddress;
            } else if (!h.subAddress.isEmpty()) {
                url = QStringLiteral("internal:") + h.subAddress;
            } else {
                continue;
            }
            keep.push_back(url.toUtf8());
            const QByteArray& u = keep.back();
            QByteArray tip = h.screenTip.toUtf8();
            const uint32_t st = sheet.EffectiveStyleId(h.anchor.r1, h.anchor.c1);
            // A link the format cannot hold (too long) is left out rather than failing
            // the whole save.
            worksheet_write_url_opt(ws, h.anchor.r1 - 1, h.anchor.c1 - 1, u.constData(), formats.Cell(st), nullptr,
                                    h.screenTip.isEmpty() ? nullptr : tip.constData());
        }
    }

    void Rows()
    {
        const double defHeight = sheet.DefaultRowHeight();
        if (defHeight != kDefaultRowHeight)
            worksheet_set_default_row(ws, defHeight, LXW_FALSE);
        const int rows = sheet.StoredRowCount();
        for (int r = 1; r <= rows; ++r) {
            const RowData* rd = sheet.RowAt(r);
            if (!rd)
                continue;
            double height = rd->height >= 0 ? rd->height : defHeight;
            // libxlsxwriter leaves out a height equal to its own default (15 pt), which on a
            // sheet with another default would load back as that default. A height off by
            // far less than the file's precision is written instead; the reader rounds it.
            if (height == kDefaultRowHeight && defHeight != kDefaultRowHeight)
                height += 1e-9;
            if (rd->height >= 0 || rd->style != kInheritStyle || rd->hidden) {
                lxw_row_col_options opt{};
                opt.hidden = rd->hidden ? 1 : 0;
                Check(worksheet_set_row_opt(ws, r - 1, height,
                                            rd->style == kInheritStyle ? nullptr : formats.Cell(rd->style), &opt),
                      QStringLiteral("высота строки"));
            }
            const int n = static_cast<int>(rd->cells.size());
            for (int c = 1; c <= n; ++c)
                WriteCell(r, c, rd->cells[c - 1]);
        }
    }

    void WriteCell(int r, int c, const Cell& cell)
    {
        const lxw_row_t row = r - 1;
        const lxw_col_t col = c - 1;
        const uint32_t st = cell.style != kInheritStyle ? cell.style : sheet.EffectiveStyleId(r, c);
        lxw_format* f = formats.Cell(st);
        if (cell.formula) {
            const QByteArray text = cell.formula->ToA1(sheet).toUtf8();
            const CellValue v = sheet.EvaluatedValue(r, c);
            const bool error = v.kind == CellValue::Error && xlsxfmt::IsErrorCode(v.text);
            if (v.kind == CellValue::Text || v.kind == CellValue::Error)
                Check(worksheet_write_formula_str(ws, row, col, text.constData(), f, TextBytes(v.text).constData()),
                      QStringLiteral("формула"));
            else
                Check(worksheet_write_formula_num(ws, row, col, text.constData(), f, v.number),
                      QStringLiteral("формула"));
            if (error)
                cellPatches.push_back({r, c, "e", true, v.text.toLatin1()});
            else if (v.kind == CellValue::Bool)
                cellPatches.push_back({r, c, "b", true, v.number != 0 ? "1" : "0"});
            else if (v.kind == CellValue::Number && NeedsExactDigits(v.number))
                cellPatches.push_back({r, c, {}, true, ExactDigits(v.number)});
            return;
        }
        switch (cell.kind) {
        case CellValue::Number:
            Check(worksheet_write_number(ws, row, col, cell.number, f), QStringLiteral("число"));
            if (NeedsExactDigits(cell.number))
                cellPatches.push_back({r, c, {}, false, ExactDigits(cell.number)});
            return;
        case CellValue::Bool:
            Check(worksheet_write_boolean(ws, row, col, cell.number != 0, f), QStringLiteral("логическое значение"));
            return;
        case CellValue::Error:
            if (xlsxfmt::IsErrorCode(cell.text)) {
                // Written as a number first (libxlsxwriter has no error cells), then made one.
                Check(worksheet_write_number(ws, row, col, 0, f), QStringLiteral("значение ошибки"));
                cellPatches.push_back({r, c, "e", false, cell.text.toLatin1()});
                return;
            }
            [[fallthrough]];
        case CellValue::Text:
            if (cell.runs && !cell.runs->empty() && WriteRich(row, col, cell, st, f))
                return;
            Check(worksheet_write_string(ws, row, col, TextBytes(cell.text).constData(), f), QStringLiteral("текст"));
            return;
        case CellValue::Empty:
            if (cell.style != kInheritStyle)
                worksheet_write_blank(ws, row, col, f ? f : formats.ExplicitDefault());
            return;
        }
    }

    // After the cells: the values put right in the written part.
    void CellPatches()
    {
        if (cellPatches.empty())
            return;
        patches.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNumber),
                           [list = std::move(cellPatches)](QByteArray xml) { return PatchCells(xml, list); }});
        cellPatches.clear();
    }

    bool WriteRich(lxw_row_t row, lxw_col_t col, const Cell& cell, uint32_t st, lxw_format* f)
    {
        std::vector<CharRun> runs = *cell.runs;
        std::sort(runs.begin(), runs.end(), [](const CharRun& a, const CharRun& b) { return a.start < b.start; });
        const int len = static_cast<int>(cell.text.size());
        std::vector<QByteArray> texts;
        std::vector<lxw_format*> fmts;
        int pos = 1;
        auto piece = [&](int from, int to, lxw_format* pf) { // [from, to) 1-based
            if (to > from) {
                texts.push_back(TextBytes(cell.text.mid(from - 1, to - from)));
                fmts.push_back(pf);
            }
        };
        for (const CharRun& run : runs) {
            const int s = std::max(run.start, pos);
            const int e = std::min(run.start + run.length, len + 1);
            if (e <= s)
                continue;
            piece(pos, s, formats.Run(st, false, false));
            piece(s, e, formats.Run(st, run.subscript, run.superscript));
            pos = e;
        }
        piece(pos, len + 1, formats.Run(st, false, false));
        if (texts.size() < 2)
            return false;
        std::vector<lxw_rich_string_tuple> tuples(texts.size());
        std::vector<lxw_rich_string_tuple*> list;
        for (size_t i = 0; i < texts.size(); ++i) {
            tuples[i].format = fmts[i];
            tuples[i].string = texts[i].data();
            list.push_back(&tuples[i]);
        }
        list.push_back(nullptr);
        return worksheet_write_rich_string(ws, row, col, list.data(), f) == LXW_NO_ERROR;
    }

    void Pictures()
    {
        const auto& pics = sheet.PictureList();
        if (pics.empty())
            return;
        for (const PictureData& p : pics) {
            int pw = p.pixelWidth, ph = p.pixelHeight;
            if (pw <= 0 || ph <= 0) {
                QBuffer buf;
                buf.setData(p.data);
                buf.open(QIODevice::ReadOnly);
                QImageReader reader(&buf);
                const QSize size = reader.size();
                pw = size.width();
                ph = size.height();
            }
            if (pw <= 0 || ph <= 0)
                SaveFailed(QStringLiteral("рисунок \"%1\" не читается").arg(p.name));
            double xDpi = 96, yDpi = 96;
            ImageDpi(p.data, &xDpi, &yDpi);
            lxw_image_options opt{};
            opt.x_offset = static_cast<int32_t>(std::lround(p.dx * 96.0 / 72.0));
            opt.y_offset = static_cast<int32_t>(std::lround(p.dy * 96.0 / 72.0));
            opt.x_scale = (p.width * 96.0 / 72.0) / (pw * 96.0 / xDpi);
            opt.y_scale = (p.height * 96.0 / 72.0) / (ph * 96.0 / yDpi);
            keep.push_back(p.name.toUtf8());
            opt.description = keep.back().data();
            Check(worksheet_insert_image_buffer_opt(ws, p.row - 1, p.col - 1,
                                                    reinterpret_cast<const unsigned char*>(p.data.constData()),
                                                    static_cast<size_t>(p.data.size()), &opt),
                  QStringLiteral("рисунок \"%1\"").arg(p.name));
        }
        // libxlsxwriter names pictures "Picture N"; the names the program gave them are
        // put in afterwards (they are how the program finds a picture again).
        ++*drawingNumber;
        QStringList names;
        for (const PictureData& p : pics)
            names << p.name;
        patches.push_back({QStringLiteral("xl/drawings/drawing%1.xml").arg(*drawingNumber), [names](QByteArray xml) {
                               for (int i = 0; i < names.size(); ++i) {
                                   const QByteArray from = QStringLiteral("name=\"Picture %1\"").arg(i + 1).toUtf8();
                                   const QByteArray to =
                                       QStringLiteral("name=\"%1\"").arg(XmlEscape(names[i])).toUtf8();
                                   const qsizetype at = xml.indexOf(from);
                                   if (at >= 0)
                                       xml.replace(at, from.size(), to);
                               }
                               return xml;
                           }});
    }

    void PageSetup()
    {
        const PageSetupData& ps = sheet.PageSetupInfo();
        worksheet_set_margins(ws, ps.leftMargin / 72.0, ps.rightMargin / 72.0, ps.topMargin / 72.0,
                              ps.bottomMargin / 72.0);
        ws->margin_header = ps.headerMargin / 72.0;
        ws->margin_footer = ps.footerMargin / 72.0;
        if (ps.centerHorizontally)
            worksheet_center_horizontally(ws);
        if (ps.centerVertically)
            worksheet_center_vertically(ws);
        if (ps.orientation == xl::xlLandscape)
            worksheet_set_landscape(ws);
        else
            worksheet_set_portrait(ws);
        worksheet_set_paper(ws, static_cast<uint8_t>(std::clamp(ps.paperSize, 0, 255)));
        if (ps.zoom > 0)
            worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(ps.zoom, 10, 400)));
        else
            worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::max(0, ps.fitToPagesWide)),
                                   static_cast<uint16_t>(std::max(0, ps.fitToPagesTall)));
        if (ps.printArea.size() == 1) {
            const Area& a = ps.printArea.front();
            Check(worksheet_print_area(ws, a.r1 - 1, a.c1 - 1, a.r2 - 1, a.c2 - 1), QStringLiteral("область печати"));
        } else if (ps.printArea.size() > 1) {
            QStringList parts;
            for (const Area& a : ps.printArea)
                parts << QuotedSheet(sheet.Name()) + u'!' + AreaAddressA1(a);
            const QByteArray name = (QuotedSheet(sheet.Name()) + QStringLiteral("!_xlnm.Print_Area")).toUtf8();
            const QByteArray formula = (u'=' + parts.join(u',')).toUtf8();
            Check(workbook_define_name(wb, name.constData(), formula.constData()), QStringLiteral("область печати"));
        }
        const auto& breaks = sheet.ManualBreaks();
        if (!breaks.empty()) {
            std::vector<lxw_row_t> rows;
            for (int b : breaks)
                if (b > 1 && rows.size() < 1023)
                    rows.push_back(static_cast<lxw_row_t>(b - 1));
            rows.push_back(0);
            Check(worksheet_set_h_pagebreaks(ws, rows.data()), QStringLiteral("разрывы страниц"));
        }
    }

    void View(bool active)
    {
        const SheetViewData& v = sheet.View();
        const bool frozen = v.frozenRows > 0 || v.frozenCols > 0;
        if (frozen)
            worksheet_freeze_panes_opt(ws, v.frozenRows, v.frozenCols, std::max(v.scrollRow - 1, v.frozenRows),
                                       std::max(v.scrollColumn - 1, v.frozenCols), 0);
        if (!v.displayZeros)
            worksheet_hide_zero(ws);
        if (!v.displayGridlines)
            worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        if (v.zoom != 100)
            worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(v.zoom, 10, 400)));
        if (!v.selection.empty()) {
            const Area& s = v.selection.front();
            if (!(s == Area{}))
                worksheet_set_selection(ws, s.r1 - 1, s.c1 - 1, s.r2 - 1, s.c2 - 1);
        }
        if (v.view == xl::xlPageLayoutView)
            worksheet_set_page_view(ws);
        if (active)
            worksheet_activate(ws);
        // What libxlsxwriter does not write: page-break preview, the zoom of the page
        // layout view, hidden row and column headings and the scroll position of a sheet
        // without frozen panes.
        QByteArray extra;
        if (!v.displayHeadings)
            extra += " showRowColHeaders=\"0\"";
        if (v.view == xl::xlPageBreakPreview)
            extra += " view=\"pageBreakPreview\"";
        if (v.view == xl::xlPageLayoutView && v.zoom != 100)
            extra += " zoomScale=\"" + QByteArray::number(std::clamp(v.zoom, 10, 400)) + '"';
        if (!frozen && (v.scrollRow > 1 || v.scrollColumn > 1))
            extra += " topLeftCell=\""
                     + (ColumnLetters(std::max(1, v.scrollColumn)) + QString::number(std::max(1, v.scrollRow))).toUtf8()
                     + '"';
        if (!extra.isEmpty())
            patches.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNumber), [extra](QByteArray xml) {
                                   const qsizetype at = xml.indexOf("<sheetView ");
                                   if (at >= 0)
                                       xml.insert(at + 10, extra);
                                   return xml;
                               }});
    }
};

} // namespace

namespace {

// The written file's bytes on the disk before it takes the old file's place.
void FlushToDisk(const QByteArray& path, bool directory)
{
    const int fd = ::open(path.constData(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        // A folder that cannot be flushed (some file systems refuse) is no fault of the file.
        if (directory)
            return;
        SaveFailed(QStringLiteral("файл не записывается на диск: %1").arg(QString::fromLocal8Bit(std::strerror(e))));
    }
    ::close(fd);
}

} // namespace

void XlsxWriter::Save(Workbook& book, const QString& path)
{
    const QFileInfo target(path);
    IgnoreFileSizeSignal();
    RemoveStaleStagingFiles(target.absolutePath());
    QTemporaryFile tmp(StagingFileTemplate(target.absolutePath(), QStringLiteral(".xlsx")));
    if (!tmp.open())
        SaveFailed(
            QStringLiteral("нельзя создать файл в папке \"%1\"").arg(QDir::toNativeSeparators(target.absolutePath())));
    const QString tmpName = tmp.fileName();
    tmp.close();
    // A temporary file is private to its owner; the saved workbook gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(QFile::encodeName(tmpName).constData(), 0666 & ~mask);

    const QByteArray tmpPath = QFile::encodeName(tmpName);
    // libxlsxwriter stages the parts in temporary files and does not report a failed
    // write to them; staging them beside the target at least keeps them off a small
    // system temporary folder. Whatever happens there, the check below catches it.
    QByteArray stageDir = QFile::encodeName(target.absolutePath());
    lxw_workbook_options opt{};
    opt.tmpdir = stageDir.data();
    lxw_workbook* wb = workbook_new_opt(tmpPath.constData(), &opt);
    if (!wb)
        SaveFailed(QStringLiteral("нет памяти"));
    workbook_unset_default_url_format(wb);
    std::vector<QByteArray> keep;
    keep.reserve(1024);
    std::vector<PartPatch> patches;
    try {
        FormatCache formats(wb, book.Styles());
        const WorksheetPtr active = book.ActiveSheet();
        int drawingNumber = 0;
        int number = 0;
        for (const WorksheetPtr& sheet : book.SheetList()) {
            ++number;
            const QByteArray name = sheet->Name().toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
            if (!ws)
                SaveFailed(QStringLiteral("лист \"%1\" не добавляется").arg(sheet->Name()));
            SheetWriter w{wb, ws, *sheet, formats, keep, number, &drawingNumber, patches, {}};
            w.Columns();
            w.Merges();
            w.Hyperlinks();
            w.Rows();
            w.CellPatches();
            w.Pictures();
            w.PageSetup();
            w.View(sheet == active);
        }
    } catch (...) {
        workbook_close(wb);
        throw;
    }
    if (book.StandardFontSize() != 11) {
        // libxlsxwriter always declares Calibri 11 as the standard font (the first font).
        const QByteArray size = QByteArray::number(book.StandardFontSize(), 'g', 6);
        patches.push_back({QStringLiteral("xl/styles.xml"), [size](QByteArray xml) {
                               const QByteArray from = "<sz val=\"11\"/>";
                               const qsizetype at = xml.indexOf(from);
                               if (at >= 0)
                                   xml.replace(at, from.size(), "<sz val=\"" + size + "\"/>");
                               return xml;
                           }});
    }
    if (book.Date1904())
        patches.push_back({QStringLiteral("xl/workbook.xml"), [](QByteArray xml) {
                               const qsizetype at = xml.indexOf("<workbookPr");
                               if (at >= 0)
                                   xml.insert(at + 11, " date1904=\"1\"");
                               return xml;
                           }});
    Check(workbook_close(wb), QStringLiteral("файл \"%1\"").arg(path));
    ApplyPatches(tmpName, patches);
    // The old file is replaced only by a whole package: every part inflates with its
    // checksum and ends where its XML does, and the bytes are on the disk.
    try {
        XlsxLimits unbounded;
        unbounded.maxEntrySize = unbounded.maxTotalSize = std::numeric_limits<qint64>::max() / 4;
        unbounded.maxRatio = std::numeric_limits<double>::max();
        XlsxPackage::OpenFile(tmpName, unbounded).CheckWhole();
    } catch (const SheetError& e) {
        SaveFailed(QStringLiteral("записанный файл неполон, прежний файл оставлен как был (%1)").arg(e.Description()));
    }
    FlushToDisk(tmpPath, false);
    if (std::rename(tmpPath.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        SaveFailed(
            QStringLiteral("файл \"%1\" не записывается: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    tmp.setAutoRemove(false);
    FlushToDisk(QFile::encodeName(target.absolutePath()), true);
}

} // namespace zk
