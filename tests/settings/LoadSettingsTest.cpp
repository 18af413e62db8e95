/*
 * Checks how LoadSettings fills a ProgramSettings from a SettingsStore kept in an ini file in a
 * temporary folder. The SettingKeys table drives the checks: each entry has a key, its default
 * text and a member pointer to either a QString or a bool of ProgramSettings. The first test loads
 * an empty store and compares every member with its default. The parameterised test stores one raw
 * value and reads back the one member that key fills. The last test covers ViewSpacesIsSet.
 */
#include "settings/ProgramSettings.h"

#include "platform/desktop/SettingsStore.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zk;

namespace {

class LoadSettingsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir must be declared before store, because members are built in declaration order and
    // store's path comes from dir.
    SettingsStore store = SettingsStore::AtFile(dir.filePath("zk.ini"));

    ProgramSettings load()
    {
        ProgramSettings s;
        // Start from values unlike the defaults, so that every variable is really set.
        s.gsOutCrFor = "x";
        s.gbAutoTitle = false;
        s.gsAttrNameNote = "x";
        LoadSettings(store, s);
        return s;
    }
};

} // namespace

TEST_F(LoadSettingsTest, EmptyStoreGivesTheDefaults)
{
    const ProgramSettings s = load();
    // A default-constructed ProgramSettings is checked as well, so the struct's own initial values
    // must match the table's defaults.
    const ProgramSettings d;
    for (const SettingKey& k : SettingKeys()) {
        if (const auto text = std::get_if<QString ProgramSettings::*>(&k.target)) {
            EXPECT_EQ(s.*(*text), k.defaultValue) << k.key.toStdString();
            EXPECT_EQ(d.*(*text), k.defaultValue) << k.key.toStdString();
        } else {
            // A flag's default is true only when its default text is exactly "1".
            const bool expected = k.defaultValue == "1";
            EXPECT_EQ(s.*std::get<bool ProgramSettings::*>(k.target), expected) << k.key.toStdString();
            EXPECT_EQ(d.*std::get<bool ProgramSettings::*>(k.target), expected) << k.key.toStdString();
        }
    }
    EXPECT_EQ(s.gsOutCrFor, "1");
    EXPECT_EQ(s.gsOutPeFor, "2");
    EXPECT_EQ(s.gsOutRcFor, "2");
    // Pins the table's size, so this count must change whenever a key is added or removed.
    EXPECT_EQ(SettingKeys().size(), 44u);
}

struct StoredCase {
    const char* key;
    const char* stored;
    const char* expected; // the resulting text; flags as "1"/"0"
};

// Lets gtest name a failing case as key="stored" instead of dumping raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.key << "=\"" << c.stored << '"'; }

class StoredValues : public LoadSettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredValues, ReadByTheRuleOfTheirKey)
{
    const StoredCase& c = GetParam();
    // Only this one key is saved, so every other member keeps its default.
    store.Save(kSettingsSection, QString::fromUtf8(c.key), QString::fromUtf8(c.stored));
    const ProgramSettings s = load();
    for (const SettingKey& k : SettingKeys()) {
        if (k.key != QString::fromUtf8(c.key))
            continue;
        QString actual;
        if (const auto text = std::get_if<QString ProgramSettings::*>(&k.target))
            actual = s.*(*text);
        else
            actual = (s.*std::get<bool ProgramSettings::*>(k.target)) ? "1" : "0";
        EXPECT_EQ(actual, QString::fromUtf8(c.expected)) << c.key << "=" << c.stored;
        return;
    }
    // Reached only when no table entry has the case's key.
    FAIL() << "unknown key " << c.key;
}

// For example, OutCrFor stored as "2" is read as "1", and OutSpFor stored as "2 " is read as "2".
INSTANTIATE_TEST_SUITE_P(
    Rules, StoredValues,
    ::testing::Values(
        // closed lists with their fallbacks
        StoredCase{"FormPositionStartUp", "3", "0"}, StoredCase{"FormPositionStartUp", "2", "2"},
        StoredCase{"FormPositionStartUp", "", "0"}, StoredCase{"NaimToPartNumber", "1", "1"},
        StoredCase{"NaimToPartNumber", "abc", "0"}, StoredCase{"LastDocOut", "5", "0"},
        StoredCase{"LastDocOut", "4", "4"}, StoredCase{"OutSpFor", "1", "1"}, StoredCase{"OutSpFor", "0", "0"},
        StoredCase{"OutSpFor", "2 ", "2"}, StoredCase{"OutCrFor", "0", "0"}, StoredCase{"OutCrFor", "2", "1"},
        StoredCase{"ViewChifers", "0", "0"}, StoredCase{"ViewChifers", "", "1"}, StoredCase{"ViewChifers", "7", "1"},
        StoredCase{"PositionOfLite", "2", "2"}, StoredCase{"PositionOfLite", "-1", "0"},
        // attribute names: only an empty text falls back
        StoredCase{"NameOfAttributeOfNote", "", "Note"}, StoredCase{"NameOfAttributeOfNote", " ", " "},
        StoredCase{"NameOfAttributeOfTitle", "Наименование", "Наименование"},
        // flags: only "0" is false
        StoredCase{"AutoTitle", "0", "0"}, StoredCase{"AutoTitle", "", "1"}, StoredCase{"AutoType", "no", "1"},
        StoredCase{"ViewNotes", "00", "1"}, StoredCase{"ViewNotes", "1", "1"},
        // texts as stored, geometry with its commas intact
        StoredCase{"FormPositionTarget", "6000,1200,900,9000", "6000,1200,900,9000"},
        StoredCase{"LogoPath", "/home/u/logo.png", "/home/u/logo.png"}));

// Absent, or any value other than "1" such as "2", counts as unset.
TEST_F(LoadSettingsTest, ViewSpacesCountsOnlyWhenExactlyOne)
{
    EXPECT_FALSE(ViewSpacesIsSet(store));
    store.Save(kSettingsSection, WindowSettingKey::ViewSpaces, "2");
    EXPECT_FALSE(ViewSpacesIsSet(store));
    store.Save(kSettingsSection, WindowSettingKey::ViewSpaces, "1");
    EXPECT_TRUE(ViewSpacesIsSet(store));
}
