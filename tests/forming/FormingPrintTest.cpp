// Printing formed sheets through LibreOffice: one page of paper per formed sheet, the frame
// where ESKD puts it (measured from the PDF's vector lines).
#include "FormingFixture.h"
#include "SheetDump.h"

#include "platform/xlsx/XlsxWriter.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"
#include "workbook/SpisColumns.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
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

// The page of the PDF drawn at `dpi`; a null image when poppler could not draw it.
QImage RenderPage(const QString& pdf, int page, int dpi)
{
    const QString prefix = pdf.left(pdf.size() - 4) + QStringLiteral("-page%1").arg(page);
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                            QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                            QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Closer than this to a line, a text touches it on paper.
constexpr double kClearOfLinesMm = 0.3;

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
    FillGroupSpecification(40);
    clsAttDoc d = Record();
    face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, true, false, false);
    // The accounting fields above the frame are not the frame's top.
    ExpectPrintedSheets(
        *book, ArtifactsDir(), QStringLiteral("printed-group-specification-3"),
        {{kLandscapeA4Frame, 40}, {kLandscapeA4Frame, 15}, {kLandscapeA4Frame, 15}, {kLandscapeA4Frame, 0}}, 15);
}

// The places along a line of the page (from `from` to `to` across, at `at` plus or minus
// `band` pixels) where no pixel is dark: where the line is broken.
int LineGaps(const QImage& page, bool horizontal, int at, int from, int to, int band)
{
    int gaps = 0;
    for (int t = from; t <= to; ++t) {
        bool dark = false;
        for (int d = -band; d <= band && !dark; ++d) {
            const QColor c = horizontal ? page.pixelColor(t, at + d) : page.pixelColor(at + d, t);
            dark = c.red() < 110 && c.green() < 110 && c.blue() < 110;
        }
        gaps += dark ? 0 : 1;
    }
    return gaps;
}

// The first sheets of the three kinds of formed documents: A4, A3 and the group
// specification, whose frame lies below the accounting fields above it.
enum class Kind { ListOfElements, PurchasedItems, GroupSpecification };
struct FirstSheetKind {
    const char* name;
    Kind kind;
    double topBelowMm;
    // The least lettering of a date in its box 10 mm wide, upright and slanted: 7 points at
    // the print's zoom (98 % on A4, 96 % on A3); slanted on A3, 6.5 points, as at 7 the
    // date's slant would bring it 0.22 mm from the line at its right.
    double dateMm[2];
};
const FirstSheetKind kFirstSheetKinds[] = {
    {"list-of-elements", Kind::ListOfElements, 0, {1.75, 1.75}},
    {"purchased-items", Kind::PurchasedItems, 0, {1.7, 1.6}},
    {"group-specification", Kind::GroupSpecification, 15, {1.8, 1.8}},
};

class PrintedFirstSheets : public FormingTest {
protected:
    // A new workbook whose first sheet holds the rows of `kind`, to be formed.
    void NewSheetOf(const FirstSheetKind& kind)
    {
        book = app.WorkbooksAdd();
        ws = book->Worksheets(1);
        switch (kind.kind) {
        case Kind::ListOfElements:
            return FillListOfElements(60);
        case Kind::PurchasedItems:
            return FillPurchasedItems(60);
        case Kind::GroupSpecification:
            return FillGroupSpecification(40);
        }
    }
};

TEST_F(PrintedFirstSheets, LibreOfficePrintsTheLogoInsideTheOrganisationBox)
{
    // An opaque logo, red: where it covered a line, the line would not be dark.
    QTemporaryDir tmp;
    const QString logo = SaveLogo(tmp.path(), 300, 90, QColor(230, 0, 0));
    ASSERT_FALSE(logo.isEmpty());

    for (const FirstSheetKind& kind : kFirstSheetKinds) {
        const QString name = QStringLiteral("printed-logo-") + QString::fromLatin1(kind.name);
        SCOPED_TRACE(kind.name);
        NewSheetOf(kind);
        clsAttDoc d = Record();
        face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, false, false, false, false, false, false, logo);
        ASSERT_EQ(ws->Shapes().Count(), 1);
        const QString dir = ArtifactsDir();
        const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
        XlsxWriter::Save(*book, xlsx);
        const auto pages = PrintAndMeasureFile(xlsx, dir, kind.topBelowMm);
        if (!pages || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "soffice or poppler is not installed";
        ASSERT_FALSE(pages->empty());
        const QJsonObject& frame = pages->front();
        SCOPED_TRACE(QJsonDocument(frame).toJson(QJsonDocument::Compact).toStdString());
        const QJsonArray pictures = frame[QStringLiteral("pictures")].toArray();
        ASSERT_EQ(pictures.size(), 1);
        const QJsonArray logoMm = pictures[0].toArray();
        constexpr int kDpi = 200;
        const QImage page = RenderPage(dir + u'/' + name + QStringLiteral(".pdf"), 1, kDpi);
        ASSERT_FALSE(page.isNull());
        // The organisation box, in millimetres from the paper's left and top edges: the title
        // block's lowest 15 mm, from its last column line to the frame's right side.
        const double paperWidth = page.width() * 25.4 / kDpi, paperHeight = page.height() * 25.4 / kDpi;
        const double right = paperWidth - frame[QStringLiteral("right")].toDouble();
        const double bottom = paperHeight - frame[QStringLiteral("bottom")].toDouble();
        const double width = Nearest(frame[QStringLiteral("sides")].toArray(), 50);
        ASSERT_NEAR(width, 50, 1);
        const double left = right - width, top = bottom - 15;
        // The logo fills its box and stays clear of the box's lines (0.26 mm wide).
        constexpr double kClearOfLineMm = 0.15;
        EXPECT_GE(logoMm[0].toDouble(), left + kClearOfLineMm);
        EXPECT_GE(logoMm[1].toDouble(), top + kClearOfLineMm);
        EXPECT_LE(logoMm[2].toDouble(), right - kClearOfLineMm);
        EXPECT_LE(logoMm[3].toDouble(), bottom - kClearOfLineMm);
        EXPECT_GT(logoMm[2].toDouble() - logoMm[0].toDouble(), 0.95 * width);
        EXPECT_GT(logoMm[3].toDouble() - logoMm[1].toDouble(), 0.9 * 15);
        // On the page as drawn, every line round the box is dark along its whole length: the
        // frame's bottom and right side and the box's top and left side.
        const auto px = [](double mm) { return static_cast<int>(std::lround(mm * kDpi / 25.4)); };
        const int band = px(0.3);
        EXPECT_EQ(LineGaps(page, true, px(bottom), px(left) + band, px(right) - band, band), 0);
        EXPECT_EQ(LineGaps(page, true, px(top), px(left) + band, px(right) - band, band), 0);
        EXPECT_EQ(LineGaps(page, false, px(left), px(top) + band, px(bottom) - band, band), 0);
        EXPECT_EQ(LineGaps(page, false, px(right), px(top) + band, px(bottom) - band, band), 0);
    }
}

TEST_F(PrintedFirstSheets, LibreOfficePrintsTheChangeRecordWholeOnEverySheet)
{
    // A change number that a narrow column printed as "###" while it was stored as a number,
    // and a notice number of 30 characters, wider than its column at every sheet's font: it
    // was cut at both edges of its column in the title blocks and set on one line at 0.75 mm
    // capitals on the change sheet, whose column holds it on several lines.
    const QString notice = QStringLiteral("АБВГ.468332.015-2026-123456789");
    const QStringList record{notice, QStringLiteral("05.06.26"), QStringLiteral("123")};
    constexpr double kLeastLetteringMm = 1.8; // the smallest lettering of GOST 2.304
    for (const auto& [kind, slanted] : [] {
             std::vector<std::pair<FirstSheetKind, bool>> cases;
             for (const bool slanted : {false, true})
                 for (const FirstSheetKind& kind : kFirstSheetKinds)
                     cases.emplace_back(kind, slanted);
             return cases;
         }()) {
        const QString name = QStringLiteral("printed-change-record-") + QString::fromLatin1(kind.name)
                             + (slanted ? QStringLiteral("-slanted") : QString());
        SCOPED_TRACE(name.toStdString());
        NewSheetOf(kind);
        clsAttDoc d = Record();
        d.set_aIzme(record[2]);
        d.set_aNdoc(record[0]);
        d.set_aIzmd(record[1]);
        face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, true, false, false, false, false, slanted);
        const QString dir = ArtifactsDir();
        const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
        XlsxWriter::Save(*book, xlsx);
        const auto frames = PrintAndMeasureFile(xlsx, dir, kind.topBelowMm);
        if (!frames || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "soffice or poppler is not installed";
        const QString pdf = dir + u'/' + name + QStringLiteral(".pdf");
        EXPECT_FALSE(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(u'#'));
        const QStringList measured =
            RunProgram(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(ZK_SOURCE_DIR "/tests/documents/text_over_lines.py"), pdf,
                                   QString::number(kClearOfLinesMm), QStringLiteral("регистрации")}
                           + record)
                .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(static_cast<size_t>(measured.size()), frames->size());
        // Every sheet shows every record text whole between the lines of its box: in its
        // title block, and on the change sheet (the page with its title) in its table too.
        int changeSheets = 0;
        for (qsizetype p = 0; p < measured.size(); ++p) {
            SCOPED_TRACE(QStringLiteral("page %1").arg(p + 1).toStdString());
            const bool changeSheet = measured[p].contains(QStringLiteral("\"регистрации\""));
            changeSheets += changeSheet ? 1 : 0;
            QStringList printed;
            double noticeLettering = 0;
            double noticeLines = 0; // the ink across its lines, in heights of its lettering
            for (const QJsonValue& value : QJsonDocument::fromJson(measured[p].toUtf8())[u"found"].toArray()) {
                // [text, ink left, top, right, bottom, [line before, line after], lettering,
                //  [line above, line below], turned upright], mm
                const QJsonArray w = value.toArray();
                const QString text = w[0].toString();
                if (text == u"регистрации")
                    continue;
                printed << text;
                const bool turned = w[8].toBool();
                const double start = turned ? w[2].toDouble() : w[1].toDouble();
                const double end = turned ? w[4].toDouble() : w[3].toDouble();
                const QJsonArray lines = w[5].toArray();
                EXPECT_GE(start - lines[0].toDouble(), kClearOfLinesMm) << text.toStdString();
                EXPECT_GE(lines[1].toDouble() - end, kClearOfLinesMm) << text.toStdString();
                // Clear of the lines above and below it too (left and right, turned): a text
                // set on two lines in a row of 5 mm once touched the row's line.
                const QJsonArray across = w[7].toArray();
                EXPECT_GE((turned ? w[1] : w[2]).toDouble() - across[0].toDouble(), kClearOfLinesMm)
                    << text.toStdString();
                EXPECT_GE(across[1].toDouble() - (turned ? w[3] : w[4]).toDouble(), kClearOfLinesMm)
                    << text.toStdString();
                if (text == record[1]) {
                    EXPECT_GE(w[6].toDouble(), kind.dateMm[slanted]);
                }
                if (text == notice && changeSheet) {
                    noticeLettering = std::max(noticeLettering, w[6].toDouble());
                    const double inkAcross =
                        turned ? w[3].toDouble() - w[1].toDouble() : w[4].toDouble() - w[2].toDouble();
                    noticeLines = std::max(noticeLines, inkAcross / w[6].toDouble());
                }
            }
            printed.removeDuplicates();
            printed.sort();
            QStringList expected = record;
            expected.sort();
            EXPECT_EQ(printed, expected);
            if (changeSheet) {
                EXPECT_GE(noticeLettering, kLeastLetteringMm);
                EXPECT_GT(noticeLines, 2) << "the notice number is on one line";
            }
            // The line under the frame prints whole too, turned on a landscape change sheet.
            const QString page = QString::number(p + 1);
            const QString text =
                RunProgram(QStringLiteral("pdftotext"),
                           {QStringLiteral("-f"), page, QStringLiteral("-l"), page, pdf, QStringLiteral("-")});
            EXPECT_TRUE(text.contains(QStringLiteral("Копировал:"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Формат А[34]")))) << text.toStdString();
        }
        EXPECT_EQ(changeSheets, 1);
    }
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
