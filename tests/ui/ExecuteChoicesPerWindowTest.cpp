// Two main windows of the example program, offscreen, in a running event loop: the
// schematic's window A and the board's window B beside it. A build of A uses what A's Execute
// dialog shows (from the toolbar, the stored choices as they were when it started), whatever
// B's dialog stores before it or while it runs, its first turns of the event loop included:
// A's saved workbook, read back, equals the one A builds alone.
#include "ExampleProgram.h"
#include "forming/SheetDump.h"

#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "settings/ProgramSettings.h"
#include "ui/DocumentGeneration.h"
#include "ui/frmExec.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

const QString kBoardTitle = QStringLiteral("P-CAD 2004 PCB - [power-module.pcb]");
constexpr int kForPrint = 0, kForViewing = 1, kEditable = 2;
constexpr size_t kDesigner = 0; // "Разраб."

// Every sheet of a saved workbook read back: print set-up, page ends, merges and cells.
QString SavedDump(const QString& path)
{
    const WorkbookPtr book = path.isEmpty() ? nullptr : XlsxReader::Load(path);
    if (!book)
        return {};
    QString dump;
    for (const WorksheetPtr& ws : book->SheetList())
        dump += ws->Name() + u'\n' + DumpSheet(*book, *ws, 46);
    return dump;
}

// The first line in which two dumps differ, with its number; empty when they are equal.
std::string FirstDifference(const QString& got, const QString& want)
{
    const QStringList g = got.split(u'\n'), w = want.split(u'\n');
    for (qsizetype i = 0; i < std::max(g.size(), w.size()); ++i)
        if (g.value(i) != w.value(i))
            return "line " + std::to_string(i + 1) + ": got \"" + g.value(i).toStdString() + "\", want \""
                   + w.value(i).toStdString() + '"';
    return {};
}

class ExecuteChoicesPerWindow : public testing::Test {
protected:
    void SetUp() override
    {
        a = program.Open();
        ASSERT_NE(a, nullptr);
        // An edit A has not written back: "Отмена" to the close question keeps A open beside B.
        a->session()
            .model()
            .garrComps.at(size_t(frmMain::RowTag(a->RowByKey(QStringLiteral("kC2")))))
            ->set_aValue(QStringLiteral("0,22 мкФ"));
        a->mnuFileLoad_Click();
        ASSERT_NE(program.windows->loadDialog(), nullptr);
        QListWidget* lines = program.windows->loadDialog()->lstFiles;
        const auto board = lines->findItems(kBoardTitle, Qt::MatchExactly);
        ASSERT_EQ(board.size(), 1);
        lines->setCurrentItem(board.front());
        program.prompter.Answer(MsgAnswer::Cancel);
        program.windows->loadDialog()->cmdLoad_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        b = program.windows->mainWindow();
        ASSERT_EQ(program.windows->mainWindows().size(), 2u);
        ASSERT_NE(b, a);
        ASSERT_TRUE(a->isVisible());
        ASSERT_TRUE(out.isValid());
        for (frmMain* w : {a, b})
            Docs(w).workspace().set_OutputFolder(out.path());
        program.prompter.clear();
    }

    static DocumentGeneration& Docs(frmMain* w) { return dynamic_cast<DocumentGeneration&>(*w->documentCommands()); }

    // Ctrl+E in the window; the dialog it shows.
    static frmExec* Dialog(frmMain* w)
    {
        w->mnuFileExec_Click();
        auto* dlg = w->findChild<frmExec*>();
        EXPECT_TRUE(dlg && dlg->isVisible());
        return dlg;
    }

    // The list of elements laid out `mode`, no date ticked, in the window's dialog.
    static frmExec* ChooseList(frmMain* w, int mode)
    {
        frmExec* dlg = Dialog(w);
        if (!dlg)
            return nullptr;
        dlg->optDocOut[0]->click();
        dlg->optOutFor[size_t(mode)]->click();
        for (QCheckBox* date : dlg->chkDate)
            if (date->isChecked())
                date->click();
        return dlg;
    }

    // What a dialog shows of the layout and the dates.
    static QStringList Shown(const frmExec& dlg)
    {
        QStringList t;
        for (QRadioButton* mode : dlg.optOutFor)
            if (mode->isChecked())
                t << mode->text();
        for (size_t i = 0; i < dlg.chkDate.size(); ++i)
            t << (dlg.chkDate[i]->isChecked() ? "[x] " : "[ ] ") + dlg.lblDate[i]->text();
        return t;
    }

    // The saved workbook of A's last build, read back.
    QString LastOfA() { return SavedDump(Docs(a).workspace().LastSavedPath()); }

    ExampleProgram program{QStringLiteral("zk-choices-per-window-")};
    QTemporaryDir out;
    frmMain* a = nullptr;
    frmMain* b = nullptr;
};

// A builds its list of elements for print; B's dialog then stores other choices (editable
// with "Разраб." ticked and closed by Escape, or for viewing and left open). A's dialog still
// shows its own choices, and its next build equals the first.
TEST_F(ExecuteChoicesPerWindow, ClicksInAnotherWindowsDialogLeaveThisWindowsNextBuild)
{
    struct Case {
        const char* what;
        std::function<void(frmExec&)> inB;
    };
    const std::vector<Case> cases{
        {"editable, Разраб., Escape",
         [](frmExec& dlg) {
             dlg.optOutFor[kEditable]->click();
             dlg.chkDate[kDesigner]->click();
             QTest::keyClick(&dlg, Qt::Key_Escape);
             EXPECT_FALSE(dlg.isVisible());
         }},
        {"for viewing, left open", [](frmExec& dlg) { dlg.optOutFor[kForViewing]->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmExec* dlgA = ChooseList(a, kForPrint);
        ASSERT_NE(dlgA, nullptr);
        const QStringList shown = Shown(*dlgA);
        dlgA->cmdExecute->click();
        const QString alone = LastOfA();
        ASSERT_FALSE(alone.isEmpty()) << program.prompter.texts().join(u'\n').toStdString();

        frmExec* dlgB = Dialog(b);
        ASSERT_NE(dlgB, nullptr);
        dlgB->optDocOut[0]->click();
        c.inB(*dlgB);

        dlgA = Dialog(a);
        EXPECT_EQ(Shown(*dlgA), shown);
        dlgA->cmdExecute->click();
        EXPECT_EQ(FirstDifference(LastOfA(), alone), "");
        if (dlgB->isVisible())
            QTest::keyClick(dlgB, Qt::Key_Escape);
    }
}

// B's dialog is open before A's build starts; on each of the first turns of the event loop
// during A's build, then on every 25th to its end, B's dialog stores another layout or ticks
// "Разраб.". A's build from its dialog and from the toolbar's execute menu equals the
// same build alone.
TEST_F(ExecuteChoicesPerWindow, ClicksDuringABuildLeaveItAsItStarted)
{
    struct Start {
        const char* what;
        std::function<void()> build;
    };
    const std::vector<Start> starts{
        {"dialog", [&] { Dialog(a)->cmdExecute->click(); }},
        {"execute menu", [&] { a->ExecuteDropDown_Click(QStringLiteral("pe")); }},
    };
    struct Click {
        const char* what;
        std::function<void(frmExec&)> inB;
    };
    const std::vector<Click> clicks{
        {"editable", [](frmExec& dlg) { dlg.optOutFor[kEditable]->click(); }},
        {"for viewing", [](frmExec& dlg) { dlg.optOutFor[kForViewing]->click(); }},
        {"Разраб.", [](frmExec& dlg) { dlg.chkDate[kDesigner]->click(); }},
    };
    for (const Start& start : starts) {
        for (const Click& click : clicks) {
            SCOPED_TRACE(std::string(start.what) + " / " + click.what);
            // A's dialog and the stored choices: the list of elements for print, no dates.
            frmExec* dlgA = ChooseList(a, kForPrint);
            ASSERT_NE(dlgA, nullptr);
            frmExec* dlgB = ChooseList(b, kForPrint);
            ASSERT_NE(dlgB, nullptr);
            start.build();
            const QString alone = LastOfA();
            ASSERT_FALSE(alone.isEmpty()) << program.prompter.texts().join(u'\n').toStdString();

            ASSERT_TRUE(dlgB->isVisible());
            int turned = 0, clicked = 0;
            QTimer turns;
            turns.setInterval(0);
            QObject::connect(&turns, &QTimer::timeout, [&] {
                // Each click stores the settings file: on every turn they would make the build
                // crawl, so after the first turns only some turns get one.
                if (++turned <= 5 || turned % 25 == 0) {
                    ++clicked;
                    click.inB(*dlgB);
                }
            });
            turns.start();
            start.build();
            turns.stop();
            EXPECT_GE(clicked, 6) << "the build gave the event loop too few turns";
            EXPECT_EQ(FirstDifference(LastOfA(), alone), "");
            if (dlgA->isVisible())
                QTest::keyClick(dlgA, Qt::Key_Escape);
            QTest::keyClick(dlgB, Qt::Key_Escape);
        }
    }
}

} // namespace
