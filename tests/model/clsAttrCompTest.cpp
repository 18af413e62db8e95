#include "model/ModelContext.h"
#include "model/VarTaggedText.h"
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

// Card texts as a design holds them: untagged, partly tagged, fully tagged, and tagged in
// ways the writers do not make themselves.
const char* const kCardTexts[] = {"0,012",
                                  "",
                                  "0,012<00>0,05</00>",
                                  "0,1<02>0,2</02>",
                                  "<00>5</00><01>5</01><02>12</02>",
                                  "<00>15</00><02>7</02>",
                                  "<01>b</01><00>a</00>",
                                  "<00></00><01>b</01>",
                                  "x<01>y</01>",
                                  "<00>A</00>Общий",
                                  "a<00>x</00>b<01>y</01>c"};

QString rowVariant(int row) { return QString::number(row - 1).rightJustified(2, u'0'); }

// What the documents read for card row `row` of a text: the common text for row 0, the
// variant's text by their rule for any other row.
QString documentsRead(const QString& text, int row)
{
    return row == 0 ? CommonText(text) : TextForVariant(text, rowVariant(row));
}

// Every variant row reads what the documents read, in both families, and so does the
// card-data string that groups components on the card pages.
TEST(CardValues, RowsReadAsTheDocumentsRead)
{
    for (const char* t : kCardTexts) {
        clsAttrComp c;
        ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{3, t}})));
        ASSERT_TRUE(c.SetArrayAttrPins(cardTexts({{31, t}})));
        for (int row = 0; row <= 4; ++row) {
            const QString want = documentsRead(U(t), row);
            CardFlags changed{};
            EXPECT_EQ(c.GetSchPropsByIndexVN(row, &changed)[2], want) << t << " row " << row;
            EXPECT_FALSE(anyFlag(changed)) << t << " row " << row;
            EXPECT_EQ(c.GetPinPropsByIndexVN(row)[30], want) << t << " row " << row;
            QString key = want + want;
            key.remove(u' ');
            EXPECT_EQ(c.GetStrPropsByIndexVN(row), key) << t << " row " << row;
        }
    }
    // The values the documents read, spelled out for the common cases.
    clsAttrComp r1;
    ASSERT_TRUE(r1.SetArrayAttrInSch(cardTexts({{3, "0,012"}, {6, "<00>5</00><01>5</01><02>12</02>"}})));
    const CardTexts v00 = r1.GetSchPropsByIndexVN(1);
    const CardTexts v02 = r1.GetSchPropsByIndexVN(3);
    EXPECT_EQ(v00[2], U("0,012"));
    EXPECT_EQ(v00[5], U("5"));
    EXPECT_EQ(v02[2], U("0,012"));
    EXPECT_EQ(v02[5], U("12"));
    EXPECT_EQ(r1.GetSchPropsByIndexVN(0)[5], QString()); // no common text
}

// Storing a variant's row as the card grid does (read the row, change one value, store the
// row): the variant gets its own value; every other variant, the common text and every
// other segment stay byte for byte what they were, through the write-back and a new load.
TEST(CardValues, AnEditForOneVariantLeavesTheOthersAsTheyWere)
{
    for (const char* t : kCardTexts) {
        const QString text = U(t);
        for (int edited = 0; edited <= 3; ++edited) {
            const std::string at = std::string(t) + " row " + std::to_string(edited);
            clsAttrComp c;
            ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{3, t}, {5, "150"}})));
            CardTexts row = c.GetSchPropsByIndexVN(edited);
            row[2] = U("9,9");
            ASSERT_TRUE(c.SetSchPropsByIndexVN(row, edited)) << at;

            CardFlags changed{};
            EXPECT_EQ(c.GetSchPropsByIndexVN(edited, &changed)[2], U("9,9")) << at;
            EXPECT_EQ(changed[2], documentsRead(text, edited) != U("9,9")) << at;
            EXPECT_FALSE(changed[4]) << at;

            CardFlags textChanged{};
            const CardTexts written = c.GetArrayAttrInSch(&textChanged);
            EXPECT_TRUE(textChanged[2]) << at;
            EXPECT_FALSE(textChanged[4]) << at;
            EXPECT_EQ(written[4], U("150")) << at;
            for (const QString& nn : VarNumsOfText(text)) {
                if (!nn.isEmpty() && (edited == 0 || nn != rowVariant(edited))) {
                    EXPECT_EQ(VarNumSegment(written[2], nn), VarNumSegment(text, nn))
                        << at << " / " << nn.toStdString();
                }
            }
            if (edited != 0) {
                EXPECT_EQ(CommonText(written[2]), CommonText(text)) << at;
            }

            // Written back and read anew, the design reads the same and nothing is changed.
            clsAttrComp reloaded;
            ASSERT_TRUE(reloaded.SetArrayAttrInSch(written)) << at;
            for (int r = 0; r <= 4; ++r) {
                const QString before = r == edited                                            ? U("9,9")
                                       : edited == 0 && !HoldsVarSegment(text, rowVariant(r)) ? U("9,9")
                                                                                              : documentsRead(text, r);
                EXPECT_EQ(reloaded.GetSchPropsByIndexVN(r)[2], before) << at << " read " << r;
            }
            EXPECT_EQ(reloaded.GetArrayAttrInSch(), written) << at;
            EXPECT_FALSE(reloaded.AttribsIsChanged()) << at;
        }
    }
}

// The common value of R1 edited for variant 00 and written back: the other variants keep
// the common value, also after the design is read again.
TEST(CardValues, ACommonValueEditedForOneVariantStaysForTheOthers)
{
    clsAttrComp c;
    ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{3, "0,012"}})));
    CardTexts row = c.GetSchPropsByIndexVN(1);
    row[2] = U("0,05");
    ASSERT_TRUE(c.SetSchPropsByIndexVN(row, 1));
    const CardTexts written = c.GetArrayAttrInSch();
    EXPECT_EQ(written[2], U("0,012<00>0,05</00>"));

    clsAttrComp reloaded;
    ASSERT_TRUE(reloaded.SetArrayAttrInSch(written));
    EXPECT_EQ(reloaded.GetSchPropsByIndexVN(1)[2], U("0,05"));
    EXPECT_EQ(reloaded.GetSchPropsByIndexVN(2)[2], U("0,012"));
    EXPECT_EQ(reloaded.GetSchPropsByIndexVN(3)[2], U("0,012"));
    EXPECT_FALSE(reloaded.AttribsIsChanged());

    // Cleared for 01: 01 reads empty, the others keep theirs.
    CardTexts row01 = reloaded.GetSchPropsByIndexVN(2);
    row01[2].clear();
    ASSERT_TRUE(reloaded.SetSchPropsByIndexVN(row01, 2));
    EXPECT_EQ(reloaded.GetArrayAttrInSch()[2], U("0,012<00>0,05</00><01></01>"));
    EXPECT_EQ(reloaded.GetSchPropsByIndexVN(2)[2], QString());
    EXPECT_EQ(reloaded.GetSchPropsByIndexVN(3)[2], U("0,012"));
}

// Read from the design and not edited, whatever way its card texts are tagged: the texts
// rebuilt for the write-back are those read, byte for byte, and the record is unchanged,
// also after every row was read and stored back as the card grid does.
TEST(CardValues, ALoadWithoutEditChangesNothing)
{
    for (const char* t : kCardTexts) {
        clsAttrComp c;
        ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{1, t}, {31, "z"}})));
        ASSERT_TRUE(c.SetArrayAttrPins(cardTexts({{2, t}})));
        for (int row = 0; row <= kMaxCardRow; ++row) {
            const CardTexts sch = c.GetSchPropsByIndexVN(row);
            const CardTexts pins = c.GetPinPropsByIndexVN(row);
            ASSERT_TRUE(c.SetSchPropsByIndexVN(sch, row));
            ASSERT_TRUE(c.SetPinPropsByIndexVN(pins, row));
        }
        CardFlags inSch{}, pins{};
        EXPECT_EQ(c.GetArrayAttrInSch(&inSch), cardTexts({{1, t}, {31, "z"}})) << t;
        EXPECT_EQ(c.GetArrayAttrPins(&pins), cardTexts({{2, t}})) << t;
        EXPECT_FALSE(anyFlag(inSch) || anyFlag(pins)) << t;
        EXPECT_FALSE(c.AttribsIsChanged()) << t;
    }
}

TEST(CardValues, RowsOutsideTheVariantsReadEmptyAndStoreNothing)
{
    clsAttrComp c;
    ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{1, "7"}})));
    for (int row : {-1, kMaxCardRow + 1}) {
        CardFlags flags;
        flags.fill(true);
        for (const QString& v : c.GetSchPropsByIndexVN(row, &flags))
            EXPECT_TRUE(v.isEmpty()) << row;
        EXPECT_FALSE(anyFlag(flags)) << row;
        EXPECT_EQ(c.GetStrPropsByIndexVN(row), QString()) << row;
        EXPECT_FALSE(c.SetPinPropsByIndexVN(cardTexts({{1, "x"}}), row)) << row;
    }
    EXPECT_EQ(c.GetArrayAttrPins(), CardTexts{});
    // The last variant's row works like any other.
    ASSERT_TRUE(c.SetSchPropsByIndexVN(cardTexts({{1, "8"}}), kMaxCardRow));
    EXPECT_EQ(c.GetArrayAttrInSch()[0], U("7<99>8</99>"));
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
                          {"<99999999>x</99999999>", kErrInvalidCall}, // beyond the variant rows
                          {"<100>x</100>", kErrInvalidCall}};
    for (const Case& k : cases) {
        clsAttrComp c;
        ASSERT_TRUE(c.SetArrayAttrInSch(cardTexts({{1, "7"}})));
        ModelError error;
        EXPECT_FALSE(c.SetArrayAttrInSch(cardTexts({{1, "<01>3</01>"}, {2, k.text}}), &error)) << k.text;
        EXPECT_EQ(error.number, k.number) << k.text;
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_EQ(c.GetArrayAttrInSch(), cardTexts({{1, "7"}})) << k.text;
        EXPECT_FALSE(c.AttribsIsChanged()) << k.text;
    }
    clsAttrComp top;
    ASSERT_TRUE(top.SetArrayAttrInSch(cardTexts({{1, "<99>x</99>"}})));
    EXPECT_EQ(top.GetSchPropsByIndexVN(kMaxCardRow)[0], U("x"));
    EXPECT_EQ(top.GetArrayAttrInSch()[0], U("<99>x</99>"));
    // A number spelt with one digit names the same variant as its two-digit form.
    clsAttrComp spelt;
    ASSERT_TRUE(spelt.SetArrayAttrInSch(cardTexts({{1, "c<0>a</0><01>b</01>"}})));
    EXPECT_EQ(spelt.GetSchPropsByIndexVN(1)[0], U("a"));
    EXPECT_EQ(spelt.GetSchPropsByIndexVN(2)[0], U("b"));
    EXPECT_EQ(spelt.GetSchPropsByIndexVN(3)[0], U("c"));
}

// A record keeps room for card values only once one is filled; whichever way the values come,
// they read, compare with the loaded texts and copy whole.
TEST(CardValues, RecordsWithFewOrNoValuesReadAndCopyWhole)
{
    struct Case {
        const char* name;
        CardTexts inSch, pins;         // taken as loaded
        int editRow;                   // then row editRow's InSch value 3 becomes "e" (-1: none)
        CardTexts wantInSch, wantPins; // the texts for the write-back
        bool changed;
    };
    const Case cases[] = {
        {"nothing loaded", {}, {}, -1, {}, {}, false},
        {"nothing loaded, then edited", {}, {}, 2, cardTexts({{3, "<01>e</01>"}}), {}, true},
        {"pins only", {}, cardTexts({{31, "p"}}), -1, {}, cardTexts({{31, "p"}}), false},
        {"tagged, a value of a variant left empty",
         cardTexts({{1, "<00></00><01>b</01>"}, {31, "z"}}),
         {},
         -1,
         cardTexts({{1, "<00></00><01>b</01>"}, {31, "z"}}),
         {},
         false},
        {"untagged, then edited as the common value",
         cardTexts({{3, "c"}, {4, "d"}}),
         {},
         0,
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
    // 05 has no title or subtype segment of its own: it prints the common text, empty.
    EXPECT_EQ(c.TitleForTextBox({}), U("<>"));
    EXPECT_EQ(c.STypeForTextBox({}), U("<>"));
    EXPECT_EQ(c.AdditForTextBox({}), U(" a"));
    EXPECT_EQ(c.DocumForTextBox({}), U("<>"));
    EXPECT_EQ(c.DocumForTextBox(U("01")), U("D2"));
    EXPECT_EQ(c.NoteForListView({}), U("<ПРИМЕЧАНИЕ>"));
    EXPECT_EQ(c.NoteForListView(U("05")), U("x"));
    EXPECT_EQ(c.arrVarNums(), (QStringList{"00", "05"}));
    EXPECT_EQ(c.StrVarNums(), U("00, 05"));
    // In 00 and 01 alone the titles read the same; the box trims what they share.
    clsAttrComp two;
    two.set_aTitle(c.aTitle());
    two.set_aSType(c.aSType());
    two.set_aNote(U("<00>y</00><01>x</01>"));
    EXPECT_EQ(two.TitleForTextBox({}), U("A"));
    EXPECT_EQ(two.STypeForTextBox({}), U("<>"));
    two.TitleNewVarNum(U(" A"), U("01"));
    EXPECT_EQ(two.TitleForTextBox({}), U("<>")); // texts are compared exactly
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
        {"00", "Конденсатор", "100 мкФ", "", ""}, {"01", "Конденсатор", "220 мкФ", "x", "н1"},
        {"03", "Конденсатор", "100 мкФ", "", ""}, {"02", "", "", "", ""}, // not in 02
        {"", "Конденсатор", "<>", "<>", "<>"},                            // 00 and 03 print the common value, no addit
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

// With no variant a box shows what every variant that prints the text reads, under the
// rule that a variant without a segment of its own reads the common text; "<>" where two
// of them differ. Untagged, partly and fully tagged texts, with many, one or no variants.
TEST(ComponentRecord, WithNoVariantABoxShowsWhatEveryVariantPrints)
{
    struct Case {
        const char* value;
        const char* note; // the variants the component belongs to
        const char* shown;
    };
    const Case cases[] = {
        // untagged
        {"100 мкФ", "", "100 мкФ"},
        {"100 мкФ", "<00></00>", "100 мкФ"},
        {" 100 мкФ ", "<00></00><01></01>", "100 мкФ"},
        // partly tagged: the variants without a segment read the common text
        {"0,1 мкФ<00>0,22 мкФ</00>", "<00></00><01></01><02></02>", "<>"},
        {"0,1 мкФ<00>0,22 мкФ</00>", "<00></00>", "0,22 мкФ"}, // the only variant has its own
        {"0,1 мкФ<00>0,1 мкФ</00>", "<00></00><01></01>", "0,1 мкФ"},
        {"0,1 мкФ<01>0,22 мкФ</01>", "<00></00><01>x</01>", "<>"},
        // fully tagged
        {"<00>1 кОм</00><01>2 кОм</01>", "<00></00><01></01>", "<>"},
        {"<00>1 кОм</00><01>1 кОм</01>", "<00></00><01></01>", "1 кОм"},
        {"<00>1 кОм</00><01>1 кОм</01>", "<00></00><01></01><02></02>", "<>"}, // 02 reads ""
        {"<00>1 кОм</00>", "<00></00>", "1 кОм"},
        // a segment of a variant the note does not name is printed by no document
        {"1 кОм<02>2 кОм</02>", "<00></00>", "1 кОм"},
        {"<02>2 кОм</02>", "<00></00><01></01>", ""},
        {"1 кОм<01>2 кОм</01><02>3 кОм</02>", "<00></00><01></01>", "<>"},
        // in no variant: every document prints the common text
        {"<00>1 кОм</00>", "", "<>"},
        {"1 кОм<00>1 кОм</00>", "", "1 кОм"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.value) + " | " + k.note);
        clsAttrComp c;
        c.set_aValue(U(k.value));
        c.set_aTitle(U(k.value));
        c.set_aNote(U(k.note));
        EXPECT_EQ(c.ValueForTextBox({}), U(k.shown));
        EXPECT_EQ(c.TitleForTextBox({}), U(k.shown));
        // Each variant reads one of them, its title without the blanks at its ends.
        QStringList read = c.TextsRead(c.aTitle());
        for (QString& t : read)
            t = t.trimmed();
        for (const QString& n : c.arrVarNums()) {
            if (!n.isEmpty()) {
                EXPECT_TRUE(read.contains(c.TextsForVariant(n).title)) << n.toStdString();
            }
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
