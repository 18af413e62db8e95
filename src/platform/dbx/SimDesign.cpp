/*
 * Loads, checks and writes the JSON design files of the simulated editor. ReadSimDesignFile reads
 * the bytes under a size cap along with a fingerprint, and SimDesignFromJson first tries to read
 * them one component at a time (ComponentSplit, ReadByComponent), falling back to a whole-tree
 * read that names any fault. DesignParser builds the SimDesign and keeps unknown keys in the
 * `extra` fields; DesignRules then checks widths, counts, duplicates and the selection. Saving
 * applies the same rules, writes the text with JsonOut and replaces the file through ReplaceFile,
 * taking the print of what was placed. Failures give a DBX status and a detail text.
 */
#include "platform/dbx/SimDesign.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/desktop/FileReplacement.h"
#include "platform/text/Cp1251.h"
#include "platform/text/JsonErrorText.h"
#include "platform/text/TextPool.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk {

using namespace Qt::StringLiterals;

namespace {

// Case folding makes designators and attribute names compare without regard to case: "r1" and "R1"
// give one key.
QString FoldKey(const QString& name) { return name.toCaseFolded(); }

// The keys of `o` other than `known`, kept as they are.
QJsonObject UnknownKeys(const QJsonObject& o, std::initializer_list<QStringView> known)
{
    // Most objects hold only known keys; finding that out allocates nothing.
    qsizetype present = 0;
    // E.g. an object holding "name" and "value" with both known counts 2 of size 2, so nothing is
    // copied.
    for (const QStringView k : known)
        present += o.contains(k) ? 1 : 0;
    if (present == o.size())
        return {};
    QJsonObject extra;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            extra.insert(it.key(), it.value());
    }
    return extra;
}

// Reads the JSON tree into a design, stopping at the first value of a wrong type; `error`
// names the place. Sizes, counts and duplicates are the rules' business (DesignRules), which
// saving applies as well; only the counts are looked at here too, before anything is built.
class DesignParser {
public:
    bool Parse(const QJsonObject& root, SimDesign& d)
    {
        if (!Head(root, d))
            return false;
        const QJsonValue comps = root.value(u"components");
        // A missing "components" gives a design without components.
        if (!comps.isUndefined() && !comps.isArray())
            return Fail(QStringLiteral("components: не массив"));
        const QJsonArray arr = comps.toArray();
        // The count is checked before the reserve, so an oversized array allocates nothing.
        if (arr.size() > SimDesignLimits::kMaxComponents)
            return Fail(QStringLiteral("components: больше %1").arg(SimDesignLimits::kMaxComponents));
        d.components.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            if (!Component(arr[i], i, d))
                return false;
        }
        return Selection(root, d);
    }

    // The same reading, of a design whose components come one JSON tree at a time: `root`
    // holds the design's other parts, `component(i, value)` gives component i.
    template <typename Next>
    bool Parse(const QJsonObject& root, qsizetype count, const Next& component, SimDesign& d)
    {
        // Failing here leaves `error` empty; ReadByComponent's caller then reads the text whole,
        // which names the cause.
        if (!Head(root, d) || count > SimDesignLimits::kMaxComponents)
            return false;
        d.components.reserve(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            QJsonValue value;
            // A component whose text does not parse stops the read the same way.
            if (!component(i, value) || !Component(value, i, d))
                return false;
        }
        return Selection(root, d);
    }

    // The place and cause of the first failure; only set when a call returns false.
    QString error;

private:
    bool Fail(const QString& e)
    {
        error = e;
        return false;
    }

    // The design's path and its attributes.
    bool Head(const QJsonObject& root, SimDesign& d)
    {
        if (root.contains(u"info")) {
            const QJsonValue info = root.value(u"info");
            if (!info.isObject())
                return Fail(QStringLiteral("info: не объект"));
            // info.path is optional; a missing one leaves the design's path as it was.
            if (!Text(info.toObject(), QStringLiteral("path"), QStringLiteral("info"), d.infoPath, false))
                return false;
            // Unknown keys are kept so that saving writes them back unchanged.
            d.infoExtra = UnknownKeys(info.toObject(), {u"path"});
        }
        d.extra = UnknownKeys(root, {u"info", u"designAttributes", u"components", u"selected"});
        return Attributes(root, QStringLiteral("designAttributes"), QStringLiteral("designAttributes"),
                          d.designAttributes);
    }

    bool Component(const QJsonValue& value, qsizetype i, SimDesign& d)
    {
        const auto where = [i] { return QStringLiteral("components[%1]").arg(i); };
        if (!value.isObject())
            return Fail(where() + QStringLiteral(": не объект"));
        const QJsonObject o = value.toObject();
        SimComponent c;
        // Components and symbols draw ids from one sequence starting at 1: a first component with
        // two symbols gets 1 and they 2 and 3, the next component 4.
        c.id = m_nextId++;
        // refDes is required, type optional; the first failing part stops the component.
        if (!Text(o, QStringLiteral("refDes"), where, c.refDes, true)
            || !Text(o, QStringLiteral("type"), where, c.type, false)
            || !Attributes(
                o, QStringLiteral("attributes"), [&where] { return where() + QStringLiteral(".attributes"); },
                c.attributes)
            || !Symbols(
                o, [&where] { return where() + QStringLiteral(".symbols"); }, c.symbols))
            return false;
        c.extra = UnknownKeys(o, {u"refDes", u"type", u"attributes", u"symbols"});
        d.components.push_back(std::move(c));
        return true;
    }

    bool Selection(const QJsonObject& root, SimDesign& d)
    {
        // A missing or null "selected" means no selection; d.selected keeps its defaults.
        if (!root.contains(u"selected") || root.value(u"selected").isNull())
            return true;
        const QJsonValue sel = root.value(u"selected");
        if (!sel.isObject())
            return Fail(QStringLiteral("selected: не объект"));
        const QJsonObject o = sel.toObject();
        const QString where = QStringLiteral("selected");
        // A missing "symbol" leaves 0.
        DbxLong symbol = 0;
        if (!Text(o, QStringLiteral("item"), where, d.selected.item, true)
            || !Text(o, QStringLiteral("refDes"), where, d.selected.refDes, false)
            || !Long(o, QStringLiteral("symbol"), where, symbol))
            return false;
        d.selected.symbol = symbol;
        d.selected.extra = UnknownKeys(o, {u"item", u"refDes", u"symbol"});
        return true;
    }

    // `where` names the place for a message; it is a text or a function that makes one, so
    // that the places of a large design are spelled out only for a fault.
    template <typename Where>
    bool Text(const QJsonObject& o, const QString& key, const Where& where, QString& out, bool required)
    {
        const QJsonValue v = o.value(key);
        // A missing or null optional text leaves `out` untouched.
        if (v.isUndefined() || v.isNull()) {
            if (required)
                return Fail(Place(where) + u'.' + key + QStringLiteral(": нет значения"));
            return true;
        }
        if (!v.isString())
            return Fail(Place(where) + u'.' + key + QStringLiteral(": не текст"));
        // Names and values repeat from component to component: one copy serves them all.
        out = m_texts.Shared(v.toString());
        return true;
    }

    template <typename Where>
    bool Long(const QJsonObject& o, const QString& key, const Where& where, DbxLong& out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        // A non-number gives NaN, which fails the whole-number test because NaN equals nothing;
        // e.g. 3.5 and 2147483648 are refused, -7 is taken.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<DbxLong>::min()
            || d > std::numeric_limits<DbxLong>::max())
            return Fail(Place(where) + u'.' + key + QStringLiteral(": не целое 32-битное число"));
        out = DbxLong(d);
        return true;
    }

    template <typename Where>
    bool Attributes(const QJsonObject& o, const QString& key, const Where& where, std::vector<SimAttribute>& out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isArray())
            return Fail(Place(where) + QStringLiteral(": не массив"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxAttributes)
            return Fail(Place(where) + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxAttributes));
        // Reserved only after the cap check, as for components.
        out.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const auto at = [&where, i] { return Place(where) + QStringLiteral("[%1]").arg(i); };
            if (!arr[i].isObject())
                return Fail(at() + QStringLiteral(": не объект"));
            const QJsonObject ao = arr[i].toObject();
            SimAttribute a;
            if (!Text(ao, QStringLiteral("name"), at, a.name, true)
                || !Text(ao, QStringLiteral("value"), at, a.value, false))
                return false;
            a.extra = UnknownKeys(ao, {u"name", u"value"});
            out.push_back(std::move(a));
        }
        return true;
    }

    template <typename Where>
    bool Symbols(const QJsonObject& o, const Where& where, std::vector<SimSymbol>& out)
    {
        const QJsonValue v = o.value(u"symbols");
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isArray())
            return Fail(Place(where) + QStringLiteral(": не массив"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxSymbols)
            return Fail(Place(where) + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxSymbols));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const auto at = [&where, i] { return Place(where) + QStringLiteral("[%1]").arg(i); };
            if (!arr[i].isObject())
                return Fail(at() + QStringLiteral(": не объект"));
            const QJsonObject so = arr[i].toObject();
            SimSymbol s;
            // The symbol takes the next id after its component's, see Component.
            s.id = m_nextId++;
            if (!Text(so, QStringLiteral("refDes"), at, s.refDes, true) || !Long(so, QStringLiteral("x"), at, s.x)
                || !Long(so, QStringLiteral("y"), at, s.y))
                return false;
            s.extra = UnknownKeys(so, {u"refDes", u"x", u"y"});
            out.push_back(std::move(s));
        }
        return true;
    }

    // A ready text is used as it is; a function is called only when a message is actually built.
    static QString Place(const QString& where) { return where; }
    template <typename Make>
    static QString Place(const Make& make)
    {
        return make();
    }

    // Each parser starts its ids at 1, so ids are unique within one design only.
    DbxLong m_nextId = 1;
    TextPool m_texts;
};

// What a design may hold: the loader refuses a design file that breaks one of these rules,
// and saving refuses to write one. Stops at the first fault; `error` names the place.
class DesignRules {
public:
    bool Check(const SimDesign& d)
    {
        // info.path may take up to 4096 bytes; design attributes may hold a "Type" name, unlike a
        // component's.
        if (!Fits(d.infoPath, 4096, [] { return QStringLiteral("info.path"); })
            || !Attributes(d.designAttributes, QStringLiteral("designAttributes"), false))
            return false;
        if (d.components.size() > size_t(SimDesignLimits::kMaxComponents))
            return Fail(QStringLiteral("components: больше %1").arg(SimDesignLimits::kMaxComponents));
        // Folded designators, so "R1" and "r1" in two components clash.
        QSet<QString> refDeses;
        refDeses.reserve(qsizetype(d.components.size()));
        for (size_t i = 0; i < d.components.size(); ++i) {
            const SimComponent& c = d.components[i];
            const QString where = QStringLiteral("components[%1]").arg(i);
            if (!Fits(c.refDes, DBX_NAME_WIDTH, [&] { return where + QStringLiteral(".refDes"); }))
                return false;
            // Width is checked first, so an over-long text is reported as such before emptiness.
            if (c.refDes.isEmpty())
                return Fail(where + QStringLiteral(".refDes: пусто"));
            if (!Add(refDeses, FoldKey(c.refDes)))
                return Fail(where + QStringLiteral(".refDes: повторный позиционный обозначитель ") + c.refDes);
            if (!Fits(c.type, DBX_VALUE_WIDTH, [&] { return where + QStringLiteral(".type"); })
                || !Attributes(c.attributes, where + QStringLiteral(".attributes"), true))
                return false;
            if (c.symbols.size() > size_t(SimDesignLimits::kMaxSymbols))
                return Fail(where + QStringLiteral(".symbols: больше %1").arg(SimDesignLimits::kMaxSymbols));
            // Symbol designators are only checked for width here.
            for (size_t k = 0; k < c.symbols.size(); ++k) {
                if (!Fits(c.symbols[k].refDes, DBX_NAME_WIDTH,
                          [&] { return where + QStringLiteral(".symbols[%1].refDes").arg(k); }))
                    return false;
            }
        }
        return Selection(d);
    }

    QString error;

private:
    bool Fail(const QString& e)
    {
        error = e;
        return false;
    }

    // The set grows only for a new key; e.g. inserting "r1" a second time leaves the size and
    // returns false.
    static bool Add(QSet<QString>& set, const QString& key)
    {
        const qsizetype before = set.size();
        set.insert(key);
        return set.size() != before;
    }

    template <typename Place>
    bool Fits(const QString& text, int width, const Place& place)
    {
        // True when the text fits; otherwise Fail records the message and returns false, and the
        // place is only built then.
        return FitsDbxField(text, width) || Fail(place() + QStringLiteral(": длиннее %1 байт").arg(width));
    }

    bool Attributes(const std::vector<SimAttribute>& attributes, const QString& where, bool component)
    {
        if (attributes.size() > size_t(SimDesignLimits::kMaxAttributes))
            return Fail(where + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxAttributes));
        // Folded once for all calls; a component's type lives in its own field, never as an
        // attribute.
        static const QString typeKey = FoldKey(QStringLiteral("Type"));
        QSet<QString> names;
        names.reserve(qsizetype(attributes.size()));
        for (size_t i = 0; i < attributes.size(); ++i) {
            const SimAttribute& a = attributes[i];
            const auto at = [&where, i] { return where + QStringLiteral("[%1]").arg(i); };
            if (!Fits(a.name, DBX_NAME_WIDTH, [&] { return at() + QStringLiteral(".name"); })
                || !Fits(a.value, DBX_VALUE_WIDTH, [&] { return at() + QStringLiteral(".value"); }))
                return false;
            if (a.name.isEmpty())
                return Fail(at() + QStringLiteral(".name: пусто"));
            const QString key = FoldKey(a.name);
            if (component && key == typeKey)
                return Fail(at() + QStringLiteral(".name: тип компонента задаётся в \"type\""));
            if (!Add(names, key))
                return Fail(at() + QStringLiteral(".name: повторный атрибут ") + a.name);
        }
        return true;
    }

    bool Selection(const SimDesign& d)
    {
        const SimSelection& sel = d.selected;
        if (!Fits(sel.item, 64, [] { return QStringLiteral("selected.item"); })
            || !Fits(sel.refDes, DBX_NAME_WIDTH, [] { return QStringLiteral("selected.refDes"); }))
            return false;
        // Other items, or none, need no component.
        if (sel.item != u"component" && sel.item != u"symbol")
            return true;
        // A plain scan: the designator index may not know designators changed in memory.
        const QString key = FoldKey(sel.refDes);
        int index = -1;
        for (size_t k = 0; k < d.components.size() && index < 0; ++k) {
            if (FoldKey(d.components[k].refDes) == key)
                index = int(k);
        }
        if (index < 0)
            return Fail(QStringLiteral("selected.refDes: нет компонента ") + sel.refDes);
        // The symbol is a zero-based index into that component's symbols: with two symbols 0 and 1
        // pass, 2 and -1 fail.
        if (sel.item == u"symbol"
            && (sel.symbol < 0 || size_t(sel.symbol) >= d.components[size_t(index)].symbols.size()))
            return Fail(QStringLiteral("selected.symbol: нет такого символа"));
        return true;
    }
};

// Where the components lie in a design text: the byte ranges of the elements of its
// top-level "components" array, and the rest of the text with that array left empty. A large
// design is then read one component's JSON tree at a time instead of as one tree, which
// takes several times the file's size. The look here is quick and strict: a text it does not
// follow in every detail (escapes in the root's keys, "components" twice or not an array,
// anything but blanks around the structure, deep nesting) is not split, and is read whole.
class ComponentSplit {
public:
    // The whole scan runs at construction; m_json is a reference, so `json` must outlive this
    // object.
    explicit ComponentSplit(const QByteArray& json) : m_json(json) { m_split = Split(); }

    bool split() const { return m_split; }
    const QByteArray& rest() const { return m_rest; }
    const std::vector<std::pair<qsizetype, qsizetype>>& elements() const { return m_elements; }

private:
    // Far below the JSON reader's own nesting limit, which a component read on its own would
    // otherwise escape by the two levels above it.
    static constexpr int kMaxDepth = 256;

    bool Split()
    {
        if (!Eat('{'))
            return false;
        qsizetype arrayStart = -1, arrayEnd = -1;
        // An empty root object has no "components" and is not split.
        if (!Eat('}')) {
            do {
                Blanks();
                const qsizetype keyStart = m_at;
                if (!String())
                    return false;
                // The key's bytes include its quotes, hence the quoted literal below.
                const QByteArrayView key(m_json.constData() + keyStart, m_at - keyStart);
                if (key.contains('\\') || !Eat(':'))
                    return false;
                if (key == "\"components\"") {
                    // A second "components" key stops the split.
                    if (arrayStart >= 0)
                        return false;
                    Blanks();
                    arrayStart = m_at;
                    if (!Elements())
                        return false;
                    arrayEnd = m_at;
                } else if (!Value(1)) {
                    return false;
                }
            } while (Eat(','));
            if (!Eat('}'))
                return false;
        }
        Blanks();
        // Text after the root object, or no "components" key, stops the split.
        if (m_at != m_json.size() || arrayStart < 0)
            return false;
        // E.g. {"a":1,"components":[{...},{...}]} leaves {"a":1,"components":[]}, and the two
        // elements are kept as offsets and lengths into `json`.
        m_rest = m_json.left(arrayStart) + "[]" + m_json.mid(arrayEnd);
        return true;
    }

    bool Elements()
    {
        if (!Eat('['))
            return false;
        if (Eat(']'))
            return true;
        do {
            Blanks();
            const qsizetype start = m_at;
            // Elements start at depth 2, the levels of the root object and the array.
            if (!Value(2))
                return false;
            // The range starts after the blanks and ends right after the value, since Value eats
            // no trailing blanks.
            m_elements.emplace_back(start, m_at - start);
        } while (Eat(','));
        return Eat(']');
    }

    void Blanks()
    {
        while (m_at < m_json.size()) {
            const char c = m_json[m_at];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                return;
            ++m_at;
        }
    }

    bool Eat(char c)
    {
        Blanks();
        if (m_at >= m_json.size() || m_json[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    bool String()
    {
        if (m_at >= m_json.size() || m_json[m_at] != '"')
            return false;
        for (++m_at; m_at < m_json.size(); ++m_at) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string; escapes are not checked here.
            if (m_json[m_at] == '\\') {
                ++m_at;
            } else if (m_json[m_at] == '"') {
                ++m_at;
                return true;
            }
        }
        return false;
    }

    // Steps over one value; its text is checked by the JSON reader.
    bool Value(int depth)
    {
        Blanks();
        if (m_at >= m_json.size())
            return false;
        const char open = m_json[m_at];
        if (open == '"')
            return String();
        if (open == '{' || open == '[') {
            // Only containers count against the depth limit.
            if (depth > kMaxDepth)
                return false;
            const char close = open == '{' ? '}' : ']';
            ++m_at;
            if (Eat(close))
                return true;
            do {
                if (open == '{') {
                    Blanks();
                    if (!String() || !Eat(':'))
                        return false;
                }
                if (!Value(depth + 1))
                    return false;
            } while (Eat(','));
            return Eat(close);
        }
        // A run of digits, lowercase letters, signs, dots and 'E' covers numbers and true, false,
        // null; the JSON reader checks the run, and an empty one fails.
        const qsizetype start = m_at;
        while (m_at < m_json.size()) {
            const char c = m_json[m_at];
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-' || c == '+' || c == '.' || c == 'E'))
                break;
            ++m_at;
        }
        return m_at > start;
    }

    const QByteArray& m_json;
    qsizetype m_at = 0;
    bool m_split = false;
    QByteArray m_rest;
    std::vector<std::pair<qsizetype, qsizetype>> m_elements;
};

// Reads a design split by ComponentSplit; false for any fault, which reading the text whole
// then names as it always does.
bool ReadByComponent(const QByteArray& json, SimDesign& d)
{
    const ComponentSplit split(json);
    if (!split.split())
        return false;
    // The rest is a small tree without components; text the reader refuses is no object and stops
    // this path.
    const QJsonDocument root = QJsonDocument::fromJson(split.rest());
    if (!root.isObject())
        return false;
    const auto component = [&](qsizetype i, QJsonValue& value) {
        const auto [start, size] = split.elements()[size_t(i)];
        QJsonParseError err{};
        // Each element is read as its own document, so only one component's tree exists at a time.
        const QJsonDocument doc = QJsonDocument::fromJson(json.sliced(start, size), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject())
            return false;
        value = doc.object();
        return true;
    };
    DesignParser parser;
    return parser.Parse(root.object(), qsizetype(split.elements().size()), component, d);
}

void SetDetail(QString* detail, const QString& text)
{
    // Callers may pass null when they need no detail.
    if (detail)
        *detail = text;
}

} // namespace

bool FitsDbxField(const QString& text, int width)
{
    // One byte per character in Windows-1251 (unmappable characters become one '?').
    return text.size() <= width || EncodeCp1251(text).size() <= width;
}

int SimDesign::FindComponent(const QString& refDes) const
{
    // The index is rebuilt only when its size differs from the component count; a designator
    // changed in place goes unnoticed until Reindex.
    if (m_byRefDes.size() != qsizetype(components.size())) {
        m_byRefDes.clear();
        for (size_t i = 0; i < components.size(); ++i)
            m_byRefDes.insert(FoldKey(components[i].refDes), int(i));
    }
    // -1 when no component has that designator, in any case.
    return m_byRefDes.value(FoldKey(refDes), -1);
}

void SimDesign::Reindex()
{
    m_byRefDes.clear();
    // After the clear the sizes differ (unless there are no components), so the lookup rebuilds
    // the index.
    FindComponent(QString());
}

DbxLong SimDesignFromJson(const QByteArray& json, SimDesign& out, QString* detail)
{
    SimDesign d;
    if (!ReadByComponent(json, d)) {
        // Read whole: the reader names whatever is wrong and where.
        d = SimDesign();
        QJsonObject object;
        if (const QString why = ReadJsonObject(json, object); !why.isEmpty()) {
            SetDetail(detail, why);
            return DbxStatus::BadServerData;
        }
        DesignParser parser;
        if (!parser.Parse(object, d)) {
            SetDetail(detail, parser.error);
            return DbxStatus::BadServerData;
        }
    }
    // The index is built for later lookups; the rules' selection check scans instead.
    d.Reindex();
    DesignRules rules;
    if (!rules.Check(d)) {
        SetDetail(detail, rules.error);
        return DbxStatus::BadServerData;
    }
    // `out` changes only on success; any failure leaves the caller's design as it was.
    out = std::move(d);
    return DbxStatus::Ok;
}

DbxLong ReadSimDesignFile(const QString& filePath, QByteArray& json, FileFingerprint* read, QString* detail)
{
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        SetDetail(detail, QStringLiteral("не открывается файл ") + filePath);
        return DbxStatus::UnableToOpenFile;
    }
    // The print comes from the open descriptor before the read, so a change made while reading
    // shows as a different version later.
    FileFingerprint print = FileFingerprint::OfOpen(file.handle());
    if (file.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("файл больше %1 байт").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    // One byte past the limit is asked for, so a file that grew after the size check is still
    // refused.
    QByteArray bytes = file.read(SimDesignLimits::kMaxFileBytes + 1);
    if (bytes.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("файл больше %1 байт").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    if (read) {
        // The hash is of exactly the bytes read, not of the file as it is later.
        print.set_content(bytes);
        *read = print;
    }
    json = std::move(bytes);
    return DbxStatus::Ok;
}

DbxLong LoadSimDesign(const QString& filePath, SimDesign& out, QString* detail, FileFingerprint* read)
{
    QByteArray json;
    FileFingerprint print;
    // The print goes to a local first, so `read` is only set for a design that also parsed.
    DbxLong status = ReadSimDesignFile(filePath, json, read ? &print : nullptr, detail);
    if (status == DbxStatus::Ok)
        status = SimDesignFromJson(json, out, detail);
    if (read && status == DbxStatus::Ok)
        *read = print;
    return status;
}

namespace {

// The JSON writer of the design file: UTF-8 text, indented by four blanks a level as the
// editor writes it, or compact. Written by hand: building the whole design as a
// QJsonDocument first takes several times longer than the file takes to write.
class JsonOut {
public:
    // The reserve takes the caller's size guess, so a buffer of that size is not moved while the
    // text grows.
    JsonOut(qsizetype expected, bool indented) : m_indented(indented) { m_out.reserve(expected); }
    QByteArray take() { return std::move(m_out); }

    // An object or array begins or ends.
    void Open(char bracket)
    {
        m_out += bracket;
        // One flag per open container records that nothing has been written into it yet.
        m_first.push_back(true);
    }
    void Close(char bracket)
    {
        // An empty container closes on the same line, e.g. "[]"; otherwise the bracket goes on a
        // new line at the outer level, since the flag is popped first.
        const bool empty = m_first.back();
        m_first.pop_back();
        if (!empty)
            NewLine();
        m_out += bracket;
    }
    // Before each element of an array.
    void Element()
    {
        // A comma goes before every element but the first, then a new line at four blanks per open
        // level, e.g. 8 inside the root's "components".
        if (!m_first.back())
            m_out += ',';
        m_first.back() = false;
        NewLine();
    }
    // "key": before each member of an object (a name of the format: nothing to escape).
    void Key(QLatin1StringView key)
    {
        Element();
        m_out += '"';
        // The key is copied without escaping, so only format names free of quotes and backslashes
        // may be passed.
        m_out += QByteArrayView(key.data(), key.size());
        m_out += '"';
        Colon();
    }
    void Member(QLatin1StringView key, const QString& value)
    {
        Key(key);
        Text(value);
    }
    void Member(QLatin1StringView key, DbxLong value)
    {
        Key(key);
        m_out += QByteArray::number(value);
    }

    // The kept unknown keys, written as they were read.
    void Extra(const QJsonObject& extra)
    {
        // Keys and values pass through the escaping writer, so kept keys of any text are written
        // correctly.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            Key(it.key());
            Value(it.value());
        }
    }

private:
    void NewLine()
    {
        if (!m_indented)
            return;
        m_out += '\n';
        // The depth is the number of open containers, counted after Open or before Close's pop.
        m_out.append(qsizetype(m_first.size()) * 4, ' ');
    }
    void Colon() { m_out += m_indented ? ": " : ":"; }
    void Key(const QString& key)
    {
        Element();
        Text(key);
        Colon();
    }
    void Text(const QString& s)
    {
        m_out += '"';
        const QByteArray utf8 = s.toUtf8();
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes of multi-byte UTF-8 characters are 0x80 or more and are copied unchanged.
            if (c == '"' || c == '\\') {
                m_out += '\\';
                m_out += c;
            } else if (u < 0x20) {
                static const char hex[] = "0123456789abcdef";
                m_out += "\\u00";
                m_out += hex[u >> 4];
                m_out += hex[u & 15];
            } else {
                m_out += c;
            }
        }
        m_out += '"';
    }
    void Value(const QJsonValue& v)
    {
        switch (v.type()) {
        case QJsonValue::Object: {
            Open('{');
            Extra(v.toObject());
            Close('}');
            break;
        }
        case QJsonValue::Array: {
            Open('[');
            for (const QJsonValue& e : v.toArray()) {
                Element();
                Value(e);
            }
            Close(']');
            break;
        }
        case QJsonValue::String:
            Text(v.toString());
            break;
        case QJsonValue::Double: {
            // As QJsonDocument writes numbers: whole ones without a fraction, the rest
            // in the shortest form that reads back the same; JSON has no infinity.
            const double d = v.toDouble();
            m_out += std::isfinite(d) ? QByteArray::number(d, 'g', QLocale::FloatingPointShortest) : "null";
            break;
        }
        case QJsonValue::Bool:
            m_out += v.toBool() ? "true" : "false";
            break;
        // Null and undefined values are both written as null.
        default:
            m_out += "null";
            break;
        }
    }

    QByteArray m_out;
    bool m_indented;
    std::vector<bool> m_first; // per open object or array: nothing written in it yet
};

void AttributesOut(JsonOut& out, const std::vector<SimAttribute>& attributes)
{
    out.Open('[');
    for (const SimAttribute& a : attributes) {
        out.Element();
        out.Open('{');
        // Name and value are always written, even an empty value.
        out.Member("name"_L1, a.name);
        out.Member("value"_L1, a.value);
        out.Extra(a.extra);
        out.Close('}');
    }
    out.Close(']');
}

} // namespace

QByteArray SimDesignToJson(const SimDesign& design, bool indented)
{
    // A guess of the size, so that the text is not moved while it grows.
    const qsizetype perItem = indented ? 96 : 48;
    // E.g. an indented component with three attributes and one symbol adds 2*96 + 4*96 = 576 bytes
    // to the 256 of the frame.
    qsizetype expected = 256;
    for (const SimComponent& c : design.components)
        expected += 2 * perItem + qsizetype(c.attributes.size() + c.symbols.size()) * perItem;
    JsonOut out(expected, indented);
    out.Open('{');
    // "info" is written only when it holds something; "designAttributes" and "components" are
    // always written.
    if (!design.infoPath.isEmpty() || !design.infoExtra.isEmpty()) {
        out.Key("info"_L1);
        out.Open('{');
        if (!design.infoPath.isEmpty())
            out.Member("path"_L1, design.infoPath);
        out.Extra(design.infoExtra);
        out.Close('}');
    }
    out.Key("designAttributes"_L1);
    AttributesOut(out, design.designAttributes);
    out.Key("components"_L1);
    out.Open('[');
    for (const SimComponent& c : design.components) {
        out.Element();
        out.Open('{');
        out.Member("refDes"_L1, c.refDes);
        // An empty type and an empty symbol list are left out and read back as such.
        if (!c.type.isEmpty())
            out.Member("type"_L1, c.type);
        out.Key("attributes"_L1);
        AttributesOut(out, c.attributes);
        if (!c.symbols.empty()) {
            out.Key("symbols"_L1);
            out.Open('[');
            for (const SimSymbol& sym : c.symbols) {
                out.Element();
                out.Open('{');
                out.Member("refDes"_L1, sym.refDes);
                out.Member("x"_L1, sym.x);
                out.Member("y"_L1, sym.y);
                out.Extra(sym.extra);
                out.Close('}');
            }
            out.Close(']');
        }
        out.Extra(c.extra);
        out.Close('}');
    }
    out.Close(']');
    // "selected" is left out when there is no item; "symbol" is written only for a selected
    // symbol.
    if (!design.selected.item.isEmpty()) {
        out.Key("selected"_L1);
        out.Open('{');
        out.Member("item"_L1, design.selected.item);
        if (!design.selected.refDes.isEmpty())
            out.Member("refDes"_L1, design.selected.refDes);
        if (design.selected.item == u"symbol")
            out.Member("symbol"_L1, DbxLong(design.selected.symbol));
        out.Extra(design.selected.extra);
        out.Close('}');
    }
    out.Extra(design.extra);
    out.Close('}');
    QByteArray json = out.take();
    json += '\n';
    return json;
}

DbxLong SaveSimDesign(const SimDesign& design, const QString& filePath, QString* detail, FileFingerprint* written,
                      const StagedFileStep& beforeRename)
{
    // Never replace a design with a file that would not open again.
    DesignRules rules;
    // The same rules as loading, so a design that passes can be opened again.
    if (!rules.Check(design)) {
        SetDetail(detail, QStringLiteral("проект не открылся бы снова: ") + rules.error);
        return DbxStatus::UnableToOpenFile;
    }
    // Indented, so that the file can be read and compared; compact when only that fits.
    QByteArray json = SimDesignToJson(design, true);
    // Compact output drops the newlines and indentation, which can bring a design under the limit
    // that indented text exceeds.
    if (json.size() > SimDesignLimits::kMaxFileBytes)
        json = SimDesignToJson(design, false);
    if (json.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("проект занял бы %1 байт, больше предела файла проекта в %2 байт")
                              .arg(json.size())
                              .arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::UnableToOpenFile;
    }
    QString cause;
    // The settling first: the step given is the last look before the rename.
    const StagedFileStep lastSteps = [&](const QString& staged, QString& why) {
        // The staged file is only awaited when a print is wanted.
        if (written)
            FileFingerprint::AwaitSettled(staged);
        // Without a step from the caller the rename goes ahead; a step returning false stops it,
        // and `why` becomes the detail.
        return !beforeRename || beforeRename(staged, why);
    };
    struct stat placed {};
    // An empty path fails before any file is touched, with its own detail.
    if (filePath.isEmpty() || !ReplaceFile(filePath, json, cause, lastSteps, &placed)) {
        SetDetail(detail, filePath.isEmpty() ? QStringLiteral("у проекта нет файла") : cause);
        return DbxStatus::UnableToOpenFile;
    }
    // The print of the file written, not of whatever stands at the path by now.
    if (written)
        *written =
            placed.st_ino != 0 ? FileFingerprint::OfWritten(placed, json) : FileFingerprint::OfWritten(filePath, json);
    return DbxStatus::Ok;
}

} // namespace zk
