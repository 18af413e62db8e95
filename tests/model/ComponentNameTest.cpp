/*
 * Table-driven checks of how a component name is composed from its parts, how a value string
 * becomes a sort key, and which components count as being in the document. Each parameterised
 * table pairs inputs with an expected string. PrintTo makes a failing case show that string or
 * value instead of raw bytes.
 */
#include "model/ComponentName.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

// As the tolerance table in the nominal tests shows, the three flags put blanks before "%", before
// "±" and after "±". These two constants turn all of them off or all of them on.
constexpr BlankSettings kAllOff{false, false, false};
constexpr BlankSettings kAllOn{true, true, true};

struct NameCase {
    const char* title;
    const char* type1;
    const char* subtype;
    const char* value;
    const char* addit;
    const char* docum;
    const char* refDes;
    BlankSettings blanks;
    const char* expected;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.expected; }

class ComposedNaimTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComposedNaimTable, PutsThePartsTogether)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(
        ComposedNaim(U(c.title), U(c.type1), U(c.subtype), U(c.value), U(c.addit), U(c.docum), U(c.refDes), c.blanks),
        U(c.expected));
}

// The cases show several rules. The value is normalised and its tolerance is spaced by the flags.
// A subtype with text before "@" replaces the type. A "no title" title leaves just the type and
// its addition, joined without a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComposedNaimTable,
    ::testing::Values(
        NameCase{"Резистор", "С2-33Н", "-0,125", "10кОм ±5%", "", "", "R1", kAllOff, "Резистор С2-33Н-0,125 10 кОм±5%"},
        NameCase{"Резистор", "С2-33Н", "-0,125", "10кОм ±5%", "", "", "R1", kAllOn,
                 "Резистор С2-33Н-0,125 10 кОм ± 5 %"},
        // a blank after "%" is not part of the value
        NameCase{"Резистор", "С2-33Н", "-0,125", "10кОм ±5% ", "", "", "R1", kAllOn,
                 "Резистор С2-33Н-0,125 10 кОм ± 5 %"},
        NameCase{"Резистор", "С2-33Н", "", "2,2 МОм 1%", "", "ОЖО.467.093 ТУ", "R7", kAllOff,
                 "Резистор С2-33Н 2,2 МОм±1% ОЖО.467.093 ТУ"},
        NameCase{"Конденсатор", "X", "К10-17@Б", "0,1uF", "", "", "C1", kAllOff, "Конденсатор К10-17Б 0,1 мкФ"},
        NameCase{"Конденсатор", "X", "@Б", "", "", "", "C1", kAllOff, "Конденсатор X@Б"},
        NameCase{"no title", "МЛТ", "", "", "-0,25", "", "R1", kAllOff, "МЛТ-0,25"},
        NameCase{"<НАЗВАНИЕ>", "", "", "", "", "", "R1", kAllOff, "<НАЗВАНИЕ>"},
        NameCase{"Резистор", "", "", "<НОМИНАЛ>", "", "", "R1", kAllOff, "Резистор <НОМИНАЛ>"},
        NameCase{"Кварц", "", "", "8MHz", "", "", "BQ1", kAllOff, "Кварц 8 МГц"},
        NameCase{"", "", "", "", "", "", "R1", kAllOn, ""}));

struct KeyCase {
    const char* value;
    const char* key;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "'" << c.value << "'"; }

class ValueSortKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ValueSortKeyTable, ClassAndPaddedNumbers)
{
    EXPECT_EQ(SortKeyOfValue(U(GetParam().value)), U(GetParam().key)) << GetParam().value;
}

// Keys are a digit and an underscore followed by zero-padded digits. For example, 4,7 gives
// 000004700000, six digits on each side of the comma, and longer fractions are cut. Text that
// cannot be read gives an empty key.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueSortKeyTable,
    ::testing::Values(KeyCase{"10 кОм ±5%", "3_000010000000005000"}, KeyCase{"10 кОм ± 5 %", "3_000010000000005000"},
                      KeyCase{"4,7 кОм", "3_000004700000"}, KeyCase{"100 пФ ±0,5 пФ", "1_000100000000000500000"},
                      KeyCase{"2,2 МОм", "4_000002200000"}, KeyCase{"0,047 мкФ", "3_000000047000"},
                      KeyCase{"1234567 Ом", "2_1234567"}, KeyCase{"1,1234567 Ом", "2_000001123456"},
                      KeyCase{"8 МГц", "2_000008000"}, KeyCase{"x пФ", ""}, // capacitance needs a digit before the unit
                      KeyCase{"47", ""}, KeyCase{"<НОМИНАЛ>", ""}, KeyCase{"", ""}));

TEST(DigitsForSort, MovesTheEndBeforeTheNumber)
{
    // e starts just past the number, and the call moves it back to where the digits begin. Only
    // the digits before e are read, so ",5" is left out of the result.
    qsizetype e = 4;
    EXPECT_EQ(DigitsForSort(U("ab12,5x"), e), U("000012000")); // "12" ends at position 4
    EXPECT_EQ(e, 2);
    e = 0;
    EXPECT_EQ(DigitsForSort(U("12"), e), U("000000000"));
    EXPECT_EQ(e, 0);
}

TEST(IsInDocument, TitleAndNoteIgnoringCase)
{
    struct Case {
        const char* title;
        const char* note;
        bool in;
    };
    // Matching ignores case and needs the whole title or note. "no title" in any case is left out,
    // while a note with an extra "!" or a title wrapped in tags is kept.
    const Case cases[] = {{"Резистор", "", true},
                          {"", "", false},
                          {"No Title", "", false},
                          {"no title", "x", false},
                          {"Резистор", "не устанавливается", false},
                          {"Резистор", "ЭЛЕМЕНТ ПЕЧАТНОГО МОНТАЖА", false},
                          {"Резистор", "Не устанавливается!", true},
                          {"<00>No Title</00>", "", true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsInDocument(U(c.title), U(c.note)), c.in) << c.title << " / " << c.note;
}

} // namespace
