// The Execute dialog of the example program, offscreen, with real builds: shown again after
// "В&ыполнить" it keeps what the user chose and follows the window's active variants, and
// one click gives one document, whatever reaches the program while that build runs.
#include "ExampleWindow.h"

#include "session/ProductVariants.h"
#include "ui/DocumentGeneration.h"
#include "ui/VariantsPanel.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

class ExecuteDialogInWindow : public testing::Test, protected ExampleWindow {
protected:
    ExecuteDialogInWindow() : ExampleWindow(QStringLiteral("zk-execute-dialog-")) {}
    void SetUp() override
    {
        OpenWindow();
        ASSERT_FALSE(HasFatalFailure());
        docs = dynamic_cast<DocumentGeneration*>(main->documentCommands());
        ASSERT_NE(docs, nullptr);
        ASSERT_TRUE(out.isValid());
        docs->workspace().set_OutputFolder(out.path());
        ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02"}));
    }

    // "Вы&полнить..." of the main window; the dialog it shows.
    frmExec* ShowDialog()
    {
        main->mnuFileExec_Click();
        auto* dlg = main->findChild<frmExec*>();
        EXPECT_TRUE(dlg && dlg->isVisible());
        return dlg;
    }

    // The dialog's controls as the user sees them.
    static QStringList Controls(const frmExec& dlg)
    {
        QStringList t;
        for (size_t i = 0; i < dlg.optDocOut.size(); ++i)
            if (dlg.optDocOut[i]->isChecked())
                t << dlg.optDocOut[i]->text();
        for (size_t i = 0; i < dlg.optOutFor.size(); ++i)
            if (dlg.optOutFor[i]->isChecked())
                t << dlg.optOutFor[i]->text();
        t << dlg.cboFirstPageNumber->currentText() + (dlg.cboFirstPageNumber->isEnabled() ? "" : " (off)");
        for (int i = 0; i < dlg.lbVars->count(); ++i)
            t << dlg.lbVars->item(i)->text().section(u' ', 0, 0)
                     + (dlg.lbVars->item(i)->checkState() == Qt::Checked ? " [x]" : " [ ]");
        t << QStringLiteral("codes ") + (dlg.chkViewCiphers->isChecked() ? "[x]" : "[ ]")
                 + (dlg.chkViewCiphers->isEnabled() ? "" : " (off)");
        for (size_t i = 0; i < dlg.chkDate.size(); ++i)
            t << (dlg.chkDate[i]->isChecked() ? "[x] " : "[ ] ") + dlg.lblDate[i]->text();
        return t;
    }

    QStringList Documents() const
    {
        return QDir(out.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files, QDir::Name);
    }

    QAction* ExecuteMenuItem(const char* key) const
    {
        for (QAction* a : main->mnuExecute->actions())
            if (a->data().toString() == QLatin1String(key))
                return a;
        ADD_FAILURE() << "no execute menu item " << key;
        return nullptr;
    }

    QTemporaryDir out;
    DocumentGeneration* docs = nullptr;
};

// Shown again after "В&ыполнить", the dialog shows the kind, mode, title sheet, ticks and
// dates the user left; a variant activated meanwhile joins its list ticked, one deactivated
// leaves it, the others keep their ticks. "Отмена" lets the next showing load it anew.
TEST_F(ExecuteDialogInWindow, ShownAgainKeepsTheChoicesAndFollowsTheVariants)
{
    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[1]->click();
    dlg->optOutFor[1]->click();
    dlg->cboFirstPageNumber->setCurrentIndex(2);
    dlg->lbVars->item(0)->setCheckState(Qt::Unchecked);
    dlg->chkDate[2]->click();
    const QStringList chosen = Controls(*dlg);
    ASSERT_EQ(chosen.mid(0, 6), (QStringList{"&Спецификация", "Для пр&осмотра", "3", "00 [ ]", "01 [x]", "02 [x]"}));

    dlg->cmdExecute->click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(Documents().size(), 1);
    dlg = ShowDialog();
    EXPECT_EQ(Controls(*dlg), chosen);

    // 03 activated while the dialog is hidden.
    dlg->cmdExecute->click();
    vars->SetEditing(true);
    vars->SetSelection(true);
    vars->EntryClick(EntryOf(QStringLiteral("03")));
    TickEntry(QStringLiteral("03"), true);
    ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02", "03"}));
    dlg = ShowDialog();
    QStringList withSpare = chosen;
    withSpare.insert(6, QStringLiteral("03 [x]"));
    EXPECT_EQ(Controls(*dlg), withSpare);

    // ... and deactivated again.
    dlg->cmdExecute->click();
    EXPECT_EQ(Documents().size(), 3);
    vars->ListViewItemsCheckUncheck(false, false);
    TickEntry(QStringLiteral("03"), false);
    ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02"}));
    dlg = ShowDialog();
    EXPECT_EQ(Controls(*dlg), chosen);

    dlg->cmdCancel->click();
    EXPECT_FALSE(dlg->isVisible());
    dlg = ShowDialog();
    const QStringList reloaded = Controls(*dlg);
    EXPECT_EQ(reloaded.mid(0, 6), (QStringList{"&Спецификация", "Для пр&осмотра", "1", "00 [x]", "01 [x]", "02 [x]"}));
    EXPECT_EQ(reloaded.mid(6), chosen.mid(6)) << "codes and dates as stored";
}

// The dialog is out of the way once the build starts; a click on "В&ыполнить", the
// toolbar's execute menu or "Вы&полнить..." that reaches the program during the build (while
// it is busy, and while it saves and hands over the file) starts nothing: one document per
// click, never a "… (2).xlsx" beside it.
TEST_F(ExecuteDialogInWindow, OneClickBuildsOneDocument)
{
    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[0]->click();
    dlg->optOutFor[2]->click();
    // While the window is busy "Вы&полнить..." is refused and the dialog stays hidden; once
    // it is ready again (the file being saved) the dialog shows, and its click is refused.
    const auto reenter = [&] {
        main->mnuFileExec_Click();
        dlg->cmdExecute->click();
        if (QAction* pe = ExecuteMenuItem("pe"))
            pe->trigger();
    };
    int handedOver = 0;
    docs->workspace().set_HandOver([&](const QString&) {
        ++handedOver;
        reenter();
        return true;
    });
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        bool turned = false, hidden = false, busy = false;
        QTimer::singleShot(0, main, [&] {
            turned = true;
            hidden = !dlg->isVisible();
            busy = !main->isReady();
            reenter();
        });
        if (click == 2)
            dlg = ShowDialog();
        dlg->cmdExecute->click();
        ASSERT_TRUE(turned) << "the build gave the message loop no turn";
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(busy);
        EXPECT_EQ(handedOver, click);
        EXPECT_EQ(Documents().size(), click) << Documents().join(u' ').toStdString();
        EXPECT_TRUE(main->isReady());
    }
}

} // namespace
