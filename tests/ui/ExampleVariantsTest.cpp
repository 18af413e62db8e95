// The example design's variants as the main window, the settings dialog's failure-rate list,
// the card set and the documents read them. Its titles, types, values and documents carry
// no variant segments while the notes do: such a text is common to every variant.
#include "ExampleWindow.h"

#include "documents/CardsOrder.h"
#include "documents/DocumentBuilders.h"
#include "model/ModelContext.h"
#include "model/VarTaggedText.h"
#include "session/AttributeEdits.h"
#include "ui/AttributePanel.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "session/ReferenceDataLogic.h"
#include "settings/ProgramSettings.h"
#include "ui/ProgramPanels.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

using namespace zk;
using namespace zk::test;

namespace {

class ExampleVariants : public ::testing::Test, protected ExampleWindow {
protected:
    ExampleVariants() : ExampleWindow(QStringLiteral("zk-example-variants-")) {}
    void SetUp() override
    {
        OpenWindow();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02"}));
    }
    const std::vector<std::unique_ptr<clsAttrComp>>& comps() { return main->session().model().garrComps; }
    // The "Tо, ч" column of the variant list entry of `number`.
    QString MtbfOf(const QString& number)
    {
        for (int i = 0; i < vars->list()->topLevelItemCount(); ++i)
            if (vars->list()->topLevelItem(i)->text(0) == number)
                return vars->list()->topLevelItem(i)->text(3);
        ADD_FAILURE() << "no entry " << number.toStdString();
        return {};
    }
};

// A rate of 1 for every name the settings dialog lists: each active variant shows 10^8
// divided by the number of its components in the documents. 01 holds the 139 components
// whose notes name 00, 01 and 02 and the one not fitted in 00 only; 02 also the five of
// 00 and 02 and the one of 02 alone; 00 all but the one of 02 alone.
TEST_F(ExampleVariants, ARateForEveryListedNameGivesEveryVariantItsMtbf)
{
    program.ctx->settings.gbReliabilityCalculate = true;
    clsPCADMSEDB& db = *program.ctx->goPCADMSEDB;
    bool conn = false;
    ASSERT_TRUE(db.ConnIsExist(conn));
    const auto rows = FailureRateRows(comps(), main->garrProperties(), BlankSettingsOf(program.ctx->settings));
    ASSERT_FALSE(rows.empty());
    for (const FailureRateRow& row : rows)
        ASSERT_EQ(db.FailureRateUpdate(row.key, QStringLiteral("1"), QStringLiteral("PC"), QStringLiteral("user")), 1)
            << row.name.toStdString();
    main->set_garrProperties(db.ArrayProperties());
    db.ConnEnd(conn);
    vars->CalculateMTBF();
    EXPECT_EQ(MtbfOf(QStringLiteral("00")), QStringLiteral("689 655")); // 10^8 / 145
    EXPECT_EQ(MtbfOf(QStringLiteral("01")), QStringLiteral("714 286")); // 10^8 / 140
    EXPECT_EQ(MtbfOf(QStringLiteral("02")), QStringLiteral("684 932")); // 10^8 / 146
}

// With a variant shown, the component list gives an untagged component its whole name.
TEST_F(ExampleVariants, TheListOfAVariantShowsFullNames)
{
    vars->SetEditing(true);
    vars->EntryClick(1);
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("01"));
    QTreeWidgetItem* r1 = main->RowByKey(QStringLiteral("kR1"));
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->text(1), QStringLiteral("Резистор Р1-12-0,125 2,0 кОм ± 5 % ШКАБ.434110.002 ТУ"));
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
        const clsAttrComp& comp = *comps().at(static_cast<size_t>(frmMain::RowTag(row)));
        if (comp.Include()) {
            EXPECT_TRUE(row->text(1).startsWith(comp.aTitle())) << row->text(0).toStdString();
        }
    }
}

// The list shows a name as the documents print it: a blank typed after the record type, or
// before the "@" of a subtype, stays between the type and the subtype, and a doubled blank in
// a title or a document is one; with no variant shown and with a variant shown.
TEST_F(ExampleVariants, TheListShowsNamesAsTheDocumentsPrintThem)
{
    std::map<QString, clsAttrComp*> byRefDes;
    for (const auto& c : comps())
        if (c)
            byRefDes[c->aRefDes()] = c.get();
    for (const char* d : {"K1", "C31", "HL1", "HL2", "DD5", "DD6"})
        ASSERT_TRUE(byRefDes.count(QString::fromLatin1(d))) << d;
    byRefDes["K1"]->set_aType1(QStringLiteral("РЭС49 "));
    byRefDes["K1"]->set_aSType(QStringLiteral("РС4.569.421-00"));
    byRefDes["C31"]->set_aSType(QStringLiteral("К10-17 @Б"));
    byRefDes["HL2"]->set_aTitle(QStringLiteral("Индикатор  единичный"));
    byRefDes["DD6"]->set_aDocum(QStringLiteral("АЕЯР.431200.424-05  ТУ"));
    for (int entry : {-1, 0}) {
        SCOPED_TRACE(entry);
        if (entry >= 0) {
            vars->SetEditing(true);
            vars->EntryClick(entry);
            ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("00"));
        }
        main->ListViewCompRefresh();
        for (const char* d : {"K1", "C31", "HL1", "HL2", "DD5", "DD6"})
            ASSERT_NE(Row(QString::fromLatin1(d)), nullptr) << d;
        EXPECT_EQ(Row(QStringLiteral("K1"))->text(1), QStringLiteral("Реле РЭС49 РС4.569.421-00 РС0.452.043 ТУ"));
        EXPECT_TRUE(Row(QStringLiteral("C31"))->text(1).startsWith(QStringLiteral("Конденсатор К10-17 Б 1 мкФ")))
            << Row(QStringLiteral("C31"))->text(1).toStdString();
        EXPECT_EQ(Row(QStringLiteral("HL2"))->text(1), Row(QStringLiteral("HL1"))->text(1));
        EXPECT_EQ(Row(QStringLiteral("DD6"))->text(1), Row(QStringLiteral("DD5"))->text(1));
    }
}

// The card set of a variant holds the components its documents list, under the same names.
TEST_F(ExampleVariants, ACardSetAndTheDocumentsOfAVariantListTheSameComponents)
{
    const CardProperties props(main->garrProperties());
    const ProgramSettings& settings = program.ctx->settings;
    for (const QString& number : {QStringLiteral("01"), QStringLiteral("02")}) {
        QStringList listed;
        ForEachComponentRecord(
            BuildSource{comps(), settings, {}, {}, {}}, {VariantRow{number, {}, {}}}, NameLayout::ListOfElements,
            [&](const clsAttrComp& comp, size_t, const VariantTexts& texts, const VariantRow& row, bool) {
                const QString& title = texts.title;
                if (title.isEmpty() || title == u"No Title")
                    return RecordAnswer::PassedOver;
                listed << comp.aRefDes() + u' ' + comp.NaimForSortByVarNumb(row.number);
                return RecordAnswer::Written;
            });
        QStringList carded;
        for (const CardComp& c : OrderCompsForCards(comps(), props, number, number.toInt() + 1))
            if (c.inSet)
                carded << c.comp->aRefDes() + u' ' + c.naimKey;
        std::sort(listed.begin(), listed.end());
        std::sort(carded.begin(), carded.end());
        EXPECT_GT(listed.size(), 100) << number.toStdString();
        EXPECT_EQ(carded, listed) << number.toStdString();
    }
}

// The components the documents of variant `number` list.
QSet<QString> ListedBy(const std::vector<std::unique_ptr<clsAttrComp>>& comps, const ProgramSettings& settings,
                       const QString& number)
{
    QSet<QString> listed;
    ForEachComponentRecord(BuildSource{comps, settings, {}, {}, {}}, {VariantRow{number, {}, {}}},
                           NameLayout::ListOfElements,
                           [&](const clsAttrComp& comp, size_t, const VariantTexts&, const VariantRow&, bool) {
                               listed << comp.aRefDes();
                               return RecordAnswer::Written;
                           });
    return listed;
}

// A segment of a variant in a component whose note does not name it (a design made before
// edits kept to members, or elsewhere) is no membership: in selection mode the window ticks
// and bolds a component for a variant exactly when that variant's documents (its card set
// among them) list it, and "В&ыделенные в исполнение" then puts such a component in.
TEST_F(ExampleVariants, TheWindowTicksWhatTheDocumentsOfAVariantList)
{
    const ProgramSettings& settings = program.ctx->settings;
    QTreeWidgetItem* k2row = main->RowByKey(QStringLiteral("kK2"));
    ASSERT_NE(k2row, nullptr);
    clsAttrComp& k2 = *comps().at(size_t(frmMain::RowTag(k2row)));
    ASSERT_EQ(k2.StrVarNums(), QStringLiteral("02"));
    // Stray segments of 00 and 01 in two attributes, none in the note.
    k2.set_aAddit(k2.aAddit() + QStringLiteral("<01>-Х</01>"));
    k2.set_aDocum(k2.aDocum() + QStringLiteral("<00></00>"));
    vars->RecomputeSections();
    vars->SetEditing(true);
    vars->selectionButton()->click();
    ASSERT_TRUE(vars->selectionMode());
    for (const QString& number : {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02")}) {
        SCOPED_TRACE(number.toStdString());
        vars->EntryClick(EntryOf(number));
        ASSERT_EQ(main->panels().CurrentVarNumber().first, number);
        const QSet<QString> listed = ListedBy(comps(), settings, number);
        QSet<QString> ticked, bold;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
            if (!comps().at(size_t(frmMain::RowTag(row)))->Include())
                continue; // in no document; its tick is refused
            if (row->checkState(0) == Qt::Checked)
                ticked << row->text(0);
            if (row->font(0).bold())
                bold << row->text(0);
            EXPECT_EQ(main->RowTicked(row), row->checkState(0) == Qt::Checked);
        }
        QSet<QString> carded;
        for (const CardComp& c : OrderCompsForCards(comps(), CardProperties(main->garrProperties()), number, 0))
            if (c.inSet)
                carded << c.comp->aRefDes();
        EXPECT_GT(listed.size(), 100);
        EXPECT_EQ(ticked, listed);
        EXPECT_EQ(bold, listed);
        EXPECT_EQ(carded, listed); // the card set of the variant too
        EXPECT_EQ(ticked.contains(QStringLiteral("K2")), number == u"02");
    }
    vars->EntryClick(EntryOf(QStringLiteral("01")));
    ClickRow(QStringLiteral("K2"));
    k2row = main->RowByKey(QStringLiteral("kK2")); // the list was filled anew for selection mode
    ASSERT_EQ(main->SelectedRowsInListOrder(), QList<QTreeWidgetItem*>{k2row});
    for (QAction* a : main->mnuComps->actions())
        if (a->text() == QStringLiteral("В&ыделенные в исполнение"))
            a->trigger();
    EXPECT_TRUE(k2.InVariant(QStringLiteral("01")));
    EXPECT_TRUE(ListedBy(comps(), settings, QStringLiteral("01")).contains(QStringLiteral("K2")));
    EXPECT_EQ(k2row->checkState(0), Qt::Checked);
    EXPECT_TRUE(k2row->font(0).bold());
    // Its segment is kept: the variant reads what it held.
    EXPECT_EQ(TextForVariant(k2.aAddit(), QStringLiteral("01")), QStringLiteral("-Х"));
}

// With no variant current a box speaks for the variants whose documents are made: a segment
// of a variant that is not active (03) makes no "<>" and leaves the card form choosable; a
// segment of an active variant that reads otherwise makes the box "<>".
TEST_F(ExampleVariants, ASegmentOfAnInactiveVariantMakesNoDifferenceInTheBoxes)
{
    QTreeWidgetItem* c1row = main->RowByKey(QStringLiteral("kC1"));
    ASSERT_NE(c1row, nullptr);
    clsAttrComp& c1 = *comps().at(size_t(frmMain::RowTag(c1row)));
    const QString title = c1.aTitle();
    ClickRow(QStringLiteral("C2"));
    ClickRow(QStringLiteral("C1"));
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QString());
    const QString shown = attr->box(AttrBox::Title)->text();
    const bool choosable = attr->cardFormChoosable();
    ASSERT_NE(shown, QStringLiteral("<>"));
    ASSERT_TRUE(choosable);
    const struct {
        const char* segment;
        bool differs;
    } cases[] = {{"<03>-Y</03>", false}, {"<01>-Y</01>", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        c1.set_aTitle(title + QString::fromUtf8(c.segment));
        ClickRow(QStringLiteral("C2"));
        ClickRow(QStringLiteral("C1"));
        ASSERT_EQ(attr->lblRefDes->text(), QStringLiteral("C1"));
        EXPECT_EQ(attr->box(AttrBox::Title)->text(), c.differs ? QStringLiteral("<>") : shown);
        EXPECT_EQ(attr->cardFormChoosable(), !c.differs);
    }
    c1.set_aTitle(title);
}

// ---- edits of the variants that must leave every other variant as it was ----

// What the builders make of one variant: its list of elements and specification (every
// cell, row by row), its card set (components in card-set order with their names, card
// numbers and card data) and its MTBF.
struct VariantOutputs {
    QStringList pe, sp, cards;
    QString mtbf;
};

// The cells of a built sheet, row by row, "|" between cells.
QStringList SheetText(Worksheet& ws)
{
    QStringList rows;
    const Area used = ws.UsedArea();
    for (int r = 1; r <= used.r2; ++r) {
        QStringList cells;
        for (int c = 1; c <= used.c2; ++c)
            cells << ws.CellText(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

class ExampleVariantEdits;
struct EditCase {
    const char* name;
    // The user's steps, run in order on the window.
    std::vector<std::function<void(ExampleVariantEdits&)>> steps;
    // Components of 00, 01 and 02 that go from constant to variable data: putting every
    // component into 03 fits there the parts fitted in no variant (C44, XP3: a whole note
    // "Не устанавливается" becomes an empty segment of 03), so 03 holds a name of its own
    // that C42, C43 and XP2 share, and a group document lists such names as variable data.
    QStringList movedToVariableData;
    // The edit is undone: every text of every component is what it was, but the whole note
    // "Не устанавливается" of a part fitted in no variant, emptied on its way into 03.
    bool undone = false;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class ExampleVariantEdits : public ExampleVariants, public ::testing::WithParamInterface<EditCase> {
protected:
    void SetUp() override
    {
        ExampleVariants::SetUp();
        if (HasFatalFailure())
            return;
        // A rate of its own for every listed name, so that the MTBF tells the names apart.
        program.ctx->settings.gbReliabilityCalculate = true;
        clsPCADMSEDB& db = *program.ctx->goPCADMSEDB;
        bool conn = false;
        ASSERT_TRUE(db.ConnIsExist(conn));
        const auto rows = FailureRateRows(comps(), main->garrProperties(), BlankSettingsOf(program.ctx->settings));
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(db.FailureRateUpdate(rows[i].key, QString::number(i % 7 + 1) + QStringLiteral(",5"),
                                           QStringLiteral("PC"), QStringLiteral("user")),
                      1);
        main->set_garrProperties(db.ArrayProperties());
        db.ConnEnd(conn);
        vars->CalculateMTBF();
    }

    // The list of elements of one variant, built from `components`.
    QStringList ListOfElements(const std::vector<std::unique_ptr<clsAttrComp>>& components, const QString& number)
    {
        Application app;
        QStringList notes{QString()};
        const WorksheetPtr pe = app.WorkbooksAdd()->Worksheets(1);
        PE_Create(*pe, {VariantRow{number, {}, {}}}, notes, false, 3,
                  BuildSource{components, program.ctx->settings, {}, {}, {}});
        return SheetText(*pe);
    }
    VariantOutputs OutputsOf(const QString& number)
    {
        VariantOutputs out;
        out.pe = ListOfElements(comps(), number);
        Application app;
        QStringList notes{QString()};
        const WorksheetPtr sp = app.WorkbooksAdd()->Worksheets(1);
        SP_VP_Create(*sp, {VariantRow{number, {}, {}}}, notes, 1, 3, kKindSP, false,
                     BuildSource{comps(), program.ctx->settings, {}, {}, {}}, &program.prompter);
        out.sp = SheetText(*sp);
        const CardProperties props(main->garrProperties());
        for (const CardComp& c : OrderCompsForCards(comps(), props, number, number.toInt() + 1))
            if (c.inSet)
                out.cards << c.comp->aRefDes() + u'|' + c.naimKey + u'|' + c.cardNumb + u'|' + c.dataKey;
        out.mtbf = MtbfOf(number);
        return out;
    }
    // The group-document section of each component of `refDes`: its flags and its row's mark.
    QStringList SectionMarks(const QSet<QString>& refDes)
    {
        QStringList marks;
        for (const auto& comp : comps()) {
            if (!comp || !refDes.contains(comp->aRefDes()))
                continue;
            const QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + comp->aRefDes());
            marks << comp->aRefDes() + (comp->ConstantData ? QStringLiteral(" const") : QString())
                         + (comp->VariableData ? QStringLiteral(" vari") : QString()) + u' '
                         + (row ? row->text(5) : QStringLiteral("(no row)"));
        }
        std::sort(marks.begin(), marks.end());
        return marks;
    }
    int EntryOf(const QString& number)
    {
        for (int i = 0; i < vars->list()->topLevelItemCount(); ++i)
            if (vars->list()->topLevelItem(i)->text(0) == number)
                return i;
        ADD_FAILURE() << "no entry " << number.toStdString();
        return -1;
    }

public:
    // ---- the user's steps ----
    void TickEntry(const char* number, bool on)
    {
        vars->list()
            ->topLevelItem(EntryOf(QString::fromLatin1(number)))
            ->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // "&По исполнениям", "В&ыбор" and a click on the variant's entry.
    void ChooseInSelectionMode(const char* number)
    {
        vars->SetEditing(true);
        if (!vars->selectionMode())
            vars->SetSelection(true);
        vars->EntryClick(EntryOf(QString::fromLatin1(number)));
    }
    void TickComponent(const char* refDes, bool on)
    {
        QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + QString::fromLatin1(refDes));
        ASSERT_NE(row, nullptr) << refDes;
        row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // "В&се в исполнение" / "Вс&е из исполнения" for the chosen variant.
    void AllComponents(bool in) { vars->ListViewItemsCheckUncheck(in, false); }
    // "&Выгрузить" (Ctrl+U), then the design is read again.
    void WriteBackAndReadAgain()
    {
        main->mnuFileUnload_Click();
        main->mnuViewRefresh_Click();
    }
};

// Every variant the edit did not touch gives the same documents, card set and MTBF, and its
// components keep their sections, before and after the edit. Where the edit moves components
// to the variable data, the list of elements is the one the design as it was gives with
// those sections: what the variants read is unchanged.
TEST_P(ExampleVariantEdits, LeaveEveryOtherVariantAsItWas)
{
    const QStringList untouched{"00", "01", "02"};
    std::map<QString, VariantOutputs> before;
    for (const QString& n : untouched)
        before[n] = OutputsOf(n);
    std::vector<std::unique_ptr<clsAttrComp>> asItWas;
    QSet<QString> inVariants; // the components of 00, 01 and 02
    for (const auto& comp : comps()) {
        asItWas.push_back(comp ? std::make_unique<clsAttrComp>(*comp) : nullptr);
        if (comp && !comp->StrVarNums().isEmpty())
            inVariants.insert(comp->aRefDes());
    }
    QStringList marksExpected = SectionMarks(inVariants);
    for (const QString& moved : GetParam().movedToVariableData) {
        const qsizetype at = marksExpected.indexOf(moved + QStringLiteral(" const ="));
        ASSERT_GE(at, 0) << moved.toStdString();
        marksExpected[at] = moved + QStringLiteral(" vari --");
    }
    ASSERT_GT(before["00"].pe.size(), 50);
    ASSERT_GT(before["01"].cards.size(), 100);
    ASSERT_FALSE(before["02"].mtbf.isEmpty());
    ASSERT_NE(before["02"].mtbf, QStringLiteral("?"));

    for (const auto& step : GetParam().steps) {
        step(*this);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(vars->variants().ActiveNumbers().mid(0, 3), untouched);
    EXPECT_EQ(SectionMarks(inVariants), marksExpected);
    // The design as it was, in the sections the edit gave.
    ASSERT_EQ(asItWas.size(), comps().size());
    for (size_t i = 0; i < asItWas.size(); ++i) {
        if (asItWas[i] && comps()[i] && inVariants.contains(asItWas[i]->aRefDes())) {
            asItWas[i]->ConstantData = comps()[i]->ConstantData;
            asItWas[i]->VariableData = comps()[i]->VariableData;
        }
    }
    if (GetParam().undone) {
        for (size_t i = 0; i < asItWas.size(); ++i) {
            if (!asItWas[i])
                continue;
            const clsAttrComp& was = *asItWas[i];
            const clsAttrComp& is = *comps()[i];
            SCOPED_TRACE(was.aRefDes().toStdString());
            EXPECT_EQ(is.aTitle(), was.aTitle());
            EXPECT_EQ(is.aSType(), was.aSType());
            EXPECT_EQ(is.aValueUntrimmed(), was.aValueUntrimmed());
            EXPECT_EQ(is.aAddit(), was.aAddit());
            EXPECT_EQ(is.aDocum(), was.aDocum());
            EXPECT_EQ(is.aNote(), was.aNote() == u"Не устанавливается" ? QString() : was.aNote());
        }
    }
    for (const QString& n : untouched) {
        SCOPED_TRACE(n.toStdString());
        const VariantOutputs after = OutputsOf(n);
        if (GetParam().movedToVariableData.isEmpty()) {
            EXPECT_EQ(after.pe, before[n].pe);
        }
        EXPECT_EQ(after.pe, ListOfElements(asItWas, n));
        EXPECT_EQ(after.sp, before[n].sp);
        EXPECT_EQ(after.cards, before[n].cards);
        EXPECT_EQ(after.mtbf, before[n].mtbf);
    }
}

using Edits = ExampleVariantEdits;
INSTANTIATE_TEST_SUITE_P(
    Edits, ExampleVariantEdits,
    ::testing::Values(
        EditCase{"ActivatingTheSpareVariant",
                 {[](Edits& t) { t.ChooseInSelectionMode("03"); }, [](Edits& t) { t.TickEntry("03", true); }},
                 {"C42", "C43", "XP2"},
                 false},
        EditCase{"ActivatingAndDeactivatingTheSpareVariant",
                 {[](Edits& t) { t.ChooseInSelectionMode("03"); }, [](Edits& t) { t.TickEntry("03", true); },
                  [](Edits& t) { t.AllComponents(false); }, [](Edits& t) { t.TickEntry("03", false); }},
                 {},
                 true},
        EditCase{"TakingAComponentOutOfAVariantAndBackIn",
                 {[](Edits& t) { t.ChooseInSelectionMode("00"); }, [](Edits& t) { t.TickComponent("C4", false); },
                  [](Edits& t) { t.TickComponent("C4", true); }},
                 {},
                 false},
        EditCase{"TakingAComponentOutAndBackIn_WrittenToTheDesignAndReadAgain",
                 {[](Edits& t) { t.ChooseInSelectionMode("00"); }, [](Edits& t) { t.TickComponent("C4", false); },
                  [](Edits& t) { t.TickComponent("C4", true); }, [](Edits& t) { t.WriteBackAndReadAgain(); }},
                 {},
                 false},
        EditCase{"AllIntoTheSpareVariant",
                 {[](Edits& t) { t.ChooseInSelectionMode("03"); }, [](Edits& t) { t.AllComponents(true); }},
                 {"C42", "C43", "XP2"},
                 false},
        EditCase{"AllIntoTheSpareVariantAndAllOutAgain",
                 {[](Edits& t) { t.ChooseInSelectionMode("03"); }, [](Edits& t) { t.AllComponents(true); },
                  [](Edits& t) { t.AllComponents(false); }},
                 {},
                 true}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

} // namespace
