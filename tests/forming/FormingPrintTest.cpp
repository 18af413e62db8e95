// Printing formed sheets through LibreOffice: one page of paper per formed sheet, the frame
// where ESKD puts it (measured from the PDF's vector lines).
#include "FormingFixture.h"
#include "SheetDump.h"

#include "platform/xlsx/XlsxWriter.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"
#include "workbook/SpisColumns.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace zk::test {
namespace {

// Saves the workbook, prints it through LibreOffice and checks every page's frame and title
// block (height 0: none), and that the format caption under a frame ends at its right side;
// frame tops searched from topBelowMm down.
void ExpectPrintedSheets(Workbook& book, const QString& dir, const QString& name,
                         const std::vector<std::pair<PrintedFrame, double>>& sheets, double topBelowMm = 0)
{
    const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
    XlsxWriter::Save(book, xlsx);
    const auto pages = PrintAndMeasureFile(xlsx, dir, topBelowMm);
    if (!pages)
        GTEST_SKIP() << "soffice or poppler is not installed";
    ExpectPrintedPages(*pages, sheets);
    ExpectFormatCaptionsEndAtTheFrame(dir + u'/' + name + QStringLiteral(".pdf"), *pages);
}

constexpr PrintedFrame kA4Frame{20, 5, 5, 5, 185, 287};
constexpr PrintedFrame kA3Frame{20, 5, 5, 5, 395, 287};
// A change sheet or title page laid out as on A4, at its place on the A3 paper.
constexpr PrintedFrame kA4FrameOnA3{20, 5, 420 - 205, 5, 185, 287};
// Landscape A4 bound at its top.
constexpr PrintedFrame kLandscapeA4Frame{5, 20, 5, 5, 287, 185};

TEST_F(FormingTest, LibreOfficePrintsEveryA4SheetOnTheEskdFrame)
{
    // First sheet, two next sheets, the change sheet and the title page.
    FillListOfElements(60);
    clsAttDoc d = Record();
    d.TitYes = QStringLiteral("1");
    d.TitDepa = QStringLiteral("Отдел 5");
    d.Stamp0 = QStringLiteral("Утверждаю");
    d.TitYear = QStringLiteral("2026");
    face.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    ExpectPrintedSheets(*book, ArtifactsDir(), QStringLiteral("printed-list-of-elements-60"),
                        {{kA4Frame, 40}, {kA4Frame, 15}, {kA4Frame, 15}, {kA4Frame, 15}, {kA4Frame, 0}});
}

TEST_F(FormingTest, LibreOfficePrintsNothingInChangeCellsOfAChangeThatAddsSheets)
{
    // The change's register cells: number, sheet ("Нов.", so not replacing), document, date.
    WorksheetPtr spis = book->Add();
    spis->set_Name(QStringLiteral("список"));
    const QStringList values{QStringLiteral("7"), QStringLiteral("Нов."), QStringLiteral("АБВ.99-26"),
                             QStringLiteral("05.06.26")};
    for (int i = 0; i < values.size(); ++i)
        spis->Cells(2, 5 + i).set_Value(values[i]);
    FillListOfElements(60);
    clsAttDoc d = Record();
    d.set_aIzme(SpisLinkText(2, 5));
    d.set_aIzml(SpisLinkText(2, 6));
    d.set_aNdoc(SpisLinkText(2, 7));
    d.set_aIzmd(SpisLinkText(2, 8));
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    ASSERT_FALSE(ws->FormulaText(69, 3).isEmpty()); // the next sheets' change cells are formulas
    const QString dir = ArtifactsDir();
    const QString xlsx = dir + QStringLiteral("/printed-change-cells.xlsx");
    XlsxWriter::Save(*book, xlsx);
    const QString pdf = test::PrintToPdf(xlsx, dir);
    if (pdf.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "soffice or poppler is not installed";
    const QStringList pages =
        RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
            .split(u'\f', Qt::SkipEmptyParts);
    int nextSheets = 0;
    for (const QString& page : pages) {
        if (!page.contains(QStringLiteral("Копировал")) || page.contains(QStringLiteral("Разраб.")))
            continue; // the register, the first sheet
        ++nextSheets;
        const QStringList words = page.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        EXPECT_FALSE(words.contains(QStringLiteral("0"))) << page.toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("###"))) << page.toStdString();
        for (const QString& v : values)
            EXPECT_FALSE(words.contains(v)) << v.toStdString();
    }
    EXPECT_EQ(nextSheets, 2);
}

TEST_F(FormingTest, LibreOfficePrintsEveryA3SheetOnTheEskdFrame)
{
    // First sheet, two next sheets, and the change sheet and title page laid out as on A4.
    FillPurchasedItems(60);
    clsAttDoc d = Record();
    d.TitYes = QStringLiteral("1");
    d.TitDepa = QStringLiteral("Отдел 5");
    d.TitYear = QStringLiteral("2026");
    face.Forming(d, ws, {}, 5, true, true, true, true, false, false);
    ExpectPrintedSheets(*book, ArtifactsDir(), QStringLiteral("printed-purchased-items-60"),
                        {{kA3Frame, 40}, {kA3Frame, 15}, {kA3Frame, 15}, {kA4FrameOnA3, 15}, {kA4FrameOnA3, 0}});
}

TEST_F(FormingTest, LibreOfficePrintsEveryGroupSpecificationSheetOnTheEskdFrame)
{
    // Three sheets of the table (8 + 17 + 15 rows) and the turned change-registration sheet.
    kalvex.DocumentBlank(ws, ds::SPB_EDIT, 10, false);
    kalvex.ColumnsWidthAndHead_SPB(true, 10);
    for (int k = 1; k <= 10; ++k)
        ws->Cells(2, 5 + k).set_Value(k == 1 ? QStringLiteral("-") : QStringLiteral("0%1").arg(k - 1));
    for (int i = 0; i < 40; ++i) {
        ws->Rows(5 + i).set_RowHeight(26);
        ws->Cells(5 + i, 4).set_Value(QStringLiteral("АБВГ.758%1").arg(100 + i));
        ws->Cells(5 + i, 5).set_Value(QStringLiteral("Плата %1").arg(i + 1));
        ws->Cells(5 + i, 6).set_Value(1);
    }
    clsAttDoc d = Record();
    face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, true, false, false);
    // The accounting fields above the frame are not the frame's top.
    ExpectPrintedSheets(
        *book, ArtifactsDir(), QStringLiteral("printed-group-specification-3"),
        {{kLandscapeA4Frame, 40}, {kLandscapeA4Frame, 15}, {kLandscapeA4Frame, 15}, {kLandscapeA4Frame, 0}}, 15);
}

TEST_F(FormingTest, FormingAnA3SheetLeavesTheA4SheetOfTheSameWorkbookAsItWas)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    const QString a4 = DumpSheet(*book, *ws);
    ws = book->Add(nullptr, ws);
    FillPurchasedItems(60);
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    EXPECT_EQ(DumpSheet(*book, *book->Worksheets(1)), a4);
}

TEST_F(FormingTest, OpenpyxlReadsTheFormedWorkbook)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    const QString xlsx = ArtifactsDir() + QStringLiteral("/openpyxl-list-of-elements-60.xlsx");
    XlsxWriter::Save(*book, xlsx);
    static const char* const kScript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws['M36'].value, ws['Y33'].value, ws['C108'].value, ws['E111'].value)
print(ws.page_setup.scale, ws.page_setup.paperSize, sorted(b.id for b in ws.row_breaks.brk))
print(ws.print_area, ws.sheet_view.view, len(ws.merged_cells.ranges))
)";
    const QString out =
        RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), xlsx});
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    // Texts stay texts; the change sheet's formulas are formulas.
    EXPECT_EQ(lines[0], QStringLiteral("Перечень элементов 4 Лист регистрации изменений =IF(C111=\"\",\"\",\"-\")"));
    EXPECT_EQ(lines[1], QStringLiteral("98 9 [37, 72, 107]"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("['$A:$Z'] pageBreakPreview "))) << lines[2].toStdString();
}

TEST_F(FormingTest, OpenpyxlReadsTheFormedA3Workbook)
{
    FillPurchasedItems(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 5, true, true, true, false, false, false);
    const QString xlsx = ArtifactsDir() + QStringLiteral("/openpyxl-purchased-items-60.xlsx");
    XlsxWriter::Save(*book, xlsx);
    static const char* const kScript = R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws['AK1'].value, ws['AQ33'].value, ws['AS33'].value, ws['AT70'].value, ws['AP4'].border.bottom.style or ws['AP5'].border.top.style)
print(ws.page_setup.orientation, ws.page_setup.paperSize, sorted(b.id for b in ws.row_breaks.brk))
print(ws.print_area, ws.column_dimensions['AA'].width > ws.column_dimensions['Z'].width)
)";
    const QString out =
        RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kScript), xlsx});
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Количество 5 7 6 double"));
    EXPECT_EQ(lines[1], QStringLiteral("landscape 8 [37, 72]"));
    EXPECT_EQ(lines[2], QStringLiteral("['$A:$AT'] True"));
}

} // namespace
} // namespace zk::test
