#include "refdb/FailureRates.h"

#include "platform/text/TextRules.h"

#include <cmath>

namespace zk {

FailureRateInput FailureRateFromInput(const QString& typed, const QLocale& locale)
{
    const bool dash = typed == u"-" || typed == kFailureRateNone;
    const bool approximate = typed.contains(u'~');
    QString number = typed;
    if (dash)
        number = QStringLiteral("1");
    else if (approximate)
        number = typed.mid(1);
    bool ok = false;
    const double value = locale.toDouble(number, &ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return {false, typed};
    if (dash)
        return {true, kFailureRateNone};
    // The pattern "0.0000": the locale's decimal separator, no digit grouping.
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    const QString text = plain.toString(value, 'f', 4);
    return {true, approximate ? u'~' + text : text};
}

QString FailureRateKey(const QString& name)
{
    QString key = name;
    key.remove(u' ');
    return TextUpper(key);
}

} // namespace zk
