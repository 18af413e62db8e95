#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "TestText.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

CardTexts cardTexts(std::initializer_list<std::pair<int, const char*>> values)
{
    CardTexts t;
    for (const auto& [n, text] : values)
        t[static_cast<size_t>(n - 1)] = U(text);
    return t;
}

bool anyFlag(const CardFlags& f)
{
    for (bool b : f)
        if (b)
            return true;
    return false;
}

// ---------------------------------------------------------------- card values

TEST(CardValues, UntaggedAndTaggedTextsLandInTheirRows)
{
    clsAttrComp c;
    ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{1, "15"}, {2, "<00>15</00><02>7</02>"}})));
    EXPECT_EQ(c.CardRowCount(), 4);
    EXPECT_EQ(c.GetSchPropsByIndexVN(0)[0], U("15"));
    EXPECT_EQ(c.GetSchPropsByIndexVN(1)[1], U("15"));
    EXPECT_EQ(c.GetSchPropsByIndexVN(2)[1], QString());
    EXPECT_EQ(c.GetSchPropsByIndexVN(3)[1], U("7"));

    CardFlags changed{};
    const CardTexts rebuilt = c.GetArrayAttrInSch(&changed);
    EXPECT_EQ(rebuilt[0], U("15"));
    EXPECT_EQ(rebuilt[1], U("<00>15</00><02>7</02>"));
    EXPECT_FALSE(anyFlag(changed));
    EXPECT_FALSE(c.AttribsIsChanged());
}

TEST(CardValues, CommonTextOfATaggedCardTextIsNotKept)
{
    clsAttrComp c;
    ASSERT_TRUE(c.SetArrayAttrPins(cardTexts({{5, "x<01>y</01>"}})));
    EXPECT_EQ(c.GetPinPropsByIndexVN(2)[4], U("y"));
    CardFlags changed{};
    EXPECT_EQ(c.GetArrayAttrPins(&changed)[4], U("<01>y</01>"));
    EXPECT_TRUE(changed[4]);
    EXPECT_TRUE(c.AttribsIsChanged());
}

TEST(CardValues, RowsGrowOnDemandAndMissingRowsReadEmpty)
{
    clsAttrComp c;
    ASSERT_TRUE(c.ReDimPreserveCardProps(1));
    CardFlags flags;
    flags.fill(true);
    const CardTexts row5 = c.GetSchPropsByIndexVN(5, &flags);
    for (const QString& v : row5)
        EXPECT_TRUE(v.isEmpty());
    EXPECT_FALSE(anyFlag(flags));
    EXPECT_EQ(c.GetStrPropsByIndexVN(5), QString());

    CardTexts values;
    values[0] = U("1 0");
    ASSERT_TRUE(c.SetSchPropsByIndexVN(values, 5));
    EXPECT_EQ(c.CardRowCount(), 6);
    CardFlags changed{};
    EXPECT_EQ(c.GetSchPropsByIndexVN(5, &changed)[0], U("1 0"));
    EXPECT_TRUE(changed[0]);
    EXPECT_FALSE(changed[1]);
    EXPECT_EQ(c.GetArrayAttrInSch()[0], U("<04>1 0</04>"));

    EXPECT_FALSE(c.ReDimPreserveCardProps(-1));
    EXPECT_FALSE(c.SetPinPropsByIndexVN(values, kMaxCardRow + 1));
    EXPECT_EQ(c.CardRowCount(), 6);
}

TEST(CardValues, RowStringJoinsBothFamiliesWithoutBlanks)
{
    clsAttrComp a;
    ASSERT_TRUE(a.SetArrayAttrInSch(cardTexts({{1, "<00>1 0</00>"}, {31, "<00>z</00>"}})));
    ASSERT_TRUE(a.SetArrayAttrPins(cardTexts({{1, "<00>5</00>"}})));
    EXPECT_EQ(a.GetStrPropsByIndexVN(1), U("105z"));

    clsAttrComp b; // the same values stored another way
    CardTexts sch, pins;
    sch[0] = U("10");
    sch[30] = U("z");
    pins[0] = U(" 5 ");
    ASSERT_TRUE(b.SetSchPropsByIndexVN(sch, 1));
    ASSERT_TRUE(b.SetPinPropsByIndexVN(pins, 1));
    EXPECT_EQ(a.GetStrPropsByIndexVN(1), b.GetStrPropsByIndexVN(1));
}

TEST(CardValues, BadVariantTagsFailAndChangeNothing)
{
    struct Case {
        const char* text;
        int number;
    };
    const Case cases[] = {{"<0a>x</0a><00>y</00>", kErrTypeMismatch},
                          {"<99999999>x</99999999>", kErrInvalidCall}, // would grow the rows to its size
                          {"<100>x</100>", kErrInvalidCall}};
    for (const Case& k : cases) {
        clsAttrComp c;
        ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{1, "7"}})));
        ModelError error;
        EXPECT_FALSE(c.SetArrayAttrInSch(cardTexts({{1, "<01>3</01>"}, {2, k.text}}), &error)) << k.text;
        EXPECT_EQ(error.number, k.number) << k.text;
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_EQ(c.CardRowCount(), 1) << k.text;
        EXPECT_EQ(c.GetArrayAttrInSch()[0], U("7")) << k.text;
    }
    clsAttrComp top;
    ASSERT_TRUE(top.SetArrayAttrInSch(cardTexts({{1, "<99>x</99>"}})));
    EXPECT_EQ(top.CardRowCount(), kMaxCardRow + 1);
    EXPECT_EQ(top.GetArrayAttrInSch()[0], U("<99>x</99>"));
}

// A record keeps room for card values only once one is filled; whichever way the values come,
// they read, compare with the loaded texts and copy as if every row held all 31.
TEST(CardValues, RecordsWithFewOrNoValuesReadAndCopyWhole)
{
    struct Case {
        const char* name;
        CardTexts inSch, pins;         // taken as loaded
        int editRow;                   // then row editRow's InSch value 3 becomes "e" (-1: none)
        int rows;                      // card rows afterwards
        CardTexts wantInSch, wantPins; // the texts rebuilt from the rows
        bool changed;
    };
    const Case cases[] = {
        {"nothing loaded", {}, {}, -1, 1, {}, {}, false},
        {"nothing loaded, then edited", {}, {}, 2, 3, cardTexts({{3, "<01>e</01>"}}), {}, true},
        {"pins only", {}, cardTexts({{31, "p"}}), -1, 1, {}, cardTexts({{31, "p"}}), false},
        {"tagged, a value of a variant left empty",
         cardTexts({{1, "<00></00><01>b</01>"}, {31, "z"}}),
         {},
         -1,
         3,
         cardTexts({{1, "<01>b</01>"}, {31, "z"}}),
         {},
         true},
        {"untagged, then edited in its row",
         cardTexts({{3, "c"}, {4, "d"}}),
         {},
         0,
         1,
         cardTexts({{3, "e"}, {4, "d"}}),
         {},
         true},
    };
    for (const Case& k : cases) {
        clsAttrComp c;
        ASSERT_TRUE(c.SetArrayAttrInSch(k.inSch)) << k.name;
        ASSERT_TRUE(c.SetArrayAttrPins(k.pins)) << k.name;
        if (k.editRow >= 0) {
            CardTexts row = c.GetSchPropsByIndexVN(k.editRow);
            row[2] = U("e");
            ASSERT_TRUE(c.SetSchPropsByIndexVN(row, k.editRow)) << k.name;
        }
        const clsAttrComp copy = c;
        const clsAttrComp* records[] = {&c, &copy};
        for (const clsAttrComp* r : records) {
            EXPECT_EQ(r->CardRowCount(), k.rows) << k.name;
            CardFlags inSchChanged{}, pinsChanged{};
            EXPECT_EQ(r->GetArrayAttrInSch(&inSchChanged), k.wantInSch) << k.name;
            EXPECT_EQ(r->GetArrayAttrPins(&pinsChanged), k.wantPins) << k.name;
            EXPECT_EQ(anyFlag(inSchChanged) || anyFlag(pinsChanged), k.changed) << k.name;
            EXPECT_EQ(r->AttribsIsChanged(), k.changed) << k.name;
        }
        // The copy is a record of its own.
        clsAttrComp other = c;
        CardTexts row = other.GetPinPropsByIndexVN(0);
        row[0] = U("x");
        ASSERT_TRUE(other.SetPinPropsByIndexVN(row, 0));
        EXPECT_EQ(c.GetPinPropsByIndexVN(0)[0], QString()) << k.name;
    }
}

// ---------------------------------------------------------------- attributes

TEST(ComponentRecord, IncludeComparesNoTitleExactly)
{
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"No Title", false}, {"no title", true}, {"<00>No Title</00>", true}, {"R", true}};
    for (const auto& [title, included] : cases) {
        clsAttrComp c;
        c.set_aTitle(U(title));
        EXPECT_EQ(c.Include(), included) << title;
    }
}

TEST(ComponentRecord, SettingATaggedAttributeWritesEveryVariant)
{
    clsAttrComp c;
    c.set_aTitle(U("<00>A</00><01>B</01>")); // a new record stores the first text as read
    EXPECT_EQ(c.aTitle(), U("<00>A</00><01>B</01>"));
    c.set_aTitle(U("Резистор"));
    EXPECT_EQ(c.aTitle(), U("Резистор<00>Резистор</00><01>Резистор</01>"));
}

TEST(ComponentRecord, AsLoadedCopiesAndChangeFlags)
{
    clsAttrComp c;
    c.set_aValue(U(" 10 кОм "));
    c.set_aValueFile(U(" 10 кОм "));
    c.set_aTitleFile(U("T"));
    c.set_aTitle(U("T"));
    c.set_aType1File(U("С2-33Н"));
    c.set_aType1(U("С2-33Н"));
    EXPECT_EQ(c.aValue(), U("10 кОм"));
    EXPECT_EQ(c.aValueFile(), U("10 кОм"));
    EXPECT_EQ(c.LoadValue, U(" 10 кОм "));
    EXPECT_EQ(c.LoadTitle, U("T"));
    EXPECT_FALSE(c.AttribsIsChanged());

    c.set_aValue(U("10 кОм")); // blanks count for the change flag
    EXPECT_TRUE(c.ValueIsChanged());
    c.set_aValueFile(U("10 кОм"));
    EXPECT_FALSE(c.ValueIsChanged());
    c.set_aProdVars(U("<00>1</00>"));
    EXPECT_TRUE(c.ProdVarsIsChanged());
    EXPECT_TRUE(c.AttribsIsChanged());
    c.set_aProdVarsFile(U("<00>1</00>"));
    EXPECT_FALSE(c.AttribsIsChanged());
}

TEST(ComponentRecord, WritingAVariantStoresAndReturnsTheWholeText)
{
    clsAttrComp c;
    c.set_aNote(U("Резистор"));
    EXPECT_EQ(c.NoteNewVarNum(U("x"), U("01")), U("Резистор<01>Резистор</01>"));
    EXPECT_EQ(c.aNote(), U("Резистор<01>Резистор</01>"));
    EXPECT_EQ(c.NoteNewVarNum(U("R2"), U("01")), U("Резистор<01>R2</01>"));
    EXPECT_EQ(c.NoteVarNum(U("01")), U("R2"));
    EXPECT_EQ(c.NoteNewVarNum(QString(), U("01"), false), U("Резистор"));
    EXPECT_EQ(c.ValueNewVarNum(U("5"), QString()), U("5"));
    EXPECT_EQ(c.aValue(), U("5"));
}

TEST(ComponentRecord, EditBoxTextsAndMarkers)
{
    clsAttrComp c;
    c.set_aTitle(U("<00> A </00><01> A </01>"));
    c.set_aSType(U("<00> s </00>"));
    c.set_aAddit(U(" a "));
    c.set_aDocum(U("<00>D1</00><01>D2</01>"));
    c.set_aNote(U("<05>x</05><00>y</00>"));
    EXPECT_EQ(c.TitleForTextBox({}), U("A"));
    EXPECT_EQ(c.STypeForTextBox({}), U(" s "));
    EXPECT_EQ(c.AdditForTextBox({}), U(" a"));
    EXPECT_EQ(c.DocumForTextBox({}), U("<>"));
    EXPECT_EQ(c.DocumForTextBox(U("01")), U("D2"));
    EXPECT_EQ(c.NoteForListView({}), U("<ПРИМЕЧАНИЕ>"));
    EXPECT_EQ(c.NoteForListView(U("05")), U("x"));
    EXPECT_EQ(c.arrVarNums(), (QStringList{"00", "05"}));
    EXPECT_EQ(c.StrVarNums(), U("00, 05"));
}

// For a variant the component belongs to (its note holds a segment of it) a box reads what
// the documents print; for any other variant only the variant's own segment; with none the
// text the variants share or "<>".
TEST(ComponentRecord, EditBoxesOfAVariantReadAsTheDocuments)
{
    clsAttrComp c;
    c.set_aTitle(U("Конденсатор<03>Конденсатор</03>"));
    c.set_aValue(U(" 100 мкФ <01>220 мкФ</01>"));
    c.set_aAddit(U("<01>x</01>"));
    c.set_aNote(U("<00></00><01>н1</01><03></03>"));
    struct Case {
        const char* vn;
        const char* title;
        const char* value;
        const char* addit;
        const char* note;
    };
    const Case cases[] = {
        {"00", "Конденсатор", "100 мкФ", "", ""},  {"01", "Конденсатор", "220 мкФ", "x", "н1"},
        {"03", "Конденсатор", "100 мкФ", "", ""},  {"02", "", "", "", ""}, // not in 02
        {"", "Конденсатор", "220 мкФ", "x", "<>"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.vn);
        const QString vn = U(k.vn);
        EXPECT_EQ(c.InVariant(vn), !vn.isEmpty() && vn != U("02"));
        EXPECT_EQ(c.TitleForTextBox(vn), U(k.title));
        EXPECT_EQ(c.ValueForTextBox(vn), U(k.value));
        EXPECT_EQ(c.AdditForTextBox(vn), U(k.addit));
        EXPECT_EQ(c.NoteForTextBox(vn), U(k.note));
        if (c.InVariant(vn)) {
            const VariantTexts printed = c.TextsForVariant(vn);
            EXPECT_EQ(c.TitleForTextBox(vn), printed.title);
            EXPECT_EQ(c.ValueForTextBox(vn), printed.value.trimmed()); // the box trims, as always
        }
    }
}

TEST(ComponentRecord, MembershipOfAVariant)
{
    clsAttrComp c;
    c.set_aNote(U("<01>x</01>"));
    EXPECT_TRUE(c.ComponentChecked(U("01")));
    EXPECT_FALSE(c.ComponentChecked(U("02")));
    EXPECT_FALSE(c.ComponentChecked({}));
    c.set_aType1(U("@"));
    EXPECT_TRUE(c.ComponentChecked({})); // an empty number tests for the text "@"
    clsAttrComp none;
    EXPECT_EQ(none.arrVarNums(), QStringList{QString()});
    EXPECT_EQ(none.StrVarNums(), QString());
}

TEST(ComponentRecord, NamesPerVariant)
{
    clsAttrComp c;
    c.set_aRefDes(U("R1"));
    // components of variants carry a segment per variant in every tagged attribute
    c.set_aTitle(U("<00>Резистор</00><01>Резистор</01>"));
    c.set_aType1(U("С2-33Н"));
    c.set_aValue(U("<00>10к 5%</00><01>4к7</01>"));
    const BlankSettings on{true, true, true};
    EXPECT_EQ(c.NaimForListView(U("00"), on), U("Резистор С2-33Н 10 кОм ± 5 %"));
    EXPECT_EQ(c.NaimForListView(U("01"), on), U("Резистор С2-33Н 4,7 кОм"));
    EXPECT_EQ(c.PartNumber(on), U("Резистор С2-33Н <НОМИНАЛ>"));
    EXPECT_EQ(c.NaimForListView(U("02"), on), U("С2-33Н")); // no segment of "02": only the type
    EXPECT_EQ(c.NaimForSortByVarNumb(U("00")), U("РЕЗИСТОРС2-33Н10КОМ±5%"));
    // the name key does not depend on the blank settings
    QString listed = c.NaimForListView(U("00"), on);
    listed.remove(u' ');
    EXPECT_EQ(c.NaimForSortByVarNumb(U("00")), listed.toUpper());
    EXPECT_EQ(c.ValueTolerSort(U("10 кОм ±5%")), U("3_000010000000005000"));
}

// An attribute without variant segments is common to every variant: names, keys and texts
// of a variant read it whole, while the variant's own segment stays empty for the editors.
TEST(ComponentRecord, PlainAttributesReadWholeInEveryVariant)
{
    clsAttrComp c;
    c.set_aRefDes(U("R1"));
    c.set_aTitle(U("Резистор"));
    c.set_aType1(U("С2-33Н"));
    c.set_aValue(U("<01>10к</01><02>4к7</02>"));
    c.set_aNote(U("<01></01><02>Подбор</02>"));
    const BlankSettings off{false, false, false};
    EXPECT_EQ(c.NaimForListView(U("01"), off), U("Резистор С2-33Н 10 кОм"));
    EXPECT_EQ(c.NaimForVariant(U("02"), off), U("Резистор С2-33Н 4,7 кОм"));
    EXPECT_EQ(c.NaimForSortByVarNumb(U("02")), U("РЕЗИСТОРС2-33Н4,7КОМ"));
    EXPECT_EQ(c.NaimForVariant(U("03"), off), U("Резистор С2-33Н"));
    const VariantTexts t = c.TextsForVariant(U("02"));
    EXPECT_EQ(t.title, U("Резистор"));
    EXPECT_EQ(t.value, U("4к7"));
    EXPECT_EQ(t.note, U("Подбор"));
    EXPECT_EQ(c.TitleVarNum(U("02")), QString());

    // A segment added for another variant leaves the plain part to the variants without one.
    EXPECT_EQ(c.TitleNewVarNum(QString(), U("03")), U("Резистор<03>Резистор</03>"));
    EXPECT_EQ(c.TitleNewVarNum(U("Резистор подстроечный"), U("03")), U("Резистор<03>Резистор подстроечный</03>"));
    EXPECT_EQ(c.NaimForVariant(U("02"), off), U("Резистор С2-33Н 4,7 кОм"));
    EXPECT_EQ(c.TextsForVariant(U("01")).title, U("Резистор"));
    EXPECT_EQ(c.NaimForVariant(U("03"), off), U("Резистор подстроечный С2-33Н"));
}

TEST(ModelContext, StartsWithOneEmptyComponentSlot)
{
    ModelContext ctx;
    ASSERT_EQ(ctx.garrComps.size(), 1u);
    EXPECT_EQ(ctx.garrComps[0], nullptr);
    EXPECT_TRUE(ctx.goAttDoc.aNaim().isEmpty());
}

} // namespace
