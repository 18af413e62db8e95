#include "DesignFixture.h"

#include "platform/dbx/DbxStatus.h"
#include "support/FileBytes.h"

using namespace zk;
using namespace zk::test;

namespace {

class DesignReader : public DesignFixture {};

TEST_F(DesignReader, RichDesignFillsEveryFieldOfTheModel)
{
    Start(RichDesign());
    model.goAttDoc.set_aSpra(QStringLiteral("keep"));
    model.goAttDoc.set_aDesi(QStringLiteral("Старый"));
    prods = QStringLiteral("caller's");
    Read();
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);

    // Design attributes: title block, variant list (with the variants the notes use), notes.
    const clsAttDoc& doc = model.goAttDoc;
    EXPECT_EQ(doc.aProj(), QStringLiteral("AB"));
    EXPECT_EQ(doc.aOboz(), QStringLiteral("АБВГ.468157.001ПЭ3"));
    EXPECT_EQ(doc.aNaim(), QStringLiteral("Плата_контроллера"));
    EXPECT_EQ(doc.aNaimDB(), QStringLiteral("Плата контроллера"));
    EXPECT_EQ(doc.aFirm(), QString());
    EXPECT_EQ(doc.aDesi(), QString());
    EXPECT_EQ(doc.aAppr(), QStringLiteral("Савя"));
    EXPECT_EQ(doc.aSpra(), QStringLiteral("keep"));
    EXPECT_EQ(prods, QStringLiteral("<00>-01,О1</00><02></02><01></01>"));
    EXPECT_EQ(notes, (QStringList{QStringLiteral("Первая я"), QStringLiteral("Третья")}));

    // Components in the editor's order; XX (no digits) is left out.
    ASSERT_EQ(model.garrComps.size(), 5u);
    QStringList refs;
    for (const auto& c : model.garrComps)
        refs << c->aRefDes();
    EXPECT_EQ(refs, (QStringList{"R1", "C5", "DD1*", "VD3", "ZQ7"}));

    const clsAttrComp& r1 = *Comp(QStringLiteral("R1"));
    EXPECT_EQ(r1.Char(), QStringLiteral("R"));
    EXPECT_EQ(r1.RefDesForSort(), model.goRefDes.RefDesForSort(QStringLiteral("R1")));
    EXPECT_EQ(r1.aTitle(), QStringLiteral("abcdefghi")); // out of order; Title02 met after TITLE2
    EXPECT_EQ(r1.aType(), QStringLiteral("Р1-12_0805"));
    EXPECT_EQ(r1.aType1(), QStringLiteral("Р1-12_0805")); // no record type: the component type
    EXPECT_EQ(r1.aValue(), QStringLiteral("10 кОм"));
    EXPECT_EQ(r1.aNote(), QStringLiteral("<00>Основной</00><02>Запасной</02>"));
    EXPECT_EQ(r1.arrVarNums(), (QStringList{"00", "02"}));
    EXPECT_FALSE(r1.AttribsIsChanged());
    EXPECT_EQ(r1.GetSchPropsByIndexVN(0)[0], QStringLiteral("150"));
    EXPECT_EQ(r1.GetPinPropsByIndexVN(1)[9], QStringLiteral("3"));
    EXPECT_EQ(r1.GetPinPropsByIndexVN(2)[9], QStringLiteral("4"));
    EXPECT_EQ(r1.GetArrayAttrPins()[9], QStringLiteral("<00>3</00><01>4</01>"));

    const clsAttrComp& c5 = *Comp(QStringLiteral("C5"));
    EXPECT_EQ(c5.aTitle(), QStringLiteral("Конденсатор")); // "{Title}" reads empty; title by type
    EXPECT_EQ(c5.LoadTitle, QStringLiteral("Конденсатор"));
    EXPECT_EQ(c5.aType1(), QStringLiteral("К10-17в-Н90"));
    EXPECT_EQ(c5.aSType(), QString());
    EXPECT_EQ(c5.aDocum(), QString(252, u'д') + QStringLiteral("яконец")); // "я" across pieces
    EXPECT_EQ(c5.aValue(), kValue0 + kValue1);
    EXPECT_EQ(c5.aNote(), QString());

    const clsAttrComp& dd1 = *Comp(QStringLiteral("DD1*"));
    EXPECT_EQ(dd1.Char(), QStringLiteral("DD"));
    EXPECT_EQ(dd1.aNote(), QStringLiteral("не устанавливается"));

    const clsAttrComp& vd3 = *Comp(QStringLiteral("VD3"));
    EXPECT_EQ(vd3.aTitle(), QStringLiteral("No Title"));
    EXPECT_EQ(vd3.aType1(), QStringLiteral("AB")); // Type0 is piece 0 of the record type
    EXPECT_EQ(vd3.aProdVars(), QStringLiteral("p1p2"));
    EXPECT_EQ(vd3.LoadProdVars, QStringLiteral("p1p2"));
    EXPECT_EQ(vd3.aAddit(), QStringLiteral("Доп"));
    EXPECT_EQ(vd3.aSType(), QStringLiteral("ab"));

    const clsAttrComp& zq7 = *Comp(QStringLiteral("ZQ7"));
    EXPECT_EQ(zq7.aTitle(), QStringLiteral("даляеко")); // piece 2000000000, stored sparsely
    EXPECT_EQ(zq7.aType(), QString());
    EXPECT_EQ(zq7.aValue(), QString());

    // Panels: the count and the excluded (DD1* by its note, VD3 by its title).
    EXPECT_EQ(all.last(), QStringLiteral("Всего 5"));
    EXPECT_EQ(exc.texts, (QStringList{"Исключено 0", "Исключено 1", "Исключено 2"}));

    // Empty recognised attributes are gone; values in braces, the bare "Value", unknown
    // names and the components the reader left out stay.
    EXPECT_FALSE(Attr("R1", "Value1"));
    EXPECT_FALSE(Attr("R1", "10_InSch"));
    EXPECT_FALSE(Attr("C5", "SType"));
    EXPECT_EQ(Attr("C5", "Title"), QStringLiteral("{Title}"));
    EXPECT_EQ(Attr("C5", "Note"), QStringLiteral("{x}"));
    EXPECT_EQ(Attr("ZQ7", "Value"), QString());
    EXPECT_EQ(Attr("XX", "Note"), QString());
    EXPECT_EQ(Attr("R1", "Titles"), QStringLiteral("keep"));
    EXPECT_EQ(Attr("R1", "Title99999999999"), QStringLiteral("beyond"));
    EXPECT_EQ(DesignAttrNames(),
              (QStringList{"PROJ", "oboz", "NAIM", "FIRM", "APPR", "PRODS0", "notes0", "NOTES2", "NOTES5", "Custom"}));

    // Registration: only the new type and the new letter are written, with the audit names.
    EXPECT_EQ(DbColumn("SELECT TYP FROM PCBTYPES WHERE CMPU = 'PC-КБ1'"), QStringList{"НОВЫЙ_ТИП"});
    EXPECT_EQ(DbColumn("SELECT USR FROM PCBTYPES WHERE CMPU = 'PC-КБ1'"), QStringList{"иванов"});
    EXPECT_EQ(DbColumn("SELECT CHR FROM PCBCHARS WHERE CMPU = 'PC-КБ1'"), QStringList{"ZQ"});
    EXPECT_FALSE(db->IsConnected());
}

TEST_F(DesignReader, AutomaticRecordTypeAndTitleFollowTheSettings)
{
    Start(DesignJson({}, {{"C1", "К10-17в_0805", {}}, {"C2", "НЕИЗВЕСТНЫЙ", {}}}));
    settings.gbAutoType = true;
    settings.gbAutoTitle = false;
    Read();
    EXPECT_EQ(Comp("C1")->aType1(), QStringLiteral("К10-17в"));
    EXPECT_EQ(Comp("C1")->aTitle(), QString());
    EXPECT_EQ(Comp("C2")->aType1(), QStringLiteral("НЕИЗВЕСТНЫЙ")); // an unknown type proposes itself
    EXPECT_FALSE(Comp("C1")->AttribsIsChanged());
}

TEST_F(DesignReader, EmptyDesignLeavesOneEmptySlot)
{
    Start(DesignJson({}, {{"XX", "", {}}}));
    model.garrComps.emplace_back(std::make_unique<clsAttrComp>());
    Read();
    ASSERT_EQ(model.garrComps.size(), 1u);
    EXPECT_EQ(model.garrComps.front(), nullptr);
    EXPECT_EQ(all.last(), QStringLiteral("Всего 0"));
    EXPECT_EQ(notes, QStringList{QString()});
    EXPECT_EQ(prods, QString());
    EXPECT_EQ(DbColumn("SELECT TYP FROM PCBTYPES WHERE CMPU = 'PC-КБ1'"), QStringList());
}

TEST_F(DesignReader, ProgressEveryTenthComponent)
{
    std::vector<CompSpec> comps;
    for (int i = 1; i <= 25; ++i)
        comps.push_back({QStringLiteral("R%1").arg(i), QStringLiteral("Р1-12_0805"), {{"Title", "Резистор"}}});
    Start(DesignJson({}, comps));
    Read();
    EXPECT_EQ(all.texts, (QStringList{"Всего 10", "Всего 20", "Всего 25"}));
    EXPECT_GE(turns, 2 + 25); // every tenth component and every registration step
}

TEST_F(DesignReader, NoteLinesKeepALeadingGapButCloseInnerOnes)
{
    Start(DesignJson({{"NOTES1", "b"}, {"NOTES03", "d"}}, {}));
    Read();
    EXPECT_EQ(notes, (QStringList{QString(), "b", "d"}));
}

// How the link failed to open the design: no editor answered, or the editor answered with a
// refusal of its own (a file it cannot read, another design than the one chosen).
enum class LinkFailure { NoAnswer, FileCutShort, HoldsAnotherDesign };

struct LinkFailureCase {
    const char* name;
    LinkFailure failure;
    const char* firstWords; // how the one message of the link layer begins
    bool saysNoConnection;  // "Не удалось соединиться с P-CAD" follows it
};
void PrintTo(const LinkFailureCase& c, std::ostream* os) { *os << c.name; }

class LinkFailureRead : public DesignReader, public testing::WithParamInterface<LinkFailureCase> {};

// The reader leaves the model as it was, and the user hears what happened once: the
// editor's refusal alone when it answered, the link's failure after the status when not.
TEST_P(LinkFailureRead, LeavesTheModelAsItWasAndSaysWhatHappened)
{
    Start(RichDesign());
    const QString file = box.desktop()->Editors().front()->entry().design;
    const QByteArray bytes = FileBytes(file);
    switch (GetParam().failure) {
    case LinkFailure::NoAnswer:
        box.desktop()->faults().Add("TOpenDesign", {}, DbxStatus::ConnectionError, DbxFaultTable::Repeat::Once);
        break;
    case LinkFailure::FileCutShort:
        EditorSandbox::WriteFile(file, bytes.left(bytes.size() / 2));
        break;
    case LinkFailure::HoldsAnotherDesign:
        ctx.gsSchPath = box.WriteDesign(QStringLiteral("other.sch.json"));
        break;
    }
    const QByteArray onDisk = FileBytes(file);
    model.goAttDoc.set_aOboz(QStringLiteral("before"));
    prods = QStringLiteral("caller's");
    notes = QStringList{"x", "y"};
    Read();
    const QStringList texts = prompter.texts();
    ASSERT_EQ(texts.size(), GetParam().saysNoConnection ? 2 : 1) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.front().startsWith(QString::fromUtf8(GetParam().firstWords))) << texts.front().toStdString();
    if (GetParam().saysNoConnection) {
        EXPECT_EQ(texts.back(), QStringLiteral("Не удалось соединиться с P-CAD"));
        EXPECT_EQ(prompter.shown().back().title, kProgramTitle);
    }
    EXPECT_EQ(prods, QStringLiteral("caller's"));
    EXPECT_EQ(notes, QStringList{QString()});
    EXPECT_EQ(model.goAttDoc.aOboz(), QStringLiteral("before"));
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    EXPECT_EQ(FileBytes(file), onDisk);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, LinkFailureRead,
    testing::Values(LinkFailureCase{"NoAnswer", LinkFailure::NoAnswer, "PCADStatus: Connection Error", true},
                    LinkFailureCase{"FileCutShort", LinkFailure::FileCutShort,
                                    "PCADStatus: Bad Server Data\r\nФайл проекта ", false},
                    LinkFailureCase{"HoldsAnotherDesign", LinkFailure::HoldsAnotherDesign,
                                    "Окно P-CAD \"P-CAD 2004 Schematic - [rich]\" держит проект ", false}),
    [](const testing::TestParamInfo<LinkFailureCase>& info) { return std::string(info.param.name); });

TEST_F(DesignReader, ConflictingAttributeNamesAreRefusedBeforeTheDesignIsTouched)
{
    Start(RichDesign());
    settings.gsAttrNameNote = QStringLiteral("Value");
    Read();
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.texts().front().contains(QStringLiteral("\"Value\"")));
    EXPECT_EQ(Attr("R1", "Value1"), QString()); // nothing deleted
    EXPECT_EQ(model.garrComps.front(), nullptr);
}

// A card text whose variant tag is no number cannot be taken into the record: the reader
// shows the failure, tries once more, then leaves that component out and goes on.
TEST_F(DesignReader, AComponentThatFailsTwiceIsLeftOutWithAMessage)
{
    Start(
        DesignJson({{"PRODS0", "<00>a,b</00>"}},
                   {{"R1", "Р1-12_0805", {{"Title", "Резистор"}, {"3_InSch", "<12a>5</12a>"}, {"Note", "<07>x</07>"}}},
                    {"R2", "Р1-12_0805", {{"Title", "Резистор"}, {"3_InSch", "<01>5</01>"}}}}));
    Read();
    const QString failure = prompter.texts().value(0);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("AttributesFromPCAD: "))) << failure.toStdString();
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.texts()[1], failure + QStringLiteral("\r\nКомпонент R1 не загружен."));
    EXPECT_TRUE(prompter.shown()[1].title.isEmpty());
    ASSERT_EQ(model.garrComps.size(), 1u);
    EXPECT_EQ(model.garrComps.front()->aRefDes(), QStringLiteral("R2"));
    EXPECT_EQ(Comp("R2")->GetSchPropsByIndexVN(2)[2], QStringLiteral("5"));
    EXPECT_EQ(prods, QStringLiteral("<00>a,b</00>")); // the left-out note adds no variant
    EXPECT_EQ(all.last(), QStringLiteral("Всего 1"));
}

TEST_F(DesignReader, WithoutADatabaseNothingIsRegisteredAndTheReadStillRuns)
{
    Start(RichDesign());
    db.reset();
    Read();
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(model.garrComps.size(), 5u);
    EXPECT_EQ(Comp("C5")->aTitle(), QString()); // no title by type without the database
}

} // namespace
