// The card grid's rules: the card combo's texts and look-ups, the editor's keys, who may edit
// the values per standard, and which component values the design would lose.
#include "session/CardGridLogic.h"

#include "model/clsAttrComp.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

TEST(CardGridRules, ComboTextsAndLookUps)
{
    EXPECT_EQ(CardComboText(QStringLiteral("5"), QStringLiteral("Карта рабочих режимов диодов")),
              QStringLiteral("  5    диодов"));
    EXPECT_EQ(CardComboText(QStringLiteral("10"), QStringLiteral("КАРТА РАБОЧИХ РЕЖИМОВ резисторов")),
              QStringLiteral("10    резисторов"));
    EXPECT_EQ(CardComboText(QStringLiteral("64а"), QStringLiteral("Карта рабочих режимов ОУ")),
              QStringLiteral("64а  ОУ"));

    QList<QStringList> cards{QStringList(34), QStringList(34)};
    cards[0][32] = QStringLiteral("10");
    cards[0][33] = QStringLiteral("Резисторы");
    cards[1][32] = QStringLiteral("64");
    EXPECT_EQ(IndexCardByNumb(cards, QStringLiteral("64")), 1);
    EXPECT_EQ(IndexCardByNumb(cards, QStringLiteral("6")), -1);
    EXPECT_EQ(IndexCardByNumb(cards, QString()), -1);

    QList<QStringList> props{QStringList(34), QStringList(34)};
    props[0][0] = props[1][0] = QStringLiteral("R");
    props[0][32] = QStringLiteral("10");
    props[1][32] = QStringLiteral("15");
    EXPECT_EQ(PropertiesRow(props, QStringLiteral("R"), QStringLiteral("15")), 1);
    EXPECT_EQ(PropertiesRow(props, QStringLiteral("r"), QStringLiteral("15")), -1);
    EXPECT_FALSE(HasPerStandardValues(props, QStringLiteral("R")));
    props[1][31] = QStringLiteral("x");
    EXPECT_TRUE(HasPerStandardValues(props, QStringLiteral("R")));
}

TEST(CardGridRules, EditorKeys)
{
    EXPECT_EQ(EditorStartText(0, QStringLiteral("5"), QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(EditorStartText(1, QStringLiteral("5"), QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(EditorStartText(2, QStringLiteral("5"), QStringLiteral("abc")), QStringLiteral("5"));
    EXPECT_EQ(EditorStartText(3, QStringLiteral(" "), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(EditorStartText(3, QStringLiteral("\r"), QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(EditorStartText(4, QString(), QStringLiteral("abc")), QStringLiteral("abc")); // double click
    EXPECT_EQ(EditorKeyAction(Qt::Key_Escape), EditorKey::Cancel);
    EXPECT_EQ(EditorKeyAction(Qt::Key_Return), EditorKey::Store);
    EXPECT_EQ(EditorKeyAction(Qt::Key_Enter), EditorKey::Store);
    EXPECT_EQ(EditorKeyAction(Qt::Key_Up), EditorKey::StoreAndUp);
    EXPECT_EQ(EditorKeyAction(Qt::Key_Down), EditorKey::StoreAndDown);
    EXPECT_EQ(EditorKeyAction(Qt::Key_A), EditorKey::Type);
}

TEST(CardGridRules, PerStandardGateAndDistinctNames)
{
    const QStringList users = EditUsersOf(QStringLiteral("ivanov, Petrov;  sidorov"));
    EXPECT_EQ(users, (QStringList{"ivanov", "Petrov", "sidorov"}));
    EXPECT_TRUE(MayEditPerStandard(true, QString(), {}));
    EXPECT_TRUE(MayEditPerStandard(false, QStringLiteral("PETROV"), users));
    EXPECT_FALSE(MayEditPerStandard(false, QStringLiteral("kuznetsov"), users));
    EXPECT_FALSE(MayEditPerStandard(false, QString(), {QString()}));

    QList<int> rows;
    const QStringList names =
        CardChangeNames({"A", "B", "A", "C", "B"}, {false, false, false, true, false}, QStringLiteral("A"), &rows);
    EXPECT_EQ(names, (QStringList{"A", "C"})); // one update per distinct name
    EXPECT_EQ(rows, (QList<int>{0, 2, 3}));
}

// A card value is stored with the other rows' values of its number in one tagged text: a
// value is refused when that text would read back from the design as empty, whether its own
// braces or another row's "{" make it so. Row 0's value is the common text, which stands in
// front of the rows' segments, so its "}" closes nothing. Judging changes nothing.
TEST(CardGridRules, AValueTheDesignWouldReadBackEmptyIsRefused)
{
    clsAttrComp comp;
    SetCardValue(comp, false, 3, 1, QStringLiteral("{5"));
    SetCardValue(comp, true, 3, 1, QStringLiteral("{5"));
    const CardTexts inSch = comp.GetArrayAttrInSch();
    const CardTexts pins = comp.GetArrayAttrPins();
    const struct {
        bool pins;
        int n;
        int iVN;
        const char* typed;
        bool refused;
    } cases[] = {{false, 1, 0, "{x}", true}, {true, 1, 2, "a{x}", true}, {false, 3, 2, "7}", true},
                 {true, 3, 0, "7}", false},  {false, 3, 1, "7}", false}, {true, 4, 2, "7}", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString refusal = CardValueRefusal(comp, c.pins, c.n, c.iVN, QString::fromUtf8(c.typed));
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        if (c.refused) {
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Нельзя сохранить значение параметра «%1»: проект не "
                                                          "хранит текст, в котором за знаком «{» следует знак «}»")
                                               .arg(QString::fromUtf8(c.typed))))
                << refusal.toStdString();
        }
    }
    EXPECT_EQ(comp.GetArrayAttrInSch(), inSch);
    EXPECT_EQ(comp.GetArrayAttrPins(), pins);
}

} // namespace
