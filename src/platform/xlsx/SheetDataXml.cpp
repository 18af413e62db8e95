#include "platform/xlsx/SheetDataXml.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Style.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/spreadsheet/XlConstants.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/xlsx/XlsxText.h"

namespace zk {

namespace {

constexpr int kMaxTextLength = 32767; // the longest text a cell of the format holds

void AppendInt(QByteArray& out, long long v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

// The shortest digits that read back as the same number; whole numbers as integers, as
// readers of the format expect them (not "1e+05").
void AppendNumber(QByteArray& out, double v)
{
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        AppendInt(out, static_cast<long long>(v));
        return;
    }
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

void AppendRef(QByteArray& out, int row, int col)
{
    char letters[4];
    int n = 0;
    for (int c = col; c > 0; c = (c - 1) / 26)
        letters[n++] = static_cast<char>('A' + (c - 1) % 26);
    while (n > 0)
        out.append(letters[--n]);
    AppendInt(out, row);
}

void AppendEscaped(QByteArray& out, QStringView text, bool attribute = false)
{
    xlsxtext::AppendEscaped(out, text, attribute ? xlsxtext::Markup::Attribute : xlsxtext::Markup::Content);
}

void AppendT(QByteArray& out, QStringView text)
{
    const bool keepBlanks = !text.isEmpty() && (text.front().isSpace() || text.back().isSpace());
    out.append(keepBlanks ? "<t xml:space=\"preserve\">" : "<t>");
    AppendEscaped(out, text);
    out.append("</t>");
}

// A run's font in full: a run's properties replace the cell's font, they do not add to it.
void AppendRunFont(QByteArray& out, const Style& s, bool sub, bool sup)
{
    out.append("<rPr>");
    if (s.bold)
        out.append("<b/>");
    if (s.italic)
        out.append("<i/>");
    if (s.underline == xl::xlUnderlineStyleSingle)
        out.append("<u/>");
    else if (s.underline == xl::xlUnderlineStyleDouble)
        out.append("<u val=\"double\"/>");
    out.append("<sz val=\"");
    AppendNumber(out, s.fontSize);
    out.append("\"/>");
    if (const int rgb = s.fontColor.ToRgb(); rgb >= 0) {
        char color[9];
        std::snprintf(color, sizeof color, "FF%06X", static_cast<unsigned>(rgb) & 0xFFFFFFu);
        out.append("<color rgb=\"").append(color, 8).append("\"/>");
    }
    out.append("<rFont val=\"");
    AppendEscaped(out, s.fontName, true);
    out.append("\"/>");
    if (sub)
        out.append("<vertAlign val=\"subscript\"/>");
    else if (sup)
        out.append("<vertAlign val=\"superscript\"/>");
    out.append("</rPr>");
}

} // namespace

// ---- Shared strings ------------------------------------------------------------------------

int SharedStringTable::Add(QByteArray item)
{
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size()) - 1;
}

int SharedStringTable::Plain(const QString& text)
{
    ++m_count;
    const auto it = m_plain.constFind(text);
    if (it != m_plain.cend())
        return it.value();
    QByteArray item;
    AppendT(item, text);
    const int index = Add(std::move(item));
    m_plain.insert(text, index);
    return index;
}

int SharedStringTable::Rich(const QString& text, const std::vector<CharRun>& cellRuns, const StyleTable& styles,
                            uint32_t styleId)
{
    std::vector<CharRun> runs = cellRuns;
    std::sort(runs.begin(), runs.end(), [](const CharRun& a, const CharRun& b) { return a.start < b.start; });
    const Style& style = styles.Get(styleId);
    const int len = static_cast<int>(text.size());
    QByteArray item;
    auto piece = [&](int from, int to, bool sub, bool sup) { // [from, to), 1-based
        if (to <= from)
            return;
        item.append("<r>");
        AppendRunFont(item, style, sub, sup);
        AppendT(item, QStringView(text).mid(from - 1, to - from));
        item.append("</r>");
    };
    // A boundary inside a surrogate pair moves past its second half: a half character is
    // no text a reader can show.
    auto whole = [&](int at) { // 1-based
        return at > 1 && at <= len && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate() ? at + 1 : at;
    };
    int pos = 1;
    for (const CharRun& run : runs) {
        const int s = whole(std::max(run.start, pos));
        const int e = whole(std::min(run.start + run.length, len + 1));
        if (e <= s)
            continue;
        piece(pos, s, false, false);
        piece(s, e, run.subscript, run.superscript);
        pos = e;
    }
    piece(pos, len + 1, false, false);
    ++m_count;
    const auto it = m_rich.constFind(item);
    if (it != m_rich.cend())
        return it.value();
    const int index = Add(item);
    m_rich.insert(item, index);
    return index;
}

bool SharedStringTable::Next(QByteArray& out)
{
    if (!m_started) {
        m_started = true;
        out.append("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"");
        AppendInt(out, m_count);
        out.append("\" uniqueCount=\"");
        AppendInt(out, static_cast<long long>(m_items.size()));
        out.append("\">");
    } else if (m_written > m_items.size()) {
        return false;
    }
    const qsizetype limit = out.size() + (1 << 16);
    while (m_written < m_items.size() && out.size() < limit) {
        out.append("<si>").append(m_items[m_written]).append("</si>");
        QByteArray().swap(m_items[m_written++]); // written: its memory goes back at once
    }
    if (m_written == m_items.size()) {
        out.append("</sst>");
        ++m_written; // past the end: done
    }
    return true;
}

// ---- Sheet data ----------------------------------------------------------------------------

SheetDataXml::SheetDataXml(Worksheet& sheet, SharedStringTable& strings, std::function<int(uint32_t)> xfOf)
    : m_sheet(sheet), m_strings(strings), m_xfOf(std::move(xfOf))
{
}

bool SheetDataXml::Written(const Cell& cell) const
{
    if (cell.formula || cell.style != kInheritStyle)
        return true;
    return cell.kind != CellValue::Empty && !(cell.kind == CellValue::Text && cell.text.isEmpty());
}

// A cell without a format of its own is written with the one it shows: its row's or its
// column's.
uint32_t SheetDataXml::StyleOf(int row, int col, const Cell& cell) const
{
    return cell.style != kInheritStyle ? cell.style : m_sheet.EffectiveStyleId(row, col);
}

void SheetDataXml::Prepare()
{
    auto use = [&](uint32_t style) {
        if (style >= m_xf.size())
            m_xf.resize(style + 1, -1);
        if (m_xf[style] < 0)
            m_xf[style] = m_xfOf(style);
    };
    const int rows = m_sheet.StoredRowCount();
    for (int r = 1; r <= rows; ++r) {
        const RowData* rd = m_sheet.RowAt(r);
        if (!rd)
            continue;
        if (rd->style != kInheritStyle)
            use(rd->style);
        const int n = static_cast<int>(rd->cells.size());
        for (int c = 1; c <= n; ++c) {
            const Cell& cell = rd->cells[c - 1];
            if (!Written(cell))
                continue;
            use(StyleOf(r, c, cell));
            if (!cell.formula && (cell.kind == CellValue::Text || cell.kind == CellValue::Error)) {
                if (cell.text.size() > kMaxTextLength) {
                    QByteArray ref;
                    AppendRef(ref, r, c);
                    sheeterr::Fail(QStringLiteral("Не удалось сохранить книгу: текст ячейки %1 листа \"%2\" длиннее "
                                                  "%3 знаков")
                                       .arg(QString::fromLatin1(ref), m_sheet.Name())
                                       .arg(kMaxTextLength));
                }
                m_hasText = m_hasText || !cell.text.isEmpty();
            }
            if (m_r1 == 0)
                m_r1 = r;
            m_r2 = r;
            m_c1 = m_c1 == 0 ? c : std::min(m_c1, c);
            m_c2 = std::max(m_c2, c);
        }
    }
}

qint64 SheetDataXml::MergeCount() const { return static_cast<qint64>(m_sheet.Merges().size()); }

QByteArray SheetDataXml::Dimension() const
{
    QByteArray d;
    if (m_r1 == 0)
        return "A1";
    AppendRef(d, m_r1, m_c1);
    if (m_r2 != m_r1 || m_c2 != m_c1) {
        d.append(':');
        AppendRef(d, m_r2, m_c2);
    }
    return d;
}

bool SheetDataXml::Next(QByteArray& out, qsizetype chunk)
{
    if (m_done)
        return false;
    if (m_next == 0) {
        out.append("<sheetData>");
        m_next = 1;
    }
    const qsizetype limit = out.size() + chunk;
    const int rows = m_sheet.StoredRowCount();
    for (; m_next <= rows && out.size() < limit; ++m_next)
        if (const RowData* rd = m_sheet.RowAt(m_next))
            Row(m_next, *rd, out);
    if (m_next <= rows)
        return true;
    // The merged areas follow the cells directly.
    const std::vector<Area>& merges = m_sheet.Merges();
    if (!m_closed) { // once, however the pieces fall
        m_closed = true;
        out.append("</sheetData>");
        if (!merges.empty()) {
            out.append("<mergeCells count=\"");
            AppendInt(out, static_cast<long long>(merges.size()));
            out.append("\">");
        }
    }
    for (; m_nextMerge < merges.size() && out.size() < limit; ++m_nextMerge) {
        const Area& m = merges[m_nextMerge];
        out.append("<mergeCell ref=\"");
        AppendRef(out, m.r1, m.c1);
        out.append(':');
        AppendRef(out, m.r2, m.c2);
        out.append("\"/>");
    }
    if (m_nextMerge < merges.size())
        return true;
    if (!merges.empty())
        out.append("</mergeCells>");
    m_done = true;
    return true;
}

void SheetDataXml::Row(int r, const RowData& rd, QByteArray& out)
{
    const int n = static_cast<int>(rd.cells.size());
    int first = 0;
    while (first < n && !Written(rd.cells[first]))
        ++first;
    const bool attributes = rd.style != kInheritStyle || rd.height >= 0 || rd.hidden;
    if (first == n && !attributes)
        return;
    out.append("<row r=\"");
    AppendInt(out, r);
    out.append('"');
    if (rd.style != kInheritStyle) {
        out.append(" s=\"");
        AppendInt(out, m_xf[rd.style]);
        out.append("\" customFormat=\"1\"");
    }
    if (rd.height >= 0) {
        out.append(" ht=\"");
        AppendNumber(out, rd.height);
        out.append("\" customHeight=\"1\"");
    }
    if (rd.hidden)
        out.append(" hidden=\"1\"");
    if (first == n) {
        out.append("/>");
        return;
    }
    out.append('>');
    for (int c = first + 1; c <= n; ++c) {
        const Cell& cell = rd.cells[c - 1];
        if (Written(cell))
            CellXml(r, c, cell, out);
    }
    out.append("</row>");
}

void SheetDataXml::CellXml(int r, int c, const Cell& cell, QByteArray& out)
{
    out.append("<c r=\"");
    AppendRef(out, r, c);
    out.append('"');
    if (const int xf = m_xf[StyleOf(r, c, cell)]; xf != 0) {
        out.append(" s=\"");
        AppendInt(out, xf);
        out.append('"');
    }
    // The cell's value: its type, the formula if any, the value itself.
    auto put = [&](const char* type, const QString* formula, const QString* text, double number) {
        if (type)
            out.append(" t=\"").append(type).append('"');
        out.append('>');
        if (formula) {
            out.append("<f>");
            AppendEscaped(out, *formula);
            out.append("</f>");
        }
        out.append("<v>");
        if (text)
            AppendEscaped(out, *text);
        else
            AppendNumber(out, number);
        out.append("</v></c>");
    };
    static const QString notANumber = QStringLiteral("#NUM!");
    if (cell.formula) {
        QString f = cell.formula->ToA1(m_sheet);
        if (f.startsWith(u'='))
            f.remove(0, 1);
        const CellValue v = m_sheet.EvaluatedValue(r, c);
        switch (v.kind) {
        case CellValue::Text:
            put("str", &f, &v.text, 0);
            return;
        case CellValue::Error:
            put(xlsxfmt::IsErrorCode(v.text) ? "e" : "str", &f, &v.text, 0);
            return;
        case CellValue::Bool:
            put("b", &f, nullptr, v.number != 0 ? 1 : 0);
            return;
        case CellValue::Number:
            if (std::isfinite(v.number))
                put(nullptr, &f, nullptr, v.number);
            else
                put("e", &f, &notANumber, 0);
            return;
        case CellValue::Empty: // an empty result counts as zero
            put(nullptr, &f, nullptr, 0);
            return;
        }
        return;
    }
    switch (cell.kind) {
    case CellValue::Number:
        if (std::isfinite(cell.number))
            put(nullptr, nullptr, nullptr, cell.number);
        else
            put("e", nullptr, &notANumber, 0);
        return;
    case CellValue::Bool:
        put("b", nullptr, nullptr, cell.number != 0 ? 1 : 0);
        return;
    case CellValue::Error:
        if (xlsxfmt::IsErrorCode(cell.text)) {
            put("e", nullptr, &cell.text, 0);
            return;
        }
        [[fallthrough]];
    case CellValue::Text:
        if (!cell.text.isEmpty()) {
            const int index = cell.runs && !cell.runs->empty()
                                  ? m_strings.Rich(cell.text, *cell.runs, m_sheet.Styles(), StyleOf(r, c, cell))
                                  : m_strings.Plain(cell.text);
            put("s", nullptr, nullptr, index);
            return;
        }
        [[fallthrough]];
    case CellValue::Empty:
        out.append("/>");
        return;
    }
}

} // namespace zk
