// Printing formed sheets through LibreOffice: one page of paper per formed sheet, the frame
// where ESKD puts it (measured from the PDF's vector lines).
#include "FormingFixture.h"

#include "platform/xlsx/XlsxWriter.h"
#include "support/LibreOfficePrint.h"
#include "workbook/SpisColumns.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace zk::test {
namespace {

QString RunProgram(const QString& program, const QStringList& args, int timeoutMs = 180000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Saves the workbook, prints it through LibreOffice and measures the frame of every page;
// nothing when LibreOffice or poppler is missing.
std::optional<std::vector<QJsonObject>> PrintAndMeasure(Workbook& book, const QString& dir, const QString& name)
{
    if (!test::LibreOfficeInstalled() || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        return std::nullopt;
    const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
    XlsxWriter::Save(book, xlsx);
    const QString pdf = dir + u'/' + name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    test::PrintToPdf(xlsx, dir);
    std::vector<QJsonObject> pages;
    const QString measured = RunProgram(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral(ZK_SOURCE_DIR "/tests/forming/frame_lines.py"), pdf});
    for (const QString& line : measured.split(u'\n', Qt::SkipEmptyParts))
        pages.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return pages;
}

// ESKD: the frame 20 mm from the paper's left edge and 5 mm from the others.
void ExpectEskdFrame(const QJsonObject& page, double width, double widthTolerance, double heightTolerance)
{
    EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), 20, 0.5);
    EXPECT_NEAR(page[QStringLiteral("top")].toDouble(), 5, 0.5);
    EXPECT_NEAR(page[QStringLiteral("width")].toDouble(), width, widthTolerance);
    EXPECT_NEAR(page[QStringLiteral("right")].toDouble(), 5, widthTolerance);
    EXPECT_NEAR(page[QStringLiteral("height")].toDouble(), 287, heightTolerance);
    EXPECT_GE(page[QStringLiteral("bottom")].toDouble(), 5);
}

TEST_F(FormingTest, LibreOfficePrintsEveryFormedSheetOnOneA4PageWithTheFrameInPlace)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    const auto pages = PrintAndMeasure(*book, ArtifactsDir(), QStringLiteral("printed-list-of-elements-60"));
    if (!pages)
        GTEST_SKIP() << "soffice or poppler is not installed";
    ASSERT_EQ(pages->size(), 3u);
    for (const QJsonObject& page : *pages) {
        SCOPED_TRACE(QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString());
        // The rows set in points cannot give 287 mm at the scale that keeps a row near 5 mm.
        ExpectEskdFrame(page, 185, 1, 4);
    }
    EXPECT_NEAR((*pages)[0][QStringLiteral("stamp_row")].toDouble(), 5, 0.3);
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

TEST_F(FormingTest, LibreOfficePrintsEveryFormedA3SheetOnOneLandscapeA3Page)
{
    FillPurchasedItems(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 5, true, true, true, false, false, false);
    const auto pages = PrintAndMeasure(*book, ArtifactsDir(), QStringLiteral("printed-purchased-items-60"));
    if (!pages)
        GTEST_SKIP() << "soffice or poppler is not installed";
    ASSERT_EQ(pages->size(), 3u);
    for (const QJsonObject& page : *pages) {
        SCOPED_TRACE(QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString());
        // A frame 395 mm wide, the title block about 185 mm wide at the lower right. The
        // font's digit, whole twips wide in LibreOffice, lets the width land only to about
        // half a percent.
        ExpectEskdFrame(page, 395, 2.5, 6);
        const double paperWidth = page[QStringLiteral("left")].toDouble() + page[QStringLiteral("width")].toDouble()
                                  + page[QStringLiteral("right")].toDouble();
        EXPECT_NEAR(paperWidth, 420, 0.5); // landscape A3
        EXPECT_NEAR(page[QStringLiteral("stamp_width")].toDouble(), 185, 2);
    }
}

TEST_F(FormingTest, LibreOfficePrintsEveryGroupSpecificationSheetOnOneLandscapePage)
{
    // Three sheets of the table (8 + 17 + 15 rows) and the change-registration sheet.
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
    const QString name = QStringLiteral("printed-group-specification-3");
    const auto pages = PrintAndMeasure(*book, ArtifactsDir(), name);
    if (!pages)
        GTEST_SKIP() << "soffice or poppler is not installed";
    const QString info = RunProgram(QStringLiteral("pdfinfo"), {ArtifactsDir() + u'/' + name + QStringLiteral(".pdf")});
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.3"))) << info.toStdString(); // A4 landscape
    ASSERT_EQ(pages->size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        const QJsonObject& page = (*pages)[i];
        SCOPED_TRACE(QJsonDocument(page).toJson(QJsonDocument::Compact).toStdString());
        // ESKD on a landscape sheet bound at its top: 20 mm above the frame, 5 mm on the other
        // sides, a frame 287 mm wide.
        EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), 5, 1);
        // The topmost full line is the accounting fields' (35 pt above the frame, scaled).
        EXPECT_NEAR(page[QStringLiteral("top")].toDouble() + 35 / (72 / 25.4) * 0.97, 20, 1);
        // Next sheets repeat only the left half of the accounting fields, whose lines then
        // outrun the frame's right edge in the measurement: the width is read on the first.
        if (i == 0) {
            EXPECT_NEAR(page[QStringLiteral("width")].toDouble(), 287, 2);
        }
        EXPECT_GE(page[QStringLiteral("bottom")].toDouble(), 4);
    }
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
