/*
 * Gives clsAttDoc access to its members by name and keeps the derived parts of its texts in step.
 * One static table maps each member name to a getter and, for writable members, a setter;
 * GetByName, SetByName, HasMember and MemberNames all read that table, and CallByName knows only
 * "Clear". The setters of name, document, material and firm store the whole text and also split it
 * into three trimmed lines. The stamp and post setters copy list entries into six numbered fields
 * each, and Clear empties the listed members but keeps the true mass, true scale and lite
 * position.
 */
#include "model/clsAttDoc.h"

#include "platform/text/TextRules.h"

#include <QHash>
#include <QLocale>

namespace zk {
namespace {

// A null set marks a read-only member: SetByName refuses it and HasMember with forSet true reports
// false.
struct Member {
    QString (*get)(const clsAttDoc&) = nullptr;
    void (*set)(clsAttDoc&, const QString&) = nullptr; // none: the member is read-only
};

const QHash<QString, Member>& memberTable()
{
    // Built once, on the first call, from macro lists. Plain properties go through their getters
    // and set_ setters, so a write by name runs the same side effects (cutting at "_", splitting
    // into lines) as a direct call. Fields are read and written directly, and the A_ codes are
    // static and read-only.
    static const QHash<QString, Member> table = [] {
        QHash<QString, Member> h;
#define ZK_PLAIN(name)                                                                                                 \
    h.insert(QStringLiteral(#name),                                                                                    \
             {[](const clsAttDoc& d) { return d.name(); }, [](clsAttDoc& d, const QString& v) { d.set_##name(v); }});
        ZK_ATTDOC_PLAIN_PROPERTIES(ZK_PLAIN)
        ZK_PLAIN(aProj)
        ZK_PLAIN(aNaim)
        ZK_PLAIN(aTdoc)
        ZK_PLAIN(aMate)
        ZK_PLAIN(aFirm)
        ZK_PLAIN(aDensAI)
#undef ZK_PLAIN
#define ZK_FIELD(name)                                                                                                 \
    h.insert(QStringLiteral(#name),                                                                                    \
             {[](const clsAttDoc& d) { return d.name; }, [](clsAttDoc& d, const QString& v) { d.name = v; }});
        ZK_ATTDOC_FIELDS(ZK_FIELD)
#undef ZK_FIELD
#define ZK_READONLY(name) h.insert(QStringLiteral(#name), {[](const clsAttDoc& d) { return d.name(); }, nullptr});
        ZK_READONLY(aNaimDB)
        ZK_READONLY(NaimCrLf)
        ZK_READONLY(aTdocDB)
        ZK_READONLY(TdocCrLf)
        ZK_READONLY(aMateDB)
        ZK_READONLY(MateCrLf)
        ZK_READONLY(aFirmDB)
        ZK_READONLY(FirmCrLf)
        ZK_READONLY(aBaseOboz)
#undef ZK_READONLY
#define ZK_CODE(code)                                                                                                  \
    h.insert(QStringLiteral("A_" #code), {[](const clsAttDoc&) { return clsAttDoc::A_##code(); }, nullptr});
        ZK_ATTDOC_CODES(ZK_CODE)
#undef ZK_CODE
        return h;
    }();
    return table;
}

// The error record is optional; with a null pointer, only the false return tells the caller what
// happened.
void fail(ModelError* error, const QString& description)
{
    if (error)
        *error = {kErrNoSuchMember, description};
}

// Copies at most six entries: a list of four sets fields 0 to 3 and leaves 4 and 5 as they were,
// while entries past the sixth are ignored.
void storeSix(const QStringList& from, QString* to[6])
{
    for (int k = 0; k < 6 && k < from.size(); ++k)
        *to[k] = from.at(k);
}

} // namespace

void clsAttDoc::set_Stamp(const QStringList& newStamp)
{
    QString* f[6] = {&Stamp0, &Stamp1, &Stamp2, &Stamp3, &Stamp4, &Stamp5};
    storeSix(newStamp, f);
}

void clsAttDoc::set_Post(const QStringList& newPost)
{
    QString* f[6] = {&Post0, &Post1, &Post2, &Post3, &Post4, &Post5};
    storeSix(newPost, f);
}

void clsAttDoc::set_Postf(const QStringList& newPostf)
{
    QString* f[6] = {&Postf0, &Postf1, &Postf2, &Postf3, &Postf4, &Postf5};
    storeSix(newPostf, f);
}

void clsAttDoc::set_Postd(const QStringList& newPostd)
{
    QString* f[6] = {&Postd0, &Postd1, &Postd2, &Postd3, &Postd4, &Postd5};
    storeSix(newPostd, f);
}

void clsAttDoc::set_aProj(const QString& newProj)
{
    // Only the text before the first "_" is kept ("A12_3" becomes "A12"); a text without "_" is
    // kept whole.
    const qsizetype cut = newProj.indexOf(u'_');
    m_aProj = cut >= 0 ? newProj.left(cut) : newProj;
}

void clsAttDoc::set_aNaim(const QString& newNaim)
{
    m_aNaim = newNaim;
    SplitInto3Lines(newNaim, m_aNaim1, m_aNaim2, m_aNaim3);
}

void clsAttDoc::set_aTdoc(const QString& newTdoc)
{
    m_aTdoc = newTdoc;
    SplitInto3Lines(newTdoc, m_aTdoc1, m_aTdoc2, m_aTdoc3);
}

void clsAttDoc::set_aMate(const QString& newMate)
{
    m_aMate = newMate;
    SplitInto3Lines(newMate, m_aMate1, m_aMate2, m_aMate3);
}

void clsAttDoc::set_aFirm(const QString& newFirm)
{
    m_aFirm = newFirm;
    SplitInto3Lines(newFirm, m_aFirm1, m_aFirm2, m_aFirm3);
}

// The stored text comes back unchanged, untrimmed, only when its trimmed form parses as a number
// in the current locale; otherwise the getter gives the empty text.
QString clsAttDoc::aDensAI() const
{
    bool ok = false;
    QLocale().toDouble(TrimBlanks(m_aDensAI), &ok);
    return ok ? m_aDensAI : QString();
}

void clsAttDoc::Clear()
{
    // These three values outlive Clear: they are saved before the lists are emptied and written
    // back afterwards.
    const QString trueMass = TrueMass;
    const QString trueScal = TrueScal;
    const QString litePos = m_aLitePos;
#define ZK_CLEAR(name) name.clear();
    ZK_ATTDOC_FIELDS(ZK_CLEAR)
#undef ZK_CLEAR
#define ZK_CLEAR(name) m_##name.clear();
    ZK_ATTDOC_PLAIN_PROPERTIES(ZK_CLEAR)
#undef ZK_CLEAR
    m_aProj.clear();
    m_aNaim.clear();
    m_aTdoc.clear();
    m_aMate.clear();
    m_aFirm.clear();
    m_aDensAI.clear();
    TrueMass = trueMass;
    TrueScal = trueScal;
    m_aLitePos = litePos;
}

bool clsAttDoc::GetByName(const QString& name, QString& value, ModelError* error) const
{
    const auto it = memberTable().constFind(name);
    if (it == memberTable().constEnd()) {
        fail(error, QStringLiteral("объект не поддерживает это свойство: ") + name);
        return false;
    }
    value = it->get(*this);
    return true;
}

bool clsAttDoc::SetByName(const QString& name, const QString& value, ModelError* error)
{
    const auto it = memberTable().constFind(name);
    if (it == memberTable().constEnd()) {
        fail(error, QStringLiteral("объект не поддерживает это свойство: ") + name);
        return false;
    }
    if (!it->set) {
        fail(error, QStringLiteral("свойство только для чтения: ") + name);
        return false;
    }
    it->set(*this, value);
    return true;
}

bool clsAttDoc::CallByName(const QString& name, ModelError* error)
{
    if (name == QStringLiteral("Clear")) {
        Clear();
        return true;
    }
    fail(error, QStringLiteral("объект не поддерживает этот метод: ") + name);
    return false;
}

QStringList clsAttDoc::MemberNames()
{
    QStringList names = memberTable().keys();
    names.sort();
    return names;
}

bool clsAttDoc::HasMember(const QString& name, bool forSet)
{
    const auto it = memberTable().constFind(name);
    return it != memberTable().constEnd() && (!forSet || it->set);
}

void clsAttDoc::SplitInto3Lines(const QString& text, QString& line1, QString& line2, QString& line3)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("_"));
    const auto take = [&s](QString& line) {
        const qsizetype p = s.indexOf(u'_');
        if (p >= 0) {
            line = TrimBlanks(s.left(p));
            s = s.mid(p + 1);
        } else {
            line = TrimBlanks(s);
            s.clear();
        }
    };
    take(line1);
    take(line2);
    line3 = TrimBlanks(s.replace(u'_', u' '));
}

QString clsAttDoc::Join3Lines(const QString& line1, const QString& line2, const QString& line3)
{
    return line1 + QStringLiteral("\r\n") + line2 + QStringLiteral("\r\n") + line3;
}

// One-based positions of the first two CR-LF pairs, joined with ",": "AB\r\nC\r\nD" gives "3,6". A
// single pair gives one number, and none gives the empty text.
QString clsAttDoc::CrLfPositions(const QString& text)
{
    const qsizetype p1 = text.indexOf(QStringLiteral("\r\n"));
    if (p1 < 0)
        return {};
    const qsizetype p2 = text.indexOf(QStringLiteral("\r\n"), p1 + 1);
    if (p2 < 0)
        return QString::number(p1 + 1);
    return QString::number(p1 + 1) + u',' + QString::number(p2 + 1);
}

// A non-empty whole text wins over the three lines.
QString clsAttDoc::WholeText(const QString& whole, const QString& l1, const QString& l2, const QString& l3)
{
    if (!whole.isEmpty())
        return whole;
    // An empty text reads back empty, not as two bare line breaks that would then be
    // written into the design and the title block.
    if (l1.isEmpty() && l2.isEmpty() && l3.isEmpty())
        return {};
    return Join3Lines(l1, l2, l3);
}

// Trimming after each join means an empty line adds no blank: "", "B", "C" gives "B C", and "A",
// "", "C" gives "A C".
QString clsAttDoc::JoinedLines(const QString& l1, const QString& l2, const QString& l3)
{
    QString t = TrimBlanks(l1);
    t = TrimBlanks(t + u' ' + l2);
    return TrimBlanks(t + u' ' + l3);
}

} // namespace zk
