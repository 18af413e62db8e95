#include "platform/xlsx/XlsxReader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>
#include <chrono>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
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

// A cell's t= attribute, as the general reader's text or the plain reader's bytes: an ISO
// date (t="d") is kept as its text, and no attribute or an unknown one means a number.
template <class View>
SheetItem::Type CellTypeOf(View t)
{
    auto is = [&](const char* type) {
        if constexpr (std::is_same_v<View, QStringView>)
            return t == QLatin1StringView(type);
        else
            return t == QByteArrayView(type);
    };
    return is("s")                ? SheetItem::Shared
           : is("inlineStr")      ? SheetItem::Inline
           : is("str") || is("d") ? SheetItem::Str
           : is("b")              ? SheetItem::Bool
           : is("e")              ? SheetItem::Error
                                  : SheetItem::Number;
}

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

    // The document in pieces, as XmlIn reads them; `before` and `after` go with the first
    // and the last stretch (the reader judges bytes alike however they are cut then).
    std::function<QByteArray()> Source() const
    {
        auto at = std::make_shared<qsizetype>(-1); // -1: `before` still to come
        return [piece = *this, at]() -> QByteArray {
            constexpr qsizetype kPiece = 256 * 1024;
            QByteArray out;
            if (*at < 0) {
                *at = piece.from;
                out = piece.before;
            }
            if (*at > piece.to)
                return out;
            const qsizetype n = std::min(kPiece, piece.to - *at);
            out += QByteArrayView(piece.xml).sliced(*at, n);
            *at += n;
            if (*at == piece.to) {
                out += piece.after;
                ++*at;
            }
            return out;
        };
    }
};

// Items in batches on their way to a queue; without one they are only collected.
class ItemSink {
public:
    explicit ItemSink(SheetItemQueue* queue = nullptr) : m_queue(queue) { m_batch.reserve(SheetItemQueue::kBatch); }
    // false: the loader gave up
    bool Hand(SheetItem&& item)
    {
        m_batch.push_back(std::move(item));
        return !m_queue || m_batch.size() < SheetItemQueue::kBatch || Flush();
    }
    bool Flush()
    {
        if (!m_queue || m_batch.empty())
            return true;
        const bool go = m_queue->Push(std::move(m_batch));
        m_batch = std::vector<SheetItem>();
        m_batch.reserve(SheetItemQueue::kBatch);
        return go;
    }
    std::vector<SheetItem>& Collected() { return m_batch; }

private:
    SheetItemQueue* m_queue;
    std::vector<SheetItem> m_batch;
};

// Reads a sheet's XML into items (on the reading thread; touches no model); false when the
// loader gave up. firstRow: the number of the row before the piece's first one; lastRow
// (when given) gets the number of its last one.
bool ReadSheetItems(const SheetPiece& piece, const QString& part, const XlsxLimits& lim, const QString& sheetName,
                    ItemSink& sink, int firstRow = 0, int* lastRow = nullptr)
{
    auto fail = [&](const QString& why) { Damaged(QStringLiteral("лист \"%1\": %2").arg(sheetName, why)); };
    XmlIn x(piece.Source(), part);
    auto hand = [&](SheetItem&& item) { return sink.Hand(std::move(item)); };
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
                    return false;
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
                    return false;
            } else
                x.Skip();
            continue;
        case Views:
            // Only the first view: the one shown.
            if (n == u"sheetView" && !viewSeen) {
                viewSeen = true;
                if (!hand(element(n)))
                    return false;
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
                return false;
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
            it.type = CellTypeOf(x.Attr(u"t"));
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
                return false;
        } else {
            // A number past the sheet (or no number at all) is refused, never read as the
            // next row.
            const QStringView r = x.Attr(u"r");
            bool ok = true;
            const qlonglong rr = r.isEmpty() ? row + 1 : r.toLongLong(&ok);
            if (!ok || rr < 1 || rr > lim.maxRows)
                fail(QStringLiteral("номер строки вне листа: %1").arg(r.left(24)));
            row = static_cast<int>(rr);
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
                    return false;
        }
    }
    if (lastRow)
        *lastRow = row;
    return true;
}

// ---- Rows read straight from their bytes ----
//
// The rows that writers write take only a few plain forms, and reading them byte by byte
// is many times faster than a general XML reader. Only what is certainly well-formed and
// plain is read this way; a row that is not (another element, a formula, rich text, a
// comment, an entity or character reference, text that is not clean UTF-8, a coordinate
// out of place, a stretch that ends inside it) goes to the general reader (see
// ReadSheet), which decides as it always has, errors included.
class PlainRows {
public:
    // prefixes: the namespace prefixes the root element declares; row: the number of the
    // row before the first one.
    PlainRows(const char* begin, const char* end, const XlsxLimits& lim, const std::vector<QByteArray>& prefixes,
              int row)
        : m_x(begin, end, prefixes), m_lim(lim), m_row(row)
    {
    }
    const char* Pos() const { return m_x.Pos(); }
    int LastRow() const { return m_row; }
    // Skips white space; true at the end of the stretch.
    bool AtEnd() { return m_x.AtEnd(); }
    // The next row's items into `out` (cleared first); false (and nothing read) when the
    // row is not plain.
    bool Row(std::vector<SheetItem>& out)
    {
        out.clear();
        const char* p = m_x.Pos();
        bool empty = false;
        if (!m_x.Open(p, "row", &empty))
            return false;
        int row = m_row + 1;
        if (const QByteArrayView r = m_x.Attr("r"); !r.isEmpty() && !Digits(r, &row))
            return false;
        if (row < 1 || row > m_lim.maxRows)
            return false;
        SheetItem it;
        it.kind = SheetItem::RowItem;
        it.row = row;
        it.number = -1;
        if (const QByteArrayView ht = m_x.Attr("ht"); !ht.isEmpty()) {
            double h = 0;
            if (!Number(ht, &h))
                return false;
            it.number = std::round(std::clamp(h, 0.0, 409.0) * 100.0) / 100.0;
        }
        it.customHeight = Bool(m_x.Attr("customHeight"));
        it.customFormat = Bool(m_x.Attr("customFormat"));
        it.hidden = Bool(m_x.Attr("hidden"));
        if (const QByteArrayView s = m_x.Attr("s"); !s.isEmpty() && !Digits(s, &it.xf))
            return false;
        if (it.number >= 0 || it.customFormat || it.hidden)
            out.push_back(std::move(it));
        int lastCol = 0;
        while (!empty) {
            m_x.SkipSpace(p);
            if (m_x.Close(p, "row"))
                break;
            if (!Cell(p, row, &lastCol, out))
                return false;
        }
        m_x.SetPos(p);
        m_row = row;
        return true;
    }

private:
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
    bool Cell(const char*& at, int row, int* lastCol, std::vector<SheetItem>& out)
    {
        const char* p = at;
        bool empty = false;
        if (!m_x.Open(p, "c", &empty))
            return false;
        SheetItem it;
        it.kind = SheetItem::CellItem;
        int rr = row, c = *lastCol + 1;
        if (const QByteArrayView ref = m_x.Attr("r"); !ref.isEmpty() && !ParseCellRef(ref, &rr, &c, m_lim))
            return false;
        if (c > m_lim.maxCols || rr != row)
            return false;
        it.row = row;
        it.col = c;
        if (const QByteArrayView s = m_x.Attr("s"); !s.isEmpty() && !Digits(s, &it.xf))
            return false;
        it.type = CellTypeOf(m_x.Attr("t"));
        bool seenV = false, seenIs = false, inner = false;
        while (!empty) {
            m_x.SkipSpace(p);
            if (m_x.Close(p, "c"))
                break;
            QByteArrayView text;
            const char* q = p;
            if (!seenV && m_x.Open(q, "v", &inner)) {
                if (m_x.AttrCount() != 0 || inner || !m_x.TextUpTo(q, "v", &text))
                    return false;
                seenV = it.hasV = true;
                if (it.type == SheetItem::Str || it.type == SheetItem::Error) {
                    if (!PlainXml::Text(text, &it.X().v))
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
            } else if (!seenIs && m_x.Open(q, "is", &inner)) {
                // Plain inline text: <is><t>…</t></is>; runs and phonetics go the general way.
                if (m_x.AttrCount() != 0 || inner)
                    return false;
                seenIs = true;
                m_x.SkipSpace(q);
                QString raw;
                if (!m_x.Open(q, "t", &inner) || inner || !m_x.TextUpTo(q, "t", &text) || !PlainXml::Text(text, &raw))
                    return false;
                m_x.SkipSpace(q);
                if (!m_x.Close(q, "is"))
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

    PlainXml m_x;
    const XlsxLimits& m_lim;
    int m_row;
};

// What the rows of a sheet need from the part before them.
struct SheetStart {
    QByteArray head;                  // the root's start tag and <sheetData>
    std::vector<QByteArray> prefixes; // the namespace prefixes the root declares
};

// The sheet's XML up to the first "<sheetData>" (included), when what follows can be read
// as plain rows: UTF-8 text, a plain <worksheet> start tag, and no comment, CDATA section,
// processing instruction or DOCTYPE before it (inside those a "<sheetData>" could be mere
// text). The rows themselves take none of those.
bool PlainSheetStart(QByteArrayView before, SheetStart* out)
{
    const qsizetype root = before.indexOf("<worksheet");
    const qsizetype rootEnd = root < 0 ? -1 : before.indexOf('>', root);
    if (root < 0 || rootEnd < 0 || before[rootEnd - 1] == '/' || !before.endsWith("<sheetData>"))
        return false;
    const QByteArrayView prolog = before.first(root);
    if (prolog.contains("encoding") && !prolog.toByteArray().toLower().contains("utf-8"))
        return false;
    const qsizetype declaration = before.indexOf("<?");
    if (before.contains("<!") || (declaration >= 0 && (declaration > 3 || before.sliced(2).contains("<?"))))
        return false;
    const QByteArrayView tag = before.sliced(root, rootEnd - root + 1);
    PlainXml x(tag.begin(), tag.end());
    const char* p = tag.begin();
    bool empty = false;
    if (!x.Open(p, "worksheet", &empty, true) || empty || p != tag.end())
        return false;
    out->prefixes = x.Prefixes();
    out->head = tag.toByteArray() + "<sheetData>";
    return true;
}

// Reads a sheet's XML into items as it inflates (on a thread of its own; touches no
// model); false when the loader gave up. The part before the rows and the part after
// them are read by the general reader, each as a document of its own; the rows between
// are read plainly as the inflated pieces come. A row that is not plain is read by the
// general reader as a document of its own when its end is certain (no comment, CDATA
// section or processing instruction in it, nor the end of the rows); otherwise, or when
// it does not read so, the rest of the sheet goes to the general reader. A sheet whose
// first <sheetData> turns out not to be the sheet's own (in another place or namespace)
// is read whole the general way.
bool ReadSheet(const std::function<QByteArray()>& next, const QString& part, const XlsxLimits& lim,
               const QString& sheetName, ItemSink& sink)
{
    constexpr qsizetype kRowRoom = 1 << 20; // a plain row never needs more to be seen whole
    QByteArray buf;
    bool more = true;
    auto pull = [&] {
        const QByteArray piece = more ? next() : QByteArray();
        more = !piece.isEmpty();
        buf += piece;
        return more;
    };
    qsizetype droppedLines = 0; // of the bytes read and let go
    // The rest of the sheet from `from`, read the general way after `before` (and as many
    // line breaks as make a fault name its line in the part).
    auto rest = [&](qsizetype from, const QByteArray& before, int lastRow) {
        while (pull()) {}
        const qsizetype lines = droppedLines + QByteArrayView(buf).first(from).count('\n') - before.count('\n');
        const QByteArray head = before.isEmpty() ? before : QByteArray(std::max<qsizetype>(lines, 0), '\n') + before;
        return ReadSheetItems({buf, from, buf.size(), head, {}}, part, lim, sheetName, sink, lastRow);
    };
    qsizetype open = -1;
    for (qsizetype seen = 0; (open = buf.indexOf("<sheetData>", seen)) < 0 && more;) {
        seen = std::max<qsizetype>(0, buf.size() - 10);
        pull();
    }
    SheetStart start;
    if (open < 0 || !PlainSheetStart(QByteArrayView(buf).first(open + 11), &start))
        return rest(0, {}, 0);
    qsizetype at = open + 11;
    {
        // (When that part is not a document closed right after <sheetData>, the whole
        // sheet tells what it is.)
        ItemSink before;
        try {
            ReadSheetItems({buf, 0, at, {}, "</sheetData></worksheet>"}, part, lim, sheetName, before);
        } catch (const SheetError&) {
            return rest(0, {}, 0);
        }
        std::vector<SheetItem>& items = before.Collected();
        if (std::none_of(items.begin(), items.end(),
                         [](const SheetItem& it) { return it.kind == SheetItem::DataItem; }))
            return rest(0, {}, 0);
        for (SheetItem& it : items)
            if (!sink.Hand(std::move(it)))
                return false;
    }
    int lastRow = 0;
    std::vector<SheetItem> row;
    for (;;) {
        PlainRows rows(buf.constData() + at, buf.constData() + buf.size(), lim, start.prefixes, lastRow);
        bool whole = true;
        while (!rows.AtEnd() && (whole = rows.Row(row)))
            for (SheetItem& it : row)
                if (!sink.Hand(std::move(it)))
                    return false;
        at = rows.Pos() - buf.constData();
        lastRow = rows.LastRow();
        const QByteArrayView left = QByteArrayView(buf).sliced(at);
        if (left.startsWith("</sheetData>"))
            return rest(at, start.head, lastRow);
        if (!whole) {
            // A row that is not plain, unless it only runs past what has inflated so far.
            const qsizetype end = left.indexOf("</row>");
            if (end >= 0) {
                const QByteArrayView one = left.first(end + 6);
                if (one.contains("<!") || one.contains("<?") || one.contains("</sheetData"))
                    return rest(at, start.head, lastRow);
                ItemSink items;
                int after = lastRow;
                try {
                    ReadSheetItems({buf, at, at + one.size(), start.head, "</sheetData></worksheet>"}, part, lim,
                                   sheetName, items, lastRow, &after);
                } catch (const SheetError&) {
                    return rest(at, start.head, lastRow);
                }
                for (SheetItem& it : items.Collected())
                    if (!sink.Hand(std::move(it)))
                        return false;
                lastRow = after;
                at += one.size();
                continue;
            }
            if (left.size() >= kRowRoom)
                return rest(at, start.head, lastRow);
        }
        if (!more)
            return rest(at, start.head, lastRow);
        droppedLines += QByteArrayView(buf).first(at).count('\n');
        buf.remove(0, at);
        at = 0;
        pull();
    }
}

struct SheetLoader {
    const XlsxPackage& pkg;
    const QString part;
    Worksheet& ws;
    XfMap& xfs;
    // The shared strings once they are parsed (wait: until they are), else null.
    std::function<const std::vector<SharedString>*(bool wait)> strings;
    const XlsxLimits& lim;

    // The merges are laid once the whole sheet is read, and every value under them stays
    // in its own cell, as the file holds it (the engine's merge would gather them at the
    // top-left). The cells of shared strings met while the strings are still being parsed
    // on another thread wait until then too.
    const std::vector<SharedString>* sst = nullptr;
    struct PendingText {
        int row, col, index;
    };
    std::vector<PendingText> pendingTexts;
    std::vector<Area> pendingMerges;

    std::map<QString, std::pair<int, int>> sharedMasters; // si -> master cell
    QString drawingRel;
    QHash<QString, Relationship> rels;
    bool fitToPage = false;

    // Rows are stored up to their last cell, empty places included; they may grow by
    // kPlacesPerItem places for each item of the sheet read so far, besides kPlaceSlack,
    // so that memory follows what the file holds however far apart its cells stand.
    static constexpr size_t kPlacesPerItem = 16;
    static constexpr size_t kPlaceSlack = 2 * kMaxCols; // a few rows reaching the last column
    size_t placesBefore = 0, items = 0;
    void AllowPlaces(size_t moreItems)
    {
        ws.set_CellPlaceLimit(placesBefore + kPlaceSlack + kPlacesPerItem * (items + moreItems));
    }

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

    // The sheet's XML is inflated and read on a thread of its own, into a stream of items
    // that this thread puts into the model as they come.
    void Load()
    {
        rels = ReadRelationships(pkg, part);
        // The package is used by the reader alone until it is done.
        SheetItemQueue queue;
        std::thread reader([&, next = pkg.Stream(part), name = ws.Name()] {
            try {
                ItemSink sink(&queue);
                if (ReadSheet(next, part, lim, name, sink) && sink.Flush())
                    queue.Finish();
            } catch (...) {
                queue.Finish(std::current_exception());
            }
        });
        placesBefore = ws.CellPlacesMade();
        try {
            for (std::vector<SheetItem> batch; queue.Pop(&batch);) {
                if (!sst)
                    sst = strings(false);
                int sizedRow = 0;
                for (size_t i = 0; i < batch.size(); ++i) {
                    ++items;
                    AllowPlaces(0);
                    if (batch[i].kind == SheetItem::CellItem && batch[i].row != sizedRow) {
                        sizedRow = batch[i].row;
                        SizeRow(batch, i);
                    }
                    Apply(batch[i]);
                }
            }
            queue.RethrowError();
        } catch (...) {
            queue.Cancel();
            reader.join();
            throw;
        }
        reader.join();
        if (fitToPage)
            ws.PageSetupInfo().zoom = 0;
        if (!pendingTexts.empty()) {
            sst = strings(true);
            for (const PendingText& t : pendingTexts)
                SharedText(t.row, t.col, t.index);
        }
        for (const Area& a : pendingMerges)
            ws.Merge(a, Worksheet::MergedValues::StayInPlace);
        Pictures();
        ws.set_CellPlaceLimit(SIZE_MAX);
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
        AllowPlaces(last - first); // the row's cells still to come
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
        if (it.hasF && it.extra && Formula(row, c, DecodeEscapes(it.extra->f), it.extra->fType, it.extra->fSi))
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
            if (sst)
                SharedText(row, c, static_cast<int>(i));
            else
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

    void SharedText(int row, int col, int index)
    {
        if (index >= static_cast<int>(sst->size()))
            Fail(QStringLiteral("номер строки текста вне списка"));
        const SharedString& str = (*sst)[index];
        ws.SetValue(row, col, CellValue::FromText(str.text), false);
        for (const CharRun& run : str.runs)
            ws.SetRuns(row, col, run);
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
        h.subAddress = DecodeEscapes(x.Attr(u"location").toString());
        h.screenTip = DecodeEscapes(x.Attr(u"tooltip").toString());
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
    auto strings = [&](bool wait) -> const std::vector<SharedString>* {
        if (!stringsReady && (wait || stringsJob.wait_for(std::chrono::seconds(0)) == std::future_status::ready))
            stringsReady = stringsJob.get();
        return stringsReady ? &*stringsReady : nullptr;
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
            SheetLoader loader{pkg, parts[i], ws, xfs, strings, lim, {}, {}, {}, {}, {}, {}};
            loader.Load();
        }
        strings(true); // damaged strings fail the load even when no cell uses them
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
