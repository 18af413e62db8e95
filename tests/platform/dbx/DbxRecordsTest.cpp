/*
 * Tests the fixed-layout records exchanged with the DBX library: the texts of status codes,
 * fixed-width string fields in code page 1251, and the byte offsets and sizes of the attribute,
 * symbol, component, design, context and selected-item records. A value written with a setter must
 * read back through its getter and land at a fixed offset, so the bytes the library reads keep the
 * layout pinned here.
 */
#include "platform/dbx/DbxRecords.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/text/Cp1251.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace zk;

namespace {

struct StatusCase {
    DbxLong status;
    const char* text;
};

// A parameter is printed as its code alone, so a failing case names its status.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.status; }

class DbxStatusTextTest : public testing::TestWithParam<StatusCase> {};

TEST_P(DbxStatusTextTest, GivesTheTextOfTheCode)
{
    EXPECT_EQ(DbxStatusText(GetParam().status), QString::fromUtf8(GetParam().text));
}

// A code not in the table gives "Status: " followed by the number. As a signed 16-bit number,
// 65536 + 32001 keeps its low half, 32001, and 65535 becomes -1.
INSTANTIATE_TEST_SUITE_P(
    Codes, DbxStatusTextTest,
    testing::Values(StatusCase{0, "Status: OK"}, StatusCase{32001, "Connection Error"},
                    StatusCase{32016, "Database Error"}, StatusCase{32101, "Invalid Conv Handle"},
                    StatusCase{32179, "Invalid Pin Number"}, StatusCase{32188, "Mismatched Pin Numbers"},
                    StatusCase{32232, "Item Outside WorkSpace$"}, StatusCase{32239, "Unable to open file"},
                    StatusCase{32258, "Internal Parameter Error"},
                    // not in the table
                    StatusCase{32202, "Status: 32202"}, StatusCase{5, "Status: 5"}, StatusCase{-1, "Status: -1"},
                    StatusCase{32000, "Status: 32000"},
                    // taken as a signed 16-bit number
                    StatusCase{65536 + 32001, "Connection Error"}, StatusCase{65535, "Status: -1"}));

TEST(DbxFixedString, WritesTextNulAndBlankPadding)
{
    char field[10];
    // The field is filled with 'x' first, so the check proves every byte is written: the text
    // bytes, one NUL, then blanks to the end.
    std::memset(field, 'x', sizeof field);
    WriteFixedString(field, 10, QStringLiteral("Ря"));
    EXPECT_EQ(QByteArray(field, 10), QByteArray("\xD0\xFF\0       ", 10));
    EXPECT_EQ(TrimFixedString(field, 10), QStringLiteral("Ря"));
}

TEST(DbxFixedString, TextLongerThanTheFieldIsCutAndLosesItsNul)
{
    char field[5];
    // Eight characters go into five bytes: the first five are kept with no NUL, and reading then
    // takes the whole field.
    WriteFixedString(field, 5, QStringLiteral("Резистор"));
    EXPECT_EQ(QByteArray(field, 5), QByteArray("\xD0\xE5\xE7\xE8\xF1"));
    EXPECT_EQ(TrimFixedString(field, 5), QStringLiteral("Резис"));
}

TEST(DbxFixedString, ReadsUpToTheFirstNulAndDropsTrailingBlanksOnly)
{
    struct Case {
        QByteArray field;
        QString text;
    };
    // Only trailing spaces are dropped; leading spaces and a tab stay, and a field of all blanks
    // reads as empty.
    const Case cases[] = {
        {QByteArray("AB\0CD  ", 7), QStringLiteral("AB")},   {QByteArray(100, ' '), QString()},
        {QByteArray("  R1   "), QStringLiteral("  R1")},     // no NUL: the whole field
        {QByteArray("\t\xFF \0", 4), QStringLiteral("\tя")}, // other white space stays
        {QByteArray("\xFF\xDF", 2), QStringLiteral("яЯ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrimFixedString(c.field), c.text) << c.field.toHex().constData();
}

// Every character of the code page between two others, written into a field and read back:
// the field gives back all of them but the one it ends at, which is the one named.
TEST(DbxFixedString, GivesBackEveryCharacterButTheOneNamedAsItsEnd)
{
    // Each of the 256 byte values is tried as the middle character.
    for (int b = 0; b < 256; ++b) {
        const QString c = DecodeCp1251(QByteArray(1, char(b)));
        if (c == QChar(QChar::ReplacementCharacter))
            continue; // the byte the code page leaves undefined
        const QString text = QStringLiteral("a") + c + QStringLiteral("b");
        TAttribute a;
        a.set_value(text);
        // The expected value is -1 when the value round-trips whole, otherwise 1, the index of c
        // in "a" + c + "b"; for byte 0 the read stops after "a".
        EXPECT_EQ(FirstCharacterAFieldEndsAt(text), a.value() == text ? -1 : 1) << b;
    }
}

TEST(DbxRecords, MembersSitAtTheirOffsets)
{
    // In the attribute record the name starts at offset 4, the value field holds 256 characters,
    // addLong sits at 1204 and the record is 1212 bytes.
    TAttribute a;
    a.set_name(QStringLiteral("Title"));
    a.set_value(QString(300, u'ж'));
    a.set_addLong(-2);
    EXPECT_EQ(QByteArray(a.data() + 4, 6), QByteArray("Title\0", 6));
    EXPECT_EQ(a.value().size(), 256); // cut at the field's width
    EXPECT_EQ(ReadDbxLong(a.data() + 1204), -2);
    EXPECT_EQ(sizeof(a.bytes), 1212u);

    TSymbol s;
    s.set_refDes(QStringLiteral("DD1:A"));
    s.set_x(-123456);
    s.set_y(7);
    EXPECT_EQ(QByteArray(s.data() + 104, 5), QByteArray("DD1:A"));
    // x and y are 32-bit little-endian values at 216 and 220: -123456 is 0xFFFE1DC0, stored low
    // byte first, and 7 follows it.
    EXPECT_EQ(QByteArray(s.data() + 216, 8), QByteArray("\xC0\x1D\xFE\xFF\x07\0\0\0", 8));
    EXPECT_EQ(sizeof(TDesign{}.bytes), 856u);
    EXPECT_EQ(sizeof(TComponent{}.bytes), 932u);
    EXPECT_EQ(sizeof(DbxContext{}.bytes), 28u);
}

TEST(DbxRecords, SelectedItemHasTwoLayouts)
{
    struct Case {
        DbxLong version;
        int size;
        int symbolAt;
    };
    // Version 16000 gives a 10060-byte item with the symbol at 8188, and 18000 adds 400 bytes
    // before it, giving 10460 and 8588. The component sits at 1620 in both, with its designator 4
    // bytes in.
    for (const Case c : {Case{16000, 10060, 8188}, Case{18000, 10460, 8588}}) {
        TItem item(c.version);
        EXPECT_EQ(item.size(), c.size);
        TSymbol s;
        s.set_refDes(QStringLiteral("U3:A"));
        item.set_symbol(s);
        TComponent comp;
        comp.set_refDes(QStringLiteral("U3"));
        item.set_component(comp);
        EXPECT_EQ(QByteArray(item.data() + c.symbolAt + 104, 4), QByteArray("U3:A"));
        EXPECT_EQ(QByteArray(item.data() + 1620 + 4, 2), QByteArray("U3"));
        EXPECT_EQ(item.symbol().refDes(), QStringLiteral("U3:A"));
        EXPECT_EQ(item.component().refDes(), QStringLiteral("U3"));
    }
}

} // namespace
