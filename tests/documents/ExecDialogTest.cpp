#include "DocumentsFixture.h"

#include "documents/ExecDialogLogic.h"
#include "documents/TitleBlockChoices.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/SettingsStore.h"

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

struct Build {
    VariantRows variants;
    QString kind;
    int firstPage = 0;
    ProgramSettings options;
};

class ExecDialogTest : public testing::Test {
protected:
    ExecDialogTest()
        : store(SettingsStore::AtFile(dir.filePath(QStringLiteral("zk.ini")))),
          logic(
              settings, store, host, prompter, clock,
              [this](const VariantRows& v, const QString& kind, int firstPage, const ProgramSettings& options) {
                  events << QStringLiteral("build");
                  builds.push_back({v, kind, firstPage, options});
                  if (duringBuild)
                      duringBuild();
              },
              [this](const QString& number, int index, const ProgramSettings&) {
                  events << QStringLiteral("cards");
                  cards.emplace_back(number, index);
                  if (duringBuild)
                      duringBuild();
              })
    {
        host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}};
        logic.set_HideWindow([this] { events << QStringLiteral("hide"); });
    }
    QString Stored(const QString& key) const { return store.Get(kSettingsSection, key, QStringLiteral("<none>")); }

    QTemporaryDir dir;
    ProgramSettings settings;
    SettingsStore store;
    TestHost host;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::vector<Build> builds;
    std::vector<std::pair<QString, int>> cards;
    // What the window was told and what was built, in order.
    QStringList events;
    // Runs inside a build, as the events the build's message-loop turns deliver.
    std::function<void()> duringBuild;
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
        logic.cmdCancel_Click(); // closed, so that the next showing reads the setting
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

// A build takes the dialog's choices for its title block: the dates ticked (shown as today),
// the litera's box; the build itself puts them into the record (TitleBlockChoices).
TEST_F(ExecDialogTest, DatesOfTheTitleBlock)
{
    settings.gbRenewDateDesi = true;
    settings.gbRenewDateAppr = true;
    settings.gsPositionOfLite = QStringLiteral("2");
    logic.Show();
    EXPECT_EQ(logic.dateLabel(0), QStringLiteral("14.03.26"));
    EXPECT_EQ(logic.dateLabel(1), QString());
    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_TRUE(builds[0].options.gbRenewDateDesi);
    EXPECT_TRUE(builds[0].options.gbRenewDateAppr);
    EXPECT_FALSE(builds[0].options.gbRenewDateChec);
    EXPECT_EQ(builds[0].options.gsPositionOfLite, QStringLiteral("2"));

    logic.Show();
    logic.ClickDate(0, false);
    EXPECT_EQ(logic.dateLabel(0), QString());
    EXPECT_EQ(Stored("RenewDateDesi"), "0");
    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_FALSE(builds[1].options.gbRenewDateDesi);
    EXPECT_TRUE(builds[1].options.gbRenewDateAppr);
}

// The record takes a build's choices for as long as the build runs: the specification and the
// purchased-items list the designation without "ПЭ3" (with " ВП"); every kind the dates the
// options tick (today, the others empty) and the litera's box, which stay. Afterwards the record
// holds its own designation again, so that a later list of elements keeps its title.
TEST(TitleBlockChoicesTest, TheRecordTakesTheBuildsChoicesWhileItRuns)
{
    clsAttDoc doc;
    doc.set_aOboz(QStringLiteral("АБВГ.123456.001ПЭ3"));
    ProgramSettings options;
    options.gbRenewDateDesi = true;
    options.gbRenewDateAppr = true;
    options.gsPositionOfLite = QStringLiteral("2");
    const FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    const std::vector<std::pair<QString, QString>> cases{{kKindSP, "АБВГ.123456.001"},
                                                         {kKindVP, "АБВГ.123456.001 ВП"},
                                                         {kKindPE, "АБВГ.123456.001ПЭ3"},
                                                         {kKindSP, "АБВГ.123456.001"}};
    for (const auto& [kind, during] : cases) {
        SCOPED_TRACE(kind.toStdString());
        doc.set_aChed(QStringLiteral("01.02.25"));
        {
            const TitleBlockChoices choices(doc, kind, options, clock);
            EXPECT_EQ(doc.aOboz(), during);
        }
        EXPECT_EQ(doc.aOboz(), QStringLiteral("АБВГ.123456.001ПЭ3"));
        EXPECT_EQ(doc.aDesd(), QStringLiteral("14.03.26"));
        EXPECT_EQ(doc.aAppd(), QStringLiteral("14.03.26"));
        EXPECT_EQ(doc.aChed(), QString());
        EXPECT_EQ(doc.aLitePos(), QStringLiteral("2"));
    }
}

// The controls as the window shows them: kind, mode, title sheet, variants with their
// ticks, the codes box and the dates with their labels.
QStringList Controls(const ExecDialogLogic& logic)
{
    QStringList t{QString::number(logic.docOut()), QString::number(logic.outFor()),
                  logic.firstPageItems().value(logic.firstPageIndex()), logic.viewCiphers() ? "codes" : "no codes"};
    for (const auto& v : logic.variants())
        t << QStringList{v.row.number, v.row.code, v.row.litera}.join(u'\t') + (v.checked ? " [x]" : " [ ]");
    for (int i = 0; i < ExecDialogLogic::kDates; ++i)
        t << (logic.dateChecked(i) ? "[x] " : "[ ] ") + logic.dateLabel(i);
    return t;
}

// Hidden by "Выполнить" and shown again, the dialog shows what the user left, also when the
// settings it loads from changed meanwhile (the toolbar's execute menu stores the kind);
// "Отмена" or a close lets the next showing load it anew.
TEST_F(ExecDialogTest, ShownAgainKeepsTheChoicesUntilClosed)
{
    logic.Show();
    const QStringList loaded = Controls(logic);
    logic.ClickDocOut(1);
    logic.ClickOutFor(0);
    logic.set_firstPageIndex(2);
    logic.ItemCheck(0, false);
    logic.ClickDate(4, true);
    const QStringList chosen = Controls(logic);
    ASSERT_NE(chosen, loaded);

    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_FALSE(logic.visible());
    settings.gsLastDocOut = "0";
    settings.gsOutSpFor = "2";
    logic.Show();
    EXPECT_EQ(Controls(logic), chosen);
    logic.cmdExecute_Click();
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[1].kind, kKindSP);
    EXPECT_EQ(builds[1].firstPage, 3);
    ASSERT_EQ(builds[1].variants.size(), 1u);
    EXPECT_EQ(builds[1].variants[0].number, "01");

    logic.Show();
    logic.ItemCheck(0, false);
    logic.cmdCancel_Click();
    EXPECT_FALSE(logic.visible());
    logic.Show();
    const QStringList reloaded = Controls(logic);
    EXPECT_EQ(reloaded.mid(0, 3), (QStringList{"1", "2", "1"})) << "kind, mode and title sheet as stored";
    EXPECT_EQ(reloaded.mid(4, 2), (QStringList{"00\tА\tО1 [x]", "01\tБ\tО1 [x]"}));
    EXPECT_EQ(reloaded.mid(6), chosen.mid(6)) << "the date boxes as their clicks stored them";
}

// Active variants changed while the dialog was hidden: a variant no longer active leaves its
// list (it is never built), those that remain keep their ticks and take their present codes,
// a newly active one comes ticked. The list follows also when "Выполнить" is clicked on a
// dialog that was not hidden.
TEST_F(ExecDialogTest, FollowsTheActiveVariants)
{
    host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}, {"02", "В", "О1"}};
    settings.gsViewChifers = "1";
    logic.Show();
    logic.ItemCheck(1, false);
    logic.cmdExecute_Click();

    struct Step {
        const char* name;
        VariantRows active;
        bool hiddenBetween;
        QStringList shown; // the list after the change
        QStringList built; // numbers and codes handed to the build; empty: refused
    };
    const std::vector<Step> steps{
        {"02 gone, 03 new, 00 recoded",
         {{"00", "А2", "О1"}, {"01", "Б", "О1"}, {"03", "Г", ""}},
         true,
         {"00\tА2\tО1 [x]", "01\tБ\tО1 [ ]", "03\tГ\t [x]"},
         {"00 А2", "03 Г"}},
        {"03 gone while shown",
         {{"00", "А2", "О1"}, {"01", "Б", "О1"}},
         false,
         {"00\tА2\tО1 [x]", "01\tБ\tО1 [ ]"},
         {"00 А2"}},
        {"every ticked variant gone", {{"01", "Б", "О1"}}, true, {"01\tБ\tО1 [ ]"}, {}},
        {"no variant active", {VariantRow{}}, true, {}, {"|"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        builds.clear();
        prompter.clear();
        if (!step.hiddenBetween)
            logic.Show();
        host.variants = step.active;
        if (step.hiddenBetween) {
            logic.Show();
            EXPECT_EQ(Controls(logic).mid(4, logic.variants().size()), step.shown);
        }
        logic.cmdExecute_Click();
        EXPECT_EQ(Controls(logic).mid(4, logic.variants().size()), step.shown);
        QStringList built;
        for (const Build& b : builds)
            for (const VariantRow& v : b.variants)
                built << (v.number.isEmpty() ? QStringLiteral("|") : v.number + u' ' + v.code);
        EXPECT_EQ(built, step.built);
        if (step.built.isEmpty()) {
            EXPECT_EQ(prompter.texts(), QStringList{"Не выбраны номера исполнений"});
        }
    }
}

// "Выполнить" hides the dialog before the build starts, and a click that reaches it while
// the build runs (the build lets the message loop turn) starts nothing and changes nothing.
TEST_F(ExecDialogTest, HiddenFirstAndOneBuildPerClick)
{
    struct Case {
        int kind;
        QStringList events;
    };
    for (const Case& c : {Case{1, {"hide", "build"}}, Case{ExecDialogLogic::kCardSet, {"hide", "cards"}}}) {
        SCOPED_TRACE(c.kind);
        events.clear();
        builds.clear();
        cards.clear();
        logic.Show();
        logic.ClickDocOut(c.kind);
        logic.ItemCheck(0, false); // one variant, as the card set asks
        bool buildingSeen = false;
        duringBuild = [&] {
            buildingSeen = logic.building();
            EXPECT_FALSE(logic.visible());
            logic.Show(); // shown again meanwhile: still no second build
            logic.cmdExecute_Click();
        };
        logic.cmdExecute_Click();
        duringBuild = nullptr;
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(buildingSeen);
        EXPECT_FALSE(logic.building());
        EXPECT_EQ(builds.size() + cards.size(), 1u);
        EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(u'\n').toStdString();
        logic.cmdCancel_Click();
    }
}

// "Выполнить" while the main window runs another command, while another window's work holds
// what the windows share, while an edit open in the window holds a text Enter refuses, or while
// its own build runs, builds nothing and changes nothing: the dialog stays, the kind is not
// stored; the host is told why, in the window's words (the editor has said why itself).
TEST_F(ExecDialogTest, RefusedWhileAnotherCommandRunsChangesNothing)
{
    enum class Why { OwnCommand, AnotherWindow, RefusedEdit };
    for (const int kind : {1, ExecDialogLogic::kCardSet}) {
        SCOPED_TRACE(kind);
        logic.Show();
        logic.ClickDocOut(kind);
        logic.ItemCheck(0, false);
        for (int i = 0; i < ExecDialogLogic::kDates; ++i)
            logic.ClickDate(i, true);
        store.Save(kSettingsSection, QStringLiteral("LastDocOut"), QStringLiteral("2"));
        settings.gsLastDocOut = QStringLiteral("2");
        for (const Why why : {Why::OwnCommand, Why::AnotherWindow, Why::RefusedEdit}) {
            SCOPED_TRACE(int(why));
            events.clear();
            host.refusals.clear();
            host.running = why == Why::OwnCommand ? QStringLiteral("Идёт выгрузка") : QString();
            host.otherWindowRuns = why == Why::AnotherWindow;
            host.editRefused = why == Why::RefusedEdit;
            logic.cmdExecute_Click();
            host.running.clear();
            host.otherWindowRuns = false;
            host.editRefused = false;
            EXPECT_TRUE(events.isEmpty()) << events.join(u' ').toStdString();
            EXPECT_TRUE(logic.visible());
            EXPECT_EQ(Stored(QStringLiteral("LastDocOut")), QStringLiteral("2"));
            EXPECT_EQ(settings.gsLastDocOut, QStringLiteral("2"));
            const QStringList told = why == Why::OwnCommand ? QStringList{QStringLiteral("Идёт выгрузка")}
                                     : why == Why::AnotherWindow ? QStringList{QStringLiteral("Сформировать документ")}
                                                                 : QStringList{};
            EXPECT_EQ(host.refusals, told);
        }
        // Its own build running, the click that reaches it is refused in the build's words.
        // The build that runs ended the window's open edit first, once.
        host.editEnds = 0;
        duringBuild = [&] {
            EXPECT_EQ(host.editEnds, 1);
            host.refusals.clear();
            logic.Show();
            logic.cmdExecute_Click();
            EXPECT_EQ(host.refusals, QStringList{QStringLiteral("Идёт формирование документа")});
        };
        logic.cmdExecute_Click();
        duringBuild = nullptr;
        EXPECT_EQ(host.editEnds, 1);
        EXPECT_EQ(events.size(), 2) << events.join(u' ').toStdString();
        logic.cmdCancel_Click();
    }
}

} // namespace
