// Refusals in real message boxes, on a desktop with a window manager, the main window active:
// the typed text a refusal quotes is shown as typed (plain text, never markup), a card value
// typed into the grid's editor and confirmed with Enter is refused once, and a text the
// write-back refuses for every component is one box that shows its words whole. The boxes are
// saved as pictures in test-artifacts/.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"

#include "platform/desktop/windows/QtPrompter.h"
#include "settings/ProgramSettings.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

// A box as it came up: its words, the format its label shows them in, where its label and its
// frame lie, what its label's words need, and what a copy of them gives.
struct SeenBox {
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QRect label{};      // in the box
    QRect box{};        // the box's own rectangle
    QSize labelNeeds{}; // the widest unbroken run, and the height of the words at the label's width
    QRect frame{};      // on the screen, with the window manager's frame
    QRect screen{};     // the screen's room for windows
    QString copied{};   // with `copyFirst`, of the first box: its label's words selected whole and
                        // copied with Ctrl+C
};

// Closes every message box that comes up with a click on its OK button (No, where it asks),
// once its picture is saved under `picture` (numbered from the second box on).
class BoxWatch final : public QObject {
public:
    explicit BoxWatch(QString picture, bool copyFirst = false) : m_picture(std::move(picture)), m_copyFirst(copyFirst)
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
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        SeenBox b{box->text(), label ? label->textFormat() : Qt::AutoText};
        if (label) {
            b.label = QRect(label->mapTo(box, QPoint(0, 0)), label->size());
            b.labelNeeds = QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()));
        }
        b.box = box->rect();
        b.frame = box->frameGeometry();
        b.screen = box->screen()->availableGeometry();
        const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
        QDir().mkpath(artifacts);
        const QString suffix = seen.isEmpty() ? QString() : QStringLiteral("-%1").arg(seen.size() + 1);
        box->grab().save(artifacts + u'/' + m_picture + suffix + QStringLiteral(".png"));
        if (m_copyFirst && seen.isEmpty() && label) {
            QGuiApplication::clipboard()->clear();
            // The label holds a "\r\n" as one line break.
            label->setSelection(0, int(label->text().size() - label->text().count(u'\r')));
            QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
            // The box may put its copy right after the label's own.
            EXPECT_TRUE(WaitFor([&] {
                const QString copied = QGuiApplication::clipboard()->text();
                return !copied.isEmpty() && !copied.contains(QChar(0x200B));
            })) << QGuiApplication::clipboard()->text().toStdString();
            b.copied = QGuiApplication::clipboard()->text();
        }
        seen.append(b);
        QAbstractButton* answer = box->button(QMessageBox::Ok);
        QTest::mouseClick(answer ? answer : box->button(QMessageBox::No), Qt::LeftButton);
    }

    QString m_picture;
    bool m_copyFirst;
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
        ClickRow(row);
    }
    // With Shift held, the rows from the current one to this one are selected.
    void ClickRow(QTreeWidgetItem* row, Qt::KeyboardModifiers keys = {})
    {
        main->lvComp->scrollToItem(row);
        const QRect r = main->lvComp->visualItemRect(row);
        QTest::mouseClick(main->lvComp->viewport(), Qt::LeftButton, keys,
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

// A text typed for all 150 components under an attribute name the design cannot keep (101
// characters in the settings file): the write-back refuses it in one box that names the
// components by designator ranges. The name and the ranges each run without a blank far wider
// than a box grows; the box shows its words whole within the screen, and what is copied of
// them is the words as given.
class RefusedForEveryComponent : public RefusalBoxesLive {
protected:
    void SetUp() override
    {
        program.ctx->store.Save(kSettingsSection, QStringLiteral("NameOfAttributeOfAddit"), kName);
        RefusalBoxesLive::SetUp();
    }
    const QString kName = QString(101, u'N');
};

TEST_F(RefusedForEveryComponent, IsOneBoxNamingThemByRangesWithItsWordsWhole)
{
    QTreeWidget* list = main->lvComp;
    ClickRow(list->topLevelItem(0));
    ClickRow(list->topLevelItem(list->topLevelItemCount() - 1), Qt::ShiftModifier);
    ASSERT_EQ(list->selectedItems().size(), 150);
    QLineEdit* box = panels->attributePanel()->box(AttrBox::Addit);
    box->setFocus();
    box->selectAll();
    box->insert(QStringLiteral("Проверить"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(main->AttrIsChanged());

    BoxWatch watch(QStringLiteral("refusal-every-component"), true);
    main->mnuFileUnload->trigger();
    ASSERT_TRUE(WaitFor([&] { return watch.seen.size() == 3; })); // the refusal, the summary, "Сохранить файл?"
    const SeenBox& refusal = watch.seen[0];
    const QString words =
        QStringLiteral("Атрибут «%1» компонентов «C1...C44,DA1...DA4,DD1...DD6,HL1...HL4,K1,K2,L1...L3,R1...R22,R23*,"
                       "R24*,R25...R67,VD1...VD10,VT1...VT6,XP1...XP3,XS1» не записан: проект хранит имя атрибута не "
                       "длиннее 100 знаков, а в нем 101, — конец текста был бы потерян.\r\nИзмените имя атрибута в "
                       "настройках.")
            .arg(kName);
    EXPECT_EQ(QString(refusal.text).remove(QChar(0x200B)), words);
    // The label's copy ends its lines with "\n".
    EXPECT_EQ(refusal.copied, QString(words).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(refusal.format, Qt::PlainText);
    EXPECT_LE(refusal.labelNeeds.width(), refusal.label.width());
    EXPECT_LE(refusal.labelNeeds.height(), refusal.label.height());
    EXPECT_TRUE(refusal.box.contains(refusal.label)) << refusal.box.width();
    EXPECT_TRUE(refusal.screen.contains(refusal.frame));
    EXPECT_TRUE(watch.seen[1].text.startsWith(QStringLiteral("Изменено:"))) << watch.seen[1].text.toStdString();
    EXPECT_EQ(watch.seen[2].text, QStringLiteral("Сохранить файл?"));
    EXPECT_TRUE(main->AttrIsChanged());
}

} // namespace
