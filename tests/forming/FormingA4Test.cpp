#include "FormingFixture.h"
#include "SheetDump.h"

namespace zk::test {
namespace {

TEST_F(FormedBook, SixtyRowListOfElementsFormsThreeSheets)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("list-of-elements-60"));
    WorksheetPtr sheet = loaded->Worksheets(1);
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38, 73}));
    EXPECT_EQ(kalvex.StateOfDocument(&sheet), ds::PE_FORM);
    // "Лист" and "Листов" of the first sheet; the sheet numbers of the next sheets.
    EXPECT_EQ(T(sheet, "V33"), u"1");
    EXPECT_EQ(T(sheet, "Y33"), u"3");
    EXPECT_EQ(sheet->GetRange("Z70").Value(), QVariant(2.0));
    EXPECT_EQ(sheet->GetRange("Z105").Value(), QVariant(3.0));
    // Sheet 2 is rows 38-72: header copy, 29 content rows, title block, line under the frame.
    EXPECT_EQ(T(sheet, "G38"), u"Наименование");
    EXPECT_EQ(T(sheet, "C39"), u"R24");
    EXPECT_EQ(T(sheet, "C67"), u"R52");
    EXPECT_EQ(T(sheet, "M68"), u"АБВГ.468332.001ПЭ3");
    EXPECT_EQ(T(sheet, "M72"), u"Копировал:");
    EXPECT_EQ(T(sheet, "S107"), u"Формат А4");
    EXPECT_EQ(T(sheet, "C74"), u"R53");
    EXPECT_EQ(T(sheet, "M36"), u"Перечень элементов");
    // For print, the header copy and the title-block rows are fitted to the frame: near
    // their drawn 43 and 9 points, never a table row's height.
    EXPECT_NEAR(sheet->RowHeight(38), 43, 6);
    EXPECT_GT(std::abs(sheet->RowHeight(38) - 26), 0.4);
    EXPECT_NEAR(sheet->RowHeight(70), 9, 1);
    const QString diff = CompareGolden(QStringLiteral("list-of-elements-60"), dump);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(FormingTest, A4ContentAfterALongGapIsFormedNotLost)
{
    // Far more empty rows than a sheet holds, then content: the sheets run on to it, and the
    // change sheet comes after it instead of over it.
    FillListOfElements(30);
    for (int i = 0; i < 3; ++i)
        ws->Cells(200 + i, 2).set_Value(QStringLiteral("После пропуска %1").arg(i + 1));
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    const Range last = ws->Cells().Find(QStringLiteral("После пропуска 3"), {}, xl::xlValues, xl::xlWhole);
    const Range change = ws->Cells().Find(QStringLiteral("Лист регистрации изменений"), {}, xl::xlValues, xl::xlWhole);
    ASSERT_FALSE(last.IsNothing());
    ASSERT_FALSE(change.IsNothing());
    EXPECT_LT(last.Row(), change.Row());
    // The content's sheet carries its title block below it.
    EXPECT_FALSE(ws->GetRange(QStringLiteral("%1:%2").arg(last.Row()).arg(change.Row()))
                     .Find(QStringLiteral("Изм."), {}, xl::xlValues, xl::xlWhole)
                     .IsNothing());
}

TEST_F(FormedBook, EveryNextSheetTitleBlockIsCentredAlike)
{
    FillListOfElements(120); // 23 rows on sheet 1, 29 on sheets 2-4, 10 on sheet 5
    clsAttDoc d = Record();
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("list-of-elements-5-sheets"));
    const WorksheetPtr sheet = loaded->Worksheets(1);
    ASSERT_EQ(sheet->ManualBreaks().size(), 4u);
    for (int k = 2; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const int top = 37 + 35 * (k - 2); // the block's row 1: the previous sheet's last row
        const auto at = [&](const char* col, int blockRow) {
            return QStringLiteral("%1%2").arg(QLatin1String(col)).arg(top + blockRow - 1);
        };
        EXPECT_EQ(T(sheet, at("M", 32)), u"АБВГ.468332.001ПЭ3");
        EXPECT_EQ(T(sheet, at("I", 35)), u"Подп.");
        EXPECT_EQ(T(sheet, at("K", 35)), u"Дата");
        for (const auto& [col, row] : {std::pair{"M", 32}, {"C", 35}, {"D", 35}, {"F", 35}, {"I", 35}, {"K", 35}})
            EXPECT_EQ(sheet->GetRange(at(col, row)).HorizontalAlignment(), xl::xlCenter) << col << row;
    }
}

TEST_F(FormedBook, OneSheetDocumentHasNoBreakAndNoSheetNumber)
{
    FillListOfElements(10);
    clsAttDoc d = Record();
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("list-of-elements-10"));
    WorksheetPtr sheet = loaded->Worksheets(1);
    EXPECT_TRUE(sheet->ManualBreaks().empty());
    EXPECT_EQ(T(sheet, "V33"), u"");
    EXPECT_EQ(T(sheet, "Y33"), u"1");
    EXPECT_EQ(sheet->UsedArea().r2, 37);
    const QString diff = CompareGolden(QStringLiteral("list-of-elements-10"), dump);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(FormedBook, TitlePageComesLastAndCountsAsFirstNumber)
{
    FillListOfElements(10);
    clsAttDoc d = Record();
    d.TitYes = QStringLiteral("1");
    d.TitDepa = QStringLiteral("Отдел 5");
    d.Stamp0 = QStringLiteral("Утверждаю");
    d.Post0 = QStringLiteral("Главный конструктор");
    d.Postf0 = QStringLiteral("А.Б. Иванов");
    d.Post1 = QStringLiteral("Начальник\nотдела");
    d.TitYear = QStringLiteral("2026");
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("title-page"));
    WorksheetPtr sheet = loaded->Worksheets(1);
    EXPECT_EQ(T(sheet, "V33"), u"2");
    EXPECT_EQ(T(sheet, "Y33"), u"2");
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38}));
    // The title page is the block at rows 37-72.
    EXPECT_EQ(T(sheet, "D38"), u"Отдел 5");
    EXPECT_EQ(T(sheet, "Q43"), u"УТВЕРЖДАЮ");
    EXPECT_EQ(sheet->GetRange("Q43").Formula(), u"=UPPER(\"Утверждаю\")");
    // The post of block 1 has two lines: one row inserted, the posts merged over two rows.
    EXPECT_EQ(sheet->GetRange("D44").MergeArea().Address(false, false), u"D44:O45");
    EXPECT_EQ(T(sheet, "D49"), u"МОДУЛЬ ПИТАНИЯ\nПЕРЕЧЕНЬ ЭЛЕМЕНТОВ");
    EXPECT_EQ(T(sheet, "D52"), u"АБВГ.468332.001ПЭ3");
    EXPECT_EQ(T(sheet, "D67"), u"2026");
    EXPECT_EQ(T(sheet, "M72"), u"Копировал:");
    const QString diff = CompareGolden(QStringLiteral("title-page"), dump);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(FormedBook, ChangeSheetFollowsThreeContentSheets)
{
    FillListOfElements(60);
    clsAttDoc d = Record();
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("change-sheet"), 1, true, true);
    WorksheetPtr sheet = loaded->Worksheets(1);
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38, 73, 108}));
    EXPECT_EQ(T(sheet, "Y33"), u"4");
    EXPECT_EQ(T(sheet, "C108"), u"Лист регистрации изменений");
    EXPECT_EQ(T(sheet, "C111"), u"1");
    EXPECT_EQ(T(sheet, "E111"), u"-");
    EXPECT_EQ(T(sheet, "H111"), u"Все");
    EXPECT_EQ(T(sheet, "O111"), u"-");
    EXPECT_EQ(T(sheet, "R111"), u"-");
    EXPECT_EQ(sheet->GetRange("E111").MergeArea().Address(false, false), u"E111:G137");
    EXPECT_EQ(sheet->GetRange("Z140").Value(), QVariant(4.0));
    EXPECT_EQ(T(sheet, "S142"), u"Формат А4");
    const QString diff = CompareGolden(QStringLiteral("change-sheet"), dump);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

TEST_F(FormedBook, RolledMetalRowsLoseTheLineBetweenThem)
{
    FillListOfElements(10, true); // rows 2, 3 and 9, 10 carry "ГОСТ"
    clsAttDoc d = Record();
    // An earlier whole-cell search must not stop the part match.
    ws->Cells().Find(QStringLiteral("ГОСТ"), {}, xl::xlValues, xl::xlWhole);
    const WorkbookPtr loaded = FormAndReload(d, QStringLiteral("rolled-metal"));
    WorksheetPtr sheet = loaded->Worksheets(1);
    EXPECT_TRUE(sheet->ReadEdge(3, 7, kEdgeTop).IsNone());   // between the two ГОСТ rows
    EXPECT_TRUE(sheet->ReadEdge(10, 7, kEdgeTop).IsNone());  // the next pair
    EXPECT_FALSE(sheet->ReadEdge(4, 7, kEdgeTop).IsNone());  // below a pair
    EXPECT_FALSE(sheet->ReadEdge(3, 21, kEdgeTop).IsNone()); // other columns keep their lines
    const QString diff = CompareGolden(QStringLiteral("rolled-metal"), dump);
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
}

} // namespace
} // namespace zk::test
