#include "platform/dbx/SimDesign.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/text/Cp1251.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk {

namespace {

QString FoldKey(const QString& name) { return name.toCaseFolded(); }

// The keys of `o` other than `known`, kept as they are.
QJsonObject UnknownKeys(const QJsonObject& o, std::initializer_list<QStringView> known)
{
    // Most objects hold only known keys; finding that out allocates nothing.
    qsizetype present = 0;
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
        if (root.contains(u"info")) {
            const QJsonValue info = root.value(u"info");
            if (!info.isObject())
                return Fail(QStringLiteral("info: не объект"));
            if (!Text(info.toObject(), QStringLiteral("path"), QStringLiteral("info"), d.infoPath, false))
                return false;
            d.infoExtra = UnknownKeys(info.toObject(), {u"path"});
        }
        d.extra = UnknownKeys(root, {u"info", u"designAttributes", u"components", u"selected"});
        if (!Attributes(root, QStringLiteral("designAttributes"), QStringLiteral("designAttributes"),
                        d.designAttributes))
            return false;

        const QJsonValue comps = root.value(u"components");
        if (!comps.isUndefined() && !comps.isArray())
            return Fail(QStringLiteral("components: не массив"));
        const QJsonArray arr = comps.toArray();
        if (arr.size() > SimDesignLimits::kMaxComponents)
            return Fail(QStringLiteral("components: больше %1").arg(SimDesignLimits::kMaxComponents));
        d.components.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const QString where = QStringLiteral("components[%1]").arg(i);
            if (!arr[i].isObject())
                return Fail(where + QStringLiteral(": не объект"));
            const QJsonObject o = arr[i].toObject();
            SimComponent c;
            c.id = m_nextId++;
            if (!Text(o, QStringLiteral("refDes"), where, c.refDes, true)
                || !Text(o, QStringLiteral("type"), where, c.type, false)
                || !Attributes(o, QStringLiteral("attributes"), where + QStringLiteral(".attributes"), c.attributes)
                || !Symbols(o, where + QStringLiteral(".symbols"), c.symbols))
                return false;
            c.extra = UnknownKeys(o, {u"refDes", u"type", u"attributes", u"symbols"});
            d.components.push_back(std::move(c));
        }

        if (root.contains(u"selected") && !root.value(u"selected").isNull()) {
            const QJsonValue sel = root.value(u"selected");
            if (!sel.isObject())
                return Fail(QStringLiteral("selected: не объект"));
            const QJsonObject o = sel.toObject();
            const QString where = QStringLiteral("selected");
            DbxLong symbol = 0;
            if (!Text(o, QStringLiteral("item"), where, d.selected.item, true)
                || !Text(o, QStringLiteral("refDes"), where, d.selected.refDes, false)
                || !Long(o, QStringLiteral("symbol"), where, symbol))
                return false;
            d.selected.symbol = symbol;
            d.selected.extra = UnknownKeys(o, {u"item", u"refDes", u"symbol"});
        }
        return true;
    }

    QString error;

private:
    bool Fail(const QString& e)
    {
        error = e;
        return false;
    }

    // `where` names the place for a message; it is a text or a function that makes one, so
    // that the places of a large design are spelled out only for a fault.
    template <typename Where>
    bool Text(const QJsonObject& o, const QString& key, const Where& where, QString& out, bool required)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull()) {
            if (required)
                return Fail(Place(where) + u'.' + key + QStringLiteral(": нет значения"));
            return true;
        }
        if (!v.isString())
            return Fail(Place(where) + u'.' + key + QStringLiteral(": не текст"));
        out = v.toString();
        return true;
    }

    template <typename Where>
    bool Long(const QJsonObject& o, const QString& key, const Where& where, DbxLong& out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<DbxLong>::min()
            || d > std::numeric_limits<DbxLong>::max())
            return Fail(Place(where) + u'.' + key + QStringLiteral(": не целое 32-битное число"));
        out = DbxLong(d);
        return true;
    }

    bool Attributes(const QJsonObject& o, const QString& key, const QString& where, std::vector<SimAttribute>& out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isArray())
            return Fail(where + QStringLiteral(": не массив"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxAttributes)
            return Fail(where + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxAttributes));
        out.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const auto at = [&where, i] { return where + QStringLiteral("[%1]").arg(i); };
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

    bool Symbols(const QJsonObject& o, const QString& where, std::vector<SimSymbol>& out)
    {
        const QJsonValue v = o.value(u"symbols");
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isArray())
            return Fail(where + QStringLiteral(": не массив"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxSymbols)
            return Fail(where + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxSymbols));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const auto at = [&where, i] { return where + QStringLiteral("[%1]").arg(i); };
            if (!arr[i].isObject())
                return Fail(at() + QStringLiteral(": не объект"));
            const QJsonObject so = arr[i].toObject();
            SimSymbol s;
            s.id = m_nextId++;
            if (!Text(so, QStringLiteral("refDes"), at, s.refDes, true) || !Long(so, QStringLiteral("x"), at, s.x)
                || !Long(so, QStringLiteral("y"), at, s.y))
                return false;
            s.extra = UnknownKeys(so, {u"refDes", u"x", u"y"});
            out.push_back(std::move(s));
        }
        return true;
    }

    static QString Place(const QString& where) { return where; }
    template <typename Make>
    static QString Place(const Make& make)
    {
        return make();
    }

    DbxLong m_nextId = 1;
};

// What a design may hold: the loader refuses a design file that breaks one of these rules,
// and saving refuses to write one. Stops at the first fault; `error` names the place.
class DesignRules {
public:
    bool Check(const SimDesign& d)
    {
        if (!Fits(d.infoPath, 4096, [] { return QStringLiteral("info.path"); })
            || !Attributes(d.designAttributes, QStringLiteral("designAttributes"), false))
            return false;
        if (d.components.size() > size_t(SimDesignLimits::kMaxComponents))
            return Fail(QStringLiteral("components: больше %1").arg(SimDesignLimits::kMaxComponents));
        QSet<QString> refDeses;
        refDeses.reserve(qsizetype(d.components.size()));
        for (size_t i = 0; i < d.components.size(); ++i) {
            const SimComponent& c = d.components[i];
            const QString where = QStringLiteral("components[%1]").arg(i);
            if (!Fits(c.refDes, DBX_NAME_WIDTH, [&] { return where + QStringLiteral(".refDes"); }))
                return false;
            if (c.refDes.isEmpty())
                return Fail(where + QStringLiteral(".refDes: пусто"));
            if (!Add(refDeses, FoldKey(c.refDes)))
                return Fail(where + QStringLiteral(".refDes: повторный позиционный обозначитель ") + c.refDes);
            if (!Fits(c.type, DBX_VALUE_WIDTH, [&] { return where + QStringLiteral(".type"); })
                || !Attributes(c.attributes, where + QStringLiteral(".attributes"), true))
                return false;
            if (c.symbols.size() > size_t(SimDesignLimits::kMaxSymbols))
                return Fail(where + QStringLiteral(".symbols: больше %1").arg(SimDesignLimits::kMaxSymbols));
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

    static bool Add(QSet<QString>& set, const QString& key)
    {
        const qsizetype before = set.size();
        set.insert(key);
        return set.size() != before;
    }

    template <typename Place>
    bool Fits(const QString& text, int width, const Place& place)
    {
        return FitsDbxField(text, width) || Fail(place() + QStringLiteral(": длиннее %1 байт").arg(width));
    }

    bool Attributes(const std::vector<SimAttribute>& attributes, const QString& where, bool component)
    {
        if (attributes.size() > size_t(SimDesignLimits::kMaxAttributes))
            return Fail(where + QStringLiteral(": больше %1").arg(SimDesignLimits::kMaxAttributes));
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
        if (sel.item == u"symbol"
            && (sel.symbol < 0 || size_t(sel.symbol) >= d.components[size_t(index)].symbols.size()))
            return Fail(QStringLiteral("selected.symbol: нет такого символа"));
        return true;
    }
};

void SetDetail(QString* detail, const QString& text)
{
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
    if (m_byRefDes.size() != qsizetype(components.size())) {
        m_byRefDes.clear();
        for (size_t i = 0; i < components.size(); ++i)
            m_byRefDes.insert(FoldKey(components[i].refDes), int(i));
    }
    return m_byRefDes.value(FoldKey(refDes), -1);
}

void SimDesign::Reindex()
{
    m_byRefDes.clear();
    FindComponent(QString());
}

DbxLong SimDesignFromJson(const QByteArray& json, SimDesign& out, QString* detail)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        SetDetail(detail, QStringLiteral("не JSON: %1 (байт %2)").arg(err.errorString()).arg(err.offset));
        return DbxStatus::BadServerData;
    }
    if (!doc.isObject()) {
        SetDetail(detail, QStringLiteral("не объект JSON"));
        return DbxStatus::BadServerData;
    }
    SimDesign d;
    DesignParser parser;
    if (!parser.Parse(doc.object(), d)) {
        SetDetail(detail, parser.error);
        return DbxStatus::BadServerData;
    }
    d.Reindex();
    DesignRules rules;
    if (!rules.Check(d)) {
        SetDetail(detail, rules.error);
        return DbxStatus::BadServerData;
    }
    out = std::move(d);
    return DbxStatus::Ok;
}

DbxLong LoadSimDesign(const QString& filePath, SimDesign& out, QString* detail)
{
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        SetDetail(detail, QStringLiteral("не открывается файл ") + filePath);
        return DbxStatus::UnableToOpenFile;
    }
    if (file.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("файл больше %1 байт").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    const QByteArray json = file.read(SimDesignLimits::kMaxFileBytes + 1);
    if (json.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("файл больше %1 байт").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    return SimDesignFromJson(json, out, detail);
}

namespace {

// A compact JSON writer for the design file. Written by hand: building the whole design as
// a QJsonDocument first takes several times longer than the file takes to write.
class JsonOut {
public:
    explicit JsonOut(qsizetype expected) { m_out.reserve(expected); }
    QByteArray take() { return std::move(m_out); }

    void Raw(char c) { m_out += c; }
    void Raw(const char* s) { m_out += s; }

    void Text(const QString& s)
    {
        m_out += '"';
        const QByteArray utf8 = s.toUtf8();
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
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

    // "key":value, with a comma before every member but the first of its object.
    void Key(const char* key, bool& first)
    {
        if (!first)
            m_out += ',';
        first = false;
        m_out += '"';
        m_out += key;
        m_out += "\":";
    }
    void Member(const char* key, const QString& value, bool& first)
    {
        Key(key, first);
        Text(value);
    }
    void Member(const char* key, DbxLong value, bool& first)
    {
        Key(key, first);
        m_out += QByteArray::number(value);
    }

    // The kept unknown keys, written as they were read.
    void Extra(const QJsonObject& extra, bool& first)
    {
        if (extra.isEmpty())
            return;
        const QByteArray members = QJsonDocument(extra).toJson(QJsonDocument::Compact);
        if (!first)
            m_out += ',';
        first = false;
        m_out += QByteArrayView(members).sliced(1, members.size() - 2); // without the braces
    }

private:
    QByteArray m_out;
};

void AttributesOut(JsonOut& out, const std::vector<SimAttribute>& attributes)
{
    out.Raw('[');
    for (size_t i = 0; i < attributes.size(); ++i) {
        const SimAttribute& a = attributes[i];
        if (i)
            out.Raw(',');
        bool first = true;
        out.Raw('{');
        out.Member("name", a.name, first);
        out.Member("value", a.value, first);
        out.Extra(a.extra, first);
        out.Raw('}');
    }
    out.Raw(']');
}

} // namespace

QByteArray SimDesignToJson(const SimDesign& design)
{
    // A guess of the size, so that the text is not moved while it grows.
    qsizetype expected = 256;
    for (const SimComponent& c : design.components)
        expected += 64 + qsizetype(c.attributes.size()) * 48 + qsizetype(c.symbols.size()) * 48;
    JsonOut out(expected);
    bool first = true;
    out.Raw('{');
    if (!design.infoPath.isEmpty() || !design.infoExtra.isEmpty()) {
        out.Key("info", first);
        bool f = true;
        out.Raw('{');
        if (!design.infoPath.isEmpty())
            out.Member("path", design.infoPath, f);
        out.Extra(design.infoExtra, f);
        out.Raw('}');
    }
    out.Key("designAttributes", first);
    AttributesOut(out, design.designAttributes);
    out.Key("components", first);
    out.Raw('[');
    for (size_t i = 0; i < design.components.size(); ++i) {
        const SimComponent& c = design.components[i];
        if (i)
            out.Raw(',');
        bool f = true;
        out.Raw('{');
        out.Member("refDes", c.refDes, f);
        if (!c.type.isEmpty())
            out.Member("type", c.type, f);
        out.Key("attributes", f);
        AttributesOut(out, c.attributes);
        if (!c.symbols.empty()) {
            out.Key("symbols", f);
            out.Raw('[');
            for (size_t k = 0; k < c.symbols.size(); ++k) {
                const SimSymbol& sym = c.symbols[k];
                if (k)
                    out.Raw(',');
                bool fs = true;
                out.Raw('{');
                out.Member("refDes", sym.refDes, fs);
                out.Member("x", sym.x, fs);
                out.Member("y", sym.y, fs);
                out.Extra(sym.extra, fs);
                out.Raw('}');
            }
            out.Raw(']');
        }
        out.Extra(c.extra, f);
        out.Raw('}');
    }
    out.Raw(']');
    if (!design.selected.item.isEmpty()) {
        out.Key("selected", first);
        bool f = true;
        out.Raw('{');
        out.Member("item", design.selected.item, f);
        if (!design.selected.refDes.isEmpty())
            out.Member("refDes", design.selected.refDes, f);
        if (design.selected.item == u"symbol")
            out.Member("symbol", DbxLong(design.selected.symbol), f);
        out.Extra(design.selected.extra, f);
        out.Raw('}');
    }
    out.Extra(design.extra, first);
    out.Raw('}');
    // Compact: indentation would make a large design two to three times its size, past
    // what the loader accepts.
    return out.take();
}

DbxLong SaveSimDesign(const SimDesign& design, const QString& filePath, QString* detail)
{
    // Never replace a design with a file that would not open again.
    DesignRules rules;
    if (!rules.Check(design)) {
        SetDetail(detail, QStringLiteral("не сохранено: проект потом не открылся бы: ") + rules.error);
        return DbxStatus::UnableToOpenFile;
    }
    const QByteArray json = SimDesignToJson(design);
    if (json.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("не сохранено: проект занял бы %1 байт, а файл проекта вмещает не более %2")
                              .arg(json.size())
                              .arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::UnableToOpenFile;
    }
    QSaveFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        SetDetail(detail, QStringLiteral("не записывается файл ") + filePath);
        return DbxStatus::UnableToOpenFile;
    }
    if (file.write(json) != json.size() || !file.commit()) {
        SetDetail(detail,
                  QStringLiteral("не записывается файл ") + filePath + QStringLiteral(": ") + file.errorString());
        return DbxStatus::UnableToOpenFile;
    }
    return DbxStatus::Ok;
}

} // namespace zk
