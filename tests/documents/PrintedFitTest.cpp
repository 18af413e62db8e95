// Texts that cannot be broken print within their columns' lines: a design of 67 switches of
// one type (the designator range "SW1...SW67"), indicators too far apart to make a range
// (pairs of designators on a row), 1200 capacitors of one type (a quantity of four digits)
// and a microcircuit whose type and document have no blank to break at, and a change record
// whose number is digits and whose notice number is wider than its title-block column,
// built for printing as every document kind, printed by LibreOffice and measured on paper.
// And texts that are broken print whole between their words: every entry of the demo
// reference database's drop-down lists and every text of the example design, in the list
// of elements, the specification and the purchased-items list; and a note and a name of one
// word that no row holds at the least lettering, broken inside it over the rows it needs. The
// workbooks and PDFs stay in test-artifacts/printed-fit/, test-artifacts/printed-words/ and
// test-artifacts/printed-long-words/; and a part number that no row holds at the least
// lettering, broken inside with nothing added (test-artifacts/printed-codes/).
#include "DocumentsFixture.h"
#include "ExampleRoad.h"

#include "forming/clsKalvexForming.h"
#include "refdb/RefDbSqlite.h"
#include "session/AttributeValueLists.h"
#include "support/LetteringFont.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <map>

using namespace zk;
using namespace zk::test;

namespace {

// Closer than this to a line, a text touches it on paper; a text the print places in its
// cell keeps more than half a millimetre from the cell's lines.
constexpr double kClearanceMm = 0.3;
// The smallest lettering of GOST 2.304: capitals 1.8 mm high.
constexpr double kLeastLetteringMm = 1.8;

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

// LibreOffice prints the workbooks, and poppler reads the pages back.
bool PrintIsReadable()
{
    return LibreOfficeInstalled() && !QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty()
           && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// A text crosses no line of the page, and ends clear of the line on its right: [text, ink
// left, top, right, bottom, line] in mm for each that comes closer. (The print sets a text
// aligned left a point from the line before it, which a letter whose foot reaches back, "Д",
// comes closer to.)
void ExpectNoTextOverALine(const QJsonObject& page)
{
    for (const QJsonValue& word : page[u"over"].toArray()) {
        const QJsonArray w = word.toArray();
        if (w[5].toDouble() < w[1].toDouble())
            continue;
        ADD_FAILURE() << "\"" << w[0].toString().toStdString() << "\" prints from " << w[1].toDouble() << " to "
                      << w[3].toDouble() << " mm, the line at " << w[5].toDouble() << " mm";
    }
}

TEST(PrintedFit, EveryTextPrintsWithinItsColumnLines)
{
    if (!PrintIsReadable())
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

// The entries of the demo reference database's drop-down lists (data/), by designator
// letters and list column ("TIT", "STY", "VLU", "TLR", "ADI", "DCU", "NTE"), as the attribute
// boxes offer them.
std::map<QString, std::map<QString, QStringList>> DropDownLists()
{
    const auto script = [](const char* name) {
        QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(f.readAll());
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BAZA.mdb"));
    QString error;
    std::map<QString, std::map<QString, QStringList>> lists;
    if (!CreateRefDatabase(path, {script("schema.sql"), script("seed.sql")}, &error)) {
        ADD_FAILURE() << error.toStdString();
        return lists;
    }
    const QString connection = QStringLiteral("printed-words-lists");
    if (!OpenRefDbConnection(connection, path, &error)) {
        ADD_FAILURE() << error.toStdString();
        return lists;
    }
    {
        QSqlDatabase db = QSqlDatabase::database(connection);
        const QStringList columns{"TIT", "STY", "VLU", "TLR", "ADI", "DCU", "NTE"};
        EXPECT_TRUE(ReadTextRows(
            db, QStringLiteral("SELECT CHR, TIT, STY, VLU, TLR, ADI, DCU, NTE FROM PCBCHARS"), 8,
            [&](QStringList&& row) {
                for (qsizetype i = 0; i < columns.size(); ++i)
                    lists[row[0]][columns[i]] = AttributeValueLists::Fill(columns[i], row[i + 1], {}).values;
            },
            &error))
            << error.toStdString();
    }
    QSqlDatabase::removeDatabase(connection);
    return lists;
}

// Parts of every designator letter of the lists that take, in turn, every entry of each of
// its lists: a title, a type, a value with a tolerance, an addition, a document and a note;
// and each name once more without a note, as a part the notes do not leave out ("Не
// устанавливается", "Элемент печатного монтажа") is listed by the specification and the
// purchased-items list as well.
std::vector<CompText> PartsOfTheLists(const std::map<QString, std::map<QString, QStringList>>& lists)
{
    std::vector<CompText> parts;
    for (const auto& [letters, columns] : lists) {
        qsizetype count = 0;
        for (const auto& [column, entries] : columns)
            count = std::max(count, entries.size());
        const auto entry = [&](const char* column, qsizetype i) {
            const QStringList& entries = columns.at(QString::fromLatin1(column));
            return entries.isEmpty() ? QString() : entries[i % entries.size()];
        };
        for (qsizetype i = 0; i < count; ++i) {
            CompText t;
            t.refDes = letters + QString::number(901 + i);
            t.title = entry("TIT", i);
            t.type1 = entry("STY", i);
            t.value = (entry("VLU", i) + u' ' + entry("TLR", i)).trimmed();
            t.addit = entry("ADI", i);
            t.docum = entry("DCU", i);
            // The example's documents are those of its variants: the part is fitted in 00.
            t.note = QStringLiteral("<00>%1</00>").arg(entry("NTE", i));
            parts.push_back(t);
            t.refDes = letters + QString::number(951 + i);
            t.note = QStringLiteral("<00></00>");
            parts.push_back(t);
        }
    }
    return parts;
}

// The words of the components' texts, their variant tags left out: the words a print must
// never end a row inside. Words shorter than three characters, and those with a sign that a
// document sets apart ("±5%" prints as "± 5 %"), are left out, as a piece of another column
// or record may stand below them.
QStringList WordsOfTheTexts(const ModelContext& model)
{
    static const QRegularExpression tag(QStringLiteral("</?\\d\\d>"));
    static const QRegularExpression plain(QStringLiteral("^[\\w.,/()-]{3,}$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QStringList words;
    for (const auto& c : model.garrComps) {
        if (!c)
            continue;
        for (QString text : {c->aTitle(), c->aType1(), c->aSType(), c->aValue(), c->aAddit(), c->aDocum(), c->aNote()})
            for (const QString& word : text.replace(tag, QStringLiteral(" ")).split(u' ', Qt::SkipEmptyParts))
                if (plain.match(word).hasMatch())
                    words << word;
    }
    words.removeDuplicates();
    return words;
}

// Every entry of the drop-down lists and every text of the example design, printed by
// LibreOffice in the list of elements, the specification and the purchased-items list, lies
// whole inside its column's lines, and no row ends inside a word ("Подбирают при
// регулировании" once printed as "Подбирают" / "при" / "регулирован" / "ии"): a text breaks
// only at blanks, or after a hyphen or a dash, and what no row holds is set smaller. The note
// broken by the user into lines wider than its column ("Подбирают при" / "регулировании") is
// set smaller as well; it once ran over the column's right line.
TEST(PrintedFit, ListEntriesAndExampleTextsPrintWholeBetweenWords)
{
    if (!PrintIsReadable())
        GTEST_SKIP() << "soffice or poppler is not installed";
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    const auto lists = DropDownLists();
    ASSERT_FALSE(lists.empty());
    ASSERT_TRUE(lists.count(QStringLiteral("R")));
    ASSERT_TRUE(lists.at(QStringLiteral("R")).at(QStringLiteral("NTE")).contains(u"Подбирают при регулировании"));

    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("printed-words")));
    road.settings.gsOutPeFor = road.settings.gsOutSpFor = road.settings.gsOutVpFor = "0"; // formed for printing
    for (const CompText& t : PartsOfTheLists(lists))
        road.model.garrComps.push_back(MakeComp(t));
    const QStringList words = WordsOfTheTexts(road.model);
    ASSERT_TRUE(words.contains(u"регулировании"));
    const QString note = QStringLiteral("Подбирают при регулировании");

    struct Case {
        QString kind;
        QString name;
        QString learned; // the break learned for the note "Подбирают при регулировании", if any
        QStringList whole; // words the document prints, each on one row
    };
    const std::vector<Case> cases{
        {kKindPE, "list", {}, {"регулировании", "печатного"}},
        {kKindPE, "list-learned", "Подбирают при\r\nрегулировании", {"регулировании"}},
        {kKindSP, "specification", {}, {}},
        {kKindVP, "purchased-items", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        road.lineBreaks = [&](const QString& text, const QString& column) {
            return column == u"PE_NT" && text == note && !c.learned.isEmpty() ? c.learned : text;
        };
        ASSERT_TRUE(road.Build({kExample00}, c.kind, c.name));
        const QString pdf = PrintToPdf(road.KeptPath(c.name), road.out);
        ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice did not print " << c.name.toStdString();
        const std::vector<QJsonObject> pages = WordsAtLines(pdf, words);
        ASSERT_FALSE(pages.empty());
        QStringList whole;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ExpectNoTextOverALine(pages[p]);
            // [text, ..., the pieces it prints as]: a row may end after a hyphen or a dash.
            for (const QJsonValue& found : pages[p][u"found"].toArray()) {
                const QJsonArray pieces = found.toArray()[9].toArray();
                for (qsizetype k = 0; k + 1 < pieces.size(); ++k) {
                    const QString piece = pieces[k].toString();
                    if (!piece.endsWith(u'-') && !piece.endsWith(u'\u2013') && !piece.endsWith(u'\u2014'))
                        ADD_FAILURE() << "a row ends inside \"" << found.toArray()[0].toString().toStdString()
                                      << "\" after \"" << piece.toStdString() << "\"";
                }
                if (pieces.size() == 1)
                    whole << found.toArray()[0].toString();
            }
        }
        for (const QString& word : c.whole)
            EXPECT_TRUE(whole.contains(word)) << word.toStdString() << " does not print whole on one row";
    }
}

// The rows of a saved workbook, sheet after sheet, that print `word` over them: each ends in a
// hyphen but the last, and they give the word back with those hyphens removed. With each
// row's font size; nothing when no rows give the word.
std::vector<std::pair<QString, double>> RowsOfTheWord(const Workbook& book, const QString& word)
{
    std::vector<std::pair<QString, double>> rows;
    qsizetype at = 0;
    for (const WorksheetPtr& ws : book.SheetList()) {
        const Area used = ws->UsedArea();
        for (int r = used.r1; r <= used.r2 && at < word.size(); ++r) {
            for (int c = used.c1; c <= used.c2 && at < word.size(); ++c) {
                const QString text = ws->CellText(r, c);
                const bool hyphen = text.endsWith(u'-');
                const QString piece = hyphen ? text.chopped(1) : text;
                if (piece.isEmpty() || !QStringView(word).mid(at).startsWith(piece)
                    || hyphen == (at + piece.size() == word.size()))
                    continue;
                rows.emplace_back(text, ws->EffectiveStyle(r, c).fontSize);
                at += piece.size();
            }
        }
    }
    if (at < word.size())
        rows.clear();
    return rows;
}

// The rows of a saved workbook, sheet after sheet, whose texts joined give `code`, each with its
// font size; nothing when no rows give it.
std::vector<std::pair<QString, double>> RowsOfTheCode(const Workbook& book, const QString& code)
{
    std::vector<std::pair<QString, double>> rows;
    qsizetype at = 0;
    for (const WorksheetPtr& ws : book.SheetList()) {
        const Area used = ws->UsedArea();
        for (int r = used.r1; r <= used.r2 && at < code.size(); ++r) {
            for (int c = used.c1; c <= used.c2 && at < code.size(); ++c) {
                const QString text = ws->CellText(r, c);
                if (text.isEmpty() || !QStringView(code).mid(at).startsWith(text))
                    continue;
                rows.emplace_back(text, ws->EffectiveStyle(r, c).fontSize);
                at += text.size();
            }
        }
    }
    if (at < code.size())
        rows.clear();
    return rows;
}

// A part number in the list of elements' note column that no row holds at the least
// lettering, "GRM21BR71H104KA01L", once printed as "GRM21BR71H104KA0-" at 7.5 pt over "1L" at
// 14 pt, which reads as another number. It prints with no character added, in the saved
// workbook and on paper: its rows joined give it back, every row at one size, no smaller than
// the least lettering, inside its column's lines.
TEST(PrintedFit, ACodeBrokenInsideGetsNoCharacterAdded)
{
    if (!PrintIsReadable())
        GTEST_SKIP() << "soffice or poppler is not installed";
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("printed-codes")));
    road.settings.gsOutPeFor = "0"; // formed for printing
    const QString code = QStringLiteral("GRM21BR71H104KA01L");
    bool noted = false;
    for (const auto& c : road.model.garrComps) {
        if (c && c->aRefDes() == u"R1") {
            c->set_aNote(QStringLiteral("<00>%1</00><01></01><02></02>").arg(code));
            noted = true;
        }
    }
    ASSERT_TRUE(noted);
    const WorkbookPtr book = road.Build({kExample00}, kKindPE, QStringLiteral("list"));
    ASSERT_TRUE(book);
    const auto rows = RowsOfTheCode(*book, code);
    ASSERT_GE(rows.size(), 2u) << code.toStdString() << " is not broken over rows";
    for (const auto& [text, size] : rows) {
        EXPECT_FALSE(text.endsWith(u'-')) << text.toStdString();
        EXPECT_GE(size, kLeastLetteringSize) << text.toStdString();
        EXPECT_EQ(size, rows.front().second) << text.toStdString();
    }

    const QString pdf = PrintToPdf(road.KeptPath(QStringLiteral("list")), road.out);
    ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice did not print the list";
    QStringList named;
    for (const auto& row : rows)
        named << row.first;
    const std::vector<QJsonObject> pages = WordsAtLines(pdf, named);
    // Each row printed as a word of its own, exactly its text, the next ones each the nearest
    // such word below the one before and across its run, as high as the first: [text, ink
    // left, top, right, bottom, [line before, line after], lettering, ..., the pieces it prints
    // as].
    std::map<QString, std::vector<std::pair<size_t, QJsonArray>>> printed; // by text: page, word
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ExpectNoTextOverALine(pages[p]);
        for (const QJsonValue& value : pages[p][u"found"].toArray()) {
            const QJsonArray w = value.toArray();
            if (w[9].toArray().size() == 1)
                printed[w[0].toString()].emplace_back(p, w);
        }
    }
    ASSERT_EQ(printed[named[0]].size(), 1u) << named[0].toStdString() << " does not print as a word of its own";
    std::pair<size_t, QJsonArray> previous = printed[named[0]].front();
    for (qsizetype k = 0; k < named.size(); ++k) {
        SCOPED_TRACE(named[k].toStdString());
        const std::pair<size_t, QJsonArray>* row = k == 0 ? &previous : nullptr;
        for (const auto& candidate : printed[named[k]]) {
            const QJsonArray& w = candidate.second;
            const QJsonArray& above = previous.second;
            if (k == 0 || candidate.first != previous.first || w[2].toDouble() <= above[4].toDouble()
                || w[1].toDouble() > above[3].toDouble() || w[3].toDouble() < above[1].toDouble())
                continue;
            if (!row || w[2].toDouble() < row->second[2].toDouble())
                row = &candidate;
        }
        ASSERT_NE(row, nullptr) << "does not print as a word of its own below the row before";
        // Inside the lines of the first row's column (a row of one letter may read as turned
        // upright, being taller than wide: measured by its ink alone).
        const QJsonArray w = row->second, first = printed[named[0]].front().second;
        const QJsonArray column = first[5].toArray();
        EXPECT_GT(w[1].toDouble(), column[0].toDouble());
        EXPECT_GE(column[1].toDouble() - w[3].toDouble(), kClearanceMm);
        // Capitals and digits of one size are as high as each other.
        const auto height = [](const QJsonArray& word) { return word[4].toDouble() - word[2].toDouble(); };
        EXPECT_GE(height(w), kLeastLetteringMm);
        EXPECT_NEAR(height(w), height(first), 0.1);
        previous = *row;
    }
    // Nothing added on paper either: no row followed by a hyphen.
    const QString text = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& row : named)
        EXPECT_FALSE(text.contains(row + u'-')) << row.toStdString();
}

// A note and a name of one word that no row holds at the least lettering (a pasted code) were
// set ever smaller on one row: R1's note of 120 letters printed at 1 pt in the list of
// elements of 00, a name of 200 letters at 3 pt. In the list of elements, the specification
// and the purchased-items list formed for print, such a word goes on over the rows it needs,
// broken inside with a hyphen: every row of it at the least lettering or more in the saved
// workbook, and on paper each row whole on its line, its capitals no smaller than 1.8 mm, inside
// its column's lines and crossing none.
TEST(PrintedFit, AWordNoRowHoldsBreaksInsideAtTheLeastLettering)
{
    if (!PrintIsReadable())
        GTEST_SKIP() << "soffice or poppler is not installed";
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("printed-long-words")));
    road.settings.gsOutPeFor = road.settings.gsOutSpFor = road.settings.gsOutVpFor = "0"; // formed for printing
    // Words of other letters: neither begins the other.
    const QString note = CodeOfLetters(120, 7), name = CodeOfLetters(200, 11);
    bool noted = false;
    for (const auto& c : road.model.garrComps) {
        if (c && c->aRefDes() == u"R1") {
            c->set_aNote(QStringLiteral("<00>%1</00><01></01><02></02>").arg(note));
            noted = true;
        }
    }
    ASSERT_TRUE(noted);
    CompText part;
    part.refDes = QStringLiteral("DA90");
    part.title = QStringLiteral("Микросхема");
    part.type1 = name;
    part.note = QStringLiteral("<00></00>");
    road.model.garrComps.push_back(MakeComp(part));

    struct Case {
        QString kind;
        QString name;
        QStringList words; // the words of one row each that print broken
    };
    const std::vector<Case> cases{
        {kKindPE, "list", {note, name}},
        {kKindSP, "specification", {name}},
        {kKindVP, "purchased-items", {name}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const WorkbookPtr book = road.Build({kExample00}, c.kind, c.name);
        ASSERT_TRUE(book);
        QStringList rows;
        for (const QString& word : c.words) {
            const auto rowsOfWord = RowsOfTheWord(*book, word);
            EXPECT_GT(rowsOfWord.size(), 2u) << word.toStdString() << " is not broken over rows";
            for (const auto& [text, size] : rowsOfWord) {
                EXPECT_GE(size, kLeastLetteringSize) << text.toStdString();
                // One record, one size: the last row once printed at its own size.
                EXPECT_EQ(size, rowsOfWord.front().second) << text.toStdString();
                rows << text;
            }
        }
        const QString pdf = PrintToPdf(road.KeptPath(c.name), road.out);
        ASSERT_FALSE(pdf.isEmpty()) << "LibreOffice did not print " << c.name.toStdString();
        const std::vector<QJsonObject> pages = WordsAtLines(pdf, rows);
        ASSERT_FALSE(pages.empty());
        QStringList printed;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ExpectNoTextOverALine(pages[p]);
            // [text, ink left, top, right, bottom, [line before, line after], lettering, ...]
            for (const QJsonValue& found : pages[p][u"found"].toArray()) {
                const QJsonArray w = found.toArray();
                const std::string text = w[0].toString().toStdString();
                const QJsonArray beside = w[5].toArray();
                EXPECT_GT(w[1].toDouble(), beside[0].toDouble()) << text;
                EXPECT_GE(beside[1].toDouble() - w[3].toDouble(), kClearanceMm) << text;
                EXPECT_GE(w[6].toDouble(), kLeastLetteringMm) << text;
                if (w[9].toArray().size() == 1)
                    printed << w[0].toString();
            }
        }
        for (const QString& row : rows)
            EXPECT_TRUE(printed.contains(row)) << row.toStdString() << " does not print whole on its row";
    }
}

} // namespace
