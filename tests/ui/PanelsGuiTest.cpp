// The editing panels on a real (virtual) display with the example design: the attribute
// panel, the record-by-rows editor and the title block, each saved as a picture in
// <build>/test-artifacts/ for a person to look at.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "session/ProgramContext.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/frmMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

TEST(PanelsOnADisplay, ShowTheExampleAndSavePictures)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
    zk::test::ExampleProgram program(QStringLiteral("zk-panels-gui-test-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    auto* panels = dynamic_cast<ProgramPanels*>(&main->panels());
    ASSERT_NE(panels, nullptr);

    // Click R1 in the list.
    QTreeWidgetItem* row = main->RowByKey(QStringLiteral("kR1"));
    ASSERT_NE(row, nullptr);
    main->lvComp->scrollToItem(row);
    const QRect r = main->lvComp->visualItemRect(row);
    QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));

    AttributePanel* attr = panels->attributePanel();
    ASSERT_NE(attr, nullptr);
    EXPECT_TRUE(Settle([&] { return attr->lblRefDes->text() == QStringLiteral("R1"); }));
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("R1"));
    EXPECT_EQ(attr->box(AttrBox::Title)->text(), QStringLiteral("Резистор"));
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("2,0 кОм ±5%"));
    // The card combo stands in the attribute panel and is on for a component in the documents.
    EXPECT_TRUE(attr->isAncestorOf(panels->cardPanel()->combo()));
    EXPECT_TRUE(panels->cardPanel()->combo()->isEnabled());
    // Show-spaces mode, and a typed value left unapplied: bold.
    attr->ViewSpacesSwitch(true);
    attr->box(AttrBox::Addit)->setFocus();
    QTest::keyClicks(attr->box(AttrBox::Addit), QStringLiteral("-T V"));
    EXPECT_EQ(attr->box(AttrBox::Addit)->text(), QStringLiteral("-T•V"));
    EXPECT_TRUE(attr->box(AttrBox::Addit)->font().bold());

    RecordRowsPanel* rec = panels->recordRowsPanel();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->tsRec->currentIndex(), 0);
    EXPECT_TRUE(rec->box(RecBox::Heading)->toPlainText().startsWith(QStringLiteral("Резисторы")));
    // A break in the record line, typed with Enter at its second blank.
    QPlainTextEdit* body = rec->box(RecBox::Body);
    const QString text = body->toPlainText();
    QTextCursor caret = body->textCursor();
    caret.setPosition(static_cast<int>(text.indexOf(u' ', text.indexOf(u' ') + 1)));
    body->setTextCursor(caret);
    body->setFocus();
    QTest::keyClick(body, Qt::Key_Return);
    EXPECT_EQ(body->toPlainText().count(u'\n'), 1);
    EXPECT_EQ(body->toolTip(), QStringLiteral("2 строки"));

    TitleBlockPanel* stamp = panels->titleBlockPanel();
    ASSERT_NE(stamp, nullptr);
    EXPECT_TRUE(stamp->isVisible());
    EXPECT_EQ(stamp->lvStamp->topLevelItem(TitleBlockRows::kRowDesignation)->text(1),
              QStringLiteral("АБВГ.468332.015ПЭ3"));
    stamp->lvStamp_AfterLabelEdit(4, QStringLiteral("Кузнецов"));
    stamp->lvStamp->scrollToItem(stamp->lvStamp->topLevelItem(4));
    EXPECT_TRUE(WaitForQueued()); // the scroll and the layouts done before the pictures

    QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
    const std::pair<QWidget*, const char*> pictures[] = {{attr, "panel-attributes.png"},
                                                         {rec, "panel-record-rows.png"},
                                                         {stamp, "panel-title-block.png"},
                                                         {main, "main-window-panels.png"}};
    for (const auto& [widget, name] : pictures) {
        const QString path = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/") + QLatin1String(name);
        EXPECT_TRUE(widget->grab().save(path)) << name;
    }
    const QStringList texts = program.prompter.texts();
    EXPECT_EQ(texts.filter(QStringLiteral("Не доступен файл")).size(), texts.size()) << texts.join(u'\n').toStdString();
}

} // namespace
