// Texts that cannot be broken print within their columns' lines: a design of 67 switches of
// one type (the designator range "SW1...SW67"), indicators too far apart to make a range
// (pairs of designators on a row), 1200 capacitors of one type (a quantity of four digits)
// and a microcircuit whose type and document have no blank to break at, and a change record
// whose number is digits and whose notice number is wider than its title-block column,
// built for printing as every document kind, printed by LibreOffice and measured on paper. The workbooks and PDFs stay in test-artifacts/printed-fit/.
#include "DocumentsFixture.h"

#include "forming/clsKalvexForming.h"
#include "support/LetteringFont.h"
#include "support/PrintedFrames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

using namespace zk;
using namespace zk::test;

namespace {

// Closer than this to a line, a text touches it on paper; a text the print places in its
// cell keeps more than half a millimetre from the cell's lines.
constexpr double kClearanceMm = 0.3;

std::vector<CompText> DesignWithLongTexts()
{
    const auto part = [](const QString& refDes, const QString& title, const QString& type, const QString& docum) {
        CompText t;
        t.refDes = refDes;
        t.title = title;
        t.type1 = type;
        t.docum = docum;
        return t;
    };
    std::vector<CompText> comps;
    for (int i = 1; i <= 67; ++i)
        comps.push_back(part(QStringLiteral("SW%1").arg(i), "Переключатель", "ПД9-1", "ТУ 16-526.462-79"));
    for (int i = 101; i <= 107; i += 2)
        comps.push_back(part(QStringLiteral("HL%1").arg(i), "Индикатор", "АЛС324А", "аА0.336.076ТУ"));
    for (int i = 1; i <= 1200; ++i)
        comps.push_back(part(QStringLiteral("C%1").arg(i), "Конденсатор", "К10-17в", "ОЖ0.460.107ТУ"));
    comps.push_back(part("DD1", "Микросхема", "К1564ЛА3АБВГДЕЖЗИКЛМНОПРСТУФ", "АБВГ.431200.001ТУАБВГ.431200.002ТУ"));
    return comps;
}

// Per page of the PDF: the words whose ink comes closer than the clearance to a vertical line
// and the ink of the words named (tests/documents/text_over_lines.py).
std::vector<QJsonObject> WordsAtLines(const QString& pdf, const QStringList& named)
{
    std::vector<QJsonObject> pages;
    const QString measured = RunProgram(QStringLiteral("/usr/bin/python3"),
                                        QStringList{QStringLiteral(ZK_SOURCE_DIR "/tests/documents/text_over_lines.py"),
                                                    pdf, QString::number(kClearanceMm)}
                                            + named);
    for (const QString& line : measured.split(u'\n', Qt::SkipEmptyParts))
        pages.push_back(QJsonDocument::fromJson(line.toUtf8()).object());
    return pages;
}

TEST(PrintedFit, EveryTextPrintsWithinItsColumnLines)
{
    if (!LibreOfficeInstalled() || QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "soffice or poppler is not installed";
    // Texts are measured in the font the print shows them in.
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());

    // The dates, slanted as these documents are, as large as their boxes 10 mm wide keep
    // them 0.3 mm clear of the lines: 7 points on A4, printed at 99 %; 6.5 points on A3,
    // printed at 96 % in a box of 9.93 mm, where at 7 points the date's slant would bring
    // it 0.22 mm from the line at its right.
    constexpr double kDateOnA4Mm = 1.75, kDateOnA3Mm = 1.6;
    struct Case {
        QString folder;
        QString kind;
        bool zone;          // the list of elements with its zone column
        QStringList inFull; // words that must print whole, each on one line
        double dateMm;      // the least lettering of a date
    };
    const std::vector<Case> cases{
        {"list", kKindPE, false, {"SW1...SW67", "HL101,", "HL103,", "C1...C1200", "1200"}, kDateOnA4Mm},
        {"list-with-zone", kKindPE, true, {"SW1...SW67", "HL101,", "HL103,", "C1...C1200", "1200"}, kDateOnA4Mm},
        {"specification", kKindSP, false, {"SW1...SW67", "HL101,", "HL103,", "C1...C1200", "1200"}, kDateOnA4Mm},
        {"purchased-items", kKindVP, false, {"АЛС324А", "1200"}, kDateOnA3Mm},
    };
    // The change record every sheet's title block shows: a number once printed as "###", a
    // notice number of 30 characters, once cut at both edges of its column and set on one
    // line at 0.75 mm capitals on the change sheet, whose column holds it on several lines,
    // and a date, once set at 6 pt, its slant measured as more than the print gives it and
    // its box as wide as at the sheet's own size.
    const QString notice = QStringLiteral("АБВГ.468332.015-2026-123456789");
    const QString date = QStringLiteral("05.06.26");
    const QStringList changeRecord{QStringLiteral("123"), notice, date};
    // A surname of 31 characters on the first sheet and the title page, whose top was cut
    // there, and an organisation whose first line of 71 characters was set at 1 mm capitals
    // (named by its first word, which begins a line however the box breaks it).
    const QString surname = QStringLiteral("Константинопольский-Новосельцев");
    const QString firmWord = QStringLiteral("Акционерное");
    constexpr double kLeastLetteringMm = 1.8; // the smallest lettering of GOST 2.304
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        ScriptedPrompter prompter;
        ModelContext model;
        ProgramSettings settings;
        settings.gsOutPeFor = settings.gsOutSpFor = settings.gsOutVpFor = "0"; // formed for printing
        settings.gbPEWithFieldZona = c.zone;
        settings.gbAddListOfReg = true; // the change sheet
        SetComps(model, DesignWithLongTexts());
        clsAttDoc& d = model.goAttDoc;
        d.set_aOboz(QStringLiteral("АБВГ.468332.016"));
        d.set_aIzme(changeRecord[0]);
        d.set_aNdoc(notice);
        for (const char* member : {"aIzmd", "aDesd", "aChed", "aNcod", "aAppd"})
            ASSERT_TRUE(d.SetByName(QString::fromLatin1(member), date));
        d.set_aDesi(surname);
        d.set_aFirm(
            QStringLiteral("Акционерное общество «Научно-производственное предприятие «Радиоприбор»_г. Москва"));
        d.TitYes = QStringLiteral("1");
        d.Stamp0 = QStringLiteral("Утверждаю");
        d.Postf0 = surname;
        TestHost host;
        DocumentWorkspace workspace;
        const QString out = ArtifactDir() + QStringLiteral("/printed-fit/") + c.folder;
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        workspace.set_OutputFolder(out);
        clsKalvexForming kalvex(prompter);
        DocumentContext ctx{settings, model, kalvex, prompter, host, workspace, {}, QStringLiteral("Plata.sch")};
        CreateDocument(ctx, {VariantRow{}}, c.kind, 1, true);
        const QString path = workspace.LastSavedPath();
        ASSERT_FALSE(path.isEmpty());

        const QString pdf = PrintToPdf(path, out);
        ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice did not print " << path.toStdString();
        EXPECT_FALSE(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(u'#'));
        const std::vector<QJsonObject> pages =
            WordsAtLines(pdf, c.inFull + changeRecord + QStringList{surname, firmWord, QStringLiteral("регистрации")});
        ASSERT_FALSE(pages.empty());
        QStringList found;
        int titlePages = 0, changeSheets = 0;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            const QJsonObject& page = pages[p];
            // [text, ink left, top, right, bottom, [line before, line after], lettering,
            //  [line above, line below], turned upright], mm; each clear of the lines round it.
            QMap<QString, QList<QJsonArray>> onPage;
            for (const QJsonValue& word : page[u"found"].toArray()) {
                const QJsonArray w = word.toArray();
                onPage[w[0].toString()] << w;
                const bool turned = w[8].toBool();
                for (int side = 0; side < 2; ++side) {
                    const double line = w[7].toArray()[side].toDouble();
                    const double ink = w[(turned ? 1 : 2) + 2 * side].toDouble();
                    if (line > 0) {
                        EXPECT_GE(side == 0 ? ink - line : line - ink, kClearanceMm) << w[0].toString().toStdString();
                    }
                }
            }
            const bool titlePage = onPage.contains(surname) && !onPage.contains(notice);
            const bool changeSheet = onPage.contains(QStringLiteral("регистрации"));
            titlePages += titlePage ? 1 : 0;
            changeSheets += changeSheet ? 1 : 0;
            for (const QString& text : changeRecord)
                EXPECT_TRUE(titlePage || onPage.contains(text)) << text.toStdString() << " is not whole";
            if (p == 0 || titlePage) {
                EXPECT_TRUE(onPage.contains(surname)) << "the surname is not whole";
            }
            if (p == 0) {
                EXPECT_TRUE(onPage.contains(firmWord)) << "the organisation is not whole";
            }
            // Dates at their size, the organisation and the notice number on the change sheet
            // in lettering no smaller than the least, the notice number on several lines.
            for (const QString& text : {date, firmWord, notice}) {
                for (const QJsonArray& w : onPage.value(text)) {
                    if (text == notice && !changeSheet)
                        continue;
                    EXPECT_GE(w[6].toDouble(), text == date ? c.dateMm : kLeastLetteringMm) << text.toStdString();
                    if (text == notice) {
                        const double across =
                            w[8].toBool() ? w[3].toDouble() - w[1].toDouble() : w[4].toDouble() - w[2].toDouble();
                        EXPECT_GT(across, 2 * w[6].toDouble()) << "on one line";
                    }
                }
            }
            EXPECT_GT(page[u"words"].toInt(), 0);
            EXPECT_GT(page[u"lines"].toInt(), 0);
            // [text, ink left, top, right, bottom, line], mm
            for (const QJsonValue& word : page[u"over"].toArray()) {
                const QJsonArray w = word.toArray();
                ADD_FAILURE() << "\"" << w[0].toString().toStdString() << "\" prints from " << w[1].toDouble() << " to "
                              << w[3].toDouble() << " mm, the line at " << w[5].toDouble() << " mm";
            }
            found << onPage.keys();
        }
        EXPECT_EQ(titlePages, 1);
        EXPECT_LE(changeSheets, 1);
        for (const QString& word : c.inFull)
            EXPECT_TRUE(found.contains(word)) << word.toStdString() << " does not print whole on one line";
    }
}

} // namespace
