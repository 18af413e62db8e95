#include "model/NominalRules.h"

#include "model/BlankCollapser.h"
#include "model/TextMemo.h"
#include "platform/text/TextRules.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isLatin(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Plain loops: QStringView::contains/indexOf of one character go through the general
// substring search, which costs more than these short texts are long.
qsizetype indexOfUnit(QStringView t, QChar c, qsizetype from = 0)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < t.size(); ++i) {
        if (t.at(i) == c)
            return i;
    }
    return -1;
}

bool inSet(QChar c, QStringView set) { return indexOfUnit(set, c) >= 0; }

// A plain substring test for the short texts the rules work on.
bool holds(QStringView text, QStringView part)
{
    const qsizetype n = part.size();
    const qsizetype last = text.size() - n;
    const char16_t* t = text.utf16();
    const char16_t* p = part.utf16();
    for (qsizetype i = 0; i <= last; ++i) {
        if (t[i] != p[0])
            continue;
        qsizetype k = 1;
        while (k < n && t[i + k] == p[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// One row of a unit rule set: it applies when the text holds any of `tests` (exactly);
// applying it replaces every `replaced` by `replacement`.
struct UnitRow {
    std::vector<QString> tests;
    QString replaced;
    QString replacement;
    bool anyCase = false; // the replacement ignores letter case
    bool nano = false;    // the result is converted out of nanofarads
};
using RuleSet = std::vector<UnitRow>;

UnitRow row(std::initializer_list<const char16_t*> tests, const char16_t* replaced, const char16_t* replacement,
            bool anyCase = false, bool nano = false)
{
    UnitRow r;
    for (const char16_t* t : tests)
        r.tests.push_back(QString::fromUtf16(t));
    r.replaced = QString::fromUtf16(replaced);
    r.replacement = QString::fromUtf16(replacement);
    r.anyCase = anyCase;
    r.nano = nano;
    return r;
}

const RuleSet& voltageRows()
{
    static const RuleSet rows{
        row({u"кВ"}, u"кВ", u" кВ "),
        row({u"В"}, u"В", u" В "),
        row({u"kv", u"kV", u"Kv", u"KV"}, u"kv", u" кВ ", true),
        row({u"v", u"V"}, u"v", u" В ", true),
    };
    return rows;
}

// Full unit names come before the one- and two-letter abbreviations: a letter of a
// dielectric or a maker's name ("10pF NP0", "22pF Murata") must not be read as a unit
// prefix when the text names its unit in full.
const RuleSet& capacitanceRows()
{
    static const RuleSet rows{
        row({u"мкФ"}, u"мкФ", u" мкФ "),
        row({u"MF"}, u"MF", u" мкФ "),
        row({u"mkF"}, u"mkF", u" мкФ "),
        row({u"uF"}, u"uF", u" мкФ "),
        row({u"UF"}, u"UF", u" мкФ "),
        row({u"нФ"}, u"нФ", u" нФ ", false, true),
        row({u"nF"}, u"nF", u" нФ ", false, true),
        row({u"NF"}, u"NF", u" нФ ", false, true),
        row({u"пФ"}, u"пФ", u" пФ "),
        row({u"pF"}, u"pF", u" пФ "),
        row({u"PF"}, u"PF", u" пФ "),
        row({u"мк"}, u"мк", u" мкФ "),
        row({u"mk"}, u"mk", u" мкФ "),
        row({u"u"}, u"u", u" мкФ "),
        row({u"U"}, u"U", u" мкФ "),
        row({u"н"}, u"н", u" нФ ", false, true),
        row({u"n"}, u"n", u" нФ ", false, true),
        row({u"N"}, u"N", u" нФ ", false, true),
        row({u"п"}, u"п", u" пФ "),
        row({u"p"}, u"p", u" пФ "),
        row({u"P"}, u"P", u" пФ "),
    };
    return rows;
}

// Rows that test for two forms replace only the first, longer one: '5м' stays as typed.
const RuleSet& currentRows()
{
    static const RuleSet rows{
        row({u"мкА"}, u"мкА", u" мкА "), row({u"мка", u"мк"}, u"мка", u" мкА "),
        row({u"мА"}, u"мА", u" мА "),    row({u"ма", u"м"}, u"ма", u" мА "),
        row({u"А"}, u"А", u" А "),       row({u"а"}, u"а", u" А "),
        row({u"mkA"}, u"mkA", u" мкА "), row({u"mka", u"mk"}, u"mka", u" мкА "),
        row({u"uA"}, u"uA", u" мкА "),   row({u"ua"}, u"ua", u" мкА "),
        row({u"mA"}, u"mA", u" мА "),    row({u"ma", u"m"}, u"ma", u" мА "),
        row({u"A"}, u"A", u" А "),       row({u"a"}, u"a", u" А "),
    };
    return rows;
}

const RuleSet& inductanceRows()
{
    static const RuleSet rows{
        row({u"мкГн"}, u"мкГн", u" мкГн "), row({u"мГн"}, u"мГн", u" мГн "), row({u"нГн"}, u"нГн", u" нГн "),
        row({u"Гн"}, u"Гн", u" Гн "),       row({u"nH"}, u"nH", u" нГн "),   row({u"uH"}, u"uH", u" мкГн "),
        row({u"mH"}, u"mH", u" мГн "),      row({u"H"}, u"H", u" Гн "),      row({u"n"}, u"n", u" нГн "),
        row({u"u"}, u"u", u" мкГн "),       row({u"m"}, u"m", u" мГн "),
    };
    return rows;
}

// The prefixed units come before "кОм" and "Ом", which they contain: '2,2 МОм' must not
// turn into '2,2 М Ом', nor 'мкОм' into 'мк Ом'.
const RuleSet& resistanceRows()
{
    static const RuleSet rows{
        row({u"мкОм"}, u"мкОм", u" мкОм "),
        row({u"мОм"}, u"мОм", u" мОм "),
        row({u"МОм"}, u"МОм", u" МОм "),
        row({u"ГОм"}, u"ГОм", u" ГОм "),
        row({u"ТОм"}, u"ТОм", u" ТОм "),
        row({u"кОм"}, u"кОм", u" кОм "),
        row({u"к"}, u"к", u" кОм "),
        row({u"Ом"}, u"Ом", u" Ом "),
        row({u"М"}, u"М", u" МОм "),
        row({u"kOm", u"KOm"}, u"kOm", u" кОм ", true),
        row({u"MOm", u"Mom"}, u"MOm", u" МОм ", true),
        row({u"om", u"Om"}, u"Om", u" Ом ", true),
        row({u"R"}, u"R", u" Ом "),
        row({u"k", u"K"}, u"k", u" кОм ", true),
        row({u"M"}, u"M", u" МОм "),
    };
    return rows;
}

const RuleSet& frequencyRows()
{
    static const RuleSet rows{
        row({u"кГц"}, u"кГц", u" кГц "), row({u"МГц"}, u"МГц", u" МГц "), row({u"ГГц"}, u"ГГц", u" ГГц "),
        row({u"ТГц"}, u"ТГц", u" ТГц "), row({u"Гц"}, u"Гц", u" Гц "),    row({u"kHz"}, u"kHz", u" кГц "),
        row({u"MHz"}, u"MHz", u" МГц "), row({u"GHz"}, u"GHz", u" ГГц "), row({u"THz"}, u"THz", u" ТГц "),
        row({u"Hz"}, u"Hz", u" Гц "),
    };
    return rows;
}

// Applies the first row of the set that the text passes; false when none does.
bool applyFirst(const RuleSet& rows, QString& text)
{
    for (const UnitRow& r : rows) {
        bool applies = false;
        for (const QString& t : r.tests) {
            if (holds(text, t)) {
                applies = true;
                break;
            }
        }
        if (!applies)
            continue;
        text.replace(r.replaced, r.replacement, r.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        if (r.nano)
            NanofaradsToPicoOrMicro(text);
        return true;
    }
    return false;
}

// "*#" or "*# ": the text ends in a digit, or in a digit and one blank.
bool endsInNumber(const QString& t)
{
    const qsizetype n = t.size();
    if (n >= 1 && isDigit(t.at(n - 1)))
        return true;
    return n >= 2 && t.at(n - 1) == u' ' && isDigit(t.at(n - 2));
}

// "*# #*": a digit, a blank and a digit stand together somewhere.
bool holdsDigitBlankDigit(const QString& t)
{
    for (qsizetype i = 0; i + 2 < t.size(); ++i) {
        if (isDigit(t.at(i)) && t.at(i + 1) == u' ' && isDigit(t.at(i + 2)))
            return true;
    }
    return false;
}

// ---- Part numbers and the letter-for-decimal-point code ----------------------------------

// Pieces of a value are separated by blanks and by these characters ("0,1uF/X7R").
bool isPieceSeparator(QChar c) { return c == u' ' || c == u'/' || c == u'(' || c == u')' || c == u';'; }

// A piece names a part or a code rather than a number with a unit when, inside one run of
// letters and digits, a digit follows a letter: "КТ315-Б", "74HC04-Q1", "SMBJ5.0A-E3",
// "X7R", "NP0". Such a piece is left as typed: its letters are no units, its "." and "-"
// belong to its name.
bool isCodePiece(QStringView piece)
{
    bool letterBefore = false;
    for (QChar c : piece) {
        if (isDigit(c)) {
            if (letterBefore)
                return true;
        } else {
            letterBefore = c.isLetter();
        }
    }
    return false;
}

// Calls f(piece, isSeparator) for the pieces and separators of t in order.
template <typename F>
void forEachPiece(QStringView t, F&& f)
{
    qsizetype i = 0;
    while (i < t.size()) {
        qsizetype j = i;
        const bool sep = isPieceSeparator(t.at(i));
        while (j < t.size() && isPieceSeparator(t.at(j)) == sep)
            ++j;
        f(t.sliced(i, j - i), sep);
        i = j;
    }
}

// Code pieces are swapped for private-use characters while the unit rules run, so that no
// rule takes one of their letters for a unit; restoreCodePieces puts them back.
constexpr char16_t kFirstPlaceholder = 0xE000;
constexpr qsizetype kMaxPlaceholders = 0x1000;

QString maskCodePieces(const QString& t, std::vector<QString>& pieces)
{
    QString out;
    out.reserve(t.size());
    forEachPiece(t, [&](QStringView piece, bool sep) {
        if (!sep && qsizetype(pieces.size()) < kMaxPlaceholders && isCodePiece(piece)) {
            out += QChar(char16_t(kFirstPlaceholder + pieces.size()));
            pieces.push_back(piece.toString());
        } else {
            out += piece;
        }
    });
    return out;
}

QString restoreCodePieces(const QString& t, const std::vector<QString>& pieces)
{
    if (pieces.empty())
        return t;
    QString out;
    out.reserve(t.size() + 16);
    for (QChar c : t) {
        const qsizetype k = qsizetype(c.unicode()) - kFirstPlaceholder;
        if (k >= 0 && k < qsizetype(pieces.size()))
            out += pieces[size_t(k)];
        else
            out += c;
    }
    return out;
}

// The letter-for-decimal-point code of IEC 60062 ("2k2", "4R7", "1n5", "6V3"): in a run of
// letters, digits, "," and "." made only of digits, one prefix letter and digits, the letter
// stands for the decimal point. The run becomes the decimal number followed by the letter,
// which the unit rules then read as usual: "2k2" -> "2,2k" -> "2,2 кОм".
struct CodeLetter {
    char16_t letter;
    bool keep;              // the letter stays after the number (false: the rule set's default unit)
    bool withoutDigits;     // also with no digit before the letter ("R47" is 0,47)
    char16_t writtenAs = 0; // the letter kept after the number, when it is another one
};

QString rewriteDecimalLetters(const QString& t, std::initializer_list<CodeLetter> letters)
{
    const auto isRunChar = [](QChar c) { return isDigit(c) || c.isLetter() || c == u',' || c == u'.'; };
    QString out;
    qsizetype i = 0;
    bool changed = false;
    while (i < t.size()) {
        if (!isRunChar(t.at(i))) {
            out += t.at(i++);
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && isRunChar(t.at(j)))
            ++j;
        const QStringView run = QStringView(t).sliced(i, j - i);
        qsizetype k = 0;
        while (k < run.size() && isDigit(run.at(k)))
            ++k;
        const CodeLetter* code = nullptr;
        if (k < run.size() - 1) {
            for (const CodeLetter& l : letters)
                code = code ? code : (run.at(k) == QChar(l.letter) ? &l : nullptr);
        }
        qsizetype after = k + 1;
        while (code && after < run.size() && isDigit(run.at(after)))
            ++after;
        if (code && after == run.size() && (k > 0 || code->withoutDigits)) {
            out += k > 0 ? run.first(k) : QStringView(u"0");
            out += u',';
            out += run.sliced(k + 1);
            if (code->keep)
                out += code->writtenAs ? QChar(code->writtenAs) : run.at(k);
            changed = true;
        } else {
            out += run;
        }
        i = j;
    }
    return changed ? out : t;
}

// Latin spellings of the ohm ("47kOhm", "10 ohm", "4,7kΩ") in the Russian notation. The
// letter before the unit word is its prefix only where it follows a number or a blank.
QString rewriteOhmWords(const QString& t)
{
    const auto unitWordAt = [&t](qsizetype i) -> qsizetype {
        const QChar c = t.at(i);
        if (c == QChar(0x03A9) || c == QChar(0x2126)) // Greek capital omega, ohm sign
            return 1;
        return QStringView(t).sliced(i).startsWith(u"ohm", Qt::CaseInsensitive) ? 3 : 0;
    };
    QString out;
    bool changed = false;
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype len = unitWordAt(i);
        if (len == 0) {
            out += t.at(i++);
            continue;
        }
        QString unit = QStringLiteral(" Ом ");
        if (!out.isEmpty()) {
            const QChar p = out.back();
            const bool afterNumber =
                out.size() < 2 || isDigit(out.at(out.size() - 2)) || out.at(out.size() - 2) == u' ';
            const char16_t* prefixed = p == u'k' || p == u'K' ? u" кОм "
                                       : p == u'M'            ? u" МОм "
                                       : p == u'm'            ? u" мОм "
                                       : p == u'G'            ? u" ГОм "
                                                              : nullptr;
            if (prefixed && afterNumber) {
                out.chop(1);
                unit = QString::fromUtf16(prefixed);
            }
        }
        out += unit;
        i += len;
        changed = true;
    }
    return changed ? out : t;
}

qsizetype firstDigitFrom(QStringView t, qsizetype from)
{
    for (qsizetype i = from; i < t.size(); ++i) {
        if (isDigit(t.at(i)))
            return i;
    }
    return -1;
}

// A decimal number as digits × 10^exp, exact, for the unit conversion.
struct Decimal {
    QString digits; // no leading zeros; empty for zero
    int exp = 0;
};

Decimal parseDecimal(const QString& n)
{
    Decimal d;
    bool fraction = false;
    for (QChar c : n) {
        if (c == u',') {
            fraction = true;
        } else if (isDigit(c)) {
            d.digits += c;
            if (fraction)
                --d.exp;
        }
    }
    qsizetype lead = 0;
    while (lead < d.digits.size() && d.digits.at(lead) == u'0')
        ++lead;
    d.digits.remove(0, lead);
    return d;
}

// Rounds to `sig` significant digits, a half going up.
void roundSignificant(Decimal& d, int sig)
{
    if (d.digits.size() <= sig)
        return;
    const bool up = d.digits.at(sig) >= u'5';
    d.exp += static_cast<int>(d.digits.size() - sig);
    d.digits.truncate(sig);
    if (!up)
        return;
    qsizetype i = d.digits.size() - 1;
    while (i >= 0 && d.digits.at(i) == u'9')
        d.digits[i--] = u'0';
    if (i >= 0)
        d.digits[i] = QChar(d.digits.at(i).unicode() + 1);
    else
        d.digits.prepend(u'1');
}

QString writeDecimal(Decimal d, int minDecimals)
{
    while (d.digits.endsWith(u'0')) {
        d.digits.chop(1);
        ++d.exp;
    }
    QString ip;
    QString fp;
    if (d.digits.isEmpty()) {
        ip = QStringLiteral("0");
    } else if (d.exp >= 0) {
        ip = d.digits + QString(d.exp, u'0');
    } else {
        const qsizetype k = -d.exp;
        if (d.digits.size() > k) {
            ip = d.digits.left(d.digits.size() - k);
            fp = d.digits.right(k);
        } else {
            ip = QStringLiteral("0");
            fp = QString(k - d.digits.size(), u'0') + d.digits;
        }
    }
    if (fp.size() < minDecimals)
        fp += QString(minDecimals - fp.size(), u'0');
    return fp.isEmpty() ? ip : ip + u',' + fp;
}

} // namespace

BlankSettings BlankSettingsOf(const ProgramSettings& settings)
{
    return {settings.gbSpaceBeforeProc, settings.gbSpaceBeforePlusMinus, settings.gbSpaceAfterPlusMinus};
}

namespace {

QString normalizeUncached(QChar first, const QString& value);

// The rule sets, chosen by the first letter of the designator's letter part.
constexpr int kRuleSets = 5;

int ruleSetIndex(QStringView refDes)
{
    for (QChar c : refDes) {
        if (c >= u'A' && c <= u'Z') {
            switch (c.unicode()) {
            case u'C':
                return 0;
            case u'F':
                return 1;
            case u'L':
                return 2;
            case u'R':
                return 3;
            default:
                return 4;
            }
        }
    }
    return 4;
}

QChar ruleSetLetter(int set)
{
    static constexpr char16_t letters[kRuleSets] = {u'C', u'F', u'L', u'R', u'*'};
    return QChar(letters[set]);
}

QString formatNominalUncached(int set, QStringView value)
{
    const QString t = normalizeUncached(ruleSetLetter(set), value.toString());
    // Decimal points written as commas and dashes between numbers given blanks, outside the
    // pieces that name a part; a dash that touches a letter belongs to a name ("HC-49S").
    QString out;
    out.reserve(t.size() + 8);
    forEachPiece(t, [&out](QStringView piece, bool sep) {
        if (sep || isCodePiece(piece)) {
            out += piece;
            return;
        }
        for (qsizetype i = 0; i < piece.size(); ++i) {
            const QChar c = piece.at(i);
            const bool letterBeside =
                (i > 0 && piece.at(i - 1).isLetter()) || (i + 1 < piece.size() && piece.at(i + 1).isLetter());
            if (c == u'.')
                out += u',';
            else if (c == u'-' && !letterBeside)
                out += QStringLiteral(" - ");
            else
                out += c;
        }
    });
    return CollapseSpaces(out);
}

// The same few values recur across every component and variant of a design: their printed
// forms are kept, one memo per rule set (a third less time for the first names of a design).
QString formatNominalCached(int set, QStringView value)
{
    thread_local TextMemo memo[kRuleSets];
    return memo[set].get(value, [set](QStringView v) { return formatNominalUncached(set, v); });
}

QString normalizeUncached(QChar first, const QString& value)
{
    QString t = value;
    if (first == u'C')
        t = rewriteDecimalLetters(t, {{u'p', true, false},
                                      {u'P', true, false},
                                      {u'п', true, false},
                                      {u'n', true, false},
                                      {u'N', true, false},
                                      {u'н', true, false},
                                      {u'u', true, false},
                                      {u'U', true, false},
                                      {u'V', true, false},
                                      {u'v', true, false},
                                      {u'В', true, false}});
    else if (first == u'L')
        t = rewriteDecimalLetters(t,
                                  {{u'n', true, false}, {u'u', true, false}, {u'm', true, false}, {u'R', false, true}});
    else if (first == u'R')
        // Designers type the code letter in either case; the other case reads as the usual one
        // ("1К5" as "1к5", "4м7" as "4М7": a code letter is never milli).
        t = rewriteOhmWords(rewriteDecimalLetters(t, {{u'R', true, true},
                                                      {u'r', true, true, u'R'},
                                                      {u'k', true, false},
                                                      {u'K', true, false},
                                                      {u'к', true, false},
                                                      {u'К', true, false, u'к'},
                                                      {u'M', true, false},
                                                      {u'М', true, false},
                                                      {u'м', true, false, u'М'}}));
    std::vector<QString> codes;
    t = maskCodePieces(t, codes);
    if (first == u'C') {
        applyFirst(voltageRows(), t);
        if (!applyFirst(capacitanceRows(), t)) {
            if (endsInNumber(t))
                t += QStringLiteral(" пФ ");
            else if (holdsDigitBlankDigit(t))
                t.replace(t.indexOf(u' '), 1, QStringLiteral(" пФ "));
        }
    } else if (first == u'F') {
        if (!applyFirst(currentRows(), t) && endsInNumber(t))
            t += QStringLiteral(" А ");
    } else if (first == u'L') {
        if (!applyFirst(inductanceRows(), t) && endsInNumber(t))
            t += QStringLiteral(" мкГн ");
    } else if (first == u'R') {
        if (!applyFirst(resistanceRows(), t) && endsInNumber(t))
            t += QStringLiteral(" Ом ");
    } else {
        applyFirst(frequencyRows(), t);
    }
    return CollapseSpaces(restoreCodePieces(t, codes));
}

} // namespace

const QStringList& PrintedUnits()
{
    static const QStringList units = [] {
        QStringList out;
        for (const RuleSet* set : {&voltageRows(), &capacitanceRows(), &currentRows(), &inductanceRows(),
                                   &resistanceRows(), &frequencyRows()})
            for (const UnitRow& r : *set)
                if (const QString unit = r.replacement.trimmed(); !out.contains(unit))
                    out << unit;
        // Power ratings ("0,25 Вт") are printed beside the values though no rule writes them.
        out << QStringLiteral("Вт") << QStringLiteral("мВт") << QStringLiteral("кВт");
        // The longest first, so that a reader taking the first that begins a word finds "мкФ"
        // rather than a shorter unit it begins with.
        std::stable_sort(out.begin(), out.end(),
                         [](const QString& a, const QString& b) { return a.size() > b.size(); });
        return out;
    }();
    return units;
}

QString NormalizeNominalUnits(const QString& refDes, const QString& value)
{
    const int set = ruleSetIndex(refDes);
    return normalizeUncached(ruleSetLetter(set), value);
}

void NanofaradsToPicoOrMicro(QString& text)
{
    static const QString unit = QStringLiteral(" нФ");
    const qsizetype p = text.indexOf(unit);
    if (p <= 0) {
        text = QStringLiteral("0");
        return;
    }
    const QString tail = text.mid(p + unit.size());
    const QString numberPart = TrimBlanks(text.left(p));
    const QString n = ExtractNumber(numberPart);
    // What stands before the number stays, also when the number was written with "." or
    // began with a separator (its text then differs from the extracted one).
    QString head;
    for (qsizetype i = 0; i < numberPart.size(); ++i) {
        const QChar c = numberPart.at(i);
        if (isDigit(c) || c == u',' || c == u'.') {
            head = numberPart.left(i);
            break;
        }
    }
    Decimal x = parseDecimal(n);
    const bool atLeastTen = !x.digits.isEmpty() && x.digits.size() + x.exp >= 2;
    QString number;
    QString newUnit;
    if (atLeastTen) {
        // Exact: '10,5 нФ' is '0,0105 мкФ', not a value rounded to three decimals.
        x.exp -= 3;
        number = writeDecimal(x, 3);
        newUnit = QStringLiteral(" мкФ");
    } else {
        x.exp += 3;
        roundSignificant(x, 7);
        number = writeDecimal(x, 0);
        newUnit = QStringLiteral(" пФ");
    }
    text = head + number + newUnit + tail;
}

QString ExtractNumber(const QString& text)
{
    if (text.isEmpty())
        return {};
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !isDigit(text.at(i)) && text.at(i) != u',' && text.at(i) != u'.')
        ++i;
    if (i == n)
        return QStringLiteral("0");
    QString out;
    bool separator = false;
    if (!isDigit(text.at(i))) {
        out = QStringLiteral("0,");
        separator = true;
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c)) {
            out += c;
        } else if ((c == u',' || c == u'.') && !separator) {
            out += u',';
            separator = true;
        } else {
            break;
        }
    }
    if (out.endsWith(u','))
        out.chop(1);
    return out;
}

QString FormatNominal(const QString& refDes, const QString& value) { return FormatNominalOfView(refDes, value); }

QString FormatNominalOfView(const QString& refDes, QStringView value)
{
    if (value.isEmpty())
        return {};
    return formatNominalCached(ruleSetIndex(refDes), value);
}

QString FormatTolerance(const QString& refDes, const QString& tolerance, const BlankSettings& blanks)
{
    if (tolerance.isEmpty())
        return {};
    const QString& t = tolerance;
    const qsizetype n = t.size();
    const bool percentage = n >= 2 && t.at(n - 1) == u'%'
                            && (isDigit(t.at(n - 2)) || (n >= 3 && t.at(n - 2) == u' ' && isDigit(t.at(n - 3))));
    QString base;
    bool plusMinusFirst = false; // a "±" goes in front of the base
    if (percentage) {
        // "*[()/+-]*#*": a sign written before a digit means the tolerance carries its own.
        bool signed_ = false;
        for (qsizetype i = 0; i < n && !signed_; ++i) {
            if (inSet(t.at(i), u"()/+-"))
                signed_ = firstDigitFrom(t, i + 1) >= 0;
        }
        base = t;
        plusMinusFirst = !signed_;
    } else {
        // "*[()/+-±]*#*[!%]": a sign, later a digit, and a last character other than "%".
        bool absolute = false;
        for (qsizetype i = 0; i < n; ++i) {
            if (inSet(t.at(i), u"()/+-±")) {
                const qsizetype d = firstDigitFrom(t, i + 1);
                absolute = d >= 0 && d < n - 1 && t.at(n - 1) != u'%';
                break;
            }
        }
        if (absolute)
            base = NormalizeNominalUnits(refDes, t);
    }

    // One pass writes the blanks asked for: before "%" (percentages only), before and after
    // every "±", and in front of a tolerance without "±" when a blank goes before it.
    QString r;
    r.reserve(base.size() + 8);
    if (blanks.gbSpaceBeforePlusMinus && !plusMinusFirst && indexOfUnit(base, u'±') < 0)
        r += u' ';
    const auto put = [&](QChar c) {
        if (c == u'%' && percentage && blanks.gbSpaceBeforeProc) {
            r += u' ';
            r += c;
        } else if (c == u'±') {
            if (blanks.gbSpaceBeforePlusMinus)
                r += u' ';
            r += c;
            if (blanks.gbSpaceAfterPlusMinus)
                r += u' ';
        } else {
            r += c;
        }
    };
    if (plusMinusFirst)
        put(u'±');
    for (QChar c : base)
        put(c);
    return r;
}

namespace {

QStringView trimBlanks(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == u' ')
        ++b;
    while (e > b && s.at(e - 1) == u' ')
        --e;
    return s.sliced(b, e - b);
}

} // namespace

QString SplitValueAndTolerance(QString& value)
{
    QString tolerance;
    const QStringView rest = SplitValueAndTolerance(QStringView(value), tolerance);
    // The rest is a view into the value: the same length means nothing was cut.
    if (rest.size() != value.size())
        value = rest.isEmpty() ? QString() : rest.toString();
    return tolerance;
}

QStringView SplitValueAndTolerance(QStringView value, QString& tolerance)
{
    tolerance.clear();
    // Blanks at the ends are not part of the value, as they are not of a value stored whole
    // (aValue): "±5% " is split as "±5%" is, and " 5%" is no more a bare tolerance than "5%".
    value = trimBlanks(value);
    if (value.isEmpty())
        return value;
    const qsizetype n = value.size();
    // "* *%": a blank somewhere and "%" at the end.
    if (value.at(n - 1) == u'%' && indexOfUnit(value.first(n - 1), u' ') >= 0) {
        // Blanks between the number and "%" ("± 5 %") belong to the tolerance too.
        qsizetype e = n - 1;
        while (e > 0 && value.at(e - 1) == u' ')
            --e;
        qsizetype s = e;
        while (s > 0 && inSet(value.at(s - 1), u"0123456789,.()/+-"))
            --s;
        if (s == e)
            return value; // no number before the "%": nothing to cut
        tolerance.reserve(e - s + 1);
        tolerance += value.sliced(s, e - s);
        tolerance += u'%';
        if (s == 0)
            return {};
        QStringView v = trimBlanks(value.first(s));
        if (v.endsWith(u'±'))
            v.chop(1);
        return v;
    }

    const bool lastNotPercent = n >= 2 && value.at(n - 1) != u'%';
    bool absolute = false;
    const qsizetype d = firstDigitFrom(value, 0);
    if (lastNotPercent && d >= 0) {
        // "*#* [()/+-±]*#*[!%]"
        for (qsizetype b = d + 1; b + 1 < n; ++b) {
            if (value.at(b) == u' ' && inSet(value.at(b + 1), u"()/+-±")) {
                const qsizetype d2 = firstDigitFrom(value, b + 2);
                absolute = d2 >= 0 && d2 < n - 1;
                break;
            }
        }
        // "*#*±*[!%]"
        if (!absolute) {
            const qsizetype pm = indexOfUnit(value, u'±', d + 1);
            absolute = pm >= 0 && pm < n - 1;
        }
    }
    if (!absolute)
        return value;

    qsizetype e = n;
    while (e > 0 && isLatin(value.at(e - 1)))
        --e;
    const QStringView letters = value.sliced(e);
    qsizetype s = e;
    while (s > 0 && inSet(value.at(s - 1), u"0123456789,.()/+-±"))
        --s;
    const QStringView run = value.sliced(s, e - s);
    QStringView rest;
    if (s > 0) {
        rest = trimBlanks(value.first(s));
        if (rest.endsWith(u'±')) {
            rest.chop(1);
            rest = trimBlanks(rest);
        }
    }
    bool hasSign = false;
    for (QChar c : run)
        hasSign = hasSign || inSet(c, u"()/+-±");
    QString t;
    t.reserve(run.size() + letters.size() + 2);
    if (!run.isEmpty() && !hasSign)
        t += QStringLiteral("± ");
    t += run;
    t += letters;
    tolerance = TrimBlanks(t);
    return rest;
}

QString CollapseSpaces(const QString& text)
{
    if (text.isEmpty() || (text.front() != u' ' && text.back() != u' ' && !holds(text, u"  ")))
        return text;
    BlankCollapser out(text.size());
    out.append(text);
    return out.take();
}

QString TidyLineBreaks(const QString& text, const QString& replacement)
{
    static const QString crlf = QStringLiteral("\r\n");
    QString t = text;
    if (t.contains(QStringLiteral(" \r\n")))
        t.replace(QStringLiteral(" \r\n"), replacement);
    else if (t.contains(QStringLiteral("\r\n ")))
        t.replace(QStringLiteral("\r\n "), replacement);
    while (t.contains(QStringLiteral("\r\n\r\n")))
        t.replace(QStringLiteral("\r\n\r\n"), crlf);
    if (t.startsWith(crlf))
        t.remove(0, 2);
    if (t.endsWith(crlf))
        t.chop(2);
    return t;
}

void SplitAtSign(QString& head, QString& text)
{
    if (text.isEmpty())
        return;
    const qsizetype at = text.indexOf(u'@');
    if (at >= 1) {
        head = text.left(at);
        text = text.mid(at + 1);
    }
}

QString SplitFirstNumber(const QString& text, QString& prefix, QString& rest)
{
    prefix.clear();
    rest.clear();
    if (text.isEmpty())
        return {};
    qsizetype i = 0;
    while (i < text.size() && !(text.at(i) >= u'1' && text.at(i) <= u'9'))
        ++i;
    if (i == text.size()) {
        prefix = text;
        rest = text;
        return {};
    }
    qsizetype j = i + 1;
    while (j < text.size() && isDigit(text.at(j)))
        ++j;
    prefix = text.left(i);
    rest = text.mid(j);
    return text.mid(i, std::min<qsizetype>(j - i, 512));
}

QString NaturalSortKey(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    t.remove(u' ');
    t = TextUpper(t);
    QString prefix;
    QString rest;
    QString number = SplitFirstNumber(t, prefix, rest);
    if (number.isEmpty())
        return t;
    QString key;
    while (!number.isEmpty()) {
        key += prefix;
        if (number.size() < 8)
            key += QString(8 - number.size(), u'0');
        key += number;
        t = rest;
        number = SplitFirstNumber(t, prefix, rest);
    }
    return key;
}

} // namespace zk
