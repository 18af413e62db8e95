#include "documents/CardsOrder.h"

#include "model/ComponentName.h"
#include "platform/text/TextRules.h"
#include "refdb/FailureRates.h"

#include <algorithm>

namespace zk {

const QStringList& garrPinCardForms()
{
    static const QStringList forms{QStringLiteral("63"),  QStringLiteral("64"),  QStringLiteral("64а"),
                                   QStringLiteral("64б"), QStringLiteral("64в"), QStringLiteral("65"),
                                   QStringLiteral("66")};
    return forms;
}

bool CardFormHasPins(const QString& sCardNumb) { return garrPinCardForms().contains(sCardNumb); }

QString CardNumberSortKey(const QString& sCardNumb)
{
    switch (sCardNumb.size()) {
    case 0:
        return QStringLiteral("999");
    case 1:
        return u'0' + sCardNumb + u'0';
    case 2:
        return sCardNumb + u'0';
    case 3:
        return sCardNumb;
    default:
        return {};
    }
}

// The key the failure rates of a name are kept under too: a name has its card form and its
// failure rate, or neither, by one rule.
QString CardNaimKey(const QString& sNaim) { return FailureRateKey(sNaim); }

CardProperties::CardProperties(const QList<QStringList>& garrProperties) : m_rows(garrProperties)
{
    m_firstRow.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QStringList& row = m_rows.at(i);
        if (!row.isEmpty() && !row.front().isEmpty() && !m_firstRow.contains(row.front()))
            m_firstRow.insert(row.front(), i); // the first row of a repeated name counts
    }
}

const QStringList* CardProperties::RowOf(const QString& key) const
{
    const auto it = m_firstRow.constFind(key);
    return it == m_firstRow.cend() ? nullptr : &m_rows.at(*it);
}

QString CardProperties::CardNumberByKey(const QString& key) const
{
    const QStringList* row = RowOf(key);
    return row && row->size() > kCardNumbColumn ? row->at(kCardNumbColumn) : QString();
}

CardTexts CardProperties::CardValuesByKey(const QString& key) const
{
    CardTexts values;
    if (const QStringList* row = RowOf(key)) {
        for (int n = 0; n < kCardValueCount && n + 1 < row->size(); ++n)
            values[n] = row->at(n + 1);
    }
    return values;
}

QString CardProperties::CardNumberByNaim(const QString& sNaim) const { return CardNumberByKey(CardNaimKey(sNaim)); }

CardTexts CardProperties::DBCardValuesByNaim(const QString& sNaim) const { return CardValuesByKey(CardNaimKey(sNaim)); }

bool InCardSet(const clsAttrComp& comp, const QString& sVN)
{
    // A variant's card set holds what its other documents list: the members its note names,
    // not a component that merely has a text segment of it.
    return comp.Include() && (sVN.isEmpty() || comp.InVariant(sVN));
}

QString CardDataKey(const clsAttrComp& comp, int iVN)
{
    const CardTexts sch = comp.GetSchPropsByIndexVN(iVN);
    const CardTexts pins = comp.GetPinPropsByIndexVN(iVN);
    QString key;
    for (int n = 0; n < kCardValueCount; ++n) {
        for (const QString* v : {&sch[n], &pins[n]}) {
            for (QChar ch : *v)
                if (ch != u' ')
                    key += ch;
            key += QChar(0x1F);
        }
    }
    return key;
}

namespace {

template <class Key>
void SortRange(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi, Key key)
{
    if (lo >= hi)
        return;
    std::stable_sort(comps.begin() + lo, comps.begin() + hi + 1,
                     [&](const CardComp& a, const CardComp& b) { return key(a) < key(b); });
}

// Stable regrouping: each group follows the order of its first member and keeps its
// members in their order.
template <class Key>
void GroupRange(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi, Key key)
{
    if (lo >= hi)
        return;
    QHash<QString, int> groupOf;
    std::vector<std::vector<CardComp>> groups;
    for (qsizetype i = lo; i <= hi; ++i) {
        const QString& k = key(comps[i]);
        auto it = groupOf.find(k);
        if (it == groupOf.end()) {
            it = groupOf.insert(k, static_cast<int>(groups.size()));
            groups.emplace_back();
        }
        groups[*it].push_back(std::move(comps[i]));
    }
    qsizetype at = lo;
    for (auto& g : groups)
        for (CardComp& c : g)
            comps[at++] = std::move(c);
}

// Calls f(lo, hi) for every run of neighbours with the same key in [lo, hi].
template <class Key, class F>
void ForEachRun(const std::vector<CardComp>& comps, qsizetype lo, qsizetype hi, Key key, F f)
{
    qsizetype start = lo;
    for (qsizetype i = lo + 1; i <= hi + 1; ++i) {
        if (i > hi || key(comps[i]) != key(comps[start])) {
            f(start, i - 1);
            start = i;
        }
    }
}

} // namespace

void SortByCardNumber(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi)
{
    // Two card numbers can share a key ("10" and "100"; every number of four or more
    // characters has the empty key): the number itself decides between them, so that the
    // components of one card form always end up together.
    if (lo >= hi)
        return;
    std::stable_sort(comps.begin() + lo, comps.begin() + hi + 1, [](const CardComp& a, const CardComp& b) {
        if (a.cardKey != b.cardKey)
            return a.cardKey < b.cardKey;
        return a.cardNumb < b.cardNumb;
    });
}

void SortCompsByRefDes(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi)
{
    SortRange(comps, lo, hi, [](const CardComp& c) -> const QString& { return c.refKey; });
}

void GroupByNaim(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi)
{
    GroupRange(comps, lo, hi, [](const CardComp& c) -> const QString& { return c.naimKey; });
}

void GroupByCardData(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi)
{
    GroupRange(comps, lo, hi, [](const CardComp& c) -> const QString& { return c.dataKey; });
}

std::vector<CardComp> OrderCompsForCards(const std::vector<std::unique_ptr<clsAttrComp>>& garrComps,
                                         const CardProperties& props, const QString& sVN, int iVN)
{
    std::vector<CardComp> comps;
    comps.reserve(garrComps.size());
    for (const auto& p : garrComps) {
        if (!p)
            continue;
        CardComp c;
        c.comp = p.get();
        c.inSet = InCardSet(*p, sVN);
        c.naimKey = p->NaimForSortByVarNumb(sVN);
        c.cardNumb = props.CardNumberByKey(c.naimKey);
        c.cardKey = CardNumberSortKey(c.cardNumb);
        c.refKey = p->RefDesForSort();
        c.dataKey = CardDataKey(*p, iVN);
        comps.push_back(std::move(c));
    }
    if (comps.empty())
        return comps;
    const qsizetype last = static_cast<qsizetype>(comps.size()) - 1;
    SortByCardNumber(comps, 0, last);
    const auto byCard = [](const CardComp& c) -> const QString& { return c.cardNumb; };
    const auto byNaim = [](const CardComp& c) -> const QString& { return c.naimKey; };
    ForEachRun(comps, 0, last, byCard, [&](qsizetype lo, qsizetype hi) {
        if (lo == hi)
            return;
        SortCompsByRefDes(comps, lo, hi);
        GroupByNaim(comps, lo, hi);
        ForEachRun(comps, lo, hi, byNaim, [&](qsizetype a, qsizetype b) { GroupByCardData(comps, a, b); });
    });
    return comps;
}

} // namespace zk
