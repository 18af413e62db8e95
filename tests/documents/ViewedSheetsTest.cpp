// A document formed for viewing shows the sheets it prints: the example's list of elements,
// specification and purchased-items list of each variant and of the three together, formed
// for printing and for viewing, read back from their saved workbooks, have the same sheets,
// the same records on each (a record a page end would split goes whole to the next sheet in
// both) and the same sheet count in the title block. The workbooks stay in
// test-artifacts/viewed-sheets/.
#include "ExampleRoad.h"
#include "FormedListReader.h"

#include "platform/spreadsheet/CellRef.h"
#include "support/LetteringFont.h"
#include "workbook/DocumentState.h"

#include <QMap>

namespace zk::test {
namespace {

// Every cell text of every sheet of a workbook, by "sheet!A1".
QMap<QString, QString> CellTexts(const Workbook& book)
{
    QMap<QString, QString> texts;
    for (const WorksheetPtr& ws : book.SheetList()) {
        const Area used = ws->UsedArea();
        for (int r = 1; r <= used.r2; ++r)
            for (int c = 1; c <= used.c2; ++c)
                if (const QString t = ws->CellText(r, c); !t.isEmpty())
                    texts.insert(ws->Name() + u'!' + ColumnLetters(c) + QString::number(r), t);
    }
    return texts;
}

// The cells whose texts differ, as "cell: print / view", the first `most` of them.
QStringList Differences(const QMap<QString, QString>& print, const QMap<QString, QString>& view, int most = 20)
{
    QStringList keys = print.keys() + view.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList found;
    for (const QString& key : keys)
        if (print.value(key) != view.value(key) && found.size() < most)
            found << key + QStringLiteral(": \"") + print.value(key) + QStringLiteral("\" / \"") + view.value(key)
                         + u'"';
    return found;
}

TEST(ViewedSheets, TheViewShowsTheSheetsThePrintHas)
{
    ASSERT_TRUE(MeasureIsocpeurWithLetteringFont());
    ExampleRoad road;
    ASSERT_NO_FATAL_FAILURE(road.Open(QStringLiteral("viewed-sheets")));
    const std::vector<std::pair<QString, VariantRows>> sets{{"00", {kExample00}},
                                                            {"01", {kExample01}},
                                                            {"02", {kExample02}},
                                                            {"00 01 02", {kExample00, kExample01, kExample02}}};
    struct Kind {
        QString kind;
        QString name;
        QString& mode;
        QString sheetCount; // the column of the cell under "Листов", in row 33
    };
    const std::vector<Kind> kinds{{kKindPE, "list", road.settings.gsOutPeFor, "Y"},
                                  {kKindSP, "specification", road.settings.gsOutSpFor, "Y"},
                                  {kKindVP, "purchased-items", road.settings.gsOutVpFor, "AS"}};
    int sheetsSeen = 0;
    for (const Kind& k : kinds) {
        for (const auto& [numbers, variants] : sets) {
            const QString name = k.name + u' ' + numbers;
            SCOPED_TRACE(name.toStdString());
            k.mode = QStringLiteral("0");
            const WorkbookPtr print = road.Build(variants, k.kind, name + QStringLiteral(" print"));
            k.mode = QStringLiteral("1");
            const WorkbookPtr view = road.Build(variants, k.kind, name + QStringLiteral(" view"));
            ASSERT_TRUE(print && view);
            WorksheetPtr printed = print->Worksheets(1), viewed = view->Worksheets(1);
            const int state = road.kalvex.StateOfDocument(&printed);
            ASSERT_TRUE(IsFormedState(state));
            EXPECT_EQ(road.kalvex.StateOfDocument(&viewed), state);
            // The sheet count the first sheet shows (the page ends of the print are its page
            // set-up: the view has none, its sheets begin at the same rows, below).
            const int countColumn = ColumnNumber(k.sheetCount);
            EXPECT_EQ(viewed->CellText(33, countColumn), printed->CellText(33, countColumn));
            EXPECT_EQ(viewed->CellText(33, countColumn).toInt(), int(printed->ManualBreaks().size()) + 1);
            // The records on each sheet, row by row, and every other text.
            const bool a3 = state == ds::VPA_FORM;
            const auto printedRows = TableRowsBySheet(*printed, a3, a3 ? ColumnNumber(QStringLiteral("D")) : 3);
            const ListReader printedReader(*printed, state, printedRows), viewedReader(*viewed, state, printedRows);
            for (size_t s = 0; s < printedRows.size(); ++s)
                for (int r : printedRows[s])
                    EXPECT_EQ(viewedReader.Row(r), printedReader.Row(r)) << "sheet " << s + 1;
            const QStringList differ = Differences(CellTexts(*print), CellTexts(*view));
            EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
            sheetsSeen += int(printedRows.size());
        }
    }
    // Documents of several sheets, whose page ends could have carried records.
    EXPECT_GT(sheetsSeen, int(kinds.size() * sets.size()));
    EXPECT_TRUE(road.prompter.shown().empty()) << road.prompter.texts().join(u'\n').toStdString();
}

} // namespace
} // namespace zk::test
