/*
 * Tests of the execute window against the dialog logic it fronts, with plain settings, a temporary
 * settings file, a test host and a fixed clock of 14.03.2026. Widget states must mirror the logic,
 * and clicks must reach the logic and the build callback. "В&ыполнить" hides the window before the
 * build starts, and the window keeps its choices for the next showing. "Отмена", Escape and the
 * close button unload it, so the next showing reloads. A final test checks that a workspace set up
 * for desktop hand-over passes no file on when no display is present.
 */
#include "DocumentsFixture.h"

#include "documents/ExecDialogLogic.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/SettingsStore.h"
#include "ui/frmExec.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

// The window shows its logic's state and hands its clicks over; "В&ыполнить" hides it and
// the build gets the ticked variants.
TEST(ExecWindow, ShowsTheChoicesAndHandsOver)
{
    QTemporaryDir dir;
    ProgramSettings settings;
    settings.gsLastDocOut = "1";
    settings.gsOutSpFor = "0";
    settings.gbRenewDateDesi = true;
    SettingsStore store = SettingsStore::AtFile(dir.filePath(QStringLiteral("zk.ini")));
    TestHost host;
    host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}};
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    std::vector<std::pair<QString, int>> builds;
    frmExec* shown = nullptr;
    bool visibleDuringBuild = true;
    // The build callback records the kind and the variant count, notes whether the window was
    // still visible, and clicks "В&ыполнить" again mid-build; the single recorded build shows that
    // this nested click starts nothing. The card-set callback is left empty.
    ExecDialogLogic logic(settings, store, host, prompter, clock,
                          [&](const VariantRows& v, const QString& kind, int, const ProgramSettings&) {
                              builds.emplace_back(kind, int(v.size()));
                              visibleDuringBuild = shown->isVisible();
                              shown->cmdExecute->click(); // a click that reaches the button while the build runs
                          },
                          {});

    frmExec dlg(logic);
    // Must be set before any click, because the build callback dereferences `shown`.
    shown = &dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Выполнить"));
    EXPECT_TRUE(dlg.optDocOut[1]->isChecked());
    EXPECT_FALSE(dlg.optDocOut[4]->isEnabled());
    EXPECT_TRUE(dlg.optOutFor[0]->isChecked());
    EXPECT_TRUE(dlg.cboFirstPageNumber->isEnabled());
    EXPECT_EQ(dlg.cboFirstPageNumber->count(), 7);
    ASSERT_EQ(dlg.lbVars->count(), 2);
    EXPECT_EQ(dlg.lbVars->item(0)->checkState(), Qt::Checked);
    EXPECT_TRUE(dlg.chkViewCiphers->isEnabled());
    EXPECT_EQ(dlg.lblDate[0]->text(), QStringLiteral("14.03.26"));
    // The rendered window is saved among the test artifacts so its layout can be looked at.
    dlg.grab().save(ArtifactDir() + QStringLiteral("/frmExec.png"));

    dlg.optOutFor[2]->click(); // editable: no title-sheet number
    EXPECT_FALSE(dlg.cboFirstPageNumber->isEnabled());
    EXPECT_EQ(store.Get(kSettingsSection, QStringLiteral("OutSpFor")), QStringLiteral("2"));
    // Choosing the card set disables the editable mode, so editable output is not offered for it.
    dlg.optDocOut[3]->click(); // the card set cannot be left editable
    EXPECT_FALSE(dlg.optOutFor[2]->isEnabled());
    // Kind 0 is the one the build reports as kKindPE below.
    dlg.optDocOut[0]->click();

    // With only variant 00 still ticked, the codes box becomes disabled, as the logic decides for
    // a single tick.
    dlg.lbVars->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(dlg.chkViewCiphers->isEnabled());
    dlg.cmdExecute->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(visibleDuringBuild) << "hidden before the build starts";
    // Exactly one entry, with one variant, means the nested click added no build.
    EXPECT_EQ(builds, (std::vector<std::pair<QString, int>>{{kKindPE, 1}}));

    dlg.show(); // as the user left it
    EXPECT_TRUE(dlg.optDocOut[0]->isChecked());
    EXPECT_EQ(dlg.lbVars->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dlg.chkViewCiphers->isEnabled());
}

// "Отмена", Escape and the close button unload the dialog: shown again it is loaded from
// the settings and the active variants, while after "В&ыполнить" it keeps what it showed.
TEST(ExecWindow, ClosedItIsLoadedAnew)
{
    QTemporaryDir dir;
    ProgramSettings settings;
    SettingsStore store = SettingsStore::AtFile(dir.filePath(QStringLiteral("zk.ini")));
    TestHost host;
    host.variants = {{"00", "А", "О1"}, {"01", "Б", "О1"}};
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0))};
    ExecDialogLogic logic(settings, store, host, prompter, clock,
                          [](const VariantRows&, const QString&, int, const ProgramSettings&) {}, {});
    frmExec dlg(logic);
    const std::vector<std::pair<const char*, std::function<void()>>> closings{
        {"Отмена", [&] { dlg.cmdCancel->click(); }},
        {"Escape",
         [&] {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&dlg, &escape);
         }},
        {"close button", [&] { dlg.close(); }},
    };
    // Each closing path is checked in two steps: after "В&ыполнить" the window is shown again with
    // the changed page and tick, and after the closing it is shown again reloaded.
    for (const auto& [name, closeIt] : closings) {
        SCOPED_TRACE(name);
        dlg.show();
        // The page list starts at "1", so index 4 shows "5".
        dlg.cboFirstPageNumber->setCurrentIndex(4);
        dlg.lbVars->item(1)->setCheckState(Qt::Unchecked);
        dlg.cmdExecute->click();
        ASSERT_FALSE(dlg.isVisible());
        dlg.show();
        EXPECT_EQ(dlg.cboFirstPageNumber->currentText(), QStringLiteral("5"));
        EXPECT_EQ(dlg.lbVars->item(1)->checkState(), Qt::Unchecked);
        closeIt();
        ASSERT_FALSE(dlg.isVisible());
        dlg.show();
        // Reloaded from the untouched settings and the active variants, the page is back to "1"
        // and both variants are ticked again.
        EXPECT_EQ(dlg.cboFirstPageNumber->currentText(), QStringLiteral("1"));
        EXPECT_EQ(dlg.lbVars->item(1)->checkState(), Qt::Checked);
    }
}

} // namespace

namespace {

// Without a display the finished file is only saved, never handed to another program.
TEST(ExecWindow, NoHandOverWithoutADisplay)
{
    DocumentWorkspace workspace;
    QStringList handed;
    workspace.set_HandOver([&](const QString& path) {
        handed << path;
        return true;
    });
    // After this setup, with no display, the hand-over set above is never called, so `handed`
    // stays empty.
    UseDesktopHandOver(workspace);
    workspace.HandOverFile(QStringLiteral("/tmp/x.xlsx"));
    EXPECT_TRUE(handed.isEmpty());
}

} // namespace
