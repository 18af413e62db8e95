/*
 * Turns failure rates from reference rows into mean-time-between-failures texts: ReadFailureRate
 * parses one rate, SumFailureRates adds the rates of counted components per variant, and the
 * remaining functions render the sums, where a negative sum means undetermined.
 */
#include "ui/MtbfCalculator.h"

#include "model/ComponentName.h"
#include "model/clsAttrComp.h"

#include <QHash>

#include <cmath>

namespace zk {
namespace {

const QString kPanelLead = QStringLiteral("Средняя наработка на отказ ");
const QString kTo = QStringLiteral("Tо = "); // a Latin T, a Cyrillic о

} // namespace

QString FormatMTBF(double dSummFr)
{
    if (dSummFr < 0)
        return QStringLiteral("?");
    if (dSummFr == 0)
        return {};
    // Example: sum 7 gives 1e8 / 7 ≈ 14285714.29, rounded to "14285714", then grouped as "14 285
    // 714".
    const QString digits = QString::number(std::round(1e8 / dSummFr), 'f', 0);
    // More than 15 digits, from a tiny sum, is returned ungrouped.
    if (digits.size() > 15)
        return digits;
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes before each digit whose remaining count, itself included, is a multiple of
        // three: in 8 digits, before positions 2 and 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(' ');
        grouped += digits.at(i);
    }
    return grouped;
}

bool ReadFailureRate(const QString& text, double& rate, bool& approximate)
{
    approximate = false;
    rate = 0;
    // A dash is a rate of zero, accepted, so it adds nothing to a sum.
    if (text == QStringLiteral("-") || text == QStringLiteral("—"))
        return true;
    QString number = text;
    if (number.startsWith(QLatin1Char('~'))) {
        approximate = true;
        number.remove(0, 1);
    }
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    rate = number.toDouble(&ok);
    // "0" and negative numbers are refused; only a dash stands for zero.
    return ok && rate > 0;
}

std::vector<VariantFailureRate> SumFailureRates(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                                const QStringList& activeNumbers, const QList<QStringList>& properties)
{
    // The first row of each name that has a rate text.
    QHash<QString, const QString*> rates;
    rates.reserve(properties.size());
    // Rows shorter than 34 columns have no rate column; the stored pointers point into
    // `properties` and are used only within this call.
    for (const QStringList& row : properties)
        if (row.size() > 33 && !row.at(33).isEmpty() && !rates.contains(row.at(0)))
            rates.insert(row.at(0), &row.at(33));

    std::vector<VariantFailureRate> sums;
    for (const QString& n : activeNumbers)
        sums.push_back(VariantFailureRate{n});
    // The empty number matches only components whose variant list is one empty text.
    if (sums.empty())
        sums.push_back(VariantFailureRate{});

    for (const auto& comp : comps) {
        if (!comp || !IsInDocument(comp->aTitle(), comp->aNote()))
            continue;
        const QStringList own = comp->arrVarNums(); // one empty text when it has none
        for (VariantFailureRate& v : sums) {
            // A sum once set to -1 is skipped by every later component, so it stays undetermined.
            if (v.sum < 0 || !own.contains(v.number))
                continue;
            // A name with no rate row gives null, and the variant's sum becomes -1.
            const QString* text = rates.value(comp->NaimForSortByVarNumb(v.number));
            double rate = 0;
            bool approximate = false;
            if (text && ReadFailureRate(*text, rate, approximate)) {
                v.sum += rate;
                v.approximate = v.approximate || approximate;
            } else {
                v.sum = -1;
            }
        }
    }
    return sums;
}

QString MtbfColumnText(const VariantFailureRate& sum)
{
    if (sum.sum < 0)
        return QStringLiteral("?"); // an undetermined result is not approximate either
    return FormatMTBF(sum.sum) + (sum.approximate ? QStringLiteral("~") : QString());
}

QString MtbfPanelText(const std::vector<VariantFailureRate>& sums)
{
    if (sums.size() >= 2)
        return kPanelLead + QStringLiteral(" см. таблицу");
    if (sums.empty() || sums.front().sum < 0)
        return kPanelLead + kTo + QStringLiteral("?");
    return kPanelLead + kTo + MtbfColumnText(sums.front()) + QStringLiteral(" ч");
}

} // namespace zk
