/*
 * Tests the static designator helpers of clsRefDes. It checks which texts count as designators,
 * and how each splits into letters, a number before them and a number after them. It also checks
 * the sort key built from those parts. That key drives the rest: CommaToP3 sorts a comma list and
 * folds runs into "first...last" ranges. P3ToComma expands ranges back and reports a bad one
 * through the prompter it is given. SortByRefDes sorts an inclusive index span of a list in place.
 */
#include "model/clsRefDes.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

TEST(IsRefDes, ValidAndInvalidDesignators)
{
    // Accepted forms include a leading number, trailing asterisks and up to four digits after the
    // letters.
    for (const char* s : {"R1", "DA12", "2C1", "1234AB1234", "R5**", "R9999", "ZZ1"})
        EXPECT_TRUE(clsRefDes::IsRefDes(U(s))) << s;
    // Lower case, three letters, five digits after the letters, a space, empty text, a lone
    // asterisk and a number with no letters after it are all rejected.
    for (const char* s : {"r1", "R", "ABC1", "R12345", "12345R1", "R 1", "Р1", "", "*", "R1*R", "1R"})
        EXPECT_FALSE(clsRefDes::IsRefDes(U(s))) << s;
}

struct PartsCase {
    const char* refDes;
    const char* chr;
    const char* left;
    const char* right;
    const char* key;
};
// Gives gtest a readable parameter name in failure output: the designator in quotes.
void PrintTo(const PartsCase& c, std::ostream* os) { *os << "'" << c.refDes << "'"; }

class RefDesParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(RefDesParts, LetterNumbersAndSortKey)
{
    const PartsCase& c = GetParam();
    EXPECT_EQ(clsRefDes::Char(U(c.refDes)), U(c.chr));
    EXPECT_EQ(clsRefDes::NumLeft(U(c.refDes)), U(c.left));
    EXPECT_EQ(clsRefDes::NumRight(U(c.refDes)), U(c.right));
    // Key layout, traced on "2R5": the letters "R", then the left number padded to five digits
    // "00002", then the right number padded to five digits "00005". A right number longer than
    // five digits is not cut, so "R123456" gives a key one character longer than usual.
    EXPECT_EQ(clsRefDes::RefDesForSort(U(c.refDes)), U(c.key));
}

// "123" has no letters, so every part is empty and the key is only the two zero pads.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefDesParts,
    ::testing::Values(PartsCase{"R12", "R", "", "12", "R0000000012"}, PartsCase{"2R5", "R", "2", "5", "R0000200005"},
                      PartsCase{"DA1", "DA", "", "1", "DA0000000001"}, PartsCase{"2C14", "C", "2", "14", "C0000200014"},
                      PartsCase{"C14**", "C", "", "14", "C0000000014"}, PartsCase{"AB", "AB", "", "", "AB0000000000"},
                      PartsCase{"C", "C", "", "", "C0000000000"}, PartsCase{"123", "", "", "", "0000000000"},
                      PartsCase{"R123456", "R", "", "123456", "R00000123456"}));

TEST(RefDesForSort, OrdersDesignators)
{
    const auto key = [](const char* s) { return clsRefDes::RefDesForSort(U(s)); };
    EXPECT_LT(key("R2"), key("R10"));
    EXPECT_LT(key("C1"), key("R1"));
    // The letters match, so the padded left number decides: "00000" for R5 sorts before "00002"
    // for 2R1.
    EXPECT_LT(key("R5"), key("2R1"));
}

struct RangeCase {
    const char* list;
    const char* ranges;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << "'" << c.list << "'"; }

class CommaToP3Table : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CommaToP3Table, WritesRuns)
{
    EXPECT_EQ(clsRefDes::CommaToP3(U(GetParam().list)), U(GetParam().ranges)) << GetParam().list;
}

// Only runs of three or more consecutive right numbers with the same letters and left number
// become ranges, while two in a row stay listed. Output follows sort-key order, so DD1 precedes
// R8...R10, and an asterisked entry breaks a run.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommaToP3Table,
    ::testing::Values(RangeCase{"R3,R1,R2,R4", "R1...R4"}, RangeCase{"C1,C2,C3,R1,R2,R3,R4", "C1...C3,R1...R4"},
                      RangeCase{"R1,R2", "R1,R2"}, RangeCase{"R1", "R1"}, RangeCase{"R1,R3,R4,R5", "R1,R3...R5"},
                      RangeCase{"R1,R2*,R3,R4", "R1,R2*,R3,R4"}, RangeCase{"1R1,1R2,1R3,2R1", "1R1...1R3,2R1"},
                      RangeCase{"R10,R9,R8,DD1", "DD1,R8...R10"}, RangeCase{"", ""},
                      // empty entries are dropped instead of costing the whole list
                      RangeCase{"R1,R2,", "R1,R2"}, RangeCase{"R1,R2,R3,", "R1...R3"}, RangeCase{",", ""},
                      // a designator named twice is one designator, not part of a false range
                      RangeCase{"R1,R1,R2", "R1,R2"}, RangeCase{"R1,R1,R2,R3", "R1...R3"},
                      // an entry without a right number stands alone
                      RangeCase{"R1,X,R2,R3", "R1...R3,X"}));

TEST(CommaToP3, ListsLongerThanSixteenBitBounds)
{
    QStringList list;
    for (int i = 20000; i >= 1; --i)
        list << QStringLiteral("R%1").arg(i);
    list << QStringLiteral("C5");
    // Twenty thousand entries given in reverse order must still sort and fold into one range
    // behind C5.
    EXPECT_EQ(clsRefDes::CommaToP3(list.join(u',')), U("C5,R1...R20000"));
}

TEST(P3ToComma, WritesRangesOut)
{
    ScriptedPrompter prompter;
    EXPECT_EQ(clsRefDes::P3ToComma(U("R1...R4,C7"), prompter), U("R1,R2,R3,R4,C7"));
    EXPECT_EQ(clsRefDes::P3ToComma(U("2R11...2R13"), prompter), U("2R11,2R12,2R13"));
    // A reversed range yields only its end designator.
    EXPECT_EQ(clsRefDes::P3ToComma(U("R5...R3"), prompter), U("R3"));
    // Spaces and line breaks are dropped before the text is split.
    EXPECT_EQ(clsRefDes::P3ToComma(U("R 1,\r\nR2"), prompter), U("R1,R2"));
    EXPECT_EQ(clsRefDes::P3ToComma({}, prompter), QString());
    // None of the well-formed inputs may raise a message.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(P3ToComma, BadRangeShowsTheFailureAndGivesNothing)
{
    // Each bad input has a range end with no number, or with a number too long for a designator.
    for (const char* bad : {"R...R4", "R1...R", "R1...R99999"}) {
        ScriptedPrompter prompter;
        EXPECT_EQ(clsRefDes::P3ToComma(U(bad), prompter), QString()) << bad;
        ASSERT_EQ(prompter.shown().size(), 1u) << bad;
        // A failure is one message with an OK button and an empty title, and the result is empty
        // rather than a partial list.
        EXPECT_TRUE(prompter.shown()[0].text.startsWith(U("P3ToComma: "))) << bad;
        EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
        EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::Ok);
    }
}

TEST(SortByRefDes, SortsTheGivenRangeInPlace)
{
    QStringList list{"R10", "C1", "R2", "2R1", "R5"};
    // Both bounds are inclusive indexes.
    clsRefDes::SortByRefDes(list, 0, list.size() - 1);
    EXPECT_EQ(list, (QStringList{"C1", "R2", "R5", "R10", "2R1"}));

    QStringList part{"Z9", "R3", "R1", "R2", "A1"};
    clsRefDes::SortByRefDes(part, 1, 3);
    EXPECT_EQ(part, (QStringList{"Z9", "R1", "R2", "R3", "A1"}));

    QStringList one{"R1"};
    clsRefDes::SortByRefDes(one, 0, 0);
    EXPECT_EQ(one, QStringList{"R1"});
    QStringList same{"R2", "R1"};
    clsRefDes::SortByRefDes(same, 1, 0); // l > h: nothing
    EXPECT_EQ(same, (QStringList{"R2", "R1"}));
    clsRefDes::SortByRefDes(same, -5, 99); // bounds beyond the list are clamped
    EXPECT_EQ(same, (QStringList{"R1", "R2"}));
}

} // namespace
