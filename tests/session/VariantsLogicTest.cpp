// The variant list without windows, the MTBF arithmetic and the putting of components into
// variants.
#include "model/clsAttrComp.h"
#include "session/MtbfCalculator.h"
#include "session/ProductVariants.h"
#include "session/VariantMembership.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zk;

namespace {

// Each entry as "number:code,litera" with "+" for an active one, "*" ticked but not bold.
QStringList Entries(const ProductVariants& v)
{
    QStringList out;
    for (const VariantEntry& e : v.entries())
        out << e.number + u':' + e.code + u',' + e.litera
                   + (e.checked && e.bold ? QStringLiteral("+")
                      : e.checked         ? QStringLiteral("*")
                                          : QString());
    return out;
}

struct ReadCase {
    const char* name;
    const char* stored;
    QStringList entries;
    const char* written; // ProdsText written back
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class VariantListReading : public testing::TestWithParam<ReadCase> {};

TEST_P(VariantListReading, ReadsTheStoredListAndWritesItBack)
{
    const ReadCase& c = GetParam();
    ProductVariants v;
    v.ListViewVarsCheck(QString::fromUtf8(c.stored));
    EXPECT_EQ(Entries(v), c.entries);
    EXPECT_EQ(v.ProdsText(), QString::fromUtf8(c.written));
    EXPECT_FALSE(v.VariantsChanged());
    // What is written reads back to the same list.
    ProductVariants again;
    again.ListViewVarsCheck(v.ProdsText());
    EXPECT_EQ(Entries(again), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VariantListReading,
    testing::Values(
        ReadCase{"TwoVariants",
                 "<01>A1,О1</01><02>B2,</02>",
                 {"00:,", "01:A1,О1+", "02:B2,+", "03:,"},
                 "<01>A1,О1</01><02>B2,</02>"},
        // Every body is read on its own: no litera is carried over from the variant before.
        ReadCase{"BodyWithoutComma",
                 "<01>A1,О1</01><02>B2</02>",
                 {"00:,", "01:A1,О1+", "02:B2,+", "03:,"},
                 "<01>A1,О1</01><02>B2,</02>"},
        ReadCase{"TextBehindSecondCommaDropped", "<01>A,Б,x</01>", {"00:,", "01:A,Б+", "02:,"}, "<01>A,Б</01>"},
        ReadCase{"NoClosingTag", "<01>A1,О1", {"00:,", "01:,"}, ""}, ReadCase{"Empty", "", {"00:,", "01:,"}, ""},
        ReadCase{"StrayPiecesSkipped", "x</y><00>K,</00>", {"00:K,+", "01:,"}, "<00>K,</00>"},
        // A skipped number gets an unticked entry, so each number stays at its position.
        ReadCase{"GapKeepsPositions",
                 "<01>a,</01><03>c,</03>",
                 {"00:,", "01:a,+", "02:,", "03:c,+", "04:,"},
                 "<01>a,</01><03>c,</03>"},
        ReadCase{"DottedNumber", "<01.01>x,Э</01.01>", {"00:,", "01:,", "01.01:x,Э+", "02:,"}, "<01.01>x,Э</01.01>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProductVariants, KeepsOneSpareEntryBehindTheLastTicked)
{
    ProductVariants v;
    v.ListViewVarsCheck(QStringLiteral("<01>,</01><02>,</02><03>,</03>"));
    ASSERT_EQ(Entries(v).size(), 5);
    // The last ticked goes: the spare behind it goes too, the new last one is the spare.
    v.entries()[3].checked = false;
    v.LastVarNumberAddOrDel();
    EXPECT_EQ(Entries(v), (QStringList{"00:,", "01:,+", "02:,+", "03:,"}));
    // Ticking the spare appends a new one.
    v.entries()[3].checked = true;
    v.LastVarNumberAddOrDel();
    EXPECT_EQ(v.entries().back().number, QStringLiteral("04"));
    EXPECT_FALSE(v.entries().back().checked);
    // Nothing ticked: the two first entries stay.
    for (VariantEntry& e : v.entries())
        e.checked = false;
    v.LastVarNumberAddOrDel();
    EXPECT_EQ(Entries(v), (QStringList{"00:,", "01:,"}));
}

TEST(ProductVariants, HandsOutOnlyActiveVariants)
{
    ProductVariants v;
    v.ListViewVarsCheck(QStringLiteral("<01> A ,О</01><02>B,</02>"));
    v.entries()[2].bold = false; // ticked, not in use
    const auto rows = v.ProductVarNums();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, QStringLiteral("01"));
    EXPECT_EQ(rows[0].code, QStringLiteral("A")); // trimmed
    EXPECT_EQ(v.ProdsText(), QStringLiteral("<01>A,О</01>"));
    EXPECT_EQ(v.ActiveNumbers(), QStringList{"01"});

    ProductVariants none;
    const auto empty = none.ProductVarNums();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_TRUE(empty[0].number.isEmpty() && empty[0].code.isEmpty() && empty[0].litera.isEmpty());
    EXPECT_TRUE(none.ProdsText().isEmpty());
}

TEST(ProductVariants, CurrentVariantPositionsAndChanges)
{
    ProductVariants v;
    v.ListViewVarsCheck(QStringLiteral("<01>A1,О</01><02>B2,Э</02>"));
    EXPECT_EQ(v.CurrentVarNumber(), std::make_pair(QString(), 0));
    v.select(2);
    EXPECT_EQ(v.CurrentVarNumber(), std::make_pair(QStringLiteral("02"), 3));
    v.select(3); // the spare entry is not ticked: no current variant
    EXPECT_EQ(v.CurrentVarNumber(), std::make_pair(QString(), 0));
    // Positions come from the whole list, not from the active variants.
    EXPECT_EQ(v.PositionOf(QStringLiteral("02")), 3);
    EXPECT_EQ(v.PositionOf(QStringLiteral("07")), 0);
    EXPECT_EQ(v.PositionOf(QString()), 0);

    EXPECT_EQ(v.CommonLitera(), QStringLiteral("—"));
    v.entries()[2].litera = QStringLiteral("О");
    EXPECT_EQ(v.CommonLitera(), QStringLiteral("О"));
    EXPECT_TRUE(v.VariantsChanged()); // the litera differs from the design's
    v.VariantsWritten();
    EXPECT_FALSE(v.VariantsChanged());
    v.entries()[1].code = QStringLiteral("a1"); // case counts
    EXPECT_TRUE(v.VariantsChanged());
}

// What a code or litera may hold is what the variant text gives back: each text the check
// keeps comes back unchanged as the code and as the litera of variant 01 beside variant 02;
// the refused ones name their character and come back otherwise.
TEST(ProductVariants, RefusesExactlyWhatTheVariantTextCannotGiveBack)
{
    struct Case {
        const char* text;
        const char* refused; // the character named, empty when kept
    };
    const Case cases[] = {{"АБВГ.468332.015-01 исп. Б", ""},
                          {"a>b 01>", ""},
                          {"[ya] \"Б\" ~ . ; / 01", ""},
                          {"", ""},
                          {"АБВГ.468332.015-01, исп. Б", ","},
                          {"О1,", ","},
                          {"a</01>b", "<"},
                          {"<01>", "<"},
                          {"x</", "<"},
                          {"a<01>b", "<"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const QChar named = ProductVariants::CharNotKept(text);
        EXPECT_EQ(named.isNull() ? QString() : QString(named), QString::fromUtf8(c.refused));
        bool cameBack = true;
        for (const bool asCode : {true, false}) {
            ProductVariants v;
            v.ListViewVarsCheck(QStringLiteral("<01>A,О1</01><02>B,Э</02>"));
            (asCode ? v.entries()[1].code : v.entries()[1].litera) = text;
            ProductVariants back;
            back.ListViewVarsCheck(v.ProdsText());
            const QStringList expected{"00:,", asCode ? "01:" + text + ",О1+" : "01:A," + text + "+", "02:B,Э+",
                                       "03:,"};
            cameBack = cameBack && Entries(back) == expected;
        }
        EXPECT_EQ(cameBack, *c.refused == 0);
    }
}

// A control character pasted into a code or a litera comes back from the variant text, and a
// cell holds it, but no document prints it: it is refused with words that show it by its
// picture. The NUL, at which the editor link's fields end, and a control character outside
// the code page keep the words of what the design does to them.
TEST(ProductVariants, AControlCharacterNoDocumentPrintsIsRefusedWithWords)
{
    const QString unprinted = QStringLiteral("Нельзя сохранить %1 «%2»: документы не печатают управляющий знак %3, — "
                                             "на его месте не было бы напечатано ничего.\r\nУберите знак %3.");
    const QString code = QStringLiteral("шифр (код)");
    struct Case {
        bool asCode; // typed as the code, else as the litera
        QString typed;
        QString words;
    };
    const Case cases[] = {
        {true, QStringLiteral("АБВГ.468332.015-01\tТАБ"),
         unprinted.arg(code, QStringLiteral("АБВГ.468332.015-01␉ТАБ"), QStringLiteral("«␉» (U+0009)"))},
        {false, QStringLiteral("О\t1"),
         unprinted.arg(QStringLiteral("литеру"), QStringLiteral("О␉1"), QStringLiteral("«␉» (U+0009)"))},
        {true, QStringLiteral("A\nB\x1b"), unprinted.arg(code, QStringLiteral("A␊B␛"), QStringLiteral("«␊» (U+000A)"))},
        {true, QStringLiteral("A\x7f"), unprinted.arg(code, QStringLiteral("A␡"), QStringLiteral("«␡» (U+007F)"))},
        {true, QStringLiteral("A") + QChar(0) + QStringLiteral("\tB"),
         QStringLiteral("Нельзя сохранить шифр (код) «A␀\tB»: проект обрывает текст на знаке «␀» (U+0000), — конец "
                        "текста был бы потерян.\r\nУберите знак «␀» (U+0000).")},
        {true, QStringLiteral("A\u0085B"),
         QStringLiteral("Нельзя сохранить шифр (код) «A\u0085B»: в кодировке проекта (Windows-1251) нет знака «\u0085» "
                        "(U+0085), — проект хранит его знаком «?».\r\nУберите знак «\u0085».")},
        {true, QStringLiteral("АБВГ.468332.015-01 исп. Б"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ProductVariants v;
        v.ListViewVarsCheck(QStringLiteral("<01>A,О1</01>"));
        v.select(1);
        EXPECT_EQ(c.asCode ? v.SelectedEntryRefusal(code, c.typed, c.typed, QStringLiteral("О1"))
                           : v.SelectedEntryRefusal(QStringLiteral("литеру"), c.typed, QStringLiteral("A"), c.typed),
                  c.words);
    }
}

// What an edit of the selected entry's code or litera would make of the variant text: the
// other entries as they are, a ticked entry not yet in use counted in, the list itself left
// untouched.
TEST(ProductVariants, TheVariantTextAnEditWouldStoreHoldsEveryTickedEntry)
{
    ProductVariants v;
    v.ListViewVarsCheck(QStringLiteral("<00>{А,О1</00><01>Б,Э</01>"));
    v.entries()[2].checked = true; // "02" ticked, not yet in use
    const QString before = v.ProdsText();
    v.select(1);
    EXPECT_EQ(v.ProdsTextWithSelected(QStringLiteral("Б}"), QStringLiteral("Э")),
              QStringLiteral("<00>{А,О1</00><01>Б},Э</01><02>,</02>"));
    v.select(2);
    EXPECT_EQ(v.ProdsTextWithSelected(QStringLiteral("В}"), QString()),
              QStringLiteral("<00>{А,О1</00><01>Б,Э</01><02>В},</02>"));
    EXPECT_EQ(v.ProdsText(), before);
    EXPECT_EQ(v.entries()[1].code, QStringLiteral("Б"));
    EXPECT_FALSE(v.entries()[2].bold);
}

// A change of which variants are active is a change of the design's variant list, in every
// order of the steps that make it, also once the deactivated entry has left the list; the
// list as written is the reference from then on.
struct ActiveChangeCase {
    const char* name;
    std::function<void(ProductVariants&)> change;
    bool changed;
};
void PrintTo(const ActiveChangeCase& c, std::ostream* os) { *os << c.name; }

class ActiveVariantsChange : public testing::TestWithParam<ActiveChangeCase> {};

TEST_P(ActiveVariantsChange, CountsForTheWriteBackUntilWritten)
{
    ProductVariants v;
    v.ListViewVarsCheck(QStringLiteral("<00>,</00><01>,</01><02>,</02><03>,</03>"));
    ASSERT_FALSE(v.VariantsChanged());
    GetParam().change(v);
    EXPECT_EQ(v.VariantsChanged(), GetParam().changed);
    const QString written = v.ProdsText();
    v.VariantsWritten();
    EXPECT_FALSE(v.VariantsChanged());
    // The design read back holds what was written: no change either.
    ProductVariants again;
    again.ListViewVarsCheck(written);
    EXPECT_EQ(again.ActiveNumbers(), v.ActiveNumbers());
    EXPECT_FALSE(again.VariantsChanged());
}

const auto untick = [](const char* number) {
    return [number](ProductVariants& v) {
        VariantEntry& e = v.entries()[size_t(v.IndexOf(QString::fromLatin1(number)))];
        e.checked = false;
        e.bold = false;
        v.LastVarNumberAddOrDel();
    };
};

INSTANTIATE_TEST_SUITE_P(
    Steps, ActiveVariantsChange,
    testing::Values(ActiveChangeCase{"Nothing", [](ProductVariants&) {}, false},
                    ActiveChangeCase{"LastDeactivated", untick("03"), true},
                    // 03 leaves the list as a spare entry behind the unticked 02.
                    ActiveChangeCase{"LastTwoDeactivated",
                                     [](ProductVariants& v) {
                                         untick("03")(v);
                                         untick("02")(v);
                                     },
                                     true},
                    ActiveChangeCase{
                        "TakenOutOfUseFirst",
                        [](ProductVariants& v) { v.entries()[size_t(v.IndexOf(QStringLiteral("01")))].bold = false; },
                        true},
                    ActiveChangeCase{"DeactivatedAndActivatedAgain",
                                     [](ProductVariants& v) {
                                         untick("03")(v);
                                         VariantEntry& e = v.entries()[size_t(v.IndexOf(QStringLiteral("03")))];
                                         e.checked = true;
                                         e.bold = true;
                                         v.LastVarNumberAddOrDel();
                                     },
                                     false},
                    ActiveChangeCase{"SpareActivated",
                                     [](ProductVariants& v) {
                                         VariantEntry& e = v.entries()[size_t(v.IndexOf(QStringLiteral("04")))];
                                         e.checked = true;
                                         e.bold = true;
                                         v.LastVarNumberAddOrDel();
                                     },
                                     true}),
    [](const testing::TestParamInfo<ActiveChangeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- MTBF

TEST(FormatMTBF, GroupsDigitsInThrees)
{
    const std::pair<double, const char*> cases[] = {
        {7, "14 285 714"},           {0, ""},    {-1, "?"},      {999, "100 100"},
        {1000, "100 000"},           {1e8, "1"}, {1e5, "1 000"}, {0.001, "100 000 000 000"},
        {1e-9, "100000000000000000"}};
    for (const auto& [sum, text] : cases)
        EXPECT_EQ(FormatMTBF(sum), QString::fromUtf8(text)) << sum;
}

TEST(ReadFailureRate, TakesEitherDecimalSeparator)
{
    struct Case {
        const char* text;
        bool ok;
        double rate;
        bool approximate;
    };
    const Case cases[] = {{"50", true, 50, false},   {"~50", true, 50, true},   {"2,5", true, 2.5, false},
                          {"2.5", true, 2.5, false}, {"~0,5", true, 0.5, true}, {"-", true, 0, false},
                          {"—", true, 0, false},     {"0", false, 0, false},    {"-3", false, -3, false},
                          {"abc", false, 0, false},  {"", false, 0, false}};
    for (const Case& c : cases) {
        double rate = -7;
        bool approx = false;
        EXPECT_EQ(ReadFailureRate(QString::fromUtf8(c.text), rate, approx), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(rate, c.rate) << c.text;
            EXPECT_EQ(approx, c.approximate) << c.text;
        }
    }
}

class Mtbf : public testing::Test {
protected:
    void Add(const char* refDes, const char* title, const char* note)
    {
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(QString::fromUtf8(refDes));
        c->set_aTitle(QString::fromUtf8(title));
        c->set_aNote(QString::fromUtf8(note));
        comps.push_back(std::move(c));
    }
    void Rate(const char* name, const char* rate)
    {
        QStringList row(34);
        row[0] = QString::fromUtf8(name);
        row[33] = QString::fromUtf8(rate);
        props << row;
    }
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    QList<QStringList> props;
};

TEST_F(Mtbf, SumsTheRatesOfTheActiveVariant)
{
    // A component in a variant has its texts in that variant's segments.
    Add("R1", "<01>Резистор А</01>", "<01></01>");
    Add("R2", "<01>Резистор Б</01>", "<01></01>");
    Add("R3", "Резистор Б", "Не устанавливается");          // in no document
    Add("R4", "Резистор В", "<02>Не устанавливается</02>"); // not in 01
    Rate("РЕЗИСТОРА", "50");
    Rate("РЕЗИСТОРБ", ""); // no rate text: the next row of the name answers
    Rate("РЕЗИСТОРБ", "~50");
    const auto sums = SumFailureRates(comps, {QStringLiteral("01")}, props);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_DOUBLE_EQ(sums[0].sum, 100);
    EXPECT_TRUE(sums[0].approximate);
    EXPECT_EQ(MtbfPanelText(sums), QStringLiteral("Средняя наработка на отказ Tо = 1 000 000~ ч"));
}

TEST_F(Mtbf, OneMissingRateMakesTheVariantUndetermined)
{
    Add("R1", "<01>Резистор А</01><02>Резистор А</02>", "<01></01><02></02>");
    Add("R2", "<01>Резистор Х</01>", "<01></01>"); // no rate: 01 undetermined
    Add("R3", "<01>Резистор Д</01><02>Резистор Д</02>", "<01></01><02></02>");
    Rate("РЕЗИСТОРА", "—");
    Rate("РЕЗИСТОРД", "20");
    const auto sums = SumFailureRates(comps, {QStringLiteral("01"), QStringLiteral("02")}, props);
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(MtbfColumnText(sums[0]), QStringLiteral("?"));
    EXPECT_EQ(MtbfColumnText(sums[1]), QStringLiteral("5 000 000"));
    EXPECT_EQ(MtbfPanelText(sums), QStringLiteral("Средняя наработка на отказ  см. таблицу"));
    EXPECT_EQ(MtbfPanelText({sums[0]}), QStringLiteral("Средняя наработка на отказ Tо = ?"));
}

// An undetermined result in "Tо, ч" keeps the "~" of the approximate rates counted before
// the rate that was missing; the status panel of one variant shows "?" alone.
TEST_F(Mtbf, AnUndeterminedResultOfApproximateRatesShowsQuestionTilde)
{
    // In order: an approximate rate, then a missing one, then another approximate one.
    Add("R1", "<01>Резистор А</01><02>Резистор Б</02><03>Резистор А</03><04>Резистор А</04>",
        "<01></01><02></02><03></03><04></04>");
    Add("R2", "<01>Резистор Х</01><02>Резистор Х</02><04>Резистор А</04>", "<01></01><02></02><04></04>");
    Add("R3", "<01>Резистор А</01><02>Резистор А</02><03>Резистор А</03>", "<01></01><02></02><03></03>");
    Rate("РЕЗИСТОРА", "~50");
    Rate("РЕЗИСТОРБ", "50");
    const struct {
        const char* number;
        const char* column;
    } cases[] = {
        {"01", "?~"},         // ~50, then no rate for Х
        {"02", "?"},          // 50, then no rate; the ~50 after it is not counted
        {"03", "1 000 000~"}, // ~50 + ~50
        {"04", "1 000 000~"}, // ~50 + ~50
    };
    QStringList active;
    for (const auto& c : cases)
        active << QString::fromLatin1(c.number);
    const auto sums = SumFailureRates(comps, active, props);
    ASSERT_EQ(sums.size(), std::size(cases));
    for (size_t i = 0; i < sums.size(); ++i)
        EXPECT_EQ(MtbfColumnText(sums[i]), QString::fromUtf8(cases[i].column)) << cases[i].number;
    EXPECT_EQ(MtbfPanelText({sums[0]}), QStringLiteral("Средняя наработка на отказ Tо = ?"));
}

// The window keeps the names between calculations: an edited text is read again.
TEST_F(Mtbf, TheKeptNamesFollowEditedTexts)
{
    Add("R1", "<01>Резистор А</01>", "<01></01>");
    Rate("РЕЗИСТОРА", "50");
    Rate("РЕЗИСТОРБ", "25");
    MtbfNameCache cache;
    EXPECT_DOUBLE_EQ(SumFailureRates(comps, {QStringLiteral("01")}, props, &cache)[0].sum, 50);
    comps[0]->TitleNewVarNum(QStringLiteral("Резистор Б"), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(SumFailureRates(comps, {QStringLiteral("01")}, props, &cache)[0].sum, 25);
    comps[0]->set_aNote(QStringLiteral("Не устанавливается"));
    EXPECT_DOUBLE_EQ(SumFailureRates(comps, {}, props, &cache)[0].sum, 0);
}

TEST_F(Mtbf, WithoutVariantsOnlyComponentsWithoutSegmentsCount)
{
    Add("R1", "Резистор А", "");
    Add("R2", "Резистор Х", "<01></01>"); // no rate, but not counted
    Rate("РЕЗИСТОРА", "-");
    const auto sums = SumFailureRates(comps, {}, props);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_DOUBLE_EQ(sums[0].sum, 0);
    // Every rate is zero: no number to show.
    EXPECT_EQ(MtbfPanelText(sums), QStringLiteral("Средняя наработка на отказ Tо =  ч"));
    Rate("РЕЗИСТОРА", "5"); // a later row of the same name does not answer
    EXPECT_DOUBLE_EQ(SumFailureRates(comps, {}, props)[0].sum, 0);
    props.clear();
    Rate("РЕЗИСТОРА", "0");
    EXPECT_EQ(MtbfPanelText(SumFailureRates(comps, {}, props)), QStringLiteral("Средняя наработка на отказ Tо = ?"));
}

// ---------------------------------------------------------------- membership

TEST(VariantMembership, PutsAComponentIntoAVariantAndTakesItOut)
{
    clsAttrComp c;
    c.set_aTitle(QStringLiteral("Диод"));
    c.set_aValue(QStringLiteral("<02>КД522</02>"));
    c.set_aNote(QStringLiteral("не устанавливается"));
    AttribsAddDelVarNum(c, QStringLiteral("03"), true);
    EXPECT_EQ(c.aNote(), QStringLiteral("<03></03>"));
    EXPECT_EQ(c.aTitle(), QStringLiteral("Диод<03>Диод</03>")); // seeded with its own text
    EXPECT_EQ(c.StrVarNums(), QStringLiteral("03"));
    EXPECT_TRUE(c.ComponentChecked(QStringLiteral("03")));

    // A segment already there keeps its text.
    clsAttrComp s;
    s.set_aTitle(QStringLiteral("Диод<03>Стабилитрон</03>"));
    AttribsAddDelVarNum(s, QStringLiteral("03"), true);
    EXPECT_EQ(s.aTitle(), QStringLiteral("Диод<03>Стабилитрон</03>"));
    EXPECT_EQ(s.aNote(), QStringLiteral("<03></03>"));

    AttribsAddDelVarNum(c, QStringLiteral("03"), false);
    EXPECT_EQ(c.aNote(), QString());
    EXPECT_EQ(c.aTitle(), QStringLiteral("Диод"));
    EXPECT_EQ(c.aValue(), QStringLiteral("<02>КД522</02>")); // other variants untouched
    EXPECT_FALSE(c.ComponentChecked(QStringLiteral("03")));
}

// Joining copies each text into a segment of the variant behind it. A component whose texts
// hold a "<" the tags' rule reads as text inside their own segments joins; one whose plain
// note "t<85°C" would stand in front of the copy's tags, hiding them from the rule so that the
// component would not be in the variant after all, is refused with words naming the "<" and
// quoting the copy.
TEST(VariantMembership, AJoinWhoseCopyTheDesignWouldGiveBackOtherwiseIsRefused)
{
    clsAttrComp kept;
    kept.set_aTitle(QStringLiteral("Конденсатор"));
    kept.set_aNote(QStringLiteral("<00>t<85°C</00>"));
    EXPECT_EQ(VariantJoinRefusal(kept, QStringLiteral("01")), QString());

    clsAttrComp plain;
    plain.set_aNote(QStringLiteral("t<85°C"));
    const QString words = VariantJoinRefusal(plain, QStringLiteral("01"));
    EXPECT_TRUE(words.startsWith(QStringLiteral(" не включается в исполнение 01.\r\nНельзя сохранить примечание "
                                                "«t<85°C»: проект читает знак «<» в таком тексте как начало метки "
                                                "исполнения")))
        << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("«t<85°C<01>t<85°C</01>»"))) << words.toStdString();
}

TEST(VariantMembership, AVariantIsUsedWhenSomeNoteNamesIt)
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    comps.push_back(std::make_unique<clsAttrComp>());
    comps.back()->set_aNote(QStringLiteral("<01>x</01>"));
    comps.push_back(std::make_unique<clsAttrComp>());
    comps.back()->set_aTitle(QStringLiteral("<02>Резистор</02>")); // not the note: not in use
    EXPECT_TRUE(VarNumberIsUsed(comps, QStringLiteral("01")));
    EXPECT_FALSE(VarNumberIsUsed(comps, QStringLiteral("02")));
    EXPECT_FALSE(VarNumberIsUsed(comps, QString()));
}

} // namespace
