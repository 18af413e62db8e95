#include "FakeDesignDoor.h"

#include "platform/desktop/ScriptedPrompter.h"
#include "session/MainWindowPanels.h"

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

const QString kSummary = QStringLiteral("Изменено:\r\n    атрибутов документа — 1\r\n    компонентов — 2\r\n"
                                        "        атрибутов компонентов — 3");
const QString kSaveQuestion = QStringLiteral("Сохранить файл?");
const QString kCloseQuestion =
    QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?");

// A variants panel stand-in that reports a changed variant until it is written.
class VariantsPanel final : public MainWindowPanels {
public:
    bool changed = false;
    int written = 0;
    bool VariantsChanged() const override { return changed; }
    void VariantsWritten() override
    {
        changed = false;
        ++written;
    }
};

class Session : public testing::Test {
protected:
    void SetUp() override
    {
        door.comps = {{"R1", "Резистор", "10 кОм", ""}, {"C1", "Конденсатор", "1 мкФ", ""}};
        door.notes = {QStringLiteral("1 Первое"), QStringLiteral("2 Второе")};
        door.prods = QStringLiteral("<00>А,</00>");
        QString prods;
        session.Read(door, nullptr, nullptr, prods);
        panels.LoadVariants(prods);
    }
    clsAttrComp& R1() { return *session.model().garrComps.at(0); }

    ScriptedPrompter prompter;
    FakeDesignDoor door;
    VariantsPanel panels;
    DesignSession session{std::make_shared<ModelContext>(), prompter};
};

TEST_F(Session, NothingChangedStillOffersToSave)
{
    EXPECT_FALSE(session.HasUnsavedChanges(panels));
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    // A board chosen earlier in the program is saved after the schematic.
    door.pcbFile = QStringLiteral("fake.pcb");
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Unchanged);
    EXPECT_EQ(door.writes, 0);
    EXPECT_EQ(prompter.texts(), (QStringList{"Атрибуты не изменялись.", kSaveQuestion}));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.shown()[1].icon, MsgIcon::Question);
    EXPECT_EQ(prompter.shown()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(door.saved, (QStringList{"sch", "pcb"}));
}

TEST_F(Session, AnEditIsWrittenAndSummarised)
{
    R1().set_aTitle(QStringLiteral("Резистор новый"));
    ASSERT_TRUE(session.AttrIsChanged(panels));
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    std::vector<bool> hourglass;
    EXPECT_EQ(session.WriteBack(door, panels, [&](bool on) { hourglass.push_back(on); }), WriteBackResult::Written);
    EXPECT_EQ(hourglass, (std::vector<bool>{true, false}));
    EXPECT_EQ(door.writes, 1);
    EXPECT_EQ(door.writtenProds, QStringLiteral("<00>А,</00>")); // the variant list as read
    EXPECT_EQ(door.writtenNotes, (QStringList{"1 Первое", "2 Второе"}));
    EXPECT_EQ(prompter.texts(), (QStringList{kSummary, kSaveQuestion}));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    EXPECT_TRUE(door.saved.isEmpty()); // "No" to saving
    EXPECT_FALSE(session.HasUnsavedChanges(panels));
}

TEST_F(Session, WrittenNotesAndVariantsCountAsSaved)
{
    session.NotesBoxChanged(QStringLiteral("1 Первое\r\n2 Другое"));
    panels.changed = true;
    ASSERT_TRUE(session.bNotesChanged());
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Written);
    EXPECT_EQ(door.writtenNotes, (QStringList{"1 Первое", "2 Другое"}));
    EXPECT_FALSE(session.bNotesChanged());
    EXPECT_EQ(panels.written, 1);
    EXPECT_FALSE(session.HasUnsavedChanges(panels));
    // The box edited back to the old text now differs from what the design holds.
    session.NotesBoxChanged(QStringLiteral("1 Первое\r\n2 Второе"));
    EXPECT_TRUE(session.bNotesChanged());
}

// The notes box takes its text as typed: a line the design would read back empty refuses the
// whole write-back with words naming it and the braces, before the design is reached or
// saved; the notes stay unsaved.
TEST_F(Session, ANoteLineTheDesignWouldReadBackEmptyRefusesTheWriteBack)
{
    R1().set_aValue(QStringLiteral("22 кОм"));
    session.NotesBoxChanged(QStringLiteral("1 Первое\r\n2 {см. схему}"));
    prompter.clear();
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Refused);
    EXPECT_EQ(door.writes, 0);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral(
        "Нельзя сохранить строку примечаний «2 {см. схему}»: проект не хранит текст, в котором за знаком «{» "
        "следует знак «}»")))
        << prompter.shown()[0].text.toStdString();
    EXPECT_TRUE(prompter.shown()[0].text.endsWith(QStringLiteral("Атрибуты в файле не изменены.")));
    EXPECT_TRUE(session.bNotesChanged());
    EXPECT_TRUE(session.HasUnsavedChanges(panels));
}

TEST_F(Session, OnlyTheNotesChangedStartsTheWriter)
{
    session.NotesBoxChanged(QString());
    EXPECT_TRUE(session.bNotesChanged());
    EXPECT_EQ(session.garrNotes(), QStringList{QString()});
    EXPECT_FALSE(session.AttrIsChanged(panels));
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    session.WriteBack(door, panels);
    EXPECT_EQ(door.writes, 1);
    EXPECT_EQ(door.writtenNotes, QStringList{QString()});
}

TEST_F(Session, ATitleBlockMarkIsAChange)
{
    session.model().docProps.garrDocProps.SetText(1, 28, QStringLiteral("1"));
    EXPECT_TRUE(session.AttrIsChanged(panels));
}

TEST_F(Session, AFailedWriteIsReportedAndKeepsTheWindowOpen)
{
    R1().set_aValue(QStringLiteral("22 кОм"));
    door.writeResult = false;
    prompter.Answer(MsgAnswer::Yes); // close question: write the changes
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No); // do not save
    EXPECT_FALSE(session.MayClose(door, panels));
    EXPECT_EQ(prompter.texts(), (QStringList{kCloseQuestion, "Атрибуты в файле не изменены.", kSaveQuestion}));
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(prompter.shown()[1].icon, MsgIcon::Warning);
    EXPECT_TRUE(session.HasUnsavedChanges(panels));
}

// The window's own design has no file the program knows (gone from the disk), the other
// kind's has: "Да" to the save saves that one and says why the window's own was not saved,
// and the written changes count as unsaved.
struct UnknownOwnFileCase {
    const char* app;   // the window's own kind
    const char* title; // its editor window
};
void PrintTo(const UnknownOwnFileCase& c, std::ostream* os) { *os << c.app; }

class SaveWithoutTheOwnFile : public Session, public testing::WithParamInterface<UnknownOwnFileCase> {
protected:
    void SetUp() override
    {
        door.binding.app = QString::fromLatin1(GetParam().app);
        door.binding.title = QString::fromUtf8(GetParam().title);
        Session::SetUp();
    }
};

TEST_P(SaveWithoutTheOwnFile, SavesTheOtherFileAndSaysWhy)
{
    const QString own = door.binding.app;
    const QString other = own == u"sch" ? QStringLiteral("pcb") : QStringLiteral("sch");
    R1().set_aTitle(QStringLiteral("Резистор новый"));
    door.schFile = own == u"sch" ? QString() : QStringLiteral("fake.sch");
    door.pcbFile = own == u"pcb" ? QString() : QStringLiteral("fake.pcb");
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::NotSaved);
    EXPECT_EQ(door.saved, QStringList{other});
    EXPECT_EQ(
        prompter.texts(),
        (QStringList{kSummary, kSaveQuestion,
                     QStringLiteral("Файл не сохранен!\r\nФайл проекта \"%1\" не найден.").arg(door.binding.title)}));
    EXPECT_EQ(prompter.shown().back().icon, MsgIcon::Warning);
    EXPECT_TRUE(R1().TitleIsChanged());
}

INSTANTIATE_TEST_SUITE_P(OwnKinds, SaveWithoutTheOwnFile,
                         testing::Values(UnknownOwnFileCase{"sch", "P-CAD 2004 Schematic - [fake]"},
                                         UnknownOwnFileCase{"pcb", "P-CAD 2004 PCB - [fake]"}),
                         [](const auto& info) { return std::string(info.param.app); });

// The changes went into the editor's design, but its file could not be saved: every mark
// comes back, and closing asks again and stays open while the save keeps failing.
TEST_F(Session, AFailedSaveKeepsTheChangesUnsaved)
{
    R1().set_aTitle(QStringLiteral("Резистор новый"));
    session.model().docProps.garrDocProps.SetText(1, 10, QStringLiteral("1"));
    session.NotesBoxChanged(QStringLiteral("1 Первое\r\n2 Другое"));
    panels.changed = true;
    door.pcbFile = QStringLiteral("fake.pcb");
    door.saveResult = false;
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::NotSaved);
    EXPECT_EQ(door.writes, 1);
    EXPECT_EQ(door.saved, (QStringList{"sch", "pcb"}));
    EXPECT_TRUE(R1().TitleIsChanged());
    EXPECT_EQ(session.model().docProps.garrDocProps.Text(1, 10), QStringLiteral("1"));
    EXPECT_TRUE(session.bNotesChanged());
    EXPECT_EQ(panels.written, 0);

    prompter.clear();
    prompter.Answer(MsgAnswer::Yes); // close question: write the changes
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes); // save, which fails again
    EXPECT_FALSE(session.MayClose(door, panels));
    EXPECT_EQ(prompter.texts(), (QStringList{kCloseQuestion, kSummary, kSaveQuestion}));
    EXPECT_TRUE(session.HasUnsavedChanges(panels));

    // Once the file can be saved, the changes count as saved.
    door.saveResult = true;
    prompter.clear();
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Written);
    EXPECT_FALSE(session.HasUnsavedChanges(panels));
}

struct CloseCase {
    const char* label;
    MsgAnswer answer;
    bool mayClose;
    int writes;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.label; }

class CloseQuestion : public Session, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, AnswersDecide)
{
    R1().set_aValue(QStringLiteral("22 кОм"));
    prompter.Answer(GetParam().answer);
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    EXPECT_EQ(session.MayClose(door, panels), GetParam().mayClose);
    EXPECT_EQ(door.writes, GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         testing::Values(CloseCase{"Yes", MsgAnswer::Yes, true, 1},
                                         CloseCase{"No", MsgAnswer::No, true, 0},
                                         CloseCase{"Cancel", MsgAnswer::Cancel, false, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Session, NothingUnsavedClosesWithoutAQuestion)
{
    EXPECT_TRUE(session.MayClose(door, panels));
    EXPECT_TRUE(prompter.shown().empty());
}

// The load dialog pointed the link at another editor window (43) and was cancelled, or is
// still open: every exchange of this window reaches its own editor (42), and the link is
// pointed back at the other one afterwards.
TEST_F(Session, EveryExchangeReachesTheWindowsOwnDesign)
{
    const DesignBinding own = door.binding;
    DesignBinding chosen = own;
    chosen.hwnd = 43;
    chosen.title = QStringLiteral("P-CAD 2004 Schematic - [other]");
    door.binding = chosen;
    door.reached.clear();

    R1().set_aValue(QStringLiteral("22 кОм"));
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Written);
    door.selected = QStringLiteral("C1");
    EXPECT_EQ(session.SelectedRefDes(door), QStringLiteral("C1"));
    QString prods;
    EXPECT_TRUE(session.Read(door, nullptr, nullptr, prods));
    EXPECT_EQ(door.reached, (QList<qint64>{42, 42, 42, 42})); // write, save, selection, read
    EXPECT_EQ(door.binding, chosen);
    EXPECT_EQ(session.binding(), own);
}

// The window's editor is gone: nothing is read, written or saved anywhere, the user is told
// which design, and the window keeps what it holds.
TEST_F(Session, AnUnreachableDesignRefusesEveryExchange)
{
    door.pointRefusal = QStringLiteral("Окно P-CAD \"P-CAD 2004 Schematic - [fake]\" закрыто: проект fake.sch "
                                       "недоступен.\r\nДанные проекта не прочитаны и не записаны.");
    door.reached.clear();
    R1().set_aValue(QStringLiteral("22 кОм"));
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Refused);
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(session.MayClose(door, panels));
    door.selected = QStringLiteral("C1");
    EXPECT_EQ(session.SelectedRefDes(door), QString());
    QString prods;
    EXPECT_FALSE(session.Read(door, nullptr, nullptr, prods));

    EXPECT_TRUE(door.reached.isEmpty());
    EXPECT_TRUE(door.saved.isEmpty());
    EXPECT_EQ(prompter.texts(), (QStringList{door.pointRefusal, kCloseQuestion, door.pointRefusal, door.pointRefusal,
                                             door.pointRefusal}));
    EXPECT_EQ(R1().aValue(), QStringLiteral("22 кОм"));
    EXPECT_TRUE(session.AttrIsChanged(panels));
}

// The window's editor (42) holds another design now, while the load dialog has pointed the
// link at another window (43): every exchange is refused once, with the words naming both
// files, nothing is reached, and the link is pointed back at the dialog's choice, which a
// new window reads.
TEST_F(Session, ARefusedExchangeLeavesTheLinkWhereItFoundIt)
{
    DesignBinding chosen = door.binding;
    chosen.hwnd = 43;
    chosen.title = QStringLiteral("P-CAD 2004 Schematic - [other]");
    door.binding = chosen;
    door.holdsAnother = 42;
    door.holdsAnotherWords = QStringLiteral("Окно P-CAD \"P-CAD 2004 Schematic - [fake]\" держит проект other.sch, "
                                            "а не fake.sch.\r\nДанные проекта не прочитаны и не записаны.");
    door.reached.clear();
    R1().set_aValue(QStringLiteral("22 кОм"));

    QString prods;
    const std::pair<const char*, std::function<void()>> exchanges[] = {
        {"write-back", [&] { EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Refused); }},
        {"selection", [&] { EXPECT_EQ(session.SelectedRefDes(door), QString()); }},
        {"read", [&] { EXPECT_FALSE(session.Read(door, nullptr, nullptr, prods)); }},
    };
    for (const auto& [name, exchange] : exchanges) {
        SCOPED_TRACE(name);
        prompter.clear();
        exchange();
        EXPECT_EQ(prompter.texts(), QStringList{door.holdsAnotherWords});
        EXPECT_EQ(door.binding, chosen);
    }
    EXPECT_TRUE(door.reached.isEmpty());
    EXPECT_TRUE(door.saved.isEmpty());
    EXPECT_TRUE(session.AttrIsChanged(panels));
}

struct FailedReadCase {
    const char* label;
    bool readFails;
    bool throws;
    bool unreachable;
};

class FailedRead : public Session, public testing::WithParamInterface<FailedReadCase> {};

// A refresh whose read fails keeps every component, the title block and the notes; the
// write-back after it writes the edit and the notes and variants as they were read.
TEST_P(FailedRead, ReplacesNothingTheWindowHolds)
{
    const FailedReadCase& c = GetParam();
    session.model().goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
    std::vector<const clsAttrComp*> before;
    for (const auto& comp : session.model().garrComps)
        before.push_back(comp.get());
    door.comps = {{"X1", "Вилка", "", ""}};
    door.notes = {QString()};
    door.prods.clear();
    door.readFails = c.readFails;
    door.throwOnRead = c.throws;
    if (c.unreachable)
        door.pointRefusal = QStringLiteral("Окно P-CAD закрыто.");

    QString prods = QStringLiteral("не тронуто");
    if (c.throws)
        EXPECT_THROW(session.Read(door, nullptr, nullptr, prods), std::runtime_error);
    else
        EXPECT_FALSE(session.Read(door, nullptr, nullptr, prods));
    EXPECT_EQ(prods, QStringLiteral("не тронуто"));
    ASSERT_EQ(session.model().garrComps.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(session.model().garrComps[i].get(), before[i]);
    EXPECT_EQ(session.model().goAttDoc.aOboz(), QStringLiteral("АБВГ.468332.015"));
    EXPECT_EQ(session.sNotesAsLoaded(), QStringLiteral("1 Первое\r\n2 Второе"));
    EXPECT_TRUE(session.loaded());

    door.pointRefusal.clear();
    R1().set_aNote(QStringLiteral("<00>Исп. 00</00>"));
    prompter.clear();
    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Written);
    EXPECT_EQ(door.writtenNotes, (QStringList{"1 Первое", "2 Второе"}));
    EXPECT_EQ(door.writtenProds, QStringLiteral("<00>А,</00>"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedRead,
                         testing::Values(FailedReadCase{"ReaderFails", true, false, false},
                                         FailedReadCase{"ReaderThrows", false, true, false},
                                         FailedReadCase{"EditorGone", false, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// A window whose first read failed holds no design: it writes nothing into the editor's,
// whose title block and variants its empty ones would delete.
TEST(SessionNeverRead, RefusesToWriteBack)
{
    ScriptedPrompter prompter;
    FakeDesignDoor door;
    door.readFails = true;
    DesignSession session{std::make_shared<ModelContext>(), prompter};
    QString prods;
    EXPECT_FALSE(session.Read(door, nullptr, nullptr, prods));
    EXPECT_FALSE(session.loaded());
    VariantsPanel panels;
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Refused);
    EXPECT_EQ(door.writes, 0);
    EXPECT_TRUE(door.saved.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{"Проект не загружен.\r\nАтрибуты в файле не изменены."});
}

TEST_F(Session, RefreshAsksBeforeDroppingEdits)
{
    EXPECT_TRUE(session.MayRefresh(panels));
    EXPECT_TRUE(prompter.shown().empty());
    R1().set_aValue(QStringLiteral("22 кОм"));
    prompter.Answer(MsgAnswer::No);
    EXPECT_FALSE(session.MayRefresh(panels));
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(session.MayRefresh(panels));
    EXPECT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::YesNo);
}

} // namespace
