// Learned line breaks: width masks, storing and putting back breaks per document column.
#include "RefDbTestSupport.h"

namespace zk {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

TEST_F(RefDbTest, MaskTableHoldsTheWidthClassesOfEveryCharacter)
{
    clsPCADMSEDB& o = Db();
    const auto& pairs = o.arrMaskChars();
    EXPECT_EQ(pairs.front(), std::make_pair(QChar(u'2'), QChar(u'0')));
    EXPECT_EQ(pairs.back(), std::make_pair(QChar(u'\''), QChar(u'i')));
    QSet<QChar> from;
    for (const auto& [f, t] : pairs) {
        from.insert(f);
        EXPECT_TRUE(QStringLiteral("0xXwWi").contains(t));
        EXPECT_FALSE(QStringLiteral("0xXwWi").contains(f)) << "a class character maps to itself";
    }
    EXPECT_EQ(from.size(), 118);

    const std::pair<const char*, const char*> cases[] = {
        {"Резистор", "Xxxxxwxx"}, // lower-case т is wide, upper-case Т ordinary
        {"ТИП т", "XXX w"},
        {"10 кОм ±5%", "10 xXw ±0%"}, // 1 and blanks, signs stay as they are
        {"qtIJ mwMW il'", "qtIJ wwWW iii"},
        {"a\r\nb", "x\r\nx"},
        {"", ""},
    };
    for (const auto& [text, mask] : cases)
        EXPECT_EQ(clsPCADMSEDBTestAccess::MaskOfString(o, QString::fromUtf8(text)), QString::fromUtf8(mask)) << text;
}

TEST_F(RefDbTest, StoredBreaksComeBackForTextsOfTheSameMask)
{
    clsPCADMSEDB& o = Db();
    // Three words whose blanks are the 10th and 18th characters: positions 10 and 19.
    const QString text = QStringLiteral("Резистор1 Р1-12-0 0,125Вт");
    const QString broken =
        QStringLiteral("Резистор1") + kCrLf + QStringLiteral("Р1-12-0") + kCrLf + QStringLiteral("0,125Вт");
    EXPECT_EQ(o.MaskToDB(broken, QStringLiteral("PE"), kCmpu, kUser), 1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT PE FROM MASKS")), QVariantList{QStringLiteral("10,19")});
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("PE")), broken);
    // Letters of the same class and digits other than 1 share the mask.
    EXPECT_EQ(o.StringWithBreak(QStringLiteral("Проектор1 К1-17-5 6,133Ом"), QStringLiteral("PE")),
              QStringLiteral("Проектор1") + kCrLf + QStringLiteral("К1-17-5") + kCrLf + QStringLiteral("6,133Ом"));
    // A different length, a т in place of another lower-case letter, a digit where a 1 stood.
    for (const char* other : {"Резистор1 Р1-12-0 0,125Вт ", "Рестстор1 Р1-12-0 0,125Вт", "Резистор2 Р1-12-0 0,125Вт"})
        EXPECT_EQ(o.StringWithBreak(QString::fromUtf8(other), QStringLiteral("PE")), QString::fromUtf8(other)) << other;
    // Other columns have learned nothing; an unknown column reads the list-of-elements one.
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("SP")), text);
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("XX")), broken);
    EXPECT_EQ(o.StringWithBreak(QString(), QStringLiteral("PE")), QString());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, EachColumnLearnsAndForgetsOnItsOwn)
{
    clsPCADMSEDB& o = Db();
    const QString text = QStringLiteral("Микросхема 1554ЛА3 бК0.347.364 ТУ11");
    auto breakAt = [&](int blank) {
        QString t = text;
        qsizetype p = -1;
        for (int i = 0; i < blank; ++i)
            p = t.indexOf(u' ', p + 1);
        return t.replace(p, 1, kCrLf);
    };
    EXPECT_EQ(o.MaskToDB(breakAt(1), QStringLiteral("PE"), kCmpu, kUser), 1);
    EXPECT_EQ(o.MaskToDB(breakAt(2), QStringLiteral("SP"), kCmpu, kUser), 1);
    EXPECT_EQ(o.MaskToDB(breakAt(3), QStringLiteral("CR"), kCmpu, kUser), 1);
    EXPECT_EQ(o.MaskToDB(breakAt(3), QStringLiteral("CR"), kCmpu, kUser), 1); // the same row again
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("PE")), breakAt(1));
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("SP")), breakAt(2));
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("CR")), breakAt(3));
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("VP")), text);
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("PE_NT")), text);
    // Storing the text unbroken forgets that column only.
    EXPECT_EQ(o.MaskToDB(text, QStringLiteral("SP"), kCmpu, kUser), 1);
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("SP")), text);
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("PE")), breakAt(1));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM MASKS")).value(0).toInt(), 1);
    // A new object reads the learned breaks at its start.
    auto fresh = NewObject();
    fresh->ArrayMaskUpdate();
    EXPECT_EQ(fresh->StringWithBreak(text, QStringLiteral("CR")), breakAt(3));
}

TEST_F(RefDbTest, MaskKeysCompareExactly)
{
    clsPCADMSEDB& o = Db();
    EXPECT_EQ(o.MaskToDB(QStringLiteral("ab\r\ncd"), QStringLiteral("PE"), kCmpu, kUser), 1);
    EXPECT_EQ(o.MaskToDB(QStringLiteral("AB\r\nCD"), QStringLiteral("PE"), kCmpu, kUser), 1);
    EXPECT_EQ(o.RecordsCount(QStringLiteral("MASKS"), QStringLiteral("MASK"), QStringLiteral("xx xx")), 1);
    EXPECT_EQ(o.RecordsCount(QStringLiteral("MASKS"), QStringLiteral("MASK"), QStringLiteral("XX xx")), 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM MASKS")).value(0).toInt(), 2);
}

TEST_F(RefDbTest, HandEditedPositionsNeverCrashOrLoseCharacters)
{
    clsPCADMSEDB& o = Db();
    const QString text = QStringLiteral("Реле РЭС49 РС4.569.421 ТУ");
    ASSERT_EQ(o.MaskToDB(QStringLiteral("Реле\r\nРЭС49 РС4.569.421 ТУ"), QStringLiteral("VP"), kCmpu, kUser), 1);
    const char* stored[] = {"0,-3,999999999999999999999,abc,,5 ,+5,3", "100000", "11,5,6", ",,,", "5,5,5,5"};
    for (const char* s : stored) {
        Sql(QStringLiteral("UPDATE MASKS SET VP = '%1'").arg(QString::fromUtf8(s)));
        o.ArrayMaskUpdate();
        const QString result = o.StringWithBreak(text, QStringLiteral("VP"));
        QString joined = result;
        EXPECT_EQ(joined.replace(kCrLf, QStringLiteral(" ")), text) << s;
    }
    // Positions of blanks still work, in the stored order, each counted in the text as it stands.
    Sql(QStringLiteral("UPDATE MASKS SET VP = '11,5'"));
    o.ArrayMaskUpdate();
    EXPECT_EQ(o.StringWithBreak(text, QStringLiteral("VP")), QStringLiteral("Реле\r\nРЭС49\r\nРС4.569.421 ТУ"));
}

} // namespace
} // namespace zk
