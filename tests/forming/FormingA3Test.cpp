// The A3 lists (list of specifications, purchased-items list, list of permitted items)
// formed, saved and read back.
#include "FormingFixture.h"

namespace zk::test {
namespace {

class FormedA3 : public FormedBook {
protected:
    FormedA3() { lastColumn = 46; } // A..AT

    WorksheetPtr FormAndReloadSheet(clsAttDoc& d, const QString& name, int nFirst = 1, bool pageRevi = false,
                                    bool thinLines = false)
    {
        loaded = FormAndReload(d, name, nFirst, pageRevi, thinLines);
        return loaded->Worksheets(1);
    }
    void ExpectGolden(const QString& name) const
    {
        const QString diff = CompareGolden(name, dump);
        EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
    }
    static bool DoubleAbove(const WorksheetPtr& s, int row, int col)
    {
        return s->ReadEdge(row, col, kEdgeTop).lineStyle == xl::xlDouble;
    }
    // Every text the sheet shows, cell by cell.
    static QStringList Texts(Worksheet& s)
    {
        QStringList out;
        const Area used = s.UsedArea();
        for (int r = 1; r <= used.r2; ++r)
            for (int c = 1; c <= used.c2; ++c)
                if (const QString t = s.CellText(r, c); !t.isEmpty())
                    out << t;
        return out;
    }
    WorkbookPtr loaded;
};

TEST_F(FormedA3, PurchasedItemsListOverThreeSheetsFromSheetFive)
{
    FillPurchasedItems(60); // 23 rows on sheet 1, 28 on sheet 2, 9 on sheet 3
    clsAttDoc d = Record();
    WorksheetPtr sheet = FormAndReloadSheet(d, QStringLiteral("purchased-items-3-sheets"), 5);
    EXPECT_EQ(kalvex.StateOfDocument(&sheet), ds::VPA_FORM);
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38, 73}));
    EXPECT_EQ(sheet->PageSetupInfo().paperSize, xl::xlPaperA3);
    EXPECT_EQ(sheet->PageSetupInfo().orientation, xl::xlLandscape);
    // Sheet numbers: first sheet 5 of 7, the next sheets 6 and 7 as numbers.
    EXPECT_EQ(T(sheet, "AQ33"), u"5");
    EXPECT_EQ(T(sheet, "AS33"), u"7");
    EXPECT_EQ(sheet->GetRange("AT70").Value(), QVariant(6.0));
    EXPECT_EQ(sheet->GetRange("AT105").Value(), QVariant(7.0));
    // Groups of the grid: the header widened over the spacer columns, content merged per row.
    EXPECT_EQ(sheet->GetRange("AK1").MergeArea().Address(false, false), u"AK1:AQ1");
    EXPECT_EQ(sheet->GetRange("AP2").MergeArea().Address(false, false), u"AP2:AQ2");
    EXPECT_EQ(sheet->GetRange("AE3").MergeArea().Address(false, false), u"AE3:AJ3");
    EXPECT_EQ(T(sheet, "D3"), u"Микросхема К1533ЛА3-1");
    EXPECT_EQ(T(sheet, "AP2"), u"всего");
    // Each sheet numbers its own rows in column C.
    EXPECT_EQ(T(sheet, "C3"), u"1");
    EXPECT_EQ(T(sheet, "C25"), u"23");
    EXPECT_EQ(T(sheet, "C40"), u"1");
    EXPECT_EQ(T(sheet, "C67"), u"28");
    // Sheet 2 is rows 38-72: header copy, 28 content rows, title block, line under the frame.
    EXPECT_EQ(T(sheet, "AP39"), u"всего");
    // Fitted to the frame for print: the header's 24 and 50 points stretched alike.
    EXPECT_GT(sheet->RowHeight(38), 24);
    EXPECT_NEAR(sheet->RowHeight(39) / sheet->RowHeight(38), 50.0 / 24, 0.1);
    EXPECT_EQ(T(sheet, "AH68"), u"АБВГ.468332.001ПЭ3");
    EXPECT_EQ(T(sheet, "AH72"), u"Копировал:");
    EXPECT_EQ(T(sheet, "AN107"), u"Формат А3");
    // Editable row 26, a total, is the first content row of sheet 2; row 60 the last of sheet 3.
    EXPECT_EQ(T(sheet, "AP40"), u"3");
    EXPECT_EQ(T(sheet, "AP81"), u"2");
    // Double lines above totals that follow another "всего" value (rows 5 and 8 of sheet 1)...
    EXPECT_TRUE(DoubleAbove(sheet, 5, 42));
    EXPECT_TRUE(DoubleAbove(sheet, 8, 43));
    EXPECT_FALSE(DoubleAbove(sheet, 4, 42)); // the second use of an item is no total
    // ...but none under a header: its "всего" caption is no value.
    EXPECT_FALSE(DoubleAbove(sheet, 40, 42));
    EXPECT_TRUE(DoubleAbove(sheet, 43, 42));
    ExpectGolden(QStringLiteral("purchased-items-3-sheets"));
}

// Graph 1 of the first sheet names the document beside the product: the kind's own name,
// unless the record sets a document type.
TEST_F(FormedA3, TitleBlockNamesTheDocument)
{
    const std::vector<std::pair<int, QString>> kinds{
        {ds::VSA_EDIT, "Ведомость спецификаций"},
        {ds::VPA_EDIT, "Ведомость покупных изделий"},
        {ds::VI_EDIT, "Ведомость разрешения применения покупных изделий"},
    };
    for (const auto& [sod, name] : kinds) {
        for (const QString& type : {QString(), QStringLiteral("Ведомость покупных изделий_для ремонта")}) {
            SCOPED_TRACE((name + u'/' + type).toStdString());
            WorksheetPtr sheet = book->Add();
            kalvex.DocumentBlank(sheet, sod, 10, false);
            sheet->Cells(3, 2).set_Value(QStringLiteral("Строка"));
            clsAttDoc d = Record();
            d.set_aTdoc(type);
            face.Forming(d, sheet, {}, 1, true, true, false, false, false, false);
            EXPECT_EQ(T(sheet, "AH36"), type.isEmpty() ? name : d.aTdocDB());
        }
    }
}

TEST_F(FormedA3, OneSheetListOfSpecifications)
{
    kalvex.DocumentBlank(ws, ds::VSA_EDIT, 10, false);
    for (int i = 0; i < 12; ++i) {
        const int r = 3 + i;
        ws->Cells(r, 2).set_Value(QStringLiteral("АБВГ.468332.%1").arg(i + 1, 3, 10, QLatin1Char('0')));
        ws->Cells(r, 3).set_Value(QStringLiteral("Модуль %1").arg(i + 1));
        ws->Cells(r, 4).set_Value(QStringLiteral("АБВГ.468332.000"));
        ws->Cells(r, 5).set_Value(1);
        ws->Cells(r, 6).set_Value(i % 3 + 1);
        ws->Cells(r, 7).set_Value(i == 0 ? QStringLiteral("Примечание первой строки") : QString());
    }
    clsAttDoc d = Record();
    d.set_aLitePos(QStringLiteral("2"));
    d.set_aIzmd(QStringLiteral("12")); // a date field holding a plain number
    WorksheetPtr sheet = FormAndReloadSheet(d, QStringLiteral("list-of-specifications-1-sheet"));
    EXPECT_EQ(kalvex.StateOfDocument(&sheet), ds::VSA_FORM);
    EXPECT_TRUE(sheet->ManualBreaks().empty());
    EXPECT_EQ(T(sheet, "AQ33"), u"");
    EXPECT_EQ(T(sheet, "AS33"), u"1");
    EXPECT_EQ(sheet->GetRange("AC1").MergeArea().Address(false, false), u"AC1:AI1");
    EXPECT_EQ(T(sheet, "AC1"), u"Куда входит");
    EXPECT_EQ(T(sheet, "AI3"), u"1");
    EXPECT_EQ(T(sheet, "AK3"), u"Примечание первой строки");
    EXPECT_EQ(T(sheet, "AP33"), u"О1"); // litera in its third box
    // The date shows what the record holds, not a day of 1900.
    EXPECT_EQ(T(sheet, "AG30"), u"12");
    EXPECT_EQ(T(sheet, "AG32"), u"01.02.26");
    EXPECT_EQ(sheet->UsedArea().r2, 37);
    ExpectGolden(QStringLiteral("list-of-specifications-1-sheet"));
}

TEST_F(FormedA3, ListOfPermittedItemsWithChangeSheetAndTitlePage)
{
    kalvex.DocumentBlank(ws, ds::VI_EDIT, 10, false);
    for (int i = 0; i < 60; ++i) {
        const int r = 3 + i;
        ws->Cells(r, 2).set_Value(QStringLiteral("Разъём РС%1").arg(i + 1));
        ws->Cells(r, 3).set_Value(QStringLiteral("ГЕО.364.126 ТУ"));
        ws->Cells(r, 4).set_Value(QStringLiteral("Заказчик"));
        ws->Cells(r, 5).set_Value(QStringLiteral("№ %1 от 01.02.26").arg(i + 1));
        ws->Cells(r, 6).set_Value(QStringLiteral("АБВГ.468332.001"));
        ws->Cells(r, 7).set_Value(QStringLiteral("прим. %1").arg(i + 1));
    }
    clsAttDoc d = Record();
    d.TitYes = QStringLiteral("1");
    d.TitDepa = QStringLiteral("Отдел 5");
    d.Stamp0 = QStringLiteral("Утверждаю");
    d.TitYear = QStringLiteral("2026");
    WorksheetPtr sheet = FormAndReloadSheet(d, QStringLiteral("permitted-items-change-title"), 1, true, true);
    EXPECT_EQ(kalvex.StateOfDocument(&sheet), ds::VI_FORM);
    EXPECT_EQ(T(sheet, "AP1"), u"Приме-\nчание");
    EXPECT_EQ(T(sheet, "AP3"), u"прим. 1");
    // Title page 1, content sheets 2-4, change sheet 5.
    EXPECT_EQ(T(sheet, "AQ33"), u"2");
    EXPECT_EQ(T(sheet, "AS33"), u"5");
    EXPECT_EQ(sheet->GetRange("AT70").Value(), QVariant(3.0));
    EXPECT_EQ(T(sheet, "C108"), u"Лист регистрации изменений");
    EXPECT_EQ(sheet->GetRange("Z140").Value(), QVariant(5.0));
    EXPECT_EQ(T(sheet, "D143"), u"Отдел 5");
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38, 73, 108, 143}));
    ExpectGolden(QStringLiteral("permitted-items-change-title"));
}

TEST_F(FormedA3, ContentAfterFifteenEmptyRowsIsFormedNotLost)
{
    // Three full sheets, then 20 empty rows, then content: the gap begins the fourth sheet,
    // and the change sheet comes after it instead of over the content.
    FillPurchasedItems(79);
    for (int i = 0; i < 6; ++i)
        ws->Cells(102 + i, 2).set_Value(QStringLiteral("После пропуска %1").arg(i + 1));
    clsAttDoc d = Record();
    const QStringList before = Texts(*ws);
    WorksheetPtr sheet = FormAndReloadSheet(d, QStringLiteral("purchased-items-gap"), 1, true);
    const QStringList after = Texts(*sheet);
    for (const QString& t : before)
        EXPECT_TRUE(after.contains(t)) << t.toStdString();
    // Editable row 102 is the 21st content row of sheet 4 (worksheet rows 110-137).
    EXPECT_EQ(T(sheet, "D130"), u"После пропуска 1");
    EXPECT_EQ(T(sheet, "C130"), u"21");
    EXPECT_EQ(sheet->GetRange("D130").MergeArea().Address(false, false), u"D130:N130");
    EXPECT_EQ(T(sheet, "C143"), u"Лист регистрации изменений");
    EXPECT_EQ(T(sheet, "AS33"), u"5");
    EXPECT_EQ(sheet->ManualBreaks(), (std::vector<int>{38, 73, 108, 143}));
    ExpectGolden(QStringLiteral("purchased-items-gap"));
}

// The formed list read back holds what was saved cell for cell: the header's "№ строки"
// stands in both cells of its merged area on every sheet, the covered one too.
TEST_F(FormedA3, PurchasedItemsListReadsBackCellForCell)
{
    FillPurchasedItems(30);
    clsAttDoc d = Record();
    WorksheetPtr back = FormAndReloadSheet(d, QStringLiteral("purchased-items-read-back"));
    for (const WorksheetPtr& sheet : {ws, back})
        for (const char* covered : {"C2", "C39"}) {
            SCOPED_TRACE(covered);
            EXPECT_EQ(sheet->GetRange(QString::fromLatin1(covered)).Value(), QVariant(QStringLiteral("№ строки")));
            EXPECT_NE(sheet->GetRange(QString::fromLatin1(covered)).MergeArea().Address(false, false),
                      QString::fromLatin1(covered));
        }
    const Area made = ws->UsedArea(), read = back->UsedArea();
    EXPECT_EQ(made, read);
    QStringList differ;
    for (int r = 1; r <= std::max(made.r2, read.r2); ++r)
        for (int c = 1; c <= std::max(made.c2, read.c2); ++c) {
            const CellValue a = ws->RawValue(r, c), b = back->RawValue(r, c);
            if (a.kind != b.kind || a.number != b.number || a.text != b.text
                || ws->FormulaText(r, c) != back->FormulaText(r, c))
                differ << ColumnLetters(c) + QString::number(r) + u' ' + a.text + u'/' + b.text;
        }
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
    auto sorted = [](std::vector<Area> m) {
        std::sort(m.begin(), m.end(),
                  [](const Area& x, const Area& y) { return std::tie(x.r1, x.c1) < std::tie(y.r1, y.c1); });
        return m;
    };
    EXPECT_EQ(sorted(back->Merges()), sorted(ws->Merges()));
}

// The options of the forming call as the A3 title blocks show them.
TEST_F(FormingTest, A3TitleBlockOptions)
{
    struct Case {
        bool cust, acco, italic, fit;
        QString litePos;
    };
    const Case cases[] = {{true, true, false, false, QStringLiteral("0")},
                          {false, false, true, true, QStringLiteral("1")},
                          {true, false, false, true, QStringLiteral("2")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cust << c.acco << c.italic << c.fit << c.litePos.toStdString());
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, ds::VPA_EDIT, 10, false);
        for (int r = 3; r <= 30; ++r)
            sheet->Cells(r, 2).set_Value(QStringLiteral("Изделие %1").arg(r));
        clsAttDoc d = Record();
        d.set_aChec(QString(15, QChar(u'с'))); // fits its box at 11 and at 8 points
        d.set_aAlit(QStringLiteral("О1"));
        d.set_aLitePos(c.litePos);
        face.Forming(d, sheet, {}, 1, c.cust, c.acco, false, false, false, c.fit, false, false, c.italic);
        const int white = 0xFFFFFF;
        // Customer fields: texts white and the box without inner lines when not shown.
        EXPECT_EQ(sheet->GetRange("AI26").Font().Color(), c.cust ? 0 : white);
        EXPECT_EQ(sheet->ReadEdge(28, 34, kEdgeTop).IsNone(), !c.cust);
        EXPECT_TRUE(sheet->ReadEdge(26, 28, kEdgeLeft).IsNone()); // AB26:AG28 stands open to the left
        // Accounting fields: texts white without lines, on the first and the next sheet.
        EXPECT_EQ(sheet->GetRange("A1").Font().Color(), c.acco ? 0 : white);
        EXPECT_EQ(sheet->GetRange("A67").Font().Color(), c.acco ? 0 : white);
        EXPECT_EQ(sheet->ReadEdge(7, 1, kEdgeTop).IsNone(), !c.acco);
        EXPECT_EQ(T(sheet, "A67"), u"Инв. № подл."); // block rows 31-35 of sheet 2
        // Next-sheet title block italic as asked; a long surname fitted into AD:AF.
        EXPECT_EQ(sheet->GetRange("AH68").Font().Italic(), c.italic);
        EXPECT_EQ(sheet->GetRange("AD33").MergeArea().Address(false, false), c.fit ? u"AD33:AF33" : u"AD33:AE33");
        EXPECT_EQ(sheet->GetRange("AD33").Font().Size(), c.fit ? 8 : 11);
        // The litera in the box its position names.
        const QString box = c.litePos == u"1"   ? QStringLiteral("AO33")
                            : c.litePos == u"2" ? QStringLiteral("AP33")
                                                : QStringLiteral("AN33");
        EXPECT_EQ(T(sheet, box), u"О1");
        EXPECT_EQ(sheet->GetRange(box).VerticalAlignment(), xl::xlBottom);
    }
}

TEST_F(FormingTest, A3VariableDataSectionBeginsANewSheet)
{
    FillPurchasedItems(9);
    ws->Cells(13, 2).set_Value(QStringLiteral("Переменные данные для исполнений"));
    ws->Cells(14, 2).set_Value(QStringLiteral("Конденсатор К10-17"));
    clsAttDoc d = Record();
    face.Forming(d, ws, {}, 1, true, true, false, false, false, false, false, true);
    EXPECT_EQ(kalvex.StateOfDocument(&ws), ds::VPA_FORM);
    // The section begins the second sheet (worksheet rows 38-72, content from row 40),
    // its heading under the empty line the move keeps above it, as on A4 sheets.
    EXPECT_EQ(T(ws, "D40"), u"");
    EXPECT_EQ(T(ws, "D41"), u"Переменные данные для исполнений");
    EXPECT_EQ(T(ws, "D42"), u"Конденсатор К10-17");
    EXPECT_EQ(T(ws, "C42"), u"3");
    EXPECT_EQ(T(ws, "AS33"), u"2");
}

// A date field holding a plain number shows that number, not a day of 1900, wherever a
// title block or the change sheet shows a date; a date text shows as written.
TEST_F(FormingTest, DateFieldsShowTheTextTheRecordHolds)
{
    struct Case {
        const char* kind;
        bool a3;
        const char *change, *signature, *nextChange;
    };
    const Case cases[] = {{"list of elements", false, "K30", "K32", "K69"},
                          {"purchased-items list", true, "AG30", "AG32", "AG69"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WorksheetPtr sheet = book->Add();
        kalvex.DocumentBlank(sheet, c.a3 ? ds::VPA_EDIT : ds::PE_EDIT, 10, false);
        for (int r = 3; r <= 40; ++r)
            sheet->Cells(r, 2).set_Value(QStringLiteral("Строка %1").arg(r));
        clsAttDoc d = Record();
        d.set_aIzmd(QStringLiteral("12"));
        d.set_aDesd(QStringLiteral("2026"));
        face.Forming(d, sheet, {}, 1, true, true, false, false, false, false);
        EXPECT_EQ(T(sheet, c.change), u"12");
        EXPECT_EQ(T(sheet, c.signature), u"2026");
        EXPECT_EQ(T(sheet, c.nextChange), u"12");
        EXPECT_EQ(sheet->GetRange(c.change).NumberFormat(), u"dd.mm.yy");
    }
}

} // namespace
} // namespace zk::test
