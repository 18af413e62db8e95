#include "pcad/PcadWindows.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/DbxTestFixture.h"
#include "pcad/SchematicEditor.h"
#include "support/EventLoopWait.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

const char* const kUntitled = R"({"info": {"path": "untitled1.sch"}, "components": []})";

// The application font at another size for as long as it lives; dialogs made meanwhile
// take it, as they take the desktop's font.
class AppFontSize {
public:
    explicit AppFontSize(int points) : m_old(QApplication::font())
    {
        QFont font = m_old;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    ~AppFontSize() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

// Every line of `text` fits inside the label at the label's font: its width and height
// against the label's own room, measured with QFontMetrics.
void ExpectFits(const QLabel* label, const QString& text)
{
    const QRect room = label->contentsRect();
    const QFontMetrics fm = label->fontMetrics();
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        EXPECT_LE(fm.horizontalAdvance(line), room.width())
            << "\"" << line.toStdString() << "\" at " << label->font().pointSize() << " pt";
    EXPECT_LE(fm.lineSpacing() * lines.size(), room.height())
        << "\"" << text.toStdString() << "\" at " << label->font().pointSize() << " pt";
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
}

// Desktops use 9 to 11 points; 12 leaves a margin.
const int kDesktopFontPoints[] = {9, 10, 11, 12};

class LoadDialogTest : public testing::Test {
protected:
    // Editors running the given designs (empty json: the small design), listed as at start.
    void Start(std::initializer_list<const char*> designs)
    {
        const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        int n = 0;
        for (const char* json : designs) {
            const QString name = QStringLiteral("d%1.sch").arg(++n);
            const QString path = box.WriteDesign(name + ".json", json ? QByteArray(json) : QByteArray(kSmallDesign));
            handles.push_back(box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [%1]").arg(name), 18000,
                                            QStringLiteral("sch"), install, path));
        }
        ctx.desktop = box.desktop();
        FindPcadWindows(ctx);
        dialog = std::make_unique<frmLoad>(ctx, prompter, box.root(), host());
    }

    LoadDialogHost host()
    {
        // No main window works with the editor link: every action may run.
        return {[this] { calls << "new main"; },
                [this] { calls << "close hidden main"; },
                [this] { calls << "show hidden main"; },
                [this] { calls << "asterisks"; },
                {}};
    }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    std::vector<qint64> handles;
    std::unique_ptr<frmLoad> dialog;
    QStringList calls;
};

} // namespace

TEST_F(LoadDialogTest, LayoutAndListedEditors)
{
    Start({nullptr, nullptr});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Загрузить"));
    EXPECT_EQ(dialog->size(), QSize(347, 358)); // 5205 × 5370 twips
    ASSERT_EQ(dialog->lstFiles->count(), 2);
    EXPECT_EQ(dialog->lstFiles->item(1)->text(), QStringLiteral("P-CAD 2004 Schematic - [d2.sch]"));
    EXPECT_EQ(dialog->cmdLoad->text(), QStringLiteral("&Загрузить"));
    EXPECT_TRUE(dialog->cmdLoad->isDefault());
    EXPECT_FALSE(dialog->imgLoad->pixmap().isNull());
    EXPECT_FALSE(dialog->cmdAster->isHidden());
}

// Focus alone is no choice: the list checks a line only when the user picks it, and the
// press of "Загрузить" after that pick opens the main window.
TEST_F(LoadDialogTest, ALineIsCheckedOnlyWhenTheUserChoosesIt)
{
    Start({nullptr, nullptr});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->activateWindow();
    dialog->lstFiles->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dialog->lstFiles->currentRow(), 0); // the list marks its first line as current
    EXPECT_TRUE(ctx.gsPcadTitle.isEmpty());       // but nothing is chosen, bound or checked
    EXPECT_EQ(ctx.dbx(), nullptr);
    EXPECT_TRUE(prompter.shown().empty());

    const QRect line1 = dialog->lstFiles->visualItemRect(dialog->lstFiles->item(0));
    QTest::mouseClick(dialog->lstFiles->viewport(), Qt::LeftButton, {}, line1.center());
    EXPECT_EQ(ctx.gsPcadTitle, QStringLiteral("P-CAD 2004 Schematic - [d1.sch]"));
    EXPECT_NE(ctx.dbx(), nullptr);
    QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"new main"});
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(LoadDialogTest, TheKeyboardChoosesToo)
{
    Start({nullptr, kUntitled});
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->lstFiles->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog->lstFiles, Qt::Key_Down); // line 2: an untitled design fails the check
    EXPECT_EQ(ctx.gsPcadTitle, QStringLiteral("P-CAD 2004 Schematic - [d2.sch]"));
    ASSERT_FALSE(prompter.shown().empty());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его."));
}

TEST_F(LoadDialogTest, OneEditorNoSelectionLoadsInOnePress)
{
    Start({nullptr});
    dialog->show();
    QTest::mouseClick(dialog->cmdLoad, Qt::LeftButton);
    EXPECT_EQ(calls, QStringList{"new main"});
    EXPECT_EQ(ctx.gsPcadTitle, QStringLiteral("P-CAD 2004 Schematic - [d1.sch]"));
    EXPECT_EQ(ctx.gnDbxVersion, 18000);
    EXPECT_EQ(ctx.gsPcadApp, QStringLiteral("sch"));
    EXPECT_NE(ctx.dbx(), nullptr);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(LoadDialogTest, AFailedDesignCheckBlocksExactlyOnePress)
{
    Start({kUntitled});
    dialog->cmdLoad_Click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его."));
    dialog->cmdLoad_Click();
    EXPECT_EQ(calls, QStringList{"new main"});
}

TEST_F(LoadDialogTest, TwoEditorsAndNoSelectionDoNothing)
{
    Start({nullptr, nullptr});
    dialog->cmdLoad_Click();
    dialog->cmdAster_Click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(LoadDialogTest, AnEditorClosedAfterTheStartBlocksTheNextLoad)
{
    Start({nullptr, nullptr});
    box.desktop()->LoadRegistry(box.root() + "/no-registry.json"); // every editor is gone
    dialog->lstFiles->setCurrentRow(1);
    ASSERT_GE(prompter.shown().size(), 2u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith("lstFiles_Click: "));
    EXPECT_EQ(prompter.shown()[1].text, QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его."));
    dialog->cmdLoad_Click();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(LoadDialogTest, OpenedFromTheMainWindow)
{
    Start({nullptr});
    dialog->set_LoadFromMain(true);
    dialog->cmdAster->hide();
    dialog->cmdCancel_Click();
    EXPECT_EQ(calls, QStringList{"show hidden main"});

    calls.clear();
    dialog->set_LoadFromMain(true);
    dialog->cmdLoad_Click();
    EXPECT_EQ(calls, (QStringList{"close hidden main", "new main"}));
}

TEST_F(LoadDialogTest, ThePictureButtonOpensTheAsteriskDialog)
{
    Start({nullptr});
    dialog->cmdAster_Click();
    EXPECT_EQ(calls, QStringList{"asterisks"});
}

TEST(AsteriskDialog, TextsFitAtTheDesktopsFontSizes)
{
    PcadContext ctx;
    ScriptedPrompter prompter;
    AsteriskTable table;
    const int most = 999999;
    for (int points : kDesktopFontPoints) {
        AppFontSize size(points);
        frmAster dialog(ctx, prompter, table);
        for (const QString& text : {frmAster::kBeforeRenumbering, frmAster::kAfterRenumbering})
            ExpectFits(dialog.lblMsg, text);
        for (const QString& text :
             {frmAster::RemovalResult(most, most), frmAster::RestoreResult(most), QStringLiteral("БПО не найдены."),
              QStringLiteral("БПО со звездочками не найдены."), QStringLiteral("Звездочки не присоединены")})
            ExpectFits(dialog.lblStat, text);
        for (const QString& caption : {frmAster::kRemoveCaption, frmAster::kRestoreCaption}) {
            dialog.cmdAster->setText(caption);
            EXPECT_LE(dialog.cmdAster->sizeHint().width(), dialog.cmdAster->width());
        }
        // The rows stand one under the other.
        EXPECT_LT(dialog.lblMsg->geometry().bottom(), dialog.cmdAster->geometry().top());
        EXPECT_LT(dialog.cmdAster->geometry().bottom(), dialog.lblStat->geometry().top());
        EXPECT_GE(dialog.width(), 348); // never smaller than designed (5220 × 3255 twips)
        EXPECT_GE(dialog.height(), 217);
    }
}

TEST(AsteriskDialog, OpensCentredOnTheScreen)
{
    PcadContext ctx;
    ScriptedPrompter prompter;
    AsteriskTable table;
    frmAster dialog(ctx, prompter, table); // made topmost, which shows it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QPoint centre = dialog.screen()->availableGeometry().center();
    EXPECT_LE((dialog.frameGeometry().center() - centre).manhattanLength(), 4)
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
}

TEST(AsteriskDialog, RemoveThenRestoreThroughTheButton)
{
    SchematicEditor editor(R"({"components": [
        {"refDes": "R12*", "type": "RES", "symbols": [{"refDes": "R12*", "x": 10, "y": 20}]},
        {"refDes": "C1", "type": "CAP", "symbols": [{"refDes": "C1", "x": 30, "y": 20}]}]})");
    EditorSandbox& box = editor.box;
    ScriptedPrompter& prompter = editor.prompter;
    AsteriskTable table;
    frmAster dialog(editor.ctx, prompter, table);

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Удалить/вернутьть звездочки"));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.cmdAster->text(), frmAster::kRemoveCaption);
    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton);
    EXPECT_EQ(
        dialog.lblStat->text(),
        QStringLiteral("Количество БПО:\n   - у которых найдены звездочки — 1\n   - у которых удаленны звездочки — 1"));
    EXPECT_EQ(dialog.lblMsg->text(), QStringLiteral("После перенумерования БПО нажмите на кнопку"));
    EXPECT_EQ(dialog.cmdAster->text(), frmAster::kRestoreCaption);

    // Closing now would lose the marks: the user is asked, and "No" keeps the dialog.
    prompter.Answer(MsgAnswer::No);
    dialog.show();
    EXPECT_FALSE(dialog.close());
    EXPECT_EQ(prompter.shown().back().icon, MsgIcon::Question);

    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton);
    EXPECT_EQ(dialog.lblStat->text(), QStringLiteral("Количество БПО:\n- к котрым присоединены звездочки — 1"));
    EXPECT_EQ(dialog.cmdAster->text(), frmAster::kRemoveCaption);
    prompter.clear();
    EXPECT_TRUE(dialog.close());
    EXPECT_TRUE(prompter.shown().empty());

    // A second removal on a design without asterisks says so, centred.
    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton); // removes R12* again
    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton); // restores
    box.desktop()->faults().Add(QStringLiteral("TGetFirstComponent"), {}, DbxStatus::InvalidRefdes);
    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton);
    EXPECT_EQ(dialog.lblStat->text(), QStringLiteral("БПО не найдены."));
    EXPECT_TRUE(dialog.lblStat->alignment() & Qt::AlignHCenter);
}

namespace {

// A window minimised while no other window of the program is shown comes back: nothing else
// of the program would be on the screen. Beside a shown window it stays minimised, as asked.
TEST(MinimisedWindow, ComesBackOnlyWhileNoOtherWindowIsShown)
{
    QWidget other;
    QWidget window;
    ComeBackWhenMinimisedOutOfReach(window);
    window.show();
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(WaitFor([&] { return !window.isMinimized(); }));
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());

    other.show();
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(WaitForQueued()); // a coming back, which must not come, would have by then
    EXPECT_TRUE(window.isMinimized());
}

// Every modal window the program shows, its own dialogs and Qt's, comes back when it is
// minimised beside another shown window: every window waits for it. A window that is not
// modal stays minimised there, as asked.
TEST(MinimisedWindow, EveryModalOneComesBackBesideAnotherWindow)
{
    QObject program;
    ComeBackEveryModalWindowWhenMinimised(program);
    QWidget other;
    other.show();
    QDialog own;
    own.setModal(true);
    QInputDialog qts;
    qts.setWindowModality(Qt::ApplicationModal);
    for (QDialog* modal : {&own, static_cast<QDialog*>(&qts)}) {
        modal->show();
        modal->setWindowState(Qt::WindowMinimized);
        EXPECT_TRUE(WaitFor([&] { return !modal->isMinimized(); })) << modal->metaObject()->className();
        EXPECT_TRUE(modal->isVisible());
        modal->hide();
    }

    QDialog modeless;
    modeless.show();
    modeless.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(WaitForQueued());
    EXPECT_TRUE(modeless.isMinimized());
}

} // namespace
