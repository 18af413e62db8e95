// The main window on the example design, offscreen, in every state of its variants: applying
// a box that shows what is stored (Enter, the same value chosen again from a drop-down), keys
// in the record-by-rows editor and a card cell stored as it stands change no text of any
// component, and the write-back finds nothing to write. A typed edit changes the edited
// attribute of the shown component in the variants it is written for, and nothing else.
#include "ExampleWindow.h"

#include "model/ModelContext.h"
#include "model/VarTaggedText.h"
#include "model/clsAttrComp.h"
#include "model/NominalRules.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/ProgramPanels.h"
#include "ui/RecordRowsPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

constexpr AttrBox kTaggedBoxes[] = {AttrBox::Title, AttrBox::SType, AttrBox::Value,
                                    AttrBox::Addit, AttrBox::Docum, AttrBox::Note};

class UnchangedBoxes;

// How the user brought the window into one state of its variants.
struct WindowState {
    const char* name;
    std::vector<std::function<void(UnchangedBoxes&)>> steps;
    // The list shows check boxes and a variant is current: a tick puts a component into it.
    bool ticksComponents = false;
    // The current variant holds no component (a spare entry not activated): no box takes an
    // edit, since whatever it wrote would land in a variant the component is not in.
    bool boxesLocked = false;
};
void PrintTo(const WindowState& s, std::ostream* os) { *os << s.name; }

class UnchangedBoxes : public testing::TestWithParam<WindowState>, public ExampleWindow {
protected:
    UnchangedBoxes() : ExampleWindow(QStringLiteral("zk-unchanged-boxes-")) {}
    void SetUp() override
    {
        OpenWindow();
        ASSERT_FALSE(HasFatalFailure());
        main->mnuViewVars->trigger();
        for (const auto& step : GetParam().steps) {
            step(*this);
            ASSERT_FALSE(HasFatalFailure());
            QApplication::processEvents();
        }
        // What the steps changed (a spare variant activated) is written, so that from here on
        // the design is as the window holds it.
        WriteBack();
        program.prompter.clear();
    }

public:
    void GroupEditing() { vars->editingBox()->click(); }
    void PressSelection() { vars->selectionButton()->click(); }
    void ForVars(const char* caption)
    {
        for (QRadioButton* b : vars->findChildren<QRadioButton*>())
            if (b->text() == QString::fromUtf8(caption))
                return b->click();
        ADD_FAILURE() << "no option " << caption;
    }

protected:
    // "&Выгрузить", the summary confirmed and the design not saved to disk.
    void WriteBack()
    {
        program.prompter.Answer(MsgAnswer::Ok);
        program.prompter.Answer(MsgAnswer::No);
        main->mnuFileUnload_Click();
    }

    int Index(const QString& refDes) const { return frmMain::RowTag(Row(refDes)); }

    // Every way of applying the shown component's boxes without changing them; the number of
    // boxes applied.
    int ApplyEveryBoxUnchanged()
    {
        int applied = 0;
        for (AttrBox b : {AttrBox::Title, AttrBox::Type1, AttrBox::SType, AttrBox::Value, AttrBox::Addit,
                          AttrBox::Docum, AttrBox::Note}) {
            QLineEdit* box = attr->box(b);
            if (!box->isEnabled())
                continue;
            SCOPED_TRACE("Enter in box " + std::to_string(static_cast<int>(b)));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QApplication::processEvents();
            ++applied;
        }
        for (AttrBox b : kTaggedBoxes) {
            if (!attr->box(b)->isEnabled())
                continue;
            // The drop-down's entry that is the box's own text: a value gives its nominal.
            QString caption = AttributeEdits::FromBox(attr->box(b)->text());
            if (b == AttrBox::Value)
                SplitValueAndTolerance(caption);
            if (b == AttrBox::Title && caption.isEmpty())
                continue; // the empty entry of titles stands for "No Title"
            attr->PopupMenuClick(b, false, caption);
            QApplication::processEvents();
        }
        QPlainTextEdit* single = rec->box(RecBox::Single);
        if (single->isEnabled()) {
            single->setFocus();
            QTest::keyClick(single, Qt::Key_X);
        }
        if (cards->grid()->rowCount() > 0) {
            cards->grid()->setCurrentCell(0, 2);
            cards->PropEdit(QString()); // the editor opens with the cell's text
            cards->EditKey(Qt::Key_Return);
        }
        return applied;
    }
};

// The components tried: the capacitors the fault was seen on, a resistor whose value carries
// a tolerance, a lamp that variant 01 lacks and a capacitor fitted in no variant.
const char* const kTried[] = {"C2", "C1", "R1", "HL1", "C44"};

// Every box of every tried component applied as it stands, by every path: no text of any
// component changes, and the write-back says that nothing was changed.
TEST_P(UnchangedBoxes, ApplyingWhatTheBoxesShowChangesNothing)
{
    const QList<QStringList> before = AllTexts();
    int tried = 0;
    int applied = 0;
    for (const char* refDes : kTried) {
        if (!Row(QString::fromLatin1(refDes)))
            continue;
        SCOPED_TRACE(refDes);
        ++tried;
        ClickRow(QString::fromLatin1(refDes));
        ASSERT_EQ(attr->lblRefDes->text(), QString::fromLatin1(refDes));
        applied += ApplyEveryBoxUnchanged();
        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << Comp(int(i)).aRefDes().toStdString();
    }
    EXPECT_GE(tried, 2);
    if (GetParam().boxesLocked)
        EXPECT_EQ(applied, 0);
    else
        EXPECT_GT(applied, 0);
    program.prompter.clear();
    WriteBack();
    ASSERT_FALSE(program.prompter.texts().isEmpty());
    EXPECT_EQ(program.prompter.texts().front(), QStringLiteral("Атрибуты не изменялись."));
}

// A value given to "Доб. инф." of a component and applied, typed and Enter pressed or chosen
// from the drop-down: its additional information reads it in the variants the edit is written
// for (the current one of a group document, else all of the component's own), every other
// variant reads what it read, no other text of any component changes, and the write-back
// writes one attribute of one component.
TEST_P(UnchangedBoxes, AValueGivenChangesItsVariantsOfItsComponentOnly)
{
    // A component of its own for each path: an edit that makes a component's variants differ
    // may lock its boxes.
    const struct {
        const char* path;
        const char* refDes;
        const char* value;
    } paths[] = {{"Enter", "C2", "-25 В"}, {"drop-down", "C12", "-50 В"}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.path);
        const QString refDes = QString::fromLatin1(path.refDes);
        ClickRow(refDes);
        ASSERT_EQ(attr->lblRefDes->text(), refDes);
        QLineEdit* box = attr->box(AttrBox::Addit);
        if (GetParam().boxesLocked) {
            EXPECT_FALSE(box->isEnabled());
            continue;
        }
        ASSERT_TRUE(box->isEnabled());
        const int index = Index(refDes);
        const QList<QStringList> before = AllTexts();
        const QString current = vars->editing() ? main->panels().CurrentVarNumber().first : QString();
        QStringList written; // the variants the edit is for; empty: every variant
        if (!current.isEmpty())
            written << current;
        else if (!vars->editing() && !Comp(index).ConstantData)
            written = Comp(index).arrVarNums();
        written.removeAll(QString());

        const QString value = QString::fromUtf8(path.value);
        if (path.path == std::string("Enter")) {
            box->setFocus();
            box->selectAll();
            box->insert(value); // as typed: the test keyboard knows no Cyrillic letters
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            attr->PopupMenuClick(AttrBox::Addit, false, value);
        }
        QApplication::processEvents();

        const QList<QStringList> after = AllTexts();
        for (qsizetype i = 0; i < before.size(); ++i) {
            if (i == index)
                continue;
            EXPECT_EQ(after[i], before[i]) << Comp(int(i)).aRefDes().toStdString();
        }
        const int addit = 4; // its place in Texts()
        for (qsizetype t = 0; t < before[index].size(); ++t) {
            if (t == addit)
                continue;
            EXPECT_EQ(after[index][t], before[index][t]) << "text " << t;
        }
        const QString was = before[index][addit];
        const QString is = after[index][addit];
        for (const VariantEntry& e : vars->variants().entries()) {
            SCOPED_TRACE(e.number.toStdString());
            const bool edited = written.isEmpty() || written.contains(e.number);
            EXPECT_EQ(TextForVariant(is, e.number), edited ? value : TextForVariant(was, e.number)) << is.toStdString();
        }
        // Only the variants written for got a segment: none copies what a variant printed.
        for (const QString& n : VarNumsOfText(is))
            EXPECT_TRUE(VarNumsOfText(was).contains(n) || written.contains(n)) << n.toStdString();
        program.prompter.clear();
        WriteBack();
        ASSERT_FALSE(program.prompter.texts().isEmpty());
        EXPECT_TRUE(program.prompter.texts().front().endsWith(QStringLiteral("компонентов — 1\r\n        атрибутов "
                                                                             "компонентов — 1")))
            << program.prompter.texts().front().toStdString();
    }
}

// In selection mode a row repainted with a new icon, text, colour and font keeps its tick and
// changes no component, while a click of the user's mouse on its check box takes the
// component out of the current variant and a second click puts it back.
class RowTicks : public UnchangedBoxes {};

TEST_P(RowTicks, ARepaintOfARowIsNoTickButAClickOnItsBoxIs)
{
    ASSERT_TRUE(vars->selectionMode());
    ASSERT_FALSE(main->panels().CurrentVarNumber().first.isEmpty());
    const QString current = main->panels().CurrentVarNumber().first;
    const QString refDes = QStringLiteral("C2");
    QTreeWidgetItem* row = Row(refDes);
    ASSERT_NE(row, nullptr);
    const int index = Index(refDes);
    ASSERT_TRUE(Comp(index).ComponentChecked(current));
    ASSERT_EQ(row->checkState(0), Qt::Checked);
    const QList<QStringList> before = AllTexts();
    for (int round = 0; round < 2; ++round) {
        row->setIcon(0, QIcon());
        row->setText(0, row->text(0));
        row->setForeground(0, round == 0 ? QColor(Qt::red) : QColor(Qt::black));
        QFont f = row->font(0);
        f.setItalic(round == 0);
        row->setFont(0, f);
        QApplication::processEvents();
    }
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_EQ(AllTexts(), before);

    ClickCheckBox(refDes);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(Comp(index).ComponentChecked(current));
    ClickCheckBox(refDes);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    EXPECT_TRUE(Comp(index).ComponentChecked(current));
}

using T = UnchangedBoxes;
std::vector<WindowState> States()
{
    return {
        {"WholeDesign", {}},
        {"GroupEditingFirstEntry", {[](T& t) { t.GroupEditing(); }}},
        {"GroupEditingEntry01", {[](T& t) { t.GroupEditing(); }, [](T& t) { t.ClickEntry(QStringLiteral("01")); }}},
        {"GroupEditingEntry02Current",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.ForVars("Текущего"); },
          [](T& t) { t.ClickEntry(QStringLiteral("02")); }}},
        {"SelectionEntry01",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.PressSelection(); },
          [](T& t) { t.ClickEntry(QStringLiteral("01")); }},
         true},
        {"SelectionSpareEntryNotActivated",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.PressSelection(); },
          [](T& t) { t.ClickEntry(QStringLiteral("03")); }},
         false,
         true},
        {"SpareActivated",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.TickEntry(QStringLiteral("03"), true); }},
         true},
        {"SpareActivatedEntry00",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.TickEntry(QStringLiteral("03"), true); },
          [](T& t) { t.ClickEntry(QStringLiteral("00")); }},
         true},
        {"SpareActivatedEntry00Current",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.TickEntry(QStringLiteral("03"), true); },
          [](T& t) { t.ForVars("Текущего"); }, [](T& t) { t.ClickEntry(QStringLiteral("00")); }},
         true},
        {"SpareActivatedThenGroupEditingOff",
         {[](T& t) { t.GroupEditing(); }, [](T& t) { t.TickEntry(QStringLiteral("03"), true); },
          [](T& t) { t.GroupEditing(); }}},
    };
}
std::vector<WindowState> StatesTickingComponents()
{
    std::vector<WindowState> ticking;
    for (const WindowState& s : States())
        if (s.ticksComponents)
            ticking.push_back(s);
    return ticking;
}
std::string StateName(const ::testing::TestParamInfo<WindowState>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(VariantStates, UnchangedBoxes, ::testing::ValuesIn(States()), StateName);
INSTANTIATE_TEST_SUITE_P(VariantStates, RowTicks, ::testing::ValuesIn(StatesTickingComponents()), StateName);

} // namespace
