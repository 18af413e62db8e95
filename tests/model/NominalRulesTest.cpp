/*
 * Checks the helpers that turn loosely typed component values into their printed form. Unit rules
 * pick units by the designator's letters, and a nanofarad step rescales capacitances.
 * SplitValueAndTolerance cuts the tolerance off the typed text, then FormatNominal and
 * FormatTolerance write the two halves; the TypedValues table runs that whole chain on real
 * spellings. Smaller tests pin the text helpers beneath them: number extraction, blank and
 * line-break tidying, the "@" split and the padded sort keys.
 */
#include "model/NominalRules.h"
#include "settings/ProgramSettings.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

// One unit-normalisation case: the designator whose letters select the rule set, the typed value,
// and the expected text.
struct UnitCase {
    const char* refDes;
    const char* value;
    const char* expected;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.refDes << " '" << c.value << "'"; }

class UnitRules : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitRules, NormaliseByDesignatorLetter)
{
    const UnitCase& c = GetParam();
    EXPECT_EQ(NormalizeNominalUnits(U(c.refDes), U(c.value)), U(c.expected));
}

// On a C designator a bare number is read as picofarads, and a unit with no number gives "0".
// Nanofarads are rescaled, e.g. 47нФ to 0,047 мкФ but 4,7n to 4700 пФ. A voltage after the value
// gets its own unit and blank.
INSTANTIATE_TEST_SUITE_P(
    Capacitance, UnitRules,
    ::testing::Values(UnitCase{"C5", "0,1uF 50V", "0,1 мкФ 50 В"}, UnitCase{"C5", "47", "47 пФ"},
                      UnitCase{"C5", "47 16В", "47 пФ 16 В"}, UnitCase{"C5", "100 16В", "100 пФ 16 В"},
                      UnitCase{"C1", "1000 пФ 3кВ", "1000 пФ 3 кВ"}, UnitCase{"C1", "0,1мкФ", "0,1 мкФ"},
                      UnitCase{"C1", "0,1 мкФ", "0,1 мкФ"}, UnitCase{"C1", "2,2мк", "2,2 мкФ"},
                      UnitCase{"C1", "X7R", "X7R"}, UnitCase{"C1", "нФ", "0"}, UnitCase{"C1", "47нФ", "0,047 мкФ"},
                      UnitCase{"C1", "4,7n", "4700 пФ"}, UnitCase{"C1", "4.7nF 50V", "4700 пФ 50 В"},
                      UnitCase{"C1", "2200n", "2,200 мкФ"},
                      // a full unit wins over a stray letter of a dielectric or maker's name
                      UnitCase{"C1", "10pF NP0", "10 пФ NP0"}, UnitCase{"C1", "22pF Murata", "22 пФ Murata"},
                      UnitCase{"C1", "10n NP0", "0,010 мкФ NP0"},
                      // nanofarads are converted exactly, not rounded to three decimals
                      UnitCase{"C1", "10,5нФ", "0,0105 мкФ"}));

// Latin and Cyrillic letters of either case map to the same unit, so 0,5a and 0,5А both give 0,5
// А. A bare number is taken as amperes.
INSTANTIATE_TEST_SUITE_P(Current, UnitRules,
                         ::testing::Values(UnitCase{"F1", "0,5А", "0,5 А"}, UnitCase{"F1", "0,5a", "0,5 А"},
                                           UnitCase{"F1", "250мА", "250 мА"}, UnitCase{"F1", "100mA", "100 мА"},
                                           UnitCase{"F1", "5м", "5м"}, // the row tests "м" but replaces "ма"
                                           UnitCase{"F1", "2", "2 А"}));

// On an L designator a bare number means microhenries, while the "n" prefix gives nanohenries, so
// 10 and 100n end in different units.
INSTANTIATE_TEST_SUITE_P(Inductance, UnitRules,
                         ::testing::Values(UnitCase{"L1", "10uH", "10 мкГн"}, UnitCase{"L1", "1H", "1 Гн"},
                                           UnitCase{"L1", "10", "10 мкГн"}, UnitCase{"L1", "4,7мкГн", "4,7 мкГн"},
                                           UnitCase{"L1", "100n", "100 нГн"}));

// A letter between digits acts as the decimal point, as 4к7 and 4R7 show, and a bare number gets
// ohms.
INSTANTIATE_TEST_SUITE_P(Resistance, UnitRules,
                         ::testing::Values(UnitCase{"R3", "4к7", "4,7 кОм"}, UnitCase{"R3", "10K", "10 кОм"},
                                           UnitCase{"R3", "2,2М", "2,2 МОм"}, UnitCase{"R3", "10кОм", "10 кОм"},
                                           UnitCase{"R3", "1,5 Ом", "1,5 Ом"}, UnitCase{"R3", "4R7", "4,7 Ом"},
                                           UnitCase{"R3", "100", "100 Ом"}, UnitCase{"R3", "1MOm", "1 МОм"},
                                           // prefixed units are not taken apart by the shorter "Ом" and "кОм"
                                           UnitCase{"R3", "2,2 МОм", "2,2 МОм"}, UnitCase{"R3", "1ГОм", "1 ГОм"},
                                           UnitCase{"R3", "0,5мОм", "0,5 мОм"}, UnitCase{"R3", "10 мкОм", "10 мкОм"}));

// Frequency units convert even with an empty designator, while a diode type such as КД522Б is left
// alone.
INSTANTIATE_TEST_SUITE_P(Frequency, UnitRules,
                         ::testing::Values(UnitCase{"BQ1", "8MHz", "8 МГц"}, UnitCase{"BQ1", "8МГц", "8 МГц"},
                                           UnitCase{"G1", "32768Hz", "32768 Гц"}, UnitCase{"", "10кГц", "10 кГц"},
                                           UnitCase{"VD1", "КД522Б", "КД522Б"}));

// Values of 10 nF and up become microfarads with at least three decimals: 10 nF gives 0,010, and
// 10,5 nF gives 0,0105. Smaller values become picofarads. A unit with no number gives "0".
TEST(NanofaradsToPicoOrMicro, ConvertsExactly)
{
    const std::pair<const char*, const char*> cases[] = {
        {"47 нФ", "0,047 мкФ"},
        {"4,7 нФ", "4700 пФ"},
        {"47 нФ 50 В", "0,047 мкФ 50 В"},
        {"10 нФ", "0,010 мкФ"},
        {"10,5 нФ", "0,0105 мкФ"},
        {"0,0001 нФ", "0,1 пФ"},
        {"1,23456789 нФ", "1234,568 пФ"}, // picofarads keep seven significant digits
        {"C 4.7 нФ", "C 4700 пФ"},        // the text before the number stays
        {"нФ", "0"},
        {" нФ", "0"}};
    for (const auto& [in, out] : cases) {
        QString t = U(in);
        NanofaradsToPicoOrMicro(t);
        EXPECT_EQ(t, U(out)) << in;
    }
}

// The first number is returned with "." turned into a comma. A leading point gains a 0 and a
// trailing one is dropped. Text without digits gives "0", but empty text stays empty.
TEST(ExtractNumber, FirstNumberWithComma)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C 4.7 нФ", "4,7"}, {".5", "0,5"}, {"12.", "12"}, {"1.2.3", "1,2"},
        {"нет", "0"},        {"абв", "0"},  {"", ""},      {"x10,25y", "10,25"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ExtractNumber(U(in)), U(out)) << in;
}

// Units are normalised before blanks go around a range dash, so 10-20 on a capacitor becomes 10 -
// 20 пФ. An empty value stays empty.
TEST(FormatNominal, NormalisesAndWritesCommasAndDashes)
{
    EXPECT_EQ(FormatNominal(U("R1"), U("1.5k")), U("1,5 кОм"));
    EXPECT_EQ(FormatNominal(U("C1"), U("10-20")), U("10 - 20 пФ"));
    // pieces that name a part keep their "." and "-" as typed
    EXPECT_EQ(FormatNominal(U("VD1"), U("SMBJ5.0A-E3")), U("SMBJ5.0A-E3"));
    EXPECT_EQ(FormatNominal(U("C1"), U("0,1 мкФ-50 В")), U("0,1 мкФ - 50 В"));
    EXPECT_EQ(FormatNominal(U("R1"), {}), QString());
}

// What the documents print for values typed as they stand in real bills of materials: the
// value as FormatNominal writes it and the tolerance cut off it, all blank settings on.
struct TypedValue {
    const char* refDes;
    const char* typed;
    const char* printed;
};
void PrintTo(const TypedValue& c, std::ostream* os) { *os << c.refDes << " '" << c.typed << "'"; }

class TypedValues : public ::testing::TestWithParam<TypedValue> {};

// The tolerance is cut off value in place first, so FormatNominal sees only the value and
// FormatTolerance only the tolerance. The default BlankSettings give the spaced ± and % seen in
// the expected strings.
TEST_P(TypedValues, PrintAsTheDesignerMeantThem)
{
    const TypedValue& c = GetParam();
    QString value = U(c.typed);
    const QString tolerance = SplitValueAndTolerance(value);
    EXPECT_EQ(FormatNominal(U(c.refDes), value) + FormatTolerance(U(c.refDes), tolerance, BlankSettings{}),
              U(c.printed));
}

// A code letter between digits stands for the point and sets the multiplier, with R keeping plain
// ohms. So 0R gives 0 Ом, and R010 keeps its leading zeros as 0,010 Ом. A tolerance typed without
// a sign gains ±.
INSTANTIATE_TEST_SUITE_P(
    Resistors, TypedValues,
    ::testing::Values(
        // the letter stands for the decimal point (IEC 60062)
        TypedValue{"R1", "2k2", "2,2 кОм"}, TypedValue{"R2", "4K7", "4,7 кОм"}, TypedValue{"R3", "4к7", "4,7 кОм"},
        TypedValue{"R4", "0R1", "0,1 Ом"}, TypedValue{"R5", "4R7", "4,7 Ом"}, TypedValue{"R6", "R010", "0,010 Ом"},
        TypedValue{"R7", "4M7", "4,7 МОм"}, TypedValue{"R8", "1М5", "1,5 МОм"}, TypedValue{"R9", "0R", "0 Ом"},
        TypedValue{"R10", "2k2 1%", "2,2 кОм ± 1 %"},
        // either letter case of the code letter
        TypedValue{"R26", "1к5", "1,5 кОм"}, TypedValue{"R27", "1К5", "1,5 кОм"}, TypedValue{"R28", "4м7", "4,7 МОм"},
        TypedValue{"R29", "4М7", "4,7 МОм"}, TypedValue{"R30", "2r2", "2,2 Ом"}, TypedValue{"R31", "2R2", "2,2 Ом"},
        // Latin unit words
        TypedValue{"R11", "47kOhm", "47 кОм"}, TypedValue{"R12", "100 Ohm", "100 Ом"},
        TypedValue{"R13", "1MOhm 5%", "1 МОм ± 5 %"}, TypedValue{"R14", "10mOhm", "10 мОм"},
        TypedValue{"R15", "4,7kΩ", "4,7 кОм"}, TypedValue{"R16", "220Ω", "220 Ом"},
        // what already read well keeps reading so
        TypedValue{"R17", "10к 5%", "10 кОм ± 5 %"}, TypedValue{"R18", "1.5k", "1,5 кОм"},
        TypedValue{"R19", "2,2М ±1%", "2,2 МОм ± 1 %"}, TypedValue{"R20", "100", "100 Ом"},
        TypedValue{"R21", "1,5kOm 5%", "1,5 кОм ± 5 %"}, TypedValue{"R22", "0,5мОм", "0,5 мОм"},
        // a tolerance typed with blanks around its sign and before "%"
        TypedValue{"R23", "100 Ом ± 5 %", "100 Ом ± 5 %"}, TypedValue{"R24", "10 кОм 1 %", "10 кОм ± 1 %"},
        // a maker's part number stays as typed
        TypedValue{"R25", "RC0603FR-0710KL", "RC0603FR-0710KL"}));

// Capacitor codes get the same letter-as-point reading, with nanofarads rescaled as elsewhere: 1n5
// gives 1500 пФ and 100nF gives 0,100 мкФ. A voltage such as 6V3 becomes 6,3 В, and a slash after
// the unit gets a blank before it.
INSTANTIATE_TEST_SUITE_P(
    Capacitors, TypedValues,
    ::testing::Values(
        TypedValue{"C1", "1n5", "1500 пФ"}, TypedValue{"C2", "6p8", "6,8 пФ"}, TypedValue{"C3", "4u7", "4,7 мкФ"},
        TypedValue{"C4", "2N2", "2200 пФ"}, TypedValue{"C5", "4u7 6V3", "4,7 мкФ 6,3 В"},
        TypedValue{"C6", "10u 6V3", "10 мкФ 6,3 В"}, TypedValue{"C7", "0,1 мкФ-50 В", "0,1 мкФ - 50 В"},
        TypedValue{"C8", "100nF 50V", "0,100 мкФ 50 В"}, TypedValue{"C9", "0.1uF X7R", "0,1 мкФ X7R"},
        TypedValue{"C10", "10pF NP0", "10 пФ NP0"}, TypedValue{"C11", "10N NP0", "0,010 мкФ NP0"},
        TypedValue{"C12", "22pF C0G 5%", "22 пФ C0G ± 5 %"}, TypedValue{"C13", "1000 пФ 3кВ", "1000 пФ 3 кВ"},
        TypedValue{"C14", "0,1мкФ ±10%", "0,1 мкФ ± 10 %"}, TypedValue{"C15", "4.7uF/X5R", "4,7 мкФ /X5R"},
        TypedValue{"C16", "47 16В", "47 пФ 16 В"}, TypedValue{"C17", "10pF N750", "10 пФ N750"},
        TypedValue{"C18", "GRM188R71H104KA93D", "GRM188R71H104KA93D"},
        TypedValue{"C19", "CL10B104KB8NNNC", "CL10B104KB8NNNC"}, TypedValue{"C20", "10-20", "10 - 20 пФ"}));

// An R code on an inductor reads as microhenries, so 4R7 gives 4,7 мкГн.
INSTANTIATE_TEST_SUITE_P(Inductors, TypedValues,
                         ::testing::Values(TypedValue{"L1", "4R7", "4,7 мкГн"}, TypedValue{"L2", "R47", "0,47 мкГн"},
                                           TypedValue{"L3", "2u2", "2,2 мкГн"}, TypedValue{"L4", "10uH", "10 мкГн"},
                                           TypedValue{"L5", "100nH", "100 нГн"}, TypedValue{"L6", "1mH", "1 мГн"},
                                           TypedValue{"L7", "BLM18PG221SN1D", "BLM18PG221SN1D"}));

// Crystal frequencies are normalised, but 32k768 stays as typed, unlike the letter-as-point
// reading that resistors get.
INSTANTIATE_TEST_SUITE_P(Crystals, TypedValues,
                         ::testing::Values(TypedValue{"BQ1", "8MHz", "8 МГц"},
                                           TypedValue{"BQ2", "32.768kHz", "32,768 кГц"},
                                           TypedValue{"BQ3", "16 МГц", "16 МГц"},
                                           TypedValue{"ZQ1", "HC-49S 8MHz", "HC-49S 8 МГц"},
                                           TypedValue{"BQ4", "32k768", "32k768"}));

// Semiconductor, IC and connector types pass through unchanged, even with dots, dashes, slashes or
// letters that look like unit codes. Fuses still get ampere units.
INSTANTIATE_TEST_SUITE_P(
    DiodesTransistorsIcsConnectors, TypedValues,
    ::testing::Values(TypedValue{"VD1", "КД522Б", "КД522Б"}, TypedValue{"VD2", "1N4148", "1N4148"},
                      TypedValue{"VD3", "SMBJ5.0A-E3", "SMBJ5.0A-E3"}, TypedValue{"VD4", "1.5KE6.8A", "1.5KE6.8A"},
                      TypedValue{"VD5", "BZX55C5V1", "BZX55C5V1"}, TypedValue{"VT1", "КТ315-Б", "КТ315-Б"},
                      TypedValue{"VT2", "2N7002", "2N7002"}, TypedValue{"VT3", "IRF540N", "IRF540N"},
                      TypedValue{"DD1", "74HC04-Q1", "74HC04-Q1"}, TypedValue{"DA1", "LM358D/TR", "LM358D/TR"},
                      TypedValue{"DD2", "К561ЛА7", "К561ЛА7"}, TypedValue{"XS1", "PLS-40", "PLS-40"},
                      TypedValue{"XP1", "DB-9F", "DB-9F"}, TypedValue{"XS2", "IDC-10MS", "IDC-10MS"},
                      TypedValue{"XT1", "WF-02", "WF-02"}, TypedValue{"FU1", "MF-R050", "MF-R050"},
                      TypedValue{"F1", "0,5А", "0,5 А"}, TypedValue{"F2", "250mA", "250 мА"}));

// One tolerance case: the designator, the typed tolerance, the blank flags, and the expected text
// with any leading blank.
struct TolCase {
    const char* refDes;
    const char* tolerance;
    BlankSettings blanks;
    const char* expected;
};
void PrintTo(const TolCase& c, std::ostream* os) { *os << c.refDes << " '" << c.tolerance << "'"; }

constexpr BlankSettings kAllOn{true, true, true};
constexpr BlankSettings kAllOff{false, false, false};

class FormatToleranceTable : public ::testing::TestWithParam<TolCase> {};

TEST_P(FormatToleranceTable, WritesSignsAndBlanks)
{
    const TolCase& c = GetParam();
    EXPECT_EQ(FormatTolerance(U(c.refDes), U(c.tolerance), c.blanks), U(c.expected));
}

// The single-flag rows show which blank each flag controls: the first before "%", the second
// before the sign, the third after it. A tolerance with its own + and - signs gets no ±. Text with
// no number prints only the leading blank, and an empty tolerance prints nothing.
INSTANTIATE_TEST_SUITE_P(Cases, FormatToleranceTable,
                         ::testing::Values(TolCase{"R1", "5%", kAllOn, " ± 5 %"}, TolCase{"R1", "5%", kAllOff, "±5%"},
                                           TolCase{"R1", "5%", BlankSettings{true, false, false}, "±5 %"},
                                           TolCase{"R1", "5%", BlankSettings{false, true, false}, " ±5%"},
                                           TolCase{"R1", "5%", BlankSettings{false, false, true}, "± 5%"},
                                           TolCase{"R1", "+80-20%", kAllOff, "+80-20%"},
                                           TolCase{"R1", "+80-20%", kAllOn, " +80-20 %"},
                                           TolCase{"C1", "±0,25 пФ", kAllOff, "±0,25 пФ"},
                                           TolCase{"C1", "±0,25pF", kAllOn, " ± 0,25 пФ"},
                                           TolCase{"R1", "AB", kAllOff, ""}, TolCase{"R1", "AB", kAllOn, " "},
                                           TolCase{"R1", "", kAllOn, ""}));

struct SplitCase {
    const char* text;
    const char* value;
    const char* tolerance;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class SplitValueAndToleranceTable : public ::testing::TestWithParam<SplitCase> {};

// SplitValueAndTolerance returns the tolerance and leaves the value in its argument, so both
// halves are checked.
TEST_P(SplitValueAndToleranceTable, CutsTheTrailingTolerance)
{
    const SplitCase& c = GetParam();
    QString v = U(c.text);
    EXPECT_EQ(SplitValueAndTolerance(v), U(c.tolerance)) << c.text;
    EXPECT_EQ(v, U(c.value)) << c.text;
}

// A percentage loses its ± while a unit tolerance keeps it. With a percentage, the blank before ±
// stays on the value. A lone 10% is not split, while 5 % is cut off and leaves an empty value.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitValueAndToleranceTable,
    ::testing::Values(SplitCase{"0,1 мкФ ±10%", "0,1 мкФ ", "10%"}, SplitCase{"10 кОм 5%", "10 кОм", "5%"},
                      SplitCase{"10 кОм +10-20%", "10 кОм", "+10-20%"}, SplitCase{"100pF ±0,5pF", "100pF", "±0,5pF"},
                      SplitCase{"100pF ± 0,5pF", "100pF", "± 0,5pF"},
                      SplitCase{"100 пФ ±0,5 пФ", "100 пФ ±0,5 пФ", ""}, // a Cyrillic unit is not split
                      SplitCase{"10%", "10%", ""}, SplitCase{"47", "47", ""}, SplitCase{"5 %", "", "5%"},
                      // blanks at the ends are not part of the value: split as it is without them
                      SplitCase{"3,9 кОм ±5% ", "3,9 кОм ", "5%"}, SplitCase{" 5%", "5%", ""},
                      SplitCase{"100pF ±0,5pF  ", "100pF", "±0,5pF"}, SplitCase{"47 ", "47", ""},
                      SplitCase{"  ", "", ""},
                      // blanks around the sign and before "%" stay out of the value
                      SplitCase{"100 Ом ± 5 %", "100 Ом ", "5%"}, SplitCase{"10 кОм 1 %", "10 кОм", "1%"},
                      SplitCase{"abc %", "abc %", ""}, // no number before "%": nothing to cut
                      SplitCase{"", "", ""}));

TEST(TextHelpers, CollapseTidySplit)
{
    EXPECT_EQ(CollapseSpaces(U("  a   b  c ")), U("a b c"));
    EXPECT_EQ(CollapseSpaces({}), QString());

    // TidyLineBreaks removes breaks at both ends and joins a single break with the given
    // separator, swallowing the blanks beside it. A run of breaks is folded into one CRLF.
    EXPECT_EQ(TidyLineBreaks(U("a \r\nb"), U(" ")), U("a b"));
    EXPECT_EQ(TidyLineBreaks(U("a\r\n b"), U("_")), U("a_b"));
    EXPECT_EQ(TidyLineBreaks(U("\r\na\r\n\r\n\r\nb\r\n"), U(" ")), U("a\r\nb"));

    QString head = U("T");
    QString text = U("К10-17@Б");
    // The part before "@" goes to head and text keeps what follows. When "@" comes first, both are
    // left unchanged.
    SplitAtSign(head, text);
    EXPECT_EQ(head, U("К10-17"));
    EXPECT_EQ(text, U("Б"));
    head = U("T");
    text = U("@Б");
    SplitAtSign(head, text);
    EXPECT_EQ(head, U("T"));
    EXPECT_EQ(text, U("@Б"));
    text = U("X@");
    SplitAtSign(head, text);
    EXPECT_EQ(head, U("X"));
    EXPECT_EQ(text, QString());
}

TEST(SplitFirstNumber, LeadingZerosStayInThePrefix)
{
    QString prefix, rest;
    // Leading zeros stay in the prefix, so R010x splits as R0, 10 and x. With no nonzero number,
    // prefix and rest both get the whole text. The returned digits are capped at 512.
    EXPECT_EQ(SplitFirstNumber(U("R010x"), prefix, rest), U("10"));
    EXPECT_EQ(prefix, U("R0"));
    EXPECT_EQ(rest, U("x"));
    EXPECT_EQ(SplitFirstNumber(U("AB00"), prefix, rest), QString());
    EXPECT_EQ(prefix, U("AB00"));
    EXPECT_EQ(rest, U("AB00"));
    EXPECT_EQ(SplitFirstNumber(QString(600, u'7'), prefix, rest).size(), 512);
}

TEST(NaturalSortKey, PadsEveryNumber)
{
    // Each number is padded to eight digits, with leading zeros kept in front of it. Blanks are
    // dropped, letters are upper-cased, and text after the last number is dropped, so ABC12X and
    // ABC12Y give the same key.
    const std::pair<const char*, const char*> cases[] = {{"С2-33Н 0,125", "С00000002-00000033Н0,00000125"},
                                                         {"R010", "R000000010"},
                                                         {"ABC12X", "ABC00000012"},
                                                         {"ABC12Y", "ABC00000012"},
                                                         {"abc", "ABC"},
                                                         {"", ""}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NaturalSortKey(U(in)), U(out)) << in;
}

TEST(BlankSettings, TakenFromTheProgramSettings)
{
    // gbSpaceBeforePlusMinus is left at its ProgramSettings default, which the test expects to
    // come through as true.
    ProgramSettings s;
    s.gbSpaceBeforeProc = false;
    s.gbSpaceAfterPlusMinus = false;
    const BlankSettings b = BlankSettingsOf(s);
    EXPECT_FALSE(b.gbSpaceBeforeProc);
    EXPECT_TRUE(b.gbSpaceBeforePlusMinus);
    EXPECT_FALSE(b.gbSpaceAfterPlusMinus);
}

} // namespace
