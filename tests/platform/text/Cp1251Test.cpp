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

// Where the first character the code page cannot hold begins: what a refusal names.
TEST(Cp1251, FirstCharacterTheCodePageCannotHold)
{
    struct Case {
        QString text;
        qsizetype at;
    };
    const Case cases[] = {
        {QStringLiteral("Яя№±°µ€ «»—…"), -1},
        {QString(), -1},
        {QStringLiteral("мм² Ω ≤ ×"), 2},
        {QStringLiteral("a😀b"), 1},     // the high surrogate of the character
        {QStringLiteral("и\u0306"), 1}, // a combining mark after its letter
        {QString(QChar(0xFFFD)), 0},    // what the undefined byte decodes as
        // Control characters are the code page's own: a field of the editor link, not the code
        // page, ends at the NUL.
        {QString(QChar(0)) + QStringLiteral("\t\x7F"), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstNotInCp1251(c.text), c.at) << c.text.toStdString();
}
