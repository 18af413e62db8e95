#include "DocumentsFixture.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Range.h"
#include "workbook/ColumnAutoFit.h"

using namespace zk;
using namespace zk::test;

namespace {

TEST(PluralTitle, EndingsInTheirOrder)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"Резистор", "Резисторы"},
        {"Микросхема", "Микросхемы"},
        {"Диод", "Диоды"},
        {"Провод", "Провода"},
        {"Кварцевый резонатор", "Кварцевые резонаторы"},
        {"резистор", "резисторы"},
        {"Конденсатор К10-17в ОЖ0.460.107ТУ", "Конденсаторы К10-17в ОЖ0.460.107ТУ"},
        {"Вилка", "Вилки"},
        {"Стабилитрон", "Стабилитроны"},
        {"", ""},
    };
    for (const auto& [title, plural] : cases)
        EXPECT_EQ(PluralTitle(title), plural) << title.toStdString();
}

TEST(DocNoteLines, HeadingAndIndents)
{
    struct Case {
        QStringList lines;
        QString heading;
        QStringList after;
        int firstLine;
    };
    const std::vector<Case> cases{
        {{"Текст"}, "Примечание — Текст", {"Текст"}, -1},
        {{"1 Первое", "2 Второе"}, "Примечания", {"   1 Первое", "   2 Второе"}, 0},
        {{"Первое", "Второе"}, "Примечание — Первое", {"Первое", "Второе"}, 1},
        {{"1. Первое", "продолжение", "2. Второе", "3. Третье"},
         "Примечания",
         {"   1. Первое", "продолжение", "   2. Второе", "   3. Третье"},
         0},
        {{"* Первое", "** Второе", "*** Третье"}, "Примечания", {"   * Первое", "   ** Второе", "   *** Третье"}, 0},
        {{"1) а", "3) в"}, "Примечание — 1) а", {"1) а", "3) в"}, 1},
    };
    for (const Case& c : cases) {
        QStringList lines = c.lines;
        QString heading;
        int first = -2;
        DocNoteLines(heading, lines, int(lines.size()) - 1, first);
        EXPECT_EQ(heading, c.heading) << c.lines.join(u'/').toStdString();
        EXPECT_EQ(lines, c.after);
        EXPECT_EQ(first, c.firstLine);
    }
}

TEST(DesignationBase, CutAtChangeNumberBlankAndListCode)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"АБВГ.123456.001(2)", "АБВГ.123456.001"},  {"АБВГ.123456.001 ВП", "АБВГ.123456.001"},
        {"АБВГ.123456.001ПЭ3", "АБВГ.123456.001"},  {"АБВГ.123456.001ПЭ3(2)", "АБВГ.123456.001"},
        {"АБВГ.123456.001 ПЭ3", "АБВГ.123456.001"}, {"Plata", "Plata"},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ(DesignationBase(name), base) << name.toStdString();
}

class RowsTest : public testing::Test {
protected:
    RowsTest()
    {
        book = app.WorkbooksAdd();
        ws = book->ActiveSheet();
        map.colPoz = 1;
        map.colNaim = 2;
        map.colKol = 3;
        map.colRefDes = 4;
        map.colType1 = 5;
        map.colValue = 6;
    }
    SheetRows Rows() { return SheetRows(*ws, map, {}, breaks, widths); }
    void Put(int row, const QStringList& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                ws->SetValue(row, c + 1, CellValue::FromText(cells[c]), true);
    }
    // Every column prints exactly as wide as `text` in the font of the cells; gives that width.
    double TextsMeasuredAgainst(const QString& text)
    {
        const double width = TextMeasure().Pixels(text, ws->EffectiveStyle(3, 2)) * 0.75 + kCellTextPadding;
        widths = [width](int) { return width; };
        return width;
    }
    QStringList Column(int col, int first, int last)
    {
        QStringList out;
        for (int r = first; r <= last; ++r)
            out << ws->CellText(r, col);
        return out;
    }

    Application app;
    WorkbookPtr book;
    WorksheetPtr ws;
    ColumnMap map;
    LineBreakLookup breaks;
    ColumnWidths widths;
};

TEST_F(RowsTest, MergeEqualRowsByNameAndMatchColumn)
{
    Put(3, {"C1", "К10-17в 10 пФ", "1", ""});
    Put(4, {"C2", "К10-17в 10 пФ", "1", ""});
    Put(5, {"C3", "К10-17в 10 пФ", "1", ""});
    Put(6, {"C4", "к10-17в 10 пФ", "1", ""}); // another letter case: not merged
    Put(7, {"C5", "К10-17в 22 пФ", "1", "А"});
    Put(8, {"C6", "К10-17в 22 пФ", "1", "Б"}); // notes differ
    Rows().MergeEqualRows(1, 3, 4);
    EXPECT_EQ(Dump(*ws, 4, 3), (QStringList{"C1...C3|К10-17в 10 пФ|3", "C4|к10-17в 10 пФ|1", "C5|К10-17в 22 пФ|1|А",
                                            "C6|К10-17в 22 пФ|1|Б"}));
}

TEST_F(RowsTest, SpreadRefDesOverRowsWithAndWithoutBlank)
{
    for (bool blank : {true, false}) {
        ws->Cells().Clear();
        Put(3, {"C1,C2,C5...C9,C11,C12,C14", "Конденсатор", "9"});
        Put(4, {"R1", "Резистор", "1"});
        Rows().SpreadRefDesOverRows(1, blank, 3);
        const QString sep = blank ? QStringLiteral(" ") : QString();
        EXPECT_EQ(Column(1, 3, 7), (QStringList{"C1," + sep + "C2,", "C5...C9,", "C11," + sep + "C12,", "C14", "R1"}));
        EXPECT_EQ(Column(2, 3, 7), (QStringList{"Конденсатор", "", "", "", "Резистор"}));
    }
}

TEST_F(RowsTest, SpreadTextHidesNotFittedAndMakesThePlural)
{
    // A note broken as printed in a row of quantity 2 and one of quantity 1.
    Put(3, {"R1, R2", "Р1-12", "2", "Не устана-\r\nвливается"});
    Put(5, {"R3", "Р1-12", "1", "Не устана-\r\nвливается"});
    Rows().SpreadTextOverRows(4, QStringLiteral("PE_NT"), 3);
    EXPECT_EQ(Column(4, 3, 7), (QStringList{"Не устана-", "вливаются", "", "Не устана-", "вливается"}));
    EXPECT_EQ(ws->Cells(3, 2).Font().ColorIndex(), 2);
    EXPECT_EQ(ws->Cells(3, 3).Font().ColorIndex(), 2);
    EXPECT_NE(ws->Cells(3, 4).Font().ColorIndex(), 2); // the note itself stays visible
    EXPECT_EQ(ws->Cells(6, 2).Font().ColorIndex(), 2); // quantity 1: hidden as well
}

TEST_F(RowsTest, SpreadTextUsesLearnedBreaks)
{
    breaks = [](const QString& text, const QString& column) {
        return column == u"PE" && text == u"Длинное имя" ? QStringLiteral("Длинное\r\nимя") : text;
    };
    Put(3, {"R1", "Длинное имя", "1"});
    Put(4, {"R2", "Другое", "1"});
    Rows().SpreadTextOverRows(2, QStringLiteral("PE"), 3);
    EXPECT_EQ(Column(2, 3, 5), (QStringList{"Длинное", "имя", "Другое"}));
}

TEST_F(RowsTest, SpreadTextBreaksWhatIsWiderThanItsColumn)
{
    // The name column prints exactly as wide as "Конденсатор К10-79" in the cell's font.
    const QString fitting = QStringLiteral("Конденсатор К10-79");
    const double columnWidth = TextsMeasuredAgainst(fitting);
    struct Case {
        QString text;
        QString learned; // the learned break, or empty
        double width;    // of the name column; 0: not known
        QStringList rows;
    };
    const std::vector<Case> cases{
        {"Конденсатор", {}, columnWidth, {"Конденсатор"}},
        {fitting, {}, columnWidth, {fitting}},
        {fitting + " 1", {}, columnWidth, {fitting, "1"}},
        {"Конденсатор К10-79 1 мкФ +80-20 %", {}, 0, {"Конденсатор К10-79 1 мкФ +80-20 %"}},
        {"Конденсатор К10-79 1 мкФ", "Конденсатор\r\nК10-79 1 мкФ", columnWidth, {"Конденсатор", "К10-79 1 мкФ"}},
        // A tolerance stays whole: "%" never begins a row, "±" never ends one.
        {fitting + " %", {}, columnWidth, {"Конденсатор", "К10-79 %"}},
        {"Конденсатор ± К10-79", {}, columnWidth, {"Конденсатор", "± К10-79"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ws->Cells().Clear();
        Put(3, {"C1", c.text, "1"});
        Put(5, {"C2", "Другое", "1"});
        breaks = [&c](const QString& text, const QString&) {
            return text == c.text && !c.learned.isEmpty() ? c.learned : text;
        };
        widths = [&c](int col) { return col == 2 ? c.width : 0.0; };
        Rows().SpreadTextOverRows(2, QStringLiteral("PE"), 3);
        const int n = int(c.rows.size());
        const QStringList names = c.rows + QStringList{QString(), QStringLiteral("Другое")};
        EXPECT_EQ(Column(2, 3, 3 + n + 1), names);
        QStringList designators(n - 1, QString());
        designators.prepend(QStringLiteral("C1"));
        designators << QString() << QStringLiteral("C2");
        EXPECT_EQ(Column(1, 3, 3 + n + 1), designators);
    }
}

// A word is never cut (it once broke where the column ended, "регулирован" / "ии"): a word
// no line holds breaks after a hyphen of its own; a word or a learned line that no line
// holds stays whole on its row, set smaller just enough to fit, the rest of the text at its
// own size.
TEST_F(RowsTest, SpreadTextSetsSmallerWhatNoLineHolds)
{
    const QString note = QStringLiteral("Подбирают при регулировании");
    const QString designation = QStringLiteral("АБВГ.468332.015-01АБВГ.468332.015-02АБВГ.468332.015-03");
    struct Case {
        QString text;
        QString learned; // the learned break, or empty
        QString fitting; // the column prints exactly as wide as this
        QStringList rows;
        QList<bool> smaller; // each row's text is set smaller than the cell's own size
    };
    const std::vector<Case> cases{
        {note, {}, "Подбирают", {"Подбирают", "при", "регулировании"}, {false, false, true}},
        {note, "Подбирают при\r\nрегулировании", "Подбирают", {"Подбирают при", "регулировании"}, {true, true}},
        {"регулировании", {}, "Подбирают", {"регулировании"}, {true}},
        {designation,
         {},
         "АБВГ.468332.015-0",
         {"АБВГ.468332.015-", "01АБВГ.468332.015-", "02АБВГ.468332.015-", "03"},
         {false, true, true, false}},
    };
    TextMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + u'/' + c.fitting).toStdString());
        ws->Cells().Clear();
        Put(3, {"R1", "Имя", "1", c.text});
        Put(5, {"R2", "Другое", "1", "Другое"});
        const Style own = ws->EffectiveStyle(3, 4);
        const double room = TextsMeasuredAgainst(c.fitting) - kCellTextPadding;
        breaks = [&c](const QString& text, const QString&) {
            return text == c.text && !c.learned.isEmpty() ? c.learned : text;
        };
        Rows().SpreadTextOverRows(4, QStringLiteral("PE_NT"), 3);
        const int n = int(c.rows.size());
        const QStringList notes = c.rows + QStringList{QString(), QStringLiteral("Другое")};
        EXPECT_EQ(Column(4, 3, 3 + n + 1), notes);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE(c.rows[k].toStdString());
            Style style = ws->EffectiveStyle(3 + k, 4);
            EXPECT_EQ(style.fontSize < own.fontSize, c.smaller[k]) << style.fontSize;
            // Whole inside the column, and no smaller than that needs.
            EXPECT_LE(measure.PrintedWidth(c.rows[k], style), room);
            if (c.smaller[k]) {
                style.fontSize += kHalfPoint;
                EXPECT_GT(measure.PrintedWidth(c.rows[k], style), room);
            }
        }
        EXPECT_EQ(ws->EffectiveStyle(3 + n + 1, 4).fontSize, own.fontSize);
    }
}

// A word that no row holds even at the least lettering (a pasted code) was once set ever
// smaller, to a point and less; it is broken inside instead, each row but the last ending in
// a hyphen and as full as the least lettering allows, and no row is set below it. A word
// that a row holds at the least lettering stays whole (SpreadTextSetsSmallerWhatNoLineHolds).
TEST_F(RowsTest, SpreadTextBreaksInsideAWordNoRowHoldsAtTheLeastLettering)
{
    const QString code = CodeOfLetters(60);
    struct Case {
        QString text;
        QString learned;  // the learned break, or empty
        QStringList head; // the rows before the code's
        QString rest;     // what the rest of the rows print, joined
    };
    const std::vector<Case> cases{
        {code, {}, {}, code},
        {"Код " + code + " конец", {}, {"Код"}, code + " конец"},
        {"АБВГ-" + code, {}, {"АБВГ-"}, code},
        // A learned line that no row holds even at the least lettering breaks as any text.
        {"Код " + code, "Код\r\n" + code, {"Код"}, code},
    };
    TextMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ws->Cells().Clear();
        Put(3, {"R1", "Имя", "1", c.text});
        Put(5, {"R2", "Другое", "1", "Другое"});
        const Style own = ws->EffectiveStyle(3, 4);
        ASSERT_GT(own.fontSize, kLeastLetteringSize);
        const double room = TextsMeasuredAgainst(QStringLiteral("Подбирают")) - kCellTextPadding;
        breaks = [&c](const QString& text, const QString&) {
            return text == c.text && !c.learned.isEmpty() ? c.learned : text;
        };
        Rows().SpreadTextOverRows(4, QStringLiteral("PE_NT"), 3);
        QStringList rows;
        for (int r = 3; !ws->CellText(r, 4).isEmpty(); ++r)
            rows << ws->CellText(r, 4);
        ASSERT_GT(rows.size(), c.head.size() + 2);
        EXPECT_EQ(rows.mid(0, c.head.size()), c.head);
        const QStringList pieces = rows.mid(c.head.size());
        EXPECT_EQ(pieces.join(u' ').replace(QStringLiteral("- "), QString()), c.rest);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(rows[k].toStdString());
            Style style = ws->EffectiveStyle(3 + int(k), 4);
            // One text, one size: its last row once printed at its own size under rows at
            // the least lettering.
            EXPECT_EQ(style.fontSize, ws->EffectiveStyle(3, 4).fontSize);
            EXPECT_GE(style.fontSize, kLeastLetteringSize);
            EXPECT_LE(measure.PrintedWidth(rows[k], style), room);
            // A row that ends inside the code takes as much of it as the least lettering holds.
            if (k >= c.head.size() && k + 1 < rows.size() && rows[k].endsWith(u'-')) {
                style.fontSize = kLeastLetteringSize;
                EXPECT_GT(measure.PrintedWidth(rows[k].chopped(1) + rows[k + 1][0] + u'-', style), room);
            }
        }
        EXPECT_EQ(ws->CellText(3 + int(rows.size()) + 1, 4), QStringLiteral("Другое"));
        EXPECT_EQ(ws->EffectiveStyle(3 + int(rows.size()) + 1, 4).fontSize, own.fontSize);
    }
}

// A code that no row holds even at the least lettering (a part number in a note) gets no
// character of another's: "GRM21BR71H104KA0-" over "1L" once read as "…KA0-1L". It breaks
// after a dot, a slash or a hyphen of its own where a row ends with one, else between two of
// its characters; its rows joined give it back, each row as full as the least lettering
// allows, every row of the text at one size.
TEST_F(RowsTest, SpreadTextBreaksACodeWithNothingAdded)
{
    struct Case {
        QString text;
        QStringList head;   // the rows before the code's
        QString code;       // what the rest of the rows give, joined
        QStringList ending; // each row of the code but the last ends in one of these
    };
    const std::vector<Case> cases{
        {"GRM21BR71H104KA01L", {}, "GRM21BR71H104KA01L", {}},
        {"Код GRM21BR71H104KA01L", {"Код"}, "GRM21BR71H104KA01L", {}},
        {"АБВГ.468332.015.001.002", {}, "АБВГ.468332.015.001.002", {"."}},
        {"ABCD/EFGH/IJKL/MNOP/QRST/UVWX", {}, "ABCD/EFGH/IJKL/MNOP/QRST/UVWX", {"/"}},
    };
    TextMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ws->Cells().Clear();
        Put(3, {"C1", "Имя", "1", c.text});
        Put(5, {"C2", "Другое", "1", "Другое"});
        const Style own = ws->EffectiveStyle(3, 4);
        const double room = TextsMeasuredAgainst(QStringLiteral("GRM21BR71")) - kCellTextPadding;
        Style least = own;
        least.fontSize = kLeastLetteringSize;
        ASSERT_GT(measure.PrintedWidth(c.code, least), room);
        Rows().SpreadTextOverRows(4, QStringLiteral("PE_NT"), 3);
        QStringList rows;
        for (int r = 3; !ws->CellText(r, 4).isEmpty(); ++r)
            rows << ws->CellText(r, 4);
        ASSERT_GE(rows.size(), c.head.size() + 2);
        EXPECT_EQ(rows.mid(0, c.head.size()), c.head);
        const QStringList pieces = rows.mid(c.head.size());
        EXPECT_EQ(pieces.join(QString()), c.code);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(rows[k].toStdString());
            Style style = ws->EffectiveStyle(3 + int(k), 4);
            EXPECT_EQ(style.fontSize, ws->EffectiveStyle(3, 4).fontSize);
            EXPECT_GE(style.fontSize, kLeastLetteringSize);
            EXPECT_LE(measure.PrintedWidth(rows[k], style), room);
            if (k < c.head.size() || k + 1 == rows.size())
                continue;
            if (!c.ending.isEmpty()) {
                EXPECT_TRUE(c.ending.contains(rows[k].right(1)));
            } else {
                // As full as the least lettering allows.
                EXPECT_GT(measure.PrintedWidth(rows[k] + rows[k + 1][0], least), room);
            }
        }
        EXPECT_EQ(ws->CellText(3 + int(rows.size()) + 1, 4), QStringLiteral("Другое"));
        EXPECT_EQ(ws->EffectiveStyle(3 + int(rows.size()) + 1, 4).fontSize, own.fontSize);
    }
}

TEST_F(RowsTest, SpreadTextKeepsAValueWithItsUnit)
{
    // Each column prints exactly as wide as `fitting`: the old break at the last blank that
    // fits would have parted the number at its end from the unit below it.
    struct Case {
        QString text;
        QString fitting;
        QString learned; // the learned break, or empty
        QStringList rows;
    };
    const std::vector<Case> cases{
        {"Конденсатор К50-35 100 мкФ-25 В", "Конденсатор К50-35 100", {}, {"Конденсатор К50-35", "100 мкФ-25 В"}},
        {"Резистор Р1-12-0,125 10 кОм ± 5 %", "Резистор Р1-12-0,125 10", {}, {"Резистор Р1-12-0,125", "10 кОм ± 5 %"}},
        // The blank between a unit and its tolerance is a break point; those inside it are not.
        {"Резистор Р1-12-0,125 10 кОм ± 5 %",
         "Резистор Р1-12-0,125 10 кОм ± 5",
         {},
         {"Резистор Р1-12-0,125 10 кОм", "± 5 %"}},
        {"Подбирают при регулировании 270...360 кОм",
         "Подбирают при регулировании 270...360",
         {},
         {"Подбирают при регулировании", "270...360 кОм"}},
        {"Конденсатор К10-17в 100 ± 10 %", "Конденсатор К10-17в 100 ±", {}, {"Конденсатор К10-17в", "100 ± 10 %"}},
        {"Резистор С2-33Н 0,25 Вт 10 Ом", "Резистор С2-33Н 0,25", {}, {"Резистор С2-33Н", "0,25 Вт 10 Ом"}},
        // A unit after a word that is no number, or beginning a longer word, is an ordinary word.
        {"Корпус Б В сборе", "Корпус Б", {}, {"Корпус Б", "В сборе"}},
        {"Резистор 10 Омега", "Резистор 10", {}, {"Резистор 10", "Омега"}},
        // A text with no other blank keeps the break at the last blank that fits.
        {"100 мкФ", "100 мк", {}, {"100", "мкФ"}},
        {"Резистор 2,4 кОм", "Резистор 2,4", {}, {"Резистор", "2,4 кОм"}},
        // Learned breaks still win.
        {"Резистор Р1-12-0,125 10 кОм ± 5 %",
         "Резистор Р1-12-0,125 10",
         "Резистор Р1-12-0,125 10\r\nкОм ± 5 %",
         {"Резистор Р1-12-0,125 10", "кОм ± 5 %"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + u'/' + c.fitting).toStdString());
        ws->Cells().Clear();
        Put(3, {"R1", c.text, "1"});
        TextsMeasuredAgainst(c.fitting);
        breaks = [&c](const QString& text, const QString&) { return c.learned.isEmpty() ? text : c.learned; };
        Rows().SpreadTextOverRows(2, QStringLiteral("PE"), 3);
        EXPECT_EQ(Column(2, 3, 3 + int(c.rows.size())), c.rows + QStringList{QString()});
    }
}

TEST_F(RowsTest, ShrinkToColumnMakesWhatCannotBreakSmallerUntilItFits)
{
    // The designator column prints exactly as wide as "SW1...SW9" in the cells' font.
    const double own = ws->EffectiveStyle(3, 1).fontSize;
    const double room = TextsMeasuredAgainst(QStringLiteral("SW1...SW9")) - kCellTextPadding;
    struct Case {
        QString designators;
        bool smaller;
        bool belowLeast = false; // set below the least lettering
    };
    // The last two no row holds at the least lettering: whole on their rows all the same, set
    // below it rather than broken or printed over the column's line.
    const std::vector<Case> cases{
        {"SW1...SW9", false},
        {"SW1...SW67", true},
        {"HL101, HL103,", true},
        {"R1", false},
        {"SW1...SW67, SW69...SW99", true, true},
        {"HL101, HL103, HL105, HL107,", true, true},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        Put(3 + 2 * int(i), {cases[i].designators, "Переключатель ПД9-1 ТУ 16-526.462-79", "1"});
    Rows().ShrinkToColumn(1, 3);
    EXPECT_EQ(ws->CellText(3 + 2 * int(cases.size()), 1), QString()); // no row put in

    TextMeasure measure;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.designators.toStdString());
        const int row = 3 + 2 * int(i);
        Style style = ws->EffectiveStyle(row, 1);
        EXPECT_EQ(style.fontSize < own, c.smaller) << style.fontSize;
        EXPECT_EQ(ws->CellText(row, 1), c.designators);
        EXPECT_EQ(style.fontSize < kLeastLetteringSize, c.belowLeast) << style.fontSize;
        // The largest size in half points that fits.
        EXPECT_LE(measure.Pixels(c.designators, style) * 0.75, room);
        if (c.smaller) {
            style.fontSize += 0.5;
            EXPECT_GT(measure.Pixels(c.designators, style) * 0.75, room);
        }
        // The rest of the row keeps its font.
        EXPECT_EQ(ws->EffectiveStyle(row, 2).fontSize, own);
        EXPECT_EQ(ws->EffectiveStyle(row, 3).fontSize, own);
    }

    // A column of unknown width keeps every size.
    ws->Cells().Clear();
    Put(3, {"SW1...SW67", "Переключатель", "67"});
    widths = {};
    Rows().ShrinkToColumn(1, 3);
    EXPECT_EQ(ws->EffectiveStyle(3, 1).fontSize, own);
}

TEST_F(RowsTest, ContinuationOfAnotherColumnGoesBesideTheRecordsOwnRows)
{
    const QString fitting = QStringLiteral("Конденсатор К10-79");
    TextsMeasuredAgainst(fitting);
    Put(3, {"C1", fitting + " 1", "1", "Не устана-\r\nвливается"});
    Put(5, {"C2", "Другое", "1", "Элемент\r\nпечатного\r\nмонтажа"});
    Put(7, {"C3", "Третье", "1"});
    const SheetRows rows = Rows();
    rows.SpreadTextOverRows(2, QStringLiteral("PE"), 3);
    rows.SpreadTextOverRows(4, QStringLiteral("PE_NT"), 3);
    EXPECT_EQ(Dump(*ws, 4, 3), (QStringList{"C1|Конденсатор К10-79|1|Не устана-", "|1||вливается", "",
                                            "C2|Другое|1|Элемент", "|||печатного", "|||монтажа", "", "C3|Третье|1"}));
}

TEST_F(RowsTest, MakeRoomKeepsSeparatorsAndReusesContinuationRows)
{
    Put(3, {"R1", "Имя", "1"});
    Put(5, {"R2,", "", ""}); // a designator continuation: reused
    Put(6, {"R3", "Имя", "1"});
    const SheetRows rows = Rows();
    rows.MakeRoomAtRow(5);
    EXPECT_EQ(ws->CellText(5, 1), QStringLiteral("R2,"));
    rows.MakeRoomAtRow(4); // the empty separator is pushed down, not reused
    EXPECT_EQ(Dump(*ws, 3, 3), (QStringList{"R1|Имя|1", "", "", "R2,", "R3|Имя|1"}));
}

TEST_F(RowsTest, SeparateGroupsByTypeSkipsRowsWithoutValue)
{
    Put(3, {"", "а", "", "", "Т1", ""});
    Put(4, {"", "б", "", "", "Т2", "1"});
    Put(5, {"", "в", "", "", "Т3", "2"});
    Rows().SeparateGroups(5, 3);
    EXPECT_EQ(Column(2, 3, 6), (QStringList{"а", "б", "", "в"}));
}

TEST_F(RowsTest, WriteVarHeadings)
{
    struct Case {
        VariantRow v;
        QStringList below; // rows under the heading
        int moved;
    };
    const std::vector<Case> cases{
        {{"01", "А", "О1"}, {"Лит. \"О1\"", "", "А", ""}, 4},
        {{"01", "", "А"}, {"Лит. \"А\"", ""}, 2},
        {{"01", "Б", ""}, {"", "Б", ""}, 3},
        {{"01", "", ""}, {}, 0},
    };
    for (const Case& c : cases) {
        ws->Cells().Clear();
        Put(10, {"", "Заголовок"});
        Put(11, {"", "после"});
        int r = 10;
        Rows().WriteVarHeadings({{"00", "X", "Y"}, c.v}, QStringLiteral("01"), r);
        EXPECT_EQ(r, 10 + c.moved);
        EXPECT_EQ(Column(2, 11, 10 + c.moved), c.below);
        EXPECT_EQ(ws->CellText(11 + c.moved, 2), QStringLiteral("после"));
    }
}

TEST_F(RowsTest, ScansStopAtThirtyOneEmptyRows)
{
    Put(3, {"C1", "Имя", "1"});
    Put(4, {"C2", "Имя", "1"});
    Put(40, {"C3", "Имя", "1"}); // 35 empty rows below the table
    Rows().MergeEqualRows(1, 3, 0);
    EXPECT_EQ(ws->CellText(3, 1), QStringLiteral("C1,C2"));
    EXPECT_EQ(ws->CellText(39, 1), QStringLiteral("C3"));
    EXPECT_TRUE(Rows().IsEndOfData(5));
    EXPECT_FALSE(Rows().IsEndOfData(10));
}

} // namespace
