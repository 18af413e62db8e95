// Forming a 2,000-row document in memory and saving it, against libxlsxwriter alone
// writing the same final cells (values, formats, merges, heights, widths, breaks, page
// set-up), the two by turns. The argument is the document's editable state: 8, a list of
// elements (about 70 A4 sheets); 10, a purchased-items list (about 72 A3 sheets). Peak
// memory of our run is reported as peak_MB (resident set, the high-water mark reset before
// the operation).
#include "support/AlternateRuns.h"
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

// An editable document of the kind with kRows rows in a workbook of its own.
struct Editable {
    zk::Application app;
    zk::ScriptedPrompter prompter;
    zk::clsKalvexForming kalvex{prompter};
    zk::WorkbookPtr book = app.WorkbooksAdd();
    zk::WorksheetPtr ws = book->Worksheets(1);
    explicit Editable(int sod)
    {
        kalvex.DocumentBlank(ws, sod, 10, false);
        if (sod == zk::ds::VPA_EDIT)
            FillPurchasedItems();
        else
            FillListOfElements();
    }
    void FillListOfElements()
    {
        for (int i = 0; i < kRows; ++i) {
            const int r = 2 + i;
            ws->Cells(r, 1).set_Value(QStringLiteral("R%1").arg(i + 1));
            ws->Cells(r, 2).set_Value(QStringLiteral("Резистор С2-33Н-0,25-%1 кОм ±5 %").arg(i + 1));
            ws->Cells(r, 3).set_Value(1);
            if (i % 10 == 0)
                ws->Cells(r, 4).set_Value(QStringLiteral("Подбирают при регулировании"));
        }
    }
    // Items of three rows: two uses and their total.
    void FillPurchasedItems()
    {
        for (int i = 0; i < kRows; ++i) {
            const int r = 3 + i, item = i / 3 + 1;
            if (i % 3 == 0) {
                ws->Cells(r, 2).set_Value(QStringLiteral("Резистор С2-33Н-0,25-%1 кОм ±5 %").arg(item));
                ws->Cells(r, 3).set_Value(QStringLiteral("6331%1").arg(item));
                ws->Cells(r, 4).set_Value(QStringLiteral("ОЖО.467.093 ТУ"));
                ws->Cells(r, 5).set_Value(QStringLiteral("АО \"Поставщик\""));
            }
            if (i % 3 < 2) {
                ws->Cells(r, 6).set_Value(QStringLiteral("АБВГ.468332.00%1").arg(i % 3 + 1));
                ws->Cells(r, 7).set_Value(i % 3 + 1);
            }
            ws->Cells(r, 10).set_Value(i % 3 < 2 ? i % 3 + 1 : 3);
        }
    }
    void Form()
    {
        zk::clsAttDoc d = Record();
        kalvex.Forming(d, ws, {}, 1, true, true, true, true, true, true);
    }
};

// The two halves apart: forming alone and saving alone.
void BM_FormOnly(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<Editable>(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        doc->Form();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormOnly)->Arg(zk::ds::PE_EDIT)->Arg(zk::ds::VPA_EDIT)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveOnly(benchmark::State& state)
{
    Editable doc(static_cast<int>(state.range(0)));
    doc.Form();
    const QString path = Dir().filePath(QStringLiteral("saved.xlsx"));
    for (auto _ : state)
        zk::XlsxWriter::Save(*doc.book, path);
}
BENCHMARK(BM_SaveOnly)->Arg(zk::ds::PE_EDIT)->Arg(zk::ds::VPA_EDIT)->Unit(benchmark::kMillisecond)->Iterations(5);

// The final cells of the formed workbook of the kind, taken once.
const zk::bench::FinalCells& Final(int sod)
{
    static std::map<int, zk::bench::FinalCells> finals;
    auto it = finals.find(sod);
    if (it == finals.end()) {
        Editable doc(sod);
        doc.Form();
        it = finals.emplace(sod, zk::bench::TakeFinalCells(*doc.book)).first;
    }
    return it->second;
}

// Ours (forming and saving) and libxlsxwriter alone writing the same final cells, by turns.
void BM_FormAndSave(benchmark::State& state)
{
    const int sod = static_cast<int>(state.range(0));
    const zk::bench::FinalCells& f = Final(sod);
    const QString path = Dir().filePath(QStringLiteral("formed.xlsx"));
    const QString alone = Dir().filePath(QStringLiteral("alone.xlsx"));
    double peak = 0;
    int sheets = 0;
    zk::bench::AlternateWithPeer(
        state,
        [&] {
            auto doc = std::make_unique<Editable>(sod);
            ResetPeak();
            const double seconds = zk::bench::SecondsOf([&] {
                doc->Form();
                zk::XlsxWriter::Save(*doc->book, path);
            });
            peak = std::max(peak, PeakMb());
            sheets = static_cast<int>(doc->ws->ManualBreaks().size()) + 1;
            return seconds;
        },
        [&] {
            return zk::bench::SecondsOf([&] {
                if (!zk::bench::WriteWithLibxlsxwriter(f, alone))
                    state.SkipWithError("libxlsxwriter failed");
            });
        });
    state.counters["peak_MB"] = peak;
    state.counters["sheets"] = sheets;
    state.counters["cells"] = double(f.CellCount());
}
BENCHMARK(BM_FormAndSave)
    ->Arg(zk::ds::PE_EDIT)
    ->Arg(zk::ds::VPA_EDIT)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
