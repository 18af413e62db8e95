// Forming a 2,000-row list of elements (about 70 A4 sheets) in memory and saving it,
// against libxlsxwriter alone writing the same final cells (values, formats, merges,
// heights, widths), in one run. Peak memory of each is reported as peak_MB (resident set,
// the high-water mark reset before the operation).
#include "support/PeakMemory.h"
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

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

// The final cells of a formed sheet, taken once.
struct FinalCells {
    struct One {
        int row, col;
        bool number;
        double value;
        QByteArray text;
        uint32_t style;
    };
    std::vector<One> cells;
    std::vector<zk::Area> merges;
    std::vector<std::pair<int, double>> heights;
    std::vector<double> widths;
    std::vector<zk::Style> styles;
    std::vector<lxw_row_t> breaks; // zero-based rows a break lies above
};

const FinalCells& Final()
{
    static const FinalCells final = [] {
        Editable doc;
        doc.Form();
        zk::Worksheet& ws = *doc.ws;
        FinalCells f;
        f.styles = ws.Styles().All();
        const zk::Area used = ws.UsedArea();
        for (int r = 1; r <= used.r2; ++r) {
            f.heights.emplace_back(r, ws.RowHeight(r));
            for (int c = 1; c <= used.c2; ++c) {
                // Cells with a value, and empty cells whose format shows (the frame's lines).
                const zk::Cell* cell = ws.CellAt(r, c);
                const uint32_t style = ws.EffectiveStyleId(r, c);
                if ((!cell || !cell->HasContent()) && style == 0)
                    continue;
                const zk::CellValue v = ws.EvaluatedValue(r, c);
                f.cells.push_back({r, c, v.kind == zk::CellValue::Number, v.number, ws.CellText(r, c).toUtf8(), style});
            }
        }
        f.merges = ws.Merges();
        for (int c = 1; c <= 26; ++c)
            f.widths.push_back(ws.ColumnWidth(c));
        for (int row : ws.ManualBreaks())
            f.breaks.push_back(static_cast<lxw_row_t>(row - 1));
        return f;
    }();
    return final;
}

void BM_LibxlsxwriterAlone(benchmark::State& state)
{
    const FinalCells& f = Final();
    const QByteArray path = QFile::encodeName(Dir().filePath(QStringLiteral("alone.xlsx")));
    double peak = 0;
    for (auto _ : state) {
        ResetPeak();
        lxw_workbook* wb = workbook_new(path.constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        std::map<uint32_t, lxw_format*> formats;
        const auto format = [&](uint32_t id) {
            auto it = formats.find(id);
            if (it != formats.end())
                return it->second;
            const zk::Style& s = f.styles[id];
            lxw_format* x = workbook_add_format(wb);
            const QByteArray font = s.fontName.toUtf8();
            format_set_font_name(x, font.constData());
            format_set_font_size(x, s.fontSize);
            if (s.bold)
                format_set_bold(x);
            if (s.wrapText)
                format_set_text_wrap(x);
            format_set_rotation(x, s.orientation);
            format_set_align(x, LXW_ALIGN_CENTER);
            format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
            if (!s.borders[zk::kEdgeTop].IsNone())
                format_set_top(x, LXW_BORDER_THIN);
            if (!s.borders[zk::kEdgeLeft].IsNone())
                format_set_left(x, LXW_BORDER_THIN);
            if (!s.borders[zk::kEdgeBottom].IsNone())
                format_set_bottom(x, LXW_BORDER_THIN);
            if (!s.borders[zk::kEdgeRight].IsNone())
                format_set_right(x, LXW_BORDER_THIN);
            formats.emplace(id, x);
            return x;
        };
        for (size_t c = 0; c < f.widths.size(); ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), f.widths[c], nullptr);
        for (const auto& [r, h] : f.heights)
            worksheet_set_row(ws, static_cast<lxw_row_t>(r - 1), h, nullptr);
        // A merge writes an empty first cell: merges first, values after.
        for (const zk::Area& m : f.merges)
            worksheet_merge_range(ws, m.r1 - 1, m.c1 - 1, m.r2 - 1, m.c2 - 1, "", nullptr);
        for (const FinalCells::One& c : f.cells) {
            if (c.text.isEmpty() && !c.number)
                worksheet_write_blank(ws, c.row - 1, static_cast<lxw_col_t>(c.col - 1), format(c.style));
            else if (c.number)
                worksheet_write_number(ws, c.row - 1, static_cast<lxw_col_t>(c.col - 1), c.value, format(c.style));
            else
                worksheet_write_string(ws, c.row - 1, static_cast<lxw_col_t>(c.col - 1), c.text.constData(),
                                       format(c.style));
        }
        std::vector<lxw_row_t> breaks = f.breaks;
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(ws, breaks.data());
        workbook_close(wb);
        peak = std::max(peak, PeakMb());
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_LibxlsxwriterAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
