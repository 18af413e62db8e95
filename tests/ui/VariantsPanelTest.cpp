// The variants panel in the main window offscreen: reading and writing the list, editing
// the group document, the sections' row marks and the MTBF.
#include "session/FakeDesignDoor.h"

#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "session/ProgramContext.h"
#include "ui/AttributePanel.h"
#include "ui/ProgramPanels.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

class Variants : public testing::Test {
protected:
    void Open(std::vector<FakeComp> comps, const QString& prods)
    {
        ctx.gsNaimDB = QStringLiteral("DATABASE.mdb");
        ctx.model = std::make_shared<ModelContext>();
        auto d = std::make_unique<FakeDesignDoor>();
        door = d.get();
        door->comps = std::move(comps);
        door->prods = prods;
        auto p = std::make_unique<ProgramPanels>(ctx);
        panels = p.get();
        w = std::make_unique<frmMain>(ctx, nullptr, std::move(p), nullptr, std::move(d));
        w->Open();
        v = panels->variantsPanel();
        ASSERT_NE(v, nullptr);
    }
    QTreeWidgetItem* Row(const char* refDes) const { return w->RowByKey(QStringLiteral("k") + refDes); }
    // The row's mark and colour: "=" blue, "--" green, "?" grey, "" black.
    QString Mark(const char* refDes) const
    {
        const QTreeWidgetItem* r = Row(refDes);
        const QColor c = r->foreground(0).color();
        const QString colour = c == QColor(0, 0, 255)   ? QStringLiteral("blue")
                               : c == QColor(0, 128, 0) ? QStringLiteral("green")
                               : c == QColor(Qt::black) ? QStringLiteral("black")
                                                        : QStringLiteral("grey");
        return r->text(5) + u'/' + colour;
    }
    const clsAttrComp& Comp(const char* refDes) const
    {
        return *w->session().model().garrComps.at(size_t(frmMain::RowTag(Row(refDes))));
    }
    void Tick(QTreeWidgetItem* item, bool on) { item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    QTreeWidgetItem* Entry(int i) const { return v->list()->topLevelItem(i); }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    ProgramContext ctx{prompter, SettingsStore::AtFile(dir.filePath("zk.ini")), QStringLiteral("zk"), dir.path()};
    FakeDesignDoor* door = nullptr;
    ProgramPanels* panels = nullptr;
    VariantsPanel* v = nullptr;
    std::unique_ptr<frmMain> w;
};

TEST_F(Variants, ShowsTheStoredListAndWritesItBackChanged)
{
    Open({{"R1", "Резистор", "1 кОм", "<01></01><02></02>"}}, QStringLiteral("<01>A1,О1</01><02>B2,</02>"));
    ASSERT_EQ(v->list()->topLevelItemCount(), 4);
    EXPECT_EQ(Entry(1)->text(1), QStringLiteral("A1"));
    EXPECT_EQ(Entry(1)->text(2), QStringLiteral("О1"));
    EXPECT_EQ(Entry(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Entry(2)->checkState(0), Qt::Checked);
    EXPECT_TRUE(Entry(2)->font(0).bold());
    EXPECT_EQ(Entry(3)->text(0), QStringLiteral("03"));
    EXPECT_EQ(v->varsMenu()->actions().size(), 2);
    EXPECT_EQ(v->varsMenu()->actions()[1]->data().toString(), QStringLiteral("vars02"));
    EXPECT_FALSE(w->AttrIsChanged());

    // The code box: cancelled, the code stays; answered, it changes.
    v->SetEditing(true);
    v->EntryClick(1);
    prompter.AnswerInput(std::nullopt);
    v->CodeChange();
    EXPECT_EQ(Entry(1)->text(1), QStringLiteral("A1"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Введите шифр (код) для исполнения -01:"));
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Изменение шифра (кода) исполнения"));
    EXPECT_FALSE(w->AttrIsChanged());
    prompter.AnswerInput(QStringLiteral("Z9"));
    v->CodeChange();
    v->LiteChange(QStringLiteral("Э"));
    EXPECT_TRUE(w->AttrIsChanged());

    prompter.Answer(MsgAnswer::Ok);
    prompter.Answer(MsgAnswer::No);
    w->mnuFileUnload_Click();
    EXPECT_EQ(door->writtenProds, QStringLiteral("<01>Z9,Э</01><02>B2,</02>"));
    EXPECT_FALSE(w->AttrIsChanged()); // what was written is the new reference
}

TEST_F(Variants, SectionsMarkTheRowsOfTwoActiveVariants)
{
    Open({{"R1", "Резистор", "1 кОм", "<01></01><02></02>"},
          {"C1", "Конденсатор", "1 мкФ", "<01></01>"},
          {"D1", "Диод", "", ""},
          {"R2", "Резистор", "<01>2 кОм</01><02>3 кОм</02>", "<01></01><02></02>"},
          {"R3", "Резистор", "5 кОм", "<01></01><02></02><03></03>"},
          {"J1", "No Title", "", ""}},
         QStringLiteral("<01>,</01><02>,</02>"));
    EXPECT_EQ(Mark("R1"), QStringLiteral("=/blue"));
    EXPECT_EQ(Mark("C1"), QStringLiteral("--/green"));
    EXPECT_EQ(Mark("D1"), QStringLiteral("?/grey"));
    EXPECT_EQ(Mark("R2"), QStringLiteral("--/green")); // its value differs between the variants
    EXPECT_EQ(Mark("R3"), QStringLiteral("--/green")); // also in an inactive variant
    EXPECT_EQ(Mark("J1"), QStringLiteral("/grey"));    // excluded
    EXPECT_TRUE(Comp("R1").ConstantData && !Comp("R1").VariableData);
    // Outside editing, only what is not constant shows its variants.
    EXPECT_EQ(Row("R1")->text(4), QString());
    EXPECT_EQ(Row("C1")->text(4), QStringLiteral("01"));
    EXPECT_EQ(w->panel("exc")->text(), QStringLiteral("Исключено 1"));
    EXPECT_EQ(w->panel("mtbf")->text(), QStringLiteral("Средняя наработка на отказ (расчет отключен)"));
    EXPECT_EQ(Entry(1)->text(3), QStringLiteral("—"));
    EXPECT_EQ(Entry(0)->text(3), QString());
}

TEST_F(Variants, OneActiveVariantMarksNothing)
{
    Open({{"R1", "Резистор", "1 кОм", "<01></01>"}, {"D1", "Диод", "", ""}}, QStringLiteral("<01>,</01>"));
    EXPECT_EQ(Mark("R1"), QStringLiteral("/black"));
    EXPECT_EQ(Mark("D1"), QStringLiteral("/black"));
    EXPECT_TRUE(Comp("R1").ConstantData);
    EXPECT_FALSE(Comp("D1").ConstantData || Comp("D1").VariableData);
}

TEST_F(Variants, SelectionModeActivatesAndRefusesToDeactivate)
{
    Open({{"R1", "Резистор", "1 кОм", "Не устанавливается"},
          {"C1", "Конденсатор", "1 мкФ", "<01></01>"},
          {"J1", "No Title", "", ""}},
         QStringLiteral("<01>K,</01>"));
    // Clearing an entry outside selection mode is refused and leaves it ticked and bold.
    v->EntryChecked(1, false);
    EXPECT_EQ(prompter.texts().last(), QStringLiteral("Управление наличием и содержанием исполнений\r\nосуществляется "
                                                      "при нажатой кнопке Выбор"));
    EXPECT_EQ(Entry(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(Entry(1)->font(0).bold());

    // Ticking the spare entry switches selection mode on and puts every listed component in.
    Tick(Entry(2), true);
    EXPECT_TRUE(v->selectionButton()->isChecked());
    EXPECT_TRUE(v->editingBox()->isChecked());
    EXPECT_EQ(v->variants().ActiveNumbers(), (QStringList{"01", "02"}));
    EXPECT_EQ(v->list()->topLevelItemCount(), 4); // a new spare "03"
    EXPECT_EQ(Comp("R1").aNote(), QStringLiteral("<02></02>"));
    EXPECT_EQ(Comp("C1").StrVarNums(), QStringLiteral("01, 02"));
    EXPECT_EQ(Row("J1"), nullptr); // selection mode lists only included components
    EXPECT_EQ(w->panels().CurrentVarNumber(), std::make_pair(QStringLiteral("02"), 3));
    EXPECT_EQ(w->panel("chk")->text(), QStringLiteral("Отмечено 2"));

    // 02 still has components: clearing it is refused with its number.
    prompter.clear();
    Tick(Entry(2), false);
    EXPECT_EQ(prompter.texts(), QStringList{"Исполнение 02 включает элементы.\r\nПеред удалением исполнения удалите "
                                            "из него все элементы."});
    EXPECT_EQ(Entry(2)->checkState(0), Qt::Checked);

    // Taken out of 02 one by one, it may go: its code and litera are emptied.
    v->variants().entries()[2].code = QStringLiteral("X");
    Tick(Row("R1"), false);
    Tick(Row("C1"), false);
    EXPECT_EQ(Comp("R1").aNote(), QString());
    EXPECT_EQ(Comp("C1").StrVarNums(), QStringLiteral("01"));
    prompter.clear();
    Tick(Entry(2), false);
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(v->variants().ActiveNumbers(), QStringList{"01"});
    EXPECT_EQ(v->variants().entries()[2].code, QString());
    EXPECT_EQ(v->list()->topLevelItemCount(), 3);
}

TEST_F(Variants, ATickWithoutAVariantIsRefused)
{
    Open({{"R1", "Резистор", "1 кОм", ""}, {"J1", "No Title", "", ""}}, QString());
    v->SetSelection(true);
    ASSERT_NE(Row("R1"), nullptr);
    v->variants().select(-1);
    Tick(Row("R1"), true);
    EXPECT_EQ(prompter.texts(), QStringList{"Не выбрано исполение"});
    EXPECT_EQ(Row("R1")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Comp("R1").aNote(), QString());
    // With an unticked entry selected, that entry takes the component and becomes active.
    v->variants().select(1);
    Tick(Row("R1"), true);
    EXPECT_EQ(Comp("R1").aNote(), QStringLiteral("<01></01>"));
    EXPECT_EQ(v->variants().ActiveNumbers(), QStringList{"01"});
    EXPECT_EQ(v->list()->topLevelItemCount(), 3);
}

// "Текущего" in the list of one variant: every row there belongs to the variant, so the
// column names it on every row, and keeps naming it through each recompute of the sections
// (an unchanged Enter, a click on the entry, a tick elsewhere).
TEST_F(Variants, CurrentVariantColumnStaysInTheListOfOneVariant)
{
    Open({{"R1", "Резистор", "1 кОм", "<01></01><02></02>"},
          {"R2", "Резистор", "2 кОм", "<01></01>"},
          {"C1", "Конденсатор", "", "<02></02>"}},
         QStringLiteral("<01>,</01><02>,</02>"));
    v->SetEditing(true);
    v->EntryClick(1);
    ASSERT_EQ(w->lvComp->topLevelItemCount(), 2);
    const auto column = [&] { return QStringList{Row("R1")->text(4), Row("R2")->text(4)}; };
    v->SetForVarsCurrent(true);
    EXPECT_EQ(column(), (QStringList{"01", "01"}));
    v->RecomputeSections();
    EXPECT_EQ(column(), (QStringList{"01", "01"}));
    w->SelectAndShow(Row("R2"));
    QLineEdit* box = panels->attributePanel()->box(AttrBox::Value);
    ASSERT_EQ(box->text(), QStringLiteral("2 кОм"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(w->AttrIsChanged());
    EXPECT_EQ(column(), (QStringList{"01", "01"}));
    v->EntryClick(1);
    EXPECT_EQ(column(), (QStringList{"01", "01"}));
    // "Всех": each component's own variants.
    v->SetForVarsCurrent(false);
    EXPECT_EQ(column(), (QStringList{"01, 02", "01"}));
    v->RecomputeSections();
    EXPECT_EQ(column(), (QStringList{"01, 02", "01"}));
    // In the list of 02 the column names 02.
    v->SetForVarsCurrent(true);
    v->EntryClick(2);
    ASSERT_EQ(w->lvComp->topLevelItemCount(), 2);
    v->RecomputeSections();
    EXPECT_EQ(Row("R1")->text(4), QStringLiteral("02"));
    EXPECT_EQ(Row("C1")->text(4), QStringLiteral("02"));
}

TEST_F(Variants, ClearingEditingReleasesSelectionAndListsTheWholeDesign)
{
    Open({{"R1", "Резистор", "1 кОм", "<01></01>"}, {"C1", "Конденсатор", "", ""}, {"J1", "No Title", "", ""}},
         QStringLiteral("<01>,</01>"));
    v->SetEditing(true);
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 0); // the first entry, "00", has no components
    v->EntryClick(1);
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 1);
    EXPECT_EQ(v->varLabel()->text(), QStringLiteral("-01"));
    EXPECT_EQ(v->currentVarBox()->text(), QStringLiteral("Текущее исполнение — 01"));
    v->SetSelection(true);
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 2);
    EXPECT_FALSE(w->panel("chk")->isHidden());
    EXPECT_EQ(Row("R1")->checkState(0), Qt::Checked);
    EXPECT_EQ(Row("C1")->checkState(0), Qt::Unchecked);
    // "Текущего": the column names the current variant for its components only.
    v->SetForVarsCurrent(true);
    EXPECT_EQ(Row("R1")->text(4), QStringLiteral("01"));
    EXPECT_EQ(Row("C1")->text(4), QString());
    // A refresh of the list in selection mode keeps showing who is in the variant.
    w->ListViewCompRefresh();
    EXPECT_EQ(Row("R1")->checkState(0), Qt::Checked);
    EXPECT_EQ(Row("R1")->text(4), QStringLiteral("01"));
    v->SetForVarsCurrent(false);
    EXPECT_EQ(Row("C1")->text(4), QString()); // editing: every component's own numbers
    v->SetEditing(false);
    EXPECT_FALSE(v->selectionButton()->isChecked());
    EXPECT_TRUE(w->panel("chk")->isHidden());
    EXPECT_EQ(w->lvComp->topLevelItemCount(), 3);
    EXPECT_TRUE(v->varLabel()->text().isEmpty());
    EXPECT_FALSE(Row("R1")->data(0, Qt::CheckStateRole).isValid());
}

// A component ticked into a variant is shown in the attribute panel with that variant's
// texts at once; a list emptied by showing a variant without components leaves no picture,
// designator or text of the component shown before.
TEST_F(Variants, ATickShowsTheComponentAtOnce_AndAnEmptiedListShowsNone)
{
    Open({{"R1", "Резистор", "<01>1 кОм</01><02>2 кОм</02>", "<01></01><02></02>"}},
         QStringLiteral("<01>,</01><02>,</02>"));
    AttributePanel* attr = panels->attributePanel();
    ASSERT_NE(attr, nullptr);
    v->SetSelection(true);
    v->EntryClick(3); // the spare entry "03": not active yet, R1 not in it
    w->lvComp_ItemClick(Row("R1"));
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("<>")); // the variants differ
    Tick(Row("R1"), true);
    ASSERT_EQ(Comp("R1").aValue(), QStringLiteral("<01>1 кОм</01><02>2 кОм</02><03>1 кОм</03>"));
    EXPECT_EQ(attr->lblRefDes->text(), QStringLiteral("R1"));
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("1 кОм")); // its text in 03
    Tick(Row("R1"), false);
    EXPECT_EQ(attr->box(AttrBox::Value)->text(), QStringLiteral("<>"));

    v->SetSelection(false);
    v->EntryClick(1);
    ASSERT_EQ(w->lvComp->topLevelItemCount(), 1);
    EXPECT_FALSE(attr->imgRefDes->isHidden());
    EXPECT_FALSE(attr->imgRefDes->pixmap().isNull());
    v->EntryClick(3);
    ASSERT_EQ(w->lvComp->topLevelItemCount(), 0);
    EXPECT_TRUE(attr->imgRefDes->isHidden());
    EXPECT_TRUE(attr->imgRefDes->pixmap().isNull());
    EXPECT_TRUE(attr->lblRefDes->text().isEmpty());
    EXPECT_TRUE(attr->box(AttrBox::Value)->text().isEmpty());
}

// A litera chosen for a variant: the title block's "Лит." row shows the litera the active
// variants share, or "—" when they differ, bold while it differs from the record's.
TEST_F(Variants, TheTitleBlockShowsTheCommonLitera)
{
    struct Case {
        const char* prods;
        int entry;
        const char* litera;
        const char* row;
        bool bold;
    };
    const Case cases[] = {
        {"<01>A,О</01><02>B,О</02>", 1, "Э", "—", true}, {"<01>A,О</01><02>B,Э</02>", 2, "О", "О", true},
        {"<01>A,Э</01><02>B,</02>", 1, "", "", false},   {"<01>A,</01>", 1, "О1", "О1", true},
        {"<01>A,О</01><02>B,О</02>", 3, "Э", "", false}, // the spare entry is not active: nothing
    };
    for (const Case& c : cases) {
        Open({{"R1", "Резистор", "1 кОм", ""}}, QString::fromUtf8(c.prods));
        TitleBlockPanel* stamp = panels->titleBlockPanel();
        ASSERT_NE(stamp, nullptr);
        v->variants().select(c.entry);
        v->LiteChange(QString::fromUtf8(c.litera));
        const QTreeWidgetItem* row = stamp->lvStamp->topLevelItem(TitleBlockRows::kRowLitera);
        EXPECT_EQ(row->text(1), QString::fromUtf8(c.row)) << c.prods << " " << c.litera;
        EXPECT_EQ(row->font(1).bold(), c.bold) << c.prods << " " << c.litera;
    }
}

TEST_F(Variants, MtbfPerVariantInTheList)
{
    ctx.settings.gbReliabilityCalculate = true;
    Open({{"R1", "Резистор", "", "<01></01><02></02>"}, {"R2", "Диод", "", "<02></02>"}},
         QStringLiteral("<01>,</01><02>,</02>"));
    // No failure rates are known: both undetermined.
    EXPECT_EQ(Entry(1)->text(3), QStringLiteral("?"));
    EXPECT_EQ(Entry(2)->text(3), QStringLiteral("?"));
    EXPECT_EQ(w->panel("mtbf")->text(), QStringLiteral("Средняя наработка на отказ  см. таблицу"));
}

TEST_F(Variants, CardValuesAreAddressedByTheWholeList)
{
    Open({{"R1", "Резистор", "", "<03></03>"}}, QStringLiteral("<03>,</03>"));
    // 01 and 02 are not active, yet 03 keeps its list position 4.
    EXPECT_EQ(w->panels().VariantListPosition(QStringLiteral("03")), 4);
    EXPECT_EQ(w->panels().VariantListPosition(QStringLiteral("09")), 0);
}

} // namespace
