// What a typed failure rate becomes, in the user's locale.
#include "refdb/FailureRates.h"

#include <gtest/gtest.h>

namespace zk {
namespace {

struct RateCase {
    const char* locale;
    const char* typed;
    bool store;
    const char* text; // stored text, or the typed text kept when nothing is stored
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.locale << " '" << c.typed << "'"; }

class FailureRateInputTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FailureRateInputTest, StoresPositiveNumbersAndTheDashOnly)
{
    const RateCase& c = GetParam();
    const FailureRateInput got = FailureRateFromInput(QString::fromUtf8(c.typed), QLocale(QString::fromUtf8(c.locale)));
    EXPECT_EQ(got.store, c.store);
    EXPECT_EQ(got.text, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FailureRateInputTest,
    ::testing::Values(RateCase{"ru_RU", "-", true, "—"}, RateCase{"ru_RU", "—", true, "—"},
                      RateCase{"ru_RU", "~3", true, "~3,0000"}, RateCase{"ru_RU", "~0,25", true, "~0,2500"},
                      RateCase{"ru_RU", "12,5", true, "12,5000"}, RateCase{"ru_RU", "1234,5", true, "1234,5000"},
                      RateCase{"en_US", "1234.5", true, "1234.5000"}, RateCase{"en_US", "~3", true, "~3.0000"},
                      // The first character is dropped whatever it is: "5~" reads "~", no number.
                      RateCase{"ru_RU", "5~", false, "5~"}, RateCase{"ru_RU", "~", false, "~"},
                      RateCase{"ru_RU", "0", false, "0"}, RateCase{"ru_RU", "-2", false, "-2"},
                      RateCase{"ru_RU", "~-2", false, "~-2"}, RateCase{"ru_RU", "слово", false, "слово"},
                      RateCase{"ru_RU", "", false, ""}, RateCase{"ru_RU", "--", false, "--"},
                      RateCase{"en_US", "inf", false, "inf"}, RateCase{"en_US", "nan", false, "nan"},
                      RateCase{"en_US", "1e400", false, "1e400"}));

TEST(FailureRateKey, IsTheNameWithoutBlanksInUpperCase)
{
    EXPECT_EQ(FailureRateKey(QStringLiteral(" Резистор  с2-33н 1 кОм ")), QStringLiteral("РЕЗИСТОРС2-33Н1КОМ"));
    EXPECT_EQ(FailureRateKey(QString()), QString());
}

} // namespace
} // namespace zk
