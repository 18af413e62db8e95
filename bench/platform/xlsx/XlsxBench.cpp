// Save and load of a sheet of 50,000 rows x 4 styled text cells with row heights:
// the engine's save against libxlsxwriter writing the same cells by itself, and the
// engine's load against openpyxl loading the same file, in one run. Peak memory of each
// operation is reported as peak_MB (resident set, the process's high-water mark reset
// before the operation).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

namespace {

constexpr int kRows = 50000;
constexpr int kCols = 4;
constexpr double kHeight = 26;

QTemporaryDir& Dir()
{
    static QTemporaryDir dir;
    return dir;
}
QString SavedPath() { return Dir().filePath(QStringLiteral("engine.xlsx")); }

void ResetPeak() { std::ofstream(std::string("/proc/self/clear_refs")) << "5"; }
double StatusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}
double PeakMb() { return StatusMb("VmHWM:"); }
// Resident memory before an operation: the source workbook of the benchmark lives in the
// process throughout, so an operation's own share is peak_MB - base_MB.
double BaseMb() { return StatusMb("VmRSS:"); }

QString CellText(int r, int c) { return QStringLiteral("Позиция %1.%2").arg(r).arg(c); }

zk::WorkbookPtr& Book()
{
    static zk::WorkbookPtr book = [] {
        auto b = std::make_shared<zk::Workbook>(nullptr, QStringLiteral("bench"), 1);
        zk::Worksheet& ws = *b->Worksheets(1);
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= kCols; ++c)
                ws.SetValue(r, c, zk::CellValue::FromText(CellText(r, c)), false);
        const QString rows = QStringLiteral("1:%1").arg(kRows);
        ws.GetRange(rows).set_RowHeight(kHeight);
        ws.GetRange(QStringLiteral("A1:A%1").arg(kRows)).Font().set_Bold(true);
        ws.GetRange(QStringLiteral("B1:B%1").arg(kRows))
            .Borders(zk::xl::xlEdgeBottom)
            .set_LineStyle(zk::xl::xlContinuous);
        ws.GetRange(QStringLiteral("C1:C%1").arg(kRows)).set_HorizontalAlignment(zk::xl::xlCenter);
        ws.GetRange(QStringLiteral("C1:C%1").arg(kRows)).set_WrapText(true);
        ws.GetRange(QStringLiteral("D1:D%1").arg(kRows)).Font().set_Name(QStringLiteral("ISOCPEUR"));
        ws.GetRange(QStringLiteral("D1:D%1").arg(kRows)).Font().set_Size(12);
        return b;
    }();
    return book;
}

void BM_SaveEngine(benchmark::State& state)
{
    zk::Workbook& book = *Book();
    double peak = 0, base = 0;
    for (auto _ : state) {
        ResetPeak();
        base = BaseMb();
        zk::XlsxWriter::Save(book, SavedPath());
        peak = std::max(peak, PeakMb());
    }
    state.counters["peak_MB"] = peak;
    state.counters["base_MB"] = base;
}
BENCHMARK(BM_SaveEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same cells, formats and heights written straight through libxlsxwriter.
void BM_SaveLibxlsxwriterAlone(benchmark::State& state)
{
    const QByteArray path = QFile::encodeName(Dir().filePath(QStringLiteral("alone.xlsx")));
    double peak = 0, base = 0;
    for (auto _ : state) {
        ResetPeak();
        base = BaseMb();
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        lxw_format* f[kCols];
        for (auto& x : f)
            x = workbook_add_format(wb);
        format_set_bold(f[0]);
        format_set_bottom(f[1], LXW_BORDER_THIN);
        format_set_align(f[2], LXW_ALIGN_CENTER);
        format_set_text_wrap(f[2]);
        format_set_font_name(f[3], "ISOCPEUR");
        format_set_font_size(f[3], 12);
        char text[64];
        for (int r = 0; r < kRows; ++r) {
            worksheet_set_row(ws, r, kHeight, nullptr);
            for (int c = 0; c < kCols; ++c) {
                std::snprintf(text, sizeof text, "Позиция %d.%d", r + 1, c + 1);
                worksheet_write_string(ws, r, c, text, f[c]);
            }
        }
        workbook_close(wb);
        peak = std::max(peak, PeakMb());
    }
    state.counters["peak_MB"] = peak;
    state.counters["base_MB"] = base;
}
BENCHMARK(BM_SaveLibxlsxwriterAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadEngine(benchmark::State& state)
{
    if (!QFile::exists(SavedPath()))
        zk::XlsxWriter::Save(*Book(), SavedPath());
    double peak = 0, base = 0;
    for (auto _ : state) {
        ResetPeak();
        base = BaseMb();
        zk::WorkbookPtr b = zk::XlsxReader::Load(SavedPath());
        benchmark::DoNotOptimize(b);
        peak = std::max(peak, PeakMb());
        b.reset();
    }
    state.counters["peak_MB"] = peak;
    state.counters["base_MB"] = base;
}
BENCHMARK(BM_LoadEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

// openpyxl loading the same file (the interpreter's start is not counted: the script
// times the load itself and reports it with its peak memory).
void BM_LoadOpenpyxl(benchmark::State& state)
{
    if (!QFile::exists(SavedPath()))
        zk::XlsxWriter::Save(*Book(), SavedPath());
    const QString script =
        QStringLiteral("import sys, time, resource, openpyxl\n"
                       "t = time.perf_counter()\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "n = sum(1 for row in wb.active.iter_rows() for c in row if c.value is not None)\n"
                       "t = time.perf_counter() - t\n"
                       "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, n)\n");
    double peak = 0;
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, SavedPath()});
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            state.SkipWithError("openpyxl did not run");
            return;
        }
        const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
        state.SetIterationTime(out.value(0).toDouble());
        peak = std::max(peak, out.value(1).toDouble());
        if (out.value(2).toInt() != kRows * kCols)
            state.SkipWithError("openpyxl read a different number of cells");
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LoadOpenpyxl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Book(); // built once, outside every measurement
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
