#include "DocumentsFixture.h"

#include "documents/ExecDialogLogic.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/SettingsStore.h"

using namespace zk;
using namespace zk::test;

namespace {

struct Build {
    VariantRows variants;
    QString kind;
    int firstPage = 0;
    QString obozDuringBuild;
};

class ExecDialogTest : public testing::Test {
protected:
    ExecDialogTest()
        : store(SettingsStore::AtFile(dir.filePath(QStringLiteral("zk.ini")))),
          logic(
              settings, store, doc, host, prompter, clock,
              [this](const VariantRows& v, const QString& kind, int firstPage, bool) {
                  builds.push_back({v, kind, firstPage, doc.aOboz()});
              },
              [this](const QString& number, int index) { cards.emplace_back(number, index); })
    {
        host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}};
    }
    QString Stored(const QString& key) const { return store.Get(kSettingsSection, key, QStringLiteral("<none>")); }

    QTemporaryDir dir;
    ProgramSettings settings;
    SettingsStore store;
    clsAttDoc doc;
    TestHost host;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::vector<Build> builds;
    std::vector<std::pair<QString, int>> cards;
    ExecDialogLogic logic;
};

TEST_F(ExecDialogTest, ReliabilityStoredLastIsNeverEditable)
{
    settings.gsLastDocOut = "4";
    settings.gsOutRcFor = "2";
    logic.Show();
    EXPECT_EQ(logic.docOut(), 4);
    EXPECT_EQ(logic.outFor(), 1);
    EXPECT_EQ(Stored("OutRcFor"), "<none>") << "loading writes nothing";
    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(builds[0].kind, kKindRC);
    EXPECT_FALSE(logic.visible());
}

TEST_F(ExecDialogTest, CardSetDisablesEditableAndTitleSheet)
{
    logic.Show();
    logic.ClickDocOut(ExecDialogLogic::kCardSet);
    EXPECT_FALSE(logic.editableEnabled());
    EXPECT_FALSE(logic.firstPageEnabled()); // the card set's stored mode "1" ...
    logic.ClickOutFor(0);
    EXPECT_TRUE(logic.firstPageEnabled()); // ... and printing enables the number again
    EXPECT_EQ(Stored("OutCrFor"), "0");
    EXPECT_EQ(Stored("LastDocOut"), "3");
    logic.ClickDocOut(1);
    EXPECT_TRUE(logic.editableEnabled());
    logic.ClickOutFor(2);
    EXPECT_FALSE(logic.firstPageEnabled());
    EXPECT_EQ(settings.gsOutSpFor, "2");
    EXPECT_EQ(Stored("OutSpFor"), "2");
}

TEST_F(ExecDialogTest, VariantTableAndCodes)
{
    struct Case {
        bool codes;
        std::vector<bool> ticked;
        VariantRows expected;
        bool codesBoxEnabled;
    };
    const std::vector<Case> cases{
        {true, {true, true}, {{"00", "А", "О1"}, {"01", "Б", "О1"}}, true},
        {false, {true, true}, {{"00", "", "О1"}, {"01", "", "О1"}}, true},
        {true, {false, true}, {{"01", "Б", "О1"}}, false}, // disabled, but its tick still counts
    };
    for (const Case& c : cases) {
        builds.clear();
        settings.gsViewChifers = c.codes ? "1" : "0";
        logic.Show();
        for (int i = 0; i < 2; ++i)
            logic.ItemCheck(i, c.ticked[size_t(i)]);
        EXPECT_EQ(logic.viewCiphersEnabled(), c.codesBoxEnabled);
        logic.set_firstPageIndex(2);
        logic.cmdExecute_Click();
        ASSERT_EQ(builds.size(), 1u);
        ASSERT_EQ(builds[0].variants.size(), c.expected.size());
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(builds[0].variants[k].number, c.expected[k].number);
            EXPECT_EQ(builds[0].variants[k].code, c.expected[k].code);
            EXPECT_EQ(builds[0].variants[k].litera, c.expected[k].litera);
        }
        EXPECT_EQ(builds[0].firstPage, 3);
    }
}

TEST_F(ExecDialogTest, ChecksBeforeABuild)
{
    logic.Show();
    logic.ItemCheck(0, false);
    logic.ItemCheck(1, false);
    logic.cmdExecute_Click();
    EXPECT_EQ(prompter.texts(), QStringList{"Не выбраны номера исполнений"});
    EXPECT_TRUE(logic.visible());
    EXPECT_TRUE(builds.empty());

    prompter.clear();
    logic.ClickDocOut(ExecDialogLogic::kCardSet);
    logic.ItemCheck(0, true);
    logic.ItemCheck(1, true);
    logic.cmdExecute_Click();
    EXPECT_EQ(prompter.texts(), QStringList{"Для вывода комплекта КРР должно быть выбрано одно исполнение."});
    EXPECT_TRUE(cards.empty());

    logic.ItemCheck(0, false);
    logic.cmdExecute_Click();
    EXPECT_EQ(cards, (std::vector<std::pair<QString, int>>{{"01", 2}}));
    EXPECT_FALSE(logic.visible());
}

TEST_F(ExecDialogTest, NoVariants)
{
    host.variants = {VariantRow{}};
    logic.Show();
    EXPECT_TRUE(logic.variants().empty());
    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 1u);
    ASSERT_EQ(builds[0].variants.size(), 1u);
    EXPECT_TRUE(builds[0].variants[0].number.isEmpty());
    logic.Show();
    logic.ClickDocOut(ExecDialogLogic::kCardSet);
    logic.cmdExecute_Click();
    EXPECT_EQ(cards, (std::vector<std::pair<QString, int>>{{"", 0}}));
}

// The specification and the purchased-items list take the designation without "ПЭ3" (with
// " ВП") for their build; afterwards the record holds the designation again, so a later
// list of elements keeps its title.
TEST_F(ExecDialogTest, DesignationChangesOnlyForTheBuild)
{
    doc.set_aOboz(QStringLiteral("АБВГ.123456.001ПЭ3"));
    const std::vector<std::pair<int, QString>> cases{
        {1, "АБВГ.123456.001"}, {2, "АБВГ.123456.001 ВП"}, {0, "АБВГ.123456.001ПЭ3"}, {1, "АБВГ.123456.001"}};
    for (const auto& [kind, during] : cases) {
        builds.clear();
        logic.Show();
        logic.ClickDocOut(kind);
        logic.cmdExecute_Click();
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].obozDuringBuild, during);
        EXPECT_EQ(doc.aOboz(), QStringLiteral("АБВГ.123456.001ПЭ3"));
    }
}

TEST_F(ExecDialogTest, DatesOfTheTitleBlock)
{
    settings.gbRenewDateDesi = true;
    settings.gbRenewDateAppr = true;
    logic.Show();
    EXPECT_EQ(logic.dateLabel(0), QStringLiteral("14.03.26"));
    EXPECT_EQ(logic.dateLabel(1), QString());
    logic.cmdExecute_Click();
    EXPECT_EQ(doc.aDesd(), QStringLiteral("14.03.26"));
    EXPECT_EQ(doc.aAppd(), QStringLiteral("14.03.26"));
    EXPECT_EQ(doc.aChed(), QString());

    logic.Show();
    logic.ClickDate(0, false);
    EXPECT_EQ(logic.dateLabel(0), QString());
    EXPECT_EQ(Stored("RenewDateDesi"), "0");
    logic.cmdExecute_Click();
    EXPECT_EQ(doc.aDesd(), QString());
    EXPECT_EQ(doc.aLitePos(), settings.gsPositionOfLite);
}

// Shown again after a build, the dialog reads the main window's variants and the settings
// anew instead of keeping what it showed before.
TEST_F(ExecDialogTest, ShownAgainIsRefreshed)
{
    logic.Show();
    logic.ItemCheck(0, false);
    logic.ClickViewCiphers(true);
    logic.cmdExecute_Click();
    host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}, {"02", "В", "О1"}};
    logic.Show();
    ASSERT_EQ(logic.variants().size(), 3u);
    for (const auto& item : logic.variants())
        EXPECT_TRUE(item.checked);
    EXPECT_TRUE(logic.viewCiphers());
    EXPECT_EQ(Stored("ViewChifers"), "1");
}

} // namespace
