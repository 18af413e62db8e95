/*
 * Builds card sets through the CardsFixture helpers and checks the saved workbook cell by cell.
 * Each test adds card forms and components, writes the template, calls Build (or CardsToExcel
 * directly when a reference database must be passed) and reads the one saved worksheet. On that
 * worksheet At takes absolute rows, and OnPage takes a 44-row page, a row within it and a column,
 * so row 83 is row 39 of page 2. Besides cells, the tests check what the prompter showed, the
 * progress states and paths handed to the host, and the workbooks left open. Plain tests cover the
 * designation, sheet-name and sheet-number helpers.
 */
#include "CardsFixture.h"

#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zk::test {
namespace {

using namespace col;

// Warning expected when no included component carries a card form; it comes before any workbook is
// made.
const QString kNoCard = QStringLiteral("Ни одному компоненту не назначена форма КРР");
// Heading of the lower-level list's line in the list of cards, expected at row 50, column D, when
// lower-level sets exist.
const QString kLowerLevel = QStringLiteral("Перечень комплектов карт входящих сборочных единиц низшей ступени");

// Fixture for the card-set tests, adding a helper that gives each card form exactly one element,
// so the page count follows from the form count.
class CardSetTest : public CardsFixture {
protected:
    // One card form per number, each with one component of its own name.
    void OneComponentPerForm(int forms)
    {
        // Forms are numbered from 10 upward as strings, so 12 forms give "10".."21", and component
        // Rk+1 sits on form 10+k with a value of k+1 kOhm.
        for (int k = 0; k < forms; ++k) {
            const QString number = QString::number(10 + k);
            AddCardForm(number);
            AddComp(QStringLiteral("R%1").arg(k + 1), QStringLiteral("Резистор"), QStringLiteral("%1 кОм").arg(k + 1),
                    number);
        }
    }
};

// R1 has an empty form and R2 is named "No Title", which keeps it out, so no component reaches a
// card and the build must stop at the checks.
TEST_F(CardSetTest, NoCardAssignedStopsBeforeAnythingIsMade)
{
    // Also with the database named "BAZA.mdb": no sample lines stand in for a card.
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "");
    AddComp("R2", "No Title", "1 кОм", "10"); // not included
    WriteTemplate();
    const CardsResult r = Build();
    EXPECT_FALSE(r.made);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, kNoCard);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(app.WorkbooksCount(), 0);
    EXPECT_TRUE(host.ready);
    EXPECT_TRUE(host.shown.isEmpty());
}

// 66 lower-level entries at 32 per page need three pages (32, 32, 2); with the title sheet and the
// list that makes five pages, though no card form is used.
TEST_F(CardSetTest, LowerLevelListWithoutCardsMakesFivePages)
{
    // The index is padded to three digits with '0', so entry 5 has the designation
    // "АБВГ.468000.005 Д4".
    for (int i = 0; i < 66; ++i)
        lower.push_back({QStringLiteral("Блок %1").arg(i),
                         QStringLiteral("АБВГ.468000.%1 Д4").arg(i, 3, 10, QChar(u'0')), QString::number(i)});
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "");
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    EXPECT_EQ(Pages(ws), 5);
    // Row 83 is row 39 of the list sheet: AZ holds the total of sheets and AW this sheet's own
    // number.
    EXPECT_EQ(At(ws, 83, AZ), QStringLiteral("5"));
    EXPECT_EQ(At(ws, 83, AW), QStringLiteral("2"));
    EXPECT_EQ(At(ws, 50, D), kLowerLevel);
    // The lower-level line names the range of sheets it covers, joined by an em dash.
    EXPECT_EQ(At(ws, 50, AY), QStringLiteral("3—5"));
    // 32 lines a page, left half then right half.
    EXPECT_EQ(OnPage(ws, 3, 6, D), QStringLiteral("Блок 0"));
    EXPECT_EQ(OnPage(ws, 3, 6, P), QStringLiteral("АБВГ.468000.000 Д4"));
    EXPECT_EQ(OnPage(ws, 3, 36, X), QStringLiteral("15"));
    EXPECT_EQ(OnPage(ws, 3, 6, 30), QStringLiteral("Блок 16"));
    EXPECT_EQ(OnPage(ws, 3, 36, AX), QStringLiteral("31"));
    // The last page holds only the two lines left over (64 and 65); the next row stays empty.
    EXPECT_EQ(OnPage(ws, 5, 6, D), QStringLiteral("Блок 64"));
    EXPECT_EQ(OnPage(ws, 5, 8, D), QStringLiteral("Блок 65"));
    EXPECT_EQ(OnPage(ws, 5, 10, D), QString());
    // Row 42, column BB of each page carries that page's sheet number.
    EXPECT_EQ(OnPage(ws, 5, 42, BB), QStringLiteral("5"));
}

// Runs the list-length test once with 11 and once with 12 card forms.
class ListLengthTest : public CardSetTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListLengthTest, ElevenLinesFitTheFirstListSheet)
{
    const int forms = GetParam();
    OneComponentPerForm(forms);
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    // The first list sheet takes 11 lines, so a twelfth form forces one continuation sheet.
    const int listPages = forms > 11 ? 2 : 1;
    EXPECT_EQ(Pages(ws), 1 + listPages + forms);
    EXPECT_EQ(At(ws, 83, AZ), QString::number(1 + listPages + forms));
    // Row 70 is 50 + 2 × 10, the 11th line of the first list sheet, which holds form 20.
    EXPECT_EQ(At(ws, 70, D), QStringLiteral("Карта рабочих режимов 20")); // the 11th line
    // With 11 forms page 3 is already a card page, and form 20's card is on sheet 1 + 1 + 11 = 13.
    if (forms == 11) {
        EXPECT_EQ(OnPage(ws, 3, 4, C), QStringLiteral("Позиционное обозначение")); // a card page
        EXPECT_EQ(At(ws, 70, AY), QStringLiteral("13"));
    } else {
        // With 12 forms page 3 is the continuation: form 21 is its first line, on sheet 1 + 2 + 12
        // = 15, and no second line follows.
        EXPECT_EQ(OnPage(ws, 3, 4, C), QStringLiteral("Наименование карты")); // the continuation
        EXPECT_EQ(OnPage(ws, 3, 42, BB), QStringLiteral("3"));
        EXPECT_EQ(OnPage(ws, 3, 6, D), QStringLiteral("Карта рабочих режимов 21"));
        EXPECT_EQ(OnPage(ws, 3, 6, AY), QStringLiteral("15"));
        EXPECT_EQ(OnPage(ws, 3, 8, D), QString());
    }
}
INSTANTIATE_TEST_SUITE_P(Lines, ListLengthTest, ::testing::Values(11, 12));

TEST_F(CardSetTest, MoreCardFormsThanTheOldListTableHeld)
{
    // 120 forms need 11 + 16 × 7 = 123 list places, one first sheet and seven continuations, so 1
    // + 8 + 120 = 129 sheets.
    OneComponentPerForm(120);
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    // 11 lines on the first list sheet, 16 on each of 7 continuations.
    EXPECT_EQ(Pages(ws), 1 + 8 + 120);
    EXPECT_EQ(At(ws, 83, AZ), QStringLiteral("129"));
    // In card-set order "10" comes before "100" .. "109", and "99" is last.
    EXPECT_EQ(At(ws, 50, D), QStringLiteral("Карта рабочих режимов 10"));
    // Forms are ordered as text, so "100" follows "10" on the second line at row 52.
    EXPECT_EQ(At(ws, 52, D), QStringLiteral("Карта рабочих режимов 100"));
    // The last line is number 120 − 11 − 6 × 16 − 1 = 12 (from 0) on the seventh continuation,
    // page 9, row 6 + 2 × 12 = 30; it is form "99" on the last sheet, 129.
    EXPECT_EQ(OnPage(ws, 9, 6 + 2 * (120 - 11 - 6 * 16 - 1), D), QStringLiteral("Карта рабочих режимов 99"));
    EXPECT_EQ(OnPage(ws, 9, 6 + 2 * (120 - 11 - 6 * 16 - 1), AY), QStringLiteral("129"));
    EXPECT_TRUE(prompter.shown().empty());
}

// Designation takes the stored designation, the variant and a sheet name. As the rows show, a
// trailing "-NN" or em-dash suffix gives way to the variant, "00" or an empty variant leaves no
// suffix, " Д4" is added when no code follows, a one-digit "-1" is kept, spaces are trimmed and
// collapsed, and an empty designation falls back to the upper-cased sheet name.
TEST(CardSetDesignation, SuffixTable)
{
    const struct {
        const char* stored;
        const char* sVN;
        const char* result;
    } table[] = {
        {"АБВГ.468332.005-01 Д4", "02", "АБВГ.468332.005-02 Д4"},
        {"АБВГ.468332.005-01 Д4", "00", "АБВГ.468332.005 Д4"},
        {"АБВГ.468332.005-01 Д4", "", "АБВГ.468332.005 Д4"},
        {"АБВГ.468332.005", "05", "АБВГ.468332.005-05 Д4"},
        {"АБВГ.468332.005—07 Д4", "", "АБВГ.468332.005 Д4"},
        {"АБВГ-1.468332.005—07 Д4", "03", "АБВГ-1.468332.005-03 Д4"}, // the em dash's own suffix goes
        {"АБВГ.468332.005-1 КРР", "01", "АБВГ.468332.005-1-01 КРР"},
        {"  АБВГ.468332.005-01   Д4 ", "04", "АБВГ.468332.005-04 Д4"},
        {"", "05", "ЛИСТ1-05 Д4"},
    };
    for (const auto& row : table)
        EXPECT_EQ(
            cards::Designation(QString::fromUtf8(row.stored), QString::fromUtf8(row.sVN), QStringLiteral("Лист1")),
            QString::fromUtf8(row.result))
            << row.stored << " / " << row.sVN;
}

// SheetName turns each of / : * [ ] ? into '_', cuts to 31 characters and drops enclosing
// apostrophes; AddSheetNumber starts a list, makes a range with an em dash, then moves the range's
// end.
TEST(CardSetDesignation, SheetNamesAndSheetNumbers)
{
    EXPECT_EQ(cards::SheetName(QStringLiteral("АБВГ.468332.005-02 Д4(2)")), QStringLiteral("АБВГ.468332.005-02 Д4(2)"));
    EXPECT_EQ(cards::SheetName(QStringLiteral("ПАКБ/301:2*[7]? Д4")), QStringLiteral("ПАКБ_301_2__7__ Д4"));
    EXPECT_EQ(cards::SheetName(QStringLiteral("ОЧЕНЬДЛИННОЕ.ОБОЗНАЧЕНИЕ.000001-02 Д4(12)")).size(), 31);
    EXPECT_EQ(cards::SheetName(QStringLiteral("'x'")), QStringLiteral("x"));
    EXPECT_EQ(cards::AddSheetNumber(QString(), 5), QStringLiteral("5"));
    EXPECT_EQ(cards::AddSheetNumber(QStringLiteral("5"), 6), QStringLiteral("5—6"));
    EXPECT_EQ(cards::AddSheetNumber(QStringLiteral("5—6"), 7), QStringLiteral("5—7"));
}

TEST_F(CardSetTest, DesignationChangeNumberAndLongNames)
{
    // Three variants; the build below asks for "02", so the stored "-01" suffix is replaced by
    // "-02".
    variants = QStringList{"01", "02", "05"};
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10");
    WriteTemplate();
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005-01 Д4"));
    doc.set_aIzme(QStringLiteral("2"));
    WorksheetPtr ws = Saved(Build(QStringLiteral("02"), 0));
    // The change number from aIzme goes into the sheet name in brackets, and the file takes the
    // sheet's name.
    EXPECT_EQ(ws->Name(), QStringLiteral("АБВГ.468332.005-02 Д4(2)"));
    // The build writes the variant's designation back into the document attributes, not only into
    // the sheet.
    EXPECT_EQ(doc.aOboz(), QStringLiteral("АБВГ.468332.005-02 Д4"));
    EXPECT_EQ(At(ws, 18, C), QStringLiteral("АБВГ.468332.005-02 Д4"));
    // The same designation appears on the title sheet (row 18), in the list sheet's title block
    // (row 79, column AF) and on each card page (row 40, column AF).
    EXPECT_EQ(At(ws, 44 + 35, AF), QStringLiteral("АБВГ.468332.005-02 Д4"));
    EXPECT_EQ(OnPage(ws, 3, 40, AF), QStringLiteral("АБВГ.468332.005-02 Д4"));
    EXPECT_EQ(QFileInfo(host.shown.value(0)).fileName(), QStringLiteral("АБВГ.468332.005-02 Д4(2).xlsx"));

    // A designation longer than a sheet name can be: the set is made, the document keeps
    // the whole designation. An existing file of that name is not overwritten.
    doc.set_aOboz(QStringLiteral("ОЧЕНЬДЛИННОЕ/ОБОЗНАЧЕНИЕ.000001 Д4"));
    doc.set_aIzme(QString());
    CardsResult second = Build(QStringLiteral("01"), 0);
    ws = Saved(second);
    // '/' becomes '_' and the name is cut at 31 characters, so the variant suffix and " Д4" are
    // lost from the sheet name alone.
    EXPECT_EQ(ws->Name(), QStringLiteral("ОЧЕНЬДЛИННОЕ_ОБОЗНАЧЕНИЕ.000001"));
    EXPECT_EQ(At(ws, 18, C), QStringLiteral("ОЧЕНЬДЛИННОЕ/ОБОЗНАЧЕНИЕ.000001-01 Д4"));
    // A second build with the same name finds the file already there and saves under " (2)" added
    // instead of overwriting it.
    EXPECT_EQ(Build(QStringLiteral("01"), 0).path,
              tmp.path() + QStringLiteral("/ОЧЕНЬДЛИННОЕ_ОБОЗНАЧЕНИЕ.000001 (2).xlsx"));
    EXPECT_TRUE(prompter.shown().empty());

    // With no designation the change number is not used.
    doc.set_aOboz(QString());
    doc.set_aIzme(QStringLiteral("3"));
    // Without a designation the sheet name comes from the upper-cased fallback, and no bracketed
    // change number is added though aIzme is set.
    const CardsResult third = Build(QStringLiteral("05"), 0);
    EXPECT_EQ(third.book->Worksheets(1)->Name(), third.book->Worksheets(1)->Name().toUpper());
    EXPECT_TRUE(doc.aOboz().endsWith(QStringLiteral("-05 Д4")));
    EXPECT_FALSE(third.book->Worksheets(1)->Name().contains(u'('));
}

TEST_F(CardSetTest, TitleBlocksAndDates)
{
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10");
    WriteTemplate();
    clsAttDoc& doc = model.goAttDocCards;
    doc.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    doc.set_aDesi(QStringLiteral("Иванов"));
    doc.set_aInpo(QStringLiteral("1234"));
    doc.set_aIzml(QStringLiteral("7"));
    doc.set_aLite(QStringLiteral("О1"));
    doc.set_aChed(QStringLiteral("old"));
    doc.TitAppr = QStringLiteral("Главный конструктор");
    // With the designer's date to be renewed, AD38 gets the fixture clock's date, while the
    // checker's date and the aChed attribute are emptied.
    settings.gbRenewDateDesi = true;
    const WorksheetPtr ws = Saved(Build());
    // Column 47 is AU: the approver's title on the title sheet.
    EXPECT_EQ(At(ws, 7, 47), QStringLiteral("Главный конструктор")); // AU7
    EXPECT_EQ(At(ws, 38, 2), QStringLiteral("1234"));                // B38 of the title sheet
    EXPECT_EQ(At(ws, 44 + 38, 23), QStringLiteral("Иванов"));        // W38
    EXPECT_EQ(At(ws, 44 + 38, AD), QStringLiteral("14.12.26"));      // AD38: renewed
    EXPECT_EQ(At(ws, 44 + 39, AD), QString());                       // AD39: not renewed, emptied
    EXPECT_EQ(doc.aChed(), QString());
    EXPECT_EQ(At(ws, 44 + 39, 46), QStringLiteral("О1"));  // AT39
    EXPECT_EQ(OnPage(ws, 3, 42, 21), QStringLiteral("7")); // U42 of a card page
    EXPECT_EQ(OnPage(ws, 3, 38, 2), QStringLiteral("1234"));
    // Stored as a text cell so that "1234" is not turned into a number.
    EXPECT_TRUE(ws->RawValue(44 + 38, 2).kind == CellValue::Text); // written as text
}

TEST_F(CardSetTest, PinAndPlainCardPages)
{
    AddCardForm("10");
    AddCardForm("63");
    for (int k = 1; k <= 4; ++k)
        AddComp(QStringLiteral("R%1").arg(k), "Резистор", QStringLiteral("%1 кОм").arg(k), "10", Values("s"));
    clsAttrComp& d1 = AddComp("DD1", "Микросхема", "1554ЛА3", "63", Values("a"));
    d1.SetPinPropsByIndexVN(Values("p"), 0);
    AddComp("DD2", "Микросхема", "1554ТМ2", "63", Values("b"));
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    EXPECT_EQ(Pages(ws), 5);
    // Form 10: three elements on page 3, the fourth alone on page 4.
    EXPECT_EQ(OnPage(ws, 3, 4, Y), QStringLiteral("R1"));
    EXPECT_EQ(OnPage(ws, 3, 4, AI), QStringLiteral("R2"));
    EXPECT_EQ(OnPage(ws, 3, 4, AS), QStringLiteral("R3"));
    EXPECT_EQ(OnPage(ws, 3, 6, Y), QStringLiteral("Резистор 1 кОм"));
    // Values("s") fills rows 9 to 39 with s1..s31, and the column five to the right of the values
    // holds the NTD entries (НТД1..НТД31).
    EXPECT_EQ(OnPage(ws, 3, 9, Y), QStringLiteral("s1"));
    EXPECT_EQ(OnPage(ws, 3, 39, AD), QStringLiteral("НТД31"));
    EXPECT_EQ(OnPage(ws, 3, 9, AN), QStringLiteral("НТД1"));
    EXPECT_EQ(OnPage(ws, 4, 4, Y), QStringLiteral("R4"));
    EXPECT_EQ(OnPage(ws, 4, 4, AI), QString());
    // Form 10's line in the list names both of its sheets, "3—4"; form 63, on sheet 5, follows on
    // row 52.
    EXPECT_EQ(At(ws, 50, AY), QStringLiteral("3—4"));
    // Form 63 gives its values per pin: two elements of three columns.
    EXPECT_EQ(OnPage(ws, 5, 4, Y), QStringLiteral("DD1"));
    EXPECT_EQ(OnPage(ws, 5, 9, Y), QStringLiteral("p1"));
    EXPECT_EQ(OnPage(ws, 5, 9, AD), QStringLiteral("a1"));
    EXPECT_EQ(OnPage(ws, 5, 9, AI), QStringLiteral("НТД1"));
    EXPECT_EQ(OnPage(ws, 5, 4, AN), QStringLiteral("DD2"));
    EXPECT_EQ(OnPage(ws, 5, 9, AN), QString()); // DD2 has no pin values
    EXPECT_EQ(OnPage(ws, 5, 39, AS), QStringLiteral("b31"));
    EXPECT_EQ(OnPage(ws, 5, 9, AX), QStringLiteral("НТД1"));
    EXPECT_EQ(At(ws, 52, AY), QStringLiteral("5"));
    EXPECT_EQ(OnPage(ws, 5, 42, BB), QStringLiteral("5"));
}

TEST_F(CardSetTest, ElementsOfOneNameAndDataUpTo55Characters)
{
    AddCardForm("10");
    // R1..R5 and then every second number: one name and one set of card values.
    QStringList all;
    // R1..R5 then R7, R9 .. R61 share one name and values; the gaps keep the range list long, so
    // one element cannot hold them all.
    for (int k : {1, 2, 3, 4, 5})
        all << QStringLiteral("R%1").arg(k);
    for (int k = 7; k <= 61; k += 2)
        all << QStringLiteral("R%1").arg(k);
    for (const QString& ref : all)
        AddComp(ref, "Резистор", "1 кОм", "10", Values("s"));
    // Being left out, R6 does not split the group, so the range reads "R1...R5, R7".
    AddComp("R6", "No Title", "1 кОм", "10"); // not included: does not break the element
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    // The first element takes designators until their range list first exceeds 55
    // characters, the one that made it exceed included.
    QStringList first;
    // Mirrors the grouping: designators are added until the compressed list passes 55 characters,
    // and the one that passed it stays in the first element.
    for (const QString& ref : all) {
        first << ref;
        if (clsRefDes::CommaToP3(first.join(u',')).size() > 55)
            break;
    }
    ASSERT_LT(first.size(), all.size());
    EXPECT_EQ(OnPage(ws, 3, 4, Y), clsRefDes::CommaToP3(first.join(u',')).replace(u',', QStringLiteral(", ")));
    EXPECT_TRUE(OnPage(ws, 3, 4, Y).startsWith(QStringLiteral("R1...R5, R7, R9")));
    // The next element starts with the first designator the first one did not take.
    EXPECT_TRUE(OnPage(ws, 3, 4, AI).startsWith(QStringLiteral("R%1").arg(all.at(first.size()).mid(1))));
    EXPECT_EQ(OnPage(ws, 3, 9, AI), QStringLiteral("s1"));
}

TEST_F(CardSetTest, LastComponentAloneShowsItsOwnDesignator)
{
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10", Values("s"));
    AddComp("R2", "Резистор", "1 кОм", "10", Values("s"));
    AddComp("R3", "Резистор", "1 кОм", "10", Values("t"));
    WriteTemplate();
    const WorksheetPtr ws = Saved(Build());
    // Two designators are joined by a comma, not shown as a range, and R3's different values start
    // an element that shows its own designator.
    EXPECT_EQ(OnPage(ws, 3, 4, Y), QStringLiteral("R1, R2"));
    EXPECT_EQ(OnPage(ws, 3, 4, AI), QStringLiteral("R3"));
    EXPECT_EQ(OnPage(ws, 3, 9, AI), QStringLiteral("t1"));
}

TEST_F(CardSetTest, LearnedLineBreaksAndMissingVariantValues)
{
    AddCardForm("10");
    clsAttrComp& r1 = AddComp("R1", "Резистор", "1 кОм", "10", Values("s"));
    // R1 gets its own values "v" under index 2, which is the index this test's build is given
    // below.
    r1.SetSchPropsByIndexVN(Values("v"), 2);
    // R2's values are those of variant 00 alone, so variant 01 has none; R3's are common
    // to every variant, so variant 01 reads them as the documents do.
    AddComp("R2", "Резистор", "2 кОм", "10").SetSchPropsByIndexVN(Values("s"), 1);
    AddComp("R3", "Резистор", "3 кОм", "10", Values("c"));
    WriteTemplate();
    // A break learned for the card-set column after the first word of R1's name.
    QFile schema(QStringLiteral(ZK_SOURCE_DIR "/data/schema.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QString error;
    // The reference database is created from the project schema in the temporary folder, which the
    // database object takes as its program folder below.
    ASSERT_TRUE(
        CreateRefDatabase(tmp.path() + QStringLiteral("/BAZA.mdb"), {QString::fromUtf8(schema.readAll())}, &error));
    clsPCADMSEDB db(prompter, clock);
    db.set_ThisAppPath(tmp.path());
    const QString name = r1.NaimForListView(QString(), BlankSettingsOf(settings));
    QString broken = name;
    // The learned break replaces the first space of R1's list name with "\r\n"; MaskToDB stores it
    // and reports one record.
    broken.replace(broken.indexOf(u' '), 1, QStringLiteral("\r\n"));
    ASSERT_EQ(db.MaskToDB(broken, QStringLiteral("CR"), QStringLiteral("PC"), QStringLiteral("user")), 1);
    // The environment is put together by hand so that the database with the learned break is
    // passed to CardsToExcel.
    CardsEnvironment env{model, props, &db, settings, prompter, clock, app, TemplatePath(), tmp.path(), host, lower};
    const CardsResult r = CardsToExcel(env, QString(), 2);
    const WorksheetPtr ws = Saved(r);
    QString shown = broken;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The cell shows the learned break as "\n"; R2's name differs, so no break is applied to it.
    EXPECT_EQ(OnPage(ws, 3, 6, Y), shown);
    EXPECT_FALSE(OnPage(ws, 3, 6, AI).contains(u'\n'));
    EXPECT_EQ(OnPage(ws, 3, 9, Y), QStringLiteral("v1"));
    EXPECT_EQ(OnPage(ws, 3, 4, AI), QStringLiteral("R2"));
    EXPECT_EQ(OnPage(ws, 3, 9, AI), QString()); // R2 has no values for variant 01
    EXPECT_EQ(OnPage(ws, 3, 9, AN), QStringLiteral("НТД1"));
    EXPECT_EQ(OnPage(ws, 3, 4, AS), QStringLiteral("R3"));
    EXPECT_EQ(OnPage(ws, 3, 9, AS), QStringLiteral("c1")); // the common value
    EXPECT_EQ(OnPage(ws, 3, 39, AS), QStringLiteral("c31"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// Template sheets missing: the warning, its buttons, the answer and what is left.
struct MissingCase {
    const char* sheet;
    MsgAnswer answer;
    MsgButtons buttons;
    bool made;
};
// Names each case by its missing sheet in gtest output.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << "sheet " << c.sheet; }

class MissingSheetTest : public CardSetTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingSheetTest, WarnsAndGoesOnOrStops)
{
    const MissingCase& c = GetParam();
    // Forms 10..21 plus three lower-level entries give title, list, continuation, lower-level list
    // and a page per form.
    OneComponentPerForm(12); // forms 10..21: a continuation list sheet is needed
    for (int i = 0; i < 3; ++i)
        lower.push_back({QStringLiteral("Блок"), QStringLiteral("А"), QString::number(i)});
    // The template is written without the case's sheet.
    WriteTemplate({QString::fromUtf8(c.sheet)});
    prompter.Answer(c.answer);
    const CardsResult r = Build();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Форма ") + QString::fromUtf8(c.sheet)
                                            + QStringLiteral(" карты рабочих режимов не найдена."));
    EXPECT_EQ(prompter.shown()[0].buttons, c.buttons);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    EXPECT_EQ(r.made, c.made);
    EXPECT_TRUE(host.ready);
    if (!c.made) {
        EXPECT_EQ(app.WorkbooksCount(), 0);
        return;
    }
    const WorksheetPtr ws = Saved(r);
    const QString sheet = QString::fromUtf8(c.sheet);
    // Sheet "3" is the lower-level list; Cancel there leaves only title, list and continuation,
    // with the total of sheets never written.
    if (sheet == u"3") {
        // Cancel at the lower-level list: straight to the end, no card pages, no totals.
        EXPECT_EQ(Pages(ws), 3);
        EXPECT_EQ(At(ws, 83, AZ), QString());
        return;
    }
    // Card form 15 missing: lines 0 (lower level), 10..14 are on pages; 15 gets nothing.
    EXPECT_EQ(At(ws, 50, AY), QStringLiteral("4"));
    EXPECT_EQ(At(ws, 52, AY), QStringLiteral("5"));
    EXPECT_EQ(At(ws, 62, AY), QString()); // the line of form 15
    // Cancel at form 15 stops after forms 10..14: 4 + 5 = 9 sheets; Ok skips form 15 alone: 4 + 11
    // = 15 sheets, form 16 on sheet 10.
    if (c.answer == MsgAnswer::Cancel) {
        EXPECT_EQ(Pages(ws), 9);
        EXPECT_EQ(At(ws, 64, AY), QString());
        EXPECT_EQ(At(ws, 83, AZ), QStringLiteral("9"));
    } else {
        EXPECT_EQ(Pages(ws), 4 + 11);
        EXPECT_EQ(At(ws, 64, AY), QStringLiteral("10")); // form 16 goes on
        EXPECT_EQ(At(ws, 83, AZ), QStringLiteral("15"));
    }
}

// Sheets 1, 2 and 2.1 are fatal and offer only Ok; a missing card form or lower-level list offers
// OkCancel and still makes a set.
INSTANTIATE_TEST_SUITE_P(Sheets, MissingSheetTest,
                         ::testing::Values(MissingCase{"1", MsgAnswer::Ok, MsgButtons::Ok, false},
                                           MissingCase{"2", MsgAnswer::Ok, MsgButtons::Ok, false},
                                           MissingCase{"2.1", MsgAnswer::Ok, MsgButtons::Ok, false},
                                           MissingCase{"15", MsgAnswer::Ok, MsgButtons::OkCancel, true},
                                           MissingCase{"15", MsgAnswer::Cancel, MsgButtons::OkCancel, true},
                                           MissingCase{"3", MsgAnswer::Cancel, MsgButtons::OkCancel, true}));

TEST_F(CardSetTest, PageSetupAndBreaksOnlyWhenPrinting)
{
    AddCardForm("10");
    for (int k = 1; k <= 4; ++k)
        AddComp(QStringLiteral("R%1").arg(k), "Резистор", QStringLiteral("%1 кОм").arg(k), "10");
    WriteTemplate();
    // Output for printing: landscape A4 at 97 %, zero margins centred, print area columns 1..55.
    settings.gsOutCrFor = QStringLiteral("0");
    WorksheetPtr ws = Saved(Build());
    const PageSetupData& ps = ws->PageSetupInfo();
    EXPECT_EQ(ps.orientation, xl::xlLandscape);
    EXPECT_EQ(ps.paperSize, xl::xlPaperA4);
    EXPECT_EQ(ps.zoom, 97);
    EXPECT_DOUBLE_EQ(ps.leftMargin + ps.rightMargin + ps.topMargin + ps.bottomMargin, 0);
    EXPECT_TRUE(ps.centerHorizontally && ps.centerVertically);
    ASSERT_EQ(ps.printArea.size(), 1u);
    EXPECT_EQ(ps.printArea[0].c1, 1);
    EXPECT_EQ(ps.printArea[0].c2, 55);
    // Four elements at three per page give two card pages, so title, list and two card pages break
    // every 44 rows: 45, 89, 133.
    EXPECT_EQ(ws->ManualBreaks(), (std::vector<int>{45, 89, 133}));
    EXPECT_EQ(ws->View().view, xl::xlNormalView);
    EXPECT_FALSE(ws->View().displayGridlines);
    EXPECT_FALSE(ws->View().displayHeadings);
    EXPECT_EQ(ws->View().zoom, 70);
    EXPECT_EQ(ws->EffectiveStyle(100, 30).fontName, QStringLiteral("ISOCPEUR"));

    // With the other output setting no breaks or print area are set and headings stay visible, but
    // the view zoom and the font are the same.
    settings.gsOutCrFor = QStringLiteral("1");
    ws = Saved(Build());
    EXPECT_TRUE(ws->ManualBreaks().empty());
    EXPECT_TRUE(ws->PageSetupInfo().printArea.empty());
    EXPECT_TRUE(ws->View().displayHeadings);
    EXPECT_EQ(ws->View().zoom, 70);
    EXPECT_EQ(ws->EffectiveStyle(100, 30).fontName, QStringLiteral("ISOCPEUR"));
}

TEST_F(CardSetTest, ProgressAndHandOver)
{
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10");
    WriteTemplate();
    const CardsResult r = Build();
    // The progress states appear in this order, one per stage of the build.
    EXPECT_EQ(host.states, (QStringList{"Проверки...", "Подключение к MS Excel...", "Загрузка бланков...",
                                        "Заполнение комплекта КРР...", "Выгрузка бланков..."}));
    EXPECT_EQ(host.shown, QStringList{r.path});
    EXPECT_TRUE(host.ready);
    // The new workbook stays open in the application, the template does not.
    EXPECT_EQ(app.WorkbooksCount(), 1);
    EXPECT_EQ(app.ActiveWorkbook(), r.book);
    EXPECT_EQ(r.book->Count(), 1);
}

// A folder that refuses the card set (no right to write there, also when the tests run as
// root) has it saved where the user chooses in the save-file dialog; "Отмена" keeps nothing.
TEST_F(CardSetTest, ARefusedFolderOffersToSaveTheSetElsewhere)
{
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10");
    model.goAttDocCards.set_aOboz(QStringLiteral("АБВГ.468332.005 Д4"));
    WriteTemplate();
    // The program folder, which is also the output folder, can be read but not written.
    const QString other = tmp.filePath(QStringLiteral("другая"));
    ASSERT_TRUE(QDir().mkpath(other));
    ::chmod(QFile::encodeName(other).constData(), 0777);
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0555);
    // Snapshot used to prove that neither build leaves a file, even a hidden one, in the refused
    // folder.
    const QStringList before = QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden);

    // Answers are queued for the two save dialogs in turn: a path for the first build, cancel for
    // the second.
    prompter.AnswerSaveFile(other + QStringLiteral("/Комплект.xlsx"));
    prompter.AnswerSaveFile(std::nullopt);
    CardsResult chosen, cancelled;
    {
        // Runs the builds without root's rights, so the folder's mode really refuses the save.
        UnprivilegedFileAccess asUser;
        chosen = Build();
        cancelled = Build();
    }
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0700);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), before);

    ASSERT_TRUE(chosen.made);
    EXPECT_EQ(chosen.path, other + QStringLiteral("/Комплект.xlsx"));
    const WorksheetPtr ws = Saved(chosen);
    EXPECT_EQ(OnPage(ws, 2, 6, D), QStringLiteral("Карта рабочих режимов 10"));
    EXPECT_EQ(OnPage(ws, 3, 4, Y), QStringLiteral("R1"));

    EXPECT_FALSE(cancelled.made);
    EXPECT_EQ(host.shown, QStringList{chosen.path});
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Комплект.xlsx")});
    const QString refused = QStringLiteral("Не удалось сохранить документ в файле\n")
                            + QDir::toNativeSeparators(tmp.filePath(QStringLiteral("АБВГ.468332.005 Д4.xlsx")));
    const auto& shown = prompter.shown();
    // Refusal, dialog, refusal, dialog, then "not saved" after the cancel: five messages in this
    // order.
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_TRUE(shown[0].text.startsWith(refused)) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].isSaveDialog);
    // The dialog proposes the default file name in the refused folder.
    EXPECT_EQ(QFileInfo(shown[1].text).fileName(), QStringLiteral("АБВГ.468332.005 Д4.xlsx"));
    EXPECT_TRUE(shown[2].text.startsWith(refused)) << shown[2].text.toStdString();
    EXPECT_TRUE(shown[3].isSaveDialog);
    EXPECT_EQ(shown[4].text, QStringLiteral("Документ не сохранен."));
    EXPECT_TRUE(host.ready);
}

TEST_F(CardSetTest, NoTemplateFile)
{
    AddCardForm("10");
    AddComp("R1", "Резистор", "1 кОм", "10");
    const CardsResult r = Build();
    EXPECT_FALSE(r.made);
    ASSERT_EQ(prompter.shown().size(), 1u);
    // A missing template is reported with its path, before any workbook is opened.
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Не найден файл\n") + TemplatePath());
    EXPECT_EQ(app.WorkbooksCount(), 0);

    // A file that is not a workbook: the failure box, nothing made, the window ready.
    QFile f(TemplatePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    // Forgets the first message so that only the second failure is counted.
    prompter.clear();
    EXPECT_FALSE(Build().made);
    ASSERT_EQ(prompter.shown().size(), 1u);
    // A template that cannot be opened is reported through the general failure box, whose text
    // begins with the function's name.
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("CardsToExcel: ")));
    EXPECT_EQ(app.WorkbooksCount(), 0);
    EXPECT_TRUE(host.ready);
}

} // namespace
} // namespace zk::test
