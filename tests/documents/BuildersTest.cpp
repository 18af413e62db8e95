#include "DocumentsFixture.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Range.h"
#include "workbook/ColumnAutoFit.h"
#include "workbook/DocumentState.h"

#include <QSet>

using namespace zk;
using namespace zk::test;

namespace {

const QString kDoc = QStringLiteral("ШКАБ.434110.002 ТУ");

// A small design: two equal resistors, one more with another note, two capacitors of one
// type, a microcircuit without value, a part that is not fitted.
std::vector<CompText> SmallDesign()
{
    return {
        {"R1", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, ""},
        {"R2", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, ""},
        {"R3", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, "Подбирают"},
        {"C1", "Конденсатор", "К10-17в", "", "0,1 мкФ", "ОЖ0.460.107ТУ", ""},
        {"C2", "Конденсатор", "К10-17в", "", "1 мкФ", "ОЖ0.460.107ТУ", ""},
        {"DD1", "Микросхема", "1554ЛА3", "", "", "бК0.347.457ТУ", ""},
        {"VD1", "Диод", "КД522Б", "", "", "дР3.362.029ТУ", "Не устанавливается"},
    };
}

// The resistors are in both variants, the capacitors in 00 alone.
std::vector<CompText> GroupDesign()
{
    const QString both = QStringLiteral("<00></00><01></01>");
    return {
        {"R1", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, both},
        {"R2", "Резистор", "Р1-12", "-0,125", "22 кОм ±5%", kDoc, both},
        {"C1", "Конденсатор", "К10-17в", "", "0,1 мкФ", "ОЖ0.460.107ТУ", "<00></00>", false, true},
        {"C2", "Конденсатор", "К10-17в", "", "1 мкФ", "ОЖ0.460.107ТУ", "<00></00>", false, true},
    };
}

const VariantRows kTwoVariants{{"00", "", ""}, {"01", "А", "О1"}};

class BuildersTest : public testing::Test {
protected:
    BuildersTest() { rig.settings.gsOutPeFor = rig.settings.gsOutSpFor = rig.settings.gsOutVpFor = "2"; }

    // Builds, saves and reads back the first sheet of the saved workbook.
    WorksheetPtr Build(const QString& kind, const VariantRows& variants = {VariantRow{}})
    {
        rig.Create(kind, variants);
        EXPECT_FALSE(rig.workspace.LastSavedPath().isEmpty());
        saved = rig.Saved();
        return saved->Worksheets(1);
    }

    // The rows below the header, compared with the expected text (one line per row).
    void ExpectRows(Worksheet& ws, int cols, int first, const char* expected)
    {
        EXPECT_EQ(Dump(ws, cols, first).join(u'\n'), QString::fromUtf8(expected).mid(1));
    }
    // The row whose column holds the text, 0 when none.
    static int RowOf(Worksheet& ws, int col, const QString& text)
    {
        for (int r = 1; r <= ws.UsedArea().r2; ++r)
            if (ws.CellText(r, col) == text)
                return r;
        return 0;
    }

    DriverRig rig;
    WorkbookPtr saved;
};

// R1 and R2 merge (equal names and notes), R3 with its own note stays apart and only the
// first of the two shows title and document; the capacitors get a plural heading; the part
// not fitted shows its note broken as printed.
TEST_F(BuildersTest, ListOfElementsOfOneVariant)
{
    SetComps(rig.model, SmallDesign());
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015ПЭ3"));
    const WorksheetPtr ws = Build(kKindPE);
    ExpectRows(*ws, 6, 2, R"(

|Конденсаторы К10-17в ОЖ0.460.107ТУ
C1|К10-17в 0,1 мкФ|1
C2|К10-17в 1 мкФ|1

DD1|Микросхема 1554ЛА3 бК0.347.457ТУ|1

R1,R2|Резистор Р1-12-0,125 10 кОм ± 5 % ШКАБ.434110.002 ТУ|2
R3|Р1-12-0,125 10 кОм ± 5 %|1|Подбирают

VD1|Диод КД522Б дР3.362.029ТУ|1|Не устана-
|||вливается)");
    const int vd = RowOf(*ws, 1, QStringLiteral("VD1"));
    EXPECT_EQ(ws->Cells(vd, 2).Font().ColorIndex(), 2); // name and quantity hidden
    EXPECT_EQ(ws->Cells(vd, 3).Font().ColorIndex(), 2);
}

// The specification leaves out the part not fitted, merges R1...R3 (no note column to tell
// them apart) and names a single-row group by title, name and document.
TEST_F(BuildersTest, SpecificationOfOneVariant)
{
    SetComps(rig.model, SmallDesign());
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    const WorksheetPtr ws = Build(kKindSP);
    ExpectRows(*ws, 10, 2, R"(

||||Прочие изделия


||||Конденсаторы К10-17в ОЖ0.460.107ТУ
||||К10-17в 0,1 мкФ|1|C1
||||К10-17в 1 мкФ|1|C2

||||Микросхема 1554ЛА3 бК0.347.457ТУ|1|DD1

||||Резистор Р1-12-0,125 10 кОм ± 5 % ШКАБ.434110.002 ТУ|3|R1...R3)");
    EXPECT_EQ(ws->Cells(3, 5).Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_TRUE(ws->CellText(5, 3).isEmpty()) << "a new specification gets no positions";
}

// No designators, headings without the document, the total column copied from the quantity.
TEST_F(BuildersTest, PurchasedItemsOfOneVariant)
{
    SetComps(rig.model, SmallDesign());
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015 ВП"));
    const WorksheetPtr ws = Build(kKindVP);
    ExpectRows(*ws, 10, 3, R"(


|Конденсаторы К10-17в
|К10-17в 0,1 мкФ||ОЖ0.460.107ТУ|||1|||1
|К10-17в 1 мкФ||ОЖ0.460.107ТУ|||1|||1

|Микросхема 1554ЛА3||бК0.347.457ТУ|||1|||1

|Резистор Р1-12-0,125 10 кОм ± 5 %||ШКАБ.434110.002 ТУ|||3|||3)");
}

// A name and a document wider than their columns go on over the record's next rows, side by
// side.
TEST_F(BuildersTest, PurchasedItemsBreakWhatIsWiderThanItsColumn)
{
    SetComps(rig.model,
             {{"R1", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", QStringLiteral("ШКАБ.434110.002 ТУ с изм. 5"), ""}});
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015 ВП"));
    // Both columns print as wide as "Резистор Р1-12-0,125" in the table's font (12 pt).
    Style font;
    font.fontName = QStringLiteral("ISOCPEUR");
    font.fontSize = 12;
    font.italic = rig.settings.gbFontItalic;
    const double width = TextMeasure().Pixels(QStringLiteral("Резистор Р1-12-0,125"), font) * 0.75 + kCellTextPadding;
    rig.kalvex.columnWidths = {{{ds::VPA_EDIT, 2}, width}, {{ds::VPA_EDIT, 4}, width}};
    const WorksheetPtr ws = Build(kKindVP);
    ExpectRows(*ws, 10, 3, R"(


|Резистор Р1-12-0,125||ШКАБ.434110.002 ТУ|||1|||1
|10 кОм ± 5 %||с изм. 5)");
}

// Constant data first ("_" sorts before every variant), then the variable part: variant 00
// headed by the designation alone with its rows, variant 01 (litera and code) with none.
// The numbered notes close the list.
TEST_F(BuildersTest, ListOfElementsOfAGroupDocument)
{
    SetComps(rig.model, GroupDesign());
    rig.host.notes = {"1. Первое", "2. Второе"};
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015ПЭ3"));
    const WorksheetPtr ws = Build(kKindPE, kTwoVariants);
    ExpectRows(*ws, 6, 2, R"(

|Резисторы Р1-12 ШКАБ.434110.002 ТУ
R1|Р1-12-0,125 10 кОм ± 5 %|1
R2|Р1-12-0,125 22 кОм ± 5 %|1

|Переменные данные для исполнений

|АБВГ.468332.015

|Конденсаторы К10-17в ОЖ0.460.107ТУ
C1|К10-17в 0,1 мкФ|1
C2|К10-17в 1 мкФ|1


|АБВГ.468332.015-01
|Лит. "О1"

|А


|Отсутствуют




|Примечания
|   1. Первое
|   2. Второе)");
    EXPECT_EQ(ws->Cells(RowOf(*ws, 2, "АБВГ.468332.015-01"), 2).Font().Underline(), xl::xlUnderlineStyleSingle);
    EXPECT_EQ(ws->Cells(RowOf(*ws, 2, "Отсутствуют"), 2).Font().Underline(), xl::xlUnderlineStyleNone);
}

// The list of one variant of a group design is a list without variant sections: its
// constant and variable records stand by designator together, so that R3 of variant 00
// alone joins the constant R1 and R2 of its name, and the constant C1, not fitted in 00
// only, carries the note of the variant listed.
TEST_F(BuildersTest, ListOfElementsOfOneVariantOfAGroupDesign)
{
    const QString note = QStringLiteral("<00></00><01></01>");
    SetComps(rig.model, {
                            {"R1", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, note},
                            {"R2", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, note},
                            {"R3", "Резистор", "Р1-12", "-0,125", "10 кОм ±5%", kDoc, "<00></00>", false, true},
                            {"DA1", "Микросхема", "1554ЛА3", "", "", "бК0.347.457ТУ", "<01></01>", false, true},
                            {"C1", "Конденсатор", "К10-17в", "", "0,1 мкФ", "ОЖ0.460.107ТУ",
                             "<00>Не устанавливается</00><01></01>"},
                        });
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015ПЭ3"));
    ExpectRows(*Build(kKindPE, {{"00", "", "О1"}}), 6, 2, R"(

C1|Конденсатор К10-17в 0,1 мкФ ОЖ0.460.107ТУ|1|Не устана-
|||вливается

R1...R3|Резистор Р1-12-0,125 10 кОм ± 5 % ШКАБ.434110.002 ТУ|3)");
    ExpectRows(*Build(kKindPE, {{"01", "А", "О1"}}), 6, 2, R"(

C1|Конденсатор К10-17в 0,1 мкФ ОЖ0.460.107ТУ|1

DA1|Микросхема 1554ЛА3 бК0.347.457ТУ|1

R1,R2|Резистор Р1-12-0,125 10 кОм ± 5 % ШКАБ.434110.002 ТУ|2)");
}

// The same as a specification: "Прочие изделия" over the constant rows and in each variant
// section (replaced by "Отсутствуют" in the empty one); no empty group heading is put next
// to a section heading; the single note line is headed "Примечание — ".
TEST_F(BuildersTest, SpecificationOfAGroupDocument)
{
    SetComps(rig.model, GroupDesign());
    rig.host.notes = {"Текст"};
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    const WorksheetPtr ws = Build(kKindSP, kTwoVariants);
    ExpectRows(*ws, 10, 2, R"(



||||Прочие изделия

||||Резисторы Р1-12 ШКАБ.434110.002 ТУ
||||Р1-12-0,125 10 кОм ± 5 %|1|R1
||||Р1-12-0,125 22 кОм ± 5 %|1|R2

|||Переменные данные для исполнений

||||АБВГ.468332.015
||||Прочие изделия

||||Конденсаторы К10-17в ОЖ0.460.107ТУ
||||К10-17в 0,1 мкФ|1|C1
||||К10-17в 1 мкФ|1|C2



||||АБВГ.468332.015-01
||||Лит. "О1"

||||А

||||Отсутствуют


|||   Примечание — Текст)");
    const int variable = RowOf(*ws, 4, "Переменные данные для исполнений");
    ASSERT_GT(variable, 0);
    EXPECT_EQ(ws->Cells(variable, 4).MergeArea().Address(false, false), QStringLiteral("D%1:E%1").arg(variable));
    const int notes = RowOf(*ws, 4, "   Примечание — Текст");
    ASSERT_GT(notes, 0);
    EXPECT_EQ(ws->Cells(notes, 4).HorizontalAlignment(), xl::xlLeft);
}

// A document note of one word that no row holds at the least lettering (a pasted code of 120
// letters), at the end of the list of elements (its name column, 110 mm) and of the
// specification (its designation and name columns merged, 133 mm): once set on one row at
// 1.5 points, it now goes on over the rows it needs, broken inside with a hyphen, no row
// below the least lettering and each inside its columns, every row of the note at one size:
// its heading and its short last row, which would fit larger, read as one text with the rest.
// (The purchased-items list has no document notes.)
TEST_F(BuildersTest, DocumentNoteNoRowHoldsBreaksAtTheLeastLettering)
{
    const QString code = CodeOfLetters(120);
    constexpr double kPointsPerMm = 72 / 25.4;
    struct Case {
        QString kind;
        int sod;
        int col, lastCol; // the columns the note prints across
        double mm;        // their printed width
        QString heading;  // the note's first row
    };
    const std::vector<Case> cases{
        {kKindPE, ds::PE_EDIT, 2, 2, 110, "Примечание —"},
        {kKindSP, ds::SPA_EDIT, 4, 5, 133, "   Примечание —"},
    };
    TextMeasure measure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        SetComps(rig.model, SmallDesign());
        rig.host.notes = {code};
        rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
        const double width = c.mm * kPointsPerMm;
        rig.kalvex.columnWidths.clear();
        for (int col = c.col; col <= c.lastCol; ++col)
            rig.kalvex.columnWidths[{c.sod, col}] = width / (c.lastCol - c.col + 1);
        const WorksheetPtr ws = Build(c.kind);
        const int first = RowOf(*ws, c.col, c.heading);
        ASSERT_GT(first, 0) << Dump(*ws, 6).join(u'\n').toStdString();
        QStringList rows;
        QSet<double> sizes;
        for (int r = first; !ws->CellText(r, c.col).isEmpty(); ++r) {
            rows << ws->CellText(r, c.col);
            const Style style = ws->EffectiveStyle(r, c.col);
            SCOPED_TRACE(rows.last().toStdString());
            EXPECT_GE(style.fontSize, kLeastLetteringSize);
            EXPECT_LE(measure.PrintedWidth(rows.last(), style), width - kCellTextPadding);
            sizes << style.fontSize;
        }
        EXPECT_GT(rows.size(), 2);
        EXPECT_EQ(sizes.size(), 1) << rows.join(u'\n').toStdString();
        EXPECT_EQ(rows.join(u' ').replace(QStringLiteral("- "), QString()), c.heading + u' ' + code);
    }
}

TEST_F(BuildersTest, PurchasedItemsOfAGroupDocument)
{
    SetComps(rig.model, GroupDesign());
    rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015 ВП"));
    const WorksheetPtr ws = Build(kKindVP, kTwoVariants);
    ExpectRows(*ws, 10, 3, R"(

|Резисторы Р1-12
|Р1-12-0,125 10 кОм ± 5 %||ШКАБ.434110.002 ТУ|||1|||1
|Р1-12-0,125 22 кОм ± 5 %||ШКАБ.434110.002 ТУ|||1|||1

|Переменные данные для исполнений

|АБВГ.468332.015


|Конденсаторы К10-17в
|К10-17в 0,1 мкФ||ОЖ0.460.107ТУ|||1|||1
|К10-17в 1 мкФ||ОЖ0.460.107ТУ|||1|||1



|АБВГ.468332.015-01
|Лит. "О1"

|А

|Отсутствуют)");
    EXPECT_EQ(ws->Cells(RowOf(*ws, 2, "Переменные данные для исполнений"), 2).Font().Size(), 12);
}

// With "NoteToSp" the notes stay in column 9, right of the free column 8; without it nothing
// is left right of column 8.
TEST_F(BuildersTest, NoteToSpKeepsTheNoteColumn)
{
    for (bool keep : {true, false}) {
        DriverRig r;
        r.settings.gbNoteToSp = keep;
        SetComps(r.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, "Подбирают"},
                           {"R2", "Резистор", "Р1-12", "", "22 кОм", kDoc, ""}});
        r.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
        r.Create(kKindSP);
        const WorkbookPtr book = r.Saved();
        const WorksheetPtr ws = book->Worksheets(1);
        const int row = RowOf(*ws, 7, "R1");
        ASSERT_GT(row, 0);
        EXPECT_EQ(ws->CellText(row, 9), keep ? QStringLiteral("Подбирают") : QString());
        for (int c = 10; c <= 30; ++c)
            EXPECT_TRUE(ws->CellText(row, c).isEmpty()) << c;
        EXPECT_EQ(ws->UsedArea().c2, keep ? 9 : 8);
    }
}

// The name each document prints for a record: what PrintedRecordName composes is what the
// builder writes, read back from the saved sheet (a record alone in its group carries its
// title in front). The list of elements sets a blank between the value and the additional
// information, the specification and the purchased-items list do not; a subtype and an
// additional information of the same text print differently where the value is empty. The
// parts are joined as typed: a blank at the end of one or at the start of the next prints as
// their separator, and only the blanks at the ends of the whole name print nothing.
TEST_F(BuildersTest, EachDocumentPrintsTheRecordNameComposedForIt)
{
    struct NameCase {
        const char* refDes;
        const char* type1;
        const char* stype;
        const char* value;
        const char* addit;
        const char* listOfElements; // the name as the list of elements prints it
        const char* specification;  // as the specification and the purchased-items list print it
    };
    const NameCase cases[] = {
        // a subtype, or the same text as additional information, after an empty value
        {"XP1", "СНП346-9ВП21", "-1-В", "", "", "СНП346-9ВП21-1-В", "СНП346-9ВП21-1-В"},
        {"XP1", "СНП346-9ВП21", "", "", "-1-В", "СНП346-9ВП21 -1-В", "СНП346-9ВП21 -1-В"},
        // blanks at the ends of the value are not part of it
        {"R1", "Р1-12", "-0,125", "3,9 кОм ±5% ", "", "Р1-12-0,125 3,9 кОм ± 5 %", "Р1-12-0,125 3,9 кОм ± 5 %"},
        {"R2", "Р1-12", "-0,125", "3,9 кОм ±5%", "", "Р1-12-0,125 3,9 кОм ± 5 %", "Р1-12-0,125 3,9 кОм ± 5 %"},
        {"C1", "К10-17в", "", "100pF ±0,5pF ", "", "К10-17в 100 пФ ± 0,5 пФ", "К10-17в 100 пФ ± 0,5 пФ"},
        // additional information after a value
        {"C2", "К10-17в", "", "0,1 мкФ", "-В", "К10-17в 0,1 мкФ -В", "К10-17в 0,1 мкФ-В"},
        // the part of the subtype before "@" takes the place of the record type
        {"C3", "X", "К10-17@Б", "1 мкФ ±10%", "", "К10-17Б 1 мкФ ± 10 %", "К10-17Б 1 мкФ ± 10 %"},
        // a doubled blank prints as one
        {"R3", "Р1-12", "-0,125  ", "10 кОм", "-В  А", "Р1-12-0,125 10 кОм -В А", "Р1-12-0,125 10 кОм-В А"},
        // a blank at the end of a part or at the start of the next one is their separator; the
        // blanks at the ends of the whole name print nothing
        {"R4", "Р1-12 ", "-0,125 ", "10 кОм", "-В ", "Р1-12 -0,125 10 кОм -В", "Р1-12 -0,125 10 кОм-В"},
        {"R5", " Р1-12", " -0,125", "10 кОм", "", "Р1-12 -0,125 10 кОм", "Р1-12 -0,125 10 кОм"},
        {"K1", "РЭС49 ", "РС4.569.421-00", "", "", "РЭС49 РС4.569.421-00", "РЭС49 РС4.569.421-00"},
        {"K2", "РЭС49  ", "  РС4.569.421-00", "", "", "РЭС49 РС4.569.421-00", "РЭС49 РС4.569.421-00"},
        {"C4", "К10-17в", "", "0,1 мкФ", " (поставка) ", "К10-17в 0,1 мкФ (поставка)", "К10-17в 0,1 мкФ (поставка)"},
        {"C5", "X", "К10-17 @Б", "1 мкФ", "", "К10-17 Б 1 мкФ", "К10-17 Б 1 мкФ"},
    };
    const BlankSettings blanks = BlankSettingsOf(rig.settings);
    for (const NameCase& c : cases) {
        const QString refDes = QString::fromUtf8(c.refDes);
        const QString stype = QString::fromUtf8(c.stype), value = QString::fromUtf8(c.value);
        const QString addit = QString::fromUtf8(c.addit);
        SCOPED_TRACE(refDes.toStdString() + " '" + c.stype + "' '" + c.value + "' '" + c.addit + "'");
        CompText comp{refDes, "Вилка", QString::fromUtf8(c.type1), stype, value, "", ""};
        comp.addit = addit;
        for (const QString& kind : {kKindPE, kKindSP, kKindVP}) {
            SCOPED_TRACE(kind.toStdString());
            const bool pe = kind == kKindPE;
            const QString expected = QString::fromUtf8(pe ? c.listOfElements : c.specification);
            EXPECT_EQ(PrintedRecordName(pe ? NameLayout::ListOfElements : NameLayout::Specification,
                                        QString::fromUtf8(c.type1), stype, value, addit, refDes, blanks)
                          .name,
                      expected);
            SetComps(rig.model, {comp});
            rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
            const ColumnMap m = pe                ? ColumnsPE(rig.settings.gbPEWithFieldZona)
                                : kind == kKindSP ? ColumnsSP()
                                                  : ColumnsVP();
            const WorksheetPtr ws = Build(kind);
            QStringList printed; // the name cells of the rows below the header that carry a quantity
            for (int r = pe ? 3 : kind == kKindSP ? 5 : 4; r <= ws->UsedArea().r2; ++r)
                if (!ws->CellText(r, m.colKol).isEmpty())
                    printed << ws->CellText(r, m.colNaim);
            EXPECT_EQ(printed, QStringList{QStringLiteral("Вилка ") + expected});
        }
    }
}

TEST(PositionFontSize, ShrinksWithTheDigits)
{
    const std::vector<std::pair<long long, double>> cases{{8, 14},   {9, 14},    {10, 13},   {99, 13},  {100, 12},
                                                          {999, 12}, {1000, 11}, {9999, 11}, {10000, 9}};
    for (const auto& [p, size] : cases)
        EXPECT_EQ(PositionFontSize(p), size) << p;
}

} // namespace

namespace {

// A step that fails is reported once and ends the build: nothing is tried again, so no
// step leaves its rows twice.
TEST(SpecificationFailure, ReportedOnceAndNotRetried)
{
    Application app;
    const WorkbookPtr book = app.WorkbooksAdd();
    const WorksheetPtr gone = book->Add();
    book->Add();
    gone->Delete(); // the sheet is no longer in a workbook: every call on it fails
    ModelContext model;
    SetComps(model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""}});
    ProgramSettings settings;
    ScriptedPrompter prompter;
    QStringList notes{QString()};
    SP_VP_Create(*gone, {VariantRow{}}, notes, 0, 3, kKindSP, false, BuildSource{model.garrComps, settings, {}, {}},
                 &prompter);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("SP_VP_Create: ")));
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
}

} // namespace
