// Values, formulas, displayed text, find and sort.
#include "SheetFixture.h"

namespace zk::test {
namespace {

using namespace zk::xl;

// set_Value stores text beginning with "=" as plain text, so A1 holds no formula and shows that
// text, while the same text through set_Formula is evaluated, giving "X" in A2. Each string in the
// loop, from a bare sum to an unclosed call, must make set_Formula fail with kCallFailed.
TEST_F(SheetTest, ValueNeverMakesAFormula)
{
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("=UPPER(\"x\")"));
    EXPECT_FALSE(ws->GetRange(QStringLiteral("A1")).HasFormula());
    EXPECT_EQ(T(QStringLiteral("A1")), QStringLiteral("=UPPER(\"x\")"));
    ws->GetRange(QStringLiteral("A2")).set_Formula(QStringLiteral("=UPPER(\"x\")"));
    EXPECT_EQ(T(QStringLiteral("A2")), QStringLiteral("X"));
    // Only the formula language of the program is accepted.
    for (const char* bad : {"=HYPERLINK(\"http://x\")", "=1+1", "=cmd|' /C calc'!A0", "=UPPER(", "=\"a", "=Нет!A1"})
        EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("A3")).set_Formula(QString::fromUtf8(bad)); }),
                  sheeterr::kCallFailed)
            << bad;
}

TEST_F(SheetTest, TypedNumbersAndTextFormat)
{
    // "12" reads back as the number 12.0 while "1.5", with a point, stays a string; the "@" format
    // set before the value keeps "007" as text with its zeros.
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("12"));
    ws->GetRange(QStringLiteral("A2")).set_Value(QStringLiteral("1,5"));
    ws->GetRange(QStringLiteral("A3")).set_Value(QStringLiteral("1.5"));
    ws->GetRange(QStringLiteral("A4")).set_NumberFormat(QStringLiteral("@"));
    ws->GetRange(QStringLiteral("A4")).set_Value(QStringLiteral("007"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A1")).Value(), QVariant(12.0));
    EXPECT_EQ(T(QStringLiteral("A2")), QStringLiteral("1,5"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A3")).Value(), QVariant(QStringLiteral("1.5")));
    EXPECT_EQ(ws->GetRange(QStringLiteral("A4")).Value(), QVariant(QStringLiteral("007")));
    ws->GetRange(QStringLiteral("B1")).set_Value(45640.0);
    ws->GetRange(QStringLiteral("B1")).set_NumberFormat(QStringLiteral("dd.mm.yy"));
    EXPECT_EQ(T(QStringLiteral("B1")), QStringLiteral("14.12.24"));
    // A list assigned to C1:E1 fills one cell per item in order, so the number 2 lands in D1 and
    // shows as "2".
    ws->GetRange(QStringLiteral("C1:E1")).set_Value(QVariantList{QStringLiteral("a"), 2, QStringLiteral("c")});
    EXPECT_EQ(T(QStringLiteral("D1")), QStringLiteral("2"));
    EXPECT_EQ(T(QStringLiteral("E1")), QStringLiteral("c"));
}

// One parameter of FormulaTextTest; shown and shownNoZeros differ only where the formula's result
// is zero, which shows as "0" with zeros displayed and as empty text without.
struct FormulaCase {
    const char* formula; // written into Лист1!C5 with set_Formula
    const char* a1;      // as read back through Formula
    const char* shown;   // Text with zeros shown
    const char* shownNoZeros;
};
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << "'" << c.formula << "'"; }

class FormulaTextTest : public SheetTest, public ::testing::WithParamInterface<FormulaCase> {};

// Sheets "список" and "Лист 2" get the cells the formulas refer to, and C2 of the sheet that will
// hold the formula gets "3" for the relative case; the formula goes into C5 of that sheet, so
// R[-3]C and RC[-2] resolve from C5.
TEST_P(FormulaTextTest, ParsesShowsAndReadsBack)
{
    auto reg = book->Add(nullptr, ws);
    reg->set_Name(QStringLiteral("список"));
    auto other = book->Add(nullptr, reg);
    other->set_Name(QStringLiteral("Лист 2"));
    reg->GetRange(QStringLiteral("C5")).set_Value(QStringLiteral("Обозн"));
    reg->GetRange(QStringLiteral("E5")).set_Value(QStringLiteral("Проект"));
    reg->GetRange(QStringLiteral("F5")).set_Value(QStringLiteral("Перв"));
    reg->GetRange(QStringLiteral("S5")).set_Value(QStringLiteral("Зам."));
    other->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("он \"так\""));
    ws->GetRange(QStringLiteral("C2")).set_Value(QStringLiteral("3"));
    const FormulaCase& c = GetParam();
    Range cell = ws->GetRange(QStringLiteral("C5"));
    cell.set_Formula(QString::fromUtf8(c.formula));
    EXPECT_EQ(cell.Formula(), QString::fromUtf8(c.a1));
    EXPECT_EQ(cell.Text(), QString::fromUtf8(c.shown));
    // With zeros hidden, a zero result shows as empty text: the reference to the empty I9 of
    // список gives "0" before and "" after.
    ws->Window().set_DisplayZeros(false);
    EXPECT_EQ(cell.Text(), QString::fromUtf8(c.shownNoZeros));
}

// R[-3]C at C5 is C2, which holds "3", so the IF gives "-"; RC[-2] is A5, empty, giving empty
// text; T5 of список is empty, so that IF takes its omitted else branch and shows "0"; a chain of
// & prints with its left pair in parentheses; a quoted sheet name with a space keeps its quotes.
INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaTextTest,
    ::testing::Values(FormulaCase{"=список!R5C3", "=список!$C$5", "Обозн", "Обозн"},
                      FormulaCase{"=список!R5C6 & \"     \" & список!R5C5", "=(список!$F$5&\"     \")&список!$E$5",
                                  "Перв     Проект", "Перв     Проект"},
                      FormulaCase{"=IF(список!R5C19=\"Зам.\",список!R5C3,)", "=IF(список!$S$5=\"Зам.\",список!$C$5,)",
                                  "Обозн", "Обозн"},
                      FormulaCase{"=IF(список!R5C20=\"Зам.\",список!R5C3,)", "=IF(список!$T$5=\"Зам.\",список!$C$5,)",
                                  "0", ""},
                      FormulaCase{"=список!R9C9", "=список!$I$9", "0", ""},
                      FormulaCase{"=UPPER(список!R5C3)", "=UPPER(список!$C$5)", "ОБОЗН", "ОБОЗН"},
                      FormulaCase{"=UPPER(\"утвержден \"\"да\"\"\")", "=UPPER(\"утвержден \"\"да\"\"\")",
                                  "УТВЕРЖДЕН \"ДА\"", "УТВЕРЖДЕН \"ДА\""},
                      FormulaCase{"=IF(R[-3]C=\"\",\"\",\"-\")", "=IF(C2=\"\",\"\",\"-\")", "-", "-"},
                      FormulaCase{"=IF(RC[-2]=\"\",\"\",\"Все\")", "=IF(A5=\"\",\"\",\"Все\")", "", ""},
                      FormulaCase{"='Лист 2'!B2&\"-\"", "='Лист 2'!B2&\"-\"", "он \"так\"-", "он \"так\"-"},
                      FormulaCase{"=список!C5 & \"-\"", "=список!C5&\"-\"", "Обозн-", "Обозн-"}),
    // Appended, not put before the number: GCC 12's optimiser warns falsely (-Wrestrict) about
    // a text inserted at the front of a temporary string.
    [](const auto& info) { return std::string("F").append(std::to_string(info.index)); });

TEST_F(SheetTest, ErrorAndTruthValuesKeepTheirKindsAndShowAsTheSpreadsheetDoes)
{
    // Each pair is a value stored directly and the text it must show; the kind check proves an
    // error or truth value is not turned into text.
    const std::pair<CellValue, const char*> cases[] = {
        {CellValue::FromError(QStringLiteral("#DIV/0!")), "#ДЕЛ/0!"},
        {CellValue::FromError(QStringLiteral("#N/A")), "#Н/Д"},
        {CellValue::FromError(QStringLiteral("#VALUE!")), "#ЗНАЧ!"},
        {CellValue::FromError(QStringLiteral("#REF!")), "#ССЫЛКА!"},
        {CellValue::FromError(QStringLiteral("#NAME?")), "#ИМЯ?"},
        {CellValue::FromError(QStringLiteral("#NUM!")), "#ЧИСЛО!"},
        {CellValue::FromError(QStringLiteral("#NULL!")), "#ПУСТО!"},
        {CellValue::FromBool(true), "ИСТИНА"},
        {CellValue::FromBool(false), "ЛОЖЬ"},
    };
    for (const auto& [value, shown] : cases) {
        ws->SetValue(1, 1, value, false);
        EXPECT_EQ(ws->RawValue(1, 1).kind, value.kind) << shown;
        EXPECT_EQ(T(QStringLiteral("A1")), QString::fromUtf8(shown));
        // A formula passes the value on as it is.
        ws->GetRange(QStringLiteral("B1")).set_Formula(QStringLiteral("=A1"));
        EXPECT_EQ(ws->EvaluatedValue(1, 2).kind, value.kind) << shown;
        EXPECT_EQ(T(QStringLiteral("B1")), QString::fromUtf8(shown));
    }
}

TEST_F(SheetTest, DatesFollowTheWorkbooksDateSystem)
{
    ws->GetRange(QStringLiteral("A1")).set_NumberFormat(QStringLiteral("dd.mm.yy"));
    ws->SetValue(1, 1, CellValue::FromNumber(45366), false);
    EXPECT_EQ(T(QStringLiteral("A1")), QStringLiteral("15.03.24"));
    book->set_Date1904(true); // the same serial, 1,462 days later
    EXPECT_EQ(T(QStringLiteral("A1")), QStringLiteral("16.03.28"));
    // A character escaped in the format shows as it is.
    ws->GetRange(QStringLiteral("A1")).set_NumberFormat(QStringLiteral("dd\\.mm\\.yyyy"));
    // The 1904 system is switched back off, so the escaped points in dd\.mm\.yyyy are checked
    // against the 2024 date.
    book->set_Date1904(false);
    EXPECT_EQ(T(QStringLiteral("A1")), QStringLiteral("15.03.2024"));
}

TEST_F(SheetTest, HiddenRowsAndColumnsMoveWithInsertsAndKeepTheirSize)
{
    // Before the inserts row 3 is 30 high, rows 3-4, column B and columns 10 to the last are
    // hidden. Inserting row 1 and column A shifts each by one, so rows 4-5 and column C are
    // hidden, row 4 keeps height 30, column 10 is visible again and the hidden block from 11 still
    // reaches kMaxCols.
    ws->SetRowHeights(3, 3, 30);
    ws->SetRowsHidden(3, 4, true);
    ws->SetColumnsHidden(2, 2, true);
    ws->SetColumnsHidden(10, kMaxCols, true);
    ws->GetRange(QStringLiteral("1:1")).Insert();
    ws->GetRange(QStringLiteral("A:A")).Insert();
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(ws->RowHidden(r), r == 4 || r == 5) << r;
    EXPECT_EQ(ws->RowHeight(4), 30);
    for (int c : {1, 2, 3, 10, 11, kMaxCols})
        EXPECT_EQ(ws->ColumnHidden(c), c == 3 || c >= 11) << c;
    // Unhiding rows 1 to 10 covers the shifted hidden rows, so row 4 shows again.
    ws->SetRowsHidden(1, 10, false);
    EXPECT_FALSE(ws->RowHidden(4));
}

TEST_F(SheetTest, NumbersInFormulasPrintAsTheParserReadsThem)
{
    // Numbers whose shortest form has an exponent, or needs 16 or 17 digits.
    const QString awkward[] = {QStringLiteral("0.00001001"),
                               QStringLiteral("0.30000000000000004"),
                               QStringLiteral("100000000000000000000"),
                               QStringLiteral("0.000000000000000000000000000001"),
                               QStringLiteral("123456789.12345679"),
                               QStringLiteral("0.1"),
                               QStringLiteral("9007199254740993"),
                               u'1' + QString(300, u'0'),
                               QStringLiteral("0.") + QString(320, u'0') + u'5'};
    Range cell = ws->GetRange(QStringLiteral("C5"));
    for (const QString& number : awkward) {
        const double value = number.toDouble();
        for (const QString& formula : {u'=' + number, QStringLiteral("=IF(1,%1,2)").arg(number)}) {
            cell.set_Formula(formula);
            const QString printed = cell.Formula();
            EXPECT_FALSE(printed.contains(u'e') || printed.contains(u'E')) << printed.toStdString();
            cell.set_Formula(printed); // what was printed parses again, to the same number
            EXPECT_EQ(cell.Formula(), printed);
            EXPECT_EQ(ws->EvaluatedValue(5, 3).number, value) << formula.toStdString();
        }
    }
}

TEST_F(SheetTest, FormulaR1C1ReadsBackRelativeToItsCell)
{
    // FormulaR1C1 reads the relative form back unchanged, not turned absolute or into A1 text.
    ws->GetRange(QStringLiteral("E6")).set_FormulaR1C1(QStringLiteral("=IF(R[-3]C=\"\",\"\",\"-\")"));
    EXPECT_EQ(ws->GetRange(QStringLiteral("E6")).FormulaR1C1(), QStringLiteral("=IF(R[-3]C=\"\",\"\",\"-\")"));
    // R1C1-only text: "A1" is not a reference there.
    EXPECT_EQ(ErrorNumber([&] { ws->GetRange(QStringLiteral("E7")).set_FormulaR1C1(QStringLiteral("=A1")); }),
              sheeterr::kCallFailed);
    // A formula entered into a range moves along with each cell.
    ws->GetRange(QStringLiteral("E6:F7")).set_FormulaR1C1(QStringLiteral("=R[-3]C"));
    // Entered over E6:F7, R[-3]C at F7 means row 7 - 3 = 4 in column F, hence =F4.
    EXPECT_EQ(ws->GetRange(QStringLiteral("F7")).Formula(), QStringLiteral("=F4"));
}

TEST_F(SheetTest, TextOfSeveralCells)
{
    // An empty range gives empty text, a range whose cells all hold "x" gives "x", and one mixing
    // "x" with empty cells gives "<null>", as does row 1 for the same reason; row 5 is wholly
    // empty.
    EXPECT_EQ(T(QStringLiteral("A1:C3")), QString());
    ws->GetRange(QStringLiteral("A1:B1")).set_Value(QStringLiteral("x"));
    EXPECT_EQ(T(QStringLiteral("A1:B1")), QStringLiteral("x"));
    EXPECT_EQ(T(QStringLiteral("A1:C1")), QStringLiteral("<null>"));
    EXPECT_EQ(T(QStringLiteral("1:1")), QStringLiteral("<null>"));
    EXPECT_EQ(T(QStringLiteral("5:5")), QString());
}

TEST_F(SheetTest, UsedRangeFromA1CountsValuesAndOwnFormats)
{
    // The used range starts at A1 even on an empty sheet, and a sheet-wide font or row height
    // leaves it there.
    EXPECT_EQ(ws->UsedRange().Address(), QStringLiteral("$A$1"));
    ws->Cells().Font().set_Name(QStringLiteral("ISOCPEUR")); // a sheet-wide format uses nothing
    ws->Rows().set_RowHeight(26);
    EXPECT_EQ(ws->UsedRange().Address(), QStringLiteral("$A$1"));
    ws->GetRange(QStringLiteral("C7")).set_Value(QStringLiteral("x"));
    ws->GetRange(QStringLiteral("E2")).Interior().set_ColorIndex(36);
    // A value at C7 and a fill at E2 make the range A1:E7, 7 rows by 5 columns; the last cell
    // takes C7's row and E2's column.
    EXPECT_EQ(ws->UsedRange().Rows().Count(), 7);
    EXPECT_EQ(ws->UsedRange().Columns().Count(), 5);
    EXPECT_EQ(ws->Cells().SpecialCells(xlCellTypeLastCell).Address(), QStringLiteral("$E$7"));
    ws->GetRange(QStringLiteral("C7")).ClearContents();
    // Clearing C7's contents drops row 7, while E2's own fill still counts.
    EXPECT_EQ(ws->UsedRange().Address(), QStringLiteral("$A$1:$E$2"));
}

TEST_F(SheetTest, FindIsPartialCaseBlindOnShownTextAndWraps)
{
    // B2 and A5 match "данные" case-blind as parts of longer texts, and C5 only through its shown
    // result "ДАННЫЕ"; the merge C5:D6 is reported at C5. The expected order B2, A5, C5 goes along
    // rows first.
    ws->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("Переменные данные"));
    ws->GetRange(QStringLiteral("A5")).set_Value(QStringLiteral("прочие ДАННЫЕ"));
    ws->GetRange(QStringLiteral("C5:D6")).Merge();
    ws->GetRange(QStringLiteral("C5")).set_Formula(QStringLiteral("=UPPER(\"данные\")"));
    Range all = ws->Cells();
    Range f1 = all.Find(QStringLiteral("данные"), Range(), xlValues, xlPart);
    ASSERT_FALSE(f1.IsNothing());
    EXPECT_EQ(f1.Address(), QStringLiteral("$B$2"));
    Range f2 = all.FindNext(f1);
    EXPECT_EQ(f2.Address(), QStringLiteral("$A$5"));
    Range f3 = all.FindNext(f2);
    EXPECT_EQ(f3.Address(), QStringLiteral("$C$5"));               // a merge is found at its top-left
    EXPECT_EQ(all.FindNext(f3).Address(), QStringLiteral("$B$2")); // wraps to the first again
    // A search without LookAt keeps the last one's; xlWhole matches whole texts only.
    EXPECT_TRUE(all.Find(QStringLiteral("данные"), Range(), xlValues, xlWhole).Address() == QStringLiteral("$C$5"));
    EXPECT_TRUE(all.Find(QStringLiteral("прочие")).IsNothing());
    EXPECT_EQ(all.Find(QStringLiteral("прочие"), Range(), xlValues, xlPart).Address(), QStringLiteral("$A$5"));
    EXPECT_TRUE(all.Find(QStringLiteral("нет такого")).IsNothing());
    // The first cell of the range is looked at last.
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("данные"));
    // A1 now matches too, but the search begins after the range's first cell, so B2 still comes
    // first.
    EXPECT_EQ(all.Find(QStringLiteral("данные")).Address(), QStringLiteral("$B$2"));
}

TEST_F(SheetTest, SortIsStableWithEmptyKeysLastAndUnderscoreBeforeDigits)
{
    // key column B, secondary C; column A remembers the original order.
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("2"), QStringLiteral("b")}, {QStringLiteral("_"), QStringLiteral("z")},
        {QString(), QStringLiteral("a")},           {QStringLiteral("10"), QStringLiteral("a")},
        {QStringLiteral("2"), QStringLiteral("a")}, {QStringLiteral("_"), QStringLiteral("a")},
        {QStringLiteral("ж"), QStringLiteral("a")}, {QStringLiteral("Ё"), QStringLiteral("a")},
        {QStringLiteral("Е"), QStringLiteral("a")}, {QStringLiteral("b"), QStringLiteral("a")},
        {QStringLiteral("B"), QStringLiteral("a")}};
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        ws->Cells(i + 1, 1).set_Value(i + 1);
        ws->Cells(i + 1, 2).set_NumberFormat(QStringLiteral("@"));
        ws->Cells(i + 1, 2).set_Value(rows[i].first);
        ws->Cells(i + 1, 3).set_Value(rows[i].second);
    }
    // Rows 1 to 11 across every column are sorted by column B; column A's numbers record where
    // each row started.
    ws->Rows(1).Resize(11, kMaxCols).Sort(ws->GetRange(QStringLiteral("B1")), xlAscending);
    QStringList order;
    for (int r = 1; r <= 11; ++r)
        order << ws->CellText(r, 1);
    // "_" first, then digits as text ("10" < "2"), Latin, Cyrillic with Ё after Е; "b"/"B"
    // keep their order (case ignored, stable); the empty key last.
    EXPECT_EQ(order.join(u' '), QStringLiteral("2 6 4 1 5 10 11 9 8 7 3"));
    // After the first sort rows 1-3 hold the "_" keys of original rows 2 and 6 and "10" of row 4;
    // key C puts "_" with "a" (row 6) before "_" with "z" (row 2), giving 6 2 4.
    ws->Rows(1)
        .Resize(11, kMaxCols)
        .Sort(ws->GetRange(QStringLiteral("B1")), xlAscending, ws->GetRange(QStringLiteral("C1")), xlAscending);
    order.clear();
    for (int r = 1; r <= 3; ++r)
        order << ws->CellText(r, 1);
    EXPECT_EQ(order.join(u' '), QStringLiteral("6 2 4"));
    ws->Rows(1).Resize(11, kMaxCols).Sort(ws->GetRange(QStringLiteral("B1")), xlDescending);
    EXPECT_EQ(ws->CellText(11, 1), QStringLiteral("3")); // empty still last
}

TEST_F(SheetTest, HyperlinksAndPictures)
{
    // The link's display text "список" becomes the cell's shown text, and its sub-address is kept
    // as given.
    ws->Hyperlinks().Add(ws->GetRange(QStringLiteral("B3")), QString(), QStringLiteral("список!A1"), QString(),
                         QStringLiteral("список"));
    EXPECT_EQ(T(QStringLiteral("B3")), QStringLiteral("список"));
    ASSERT_EQ(ws->Hyperlinks().Count(), 1);
    EXPECT_EQ(ws->HyperlinkList()[0].subAddress, QStringLiteral("список!A1"));
    ws->Hyperlinks().Add(ws->GetRange(QStringLiteral("B3")), QString(), QStringLiteral("'X'!A1"), QString(),
                         QStringLiteral("X"));
    EXPECT_EQ(ws->Hyperlinks().Count(), 1); // a new link replaces the cell's old one
    // A picture from a missing file fails with kCallFailed, and asking for a shape name not
    // present, "LOGO", fails with kSubscriptOutOfRange.
    EXPECT_EQ(ErrorNumber(
                  [&] { ws->Shapes().AddPicture(QStringLiteral("/nonexistent/logo.png"), false, true, 0, 0, 10, 10); }),
              sheeterr::kCallFailed);
    EXPECT_EQ(ErrorNumber([&] { ws->Shapes().Item(QStringLiteral("LOGO")); }), sheeterr::kSubscriptOutOfRange);
}

} // namespace
} // namespace zk::test
