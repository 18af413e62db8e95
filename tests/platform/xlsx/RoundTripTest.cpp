// Every attribute of the model through save and load: one table of cases, each of which
// builds something on a fresh workbook; the loaded workbook must match the original in
// full (cells, formats, geometry, merges, links, pictures, page setup, breaks, views).
#include <QFile>
#include <QJsonArray>
#include <map>
#include <cmath>
#include <functional>

#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/xlsx/XlsxPackage.h"
#include "platform/xlsx/XlsxParts.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

// Colours compare by what they show: a palette index is written as its RGB.
Style Normal(Style s)
{
    auto norm = [](ColorSpec& c) {
        if (c.kind == ColorSpec::Indexed)
            c = {ColorSpec::Rgb, PaletteRgb(c.value)};
    };
    norm(s.fontColor);
    norm(s.fill);
    for (BorderLine& b : s.borders) {
        norm(b.color);
        if (b.IsNone())
            b = BorderLine{};
    }
    s.addIndent = false; // not written by libxlsxwriter
    return s;
}

void ExpectSameSheet(Worksheet& a, Worksheet& b)
{
    SCOPED_TRACE(a.Name().toStdString());
    EXPECT_EQ(a.Name(), b.Name());
    const Area ua = a.UsedArea(), ub = b.UsedArea();
    EXPECT_EQ(ua, ub);
    const int rows = std::max(ua.r2, ub.r2) + 1, cols = std::max(ua.c2, ub.c2) + 1;
    for (int r = 1; r <= rows; ++r) {
        EXPECT_EQ(a.RowHeight(r), b.RowHeight(r)) << "row " << r;
        for (int c = 1; c <= cols; ++c) {
            SCOPED_TRACE((ColumnLetters(c) + QString::number(r)).toStdString());
            const CellValue va = a.RawValue(r, c), vb = b.RawValue(r, c);
            EXPECT_EQ(va.kind, vb.kind);
            EXPECT_EQ(va.number, vb.number);
            EXPECT_EQ(va.text, vb.text);
            EXPECT_EQ(a.FormulaText(r, c), b.FormulaText(r, c));
            EXPECT_EQ(a.CellText(r, c), b.CellText(r, c));
            EXPECT_TRUE(Normal(a.EffectiveStyle(r, c)) == Normal(b.EffectiveStyle(r, c)));
            const Cell* ca = a.CellAt(r, c);
            const Cell* cb = b.CellAt(r, c);
            const std::vector<CharRun> none;
            const auto& ra = ca && ca->runs ? *ca->runs : none;
            const auto& rb = cb && cb->runs ? *cb->runs : none;
            EXPECT_EQ(ra, rb);
        }
    }
    for (int c = 1; c <= cols + 2; ++c)
        EXPECT_EQ(a.ColumnWidth(c), b.ColumnWidth(c)) << "column " << c;
    EXPECT_EQ(a.ColumnWidth(kMaxCols), b.ColumnWidth(kMaxCols));
    auto ma = a.Merges(), mb = b.Merges();
    auto byPos = [](const Area& x, const Area& y) { return std::tie(x.r1, x.c1) < std::tie(y.r1, y.c1); };
    std::sort(ma.begin(), ma.end(), byPos);
    std::sort(mb.begin(), mb.end(), byPos);
    EXPECT_EQ(ma, mb);
    ASSERT_EQ(a.HyperlinkList().size(), b.HyperlinkList().size());
    for (size_t i = 0; i < a.HyperlinkList().size(); ++i) {
        const auto &ha = a.HyperlinkList()[i], &hb = b.HyperlinkList()[i];
        EXPECT_EQ(ha.anchor, hb.anchor);
        EXPECT_EQ(ha.address, hb.address);
        EXPECT_EQ(ha.subAddress, hb.subAddress);
        EXPECT_EQ(ha.screenTip, hb.screenTip);
    }
    ASSERT_EQ(a.PictureList().size(), b.PictureList().size());
    for (size_t i = 0; i < a.PictureList().size(); ++i) {
        const auto &pa = a.PictureList()[i], &pb = b.PictureList()[i];
        EXPECT_EQ(pa.name, pb.name);
        EXPECT_EQ(pa.data, pb.data);
        EXPECT_EQ(pa.row, pb.row);
        EXPECT_EQ(pa.col, pb.col);
        // The file keeps positions in whole pixels (0.75 pt).
        EXPECT_NEAR(pa.dx, pb.dx, 0.76);
        EXPECT_NEAR(pa.dy, pb.dy, 0.76);
        EXPECT_NEAR(pa.width, pb.width, 0.76);
        EXPECT_NEAR(pa.height, pb.height, 0.76);
    }
    const PageSetupData &pa = a.PageSetupInfo(), &pb = b.PageSetupInfo();
    EXPECT_EQ(pa.printArea, pb.printArea);
    EXPECT_DOUBLE_EQ(pa.leftMargin, pb.leftMargin);
    EXPECT_DOUBLE_EQ(pa.rightMargin, pb.rightMargin);
    EXPECT_DOUBLE_EQ(pa.topMargin, pb.topMargin);
    EXPECT_DOUBLE_EQ(pa.bottomMargin, pb.bottomMargin);
    EXPECT_DOUBLE_EQ(pa.headerMargin, pb.headerMargin);
    EXPECT_DOUBLE_EQ(pa.footerMargin, pb.footerMargin);
    EXPECT_EQ(pa.centerHorizontally, pb.centerHorizontally);
    EXPECT_EQ(pa.centerVertically, pb.centerVertically);
    EXPECT_EQ(pa.orientation, pb.orientation);
    EXPECT_EQ(pa.paperSize, pb.paperSize);
    EXPECT_EQ(pa.zoom, pb.zoom);
    if (pa.zoom == 0) {
        EXPECT_EQ(pa.fitToPagesWide, pb.fitToPagesWide);
        EXPECT_EQ(pa.fitToPagesTall, pb.fitToPagesTall);
    }
    EXPECT_EQ(a.ManualBreaks(), b.ManualBreaks());
    const SheetViewData &va = a.View(), &vb = b.View();
    EXPECT_EQ(va.frozenRows, vb.frozenRows);
    EXPECT_EQ(va.frozenCols, vb.frozenCols);
    EXPECT_EQ(va.displayZeros, vb.displayZeros);
    EXPECT_EQ(va.displayGridlines, vb.displayGridlines);
    EXPECT_EQ(va.displayHeadings, vb.displayHeadings);
    EXPECT_EQ(va.view, vb.view);
    EXPECT_EQ(va.zoom, vb.zoom);
    EXPECT_EQ(va.scrollRow, vb.scrollRow);
    EXPECT_EQ(va.scrollColumn, vb.scrollColumn);
    EXPECT_EQ(va.selection.front(), vb.selection.front());
}

struct Case {
    const char* name;
    std::function<void(XlsxTest&, Workbook&, Worksheet&)> build;
    // A check on the loaded sheet that the attribute is really there (not two defaults).
    std::function<void(Workbook&, Worksheet&)> expect;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Range R(Worksheet& ws, const char* a) { return ws.GetRange(QString::fromUtf8(a)); }

const Case kCases[] = {
    {"TextsStayTexts",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "A1").set_NumberFormat(QStringLiteral("@"));
         R(ws, "A1").set_Value(QStringLiteral("01"));
         R(ws, "A2").set_Value(QStringLiteral("=SUM(A1)"));
         R(ws, "A3").set_Value(3.5);
         R(ws, "A4").set_Value(true);
         R(ws, "A5").set_Value(QStringLiteral("Копировал:\nФормат А4"));
         R(ws, "A6").set_Value(QStringLiteral("a\rb\x01_x0041_"));
         R(ws, "B1").set_Value(QStringLiteral("  пробелы  "));
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.RawValue(1, 1).kind, CellValue::Text);
         EXPECT_EQ(ws.RawValue(1, 1).text, QStringLiteral("01"));
         EXPECT_EQ(ws.RawValue(2, 1).text, QStringLiteral("=SUM(A1)"));
         EXPECT_EQ(ws.FormulaText(2, 1), QString());
         EXPECT_EQ(ws.RawValue(4, 1).kind, CellValue::Bool);
         EXPECT_EQ(ws.RawValue(2, 2).kind, CellValue::Empty);
     }},
    {"FormulasAcrossSheets",
     [](XlsxTest&, Workbook& book, Worksheet& ws) {
         auto reg = book.Add(nullptr, book.Worksheets(1));
         reg->set_Name(QStringLiteral("список"));
         reg->GetRange(QStringLiteral("C2")).set_Value(QStringLiteral("АБВГ.123"));
         reg->GetRange(QStringLiteral("D2")).set_Value(QStringLiteral("ИзмА"));
         R(ws, "A1").set_FormulaR1C1(QStringLiteral("=список!R2C3"));
         R(ws, "A2").set_Formula(QStringLiteral("=IF(список!D2=\"\",\"\",\"Все\")"));
         R(ws, "A3").set_Formula(QStringLiteral("=UPPER(A1)&\" (\"\"к\"\")\""));
         R(ws, "A4").set_Formula(QStringLiteral("=список!E9"));
         ws.Activate();
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.FormulaText(1, 1), QStringLiteral("=список!$C$2"));
         EXPECT_EQ(ws.CellText(1, 1), QStringLiteral("АБВГ.123"));
         EXPECT_EQ(ws.CellText(2, 1), QStringLiteral("Все"));
     }},
    {"FontProperties",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         auto f = R(ws, "A1:C3").Font();
         f.set_Name(QStringLiteral("ISOCPEUR"));
         f.set_Size(14);
         R(ws, "A1").Font().set_Bold(true);
         R(ws, "A2").Font().set_Italic(true);
         R(ws, "A3").Font().set_Underline(xl::xlUnderlineStyleSingle);
         R(ws, "B1").Font().set_Underline(xl::xlUnderlineStyleDouble);
         R(ws, "B2").Font().set_ColorIndex(3);
         R(ws, "B3").Font().set_Color(0xFFFFFF);
         R(ws, "C1").Font().set_Color(0);
         R(ws, "C2").Font().set_Superscript(true);
         R(ws, "C3").Font().set_Subscript(true);
         for (const char* a : {"A1", "A2", "A3", "B1", "B2", "B3", "C1", "C2", "C3"})
             R(ws, a).set_Value(QStringLiteral("x"));
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.EffectiveStyle(1, 1).fontName, QStringLiteral("ISOCPEUR"));
         EXPECT_TRUE(ws.EffectiveStyle(1, 1).bold);
         EXPECT_EQ(ws.EffectiveStyle(2, 2).fontColor.ToRgb(), 0xFF0000);
         EXPECT_EQ(ws.EffectiveStyle(1, 3).fontColor.ToRgb(), 0);
     }},
    {"Alignment",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "A1").set_HorizontalAlignment(xl::xlCenter);
         R(ws, "A2").set_HorizontalAlignment(xl::xlLeft);
         R(ws, "A3").set_HorizontalAlignment(xl::xlRight);
         R(ws, "A4").set_HorizontalAlignment(xl::xlCenterAcrossSelection);
         R(ws, "B1").set_VerticalAlignment(xl::xlTop);
         R(ws, "B2").set_VerticalAlignment(xl::xlCenter);
         R(ws, "B3").set_WrapText(true);
         R(ws, "B4").set_ShrinkToFit(true);
         R(ws, "C1").set_Orientation(90);
         R(ws, "C2").set_Orientation(-90);
         R(ws, "C3").set_IndentLevel(2);
         R(ws, "C3").set_HorizontalAlignment(xl::xlLeft);
         R(ws, "C4").set_ReadingOrder(xl::xlRTL);
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.EffectiveStyle(2, 3).orientation, -90);
         EXPECT_EQ(ws.EffectiveStyle(1, 3).orientation, 90);
         EXPECT_EQ(ws.EffectiveStyle(3, 3).indentLevel, 2);
     }},
    {"NumberFormatsAndFill",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "A1").set_NumberFormat(QStringLiteral("dd.mm.yy"));
         R(ws, "A1").set_Value(45000.0);
         R(ws, "A2").set_NumberFormat(QStringLiteral("0.00"));
         R(ws, "A2").set_Value(2.5);
         R(ws, "A3").set_NumberFormat(QStringLiteral("@"));
         R(ws, "B1").Interior().set_ColorIndex(6);
         R(ws, "B2").Interior().set_Color(0x00FF80);
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.CellText(1, 1), QStringLiteral("15.03.23"));
         EXPECT_EQ(ws.EffectiveStyle(3, 1).numberFormat, QStringLiteral("@"));
         EXPECT_EQ(ws.EffectiveStyle(1, 2).fill.ToRgb(), 0xFFFF00);
     }},
    {"Borders",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "B2:D4").Borders().set_LineStyle(xl::xlContinuous);
         R(ws, "B6:D6").Borders(xl::xlEdgeBottom).set_Weight(xl::xlMedium);
         R(ws, "B8").Borders(xl::xlEdgeTop).set_LineStyle(xl::xlDashDot);
         R(ws, "B8").Borders(xl::xlEdgeTop).set_Weight(xl::xlMedium);
         R(ws, "D8").Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlDashDot);
         R(ws, "F8").Borders(xl::xlEdgeRight).set_LineStyle(xl::xlDouble);
         R(ws, "F10").Borders(xl::xlEdgeBottom).set_Weight(xl::xlHairline);
         R(ws, "F10").Borders(xl::xlEdgeBottom).set_ColorIndex(5);
     },
     [](Workbook&, Worksheet& ws) {
         const BorderLine b = ws.ReadEdge(8, 2, kEdgeTop);
         EXPECT_EQ(b.lineStyle, xl::xlDashDot);
         EXPECT_EQ(b.weight, xl::xlMedium);
         EXPECT_EQ(ws.ReadEdge(10, 6, kEdgeBottom).weight, xl::xlHairline);
         EXPECT_EQ(ws.ReadEdge(3, 3, kEdgeLeft).lineStyle, xl::xlContinuous);
     }},
    {"RichTextRuns",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "A1").set_Value(QStringLiteral("R1-R12"));
         R(ws, "A1").Characters(2, 1).Font().set_Subscript(true);
         R(ws, "A1").Characters(5, 2).Font().set_Subscript(true);
         R(ws, "A2").set_Value(QStringLiteral("м2"));
         R(ws, "A2").Characters(2, 1).Font().set_Superscript(true);
         R(ws, "A2").Font().set_Name(QStringLiteral("ISOCPEUR"));
     },
     [](Workbook&, Worksheet& ws) {
         ASSERT_TRUE(ws.CellAt(1, 1) && ws.CellAt(1, 1)->runs);
         EXPECT_EQ(ws.CellAt(1, 1)->runs->size(), 2u);
         EXPECT_EQ(ws.RawValue(1, 1).text, QStringLiteral("R1-R12"));
     }},
    {"MergesHeightsWidths",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "A1").set_Value(QStringLiteral("шапка"));
         R(ws, "A1:C2").Merge();
         R(ws, "E5:E9").Merge();
         R(ws, "1:1").set_RowHeight(26);
         R(ws, "3:3").set_RowHeight(6);
         R(ws, "4:4").set_RowHeight(0.75);
         R(ws, "A:A").set_ColumnWidth(2);
         R(ws, "B:B").set_ColumnWidth(4.86);
         R(ws, "C:C").set_ColumnWidth(0.5);
         R(ws, "E:E").set_ColumnWidth(30);
         R(ws, "F:F").set_ColumnWidth(0);
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.Merges().size(), 2u);
         EXPECT_EQ(ws.RowHeight(1), 26);
         EXPECT_EQ(ws.ColumnWidth(2), 4.86);
         EXPECT_EQ(ws.ColumnWidth(4), 8.43);
     }},
    {"RowAndColumnFormats",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         R(ws, "3:3").Font().set_Bold(true);
         R(ws, "C:C").set_HorizontalAlignment(xl::xlCenter);
         R(ws, "H:XFD").set_ColumnWidth(3);
         R(ws, "A3").set_Value(QStringLiteral("жирная строка"));
         R(ws, "C7").set_Value(QStringLiteral("по центру"));
         R(ws, "D3").ClearFormats();
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_TRUE(ws.EffectiveStyle(3, 20).bold);
         EXPECT_EQ(ws.EffectiveStyle(500, 3).horizontal, xl::xlCenter);
         EXPECT_EQ(ws.ColumnWidth(1000), 3);
     }},
    {"Hyperlinks",
     [](XlsxTest&, Workbook& book, Worksheet& ws) {
         auto reg = book.Add(nullptr, book.Worksheets(1));
         reg->set_Name(QStringLiteral("Лист 2"));
         ws.Hyperlinks().Add(R(ws, "A1"), QString(), QStringLiteral("'Лист 2'!A1"), QString(),
                             QStringLiteral("к листу"));
         ws.Hyperlinks().Add(R(ws, "B2"), QStringLiteral("https://example.org/a?b=1"), QString(),
                             QStringLiteral("подсказка"), QStringLiteral("сайт"));
         ws.Activate();
     },
     [](Workbook&, Worksheet& ws) {
         ASSERT_EQ(ws.HyperlinkList().size(), 2u);
         EXPECT_EQ(ws.HyperlinkList()[0].subAddress, QStringLiteral("'Лист 2'!A1"));
         EXPECT_EQ(ws.CellText(1, 1), QStringLiteral("к листу"));
     }},
    {"Pictures",
     [](XlsxTest& t, Workbook&, Worksheet& ws) {
         R(ws, "A:A").set_ColumnWidth(2);
         R(ws, "5:5").set_RowHeight(30);
         const QString png = t.MakePng(40, 20);
         ws.Shapes().AddPicture(png, false, true, 36, 75, 60, 30).set_Name(QStringLiteral("LOGO"));
         ws.Shapes().AddPicture(png, false, true, 150, 300, 120.75, 45);
     },
     [](Workbook&, Worksheet& ws) {
         ASSERT_EQ(ws.PictureList().size(), 2u);
         EXPECT_EQ(ws.PictureList()[0].name, QStringLiteral("LOGO"));
         EXPECT_NEAR(ws.PictureLeft(ws.PictureList()[0]), 36, 0.76);
         EXPECT_NEAR(ws.PictureTop(ws.PictureList()[0]), 75, 0.76);
     }},
    {"PageSetupAndBreaks",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         ws.set_Name(QStringLiteral("Перечень элементов"));
         auto ps = ws.PageSetup();
         ps.set_PrintArea(QStringLiteral("$A:$Z"));
         ps.set_LeftMargin(0);
         ps.set_RightMargin(0);
         ps.set_TopMargin(0);
         ps.set_BottomMargin(0);
         ps.set_CenterHorizontally(true);
         ps.set_CenterVertically(true);
         ps.set_Orientation(xl::xlLandscape);
         ps.set_PaperSize(xl::xlPaperA3);
         ps.set_Zoom(98);
         for (int row : {38, 73, 108})
             ws.HPageBreaks().Add(ws.GetRange(QStringLiteral("A%1").arg(row)));
     },
     [](Workbook&, Worksheet& ws) {
         EXPECT_EQ(ws.PageSetup().PrintArea(), QStringLiteral("$A:$Z"));
         EXPECT_EQ(ws.ManualBreaks(), (std::vector<int>{38, 73, 108}));
         EXPECT_EQ(ws.PageSetupInfo().zoom, 98);
     }},
    {"PageSetupAreasAndFit",
     [](XlsxTest&, Workbook&, Worksheet& ws) {
         auto ps = ws.PageSetup();
         ps.set_PrintArea(QStringLiteral("$A$1:$C$5,$E$1:$F$9"));
         ps.set_LeftMargin(36);
         ps.set_TopMargin(18.5);
         ps.set_Zoom(0);
         ps.set_FitToPagesWide(1);
         ps.set_FitToPagesTall(3);
         ws.PageSetupInfo().headerMargin = 9;
     },
     [](Workbook&, Worksheet& ws) { EXPECT_EQ(ws.PageSetupInfo().printArea.size(), 2u); }},
    {"ViewState",
     [](XlsxTest&, Workbook& book, Worksheet& ws) {
         auto second = book.Add(nullptr, book.Worksheets(1));
         R(ws, "2:2").Select();
         auto w = ws.Window();
         w.set_FreezePanes(true);
         w.set_DisplayZeros(false);
         w.set_DisplayGridlines(false);
         w.set_DisplayHeadings(false);
         w.set_View(xl::xlPageBreakPreview);
         w.set_Zoom(85);
         w.set_ScrollRow(39);
         auto w2 = second->Window();
         w2.set_ScrollRow(36);
         w2.set_Zoom(120);
         second->GetRange(QStringLiteral("C5:D6")).Select();
         second->Window().set_View(xl::xlPageLayoutView);
     },
     [](Workbook& book, Worksheet& ws) {
         EXPECT_EQ(ws.View().frozenRows, 1);
         EXPECT_EQ(ws.View().view, xl::xlPageBreakPreview);
         EXPECT_FALSE(ws.View().displayHeadings);
         EXPECT_TRUE(book.Worksheets(2)->View().displayHeadings);
         EXPECT_EQ(book.Worksheets(2)->View().scrollRow, 36);
         EXPECT_EQ(book.ActiveSheet().get(), book.Worksheets(2).get());
     }},
};

class RoundTrip : public XlsxTest, public ::testing::WithParamInterface<Case> {};

TEST_P(RoundTrip, ModelComesBackIntact)
{
    const Case& c = GetParam();
    c.build(*this, *book, *ws);
    WorkbookPtr loaded = SaveAndLoad();
    ASSERT_EQ(loaded->Count(), book->Count());
    for (int i = 1; i <= book->Count(); ++i)
        ExpectSameSheet(*book->Worksheets(i), *loaded->Worksheets(i));
    EXPECT_EQ(loaded->ActiveSheet()->Index(), book->ActiveSheet()->Index());
    c.expect(*loaded, *loaded->Worksheets(1));
    // A second trip changes nothing more: what was loaded saves the same way.
    XlsxWriter::Save(*loaded, Path(QStringLiteral("again.xlsx")));
    WorkbookPtr again = XlsxReader::Load(Path(QStringLiteral("again.xlsx")));
    for (int i = 1; i <= book->Count(); ++i)
        ExpectSameSheet(*loaded->Worksheets(i), *again->Worksheets(i));
}

INSTANTIATE_TEST_SUITE_P(Attributes, RoundTrip, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsxColumnWidth, ConvertsThroughWholePixels)
{
    struct W {
        double chars, file;
    };
    // The file width is pixels / 7 (Calibri 11), cut to 1/256; reading it back gives the
    // width the spreadsheet programs show.
    for (const W w : {W{8.43, 9.140625}, W{2, 2.7109375}, W{0.5, 0.85546875}, W{30, 30.7109375}}) {
        EXPECT_DOUBLE_EQ(xlsxfmt::FileWidthOfChars(w.chars), w.file) << w.chars;
        EXPECT_DOUBLE_EQ(xlsxfmt::CharsOfFileWidth(w.file), w.chars) << w.chars;
    }
    // A width between pixels comes back as the pixel width shown for it.
    EXPECT_DOUBLE_EQ(xlsxfmt::CharsOfFileWidth(xlsxfmt::FileWidthOfChars(4.85)), 4.86);
}

TEST(XlsxBorderNames, LineStyleAndWeightBothWays)
{
    struct B {
        int style, weight;
        const char* name;
    };
    for (const B b : {B{xl::xlContinuous, xl::xlThin, "thin"}, B{xl::xlContinuous, xl::xlMedium, "medium"},
                      B{xl::xlContinuous, xl::xlHairline, "hair"}, B{xl::xlContinuous, xl::xlThick, "thick"},
                      B{xl::xlDashDot, xl::xlThin, "dashDot"}, B{xl::xlDashDot, xl::xlMedium, "mediumDashDot"},
                      B{xl::xlDash, xl::xlMedium, "mediumDashed"}, B{xl::xlDouble, xl::xlThin, "double"}}) {
        EXPECT_EQ(xlsxfmt::BorderStyleName(b.style, b.weight), QString::fromLatin1(b.name));
        int s = 0, w = 0;
        xlsxfmt::BorderFromName(QString::fromLatin1(b.name), &s, &w);
        EXPECT_EQ(s, b.style) << b.name;
        EXPECT_EQ(w, b.weight) << b.name;
    }
    EXPECT_EQ(xlsxfmt::TextRotationOf(-90), 180);
    EXPECT_EQ(xlsxfmt::OrientationOf(180), -90);
    EXPECT_EQ(xlsxfmt::OrientationOf(255), 0);
}

TEST_F(XlsxTest, FailedSaveLeavesTheOldFile)
{
    const QString p = Path(QStringLiteral("keep.xlsx"));
    R(*ws, "A1").set_Value(QStringLiteral("первая"));
    XlsxWriter::Save(*book, p);
    const QByteArray before = [&] {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // A picture whose bytes are not an image cannot be written: the save fails as a whole.
    PictureData bad;
    bad.name = QStringLiteral("битый");
    bad.data = QByteArray("not an image");
    bad.width = bad.height = 10;
    ws->AddPicture(bad);
    R(*ws, "A1").set_Value(QStringLiteral("вторая"));
    EXPECT_EQ(ErrorNumber([&] { XlsxWriter::Save(*book, p); }), 1004);
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".zk-save")).size(), 0);
}

// The "version needed to extract" of every entry, from the local headers in file order.
std::vector<int> EntryVersions(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray d = f.readAll();
    auto u16 = [&](qsizetype at) { return int(uchar(d[at])) | int(uchar(d[at + 1])) << 8; };
    auto u32 = [&](qsizetype at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
    std::vector<int> versions;
    for (qsizetype at = 0; at + 30 <= d.size() && u32(at) == 0x04034b50;)
        versions.push_back(u16(at + 4)), at += 30 + u16(at + 26) + u16(at + 28) + u32(at + 18);
    return versions;
}

TEST_F(XlsxTest, TooLongATextFailsTheSaveNamingItsCell)
{
    const QString p = Path(QStringLiteral("long.xlsx"));
    R(*ws, "A1").set_Value(QStringLiteral("прежняя"));
    XlsxWriter::Save(*book, p);
    R(*ws, "C7").set_Value(QString(32767, u'ж'));
    XlsxWriter::Save(*book, p); // the longest text a cell holds
    EXPECT_EQ(XlsxReader::Load(p)->Worksheets(1)->RawValue(7, 3).text.size(), 32767);
    R(*ws, "C7").set_Value(QString(32768, u'ж'));
    QString message;
    try {
        XlsxWriter::Save(*book, p);
    } catch (const SheetError& e) {
        message = e.Description();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("C7")) && message.contains(QStringLiteral("32767")))
        << message.toStdString();
    EXPECT_EQ(XlsxReader::Load(p)->Worksheets(1)->RawValue(7, 3).text.size(), 32767);
}

TEST_F(XlsxTest, LargeSheetKeepsEveryCell)
{
    // Large enough for the loader to read the rows in two halves on two threads.
    constexpr int kRows = 8000;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 4; ++c)
            ws->SetValue(r, c, CellValue::FromText(QStringLiteral("%1-%2").arg(r).arg(c)), false);
    ws->SetValue(kRows + 1, 1, CellValue::FromNumber(0.5), false);
    R(*ws, "A1:D8000").Font().set_Bold(true);
    R(*ws, "4001:4001").set_RowHeight(33);
    R(*ws, "B7999:C8000").Merge();
    ws->Hyperlinks().Add(R(*ws, "D8000"), QString(), QStringLiteral("'Лист1'!A1"));
    WorkbookPtr loaded = SaveAndLoad();
    ExpectSameSheet(*ws, *loaded->Worksheets(1));
    EXPECT_EQ(loaded->Worksheets(1)->UsedArea(), (Area{1, 1, kRows + 1, 4}));
    EXPECT_EQ(loaded->Worksheets(1)->RawValue(4000, 3).text, QStringLiteral("4000-3"));
    EXPECT_EQ(loaded->Worksheets(1)->RawValue(4001, 3).text, QStringLiteral("4001-3"));
    // Every part in the plain archive form: some readers refuse the large-archive one.
    const std::vector<int> versions = EntryVersions(Path(QStringLiteral("book.xlsx")));
    EXPECT_GE(versions.size(), 9u);
    for (const int v : versions)
        EXPECT_LE(v, 20);
}

// ---- Values under merged areas ------------------------------------------------------------
//
// A value in a cell that a merge covers stays in that cell through a save and a load, as
// Excel and LibreOffice keep it, and the merge stays a merge; whichever writer made the
// file and whichever of the loader's two readers reads its rows.

struct PlacedValue {
    const char* cell;
    CellValue value;
};

struct MergedLayout {
    std::vector<const char*> merges;
    std::vector<PlacedValue> values;
};

// A value under a merge alone; one at the top-left and one covered; a header over two rows
// with its text in both cells (as the program's own document headers hold it); every
// cell of a merge.
const MergedLayout kUnderMerges{{"D4:F7", "H4:J7", "A1:A2", "L10:N11"},
                                {{"F6", CellValue::FromNumber(5)},
                                 {"H4", CellValue::FromText(QStringLiteral("top"))},
                                 {"J6", CellValue::FromText(QStringLiteral("covered"))},
                                 {"A1", CellValue::FromText(QStringLiteral("№ строки"))},
                                 {"A2", CellValue::FromText(QStringLiteral("№ строки"))},
                                 {"L10", CellValue::FromNumber(1)},
                                 {"M10", CellValue::FromText(QStringLiteral("середина"))},
                                 {"N10", CellValue::FromBool(true)},
                                 {"L11", CellValue::FromNumber(2.5)},
                                 {"M11", CellValue::FromText(QStringLiteral("низ"))},
                                 {"N11", CellValue::FromText(QStringLiteral("конец"))}}};

// The layout as openpyxl_make.py's "cells" kind takes it.
QString LayoutJson(const MergedLayout& layout)
{
    QJsonArray cells, merges;
    for (const PlacedValue& p : layout.values)
        cells.append(QJsonArray{QString::fromLatin1(p.cell), QJsonValue::fromVariant(p.value.ToVariant())});
    for (const char* m : layout.merges)
        merges.append(QString::fromLatin1(m));
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"cells", cells}, {"merges", merges}}).toJson());
}

std::vector<Area> SortedMerges(const Worksheet& ws)
{
    std::vector<Area> m = ws.Merges();
    std::sort(m.begin(), m.end(),
              [](const Area& x, const Area& y) { return std::tie(x.r1, x.c1) < std::tie(y.r1, y.c1); });
    return m;
}

// The sheet holds the layout cell for cell (and nothing else around it).
void ExpectLayout(Worksheet& ws, const MergedLayout& layout)
{
    std::map<std::pair<int, int>, CellValue> want;
    for (const PlacedValue& p : layout.values) {
        const Area a = ws.GetRange(QString::fromLatin1(p.cell)).First();
        want[{a.r1, a.c1}] = p.value;
    }
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 16; ++c) {
            SCOPED_TRACE((ColumnLetters(c) + QString::number(r)).toStdString());
            const auto it = want.find({r, c});
            const CellValue expected = it == want.end() ? CellValue{} : it->second;
            const CellValue got = ws.RawValue(r, c);
            EXPECT_EQ(got.kind, expected.kind);
            EXPECT_EQ(got.number, expected.number);
            EXPECT_EQ(got.text, expected.text);
        }
    std::vector<Area> merges;
    for (const char* m : layout.merges)
        merges.push_back(ws.GetRange(QString::fromLatin1(m)).First());
    std::sort(merges.begin(), merges.end(),
              [](const Area& x, const Area& y) { return std::tie(x.r1, x.c1) < std::tie(y.r1, y.c1); });
    EXPECT_EQ(SortedMerges(ws), merges);
}

// The file's workbook as the loader reads it: its rows read plainly from their bytes
// (as every file of the program's and of the usual writers is read), or all by the XML
// reader, which a comment before the rows leaves them to.
WorkbookPtr LoadBy(const QString& file, bool xmlReader)
{
    if (!xmlReader)
        return XlsxReader::Load(file);
    Entries entries = Unzip(file);
    QByteArray& sheet = entries["xl/worksheets/sheet1.xml"];
    EXPECT_EQ(sheet.count("<sheetData>"), 1);
    sheet.replace("<sheetData>", "<!-- read by the XML reader --><sheetData>");
    return XlsxReader::LoadFromMemory(MakeZip(entries), QStringLiteral("x.xlsx"));
}

TEST_F(XlsxTest, ValuesUnderMergesStayInTheirCells)
{
    // The program merges first and then writes each cell of the area, the covered ones too.
    for (const char* m : kUnderMerges.merges)
        R(*ws, m).Merge();
    for (const PlacedValue& p : kUnderMerges.values)
        R(*ws, p.cell).set_Value(p.value.ToVariant());
    ExpectLayout(*ws, kUnderMerges);
    const QString ours = Path(QStringLiteral("ours.xlsx")), theirs = Path(QStringLiteral("openpyxl.xlsx"));
    XlsxWriter::Save(*book, ours);
    ASSERT_TRUE(MakeWithOpenpyxl(QStringLiteral("cells"), theirs, LayoutJson(kUnderMerges)));
    for (const QString& file : {ours, theirs})
        for (const bool xmlReader : {false, true}) {
            SCOPED_TRACE(testing::Message() << file.toStdString() << (xmlReader ? " by the XML reader" : ""));
            const WorkbookPtr loaded = LoadBy(file, xmlReader);
            Worksheet& back = *loaded->Worksheets(1);
            ExpectLayout(back, kUnderMerges);
            // A covered cell reads as what stands in it, whatever the merge's first cell holds.
            EXPECT_EQ(back.GetRange(QStringLiteral("F6")).Value(), QVariant(5.0));
            EXPECT_EQ(back.GetRange(QStringLiteral("F6")).MergeArea().Address(false, false), u"D4:F7");
            EXPECT_FALSE(back.GetRange(QStringLiteral("D4")).Value().isValid());
            EXPECT_EQ(back.GetRange(QStringLiteral("J6")).Text(), u"covered");
            EXPECT_EQ(back.GetRange(QStringLiteral("H4")).Text(), u"top");
        }
}

TEST_F(XlsxTest, ValuesUnderMergesStayInTheirCellsAcrossReadPieces)
{
    // Several MiB of rows: the loader reads them as the part inflates, piece by piece, and
    // merges of three rows each stand across every place where one piece ends.
    constexpr int kRows = 30000;
    for (int r = 1; r <= kRows; r += 3)
        R(*ws, qPrintable(QStringLiteral("A%1:B%2").arg(r).arg(r + 2))).Merge();
    for (int r = 1; r <= kRows; ++r) {
        ws->SetValue(r, 1, CellValue::FromText(QStringLiteral("строка %1").arg(r)), false);
        ws->SetValue(r, 2, CellValue::FromNumber(r + 0.5), false);
        ws->SetValue(r, 3, CellValue::FromText(QStringLiteral("рядом с объединением %1").arg(r)), false);
    }
    XlsxWriter::Save(*book, Path(QStringLiteral("book.xlsx")));
    EXPECT_GT(Unzip(Path(QStringLiteral("book.xlsx")))["xl/worksheets/sheet1.xml"].size(), 2 << 20);
    for (const bool xmlReader : {false, true}) {
        SCOPED_TRACE(xmlReader ? "by the XML reader" : "plainly");
        const WorkbookPtr loaded = LoadBy(Path(QStringLiteral("book.xlsx")), xmlReader);
        Worksheet& back = *loaded->Worksheets(1);
        int differ = 0;
        for (int r = 1; r <= kRows; ++r)
            for (int c = 1; c <= 3; ++c) {
                const CellValue a = ws->RawValue(r, c), b = back.RawValue(r, c);
                if (a.kind != b.kind || a.number != b.number || a.text != b.text) {
                    if (++differ <= 5)
                        ADD_FAILURE() << "R" << r << "C" << c << " " << b.text.toStdString();
                }
            }
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(back.UsedArea(), (Area{1, 1, kRows, 3}));
        EXPECT_EQ(SortedMerges(back), SortedMerges(*ws));
    }
}

TEST_F(XlsxTest, PicturesAreAnchoredAtTheSheetsOwnPoints)
{
    // Corners that fall between the pixels of the screen: a reader that places a picture by
    // its cell anchors (LibreOffice does) gets it where the sheet has it, not up to half a
    // pixel further, over a line it was put inside of.
    ws->GetRange(QStringLiteral("A:A")).set_ColumnWidth(2);
    ws->GetRange(QStringLiteral("5:5")).set_RowHeight(30);
    ws->GetRange(QStringLiteral("7:7")).set_RowHeight(14.25);
    const QString png = MakePng(40, 20);
    struct Placed {
        double left, top, width, height;
    };
    const Placed placed[] = {{36.4, 75.3, 60.2, 29.9}, {10.6, 101.1, 33.33, 20.05}};
    for (const Placed& p : placed)
        ws->Shapes().AddPicture(png, false, true, p.left, p.top, p.width, p.height);
    const WorkbookPtr back = SaveAndLoad(QStringLiteral("pictures.xlsx"));

    const XlsxPackage pkg = XlsxPackage::OpenFile(Path(QStringLiteral("pictures.xlsx")));
    const auto drawn = xlsxparts::ReadDrawing(pkg, QStringLiteral("xl/drawings/drawing1.xml"));
    ASSERT_EQ(drawn.size(), std::size(placed));
    const auto emu = [](double points) { return points * 12700; };
    const Worksheet& read = *back->Worksheets(1);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(i);
        const Placed& p = placed[i];
        const xlsxparts::DrawingPicture& d = drawn[i];
        const Worksheet::CellPoint from = ws->PointAt(p.left, p.top);
        const Worksheet::CellPoint to = ws->PointAt(p.left + p.width, p.top + p.height);
        EXPECT_EQ(std::pair(d.fromRow + 1, d.fromCol + 1), std::pair(from.row, from.col));
        EXPECT_NEAR(d.fromColOff, emu(from.dx), 1);
        EXPECT_NEAR(d.fromRowOff, emu(from.dy), 1);
        EXPECT_EQ(std::pair(d.toRow + 1, d.toCol + 1), std::pair(to.row, to.col));
        EXPECT_NEAR(d.toColOff, emu(to.dx), 1);
        EXPECT_NEAR(d.toRowOff, emu(to.dy), 1);
        EXPECT_NEAR(d.cx, emu(p.width), 1);
        EXPECT_NEAR(d.cy, emu(p.height), 1);
        // And read back as placed.
        const PictureData& r = read.PictureList()[i];
        EXPECT_NEAR(read.PictureLeft(r), p.left, 1e-4);
        EXPECT_NEAR(read.PictureTop(r), p.top, 1e-4);
        EXPECT_NEAR(r.width, p.width, 1e-4);
        EXPECT_NEAR(r.height, p.height, 1e-4);
    }
}

} // namespace
} // namespace zk::test

namespace zk::test {
namespace {

TEST_F(XlsxTest, StandardFontSizeIsWrittenAndReadBack)
{
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("x"));
    EXPECT_EQ(SaveAndLoad(QStringLiteral("default.xlsx"))->StandardFontSize(), 11);
    book->set_StandardFontSize(11.15);
    const WorkbookPtr back = SaveAndLoad(QStringLiteral("changed.xlsx"));
    EXPECT_DOUBLE_EQ(back->StandardFontSize(), 11.15);
    EXPECT_EQ(back->Worksheets(1)->CellText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(ErrorNumber([&] { book->set_StandardFontSize(0); }), 1004);
}

} // namespace
} // namespace zk::test
