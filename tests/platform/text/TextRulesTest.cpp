/*
 * Checks the blank and case helpers: trimming removes spaces only, leaving tabs, and all-space
 * text trims to empty; case-blind comparison and upper-casing cover Cyrillic, including ё, while е
 * and ё stay distinct letters.
 */
#include "platform/text/TextRules.h"

#include <gtest/gtest.h>

using namespace zk;

TEST(TextRules, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(TrimBlanks(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(LTrimBlanks(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(RTrimBlanks(QStringLiteral(" a  ")), QStringLiteral(" a"));
    EXPECT_EQ(TrimBlanks(QStringLiteral("   ")), QString());
}

TEST(TextRules, CaseBlindComparisonCoversCyrillic)
{
    EXPECT_TRUE(TextEqualsNoCase(QStringLiteral("Не устанавливается"), QStringLiteral("НЕ УСТАНАВЛИВАЕТСЯ")));
    EXPECT_TRUE(TextEqualsNoCase(QStringLiteral("ёлка"), QStringLiteral("ЁЛКА")));
    EXPECT_FALSE(TextEqualsNoCase(QStringLiteral("е"), QStringLiteral("ё")));
    // Letters are compared after folding: а and б match their capitals, then в comes before Г,
    // giving -1.
    EXPECT_EQ(TextCompareNoCase(QStringLiteral("абв"), QStringLiteral("АБГ")), -1);
    EXPECT_EQ(TextUpper(QStringLiteral("мкФ ёж")), QStringLiteral("МКФ ЁЖ"));
}
