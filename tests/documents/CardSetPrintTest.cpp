// The card set as LibreOffice prints it: one sheet of paper for every 44-row page, each
// with the frame and title block of GOST 2.104 where the standard puts them.
#include "CardsFixture.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace zk::test {
namespace {

class CardSetPrintTest : public CardsFixture {};

// The built card set copied as `name`.xlsx into test-artifacts/`folder`/ (emptied first) and
// printed there by LibreOffice: the PDF's path, empty when it did not print.
QString PrintedCopy(const QString& built, const QString& folder, const QString& name)
{
    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/") + folder;
    QDir(dir).removeRecursively();
    const QString xlsx = dir + u'/' + name + QStringLiteral(".xlsx");
    if (!QDir().mkpath(dir) || !QFile::copy(built, xlsx)) {
        ADD_FAILURE() << "cannot copy " << built.toStdString() << " to " << xlsx.toStdString();
        return {};
    }
    return test::PrintToPdf(xlsx, dir);
}

TEST_F(CardSetPrintTest, PrintsOnePagePer44Rows)
{
    if (!test::LibreOfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    variants = QStringList{"01"};
    // Three forms, one with values per pin, and enough elements for a second page.
    AddCardForm("10", QStringLiteral("Карта рабочих режимов резисторов"));
    AddCardForm("15", QStringLiteral("Карта рабочих режимов конденсаторов"));
    AddCardForm("64а", QStringLiteral("Карта рабочих режимов микросхем интегральных операционных усилителей"));
    for (int k = 1; k <= 5; ++k)
        AddComp(QStringLiteral("R%1").arg(k), "Резистор Р1-12-0,125", QStringLiteral("%1 кОм ±5%").arg(k * 10), "10",
                Values(QStringLiteral("0,0%1").arg(k)));
    for (int k = 1; k <= 12; ++k)
        AddComp(QStringLiteral("C%1").arg(k), "Конденсатор К10-17в", "0,1 мкФ", "15", Values("25"));
    clsAttrComp& da = AddComp("DA1", "Микросхема 1401УД2А", "", "64а", Values("5"));
    da.SetPinPropsByIndexVN(Values("1"), 0);
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    doc.set_aNaim(QStringLiteral("Модуль питания"));
    doc.set_aDesi(QStringLiteral("Петров"));
    doc.set_aFirm(QStringLiteral("ООО \"Зорвик\""));
    WriteTemplate();
    settings.gsOutCrFor = QStringLiteral("0");
    const CardsResult r = Build(QStringLiteral("01"), 0);
    const WorksheetPtr ws = Saved(r);
    const int pages = Pages(ws);
    EXPECT_EQ(pages, 6); // title, list, resistors, capacitors (2 elements), operational amplifier
    EXPECT_EQ(At(ws, 83, col::AZ), QString::number(pages));

    const QString pdf = PrintedCopy(r.path, QStringLiteral("cards"), QStringLiteral("card-set"));
    ASSERT_FALSE(pdf.isEmpty());
    const QString info = RunProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages)))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("841.89 x 595.")) || info.contains(QStringLiteral("842 x 595")))
        << info.toStdString();
    // Each page carries its own number in the title block, the first list sheet the total.
    for (int p = 2; p <= pages; ++p) {
        const QString text =
            RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                     QString::number(p), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("АБВГ.468332.005-01 Д4"))) << "page " << p;
    }
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                                            QFileInfo(pdf).absolutePath() + QStringLiteral("/card-set")});
}

// The frame of every card-set page: landscape A4 bound at its left edge, which carries the
// accounting fields.
constexpr PrintedFrame kCardPageFrame{20, 5, 5, 5, 272, 200};

TEST_F(CardSetPrintTest, EveryKindOfPagePrintsOnTheEskdFrame)
{
    if (!test::LibreOfficeInstalled())
        GTEST_SKIP() << "LibreOffice is not installed";
    // Eleven card forms, one with values per pin, and the list of lower-level card sets:
    // twelve lines of the list of cards, one more than its first sheet holds.
    const QStringList forms{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19", QStringLiteral("64а")};
    for (qsizetype i = 0; i < forms.size(); ++i) {
        AddCardForm(forms[i]);
        AddComp(QStringLiteral("X%1").arg(i + 1), QStringLiteral("Элемент формы %1").arg(forms[i]), "", forms[i],
                Values(QStringLiteral("0,%1").arg(forms[i])));
    }
    for (int k = 1; k <= 3; ++k)
        lower.push_back(
            {QStringLiteral("Блок %1").arg(k), QStringLiteral("АБВГ.46833%1.001 Д4").arg(k), QString::number(k)});
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    doc.set_aNaim(QStringLiteral("Модуль питания"));
    WriteTemplate();
    settings.gsOutCrFor = QStringLiteral("0");
    const CardsResult r = Build();
    const WorksheetPtr ws = Saved(r);
    // Title sheet, list of cards and its continuation, lower-level card sets, a page per form.
    ASSERT_EQ(Pages(ws), 4 + forms.size());
    EXPECT_EQ(OnPage(ws, 3, 6, col::D), host.names.value(QStringLiteral("64а")));
    EXPECT_EQ(OnPage(ws, 4, 6, col::D), QStringLiteral("Блок 1"));
    EXPECT_EQ(OnPage(ws, Pages(ws), 4, col::Y), QStringLiteral("X11"));

    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/cards-on-frame");
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString xlsx = dir + QStringLiteral("/card-set-every-page.xlsx");
    ASSERT_TRUE(QFile::copy(r.path, xlsx));
    const auto pages = PrintAndMeasureFile(xlsx, dir);
    if (!pages)
        GTEST_SKIP() << "poppler is not installed";
    std::vector<std::pair<PrintedFrame, double>> wanted{{kCardPageFrame, 0}, {kCardPageFrame, 40}};
    for (int p = 3; p <= Pages(ws); ++p)
        wanted.emplace_back(kCardPageFrame, 15);
    ExpectPrintedPages(*pages, wanted);
    RunProgram(QStringLiteral("pdftoppm"),
               {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                dir + QStringLiteral("/card-set-every-page.pdf"), dir + QStringLiteral("/card-set-every-page")});
}

TEST_F(CardSetPrintTest, TitleBlockTextsPrintWholeInTheirBoxes)
{
    if (!test::LibreOfficeInstalled() || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler is not installed";
    // A title sheet, the list of cards and two card pages, with the change record, the
    // organisation and a surname longer than their boxes: the 30-character notice number
    // once printed at 1 mm capitals, the organisation and the next sheets' sheet number
    // once cut at their boxes' lines.
    for (const QString& form : {QStringLiteral("10"), QStringLiteral("15")}) {
        AddCardForm(form);
        AddComp(QStringLiteral("X") + form, QStringLiteral("Элемент формы ") + form, "", form, Values("1"));
    }
    const QString notice = QStringLiteral("АБВГ.468332.015-2026-123456789");
    const QString surname = QStringLiteral("Константинопольский-Новосельцев");
    // The organisation by its first word, which begins a line however the box breaks it.
    const QString firmWord = QStringLiteral("Акционерное");
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    doc.set_aNaim(QStringLiteral("Модуль питания"));
    doc.set_aIzme(QStringLiteral("1234"));
    doc.set_aNdoc(notice);
    doc.set_aDesi(surname);
    doc.set_aFirm(QStringLiteral("Акционерное общество «Научно-производственное предприятие «Радиоприбор»_г. Москва"));
    settings.gbRenewDateDesi = settings.gbRenewDateIzme = true;
    WriteTemplate();
    settings.gsOutCrFor = QStringLiteral("0");
    const CardsResult r = Build();
    const WorksheetPtr ws = Saved(r);
    ASSERT_EQ(Pages(ws), 4);

    const QString pdf =
        PrintedCopy(r.path, QStringLiteral("cards-title-blocks"), QStringLiteral("card-set-title-blocks"));
    ASSERT_FALSE(pdf.isEmpty());
    constexpr double kClearanceMm = 0.3, kLeastLetteringMm = 1.8, kLeastDateLetteringMm = 1.75;
    const QString date = QStringLiteral("14.12.26");
    const QStringList named{notice, surname, firmWord, QStringLiteral("1234"), date};
    const QStringList measured =
        RunProgram(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(ZK_SOURCE_DIR "/tests/documents/text_over_lines.py"), pdf,
                               QString::number(kClearanceMm)}
                       + named)
            .split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(measured.size(), 4);
    for (qsizetype p = 0; p < measured.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const QJsonObject page = QJsonDocument::fromJson(measured[p].toUtf8()).object();
        // The title blocks' texts (the card forms' own table above them is another matter):
        // the lowest 60 mm of the page and the accounting fields left of the frame.
        for (const QJsonValue& word : page[u"over"].toArray()) {
            const QJsonArray w = word.toArray();
            if (w[2].toDouble() < 210 - 60 && w[1].toDouble() > 20)
                continue;
            ADD_FAILURE() << "\"" << w[0].toString().toStdString() << "\" prints from " << w[1].toDouble() << " to "
                          << w[3].toDouble() << " mm, the line at " << w[5].toDouble() << " mm";
        }
        QStringList printed;
        // [text, ink left, top, right, bottom, [line before, line after], lettering,
        //  [line above, line below], turned upright], mm
        for (const QJsonValue& value : page[u"found"].toArray()) {
            const QJsonArray w = value.toArray();
            const QString text = w[0].toString();
            printed << text;
            const QJsonArray across = w[7].toArray();
            const bool turned = w[8].toBool();
            if (across[0].toDouble() > 0) {
                EXPECT_GE(w[turned ? 1 : 2].toDouble() - across[0].toDouble(), kClearanceMm) << text.toStdString();
            }
            if (across[1].toDouble() > 0) {
                EXPECT_GE(across[1].toDouble() - w[turned ? 3 : 4].toDouble(), kClearanceMm) << text.toStdString();
            }
            // The organisation in readable lettering; the notice number and the surname stay
            // small in boxes of one row. A date, slanted, in its box 10 mm wide at 7 points,
            // the most that keeps it clear of the line it leans to at the print's 97 %.
            if (text == firmWord) {
                EXPECT_GE(w[6].toDouble(), kLeastLetteringMm) << text.toStdString();
            }
            if (text == date) {
                EXPECT_GE(w[6].toDouble(), kLeastDateLetteringMm) << text.toStdString();
            }
        }
        // The change record on every sheet with a title block, the organisation and the
        // designer on the list's first sheet.
        if (p > 0) {
            EXPECT_TRUE(printed.contains(notice));
            EXPECT_TRUE(printed.contains(QStringLiteral("1234")));
            EXPECT_TRUE(printed.contains(date));
        }
        if (p == 1) {
            EXPECT_TRUE(printed.contains(surname));
            EXPECT_TRUE(printed.contains(firmWord));
        }
    }
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf,
                                            QFileInfo(pdf).absolutePath() + QStringLiteral("/card-set-title-blocks")});
}

} // namespace
} // namespace zk::test
