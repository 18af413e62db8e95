/*
 * Turns cell values into the variants the automation side hands out and into the text a cell
 * shows, and reads typed text as a plain number. DisplayValue chooses by kind first. Numbers then
 * go by format: General, "@" or empty, anything date-like, "0", then "0." or "0," followed by
 * digits, with General as the fallback. Output uses the decimal comma and the Russian names of
 * errors and truth values.
 */
#include "platform/spreadsheet/CellValue.h"

#include <QDate>
#include <cmath>

namespace zk {

QVariant CellValue::ToVariant() const
{
    switch (kind) {
    case Empty:
        return {};
    case Number:
        return number;
    case Text:
    case Error:
        return text;
    case Bool:
        // A truth value is kept as 0 or 1 in number, and any nonzero value reads as true.
        return number != 0;
    }
    return {};
}

QString FormatGeneral(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("#ЧИСЛО!");
    if (v == 0)
        return QStringLiteral("0");
    // Whole numbers below 1e11 print with all their digits, so 12345678901 stays as it is.
    if (std::fabs(v) < 1e11 && v == std::floor(v))
        return QString::number(static_cast<long long>(v));
    QString s;
    const double a = std::fabs(v);
    // Large or tiny values take the scientific form. 1.2345e12 prints as "1.23450E+12", drops its
    // trailing zeros to "1.2345E+12" and ends as "1,2345E+12". A one-digit exponent is padded, so
    // "E+5" becomes "E+05".
    if (a >= 1e11 || a < 1e-9) {
        s = QString::number(v, 'E', 5);
        // 1.23450E+12 -> 1,2345E+12
        const int e = s.indexOf(u'E');
        QString mant = s.left(e), exp = s.mid(e);
        while (mant.contains(u'.') && (mant.endsWith(u'0') || mant.endsWith(u'.')))
            mant.chop(1);
        if (exp.size() == 3)
            exp.insert(2, u'0');
        s = mant + exp;
    } else {
        // The integer digits and the decimals together fill ten positions. 1234.5678901 has 4
        // integer digits, so 6 decimals give "1234.567890", which is trimmed to "1234,56789".
        // Values below 1 count one integer digit and get 9 decimals.
        const int intDigits = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
        s = QString::number(v, 'f', std::max(0, 10 - intDigits));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    s.replace(u'.', u',');
    return s;
}

// Any format holding "dd" or "yy", in any case, counts as a date.
static bool IsDateFormat(const QString& f)
{
    const QString l = f.toLower();
    return l.contains(QStringLiteral("dd")) || l.contains(QStringLiteral("yy"));
}

static QString FormatDate(double serial, const QString& fmt, bool date1904)
{
    // Serial day numbers count from 1899-12-30 (the 1900 system with its leap-year quirk
    // only matters before March 1900), or from 1904-01-01 in the 1904 system.
    const QDate epoch = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // The fraction of the serial, the time of day, is dropped: 2.75 in the 1900 system is
    // 1900-01-01.
    const QDate d = epoch.addDays(static_cast<qint64>(std::floor(serial)));
    // A character escaped in the format ("DD\.MM\.YY", as LibreOffice writes it) is
    // shown as it is.
    QString qt;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == u'\\' && i + 1 < fmt.size())
            qt += fmt[++i].isLetter() ? u'\'' + QString(fmt[i]) + u'\'' : QString(fmt[i]);
        else
            qt += fmt[i];
    }
    // Month codes become Qt's uppercase M, while day and year codes stay. "mmm" passes through
    // "MMm" and "MMM" to "MM", a month number.
    qt.replace(QStringLiteral("mm"), QStringLiteral("MM"));
    qt.replace(QStringLiteral("m"), QStringLiteral("M"));
    qt.replace(QStringLiteral("MMM"), QStringLiteral("MM")); // month names are not used
    return d.toString(qt);
}

QString DisplayValue(const CellValue& v, const QString& numberFormat, bool date1904)
{
    switch (v.kind) {
    case CellValue::Empty:
        return {};
    case CellValue::Text:
        return v.text;
    case CellValue::Bool:
        return v.number != 0 ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
    case CellValue::Error: {
        static const std::pair<const char16_t*, const char16_t*> names[] = {
            {u"#REF!", u"#ССЫЛКА!"}, {u"#VALUE!", u"#ЗНАЧ!"}, {u"#NAME?", u"#ИМЯ?"},   {u"#DIV/0!", u"#ДЕЛ/0!"},
            {u"#N/A", u"#Н/Д"},      {u"#NUM!", u"#ЧИСЛО!"},  {u"#NULL!", u"#ПУСТО!"},
        };
        // Known codes show under their Russian names, and any other code shows as stored.
        for (const auto& [code, shown] : names)
            if (v.text == QStringView(code))
                return QString::fromUtf16(shown);
        return v.text;
    }
    case CellValue::Number:
        break;
    }
    if (numberFormat == u"General" || numberFormat == u"@" || numberFormat.isEmpty())
        return FormatGeneral(v.number);
    if (IsDateFormat(numberFormat))
        return FormatDate(v.number, numberFormat, date1904);
    // Rounds half away from zero, so 2.5 shows as "3".
    if (numberFormat == u"0")
        return QString::number(std::llround(v.number));
    if (numberFormat.startsWith(QStringLiteral("0.")) || numberFormat.startsWith(QStringLiteral("0,"))) {
        // The count of characters after "0." sets the number of decimals: "0.00" shows 3.14159 as
        // "3,14".
        const int decimals = static_cast<int>(numberFormat.size()) - 2;
        return QString::number(v.number, 'f', decimals).replace(u'.', u',');
    }
    return FormatGeneral(v.number);
}

// Accepts at most 20 characters: an optional leading minus, then digits with at most one comma
// that is neither first after the minus nor last. A dot is refused, so "1.5" stays text while
// "1,5" becomes 1.5, and "-,5" and "5," are refused. The comma becomes a dot before conversion.
// out may be null when only the answer is wanted.
bool ParsePlainNumber(const QString& s, double* out)
{
    const int n = static_cast<int>(s.size());
    if (n == 0 || n > 20)
        return false;
    int i = 0;
    if (s[0] == u'-')
        ++i;
    int digits = 0, commas = 0;
    for (int k = i; k < n; ++k) {
        const QChar ch = s[k];
        if (ch >= u'0' && ch <= u'9')
            ++digits;
        else if (ch == u',' && commas == 0 && k > i && k + 1 < n)
            ++commas;
        else
            return false;
    }
    if (digits == 0)
        return false;
    QString t = s;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && out)
        *out = v;
    return ok;
}

} // namespace zk
