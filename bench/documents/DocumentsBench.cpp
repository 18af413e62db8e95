// The three documents of a 2,000-component design with 3 variants, each built, formed (as
// far as the formatter forms) and saved by the build driver, against libxlsxwriter alone
// writing the same final cells, the two by turns. Peak memory of our runs is reported as
// peak_MB (resident set, the high-water mark reset before the run).
#include "support/AlternateRuns.h"
#include "support/PeakMemory.h"
#include "support/QuietDocumentHost.h"
#include "support/SameCellsPeer.h"
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <optional>

#include "documents/CreateDocument.h"
#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "settings/ProgramSettings.h"
#include "forming/clsKalvexForming.h"
#include "workbook/clsKalvex.h"

namespace {

using namespace zk;

constexpr int kComponents = 2000;

// The document formatter: the one place to put the page-forming class in, so that the
// figures include forming once it is there.
std::unique_ptr<clsKalvex> MakeFormatter(Prompter& prompter) { return std::make_unique<clsKalvexForming>(prompter); }

using zk::bench::PeakMb;
using zk::bench::ResetPeak;

// Resistors, capacitors, microcircuits and diodes with values and documents; a quarter
// differ between the variants, a tenth belong to one variant only.
void MakeDesign(ModelContext& model)
{
    model.garrComps.clear();
    const QStringList letters{"R", "C", "DD", "VD", "L"};
    const QStringList titles{"Резистор", "Конденсатор", "Микросхема", "Диод", "Дроссель"};
    const QStringList types{"Р1-12", "К10-17в", "1554ЛА3", "КД522Б", "ДМ-0,1"};
    const QStringList docs{"ШКАБ.434110.002 ТУ", "ОЖ0.460.107ТУ", "бК0.347.457ТУ", "дР3.362.029ТУ", "ГИ0.477.005ТУ"};
    for (int i = 0; i < kComponents; ++i) {
        const int k = i % 5;
        const QString refDes = letters[k] + QString::number(i / 5 + 1);
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(refDes);
        c->set_Char(clsRefDes::Char(refDes));
        c->set_RefDesForSort(clsRefDes::RefDesForSort(refDes));
        c->set_aTitle(titles[k]);
        c->set_aType1(types[k]);
        c->set_aSType(k == 0 ? QStringLiteral("-0,125") : QString());
        const QString value = k == 0   ? QStringLiteral("%1 кОм ±5%").arg(i % 37 + 1)
                              : k == 1 ? QStringLiteral("%1 пФ").arg((i % 23 + 1) * 10)
                                       : QString();
        c->set_aDocum(docs[k]);
        if (i % 10 == 3) {
            c->set_aValue(value);
            c->set_aNote(QStringLiteral("<01></01>"));
            c->VariableData = true;
        } else if (i % 4 == 1 && !value.isEmpty()) {
            c->set_aValue(QStringLiteral("<00>%1</00><01>%1</01><02>%2</02>").arg(value, value + QStringLiteral(" ")));
            c->set_aNote(QStringLiteral("<00></00><01></01><02></02>"));
            c->VariableData = true;
        } else {
            c->set_aValue(value);
            c->set_aNote(i % 50 == 7 ? QStringLiteral("Подбирают при регулировании") : QString());
            c->ConstantData = true;
        }
        model.garrComps.push_back(std::move(c));
    }
}

struct Rig {
    ScriptedPrompter prompter;
    ProgramSettings settings;
    ModelContext model;
    zk::bench::QuietDocumentHost host{
        QStringList{QStringLiteral("1. Первое примечание."), QStringLiteral("2. Второе примечание.")}};
    DocumentWorkspace workspace;
    QTemporaryDir dir;
    std::unique_ptr<clsKalvex> kalvex = MakeFormatter(prompter);
    DocumentContext ctx{settings, model, *kalvex, prompter, host, workspace, {}, QStringLiteral("[bench.sch]")};

    Rig()
    {
        settings.gsOutPeFor = settings.gsOutSpFor = settings.gsOutVpFor = QStringLiteral("0");
        workspace.set_OutputFolder(dir.path());
        MakeDesign(model);
    }
};

const VariantRows kVariants{{"00", "", "О1"}, {"01", "А", "О1"}, {"02", "Б", "О1"}};
const QStringList kKinds{kKindPE, kKindSP, kKindVP};

// Ours, and libxlsxwriter alone writing the same final cells (values, formats, merges,
// heights, widths, breaks, page set-up) as read back from our first saved workbook.
void BM_BuildFormSave(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Rig rig;
    double peak = 0;
    int rows = 0;
    std::optional<zk::bench::FinalCells> cells;
    const QString alone = rig.dir.filePath(QStringLiteral("alone.xlsx"));
    zk::bench::AlternateWithPeer(
        state,
        [&] {
            ResetPeak();
            rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
            const double seconds =
                zk::bench::SecondsOf([&] { CreateDocument(rig.ctx, kVariants, kKinds[kind], 1, false); });
            peak = std::max(peak, PeakMb());
            rows = rig.workspace.LastProduced()->Worksheets(1)->LastUsedRow();
            if (!cells)
                cells = zk::bench::TakeFinalCells(*XlsxReader::Load(rig.workspace.LastSavedPath()));
            QFile::remove(rig.workspace.LastSavedPath());
            return seconds;
        },
        [&] {
            return zk::bench::SecondsOf([&] {
                if (!zk::bench::WriteWithLibxlsxwriter(*cells, alone))
                    state.SkipWithError("libxlsxwriter failed");
            });
        });
    state.counters["peak_MB"] = peak;
    state.counters["rows"] = rows;
    state.counters["cells"] = cells ? double(cells->CellCount()) : 0;
    state.SetLabel(kKinds[kind].toStdString());
}
BENCHMARK(BM_BuildFormSave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The build alone, nothing written: the share of the figure above that is not the save.
void BM_BuildOnly(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Rig rig;
    rig.workspace.set_Saver([](Workbook&, const QString&) {});
    for (auto _ : state) {
        rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
        CreateDocument(rig.ctx, kVariants, kKinds[kind], 1, false);
    }
    state.SetLabel(kKinds[kind].toStdString());
}
BENCHMARK(BM_BuildOnly)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
