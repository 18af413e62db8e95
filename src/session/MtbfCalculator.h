#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <QHash>

#include <memory>
#include <unordered_map>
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

// What the calculation reads of each component, kept while the component's texts stay as
// they were: the calculation runs after every change of the window, and composing a name
// per component and variant costs far more than seeing that its texts did not change.
class MtbfNameCache {
public:
    struct Entry {
        QString title, type1, stype, value, addit, docum, note, refDes;
        bool inDocument = false;
        QStringList varNums;          // the note's variant numbers; one empty text for none
        QHash<QString, QString> keys; // per variant number: the name key
    };
    // The component's entry, read anew when any of its texts changed.
    Entry& Of(const clsAttrComp& comp);
    // The name key of the component in variant `number`.
    const QString& Key(Entry& entry, const clsAttrComp& comp, const QString& number);
    // Forgets components that are gone when the cache holds far more than `live`.
    void Trim(size_t live);

private:
    std::unordered_map<const clsAttrComp*, Entry> m_entries;
};

// Sums the failure rates of the components in the documents per active variant, in the
// order given; with no active variant, one row with an empty number stands for the whole
// design and counts only the components without variant segments. `properties` are the
// per-name rows of the reference data: column 0 the name key, column 33 the rate text;
// the first row of a name with a rate text answers.
std::vector<VariantFailureRate> SumFailureRates(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                                const QStringList& activeNumbers, const QList<QStringList>& properties,
                                                MtbfNameCache* cache = nullptr);

// The text of the "mtbf" status panel after a calculation, and the "Tо, ч" text of an
// active variant: FormatMTBF of its sum, "~" after it when an approximate rate was counted
// ("?~" for an undetermined one). The panel shows an undetermined result as "?" alone.
QString MtbfPanelText(const std::vector<VariantFailureRate>& sums);
QString MtbfColumnText(const VariantFailureRate& sum);

} // namespace zk
