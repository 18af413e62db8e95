#include "refdb/FailureRates.h"

#include "platform/text/TextRules.h"

#include <cmath>

namespace zk {
namespace {

const QString kWhatIsAccepted =
    QStringLiteral("Введите положительное число (дробную часть можно отделить запятой или точкой), "
                   "«~» перед числом для приближенного значения или «-», если отказы элемента не учитываются.");

// PCBFRS.FR keeps the rate as text, but every reader takes it back as a double (the MTBF,
// the attribute panel, which shows it again with four decimals). A double gives back any
// decimal of up to 15 significant digits unchanged, so a rate shown with four decimals
// keeps its digits while its whole part has at most 11: below 10^11. A larger one would be
// stored with other digits than typed ("1e23" as "99999999999999991611392,0000").
constexpr double kRateLimit = 1e11;

} // namespace

bool ReadRateNumber(const QString& text, double& value)
{
    QString number = text;
    number.replace(u',', u'.');
    bool ok = false;
    value = number.toDouble(&ok); // the C form, whatever the locale
    return ok && std::isfinite(value);
}

FailureRateInput FailureRateFromInput(const QString& typed)
{
    const bool dash = typed == u"-" || typed == kFailureRateNone;
    if (dash)
        return {true, kFailureRateNone, {}};
    const bool approximate = typed.contains(u'~');
    double value = 0;
    if (!ReadRateNumber(approximate ? typed.mid(1) : typed, value))
        return {false, typed,
                QStringLiteral("Интенсивность отказов «%1» не принята: это не число.\r\n").arg(typed)
                    + kWhatIsAccepted};
    if (value <= 0)
        return {false, typed,
                QStringLiteral("Интенсивность отказов «%1» не принята: число должно быть больше нуля.\r\n").arg(typed)
                    + kWhatIsAccepted};
    const QString text = RateNumberText(value);
    // Judged on the rounded text: 99999999999,99999 is written as 100000000000,0000.
    double shown = 0;
    if (!ReadRateNumber(text, shown) || shown >= kRateLimit)
        return {false, typed,
                QStringLiteral("Интенсивность отказов «%1» не принята: число должно быть меньше 100 000 000 000 "
                               "(большее не хранится точно).\r\n")
                        .arg(typed)
                    + kWhatIsAccepted};
    // Every reader takes a stored zero for a rate not known: a positive rate that the four
    // decimals round to nothing would turn into one.
    if (shown == 0)
        return {false, typed,
                QStringLiteral("Интенсивность отказов «%1» не принята: число должно быть не меньше 0,0001 "
                               "(хранятся четыре знака после запятой, меньшее хранится как ноль).\r\n")
                        .arg(typed)
                    + kWhatIsAccepted};
    return {true, approximate ? u'~' + text : text, {}};
}

QString RateNumberText(double value) { return QString::number(value, 'f', 4).replace(u'.', u','); }

QString FailureRateKey(const QString& name)
{
    QString key = name;
    key.remove(u' ');
    return TextUpper(key);
}

} // namespace zk
