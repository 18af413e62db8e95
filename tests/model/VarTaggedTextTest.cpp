#include "model/VarTaggedText.h"
#include "platform/text/Like.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

struct ReadCase {
    const char* text;
    const char* vn;
    const char* expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << "'" << c.text << "' for '" << c.vn << "'"; }

class TextByVarNumTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextByVarNumTable, ReadsTheVariant)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(TextByVarNum(U(c.text), U(c.vn)), U(c.expected)) << c.text << " / " << c.vn;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextByVarNumTable,
    ::testing::Values(ReadCase{"<00>A</00><01>B</01>", "01", "B"}, ReadCase{"<00>A</00><01>B</01>", "02", ""},
                      ReadCase{"<00>A</00><01>B</01>", "", "A"}, ReadCase{"Резистор", "00", ""},
                      ReadCase{"Резистор", "", "Резистор"},
                      ReadCase{"Общий<00>A</00>", "", "A"},        // the common text is not read
                      ReadCase{"<00>a\r\nb</00>", "00", "a\r\nb"}, // bodies may hold line breaks
                      ReadCase{"<00>x<00>y</00>", "00", "xy"},     // every tag of the number is removed
                      ReadCase{"", "", ""}, ReadCase{"", "00", ""},
                      // A plain text holding "<" reads whole: it holds no segment.
                      ReadCase{"a<b", "", "a<b"}, ReadCase{"Конденсатор <50 В", "", "Конденсатор <50 В"}));

// The readers' rule: a variant with a segment reads its body, any other variant the common
// text (the whole of a plain text), so what a variant reads does not change when another
// variant is added to the text or taken out of it.
TEST(TextForVariant, AVariantWithoutASegmentReadsTheCommonText)
{
    const ReadCase cases[] = {
        {"Резистор", "00", "Резистор"},
        {"Резистор", "", "Резистор"},
        {"Конденсатор <50 В", "01", "Конденсатор <50 В"},
        // a variant added to a plain text leaves the others reading it
        {"Конденсатор<03>Конденсатор</03>", "00", "Конденсатор"},
        {"Конденсатор<03>Конденсатор</03>", "03", "Конденсатор"},
        {"Конденсатор<03>Конденсатор</03>", "", "Конденсатор"},
        {"Конденсатор<03>К50-35</03>", "01", "Конденсатор"},
        {"Конденсатор<03>К50-35</03>", "03", "К50-35"},
        {"Конденсатор<03>К50-35</03>", "", "К50-35"}, // no variant: the first segment, as TextByVarNum
        // segments only: nothing for a variant that has none
        {"<00>A</00><01>B</01>", "01", "B"},
        {"<00>A</00><01>B</01>", "02", ""},
        {"<00>a</00><00>b</00>", "01", ""},
        {"Общий<00>A</00>", "01", "Общий"},
        {"Общий<00>A</00>", "00", "A"},
        {"Общий<00>A</00>", "", "A"},
        {"<00>A</00>Общий", "01", "Общий"},
        // a common text around the segments reads as one text
        {"a<00>x</00>b<01>y</01>c", "02", "abc"},
        // tags whose names differ, and a stray "<" of the text, are common text
        {"<01>x</02>Y<03>z</03>", "00", "<01>x</02>Y"},
        {"<0,1 Ом<03><0,1 Ом</03>", "00", "<0,1 Ом"},
        {"<0,1 Ом<03><0,1 Ом</03>", "03", "<0,1 Ом"},
        {"<00>x<00>y</00>", "00", "xy"},
        {"<00>x<00>y</00>", "01", ""},
        {"", "00", ""}};
    for (const ReadCase& c : cases) {
        EXPECT_EQ(TextForVariant(U(c.text), U(c.vn)), U(c.expected)) << c.text << " / " << c.vn;
        QString scratch;
        const QString text = U(c.text);
        EXPECT_EQ(TextViewForVariant(text, U(c.vn), scratch).toString(), U(c.expected)) << c.text << " / " << c.vn;
    }
}

// Putting a component into a variant and taking it out again, by the writers, never changes
// what the other variants read.
TEST(TextForVariant, AddingAndRemovingAVariantLeavesTheOthersReadingAsBefore)
{
    const char* texts[] = {"Конденсатор", "<00>A</00><01>B</01>", "Общий<01>B</01>", "<00>A</00>Общий"};
    const char* others[] = {"00", "01", "02"};
    for (const char* t : texts) {
        QString text = U(t);
        SetTextByVarNum(text, {}, U("03"), true);
        for (const char* vn : others)
            EXPECT_EQ(TextForVariant(text, U(vn)), TextForVariant(U(t), U(vn))) << t << " + 03 / " << vn;
        SetTextByVarNum(text, {}, U("03"), false);
        EXPECT_EQ(text, U(t));
    }
}

// The common text is what a variant without a segment reads; putting a new one in keeps
// every segment as it stands.
TEST(CommonText, IsReplacedWithoutTouchingTheSegments)
{
    struct Case {
        const char* text;
        const char* common;
        const char* sNew;
        const char* expected;
    };
    const Case cases[] = {
        {"0,012", "0,012", "0,05", "0,05"},
        {"", "", "7", "7"},
        {"0,012<00>0,05</00>", "0,012", "1", "1<00>0,05</00>"},
        {"<00>A</00><01>B</01>", "", "C", "C<00>A</00><01>B</01>"},
        {"<00>A</00>Общий", "Общий", "", "<00>A</00>"},
        {"a<00>x</00>b<01>y</01>c", "abc", "Z", "Z<00>x</00><01>y</01>"},
        {"<0,1 Ом<03><0,1 Ом</03>", "<0,1 Ом", "1 Ом", "1 Ом<03><0,1 Ом</03>"},
        {"Конденсатор <50 В", "Конденсатор <50 В", "x", "x"}, // no segment: a plain text
    };
    for (const Case& c : cases) {
        const QString text = U(c.text);
        EXPECT_EQ(CommonText(text), U(c.common)) << c.text;
        const QString written = WithCommonText(text, U(c.sNew));
        EXPECT_EQ(written, U(c.expected)) << c.text;
        EXPECT_EQ(CommonText(written), U(c.sNew)) << c.text;
        for (const QString& nn : VarNumsOfText(text)) {
            if (!nn.isEmpty()) {
                EXPECT_EQ(VarNumSegment(written, nn), VarNumSegment(text, nn)) << c.text << " / " << nn.toStdString();
            }
        }
    }
}

struct WriteCase {
    const char* text;
    const char* sNew;
    const char* nn;
    bool add;
    const char* expected;
};
void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << "'" << c.text << "' '" << c.nn << (c.add ? "' add" : "' remove");
}

class SetTextByVarNumTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SetTextByVarNumTable, WritesAndReturnsTheWholeText)
{
    const WriteCase& c = GetParam();
    QString text = U(c.text);
    const QString result = SetTextByVarNum(text, U(c.sNew), U(c.nn), c.add);
    EXPECT_EQ(result, U(c.expected));
    EXPECT_EQ(text, result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetTextByVarNumTable,
    ::testing::Values(
        // adding a variant seeds it with the text read for no variant, not the new text
        WriteCase{"Резистор", "R2", "01", true, "Резистор<01>Резистор</01>"},
        WriteCase{"Резистор<01>Резистор</01>", "R2", "01", true, "Резистор<01>R2</01>"},
        WriteCase{"Резистор<01>R2</01>", "", "01", false, "Резистор"},
        WriteCase{"Резистор", "", "03", false, "Резистор"}, WriteCase{"a<b", "x", "02", true, "a<b<02>a<b</02>"},
        // no variant: every segment and the common text get the new text
        WriteCase{"plain", "new", "", false, "new"},
        WriteCase{"<00>A</00><01>B</01>", "Резистор", "", false, "Резистор<00>Резистор</00><01>Резистор</01>"},
        WriteCase{"Общий<00>A</00>", "N", "", false, "N<00>N</00>"},
        WriteCase{"<00>A</00>Общий", "N", "", false, "<00>N</00>N"},
        // the common text is replaced where it stands outside the segments, never in a tag
        WriteCase{"<00>5</00>0", "1", "", false, "<00>1</00>1"},
        // a common text split around the segments goes to the front as one text
        WriteCase{"a<00>x</00>b", "N", "", false, "N<00>N</00>"}));

TEST(TextOrMarkerByVarNum, SharedTextOrMarker)
{
    const QString same = U("<00>A</00><01>A</01>");
    const QString differ = U("<00>A</00><01>B</01>");
    EXPECT_EQ(TextOrMarkerByVarNum(same, {}, U("НОМИНАЛ")), U("A"));
    EXPECT_EQ(TextOrMarkerByVarNum(differ, {}, U("НОМИНАЛ")), U("<НОМИНАЛ>"));
    EXPECT_EQ(TextOrMarkerByVarNum(differ, {}, {}), U("<>"));
    EXPECT_EQ(TextOrMarkerByVarNum(differ, U("01"), U("X")), U("B"));
    EXPECT_EQ(TextOrMarkerByVarNum(U("plain"), {}, U("X")), U("plain"));
}

struct NumsCase {
    const char* text;
    QStringList expected;
    const char* joined;
};
void PrintTo(const NumsCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class VarNumsOfTextTable : public ::testing::TestWithParam<NumsCase> {};

TEST_P(VarNumsOfTextTable, ListsSortedNumbers)
{
    const NumsCase& c = GetParam();
    EXPECT_EQ(VarNumsOfText(U(c.text)), c.expected);
    EXPECT_EQ(StrVarNumsOfText(U(c.text)), U(c.joined));
}

INSTANTIATE_TEST_SUITE_P(Cases, VarNumsOfTextTable,
                         ::testing::Values(NumsCase{"<05>x</05><00>y</00>", {"00", "05"}, "00, 05"},
                                           NumsCase{"Резистор", {QString()}, ""},
                                           NumsCase{"<01>x</02>", {QString()}, ""}, // mismatched tags are not listed
                                           NumsCase{"<01>x</02><03>y</03>", {"03"}, "03"}, // ... and the scan goes on
                                           NumsCase{"<00>a</00><00>b</00>", {"00", "00"}, "00, 00"}));

TEST(VarNumPattern, BuildsThePatternAndAgreesWithTheMatcher)
{
    EXPECT_EQ(VarNumPattern(U("05")), U("*<05>*</05>*"));
    EXPECT_EQ(VarNumPattern({}), U("*<>*</>*"));
    const char* texts[] = {"a<05>x</05>b",         "<05>x</5>",   "<5>x</05>", "x</05><05>", "<05></05>",
                           "<01>a</01><05>b</05>", "<0>1>x</22>", "<12>",      "",           "a<b"};
    for (const char* t : texts) {
        EXPECT_EQ(HoldsVarSegment(U(t), U("05")), Like(U(t), VarNumPattern(U("05")))) << t;
        EXPECT_EQ(HoldsVarSegments(U(t)), Like(U(t), U("*<*##*>*</*##*>*"))) << t;
    }
}

} // namespace
