// The settings dialog without its widgets: what is written, when, and what is refused.
#include "platform/desktop/SettingsStore.h"
#include "session/SettingsDialogLogic.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk {
namespace {

class SettingsDialogLogicTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file = dir.path() + QStringLiteral("/zk.ini");
    SettingsStore store = SettingsStore::AtFile(file);
    ProgramSettings vars;

    // Every key the store holds, as "key=value", sorted.
    QStringList Stored() const
    {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(kSettingsSection);
        QStringList out;
        for (const QString& k : ini.childKeys())
            out << k + u'=' + ini.value(k).toString();
        out.sort();
        return out;
    }
};

TEST_F(SettingsDialogLogicTest, ApplyWritesOnlyTheKeysTheUserChanged)
{
    SettingsDialogLogic logic(vars, store);
    EXPECT_FALSE(logic.AnyPending());
    // Changed and changed back: nothing pending.
    logic.SetFlag(SettingsFlag::FontItalic, false);
    logic.SetFlag(SettingsFlag::FontItalic, true);
    logic.SetText(SettingsText::PositionOfLite, QStringLiteral("2"));
    logic.SetText(SettingsText::PositionOfLite, QStringLiteral("0"));
    logic.SetAttrName(1, QStringLiteral("Sub"));
    logic.SetAttrName(1, QStringLiteral(" SType "));
    EXPECT_FALSE(logic.AnyPending());
    logic.Apply(QStringLiteral("1,2,3,4"));
    EXPECT_EQ(Stored(), QStringList());

    logic.SetFlag(SettingsFlag::SpaceBeforeProc, false);
    logic.SetFlag(SettingsFlag::NoteToSp, true);
    logic.SetText(SettingsText::PositionOfLite, QStringLiteral("1"));
    EXPECT_TRUE(logic.AnyPending());
    const auto result = logic.Apply(QStringLiteral("1,2,3,4"));
    EXPECT_TRUE(result.refusal.isEmpty());
    EXPECT_TRUE(result.toleranceSpacing);
    EXPECT_FALSE(result.reliability);
    EXPECT_EQ(Stored(), (QStringList{"NoteToSp=1", "PositionOfLite=1", "SpaceBeforeProc=0"}));
    // The variables took the values at once, and nothing is pending any more.
    EXPECT_FALSE(vars.gbSpaceBeforeProc);
    EXPECT_TRUE(vars.gbNoteToSp);
    EXPECT_EQ(vars.gsPositionOfLite, QStringLiteral("1"));
    EXPECT_FALSE(logic.AnyPending());

    // A second Apply with nothing pending writes nothing (a key removed meanwhile stays away).
    store.Delete(kSettingsSection, QStringLiteral("NoteToSp"));
    logic.Apply(QStringLiteral("1,2,3,4"));
    EXPECT_EQ(Stored(), (QStringList{"PositionOfLite=1", "SpaceBeforeProc=0"}));
}

TEST_F(SettingsDialogLogicTest, UngroupingAlsoTurnsOffTheSortingOfSubheadings)
{
    vars.gbPEGroupElements = true;
    vars.gbPeSortSubHeads = true;
    SettingsDialogLogic logic(vars, store);
    EXPECT_TRUE(logic.SortSubHeadsEnabled());
    EXPECT_TRUE(logic.Flag(SettingsFlag::PeSortSubHeads));
    logic.SetFlag(SettingsFlag::PEGroupElements, false);
    EXPECT_FALSE(logic.SortSubHeadsEnabled());
    EXPECT_FALSE(logic.Flag(SettingsFlag::PeSortSubHeads));
    EXPECT_TRUE(logic.IsPending(SettingsFlag::PeSortSubHeads));
    logic.Apply({});
    EXPECT_EQ(Stored(), (QStringList{"PEGroupElements=0", "PeSortSubHeads=0"}));
    EXPECT_FALSE(vars.gbPeSortSubHeads);
}

TEST_F(SettingsDialogLogicTest, SortingShowsUnticked_WithoutBeingChanged_WhileRowsAreNotGrouped)
{
    vars.gbPEGroupElements = false;
    vars.gbPeSortSubHeads = true; // stored earlier
    SettingsDialogLogic logic(vars, store);
    EXPECT_FALSE(logic.Flag(SettingsFlag::PeSortSubHeads));
    EXPECT_FALSE(logic.AnyPending());
    logic.SetFlag(SettingsFlag::PEGroupElements, true);
    logic.Apply({});
    EXPECT_EQ(Stored(), QStringList{"PEGroupElements=1"});
}

TEST_F(SettingsDialogLogicTest, CollidingAttributeNamesAreRefusedBeforeAnythingIsStored)
{
    struct Case {
        int index;
        const char* name;
    };
    for (const Case& c : {Case{0, "Type"}, Case{1, "Title"}, Case{2, "Value2"}, Case{3, "Note"}, Case{4, "ProductVars"},
                          Case{4, "3_InSch"}, Case{0, "Part Number"}}) {
        SettingsDialogLogic logic(vars, store);
        logic.SetFlag(SettingsFlag::AutoType, true);
        logic.SetAttrName(c.index, QString::fromUtf8(c.name));
        EXPECT_FALSE(logic.AttrNamesRefusal().isEmpty()) << c.name;
        const auto result = logic.Apply(QStringLiteral("1,2,3,4"));
        EXPECT_FALSE(result.refusal.isEmpty()) << c.name;
        EXPECT_EQ(Stored(), QStringList()) << c.name;
        EXPECT_FALSE(vars.gbAutoType);
        EXPECT_EQ(vars.gsAttrNameTitle, QStringLiteral("Title"));
        EXPECT_TRUE(logic.AnyPending()); // still there to be corrected
    }
}

TEST_F(SettingsDialogLogicTest, NamesAreStoredTrimmed_AndAnEmptyOneMeansItsDefault)
{
    SettingsDialogLogic logic(vars, store);
    logic.SetAttrName(0, QString());
    logic.SetAttrName(4, QStringLiteral("  Прим "));
    EXPECT_FALSE(logic.AttrNamesAreDefault());
    const auto result = logic.Apply({});
    EXPECT_TRUE(result.refusal.isEmpty()) << result.refusal.toStdString();
    EXPECT_TRUE(result.attrNames);
    // All five are written together; the empty one is stored empty and used as "Title".
    EXPECT_EQ(Stored(),
              (QStringList{"NameOfAttributeOfAddit=Addit", "NameOfAttributeOfDocum=Docum", "NameOfAttributeOfNote=Прим",
                           "NameOfAttributeOfSType=SType", "NameOfAttributeOfTitle="}));
    EXPECT_EQ(vars.gsAttrNameTitle, QStringLiteral("Title"));
    EXPECT_EQ(vars.gsAttrNameNote, QStringLiteral("Прим"));
    EXPECT_EQ(logic.AttrName(0), QStringLiteral("Title"));
    logic.SetAttrName(4, QStringLiteral("Note"));
    EXPECT_TRUE(logic.AttrNamesAreDefault());
}

TEST_F(SettingsDialogLogicTest, LogoPathsDifferingInLetterCaseAreDifferentFiles)
{
    vars.gsLogoPath = QStringLiteral("/opt/logo/Logo.png");
    SettingsDialogLogic logic(vars, store);
    logic.SetText(SettingsText::LogoPath, QStringLiteral("/opt/logo/logo.png"));
    EXPECT_TRUE(logic.IsPending(SettingsText::LogoPath));
    logic.Apply({});
    EXPECT_EQ(Stored(), QStringList{"LogoPath=/opt/logo/logo.png"});
    EXPECT_EQ(vars.gsLogoPath, QStringLiteral("/opt/logo/logo.png"));
}

TEST_F(SettingsDialogLogicTest, TheStartUpPositionAlsoStoresTheWindowsPresentPlace)
{
    vars.gsFormPositionTarget = QStringLiteral("9,9,9,9");
    SettingsDialogLogic logic(vars, store);
    logic.SetText(SettingsText::FormPositionStartUp, QStringLiteral("1"));
    logic.SetText(SettingsText::NaimToPartNumber, QStringLiteral("2"));
    logic.Apply(QStringLiteral("8700,1500,1200,13800"));
    EXPECT_EQ(Stored(),
              (QStringList{"FormPositionStartUp=1", "FormPositionTarget=8700,1500,1200,13800", "NaimToPartNumber=2"}));
    EXPECT_EQ(vars.gsFormPositionStartUp, QStringLiteral("1"));
    EXPECT_EQ(vars.gsNaimToPartNumber, QStringLiteral("2"));
    // The main window reads the stored place at its next start.
    EXPECT_EQ(vars.gsFormPositionTarget, QStringLiteral("9,9,9,9"));
}

TEST_F(SettingsDialogLogicTest, ReliabilityIsReportedSoTheFailureRateListFollowsIt)
{
    SettingsDialogLogic logic(vars, store);
    logic.SetFlag(SettingsFlag::ReliabilityCalculate, true);
    EXPECT_TRUE(logic.Apply({}).reliability);
    EXPECT_TRUE(vars.gbReliabilityCalculate);
}

TEST_F(SettingsDialogLogicTest, TheTabAtOpening)
{
    struct Case {
        const char* stored; // nullptr: none
        int attrIndex;
        int tab;
    };
    for (const Case& c : {Case{nullptr, -1, 1}, Case{"3", -1, 3}, Case{"5", -1, 5}, Case{"", -1, 1}, Case{"6", -1, 1},
                          Case{"0", -1, 1}, Case{"x", -1, 1}, Case{"4", 6, 2}, Case{"4", 0, 2}}) {
        store.Delete(kSettingsSection, WindowSettingKey::LastTabSettSelected);
        if (c.stored)
            store.Save(kSettingsSection, WindowSettingKey::LastTabSettSelected, QString::fromUtf8(c.stored));
        EXPECT_EQ(SettingsDialogLogic::TabAtOpening(store, c.attrIndex), c.tab) << (c.stored ? c.stored : "none");
    }
}

} // namespace
} // namespace zk
