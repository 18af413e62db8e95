// Large designs: the example design's 150 components repeated to 10,000 and 60,000
// (designators given a device number, everything else as in the example), loaded from the
// simulated editor with the reference database, and its list of elements and specification
// each built, formed for printing and saved by the build driver with the loaded design in
// memory (its components sorted into constant and variable data as the list does). The
// argument is the number of components. Peak memory of each step is reported as peak_MB
// (resident set with the design loaded, the high-water mark reset before the step), and of
// the load also as resident_MB (the process's resident set that stays once the design is
// loaded, the editor's copy of it included); the 10,000 -> 60,000 growth is the ratio of
// the two times of a step.
#include "support/EditorWorld.h"
#include "support/PeakMemory.h"
#include "support/QuietDocumentHost.h"
#include <benchmark/benchmark.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include "documents/CreateDocument.h"
#include "forming/clsKalvexForming.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "session/GroupDocumentSections.h"

using namespace zk;

namespace {

using zk::bench::PeakMb;
using zk::bench::ResetPeak;
using zk::bench::ResidentMb;

// The example design with its components repeated up to `count`; copy k puts the device
// number k + 1 before every designator ("12R5"), so all designators stay unique.
QByteArray RepeatedExample(int count)
{
    QJsonObject design =
        QJsonDocument::fromJson(zk::bench::SourceFile(QStringLiteral("examples/power-module.sch.json"))).object();
    const QJsonArray example = design.value(QStringLiteral("components")).toArray();
    QJsonArray comps;
    for (int i = 0; i < count; ++i) {
        QJsonObject c = example[i % example.size()].toObject();
        c[QStringLiteral("refDes")] =
            QString::number(i / example.size() + 1) + c.value(QStringLiteral("refDes")).toString();
        comps.append(c);
    }
    design[QStringLiteral("components")] = comps;
    design.remove(QStringLiteral("selected"));
    return QJsonDocument(design).toJson(QJsonDocument::Compact);
}

// The example's three variants, as the variant list hands them to the build.
const VariantRows kVariants{
    {"00", "АБВГ.468332.015", "О1"}, {"01", "АБВГ.468332.015-01", "О1"}, {"02", "АБВГ.468332.015-02", "О1"}};

// The editor running the design of `count` components; documents formed for printing.
struct World : zk::bench::EditorWorld {
    int count;

    explicit World(int n) : EditorWorld(RepeatedExample(n), QStringLiteral("big.sch")), count(n)
    {
        settings.gsOutPeFor = settings.gsOutSpFor = QStringLiteral("0");
    }
    void Load(ModelContext& model, clsPCADMSEDB* db)
    {
        QString prods;
        QStringList notes;
        Read(model, db, prods, notes, size_t(count));
    }
};

World& TheWorld(int count)
{
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& w = worlds[count];
    if (!w)
        w = std::make_unique<World>(count);
    return *w;
}

void BM_Load(benchmark::State& state)
{
    World& w = TheWorld(int(state.range(0)));
    double peak = 0;
    double resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = w.FreshDatabase();
        auto model = std::make_unique<ModelContext>();
        ResetPeak();
        state.ResumeTiming();
        w.Load(*model, db.get());
        state.PauseTiming();
        peak = std::max(peak, PeakMb());
        resident = ResidentMb();
        model.reset();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_Load)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond)->Iterations(3);

// arg 0: the number of components; arg 1: 0 the list of elements, 1 the specification.
void BM_BuildFormSave(benchmark::State& state)
{
    World& w = TheWorld(int(state.range(0)));
    const QString kind = state.range(1) == 0 ? kKindPE : kKindSP;
    ModelContext model;
    {
        auto db = w.FreshDatabase();
        w.Load(model, db.get());
    }
    // The constant and variable data of the variants, as the component list marks them.
    QStringList active;
    for (const VariantRow& v : kVariants)
        active << v.number;
    CompItemsToConstOrVariSections(model, active, BlankSettingsOf(w.settings));
    model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    zk::bench::QuietDocumentHost host;
    DocumentWorkspace workspace;
    QTemporaryDir out;
    workspace.set_OutputFolder(out.path());
    clsKalvexForming kalvex(w.prompter);
    DocumentContext ctx{w.settings, model, kalvex, w.prompter, host, workspace, {}, QStringLiteral("[big.sch]")};
    double peak = 0;
    int rows = 0;
    for (auto _ : state) {
        ResetPeak();
        CreateDocument(ctx, kVariants, kind, 1, false);
        peak = std::max(peak, PeakMb());
        state.PauseTiming();
        rows = workspace.LastProduced()->Worksheets(1)->UsedArea().r2;
        QFile::remove(workspace.LastSavedPath());
        workspace.LastProduced()->Close(); // one document in memory at a time
        workspace.set_LastProduced(nullptr);
        state.ResumeTiming();
    }
    if (!w.prompter.shown().empty())
        state.SkipWithError("the build asked or reported something");
    state.counters["peak_MB"] = peak;
    state.counters["rows"] = rows;
    state.SetLabel(kind.toStdString());
}
BENCHMARK(BM_BuildFormSave)
    ->Args({10000, 0})
    ->Args({60000, 0})
    ->Args({10000, 1})
    ->Args({60000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
