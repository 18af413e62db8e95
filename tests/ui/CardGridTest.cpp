// The working-mode card grid in the window: the card form of the selected component, its
// assignment in the reference database, and the values edited in place.
#include "session/FakeDesignDoor.h"

#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "refdb/RefDbSqlite.h"
#include "session/CardGridLogic.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "session/ProgramContext.h"
#include "ui/ProgramPanels.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QAbstractItemView>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zk;
using namespace zk::test;

namespace {

// ---------------------------------------------------------------- the grid in the window

class CardGrid : public testing::Test {
protected:
    // Each test gets a fresh reference database, BAZA.mdb in its own temporary folder, made from
    // the schema and seed scripts of the source tree.
    void SetUp() override
    {
        // A file that cannot be opened fails the test, and its text comes back empty, so the
        // database step below fails too.
        const auto read = [](const char* name) {
            QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return QString::fromUtf8(f.readAll());
        };
        QString error;
        ASSERT_TRUE(CreateRefDatabase(dir.filePath("BAZA.mdb"), {read("schema.sql"), read("seed.sql")}, &error))
            << error.toStdString();
    }
    // `editUsers` goes into the installation's file, with `mode`, owned by the test's user.
    void Open(bool baza, const QString& editUsers = {}, mode_t mode = 0644)
    {
        ctx.gbDBIsBaza = baza;
        ctx.gsUserName = QStringLiteral("petrov");
        ctx.propNtdEditUsersFile = dir.filePath("prop-ntd-edit-users.conf");
        // The file's owner is the test's user, so the ownership rule on the list of users is met
        // and only its mode and contents decide.
        ctx.installationOwner = ::getuid();
        QFile users(ctx.propNtdEditUsersFile);
        ASSERT_TRUE(users.open(QIODevice::WriteOnly | QIODevice::Truncate));
        users.write(editUsers.toUtf8());
        users.close();
        // The mode is set after the write, so a test can make the file writable by its group
        // (0664) or by others (0646).
        ASSERT_EQ(::chmod(QFile::encodeName(ctx.propNtdEditUsersFile).constData(), mode), 0);
        // A new database object per Open; its application path is the temporary folder, where
        // BAZA.mdb lies.
        ctx.goPCADMSEDB = std::make_unique<clsPCADMSEDB>(prompter, ctx.clock);
        ctx.goPCADMSEDB->set_ThisAppPath(dir.path());
        ctx.model = std::make_shared<ModelContext>();
        auto d = std::make_unique<FakeDesignDoor>();
        // Six components: R1 and R2 share one name, R3 and D1 have names of their own, J1 is
        // untitled and C1 has a name that differs between its two variants.
        d->comps = {{"R1", "Резистор Р1-12", "", ""},
                    {"R2", "Резистор Р1-12", "", ""},
                    {"R3", "Резистор С2-29", "", ""},
                    {"D1", "Микросхема К140УД7", "", ""},
                    {"J1", "No Title", "", ""},
                    {"C1", "<01>Конденсатор К10-17</01><02>Конденсатор К10-17в</02>", "", "<01></01><02></02>"}};
        // The raw pointer is taken before frmMain takes ownership of the panels.
        auto p = std::make_unique<ProgramPanels>(ctx);
        panels = p.get();
        w = std::make_unique<frmMain>(ctx, nullptr, std::move(p), nullptr, std::move(d));
        // R1's name has card form 10 with a value per standard.
        bool conn = false;
        clsPCADMSEDB& db = *ctx.goPCADMSEDB;
        ASSERT_TRUE(db.ConnIsExist(conn));
        // The name is keyed as the strings show it: upper case, with its spaces left out.
        db.CardNumberUpdate(QStringLiteral("РЕЗИСТОРР1-12"), QStringLiteral("10"), QString(), QString());
        db.PropNtdUpdate(QStringLiteral("РЕЗИСТОРР1-12"), QStringLiteral("10"), QStringLiteral("1"),
                         QStringLiteral("1000"), QString(), QString());
        db.ConnEnd(conn);
        // Opened after the database writes, so the window reads form 10 and its value.
        w->Open();
        g = panels->cardPanel();
        ASSERT_NE(g, nullptr);
        if (!switchCardModeOn)
            return;
        // The menu action toggles the mode, so it is triggered only when the mode is off.
        if (!panels->CardMode())
            w->mnuViewCard->trigger();
        ASSERT_TRUE(panels->CardMode());
    }
    // Tests of the stored mode at start clear this flag, so Open leaves the mode as the settings
    // set it.
    bool switchCardModeOn = true; // Open leaves the window in card mode
    void Select(const char* refDes)
    {
        // The selection is cleared first; tests that need several selected rows add them after
        // Select.
        QTreeWidgetItem* row = w->RowByKey(QStringLiteral("k") + refDes);
        w->lvComp->clearSelection();
        w->lvComp->setCurrentItem(row);
        row->setSelected(true);
        // The card is shown by a direct call, not by waiting for a selection signal.
        g->ShowComponentCard(row);
    }
    // Combo item 0 stands for no form, so a form at index 0 of the card list is combo item 1.
    int Item(const char* number) const { return IndexCardByNumb(w->arrCards(), QString::fromUtf8(number)) + 1; }
    QString Cell(int r, int c) const { return g->grid()->item(r, c) ? g->grid()->item(r, c)->text() : QString(); }
    // Counts the card's value names in entries 1 to 31 and stops at the first empty one; the grid
    // is expected to have that many rows.
    int NamedValues(const char* number) const
    {
        const QStringList& card = w->arrCards().at(Item(number) - 1);
        int n = 0;
        while (n < 31 && !card.value(n + 1).isEmpty())
            ++n;
        return n;
    }
    QString PerStandard(const char* name, const char* number, int n) const
    {
        for (const QStringList& row : w->garrProperties())
            if (row.value(0) == QString::fromUtf8(name) && row.value(32) == QString::fromUtf8(number))
                return row.value(n);
        return QStringLiteral("<none>");
    }

    // Members are destroyed in reverse order, so the window goes before the context and the folder
    // it uses.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ProgramContext ctx{prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), QStringLiteral("zk"), dir.path()};
    ProgramPanels* panels = nullptr;
    CardGridPanel* g = nullptr;
    std::unique_ptr<frmMain> w;
};

TEST_F(CardGrid, ShowsTheFormOfTheSelectedComponent)
{
    Open(true);
    Select("R1");
    EXPECT_EQ(g->combo()->currentIndex(), Item("10"));
    EXPECT_EQ(g->grid()->rowCount(), NamedValues("10"));
    EXPECT_EQ(g->grid()->columnCount(), 4);
    EXPECT_EQ(Cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("1000"));
    EXPECT_EQ(g->cardLabel()->text(), QStringLiteral("10  Карта рабочих режимов резисторов"));
    // Column 6 of the component list shows the form number; R2 shares R1's name, so it shows 10 as
    // well.
    EXPECT_EQ(w->RowByKey("kR2")->text(6), QStringLiteral("10")); // the same name
    // A component without a form: empty grid, no label.
    Select("R3");
    EXPECT_EQ(g->combo()->currentIndex(), 0);
    EXPECT_EQ(g->grid()->rowCount(), 0);
    EXPECT_TRUE(g->cardLabel()->text().isEmpty());
}

TEST_F(CardGrid, AssigningAFormStoresItForEveryRowOfTheName)
{
    Open(true);
    Select("R3");
    // D1 is selected along with R3, so the chosen form goes to both names.
    w->RowByKey("kD1")->setSelected(true); // a second selected name
    g->ChooseCard(Item("64"));
    // Form 64 has pins, so a fifth column holds the pin numbers.
    EXPECT_EQ(g->grid()->columnCount(), 5);
    EXPECT_EQ(g->grid()->horizontalHeaderItem(4)->text(), QStringLiteral("Номера выводов"));
    EXPECT_EQ(g->grid()->rowCount(), NamedValues("64"));
    EXPECT_EQ(w->RowByKey("kR3")->text(6), QStringLiteral("64"));
    EXPECT_EQ(w->RowByKey("kD1")->text(6), QStringLiteral("64"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРС2-29", "64", 1), QString());
    EXPECT_EQ(PerStandard("МИКРОСХЕМАК140УД7", "64", 1), QString());
    // R3 had no form before, so nothing is lost and no question is asked.
    EXPECT_TRUE(prompter.shown().empty());
    // A form without pins drops the pin column.
    Select("R3");
    g->ChooseCard(Item("15"));
    EXPECT_EQ(g->grid()->columnCount(), 4);
    // Item 0: nothing shown, nothing stored.
    g->ChooseCard(0);
    EXPECT_EQ(g->grid()->rowCount(), 0);
    EXPECT_EQ(w->RowByKey("kR3")->text(6), QStringLiteral("15"));
}

TEST_F(CardGrid, TheSameFormAgainKeepsTheValuesPerStandard)
{
    Open(true);
    Select("R1");
    // Choosing the form the name already has asks nothing and keeps the value 1000.
    g->ChooseCard(Item("10"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("1000"));
    EXPECT_EQ(Cell(0, 3), QStringLiteral("1000"));
    EXPECT_TRUE(prompter.shown().empty());
    // Another form clears them only when the user says so.
    prompter.Answer(MsgAnswer::No);
    g->ChooseCard(Item("15"));
    EXPECT_EQ(g->combo()->currentIndex(), Item("10"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("1000"));
    // With the answer Yes, the whole name, R2 included, moves to form 15 with no values.
    prompter.Answer(MsgAnswer::Yes);
    g->ChooseCard(Item("15"));
    EXPECT_EQ(w->RowByKey("kR2")->text(6), QStringLiteral("15"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "15", 1), QString());
}

TEST_F(CardGrid, ACardChangeDoesNotPassTheGate)
{
    // Not the reference database, and petrov is not in the list of users: the change is refused
    // with a warning.
    Open(false, QStringLiteral("ivanov"));
    Select("R1");
    g->ChooseCard(Item("15"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(g->combo()->currentIndex(), Item("10"));
    EXPECT_EQ(w->RowByKey("kR1")->text(6), QStringLiteral("10"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("1000"));
}

// A card change gives the form to every selected name, so the gate asks about each of them.
TEST_F(CardGrid, TheGateCoversEverySelectedName)
{
    Open(false, QStringLiteral("ivanov"));
    Select("R3");
    // R3 alone would have no values to lose, but R1's name has one, so the whole change is refused
    // and R3 stays without a form.
    w->RowByKey("kR1")->setSelected(true); // its name has a value per standard
    g->ChooseCard(Item("15"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(w->RowByKey("kR3")->text(6), QString());
    EXPECT_EQ(w->RowByKey("kR1")->text(6), QStringLiteral("10"));
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("1000"));
}

// The combo stands in the attribute panel, in card mode and outside it. It is on for a
// component in the documents whose texts agree in all its variants, and off, showing no
// form, for one in no document or with "<>" in a box.
TEST_F(CardGrid, TheComboIsOnForOneNameInTheDocuments)
{
    Open(true);
    EXPECT_TRUE(panels->attributePanel()->isAncestorOf(g->combo()));
    struct Case {
        const char* refDes;
        bool on;
        const char* form;
    };
    const Case cases[] = {
        {"R1", true, "10"}, {"J1", false, ""}, {"C1", false, ""}, {"R3", true, ""}, {"R2", true, "10"}};
    // The same cases are run in card mode and outside it.
    for (bool cardMode : {true, false}) {
        if (panels->CardMode() != cardMode)
            w->mnuViewCard->trigger();
        ASSERT_EQ(panels->CardMode(), cardMode);
        for (const Case& c : cases) {
            Select(c.refDes);
            EXPECT_EQ(g->combo()->isEnabled(), c.on) << c.refDes << cardMode;
            EXPECT_EQ(g->combo()->currentIndex(), *c.form ? Item(c.form) : 0) << c.refDes << cardMode;
            EXPECT_TRUE(g->combo()->isVisibleTo(w.get())) << c.refDes << cardMode;
        }
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

TEST_F(CardGrid, WithoutTheDatabaseNothingChanges)
{
    Open(true);
    Select("R3");
    // The file is removed and the path points to a missing folder, so no connection can be made.
    QFile::remove(dir.filePath("BAZA.mdb"));
    ctx.goPCADMSEDB->set_ThisAppPath(dir.filePath("nowhere"));
    g->ChooseCard(Item("15"));
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_EQ(prompter.shown().back().text,
              QStringLiteral("Нет связи с базой данных.\r\nКарта рабочих режимов не изменена."));
    EXPECT_EQ(w->RowByKey("kR3")->text(6), QString());
    EXPECT_EQ(g->combo()->currentIndex(), 0);
}

TEST_F(CardGrid, EditorStoresIntoEverySelectedComponent)
{
    Open(true);
    Select("R1");
    w->RowByKey("kR2")->setSelected(true);
    // Column 2 holds the schematic values: typing opens the editor, and Return stores into R1 and
    // R2, which are both selected.
    g->grid()->setCurrentCell(0, 2);
    g->PropEdit(QStringLiteral("5"));
    ASSERT_FALSE(g->editor()->isHidden());
    EXPECT_EQ(g->editor()->text(), QStringLiteral("5"));
    g->EditKey(Qt::Key_Return);
    EXPECT_TRUE(g->editor()->isHidden());
    EXPECT_EQ(g->grid()->currentRow(), 0);
    const auto& comps = w->session().model().garrComps;
    EXPECT_EQ(comps[0]->GetSchPropsByIndexVN(0)[0], QStringLiteral("5"));
    EXPECT_EQ(comps[1]->GetSchPropsByIndexVN(0)[0], QStringLiteral("5"));
    // A value of the component's own is drawn in bold.
    EXPECT_TRUE(g->grid()->item(0, 2)->font().bold());
    EXPECT_TRUE(w->AttrIsChanged());
    // Esc stores nothing.
    g->PropEdit(QStringLiteral("7"));
    g->EditKey(Qt::Key_Escape);
    EXPECT_EQ(Cell(0, 2), QStringLiteral("5"));
    EXPECT_EQ(comps[0]->GetSchPropsByIndexVN(0)[0], QStringLiteral("5"));
    // Down stores and moves one row on.
    ASSERT_EQ(g->grid()->currentRow(), 0);
    // Down stores the value as Return does, then moves the current row down by one.
    g->PropEdit(QStringLiteral("8"));
    g->EditKey(Qt::Key_Down);
    EXPECT_EQ(comps[0]->GetSchPropsByIndexVN(0)[0], QStringLiteral("8"));
    EXPECT_EQ(g->grid()->currentRow(), 1);
    // The name and number columns take no editor.
    g->grid()->setCurrentCell(0, 0);
    g->PropEdit(QStringLiteral("9"));
    EXPECT_TRUE(g->editor()->isHidden());
}

TEST_F(CardGrid, PerStandardValuesOnlyForUsersTheInstallationLists)
{
    const auto tryEdit = [this] {
        Select("R1");
        // Column 3 holds the values per standard, which only listed users may change.
        g->grid()->setCurrentCell(0, 3);
        g->PropEdit(QStringLiteral("2"));
        g->EditKey(Qt::Key_Return);
    };
    // Not listed; listed only in the user's own settings; listed in a file others may write.
    ctx.store.Save(kSettingsSection, QStringLiteral("PropNtdEditUsers"), QStringLiteral("petrov"));
    const struct {
        const char* users;
        mode_t mode;
    } refused[] = {{"ivanov", 0644}, {"", 0644}, {"ivanov\npetrov", 0664}, {"petrov", 0646}};
    for (const auto& c : refused) {
        // The old window is destroyed before Open builds the next one on the same context.
        w.reset();
        Open(false, QString::fromUtf8(c.users), c.mode);
        tryEdit();
        EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("1000")) << c.users; // dropped silently
        EXPECT_TRUE(prompter.shown().empty());
    }
    w.reset();
    // A comma-separated list written in other case still lets petrov edit, with the default mode
    // 0644.
    Open(false, QStringLiteral("ivanov,PETROV"));
    tryEdit();
    EXPECT_EQ(PerStandard("РЕЗИСТОРР1-12", "10", 1), QStringLiteral("2"));
    Select("R1");
    EXPECT_EQ(Cell(0, 3), QStringLiteral("2")); // read back from the database's table
}

TEST_F(CardGrid, LoadButtonsAskForAWorkbookThenSayLoadingIsNotProvided)
{
    Open(true);
    QStringList titles;
    // The hook takes the place of the file dialog and records the title each button asks with.
    g->chooseWorkbook = [&](const QString& title) {
        titles << title;
        return QStringLiteral("/tmp/list.xls");
    };
    EXPECT_EQ(g->loadPE()->toolTip(), QStringLiteral("Загрузить перечнь элементов"));
    EXPECT_EQ(g->loadCard()->toolTip(), QStringLiteral("Загрузить комплект КРР"));
    EXPECT_FALSE(g->loadPE()->isHidden());
    g->loadPE()->click();
    g->loadCard()->click();
    EXPECT_EQ(titles, (QStringList{"Выбор файла с перечнем элементов", "Выбор файла с комплектом КРР"}));
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Загрузка данных перечня элементов не доступна."));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Загрузка данных комплекта КРР не доступна."));
    EXPECT_EQ(prompter.shown()[1].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.shown()[1].title, QStringLiteral("Зорвик"));
}

TEST_F(CardGrid, TheSchematicColumnShowsTheComponentsPicture_AndTheListFitsTheLongestForm)
{
    Open(true);
    Select("R1");
    // The schematic column's header carries the same picture as the component's row in the list.
    const QImage head = g->grid()->horizontalHeaderItem(2)->icon().pixmap(16).toImage();
    EXPECT_EQ(head, w->RowByKey("kR1")->icon(0).pixmap(16).toImage());
    EXPECT_FALSE(head.isNull());

    // The opened list is as wide as its widest item and 50 pixels, within the room to the
    // window's right edge.
    w->resize(1500, 900);
    // Shown so that the popup gets its real width and position.
    w->show();
    QComboBox* box = g->combo();
    // The room runs from the combo's left edge to the window's right edge.
    const int room = w->width() - box->mapTo(w.get(), QPoint(0, 0)).x();
    for (int length : {60, 400}) {
        box->addItem(QString(length, QChar(u'Ш')));
        const int widest = box->fontMetrics().horizontalAdvance(box->itemText(box->count() - 1));
        box->showPopup();
        const int listWidth = box->view()->window()->width();
        // The branch is picked by the measured width: a list that fits grows to the widest item
        // and 50 pixels; one that does not is held to the room, less a few pixels.
        if (widest + 50 < room - 3) {
            EXPECT_GE(listWidth, widest + 50) << length;
        } else {
            EXPECT_GE(listWidth, room - 3 - 4) << length;
            EXPECT_LE(listWidth, room) << length;
        }
        box->hidePopup();
        box->removeItem(box->count() - 1);
    }
}

TEST_F(CardGrid, CardModeCarriesOverAndWantsACurrentVariant)
{
    Open(true);
    // Switching the mode on during Open stores "1".
    EXPECT_EQ(ctx.store.Get(kSettingsSection, WindowSettingKey::ViewCard), QStringLiteral("1"));
    w.reset();
    Open(true);
    EXPECT_TRUE(w->mnuViewCard->isChecked()); // on from the start
    EXPECT_FALSE(g->grid()->parentWidget()->parentWidget()->isHidden());
    // The group-document view switches card mode off.
    w->mnuViewVars->trigger();
    EXPECT_FALSE(panels->CardMode());
    EXPECT_FALSE(w->mnuViewCard->isChecked());
    EXPECT_TRUE(w->mnuViewVars->isChecked());
    EXPECT_TRUE(g->grid()->parentWidget()->parentWidget()->isHidden());
    EXPECT_EQ(ctx.store.Get(kSettingsSection, WindowSettingKey::ViewCard), QStringLiteral("0"));
    // With an active variant but none chosen, card mode does not start.
    w->panels().LoadVariants(QStringLiteral("<01>,</01>"));
    w->mnuViewCard->trigger();
    EXPECT_FALSE(panels->CardMode());
    EXPECT_FALSE(w->mnuViewCard->isChecked());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Укажите исполнение, для которого будет заполняться КРР."));
}

// Card mode at the start follows the stored "ViewCard" as the window's other flags do: any
// text other than "0" turns it on; with nothing stored it is off.
TEST_F(CardGrid, AnyStoredViewCardButZeroStartsInCardMode)
{
    switchCardModeOn = false;
    const struct {
        const char* stored; // null: no key
        bool on;
    } cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"2", true}, {"-1", true}, {"", true}, {"да", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            ctx.store.Save(kSettingsSection, WindowSettingKey::ViewCard, QString::fromUtf8(c.stored));
        else
            ctx.store.Delete(kSettingsSection, WindowSettingKey::ViewCard);
        w.reset();
        Open(true);
        EXPECT_EQ(panels->CardMode(), c.on);
        EXPECT_EQ(w->mnuViewCard->isChecked(), c.on);
        EXPECT_EQ(g->grid()->isVisibleTo(w.get()), c.on);
        // Card mode excludes the group-document view.
        if (c.on) {
            EXPECT_FALSE(w->mnuViewVars->isChecked());
        }
    }
}

// The grid of a variant shows the card values that variant reads in the documents, its own
// or the common ones, and an edit gives that variant a value of its own and nothing more.
TEST_F(CardGrid, AVariantShowsTheCommonValuesAndAnEditStaysInThatVariant)
{
    Open(true);
    clsAttrComp& r1 = *w->session().model().garrComps.at(0);
    ASSERT_EQ(r1.aRefDes(), QStringLiteral("R1"));
    // The note gives R1 the variants 00 and 01.
    r1.set_aNote(QStringLiteral("<00></00><01></01>"));
    CardTexts loaded;
    // Value 0 is common to every variant; value 1 differs: 5 in variant 00 and 12 in variant 01.
    loaded[0] = QStringLiteral("0,012");
    loaded[1] = QStringLiteral("<00>5</00><01>12</01>");
    ASSERT_TRUE(r1.SetArrayAttrInSch(loaded));
    w->panels().LoadVariants(QStringLiteral("<00>,</00><01>,</01>"));
    VariantsPanel* vars = panels->variantsPanel();
    // The first entry is variant 00, with 1 as its number.
    vars->EntryClick(0);
    ASSERT_EQ(w->panels().CurrentVarNumber(), std::make_pair(QStringLiteral("00"), 1));
    Select("R1");
    EXPECT_EQ(Cell(0, 2), QStringLiteral("0,012"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("5"));
    EXPECT_FALSE(g->grid()->item(0, 2)->font().bold());

    g->grid()->setCurrentCell(0, 2);
    g->PropEdit(QStringLiteral("0,05"));
    g->EditKey(Qt::Key_Return);
    EXPECT_TRUE(g->grid()->item(0, 2)->font().bold());
    // The edit keeps the common 0,012 and adds a value for variant 00 alone, in its tags.
    EXPECT_EQ(r1.GetArrayAttrInSch()[0], QStringLiteral("0,012<00>0,05</00>"));
    EXPECT_EQ(r1.GetArrayAttrInSch()[1], loaded[1]); // the other values as loaded

    vars->EntryClick(1);
    ASSERT_EQ(w->panels().CurrentVarNumber(), std::make_pair(QStringLiteral("01"), 2));
    Select("R1");
    // Variant 01 has no value of its own for row 0, so it still reads the common 0,012, not in
    // bold.
    EXPECT_EQ(Cell(0, 2), QStringLiteral("0,012"));
    EXPECT_EQ(Cell(1, 2), QStringLiteral("12"));
    EXPECT_FALSE(g->grid()->item(0, 2)->font().bold());
}

} // namespace
