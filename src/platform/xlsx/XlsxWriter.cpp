/*
 * Writes a workbook, or just one of its sheets, to an .xlsx package. libxlsxwriter builds
 * everything except the cells and shared strings; those come from SheetDataXml and a
 * SharedStringTable. Write stages a replacement file and opens a libxlsxwriter workbook inside a
 * staging folder. For each sheet, a SheetWriter sets columns, links, row heights, pictures, page
 * set-up and view, and collects text patches. Each sheet's SheetDataXml is prepared while
 * FormatCache assigns the format numbers. After workbook_close, RewriteParts splices in the cells
 * and applies the patches. The package is then checked whole before it replaces the file. The
 * FormatCache, the `keep` strings and the SheetDataXml objects must outlive the calls that use
 * them.
 */
#include "platform/xlsx/XlsxWriter.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryFile>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>

#include "platform/desktop/FileReplacement.h"
#include "platform/desktop/StagingFiles.h"
#include "platform/desktop/StagingFolder.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "platform/xlsx/LxwFormats.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/xlsx/SheetDataXml.h"
#include "platform/xlsx/XlsxPackage.h"
#include "platform/xlsx/XlsxPartRewrite.h"
#include "platform/xlsx/XlsxText.h"

namespace zk {

using xlsxsave::MadePart;
using xlsxsave::PartPatch;
using xlsxsave::PartPieces;
using xlsxsave::RewriteParts;
using xlsxsave::SaveFailed;

namespace {

// Row height in points that needs no call. RowHeights declares a default row only when the sheet's
// own default differs from this.
constexpr double kDefaultRowHeight = 15.0;
// Column width that needs no call. Columns skips a run that has this width, inherits its style and
// is visible.
constexpr double kDefaultColumnWidth = 8.43;
// One point is 12700 EMU, the drawing part's unit. For example, a 10-point offset is written as
// 127000.
constexpr double kEmuPerPoint = 12700.0;
// Excel's limit on a sheet name. FileSheetNames keeps 31 minus the suffix length, so " (2)" leaves
// 27 characters of the cleaned name.
constexpr int kMaxSheetNameLength = 31;

// Returns quietly on LXW_NO_ERROR. Any other code goes to SaveFailed, with the step's own words
// followed by libxlsxwriter's text for the code.
void Check(lxw_error e, const QString& what)
{
    if (e != LXW_NO_ERROR)
        SaveFailed(QStringLiteral("%1 (%2)").arg(what, QString::fromUtf8(lxw_strerror(e))));
}

// libxlsxwriter reads 0 as "no colour": black has its own value.
lxw_color_t LxwColor(int rgb)
{
    // Callers pass only values that ToRgb returned as 0 or more, so a negative value never reaches
    // here. Any value other than 0 passes unchanged.
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : static_cast<lxw_color_t>(rgb);
}

// One libxlsxwriter format per style record in use.
class FormatCache {
public:
    // Keeps a reference to the style table, so the table must outlive the cache.
    FormatCache(lxw_workbook* wb, const StyleTable& styles) : m_wb(wb), m_styles(styles) {}

    // nullptr for the workbook's default format.
    lxw_format* Cell(uint32_t id)
    {
        // Grows the table so that `id` indexes it. New slots are null, meaning "not made yet".
        if (id >= m_cells.size())
            m_cells.resize(id + 1, nullptr);
        // A style equal to Style{} stays null, so its cells use libxlsxwriter's default format.
        // Any other style is made on first use and then reused, because each workbook_add_format
        // call adds another format record.
        if (!m_cells[id] && !(m_styles.Get(id) == Style{}))
            m_cells[id] = Make(m_styles.Get(id));
        return m_cells[id];
    }

private:
    lxw_format* Make(const Style& s)
    {
        lxw_format* f = workbook_add_format(m_wb);
        // Only what differs from libxlsxwriter's defaults (Calibri, size 11, General) is set, so a
        // style that matches them adds nothing but an empty record.
        if (s.fontName != u"Calibri")
            format_set_font_name(f, Field(s.fontName).constData());
        if (s.fontSize != 11)
            format_set_font_size(f, s.fontSize);
        if (s.bold)
            format_set_bold(f);
        if (s.italic)
            format_set_italic(f);
        // Underline styles other than single and double are left unset.
        if (s.underline == xl::xlUnderlineStyleSingle)
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        else if (s.underline == xl::xlUnderlineStyleDouble)
            format_set_underline(f, LXW_UNDERLINE_DOUBLE);
        // When both flags are set, subscript wins.
        if (s.subscript)
            format_set_font_script(f, LXW_FONT_SUBSCRIPT);
        else if (s.superscript)
            format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
        // A negative ToRgb means no explicit colour, so libxlsxwriter's default applies.
        if (const int rgb = s.fontColor.ToRgb(); rgb >= 0)
            format_set_font_color(f, LxwColor(rgb));
        // Horizontal and vertical alignment both go through format_set_align. LXW_ALIGN_NONE from
        // the mapping leaves that direction unset.
        if (const uint8_t h = lxw::Horizontal(s.horizontal); h != LXW_ALIGN_NONE)
            format_set_align(f, h);
        if (const uint8_t v = lxw::Vertical(s.vertical); v != LXW_ALIGN_NONE)
            format_set_align(f, v);
        if (s.wrapText)
            format_set_text_wrap(f);
        if (s.shrinkToFit)
            format_set_shrink(f);
        // Clamped to -90..90; for example, 120 becomes 90.
        if (s.orientation != 0)
            format_set_rotation(f, static_cast<int16_t>(std::clamp(s.orientation, -90, 90)));
        // Capped at 250; for example, an indent of 300 is written as 250.
        if (s.indentLevel > 0)
            format_set_indent(f, static_cast<uint8_t>(std::min(s.indentLevel, 250)));
        // libxlsxwriter's values: 1 for left-to-right, 2 for right-to-left. Any other reading
        // order is left as context.
        if (s.readingOrder == xl::xlLTR)
            format_set_reading_order(f, 1);
        else if (s.readingOrder == xl::xlRTL)
            format_set_reading_order(f, 2);
        // An empty number format is treated like General and left at the default.
        if (s.numberFormat != u"General" && !s.numberFormat.isEmpty())
            format_set_num_format(f, Field(s.numberFormat).constData());
        // A fill colour becomes a solid pattern with that colour as its background.
        if (const int rgb = s.fill.ToRgb(); rgb >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, LxwColor(rgb));
        }
        using SetStyle = void (*)(lxw_format*, uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        // Both tables are indexed by edge in the order left, top, bottom, right, which is the
        // order the loop reads s.borders in.
        static const SetStyle setStyle[4] = {format_set_left, format_set_top, format_set_bottom, format_set_right};
        static const SetColor setColor[4] = {format_set_left_color, format_set_top_color, format_set_bottom_color,
                                             format_set_right_color};
        for (int e = 0; e < 4; ++e) {
            const BorderLine& b = s.borders[e];
            // An edge with no line gets nothing. A line's colour is set only when ToRgb gives one.
            if (b.IsNone())
                continue;
            setStyle[e](f, lxw::Border(b));
            if (const int rgb = b.color.ToRgb(); rgb >= 0)
                setColor[e](f, LxwColor(rgb));
        }
        return f;
    }

    // libxlsxwriter keeps a font name or a number format in a field of 127 bytes and cuts
    // a longer one short (inside a character, or inside an escape). A longer one goes in
    // as a stand-in, which the styles part's patch replaces with the text.
    QByteArray Field(const QString& text)
    {
        // Escaped first, so the length check counts the bytes libxlsxwriter will store, escapes
        // included.
        QByteArray escaped = xlsxtext::Escaped(text);
        if (escaped.size() < LXW_FORMAT_FIELD_LEN)
            return escaped;
        const auto it = m_standIns.constFind(text);
        if (it != m_standIns.cend())
            return it.value();
        const QByteArray standIn = "zk-long-text-" + QByteArray::number(m_standIns.size() + 1);
        m_standIns.insert(text, standIn);
        return standIn;
    }

public:
    // The styles part with the long texts in place of their stand-ins.
    std::function<QByteArray(QByteArray)> LongTextPatch() const
    {
        std::vector<std::pair<QByteArray, QByteArray>> pairs;
        for (auto it = m_standIns.cbegin(); it != m_standIns.cend(); ++it) {
            QByteArray attr = "=\"";
            // The real text bypasses libxlsxwriter, so it is escaped here with the attribute's
            // markup characters as references.
            xlsxtext::AppendEscaped(attr, it.key(), xlsxtext::Markup::Attribute);
            pairs.push_back({"=\"" + it.value() + '"', attr + '"'});
        }
        // The pairs are captured by value because Write applies the patch after workbook_close,
        // when the cache (declared inside Write's try block) is gone.
        return [pairs](QByteArray xml) {
            for (const auto& [standIn, text] : pairs)
                xml.replace(standIn, text);
            return xml;
        };
    }
    // Write adds the styles patch only when this is true.
    bool HasLongTexts() const { return !m_standIns.isEmpty(); }

private:
    // Passed to workbook_add_format. Every format made here belongs to that workbook.
    lxw_workbook* m_wb;
    const StyleTable& m_styles;
    // Indexed by style id. Null means a default style or a style not yet asked for.
    std::vector<lxw_format*> m_cells;
    QHash<QString, QByteArray> m_standIns;
};

// Resolution of a picture as libxlsxwriter reads it from the file (it scales by 96/dpi).
void ImageDpi(const QByteArray& d, double* xDpi, double* yDpi)
{
    *xDpi = *yDpi = 96;
    // Reads a big-endian 32-bit value. The callers check that the bytes exist before calling it.
    auto u32 = [&](qsizetype at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24)
               | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16)
               | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) | static_cast<uint8_t>(d[at + 3]);
    };
    auto u16 = [&](qsizetype at) {
        return static_cast<uint32_t>((static_cast<uint8_t>(d[at]) << 8) | static_cast<uint8_t>(d[at + 1]));
    };
    // PNG chunks start after the 8-byte signature. Each chunk is a length (4), a type (4), the
    // data and a CRC (4).
    if (d.startsWith("\x89PNG")) {
        for (qsizetype at = 8; at + 12 <= d.size();) {
            const uint32_t len = u32(at);
            const QByteArray type = d.mid(at + 4, 4);
            // pHYs data is X and Y pixels per unit followed by a unit byte. Unit 1 is the metre,
            // so 3780 × 0.0254 gives about 96 dpi.
            if (type == "pHYs" && at + 8 + 9 <= d.size()) {
                const uint32_t xd = u32(at + 8), yd = u32(at + 12);
                if (static_cast<uint8_t>(d[at + 16]) == 1) {
                    *xDpi = xd * 0.0254;
                    *yDpi = yd * 0.0254;
                }
            }
            // The scan stops at the image data, at the end chunk, or at a length longer than the
            // whole file.
            if (type == "IDAT" || type == "IEND" || len > static_cast<uint32_t>(d.size()))
                break;
            // Skips the length, type and CRC fields plus the data.
            at += 12 + static_cast<qsizetype>(len);
        }
    } else if (d.startsWith("\xFF\xD8")) {
        // JPEG segments are a 2-byte marker and a 2-byte length that counts itself, so the next
        // marker is at at + 2 + len.
        for (qsizetype at = 2; at + 4 <= d.size();) {
            const uint32_t marker = u16(at), len = u16(at + 2);
            // JFIF APP0: the density unit is at offset 11 and the X and Y densities are at 12 and
            // 14.
            if (marker == 0xFFE0 && at + 16 <= d.size() && d.mid(at + 4, 4) == "JFIF") {
                const uint8_t units = static_cast<uint8_t>(d[at + 11]);
                const uint32_t xd = u16(at + 12), yd = u16(at + 14);
                // Unit 1 is dots per inch. Unit 2 is dots per centimetre: 38 × 2.54 gives 96.52.
                // Unit 0 keeps 96.
                if (units == 1) {
                    *xDpi = xd;
                    *yDpi = yd;
                } else if (units == 2) {
                    *xDpi = xd * 2.54;
                    *yDpi = yd * 2.54;
                }
            }
            // Stops at a byte pair that is not a marker, or at the start of scan, after which the
            // data is no longer segments.
            if ((marker & 0xFF00) != 0xFF00 || marker == 0xFFDA)
                break;
            at += 2 + len;
        }
    }
    // A zero density falls back to 96, so the picture's scale never divides by zero.
    if (*xDpi <= 0)
        *xDpi = 96;
    if (*yDpi <= 0)
        *yDpi = 96;
}

// What each part the save made must hold (names as the package lists them, lower-case).
XlsxPackage::PartPromise PromiseOf(const QString& part, qint64 sheets, const std::deque<SheetDataXml>& cells,
                                   const SharedStringTable& strings)
{
    // Each part name the save produces maps to its root element and the counts of child elements
    // it must hold. An unknown part gets an empty promise.
    static const QString kSheet = QStringLiteral("xl/worksheets/sheet");
    if (part == u"[content_types].xml")
        return {"Types", {}};
    if (part.endsWith(QStringLiteral(".rels")))
        return {"Relationships", {}};
    if (part == u"xl/workbook.xml")
        return {"workbook", {{"sheet", sheets}}};
    if (part == u"xl/styles.xml")
        return {"styleSheet", {}};
    // Holds one si element per unique string the sheets handed to the table.
    if (part == u"xl/sharedstrings.xml")
        return {"sst", {{"si", strings.UniqueCount()}}};
    // "xl/worksheets/sheet3.xml" parses to 3 and checks cells[2]. The cells hold only the written
    // sheets, in the same order libxlsxwriter numbers its parts. An unparsable or out-of-range
    // number falls through to the empty promise.
    if (part.startsWith(kSheet) && part.endsWith(QStringLiteral(".xml"))) {
        bool ok = false;
        const qsizetype number = QStringView(part).sliced(kSheet.size()).chopped(4).toInt(&ok);
        if (ok && number >= 1 && number <= static_cast<qsizetype>(cells.size()))
            return {"worksheet", {{"sheetData", 1}, {"mergeCell", cells[number - 1].MergeCount()}}};
    }
    if (part.startsWith(QStringLiteral("xl/drawings/")))
        return {"xdr:wsDr", {}};
    return {};
}

// The sheet's part with SheetDataXml's cells and merged areas in place of libxlsxwriter's
// (which has none but a placeholder) and the range they cover.
PartPieces SheetPart(QByteArray written, SheetDataXml& data)
{
    // libxlsxwriter's sheetData holds nothing of ours, so all of it is cut out and replaced.
    const qsizetype start = written.indexOf("<sheetData");
    if (start < 0)
        SaveFailed(QStringLiteral("в записанном листе нет данных"));
    // Handles both forms. For "<sheetData/>", the "/>" lies just before the first '>', so `end` is
    // open - 1 and 2 is added. Otherwise the closing tag is found and its 12 characters are
    // skipped.
    qsizetype end = written.indexOf("/>", start);
    const qsizetype open = written.indexOf('>', start);
    if (end != open - 1) { // <sheetData>...</sheetData>
        end = written.indexOf("</sheetData>", start);
        if (end < 0)
            SaveFailed(QStringLiteral("в записанном листе нет данных"));
        end += 12;
    } else {
        end += 2;
    }
    PartPieces p;
    // Everything before sheetData stays as the head and everything after it as the tail. Only the
    // dimension's range in the head is changed.
    p.head = written.left(start);
    p.tail = written.mid(end);
    const QByteArray dim = "<dimension ref=\"";
    // The ref value is replaced with SheetDataXml's range. A head without a dimension element is
    // left unchanged.
    if (const qsizetype at = p.head.indexOf(dim); at >= 0) {
        const qsizetype close = p.head.indexOf('"', at + dim.size());
        if (close > at)
            p.head.replace(at + dim.size(), close - at - dim.size(), data.Dimension());
    }
    // Captures `data` by reference, so the SheetDataXml must live until RewriteParts streams the
    // part. Write keeps them in a deque for that reason.
    p.body = [&data](QByteArray& out) { return data.Next(out); };
    return p;
}

// The sheets' names as the file holds them. A name is the format's plain string, where
// Excel allows no control character: each character XML or Excel's names cannot hold
// becomes "_", and a name that then equals another sheet's gets a number, as Excel numbers
// copies of a sheet.
std::vector<QString> FileSheetNames(const Workbook& book)
{
    std::vector<QString> names;
    for (const WorksheetPtr& sheet : book.SheetList()) {
        // Only a name changed by cleaning is checked for a clash. An untouched name is written
        // exactly as the sheet holds it.
        const QString clean = xlsxtext::WithoutForbidden(sheet->Name(), u'_');
        QString name = clean;
        // Compares case-insensitively against the file names already chosen, and looks the name up
        // with the workbook's FindSheet.
        auto taken = [&](const QString& n) {
            return std::any_of(names.begin(), names.end(), [&](const QString& o) { return TextEqualsNoCase(o, n); })
                   || book.FindSheet(n) != nullptr;
        };
        // For example, "A\tB" becomes "A_B". If "A_B" is taken it becomes "A_B (2)", then "A_B
        // (3)", and so on until the name is free.
        for (int copy = 2; clean != sheet->Name() && taken(name); ++copy) {
            const QString suffix = QStringLiteral(" (%1)").arg(copy);
            name = clean.left(kMaxSheetNameLength - suffix.size()) + suffix;
        }
        names.push_back(name);
    }
    return names;
}

// Doubles each quote inside the name and wraps the whole name in quotes: O'Neil becomes 'O''Neil'.
QString QuotedSheet(const QString& name)
{
    QString n = name;
    n.replace(u'\'', QStringLiteral("''"));
    return u'\'' + n + u'\'';
}

// Gathers what one sheet needs from libxlsxwriter. Write calls the methods in a fixed order for
// each sheet, and all of it must happen before workbook_close.
struct SheetWriter {
    lxw_workbook* wb;
    lxw_worksheet* ws;
    Worksheet& sheet;
    // The formula for a print area of several ranges names the sheet by this name, not by the
    // sheet's own.
    const QString& fileName; // the sheet's name as the file holds it
    FormatCache& formats;
    // Holds each buffer whose pointer is handed to libxlsxwriter, so the pointer stays valid past
    // the call that passed it.
    std::vector<QByteArray>& keep; // strings libxlsxwriter may refer to until the file is closed
    int sheetNumber;               // 1-based, as libxlsxwriter names sheet parts
    // Shared by all sheets. Only sheets with pictures get a drawing part, so this count, not the
    // sheet number, names drawingN.xml.
    int* drawingNumber;
    // Text patches that RewriteParts applies to the named parts after libxlsxwriter has written
    // them.
    std::vector<PartPatch>& patches;

    // Joins neighbouring columns with equal width, style and hiddenness into one call. For
    // example, columns 1–3 at width 10 become one call for 0..2.
    void Columns()
    {
        const auto& cols = sheet.StoredColumns();
        const int stored = static_cast<int>(cols.size());
        // A column past the stored ones takes the settings of TailColumn.
        auto styleOf = [&](int c) { return c <= stored ? cols[c - 1].style : sheet.TailColumn().style; };
        auto hiddenOf = [&](int c) { return c <= stored ? cols[c - 1].hidden : sheet.TailColumn().hidden; };
        auto write = [&](int c1, int c2, double w, uint32_t st, bool hidden) {
            if (w == kDefaultColumnWidth && st == kInheritStyle && !hidden)
                return;
            lxw_row_col_options opt{};
            opt.hidden = hidden ? 1 : 0;
            // libxlsxwriter counts columns from 0. An inherited style passes a null format.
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
        // All columns from the first unstored one up to kMaxCols go in one call, with TailColumn's
        // style, hiddenness and width.
        if (stored < kMaxCols)
            write(stored + 1, kMaxCols, sheet.ColumnWidth(stored + 1), sheet.TailColumn().style,
                  sheet.TailColumn().hidden);
    }

    void Hyperlinks()
    {
        for (const HyperlinkData& h : sheet.HyperlinkList()) {
            // The address goes into a relationship's target, which takes no escape; the
            // place inside the workbook and the tip are the format's strings.
            const QString address = xlsxtext::AddressForXml(h.address);
            // The place is escaped, then turned back into text, because libxlsxwriter takes it as
            // part of the URL.
            const QString place = TextFromUtf8(xlsxtext::Escaped(h.subAddress));
            QString url;
            if (!address.isEmpty()) {
                // An address with "://" or a mailto: prefix passes as it is. Any other address
                // gets libxlsxwriter's "external:" prefix for a file link, and "internal:" marks a
                // link to a place in the workbook.
                const bool scheme = address.contains(QStringLiteral("://")) || address.startsWith(u"mailto:");
                url = (scheme ? QString() : QStringLiteral("external:")) + address;
                if (!place.isEmpty())
                    url += u'#' + place;
            } else if (!place.isEmpty()) {
                url = QStringLiteral("internal:") + place;
            } else {
                // A link with neither an address nor a place writes nothing.
                continue;
            }
            keep.push_back(url.toUtf8());
            const QByteArray& u = keep.back();
            const QByteArray tip = xlsxtext::Escaped(h.screenTip);
            // Uses the anchor cell's effective format, so the link cell keeps its look. The
            // default link format was switched off in Write.
            const uint32_t st = sheet.EffectiveStyleId(h.anchor.r1, h.anchor.c1);
            // A link the format cannot hold (too long) is left out rather than failing
            // the whole save.
            worksheet_write_url_opt(ws, h.anchor.r1 - 1, h.anchor.c1 - 1, u.constData(), formats.Cell(st), nullptr,
                                    h.screenTip.isEmpty() ? nullptr : tip.constData());
        }
    }

    // The cells themselves are written by SheetDataXml; libxlsxwriter only needs the rows'
    // heights where it places pictures.
    void RowHeights()
    {
        // LXW_FALSE means that rows without their own settings are not hidden.
        const double defHeight = sheet.DefaultRowHeight();
        if (defHeight != kDefaultRowHeight)
            worksheet_set_default_row(ws, defHeight, LXW_FALSE);
        // Row heights only serve to place pictures, so a sheet without pictures needs none.
        if (sheet.PictureList().empty())
            return;
        const int rows = sheet.StoredRowCount();
        for (int r = 1; r <= rows; ++r) {
            const RowData* rd = sheet.RowAt(r);
            // A row with its own height, or a hidden row (which takes the default height), gets
            // its own call.
            if (rd && (rd->height >= 0 || rd->hidden)) {
                lxw_row_col_options opt{};
                opt.hidden = rd->hidden ? 1 : 0;
                worksheet_set_row_opt(ws, r - 1, rd->height >= 0 ? rd->height : defHeight, nullptr, &opt);
            }
        }
    }

    void Pictures()
    {
        const auto& pics = sheet.PictureList();
        if (pics.empty())
            return;
        for (const PictureData& p : pics) {
            // When the picture's pixel size is not stored, it is read from the image data.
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
            // Points to pixels at 96/72: a 9-point offset becomes 12 pixels.
            opt.x_offset = static_cast<int32_t>(std::lround(p.dx * 96.0 / 72.0));
            opt.y_offset = static_cast<int32_t>(std::lround(p.dy * 96.0 / 72.0));
            // Scale is the wanted width in pixels over libxlsxwriter's native width, pw × 96 /
            // dpi. For example, 72 points across a 100-pixel, 96-dpi image gives 96 / 100 = 0.96.
            opt.x_scale = (p.width * 96.0 / 72.0) / (pw * 96.0 / xDpi);
            opt.y_scale = (p.height * 96.0 / 72.0) / (ph * 96.0 / yDpi);
            keep.push_back(xlsxtext::Escaped(p.name));
            opt.description = keep.back().data();
            Check(worksheet_insert_image_buffer_opt(ws, p.row - 1, p.col - 1,
                                                    reinterpret_cast<const unsigned char*>(p.data.constData()),
                                                    static_cast<size_t>(p.data.size()), &opt),
                  QStringLiteral("рисунок \"%1\"").arg(p.name));
        }
        // libxlsxwriter names pictures "Picture N" and places them on its own grid of whole
        // pixels (a corner up to half a pixel off, a picture's far corner past a line it
        // should stop short of); the names the program gave them (how it finds a picture
        // again) and their places in the sheet's own points are put in afterwards.
        ++*drawingNumber;
        // One entry per picture, in list order. The drawing patch replaces libxlsxwriter's version
        // of each one.
        std::vector<QByteArray> names, anchors, offsets, extents;
        for (const PictureData& p : pics) {
            QByteArray name = "name=\"";
            xlsxtext::AppendEscaped(name, p.name, xlsxtext::Markup::Attribute);
            names.push_back(name + '"');
            const auto emu = [](double points) { return QByteArray::number(std::llround(points * kEmuPerPoint)); };
            // Drawing anchors count rows and columns from 0. For example, row 3, column 2 with dx
            // 5 gives col 1, colOff 63500, row 2.
            const auto corner = [&](const char* tag, int row, int col, double dx, double dy) {
                return QByteArray("<xdr:") + tag + "><xdr:col>" + QByteArray::number(col - 1) + "</xdr:col><xdr:colOff>"
                       + emu(dx) + "</xdr:colOff><xdr:row>" + QByteArray::number(row - 1) + "</xdr:row><xdr:rowOff>"
                       + emu(dy) + "</xdr:rowOff></xdr:" + tag + '>';
            };
            // The far corner is found from the picture's absolute position, so its cell and offset
            // follow the sheet's real row and column sizes.
            const double left = sheet.PictureLeft(p), top = sheet.PictureTop(p);
            const Worksheet::CellPoint end = sheet.PointAt(left + p.width, top + p.height);
            anchors.push_back(corner("from", p.row, p.col, p.dx, p.dy)
                              + corner("to", end.row, end.col, end.dx, end.dy));
            offsets.push_back("<a:off x=\"" + emu(left) + "\" y=\"" + emu(top) + "\"/>");
            extents.push_back("<a:ext cx=\"" + emu(p.width) + "\" cy=\"" + emu(p.height) + "\"/>");
        }
        // Targets the drawing part with this sheet's drawing number. Every piece is captured by
        // value, because the patch runs after workbook_close.
        patches.push_back({QStringLiteral("xl/drawings/drawing%1.xml").arg(*drawingNumber),
                           [names, anchors, offsets, extents](QByteArray xml) {
                               // The anchors stand in the order of the pictures.
                               qsizetype at = 0;
                               for (size_t i = 0; i < names.size(); ++i) {
                                   // The picture named "Picture i+1" gets the program's name back.
                                   // Its anchor is the next twoCellAnchor searched from `at`.
                                   const QByteArray from = QStringLiteral("name=\"Picture %1\"").arg(i + 1).toUtf8();
                                   const qsizetype n = xml.indexOf(from);
                                   if (n >= 0)
                                       xml.replace(n, from.size(), names[i]);
                                   at = xml.indexOf("<xdr:twoCellAnchor", at);
                                   if (at < 0)
                                       break;
                                   // Replaces the span from `first` to the end of `last`,
                                   // searching from the current anchor. When either end is
                                   // missing, nothing is replaced.
                                   const auto replace = [&xml, at](const QByteArray& first, const QByteArray& last,
                                                                   const QByteArray& with) {
                                       const qsizetype a = xml.indexOf(first, at);
                                       const qsizetype b = a < 0 ? -1 : xml.indexOf(last, a);
                                       if (b >= 0)
                                           xml.replace(a, b + last.size() - a, with);
                                   };
                                   replace("<xdr:from>", "</xdr:to>", anchors[i]);
                                   replace("<a:off ", "/>", offsets[i]);
                                   replace("<a:ext ", "/>", extents[i]);
                                   // Moves past this anchor so the next search finds the next one.
                                   ++at;
                               }
                               return xml;
                           }});
    }

    void PageSetup()
    {
        const PageSetupData& ps = sheet.PageSetupInfo();
        // Points to inches: a 54-point margin becomes 0.75.
        worksheet_set_margins(ws, ps.leftMargin / 72.0, ps.rightMargin / 72.0, ps.topMargin / 72.0,
                              ps.bottomMargin / 72.0);
        // Header and footer margins are set directly on the worksheet's fields.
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
        // Clamped to the byte libxlsxwriter takes.
        worksheet_set_paper(ws, static_cast<uint8_t>(std::clamp(ps.paperSize, 0, 255)));
        // A positive zoom becomes a print scale within 10..400. Otherwise the sheet fits to pages,
        // with negative counts treated as 0.
        if (ps.zoom > 0)
            worksheet_set_print_scale(ws, static_cast<uint16_t>(std::clamp(ps.zoom, 10, 400)));
        else
            worksheet_fit_to_pages(ws, static_cast<uint16_t>(std::max(0, ps.fitToPagesWide)),
                                   static_cast<uint16_t>(std::max(0, ps.fitToPagesTall)));
        // A single area goes through worksheet_print_area. Several areas need the sheet's
        // Print_Area name, holding for example ='Data'!A1:B2,'Data'!D1:E2.
        if (ps.printArea.size() == 1) {
            const Area& a = ps.printArea.front();
            Check(worksheet_print_area(ws, a.r1 - 1, a.c1 - 1, a.r2 - 1, a.c2 - 1), QStringLiteral("область печати"));
        } else if (ps.printArea.size() > 1) {
            QStringList parts;
            for (const Area& a : ps.printArea)
                parts << QuotedSheet(fileName) + u'!' + AreaAddressA1(a);
            const QByteArray name = (QuotedSheet(fileName) + QStringLiteral("!_xlnm.Print_Area")).toUtf8();
            const QByteArray formula = (u'=' + parts.join(u',')).toUtf8();
            Check(workbook_define_name(wb, name.constData(), formula.constData()), QStringLiteral("область печати"));
        }
        const auto& breaks = sheet.ManualBreaks();
        if (!breaks.empty()) {
            // Breaks become 0-based. A break at row 1 is dropped, and at most 1023 are kept. The
            // trailing 0 ends the list libxlsxwriter reads.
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
        // The top-left scrolled cell lies at least past the frozen panes. For example, frozenRows
        // 2 and scrollRow 1 give row index 2.
        if (frozen)
            worksheet_freeze_panes_opt(ws, v.frozenRows, v.frozenCols, std::max(v.scrollRow - 1, v.frozenRows),
                                       std::max(v.scrollColumn - 1, v.frozenCols), 0);
        if (!v.displayZeros)
            worksheet_hide_zero(ws);
        if (!v.displayGridlines)
            worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);
        if (v.zoom != 100)
            worksheet_set_zoom(ws, static_cast<uint16_t>(std::clamp(v.zoom, 10, 400)));
        // Only the first selected area is written. A default Area{} is skipped.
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
        // For example, scrollRow 5 and scrollColumn 3 give topLeftCell="C5". With frozen panes the
        // position was already set above.
        if (!frozen && (v.scrollRow > 1 || v.scrollColumn > 1))
            extra += " topLeftCell=\""
                     + (ColumnLetters(std::max(1, v.scrollColumn)) + QString::number(std::max(1, v.scrollRow))).toUtf8()
                     + '"';
        if (!extra.isEmpty())
            patches.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheetNumber), [extra](QByteArray xml) {
                                   // "<sheetView" is 10 characters long, so the attributes go
                                   // right after the element name, before its existing ones.
                                   const qsizetype at = xml.indexOf("<sheetView ");
                                   if (at >= 0)
                                       xml.insert(at + 10, extra);
                                   return xml;
                               }});
    }
};

} // namespace

namespace {

// Off only for the round-trip fuzzer (see set_FlushToDisk).
std::atomic<bool> flushToDisk{true};

} // namespace

// Write reads this only at Commit, where it decides whether the bytes are flushed to the disk.
void XlsxWriter::set_FlushToDisk(bool flush) { flushToDisk = flush; }

namespace {

// Writes the workbook, or only the sheet `only` of it, to `path`.
void Write(Workbook& book, const QString& path, const Worksheet* only)
{
    // A symbolic link is saved through to its target, the old file's rights are kept; the
    // package is written into the staging file by its name.
    FileReplacement replacement(path, QStringLiteral(".xlsx"));
    // A failure to stage leaves the target untouched and fails with the replacement's cause.
    if (!replacement.Stage())
        SaveFailed(replacement.Cause());
    const QString tmpName = replacement.StagingPath();
    const QByteArray tmpPath = QFile::encodeName(tmpName);
    // libxlsxwriter stages the parts in temporary files and does not report a failed
    // write to them; staging them beside the target at least keeps them off a small
    // system temporary folder. Whatever happens there, the check below catches it. It
    // makes and unlinks them by itself: in a folder of this save's own, what a kill in
    // between leaves goes with the next save.
    const StagingFolder parts(replacement.Folder());
    // An empty path means the staging folder could not be made.
    if (parts.Path().isEmpty())
        SaveFailed(parts.Cause());
    QByteArray stageDir = QFile::encodeName(parts.Path());
    lxw_workbook_options opt{};
    // libxlsxwriter puts its temporary part files into the staging folder.
    opt.tmpdir = stageDir.data();
    lxw_workbook* wb = workbook_new_opt(tmpPath.constData(), &opt);
    if (!wb)
        SaveFailed(QStringLiteral("нет памяти"));
    // With the default link format switched off, each link takes the format Hyperlinks passes.
    workbook_unset_default_url_format(wb);
    std::vector<QByteArray> keep;
    keep.reserve(1024);
    // Patches collected from all sheets and from the workbook-level steps below. RewriteParts
    // applies them after workbook_close.
    std::vector<PartPatch> patches;
    SharedStringTable strings;
    // A deque keeps each SheetDataXml at the same address as more are added, which the SheetPart
    // and style lambdas rely on.
    std::deque<SheetDataXml> cells;
    std::vector<MadePart> made;
    // Any failure inside closes the workbook before rethrowing, so libxlsxwriter's workbook is not
    // left open.
    try {
        FormatCache formats(wb, book.Styles());
        const WorksheetPtr active = book.ActiveSheet();
        int drawingNumber = 0;
        int number = 0;
        lxw_worksheet* first = nullptr;
        bool anyText = false;
        // Names are computed over every sheet even when only one is written, so a single sheet
        // gets the same name a full save gives it.
        const std::vector<QString> fileNames = FileSheetNames(book);
        for (size_t i = 0; i < fileNames.size(); ++i) {
            const WorksheetPtr& sheet = book.SheetList()[i];
            if (only && sheet.get() != only)
                continue;
            const QString& fileName = fileNames[i];
            // Counts only the written sheets, matching libxlsxwriter's sheetN numbering.
            ++number;
            const QByteArray name = fileName.toUtf8();
            lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
            if (!ws)
                SaveFailed(QStringLiteral("лист \"%1\" не добавляется").arg(sheet->Name()));
            first = first ? first : ws;
            // A fresh SheetWriter for each sheet, writing through the shared cache, keep list,
            // drawing counter and patches.
            SheetWriter w{wb, ws, *sheet, fileName, formats, keep, number, &drawingNumber, patches};
            w.Columns();
            w.Hyperlinks();
            w.RowHeights();
            w.Pictures();
            w.PageSetup();
            w.View(sheet == active);
            // The cells' formats get their numbers in the styles part now, before it is written.
            SheetDataXml& data = cells.emplace_back(*sheet, strings, [&formats](uint32_t style) {
                lxw_format* f = formats.Cell(style);
                return f ? static_cast<int>(lxw_format_get_xf_index(f)) : 0;
            });
            // Prepare runs inside the loop, so every style the cells ask for is in the cache
            // before workbook_close writes the styles part.
            data.Prepare();
            anyText = anyText || data.HasText();
            // Registers a made part for this sheet, which SheetPart builds from libxlsxwriter's
            // bytes and this sheet's data.
            made.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(number),
                            [&data](QByteArray written) { return SheetPart(std::move(written), data); }});
        }
        if (formats.HasLongTexts())
            patches.push_back({QStringLiteral("xl/styles.xml"), formats.LongTextPatch()});
        // A text in libxlsxwriter's own cells makes it declare the shared strings part,
        // whose contents are then ours.
        if (anyText && first)
            Check(worksheet_write_string(first, 0, 0, " ", nullptr), QStringLiteral("текст"));
        // The shared strings part is built entirely from the table. The " " written to the first
        // sheet's A1 is lost, because that sheet's sheetData is replaced too.
        made.push_back({QStringLiteral("xl/sharedStrings.xml"), [&strings](QByteArray) {
                            return PartPieces{{}, [&strings](QByteArray& out) { return strings.Next(out); }, {}};
                        }});
    } catch (...) {
        // The workbook is closed on failure to free it. The exception then continues to the
        // caller.
        workbook_close(wb);
        throw;
    }
    // The first <sz val="11"/> in the styles part belongs to the standard font, so only that
    // occurrence is changed.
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
    // "<workbookPr" is 11 characters long, so the attribute goes right after the element name.
    if (book.Date1904())
        patches.push_back({QStringLiteral("xl/workbook.xml"), [](QByteArray xml) {
                               const qsizetype at = xml.indexOf("<workbookPr");
                               if (at >= 0)
                                   xml.insert(at + 11, " date1904=\"1\"");
                               return xml;
                           }});
    // Cleared so that an errno left by an earlier call is not reported as this write's cause.
    errno = 0;
    if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR) {
        // A failed write of the package (a full disk, a file-size limit) leaves its cause
        // in errno, which libxlsxwriter's own words do not say.
        const int errnum = errno;
        // These codes come from writing the package or its temporary files. For them a set errno
        // gives the system's cause.
        const bool written = e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_ZIP_FILE_ADD
                             || e == LXW_ERROR_ZIP_CLOSE || e == LXW_ERROR_CREATING_XLSX_FILE
                             || e == LXW_ERROR_CREATING_TMPFILE;
        if (written && errnum != 0)
            SaveFailed(QStringLiteral("файл \"%1\" не записывается: %2").arg(path, FileErrorText(errnum)));
        // Any other code is reported with libxlsxwriter's text.
        Check(e, QStringLiteral("файл \"%1\"").arg(path));
    }
    // Applies the patches and writes the made parts into the staged package.
    RewriteParts(tmpName, patches, made);
    // The old file is replaced only by a whole package: every part inflates with its
    // checksum, is well-formed XML holding what the writer put in, and the bytes are on
    // the disk.
    const auto promiseOf = [&](const QString& part) {
        return PromiseOf(part, static_cast<qint64>(cells.size()), cells, strings);
    };
    try {
        // Raises the size and ratio caps so high that they do not stop the check of a large
        // workbook.
        XlsxLimits unbounded;
        unbounded.maxEntrySize = unbounded.maxTotalSize = std::numeric_limits<qint64>::max() / 4;
        unbounded.maxRatio = std::numeric_limits<double>::max();
        XlsxPackage::OpenFile(tmpName, unbounded).CheckWhole(promiseOf);
    } catch (const SheetError& e) {
        SaveFailed(QStringLiteral("записанный файл неполон, прежний файл оставлен как был (%1)").arg(e.Description()));
    }
    // Only now does the staged file replace the target, flushed to the disk unless set_FlushToDisk
    // turned that off.
    if (!replacement.Commit(flushToDisk))
        SaveFailed(QStringLiteral("файл \"%1\" не записывается: %2").arg(path, replacement.Cause()));
}

} // namespace

// Writes every sheet of the workbook.
void XlsxWriter::Save(Workbook& book, const QString& path) { Write(book, path, nullptr); }

// Writes a package with only `sheet` in it, named as a full save would name it.
void XlsxWriter::SaveSheet(Workbook& book, const Worksheet& sheet, const QString& path) { Write(book, path, &sheet); }

} // namespace zk
