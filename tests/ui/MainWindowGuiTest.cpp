// The program on a real (virtual) display: started on the example design, the design
// loaded from the load dialog, a component selected, and the window saved as a picture in
// <build>/test-artifacts/ for a person to look at.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "documents/DocumentBuilders.h"
#include "session/ProgramContext.h"
#include "ui/DocumentGeneration.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

TEST(MainWindowOnADisplay, LoadsTheExampleSelectsAComponentAndSavesAPicture)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    zk::test::ExampleProgram program(QStringLiteral("zk-gui-test-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ScriptedPrompter& prompter = program.prompter;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    ASSERT_EQ(main->lvComp->topLevelItemCount(), 150);
    EXPECT_EQ(main->panel("all")->text(), QStringLiteral("Всего 150"));

    // Click a resistor, then extend the selection with Ctrl-clicks on two more.
    QTreeWidget* list = main->lvComp;
    auto click = [&](const char* refDes, Qt::KeyboardModifiers mods) {
        QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + QLatin1String(refDes));
        ASSERT_NE(row, nullptr) << refDes;
        list->scrollToItem(row);
        const QRect r = list->visualItemRect(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, QPoint(r.left() + 30, r.center().y()));
        EXPECT_TRUE(WaitFor([&] { return row->isSelected(); })) << refDes;
    };
    click("R1", Qt::NoModifier);
    click("R2", Qt::ControlModifier);
    click("R3", Qt::ControlModifier);
    EXPECT_TRUE(Settle([&] { return main->lblRefDesSel->text() == QStringLiteral("R1...R3"); }));
    EXPECT_EQ(main->lblRefDesSel->text(), QStringLiteral("R1...R3"));
    EXPECT_EQ(main->panel("sel")->text(), QStringLiteral("Выделено 3 из 150"));

    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    const QString picture = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/main-window.png");
    ASSERT_TRUE(main->grab().save(picture));
    EXPECT_TRUE(QFile::exists(picture));
    EXPECT_EQ(prompter.texts().filter(QStringLiteral("Не доступен файл")).size(), prompter.texts().size())
        << prompter.texts().join(u'\n').toStdString();
}

// After a build the ready window shows where the document went; a desktop that cannot
// open it is said in a message with the file's path.
TEST(MainWindowOnADisplay, SaysWhereTheBuiltDocumentWent)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    zk::test::ExampleProgram program(QStringLiteral("zk-gui-build-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    auto* docs = dynamic_cast<DocumentGeneration*>(main->documentCommands());
    ASSERT_NE(docs, nullptr);
    docs->workspace().set_HandOver([](const QString&) { return false; }); // no spreadsheet program
    docs->CreateDocument({ProductVariant{}}, kKindPE, 1, program.ctx->settings, main->stateLabel());
    EXPECT_TRUE(Settle([&] { return !docs->workspace().LastSavedPath().isEmpty(); }));
    const QString saved = QDir::toNativeSeparators(docs->workspace().LastSavedPath());
    ASSERT_FALSE(saved.isEmpty());
    // The result line shows the message whole or, where the status bar has less room, with
    // the middle of the path left out, never cut at the edge; its tooltip has it whole.
    const QString message = QStringLiteral("Документ сохранен: ") + saved;
    const QLabel* result = nullptr;
    for (const QLabel* label : main->statusBar()->findChildren<QLabel*>())
        if (label->isVisible() && label->toolTip() == message)
            result = label;
    ASSERT_NE(result, nullptr);
    EXPECT_LE(result->fontMetrics().horizontalAdvance(result->text()), result->contentsRect().width());
    EXPECT_TRUE(result->text() == message
                || (result->text().startsWith(QStringLiteral("Документ сохранен: "))
                    && result->text().endsWith(QFileInfo(saved).fileName()) && result->text().contains(u'…')))
        << result->text().toStdString();
    const QStringList said = program.prompter.texts().filter(QStringLiteral("Открыть его программой"));
    ASSERT_EQ(said.size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(said.front().contains(saved));
    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    EXPECT_TRUE(main->grab().save(QStringLiteral(ZK_BINARY_DIR "/test-artifacts/main-window-after-build.png")));
}

} // namespace
