#include "pcad/PcadWindows.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/DbxTestFixture.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

const char* const kUntitled = R"({"info": {"path": "untitled1.sch"}, "components": []})";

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
        return {[this] { calls << "new main"; }, [this] { calls << "close hidden main"; },
                [this] { calls << "show hidden main"; }, [this] { calls << "asterisks"; }};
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

TEST(AsteriskDialog, RemoveThenRestoreThroughTheButton)
{
    EditorSandbox box;
    const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
    const QString design = box.WriteDesign(QStringLiteral("s.sch.json"), R"({"components": [
        {"refDes": "R12*", "type": "RES", "symbols": [{"refDes": "R12*", "x": 10, "y": 20}]},
        {"refDes": "C1", "type": "CAP", "symbols": [{"refDes": "C1", "x": 30, "y": 20}]}]})");
    box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [s.sch]"), 18000, QStringLiteral("sch"), install, design);
    PcadContext ctx;
    ctx.desktop = box.desktop();
    FindPcadWindows(ctx);
    ScriptedPrompter prompter;
    ASSERT_TRUE(SelectPcadWindow(ctx, 0));
    ASSERT_TRUE(InstalDBXDLL(ctx, prompter));
    AsteriskTable table;
    frmAster dialog(ctx, prompter, table);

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
