#include "refdb/FailureRates.h"

#include "platform/text/TextRules.h"

#include <cmath>

namespace zk {
namespace {

const QString kWhatIsAccepted =
    QStringLiteral("Введите положительное число (дробную часть можно отделить запятой или точкой), "
                   "«~» перед числом для приближенного значения или «-», если отказы элемента не учитываются.");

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
