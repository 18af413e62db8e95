// The whole road, headless: the example design read through the editor link, the list of
// elements, the specification and the purchased-items list built for two variants through
// the Execute dialog's logic, formed for printing and saved; each workbook opened by
// openpyxl and printed by LibreOffice. The workbooks and PDFs stay in test-artifacts/.
#include "DocumentsFixture.h"
#include "ExampleDesignRead.h"
#include "ExampleRoad.h"
#include "FormedListReader.h"

#include "documents/ExecDialogLogic.h"
#include "documents/TitleBlockChoices.h"
#include "forming/clsKalvexForming.h"
#include "model/NominalRules.h"
#include "model/VarTaggedText.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/spreadsheet/CellRef.h"
#include "support/LetteringFont.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"
#include "workbook/DocumentState.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace zk;
using namespace zk::test;

namespace {

// The document formatter of the road: the one place to put the page-forming class in.
std::unique_ptr<clsKalvex> MakeFormatter(Prompter& prompter) { return std::make_unique<clsKalvexForming>(prompter); }

// What the main window's group-document sections decide, for the active variants given:
// a component whose note names exactly the active variants with one name and one note in all
// of them is constant data, every other component with variant segments variable data, and
// one without segments constant data.
void ClassifyForGroupDocument(ModelContext& model, const QStringList& active)
{
    const BlankSettings blanks{true, true, true};
    for (auto& c : model.garrComps) {
        if (!c || !c->Include())
            continue;
        const QStringList own = c->arrVarNums();
        bool constant = own.value(0).isEmpty();
        if (!constant && own == active) {
            constant = true;
            for (const QString& v : active)
                constant = constant && c->NaimForListView(v, blanks) == c->NaimForListView(active[0], blanks)
                           && c->NoteVarNum(v) == c->NoteVarNum(active[0]);
        }
        c->ConstantData = constant;
        c->VariableData = !constant;
    }
}

// openpyxl's reading of a workbook: its sheet names and, for each sheet, every non-empty
// cell as {"A1": [type, text]}.
QJsonObject ReadWithOpenpyxl(const QString& path)
{
    const char* script = R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "cells": {}}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is not None:
                cells[c.coordinate] = [c.data_type, str(c.value)]
    out["cells"][ws.title] = cells
print(json.dumps(out))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The text of a PDF with every blank and line break taken out, so that a cell's text is found
// whatever the print put beside it on its line.
QString PdfTextWithoutBlanks(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    QString text = QString::fromUtf8(p.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

int PdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000))
        return -1;
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : text.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
}

// A text cell whose text ends in a number while the cell below it begins with the number's
// unit or tolerance: a value parted from its unit.
QStringList ValuesPartedFromUnits(Worksheet& ws)
{
    static const QRegularExpression number(QStringLiteral("\\d$"));
    QStringList parted;
    const Area used = ws.UsedArea();
    for (int r = 1; r < used.r2; ++r) {
        for (int c = 1; c <= used.c2; ++c) {
            const QString text = ws.CellText(r, c).trimmed();
            const QString below = ws.CellText(r + 1, c).trimmed();
            if (!number.match(text).hasMatch() || below.isEmpty())
                continue;
            const QString word = below.section(u' ', 0, 0);
            const bool unit =
                below.startsWith(u'%') || below.startsWith(u'±')
                || std::any_of(PrintedUnits().begin(), PrintedUnits().end(), [&](const QString& u) {
                       return word.startsWith(u) && (word.size() == u.size() || !word[u.size()].isLetter());
                   });
            if (unit)
                parted << QStringLiteral("%1%2: \"%3\" / \"%4\"").arg(ColumnLetters(c)).arg(r).arg(text, below);
        }
    }
    return parted;
}

// The texts of column c from row r down, as long as the column shows text.
QString RunFrom(Worksheet& ws, int r, int c)
{
    QStringList lines;
    for (; !ws.CellText(r, c).isEmpty(); ++r)
        lines << ws.CellText(r, c).trimmed();
    return lines.join(u'\n');
}

TEST(EndToEnd, ExampleDesignToThreeWorkbooks)
{
    // Texts are measured in the font the print shows them in.
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    // Read the example design as the load dialog and the main window do.
    ScriptedPrompter prompter;
    ModelContext model;
    ProgramSettings settings;
    settings.gsOutPeFor = settings.gsOutSpFor = settings.gsOutVpFor = "0"; // formed for printing
    QString prods;
    QStringList notes;
    QString editorTitle;
    ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(model, settings, prompter, prods, notes, &editorTitle));

    TestHost host;
    host.notes = notes;
    host.variants = {
        {"00", "АБВГ.468332.015", "О1"}, {"01", "АБВГ.468332.015-01", "О1"}, {"02", "АБВГ.468332.015-02", "О1"}};
    ClassifyForGroupDocument(model, {"00", "01", "02"});

    const QString out = ArtifactDir() + QStringLiteral("/end-to-end");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    std::unique_ptr<clsKalvex> kalvex = MakeFormatter(prompter);
    DocumentWorkspace workspace;
    workspace.set_OutputFolder(out);

    QTemporaryDir dir;
    SettingsStore store = SettingsStore::AtFile(dir.filePath(QStringLiteral("zk.ini")));
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    ExecDialogLogic dialog(settings, store, host, prompter, clock,
                           [&](const VariantRows& v, const QString& kind, int page, const ProgramSettings& options) {
                               DocumentContext own{options, model, *kalvex, prompter, host, workspace, {}, editorTitle};
                               BuildDocument(own, clock, v, kind, page);
                           },
                           {});

    struct Expect {
        int option;
        QString file;
        QString sheet;
        QStringList texts; // shown somewhere on the sheet
        int formedState;   // the state of its formed sheet: each prints on one page per formed sheet
    };
    const std::vector<Expect> expects{
        {0,
         "АБВГ.468332.015ПЭ3.xlsx",
         "АБВГ.468332.015ПЭ3",
         {"Переменные данные для исполнений", "АБВГ.468332.015", "АБВГ.468332.015-01", "Примечания"},
         ds::PE_FORM},
        // The specification of several variants is one A4 specification with its variable-data
        // sections, formed by the A4 engine.
        {1, "АБВГ.468332.015.xlsx", "АБВГ.468332.015", {"Прочие изделия", "АБВГ.468332.015-01"}, ds::SPA_FORM},
        {2,
         "АБВГ.468332.015 ВП.xlsx",
         "АБВГ.468332.015 ВП",
         {"Переменные данные для исполнений", "всего"},
         ds::VPA_FORM},
    };
    const QString designation = model.goAttDoc.aOboz();
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.file.toStdString());
        dialog.Show();
        dialog.ItemCheck(2, false); // variants 00 and 01
        dialog.ClickDocOut(e.option);
        dialog.ClickOutFor(0);
        dialog.cmdExecute_Click();
        EXPECT_EQ(model.goAttDoc.aOboz(), designation);
        const QString path = workspace.LastSavedPath();
        ASSERT_EQ(QFileInfo(path).fileName(), e.file);

        const QJsonObject book = ReadWithOpenpyxl(path);
        ASSERT_EQ(book[u"sheets"].toArray().first().toString(), e.sheet);
        const QJsonObject cells = book[u"cells"].toObject()[e.sheet].toObject();
        QStringList shown;
        for (auto it = cells.begin(); it != cells.end(); ++it)
            shown << it.value().toArray()[1].toString().trimmed();
        for (const QString& t : e.texts)
            EXPECT_TRUE(shown.contains(t)) << t.toStdString();
        EXPECT_GT(cells.size(), 150);

        // Printed by LibreOffice: a formed document on one page per formed sheet.
        const QString pdf = test::PrintToPdf(path, out);
        if (pdf.isEmpty()) {
            ADD_FAILURE() << "LibreOffice did not print " << path.toStdString();
            continue;
        }
        const WorkbookPtr saved = XlsxReader::Load(path);
        WorksheetPtr first = saved->Worksheets(1);
        EXPECT_EQ(kalvex->StateOfDocument(&first), e.formedState);
        int formedPages = 0;
        for (const WorksheetPtr& ws : saved->SheetList()) {
            WorksheetPtr s = ws;
            if (IsFormedState(kalvex->StateOfDocument(&s)))
                formedPages += int(ws->ManualBreaks().size()) + 1;
        }
        EXPECT_EQ(PdfPages(pdf), formedPages);

        // Every text within the print area prints whole: none is cut at its cell's border. A
        // text prints as pieces where it breaks its line or leaves a wide gap (the first-use
        // box), and the PDF's reader joins a word broken at a hyphen.
        const QString printed = PdfTextWithoutBlanks(pdf);
        ASSERT_FALSE(printed.isEmpty());
        const int lastPrintedColumn = e.formedState == ds::VPA_FORM ? ColumnNumber(QStringLiteral("AT")) : 26;
        static const QRegularExpression pieceBreak(QStringLiteral("\\n| {2,}"));
        static const QRegularExpression ignored(QStringLiteral("\\s|-$"));
        static const QRegularExpression digits(QStringLiteral("\\d"));
        QStringList cut;
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonArray cell = it.value().toArray();
            if (cell[0].toString() != u"s" || ColumnNumber(QString(it.key()).remove(digits)) > lastPrintedColumn)
                continue;
            for (QString piece : cell[1].toString().split(pieceBreak)) {
                piece.remove(ignored);
                if (!piece.isEmpty() && !printed.contains(piece))
                    cut << it.key() + u' ' + piece;
            }
        }
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();

        // No value parted from its unit: in general, and for the names the example has that
        // a break at the last blank that fits parted so, wherever their rows lie.
        Worksheet& formed = *first;
        EXPECT_TRUE(ValuesPartedFromUnits(formed).isEmpty()) << ValuesPartedFromUnits(formed).join(u'\n').toStdString();
        struct NameWithValue {
            QString name, value;
        };
        const std::vector<NameWithValue> names{
            {"Конденсатор К50-35 100 мкФ-25 В", "100 мкФ-25 В"},
            {"Резистор Р1-12-0,062 8,2 кОм ± 5 %", "8,2 кОм ± 5 %"},
        };
        for (const NameWithValue& n : names) {
            int found = 0, whole = 0;
            formed.ForEachStoredCell(formed.UsedArea(), [&](int r, int c, const Cell&) {
                if (!RunFrom(formed, r, c).replace(u'\n', u' ').startsWith(n.name)
                    || !n.name.startsWith(formed.CellText(r, c).trimmed()))
                    return;
                ++found;
                for (int k = r; k < r + 3; ++k)
                    if (formed.CellText(k, c).contains(n.value))
                        ++whole;
            });
            // The list of elements names its groups apart from the values.
            if (e.formedState != ds::PE_FORM) {
                EXPECT_GT(found, 0) << n.name.toStdString();
            }
            EXPECT_EQ(whole, found) << n.value.toStdString() << " parted";
        }

        // No record of up to three rows begins on one sheet and ends on the next, and no sheet
        // begins with the rest of a note line.
        const bool a3 = e.formedState == ds::VPA_FORM;
        const auto sheets = TableRowsBySheet(formed, a3, a3 ? ColumnNumber(QStringLiteral("D")) : 3);
        const ListReader reader(formed, e.formedState, sheets);
        EXPECT_GE(sheets.size(), 5u);
        QStringList split;
        for (size_t k = 1; k < sheets.size(); ++k) {
            const std::vector<int>& before = sheets[k - 1];
            const std::vector<int>& after = sheets[k];
            int below = 0; // the rows the record goes on in on the next sheet
            while (below < int(after.size()) && reader.Kind(after[size_t(below)]) == TableRow::Continuation)
                ++below;
            if (below == 0)
                continue;
            int s = int(before.size()) - 1; // walks up to the record's first row
            while (s > 0 && reader.Kind(before[size_t(s)]) == TableRow::Continuation)
                --s;
            if (reader.Kind(before[size_t(s)]) != TableRow::First)
                continue; // headings begin nothing that a page end could split
            const int rows = int(before.size()) - s + below;
            if (rows <= 3)
                split << reader.Row(before[size_t(s)]) + QStringLiteral(" … ") + reader.Row(after[0]);
        }
        EXPECT_TRUE(split.isEmpty()) << split.join(u'\n').toStdString();
        if (a3) {
            // Graph 1 names the document beside the product.
            EXPECT_EQ(formed.CellText(36, ColumnNumber(QStringLiteral("AH"))),
                      QStringLiteral("Ведомость покупных изделий"));
            EXPECT_TRUE(printed.contains(QStringLiteral("Ведомостьпокупныхизделий")));
        }
    }

    // The litera position as the settings store holds it (where "Настройки" puts it), read
    // as the next start reads it: the list of elements prints the example's litera "О1" in
    // that cell of its "Лит." box and leaves the other two empty.
    const char* const literaCells[] = {"S33", "T33", "U33"};
    for (int position = 0; position < 3; ++position) {
        SCOPED_TRACE("PositionOfLite " + std::to_string(position));
        store.Save(kSettingsSection, QStringLiteral("PositionOfLite"), QString::number(position));
        ProgramSettings atStart;
        LoadSettings(store, atStart);
        settings.gsPositionOfLite = atStart.gsPositionOfLite;
        dialog.Show();
        dialog.ItemCheck(2, false);
        dialog.ClickDocOut(0);
        dialog.ClickOutFor(0);
        dialog.cmdExecute_Click();
        const QString kept = out + QStringLiteral("/litera %1 АБВГ.468332.015ПЭ3.xlsx").arg(position);
        QFile::remove(kept);
        ASSERT_TRUE(QFile::rename(workspace.LastSavedPath(), kept));
        const QJsonObject cells =
            ReadWithOpenpyxl(kept)[u"cells"].toObject()[QStringLiteral("АБВГ.468332.015ПЭ3")].toObject();
        const auto text = [&](const char* cell) { return cells[QLatin1String(cell)].toArray().at(1).toString(); };
        EXPECT_EQ(text("S32"), QStringLiteral("Лит."));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(text(literaCells[c]), c == position ? QStringLiteral("О1") : QString()) << literaCells[c];
    }
}

// The example's documents, built for printing as one-variant and as group documents of the
// variants 00, 01 and 02 and read back from their saved workbooks: no sheet ends in headings
// whose record begins the next one. The group specifications and lists of elements print every
// sheet on the frame.
TEST(EndToEnd, ExampleSheetsEndInNoHeadings)
{
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("headings")));
    road.settings.gsOutPeFor = road.settings.gsOutSpFor = road.settings.gsOutVpFor = "0"; // formed for printing
    const VariantRow &v00 = kExample00, &v01 = kExample01, &v02 = kExample02;
    const std::vector<VariantRows> documents{{v00, v01, v02}, {v00, v01}, {v00}, {v01}, {v02}};
    for (const VariantRows& variants : documents) {
        QStringList numbers;
        for (const VariantRow& v : variants)
            numbers << v.number;
        ClassifyForGroupDocument(road.model, numbers);
        for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
            const std::string what = kind.toStdString() + " " + numbers.join(u' ').toStdString();
            SCOPED_TRACE(what);
            const QString kept = road.KeptPath(kind + u' ' + numbers.join(u' '));
            const WorkbookPtr saved = road.Build(variants, kind, kind + u' ' + numbers.join(u' '));
            ASSERT_TRUE(saved);
            WorksheetPtr sheet = saved->Worksheets(1);
            const int state = road.kalvex.StateOfDocument(&sheet);
            ASSERT_TRUE(IsFormedState(state));
            const QStringList ending = SheetsEndingInHeadings(*sheet, state);
            EXPECT_TRUE(ending.isEmpty()) << ending.join(u'\n').toStdString();

            if (variants.size() > 1 && kind != kKindVP) {
                const auto pages = PrintAndMeasureFile(kept, road.out);
                if (!pages)
                    continue;
                ASSERT_EQ(pages->size(), sheet->ManualBreaks().size() + 1);
                for (size_t p = 0; p < pages->size(); ++p) {
                    SCOPED_TRACE("page " + std::to_string(p + 1));
                    ExpectFrame((*pages)[p], PrintedFrame{20, 5, 5, 5, 185, 287});
                }
            }
        }
    }
    EXPECT_TRUE(road.prompter.shown().empty()) << road.prompter.texts().join(u'\n').toStdString();
}

// A designation with a control character (as an editor's attribute may carry it) names
// the documents' sheets and print areas: every document built from it is a workbook that
// our reader and openpyxl open, its sheet named without the character.
TEST(EndToEnd, AControlCharacterInTheDesignationMakesReadableWorkbooks)
{
    DriverRig rig;
    const QString doc = QStringLiteral("ШКАБ.434110.002 ТУ");
    SetComps(rig.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", doc, "", true, false, ""},
                         {"C1", "Конденсатор", "К10-17в", "", "1 мкФ", doc, "", true, false, ""}});
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015") + QChar(1) + QStringLiteral("ПЭ3"));
    const VariantRows one{VariantRow{}};
    const VariantRows two{{"00", "", ""}, {"01", "А", "О1"}};
    const std::pair<QString, VariantRows> documents[] = {{kKindPE, one}, {kKindSP, one}, {kKindVP, one},
                                                         {kKindRC, one}, {kKindPE, two}, {kKindSP, two}};
    const QString out = ArtifactDir() + QStringLiteral("/control-character");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    int number = 0;
    for (const auto& [kind, variants] : documents) {
        SCOPED_TRACE(kind.toStdString() + " of " + std::to_string(variants.size()));
        ++number;
        rig.Create(kind, variants);
        const QString path = rig.workspace.LastSavedPath();
        ASSERT_TRUE(QFileInfo::exists(path));
        const QString name = rig.workspace.LastProduced()->Worksheets(1)->Name();
        ASSERT_TRUE(name.contains(QChar(1))) << "the designation did not reach the sheet's name";
        QString clean = name;
        clean.replace(QChar(1), u'_');
        EXPECT_EQ(XlsxReader::Load(path)->Worksheets(1)->Name(), clean);
        const QJsonObject book = ReadWithOpenpyxl(path);
        ASSERT_FALSE(book.isEmpty());
        EXPECT_EQ(book[u"sheets"].toArray().first().toString(), clean);
        QFile::copy(path, out + QStringLiteral("/%1 %2").arg(number).arg(QFileInfo(path).fileName()));
    }
    EXPECT_TRUE(rig.prompter.shown().empty()) << rig.prompter.texts().join(u'\n').toStdString();
}

} // namespace
