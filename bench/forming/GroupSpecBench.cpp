// A group specification of 1,000 rows and five variants: forming it and saving it, and
// rolling the formed sheet back and saving it, each against libxlsxwriter alone writing the
// same final cells, the two by turns.
#include "support/AlternateRuns.h"
#include "support/PeakMemory.h"
#include "support/SameCellsPeer.h"
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "forming/clsKalvexForming.h"
#include "model/clsAttDoc.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxWriter.h"

namespace {

constexpr int kRows = 1000;
constexpr int kVariants = 5;

QTemporaryDir& dir()
{
    static QTemporaryDir d;
    return d;
}

// An editable group specification in a workbook of its own; formed at once when asked.
struct GroupSpec {
    zk::Application app;
    zk::ScriptedPrompter prompter;
    zk::clsKalvexForming kalvex{prompter};
    zk::WorkbookPtr book = app.WorkbooksAdd();
    zk::WorksheetPtr ws = book->Worksheets(1);

    explicit GroupSpec(bool formed)
    {
        kalvex.DocumentBlank(ws, zk::ds::SPB_EDIT, 10, false);
        kalvex.ColumnsWidthAndHead_SPB(true, 10);
        for (int k = 1; k <= 10; ++k)
            ws->Cells(2, 5 + k).set_Value(k == 1 ? QStringLiteral("-") : QStringLiteral("0%1").arg(k - 1));
        for (int i = 0; i < kRows; ++i) {
            const int r = 5 + i;
            ws->Rows(r).set_RowHeight(26);
            ws->Cells(r, 4).set_Value(QStringLiteral("АБВГ.758%1").arg(100000 + i));
            ws->Cells(r, 5).set_Value(QStringLiteral("Плата печатная %1").arg(i + 1));
            for (int k = 1; k <= kVariants; ++k)
                ws->Cells(r, 5 + k).set_Value((i + k) % 4 + 1);
            if (i % 10 == 0)
                ws->Cells(r, 16).set_Value(QStringLiteral("Прим. %1").arg(i));
        }
        if (formed)
            Form();
    }
    void Form()
    {
        zk::clsAttDoc d;
        d.set_aOboz(QStringLiteral("АБВГ.468332.001"));
        d.set_aNaim(QStringLiteral("Модуль питания"));
        d.set_aDesi(QStringLiteral("Иванов"));
        d.set_aIzme(QStringLiteral("1"));
        kalvex.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, true, true, false);
    }
    void Rollback() { kalvex.Rollback(ws); }
};

// Forming (or rolling back) and saving, against libxlsxwriter alone writing the final cells
// of the formed, or of the rolled-back, sheet; the two by turns.
template <bool kRollback>
void BM_GroupSpec(benchmark::State& state)
{
    static const zk::bench::FinalCells final = [] {
        GroupSpec doc(true);
        if (kRollback)
            doc.Rollback();
        return zk::bench::TakeFinalCells(*doc.book);
    }();
    const QString path = dir().filePath(QStringLiteral("group.xlsx"));
    const QString alone = dir().filePath(QStringLiteral("alone.xlsx"));
    double peak = 0;
    zk::bench::AlternateWithPeer(
        state,
        [&] {
            auto doc = std::make_unique<GroupSpec>(kRollback);
            zk::bench::ResetPeak();
            const double seconds = zk::bench::SecondsOf([&] {
                if (kRollback)
                    doc->Rollback();
                else
                    doc->Form();
                zk::XlsxWriter::Save(*doc->book, path);
            });
            peak = std::max(peak, zk::bench::PeakMb());
            return seconds;
        },
        [&] {
            return zk::bench::SecondsOf([&] {
                if (!zk::bench::WriteWithLibxlsxwriter(final, alone))
                    state.SkipWithError("libxlsxwriter failed");
            });
        });
    state.counters["peak_MB"] = peak;
    state.counters["cells"] = double(final.CellCount());
}
BENCHMARK(BM_GroupSpec<false>)
    ->Name("BM_GroupSpecFormAndSave")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(BM_GroupSpec<true>)
    ->Name("BM_GroupSpecRollbackAndSave")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace
