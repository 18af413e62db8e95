// The attribute panel's rules: what the boxes show and when they are bold, how an edit is
// written into the selected components and their variants, and the drop-downs of values.
#include "SessionTestSupport.h"

#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "session/AttributeEdits.h"
#include "session/AttributeValueLists.h"
#include "session/EditReach.h"
#include "session/GroupDocumentSections.h"
#include "session/RecordRows.h"
#include "session/VariantMembership.h"

#include "documents/DocumentBuilders.h"
#include "model/ComponentName.h"
#include "model/VarTaggedText.h"
#include "settings/ProgramSettings.h"

#include <QSet>

#include <array>
#include <map>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

struct CompDef {
    QString refDes;
    QString title;
    QString value;
    QString note;
    QString subtype = {};
    bool constant = false;
    QString type = QStringLiteral("R0805");
};

class AttributeRules : public testing::Test {
protected:
    int Add(const CompDef& d)
    {
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(d.refDes);
        c->set_Char(clsRefDes::Char(d.refDes));
        c->set_aType(d.type);
        c->set_aType1(d.type);
        c->set_aType1File(d.type);
        c->set_aTitle(d.title);
        c->set_aTitleFile(d.title);
        c->set_aSType(d.subtype);
        c->set_aSTypeFile(d.subtype);
        c->set_aValue(d.value);
        c->set_aValueFile(d.value);
        c->set_aNote(d.note);
        c->set_aNoteFile(d.note);
        c->ConstantData = d.constant;
        model.garrComps.push_back(std::move(c));
        return static_cast<int>(model.garrComps.size()) - 1;
    }
    clsAttrComp& C(int i) { return *model.garrComps.at(static_cast<size_t>(i)); }
    void SetUp() override { model.garrComps.clear(); }

    ModelContext model;
    VariantsDouble variants;
    clsPCADMSEDB* db = nullptr;
    AttributeEdits edits{model, variants, [this] { return db; }, QStringLiteral("PC"), QStringLiteral("user")};
};

TEST_F(AttributeRules, ShowSpacesTurnsBlanksIntoBulletsAndBack)
{
    EXPECT_EQ(AttributeEdits::ToBox(QStringLiteral("1 кОм ±5%"), true), QStringLiteral("1•кОм•±5%"));
    EXPECT_EQ(AttributeEdits::ToBox(QStringLiteral("1 кОм"), false), QStringLiteral("1 кОм"));
    EXPECT_EQ(AttributeEdits::FromBox(QStringLiteral("1•кОм•")), QStringLiteral("1 кОм "));
}

// A box is bold while it differs from what is stored, and regular again when the text is
// typed back or applied.
TEST_F(AttributeRules, BoldFollowsTheStoredTextAndApplyClearsIt)
{
    const int r1 = Add({"R1", "Резистор", "1 кОм 5%", ""});
    EXPECT_FALSE(edits.IsBold(AttrBox::Title, r1, QStringLiteral("Резистор")));
    EXPECT_TRUE(edits.IsBold(AttrBox::Title, r1, QStringLiteral("Резистор X")));
    EXPECT_FALSE(edits.IsBold(AttrBox::Value, r1, QStringLiteral("1•кОм•5%")));
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QStringLiteral("Резистор  X  "), r1, {{r1, false}}, result));
    EXPECT_EQ(C(r1).aTitle(), QStringLiteral("Резистор X")); // blanks tidied
    EXPECT_FALSE(edits.IsBold(AttrBox::Title, r1, QStringLiteral("Резистор X")));
    EXPECT_TRUE(C(r1).TitleIsChanged());
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QStringLiteral("Резистор"), r1, {{r1, false}}, result));
    EXPECT_FALSE(C(r1).AttribsIsChanged());
    EXPECT_EQ(result.refreshed.size(), 1);
}

// Variants whose titles differ show "<>", bold; Enter on it writes nothing (the marker is
// not a title).
TEST_F(AttributeRules, TheDifferenceMarkerIsNeverWritten)
{
    const int r = Add({"R1", "<01>Резистор</01><02>Резистор SMD</02>", "", "<01></01><02></02>"});
    const AttributeEdits::Shown s = edits.Show(r, false);
    EXPECT_EQ(s.text[0], kVarDiffMarker);
    EXPECT_TRUE(edits.IsBold(AttrBox::Title, r, s.text[0]));
    AttributeEdits::ApplyResult result;
    EXPECT_FALSE(edits.Apply(AttrBox::Title, kVarDiffMarker, r, {{r, false}}, result));
    EXPECT_FALSE(C(r).AttribsIsChanged());
}

// The designator letters decide whether the value box shows anything.
TEST_F(AttributeRules, OnlyValueLettersShowAValue)
{
    const int r = Add({"R1", "Резистор", "1 кОм", ""});
    const int vd = Add({"VD1", "Диод", "1N4148", ""});
    EXPECT_TRUE(edits.Show(r, false).valueLetters);
    EXPECT_EQ(edits.Show(r, false).text[3], QStringLiteral("1 кОм"));
    EXPECT_FALSE(edits.Show(vd, false).valueLetters);
    EXPECT_TRUE(edits.Show(vd, false).text[3].isEmpty());
}

// Ten resistors with their own nominals and tolerances: a new nominal keeps each one's
// tolerance, a new tolerance each one's nominal.
TEST_F(AttributeRules, TenResistorsKeepTheirOwnNominalOrTolerance)
{
    QList<CompRowRef> all;
    for (int i = 1; i <= 10; ++i)
        all << CompRowRef{Add({QStringLiteral("R%1").arg(i), "Резистор",
                               QStringLiteral("%1 кОм %2").arg(i).arg(i % 2 ? "5%" : "10%"), ""}),
                          false};
    AttributeEdits::ApplyResult result;
    // The shown one is R1 (5 %): the nominal changes, the tolerance typed is its own.
    ASSERT_TRUE(edits.Apply(AttrBox::Value, QStringLiteral("4,7 кОм 5%"), all[0].index, all, result));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(C(all[i].index).aValue(), QStringLiteral("4,7 кОм %1").arg(i % 2 ? "10%" : "5%")) << i;
    // Now only the tolerance changes.
    for (int i = 0; i < 10; ++i)
        C(all[i].index).set_aValue(QStringLiteral("%1 кОм 5%").arg(i + 1));
    ASSERT_TRUE(edits.Apply(AttrBox::Value, QStringLiteral("1 кОм 1%"), all[0].index, all, result));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(C(all[i].index).aValue(), QStringLiteral("%1 кОм 1%").arg(i + 1)) << i;
}

// Which variants an edit writes: group editing writes the current one for everyone;
// otherwise a component in the constant data is written for no variant, any other for
// its own variants, never with a blank in a variant number.
TEST_F(AttributeRules, TargetVariantTable)
{
    struct Case {
        const char* name;
        bool group;
        const char* current;
        bool constant;
        QString expected; // the subtype afterwards
    };
    const QString note = QStringLiteral("<01>x</01><02>x</02>");
    const Case cases[] = {
        {"own variants", false, "", false, "<01>П</01><02>П</02>"},
        {"own variants, a current one set", false, "01", false, "<01>П</01><02>П</02>"},
        {"constant data: no variant", false, "01", true, "П<01>П</01><02>П</02>"},
        {"group editing: the current variant only", true, "01", false, "<01>П</01><02>-1</02>"},
        {"group editing, constant data too", true, "02", true, "<01>-1</01><02>П</02>"},
    };
    for (const Case& c : cases) {
        model.garrComps.clear();
        variants.state = {QString::fromUtf8(c.current), c.group, 1, 0};
        const int r = Add({"R1", "Резистор", "1 кОм", note, "<01>-1</01><02>-1</02>", c.constant});
        AttributeEdits::ApplyResult result;
        ASSERT_TRUE(edits.Apply(AttrBox::SType, QStringLiteral("П"), r, {{r, false}}, result)) << c.name;
        EXPECT_EQ(C(r).aSType(), c.expected) << c.name;
    }
    // A plain subtype and group editing on variant 01: the first Enter writes the text.
    model.garrComps.clear();
    variants.state = {QStringLiteral("01"), true, 1, 0};
    const int r = Add({"R1", "Резистор", "1 кОм", note, "-1"});
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::SType, QStringLiteral("П"), r, {{r, true}}, result));
    EXPECT_EQ(C(r).STypeVarNum(QStringLiteral("01")), QStringLiteral("П"));
    EXPECT_FALSE(edits.IsBold(AttrBox::SType, r, QStringLiteral("П")));
    // Two components: variants 01 and 02, and one in the constant data.
    model.garrComps.clear();
    variants.state = {};
    const int a = Add({"R1", "Резистор", "1 кОм", note, "-1"});
    const int b = Add({"R2", "Резистор", "1 кОм", "", "-1", true});
    ASSERT_TRUE(edits.Apply(AttrBox::SType, QStringLiteral("П"), a, {{a, false}, {b, false}}, result));
    EXPECT_EQ(C(a).STypeVarNum(QStringLiteral("02")), QStringLiteral("П"));
    EXPECT_EQ(C(b).aSType(), QStringLiteral("П"));
}

// What an edit may reach: without group editing every component; with it, only those whose
// note names the current variant, as the documents read membership (a stray segment of the
// variant in another attribute makes no member), and none while no variant is current.
TEST_F(AttributeRules, EditReachTable)
{
    const int member = Add({"R1", "Резистор", "1 кОм", "<00></00><01></01>"});
    const int other = Add({"K2", "Реле", "", "<02></02>"});
    const int plain = Add({"R2", "Резистор", "2 кОм", ""});
    const int stray = Add({"R3", "Резистор", "3 кОм", "<02></02>", "<00>-1</00>"});
    const int constant = Add({"R4", "Резистор", "4 кОм", "", {}, true});
    struct Case {
        const char* name;
        bool group;
        const char* current;
        EditReach member, other, plain, stray, constant;
    };
    using R = EditReach;
    const Case cases[] = {
        {"group editing off", false, "", R::Reached, R::Reached, R::Reached, R::Reached, R::Reached},
        {"group editing on 00", true, "00", R::Reached, R::OutsideVariant, R::OutsideVariant, R::OutsideVariant,
         R::OutsideVariant},
        {"group editing on 02", true, "02", R::OutsideVariant, R::Reached, R::OutsideVariant, R::Reached,
         R::OutsideVariant},
        {"group editing, no variant current", true, "", R::NoVariant, R::NoVariant, R::NoVariant, R::NoVariant,
         R::NoVariant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        variants.state = {QString::fromUtf8(c.current), c.group, 0, 0};
        EXPECT_EQ(EditReachOf(variants, C(member)), c.member);
        EXPECT_EQ(EditReachOf(variants, C(other)), c.other);
        EXPECT_EQ(EditReachOf(variants, C(plain)), c.plain);
        EXPECT_EQ(EditReachOf(variants, C(stray)), c.stray);
        EXPECT_EQ(EditReachOf(variants, C(constant)), c.constant);
        // The panel reads the same rule for the shown component.
        EXPECT_EQ(edits.Show(other, false).reach, c.other);
    }
    EXPECT_EQ(EditLockedText(EditReach::Reached, QStringLiteral("K2"), QStringLiteral("00")), QString());
    EXPECT_EQ(EditLockedText(EditReach::OutsideVariant, QStringLiteral("K2"), QStringLiteral("00")),
              QStringLiteral("K2 вне исполнения 00"));
    EXPECT_EQ(EditLockedText(EditReach::NoVariant, QStringLiteral("K2"), QString()),
              QStringLiteral("Укажите исполнение"));
    // An entry named current but not active is named: the toolbar names it too.
    EXPECT_EQ(EditLockedText(EditReach::NoVariant, QStringLiteral("K2"), QString(), QStringLiteral("03")),
              QStringLiteral("Исполнение 03 не активно"));
    EXPECT_EQ(EditLeftOutText(0, QStringLiteral("00")), QString());
    EXPECT_EQ(EditLeftOutText(3, QStringLiteral("00")), QStringLiteral("Пропущено 3 вне исполнения 00"));
}

// An edit of the group document applied to members and non-members of the current variant
// together: the members get the text in that variant, the others keep every text byte for
// byte, no component's membership changes, and the result counts those left out. With no
// variant current nothing is written at all.
TEST_F(AttributeRules, AGroupEditLeavesNonMembersAsTheyWere)
{
    const int member = Add({"R1", "Резистор", "1 кОм ±5%", "<00></00><01></01>"});
    const int other = Add({"K2", "Реле", "", "<02></02>"});
    const int stray = Add({"R3", "Резистор", "3 кОм ±5%", "<02></02>", "<00>-1</00>"});
    const int plain = Add({"R2", "Резистор", "2 кОм ±5%", ""});
    const QList<CompRowRef> selected{{member, true}, {other, false}, {stray, true}, {plain, false}};
    const auto texts = [&](int i) {
        return QStringList{C(i).aTitle(), C(i).aSType(), C(i).aValueUntrimmed(),
                           C(i).aAddit(), C(i).aDocum(), C(i).aNote()};
    };
    const auto membership = [&](int i) {
        QStringList m{C(i).StrVarNums()};
        for (const char* v : {"00", "01", "02", "03"})
            m << (C(i).ComponentChecked(QString::fromLatin1(v)) ? "1" : "0");
        return m;
    };
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "00 current" : "no variant current");
        variants.state = {current ? QStringLiteral("00") : QString(), true, 0, 0};
        for (AttrBox box : {AttrBox::SType, AttrBox::Value, AttrBox::Note}) {
            SCOPED_TRACE(static_cast<int>(box));
            QList<QStringList> before, memberships;
            for (int i : {member, other, stray, plain}) {
                before << texts(i);
                memberships << membership(i);
            }
            const QString typed = box == AttrBox::Value ? QStringLiteral("4,7 кОм 1%") : QStringLiteral("-x");
            AttributeEdits::ApplyResult result;
            ASSERT_TRUE(edits.Apply(box, typed, member, selected, result));
            EXPECT_EQ(result.leftOut, current ? 3 : 4);
            EXPECT_EQ(result.refreshed.size(), current ? 1 : 0);
            int k = 0;
            for (int i : {member, other, stray, plain}) {
                SCOPED_TRACE(C(i).aRefDes().toStdString());
                EXPECT_EQ(membership(i), memberships[k]);
                if (i != member || !current) {
                    EXPECT_EQ(texts(i), before[k]);
                }
                ++k;
            }
            if (current) {
                const VariantTexts printed = C(member).TextsForVariant(QStringLiteral("00"));
                EXPECT_EQ(box == AttrBox::SType   ? printed.stype
                          : box == AttrBox::Value ? printed.value
                                                  : printed.note,
                          typed);
            }
        }
    }
}

// An emptied title with group editing on: every variant gets it, the other attributes get
// one text in all variants, and the row leaves the list. Nothing is learned for the type.
TEST_F(AttributeRules, EmptyTitleOfTheCurrentVariantRemovesTheRowAndIsNotLearned)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    SystemClock clock;
    auto database = MakeSchemaDatabase(dir.path(), prompter, clock);
    db = database.get();
    variants.state = {QStringLiteral("01"), true, 1, 0};
    const int r =
        Add({"R1", "<01>Резистор</01><02>Резистор</02>", "<01>1 кОм</01><02>2 кОм</02>", "<01></01><02></02>"});
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QString(), r, {{r, true}}, result));
    EXPECT_EQ(result.removed, QList<int>{r});
    EXPECT_TRUE(result.refreshed.isEmpty());
    EXPECT_EQ(C(r).TitleVarNum(QStringLiteral("02")), QString());
    EXPECT_EQ(C(r).ValueVarNum(QStringLiteral("01")), C(r).ValueVarNum(QStringLiteral("02")));
    EXPECT_EQ(db->TitleByType(QStringLiteral("R0805")), QString());
    // "No Title" is not learned either; a real title is.
    variants.state = {};
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QStringLiteral("No Title"), r, {{r, false}}, result));
    EXPECT_EQ(db->TitleByType(QStringLiteral("R0805")), QString());
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QStringLiteral("Резистор"), r, {{r, false}}, result));
    EXPECT_EQ(db->TitleByType(QStringLiteral("R0805")), QStringLiteral("Резистор"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// "Не устанавливается" applied: the other attributes get one text in all variants; with
// the phrase in small letters the note itself stays.
TEST_F(AttributeRules, NotFittedNoteMakesTheVariantsEqual)
{
    variants.state = {QStringLiteral("01"), true, 1, 0};
    const int r = Add({"R1", "Резистор", "<01>1 кОм</01><02>2 кОм</02>", "<01></01><02></02>"});
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::Note, QStringLiteral("Не устанавливается"), r, {{r, true}}, result));
    EXPECT_EQ(result.removed, QList<int>{r});
    EXPECT_EQ(C(r).NoteForTextBox({}), QStringLiteral("Не устанавливается"));
    EXPECT_EQ(C(r).ValueForTextBox({}), QStringLiteral("1 кОм"));

    variants.state = {};
    const int c = Add({"R2", "Резистор", "<01>1 кОм</01><02>2 кОм</02>", "", {}, true});
    ASSERT_TRUE(edits.Apply(AttrBox::Note, QStringLiteral("не устанавливается"), c, {{c, true}}, result));
    EXPECT_TRUE(result.removed.isEmpty());
    ASSERT_EQ(result.refreshed.size(), 1);
    EXPECT_FALSE(result.refreshed[0].ticked);
    EXPECT_EQ(C(c).aNote(), QString());
    EXPECT_EQ(C(c).ValueForTextBox({}), QStringLiteral("1 кОм"));
}

// A text that some selected component would store as one the design reads back empty ("{"
// followed by "}" in the whole tagged text) is refused with words naming the braces, and no
// component takes it: typed whole into any box, or made with another variant's text.
TEST_F(AttributeRules, ATextTheDesignWouldReadBackEmptyChangesNoComponent)
{
    const int r1 =
        Add({"R1", "<01>Резистор</01><02>Резистор</02>", "<01>1 кОм</01><02>2 кОм</02>", "<01>{подбор</01><02></02>"});
    const int r2 =
        Add({"R2", "<01>Резистор</01><02>Резистор</02>", "<01>3 кОм</01><02>4 кОм</02>", "<01></01><02></02>"});
    const auto texts = [&](int i) {
        return QStringList{C(i).aTitle(), C(i).aType1(), C(i).aSType(), C(i).aValueUntrimmed(),
                           C(i).aAddit(), C(i).aDocum(), C(i).aNote()};
    };
    const struct {
        const char* label;
        VariantState state;
        AttrBox box;
        const char* typed;
        const char* named; // what the words call the text
        bool refused;
    } cases[] = {
        {"title", {}, AttrBox::Title, "{x}", "название", true},
        {"subtype", {}, AttrBox::SType, "{x}", "подтип", true},
        {"value", {}, AttrBox::Value, "{x} кОм", "номинал", true},
        {"additional", {}, AttrBox::Addit, "a{x}b", "дополнительную информацию", true},
        {"document", {}, AttrBox::Docum, "{x}", "документ", true},
        {"note", {}, AttrBox::Note, "{x}", "примечание", true},
        // "}" alone, beside R1's "{" of variant 01: R2 would keep it, R1 would not.
        {"note of 02 closing 01's brace",
         {QStringLiteral("02"), true, 1, 0},
         AttrBox::Note,
         "до 5}",
         "примечание",
         true},
        // Typed in 01 itself, the "{" is replaced.
        {"note of 01", {QStringLiteral("01"), true, 1, 0}, AttrBox::Note, "до 5}", "", false},
        // Apart, the braces come together once the text stands in both of R1's variants.
        {"closing before opening", {}, AttrBox::Addit, "}x{", "дополнительную информацию", true},
        {"opening alone", {}, AttrBox::Addit, "{x", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        variants.state = c.state;
        const QList<QStringList> before{texts(r1), texts(r2)};
        AttributeEdits::ApplyResult result;
        const bool applied = edits.Apply(c.box, QString::fromUtf8(c.typed), r2, {{r2, true}, {r1, true}}, result);
        EXPECT_EQ(applied, !c.refused);
        if (!c.refused) {
            EXPECT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
            continue;
        }
        EXPECT_TRUE(result.refusal.startsWith(QStringLiteral("Нельзя сохранить %1 «%2»: проект не хранит текст, в "
                                                             "котором за знаком «{» следует знак «}»")
                                                  .arg(QString::fromUtf8(c.named), QString::fromUtf8(c.typed))))
            << result.refusal.toStdString();
        EXPECT_TRUE(result.refreshed.isEmpty());
        EXPECT_EQ(texts(r1), before[0]);
        EXPECT_EQ(texts(r2), before[1]);
    }

    // The record type is stored whole: "{x}" is refused for every component of the type.
    variants.state = {};
    const QStringList type1s{C(r1).aType1(), C(r2).aType1()};
    QList<int> changed;
    QString refusal;
    EXPECT_EQ(edits.ApplyType1(QStringLiteral("Р1-12 {x}"), r1, &changed, &refusal), QString());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Нельзя сохранить тип для записи «Р1-12 {x}»: проект не хранит")))
        << refusal.toStdString();
    EXPECT_EQ((QStringList{C(r1).aType1(), C(r2).aType1()}), type1s);
}

// An empty record type becomes the editor's type, for every component of that type.
TEST_F(AttributeRules, RecordTypeGoesToEveryComponentOfTheType)
{
    const int a = Add({"R1", "Резистор", "1 кОм", ""});
    const int b = Add({"R2", "Резистор", "1 кОм", ""});
    const int c = Add({"C1", "Конденсатор", "1 мкФ", "", {}, false, "C0805"});
    QList<int> changed;
    EXPECT_EQ(edits.ApplyType1(QStringLiteral("Р1-12"), a, &changed), QStringLiteral("Р1-12"));
    EXPECT_EQ(changed, (QList<int>{a, b}));
    EXPECT_EQ(C(b).aType1(), QStringLiteral("Р1-12"));
    EXPECT_EQ(C(c).aType1(), QStringLiteral("C0805"));
    EXPECT_EQ(edits.ApplyType1(QString(), b), QStringLiteral("R0805"));
    EXPECT_EQ(C(a).aType1(), QStringLiteral("R0805"));
}

TEST_F(AttributeRules, EditableState)
{
    const QString note = QStringLiteral("<01>x</01>");
    const int plain = Add({"R1", "Резистор", "", ""});
    const int varied = Add({"R2", "Резистор", "", note});
    const int untitled = Add({"R3", "No Title", "", note});
    const int other = Add({"R4", "<01>Резистор</01><02>Резистор</02>", "", QStringLiteral("<02>x</02>")});
    EXPECT_TRUE(edits.Show(plain, false).editable);
    EXPECT_FALSE(edits.Show(varied, false).editable); // variants shown for none
    EXPECT_TRUE(edits.Show(untitled, false).editable);
    variants.state = {QStringLiteral("01"), true, 1, 0};
    EXPECT_TRUE(edits.Show(varied, true).editable);
    EXPECT_TRUE(edits.Show(other, true).editable); // it has variants, one is shown
    // With check boxes, only the components of the shown variant are editable.
    variants.state.listMode = 0;
    EXPECT_TRUE(edits.Show(varied, true).editable);
    EXPECT_FALSE(edits.Show(other, true).editable);
}

// With no variant current a box and the card form read only the variants whose documents
// list the component: a segment of a variant, active or not, that the note does not name
// makes no "<>" and leaves the card form choosable; named, it does.
TEST_F(AttributeRules, WithNoVariantOnlyTheVariantsListingTheComponentDiffer)
{
    const QString named = QStringLiteral("<00></00><01></01><02></02>");
    const QString namedWith03 = named + QStringLiteral("<03></03>");
    const QStringList all{"00", "01", "02", "03"};
    const QStringList without03{"00", "01", "02"};
    const struct {
        const char* name;
        QString value, addit, note;
        QStringList active;
        const char* shownValue;
        const char* shownAddit;
        bool choosable;
    } cases[] = {
        {"03 active, not named", "1 мкФ", "<03>-X</03>", named, all, "1 мкФ", "", true},
        {"03 active, not named, common text", "1 мкФ", "-Y<03>-X</03>", named, all, "1 мкФ", "-Y", true},
        {"a value of 03, not named", "1 мкФ<03>2 мкФ</03>", "", named, all, "1 мкФ", "", true},
        {"none active", "1 мкФ", "<03>-X</03>", named, {}, "1 мкФ", "", true},
        {"03 named but not active", "1 мкФ", "<03>-X</03>", namedWith03, without03, "1 мкФ", "", true},
        // the controls: 03 lists the component and prints another text
        {"03 active and named", "1 мкФ", "<03>-X</03>", namedWith03, all, "1 мкФ", "<>", false},
        {"a value of 03, named", "1 мкФ<03>2 мкФ</03>", "", namedWith03, all, "<>", "", false},
        {"none active, 03 named", "1 мкФ", "<03>-X</03>", namedWith03, {}, "1 мкФ", "<>", false},
        // in no variant: every variant lists it, 03 with its own segment
        {"in no variant", "1 мкФ", "<03>-X</03>", "", all, "1 мкФ", "<>", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        model.garrComps.clear();
        const int c = Add({"C1", "Конденсатор", k.value, k.note});
        C(c).set_aAddit(k.addit);
        C(c).set_aAdditFile(k.addit);
        variants.active = k.active;
        variants.state = {QString(), false, 1, 0};
        const AttributeEdits::Shown s = edits.Show(c, false);
        EXPECT_EQ(s.text[static_cast<size_t>(AttrBox::Value)], QString::fromUtf8(k.shownValue));
        EXPECT_EQ(s.text[static_cast<size_t>(AttrBox::Addit)], QString::fromUtf8(k.shownAddit));
        EXPECT_TRUE(s.inDocument);
        EXPECT_EQ(s.cardFormChoosable, k.choosable);
    }
}

// The value box is red unless its text begins with its first number.
TEST_F(AttributeRules, ValueColourFollowsTheFirstNumber)
{
    const std::pair<const char*, bool> cases[] = {{"4,7 кОм", true},  {"4•кОм", true}, {"", true},
                                                  {"кОм 4,7", false}, {"Ом", false},   {",5 кОм", false}};
    for (const auto& [text, black] : cases)
        EXPECT_EQ(AttributeEdits::ValueLooksNumeric(QString::fromUtf8(text)), black) << text;
}

TEST_F(AttributeRules, FailureRateText)
{
    const QList<QStringList> props{[] {
                                       QStringList r(34);
                                       r[0] = QStringLiteral("РЕЗИСТОРР1-12");
                                       r[33] = QStringLiteral("~0,05");
                                       return r;
                                   }(),
                                   [] {
                                       QStringList r(34);
                                       r[0] = QStringLiteral("ДИОД");
                                       r[33] = QStringLiteral("—");
                                       return r;
                                   }()};
    bool unknown = true;
    EXPECT_EQ(AttributeEdits::FailureRateText(props, QStringLiteral("Резистор Р1-12"), &unknown),
              QStringLiteral("~0,0500"));
    EXPECT_FALSE(unknown);
    EXPECT_EQ(AttributeEdits::FailureRateText(props, QStringLiteral("Диод"), &unknown), QStringLiteral("—"));
    EXPECT_EQ(AttributeEdits::FailureRateText(props, QStringLiteral("Реле"), &unknown), QStringLiteral("?"));
    EXPECT_TRUE(unknown);
}

// ---- boxes read as the documents print ----

// A design with variants 00, 01 and 02 whose spare entry 03 was then activated (every
// component put into it, as the variants panel does), the variant sections computed as
// the main window computes them for the builders.
class BoxesAsPrinted : public testing::Test {
protected:
    struct Def {
        const char* refDes;
        const char* title;
        const char* stype;
        const char* value;
        const char* addit;
        const char* docum;
        const char* note;
    };
    void SetUp() override
    {
        const Def defs[] = {
            // untagged: every text common, only the note names the variants
            {"C1", "Конденсатор", "-Н90", "100 мкФ", "", "ОЖ0.464.111ТУ", "<00></00><01></01><02></02>"},
            // partly tagged: the value of 01 and the note of 02 differ
            {"R1", "Резистор", "-0,125", "10 кОм ±5%<01>22 кОм ±5%</01>", "", "ШКАБ.434110.002 ТУ",
             "<00></00><01></01><02>Подбирают</02>"},
            // fully tagged: every variant has its own texts
            {"R2", "<00>Резистор</00><01>Резистор SMD</01><02>Резистор SMD</02>", "<00>-0,25</00><01></01><02></02>",
             "<00>1 кОм</00><01>2 кОм</01><02>3 кОм</02>", "<00>A</00><01>B</01><02>C</02>",
             "<00>Д0</00><01>Д1</01><02>Д2</02>", "<00>н0</00><01>н1</01><02>н2</02>"},
            // only in variant 01
            {"L1", "Дроссель", "", "10 мкГн", "", "", "<01></01>"},
            // put into no variant
            {"DD1", "Микросхема", "", "", "", "бК0.347.457ТУ", ""},
        };
        model.garrComps.clear();
        for (const Def& d : defs) {
            auto c = std::make_unique<clsAttrComp>();
            c->set_aRefDes(QString::fromUtf8(d.refDes));
            c->set_Char(clsRefDes::Char(c->aRefDes()));
            c->set_aType(QStringLiteral("T"));
            c->set_aType1(QStringLiteral("К50-35"));
            c->set_aTitle(QString::fromUtf8(d.title));
            c->set_aSType(QString::fromUtf8(d.stype));
            c->set_aValue(QString::fromUtf8(d.value));
            c->set_aAddit(QString::fromUtf8(d.addit));
            c->set_aDocum(QString::fromUtf8(d.docum));
            c->set_aNote(QString::fromUtf8(d.note));
            if (!c->arrVarNums().value(0).isEmpty())
                AttribsAddDelVarNum(*c, QStringLiteral("03"), true);
            // Written back: what the record holds now is what the design holds.
            c->set_aTitleFile(c->aTitle());
            c->set_aType1File(c->aType1());
            c->set_aSTypeFile(c->aSType());
            c->set_aValueFile(c->aValueUntrimmed());
            c->set_aAdditFile(c->aAddit());
            c->set_aDocumFile(c->aDocum());
            c->set_aNoteFile(c->aNote());
            model.garrComps.push_back(std::move(c));
        }
        ASSERT_EQ(C(0).aTitle(), QStringLiteral("Конденсатор<03>Конденсатор</03>"));
        Sections();
    }
    void Sections() { CompItemsToConstOrVariSections(model, kActive, BlankSettings{}); }
    clsAttrComp& C(int i) { return *model.garrComps.at(static_cast<size_t>(i)); }

    // The texts the list of elements of variant v reads for each of its components, by the
    // builders' own walk and reading.
    std::map<int, VariantTexts> Printed(const QString& v) const
    {
        std::map<int, VariantTexts> printed;
        const BuildSource src{model.garrComps, settings, {}, {}, {}};
        ForEachComponentRecord(
            src, {VariantRow{v, {}, {}}}, NameLayout::ListOfElements,
            [&](const clsAttrComp&, size_t index, const VariantTexts& texts, const VariantRow&, bool) {
                printed[static_cast<int>(index)] = texts;
                return RecordAnswer::Written;
            });
        return printed;
    }

    // Every text of every variant, each attribute's segment of every variant too.
    QStringList Snapshot(int i, const QStringList& vars)
    {
        QStringList all;
        for (const QString& v : vars) {
            const VariantTexts t = C(i).TextsForVariant(v);
            all << t.title << t.stype << t.value << t.addit << t.docum << t.note;
            for (const QString& text :
                 {C(i).aTitle(), C(i).aSType(), C(i).aValueUntrimmed(), C(i).aAddit(), C(i).aDocum(), C(i).aNote()})
                all << VarNumSegment(text, v);
        }
        return all;
    }

    const QStringList kActive{"00", "01", "02", "03"};
    ProgramSettings settings;
    ModelContext model;
    VariantsDouble variants;
    AttributeEdits edits{model, variants, [] { return nullptr; }, QStringLiteral("PC"), QStringLiteral("user")};
    ScriptedPrompter prompter;
    RecordRows rows{model,    [] { return BlankSettings{}; },      [] { return nullptr; },
                    prompter, [] { return QStringLiteral("PC"); }, [] { return QStringLiteral("user"); }};
};

// With group-document editing on, every box of a ticked component of the current variant
// shows what the list of elements of that variant prints for it; so does the record editor,
// and the failure rate follows the same "in the documents" state.
TEST_F(BoxesAsPrinted, EveryBoxShowsWhatTheListOfElementsPrints)
{
    for (const QString& v : kActive) {
        variants.state = {v, true, 0, 0};
        const std::map<int, VariantTexts> printed = Printed(v);
        ASSERT_FALSE(printed.empty()) << v.toStdString();
        for (const auto& [i, t] : printed) {
            SCOPED_TRACE(C(i).aRefDes().toStdString() + " in " + v.toStdString());
            ASSERT_TRUE(C(i).InVariant(v));
            const AttributeEdits::Shown s = edits.Show(i, true);
            EXPECT_EQ(s.text[0], t.title.trimmed());
            EXPECT_EQ(s.text[2], t.stype);
            EXPECT_EQ(s.text[3], t.value.trimmed());
            EXPECT_EQ(s.text[4], t.addit);
            EXPECT_EQ(s.text[5], t.docum.trimmed());
            EXPECT_EQ(s.text[6], t.note.trimmed());
            EXPECT_EQ(s.inDocument, IsInDocument(t.title, t.note));
            for (AttrBox b :
                 {AttrBox::Title, AttrBox::SType, AttrBox::Value, AttrBox::Addit, AttrBox::Docum, AttrBox::Note})
                EXPECT_FALSE(edits.IsBold(b, i, s.text[static_cast<size_t>(b)])) << static_cast<int>(b);
            const RecordRows::Filled rec = rows.RecordsByRows(v, i, 1);
            EXPECT_TRUE(rec.shown[static_cast<size_t>(RecBox::Single)]);
            // As the list of elements prints the record alone in its group.
            const RecordName name = PrintedRecordName(NameLayout::ListOfElements, C(i).aType1(), t.stype, t.value,
                                                      t.addit, C(i).aRefDes(), BlankSettings{});
            EXPECT_EQ(rec.text[static_cast<size_t>(RecBox::Single)],
                      RecordAlone(t.title.trimmed(), name.name, t.docum.trimmed()));
            EXPECT_TRUE(rec.text[static_cast<size_t>(RecBox::Heading)].startsWith(PluralTitle(t.title)));
        }
    }
    // The capacitor of the example reads its common texts in 00 and in the spare 03.
    variants.state = {QStringLiteral("00"), true, 0, 0};
    EXPECT_EQ(edits.Show(0, true).text[0], QStringLiteral("Конденсатор"));
    EXPECT_EQ(edits.Show(0, true).text[3], QStringLiteral("100 мкФ"));
    // A component outside the current variant keeps its own segment only; one in no
    // variant shows its texts with no variant.
    variants.state = {QStringLiteral("00"), true, 0, 0};
    EXPECT_EQ(edits.Show(3, true).text[0], QString());
    EXPECT_EQ(edits.Show(4, false).text[0], QStringLiteral("Микросхема"));
    // With no variant the marker of differing texts stays.
    EXPECT_EQ(edits.Show(2, false).text[0], kVarDiffMarker);
}

// With no variant current a box shows what every variant of the component prints, or "<>"
// where two of them print differently: untagged, partly and fully tagged texts. Each shown
// text is checked against the list of elements of every variant, read the builders' way.
TEST_F(BoxesAsPrinted, WithNoVariantCurrentABoxShowsWhatEveryVariantPrints)
{
    variants.state = {QString(), false, 0, 0};
    const char* d = "<>";
    const struct {
        const char* refDes;
        std::array<const char*, 6> shown; // title, subtype, value, addit, document, note
    } expected[] = {
        {"C1", {"Конденсатор", "-Н90", "100 мкФ", "", "ОЖ0.464.111ТУ", ""}},
        {"R1", {"Резистор", "-0,125", d, "", "ШКАБ.434110.002 ТУ", d}},
        {"R2", {d, d, d, d, d, d}},
        {"L1", {"Дроссель", "", "10 мкГн", "", "", ""}},
        {"DD1", {"Микросхема", "", "", "", "бК0.347.457ТУ", ""}},
    };
    const AttrBox boxes[] = {AttrBox::Title, AttrBox::SType, AttrBox::Value,
                             AttrBox::Addit, AttrBox::Docum, AttrBox::Note};
    std::map<QString, std::map<int, VariantTexts>> printed;
    for (const QString& v : kActive)
        printed[v] = Printed(v);
    for (int i = 0; i < static_cast<int>(model.garrComps.size()); ++i) {
        ASSERT_EQ(C(i).aRefDes(), QString::fromUtf8(expected[i].refDes));
        const AttributeEdits::Shown s = edits.Show(i, false);
        for (size_t k = 0; k < std::size(boxes); ++k) {
            SCOPED_TRACE(C(i).aRefDes().toStdString() + " box " + std::to_string(k));
            const QString shown = s.text[static_cast<size_t>(boxes[k])];
            EXPECT_EQ(shown, QString::fromUtf8(expected[i].shown[k]));
            // What the variants print, as the box shows a text.
            QSet<QString> texts;
            for (const QString& v : C(i).arrVarNums()) {
                if (v.isEmpty() || !printed[v].count(i))
                    continue;
                const VariantTexts& t = printed[v].at(i);
                const QString all[] = {t.title.trimmed(), t.stype,           t.value.trimmed(),
                                       t.addit,           t.docum.trimmed(), t.note.trimmed()};
                texts << all[k];
            }
            if (shown == kVarDiffMarker) {
                EXPECT_GT(texts.size(), 1);
            } else if (!texts.isEmpty() && !(boxes[k] == AttrBox::Value && !s.valueLetters)) {
                EXPECT_EQ(texts, QSet<QString>{shown});
            }
        }
        // A name part the variants print differently leaves no one record to break.
        bool differs = false;
        for (size_t k = 0; k + 1 < std::size(boxes); ++k)
            differs = differs || s.text[static_cast<size_t>(boxes[k])] == kVarDiffMarker;
        EXPECT_EQ(rows.RecordsByRows(QString(), i, 1).shown[static_cast<size_t>(RecBox::Single)], !differs)
            << C(i).aRefDes().toStdString();
    }

    // The capacitor's value edited for 00 alone: 00 prints 0,22 мкФ, the others 100 мкФ.
    variants.state = {QStringLiteral("00"), true, 0, 0};
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::Value, QStringLiteral("0,22 мкФ"), 0, {{0, true}}, result));
    variants.state = {QString(), false, 0, 0};
    EXPECT_EQ(edits.Show(0, false).text[3], kVarDiffMarker);
    EXPECT_EQ(edits.Show(0, true).text[3], kVarDiffMarker); // a tick plays no part without editing
    // Enter on the box as shown writes nothing; the value typed again for all writes all.
    const QString before = C(0).aValueUntrimmed();
    EXPECT_FALSE(edits.Apply(AttrBox::Value, kVarDiffMarker, 0, {{0, false}}, result));
    EXPECT_EQ(C(0).aValueUntrimmed(), before);
    ASSERT_TRUE(edits.Apply(AttrBox::Value, QStringLiteral("100 мкФ"), 0, {{0, false}}, result));
    EXPECT_EQ(edits.Show(0, false).text[3], QStringLiteral("100 мкФ"));
    for (const QString& v : kActive)
        EXPECT_EQ(C(0).TextsForVariant(v).value, QStringLiteral("100 мкФ")) << v.toStdString();
}

// An edit in variant 00 writes 00 and leaves every other variant's texts byte for byte;
// the box then shows what was typed, as the list of elements of 00 prints it.
TEST_F(BoxesAsPrinted, AnEditInOneVariantLeavesTheOthersAsTheyWere)
{
    variants.state = {QStringLiteral("00"), true, 0, 0};
    const QStringList others{"01", "02", "03"};
    const struct {
        AttrBox box;
        const char* typed;
    } edits_[] = {{AttrBox::Title, "Конденсатор оксидный"}, {AttrBox::SType, "-Н50"},
                  {AttrBox::Value, "220 мкФ 20%"},          {AttrBox::Addit, "-25 В"},
                  {AttrBox::Docum, "ОЖ0.464.222ТУ"},        {AttrBox::Note, "Подбирают"}};
    for (int i : {0, 1, 2}) {
        for (const auto& e : edits_) {
            SCOPED_TRACE(C(i).aRefDes().toStdString() + " box " + std::to_string(static_cast<int>(e.box)));
            const QStringList before = Snapshot(i, others);
            AttributeEdits::ApplyResult result;
            ASSERT_TRUE(edits.Apply(e.box, QString::fromUtf8(e.typed), i, {{i, true}}, result));
            EXPECT_EQ(Snapshot(i, others), before);
            Sections();
            const std::map<int, VariantTexts> printed = Printed(QStringLiteral("00"));
            ASSERT_TRUE(printed.count(i));
            EXPECT_EQ(edits.Show(i, true).text[static_cast<size_t>(e.box)], QString::fromUtf8(e.typed));
            const VariantTexts& t = printed.at(i);
            const QString printedText[] = {t.title, {}, t.stype, t.value, t.addit, t.docum, t.note};
            EXPECT_EQ(printedText[static_cast<size_t>(e.box)], QString::fromUtf8(e.typed));
        }
    }
}

// Enter on a box that shows the text the documents already print writes nothing: no
// segment that repeats the common text, and the component does not count as changed;
// with group editing on or off, for one component or several.
TEST_F(BoxesAsPrinted, TheTextAlreadyShownWritesNoSegment)
{
    for (bool group : {true, false}) {
        for (const QString& v : kActive) {
            variants.state = {group ? v : QString(), group, 0, 0};
            for (int i : {0, 1, 2, 3}) {
                const bool ticked = group && C(i).InVariant(v);
                if (group && !ticked)
                    continue;
                const AttributeEdits::Shown s = edits.Show(i, ticked);
                for (AttrBox b :
                     {AttrBox::Title, AttrBox::SType, AttrBox::Value, AttrBox::Addit, AttrBox::Docum, AttrBox::Note}) {
                    const QString shown = s.text[static_cast<size_t>(b)];
                    if (shown == kVarDiffMarker)
                        continue;
                    SCOPED_TRACE(C(i).aRefDes().toStdString() + " in '" + v.toStdString() + "' box "
                                 + std::to_string(static_cast<int>(b)) + (group ? " group" : ""));
                    AttributeEdits::ApplyResult result;
                    edits.Apply(b, shown, i, {{i, ticked}}, result);
                    EXPECT_FALSE(C(i).AttribsIsChanged())
                        << C(i).aTitle().toStdString() << " | " << C(i).aValue().toStdString();
                }
            }
        }
    }
    // The capacitor and the resistor selected together in 00, the capacitor's title typed
    // again: the capacitor stays as it was, the resistor gets the title in a segment of 00
    // and still reads its own in the other variants.
    variants.state = {QStringLiteral("00"), true, 0, 0};
    const QString capacitor = C(0).aTitle();
    AttributeEdits::ApplyResult result;
    ASSERT_TRUE(edits.Apply(AttrBox::Title, QStringLiteral("Конденсатор"), 0, {{0, true}, {1, true}}, result));
    EXPECT_EQ(C(0).aTitle(), capacitor);
    EXPECT_EQ(C(1).aTitle(), QStringLiteral("Резистор<03>Резистор</03><00>Конденсатор</00>"));
    EXPECT_EQ(C(1).TextsForVariant(QStringLiteral("01")).title, QStringLiteral("Резистор"));
}

// Enter on a box that shows what the documents read writes nothing in any variant state: a
// component outside the current variant (its row not ticked, its boxes showing the common
// text), no variant current while group editing is on (a spare entry chosen, not activated),
// group editing off, texts stored with blanks that the boxes do not show, and a note that is
// already the phrase of a part not fitted.
TEST_F(BoxesAsPrinted, NoVariantStateTurnsTheShownTextIntoAnEdit)
{
    const auto add = [&](const char* refDes, const char* title, const char* addit, const char* note) {
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(QString::fromUtf8(refDes));
        c->set_Char(clsRefDes::Char(c->aRefDes()));
        c->set_aTitle(QString::fromUtf8(title));
        c->set_aAddit(QString::fromUtf8(addit));
        c->set_aNote(QString::fromUtf8(note));
        model.garrComps.push_back(std::move(c));
    };
    add("C9", "<00>Конденсатор </00><01>Конденсатор</01>", "-25 В  <01>-25 В </01>", "<00></00><01></01>");
    add("C10", "Конденсатор", "", "<00>Не устанавливается</00><01></01>");
    Sections();
    const auto texts = [&] {
        QList<QStringList> all;
        for (const auto& c : model.garrComps)
            all << QStringList{c->aTitle(), c->aSType(), c->aValueUntrimmed(), c->aAddit(), c->aDocum(), c->aNote()};
        return all;
    };
    struct State {
        QString current;
        bool group;
    };
    std::vector<State> states{{QString(), false}, {QString(), true}};
    for (const QString& v : kActive)
        states.push_back({v, true});
    const QList<QStringList> before = texts();
    for (const State& state : states) {
        variants.state = {state.current, state.group, 0, 0};
        for (int i = 0; i < static_cast<int>(model.garrComps.size()); ++i) {
            for (bool ticked : {false, true}) {
                if (ticked && !C(i).InVariant(state.current))
                    continue;
                const AttributeEdits::Shown s = edits.Show(i, ticked);
                for (AttrBox b :
                     {AttrBox::Title, AttrBox::SType, AttrBox::Value, AttrBox::Addit, AttrBox::Docum, AttrBox::Note}) {
                    const QString shown = s.text[static_cast<size_t>(b)];
                    if (shown == kVarDiffMarker)
                        continue;
                    SCOPED_TRACE(C(i).aRefDes().toStdString() + " in '" + state.current.toStdString() + "' box "
                                 + std::to_string(static_cast<int>(b)) + (state.group ? " group" : "")
                                 + (ticked ? " ticked" : ""));
                    AttributeEdits::ApplyResult result;
                    edits.Apply(b, shown, i, {{i, ticked}}, result);
                    ASSERT_EQ(texts(), before);
                    EXPECT_TRUE(result.removed.isEmpty());
                }
            }
        }
    }
}

// ---- drop-downs ----

TEST(AttributeValueLists, MenusOfferTheAsLoadedValueAndAtMost33Values)
{
    QStringList forty;
    for (int i = 1; i <= 40; ++i)
        forty << QStringLiteral("v%1").arg(i);
    ValueMenu m = AttributeValueLists::Fill(QStringLiteral("TIT"), forty.join(QStringLiteral("\r\n")), "Резистор");
    EXPECT_TRUE(m.asLoadedShown);
    EXPECT_EQ(m.asLoaded, QStringLiteral("Резистор"));
    EXPECT_EQ(m.values, forty.mid(0, 33));
    // Notes start with the two fixed ones, so at most 31 stored values follow.
    m = AttributeValueLists::Fill(QStringLiteral("NTE"), forty.join(u'\n'), QString());
    EXPECT_EQ(m.values.mid(0, 2), AttributeValueLists::FixedNotes());
    EXPECT_EQ(m.values.size(), 33);
    EXPECT_EQ(m.values.last(), QStringLiteral("v31"));
    m = AttributeValueLists::Fill(QStringLiteral("NTE"), QString(), QString());
    EXPECT_EQ(m.values, AttributeValueLists::FixedNotes());
    // A lone "-" would draw a separator; tolerances have no as-loaded entry.
    m = AttributeValueLists::Fill(QStringLiteral("TLR"), QStringLiteral("-\n± 5 %"), QString());
    EXPECT_FALSE(m.asLoadedShown);
    EXPECT_EQ(m.values, (QStringList{"-  ", "± 5 %"}));
}

TEST(AttributeValueLists, ChosenTexts)
{
    struct Case {
        AttrBox box;
        bool tolerance;
        const char* caption;
        const char* boxText;
        bool spaces;
        const char* expected;
    };
    const Case cases[] = {
        {AttrBox::Title, false, "", "Резистор", false, "No Title"},
        {AttrBox::Title, false, "Резистор", "", false, "Резистор"},
        {AttrBox::SType, false, "-  ", "x", false, "-"},
        {AttrBox::Value, false, "4,7 кОм", "1 кОм 5%", false, "4,7 кОм 5%"},
        {AttrBox::Value, false, "4,7 кОм", "1•кОм•5%", true, "4,7•кОм•5%"},
        {AttrBox::Value, true, "± 5 %", "1 кОм 10%", false, "1 кОм 5%"},
        {AttrBox::Value, true, "± 5 %", "1 кОм", false, "1 кОм 5%"},
        {AttrBox::Note, false, "Не устанавливается", "", true, "Не•устанавливается"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AttributeValueLists::ChosenText(c.box, c.tolerance, QString::fromUtf8(c.caption),
                                                  QString::fromUtf8(c.boxText), c.spaces),
                  QString::fromUtf8(c.expected))
            << c.caption << " / " << c.boxText;
}

TEST(AttributeValueLists, ListsComeFromTheDatabaseByLetters)
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    SystemClock clock;
    auto db = MakeSchemaDatabase(dir.path(), prompter, clock);
    ASSERT_EQ(db->RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("R"),
                                 QStringLiteral("PC"), QStringLiteral("u")),
              1);
    ASSERT_EQ(db->AttrListUpdate(QStringLiteral("PCBCHARS"), QStringLiteral("R"), QStringLiteral("TLR"),
                                 QStringLiteral("± 1 %\r\n± 5 %"), QStringLiteral("PC"), QStringLiteral("u")),
              1);
    EXPECT_EQ(AttributeValueLists::Open(db.get(), QStringLiteral("TLR"), QStringLiteral("R"), {}).values,
              (QStringList{"± 1 %", "± 5 %"}));
    // No database: the fixed entries only.
    EXPECT_EQ(AttributeValueLists::Open(nullptr, QStringLiteral("NTE"), QStringLiteral("R"), {}).values,
              AttributeValueLists::FixedNotes());
}

} // namespace
