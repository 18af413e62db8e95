#include "CardsFixture.h"

namespace zk::test {
namespace {

TEST(CardNumberSortKey, KeysAndOrder)
{
    const struct {
        const char* number;
        const char* key;
    } table[] = {
        {"", "999"},   {"1", "010"},   {"9", "090"},   {"10", "100"}, {"100", "100"},
        {"64", "640"}, {"64а", "64а"}, {"64a", "64a"}, {"1000", ""},  {"66", "660"},
    };
    for (const auto& row : table)
        EXPECT_EQ(CardNumberSortKey(QString::fromUtf8(row.number)), QString::fromUtf8(row.key)) << row.number;

    // In key order: the long numbers first, then 1 .. 64, the Latin "64a", the Cyrillic
    // "64а", 65, and the components without a card last.
    QStringList numbers{"", "65", "64а", "64a", "64", "1", "1000"};
    std::sort(numbers.begin(), numbers.end(),
              [](const QString& a, const QString& b) { return CardNumberSortKey(a) < CardNumberSortKey(b); });
    EXPECT_EQ(numbers, (QStringList{"1000", "1", "64", "64a", "64а", "65", ""}));
}

TEST(CardFormHasPins, OnlyTheSevenFormsWithCyrillicLetters)
{
    for (const char* n : {"63", "64", "64а", "64б", "64в", "65", "66"})
        EXPECT_TRUE(CardFormHasPins(QString::fromUtf8(n))) << n;
    for (const char* n : {"64a", "64А", "62", "10", "", "064"})
        EXPECT_FALSE(CardFormHasPins(QString::fromUtf8(n))) << n;
}

TEST(CardProperties, LooksUpByNameWithoutBlanksInUpperCase)
{
    QList<QStringList> rows;
    QStringList first(34), second(34), other(34);
    first[0] = second[0] = QStringLiteral("РЕЗИСТОР10КОМ");
    first[32] = QStringLiteral("10");
    first[1] = QStringLiteral("первая");
    second[32] = QStringLiteral("11");
    other[0] = QStringLiteral("ДИОД");
    other[32] = QStringLiteral("20");
    rows << first << second << other;
    const CardProperties props(rows);
    EXPECT_EQ(props.CardNumberByNaim(QStringLiteral("Резистор 10 кОм")), QStringLiteral("10")); // the first row counts
    EXPECT_EQ(props.DBCardValuesByNaim(QStringLiteral("резистор 10 ком"))[0], QStringLiteral("первая"));
    EXPECT_EQ(props.CardNumberByNaim(QStringLiteral("Конденсатор")), QString());
    EXPECT_EQ(CardNumberSortKey(props.CardNumberByNaim(QStringLiteral("Конденсатор"))), QStringLiteral("999"));
    for (const QString& v : props.DBCardValuesByNaim(QStringLiteral("Конденсатор")))
        EXPECT_TRUE(v.isEmpty());
}

class CardsOrderTest : public CardsFixture {
protected:
    QStringList Order(const QString& sVN = {}, int iVN = 0)
    {
        const CardProperties p(props);
        QStringList refs;
        for (const CardComp& c : OrderCompsForCards(model.garrComps, p, sVN, iVN))
            refs << c.comp->aRefDes();
        return refs;
    }
};

TEST_F(CardsOrderTest, SortsByDesignatorThenGroupsByNameThenByCardData)
{
    // The example: R5 (A, X), R1 (B, X), R3 (A, Y), R2 (A, X) in one card form.
    AddComp("R5", "Резистор", "1 кОм", "10", Values("X"));
    AddComp("R1", "Резистор", "2 кОм", "10", Values("X"));
    AddComp("R3", "Резистор", "1 кОм", "10", Values("Y"));
    AddComp("R2", "Резистор", "1 кОм", "10", Values("X"));
    EXPECT_EQ(Order(), (QStringList{"R1", "R2", "R5", "R3"}));
}

TEST_F(CardsOrderTest, KeepsEveryCardFormTogetherWhenKeysCollide)
{
    // "10" and "100" share the key "100"; so do all numbers of four or more characters.
    AddComp("R1", "Резистор", "1 кОм", "100");
    AddComp("R2", "Резистор", "2 кОм", "10");
    AddComp("R3", "Резистор", "3 кОм", "100");
    AddComp("R4", "Резистор", "4 кОм", "10");
    AddComp("C1", "Конденсатор", "1 мкФ", "1001");
    AddComp("C2", "Конденсатор", "2 мкФ", "1000");
    AddComp("C3", "Конденсатор", "3 мкФ", "1001");
    AddComp("VD1", "Диод", "", "");
    AddComp("DA1", "Микросхема", "", "1");
    EXPECT_EQ(Order(), (QStringList{"C2", "C1", "C3", "DA1", "R2", "R4", "R1", "R3", "VD1"}));
}

TEST_F(CardsOrderTest, SameNameAndDataMeetAcrossAnotherName)
{
    AddComp("R1", "Резистор", "1 кОм", "10");
    AddComp("R2", "Резистор", "2 кОм", "10");
    AddComp("R3", "Резистор", "1 кОм", "10");
    AddComp("R4", "Резистор", "3 кОм", "11"); // a block of one stays as it is
    EXPECT_EQ(Order(), (QStringList{"R1", "R3", "R2", "R4"}));
}

TEST_F(CardsOrderTest, CardDataThatOnlyRunsTogetherIsNotEqual)
{
    CardTexts a, b;
    a[0] = QStringLiteral("1");
    a[1] = QStringLiteral("23");
    b[0] = QStringLiteral("12");
    b[1] = QStringLiteral("3");
    CardTexts blanks = a;
    blanks[1] = QStringLiteral("2 3"); // blanks do not count
    clsAttrComp& r1 = AddComp("R1", "Резистор", "1 кОм", "10", a);
    clsAttrComp& r2 = AddComp("R2", "Резистор", "1 кОм", "10", b);
    clsAttrComp& r3 = AddComp("R3", "Резистор", "1 кОм", "10", blanks);
    EXPECT_NE(CardDataKey(r1, 0), CardDataKey(r2, 0));
    EXPECT_EQ(CardDataKey(r1, 0), CardDataKey(r3, 0));
    EXPECT_EQ(Order(), (QStringList{"R1", "R3", "R2"}));
}

TEST_F(CardsOrderTest, GroupsByTheCardValuesOfTheChosenVariantRow)
{
    clsAttrComp& r1 = AddComp("R1", "Резистор", "1 кОм", "10");
    clsAttrComp& r2 = AddComp("R2", "Резистор", "1 кОм", "10");
    clsAttrComp& r3 = AddComp("R3", "Резистор", "1 кОм", "10");
    r1.SetSchPropsByIndexVN(Values("x"), 3);
    r2.SetSchPropsByIndexVN(Values("y"), 3);
    r3.SetSchPropsByIndexVN(Values("x"), 3);
    EXPECT_EQ(Order(QString(), 3), (QStringList{"R1", "R3", "R2"}));
    EXPECT_EQ(Order(QString(), 0), (QStringList{"R1", "R2", "R3"}));
}

// The variant's values as the documents read them decide the groups: a common value and the
// same value in the variant's own segment are equal, a common value overridden is not.
TEST_F(CardsOrderTest, CommonValuesGroupWithTheVariantsOwn)
{
    clsAttrComp& r1 = AddComp("R1", "Резистор", "1 кОм", "10", Values("x"));
    clsAttrComp& r2 = AddComp("R2", "Резистор", "1 кОм", "10", Values("y"));
    AddComp("R3", "Резистор", "1 кОм", "10", Values("x"));
    r2.SetSchPropsByIndexVN(Values("x"), 3); // variant 02 has R1's common values
    EXPECT_EQ(CardDataKey(r1, 3), CardDataKey(r2, 3));
    EXPECT_NE(CardDataKey(r1, 2), CardDataKey(r2, 2));
    EXPECT_EQ(Order(QString(), 3), (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(Order(QString(), 2), (QStringList{"R1", "R3", "R2"}));
}

TEST_F(CardsOrderTest, VariantNamesKeepTheCommonTextAndMembersOnly)
{
    clsAttrComp& r1 = AddComp("R1", "Резистор", "1 кОм", "10"); // common texts, a member of 01
    r1.set_aNote(QStringLiteral("<01></01>"));
    clsAttrComp& r2 = AddComp("R2", "Резистор", "1 кОм", "10"); // a member of 02 only
    r2.set_aNote(QStringLiteral("<02></02>"));
    clsAttrComp& r3 = AddComp("R3", "Резистор", "<01>1 кОм</01><02>2 кОм</02>", "10");
    const BlankSettings blanks;
    EXPECT_EQ(r1.NaimForListView(QStringLiteral("01"), blanks), r1.NaimForListView(QString(), blanks));
    EXPECT_EQ(r3.NaimForListView(QStringLiteral("01"), blanks), r1.NaimForListView(QString(), blanks));
    EXPECT_NE(r3.NaimForListView(QStringLiteral("02"), blanks), r1.NaimForListView(QString(), blanks));
    EXPECT_TRUE(InCardSet(r1, QStringLiteral("01")));
    EXPECT_FALSE(InCardSet(r2, QStringLiteral("01")));
    EXPECT_TRUE(InCardSet(r2, QString()));
    // Segments in its texts without its note naming the variant make no member: the lists
    // of the variant leave such a component out, and so does its card set.
    EXPECT_FALSE(InCardSet(r3, QStringLiteral("01")));
    EXPECT_TRUE(InCardSet(r3, QString()));
    const CardProperties p(props);
    const auto order = OrderCompsForCards(model.garrComps, p, QStringLiteral("01"), 0);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0].cardNumb, QStringLiteral("10"));
    EXPECT_EQ(order[0].naimKey, order[2].naimKey); // R1 and R3 are one name in variant 01
}

} // namespace
} // namespace zk::test
