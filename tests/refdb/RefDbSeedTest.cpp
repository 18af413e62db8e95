// The demo database made from the schema and seed rows of data/, and the collation.
#include "RefDbTestSupport.h"

#include "platform/text/TextRules.h"

namespace zk {
namespace {

TEST_F(RefDbTest, DemoDatabaseHoldsWhatTheProgramReads)
{
    clsPCADMSEDB& o = Db(/*withSeed=*/true);
    bool bConn = false;
    ASSERT_TRUE(o.ConnIsExist(bConn));

    // Every designator letter of the demo has its drop-down lists.
    const QStringList letters = o.ExtractFromField(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"));
    for (const char* l : {"R", "C", "DA", "DD", "XP", "XS", "VD", "VT", "L", "K", "HL"}) {
        EXPECT_TRUE(letters.contains(QString::fromUtf8(l))) << l;
        EXPECT_FALSE(o.ByChar(QStringLiteral("TIT"), QString::fromUtf8(l)).isEmpty()) << l;
        EXPECT_FALSE(o.ByChar(QStringLiteral("STY"), QString::fromUtf8(l)).isEmpty()) << l;
    }

    // The card forms, the pin forms of the card set among them, with value names.
    const clsPCADMSEDB::Table cards = o.ArrayCards();
    QStringList numbers;
    for (const QStringList& row : cards) {
        numbers << row[32];
        EXPECT_TRUE(row[33].startsWith(QStringLiteral("Карта рабочих режимов "))) << row[33].toStdString();
        EXPECT_FALSE(row[1].isEmpty());
    }
    for (const char* pin : {"63", "64", "64а", "64б", "64в", "65", "66"})
        EXPECT_TRUE(numbers.contains(QString::fromUtf8(pin))) << pin;
    for (const char* templateSheet : {"1", "2", "2.1", "3"})
        EXPECT_FALSE(numbers.contains(QString::fromUtf8(templateSheet))) << "clashes with a template sheet";

    // Failure rates and card data per name: keys without blanks in upper case, card forms
    // that exist, rates as the settings dialog writes them.
    const QRegularExpression rate(QStringLiteral("^(~?\\d+,\\d{4}|—)$"));
    for (const QStringList& row : o.ArrayProperties()) {
        EXPECT_EQ(row[0], TextUpper(row[0]).remove(u' '));
        EXPECT_TRUE(numbers.contains(row[32])) << row[0].toStdString();
        EXPECT_TRUE(rate.match(row[33]).hasMatch()) << row[33].toStdString();
    }

    // Types propose their record type and title.
    o.ArrayType1ByTypeUpdate();
    o.ArrayTitleByTypeUpdate();
    EXPECT_EQ(o.Type1ByType(QStringLiteral("К10-17в_0805")), QStringLiteral("К10-17в"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("1554ЛА3_SO14")), QStringLiteral("Микросхема"));
    o.ConnEnd(bConn);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(RefDbCollation, OrdersAsTheProgramComparesText)
{
    const char* words[] = {"", "a", "A", "ab", "AB", "abc", "b", "B", "R1-12_0805", "r1-12_0805", "Ёлка", "ёЛКА",
                           "елка", "Резистор", "РЕЗИСТОР", "резистор_2", "ZЯ", "zя", "Ω", "ω", "é", "É", "~", "_",
                           // A byte order mark after the plain letters is a character of the text.
                           "x\xEF\xBB\xBFy", "xy"};
    for (const char* a : words) {
        for (const char* b : words) {
            const QByteArray ua(a), ub(b);
            const int got = NoCaseCollationCompare(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()));
            EXPECT_EQ(got, TextCompareNoCase(TextFromUtf8(ua), TextFromUtf8(ub))) << a << " vs " << b;
        }
    }
}

} // namespace
} // namespace zk
