/*
 * Checks how the formatter recognises a document kind from the header texts on a worksheet. Each
 * parameterised case writes address/text pairs into the fixture's sheet. StateOfDocument and
 * DocumIsForm must then agree on the state code and header row, and for states 1 to 4 also on the
 * first and last header columns. Cell sets come from shared header tables, changed by With and
 * combined by Join, so near-miss texts and sheets with two headers can be tested. Further tests
 * cover formula-driven headers, calls without a sheet, an empty sheet, the numeric kind codes and
 * ParamOfSpec's row counts.
 */
#include "workbook/KalvexFixture.h"

#include <vector>

namespace zk::test {
namespace {

using Cells = std::vector<std::pair<const char*, const char*>>;

// One recognition expectation: the cells to write, then the state code and header outputs
// StateOfDocument must give for them.
struct RecognitionCase {
    const char* name;
    Cells cells;
    // Expected state code; 0 means no kind matched, and the other numbers are the face's kind
    // codes pinned in KindCodesOfTheInterface.
    int state;
    // Expected header row; every case expects a value, even 1 when nothing matches, because the
    // test seeds 99 and checks it was overwritten.
    int rowHead;
    // 1-based column number of the first header cell, e.g. a header starting in C1 gives 3.
    int colFrmt; // kKept: the caller's value stays
    // 1-based column number of the last header cell; X1 gives 24 and AD3 gives 26 + 4 = 30.
    int colPrim;
};

// Sentinel seeded into colFrmt and colPrim before each call; being negative, no real column number
// can be mistaken for it.
constexpr int kKept = -7;

// Multi-line header texts shared by several tables; their embedded line feeds are part of the text
// that must match exactly.
const char* const kPozOboz = "Поз.\nобозна-\nчение";
const char* const kSupply = "Обозначение\nдокумента\nна поставку";
const char* const kOrg = "Организация,\nвыдавшая\nразрешение";
const char* const kProt = "№ прото-\nкола раз-\nрешения\nи дата";
const char* const kMedia = "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма";

// Header tables reused by several cases, each one header as address/text pairs written in the
// listed order.
const Cells kSpaEdit = {{"A1", "Формат"},       {"B1", "Зона"}, {"C1", "Поз."},         {"D1", "Обозначение"},
                        {"E1", "Наименование"}, {"F1", "Кол."}, {"G1", "Приме-\nчание"}};
// VPA edit header; its variants below change only F1 or G1 and show which caption changes are
// accepted.
const Cells kVpaEdit = {{"A1", "№ строки"},   {"B1", "Наименование"}, {"C1", "Код продукции"},
                        {"D1", kSupply},      {"E1", "Поставщик"},    {"F1", "Куда входит\n(обозначение)"},
                        {"G1", "Количество"}, {"K1", "Приме-\nчание"}};
// VPA form header whose K1 caption uses a blank; putting the line-feed caption there makes
// recognition refuse the sheet.
const Cells kVpaForm16 = {{"D1", "Наименование"},
                          {"E1", "Код продукции"},
                          {"F1", kSupply},
                          {"G1", "Поставщик"},
                          {"K1", "Куда входит (обозначение)"},
                          {"P1", "Количество"},
                          {"W1", "Приме-\nчание"}};
// VI edit header; here the line-feed caption in F1 is accepted and the blank variant refused, the
// reverse of kVpaForm16.
const Cells kViEdit = {{"A1", "№ строки"},     {"B1", "Наименование"}, {"C1", kSupply},
                       {"D1", kOrg},           {"E1", kProt},          {"F1", "Куда входит\n(обозначение)"},
                       {"G1", "Приме-\nчание"}};
// Used alone for state 13 and after kVpaForm16 in Test16BeforeTest18, where the only shared
// address is D1 and both write the same text there.
const Cells kViForm = {{"C1", "№ строки"},      {"D1", "Наименование"},
                       {"Q1", kSupply},         {"Z1", kOrg},
                       {"AF1", kProt},          {"AI1", "Куда входит\n(обозначение)"},
                       {"AP1", "Приме-\nчание"}};
// SPB form header on row 3; joined with row-1 headers to show which recognition test is tried
// first.
const Cells kSpbForm11 = {{"A3", "Формат"},      {"B3", "Зона"},         {"C3", "Поз."},
                          {"D3", "Обозначение"}, {"G3", "Наименование"}, {"M3", "Кол. на исполн."},
                          {"AA3", "Примечание"}};
// VSA edit header spread over two rows: D1 over D2 forms a two-level caption and E2 lies only on
// row 2, yet rowHead is expected to be 1.
const Cells kVsaEdit = {{"A1", "№ строки"},    {"B1", "Обозначение"}, {"C1", "Наименование"}, {"D1", "Куда входит"},
                        {"D2", "Обозначение"}, {"E2", "Кол."},        {"F1", "Общее\nкол."},  {"G1", "Примечание"}};

// Returns a copy of base where each change overwrites the text at its address, or is appended when
// that address is absent; base is taken by value so the shared tables stay unchanged.
Cells With(Cells base, std::initializer_list<std::pair<const char*, const char*>> changes)
{
    for (const auto& [addr, text] : changes) {
        bool replaced = false;
        // Addresses compare as exact strings, so "a1" would not match "A1"; every matching entry
        // is overwritten, not only the first.
        for (auto& c : base)
            if (QString::fromLatin1(c.first) == QString::fromLatin1(addr)) {
                c.second = text;
                replaced = true;
            }
        // An address not yet in base adds a cell, as ExtraTexts does with H1, A2 and Z3.
        if (!replaced)
            base.emplace_back(addr, text);
    }
    return base;
}

// Concatenates two cell lists without merging; a repeated address stays twice and the later text
// ends in the cell, since the test writes cells in list order.
Cells Join(Cells a, const Cells& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the case table once, on first call, as a function-local static and returns it by
// reference for ValuesIn.
const std::vector<RecognitionCase>& Cases()
{
    // The SPA form cases differ only in where the name, quantity and note captions sit, so each
    // layout gives its own colPrim: 24, 18, 17, 15, 14 and 12. Every case whose state is not 1 to
    // 4, refused cases included, expects kKept for both columns.
    static const std::vector<RecognitionCase> cases = {
        {"SpaEdit", kSpaEdit, 1, 1, 1, 7},
        {"SpaFormWide",
         {{"C1", "Формат"},
          {"D1", "Зона"},
          {"E1", "Поз."},
          {"G1", "Обозначение"},
          {"P1", "Наименование"},
          {"V1", "Кол."},
          {"X1", "Приме-\nчание"}},
         2,
         1,
         3,
         24},
        {"SpaFormL",
         {{"C1", "Формат"},
          {"D1", "Зона"},
          {"E1", "Поз."},
          {"G1", "Обозначение"},
          {"L1", "Наименование"},
          {"P1", "Кол."},
          {"R1", "Приме-\nчание"}},
         2,
         1,
         3,
         18},
        {"SpaFormK_O",
         {{"C1", "Формат"},
          {"D1", "Зона"},
          {"E1", "Поз."},
          {"G1", "Обозначение"},
          {"K1", "Наименование"},
          {"O1", "Кол."},
          {"Q1", "Приме-\nчание"}},
         2,
         1,
         3,
         17},
        {"SpaFormK_N",
         {{"C1", "Формат"},
          {"D1", "Зона"},
          {"E1", "Поз."},
          {"G1", "Обозначение"},
          {"K1", "Наименование"},
          {"N1", "Кол."},
          {"O1", "Приме-\nчание"}},
         2,
         1,
         3,
         15},
        {"SpaFormK_M",
         {{"C1", "Формат"},
          {"D1", "Зона"},
          {"E1", "Поз."},
          {"G1", "Обозначение"},
          {"K1", "Наименование"},
          {"M1", "Кол."},
          {"N1", "Приме-\nчание"}},
         2,
         1,
         3,
         14},
        {"SpaFormFrmt",
         {{"C1", "FRMT."},
          {"D1", "Поз."},
          {"E1", "Обозначение"},
          {"I1", "Наименование"},
          {"K1", "Кол."},
          {"L1", "Прим."}},
         2,
         1,
         3,
         12},
        {"SpbEdit",
         {{"A1", "Формат"},
          {"B1", "Зона"},
          {"C1", "Поз."},
          {"D1", "Обозначение"},
          {"E1", "Наименование"},
          {"F1", "Кол. на исполн."},
          {"P1", "Примечание"}},
         3,
         1,
         1,
         16},
        {"SpbFormB3",
         {{"B3", "Формат"},
          {"D3", "Зона"},
          {"F3", "Поз."},
          {"G3", "Обозначение"},
          {"J3", "Наименование"},
          {"P3", "Кол. на исполн."},
          {"AD3", "Примечание"}},
         4,
         3,
         2,
         30},
        {"SpbFormA3C3",
         {{"A3", "Формат"},
          {"C3", "Зона"},
          {"E3", "Поз."},
          {"F3", "Обозначение"},
          {"I3", "Наименование"},
          {"O3", "Кол. на исполн."},
          {"AC3", "Примечание"}},
         4,
         3,
         1,
         29},
        {"SpbFormA3B3", kSpbForm11, 4, 3, 1, 27},
        {"VsaEdit", kVsaEdit, 5, 1, kKept, kKept},
        {"VsaForm",
         {{"C1", "№ строки"},
          {"D1", "Обозначение"},
          {"O1", "Наименование"},
          {"AC1", "Куда входит"},
          {"AC2", "Обозначение"},
          {"AJ1", "Общее\nкол."},
          {"AK1", "Примечание"}},
         6,
         1,
         kKept,
         kKept},
        {"VpaEdit", kVpaEdit, 10, 1, kKept, kKept},
        {"VpaEditBlankCaption", With(kVpaEdit, {{"F1", "Куда входит (обозначение)"}}), 10, 1, kKept, kKept},
        {"VpaEditWrongQuantity", With(kVpaEdit, {{"G1", "Кол."}}), 0, 1, kKept, kKept},
        {"VpaFormWide",
         {{"D1", "Наименование"},
          {"O1", "Код продукции"},
          {"R1", kSupply},
          {"AA1", "Поставщик"},
          {"AE1", "Куда входит (обозначение)"},
          {"AK1", "Количество"},
          {"AR1", "Приме-\nчание"}},
         11,
         1,
         kKept,
         kKept},
        {"VpaFormNarrow", kVpaForm16, 11, 1, kKept, kKept},
        {"VpaFormNarrowLineFeedRefused", With(kVpaForm16, {{"K1", "Куда входит\n(обозначение)"}}), 0, 1, kKept, kKept},
        {"ViEdit", kViEdit, 12, 1, kKept, kKept},
        {"ViEditBlankRefused", With(kViEdit, {{"F1", "Куда входит (обозначение)"}}), 0, 1, kKept, kKept},
        {"ViForm", kViForm, 13, 1, kKept, kKept},
        {"PeEditZona",
         {{"A1", "Зона"}, {"B1", kPozOboz}, {"C1", "Наименование"}, {"D1", "Кол."}, {"E1", "Примечание"}},
         7,
         1,
         kKept,
         kKept},
        {"PeEdit",
         {{"A1", kPozOboz}, {"B1", "Наименование"}, {"C1", "Кол."}, {"D1", "Примечание"}},
         8,
         1,
         kKept,
         kKept},
        {"PeForm21",
         {{"C1", "Зона"}, {"D1", kPozOboz}, {"H1", "Наименование"}, {"U1", "Кол."}, {"W1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm22",
         {{"C1", "Зона"}, {"D1", kPozOboz}, {"G1", "Наименование"}, {"O1", "Кол."}, {"Q1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm23",
         {{"C1", "Зона"}, {"D1", kPozOboz}, {"G1", "Наименование"}, {"N1", "Кол."}, {"P1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm24",
         {{"C1", "Зона"}, {"D1", kPozOboz}, {"G1", "Наименование"}, {"M1", "Кол."}, {"N1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm25",
         {{"C1", kPozOboz}, {"G1", "Наименование"}, {"M1", "Кол."}, {"N1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm26",
         {{"C1", kPozOboz}, {"E1", "Наименование"}, {"J1", "Кол."}, {"K1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm27",
         {{"D1", kPozOboz}, {"G1", "Наименование"}, {"L1", "Кол."}, {"M1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"PeForm28",
         {{"C1", kPozOboz}, {"G1", "Наименование"}, {"U1", "Кол."}, {"W1", "Примечание"}},
         9,
         1,
         kKept,
         kKept},
        {"TbEdit",
         {{"A1", "Проводник"},
          {"B1", "Поз."},
          {"C1", "Откуда идет"},
          {"D1", "Куда поступает"},
          {"E1", "Длина"},
          {"F1", "Примечание"}},
         16,
         1,
         kKept,
         kKept},
        {"TbForm",
         {{"C1", "Проводник"},
          {"G1", "Поз."},
          {"I1", "Откуда идет"},
          {"P1", "Куда поступает"},
          {"S1", "Длина"},
          {"W1", "Примечание"}},
         17,
         1,
         kKept,
         kKept},
        {"VnEdit",
         {{"A1", "№ строки"}, {"B1", kMedia}, {"C1", "Наименование"}, {"D1", "Примечание"}},
         14,
         1,
         kKept,
         kKept},
        {"VnForm",
         {{"C1", "№ строки"}, {"D1", kMedia}, {"P1", "Наименование"}, {"W1", "Примечание"}},
         15,
         1,
         kKept,
         kKept},
        {"VfEdit",
         {{"A1", "№ строки"}, {"B1", "Имя файла"}, {"C1", "Программа"}, {"D1", "Примечание"}},
         20,
         1,
         kKept,
         kKept},
        {"VfForm",
         {{"C1", "№ строки"}, {"D1", "Имя файла"}, {"P1", "Программа"}, {"W1", "Примечание"}},
         21,
         1,
         kKept,
         kKept},
        {"VeEdit",
         {{"A1", "Обозначение документа"},
          {"B1", "Наименование документа"},
          {"C1", "Кол.\nэкз.,\nшт."},
          {"D1", "№\nэкз."},
          {"E1", "Место\nнахождения"}},
         18,
         1,
         kKept,
         kKept},
        {"VeForm",
         {{"C1", "Обозначение документа"},
          {"M1", "Наименование документа"},
          {"S1", "Кол.\nэкз.,\nшт."},
          {"U1", "№\nэкз."},
          {"W1", "Место\nнахождения"}},
         19,
         1,
         kKept,
         kKept},
        {"UdEdit",
         {{"A1", "Обозначение"}, {"B1", "Разработал"}, {"C1", "Изготовил"}, {"D1", "Согласовал"}, {"E1", "Утвердил"}},
         22,
         1,
         kKept,
         kKept},
        {"UdForm",
         {{"C1", "Обозначение"}, {"L1", "Разработал"}, {"P1", "Изготовил"}, {"R1", "Согласовал"}, {"V1", "Утвердил"}},
         23,
         1,
         kKept,
         kKept},
        // Mutations of a header must not match.
        {"TrailingBlank", With(kSpaEdit, {{"E1", "Наименование "}}), 0, 1, kKept, kKept},
        {"LetterCase", With(kSpaEdit, {{"D1", "обозначение"}}), 0, 1, kKept, kKept},
        {"BlankForLineFeed", With(kSpaEdit, {{"G1", "Приме- чание"}}), 0, 1, kKept, kKept},
        {"TrailingLineFeed", With(kSpaEdit, {{"C1", "Поз.\n"}}), 0, 1, kKept, kKept},
        {"LineFeedForBlank",
         {{"A1", "Формат"},
          {"B1", "Зона"},
          {"C1", "Поз."},
          {"D1", "Обозначение"},
          {"E1", "Наименование"},
          {"F1", "Кол.\nна исполн."},
          {"P1", "Примечание"}},
         0,
         1,
         kKept,
         kKept},
        {"MissingCell", {{"A1", "Формат"}, {"B1", "Зона"}, {"C1", "Поз."}}, 0, 1, kKept, kKept},
        // Further texts elsewhere do not disturb.
        {"ExtraTexts", With(kSpaEdit, {{"H1", "список"}, {"A2", "А4"}, {"Z3", "x"}}), 1, 1, 1, 7},
        // The order of the tests decides, not the number of the state.
        {"Test16BeforeTest18", Join(kVpaForm16, kViForm), 11, 1, kKept, kKept},
        {"Row3SpbBeforeRow1Vsa", Join(kVsaEdit, kSpbForm11), 4, 3, 1, 27},
        {"Row1SpaBeforeRow3Spb", Join(kSpaEdit, kSpbForm11), 1, 1, 1, 7},
    };
    return cases;
}

// gtest finds this overload by argument-dependent lookup and prints a failing parameter by its
// name instead of its raw bytes.
void PrintTo(const RecognitionCase& c, std::ostream* os) { *os << c.name; }

// The fixture supplies the sheet ws and the formatter face; the parameter supplies the case.
class RecognitionTest : public KalvexTest, public ::testing::WithParamInterface<RecognitionCase> {};

TEST_P(RecognitionTest, StateAndHeaderOutputs)
{
    const RecognitionCase& c = GetParam();
    // Cells are written in list order, so with a duplicated address the later text wins; texts are
    // read as UTF-8 and addresses as Latin-1.
    for (const auto& [addr, text] : c.cells)
        ws->GetRange(QString::fromLatin1(addr)).set_Value(QString::fromUtf8(text));
    WorksheetPtr sheet = ws;
    // rowHead starts at 99 so an untouched value cannot pass as row 1; the columns start at kKept
    // so a case expecting kKept proves the call left them alone.
    int rowHead = 99, colFrmt = kKept, colPrim = kKept;
    EXPECT_EQ(face.StateOfDocument(&sheet, &rowHead, &colFrmt, &colPrim), c.state);
    EXPECT_EQ(rowHead, c.rowHead);
    EXPECT_EQ(colFrmt, c.colFrmt);
    EXPECT_EQ(colPrim, c.colPrim);

    // sod starts at -1, which no case expects, so the check below passes only if DocumIsForm
    // writes it.
    int sod = -1;
    // isSpb is seeded with the opposite of the expected answer, so DocumIsForm must write it; only
    // states 3 and 4 count as SPB.
    bool isSpb = !(c.state == 3 || c.state == 4);
    const int form = face.DocumIsForm(sheet, &sod, &isSpb);
    EXPECT_EQ(sod, c.state);
    EXPECT_EQ(isSpb, c.state == 3 || c.state == 4);
    // DocumIsForm must return -1 when no kind matched, otherwise 1 when IsFormedState accepts the
    // state code and 0 when it does not.
    EXPECT_EQ(form, c.state == 0 ? -1 : IsFormedState(c.state) ? 1 : 0);
}

// The case name becomes the test name suffix, so names must be unique and made of identifier
// characters.
INSTANTIATE_TEST_SUITE_P(Headers, RecognitionTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Recognition compares what a cell shows, not its formula text, and reads it again on every call.
TEST_F(KalvexTest, HeaderTextMadeByFormulaIsRecognisedByWhatItShows)
{
    for (const auto& [addr, text] : kSpaEdit)
        ws->GetRange(QString::fromLatin1(addr)).set_Value(QString::fromUtf8(text));
    // D1 shows "Обозначение" through a formula that reads another cell.
    ws->GetRange(QStringLiteral("Z9")).set_Value(QStringLiteral("Обозначение"));
    ws->GetRange(QStringLiteral("D1")).set_Formula(QStringLiteral("=Z9"));
    // Guards that D1 really holds a formula; otherwise this would only repeat the SpaEdit case.
    ASSERT_TRUE(ws->GetRange(QStringLiteral("D1")).HasFormula());
    WorksheetPtr sheet = ws;
    EXPECT_EQ(face.StateOfDocument(&sheet), ds::SPA_EDIT);
    // Changing only the referenced cell changes what D1 shows, so the same sheet no longer matches
    // any header.
    ws->GetRange(QStringLiteral("Z9")).set_Value(QStringLiteral("Обозн."));
    EXPECT_EQ(face.StateOfDocument(&sheet), ds::NO_DOCUMENT);
}

TEST_F(KalvexTest, NoSheetTakesTheCurrentSheetAndHandsItBack)
{
    // A fresh formatter has no current sheet: nothing to examine.
    WorksheetPtr none;
    // rowHead is still written as 1 when there is no sheet to examine.
    int rowHead = 0;
    EXPECT_EQ(face.StateOfDocument(&none, &rowHead), ds::NO_DOCUMENT);
    // With no current sheet, the null pointer comes back unchanged.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(rowHead, 1);
    EXPECT_EQ(face.StateOfDocument(), ds::NO_DOCUMENT);

    // DocumentBlank lays out a PE_EDIT_Z header on ws and makes ws current, which the following
    // call relies on when handed a null pointer.
    face.DocumentBlank(ws, ds::PE_EDIT_Z);
    WorksheetPtr handed;
    EXPECT_EQ(face.StateOfDocument(&handed), ds::PE_EDIT_Z);
    EXPECT_EQ(handed, ws);

    // A deleted current sheet is no document either.
    book->Add();
    // A second sheet is added, then ws, still the formatter's current sheet, is deleted; the call
    // must report no document rather than read the deleted sheet.
    ws->Delete();
    EXPECT_EQ(face.StateOfDocument(), ds::NO_DOCUMENT);
}

// On an empty sheet DocumIsForm returns -1 and overwrites both seeded outputs: sod 5 becomes 0 and
// isSpb true becomes false.
TEST_F(KalvexTest, EmptySheetIsNoDocument)
{
    WorksheetPtr sheet = ws;
    int sod = 5;
    bool isSpb = true;
    EXPECT_EQ(face.DocumIsForm(sheet, &sod, &isSpb), -1);
    EXPECT_EQ(sod, 0);
    EXPECT_FALSE(isSpb);
}

// Pins the numeric codes behind the state numbers in the case table, so renumbering the face's
// kinds shows up here; only these seven are checked.
TEST_F(KalvexTest, KindCodesOfTheInterface)
{
    const std::pair<int, int> codes[] = {{face.SPA_EDIT(), 1}, {face.SPA_FORM(), 2},  {face.SPB_EDIT(), 3},
                                         {face.SPB_FORM(), 4}, {face.PE_EDIT_Z(), 7}, {face.PE_EDIT(), 8},
                                         {face.VPA_EDIT(), 10}};
    for (const auto& [got, want] : codes)
        EXPECT_EQ(got, want);
}

// One ParamOfSpec expectation: cells for the current sheet, the expected kind flags, five counts
// and the header row and columns.
struct GeometryCase {
    const char* name;
    Cells cells;
    // isSp is expected true only for specification layouts; edit is compared with the expected
    // value only when isSp is true.
    bool isSp, edit;
    // Order matches the five count arguments of ParamOfSpec; a non-specification case expects the
    // seeds -1 to -5, meaning they stay untouched.
    std::array<int, 5> counts; // nHeadRowsCount, nContentRows1, nContentRows2, nRows1, nRows2
    int rowHead, colFrmt, colPrim;
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class ParamOfSpecTest : public KalvexTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(ParamOfSpecTest, Geometry)
{
    const GeometryCase& c = GetParam();
    face.Blank(ws, true); // makes ws the current sheet
    for (const auto& [addr, text] : c.cells)
        ws->GetRange(QString::fromLatin1(addr)).set_Value(QString::fromUtf8(text));
    WorksheetPtr sheet; // no sheet: the current one is examined and handed back
    // Seeds differ from the expected answers, isSp true for the non-specification case and edit
    // the opposite of c.edit, so each write is observable.
    bool isSp = true, edit = !c.edit;
    // Distinct seeds show which counts ParamOfSpec wrote; ListOfElements expects all five
    // unchanged.
    std::array<int, 5> n{-1, -2, -3, -4, -5};
    int rowHead = 0, colFrmt = kKept, colPrim = kKept;
    face.ParamOfSpec(sheet, isSp, edit, n[0], n[1], n[2], n[3], n[4], rowHead, colFrmt, colPrim);
    EXPECT_EQ(sheet, ws);
    EXPECT_EQ(isSp, c.isSp);
    // For non-specification kinds edit must still hold its seed, the opposite of c.edit.
    EXPECT_EQ(edit, c.isSp ? c.edit : !c.edit); // left as passed for other kinds
    EXPECT_EQ(n, c.counts);
    EXPECT_EQ(rowHead, c.rowHead);
    EXPECT_EQ(colFrmt, c.colFrmt);
    EXPECT_EQ(colPrim, c.colPrim);
}

// SPA edit and SPA form share the counts {1, 24, 29, 37, 36} and differ only in columns, 1/7
// against 3/24; the SPB form on row 3 gives {4, 12, 17, 27, 27} with rowHead 3.
INSTANTIATE_TEST_SUITE_P(
    Sheets, ParamOfSpecTest,
    ::testing::Values(GeometryCase{"SpaEdit", kSpaEdit, true, true, {1, 24, 29, 37, 36}, 1, 1, 7},
                      GeometryCase{"SpaForm",
                                   {{"C1", "Формат"},
                                    {"D1", "Зона"},
                                    {"E1", "Поз."},
                                    {"G1", "Обозначение"},
                                    {"P1", "Наименование"},
                                    {"V1", "Кол."},
                                    {"X1", "Приме-\nчание"}},
                                   true,
                                   false,
                                   {1, 24, 29, 37, 36},
                                   1,
                                   3,
                                   24},
                      GeometryCase{"SpbFormFirstLayout",
                                   {{"B3", "Формат"},
                                    {"D3", "Зона"},
                                    {"F3", "Поз."},
                                    {"G3", "Обозначение"},
                                    {"J3", "Наименование"},
                                    {"P3", "Кол. на исполн."},
                                    {"AD3", "Примечание"}},
                                   true,
                                   false,
                                   {4, 12, 17, 27, 27},
                                   3,
                                   2,
                                   30},
                      GeometryCase{"ListOfElements",
                                   {{"A1", kPozOboz}, {"B1", "Наименование"}, {"C1", "Кол."}, {"D1", "Примечание"}},
                                   false,
                                   true,
                                   {-1, -2, -3, -4, -5},
                                   1,
                                   kKept,
                                   kKept}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zk::test
