#include "platform/xlsx/XlsxReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <charconv>
#include <cstring>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <limits>
#include <map>
#include <optional>

#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/xlsx/XlsxParts.h"

namespace zk {

using namespace xlsxparts;

namespace {

constexpr double kEmuPerPoint = 12700.0;

[[noreturn]] void Damaged(const QString& why)
{
    sheeterr::Fail(QStringLiteral("Файл книги повреждён или не является книгой .xlsx: %1").arg(why));
}

// Maps the file's cell formats onto the workbook's style records, each on first use.
class XfMap {
public:
    XfMap(StyleTable& table, std::vector<Style> xfs) : m_table(table), m_xfs(std::move(xfs)) {}
    size_t Count() const { return m_xfs.size(); }
    const Style& StyleOf(int xf) const { return m_xfs[xf]; }
    StyleTable::Derivation& Derive(int xf)
    {
        auto it = m_derivations.find(xf);
        if (it == m_derivations.end()) {
            const Style target = m_xfs[xf];
            it = m_derivations
                     .emplace(xf, std::make_unique<StyleTable::Derivation>(m_table, [target](Style& s) { s = target; }))
                     .first;
        }
        return *it->second;
    }

private:
    StyleTable& m_table;
    std::vector<Style> m_xfs;
    std::map<int, std::unique_ptr<StyleTable::Derivation>> m_derivations;
};

bool ParseRef(QStringView ref, Area* a, const XlsxLimits& lim)
{
    const qsizetype colon = ref.indexOf(u':');
    if (colon < 0) {
        if (!ParseCellRef(ref, &a->r1, &a->c1, lim))
            return false;
        a->r2 = a->r1;
        a->c2 = a->c1;
        return true;
    }
    if (!ParseCellRef(ref.left(colon), &a->r1, &a->c1, lim) || !ParseCellRef(ref.mid(colon + 1), &a->r2, &a->c2, lim))
        return false;
    if (a->r1 > a->r2)
        std::swap(a->r1, a->r2);
    if (a->c1 > a->c2)
        std::swap(a->c1, a->c2);
    return true;
}

// "'Лист 1'!$A$1:$B$2,Лист1!$D:$E" -> the areas, sheet names dropped.
std::vector<Area> ParseAreaList(const QString& text)
{
    std::vector<Area> out;
    QString part;
    bool quoted = false;
    auto flush = [&] {
        QString p = part.trimmed();
        part.clear();
        const qsizetype bang = p.lastIndexOf(u'!');
        if (bang >= 0)
            p = p.mid(bang + 1);
        if (auto areas = ParseA1Areas(p))
            out.insert(out.end(), areas->begin(), areas->end());
    };
    for (QChar ch : text) {
        if (ch == u'\'')
            quoted = !quoted;
        if (ch == u',' && !quoted) {
            flush();
            continue;
        }
        part += ch;
    }
    flush();
    return out;
}

// One piece of a sheet as its reader hands it on: a row, a cell, or another element with
// its attributes (only those the loader looks at); DataItem marks where the rows begin.
struct SheetItem {
    enum Kind : uint8_t { ElementItem, RowItem, CellItem, DataItem } kind = ElementItem;
    enum Type : uint8_t { Number, Shared, Inline, Str, Bool, Error } type = Number;
    bool customHeight = false, customFormat = false, hidden = false;
    bool hasV = false, hasF = false;
    bool valueOk = false; // Shared, Number, Bool: the value parsed into number
    int row = 0, col = 0, xf = 0;
    double number = 0; // a cell's value; a row's height (< 0: none)
    // What only some items have, kept apart so that the many plain cells stay small.
    struct Extra {
        QString name;
        QXmlStreamAttributes attrs;
        QString v, f, fType, fSi; // v: Str and Error only
        SharedString inl;
        bool hasInline = false;
    };
    std::unique_ptr<Extra> extra;

    Extra& X()
    {
        if (!extra)
            extra = std::make_unique<Extra>();
        return *extra;
    }
    SheetItem() = default;
    SheetItem(SheetItem&&) noexcept = default;
    SheetItem& operator=(SheetItem&&) noexcept = default;
};

// Batches of items from the reading thread to the loading one; at most a few batches
// wait, so memory stays small whatever the sheet's size.
class SheetItemQueue {
public:
    static constexpr size_t kBatch = 2048;
    explicit SheetItemQueue(size_t waiting = 8) : m_waiting(waiting) {}

    // false when the loader gave up (the reader stops)
    bool Push(std::vector<SheetItem>&& batch)
    {
        std::unique_lock lock(m_mutex);
        m_space.wait(lock, [&] { return m_cancelled || m_batches.size() < m_waiting; });
        if (m_cancelled)
            return false;
        m_batches.push_back(std::move(batch));
        m_ready.notify_one();
        return true;
    }
    void Finish(std::exception_ptr error = nullptr)
    {
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_error = error;
        m_ready.notify_one();
    }
    // false at the end
    bool Pop(std::vector<SheetItem>* batch)
    {
        std::unique_lock lock(m_mutex);
        m_ready.wait(lock, [&] { return !m_batches.empty() || m_done; });
        if (m_batches.empty())
            return false;
        *batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_space.notify_one();
        return true;
    }
    void Cancel()
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        m_space.notify_one();
    }
    void RethrowError()
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    size_t m_waiting;
    std::mutex m_mutex;
    std::condition_variable m_ready, m_space;
    std::deque<std::vector<SheetItem>> m_batches;
    bool m_done = false, m_cancelled = false;
    std::exception_ptr m_error;
};

// A stretch of a sheet's inflated XML read as a document of its own: what goes before it,
// the stretch itself (the part's bytes are shared, never copied whole) and what closes it.
struct SheetPiece {
    QByteArray xml; // the whole part
    qsizetype from = 0, to = 0;
    QByteArray before, after;

    // The document in pieces, as XmlIn reads them.
    std::function<QByteArray()> Source() const
    {
        auto at = std::make_shared<qsizetype>(-1); // -1: `before` still to come
        return [piece = *this, at]() -> QByteArray {
            constexpr qsizetype kPiece = 256 * 1024;
            if (*at < 0) {
                *at = piece.from;
                if (!piece.before.isEmpty())
                    return piece.before;
            }
            if (*at < piece.to) {
                const qsizetype n = std::min(kPiece, piece.to - *at);
                const QByteArray out = piece.xml.mid(*at, n);
                *at += n;
                return out;
            }
            if (*at == piece.to) {
                ++*at;
                if (!piece.after.isEmpty())
                    return piece.after;
            }
            return {};
        };
    }
};

// Reads a sheet's XML into items (on the reading thread; touches no model). firstRow: the
// number of the row before the piece's first one.
void ReadSheetItems(const SheetPiece& piece, const QString& part, const XlsxLimits& lim, const QString& sheetName,
                    SheetItemQueue& queue, int firstRow = 0)
{
    try {
        auto fail = [&](const QString& why) { Damaged(QStringLiteral("лист \"%1\": %2").arg(sheetName, why)); };
        XmlIn x(piece.Source(), part);
        std::vector<SheetItem> batch;
        batch.reserve(SheetItemQueue::kBatch);
        auto hand = [&](SheetItem&& item) {
            batch.push_back(std::move(item));
            if (batch.size() >= SheetItemQueue::kBatch) {
                if (!queue.Push(std::move(batch)))
                    return false;
                batch = std::vector<SheetItem>();
                batch.reserve(SheetItemQueue::kBatch);
            }
            return true;
        };
        int row = firstRow, lastCol = 0;
        bool viewSeen = false;
        QString vbuf;
        auto element = [&](QStringView name) {
            SheetItem it;
            it.kind = SheetItem::ElementItem;
            it.X().name = name.toString();
            it.X().attrs = x.AttributeList();
            return it;
        };
        // Elements count only in their place: <row> in <sheetData>, <col> in <cols>, and
        // so on, all of the sheet's own namespace. The same local names occur elsewhere
        // (the cell anchors of embedded objects and form controls: <xdr:col>, <xdr:row>),
        // and whole branches the model does not hold are skipped unread.
        enum Place : uint8_t { Outside, Root, SheetPr, Views, View, Cols, Data, Row, Merges, Links, Breaks };
        Place stack[5]; // the deepest place is a row
        int depth = 0;
        stack[0] = Outside;
        while (x.Next()) {
            if (!x.IsStart()) {
                if (depth > 0)
                    --depth;
                continue;
            }
            const QStringView n = x.Name();
            const Place parent = stack[depth];
            auto enter = [&](Place p) { stack[++depth] = p; };
            // The element (when wanted) goes on as it is; nothing inside it is read.
            // false: the loader gave up.
            auto only = [&](bool wanted) {
                const bool go = !wanted || hand(element(n));
                x.Skip();
                return go;
            };
            if (!IsSheetNamespace(x.NamespaceUri())) {
                x.Skip();
                continue;
            }
            switch (parent) {
            case Outside:
                if (n != u"worksheet")
                    fail(QStringLiteral("это не лист"));
                enter(Root);
                continue;
            case Root:
                if (n == u"sheetData") {
                    SheetItem data;
                    data.kind = SheetItem::DataItem;
                    if (!hand(std::move(data)))
                        return;
                    enter(Data);
                } else if (n == u"sheetPr")
                    enter(SheetPr);
                else if (n == u"sheetViews")
                    enter(Views);
                else if (n == u"cols")
                    enter(Cols);
                else if (n == u"mergeCells")
                    enter(Merges);
                else if (n == u"hyperlinks")
                    enter(Links);
                else if (n == u"rowBreaks") // column breaks are not held
                    enter(Breaks);
                else if (n == u"sheetFormatPr" || n == u"printOptions" || n == u"pageMargins" || n == u"pageSetup"
                         || n == u"drawing") {
                    if (!only(true))
                        return;
                } else
                    x.Skip();
                continue;
            case Views:
                // Only the first view: the one shown.
                if (n == u"sheetView" && !viewSeen) {
                    viewSeen = true;
                    if (!hand(element(n)))
                        return;
                    enter(View);
                } else {
                    x.Skip();
                }
                continue;
            case Data:
                if (n != u"row") {
                    x.Skip();
                    continue;
                }
                break;
            case Row:
                if (n != u"c") {
                    x.Skip();
                    continue;
                }
                break;
            default: {
                // Places whose children go on whole: the children wanted there.
                const bool wanted = parent == SheetPr  ? n == u"pageSetUpPr"
                                    : parent == View   ? n == u"pane" || n == u"selection"
                                    : parent == Cols   ? n == u"col"
                                    : parent == Merges ? n == u"mergeCell"
                                    : parent == Links  ? n == u"hyperlink"
                                                       : n == u"brk";
                if (!only(wanted))
                    return;
                continue;
            }
            }
            if (n == u"c") {
                if (row < 1)
                    fail(QStringLiteral("ячейка вне строки"));
                SheetItem it;
                it.kind = SheetItem::CellItem;
                int rr = row, c = lastCol + 1;
                const QStringView ref = x.Attr(u"r");
                if (!ref.isEmpty() && !ParseCellRef(ref, &rr, &c, lim))
                    fail(QStringLiteral("неверный адрес ячейки"));
                if (c > lim.maxCols || rr != row)
                    fail(QStringLiteral("неверный адрес ячейки"));
                lastCol = c;
                it.row = row;
                it.col = c;
                const QStringView s = x.Attr(u"s");
                bool ok = true;
                it.xf = s.isEmpty() ? 0 : s.toInt(&ok);
                if (!ok)
                    fail(QStringLiteral("номер формата вне списка"));
                const QStringView t = x.Attr(u"t");
                it.type = t == u"s"                  ? SheetItem::Shared
                          : t == u"inlineStr"        ? SheetItem::Inline
                          : t == u"str" || t == u"d" ? SheetItem::Str
                          : t == u"b"                ? SheetItem::Bool
                          : t == u"e"                ? SheetItem::Error
                                                     : SheetItem::Number;
                while (x.Next()) {
                    if (x.IsEnd() && x.Name() == u"c")
                        break;
                    if (!x.IsStart())
                        continue;
                    const QStringView e = x.Name();
                    if (e == u"v") {
                        it.hasV = true;
                        if (it.type == SheetItem::Str || it.type == SheetItem::Error) {
                            it.X().v = x.Text();
                        } else {
                            x.TextInto(vbuf);
                            const QStringView tv = QStringView(vbuf).trimmed();
                            if (it.type == SheetItem::Bool)
                                it.number = (tv == u"1" || tv == u"true") ? 1 : 0, it.valueOk = true;
                            else if (!tv.isEmpty())
                                it.number = tv.toDouble(&it.valueOk);
                            else
                                it.hasV = false;
                        }
                    } else if (e == u"f") {
                        it.X().fType = x.Attr(u"t").toString();
                        it.X().fSi = x.Attr(u"si").toString();
                        it.X().f = x.Text();
                        it.hasF = true;
                    } else if (e == u"is") {
                        it.X().hasInline = true;
                        ReadRichText(x, u"is", it.X().inl);
                    } else {
                        x.Skip();
                    }
                }
                if (!hand(std::move(it)))
                    return;
            } else {
                const int rr = x.IntAttr(u"r", row + 1);
                if (rr < 1 || rr > lim.maxRows)
                    fail(QStringLiteral("номер строки вне листа"));
                row = rr;
                lastCol = 0;
                enter(Row);
                SheetItem it;
                it.kind = SheetItem::RowItem;
                it.row = row;
                const QStringView ht = x.Attr(u"ht");
                // Heights are points to a hundredth at most; writers may leave float noise.
                it.number = ht.isEmpty() ? -1 : std::round(std::clamp(ht.toDouble(), 0.0, 409.0) * 100.0) / 100.0;
                it.customHeight = x.BoolAttr(u"customHeight", false);
                it.customFormat = x.BoolAttr(u"customFormat", false);
                it.hidden = x.BoolAttr(u"hidden", false);
                it.xf = x.IntAttr(u"s", 0);
                if (it.number >= 0 || it.customFormat || it.hidden)
                    if (!hand(std::move(it)))
                        return;
            }
        }
        if (!batch.empty() && !queue.Push(std::move(batch)))
            return;
        queue.Finish();
    } catch (...) {
        queue.Finish(std::current_exception());
    }
}

// ---- Rows read straight from their bytes ----
//
// The rows that writers write take only a few plain forms, and reading them byte by byte
// is many times faster than a general XML reader. Only what is certainly well-formed and
// plain is read this way: at the first row that is not (another element, a formula, rich
// text, a comment, an entity or character reference, text that is not clean UTF-8, a
// coordinate out of place, a stretch that ends inside a row), the rest of the stretch
// goes to the general reader from that row on, which decides as it always has, errors
// included.
class PlainRows {
public:
    // prefixes: the namespace prefixes the root element declares.
    PlainRows(const char* begin, const char* end, const XlsxLimits& lim, const std::vector<QByteArray>& prefixes)
        : m_p(begin), m_end(end), m_lim(lim), m_prefixes(prefixes)
    {
    }
    const char* Pos() const { return m_p; }
    int LastRow() const { return m_row; }
    // Skips white space; true at the end of the stretch.
    bool AtEnd()
    {
        while (m_p < m_end && IsSpace(*m_p))
            ++m_p;
        return m_p == m_end;
    }
    // The next row's items into `out` (cleared first); false (and nothing read) when the
    // row is not plain.
    bool Row(std::vector<SheetItem>& out)
    {
        out.clear();
        const char* p = m_p;
        bool empty = false;
        if (!Open(p, "row", &empty))
            return false;
        int row = m_row + 1;
        if (const QByteArrayView r = Attr("r"); !r.isEmpty() && !Digits(r, &row))
            return false;
        if (row < 1 || row > m_lim.maxRows)
            return false;
        SheetItem it;
        it.kind = SheetItem::RowItem;
        it.row = row;
        it.number = -1;
        if (const QByteArrayView ht = Attr("ht"); !ht.isEmpty()) {
            double h = 0;
            if (!Number(ht, &h))
                return false;
            it.number = std::round(std::clamp(h, 0.0, 409.0) * 100.0) / 100.0;
        }
        it.customHeight = Bool(Attr("customHeight"));
        it.customFormat = Bool(Attr("customFormat"));
        it.hidden = Bool(Attr("hidden"));
        if (const QByteArrayView s = Attr("s"); !s.isEmpty() && !Digits(s, &it.xf))
            return false;
        if (it.number >= 0 || it.customFormat || it.hidden)
            out.push_back(std::move(it));
        int lastCol = 0;
        while (!empty) {
            SkipSpace(p);
            if (Close(p, "row"))
                break;
            if (!Cell(p, row, &lastCol, out))
                return false;
        }
        m_p = p;
        m_row = row;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool IsNameChar(char c)
    {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }
    void SkipSpace(const char*& p) const
    {
        while (p < m_end && IsSpace(*p))
            ++p;
    }

    // An attribute's name: unprefixed, or with a prefix the root declares (never a
    // namespace declaration: those would change what the names mean).
    bool NameOk(QByteArrayView name) const
    {
        const qsizetype colon = name.indexOf(':');
        if (colon < 0)
            return name != "xmlns";
        const QByteArrayView prefix = name.first(colon), local = name.sliced(colon + 1);
        if (prefix.isEmpty() || local.isEmpty() || !IsNameStart(local[0]) || local.contains(':') || prefix == "xmlns")
            return false;
        if (prefix == "xml")
            return true;
        return std::find(m_prefixes.begin(), m_prefixes.end(), prefix) != m_prefixes.end();
    }
    static QByteArrayView Local(QByteArrayView name)
    {
        const qsizetype colon = name.indexOf(':');
        return colon < 0 ? name : name.sliced(colon + 1);
    }

    // At "<name": the start tag read, its attributes kept (plain ASCII values only); p
    // moves past it only when it is read whole.
    bool Open(const char*& at, const char* name, bool* empty)
    {
        const qsizetype n = static_cast<qsizetype>(std::strlen(name));
        const char* p = at;
        if (m_end - p < n + 2 || *p != '<' || std::memcmp(p + 1, name, n) != 0)
            return false;
        p += n + 1;
        m_count = 0;
        for (;;) {
            if (p >= m_end)
                return false;
            if (*p == '>' || *p == '/') {
                *empty = *p == '/';
                if (*empty && (++p == m_end || *p != '>'))
                    return false;
                at = p + 1;
                return true;
            }
            if (!IsSpace(*p))
                return false;
            SkipSpace(p);
            if (p >= m_end || *p == '>' || *p == '/')
                continue;
            const char* nameAt = p;
            if (!IsNameStart(*p))
                return false;
            while (p < m_end && IsNameChar(*p))
                ++p;
            const QByteArrayView attr(nameAt, p - nameAt);
            SkipSpace(p);
            if (p >= m_end || *p != '=')
                return false;
            ++p;
            SkipSpace(p);
            if (p >= m_end || (*p != '"' && *p != '\''))
                return false;
            const char quote = *p++;
            const char* valueAt = p;
            for (; p < m_end && *p != quote; ++p) {
                const auto c = static_cast<unsigned char>(*p);
                if (c < 0x20 || c >= 0x80 || c == '<' || c == '&')
                    return false;
            }
            if (p >= m_end || !NameOk(attr) || m_count == kMaxAttrs)
                return false;
            for (int i = 0; i < m_count; ++i)
                if (Local(m_attrs[i].name) == Local(attr))
                    return false;
            m_attrs[m_count++] = {attr, QByteArrayView(valueAt, p - valueAt)};
            ++p; // the closing quote; what follows is checked as the loop goes on
        }
    }
    // At "</name>" (white space allowed before '>'): p moves past it.
    bool Close(const char*& at, const char* name) const
    {
        const qsizetype n = static_cast<qsizetype>(std::strlen(name));
        const char* p = at;
        if (m_end - p < n + 3 || p[0] != '<' || p[1] != '/' || std::memcmp(p + 2, name, n) != 0)
            return false;
        p += n + 2;
        SkipSpace(p);
        if (p >= m_end || *p != '>')
            return false;
        at = p + 1;
        return true;
    }
    // An element's text up to its end tag `name`, whose start tag was just read.
    bool TextUpTo(const char*& at, const char* name, QByteArrayView* text) const
    {
        const char* p = at;
        const auto* lt = static_cast<const char*>(std::memchr(p, '<', m_end - p));
        if (!lt)
            return false;
        const char* close = lt;
        if (!Close(close, name))
            return false;
        *text = QByteArrayView(p, lt - p);
        at = close;
        return true;
    }
    QByteArrayView Attr(const char* name) const
    {
        for (int i = 0; i < m_count; ++i)
            if (m_attrs[i].name == name)
                return m_attrs[i].value;
        return {};
    }

    static bool Bool(QByteArrayView v) { return v == "1" || v == "true" || v == "on"; }
    static bool Digits(QByteArrayView v, int* out)
    {
        if (v.isEmpty() || v.size() > 9)
            return false;
        int n = 0;
        for (const char c : v) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + (c - '0');
        }
        *out = n;
        return true;
    }
    // A finite decimal number, read exactly as the general reader reads it.
    static bool Number(QByteArrayView v, double* out)
    {
        if (v.isEmpty())
            return false;
        for (const char c : v)
            if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
                return false;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), *out);
        return ec == std::errc() && end == v.data() + v.size() && std::isfinite(*out);
    }
    // "A1" (the letters in either case, '$' allowed) inside the limits.
    bool CellRef(QByteArrayView ref, int* row, int* col) const
    {
        qsizetype i = 0;
        long long c = 0, r = 0;
        while (i < ref.size() && ref[i] == '$')
            ++i;
        const qsizetype letters = i;
        for (; i < ref.size(); ++i) {
            const char up = (ref[i] >= 'a' && ref[i] <= 'z') ? static_cast<char>(ref[i] - 32) : ref[i];
            if (up < 'A' || up > 'Z')
                break;
            c = c * 26 + (up - 'A' + 1);
            if (c > m_lim.maxCols)
                return false;
        }
        if (i == letters)
            return false;
        if (i < ref.size() && ref[i] == '$')
            ++i;
        const qsizetype digits = i;
        for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) {
            r = r * 10 + (ref[i] - '0');
            if (r > m_lim.maxRows)
                return false;
        }
        if (i == digits || i != ref.size() || r < 1)
            return false;
        *row = static_cast<int>(r);
        *col = static_cast<int>(c);
        return true;
    }
    // Element text as the general reader gives it: the five predefined entities, no
    // carriage return (the reader would fold it), characters XML allows, valid UTF-8.
    static bool Text(QByteArrayView raw, QString* out)
    {
        bool entities = false;
        for (qsizetype i = 0; i < raw.size();) {
            const auto c = static_cast<unsigned char>(raw[i]);
            if (c < 0x80) {
                if ((c < 0x20 && c != '\t' && c != '\n') || (c == ']' && raw.sliced(i).startsWith("]]>")))
                    return false;
                entities = entities || c == '&';
                ++i;
                continue;
            }
            auto cont = [&](qsizetype k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
                if (i + k >= raw.size())
                    return false;
                const auto b = static_cast<unsigned char>(raw[i + k]);
                return b >= lo && b <= hi;
            };
            qsizetype n = 0;
            if (c >= 0xC2 && c <= 0xDF)
                n = cont(1) ? 2 : 0;
            else if (c == 0xE0)
                n = cont(1, 0xA0) && cont(2) ? 3 : 0;
            else if (c == 0xED)
                n = cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
            else if (c >= 0xE1 && c <= 0xEF)
                n = cont(1) && cont(2) && !(c == 0xEF && raw[i + 1] == '\xBF' && cont(2, 0xBE)) ? 3 : 0;
            else if (c == 0xF0)
                n = cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
            else if (c >= 0xF1 && c <= 0xF3)
                n = cont(1) && cont(2) && cont(3) ? 4 : 0;
            else if (c == 0xF4)
                n = cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
            if (n == 0)
                return false;
            i += n;
        }
        if (!entities) {
            *out = QString::fromUtf8(raw);
            return true;
        }
        static constexpr std::pair<const char*, char> kEntities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        QByteArray decoded;
        decoded.reserve(raw.size());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                decoded += raw[i];
                continue;
            }
            bool known = false;
            for (const auto& [name, ch] : kEntities) {
                if (raw.sliced(i).startsWith(name)) {
                    decoded += ch;
                    i += static_cast<qsizetype>(std::strlen(name)) - 1;
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        *out = QString::fromUtf8(decoded);
        return true;
    }

    bool Cell(const char*& at, int row, int* lastCol, std::vector<SheetItem>& out)
    {
        const char* p = at;
        bool empty = false;
        if (!Open(p, "c", &empty))
            return false;
        SheetItem it;
        it.kind = SheetItem::CellItem;
        int rr = row, c = *lastCol + 1;
        if (const QByteArrayView ref = Attr("r"); !ref.isEmpty() && !CellRef(ref, &rr, &c))
            return false;
        if (c > m_lim.maxCols || rr != row)
            return false;
        it.row = row;
        it.col = c;
        if (const QByteArrayView s = Attr("s"); !s.isEmpty() && !Digits(s, &it.xf))
            return false;
        const QByteArrayView t = Attr("t");
        it.type = t == "s"                 ? SheetItem::Shared
                  : t == "inlineStr"       ? SheetItem::Inline
                  : t == "str" || t == "d" ? SheetItem::Str
                  : t == "b"               ? SheetItem::Bool
                  : t == "e"               ? SheetItem::Error
                                           : SheetItem::Number;
        bool seenV = false, seenIs = false, inner = false;
        while (!empty) {
            SkipSpace(p);
            if (Close(p, "c"))
                break;
            QByteArrayView text;
            const char* q = p;
            if (!seenV && Open(q, "v", &inner)) {
                if (m_count != 0 || inner || !TextUpTo(q, "v", &text))
                    return false;
                seenV = it.hasV = true;
                if (it.type == SheetItem::Str || it.type == SheetItem::Error) {
                    if (!Text(text, &it.X().v))
                        return false;
                } else if (text.isEmpty()) {
                    it.hasV = it.valueOk = it.type == SheetItem::Bool;
                } else if (it.type == SheetItem::Bool) {
                    for (const char ch : text)
                        if (ch <= ' ' || ch > '~' || ch == '&')
                            return false;
                    it.number = (text == "1" || text == "true") ? 1 : 0;
                    it.valueOk = true;
                } else {
                    if (!Number(text, &it.number))
                        return false;
                    it.valueOk = true;
                }
            } else if (!seenIs && Open(q, "is", &inner)) {
                // Plain inline text: <is><t>…</t></is>; runs and phonetics go the general way.
                if (m_count != 0 || inner)
                    return false;
                seenIs = true;
                SkipSpace(q);
                QString raw;
                if (!Open(q, "t", &inner) || inner || !TextUpTo(q, "t", &text) || !Text(text, &raw))
                    return false;
                SkipSpace(q);
                if (!Close(q, "is"))
                    return false;
                it.X().hasInline = true;
                it.X().inl.text = DecodeEscapes(raw);
            } else {
                return false;
            }
            p = q;
        }
        *lastCol = c;
        out.push_back(std::move(it));
        at = p;
        return true;
    }

    static constexpr int kMaxAttrs = 16;
    struct ByteAttr {
        QByteArrayView name, value;
    };
    const char* m_p;
    const char* m_end;
    const XlsxLimits& m_lim;
    const std::vector<QByteArray>& m_prefixes;
    int m_row = 0;
    ByteAttr m_attrs[kMaxAttrs];
    int m_count = 0;
};

// A sheet laid out for reading. When its rows can be cut out safely, `outer` is the sheet
// with an empty <sheetData> (read by the general reader, small) and `rows` the stretches
// of rows between <sheetData> and </sheetData>, each read plainly on a thread of its own;
// otherwise `outer` is the whole sheet and `rows` is empty.
struct SheetLayout {
    QByteArray xml;
    SheetPiece outer;
    std::vector<SheetPiece> rows;
    QByteArray head; // the root's start tag and <sheetData>: how a stretch of rows begins as a document
    std::vector<QByteArray> prefixes; // the namespace prefixes the root declares

    // The stretch from `from` on, as a document for the general reader.
    SheetPiece Rest(const SheetPiece& rows, qsizetype from) const
    {
        return {xml, from, rows.to, head, "</sheetData></worksheet>"};
    }
};

// The prefixes the root's start tag declares; false when the tag is not one plain tag.
bool RootPrefixes(QByteArrayView tag, std::vector<QByteArray>* out)
{
    static const QRegularExpression attr(QStringLiteral(R"(^\s+([A-Za-z_][\w.:-]*)\s*=\s*("[^"<]*"|'[^'<]*'))"));
    static const QRegularExpression start(QStringLiteral(R"(^<[A-Za-z_][\w.:-]*)"));
    const QString text = QString::fromUtf8(tag);
    QRegularExpressionMatch m = start.match(text);
    if (!m.hasMatch())
        return false;
    qsizetype at = m.capturedLength();
    for (;;) {
        m = attr.match(QStringView(text).sliced(at));
        if (!m.hasMatch())
            break;
        const QString name = m.captured(1);
        if (name.startsWith(QStringLiteral("xmlns:")))
            out->push_back(name.sliced(6).toUtf8());
        at += m.capturedLength();
    }
    return QStringView(text).sliced(at).trimmed() == u">";
}

// The rows are cut out only where that is certain to be right: UTF-8 text, plain
// <worksheet> and <sheetData> tags, and no comment, CDATA section, processing instruction
// or DOCTYPE anywhere before the rows or among them (inside those a "<sheetData>" or
// "<row" could be mere text). Large sheets' rows are cut again at row elements near each
// quarter, so that several threads read them.
constexpr int kSheetPieces = 4;

SheetLayout LayOut(QByteArray xml)
{
    constexpr qsizetype kSplitAt = 256 * 1024;
    SheetLayout out;
    out.xml = std::move(xml);
    const QByteArray& x = out.xml;
    out.outer = {x, 0, x.size(), {}, {}};
    const qsizetype root = x.indexOf("<worksheet");
    const qsizetype rootEnd = root < 0 ? -1 : x.indexOf('>', root);
    const qsizetype open = x.indexOf("<sheetData>");
    const qsizetype close = x.lastIndexOf("</sheetData>");
    if (root < 0 || rootEnd < 0 || open < rootEnd || close < open || x[rootEnd - 1] == '/')
        return out;
    const QByteArrayView prolog(x.constData(), root);
    if (prolog.contains("encoding") && !QByteArray(prolog.data(), prolog.size()).toLower().contains("utf-8"))
        return out;
    const QByteArrayView before(x.constData(), open);
    const qsizetype declaration = before.indexOf("<?");
    if (before.contains("<!") || (declaration >= 0 && (declaration > 3 || before.sliced(2).contains("<?"))))
        return out;
    const qsizetype body = open + 11;
    const QByteArrayView rows(x.constData() + body, close - body);
    if (rows.contains("<!") || rows.contains("<?"))
        return out;
    std::vector<QByteArray> prefixes;
    if (!RootPrefixes(QByteArrayView(x.constData() + root, rootEnd - root + 1), &prefixes))
        return out;
    out.prefixes = std::move(prefixes);
    out.head = x.mid(root, rootEnd - root + 1) + "<sheetData>";
    out.outer = {x, 0, body, {}, x.mid(close)};
    std::vector<qsizetype> cuts{body};
    if (close - body >= kSplitAt)
        for (int k = 1; k < kSheetPieces; ++k) {
            const qsizetype cut = x.indexOf("<row r=\"", body + (close - body) * k / kSheetPieces);
            if (cut > cuts.back() && cut < close)
                cuts.push_back(cut);
        }
    cuts.push_back(close);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        out.rows.push_back({x, cuts[i], cuts[i + 1], {}, {}});
    return out;
}

// Reads a stretch of rows into items, plainly as far as it can and the general way from
// the first row that is not plain.
void ReadRows(const SheetLayout& layout, const SheetPiece& piece, const QString& part, const XlsxLimits& lim,
              const QString& sheetName, SheetItemQueue& queue)
{
    qsizetype rest = piece.to;
    int lastRow = 0;
    try {
        const char* base = piece.xml.constData();
        PlainRows rows(base + piece.from, base + piece.to, lim, layout.prefixes);
        std::vector<SheetItem> batch, row;
        batch.reserve(SheetItemQueue::kBatch);
        while (!rows.AtEnd() && rows.Row(row)) {
            for (SheetItem& it : row)
                batch.push_back(std::move(it));
            if (batch.size() >= SheetItemQueue::kBatch) {
                if (!queue.Push(std::move(batch)))
                    return;
                batch = std::vector<SheetItem>();
                batch.reserve(SheetItemQueue::kBatch);
            }
        }
        if (!batch.empty() && !queue.Push(std::move(batch)))
            return;
        rest = rows.Pos() - base;
        lastRow = rows.LastRow();
    } catch (...) {
        queue.Finish(std::current_exception());
        return;
    }
    if (rest == piece.to)
        queue.Finish();
    else
        ReadSheetItems(layout.Rest(piece, rest), part, lim, sheetName, queue, lastRow);
}

struct SheetLoader {
    const XlsxPackage& pkg;
    const QString part;
    Worksheet& ws;
    XfMap& xfs;
    std::function<const std::vector<SharedString>&()> strings; // waits for them on first use
    const XlsxLimits& lim;

    // Cells of shared strings and the merges wait until the whole sheet is read: the
    // strings are parsed meanwhile on another thread, and a merge moves values.
    struct PendingText {
        int row, col, index;
    };
    std::vector<PendingText> pendingTexts;
    std::vector<Area> pendingMerges;

    std::map<QString, std::pair<int, int>> sharedMasters; // si -> master cell
    QString drawingRel;
    QHash<QString, Relationship> rels;
    bool fitToPage = false;

    void Fail(const QString& why) const { Damaged(QStringLiteral("лист \"%1\": %2").arg(ws.Name(), why)); }

    int Xf(QStringView s) const
    {
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const int xf = s.toInt(&ok);
        if (!ok || xf < 0 || xf >= static_cast<int>(xfs.Count()))
            Fail(QStringLiteral("номер формата вне списка"));
        return xf;
    }

    // The sheet's XML is read on threads of their own, into streams of items that this
    // thread puts into the model as they come.
    void Load()
    {
        rels = ReadRelationships(pkg, part);
        // The package stays on this thread; the readers get the inflated XML.
        SheetLayout layout = LayOut(pkg.Read(part));
        // The first stretch's items are put into the model as they come; the later
        // stretches' wait for their turn.
        std::vector<std::unique_ptr<SheetItemQueue>> queues;
        std::vector<std::thread> readers;
        auto stop = [&] {
            for (auto& q : queues)
                q->Cancel();
            for (auto& r : readers)
                r.join();
            queues.clear();
            readers.clear();
        };
        auto start = [&](size_t count, const std::function<void(size_t, SheetItemQueue&)>& read) {
            for (size_t i = 0; i < count; ++i)
                queues.push_back(std::make_unique<SheetItemQueue>(i == 0 ? 8 : std::numeric_limits<size_t>::max()));
            for (size_t i = 0; i < count; ++i)
                readers.emplace_back([&read, &queue = *queues[i], i] { read(i, queue); });
        };
        auto applyAll = [&](SheetItemQueue& queue) {
            for (std::vector<SheetItem> batch; queue.Pop(&batch);) {
                int sizedRow = 0;
                for (size_t i = 0; i < batch.size(); ++i) {
                    if (batch[i].kind == SheetItem::CellItem && batch[i].row != sizedRow) {
                        sizedRow = batch[i].row;
                        SizeRow(batch, i);
                    }
                    Apply(batch[i]);
                }
            }
            queue.RethrowError();
        };
        const std::function<void(size_t, SheetItemQueue&)> readRows = [&](size_t i, SheetItemQueue& queue) {
            ReadRows(layout, layout.rows[i], part, lim, ws.Name(), queue);
        };
        const std::function<void(size_t, SheetItemQueue&)> readWhole = [&](size_t, SheetItemQueue& queue) {
            ReadSheetItems(layout.outer, part, lim, ws.Name(), queue);
        };
        try {
            // What surrounds the rows is small and read here, while the rows are read
            // beside it; the rows go where its <sheetData> is. A sheet whose <sheetData>
            // turns out not to be the sheet's own (in another place or namespace) is read
            // whole after all.
            std::vector<SheetItem> outer;
            if (!layout.rows.empty()) {
                start(layout.rows.size(), readRows);
                SheetItemQueue around(std::numeric_limits<size_t>::max());
                ReadSheetItems(layout.outer, part, lim, ws.Name(), around);
                for (std::vector<SheetItem> batch; around.Pop(&batch);)
                    for (SheetItem& it : batch)
                        outer.push_back(std::move(it));
                around.RethrowError();
                if (std::none_of(outer.begin(), outer.end(),
                                 [](const SheetItem& it) { return it.kind == SheetItem::DataItem; })) {
                    stop();
                    outer.clear();
                    layout.rows.clear();
                    layout.outer = {layout.xml, 0, layout.xml.size(), {}, {}};
                }
            }
            if (layout.rows.empty()) {
                start(1, readWhole);
                applyAll(*queues.front());
            } else {
                auto it = outer.begin();
                for (; it != outer.end() && it->kind != SheetItem::DataItem; ++it)
                    Apply(*it);
                for (auto& queue : queues)
                    applyAll(*queue);
                for (; it != outer.end(); ++it)
                    Apply(*it);
            }
        } catch (...) {
            stop();
            throw;
        }
        stop();
        if (fitToPage)
            ws.PageSetupInfo().zoom = 0;
        if (!pendingTexts.empty()) {
            const std::vector<SharedString>& sst = strings();
            for (const PendingText& t : pendingTexts) {
                if (t.index >= static_cast<int>(sst.size()))
                    Fail(QStringLiteral("номер строки текста вне списка"));
                const SharedString& str = sst[t.index];
                ws.SetValue(t.row, t.col, CellValue::FromText(str.text), false);
                for (const CharRun& run : str.runs)
                    ws.SetRuns(t.row, t.col, run);
            }
        }
        for (const Area& a : pendingMerges)
            ws.Merge(a);
        Pictures();
    }

    // A row's cells are stored in one array that grows as cells are added; formatting
    // the row's last cell first (with the format it gets anyway) gives the array its
    // whole length at once, instead of a doubled capacity that stays unused.
    void SizeRow(const std::vector<SheetItem>& batch, size_t first)
    {
        size_t last = first;
        while (last + 1 < batch.size() && batch[last + 1].kind == SheetItem::CellItem
               && batch[last + 1].row == batch[first].row)
            ++last;
        if (last > first)
            ws.ApplyStyle(Area{batch[last].row, batch[last].col, batch[last].row, batch[last].col},
                          xfs.Derive(Xf(batch[last].xf)));
    }

    void Apply(SheetItem& item)
    {
        if (item.kind == SheetItem::CellItem) {
            Cell(item);
            return;
        }
        if (item.kind == SheetItem::RowItem) {
            const int row = item.row;
            if (item.number >= 0 && (item.customHeight || item.number != ws.DefaultRowHeight()))
                ws.SetRowHeights(row, row, item.number);
            if (item.hidden)
                ws.SetRowsHidden(row, row, true);
            if (item.customFormat) {
                const int xf = Xf(item.xf);
                // The engine's whole-row formatting expects the row to be stored when
                // columns carry formats of their own; storing its (unchanged) height
                // makes sure it is.
                if (row > ws.StoredRowCount() || !ws.RowAt(row))
                    ws.SetRowHeights(row, row, ws.RowHeight(row));
                ws.ApplyStyle(Area{row, 1, row, kMaxCols}, xfs.Derive(xf));
            }
            return;
        }
        if (!item.extra)
            return;
        const Attrs x(&item.extra->attrs);
        const QString& n = item.extra->name;
        if (n == u"col") {
            const int c1 = x.IntAttr(u"min", 0), c2 = x.IntAttr(u"max", 0);
            if (c1 < 1 || c2 < c1 || c1 > lim.maxCols)
                Fail(QStringLiteral("номер столбца вне листа"));
            const int e = std::min(c2, kMaxCols);
            const QStringView w = x.Attr(u"width");
            if (!w.isEmpty())
                ws.SetColumnWidths(c1, e, std::clamp(xlsxfmt::CharsOfFileWidth(w.toDouble()), 0.0, 255.0));
            if (x.BoolAttr(u"hidden", false))
                ws.SetColumnsHidden(c1, e, true);
            const QStringView st = x.Attr(u"style");
            if (!st.isEmpty() && Xf(st) != 0)
                ws.ApplyStyle(Area{1, c1, kMaxRows, e}, xfs.Derive(Xf(st)));
        } else if (n == u"sheetFormatPr") {
            const QStringView h = x.Attr(u"defaultRowHeight");
            if (!h.isEmpty())
                ws.SetRowHeights(1, kMaxRows, std::clamp(h.toDouble(), 0.0, 409.0));
            const QStringView w = x.Attr(u"defaultColWidth");
            if (!w.isEmpty())
                ws.SetColumnWidths(1, kMaxCols, std::clamp(xlsxfmt::CharsOfFileWidth(w.toDouble()), 0.0, 255.0));
        } else if (n == u"sheetView") {
            SheetView(x);
        } else if (n == u"pane") {
            Pane(x);
        } else if (n == u"selection") {
            Selection(x);
        } else if (n == u"mergeCell") {
            Area a;
            if (!ParseRef(x.Attr(u"ref"), &a, lim))
                Fail(QStringLiteral("неверное объединение ячеек"));
            if (pendingMerges.size() >= 1000000)
                Fail(QStringLiteral("слишком много объединений"));
            pendingMerges.push_back(a);
        } else if (n == u"hyperlink") {
            Hyperlink(x);
        } else if (n == u"pageSetUpPr") {
            fitToPage = x.BoolAttr(u"fitToPage", false);
        } else if (n == u"printOptions") {
            ws.PageSetupInfo().centerHorizontally = x.BoolAttr(u"horizontalCentered", false);
            ws.PageSetupInfo().centerVertically = x.BoolAttr(u"verticalCentered", false);
        } else if (n == u"pageMargins") {
            PageSetupData& ps = ws.PageSetupInfo();
            auto m = [&](QStringView a, double dflt) {
                return std::clamp(x.DoubleAttr(a, dflt / 72.0), 0.0, 50.0) * 72.0;
            };
            ps.leftMargin = m(u"left", ps.leftMargin);
            ps.rightMargin = m(u"right", ps.rightMargin);
            ps.topMargin = m(u"top", ps.topMargin);
            ps.bottomMargin = m(u"bottom", ps.bottomMargin);
            ps.headerMargin = m(u"header", ps.headerMargin);
            ps.footerMargin = m(u"footer", ps.footerMargin);
        } else if (n == u"pageSetup") {
            PageSetupData& ps = ws.PageSetupInfo();
            ps.paperSize = std::clamp(x.IntAttr(u"paperSize", ps.paperSize), 1, 255);
            ps.orientation = x.Attr(u"orientation") == u"landscape" ? xl::xlLandscape : xl::xlPortrait;
            ps.zoom = std::clamp(x.IntAttr(u"scale", 100), 10, 400);
            ps.fitToPagesWide = std::clamp(x.IntAttr(u"fitToWidth", 1), 0, 32767);
            ps.fitToPagesTall = std::clamp(x.IntAttr(u"fitToHeight", 1), 0, 32767);
        } else if (n == u"brk") {
            const int id = x.IntAttr(u"id", 0);
            if (id >= 1 && id < lim.maxRows && ws.ManualBreaks().size() < 1023)
                ws.AddBreak(id + 1);
        } else if (n == u"drawing") {
            drawingRel = x.RelAttr(u"id").toString();
        }
    }

    int Xf(int xf) const
    {
        if (xf < 0 || xf >= static_cast<int>(xfs.Count()))
            Fail(QStringLiteral("номер формата вне списка"));
        return xf;
    }

    void Cell(SheetItem& it)
    {
        const int row = it.row, c = it.col;
        // The format first: a cell without one shows the file's first cell format.
        ws.ApplyStyle(Area{row, c, row, c}, xfs.Derive(Xf(it.xf)));
        if (it.hasF && it.extra && Formula(row, c, it.extra->f, it.extra->fType, it.extra->fSi))
            return;
        CellValue value;
        const SharedString* rich = nullptr;
        static const QString none;
        const QString& v = it.extra ? it.extra->v : none;
        switch (it.type) {
        case SheetItem::Shared: {
            if (!it.hasV)
                return;
            const double i = it.number;
            if (!it.valueOk || i < 0 || i >= lim.maxSharedStrings || i != std::floor(i))
                Fail(QStringLiteral("номер строки текста вне списка"));
            pendingTexts.push_back({row, c, static_cast<int>(i)});
            return;
        }
        case SheetItem::Inline:
            if (!it.extra || !it.extra->hasInline)
                return;
            rich = &it.extra->inl;
            value = CellValue::FromText(rich->text);
            break;
        case SheetItem::Str:
            if (!it.hasV)
                return;
            value = CellValue::FromText(DecodeEscapes(v));
            break;
        case SheetItem::Bool:
            if (!it.hasV)
                return;
            value = CellValue::FromBool(it.number != 0);
            break;
        case SheetItem::Error:
            if (!it.hasV)
                return;
            // A code the format does not know is kept as the text it is.
            value = xlsxfmt::IsErrorCode(QStringView(v).trimmed()) ? CellValue::FromError(v.trimmed())
                                                                   : CellValue::FromText(v);
            break;
        case SheetItem::Number:
            if (!it.hasV)
                return;
            if (!it.valueOk || !std::isfinite(it.number))
                Fail(QStringLiteral("неверное число в ячейке %1%2").arg(ColumnLetters(c)).arg(row));
            value = CellValue::FromNumber(it.number);
            break;
        }
        ws.SetValue(row, c, value, false);
        if (rich)
            for (const CharRun& run : rich->runs)
                ws.SetRuns(row, c, run);
    }

    // Keeps a formula when the engine's formula language holds it; otherwise (or when
    // it names something missing) the cell keeps the cached result.
    bool Formula(int row, int col, const QString& text, const QString& type, const QString& si)
    {
        try {
            if (type == u"shared" && text.trimmed().isEmpty()) {
                const auto it = sharedMasters.find(si);
                if (it == sharedMasters.end())
                    return false;
                const zk::Cell* master = ws.CellAt(it->second.first, it->second.second);
                if (!master || !master->formula)
                    return false;
                const QString r1c1 = master->formula->ToR1C1(ws, it->second.first, it->second.second);
                ws.SetFormula(row, col, r1c1, true);
                return true;
            }
            if (text.trimmed().isEmpty() || text.size() > 8192)
                return false;
            ws.SetFormula(row, col, u'=' + text, false);
            if (type == u"shared" && !si.isEmpty())
                sharedMasters[si] = {row, col};
            return true;
        } catch (const SheetError&) {
            return false;
        }
    }

    void SheetView(const Attrs& x)
    {
        SheetViewData& v = ws.View();
        v.displayGridlines = x.BoolAttr(u"showGridLines", true);
        v.displayZeros = x.BoolAttr(u"showZeros", true);
        v.displayHeadings = x.BoolAttr(u"showRowColHeaders", true);
        const QStringView view = x.Attr(u"view");
        v.view = view == u"pageBreakPreview" ? xl::xlPageBreakPreview
                 : view == u"pageLayout"     ? xl::xlPageLayoutView
                                             : xl::xlNormalView;
        // The zoom of the view shown; some writers keep it only under the view's own name.
        const int perView = v.view == xl::xlPageLayoutView     ? x.IntAttr(u"zoomScalePageLayoutView", 100)
                            : v.view == xl::xlPageBreakPreview ? x.IntAttr(u"zoomScaleSheetLayoutView", 100)
                                                               : 100;
        v.zoom = std::clamp(x.IntAttr(u"zoomScale", perView), 10, 400);
        int r = 0, c = 0;
        if (ParseCellRef(x.Attr(u"topLeftCell"), &r, &c, lim)) {
            v.scrollRow = r;
            v.scrollColumn = c;
        }
    }

    void Pane(const Attrs& x)
    {
        const QStringView state = x.Attr(u"state");
        if (state != u"frozen" && state != u"frozenSplit")
            return;
        SheetViewData& v = ws.View();
        v.frozenRows = std::clamp(static_cast<int>(x.DoubleAttr(u"ySplit", 0)), 0, lim.maxRows - 1);
        v.frozenCols = std::clamp(static_cast<int>(x.DoubleAttr(u"xSplit", 0)), 0, lim.maxCols - 1);
        int r = 0, c = 0;
        if (ParseCellRef(x.Attr(u"topLeftCell"), &r, &c, lim)) {
            v.scrollRow = r;
            v.scrollColumn = c;
        }
    }

    void Selection(const Attrs& x)
    {
        SheetViewData& v = ws.View();
        int r = 0, c = 0;
        if (ParseCellRef(x.Attr(u"activeCell"), &r, &c, lim)) {
            v.activeRow = r;
            v.activeCol = c;
        }
        std::vector<Area> areas;
        for (const QStringView part : x.Attr(u"sqref").split(u' ', Qt::SkipEmptyParts)) {
            Area a;
            if (ParseRef(part, &a, lim) && areas.size() < 256)
                areas.push_back(a);
        }
        if (!areas.empty())
            v.selection = std::move(areas);
        else if (r > 0)
            v.selection = {Area{r, c, r, c}};
    }

    void Hyperlink(const Attrs& x)
    {
        Area a;
        if (!ParseRef(x.Attr(u"ref"), &a, lim))
            return;
        HyperlinkData h;
        h.anchor = Area{a.r1, a.c1, a.r1, a.c1};
        const QString id = x.RelAttr(u"id").toString();
        if (!id.isEmpty()) {
            const auto it = rels.constFind(id);
            if (it != rels.constEnd() && it->external)
                h.address = it->target; // kept as text; nothing is opened
        }
        h.subAddress = x.Attr(u"location").toString();
        h.screenTip = x.Attr(u"tooltip").toString();
        h.textToDisplay = x.Attr(u"display").toString();
        if (h.address.isEmpty() && h.subAddress.isEmpty())
            return;
        if (ws.HyperlinkList().size() < 65530)
            ws.AddHyperlink(h);
    }

    void Pictures()
    {
        if (drawingRel.isEmpty())
            return;
        const auto it = rels.constFind(drawingRel);
        if (it == rels.constEnd() || it->external || it->target.isEmpty())
            return;
        const QString drawingPart = it->target;
        const auto pics = ReadDrawing(pkg, drawingPart);
        if (pics.empty())
            return;
        const auto drawingRels = ReadRelationships(pkg, drawingPart);
        for (const DrawingPicture& dp : pics) {
            const auto rel = drawingRels.constFind(dp.embed);
            // A linked (external) picture is never fetched.
            if (rel == drawingRels.constEnd() || rel->external || rel->target.isEmpty())
                continue;
            PictureData p;
            p.data = pkg.Read(rel->target, true);
            if (p.data.isEmpty())
                continue;
            QBuffer buf(&p.data);
            buf.open(QIODevice::ReadOnly);
            QImageReader reader(&buf);
            const QByteArray format = reader.format();
            const QSize size = reader.size();
            if (format.isEmpty() || !size.isValid())
                continue;
            p.format = QString::fromLatin1(format == "jpg" ? QByteArray("jpeg") : format);
            p.pixelWidth = size.width();
            p.pixelHeight = size.height();
            p.name = dp.name;
            if (dp.hasFrom) {
                p.row = dp.fromRow + 1;
                p.col = dp.fromCol + 1;
                p.dx = dp.fromColOff / kEmuPerPoint;
                p.dy = dp.fromRowOff / kEmuPerPoint;
            } else if (dp.x >= 0 && dp.y >= 0) {
                ws.PlacePicture(p, dp.x / kEmuPerPoint, dp.y / kEmuPerPoint);
            }
            p.row = std::clamp(p.row, 1, kMaxRows);
            p.col = std::clamp(p.col, 1, kMaxCols);
            if (dp.cx >= 0 && dp.cy >= 0) {
                p.width = dp.cx / kEmuPerPoint;
                p.height = dp.cy / kEmuPerPoint;
            } else if (dp.hasTo) {
                p.width = std::max(0.0, ws.ColumnLeft(dp.toCol + 1) + dp.toColOff / kEmuPerPoint - ws.PictureLeft(p));
                p.height = std::max(0.0, ws.RowTop(dp.toRow + 1) + dp.toRowOff / kEmuPerPoint - ws.PictureTop(p));
            }
            if (ws.PictureList().size() < 4096)
                ws.AddPicture(std::move(p));
        }
    }
};

// Sheets get their names from the file; the temporary names of the new workbook may
// stand in the way, so they are moved aside first.
void NameSheets(Workbook& book, const std::vector<QString>& names)
{
    int serial = 0;
    auto taken = [&](const QString& n) {
        for (const QString& t : names)
            if (TextEqualsNoCase(t, n))
                return true;
        return book.FindSheet(n) != nullptr;
    };
    for (size_t i = 0; i < names.size(); ++i) {
        const WorksheetPtr ws = book.Worksheets(static_cast<int>(i) + 1);
        if (ws->Name() == names[i])
            continue;
        if (const WorksheetPtr other = book.FindSheet(names[i]); other && other != ws) {
            QString aside;
            do
                aside = QStringLiteral("zk%1").arg(++serial);
            while (taken(aside));
            other->set_Name(aside);
        }
        try {
            ws->set_Name(names[i]);
        } catch (const SheetError&) {
            Damaged(QStringLiteral("недопустимое имя листа \"%1\"").arg(names[i].left(64)));
        }
    }
}

} // namespace

WorkbookPtr XlsxReader::Load(const QString& path, const XlsxLimits& limits)
{
    const XlsxPackage pkg = XlsxPackage::OpenFile(path, limits);
    WorkbookPtr book = LoadPackage(pkg, QFileInfo(path).fileName());
    book->set_FullName(QFileInfo(path).absoluteFilePath());
    return book;
}

WorkbookPtr XlsxReader::LoadFromMemory(const QByteArray& bytes, const QString& name, const XlsxLimits& limits)
{
    const XlsxPackage pkg = XlsxPackage::OpenMemory(bytes, limits);
    return LoadPackage(pkg, name);
}

WorkbookPtr XlsxReader::LoadPackage(const XlsxPackage& pkg, const QString& name)
{
    const XlsxLimits& lim = pkg.Limits();
    // The workbook part: where the package's relationships say, else the usual place.
    QString wbPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship& r : ReadRelationships(pkg, QStringLiteral("/")))
        if (r.type == u"officeDocument" && !r.external && !r.target.isEmpty())
            wbPart = r.target;
    const auto wbRels = ReadRelationships(pkg, wbPart);
    const WorkbookPart info = ReadWorkbook(pkg, wbPart);

    QString stylesPart, stringsPart, themePart;
    for (const Relationship& r : wbRels) {
        if (r.external)
            continue;
        if (r.type == u"styles")
            stylesPart = r.target;
        else if (r.type == u"sharedStrings")
            stringsPart = r.target;
        else if (r.type == u"theme")
            themePart = r.target;
    }
    std::vector<QString> names;
    std::vector<QString> parts;
    std::vector<int> fileIndex; // position of each loaded sheet among the file's sheets
    for (size_t i = 0; i < info.sheets.size(); ++i) {
        const auto it = wbRels.constFind(info.sheets[i].relId);
        // Chart sheets and dialog sheets are not held by the model.
        if (it == wbRels.constEnd() || it->external || it->type != u"worksheet" || it->target.isEmpty())
            continue;
        names.push_back(info.sheets[i].name);
        parts.push_back(it->target);
        fileIndex.push_back(static_cast<int>(i));
    }
    if (names.empty())
        Damaged(QStringLiteral("в книге нет листов"));

    const std::vector<int> theme = themePart.isEmpty() ? std::vector<int>{} : ReadThemeColors(pkg, themePart);
    StylesPart styles = stylesPart.isEmpty() ? StylesPart{{Style{}}} : ReadStyles(pkg, stylesPart, theme);
    // The shared strings are parsed on a thread of their own while the sheets are read;
    // the package itself is only ever used by this thread.
    // The part's bytes go with the job and are let go as soon as they are parsed.
    QByteArray stringsXml = stringsPart.isEmpty() ? QByteArray() : pkg.Read(stringsPart, true);
    std::future<std::vector<SharedString>> stringsJob =
        std::async(std::launch::async, [xml = std::move(stringsXml), &stringsPart, &lim]() mutable {
            std::vector<SharedString> parsed = ReadSharedStrings(xml, stringsPart, lim);
            xml = QByteArray();
            return parsed;
        });
    std::optional<std::vector<SharedString>> stringsReady;
    auto strings = [&]() -> const std::vector<SharedString>& {
        if (!stringsReady)
            stringsReady = stringsJob.get();
        return *stringsReady;
    };

    auto book = std::make_shared<Workbook>(nullptr, name, static_cast<int>(names.size()));
    book->set_Date1904(info.date1904);
    NameSheets(*book, names);
    book->set_StandardFontSize(styles.standardFontSize);
    XfMap xfs(book->Styles(), std::move(styles.cellXfs));
    try {
        for (size_t i = 0; i < names.size(); ++i) {
            Worksheet& ws = *book->Worksheets(static_cast<int>(i) + 1);
            // The file's first cell format is what every cell without one shows.
            if (!(xfs.StyleOf(0) == Style{}))
                ws.ApplyStyle(Area{1, 1, kMaxRows, kMaxCols}, xfs.Derive(0));
            SheetLoader loader{pkg, parts[i], ws, xfs, strings, lim, {}, {}, {}, {}, {}};
            loader.Load();
        }
        strings(); // damaged strings fail the load even when no cell uses them
    } catch (const SheetError& e) {
        if (e.Description().startsWith(QStringLiteral("Файл книги повреждён")))
            throw;
        Damaged(e.Description());
    }
    for (const auto& dn : info.names) {
        if (dn.name.compare(QStringLiteral("_xlnm.Print_Area"), Qt::CaseInsensitive) != 0)
            continue;
        for (size_t i = 0; i < fileIndex.size(); ++i)
            if (fileIndex[i] == dn.localSheet)
                book->Worksheets(static_cast<int>(i) + 1)->PageSetupInfo().printArea = ParseAreaList(dn.value);
    }
    for (size_t i = 0; i < fileIndex.size(); ++i)
        if (fileIndex[i] == info.activeTab)
            book->Worksheets(static_cast<int>(i) + 1)->Activate();
    return book;
}

} // namespace zk
