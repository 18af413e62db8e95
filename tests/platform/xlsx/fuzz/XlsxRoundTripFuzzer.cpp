// libFuzzer entry for the writer and the reader together: a workbook made from the bytes
// (texts of any characters, numbers, formulas, merged areas with values under them, fonts,
// number formats, sheet names) is saved and loaded back. Any refusal of either side, and
// any difference between what was made and what was read, is a failure.
//
// The bytes are read from their end, one draw after another (FuzzedDataProvider's
// integers); roundtrip_seeds.py writes seeds in that form, so a change of the draws here
// goes there too.
#include <fuzzer/FuzzedDataProvider.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxText.h"
#include "platform/xlsx/XlsxWriter.h"

namespace {

using namespace zk;

[[noreturn]] void Differs(const char* what, const QString& detail)
{
    std::fprintf(stderr, "round trip: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

// Texts weighted towards what is hard to carry: control characters, the non-characters,
// halves of surrogate pairs, whole pairs, escape-like sequences, markup and the byte
// order mark (which a decoder may take for the mark of the encoding at a text's start).
QString Text(FuzzedDataProvider& in, int maxLength)
{
    static const char16_t kHard[] = {0x0,  0x1,   0x9,  0xA,  0xD,  0x1F, 0xFFFE, 0xFFFF, 0xD83D, 0xDE00,
                                     u'_', u'x',  u'0', u'4', u'1', u'F', u'+',   u'&',   u'<',   u'>',
                                     u'"', u'\'', u' ', u'Я', u'=', 0x7F, 0xFFFD, 0xFEFF};
    QString s;
    const int n = in.ConsumeIntegralInRange(0, maxLength);
    for (int i = 0; i < n && in.remaining_bytes() > 0; ++i) {
        const uint8_t pick = in.ConsumeIntegral<uint8_t>();
        if (pick < sizeof kHard / sizeof kHard[0])
            s += QChar(kHard[pick]);
        else if (pick < 200)
            s += QChar(static_cast<char16_t>(u'a' + pick % 26));
        else
            s += QChar(in.ConsumeIntegral<char16_t>());
    }
    return s;
}

// A text with its characters' codes, for the report of a difference.
QString Shown(const QString& s)
{
    QStringList codes;
    for (const QChar c : s)
        codes << QString::number(c.unicode(), 16);
    return u'[' + codes.join(u' ') + u']';
}

// The detail is put together only for a difference: every cell of every input is checked.
template <class Detail>
void Check(bool same, const char* what, const Detail& detail)
{
    if (!same)
        Differs(what, detail());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    // Every file is thrown away at once: waiting for the disk would set the pace.
    XlsxWriter::set_FlushToDisk(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    FuzzedDataProvider in(data, size);
    Application app;
    const WorkbookPtr book = app.WorkbooksAdd();
    std::vector<QString> fileNames; // each sheet's name as the file must hold it
    const int sheets = in.ConsumeIntegralInRange(1, 3);
    for (int s = 0; s < sheets; ++s) {
        const WorksheetPtr ws = s == 0 ? book->Worksheets(1) : book->Add(nullptr, book->Worksheets(s));
        // A name whose cleaned form another sheet already has would be numbered; the
        // target keeps to names that stay apart.
        const QString name = Text(in, 31);
        const QString clean = xlsxtext::WithoutForbidden(name, u'_');
        bool apart = true;
        for (const QString& other : fileNames)
            apart = apart && !TextEqualsNoCase(other, clean);
        for (const WorksheetPtr& other : book->SheetList())
            apart = apart && (other == ws || !TextEqualsNoCase(other->Name(), clean));
        if (apart) {
            try {
                ws->set_Name(name);
            } catch (const SheetError&) {
            }
        }
        fileNames.push_back(xlsxtext::WithoutForbidden(ws->Name(), u'_'));
        const int cells = in.ConsumeIntegralInRange(0, 40);
        for (int k = 0; k < cells && in.remaining_bytes() > 0; ++k) {
            const int row = in.ConsumeIntegralInRange(1, 40), col = in.ConsumeIntegralInRange(1, 8);
            Range cell = ws->Cells(row, col);
            try {
                switch (in.ConsumeIntegralInRange(0, 5)) {
                case 0: {
                    const QString t = Text(in, 300);
                    ws->SetValue(row, col, CellValue::FromText(t), false);
                    if (!t.isEmpty() && in.ConsumeBool()) {
                        const int start = in.ConsumeIntegralInRange(1, static_cast<int>(t.size()));
                        cell.Characters(start, in.ConsumeIntegralInRange(1, 4)).Font().set_Subscript(true);
                    }
                    break;
                }
                case 1: {
                    // Numbers as documents hold them (hundredths), or of any size.
                    const double v = in.ConsumeBool() ? in.ConsumeIntegralInRange(-10'000'000, 10'000'000) / 100.0
                                                      : in.ConsumeFloatingPoint<double>();
                    ws->SetValue(row, col, CellValue::FromNumber(std::isfinite(v) ? v : 1.5), false);
                    break;
                }
                case 2: {
                    QString literal = Text(in, 60);
                    literal.replace(u'"', QStringLiteral("\"\""));
                    cell.set_Formula(QStringLiteral("=\"") + literal + u'"');
                    break;
                }
                case 3:
                    cell.Font().set_Name(Text(in, 31));
                    break;
                case 4:
                    cell.set_NumberFormat(Text(in, 40));
                    break;
                case 5: {
                    const int r2 = row + in.ConsumeIntegralInRange(0, 3), c2 = col + in.ConsumeIntegralInRange(0, 2);
                    ws->GetRange(cell, ws->Cells(r2, c2)).Merge();
                    break;
                }
                }
            } catch (const SheetError&) {
                // What the engine refuses is not part of the workbook.
            }
        }
    }

    const QString file = dir.filePath(QStringLiteral("fuzz.xlsx"));
    WorkbookPtr loaded;
    try {
        XlsxWriter::Save(*book, file);
        loaded = XlsxReader::Load(file);
    } catch (const SheetError& e) {
        Differs("refused", e.Description());
    }
    Check(loaded->Count() == book->Count(), "sheet count", [] { return QString(); });
    for (int s = 1; s <= book->Count(); ++s) {
        Worksheet& a = *book->Worksheets(s);
        Worksheet& b = *loaded->Worksheets(s);
        Check(b.Name() == fileNames[s - 1], "sheet name",
              [&] { return Shown(fileNames[s - 1]) + u' ' + Shown(b.Name()); });
        // Over both used areas: a value the load put where none was is a difference too.
        const Area ua = a.UsedArea(), ub = b.UsedArea();
        for (int r = 1; r <= std::max(ua.r2, ub.r2); ++r)
            for (int c = 1; c <= std::max(ua.c2, ub.c2); ++c) {
                // By number: a name may hold characters the report cannot print.
                auto where = [&] { return QStringLiteral("sheet %1 R%2C%3").arg(s).arg(r).arg(c); };
                const CellValue va = a.RawValue(r, c), vb = b.RawValue(r, c);
                Check(va.kind == vb.kind, "kind", where);
                Check(va.text == vb.text, "text",
                      [&] { return where() + u' ' + Shown(va.text) + u' ' + Shown(vb.text); });
                Check(va.number == vb.number || (std::isnan(va.number) && std::isnan(vb.number)), "number", where);
                Check(a.FormulaText(r, c) == b.FormulaText(r, c), "formula", where);
                const Style &sa = a.EffectiveStyle(r, c), &sb = b.EffectiveStyle(r, c);
                // A font without a name is written as the standard font, a format without
                // a code as General.
                auto font = [](const QString& f) { return f.isEmpty() ? QStringLiteral("Calibri") : f; };
                Check(font(sa.fontName) == font(sb.fontName), "font name",
                      [&] { return where() + u' ' + Shown(sa.fontName) + u' ' + Shown(sb.fontName); });
                auto format = [](const QString& f) { return f.isEmpty() ? QStringLiteral("General") : f; };
                Check(format(sa.numberFormat) == format(sb.numberFormat), "number format",
                      [&] { return where() + u' ' + Shown(sa.numberFormat) + u' ' + Shown(sb.numberFormat); });
            }
        auto ma = a.Merges(), mb = b.Merges();
        auto byPos = [](const Area& x, const Area& y) { return std::tie(x.r1, x.c1) < std::tie(y.r1, y.c1); };
        std::sort(ma.begin(), ma.end(), byPos);
        std::sort(mb.begin(), mb.end(), byPos);
        Check(ma == mb, "merged areas", [&] { return QStringLiteral("sheet %1").arg(s); });
    }
    loaded->Close();
    book->Close();
    return 0;
}
