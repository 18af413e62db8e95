#include "DesignFixture.h"

#include "platform/dbx/DbxStatus.h"
#include "support/FileBytes.h"

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

class DesignWriter : public DesignFixture {
protected:
    void Mark(int row) { model.docProps.garrDocProps.SetText(1, row, QStringLiteral("1")); }
    bool AnyMark()
    {
        for (int r = 0; r < kDocPropsRows; ++r)
            if (!model.docProps.garrDocProps.Text(1, r).isEmpty())
                return true;
        return false;
    }
    // Writes the model back, saves the design and reads it again into a new model, as a later
    // start of the program would.
    void WriteSaveAndReadAgain(SimulatedEditor& editor)
    {
        ASSERT_TRUE(Write());
        ASSERT_EQ(editor.Save(), 0);
        editor.Discard();
        model = ModelContext{};
        Read();
    }
};

TEST_F(DesignWriter, RoundTripOfTheRichDesign)
{
    Start(RichDesign());
    Read();
    ASSERT_TRUE(prompter.shown().empty());

    // Edits: pieces growing and shrinking, the value split 80/rest, a record type added, a
    // card value of one variant, the record type over "Type0"; title block, notes, variants.
    clsAttrComp& r1 = *Comp("R1");
    const QString longTitle = QString(300, u'Т');
    r1.set_aTitle(longTitle);
    r1.set_aType1(QStringLiteral("ABC"));
    const QString value100 = QString(79, u'4') + QStringLiteral("я") + QString(20, u'7');
    r1.set_aValue(value100);
    CardTexts pins = r1.GetPinPropsByIndexVN(2);
    pins[9] = QStringLiteral("5");
    ASSERT_TRUE(r1.SetPinPropsByIndexVN(pins, 2));
    Comp("C5")->set_aDocum(QStringLiteral("короткий"));
    Comp("VD3")->set_aType1(QStringLiteral("XY"));

    model.goAttDoc.set_aOboz(QStringLiteral("НОВ.001"));
    Mark(12);
    model.goAttDoc.set_aSpra(QStringLiteral("С-1"));
    Mark(2);
    model.goAttDoc.set_aAppr(QString());
    Mark(9);
    model.goAttDoc.set_aDesi(QString());
    Mark(4);
    notes = QStringList{QStringLiteral("Первая я"), QString(), QStringLiteral("Новая")};

    ASSERT_TRUE(Write());
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    // Design: oboz changed, SPRA added, APPR deleted; NOTES2 changed, NOTES5 deleted (notes0
    // holds the same escaped text and is left alone); PRODS0 changed.
    EXPECT_EQ(nDesign, 6);
    EXPECT_EQ(nComps, 3);
    // R1: Title, Title1 changed, TITLE2 and Title02 deleted, Type1 added, Value changed,
    // Value1 added, 10_Pins changed; C5: Docum changed, Docum1 deleted; VD3: Type0 deleted,
    // Type1 changed.
    EXPECT_EQ(nCompAttrs, 12);
    for (const auto& c : model.garrComps)
        EXPECT_FALSE(c->AttribsIsChanged()) << c->aRefDes().toStdString();
    EXPECT_FALSE(AnyMark());

    // What the design holds now.
    EXPECT_EQ(Attr("R1", "Title"), QString(254, u'Т'));
    EXPECT_EQ(Attr("R1", "Title1"), QString(46, u'Т'));
    EXPECT_FALSE(Attr("R1", "TITLE2"));
    EXPECT_FALSE(Attr("R1", "Title02"));
    EXPECT_EQ(Attr("R1", "Titles"), QStringLiteral("keep"));
    EXPECT_EQ(Attr("R1", "Title99999999999"), QStringLiteral("beyond"));
    EXPECT_EQ(Attr("R1", "Type1"), QStringLiteral("ABC"));
    EXPECT_EQ(Attr("R1", "Value"), QString(79, u'4') + QStringLiteral("["));
    EXPECT_EQ(Attr("R1", "Value1"), QStringLiteral("ya]") + QString(20, u'7'));
    EXPECT_EQ(Attr("R1", "Note"), QStringLiteral("<00>Основной</00><02>Запасной</02>")); // untouched
    EXPECT_EQ(Attr("R1", "1_InSch1"), QStringLiteral("0"));                              // untouched layout
    EXPECT_EQ(Attr("R1", "10_Pins"), QStringLiteral("<00>3</00><01>5</01>"));
    EXPECT_EQ(Attr("R1", "Part Number"), QStringLiteral("old pn"));
    EXPECT_EQ(Attr("C5", "Docum"), QStringLiteral("короткий"));
    EXPECT_FALSE(Attr("C5", "Docum1"));
    EXPECT_EQ(Attr("C5", "Title"), QStringLiteral("{Title}")); // the title by type was never written
    EXPECT_FALSE(Attr("VD3", "Type0"));
    EXPECT_EQ(Attr("VD3", "Type1"), QStringLiteral("XY"));
    EXPECT_EQ(Attr("VD3", "SType1"), QStringLiteral("b"));
    EXPECT_EQ(Attr("ZQ7", "Title2000000000"), QStringLiteral("дал[ya]еко"));
    EXPECT_EQ(DesignAttr("oboz"), QStringLiteral("НОВ.001"));
    EXPECT_EQ(DesignAttr("SPRA"), QStringLiteral("С-1"));
    EXPECT_FALSE(DesignAttr("APPR"));
    EXPECT_FALSE(DesignAttr("DESI"));
    EXPECT_EQ(DesignAttr("notes0"), QStringLiteral("Перва[ya] [ya]"));
    EXPECT_FALSE(DesignAttr("NOTES0") != DesignAttr("notes0")); // one attribute, not two
    EXPECT_EQ(DesignAttr("NOTES2"), QStringLiteral("Нова[ya]"));
    EXPECT_FALSE(DesignAttr("NOTES5"));
    EXPECT_EQ(DesignAttr("PRODS0"), QStringLiteral("<00>-01,О1</00><02></02><01></01>"));
    EXPECT_EQ(DesignAttr("Custom"), QStringLiteral("x"));

    // Read it all back into a fresh model.
    const QString writtenProds = prods;
    model = ModelContext{};
    Read();
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(Comp("R1")->aTitle(), longTitle);
    EXPECT_EQ(Comp("R1")->aType1(), QStringLiteral("ABC"));
    EXPECT_EQ(Comp("R1")->aValue(), value100);
    EXPECT_EQ(Comp("R1")->GetPinPropsByIndexVN(2)[9], QStringLiteral("5"));
    EXPECT_EQ(Comp("R1")->GetSchPropsByIndexVN(0)[0], QStringLiteral("150"));
    EXPECT_EQ(Comp("C5")->aDocum(), QStringLiteral("короткий"));
    EXPECT_EQ(Comp("C5")->aValue(), kValue0 + kValue1);
    EXPECT_EQ(Comp("VD3")->aType1(), QStringLiteral("XY"));
    EXPECT_EQ(Comp("VD3")->aSType(), QStringLiteral("ab"));
    EXPECT_EQ(Comp("ZQ7")->aTitle(), QStringLiteral("даляеко"));
    EXPECT_EQ(model.goAttDoc.aOboz(), QStringLiteral("НОВ.001"));
    EXPECT_EQ(model.goAttDoc.aSpra(), QStringLiteral("С-1"));
    EXPECT_EQ(model.goAttDoc.aNaim(), QStringLiteral("Плата_контроллера"));
    EXPECT_EQ(notes, (QStringList{QStringLiteral("Первая я"), QStringLiteral("Новая")}));
    EXPECT_EQ(prods, writtenProds);

    // A second write-back of the unchanged model touches no component; the notes lost
    // their empty line on reading, so "Новая" moves from NOTES2 to NOTES1.
    ASSERT_TRUE(Write());
    EXPECT_EQ(nDesign, 2);
    EXPECT_EQ(DesignAttr("NOTES1"), QStringLiteral("Нова[ya]"));
    EXPECT_FALSE(DesignAttr("NOTES2"));
    EXPECT_EQ(nComps, 0);
    EXPECT_EQ(nCompAttrs, 0);
}

// Card values are per-variant texts: read and not edited, a component writes nothing back;
// an edit for one variant writes that variant's segment, and the common text and the other
// variants' segments reach the design as they were, also across a new read.
TEST_F(DesignWriter, ACardValueEditedForOneVariantKeepsTheOthers)
{
    Start(DesignJson({}, {{"R1",
                           "Р1-12_0805",
                           {{"Title", "Резистор"},
                            {"Note", "<00></00><01></01><02></02>"},
                            {"3_InSch", "0,012"},
                            {"6_InSch", "<00>5</00><01>5</01><02>12</02>"},
                            {"7_InSch", "x<01>y</01>"},
                            {"1_Pins", "<02>3</02>7"}}}}));
    Read();
    ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_FALSE(Comp("R1")->AttribsIsChanged());
    ASSERT_TRUE(Write());
    EXPECT_EQ(nComps, 0);
    EXPECT_EQ(nCompAttrs, 0);

    clsAttrComp& r1 = *Comp("R1");
    CardTexts v00 = r1.GetSchPropsByIndexVN(1);
    EXPECT_EQ(v00[2], QStringLiteral("0,012")); // the common value, as the documents read it
    v00[2] = QStringLiteral("0,05");
    ASSERT_TRUE(r1.SetSchPropsByIndexVN(v00, 1));
    ASSERT_TRUE(Write());
    EXPECT_EQ(nComps, 1);
    EXPECT_EQ(nCompAttrs, 1);
    EXPECT_EQ(Attr("R1", "3_InSch"), QStringLiteral("0,012<00>0,05</00>"));
    EXPECT_EQ(Attr("R1", "6_InSch"), QStringLiteral("<00>5</00><01>5</01><02>12</02>"));
    EXPECT_EQ(Attr("R1", "7_InSch"), QStringLiteral("x<01>y</01>"));
    EXPECT_EQ(Attr("R1", "1_Pins"), QStringLiteral("<02>3</02>7"));

    model = ModelContext{};
    Read();
    const clsAttrComp& again = *Comp("R1");
    EXPECT_FALSE(again.AttribsIsChanged());
    const char* want[][3] = {{"0,05", "0,012", "0,012"}, {"5", "5", "12"}, {"x", "y", "x"}};
    for (int vn = 0; vn < 3; ++vn) {
        const CardTexts sch = again.GetSchPropsByIndexVN(vn + 1);
        EXPECT_EQ(sch[2], QString::fromUtf8(want[0][vn])) << vn;
        EXPECT_EQ(sch[5], QString::fromUtf8(want[1][vn])) << vn;
        EXPECT_EQ(sch[6], QString::fromUtf8(want[2][vn])) << vn;
        EXPECT_EQ(again.GetPinPropsByIndexVN(vn + 1)[0], vn == 2 ? QStringLiteral("3") : QStringLiteral("7")) << vn;
    }
    ASSERT_TRUE(Write());
    EXPECT_EQ(nCompAttrs, 0);
}

// A long text whose cut falls on a blank keeps that blank across write and read.
TEST_F(DesignWriter, InnerBlanksSurviveRepeatedRoundTrips)
{
    Start(DesignJson({}, {{"R1", "Р1-12_0805", {{"Title", "x"}}}}));
    Read();
    const QString text = QString(253, u'a') + QStringLiteral(" b ") + QString(300, u'c') + QStringLiteral(" d");
    Comp("R1")->set_aTitle(text);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(Write());
        model = ModelContext{};
        Read();
        EXPECT_EQ(Comp("R1")->aTitle(), text) << "round " << round;
        Comp("R1")->set_aTitle(text + QStringLiteral("!"));
        Comp("R1")->set_aTitle(text);
        Comp("R1")->set_aTitleFile(QString()); // changed again for the next round
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// The design gets a value without its outer blanks; the record that was written then counts
// as unchanged, blanks and all.
TEST_F(DesignWriter, AValueWithOuterBlanksIsUnchangedAfterTheWrite)
{
    Start(DesignJson({}, {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {"Value", "10 кОм"}}}}));
    Read();
    Comp("R1")->set_aValue(QStringLiteral("  22 кОм "));
    ASSERT_TRUE(Comp("R1")->AttribsIsChanged());
    ASSERT_TRUE(Write());
    EXPECT_EQ(Attr("R1", "Value"), QStringLiteral("22 кОм"));
    EXPECT_FALSE(Comp("R1")->AttribsIsChanged());
    ASSERT_TRUE(Write());
    EXPECT_EQ(nComps, 0);
}

// The link reads a value back without its trailing blanks. A value typed with blanks at its
// ends is written as typed, and every read-back check takes it for written: a title-block
// field, a note line and a card value, each written over an existing attribute and as a new
// one, bring no failure words, and a second write finds the notes as written. Each case has
// an editor of its own: a second one started on the same file would not be the one chosen.
class ValuesWithBlanks : public DesignWriter, public testing::WithParamInterface<bool> {};

TEST_P(ValuesWithBlanks, AreTakenAsWritten)
{
    const bool existing = GetParam();
    const QString blanked = QStringLiteral("  Константинопольский  ");
    NameValues design;
    NameValues card{{"Title", "Резистор"}};
    if (existing) {
        design = {{"DESI", "Иванов"}, {"NOTES0", "Было"}};
        card.push_back({"1_InSch", "5"});
    }
    Start(DesignJson(design, {{"R1", "Р1-12_0805", card}}));
    Read();
    ASSERT_EQ(Attr("R1", "1_InSch").has_value(), existing);
    prompter.clear();
    model.goAttDoc.set_aDesi(blanked);
    Mark(4);
    notes = {blanked};
    CardTexts values = Comp("R1")->GetSchPropsByIndexVN(0);
    values[0] = blanked;
    Comp("R1")->SetSchPropsByIndexVN(values, 0);
    ASSERT_TRUE(Write());
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(DesignAttr("DESI"), blanked);
    EXPECT_EQ(DesignAttr("NOTES0"), blanked);
    EXPECT_EQ(Attr("R1", "1_InSch"), blanked);
    EXPECT_EQ(nCompAttrs, 1);
    ASSERT_TRUE(Write());
    EXPECT_EQ(nDesign, 0);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Attributes, ValuesWithBlanks, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "OverAnExistingOne" : "AsANewOne");
});

struct PartNumberCase {
    const char* label;
    const char* mode;
    int compAttrs;
    int comps;
    QStringList messages;
    std::optional<QString> r1PartNumber;
};
void PrintTo(const PartNumberCase& c, std::ostream* os) { *os << c.label; }

class PartNumberModes : public DesignWriter, public testing::WithParamInterface<PartNumberCase> {};

TEST_P(PartNumberModes, PolicyOfTheSetting)
{
    const PartNumberCase& c = GetParam();
    Start(DesignJson({}, {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {"Value", "10 кОм"}, {"Part Number", "old"}}},
                          {"R2", "Р1-12_0805", {{"Title", "Резистор"}}},
                          {"C1", "К10-17в_0805", {{"Value", "1 мкФ"}}}}));
    settings.gbAutoTitle = false;
    Read();
    settings.gsNaimToPartNumber = QString::fromLatin1(c.mode);
    ASSERT_TRUE(Write());
    EXPECT_EQ(prompter.texts(), c.messages);
    EXPECT_EQ(nCompAttrs, c.compAttrs);
    EXPECT_EQ(nComps, c.comps);
    EXPECT_EQ(Attr("R1", "Part Number"), c.r1PartNumber);
    if (QString::fromLatin1(c.mode) == u"1") {
        EXPECT_EQ(Attr("R2", "Part Number"), Comp("R2")->PartNumber(BlankSettingsOf(settings)));
        EXPECT_FALSE(Attr("C1", "Part Number")); // no title, no part number
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PartNumberModes,
                         testing::Values(PartNumberCase{"Off", "0", 0, 0, {}, QStringLiteral("old")},
                                         PartNumberCase{
                                             "Set", "1", 2, 2, {}, QStringLiteral("Резистор Р1-12_0805 10 кОм")},
                                         PartNumberCase{"Delete",
                                                        "2",
                                                        1,
                                                        1,
                                                        {"Атрибут Part Number компонента R2 не удален",
                                                         "Атрибут Part Number компонента C1 не удален"},
                                                        std::nullopt}),
                         [](const testing::TestParamInfo<PartNumberCase>& i) { return std::string(i.param.label); });

// --- Injected faults: the right message, the writer goes on, nothing else is lost. -------

const QByteArray kFaultDesign = DesignJson(
    {{"OBOZ", "x"}, {"NOTES0", "a"}, {"NOTES1", "b"}},
    {{"R1", "Р1-12_0805", {{"Title", "abc"}, {"Title1", "def"}, {"Docum", "x"}, {"Docum1", "y"}, {"Note", "n"}}},
     {"R2", "Р1-12_0805", {{"Title", "второй"}}}});

class WriterFaults;

struct FaultCase {
    const char* label;
    const char* operation;
    const char* target;
    DbxFaultTable::Repeat repeat;
    QStringList messages;
    int design;
    int compAttrs;
    std::function<void(WriterFaults&)> check;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class WriterFaults : public DesignWriter, public testing::WithParamInterface<FaultCase> {
public:
    std::optional<QString> A(const char* ref, const char* name) { return Attr(ref, name); }
    std::optional<QString> D(const char* name) { return DesignAttr(name); }
};

const QString kTitle300 = QString(300, u'Т');
const QString kNote600 = QString(600, u'н');
const QString kModifyError = DbxStatusText(DbxStatus::ModifyError);

TEST_P(WriterFaults, ReportedAndTheRestIsWritten)
{
    const FaultCase& c = GetParam();
    Start(kFaultDesign);
    Read();
    Comp("R1")->set_aTitle(kTitle300);
    Comp("R1")->set_aDocum(QStringLiteral("z"));
    Comp("R1")->set_aNote(kNote600);
    Comp("R2")->set_aTitle(QStringLiteral("другой"));
    model.goAttDoc.set_aOboz(QStringLiteral("новое"));
    Mark(12);
    model.goAttDoc.set_aSpra(QStringLiteral("С-1"));
    Mark(2);
    notes = QStringList{QStringLiteral("A"), QString(), QStringLiteral("c")};
    if (*c.operation)
        box.desktop()->faults().Add(QString::fromLatin1(c.operation), QString::fromLatin1(c.target),
                                    DbxStatus::ModifyError, c.repeat);
    ASSERT_TRUE(Write());
    EXPECT_EQ(prompter.texts(), c.messages);
    EXPECT_EQ(nDesign, c.design);
    EXPECT_EQ(nCompAttrs, c.compAttrs);
    EXPECT_EQ(nComps, 2);
    EXPECT_FALSE(AnyMark());
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    // R2 comes after every fault and is always written.
    EXPECT_EQ(A("R2", "Title"), QStringLiteral("другой"));
    c.check(*this);
}

// Baseline: OBOZ changed, SPRA added, NOTES0 changed, NOTES1 deleted, NOTES2 added (5);
// R1: Title, Title1, Docum, Note changed, Docum1 deleted, Note1, Note2 added; R2: Title (8).
INSTANTIATE_TEST_SUITE_P(
    Cases, WriterFaults,
    testing::Values(FaultCase{"NoFault",
                              "",
                              "",
                              DbxFaultTable::Repeat::Always,
                              {},
                              5,
                              8,
                              [](WriterFaults& t) {
                                  EXPECT_EQ(t.A("R1", "Title"), QString(254, u'Т'));
                                  EXPECT_EQ(t.A("R1", "Note2"), QString(92, u'н'));
                                  EXPECT_FALSE(t.A("R1", "Docum1"));
                                  EXPECT_EQ(t.D("NOTES2"), QStringLiteral("c"));
                                  EXPECT_FALSE(t.D("NOTES1"));
                              }},
                    FaultCase{"ModifyExistingPiece",
                              "TModifyCompAttribute",
                              "Title1",
                              DbxFaultTable::Repeat::Always,
                              {"AttributeCompUpdate: " + kModifyError},
                              5,
                              7,
                              [](WriterFaults& t) {
                                  EXPECT_EQ(t.A("R1", "Title1"), QStringLiteral("def"));
                                  EXPECT_EQ(t.A("R1", "Title"), QString(254, u'Т'));
                                  EXPECT_EQ(t.A("R1", "Note1"), QString(254, u'н'));
                              }},
                    FaultCase{"AddNewPiece",
                              "TAddCompAttribute",
                              "Note1",
                              DbxFaultTable::Repeat::Always,
                              {"Атрибут \"Note1\" компонента \"R1\" не добавлен"},
                              5,
                              7,
                              [](WriterFaults& t) {
                                  EXPECT_FALSE(t.A("R1", "Note1"));
                                  EXPECT_EQ(t.A("R1", "Note2"), QString(92, u'н'));
                              }},
                    FaultCase{"ModifyAfterAdd",
                              "TModifyCompAttribute",
                              "Note2",
                              DbxFaultTable::Repeat::Once,
                              {"Атрибут \"Note2\" компонента \"R1\" добавлен, но запись в нем не правильна"},
                              5,
                              7,
                              [](WriterFaults& t) {
                                  // Added with its own piece, never with the value of the attribute before.
                                  EXPECT_EQ(t.A("R1", "Note2"), QString(92, u'н'));
                              }},
                    FaultCase{"DeleteSurplusPiece",
                              "TDeleteCompAttribute",
                              "Docum1",
                              DbxFaultTable::Repeat::Always,
                              {"Атрибут \"Docum1\" компонента \"R1\" не удален"},
                              5,
                              7,
                              [](WriterFaults& t) {
                                  EXPECT_EQ(t.A("R1", "Docum"), QStringLiteral("z"));
                                  EXPECT_EQ(t.A("R1", "Docum1"), QStringLiteral("y"));
                              }},
                    FaultCase{"ModifyTitleBlock",
                              "TModifyDesignAttribute",
                              "OBOZ",
                              DbxFaultTable::Repeat::Always,
                              {"Атрибут \"OBOZ\" документа не обновлен", "ADUpdate: " + kModifyError},
                              4,
                              8,
                              [](WriterFaults& t) { EXPECT_EQ(t.D("OBOZ"), QStringLiteral("x")); }},
                    FaultCase{"AddTitleBlock",
                              "TAddDesignAttribute",
                              "SPRA",
                              DbxFaultTable::Repeat::Always,
                              {"Атрибут \"SPRA\" документа не добавлен"},
                              4,
                              8,
                              [](WriterFaults& t) {
                                  EXPECT_FALSE(t.D("SPRA"));
                                  EXPECT_EQ(t.D("OBOZ"), QStringLiteral("новое"));
                              }},
                    FaultCase{"DeleteListElement",
                              "TDeleteDesignAttribute",
                              "NOTES1",
                              DbxFaultTable::Repeat::Always,
                              {"Не удалось удалить атрибут NOTES1 в Design Info"},
                              4,
                              8,
                              [](WriterFaults& t) {
                                  EXPECT_EQ(t.D("NOTES1"), QStringLiteral("b"));
                                  EXPECT_EQ(t.D("NOTES2"), QStringLiteral("c"));
                              }},
                    FaultCase{"AddListElement",
                              "TAddDesignAttribute",
                              "NOTES2",
                              DbxFaultTable::Repeat::Always,
                              {"Не удалось добавить атрибут NOTES2 в Design Info"},
                              4,
                              8,
                              [](WriterFaults& t) { EXPECT_FALSE(t.D("NOTES2")); }},
                    FaultCase{"ModifyListElement",
                              "TModifyDesignAttribute",
                              "NOTES0",
                              DbxFaultTable::Repeat::Always,
                              {"Не удалось изменить атрибут NOTES0 в Design Info"},
                              4,
                              8,
                              [](WriterFaults& t) { EXPECT_EQ(t.D("NOTES0"), QStringLiteral("a")); }}),
    [](const testing::TestParamInfo<FaultCase>& i) { return std::string(i.param.label); });

TEST_F(DesignWriter, ListsInAnyLetterCaseAreUpdatedAndDeleted)
{
    Start(DesignJson({{"notes0", "old"}, {"Notes1", "old 2"}, {"prods0", "<00>a,b</00>"}}, {}));
    Read();
    notes = QStringList{QStringLiteral("new")};
    prods = QString();
    ASSERT_TRUE(Write());
    EXPECT_EQ(DesignAttrNames(), QStringList{"notes0"});
    EXPECT_EQ(DesignAttr("notes0"), QStringLiteral("new"));
    EXPECT_EQ(nDesign, 3); // notes0 changed, Notes1 and prods0 deleted
    model = ModelContext{};
    Read();
    EXPECT_EQ(notes, QStringList{"new"});
    notes = QStringList{QString()};
    ASSERT_TRUE(Write());
    EXPECT_TRUE(DesignAttrNames().isEmpty());
}

TEST_F(DesignWriter, OverlongDesignValuesAreCutWithAMessage)
{
    Start(DesignJson({}, {}));
    Read();
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << QStringLiteral("line %1").arg(i);
    many[3] = QString(300, u'ж');
    notes = many;
    model.goAttDoc.set_aNaim(QString(260, u'я')); // 1040 characters escaped
    Mark(13);
    ASSERT_TRUE(Write());
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{"Атрибуты NOTES в Design Info хранят не больше 100 элементов: элементы после 100-го не записаны",
                     "Атрибут NOTES3 в Design Info обрезан до 255 символов",
                     "Атрибут \"NAIM\" документа обрезан до 255 символов"}));
    EXPECT_FALSE(DesignAttr("NOTES100"));
    EXPECT_EQ(DesignAttr("NOTES99"), QStringLiteral("line 99"));
    EXPECT_EQ(DesignAttr("NOTES3"), QString(255, u'ж'));
    EXPECT_EQ(DesignAttr("NAIM")->size(), 252); // 63 whole escapes
    EXPECT_EQ(nDesign, 101);
}

// Every control character of the code page, written into a component's title, a card value,
// a title-block value, a note line and the variant list, saved and read again: each comes back
// as written, but the one the editor link's fields end at. A text holding that one is not
// stored at all, whichever road brought it (the part number made of the title too): words name
// the attribute and the character, and the design file stays as it was.
TEST_F(DesignWriter, ATextTheFieldsWouldEndEarlyIsNotStoredAndEveryOtherControlCharacterComesBack)
{
    Start(DesignJson({{"DESI", "Иванов"}, {"NOTES0", "Было"}, {"PRODS0", "<00>-01,О1</00>"}},
                     {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {"1_InSch", "5"}}}}));
    settings.gsNaimToPartNumber = QStringLiteral("1");
    SimulatedEditor* editor = box.desktop()->Editors().front();
    QList<char16_t> controls; // the NUL first, while the design holds what it began with
    for (char16_t c = 0; c < 0x20; ++c)
        controls << c;
    controls << 0x7F;
    for (const char16_t c : controls) {
        SCOPED_TRACE(int(c));
        model = ModelContext{};
        Read();
        const QString text = QStringLiteral("a") + QChar(c) + QStringLiteral("b");
        const QString prodsWritten = QStringLiteral("<00>") + text + QStringLiteral(",О1</00>");
        Comp("R1")->set_aTitle(text);
        CardTexts values = Comp("R1")->GetSchPropsByIndexVN(0);
        values[0] = text;
        Comp("R1")->SetSchPropsByIndexVN(values, 0);
        model.goAttDoc.set_aDesi(text);
        Mark(4);
        notes = QStringList{text};
        prods = prodsWritten;
        const QByteArray before = FileBytes(editor->entry().design);
        prompter.clear();
        ASSERT_NO_FATAL_FAILURE(WriteSaveAndReadAgain(*editor));
        if (FirstCharacterAFieldEndsAt(text) < 0) {
            EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
            EXPECT_EQ(Comp("R1")->aTitle(), text);
            EXPECT_EQ(Comp("R1")->GetSchPropsByIndexVN(0)[0], text);
            EXPECT_EQ(model.goAttDoc.aDesi(), text);
            EXPECT_EQ(notes, QStringList{text});
            EXPECT_EQ(prods, prodsWritten);
            continue;
        }
        const QString cut =
            QStringLiteral("проект обрывает текст на знаке «␀» (U+0000), — конец текста был бы потерян.");
        EXPECT_EQ(prompter.texts(), (QStringList{"Атрибуты PRODS в Design Info не записаны: " + cut,
                                                 "Атрибут NOTES0 в Design Info не записан: " + cut,
                                                 "Атрибут «DESI» документа не записан: " + cut,
                                                 "Атрибут «Title» компонента «R1» не записан: " + cut,
                                                 "Атрибут «1_InSch» компонента «R1» не записан: " + cut,
                                                 "Атрибут «Part Number» компонента «R1» не записан: " + cut}));
        EXPECT_EQ(FileBytes(editor->entry().design), before);
        EXPECT_EQ(Comp("R1")->aTitle(), QStringLiteral("Резистор"));
        EXPECT_EQ(model.goAttDoc.aDesi(), QStringLiteral("Иванов"));
        EXPECT_EQ(notes, QStringList{"Было"});
        EXPECT_EQ(prods, QStringLiteral("<00>-01,О1</00>"));
    }
}

// A text longer than one piece under a name that leaves no room for the pieces' numbers: the
// name field would cut "<name>1" back to "<name>", and the later piece would replace the first.
// The text is not stored, words say why, and the design file stays as it was; a name one
// shorter takes the same text whole.
TEST_F(DesignWriter, ATextWhosePieceNamesTheFieldWouldCutIsNotStored)
{
    const QString note = QString(300, u'ж'); // two pieces: the second named "<name>1"
    for (const int length : {100, 99}) {
        SCOPED_TRACE(length);
        const QString name = QString(length, u'N');
        Start(DesignJson({}, {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {name, "Было"}}}}));
        settings.gsAttrNameNote = name;
        Read();
        SimulatedEditor* editor = box.desktop()->Editors().front();
        const QByteArray before = FileBytes(editor->entry().design);
        Comp("R1")->set_aNote(note);
        prompter.clear();
        ASSERT_NO_FATAL_FAILURE(WriteSaveAndReadAgain(*editor));
        if (length == 99) {
            EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
            EXPECT_EQ(Comp("R1")->aNote(), note);
            continue;
        }
        EXPECT_EQ(prompter.texts(), QStringList{"Атрибут «" + name
                                                + "» компонента «R1» не записан: проект хранит имя атрибута не "
                                                  "длиннее 100 знаков, а часть 1 этого текста легла бы под имя «"
                                                + name
                                                + "1» длиной 101, "
                                                  "— текст был бы потерян."});
        EXPECT_EQ(FileBytes(editor->entry().design), before);
        EXPECT_EQ(Comp("R1")->aNote(), QStringLiteral("Было"));
    }
}

// A text the writer refuses with words is not in the design, so it stays a change: the next
// write-back tries it again and refuses it again, and a window would still show it and ask
// about it when closed. A name from the settings that the design would not keep (too long, or
// with a character outside its code page) refuses every text under it: nothing is stored under
// another name. The title changed beside it is written and no longer a change, as ever.
class RefusedTexts;

struct RefusedCase {
    const char* label;
    std::function<void(RefusedTexts&)> edit;
    QString words;
    bool titleBlock; // the refused text is a title-block row's
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label; }

class RefusedTexts : public DesignWriter, public testing::WithParamInterface<RefusedCase> {
public:
    using DesignWriter::Comp;
    using DesignWriter::Mark;
    using DesignWriter::model;
    using DesignWriter::settings;
};

TEST_P(RefusedTexts, StayChangesAndAreRefusedAgain)
{
    const RefusedCase& c = GetParam();
    Start(DesignJson({{"DESI", "Иванов"}}, {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {"1_InSch", "5"}}}}));
    Read();
    Comp("R1")->set_aTitle(QStringLiteral("Резистор новый"));
    c.edit(*this);
    const QStringList names = AttrNames("R1");
    const QStringList designNames = DesignAttrNames();
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass);
        prompter.clear();
        ASSERT_TRUE(Write());
        EXPECT_EQ(prompter.texts(), QStringList{c.words});
        EXPECT_EQ(nCompAttrs, pass == 1 ? 1 : 0);
        EXPECT_EQ(nDesign, 0);
        EXPECT_EQ(Attr("R1", "Title"), QStringLiteral("Резистор новый"));
        EXPECT_FALSE(Comp("R1")->TitleIsChanged());
        EXPECT_EQ(Comp("R1")->AttribsIsChanged(), !c.titleBlock);
        EXPECT_EQ(AnyMark(), c.titleBlock);
        EXPECT_EQ(AttrNames("R1"), names);
        EXPECT_EQ(DesignAttrNames(), designNames);
        EXPECT_EQ(Attr("R1", "1_InSch"), QStringLiteral("5"));
        EXPECT_EQ(DesignAttr("DESI"), QStringLiteral("Иванов"));
    }
}

const QString kNulText = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
const QString kNulWords = QStringLiteral("проект обрывает текст на знаке «␀» (U+0000), — конец текста был бы потерян.");
const QString kName100 = QString(100, u'N');
const QString kName101 = QString(101, u'N');

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTexts,
    testing::Values(
        RefusedCase{"PieceName",
                    [](RefusedTexts& r) {
                        r.settings.gsAttrNameAddit = kName100;
                        r.Comp("R1")->set_aAddit(QString(300, u'ж'));
                    },
                    "Атрибут «" + kName100
                        + "» компонента «R1» не записан: проект хранит имя атрибута не длиннее 100 знаков, а "
                          "часть 1 этого текста легла бы под имя «"
                        + kName100 + "1» длиной 101, — текст был бы потерян.",
                    false},
        RefusedCase{"CardText",
                    [](RefusedTexts& r) {
                        clsAttrComp& r1 = *r.Comp("R1");
                        CardTexts values = r1.GetSchPropsByIndexVN(0);
                        values[0] = kNulText;
                        r1.SetSchPropsByIndexVN(values, 0);
                    },
                    "Атрибут «1_InSch» компонента «R1» не записан: " + kNulWords, false},
        RefusedCase{"TitleBlockRowInTheDesign",
                    [](RefusedTexts& r) {
                        r.model.goAttDoc.set_aDesi(kNulText);
                        r.Mark(4);
                    },
                    "Атрибут «DESI» документа не записан: " + kNulWords, true},
        RefusedCase{"TitleBlockRowToAdd",
                    [](RefusedTexts& r) {
                        r.model.goAttDoc.set_aNaim(kNulText);
                        r.Mark(13);
                    },
                    "Атрибут «NAIM» документа не записан: " + kNulWords, true},
        RefusedCase{"NameTooLong",
                    [](RefusedTexts& r) {
                        r.settings.gsAttrNameAddit = kName101;
                        r.Comp("R1")->set_aAddit(QString(20, u'д'));
                    },
                    "Атрибут «" + kName101
                        + "» компонента «R1» не записан: проект хранит имя атрибута не длиннее 100 знаков, а в "
                          "нем 101, — конец текста был бы потерян.\r\nИзмените имя атрибута в настройках.",
                    false},
        RefusedCase{"NameOutsideTheCodePage",
                    [](RefusedTexts& r) {
                        r.settings.gsAttrNameAddit = QStringLiteral("Ad≤dit");
                        r.Comp("R1")->set_aAddit(QString(20, u'д'));
                    },
                    QStringLiteral("Атрибут «Ad≤dit» компонента «R1» не записан: в кодировке проекта "
                                   "(Windows-1251) нет знака «≤» (U+2264), — проект хранит его знаком «?».\r\n"
                                   "Измените имя атрибута в настройках."),
                    false}),
    [](const testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.label); });

// A note typed for 150 components under a name the design cannot keep, and a card value two
// other components cannot keep: one box for each cause, naming the components it held back by
// designator ranges, whatever their number; every other text of those components and of all
// others is written, as the design file read again shows.
TEST_F(DesignWriter, RefusesOnceForEachCauseNamingTheComponentsByRanges)
{
    std::vector<CompSpec> comps;
    for (int n = 1; n <= 100; ++n)
        comps.push_back({QStringLiteral("C%1").arg(n), QStringLiteral("К10-17в_0805"), {{"Title", "Конденсатор"}}});
    for (int n = 1; n <= 55; ++n)
        comps.push_back({QStringLiteral("R%1").arg(n), QStringLiteral("Р1-12_0805"), {{"Title", "Резистор"}}});
    Start(DesignJson({}, comps));
    Read();
    ASSERT_EQ(model.garrComps.size(), comps.size());
    settings.gsAttrNameNote = kName101;
    QStringList noted;
    for (const auto& c : model.garrComps) {
        c->set_aTitle(c->aTitle() + QStringLiteral(" новый"));
        const QString r = c->aRefDes();
        if ((r.startsWith(u'C') && r != u"C50") || (r.startsWith(u'R') && (r.mid(1).toInt() <= 50 || r == u"R52"))) {
            c->set_aNote(QStringLiteral("Проверить"));
            noted << r;
        }
    }
    ASSERT_EQ(noted.size(), 150);
    for (const char* r : {"R53", "R54"}) {
        CardTexts values = Comp(r)->GetSchPropsByIndexVN(0);
        values[0] = kNulText;
        ASSERT_TRUE(Comp(r)->SetSchPropsByIndexVN(values, 0));
    }
    SimulatedEditor* editor = box.desktop()->Editors().front();
    ASSERT_TRUE(Write());
    EXPECT_EQ(prompter.texts(),
              (QStringList{"Атрибут «" + kName101
                               + "» компонентов «C1...C49,C51...C100,R1...R50,R52» не записан: проект хранит имя "
                                 "атрибута не длиннее 100 знаков, а в нем 101, — конец текста был бы потерян.\r\n"
                                 "Измените имя атрибута в настройках.",
                           "Атрибут «1_InSch» компонентов «R53,R54» не записан: " + kNulWords}));
    EXPECT_EQ(nComps, 155);
    EXPECT_EQ(nCompAttrs, 155);
    for (const auto& c : model.garrComps) {
        const QString r = c->aRefDes();
        SCOPED_TRACE(r.toStdString());
        EXPECT_FALSE(c->TitleIsChanged());
        EXPECT_EQ(c->AttribsIsChanged(), noted.contains(r) || r == u"R53" || r == u"R54");
    }
    ASSERT_EQ(editor->Save(), 0);
    editor->Discard();
    model = ModelContext{};
    prompter.clear();
    Read();
    for (const auto& c : model.garrComps) {
        SCOPED_TRACE(c->aRefDes().toStdString());
        EXPECT_EQ(c->aTitle(), (c->aRefDes().startsWith(u'C') ? QStringLiteral("Конденсатор новый")
                                                              : QStringLiteral("Резистор новый")));
        EXPECT_EQ(AttrNames(c->aRefDes()), QStringList{"Title"});
    }
    EXPECT_EQ(model.garrComps.size(), comps.size());
}

TEST_F(DesignWriter, RefusesWithoutALinkOrWithConflictingNames)
{
    Start(kFaultDesign);
    Read();
    Comp("R1")->set_aTitle(QStringLiteral("new"));
    settings.gsAttrNameDocum = QStringLiteral("Type");
    EXPECT_FALSE(Write());
    EXPECT_EQ(nDesign, -1);
    EXPECT_TRUE(prompter.texts().value(0).contains(QStringLiteral("\"Type\"")));
    EXPECT_EQ(Attr("R1", "Title"), QStringLiteral("abc"));
    EXPECT_TRUE(Comp("R1")->TitleIsChanged());

    settings.gsAttrNameDocum = QStringLiteral("Docum");
    prompter.clear();
    box.desktop()->faults().Add("TOpenDesign", {}, DbxStatus::ConnectionError, DbxFaultTable::Repeat::Once);
    EXPECT_FALSE(Write());
    EXPECT_EQ(prompter.texts(), QStringList{"PCADStatus: Connection Error"});
    EXPECT_EQ(nComps, -1);
    EXPECT_TRUE(Comp("R1")->TitleIsChanged());
}

TEST_F(DesignWriter, GapInStoredPiecesIsFilled)
{
    Start(DesignJson({}, {{"R1", "Р1-12_0805", {{"Title", "abc"}, {"Title3", "def"}}}}));
    Read();
    ASSERT_EQ(Comp("R1")->aTitle(), QStringLiteral("abcdef"));
    const QString text = QString(600, u'ш');
    Comp("R1")->set_aTitle(text);
    ASSERT_TRUE(Write());
    EXPECT_EQ(AttrNames("R1"), (QStringList{"Title", "Title1", "Title2"}));
    model = ModelContext{};
    Read();
    EXPECT_EQ(Comp("R1")->aTitle(), text);
}

} // namespace
