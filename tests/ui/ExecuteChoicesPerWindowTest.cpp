// Two main windows of the example program, offscreen, in a running event loop: the
// schematic's window A and the board's window B beside it. A build of A, a document or the
// card set, uses what A's Execute dialog shows (from the toolbar, the stored choices as they
// were when it started), whatever B's dialog stores before it or while it runs, its first
// turns of the event loop included: A's saved workbook, read back, equals the one A builds
// alone.
#include "BuiltWorkbooks.h"
#include "ExampleProgram.h"
#include "forming/SheetDump.h"

#include "documents/ExecDialogLogic.h"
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
#include <QDir>
#include <QFile>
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
constexpr int kList = 0;        // the list of elements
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

    // The document `doc` laid out `mode`, no date ticked, in the window's dialog.
    static frmExec* Choose(frmMain* w, int doc, int mode)
    {
        frmExec* dlg = Dialog(w);
        if (!dlg)
            return nullptr;
        dlg->optDocOut[size_t(doc)]->click();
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

    // The one workbook `build` saves into the output folder, read back: a document or a card
    // set, which names its file itself.
    QString Saved(const std::function<void()>& build)
    {
        const QDir folder(out.path());
        const QStringList added = WorkbooksAddedBy(folder, build);
        EXPECT_EQ(added.size(), 1) << added.join(u' ').toStdString();
        return added.size() == 1 ? SavedDump(folder.filePath(added.front())) : QString();
    }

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
        frmExec* dlgA = Choose(a, kList, kForPrint);
        ASSERT_NE(dlgA, nullptr);
        const QStringList shown = Shown(*dlgA);
        const QString alone = Saved([&] { dlgA->cmdExecute->click(); });
        ASSERT_FALSE(alone.isEmpty()) << program.prompter.texts().join(u'\n').toStdString();

        frmExec* dlgB = Dialog(b);
        ASSERT_NE(dlgB, nullptr);
        dlgB->optDocOut[0]->click();
        c.inB(*dlgB);

        dlgA = Dialog(a);
        EXPECT_EQ(Shown(*dlgA), shown);
        EXPECT_EQ(FirstDifference(Saved([&] { dlgA->cmdExecute->click(); }), alone), "");
        if (dlgB->isVisible())
            QTest::keyClick(dlgB, Qt::Key_Escape);
    }
}

// B's dialog is open on the same document before A's build starts; on each of the first turns
// of the event loop during A's build, then on every 25th to its end, B's dialog stores another
// layout or ticks "Разраб.". A's list of elements and A's card set, from its dialog and from
// the toolbar's execute menu, equal the same build alone.
TEST_F(ExecuteChoicesPerWindow, ClicksDuringABuildLeaveItAsItStarted)
{
    // The card-form template the card set is made from, in the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZK_BINARY_DIR "/tools/blanks.xlsx"),
                            program.ctx->gsAppPath + QStringLiteral("blanks.xlsx")));
    struct Start {
        const char* what;
        int doc;
        std::function<void()> build;
    };
    const std::vector<Start> starts{
        {"dialog", kList, [&] { Dialog(a)->cmdExecute->click(); }},
        {"execute menu", kList, [&] { a->ExecuteDropDown_Click(QStringLiteral("pe")); }},
        {"card set, dialog", ExecDialogLogic::kCardSet, [&] { Dialog(a)->cmdExecute->click(); }},
        {"card set, execute menu", ExecDialogLogic::kCardSet, [&] { a->ExecuteDropDown_Click(QStringLiteral("cm")); }},
    };
    struct Click {
        const char* what;
        bool cardSet; // the card set's dialog offers it (it has no editable layout)
        std::function<void(frmExec&)> inB;
    };
    const std::vector<Click> clicks{
        {"editable", false, [](frmExec& dlg) { dlg.optOutFor[kEditable]->click(); }},
        {"for viewing", true, [](frmExec& dlg) { dlg.optOutFor[kForViewing]->click(); }},
        {"Разраб.", true, [](frmExec& dlg) { dlg.chkDate[kDesigner]->click(); }},
    };
    for (const Start& start : starts) {
        for (const Click& click : clicks) {
            if (start.doc == ExecDialogLogic::kCardSet && !click.cardSet)
                continue;
            SCOPED_TRACE(std::string(start.what) + " / " + click.what);
            // A's dialog and the stored choices: the document for print, no dates; the card set
            // of the dialog's first variant.
            frmExec* dlgA = Choose(a, start.doc, kForPrint);
            ASSERT_NE(dlgA, nullptr);
            if (start.doc == ExecDialogLogic::kCardSet)
                for (int i = 0; i < dlgA->lbVars->count(); ++i)
                    dlgA->lbVars->item(i)->setCheckState(i == 0 ? Qt::Checked : Qt::Unchecked);
            frmExec* dlgB = Choose(b, start.doc, kForPrint);
            ASSERT_NE(dlgB, nullptr);
            const QString alone = Saved(start.build);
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
            const QString during = Saved(start.build);
            turns.stop();
            EXPECT_GE(clicked, 6) << "the build gave the event loop too few turns";
            EXPECT_EQ(FirstDifference(during, alone), "");
            if (dlgA->isVisible())
                QTest::keyClick(dlgA, Qt::Key_Escape);
            QTest::keyClick(dlgB, Qt::Key_Escape);
        }
    }
}

} // namespace
