// Costs that multiply during page forming, on a document-sized sheet:
// 20,000 rows x 30 columns, 2,000 merges, 300 formulas on another sheet, a picture.
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

#include "platform/spreadsheet/Application.h"

namespace {

using namespace zk;

// Each benchmark builds this sheet before its timing loop, so building it is never timed. Members
// are destroyed in reverse order, so ws and book go before app.
struct BigSheet {
    Application app;
    WorkbookPtr book;
    WorksheetPtr ws;
    QTemporaryDir dir;

    BigSheet()
    {
        book = app.WorkbooksAdd();
        ws = book->Worksheets(1);
        ws->set_Name(QStringLiteral("Документ"));
        // This fills 600,000 cells, each with its own text, for example "Т3.7" for row 3, column
        // 7.
        for (int r = 1; r <= 20000; ++r)
            for (int c = 1; c <= 30; ++c)
                ws->Cells(r, c).set_Value(QStringLiteral("Т%1.%2").arg(r).arg(c));
        // AD is column 30, so the font is set on every filled cell.
        ws->GetRange(QStringLiteral("A1:AD20000")).Font().set_Name(QStringLiteral("ISOCPEUR"));
        for (int i = 0; i < 2000; ++i) {
            // The value of r runs 1, 11, …, 19991. Each merge covers B:D over rows r and r+1, so
            // the 2,000 merges never touch and eight free rows lie between them.
            const int r = 1 + i * 10;
            ws->GetRange(QStringLiteral("B%1:D%2").arg(r).arg(r + 1)).Merge();
        }
        auto reg = book->Add(nullptr, ws);
        reg->set_Name(QStringLiteral("список"));
        for (int i = 0; i < 300; ++i)
            reg->Cells(i + 1, 1).set_Formula(QStringLiteral("=Документ!R%1C5 & \"-\"").arg(1 + i * 60));
        const QString png = dir.filePath(QStringLiteral("logo.png"));
        // The picture file lives in dir, which lasts as long as the sheet.
        QImage(64, 32, QImage::Format_RGB32).save(png);
        ws->Shapes().AddPicture(png, false, true, 100, 5000, 80, 40).set_Name(QStringLiteral("LOGO"));
    }
};

long RssKb()
{
    // VmRSS is reported in kB; std::stol skips the spaces and stops at " kB". The function returns
    // 0 when the line is absent.
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

void BM_InsertDelete1000Each(benchmark::State& state)
{
    BigSheet s;
    for (auto _ : state) {
        // 7919 is prime and shares no factor with 20000, so the 1000 row numbers are all distinct;
        // i = 3 gives 23757 % 20000 + 1 = 3758.
        for (int i = 0; i < 1000; ++i)
            s.ws->Rows(1 + (i * 7919) % 20000).Insert();
        for (int i = 0; i < 1000; ++i)
            s.ws->Rows(1 + (i * 7919) % 20000).Delete();
    }
    // The counters are taken once after the loop; merges shows how many merges are left after the
    // inserts and deletes.
    state.counters["rss_MB"] = RssKb() / 1024.0;
    state.counters["merges"] = static_cast<double>(s.ws->Merges().size());
}
BENCHMARK(BM_InsertDelete1000Each)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StylePropertyOver20000x30(benchmark::State& state)
{
    BigSheet s;
    // Bold flips every iteration, so each call sets a value the cells do not already hold.
    bool bold = true;
    for (auto _ : state) {
        s.ws->GetRange(QStringLiteral("A1:AD20000")).Font().set_Bold(bold);
        bold = !bold;
    }
    state.counters["rss_MB"] = RssKb() / 1024.0;
    state.counters["styles"] = static_cast<double>(s.book->Styles().Count());
}
BENCHMARK(BM_StylePropertyOver20000x30)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BorderOverBlock(benchmark::State& state)
{
    BigSheet s;
    for (auto _ : state)
        s.ws->GetRange(QStringLiteral("C2:Z35")).Borders().set_LineStyle(xl::xlContinuous);
}
BENCHMARK(BM_BorderOverBlock)->Unit(benchmark::kMicrosecond);

void BM_UsedRangeRowsCount(benchmark::State& state)
{
    BigSheet s;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.ws->UsedRange().Rows().Count());
}
BENCHMARK(BM_UsedRangeRowsCount)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
