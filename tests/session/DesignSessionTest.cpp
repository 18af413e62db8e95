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

// Another editor window was bound (the load dialog of a repeated start): this window's
// edits never go into that design, and that design is not saved from here either.
TEST_F(Session, AWriteBackThroughAnotherBindingIsRefused)
{
    R1().set_aValue(QStringLiteral("22 кОм"));
    door.binding.hwnd = 43;
    door.binding.title = QStringLiteral("P-CAD 2004 PCB - [other]");
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Refused);
    EXPECT_EQ(door.writes, 0);
    EXPECT_TRUE(door.saved.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{"Выбран другой файл P-CAD.\r\nАтрибуты в файле не изменены."});

    prompter.clear();
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_FALSE(session.MayClose(door, panels));
    EXPECT_EQ(door.writes, 0);

    // Bound to it again, the write goes through.
    door.binding.hwnd = 42;
    door.binding.title = QStringLiteral("P-CAD 2004 Schematic - [fake]");
    prompter.clear();
    EXPECT_EQ(session.WriteBack(door, panels), WriteBackResult::Written);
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
