// The MTBF of a 5,000-component design over 10 active variants, recomputed as the main
// window does after every change (target: under 50 ms).
#include "model/clsAttrComp.h"
#include "session/MtbfCalculator.h"

#include <QSet>

#include <benchmark/benchmark.h>

using namespace zk;

namespace {

constexpr int kComponents = 5000;
constexpr int kVariants = 10;
constexpr int kNames = 600;

struct Design {
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    QList<QStringList> properties;
    QStringList active;
};

QString Seg(int v, const QString& body)
{
    const QString n = QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    return QLatin1Char('<') + n + QLatin1Char('>') + body + QStringLiteral("</") + n + QLatin1Char('>');
}

Design MakeDesign()
{
    Design d;
    for (int v = 1; v <= kVariants; ++v)
        d.active << QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < kComponents; ++i) {
        auto c = std::make_unique<clsAttrComp>();
        const int name = i % kNames;
        c->set_aRefDes(QStringLiteral("R%1").arg(i + 1));
        // The texts of a component in variants stand in each variant's segments; most parts
        // are in most variants with one value, every seventh has another value per variant.
        QString title, value, note;
        for (int v = 1; v <= kVariants; ++v) {
            if ((i + v) % 5 == 0)
                continue;
            title += Seg(v, QStringLiteral("Резистор С2-33Н-0,125-%1").arg(name));
            value += Seg(v, i % 7 == 0 ? QStringLiteral("%1 кОм").arg(v) : QStringLiteral("10 кОм"));
            note += Seg(v, QString());
        }
        c->set_aTitle(title);
        c->set_aValue(value);
        c->set_aNote(note);
        d.comps.push_back(std::move(c));
    }
    // A rate for every name the design uses, one row per name as the reference table has.
    QSet<QString> names;
    for (const auto& c : d.comps)
        for (const QString& v : d.active)
            names.insert(c->NaimForSortByVarNumb(v));
    for (const QString& name : names) {
        QStringList row(34);
        row[0] = name;
        row[33] = QStringLiteral("~0,5");
        d.properties << row;
    }
    return d;
}

void BM_MtbfOfTenVariants(benchmark::State& state)
{
    const Design d = MakeDesign();
    MtbfNameCache cache; // as the window keeps it from one calculation to the next
    for (auto _ : state) {
        const auto sums = SumFailureRates(d.comps, d.active, d.properties, &cache);
        QString texts = MtbfPanelText(sums);
        for (const auto& s : sums)
            texts += MtbfColumnText(s);
        benchmark::DoNotOptimize(texts);
    }
    state.counters["properties"] = static_cast<double>(d.properties.size());
}
BENCHMARK(BM_MtbfOfTenVariants)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first calculation after a load, when no name is known yet.
void BM_MtbfOfTenVariantsFirstTime(benchmark::State& state)
{
    const Design d = MakeDesign();
    for (auto _ : state) {
        MtbfNameCache cache;
        benchmark::DoNotOptimize(SumFailureRates(d.comps, d.active, d.properties, &cache));
    }
}
BENCHMARK(BM_MtbfOfTenVariantsFirstTime)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
