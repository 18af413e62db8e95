// The asterisk dialog as a user first sees it: on a real (virtual) X server, at the
// desktop's default font and 96 dpi. Runs under xvfb-run; the screenshots are left in
// test-artifacts/ to be looked at.
#include "pcad/SchematicEditor.h"
#include "support/EventLoopWait.h"
#include "ui/frmAster.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

TEST(AsteriskDialogOnScreen, OpensCentredWithItsTextsWhole)
{
    if (QGuiApplication::platformName() != u"xcb")
        GTEST_SKIP() << "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
    SchematicEditor editor(R"({"components": [
        {"refDes": "R12*", "type": "RES", "symbols": [{"refDes": "R12*", "x": 10, "y": 20}]},
        {"refDes": "R13**", "type": "RES", "symbols": [{"refDes": "R13**", "x": 40, "y": 20}]},
        {"refDes": "C1", "type": "CAP", "symbols": [{"refDes": "C1", "x": 30, "y": 20}]}]})");
    AsteriskTable table;

    frmAster dialog(editor.ctx, editor.prompter, table); // topmost, which shows it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.logicalDpiX(), 96);
    QTest::mouseClick(dialog.cmdAster, Qt::LeftButton); // a result with counts under the button
    ASSERT_TRUE(dialog.lblStat->text().startsWith(QStringLiteral("Количество БПО:")));
    EXPECT_TRUE(WaitForQueued()); // the result laid out and drawn before the screen is read

    const QRect screen = dialog.screen()->geometry();
    const QRect frame = dialog.frameGeometry();
    // Centred; with no window manager on the virtual server Qt leaves room for the title bar
    // and border it expects one to add (10 × 40 pixels), so the dialog stands that much
    // up and to the left.
    const QPoint off = frame.center() - dialog.screen()->availableGeometry().center();
    EXPECT_LE(std::abs(off.x()), 10) << frame.x() << "," << frame.y();
    EXPECT_LE(std::abs(off.y()), 40) << frame.x() << "," << frame.y();

    const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(artifacts);
    const QImage shot = dialog.screen()->grabWindow(0).toImage();
    ASSERT_EQ(shot.size(), screen.size());
    EXPECT_TRUE(shot.save(artifacts + QStringLiteral("/asterisk-dialog-screen.png")));
    EXPECT_TRUE(dialog.grab().save(artifacts + QStringLiteral("/asterisk-dialog.png")));
    // What the screen shows at the dialog's place is the dialog, not the empty root window.
    EXPECT_NE(shot.pixel(frame.center()), shot.pixel(2, 2));
}
