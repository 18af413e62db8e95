#include "platform/dbx/SimDesign.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/text/Cp1251.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <limits>

namespace zk {

namespace {

QString FoldKey(const QString& name) { return name.toCaseFolded(); }

// Reads the JSON tree into a design, stopping at the first fault; `error` names the place.
class DesignParser {
public:
    bool Parse(const QJsonObject& root, SimDesign& d)
    {
        if (root.contains(u"info")) {
            const QJsonValue info = root.value(u"info");
            if (!info.isObject())
                return Fail(QStringLiteral("info: not an object"));
            if (!Text(info.toObject(), QStringLiteral("path"), QStringLiteral("info"), 4096, d.infoPath, false))
                return false;
        }
        if (!Attributes(root, QStringLiteral("designAttributes"), QStringLiteral("designAttributes"),
                        d.designAttributes, false))
            return false;

        const QJsonValue comps = root.value(u"components");
        if (!comps.isUndefined() && !comps.isArray())
            return Fail(QStringLiteral("components: not an array"));
        const QJsonArray arr = comps.toArray();
        if (arr.size() > SimDesignLimits::kMaxComponents)
            return Fail(QStringLiteral("components: more than %1").arg(SimDesignLimits::kMaxComponents));
        QSet<QString> refDeses;
        d.components.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const QString where = QStringLiteral("components[%1]").arg(i);
            if (!arr[i].isObject())
                return Fail(where + QStringLiteral(": not an object"));
            const QJsonObject o = arr[i].toObject();
            SimComponent c;
            c.id = m_nextId++;
            if (!Text(o, QStringLiteral("refDes"), where, DBX_NAME_WIDTH, c.refDes, true))
                return false;
            if (c.refDes.isEmpty())
                return Fail(where + QStringLiteral(".refDes: empty"));
            if (refDeses.contains(FoldKey(c.refDes)))
                return Fail(where + QStringLiteral(".refDes: duplicate designator ") + c.refDes);
            refDeses.insert(FoldKey(c.refDes));
            if (!Text(o, QStringLiteral("type"), where, DBX_VALUE_WIDTH, c.type, false))
                return false;
            if (!Attributes(o, QStringLiteral("attributes"), where + QStringLiteral(".attributes"), c.attributes, true))
                return false;
            if (!Symbols(o, where + QStringLiteral(".symbols"), c.symbols))
                return false;
            d.components.push_back(std::move(c));
        }

        if (root.contains(u"selected") && !root.value(u"selected").isNull()) {
            const QJsonValue sel = root.value(u"selected");
            if (!sel.isObject())
                return Fail(QStringLiteral("selected: not an object"));
            const QJsonObject o = sel.toObject();
            const QString where = QStringLiteral("selected");
            if (!Text(o, QStringLiteral("item"), where, 64, d.selected.item, true))
                return false;
            if (!Text(o, QStringLiteral("refDes"), where, DBX_NAME_WIDTH, d.selected.refDes, false))
                return false;
            DbxLong symbol = 0;
            if (!Long(o, QStringLiteral("symbol"), where, symbol))
                return false;
            d.selected.symbol = symbol;
            const bool needsComponent = d.selected.item == u"component" || d.selected.item == u"symbol";
            if (needsComponent) {
                int index = -1;
                for (size_t k = 0; k < d.components.size(); ++k)
                    if (FoldKey(d.components[k].refDes) == FoldKey(d.selected.refDes))
                        index = int(k);
                if (index < 0)
                    return Fail(where + QStringLiteral(".refDes: no component ") + d.selected.refDes);
                if (d.selected.item == u"symbol"
                    && (symbol < 0 || size_t(symbol) >= d.components[size_t(index)].symbols.size()))
                    return Fail(where + QStringLiteral(".symbol: no such symbol"));
            }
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

    bool Text(const QJsonObject& o, const QString& key, const QString& where, int width, QString& out, bool required)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull()) {
            if (required)
                return Fail(where + u'.' + key + QStringLiteral(": missing"));
            return true;
        }
        if (!v.isString())
            return Fail(where + u'.' + key + QStringLiteral(": not a text"));
        out = v.toString();
        if (!FitsDbxField(out, width))
            return Fail(where + u'.' + key + QStringLiteral(": longer than %1 bytes").arg(width));
        return true;
    }

    bool Long(const QJsonObject& o, const QString& key, const QString& where, DbxLong& out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<DbxLong>::min()
            || d > std::numeric_limits<DbxLong>::max())
            return Fail(where + u'.' + key + QStringLiteral(": not a 32-bit whole number"));
        out = DbxLong(d);
        return true;
    }

    bool Attributes(const QJsonObject& o, const QString& key, const QString& where, std::vector<SimAttribute>& out,
                    bool component)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isArray())
            return Fail(where + QStringLiteral(": not an array"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxAttributes)
            return Fail(where + QStringLiteral(": more than %1").arg(SimDesignLimits::kMaxAttributes));
        QSet<QString> names;
        out.reserve(size_t(arr.size()));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const QString at = where + QStringLiteral("[%1]").arg(i);
            if (!arr[i].isObject())
                return Fail(at + QStringLiteral(": not an object"));
            SimAttribute a;
            if (!Text(arr[i].toObject(), QStringLiteral("name"), at, DBX_NAME_WIDTH, a.name, true)
                || !Text(arr[i].toObject(), QStringLiteral("value"), at, DBX_VALUE_WIDTH, a.value, false))
                return false;
            if (a.name.isEmpty())
                return Fail(at + QStringLiteral(".name: empty"));
            if (component && FoldKey(a.name) == FoldKey(QStringLiteral("Type")))
                return Fail(at + QStringLiteral(".name: the component type belongs in \"type\""));
            if (names.contains(FoldKey(a.name)))
                return Fail(at + QStringLiteral(".name: duplicate attribute ") + a.name);
            names.insert(FoldKey(a.name));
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
            return Fail(where + QStringLiteral(": not an array"));
        const QJsonArray arr = v.toArray();
        if (arr.size() > SimDesignLimits::kMaxSymbols)
            return Fail(where + QStringLiteral(": more than %1").arg(SimDesignLimits::kMaxSymbols));
        for (qsizetype i = 0; i < arr.size(); ++i) {
            const QString at = where + QStringLiteral("[%1]").arg(i);
            if (!arr[i].isObject())
                return Fail(at + QStringLiteral(": not an object"));
            const QJsonObject so = arr[i].toObject();
            SimSymbol s;
            s.id = m_nextId++;
            if (!Text(so, QStringLiteral("refDes"), at, DBX_NAME_WIDTH, s.refDes, true)
                || !Long(so, QStringLiteral("x"), at, s.x) || !Long(so, QStringLiteral("y"), at, s.y))
                return false;
            out.push_back(std::move(s));
        }
        return true;
    }

    DbxLong m_nextId = 1;
};

QJsonArray AttributesToJson(const std::vector<SimAttribute>& attributes)
{
    QJsonArray arr;
    for (const SimAttribute& a : attributes)
        arr.append(QJsonObject{{QStringLiteral("name"), a.name}, {QStringLiteral("value"), a.value}});
    return arr;
}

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
        SetDetail(detail, QStringLiteral("not JSON: %1 at byte %2").arg(err.errorString()).arg(err.offset));
        return DbxStatus::BadServerData;
    }
    if (!doc.isObject()) {
        SetDetail(detail, QStringLiteral("not a JSON object"));
        return DbxStatus::BadServerData;
    }
    SimDesign d;
    DesignParser parser;
    if (!parser.Parse(doc.object(), d)) {
        SetDetail(detail, parser.error);
        return DbxStatus::BadServerData;
    }
    d.Reindex();
    out = std::move(d);
    return DbxStatus::Ok;
}

DbxLong LoadSimDesign(const QString& filePath, SimDesign& out, QString* detail)
{
    QFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        SetDetail(detail, QStringLiteral("cannot open ") + filePath);
        return DbxStatus::UnableToOpenFile;
    }
    if (file.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("file larger than %1 bytes").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    const QByteArray json = file.read(SimDesignLimits::kMaxFileBytes + 1);
    if (json.size() > SimDesignLimits::kMaxFileBytes) {
        SetDetail(detail, QStringLiteral("file larger than %1 bytes").arg(SimDesignLimits::kMaxFileBytes));
        return DbxStatus::BadServerData;
    }
    return SimDesignFromJson(json, out, detail);
}

QByteArray SimDesignToJson(const SimDesign& design)
{
    QJsonObject root;
    if (!design.infoPath.isEmpty())
        root.insert(QStringLiteral("info"), QJsonObject{{QStringLiteral("path"), design.infoPath}});
    root.insert(QStringLiteral("designAttributes"), AttributesToJson(design.designAttributes));
    QJsonArray comps;
    for (const SimComponent& c : design.components) {
        QJsonObject o{{QStringLiteral("refDes"), c.refDes}};
        if (!c.type.isEmpty())
            o.insert(QStringLiteral("type"), c.type);
        o.insert(QStringLiteral("attributes"), AttributesToJson(c.attributes));
        if (!c.symbols.empty()) {
            QJsonArray syms;
            for (const SimSymbol& s : c.symbols)
                syms.append(QJsonObject{
                    {QStringLiteral("refDes"), s.refDes}, {QStringLiteral("x"), s.x}, {QStringLiteral("y"), s.y}});
            o.insert(QStringLiteral("symbols"), syms);
        }
        comps.append(o);
    }
    root.insert(QStringLiteral("components"), comps);
    if (!design.selected.item.isEmpty()) {
        QJsonObject sel{{QStringLiteral("item"), design.selected.item}};
        if (!design.selected.refDes.isEmpty())
            sel.insert(QStringLiteral("refDes"), design.selected.refDes);
        if (design.selected.item == u"symbol")
            sel.insert(QStringLiteral("symbol"), design.selected.symbol);
        root.insert(QStringLiteral("selected"), sel);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

DbxLong SaveSimDesign(const SimDesign& design, const QString& filePath, QString* detail)
{
    QSaveFile file(filePath);
    if (filePath.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        SetDetail(detail, QStringLiteral("cannot write ") + filePath);
        return DbxStatus::UnableToOpenFile;
    }
    const QByteArray json = SimDesignToJson(design);
    if (file.write(json) != json.size() || !file.commit()) {
        SetDetail(detail, QStringLiteral("cannot write ") + filePath + QStringLiteral(": ") + file.errorString());
        return DbxStatus::UnableToOpenFile;
    }
    return DbxStatus::Ok;
}

} // namespace zk
