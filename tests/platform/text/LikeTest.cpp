/*
 * Runs the Like matcher over a table of text, pattern, expected result and case rule, one gtest
 * case per row, plus a check that many stars on a long text still finish. The rows show the
 * pattern language as the matcher applies it: a star takes any run, also none; a question mark
 * takes one character; a hash takes one digit; brackets take a list or range, with a leading
 * exclamation mark negating it. A star or question mark inside brackets is literal, and malformed
 * patterns match nothing.
 */
#include "platform/text/Like.h"

#include <gtest/gtest.h>

using zk::Like;

struct LikeCase {
    const char* text;
    const char* pattern;
    bool expected;
    // Defaults to case-sensitive, so only the rows that test case folding name a rule.
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};

// Lets gtest name a failing row by its text and pattern instead of by raw pointer bytes.
void PrintTo(const LikeCase& c, std::ostream* os) { *os << '"' << c.text << "\" Like \"" << c.pattern << '"'; }

class LikeTable : public ::testing::TestWithParam<LikeCase> {};

TEST_P(LikeTable, MatchesAsExpected)
{
    const LikeCase& c = GetParam();
    EXPECT_EQ(Like(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern), c.cs), c.expected)
        << c.text << " Like " << c.pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, LikeTable,
    ::testing::Values(
        // whole text, literal characters
        LikeCase{"R1", "R1", true}, LikeCase{"R12", "R1", false}, LikeCase{"", "", true}, LikeCase{"", "*", true},
        LikeCase{"a", "", false},
        // star: any run, also none, several stars, back-tracking
        LikeCase{"DD12", "DD*", true}, LikeCase{"DD", "DD*", true}, LikeCase{"xDD", "DD*", false},
        LikeCase{"abcabd", "*ab?", true}, LikeCase{"aXbXc", "a*b*c", true}, LikeCase{"aXbX", "a*b*c", false},
        // question mark and digit
        LikeCase{"R1", "R?", true}, LikeCase{"R", "R?", false}, LikeCase{"R12", "R##", true},
        LikeCase{"R1a", "R##", false}, LikeCase{"Rя", "R?", true},
        // lists, ranges, negation
        LikeCase{"C5", "[A-Z]#", true}, LikeCase{"c5", "[A-Z]#", false}, LikeCase{"X", "[!A-W]", true},
        LikeCase{"B", "[!A-W]", false}, LikeCase{"-", "[a-]", true}, LikeCase{"*", "[*]", true},
        LikeCase{"?", "[?]", true}, LikeCase{"a", "[?]", false}, LikeCase{"ab", "a[]b", true}, LikeCase{"]", "]", true},
        // Cyrillic, case rules
        LikeCase{"ПЭ3", "ПЭ#", true}, LikeCase{"пэ3", "ПЭ#", false}, LikeCase{"пэ3", "ПЭ#", true, Qt::CaseInsensitive},
        LikeCase{"ё", "[а-я]", false}, LikeCase{"ж", "[а-я]", true}, LikeCase{"Ж", "[а-я]", true, Qt::CaseInsensitive},
        LikeCase{"мкФ", "*ф", true, Qt::CaseInsensitive},
        // malformed patterns match nothing and never crash
        LikeCase{"[", "[", false}, LikeCase{"a", "[a", false}, LikeCase{"a[b", "a[b", false},
        LikeCase{"b", "[z-a]", false}));

// Six stars over twenty thousand characters: a matcher that tried every split among the stars
// would not finish, so slowness shows up as a hang or timeout.
TEST(Like, LongTextWithManyStarsStaysFast)
{
    const QString text(20000, u'a');
    EXPECT_FALSE(Like(text, QStringLiteral("*a*a*a*a*a*b")));
    EXPECT_TRUE(Like(text + u'b', QStringLiteral("*a*a*a*a*a*b")));
}
