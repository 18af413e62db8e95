// The group specification formed onto A4 landscape sheets, and formed sheets rolled back
// to their editable tables.
#include "FormingFixture.h"
#include "SheetDump.h"

#include "platform/spreadsheet/Workbook.h"
#include "workbook/SpisColumns.h"

#include <gtest/gtest.h>

#include <set>

namespace zk::test {
namespace {

class GroupSpec : public FormingTest {
public:
    using FormingTest::FillListOfElements;
    using FormingTest::FillPurchasedItems;

    // A fresh sheet in the workbook becomes the sheet under test.
    void NewSheet() { ws = book->Add(); }

    // An editable group specification with n content rows and the given number of variants;
    // variant k shows "-" (the base) or k - 1 in two digits.
    void FillGroupSpec(int n, int variants)
    {
        kalvex.DocumentBlank(ws, ds::SPB_EDIT, variants, false);
        kalvex.ColumnsWidthAndHead_SPB(true, variants); // headed for editing, as the builder heads it
        for (int k = 1; k <= variants; ++k) {
            const int col = k <= 10 ? 5 + k : 6 + k;
            ws->Cells(2, col).set_Value(k == 1 ? QStringLiteral("-")
                                               : QStringLiteral("%1").arg(k - 1, 2, 10, QChar(u'0')));
            ws->Cells(3, col).set_Value(QStringLiteral("О1"));
            ws->Cells(4, col).set_Value(QStringLiteral("К%1").arg(k));
        }
        for (int i = 0; i < n; ++i) {
            const int r = 5 + i;
            ws->Rows(r).set_RowHeight(26);
            ws->Cells(r, 4).set_Value(QStringLiteral("АБВГ.758%1").arg(i + 100));
            ws->Cells(r, 5).set_Value(QStringLiteral("Плата %1").arg(i + 1));
            for (int k = 1; k <= variants; ++k)
                ws->Cells(r, k <= 10 ? 5 + k : 6 + k).set_Value((i + k) % 3 + 1);
            if (i % 5 == 0)
                ws->Cells(r, 16).set_Value(QStringLiteral("Прим. %1").arg(i));
        }
    }

    // An editable specification with n content rows and a note section.
    void FillSpecification(int n)
    {
        kalvex.DocumentBlank(ws, ds::SPA_EDIT, 10, false);
        for (int i = 0; i < n; ++i) {
            const int r = 2 + i;
            ws->Rows(r).set_RowHeight(26);
            ws->Cells(r, 3).set_Value(i + 1);
            ws->Cells(r, 4).set_Value(QStringLiteral("АБВГ.758%1").arg(100 + i));
            ws->Cells(r, 5).set_Value(QStringLiteral("Плата %1").arg(i + 1));
            ws->Cells(r, 6).set_Value(1);
        }
    }

    // An editable A3 list (list of specifications or of permitted items) of n content rows,
    // every column of the table filled.
    void FillA3(int sod, int n)
    {
        kalvex.DocumentBlank(ws, sod, 10, false);
        for (int i = 0; i < n; ++i) {
            const int r = 3 + i;
            ws->Rows(r).set_RowHeight(26);
            ws->Cells(r, 2).set_Value(QStringLiteral("АБВГ.468332.%1").arg(i + 1, 3, 10, QLatin1Char('0')));
            ws->Cells(r, 3).set_Value(QStringLiteral("Изделие %1").arg(i + 1));
            ws->Cells(r, 4).set_Value(QStringLiteral("АБВГ.468332.000"));
            ws->Cells(r, 5).set_Value(QStringLiteral("Заказчик"));
            ws->Cells(r, 6).set_Value(i % 3 + 1);
            ws->Cells(r, 7).set_Value(QStringLiteral("прим. %1").arg(i + 1));
        }
    }

    static clsAttDoc GroupRecord()
    {
        clsAttDoc d = Record();
        d.set_aOboz(QStringLiteral("АБВГ.468332.001"));
        d.set_aNaim(QStringLiteral("Модуль питания"));
        return d;
    }

    void Form(bool bPageRevi, int first = 1, bool bPageSpliterUpdate = false)
    {
        clsAttDoc d = GroupRecord();
        face.Forming(d, ws, QStringLiteral("Код"), first, true, true, true, bPageRevi, true, true, bPageSpliterUpdate);
    }

    // An editable group specification of n content rows, one-row records but for the one
    // whose name goes on in row `goesOn`. Each one-row record has a note: without one, a
    // record at a page end may go on below it and is kept whole with the next row.
    void FillWithTwoRowRecord(int n, int variants, int goesOn)
    {
        FillGroupSpec(n, variants);
        for (int r = 5; r < 5 + n; ++r)
            ws->Cells(r, 16).set_Value(QStringLiteral("Прим. %1").arg(r));
        ws->Cells(goesOn, 4).ClearContents();
        ws->GetRange(ws->Cells(goesOn, 6), ws->Cells(goesOn, ws->UsedArea().c2)).ClearContents();
    }

    // A fresh workbook's first sheet becomes the sheet under test.
    void NewBook()
    {
        book = app.WorkbooksAdd();
        ws = book->Worksheets(1);
    }

    // Forms the sheet for printing with its records kept whole, saves the workbook and reads
    // it back.
    WorkbookPtr FormKeepingRecordsAndReload(const QString& name)
    {
        Form(false, 1, true);
        const QString path = ArtifactsDir() + u'/' + name + QStringLiteral(".xlsx");
        XlsxWriter::Save(*book, path);
        return XlsxReader::Load(path);
    }
};

TEST_F(GroupSpec, TitleBlockTextsPrintAsLines)
{
    FillGroupSpec(3, 2);
    clsAttDoc d = RecordWithLines();
    face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, true, false, true, true, false);
    EXPECT_EQ(TextsHolding(*ws, QStringLiteral("питанием")),
              QStringList{QStringLiteral("Модуль управления\nпитанием")});
    EXPECT_EQ(TextsHolding(*ws, QStringLiteral("Радиоприбор")),
              QStringList{QStringLiteral("АО «НПП Радиоприбор»\nг. Москва\nул. Шаболовка, 37 корпус 2")});
}

TEST_F(GroupSpec, SheetsNumbersChangeSheetAndPrintSetUp)
{
    struct Case {
        const char* golden;
        int rows;
        bool revi;
        int pages;             // sheets of the table
        const char* countCell; // where the sheet count lands
        const char* count;
        const char* printArea;
        const char* printAreaShown;
        std::vector<int> breaks;
    };
    const Case cases[] = {
        {"group-spec-1", 8, true, 1, "AD23", "1", "$A:$AE", "$A:$AE", {}},
        {"group-spec-2", 20, true, 2, "AD23", "2", "$A:$AE", "$A:$AE", {28}},
        {"group-spec-3", 40, false, 3, "AD23", "3", "$A:$AE", "$A:$AE", {28, 54}},
        {"group-spec-3-change-sheet", 40, true, 3, "AE23", "4", "$A:$AF", "$A:$AF", {28, 54, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        FillGroupSpec(c.rows, 10);
        Form(c.revi);
        EXPECT_EQ(kalvex.StateOfDocument(&ws), int(ds::SPB_FORM));
        const int shift = QString::fromLatin1(c.printArea) == u"$A:$AF" ? 1 : 0;
        const auto col = [shift](const char* a) {
            // the address of a first-sheet cell after the change sheet's column insert
            QString s = QString::fromLatin1(a);
            if (!shift)
                return s;
            int i = 0;
            while (s[i].isLetter())
                ++i;
            int n = 0;
            for (QChar ch : s.left(i))
                n = n * 26 + ch.unicode() - 'A' + 1;
            ++n;
            QString letters;
            for (; n > 0; n = (n - 1) / 26)
                letters.prepend(QChar(u'A' + (n - 1) % 26));
            return letters + s.mid(i);
        };
        EXPECT_EQ(T(ws, QString::fromLatin1(c.countCell)), QString::fromLatin1(c.count));
        EXPECT_EQ(T(ws, col("AB23")), c.pages > 1 ? QStringLiteral("1") : QString());
        EXPECT_EQ(T(ws, col("P27")), QStringLiteral("Копировал:"));
        EXPECT_EQ(T(ws, col("P19")), QStringLiteral("АБВГ.468332.001"));
        EXPECT_EQ(T(ws, col("A1")), QStringLiteral("Инв. № подл."));
        EXPECT_EQ(T(ws, col("A2")), QStringLiteral("1234"));
        EXPECT_EQ(T(ws, col("W2")), QStringLiteral("АБВГ.468332.001"));
        EXPECT_EQ(T(ws, col("F5")), QStringLiteral("АБВГ.758100"));
        for (int n = 2; n <= c.pages; ++n) {
            const int top = 26 * (n - 1) + 1;
            EXPECT_EQ(T(ws, col("AE1").replace(u'1', QString::number(top + 24))), QString::number(n)) << n;
            EXPECT_EQ(T(ws, col("A1").replace(u'1', QString::number(top + 1))), QStringLiteral("Инв. № подл.")) << n;
            EXPECT_EQ(T(ws, col("F1").replace(u'1', QString::number(top + 5))),
                      QStringLiteral("АБВГ.758%1").arg(100 + 8 + 17 * (n - 2)));
        }
        EXPECT_EQ(ws->PageSetup().PrintArea(), QString::fromLatin1(c.printAreaShown));
        EXPECT_EQ(ws->ManualBreaks(), c.breaks);
        if (c.revi && c.pages > 2) {
            EXPECT_EQ(T(ws, QStringLiteral("AF82")), QStringLiteral("Лист регистрации изменений"));
        }
        const QString diff = CompareGolden(QString::fromLatin1(c.golden), DumpSheet(*book, *ws));
        EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
        NewSheet();
    }
}

TEST_F(GroupSpec, VariantBlocksBeginTheirOwnSheetsAndAreListedOnTheFirst)
{
    // 25 variants: block 0 holds variants 11-20 ("10".."19"), block 1 variants 21-25.
    FillGroupSpec(10, 25);
    Form(false, 5);
    // Table of 10 rows: first sheet 8 rows, sheet 2 the last two; block 0 from sheet 3 on
    // (editable row 30), block 1 from sheet 4 on.
    EXPECT_EQ(T(ws, QStringLiteral("A13")),
              QStringLiteral("Исполнения 10...19 - см. лист 7\n              20...24 - см. лист 8"));
    const int sheet3 = 26 * 2 + 1;
    EXPECT_EQ(T(ws, QStringLiteral("O%1").arg(sheet3 + 4)), QStringLiteral("10"));
    EXPECT_EQ(T(ws, QStringLiteral("AA%1").arg(sheet3 + 4)), QStringLiteral("19"));
    EXPECT_EQ(T(ws, QStringLiteral("F%1").arg(sheet3 + 5)), QString()); // the block number is cleared
    EXPECT_EQ(T(ws, QStringLiteral("I%1").arg(sheet3 + 5)), QStringLiteral("Плата 1"));
    const int sheet4 = 26 * 3 + 1;
    EXPECT_EQ(T(ws, QStringLiteral("O%1").arg(sheet4 + 4)), QStringLiteral("20"));
    EXPECT_EQ(T(ws, QStringLiteral("T%1").arg(sheet4 + 4)), QStringLiteral("24"));
    EXPECT_EQ(T(ws, QStringLiteral("U%1").arg(sheet4 + 4)), QString());
    // The second sheet repeats the first sheet's header.
    EXPECT_EQ(T(ws, QStringLiteral("P%1").arg(26 + 1 + 4)), QStringLiteral("01"));
    EXPECT_EQ(T(ws, QStringLiteral("AE%1").arg(sheet4 + 24)), QStringLiteral("8"));
}

TEST_F(GroupSpec, TitleBlockFromTheRecord)
{
    WorksheetPtr spis = book->Add();
    spis->set_Name(QStringLiteral("список"));
    struct Case {
        const char* what;
        QString oboz, base, litePos, date, perv, proj;
        QString headFormula, head; // T3 of the header
        const char* literaCell;
        QString dateShown, firstUse;
    };
    const QString link = SpisLinkText(3, 2), perv = SpisLinkText(3, 7), proj = SpisLinkText(3, 8).mid(1);
    const Case cases[] = {
        // A plain designation: the header shows the base of the group, or keeps its own text.
        // The first-use text loses the blanks around it.
        {"plain",
         QStringLiteral("АБВГ.1"),
         {},
         QStringLiteral("0"),
         QStringLiteral("01.02.26"),
         QStringLiteral("  П"),
         QStringLiteral("Пр "),
         {},
         QStringLiteral("Лист%1-"),
         "Y23",
         QStringLiteral("01.02.26"),
         QStringLiteral("П     Пр")},
        // The record has no base designation of its own (empty): the sheet's header text stays.
        // A bare number as a date stays that number, not a day of 1900.
        {"number date",
         QStringLiteral("АБВГ.1"),
         {},
         QStringLiteral("1"),
         QStringLiteral("5"),
         {},
         QStringLiteral("Пр"),
         {},
         QStringLiteral("Лист%1-"),
         "Z23",
         QStringLiteral("5"),
         QStringLiteral("Пр")},
        // A register-linked designation: the header follows the register, a minus after it.
        {"linked",
         link,
         {},
         QStringLiteral("2"),
         {},
         perv,
         proj,
         link.mid(0) + QStringLiteral(" & \"-\""),
         {},
         "AA23",
         {},
         QStringLiteral("     ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws = book->Add();
        FillGroupSpec(8, 10);
        clsAttDoc d = GroupRecord();
        d.set_aOboz(c.oboz);
        d.set_aLitePos(c.litePos);
        d.set_aDesd(c.date);
        d.set_aPerv(c.perv);
        d.set_aProj(c.proj);
        face.Forming(d, ws, QStringLiteral("Код"), 1, true, true, false, false, false, false);
        if (!c.headFormula.isEmpty())
            EXPECT_FALSE(ws->FormulaText(3, 20).isEmpty());
        else
            EXPECT_EQ(T(ws, QStringLiteral("T3")), ws->Name() + u'-');
        EXPECT_EQ(T(ws, QString::fromLatin1(c.literaCell)), QStringLiteral("О1"));
        EXPECT_EQ(T(ws, QStringLiteral("O22")), c.dateShown);
        EXPECT_EQ(T(ws, QStringLiteral("W2")), c.firstUse);
        EXPECT_EQ(T(ws, QStringLiteral("N16")), QStringLiteral("Код"));
        EXPECT_EQ(T(ws, QStringLiteral("J22")), QStringLiteral("Разраб."));
        EXPECT_EQ(T(ws, QStringLiteral("L22")), QStringLiteral("Иванов"));
    }
}

TEST_F(GroupSpec, KeptRecordsLeaveEveryVariantBlockOnItsOwnSheet)
{
    // Records of two rows (a name continued in the next row) that a page end would split:
    // keeping them whole moves rows down; every block copy must still start a sheet.
    FillGroupSpec(30, 25);
    for (int r = 6; r <= 34; r += 2)
        ws->GetRange(QStringLiteral("D%1").arg(r)).ClearContents(),
            ws->GetRange(QStringLiteral("F%1:P%1").arg(r)).ClearContents();
    Form(false, 1, true);
    const QString text = T(ws, QStringLiteral("A13"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Исполнения 10...19 - см. лист "))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("20...24 - см. лист "))) << text.toStdString();
}

// The sheet of a formed sheet's row: one more than the manual breaks above it.
int SheetOf(const Worksheet& sheet, int row)
{
    const std::vector<int>& breaks = sheet.ManualBreaks();
    return 1 + int(std::count_if(breaks.begin(), breaks.end(), [row](int b) { return b <= row; }));
}

// The rows of the sheet that show exactly `text`, top to bottom.
std::vector<int> RowsShowing(Worksheet& sheet, const QString& text)
{
    std::vector<int> rows;
    sheet.ForEachStoredCell(sheet.UsedArea(), [&](int r, int c, const Cell&) {
        if (sheet.CellText(r, c) == text)
            rows.push_back(r);
    });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

TEST_F(GroupSpec, KeptRecordsLeaveNoEmptySheetBeforeAVariantBlock)
{
    // Tables of one-row records and one two-row record; keeping that record whole moves rows.
    // A block copy begins the sheet after the last one that the rows above it take, and the
    // first sheet names that sheet.
    const struct {
        const char* name;
        int rows;   // content rows, from row 5
        int goesOn; // the second row of the two-row record
        int variants;
        const char* reference; // the first sheet's reference to the blocks
        std::vector<int> blockSheets;
        int breaks;
    } cases[] = {
        {"a record across the first page end", 11, 13, 11, "Исполнения 10 - см. лист 3", {3}, 2},
        {"a record across no page end", 11, 9, 11, "Исполнения 10 - см. лист 3", {3}, 2},
        {"a table filling its second page", 25, 20, 11, "Исполнения 10 - см. лист 3, 4", {3}, 3},
        {"a record taking the table onto a third page", 25, 13, 11, "Исполнения 10 - см. лист 4, 5", {4}, 4},
        {"a record across the second page end", 27, 30, 11, "Исполнения 10 - см. лист 4, 5", {4}, 4},
        {"two blocks below a record across the first page end",
         11,
         13,
         25,
         "Исполнения 10...19 - см. лист 3\n              20...24 - см. лист 4",
         {3, 4},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewBook();
        FillWithTwoRowRecord(c.rows, c.variants, c.goesOn);
        WorkbookPtr loaded = FormKeepingRecordsAndReload(QStringLiteral("group-spec-kept-records"));
        Worksheet& read = *loaded->Worksheets(1);
        EXPECT_EQ(read.CellText(13, 1), QString::fromUtf8(c.reference));
        EXPECT_EQ(int(read.ManualBreaks().size()), c.breaks);
        // The table and each copy begin with the first record.
        const std::vector<int> starts = RowsShowing(read, QStringLiteral("Плата 1"));
        ASSERT_EQ(starts.size(), c.blockSheets.size() + 1);
        for (size_t b = 0; b < c.blockSheets.size(); ++b)
            EXPECT_EQ(SheetOf(read, starts[b + 1]), c.blockSheets[b]) << "block " << b;
        // Every sheet shows records.
        std::set<int> sheets;
        read.ForEachStoredCell(read.UsedArea(), [&](int r, int col, const Cell&) {
            if (read.CellText(r, col).startsWith(QStringLiteral("Плата ")))
                sheets.insert(SheetOf(read, r));
        });
        for (int k = 1; k <= c.breaks + 1; ++k)
            EXPECT_TRUE(sheets.count(k)) << "sheet " << k << " shows no record";
    }
}

// Wherever the page ends fall: the two-row record moved over every row of a table that
// takes one to three sheets, with one block copy and with two. Every sheet shows records,
// each copy begins the sheet right after the last one its table takes, the first sheet
// names that sheet, and the two-row record is never cut by a page end.
TEST_F(GroupSpec, BlockCopiesFollowTheirTableWhereverAKeptRecordFalls)
{
    for (const int rows : {11, 30, 40})
        for (const int variants : {11, 25})
            for (int goesOn = 6; goesOn < 5 + rows; ++goesOn) {
                SCOPED_TRACE(QStringLiteral("%1 rows, %2 variants, record ending in row %3")
                                 .arg(rows)
                                 .arg(variants)
                                 .arg(goesOn)
                                 .toStdString());
                NewBook();
                FillWithTwoRowRecord(rows, variants, goesOn);
                WorkbookPtr loaded = FormKeepingRecordsAndReload(QStringLiteral("group-spec-kept-records-sweep"));
                Worksheet& read = *loaded->Worksheets(1);
                const std::vector<int> starts = RowsShowing(read, QStringLiteral("Плата 1"));
                ASSERT_EQ(starts.size(), variants > 20 ? 3u : 2u);
                std::set<int> sheets;
                int lastOfTable = 0;
                read.ForEachStoredCell(read.UsedArea(), [&](int r, int col, const Cell&) {
                    if (!read.CellText(r, col).startsWith(QStringLiteral("Плата ")))
                        return;
                    sheets.insert(SheetOf(read, r));
                    if (r < starts[1])
                        lastOfTable = std::max(lastOfTable, r);
                });
                const int pages = int(read.ManualBreaks().size()) + 1;
                for (int k = 1; k <= pages; ++k)
                    EXPECT_TRUE(sheets.count(k)) << "sheet " << k << " shows no record";
                EXPECT_EQ(SheetOf(read, starts[1]), SheetOf(read, lastOfTable) + 1);
                const QString reference = read.CellText(13, 1);
                for (size_t b = 1; b < starts.size(); ++b)
                    EXPECT_TRUE(reference.contains(QStringLiteral("см. лист %1").arg(SheetOf(read, starts[b]))))
                        << reference.toStdString();
                // The record: its name's first row and the row it goes on in.
                const std::vector<int> record = RowsShowing(read, QStringLiteral("Плата %1").arg(goesOn - 5));
                ASSERT_EQ(record.size(), starts.size());
                for (const int row : record)
                    EXPECT_EQ(SheetOf(read, row), SheetOf(read, row + 1)) << "row " << row;
            }
}

TEST_F(GroupSpec, KeptRecordsBeginTheirSheetsInTheUsualColourWithoutPageEndLines)
{
    // The sheet as its user left it: page ends marked, designations in a colour of their own.
    // The record kept whole across the first page end begins the next sheet, its designation
    // in the usual colour; one inside a page keeps its colour, in the table and in the block
    // copy below it alike; no page-end line reaches the formed sheets.
    NewBook();
    FillWithTwoRowRecord(11, 11, 13);
    for (int r : {8, 12})
        ws->Cells(r, 4).Font().set_ColorIndex(3);
    bool guard = false;
    face.PageSpliterUpdate(ws, nullptr, guard);
    WorkbookPtr loaded = FormKeepingRecordsAndReload(QStringLiteral("group-spec-page-ends"));
    Worksheet& read = *loaded->Worksheets(1);
    const auto colours = [&read](const QString& designation) {
        std::vector<int> out;
        for (int r : RowsShowing(read, designation))
            out.push_back(read.Cells(r, 6).Font().ColorIndex().value_or(0));
        return out;
    };
    // The table's first sheet ends above the record, its copy holds it inside a sheet.
    EXPECT_EQ(colours(QStringLiteral("АБВГ.758107")), (std::vector<int>{xl::xlColorIndexAutomatic, 3}));
    EXPECT_EQ(colours(QStringLiteral("АБВГ.758103")), (std::vector<int>{3, 3}));
    // The marks ran across whole rows: the grid's lines cover them only up to its last column.
    QStringList dashed;
    for (int r = 1; r <= read.LastUsedRow(); ++r)
        for (int c = 1; c <= 40; ++c)
            if (read.ReadEdge(r, c, kEdgeBottom).lineStyle == xl::xlDashDot)
                dashed << QStringLiteral("R%1C%2").arg(r).arg(c);
    EXPECT_TRUE(dashed.isEmpty()) << dashed.join(u' ').toStdString();
}

TEST(GroupSpecTexts, VariantListsAndSheetReferences)
{
    const struct {
        QStringList numbers;
        const char* list;
    } lists[] = {
        {{"11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}, "11...20"},
        {{"11", "12"}, "11, 12"},
        {{"11", "12", "13", "15"}, "11...13, 15"},
        {{"11", "12", "15", "16", "17"}, "11, 12, 15...17"},
        {{"21"}, "21"},
        {{}, ""},
    };
    for (const auto& l : lists)
        EXPECT_EQ(clsKalvexForming::SpbVariantList(l.numbers), QString::fromUtf8(l.list));

    ScriptedPrompter prompter;
    clsKalvexForming kalvex(prompter);
    const struct {
        int k, tfpn, first;
        const char* text;
    } refs[] = {{3, 3, 1, " - см. лист 3"},
                {4, 3, 1, " - см. лист 3, 4"},
                {6, 3, 1, " - см. лист 3...6"},
                {2, 2, 5, " - см. лист 6"},
                {2, 3, 1, " - см. лист 3"}};
    for (const auto& r : refs) {
        QString s;
        kalvex.FormingSPB_AddPageNumber(s, r.k, r.tfpn, r.first);
        EXPECT_EQ(s, QString::fromUtf8(r.text));
    }
}

// What an editable table is made of: the texts of its used area, its column widths, the
// heights of its rows and its merges.
QString EditableTable(Worksheet& sheet)
{
    QString out;
    const Area used = sheet.UsedArea();
    out += QStringLiteral("used %1x%2\n").arg(used.r2).arg(used.c2);
    for (int c = 1; c <= used.c2; ++c)
        out += QStringLiteral("w%1=%2 ").arg(c).arg(sheet.ColumnWidth(c));
    out += u'\n';
    for (int r = 1; r <= used.r2; ++r) {
        out += QStringLiteral("%1 h=%2:").arg(r).arg(sheet.RowHeight(r));
        for (int c = 1; c <= used.c2; ++c)
            out += u'|' + sheet.CellText(r, c);
        out += u'\n';
    }
    std::vector<Area> merges = sheet.Merges();
    std::sort(merges.begin(), merges.end(),
              [](const Area& a, const Area& b) { return std::tie(a.r1, a.c1) < std::tie(b.r1, b.c1); });
    for (const Area& m : merges)
        out += QStringLiteral("merge %1,%2:%3,%4\n").arg(m.r1).arg(m.c1).arg(m.r2).arg(m.c2);
    return out;
}

TEST_F(GroupSpec, FormedSheetsRollBackToTheirEditableTables)
{
    // One row per kind: adding a kind is one line.
    const struct {
        const char* name;
        std::function<void(GroupSpec&)> fill;
        int formed;
    } kinds[] = {
        {"list of elements", [](GroupSpec& t) { t.FillListOfElements(60); }, ds::PE_FORM},
        {"specification", [](GroupSpec& t) { t.FillSpecification(40); }, ds::SPA_FORM},
        {"group specification, 1 sheet", [](GroupSpec& t) { t.FillGroupSpec(8, 10); }, ds::SPB_FORM},
        {"group specification, 3 sheets", [](GroupSpec& t) { t.FillGroupSpec(40, 10); }, ds::SPB_FORM},
        {"list of specifications", [](GroupSpec& t) { t.FillA3(ds::VSA_EDIT, 60); }, ds::VSA_FORM},
        {"purchased-items list", [](GroupSpec& t) { t.FillPurchasedItems(60); }, ds::VPA_FORM},
        {"list of permitted items", [](GroupSpec& t) { t.FillA3(ds::VI_EDIT, 60); }, ds::VI_FORM},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.fill(*this);
        const QString before = EditableTable(*ws);
        for (bool revi : {false, true}) {
            SCOPED_TRACE(revi);
            const auto copy = ws->TakeSnapshot();
            Form(revi);
            ASSERT_EQ(kalvex.StateOfDocument(&ws), kind.formed);
            face.Rollback(ws);
            EXPECT_EQ(EditableTable(*ws), before);
            ws->RestoreSnapshot(*copy);
        }
        NewSheet();
    }
}

TEST_F(GroupSpec, ChangeSheetAndTitlePageLeaveNoRowBehind)
{
    // Their rows of table height are no table rows: none stays under the rolled-back table.
    // The title page is found without an approval-sheet designation and without a change
    // sheet before it too.
    const struct {
        const char* name;
        std::function<void(GroupSpec&)> fill;
        int edit;
    } kinds[] = {
        {"list of elements", [](GroupSpec& t) { t.FillListOfElements(60); }, ds::PE_EDIT},
        {"purchased-items list", [](GroupSpec& t) { t.FillPurchasedItems(60); }, ds::VPA_EDIT},
    };
    for (const auto& kind : kinds) {
        for (bool revi : {true, false}) {
            SCOPED_TRACE(std::string(kind.name) + (revi ? " with change sheet" : " title page only"));
            kind.fill(*this);
            const QString before = EditableTable(*ws);
            clsAttDoc d = GroupRecord();
            d.TitYes = QStringLiteral("1");
            d.Stamp0 = QStringLiteral("Утверждаю");
            d.TitYear = QStringLiteral("2026");
            face.Forming(d, ws, {}, 1, true, true, true, revi, false, false);
            ASSERT_FALSE(ws->Cells().Find(QStringLiteral("УТВЕРЖДАЮ"), {}, xl::xlValues, xl::xlWhole).IsNothing());
            EXPECT_EQ(ws->Cells()
                          .Find(QStringLiteral("Лист регистрации изменений"), {}, xl::xlValues, xl::xlWhole)
                          .IsNothing(),
                      !revi);
            face.Rollback(ws);
            EXPECT_EQ(EditableTable(*ws), before);
            EXPECT_EQ(kalvex.StateOfDocument(&ws), kind.edit);
            NewSheet();
        }
    }
}

TEST_F(GroupSpec, RowsTypedBelowTheFormedSheetsStay)
{
    // Below the change sheet: one row of table height, one of the sheet's default height.
    FillListOfElements(60);
    const int tableEnd = ws->UsedArea().r2;
    clsAttDoc d = GroupRecord();
    face.Forming(d, ws, {}, 1, true, true, true, true, false, false);
    ASSERT_FALSE(
        ws->Cells().Find(QStringLiteral("Лист регистрации изменений"), {}, xl::xlValues, xl::xlWhole).IsNothing());
    const int typed = ws->UsedArea().r2 + 2;
    // Typed where the formed sheet has its designator and name columns.
    ws->Cells(typed, 3).set_Value(QStringLiteral("C1"));
    ws->Cells(typed, 7).set_Value(QStringLiteral("Конденсатор дописанный"));
    ws->Rows(typed).set_RowHeight(26);
    ws->Cells(typed + 1, 7).set_Value(QStringLiteral("Строка пользователя"));
    face.Rollback(ws);
    // Under the table, after the empty table-height rows of its last sheet.
    const Range found = ws->Cells().Find(QStringLiteral("C1"), {}, xl::xlValues, xl::xlWhole);
    ASSERT_FALSE(found.IsNothing());
    const int row = found.Row();
    EXPECT_GT(row, tableEnd);
    EXPECT_EQ(found.Column(), 1);
    EXPECT_EQ(ws->CellText(row, 2), QStringLiteral("Конденсатор дописанный"));
    EXPECT_EQ(ws->CellText(row + 1, 2), QStringLiteral("Строка пользователя"));
    EXPECT_EQ(ws->UsedArea().r2, row + 1);
    EXPECT_EQ(kalvex.StateOfDocument(&ws), ds::PE_EDIT);
}

TEST_F(GroupSpec, MoreThanTenVariantsRollBackIntoOneTable)
{
    // 25 variants: variants 11-20 and 21-25 are formed as two copies of the table, each on
    // sheets of their own; with and without the change sheet's column in front.
    for (bool revi : {false, true}) {
        SCOPED_TRACE(revi);
        NewSheet();
        FillGroupSpec(20, 25);
        Form(revi);
        const QString formed = DumpSheet(*book, *ws, 60);
        face.Rollback(ws);
        EXPECT_EQ(kalvex.StateOfDocument(&ws), ds::SPB_EDIT);
        EXPECT_EQ(ws->UsedArea().r2, 24);
        for (int k = 11; k <= 25; ++k) {
            SCOPED_TRACE(k);
            const int col = 6 + k;
            EXPECT_EQ(ws->CellText(2, col), QStringLiteral("%1").arg(k - 1, 2, 10, QChar(u'0')));
            EXPECT_EQ(ws->CellText(4, col), QStringLiteral("К%1").arg(k));
            // A block copy's first row carries the block's numbers, so forming keeps the
            // first content row's further quantities in no cell; every other row has them.
            for (int r = 6; r <= 24; ++r)
                EXPECT_EQ(ws->CellText(r, col), QString::number((r - 5 + k) % 3 + 1)) << r;
        }
        Form(revi);
        EXPECT_EQ(DumpSheet(*book, *ws, 60), formed);
    }
}

TEST_F(GroupSpec, RollbackKeepsTableRowsWhateverTheirHeight)
{
    FillGroupSpec(40, 10);
    ws->Rows(7).set_RowHeight(26.25);
    ws->Rows(30).set_RowHeight(40); // a content row the user made taller
    // Note rows at the end: a note's text runs on over the name column, a row with a name of
    // its own keeps it.
    ws->Cells(42, 4).set_Value(QStringLiteral("Примечания"));
    ws->Cells(42, 5).ClearContents();
    ws->Cells(43, 4).set_Value(QStringLiteral("1. Текст примечания"));
    ws->Cells(43, 5).ClearContents();
    Form(true);
    face.Rollback(ws);
    EXPECT_TRUE(ws->MergeAt(43, 4).has_value());
    EXPECT_FALSE(ws->MergeAt(44, 4).has_value());
    EXPECT_EQ(ws->CellText(44, 5), QStringLiteral("Плата 40"));
    EXPECT_DOUBLE_EQ(ws->RowHeight(7), 26.25);
    EXPECT_EQ(ws->CellText(30, 4), QStringLiteral("АБВГ.758125"));
    EXPECT_DOUBLE_EQ(ws->RowHeight(30), 40);
    EXPECT_EQ(ws->CellText(44, 4), QStringLiteral("АБВГ.758139"));
    EXPECT_EQ(ws->UsedArea().r2, 44);
}

TEST_F(GroupSpec, RollbackLeavesAnEditableSheetAlone)
{
    FillGroupSpec(20, 10);
    ws->Rows(9).set_RowHeight(40);
    const QString before = DumpSheet(*book, *ws);
    face.Rollback(ws);
    EXPECT_EQ(DumpSheet(*book, *ws), before);
}

TEST_F(GroupSpec, RowsExtraDeleteByHeightAndRowInsert)
{
    // Heights of a formed list of elements' rows after its margin columns: 26.25 stays,
    // 26.75 goes, a hidden row stays.
    FillListOfElements(10);
    Form(false);
    ws->Rows(5).set_RowHeight(26.25);
    ws->Rows(6).set_RowHeight(26.75);
    ws->Cells(6, 4).ClearContents();
    ws->Rows(6).EntireRow().ClearContents();
    ws->Rows(8).set_RowHeight(0);
    face.Rollback(ws);
    EXPECT_DOUBLE_EQ(ws->RowHeight(5), 26.25);
    EXPECT_EQ(ws->CellText(6, 1), QStringLiteral("R6"));
    EXPECT_DOUBLE_EQ(ws->RowHeight(7), 0);

    for (bool withRange : {false, true}) {
        SCOPED_TRACE(withRange);
        ws->Cells(3, 3).set_Value(QStringLiteral("keep"));
        ws->Cells(3, 1).set_Value(QStringLiteral("A3"));
        ws->Cells(3, 1).Font().set_Bold(true);
        if (withRange)
            face.RowInsert(ws, 2, ws->GetRange(QStringLiteral("A2:B20")));
        else
            face.RowInsert(ws, 3);
        const int newRow = 3;
        EXPECT_DOUBLE_EQ(ws->RowHeight(newRow), 26);
        EXPECT_EQ(ws->Cells(newRow, 1).Font().Name().value_or(QString()), QStringLiteral("ISOCPEUR"));
        EXPECT_EQ(ws->Cells(newRow, 1).Font().Size().value_or(0), 14);
        EXPECT_EQ(ws->Cells(newRow, 1).Font().Bold().value_or(true), false);
        EXPECT_EQ(ws->CellText(4, 1), QStringLiteral("A3"));
        // A range insert moves only its own columns.
        EXPECT_EQ(ws->CellText(withRange ? 3 : 4, 3), QStringLiteral("keep"));
        NewSheet();
        FillListOfElements(10);
    }
}

} // namespace
} // namespace zk::test
