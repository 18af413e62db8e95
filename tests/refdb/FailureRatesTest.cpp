// What a typed failure rate becomes, whatever the program's locale.
#include "refdb/FailureRates.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace zk {
namespace {

// Runs the body under the C locale and under the Russian one, restoring the default after.
template <class Body>
void UnderEachLocale(Body body)
{
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        body(locale.name());
    }
    QLocale::setDefault(before);
}

enum class Refusal { None, NoNumber, NotPositive, TooLarge, RoundsToZero };

struct RateCase {
    const char* typed;
    bool store;
    const char* text; // stored text, or the typed text kept when nothing is stored
    Refusal refusal;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << "'" << c.typed << "'"; }

class FailureRateInputTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FailureRateInputTest, StoresPositiveNumbersAndTheDash_AndSaysWhyOfAnythingElse)
{
    const RateCase& c = GetParam();
    UnderEachLocale([&](const QString& locale) {
        SCOPED_TRACE(locale.toStdString());
        const FailureRateInput got = FailureRateFromInput(QString::fromUtf8(c.typed));
        EXPECT_EQ(got.store, c.store);
        EXPECT_EQ(got.text, QString::fromUtf8(c.text));
        switch (c.refusal) {
        case Refusal::None:
            EXPECT_TRUE(got.refusal.isEmpty()) << got.refusal.toStdString();
            break;
        case Refusal::NoNumber:
            EXPECT_TRUE(got.refusal.contains(QStringLiteral("это не число"))) << got.refusal.toStdString();
            break;
        case Refusal::NotPositive:
            EXPECT_TRUE(got.refusal.contains(QStringLiteral("число должно быть больше нуля")))
                << got.refusal.toStdString();
            break;
        case Refusal::RoundsToZero:
            EXPECT_TRUE(got.refusal.contains(QStringLiteral("число должно быть не меньше 0,0001")))
                << got.refusal.toStdString();
            break;
        case Refusal::TooLarge:
            EXPECT_TRUE(got.refusal.contains(QStringLiteral("число должно быть меньше 100 000 000 000")))
                << got.refusal.toStdString();
            break;
        }
        if (c.refusal != Refusal::None) {
            // The typed text, and what would be taken.
            EXPECT_TRUE(got.refusal.startsWith(
                QStringLiteral("Интенсивность отказов «%1» не принята").arg(QString::fromUtf8(c.typed))))
                << got.refusal.toStdString();
            EXPECT_TRUE(got.refusal.endsWith(
                QStringLiteral("Введите положительное число (дробную часть можно отделить запятой или точкой), "
                               "«~» перед числом для приближенного значения или «-», если отказы элемента не "
                               "учитываются.")))
                << got.refusal.toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FailureRateInputTest,
    ::testing::Values(
        // Either decimal mark; one stored form, with the comma the stock database uses.
        RateCase{"1,5", true, "1,5000", Refusal::None}, RateCase{"1.5", true, "1,5000", Refusal::None},
        RateCase{"~0,2", true, "~0,2000", Refusal::None}, RateCase{"~0.2", true, "~0,2000", Refusal::None},
        RateCase{"12", true, "12,0000", Refusal::None}, RateCase{"1234,5", true, "1234,5000", Refusal::None},
        RateCase{"-", true, "—", Refusal::None}, RateCase{"—", true, "—", Refusal::None},
        RateCase{"abc", false, "abc", Refusal::NoNumber}, RateCase{"слово", false, "слово", Refusal::NoNumber},
        RateCase{"0", false, "0", Refusal::NotPositive}, RateCase{"-3", false, "-3", Refusal::NotPositive},
        RateCase{"~-2", false, "~-2", Refusal::NotPositive}, RateCase{"0,0000", false, "0,0000", Refusal::NotPositive},
        // The first character is dropped whatever it is: "5~" reads "~", no number.
        RateCase{"5~", false, "5~", Refusal::NoNumber}, RateCase{"~", false, "~", Refusal::NoNumber},
        RateCase{"", false, "", Refusal::NoNumber}, RateCase{"--", false, "--", Refusal::NoNumber},
        // Two marks make no number, nor does a grouped one.
        RateCase{"1,234.5", false, "1,234.5", Refusal::NoNumber}, RateCase{"inf", false, "inf", Refusal::NoNumber},
        RateCase{"nan", false, "nan", Refusal::NoNumber}, RateCase{"1e400", false, "1e400", Refusal::NoNumber},
        // Below 10^11 a rate keeps its digits through every reader's double; from there on
        // it would not ("1e23" would be stored as 99999999999999991611392,0000).
        RateCase{"99999999999,9999", true, "99999999999,9999", Refusal::None},
        RateCase{"~99999999999.9999", true, "~99999999999,9999", Refusal::None},
        RateCase{"100000000000", false, "100000000000", Refusal::TooLarge},
        RateCase{"99999999999,99999", false, "99999999999,99999", Refusal::TooLarge}, // rounds to 10^11
        RateCase{"~1e11", false, "~1e11", Refusal::TooLarge},
        RateCase{"99999999999999999999999", false, "99999999999999999999999", Refusal::TooLarge},
        // Four decimals are stored, and a stored zero reads as a rate not known: the smallest
        // positive rate kept is 0,0001.
        RateCase{"0,0001", true, "0,0001", Refusal::None}, RateCase{"~0.0001", true, "~0,0001", Refusal::None},
        RateCase{"0,00004", false, "0,00004", Refusal::RoundsToZero},
        RateCase{"~0,00004", false, "~0,00004", Refusal::RoundsToZero},
        RateCase{"1e-9", false, "1e-9", Refusal::RoundsToZero}));

// Every stored form, and the stock database's "0,1000", reads back as the number it stands for.
TEST(ReadRateNumber, ReadsEitherMarkUnderEveryLocale)
{
    UnderEachLocale([](const QString& locale) {
        SCOPED_TRACE(locale.toStdString());
        const std::pair<const char*, double> cases[] = {{"0,1000", 0.1}, {"0.1000", 0.1}, {"1,5000", 1.5},
                                                        {"1.5", 1.5},    {"12", 12},      {"-3", -3}};
        for (const auto& [text, expected] : cases) {
            double value = 0;
            EXPECT_TRUE(ReadRateNumber(QString::fromUtf8(text), value)) << text;
            EXPECT_DOUBLE_EQ(value, expected) << text;
        }
        for (const char* text : {"", "abc", "1,2,3", "1 000"}) {
            double value = 0;
            EXPECT_FALSE(ReadRateNumber(QString::fromUtf8(text), value)) << text;
        }
        EXPECT_EQ(RateNumberText(0.1), QStringLiteral("0,1000"));
        EXPECT_EQ(RateNumberText(1234.56789), QStringLiteral("1234,5679"));
    });
}

TEST(FailureRateKey, IsTheNameWithoutBlanksInUpperCase)
{
    EXPECT_EQ(FailureRateKey(QStringLiteral(" Резистор  с2-33н 1 кОм ")), QStringLiteral("РЕЗИСТОРС2-33Н1КОМ"));
    EXPECT_EQ(FailureRateKey(QString()), QString());
}

} // namespace
} // namespace zk
