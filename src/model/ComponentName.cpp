#include "model/ComponentName.h"

#include "model/BlankCollapser.h"
#include "platform/text/TextRules.h"

namespace zk {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

const QString& noTitle()
{
    static const QString s = QStringLiteral("No Title");
    return s;
}

struct UnitClass {
    QString unit;
    QString prefix;
    bool digitBefore; // the unit must follow a digit
};

const std::vector<UnitClass>& unitClasses()
{
    static const std::vector<UnitClass> rows{
        {QStringLiteral(" пФ"), QStringLiteral("1_"), true},    {QStringLiteral(" нФ"), QStringLiteral("2_"), true},
        {QStringLiteral(" мкФ"), QStringLiteral("3_"), true},   {QStringLiteral(" мкОм"), QStringLiteral("0_"), false},
        {QStringLiteral(" мОм"), QStringLiteral("1_"), false},  {QStringLiteral(" Ом"), QStringLiteral("2_"), false},
        {QStringLiteral(" кОм"), QStringLiteral("3_"), false},  {QStringLiteral(" МОм"), QStringLiteral("4_"), false},
        {QStringLiteral(" ГОм"), QStringLiteral("5_"), false},  {QStringLiteral(" ТОм"), QStringLiteral("6_"), false},
        {QStringLiteral(" пГн"), QStringLiteral("1_"), false},  {QStringLiteral(" нГн"), QStringLiteral("2_"), false},
        {QStringLiteral(" мкГн"), QStringLiteral("3_"), false}, {QStringLiteral(" мГн"), QStringLiteral("4_"), false},
        {QStringLiteral(" Гн"), QStringLiteral("5_"), false},   {QStringLiteral(" Гц"), QStringLiteral("0_"), false},
        {QStringLiteral(" кГц"), QStringLiteral("1_"), false},  {QStringLiteral(" МГц"), QStringLiteral("2_"), false},
        {QStringLiteral(" ГГц"), QStringLiteral("3_"), false},  {QStringLiteral(" ТГц"), QStringLiteral("4_"), false},
    };
    return rows;
}

// The first row of the table whose unit the value holds (the capacitance units only right
// after a digit), found in one pass: every unit begins with a blank, and the letter after
// the blank leaves few rows to compare.
const UnitClass* unitClassOf(const QString& v)
{
    const std::vector<UnitClass>& rows = unitClasses();
    size_t best = rows.size();
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        if (v.at(i) != u' ')
            continue;
        const QChar next = v.at(i + 1);
        for (size_t r = 0; r < best; ++r) {
            const UnitClass& c = rows[r];
            if (c.unit.at(1) == next && QStringView(v).sliced(i).startsWith(c.unit)
                && (!c.digitBefore || (i > 0 && isDigit(v.at(i - 1))))) {
                best = r;
                break;
            }
        }
    }
    return best < rows.size() ? &rows[best] : nullptr;
}

} // namespace

QString ComposedNaim(const QString& title, const QString& type1, const QString& subtype, const QString& value,
                     const QString& addit, const QString& docum, const QString& refDes, const BlankSettings& blanks)
{
    return ComposedNaimOfViews(QStringView(title), QStringView(type1), QStringView(subtype), QStringView(value),
                               QStringView(addit), QStringView(docum), refDes, blanks);
}

QString ComposedNaimOfViews(QStringView title, QStringView type1, QStringView subtype, QStringView value,
                            QStringView addit, QStringView docum, const QString& refDes, const BlankSettings& blanks)
{
    const QStringView name = title.compare(noTitle(), Qt::CaseInsensitive) == 0 ? QStringView() : title;

    QStringView val = value;
    QString nominal;
    QString tolerance;
    const bool marker = val.size() >= 2 && val.startsWith(u'<') && val.endsWith(u'>');
    if (!val.isEmpty() && !marker) {
        val = SplitValueAndTolerance(value, tolerance);
        if (!val.isEmpty())
            nominal = FormatNominalOfView(refDes, val);
        val = nominal;
        if (!tolerance.isEmpty())
            tolerance = FormatTolerance(refDes, tolerance, blanks);
    }

    // "type@subtype": the part before "@" stands for the type.
    QStringView type = type1;
    QStringView sub = subtype;
    if (const qsizetype at = sub.indexOf(u'@'); at >= 1) {
        type = sub.first(at);
        sub = sub.sliced(at + 1);
    }

    // The blanks of   title + " " + Trim(type + subtype + " " + value + tolerance)
    //                 + addit + " " + docum   collapsed, written in one pass.
    BlankCollapser out(name.size() + type.size() + sub.size() + val.size() + tolerance.size() + addit.size()
                       + docum.size() + 3);
    out.append(name);
    out.append(u' ');
    const qsizetype before = out.size();
    out.append(type);
    out.append(sub);
    out.append(u' ');
    out.append(val);
    out.append(tolerance);
    if (out.size() != before)
        out.dropPendingBlank(); // the middle part is trimmed: its trailing blanks go
    out.append(addit);
    out.append(u' ');
    out.append(docum);
    return out.take();
}

RecordName PrintedRecordName(NameLayout layout, const QString& type1, const QString& stype, const QString& value,
                             const QString& addit, const QString& refDes, const BlankSettings& blanks)
{
    QString type = type1;
    QString sub = stype;
    SplitAtSign(type, sub);
    RecordName r{CollapseSpaces(type), CollapseSpaces(sub), value, {}, {}, {}};
    const QString tolerance = FormatTolerance(refDes, SplitValueAndTolerance(r.nominal), blanks);
    r.value = FormatNominal(refDes, r.nominal);
    r.valueTol = (r.value + tolerance).trimmed();
    // The parts are joined as typed: a blank at the end of one or at the start of the next is
    // the designer's separator ("РЭС49 РС4.569.421-00", "0,1 мкФ (поставка ...)"). Only the
    // whole name loses the blanks at its ends and its runs of blanks.
    if (layout == NameLayout::ListOfElements)
        r.name = CollapseSpaces(type + sub + u' ' + r.value + tolerance + u' ' + addit).trimmed();
    else
        r.name = CollapseSpaces((type + sub + u' ' + r.valueTol + addit).trimmed());
    return r;
}

bool ListNameHoldsDocument(const QString& type1, const QString& stype, const QString& nominal)
{
    return !((!type1.isEmpty() && !stype.isEmpty()) || !nominal.isEmpty());
}

QString RecordAlone(const QString& title, const QString& name, const QString& docum)
{
    return ((title + u' ' + name).trimmed() + u' ' + docum).trimmed();
}

namespace {

// DigitsForSort written onto the end of `out`, so that a sort key is built in one text.
void appendDigitsForSort(QString& out, const QString& text, qsizetype& endPos)
{
    const qsizetype e = std::clamp<qsizetype>(endPos, 0, text.size());
    qsizetype i = e;
    while (i >= 1 && (isDigit(text.at(i - 1)) || text.at(i - 1) == u','))
        --i;
    const QStringView n = QStringView(text).sliced(i, e - i);
    endPos = i;
    const auto zeros = [&out](qsizetype count) {
        for (qsizetype k = 0; k < count; ++k)
            out += u'0';
    };
    const qsizetype comma = n.indexOf(u',');
    if (comma >= 0) {
        const QStringView ip = n.first(comma);
        const QStringView fp = n.sliced(comma + 1);
        zeros(6 - ip.size());
        out += ip;
        out += fp.first(std::min<qsizetype>(fp.size(), 6));
        zeros(6 - fp.size());
        return;
    }
    zeros(6 - n.size());
    out += n;
    if (n.size() < 6)
        out += u"000";
}

} // namespace

QString DigitsForSort(const QString& text, qsizetype& endPos)
{
    QString out;
    appendDigitsForSort(out, text, endPos);
    return out;
}

QString SortKeyOfValue(const QString& value)
{
    if (value.isEmpty())
        return {};
    const UnitClass* cls = unitClassOf(value);
    if (!cls)
        return {};
    // Positions below are 1-based, 0 meaning "none".
    qsizetype p = value.indexOf(cls->unit) + 1;
    qsizetype q = value.indexOf(cls->unit, p) + 1;
    qsizetype end = p - 1;
    QString key;
    key.reserve(cls->prefix.size() + 2 * value.size() + 24);
    key += cls->prefix;
    appendDigitsForSort(key, value, end);
    p = end;
    if (q == 0) {
        qsizetype at = value.indexOf(QStringLiteral(" %"), p);
        if (at < 0)
            at = value.indexOf(u'%', p);
        if (at < 0)
            return key;
        q = at + 1;
    }
    end = q - 1;
    appendDigitsForSort(key, value, end);
    return key;
}

bool IsInDocument(const QString& title, const QString& note)
{
    return !title.isEmpty() && !TextEqualsNoCase(title, noTitle())
           && !TextEqualsNoCase(note, QStringLiteral("Не устанавливается"))
           && !TextEqualsNoCase(note, QStringLiteral("Элемент печатного монтажа"));
}

} // namespace zk
