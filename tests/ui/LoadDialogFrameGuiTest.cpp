// The load dialog on a virtual X server under a real window manager (openbox, see
// tests/support/with-window-manager.sh). While it is open it is the program's only window
// on the screen (the main window is hidden for the load command, or not there yet): it asks
// for a title and a close box only, and minimised all the same by the window manager, which
// may keep a minimise button of its own, it comes back at once. So do the asterisk dialog,
// the program's only window once it is open, and a question box asked while the windows
// behind it are hidden.
#include "pcad/AsteriskMarks.h"
#include "support/EventLoopWait.h"
#include "pcad/PcadContext.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/windows/QtPrompter.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "WindowManagerSteps.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

class LoadDialogFrame : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
        ASSERT_GT(qEnvironmentVariableIntValue("ZK_WM_PID"), 0) << "needs a window manager (with-window-manager.sh)";
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Framed once the window manager has said what it allows.
        ASSERT_TRUE(zk::test::WaitFor([&] { return !xProperty(dialog.winId(), "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }))
            << "no _NET_WM_ALLOWED_ACTIONS (xprop comes with x11-utils: scripts/setup.sh --tests)";
    }

    PcadContext ctx;
    ScriptedPrompter prompter;
    frmLoad dialog{ctx, prompter, QString(), {}};
};

// The flags, and the Motif hints every window manager is handed (flags, functions,
// decorations): a close box, no minimise or maximise. openbox, which keeps its minimise
// button whatever the hints say, allows no maximise of the fixed-size dialog.
TEST_F(LoadDialogFrame, AsksForACloseBoxOnly)
{
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    const QString motif = xProperty(dialog.winId(), "_MOTIF_WM_HINTS");
    const QRegularExpressionMatch hints =
        QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)")).match(motif);
    ASSERT_TRUE(hints.hasMatch()) << motif.toStdString();
    const uint functions = hints.captured(2).toUInt(nullptr, 16);
    const uint decorations = hints.captured(3).toUInt(nullptr, 16);
    constexpr uint kFunctionsGiven = 0x1, kFuncMinimize = 0x8, kFuncMaximize = 0x10, kFuncClose = 0x20;
    constexpr uint kDecorMinimize = 0x20, kDecorMaximize = 0x40;
    EXPECT_TRUE(hints.captured(1).toUInt(nullptr, 16) & kFunctionsGiven) << motif.toStdString();
    EXPECT_EQ(functions & (kFuncMinimize | kFuncMaximize | kFuncClose), kFuncClose) << motif.toStdString();
    EXPECT_EQ(decorations & (kDecorMinimize | kDecorMaximize), 0u) << motif.toStdString();

    const QString actions = xProperty(dialog.winId(), "_NET_WM_ALLOWED_ACTIONS");
    EXPECT_TRUE(actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"))) << actions.toStdString();
    EXPECT_FALSE(actions.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE"))) << actions.toStdString();
}

void showFramed(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(zk::test::WaitFor([&] { return !xProperty(window.winId(), "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }));
}

// The windows the window manager shows, bottom to top.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<WId> ids;
    if (!xprop.waitForFinished(5000))
        return ids;
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(out))
        ids << WId(m.captured().toULongLong(nullptr, 16));
    return ids;
}

// Asks "Закрыть окно?" in a box as the program asks (its own event loop runs until it is
// answered); `whileShown` runs once the window manager shows the box, which is then answered
// "Нет".
void askWhile(const std::function<void(QMessageBox&)>& whileShown)
{
    QtPrompter boxes;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QMessageBox* box = nullptr;
        (void)zk::test::WaitFor([&] { // a box that never comes is told below
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible() && stacking().contains(box->winId())
                   && !xProperty(box->winId(), "_NET_WM_ALLOWED_ACTIONS").isEmpty();
        });
        if (!box)
            return;
        whileShown(*box);
        shown = true;
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(boxes.Message(QStringLiteral("Закрыть окно?"), MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_TRUE(shown) << "no box came up";
}

TEST_F(LoadDialogFrame, MinimisedComesBackAtOnce)
{
    ASSERT_TRUE(minimise(dialog)) << "the dialog was never minimised";
    expectBack(dialog);
}

// The program's windows other than the load dialog, minimised while no other window of the
// program is shown.
enum class Alone { AsteriskDialog, QuestionBox };

class MinimisedAlone : public testing::TestWithParam<Alone> {
protected:
    void SetUp() override
    {
        ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
        ASSERT_GT(qEnvironmentVariableIntValue("ZK_WM_PID"), 0) << "needs a window manager (with-window-manager.sh)";
    }

    PcadContext ctx;
    ScriptedPrompter prompter;
    AsteriskTable table;
};

TEST_P(MinimisedAlone, ComesBackAtOnce)
{
    if (GetParam() == Alone::AsteriskDialog) {
        frmAster aster(ctx, prompter, table);
        ASSERT_NO_FATAL_FAILURE(showFramed(aster));
        ASSERT_TRUE(minimise(aster)) << "the dialog was never minimised";
        expectBack(aster);
        return;
    }
    // The box is asked as the program asks (its own event loop runs until it is answered),
    // while the window it was asked for is hidden, as the window a load replaces is.
    QWidget hidden;
    hidden.setWindowTitle(QStringLiteral("Зорвик"));
    hidden.resize(300, 200);
    ASSERT_NO_FATAL_FAILURE(showFramed(hidden));
    hidden.hide();
    askWhile([](QMessageBox& box) {
        EXPECT_TRUE(minimise(box)) << "the box was never minimised";
        expectBack(box);
    });
}

INSTANTIATE_TEST_SUITE_P(Windows, MinimisedAlone, testing::Values(Alone::AsteriskDialog, Alone::QuestionBox),
                         [](const testing::TestParamInfo<Alone>& info) {
                             return std::string(info.param == Alone::AsteriskDialog ? "AsteriskDialog" : "QuestionBox");
                         });

// The asterisk dialog stays above every window while the user works in the editor; a question
// it asks (whether to close with the asterisks not back, the editors' at the end) opens above
// it, not hidden behind it.
TEST(QuestionBox, OpensAboveAWindowThatStaysOnTop)
{
    ASSERT_GT(qEnvironmentVariableIntValue("ZK_WM_PID"), 0) << "needs a window manager (with-window-manager.sh)";
    PcadContext ctx;
    ScriptedPrompter prompter;
    AsteriskTable table;
    frmAster aster(ctx, prompter, table);
    ASSERT_NO_FATAL_FAILURE(showFramed(aster));
    askWhile([&](QMessageBox& box) {
        const QList<WId> order = stacking();
        EXPECT_GT(order.indexOf(box.winId()), order.indexOf(aster.winId()));
    });
}

} // namespace
