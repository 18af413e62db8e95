/*
 * Tests window enumeration, the folder and library paths taken from an executable path, and
 * binding the DBX library of a chosen editor. FindPcadWindows fills ctx.garrPcadWindows from the
 * desktop's windows. SelectPcadWindow copies one row's title, version and kind into the context.
 * InstalDBXDLL then loads the library from the installation folder of that row's executable and
 * reports each failure through the prompter. BindingTest sets up three editors, over two
 * installations and one missing folder, so that each outcome has a row.
 */
#include "pcad/PcadWindows.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/dbx/DbxTestFixture.h"

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

// One window title and the row expected from it; a null versionCode means the title gives no row,
// and kind is null with it.
struct TitleCase {
    const char* title;
    const char* versionCode; // null: not listed
    const char* kind;
};

TEST(FindPcadWindows, ListsEditorTitlesByPrefixIgnoringCase)
{
    // Only titles that start, in any case, with a listed year and editor word give a row: 2004 and
    // 2006 map to 18000, 2001 and 2002 to 16000. "2003", a title with no editor word, and a title
    // with the prefix further in give none; text after the editor word, even "PCBX", is allowed.
    const TitleCase cases[] = {
        {"P-CAD 2006 PCB - [board.pcb]", "18000", "pcb"},
        {"P-CAD 2006 Schematic - [a.sch]", "18000", "sch"},
        {"p-cad 2004 sch - [lower.sch]", "18000", "sch"},
        {"P-CAD 2004 PCB", "18000", "pcb"},
        {"P-CAD 2002 PCBX further letters", "16000", "pcb"},
        {"P-CAD 2002 Schematic", "16000", "sch"},
        {"P-CAD 2001 PCB - [x.pcb]", "16000", "pcb"},
        {"P-CAD 2001 SCHEMATIC", "16000", "sch"},
        {"Editor: P-CAD 2004 PCB", nullptr, nullptr}, // not at the start
        {"P-CAD 2003 Schematic", nullptr, nullptr},
        {"P-CAD 2004", nullptr, nullptr},
        {"Зорвик", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    PcadContext ctx;
    ctx.desktop = EditorDesktop::Create();
    // Handles are kept in the order added, indexed like cases, so each row's handle can be matched
    // to its title.
    std::vector<qint64> handles;
    for (const TitleCase& c : cases) {
        EditorWindowEntry e;
        e.title = QString::fromUtf8(c.title);
        handles.push_back(ctx.desktop->AddWindow(e));
    }
    FindPcadWindows(ctx);

    // Rows must come in the order of the listed titles, skipping the unlisted ones; row counts the
    // listed titles seen so far.
    size_t row = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        if (!cases[i].versionCode)
            continue;
        ASSERT_LT(row, ctx.garrPcadWindows.size());
        const PcadWindowRow& r = ctx.garrPcadWindows[row++];
        EXPECT_EQ(r.title, QString::fromUtf8(cases[i].title));
        EXPECT_EQ(r.versionCode, QLatin1String(cases[i].versionCode)) << cases[i].title;
        EXPECT_EQ(r.kind, QLatin1String(cases[i].kind)) << cases[i].title;
        // The handle is kept as decimal text.
        EXPECT_EQ(r.handle, QString::number(handles[i]));
    }
    // No rows beyond the eight listed titles.
    EXPECT_EQ(ctx.garrPcadWindows.size(), row);

    // A second enumeration starts from a reset table.
    FindPcadWindows(ctx);
    // The count is the same as before, not doubled, so the table is cleared before it is filled
    // again.
    EXPECT_EQ(ctx.garrPcadWindows.size(), row);
}

TEST(FindPcadWindows, NoEditorLeavesOneEmptyRowAndLongTitlesAreCut)
{
    PcadContext ctx;
    FindPcadWindows(ctx); // creates an empty desktop
    // With no windows the table still holds a single row, whose title is empty.
    ASSERT_EQ(ctx.garrPcadWindows.size(), 1u);
    EXPECT_TRUE(ctx.garrPcadWindows[0].title.isEmpty());

    // The callback returns true to go on enumerating. The 24-character prefix plus 300 characters
    // makes 324, which is stored cut to 259, and the match fills the empty row instead of adding a
    // second.
    EXPECT_TRUE(EnumPcadWindowsProc(ctx, 77, QStringLiteral("P-CAD 2004 Schematic - [") + QString(300, u'x')));
    EXPECT_EQ(ctx.garrPcadWindows[0].title.size(), 259);
    // A title that is not an editor's also returns true but adds no row.
    EXPECT_TRUE(EnumPcadWindowsProc(ctx, 78, QStringLiteral("Терминал")));
    EXPECT_EQ(ctx.garrPcadWindows.size(), 1u);
}

TEST(PcadFolderByExePath, RemovesTheExecutableName)
{
    // The name is removed only when it ends in .exe in any case, leaving the folder with its
    // trailing separator, either / or \. Any other path comes back whole, and the empty path gives
    // the empty path.
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/P-CAD 2004/Sch.exe", "/opt/P-CAD 2004/"},
        {"C:\\Program Files\\P-CAD 2004\\PCB.EXE", "C:\\Program Files\\P-CAD 2004\\"},
        {"/opt/pcad/pcb.exe", "/opt/pcad/"},
        {"/opt/pcad/editor", "/opt/pcad/editor"},
        {"", ""},
    };
    for (const auto& [path, folder] : cases)
        EXPECT_EQ(PcadFolderByExePath(QString::fromUtf8(path)), QString::fromUtf8(folder)) << path;
    // DBX/Dbx32.dll is appended directly, so the folder must already end in its separator.
    EXPECT_EQ(DbxLibraryPath(QStringLiteral("/opt/P-CAD 2004/")), QStringLiteral("/opt/P-CAD 2004/DBX/Dbx32.dll"));
}

// Three editors are added in row order: 0 is a 2004 schematic over an install with the library
// marker, 1 is a 2002 board whose library file holds other text, and 2 is a 2001 board whose
// install folder does not exist.
class BindingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ctx.desktop = box.desktop();
        install2004 = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        install2002 = box.AddInstallation(QStringLiteral("P-CAD 2002"), "not a library");
        box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp.sch]"), 18000, QStringLiteral("sch"), install2004,
                      {});
        box.AddEditor(QStringLiteral("P-CAD 2002 PCB - [amp.pcb]"), 16000, QStringLiteral("pcb"), install2002, {});
        box.AddEditor(QStringLiteral("P-CAD 2001 PCB - [old.pcb]"), 16000, QStringLiteral("pcb"),
                      box.root() + QStringLiteral("/gone/"), {});
        FindPcadWindows(ctx);
        ASSERT_EQ(ctx.garrPcadWindows.size(), 3u);
    }
    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    QString install2004, install2002;
};

TEST_F(BindingTest, BindsTheLibraryOfTheChosenInstallation)
{
    ASSERT_TRUE(SelectPcadWindow(ctx, 0));
    EXPECT_EQ(ctx.gsPcadTitle, QStringLiteral("P-CAD 2004 Schematic - [amp.sch]"));
    EXPECT_EQ(ctx.gnDbxVersion, 18000);
    EXPECT_EQ(ctx.gsPcadApp, QStringLiteral("sch"));
    // The executable is the install folder plus Sch.exe for a schematic.
    EXPECT_EQ(GetPcadExePath(ctx), install2004 + QStringLiteral("Sch.exe"));
    EXPECT_TRUE(InstalDBXDLL(ctx, prompter));
    EXPECT_TRUE(prompter.shown().empty());
    ASSERT_TRUE(ctx.dbx());
}

TEST_F(BindingTest, MissingOrInvalidLibraryFailsWithItsMessage)
{
    ASSERT_TRUE(SelectPcadWindow(ctx, 0));
    ASSERT_TRUE(InstalDBXDLL(ctx, prompter));
    // Kept to show that a bind failing on a missing file leaves this pointer in place.
    const DbxApi* bound = ctx.dbx();

    // A missing file leaves the bound library alone.
    ASSERT_TRUE(SelectPcadWindow(ctx, 2));
    EXPECT_FALSE(InstalDBXDLL(ctx, prompter));
    ASSERT_EQ(prompter.shown().size(), 1u);
    // The message is a fixed text followed by the full library path, shown with a warning icon and
    // no title.
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Не доступен файл ") + box.root() + QStringLiteral("/gone/DBX/Dbx32.dll"));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
    EXPECT_EQ(ctx.dbx(), bound);

    // A file that is no library releases the old binding.
    ASSERT_TRUE(SelectPcadWindow(ctx, 1));
    EXPECT_FALSE(InstalDBXDLL(ctx, prompter));
    // A file that exists but does not load as a library gets another message and clears ctx.dbx().
    EXPECT_EQ(prompter.shown().back().text, QStringLiteral("InstalDBXDLL: lb = 0"));
    EXPECT_EQ(ctx.dbx(), nullptr);

    // No window chosen: the library is looked for in the current folder.
    PcadContext none;
    none.desktop = box.desktop();
    // Without a chosen row the path is relative, just DBX/Dbx32.dll, and with no enumerated
    // windows even row 0 cannot be chosen.
    EXPECT_FALSE(InstalDBXDLL(none, prompter));
    EXPECT_EQ(prompter.shown().back().text, QStringLiteral("Не доступен файл DBX/Dbx32.dll"));
    EXPECT_FALSE(SelectPcadWindow(none, 0));
}

TEST_F(BindingTest, ProcessListGivesTheFirstExecutableOfTheKind)
{
    ctx.gsPcadApp = QStringLiteral("pcb");
    // Two board editors run; the result is the 2002 one, added before the 2001 one.
    EXPECT_EQ(ExePathByProcessList(ctx), install2002 + QStringLiteral("PCB.exe"));
    ctx.gsPcadApp = QStringLiteral("sch");
    EXPECT_EQ(ExePathByProcessList(ctx), install2004 + QStringLiteral("Sch.exe"));
    // With no window handle there is no path, and the result is the empty string.
    ctx.gnPcadHwnd = 0;
    EXPECT_EQ(ExePathByWindow(ctx), QString());
}

} // namespace
