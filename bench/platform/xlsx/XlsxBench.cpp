// Save and load of two sheets: the plain one, 50,000 rows x 4 styled text cells with row
// heights, and the rich one, 100,000 rows x 10 columns of Cyrillic text and numbers with
// fonts, fills, number formats, thin and medium borders, 3,000 merges and 2,000 custom
// heights. The engine's save is set against libxlsxwriter writing the plain cells by
// itself, in one run, and the engine's load against openpyxl loading the same file, by turns.
//
// Memory: peak_MB is the process's high-water mark of resident memory during the
// operation (reset before it), base_MB the resident memory before it, after the
// allocator has handed its kept free memory back; own_MB = peak_MB - base_MB is the
// operation's own share.
#include "support/AlternateRuns.h"
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <malloc.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <random>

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
QString RichPath() { return Dir().filePath(QStringLiteral("rich.xlsx")); }

void ResetPeak()
{
    // Freed memory the allocator keeps would otherwise serve the operation unseen.
    malloc_trim(0);
    std::ofstream(std::string("/proc/self/clear_refs")) << "5";
}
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

void Memory(benchmark::State& state, double peak, double base)
{
    state.counters["peak_MB"] = peak;
    state.counters["base_MB"] = base;
    state.counters["own_MB"] = peak - base;
}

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
    Memory(state, peak, base);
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
    Memory(state, peak, base);
}
BENCHMARK(BM_SaveLibxlsxwriterAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kRichRows = 100000;
constexpr int kRichCols = 10;
constexpr int kRichMerges = 3000;

// The rich sheet: every column has its own look, as a filled-in document list would.
zk::WorkbookPtr BuildRich()
{
    auto b = std::make_shared<zk::Workbook>(nullptr, QStringLiteral("rich"), 1);
    zk::Worksheet& ws = *b->Worksheets(1);
    for (int r = 1; r <= kRichRows; ++r) {
        ws.SetValue(r, 1, zk::CellValue::FromText(QStringLiteral("Резистор R%1").arg(r)), false);
        ws.SetValue(r, 2, zk::CellValue::FromNumber(r), false);
        ws.SetValue(r, 3, zk::CellValue::FromText(QStringLiteral("С2-33Н-0,125-%1 кОм ±5%").arg(r % 997)), false);
        ws.SetValue(r, 4, zk::CellValue::FromNumber(r * 0.01), false);
        ws.SetValue(r, 5, zk::CellValue::FromText(QStringLiteral("Поставщик «Электрокомплект» партия %1").arg(r / 7)),
                    false);
        ws.SetValue(r, 6, zk::CellValue::FromNumber(r * 1.5), false);
        ws.SetValue(r, 7, zk::CellValue::FromText(QStringLiteral("Примечание к строке %1").arg(r)), false);
        ws.SetValue(r, 8, zk::CellValue::FromNumber(45000 + r % 3650), false);
        ws.SetValue(r, 9, zk::CellValue::FromText(QStringLiteral("Узел А%1").arg(r % 211)), false);
        ws.SetValue(r, 10, zk::CellValue::FromNumber(r % 100), false);
    }
    auto col = [&](const char* letter) {
        return ws.GetRange(QStringLiteral("%1%2:%1%3").arg(QLatin1String(letter)).arg(1).arg(kRichRows));
    };
    col("A").Font().set_Bold(true);
    col("A").Font().set_Name(QStringLiteral("ISOCPEUR"));
    col("B").set_NumberFormat(QStringLiteral("0"));
    col("C").Interior().set_Color(0xCCFFFF);
    col("D").set_NumberFormat(QStringLiteral("0.00"));
    col("D").Borders().set_LineStyle(zk::xl::xlContinuous);
    col("E").set_WrapText(true);
    col("E").set_HorizontalAlignment(zk::xl::xlCenter);
    col("F").Borders(zk::xl::xlEdgeBottom).set_Weight(zk::xl::xlMedium);
    col("G").Font().set_Italic(true);
    col("G").Font().set_Color(0x0000FF);
    col("H").set_NumberFormat(QStringLiteral("dd.mm.yy"));
    col("I").Font().set_Size(12);
    col("J").Interior().set_Color(0xE0E0E0);
    col("J").Borders(zk::xl::xlEdgeLeft).set_Weight(zk::xl::xlMedium);
    for (int i = 0; i < kRichMerges; ++i) {
        const int r = 1 + i * 33;
        ws.Merge(zk::Area{r, 9, r, 10});
    }
    for (int i = 0; i < 2000; ++i)
        ws.SetRowHeights(2 + i * 50, 2 + i * 50, 18 + i % 20);
    return b;
}

const QString& Saved(bool rich)
{
    static const QString plain = [] {
        zk::XlsxWriter::Save(*Book(), SavedPath());
        return SavedPath();
    }();
    static const QString richFile = [] {
        zk::XlsxWriter::Save(*BuildRich(), RichPath());
        malloc_trim(0);
        return RichPath();
    }();
    return rich ? richFile : plain;
}

// Our load against openpyxl loading the same file, by turns; arg 0: the plain sheet, 1: the
// rich one. openpyxl's time is what its script measures around the load itself (the
// interpreter's start is not counted); its peak memory is peer_peak_MB.
void BM_Load(benchmark::State& state)
{
    const bool rich = state.range(0) != 0;
    const QString& file = Saved(rich);
    const QString script =
        QStringLiteral("import sys, time, resource, openpyxl\n"
                       "t = time.perf_counter()\n"
                       "wb = openpyxl.load_workbook(sys.argv[1])\n"
                       "n = sum(1 for row in wb.active.iter_rows() for c in row if c.value is not None)\n"
                       "t = time.perf_counter() - t\n"
                       "print(t, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0, n)\n");
    double peak = 0, base = 0, peerPeak = 0;
    zk::bench::AlternateWithPeer(
        state,
        [&] {
            ResetPeak();
            base = BaseMb();
            zk::WorkbookPtr b;
            const double seconds = zk::bench::SecondsOf([&] { b = zk::XlsxReader::Load(file); });
            benchmark::DoNotOptimize(b);
            peak = std::max(peak, PeakMb());
            return seconds;
        },
        [&] {
            QProcess p;
            p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
            if (!p.waitForFinished(600000) || p.exitCode() != 0) {
                const QByteArray why = p.readAllStandardError().trimmed().split('\n').last();
                state.SkipWithError(("openpyxl did not run: " + why).constData());
                return 0.0;
            }
            const QList<QByteArray> out = p.readAllStandardOutput().trimmed().split(' ');
            peerPeak = std::max(peerPeak, out.value(1).toDouble());
            // (the merged-away cells of the rich sheet hold nothing)
            if (out.value(2).toInt() != (rich ? kRichRows * kRichCols - kRichMerges : kRows * kCols))
                state.SkipWithError("openpyxl read a different number of cells");
            return out.value(0).toDouble();
        });
    Memory(state, peak, base);
    state.counters["peer_peak_MB"] = peerPeak;
}
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Numbers written exactly: arg 0 with values of at most 15 digits (written as they
// are), arg 1 with values that need all 17 (each put right in the written sheet).
void BM_SaveNumbers(benchmark::State& state)
{
    auto b = std::make_shared<zk::Workbook>(nullptr, QStringLiteral("numbers"), 1);
    zk::Worksheet& ws = *b->Worksheets(1);
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> any(0, 1000);
    for (int r = 1; r <= 50000; ++r)
        for (int c = 1; c <= 4; ++c) {
            const double v = any(random);
            ws.SetValue(r, c, zk::CellValue::FromNumber(state.range(0) ? v : std::round(v * 1000) / 1000), false);
        }
    const QString file = Dir().filePath(QStringLiteral("numbers.xlsx"));
    for (auto _ : state)
        zk::XlsxWriter::Save(*b, file);
}
BENCHMARK(BM_SaveNumbers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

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
