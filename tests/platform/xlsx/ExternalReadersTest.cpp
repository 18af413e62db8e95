// Files written by the program read by others: openpyxl (an independent reader of the
// format) and LibreOffice (prints them, and converts them to its own format and back,
// which gives files made by another program for the loader).
#include <QJsonArray>
#include <QProcess>

#include "platform/spreadsheet/Worksheet.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

// A sheet laid out like a formed A4 document: a 26-column grid, a merged and bordered
// header, texts that look like numbers, three pages with manual breaks, print set-up as
// forming leaves it; and the register sheet "список" that the title block links to.
void BuildFormedLike(Workbook& book, bool withRegister)
{
    // Sheets are numbered from 1, so this is the book's first sheet.
    WorksheetPtr ws = book.Worksheets(1);
    ws->set_Name(QStringLiteral("ПЭ3"));
    // Order matters: all 26 columns get width 3 first, then A:B are narrowed to 2. The reverse
    // order would leave A:B at 3.
    ws->GetRange(QStringLiteral("A:Z")).set_ColumnWidth(3);
    ws->GetRange(QStringLiteral("A:B")).set_ColumnWidth(2);
    // 108 rows of 20 points; with the two manual breaks below, this gives the three pages the PDF
    // test counts.
    ws->GetRange(QStringLiteral("1:108")).set_RowHeight(20);
    ws->GetRange(QStringLiteral("A1:Z108")).Font().set_Name(QStringLiteral("ISOCPEUR"));
    ws->GetRange(QStringLiteral("C1")).set_Value(QStringLiteral("Поз. обозначение"));
    ws->GetRange(QStringLiteral("C1:F1")).Merge();
    ws->GetRange(QStringLiteral("C1:F1")).Font().set_Bold(true);
    // Only the bottom edge of the whole range is set, so row 36 carries the medium line; the tests
    // read it at J36.
    ws->GetRange(QStringLiteral("C1:Z36")).Borders(xl::xlEdgeBottom).set_Weight(xl::xlMedium);
    ws->GetRange(QStringLiteral("C2:C36")).Borders(xl::xlEdgeLeft).set_LineStyle(xl::xlDashDot);
    ws->GetRange(QStringLiteral("C2:C36")).Borders(xl::xlEdgeLeft).set_Weight(xl::xlMedium);
    // Text turned -90 degrees; openpyxl reports it as rotation 180, because the format stores
    // downward angles as 90 plus the angle below horizontal.
    ws->GetRange(QStringLiteral("A5:B20")).set_Orientation(-90);
    for (int r = 2; r <= 108; ++r) {
        // The text format plus a string value keeps "02" a text. arg(r, 2, 10, '0') pads to two
        // digits: r = 2 gives "02", r = 100 gives "100".
        ws->GetRange(QStringLiteral("C%1").arg(r)).set_NumberFormat(QStringLiteral("@"));
        ws->GetRange(QStringLiteral("C%1").arg(r)).set_Value(QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0')));
        ws->GetRange(QStringLiteral("G%1").arg(r)).set_Value(QStringLiteral("Резистор R%1").arg(r));
    }
    // In "Резистор R3" the 10th and 11th characters are "R3"; the loader test expects the run {10,
    // 2, subscript}.
    ws->GetRange(QStringLiteral("G3")).Characters(10, 2).Font().set_Subscript(true);
    // A whole number, which must be written as an integer; U3 checks that 0.1 comes back with the
    // same digits.
    ws->GetRange(QStringLiteral("U2")).set_Value(100000);
    ws->GetRange(QStringLiteral("U3")).set_Value(0.1);
    if (withRegister) {
        // The register sheet goes after ws, so ПЭ3 stays at index 0, which openpyxl reports as the
        // active sheet.
        WorksheetPtr reg = book.Add(nullptr, ws);
        reg->set_Name(QStringLiteral("список"));
        reg->GetRange(QStringLiteral("C2")).set_Value(QStringLiteral("АБВГ.468000.001"));
        // R2C3 is an absolute reference to C2, so openpyxl reads the formula as =список!$C$2, with
        // the register text as its cached value.
        ws->GetRange(QStringLiteral("M34")).set_FormulaR1C1(QStringLiteral("=список!R2C3"));
        // With no address and only a sub-address, the link points inside the workbook, to A2 of
        // the register sheet.
        ws->Hyperlinks().Add(ws->GetRange(QStringLiteral("Z1")), QString(), QStringLiteral("'список'!A2"), QString(),
                             QStringLiteral("список"));
        ws->Activate();
    }
    auto ps = ws->PageSetup();
    // Whole columns A to Z; the writer stores this as the defined name _xlnm.Print_Area with the
    // sheet name in quotes.
    ps.set_PrintArea(QStringLiteral("$A:$Z"));
    ps.set_LeftMargin(0);
    ps.set_RightMargin(0);
    ps.set_TopMargin(0);
    ps.set_BottomMargin(0);
    ps.set_CenterHorizontally(true);
    ps.set_CenterVertically(true);
    ps.set_Orientation(xl::xlPortrait);
    ps.set_PaperSize(xl::xlPaperA4);
    ps.set_Zoom(100);
    // A break above row 38 and one above row 73. openpyxl reports the last row of each page (37
    // and 72), while the loader reports the rows that start the next page.
    ws->HPageBreaks().Add(ws->GetRange(QStringLiteral("A38")));
    ws->HPageBreaks().Add(ws->GetRange(QStringLiteral("A73")));
    // Freezing splits at the selection, so selecting row 2 first freezes row 1, and openpyxl reads
    // the freeze cell as A2.
    ws->GetRange(QStringLiteral("2:2")).Select();
    ws->Window().set_FreezePanes(true);
    ws->Window().set_DisplayGridlines(false);
    ws->Window().set_View(xl::xlPageBreakPreview);
}

TEST_F(XlsxTest, OpenpyxlReadsWhatWasWritten)
{
    BuildFormedLike(*book, true);
    const QString file = Path(QStringLiteral("formed.xlsx"));
    XlsxWriter::Save(*book, file);
    const QJsonObject all = ReadWithOpenpyxl(file);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(all[u"active"].toInt(), 0);
    // Calculation is automatic, and the cached results are refreshed on opening.
    EXPECT_EQ(all[u"calc"].toObject()[u"mode"].toString(), QStringLiteral("auto"));
    EXPECT_TRUE(all[u"calc"].toObject()[u"fullCalcOnLoad"].toBool());
    const QJsonObject s = all[u"sheets"].toObject()[QStringLiteral("ПЭ3")].toObject();
    const QJsonObject cells = s[u"cells"].toObject();

    const QJsonObject c2 = cells[u"C2"].toObject();
    EXPECT_EQ(c2[u"value"].toString(), QStringLiteral("02")); // a text, not the number 2
    EXPECT_EQ(c2[u"type"].toString(), QStringLiteral("s"));
    EXPECT_EQ(c2[u"numFmt"].toString(), QStringLiteral("@"));
    const QJsonObject c1 = cells[u"C1"].toObject();
    EXPECT_EQ(c1[u"value"].toString(), QStringLiteral("Поз. обозначение"));
    EXPECT_TRUE(c1[u"font"].toObject()[u"bold"].toBool());
    EXPECT_EQ(c1[u"font"].toObject()[u"name"].toString(), QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(cells[u"J36"].toObject()[u"border"].toObject()[u"bottom"].toObject()[u"style"].toString(),
              QStringLiteral("medium"));
    EXPECT_EQ(cells[u"C5"].toObject()[u"border"].toObject()[u"left"].toObject()[u"style"].toString(),
              QStringLiteral("mediumDashDot"));
    EXPECT_EQ(cells[u"A5"].toObject()[u"align"].toObject()[u"rotation"].toInt(), 180);
    EXPECT_EQ(cells[u"G3"].toObject()[u"value"].toString(), QStringLiteral("Резистор R3"));
    // Whole numbers are written as integers, fractions with the digits that give them back.
    EXPECT_EQ(cells[u"U2"].toObject()[u"pyType"].toString(), QStringLiteral("int"));
    EXPECT_EQ(cells[u"U2"].toObject()[u"value"].toDouble(), 100000);
    EXPECT_EQ(cells[u"U3"].toObject()[u"value"].toDouble(), 0.1);
    const QJsonObject m34 = cells[u"M34"].toObject();
    EXPECT_EQ(m34[u"value"].toString(), QStringLiteral("=список!$C$2"));
    EXPECT_EQ(m34[u"cached"].toString(), QStringLiteral("АБВГ.468000.001"));

    EXPECT_EQ(s[u"merges"].toArray(), QJsonArray{QStringLiteral("C1:F1")});
    EXPECT_DOUBLE_EQ(s[u"heights"].toObject()[u"50"].toDouble(), 20);
    // openpyxl shows the stored width: 26 px / 7 for 3 characters, 19 px / 7 for 2
    // (columns of one width are one entry, under their first column).
    EXPECT_NEAR(s[u"widths"].toObject()[u"C"].toDouble(), 26.0 / 7, 1.0 / 256);
    EXPECT_NEAR(s[u"widths"].toObject()[u"A"].toDouble(), 19.0 / 7, 1.0 / 256);

    const QJsonObject page = s[u"page"].toObject();
    EXPECT_EQ(page[u"orientation"].toString(), QStringLiteral("portrait"));
    // The paper size may come back as a string or as a number. Whichever form it is, the other
    // conversion yields 0, so the sum is 9, the format's code for A4.
    EXPECT_EQ(page[u"paperSize"].toString().toInt() + page[u"paperSize"].toInt(), 9);
    const QJsonObject margins = s[u"margins"].toObject();
    for (const char* k : {"left", "right", "top", "bottom"})
        EXPECT_EQ(margins[QLatin1String(k)].toDouble(), 0.0) << k;
    EXPECT_TRUE(s[u"center"].toObject()[u"h"].toBool());
    EXPECT_TRUE(s[u"center"].toObject()[u"v"].toBool());
    EXPECT_EQ(s[u"printArea"].toArray(), QJsonArray{QStringLiteral("$A:$Z")});
    // The defined name itself carries the sheet name in quotes.
    EXPECT_EQ(all[u"definedNames"].toArray(),
              (QJsonArray{QJsonArray{QStringLiteral("_xlnm.Print_Area"), QStringLiteral("'ПЭ3'!$A:$Z")}}));
    EXPECT_EQ(s[u"breaks"].toArray(), (QJsonArray{37, 72}));
    EXPECT_EQ(s[u"freeze"].toString(), QStringLiteral("A2"));
    EXPECT_EQ(s[u"view"].toObject()[u"view"].toString(), QStringLiteral("pageBreakPreview"));
    EXPECT_FALSE(s[u"view"].toObject()[u"showGridLines"].toBool());
    EXPECT_EQ(s[u"links"].toObject()[u"Z1"].toObject()[u"location"].toString(), QStringLiteral("'список'!A2"));
}

TEST_F(XlsxTest, LibreOfficePrintsTheFormedSheetOnItsPages)
{
    // An empty Soffice() means no LibreOffice binary was found, so the test is skipped instead of
    // failed.
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    BuildFormedLike(*book, false);
    const QString file = Path(QStringLiteral("formed.xlsx"));
    XlsxWriter::Save(*book, file);
    QDir(dir.path()).mkdir(QStringLiteral("pdf"));
    // The output directory must already exist; the profile directory is passed for LibreOffice's
    // user settings during the conversion.
    ASSERT_TRUE(Convert(file, QStringLiteral("pdf"), Path(QStringLiteral("pdf")), Path(QStringLiteral("profile-pdf"))));
    const QString pdf = Path(QStringLiteral("pdf/formed.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits up to 60 seconds for pdfinfo to finish; if it has not, the test stops here.
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    // at + 6 skips the six characters of "Pages:". The rest of that line, trimmed, is the page
    // count.
    const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
    ASSERT_GE(at, 0) << text.toStdString();
    // Breaks above rows 38 and 73 of 108 rows: three sheets.
    EXPECT_EQ(text.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt(), 3);
}

TEST_F(XlsxTest, LoadsWhatLibreOfficeMadeOfOurFile)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    BuildFormedLike(*book, true);
    const QString file = Path(QStringLiteral("formed.xlsx"));
    XlsxWriter::Save(*book, file);
    QDir(dir.path()).mkpath(QStringLiteral("ods"));
    QDir(dir.path()).mkpath(QStringLiteral("back"));
    const QString profile = Path(QStringLiteral("profile-lo"));
    // Both conversions share one profile: first to LibreOffice's own format, then back to xlsx
    // through the named Excel 2007 filter.
    ASSERT_TRUE(Convert(file, QStringLiteral("ods"), Path(QStringLiteral("ods")), profile));
    ASSERT_TRUE(Convert(Path(QStringLiteral("ods/formed.ods")), QStringLiteral("xlsx:Calc MS Excel 2007 XML"),
                        Path(QStringLiteral("back")), profile));
    WorkbookPtr lo = XlsxReader::Load(Path(QStringLiteral("back/formed.xlsx")));
    ASSERT_EQ(lo->Count(), 2);
    Worksheet& ws2 = *lo->Worksheets(QStringLiteral("ПЭ3"));
    Worksheet& orig = *book->Worksheets(QStringLiteral("ПЭ3"));
    EXPECT_EQ(lo->ActiveSheet()->Name(), QStringLiteral("ПЭ3"));
    for (int r = 1; r <= 108; ++r) {
        // Columns C, G and M: the texts that look like numbers, the resistor names, and the
        // formula cell M34.
        for (int c : {3, 7, 13}) {
            // Comparing kinds catches a text like "02" coming back as the number 2.
            EXPECT_EQ(ws2.RawValue(r, c).kind, orig.RawValue(r, c).kind) << r << "," << c;
            EXPECT_EQ(ws2.CellText(r, c), orig.CellText(r, c)) << r << "," << c;
        }
        // LibreOffice keeps heights in its own units: 20 pt comes back as 19.5.
        EXPECT_NEAR(ws2.RowHeight(r), 20, 0.55) << r;
    }
    EXPECT_EQ(ws2.FormulaText(34, 13), QStringLiteral("=список!$C$2"));
    EXPECT_EQ(ws2.Merges(), orig.Merges());
    EXPECT_TRUE(ws2.EffectiveStyle(1, 3).bold);
    EXPECT_EQ(ws2.EffectiveStyle(1, 3).fontName, QStringLiteral("ISOCPEUR"));
    EXPECT_EQ(ws2.EffectiveStyle(5, 1).orientation, -90);
    EXPECT_EQ(ws2.EffectiveStyle(2, 3).numberFormat, QStringLiteral("@"));
    // J36, the bottom edge of the bordered range, should keep a continuous medium line.
    const BorderLine bottom = ws2.ReadEdge(36, 10, kEdgeBottom);
    EXPECT_EQ(bottom.lineStyle, xl::xlContinuous);
    EXPECT_EQ(bottom.weight, xl::xlMedium);
    EXPECT_EQ(ws2.ReadEdge(10, 3, kEdgeLeft).lineStyle, xl::xlDashDot);
    for (int c = 1; c <= 26; ++c)
        EXPECT_NEAR(ws2.ColumnWidth(c), orig.ColumnWidth(c), 0.15) << c;
    // The loader reports a break as the row that starts the next page, hence 38 and 73.
    EXPECT_EQ(ws2.ManualBreaks(), (std::vector<int>{38, 73}));
    EXPECT_EQ(ws2.PageSetup().PrintArea(), orig.PageSetup().PrintArea());
    EXPECT_TRUE(ws2.PageSetupInfo().centerHorizontally);
    EXPECT_EQ(ws2.PageSetupInfo().leftMargin, 0);
    // (A headless LibreOffice does not carry the sheets' view settings over.)
    ASSERT_EQ(ws2.HyperlinkList().size(), 1u);
    // Quotes are removed before comparing, so a sub-address saved with or without quotes around
    // the sheet name matches.
    EXPECT_EQ(QString(ws2.HyperlinkList()[0].subAddress).remove(u'\''), QStringLiteral("список!A2"));
    ASSERT_TRUE(ws2.CellAt(3, 7) && ws2.CellAt(3, 7)->runs);
    // The subscript run set on "R3" survives the round trip: it starts at character 10, is two
    // characters long, and is subscript but not superscript.
    EXPECT_EQ(*ws2.CellAt(3, 7)->runs, (std::vector<CharRun>{{10, 2, true, false}}));
}

} // namespace
} // namespace zk::test
