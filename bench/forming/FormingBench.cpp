// Forming a 2,000-row list of elements (about 70 A4 sheets) in memory and saving it,
// against libxlsxwriter alone writing the same final cells (values, formats, merges,
// heights, widths), in one run. Peak memory of each is reported as peak_MB (resident set,
// the high-water mark reset before the operation).
#include "support/PeakMemory.h"
#include "support/SameCellsPeer.h"
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <map>

#include "forming/clsKalvexForming.h"
#include "model/clsAttDoc.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxWriter.h"

namespace {

constexpr int kRows = 2000;

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}

using zk::bench::PeakMb;
using zk::bench::ResetPeak;

zk::clsAttDoc Record()
{
    zk::clsAttDoc d;
    d.set_aOboz(QStringLiteral("АБВГ.468332.001ПЭ3"));
    d.set_aNaim(QStringLiteral("Модуль питания\r\nПеречень элементов"));
    d.set_aDesi(QStringLiteral("Иванов"));
    d.set_aFirm(QStringLiteral("ООО \"Зорвик\""));
    d.set_aIzme(QStringLiteral("1"));
    d.set_aIzml(QStringLiteral("Зам."));
    return d;
}

// An editable list of elements with kRows rows in a workbook of its own.
struct Editable {
    zk::Application app;
    zk::ScriptedPrompter prompter;
    zk::clsKalvexForming kalvex{prompter};
    zk::WorkbookPtr book = app.WorkbooksAdd();
    zk::WorksheetPtr ws = book->Worksheets(1);
    Editable()
    {
        kalvex.DocumentBlank(ws, zk::ds::PE_EDIT, 10, false);
        for (int i = 0; i < kRows; ++i) {
            const int r = 2 + i;
            ws->Cells(r, 1).set_Value(QStringLiteral("R%1").arg(i + 1));
            ws->Cells(r, 2).set_Value(QStringLiteral("Резистор С2-33Н-0,25-%1 кОм ±5 %").arg(i + 1));
            ws->Cells(r, 3).set_Value(1);
            if (i % 10 == 0)
                ws->Cells(r, 4).set_Value(QStringLiteral("Подбирают при регулировании"));
        }
    }
    void Form()
    {
        zk::clsAttDoc d = Record();
        kalvex.Forming(d, ws, {}, 1, true, true, true, true, true, true);
    }
};

void BM_FormAndSave(benchmark::State& state)
{
    const QString path = Dir().filePath(QStringLiteral("formed.xlsx"));
    double peak = 0;
    int sheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Editable>();
        ResetPeak();
        state.ResumeTiming();
        doc->Form();
        zk::XlsxWriter::Save(*doc->book, path);
        state.PauseTiming();
        peak = std::max(peak, PeakMb());
        sheets = static_cast<int>(doc->ws->ManualBreaks().size()) + 1;
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_FormAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

// The two halves apart: forming alone and saving alone.
void BM_FormOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Editable>();
        state.ResumeTiming();
        doc->Form();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveOnly(benchmark::State& state)
{
    Editable doc;
    doc.Form();
    const QString path = Dir().filePath(QStringLiteral("saved.xlsx"));
    for (auto _ : state)
        zk::XlsxWriter::Save(*doc.book, path);
}
BENCHMARK(BM_SaveOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// The final cells of the formed workbook, taken once.
const zk::bench::FinalCells& Final()
{
    static const zk::bench::FinalCells final = [] {
        Editable doc;
        doc.Form();
        return zk::bench::TakeFinalCells(*doc.book);
    }();
    return final;
}

void BM_LibxlsxwriterAlone(benchmark::State& state)
{
    const zk::bench::FinalCells& f = Final();
    const QString path = Dir().filePath(QStringLiteral("alone.xlsx"));
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        if (!zk::bench::WriteWithLibxlsxwriter(f, path))
            state.SkipWithError("libxlsxwriter failed");
        peak = std::max(peak, PeakMb());
    }
    state.counters["peak_MB"] = peak;
    state.counters["cells"] = double(f.CellCount());
}
BENCHMARK(BM_LibxlsxwriterAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
