#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zk {

class clsAttrComp;

// The sum of the failure rates of one variant (units of 10^-8 per hour); -1 when some
// counted component has no usable rate.
struct VariantFailureRate {
    QString number;
    double sum = 0;
    bool approximate = false;
};

// The mean time between failures for a sum of failure rates: 10^8 / sum hours, whole,
// in groups of three digits separated by blanks ("14 285 714"); "?" for an undetermined
// sum, empty for a sum of 0.
QString FormatMTBF(double dSummFr);

// Reads a failure-rate text: a number above 0, "~" before a number for an approximate
// rate, "-" or "—" for a rate of zero. Either decimal separator is taken, so a rate reads
// the same whoever typed it. False for anything else (no rate can be counted).
bool ReadFailureRate(const QString& text, double& rate, bool& approximate);

// Sums the failure rates of the components in the documents per active variant, in the
// order given; with no active variant, one row with an empty number stands for the whole
// design and counts only the components without variant segments. `properties` are the
// per-name rows of the reference data: column 0 the name key, column 33 the rate text;
// the first row of a name with a rate text answers.
std::vector<VariantFailureRate> SumFailureRates(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                                const QStringList& activeNumbers, const QList<QStringList>& properties);

// The text of the "mtbf" status panel after a calculation, and the "Tо, ч" text of an
// active variant.
QString MtbfPanelText(const std::vector<VariantFailureRate>& sums);
QString MtbfColumnText(const VariantFailureRate& sum);

} // namespace zk
