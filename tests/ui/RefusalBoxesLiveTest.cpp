// Refusals in real message boxes, on a desktop with a window manager, the main window active:
// the typed text a refusal quotes is shown as typed (plain text, never markup), and a card
// value typed into the grid's editor and confirmed with Enter is refused once. The boxes are
// saved as pictures in test-artifacts/.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"

#include "platform/desktop/windows/QtPrompter.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

// A box as it came up: its words, and the format its label shows them in.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Closes every message box that comes up with a click on its OK button, once its picture is
// saved under `picture` (numbered from the second box on).
class BoxWatch final : public QObject {
public:
    explicit BoxWatch(QString picture) : m_picture(std::move(picture))
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, &BoxWatch::look);
        m_timer.start();
    }
    QList<SeenBox> seen;

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.append({box->text(), label ? label->textFormat() : Qt::AutoText});
        const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(artifacts);
        const QString suffix = seen.size() > 1 ? QStringLiteral("-%1").arg(seen.size()) : QString();
        box->grab().save(artifacts + u'/' + m_picture + suffix + QStringLiteral(".png"));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    QString m_picture;
    QTimer m_timer;
};

class RefusalBoxesLive : public testing::Test {
protected:
    void SetUp() override
    {
        main = program.Open();
        ASSERT_NE(main, nullptr);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        panels = dynamic_cast<ProgramPanels*>(&main->panels());
        ASSERT_NE(panels, nullptr);
    }

    void ClickRow(const QString& refDes)
    {
        QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + refDes);
        ASSERT_NE(row, nullptr);
        main->lvComp->scrollToItem(row);
        const QRect r = main->lvComp->visualItemRect(row);
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + main->lvComp->columnWidth(0) + 10, r.center().y()));
    }

    QtPrompter boxes;
    ExampleProgram program{QStringLiteral("zk-refusal-boxes-"), &boxes};
    frmMain* main = nullptr;
    ProgramPanels* panels = nullptr;
};

const QString kTyped = QStringLiteral("<b>{x}</b>");

// The refusal's box has come up; a second one, which must not, would have come after it by
// the end of a fixed wait, as the focus comes back from the box through the window manager.
void AwaitTheOnlyBox(const BoxWatch& watch)
{
    EXPECT_TRUE(WaitFor([&] { return !watch.seen.isEmpty(); }));
    QTest::qWait(200);
}

void ExpectOneRefusalQuotingAsTyped(const QList<SeenBox>& seen, const QString& what)
{
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen[0].text.startsWith(QStringLiteral("Нельзя сохранить %1 «%2»:").arg(what, kTyped)))
        << seen[0].text.toStdString();
    EXPECT_EQ(seen[0].format, Qt::PlainText);
}

// Card mode for variant 00, R1's first card value: the grid's editor typed into and Enter; the grid takes
// the focus back from the editor.
TEST_F(RefusalBoxesLive, ACardValueIsRefusedOnceAndQuotedAsTyped)
{
    // Card mode fills the card of a chosen variant: 00.
    VariantsPanel* vars = panels->variantsPanel();
    const auto& entries = vars->variants().entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].number == QStringLiteral("00"))
            vars->EntryClick(int(i));
    if (!main->mnuViewCard->isChecked())
        main->mnuViewCard->trigger();
    ASSERT_TRUE(panels->CardMode());
    ClickRow(QStringLiteral("R1"));
    CardGridPanel* cards = panels->cardPanel();
    ASSERT_TRUE(cards->grid()->isVisible());
    ASSERT_GT(cards->grid()->rowCount(), 0);
    cards->grid()->setCurrentCell(0, 2);
    cards->PropEdit(QString());
    QLineEdit* editor = cards->editor();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_TRUE(editor->hasFocus());
    const QString before = cards->grid()->item(0, 2)->text();
    BoxWatch watch(QStringLiteral("refusal-card-value"));
    editor->setText(kTyped);
    QTest::keyClick(editor, Qt::Key_Return);
    AwaitTheOnlyBox(watch);
    ExpectOneRefusalQuotingAsTyped(watch.seen, QStringLiteral("значение параметра"));
    EXPECT_EQ(cards->grid()->item(0, 2)->text(), before);
}

// C1's note typed into its box, Enter.
TEST_F(RefusalBoxesLive, ANoteIsQuotedAsTyped)
{
    ClickRow(QStringLiteral("C1"));
    QLineEdit* box = panels->attributePanel()->box(AttrBox::Note);
    box->setFocus();
    box->selectAll();
    BoxWatch watch(QStringLiteral("refusal-note"));
    box->insert(kTyped);
    QTest::keyClick(box, Qt::Key_Return);
    AwaitTheOnlyBox(watch);
    ExpectOneRefusalQuotingAsTyped(watch.seen, QStringLiteral("примечание"));
}

} // namespace
