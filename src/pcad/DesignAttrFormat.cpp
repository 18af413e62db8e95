#include "pcad/DesignAttrFormat.h"

#include "model/VarTaggedText.h"
#include "platform/dbx/DbxRecords.h"
#include "platform/text/Cp1251.h"
#include "settings/ProgramSettings.h"

#include <array>
#include <limits>

namespace zk {

namespace {

const QString kYaEscape = QStringLiteral("[ya]");

// The rest of a name after its base: empty or digits whose value fits 32 bits.
bool PieceOfRest(QStringView rest, qint32* piece)
{
    qint64 value = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<qint32>::max())
            return false;
    }
    if (piece)
        *piece = qint32(value);
    return true;
}

} // namespace

QStringList SplitForAttribute(const QString& text, int& n)
{
    QStringList result{QString()};
    if (text.isEmpty())
        return result;
    const QString escaped = EscapeYa(text);
    qsizetype length = n;
    if (n == 0) {
        length = kAttrPieceLength;
        result.append(QString()); // filling starts at element 1
    }
    const bool startAtZero = n != 0;
    qsizetype pos = 0;
    bool first = true;
    while (escaped.size() - pos > length) {
        qsizetype cut = length;
        while (cut > 0 && escaped.at(pos + cut - 1) == u' ')
            --cut;
        if (cut == 0)
            cut = length; // blanks only: nothing better can be stored
        const QString piece = escaped.mid(pos, cut);
        if (first && startAtZero)
            result[0] = piece;
        else if (first)
            result[1] = piece;
        else
            result.append(piece);
        first = false;
        pos += cut;
        length = kAttrPieceLength;
    }
    const QString last = escaped.mid(pos);
    if (first && startAtZero)
        result[0] = last;
    else if (first)
        result[1] = last;
    else
        result.append(last);
    n = kAttrPieceLength;
    return result;
}

bool FitsBaseName(QStringView name, QStringView base, qint32* piece)
{
    if (base.isEmpty() || name.size() < base.size())
        return false;
    if (!name.startsWith(base, Qt::CaseInsensitive))
        return false;
    return PieceOfRest(name.mid(base.size()), piece);
}

qint32 PieceNumberOfAttrName(const QString& name, const QString& base)
{
    qint32 piece = 0;
    FitsBaseName(name, base, &piece);
    return piece;
}

QString EscapeYa(const QString& text)
{
    if (!text.contains(u'я'))
        return text;
    QString s = text;
    s.replace(u'я', kYaEscape);
    return s;
}

QString UnescapeYa(const QString& text)
{
    if (!text.contains(u'[') && !text.contains(u'<'))
        return text;
    QString s = text;
    s.replace(QStringLiteral("[ya]"), QStringLiteral("я"));
    s.replace(QStringLiteral("<ya>"), QStringLiteral("я"));
    s.replace(QStringLiteral("<YA>"), QStringLiteral("Я"));
    s.replace(QStringLiteral("[YA]"), QStringLiteral("Я"));
    return s;
}

bool ReadsAsEmpty(const QString& value)
{
    const qsizetype open = value.indexOf(u'{');
    return open >= 0 && value.indexOf(u'}', open + 1) > open;
}

QString ValueAsRead(const QString& stored) { return ReadsAsEmpty(stored) ? QString() : stored; }

QChar ControlPicture(QChar c)
{
    if (c.unicode() < 0x20)
        return QChar(char16_t(0x2400 + c.unicode()));
    return c.unicode() == 0x7F ? QChar(u'\u2421') : c;
}

QString CharacterInWords(QChar c)
{
    return QStringLiteral("«%1» (U+%2)")
        .arg(ControlPicture(c))
        .arg(QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper());
}

namespace {

// What the refusal says of a text the design would give back otherwise, and how to mend it.
struct NotKept {
    QString why;
    QString mend;
    explicit operator bool() const { return !why.isEmpty(); }
};

// A text in the refusal's words: a long one by its beginning, so that the box stays readable.
QString quoted(const QString& text)
{
    constexpr qsizetype kQuotedMax = 100;
    QString q = text;
    if (q.size() > kQuotedMax) {
        // A character outside the BMP is quoted whole or not at all.
        q = q.left(q.at(kQuotedMax - 1).isHighSurrogate() ? kQuotedMax - 1 : kQuotedMax) + u'…';
    }
    for (qsizetype from = 0, at = 0; (at = FirstCharacterAFieldEndsAt(QStringView(q).sliced(from))) >= 0;
         from += at + 1)
        q[from + at] = ControlPicture(q.at(from + at));
    return q;
}

// A character the fields of the editor link end at: nothing after it would be stored.
NotKept fieldEnd(const QString& text, qsizetype at)
{
    const QString c = CharacterInWords(text.at(at));
    return {QStringLiteral("проект обрывает текст на знаке %1, — конец текста был бы потерян.").arg(c),
            QStringLiteral("Уберите знак %1.").arg(c)};
}

NotKept braces()
{
    return {QStringLiteral("проект не хранит текст, в котором за знаком «{» следует знак «}», — такой текст "
                           "читается из проекта пустым."),
            QStringLiteral("Уберите знак «{» или «}».")};
}

NotKept outsideCodePage(const QString& text, qsizetype at)
{
    const char32_t code =
        QChar::isHighSurrogate(text.at(at).unicode()) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(at), text.at(at + 1))
            : text.at(at).unicode();
    const QString c = QString::fromUcs4(&code, 1);
    return {QStringLiteral("в кодировке проекта (Windows-1251) нет знака «%1» (U+%2), — проект хранит его "
                           "знаком «?».")
                .arg(c, QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper()),
            QStringLiteral("Уберите знак «%1».").arg(c)};
}

// The first of the store's own escapes in the text, which the design gives back as the letter.
NotKept ownEscape(const QString& text)
{
    static const std::array<std::pair<QString, QString>, 4> escapes{{{kYaEscape, QStringLiteral("я")},
                                                                     {QStringLiteral("<ya>"), QStringLiteral("я")},
                                                                     {QStringLiteral("<YA>"), QStringLiteral("Я")},
                                                                     {QStringLiteral("[YA]"), QStringLiteral("Я")}}};
    qsizetype first = -1;
    const std::pair<QString, QString>* found = nullptr;
    for (const auto& e : escapes) {
        const qsizetype at = text.indexOf(e.first);
        if (at >= 0 && (first < 0 || at < first)) {
            first = at;
            found = &e;
        }
    }
    if (!found)
        return {};
    return {QStringLiteral("проект хранит букву «я» как «[ya]» и читает «%1» из проекта как «%2».")
                .arg(found->first, found->second),
            QStringLiteral("Измените «%1».").arg(found->first)};
}

// Whether the `size` characters found at `at` are a part, and not all, of one tag-shaped run
// of the text: a "<", then up to the next ">" no other "<". A typed text such as a lone "<" is
// found in every tag around the segment that holds it; those finds are the tags' own.
bool partOfATag(const QString& text, qsizetype at, qsizetype size)
{
    if (text.at(at) != u'<')
        return false;
    const qsizetype close = text.indexOf(u'>', at + 1);
    const qsizetype nextOpen = text.indexOf(u'<', at + 1);
    return close >= at + size && (nextOpen < 0 || nextOpen > close);
}

// Whether the variant tags' rule reads `stored` as it reads it with every "<" of the typed text
// put out of its reach: then no "<" typed is taken for a tag, and every variant reads what was
// typed. The typed text is looked for everywhere but in the tags themselves. A stored text
// that does not hold the typed text is judged by itself: one without segments reads whole.
bool tagsReadAsTyped(const QString& typed, const QString& stored)
{
    if (!typed.contains(u'<'))
        return true;
    // No text of the design holds it: the code page has no such character.
    const QChar neutral(0xE000);
    QString neutralTyped = typed;
    neutralTyped.replace(u'<', neutral);
    QString plain = stored;
    for (qsizetype at = stored.indexOf(typed); at >= 0;) {
        if (partOfATag(stored, at, typed.size())) {
            at = stored.indexOf(typed, at + 1);
            continue;
        }
        plain.replace(at, typed.size(), neutralTyped); // as long as the typed text
        at = stored.indexOf(typed, at + typed.size());
    }
    if (plain == stored)
        return !HoldsVarSegments(stored);
    const auto same = [&](const QString& read, QString plainRead) { return read == plainRead.replace(neutral, u'<'); };
    QStringList nums = VarNumsOfText(stored);
    if (nums != VarNumsOfText(plain) || HoldsVarSegments(stored) != HoldsVarSegments(plain)
        || !same(CommonText(stored), CommonText(plain)))
        return false;
    nums.prepend(QString());
    for (const QString& n : nums)
        if (!same(TextByVarNum(stored, n), TextByVarNum(plain, n))
            || !same(TextForVariant(stored, n), TextForVariant(plain, n)))
            return false;
    return true;
}

NotKept tagRead()
{
    return {QStringLiteral("проект читает знак «<» в таком тексте как начало метки исполнения, — текст читается из "
                           "проекта не таким, как набран."),
            QStringLiteral("Уберите знак «<».")};
}

// The text's length in the design, where its home bounds it; a text within it, or at a home
// without a bound, gives nothing.
NotKept tooLong(const QString& text, TextHome home)
{
    const QString escaped = EscapeYa(text);
    const QString cut = QStringLiteral("конец текста был бы потерян.");
    if (home == TextHome::DesignValue && escaped.size() > kDesignValueMaxBytes)
        return {QStringLiteral("проект хранит такой текст в одном атрибуте не длиннее %1 знаков (буква «я» занимает "
                               "четыре), а в нем %2, — %3")
                    .arg(kDesignValueMaxBytes)
                    .arg(escaped.size())
                    .arg(cut),
                QStringLiteral("Сократите текст.")};
    if (home == TextHome::AttributeName && text.size() > DBX_NAME_WIDTH)
        return {QStringLiteral("проект хранит имя атрибута не длиннее %1 знаков, а в нем %2, — %3")
                    .arg(DBX_NAME_WIDTH)
                    .arg(text.size())
                    .arg(cut),
                QStringLiteral("Сократите имя.")};
    int n = kAttrPieceLength;
    if (home == TextHome::VariantList && SplitForAttribute(text, n).size() > kDesignListMax)
        return {QStringLiteral("проект хранит список исполнений не больше чем в %1 атрибутах по %2 знаков (буква «я» "
                               "занимает четыре), а в нем %3 знаков, — %4")
                    .arg(kDesignListMax)
                    .arg(kAttrPieceLength)
                    .arg(escaped.size())
                    .arg(cut),
                QStringLiteral("Сократите текст.")};
    return {};
}

// The first way the design would give back `stored` otherwise, or nothing; `typed` tells which
// "<" a user put there.
NotKept notKept(const QString& typed, const QString& stored, TextHome home)
{
    if (const qsizetype at = FirstCharacterAFieldEndsAt(stored); at >= 0)
        return fieldEnd(stored, at);
    if (home != TextHome::AttributeName && ReadsAsEmpty(stored))
        return braces();
    if (const qsizetype at = FirstNotInCp1251(stored); at >= 0)
        return outsideCodePage(stored, at);
    if (home == TextHome::AttributeName)
        return tooLong(stored, home);
    if (NotKept escape = ownEscape(stored))
        return escape;
    if (home == TextHome::ComponentText && !tagsReadAsTyped(typed, stored))
        return tagRead();
    return tooLong(stored, home);
}

} // namespace

QString TextNotKeptRefusal(const QString& what, const QString& typed, const QString& stored, TextHome home)
{
    // The whole stored text is judged, though the writer may cut it into pieces that are read
    // one by one: a text that keeps its braces apart only by where a cut falls is refused
    // too, rather than kept or lost by its length.
    const NotKept fault = notKept(typed, stored, home);
    if (!fault)
        return {};
    QString words = QStringLiteral("Нельзя сохранить %1 «%2»: %3").arg(what, quoted(typed), fault.why);
    if (!notKept(typed, typed, home))
        words += QStringLiteral("\r\nВ проекте он хранится вместе с другими текстами: «%1».").arg(quoted(stored));
    return words + QStringLiteral("\r\n") + fault.mend;
}

QString PieceNamesWords(const QString& base, qsizetype pieces)
{
    const qsizetype last = pieces - 1;
    if (last < 1)
        return {};
    const QString name = base + QString::number(last);
    if (name.size() <= DBX_NAME_WIDTH)
        return {};
    return QStringLiteral("проект хранит имя атрибута не длиннее %1 знаков, а часть %2 этого текста легла бы под имя "
                          "«%3» длиной %4, — текст был бы потерян.")
        .arg(DBX_NAME_WIDTH)
        .arg(last)
        .arg(name)
        .arg(name.size());
}

QString FieldEndWords(const QString& text)
{
    const qsizetype at = FirstCharacterAFieldEndsAt(text);
    return at < 0 ? QString() : fieldEnd(text, at).why;
}

QString AttrNameWords(const QString& name) { return notKept(name, name, TextHome::AttributeName).why; }

qsizetype DesignListLength(const QStringList& list)
{
    qsizetype length = list.size();
    while (length > 0 && list.at(length - 1).isEmpty())
        --length;
    return length;
}

QString NoteLinesRefusal(const QStringList& lines)
{
    for (const QString& line : lines)
        if (QString words = TextNotKeptRefusal(QStringLiteral("строку примечаний"), line, line, TextHome::DesignValue);
            !words.isEmpty())
            return words;
    if (const qsizetype length = DesignListLength(lines); length > kDesignListMax)
        return QStringLiteral("Нельзя сохранить примечания: проект хранит не больше %1 строк примечаний, а в них %2, "
                              "— строки после %1-й были бы потеряны.\r\nСократите примечания.")
            .arg(kDesignListMax)
            .arg(length);
    return {};
}

int DesignListNumber(QStringView name, QStringView family)
{
    const qsizetype rest = name.size() - family.size();
    if (rest < 1 || rest > 2 || !name.startsWith(family, Qt::CaseInsensitive))
        return -1;
    int number = 0;
    for (QChar c : name.mid(family.size())) {
        if (c < u'0' || c > u'9')
            return -1;
        number = number * 10 + (c.unicode() - u'0');
    }
    return number;
}

AttrNameSet AttrNameSet::Of(const ProgramSettings& s)
{
    AttrNameSet names;
    names.title = s.gsAttrNameTitle;
    names.stype = s.gsAttrNameSType;
    names.addit = s.gsAttrNameAddit;
    names.docum = s.gsAttrNameDocum;
    names.note = s.gsAttrNameNote;
    return names;
}

QString AttrNameSet::Base(AttrFamily family) const
{
    switch (family) {
    case AttrFamily::Title:
        return title;
    case AttrFamily::Type:
    case AttrFamily::Type1:
        return kAttrNameType;
    case AttrFamily::SType:
        return stype;
    case AttrFamily::Value:
        return kAttrNameValue;
    case AttrFamily::Addit:
        return addit;
    case AttrFamily::Docum:
        return docum;
    case AttrFamily::Note:
        return note;
    case AttrFamily::ProdVars:
        return kAttrNameProductVars;
    case AttrFamily::None:
        break;
    }
    return {};
}

int PieceListOf(AttrFamily family)
{
    switch (family) {
    case AttrFamily::Title:
        return 0;
    case AttrFamily::Type1:
        return 1;
    case AttrFamily::SType:
        return 2;
    case AttrFamily::Value:
        return 3;
    case AttrFamily::Addit:
        return 4;
    case AttrFamily::Docum:
        return 5;
    case AttrFamily::Note:
        return 6;
    case AttrFamily::ProdVars:
        return 7;
    default:
        return -1;
    }
}

FamilyFit FamilyOfAttrName(QStringView name, const AttrNameSet& names)
{
    FamilyFit fit;
    auto test = [&](AttrFamily family, QStringView base) {
        if (!FitsBaseName(name, base, &fit.piece))
            return false;
        fit.family = family;
        return true;
    };
    if (test(AttrFamily::Title, names.title))
        return fit;
    if (test(AttrFamily::Type, kAttrNameType)) {
        // "Type" alone is the component type; with digits after it the record type.
        if (name.size() > kAttrNameType.size())
            fit.family = AttrFamily::Type1;
        return fit;
    }
    if (test(AttrFamily::SType, names.stype) || test(AttrFamily::Value, kAttrNameValue)
        || test(AttrFamily::Addit, names.addit) || test(AttrFamily::Docum, names.docum)
        || test(AttrFamily::Note, names.note) || test(AttrFamily::ProdVars, kAttrNameProductVars))
        return fit;
    return {};
}

CardFit CardOfAttrName(QStringView name)
{
    // n in decimal without leading zeros (1..31), then "_InSch" or "_Pins", then the piece.
    CardFit fit;
    qsizetype i = 0;
    int n = 0;
    while (i < name.size() && i < 2 && name.at(i) >= u'0' && name.at(i) <= u'9') {
        n = n * 10 + (name.at(i).unicode() - u'0');
        ++i;
    }
    if (i == 0 || name.at(0) == u'0' || n < 1 || n > 31)
        return {};
    static const QString inSch = QStringLiteral("_InSch");
    static const QString pins = QStringLiteral("_Pins");
    const QStringView rest = name.mid(i);
    if (FitsBaseName(rest, inSch, &fit.piece))
        fit.pins = false;
    else if (FitsBaseName(rest, pins, &fit.piece))
        fit.pins = true;
    else
        return {};
    fit.n = n;
    return fit;
}

QString CardBaseName(int n, bool pins)
{
    return QString::number(n) + (pins ? QStringLiteral("_Pins") : QStringLiteral("_InSch"));
}

void StoreAttrPiece(AttrPieces& pieces, qint32 piece, const QString& value) { pieces[piece] = value; }

QString JoinPieces(const AttrPieces& pieces)
{
    if (pieces.size() == 1)
        return pieces.begin()->second;
    QString s;
    for (const auto& [number, text] : pieces)
        s += text;
    return s;
}

QString AttrNamesConflict(const AttrNameSet& names)
{
    struct Named {
        QString name;
        bool configurable;
    };
    std::vector<Named> all{
        {names.title, true},         {names.stype, true},    {names.addit, true},     {names.docum, true},
        {names.note, true},          {kAttrNameType, false}, {kAttrNameValue, false}, {kAttrNameProductVars, false},
        {kAttrNamePartNumber, false}};
    for (const Named& n : all)
        if (n.configurable && n.name.trimmed().isEmpty())
            return QStringLiteral("Имя атрибута в настройках не задано. Задайте имена атрибутов в настройках.");
    const QString text = QStringLiteral("Имя атрибута \"%1\" совпадает с именем атрибута \"%2\" или "
                                        "продолжает его цифрами. Измените имена атрибутов в настройках.");
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i].configurable)
            continue;
        for (size_t j = 0; j < all.size(); ++j) {
            if (i == j)
                continue;
            if (FitsBaseName(all[i].name, all[j].name) || FitsBaseName(all[j].name, all[i].name))
                return text.arg(all[i].name, all[j].name);
        }
        if (const CardFit card = CardOfAttrName(all[i].name); card.n != 0)
            return text.arg(all[i].name, CardBaseName(card.n, card.pins));
    }
    return {};
}

QString FitDesignValue(const QString& escaped, bool* cut)
{
    // Windows-1251 is one byte per character (unknown characters become one "?").
    if (escaped.size() <= kDesignValueMaxBytes) {
        if (cut)
            *cut = false;
        return escaped;
    }
    qsizetype end = kDesignValueMaxBytes;
    // Never leave a broken "[ya]" at the end.
    for (qsizetype k = 1; k < kYaEscape.size(); ++k)
        if (QStringView(escaped).mid(end - k, kYaEscape.size()) == kYaEscape) {
            end -= k;
            break;
        }
    if (cut)
        *cut = true;
    return escaped.left(end);
}

} // namespace zk
