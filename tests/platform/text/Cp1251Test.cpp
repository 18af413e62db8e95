#include "platform/text/Cp1251.h"

#include <gtest/gtest.h>

using namespace zk;

TEST(Cp1251, RoundTripOfEveryDefinedByte)
{
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x98)
            all.append(char(b));
    const QString text = DecodeCp1251(all);
    EXPECT_EQ(EncodeCp1251(text), all);
}

TEST(Cp1251, KnownCharacters)
{
    EXPECT_EQ(EncodeCp1251(QStringLiteral("Яя№±")), QByteArray("\xDF\xFF\xB9\xB1"));
    EXPECT_EQ(DecodeCp1251(QByteArray("\xCC\xEA\xD4")), QStringLiteral("МкФ"));
    EXPECT_EQ(DecodeCp1251(QByteArray("\x98")), QString(QChar(0xFFFD)));
}

TEST(Cp1251, UnmappableCharactersBecomeTheReplacement)
{
    EXPECT_EQ(EncodeCp1251(QStringLiteral("a€Ωb")), QByteArray("a\x88?b"));
    EXPECT_EQ(EncodeCp1251(QStringLiteral("x😀y"), '_'), QByteArray("x_y")); // one per character
}
