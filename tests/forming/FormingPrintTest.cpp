// Printing a formed list of elements through LibreOffice: one page of paper per formed
// sheet, the frame where ESKD puts it on A4 (measured from the PDF's vector lines).
#include "FormingFixture.h"

#include "platform/xlsx/XlsxWriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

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

// Saves the workbook as <dir>/<name>.xlsx and prints it to <name>.pdf through LibreOffice;
// gives the PDF's path, empty when no PDF came out.
QString PrintThroughLibreOffice(Workbook& book, const QString& dir, const QString& name)
{
    const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
    XlsxWriter::Save(book, xlsx);
    QTemporaryDir profile;
    const QString pdf = dir + u'/' + name + QStringLiteral(".pdf");
    QFile::remove(pdf);
    RunProgram(QStandardPaths::findExecutable(QStringLiteral("soffice")),
               {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), dir, xlsx});
    return QFile::exists(pdf) ? pdf : QString();
}

TEST_F(FormingTest, LibreOfficePrintsEveryFormedSheetOnOneA4PageWithTheFrameInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        GTEST_SKIP() << "soffice or poppler is not installed";
    FillListOfElements(60);
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, false, false, false);
    const QString pdf = PrintThroughLibreOffice(*book, ArtifactsDir(), QStringLiteral("printed-list-of-elements-60"));
    ASSERT_FALSE(pdf.isEmpty());

    const QString measured = RunProgram(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral(ZK_SOURCE_DIR "/tests/forming/frame_lines.py"), pdf});
    const QStringList pages = measured.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << measured.toStdString();
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QJsonObject page = QJsonDocument::fromJson(pages[i].toUtf8()).object();
        SCOPED_TRACE(pages[i].toStdString());
        // ESKD: 20 mm on the left, 5 mm at the top, a frame 185 mm wide; its rows of 5 mm.
        EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), 20, 0.5);
        EXPECT_NEAR(page[QStringLiteral("top")].toDouble(), 5, 0.5);
        EXPECT_NEAR(page[QStringLiteral("width")].toDouble(), 185, 1);
        EXPECT_NEAR(page[QStringLiteral("right")].toDouble(), 5, 1);
        // The rows set in points cannot give 287 mm at the scale that keeps a row near 5 mm.
        EXPECT_NEAR(page[QStringLiteral("height")].toDouble(), 287, 4);
        EXPECT_GE(page[QStringLiteral("bottom")].toDouble(), 5);
    }
    const QJsonObject first = QJsonDocument::fromJson(pages[0].toUtf8()).object();
    EXPECT_NEAR(first[QStringLiteral("stamp_row")].toDouble(), 5, 0.3);
}

TEST_F(FormingTest, LibreOfficePrintsEveryGroupSpecificationSheetOnOneLandscapePage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        GTEST_SKIP() << "soffice or poppler is not installed";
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
    const QString pdf = PrintThroughLibreOffice(*book, ArtifactsDir(), QStringLiteral("printed-group-specification-3"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.3"))) << info.toStdString(); // A4 landscape

    const QString measured = RunProgram(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral(ZK_SOURCE_DIR "/tests/forming/frame_lines.py"), pdf});
    const QStringList pages = measured.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << measured.toStdString();
    for (qsizetype i = 0; i < 3; ++i) {
        const QJsonObject page = QJsonDocument::fromJson(pages[i].toUtf8()).object();
        SCOPED_TRACE(pages[i].toStdString());
        // ESKD on a landscape sheet bound at its top: 20 mm above the frame, 5 mm on the other
        // sides, a frame 287 mm wide.
        EXPECT_NEAR(page[QStringLiteral("left")].toDouble(), 5, 1);
        // The topmost full line is the accounting fields' (35 pt above the frame, scaled).
        EXPECT_NEAR(page[QStringLiteral("top")].toDouble() + 35 / (72 / 25.4) * 0.97, 20, 1);
        // Next sheets repeat only the left half of the accounting fields, whose lines then
        // outrun the frame's right edge in the measurement: the width is read on the first.
        if (i == 0)
            EXPECT_NEAR(page[QStringLiteral("width")].toDouble(), 287, 2);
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

} // namespace
} // namespace zk::test
