/*
 * Turns the reference data's per-name failure rates into per-variant sums and shows them as mean
 * time between failures. SumFailureRates reads each name's rate once. It then walks the components
 * in documents and adds the rate of each component's name key to every counted variant its note
 * lists. A name without a usable rate sets that variant's sum to -1, and the sum then stays
 * undetermined. MtbfNameCache, which a caller may keep across calls, holds each component's texts
 * and composed keys by its address. The formatting functions then turn a sum into column and panel
 * texts.
 */
#include "session/MtbfCalculator.h"

#include "model/ComponentName.h"
#include "model/clsAttrComp.h"
#include "refdb/FailureRates.h"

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
    // Example: a sum of 7 gives 1e8 / 7 = 14285714.28, rounded to "14285714". With 8 digits, a
    // blank goes before positions 2 and 5, where 6 and 3 digits remain, giving "14 285 714".
    const QString digits = QString::number(std::round(1e8 / dSummFr), 'f', 0);
    if (digits.size() > 15)
        return digits;
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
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
    // A dash is a rate of zero: it succeeds and adds nothing to the sum.
    if (text == QStringLiteral("-") || text == QStringLiteral("—"))
        return true;
    QString number = text;
    if (number.startsWith(QLatin1Char('~'))) {
        approximate = true;
        number.remove(0, 1);
    }
    // A number of 0 fails here, unlike a dash, so the variant's sum becomes undetermined.
    return ReadRateNumber(number, rate) && rate > 0;
}

MtbfNameCache::Entry& MtbfNameCache::Of(const clsAttrComp& comp)
{
    Entry& e = m_entries[&comp];
    const QString value = comp.aValueUntrimmed();
    // An empty varNums marks an entry not yet read, such as the one operator[] has just created.
    if (e.varNums.isEmpty() || e.title != comp.aTitle() || e.type1 != comp.aType1() || e.stype != comp.aSType()
        || e.value != value || e.addit != comp.aAddit() || e.docum != comp.aDocum() || e.note != comp.aNote()
        || e.refDes != comp.aRefDes()) {
        // Replacing the whole entry also drops name keys composed from the old texts.
        e = Entry{comp.aTitle(),
                  comp.aType1(),
                  comp.aSType(),
                  value,
                  comp.aAddit(),
                  comp.aDocum(),
                  comp.aNote(),
                  comp.aRefDes(),
                  false,
                  {},
                  {}};
        e.inDocument = IsInDocument(comp.aTitle(), comp.aNote());
        e.varNums = comp.arrVarNums();
    }
    return e;
}

const QString& MtbfNameCache::Key(Entry& entry, const clsAttrComp& comp, const QString& number)
{
    auto it = entry.keys.find(number);
    if (it == entry.keys.end())
        it = entry.keys.insert(number, comp.NaimForSortByVarNumb(number));
    return *it;
}

void MtbfNameCache::Trim(size_t live)
{
    // Entries are kept by component address, so gone components stay until the map outgrows the
    // live count. With 500 live components, the map is emptied past 2000 entries and rebuilt on
    // demand.
    if (m_entries.size() > 2 * live + 1000)
        m_entries.clear();
}

std::vector<VariantFailureRate> SumFailureRates(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                                const QStringList& activeNumbers, const QList<QStringList>& properties,
                                                MtbfNameCache* cache)
{
    // The rate of each name: the first row of the name that has a rate text, read once.
    struct Rate {
        bool usable = false;
        double rate = 0;
        bool approximate = false;
    };
    QHash<QString, Rate> rates;
    rates.reserve(properties.size());
    for (const QStringList& row : properties) {
        // Rows shorter than 34 columns or with an empty rate are skipped. The first rate text of a
        // name wins even when it is unusable.
        if (row.size() <= 33 || row.at(33).isEmpty() || rates.contains(row.at(0)))
            continue;
        Rate r;
        r.usable = ReadFailureRate(row.at(33), r.rate, r.approximate);
        rates.insert(row.at(0), r);
    }

    std::vector<VariantFailureRate> sums;
    for (const QString& n : activeNumbers)
        sums.push_back(VariantFailureRate{n});
    if (sums.empty())
        sums.push_back(VariantFailureRate{});

    MtbfNameCache local;
    MtbfNameCache& names = cache ? *cache : local;
    names.Trim(comps.size());
    for (const auto& comp : comps) {
        if (!comp)
            continue;
        MtbfNameCache::Entry& e = names.Of(*comp);
        if (!e.inDocument)
            continue;
        for (VariantFailureRate& v : sums) {
            // Once a sum is -1, nothing more is added to it.
            if (v.sum < 0 || !e.varNums.contains(v.number))
                continue;
            const auto r = rates.constFind(names.Key(e, *comp, v.number));
            if (r != rates.constEnd() && r->usable) {
                v.sum += r->rate;
                v.approximate = v.approximate || r->approximate;
            } else {
                // Reached both for a name with no rate row and for one whose rate text failed to
                // read.
                v.sum = -1;
            }
        }
    }
    return sums;
}

QString MtbfColumnText(const VariantFailureRate& sum)
{
    // An undetermined result keeps the mark of the approximate rates counted before it.
    return FormatMTBF(sum.sum) + (sum.approximate ? QStringLiteral("~") : QString());
}

QString MtbfPanelText(const std::vector<VariantFailureRate>& sums)
{
    // Two or more variants have no single value here, so the panel refers to the table.
    if (sums.size() >= 2)
        return kPanelLead + QStringLiteral(" см. таблицу");
    if (sums.empty() || sums.front().sum < 0)
        return kPanelLead + kTo + QStringLiteral("?");
    return kPanelLead + kTo + MtbfColumnText(sums.front()) + QStringLiteral(" ч");
}

} // namespace zk
