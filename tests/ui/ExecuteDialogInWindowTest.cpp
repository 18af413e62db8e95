// The Execute dialog of the example program, offscreen, with real builds: shown again after
// "В&ыполнить" it keeps what the user chose and follows the window's active variants, one
// click gives one document, whatever reaches the program while that build runs, and the
// documents get what the window shows (a variant's code, an edited component's card form).
#include "BuiltWorkbooks.h"
#include "DesignFileData.h"
#include "ExampleWindow.h"
#include "support/LibreOfficePrint.h"
#include "support/PrintedFrames.h"

#include "documents/ExecDialogLogic.h"
#include "documents/TitleBlockChoices.h"
#include "model/clsAttDoc.h"
#include "model/clsRefDes.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "session/AttributeEdits.h"
#include "session/ProductVariants.h"
#include "settings/ProgramSettings.h"
#include "ui/DocumentGeneration.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStatusBar>
#include <QTableWidget>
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

    // Ticks the dialog's variants whose numbers are given and unticks the others.
    static void TickOnly(frmExec& dlg, const QStringList& numbers)
    {
        for (int i = 0; i < dlg.lbVars->count(); ++i) {
            QListWidgetItem* item = dlg.lbVars->item(i);
            item->setCheckState(numbers.contains(item->text().section(u' ', 0, 0)) ? Qt::Checked : Qt::Unchecked);
        }
    }

    QTemporaryDir out;
    DocumentGeneration* docs = nullptr;
};

// The designators of a saved editable group document in column `col`: those above the heading
// "Переменные данные для исполнений" (the constant part) and those below it.
std::pair<QStringList, QStringList> ConstantAndVariable(const QString& path, int col)
{
    const WorkbookPtr book = path.isEmpty() ? nullptr : XlsxReader::Load(path);
    if (!book)
        return {};
    Worksheet& ws = *book->Worksheets(1);
    ScriptedPrompter prompter;
    QStringList parts[2];
    int part = 0;
    for (int r = 1; r <= ws.UsedArea().r2; ++r) {
        for (int c = 1; c <= 10; ++c)
            if (ws.CellText(r, c).trimmed() == u"Переменные данные для исполнений")
                part = 1;
        const QString refDes = ws.CellText(r, col).trimmed();
        if (!refDes.isEmpty())
            parts[part] << clsRefDes::P3ToComma(refDes, prompter).split(u',', Qt::SkipEmptyParts);
    }
    for (QStringList& p : parts)
        for (QString& d : p)
            d = d.trimmed();
    return {parts[0], parts[1]};
}

// The designators a saved card set gives a card to: those its card pages (44 rows each, the
// third on) name in their fourth row.
QSet<QString> Carded(const QString& path)
{
    const WorkbookPtr book = path.isEmpty() ? nullptr : XlsxReader::Load(path);
    QSet<QString> carded;
    if (!book)
        return carded;
    Worksheet& ws = *book->Worksheets(1);
    ScriptedPrompter prompter;
    const Area used = ws.UsedArea();
    for (int row = 2 * 44 + 4; row <= used.r2; row += 44)
        for (int c = 1; c <= used.c2; ++c)
            if (const QString text = ws.CellText(row, c).trimmed(); !text.isEmpty())
                for (const QString& d : clsRefDes::P3ToComma(text, prompter).split(u',', Qt::SkipEmptyParts))
                    carded << d.trimmed();
    return carded;
}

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

// A group document holds as constant data what the variants ticked in the dialog share,
// whatever else the window has active: with 03 active beside them and 02 unticked, R10 and R11
// ("10 кОм" in 00 and 01, "15 кОм" in 02) stand in the constant part of the list of elements
// and of the specification of 00 and 01, and in each variant's section of 00, 01 and 02. The
// window's own marks stay as they were. The list of 00 and 01 printed by LibreOffice:
// test-artifacts/execute-dialog-group/.
TEST_F(ExecuteDialogInWindow, AGroupDocumentSharesWhatItsTickedVariantsShare)
{
    vars->SetEditing(true);
    vars->SetSelection(true);
    vars->EntryClick(EntryOf(QStringLiteral("03")));
    TickEntry(QStringLiteral("03"), true);
    ASSERT_EQ(vars->variants().ActiveNumbers(), (QStringList{"00", "01", "02", "03"}));
    const auto marks = [&] {
        QString m;
        for (const auto& c : main->session().model().garrComps)
            m += !c ? ' ' : c->ConstantData ? (c->VariableData ? 'B' : 'C') : c->VariableData ? 'V' : '-';
        return m;
    };
    const QString shown = marks();

    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    struct Kind {
        size_t option;
        int refDesColumn; // in the editable sheet
    };
    const QStringList pair{"R10", "R11"};
    for (const Kind kind : {Kind{0, 1}, Kind{1, 7}}) {
        for (const QStringList& ticked : {QStringList{"00", "01"}, QStringList{"00", "01", "02"}}) {
            SCOPED_TRACE(dlg->optDocOut[kind.option]->text().toStdString() + " of " + ticked.join(u' ').toStdString());
            dlg->optDocOut[kind.option]->click();
            dlg->optOutFor[2]->click();
            TickOnly(*dlg, ticked);
            dlg->cmdExecute->click();
            const auto [constant, variable] = ConstantAndVariable(docs->workspace().LastSavedPath(), kind.refDesColumn);
            ASSERT_FALSE(constant.isEmpty());
            ASSERT_FALSE(variable.isEmpty());
            for (const QString& d : pair) {
                EXPECT_EQ(constant.count(d), ticked.size() == 2 ? 1 : 0) << d.toStdString();
                EXPECT_EQ(variable.count(d), ticked.size() == 2 ? 0 : ticked.size()) << d.toStdString();
            }
            dlg = ShowDialog();
        }
    }
    EXPECT_EQ(marks(), shown);

    // Printed: the list of 00 and 01 on the GOST frame, R10 and R11 above the variable data.
    dlg->optDocOut[0]->click();
    dlg->optOutFor[0]->click();
    TickOnly(*dlg, {"00", "01"});
    dlg->cmdExecute->click();
    const QString artifacts = QStringLiteral(ZK_BINARY_DIR "/test-artifacts/execute-dialog-group");
    QDir(artifacts).removeRecursively();
    QDir().mkpath(artifacts);
    const QString xlsx = artifacts + QStringLiteral("/group ПЭ3 00 01.xlsx");
    ASSERT_TRUE(QFile::copy(docs->workspace().LastSavedPath(), xlsx));
    const auto pages = PrintAndMeasureFile(xlsx, artifacts);
    if (!pages)
        GTEST_SKIP() << "LibreOffice or poppler missing";
    ASSERT_GE(pages->size(), 3u);
    for (size_t i = 0; i < pages->size(); ++i) {
        SCOPED_TRACE(i + 1);
        ExpectFrame((*pages)[i], PrintedFrame{20, 5, 5, 5, 185, 287});
    }
    const QString text = RunProgram(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-layout"), artifacts + QStringLiteral("/group ПЭ3 00 01.pdf"), QStringLiteral("-")});
    const qsizetype variableData = text.indexOf(QStringLiteral("Переменные данные для исполнений"));
    ASSERT_GT(variableData, 0);
    for (const QString& d : pair) {
        const QRegularExpression at(QStringLiteral("\\b%1\\b").arg(d));
        const qsizetype where = text.indexOf(at);
        EXPECT_GT(where, 0) << d.toStdString();
        EXPECT_LT(where, variableData) << d.toStdString();
        EXPECT_EQ(text.indexOf(at, variableData), -1) << d.toStdString();
    }
}

// A command refused because another runs changes nothing and says why in the status bar:
// "В&ыполнить" of the open dialog, "Вы&полнить..." (Ctrl+E), the execute menu and
// "&Выгрузить" (Ctrl+U), during a build from the execute menu and during a write-back. The
// dialog stays as the user left it, the document record keeps its dates and the choice of
// document is not stored; the words go once what ran has ended.
TEST_F(ExecuteDialogInWindow, ARefusedCommandChangesNothingAndSaysWhy)
{
    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[1]->click();
    for (QCheckBox* date : dlg->chkDate)
        if (!date->isChecked())
            date->click(); // a build through the dialog would write today into every date
    clsAttDoc& doc = main->session().model().goAttDoc;
    const auto record = [&] {
        return QStringList{doc.aDesd(), doc.aChed(), doc.aAddd(), doc.aNcod(), doc.aAppd(), doc.aIzmd(), doc.aOboz()};
    };
    // Dates no build of today writes: a build that is not refused shows in them. (A build
    // that runs writes today into the dates its stored choices tick, the execute menu's too.)
    const auto markedRecord = [&] {
        for (const RenewedDate& date : RenewedDates())
            (doc.*date.set)(QStringLiteral("01.02.03"));
        return record();
    };
    QStringList recordBefore = markedRecord();
    const QStringList controls = Controls(*dlg);
    ProgramSettings& settings = program.ctx->settings;
    const auto storedKind = [&] { return program.ctx->store.Get(kSettingsSection, QStringLiteral("LastDocOut")); };
    ASSERT_EQ(storedKind(), QStringLiteral("1"));

    struct Refusal {
        const char* what;
        std::function<void()> give;
    };
    const std::vector<Refusal> refusals{
        {"В&ыполнить", [&] { dlg->cmdExecute->click(); }},
        {"Вы&полнить...", [&] { main->mnuFileExec_Click(); }},
        {"execute menu", [&] { main->ExecuteDropDown_Click(QStringLiteral("sp")); }},
        {"&Выгрузить", [&] { main->mnuFileUnload_Click(); }},
    };
    // Each refusal while `words` run: the state as it was and the words in the status bar.
    const auto refuseAll = [&](const QString& words, const QString& kindInMemory) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.what);
            main->statusBar()->clearMessage();
            r.give();
            EXPECT_EQ(main->statusBar()->currentMessage(), words);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(Controls(*dlg), controls);
            EXPECT_EQ(record(), recordBefore);
            EXPECT_EQ(settings.gsLastDocOut, kindInMemory);
            EXPECT_EQ(storedKind(), QStringLiteral("1"));
        }
    };

    // A build from the execute menu, refused at its hand-over (the file saved, the window busy).
    int handedOver = 0;
    docs->workspace().set_HandOver([&](const QString&) {
        ++handedOver;
        recordBefore = markedRecord();
        refuseAll(QStringLiteral("Идёт формирование документа"), QStringLiteral("0"));
        return true;
    });
    ASSERT_NE(ExecuteMenuItem("pe"), nullptr);
    ExecuteMenuItem("pe")->trigger();
    EXPECT_EQ(handedOver, 1);
    EXPECT_EQ(Documents().size(), 1) << Documents().join(u' ').toStdString();
    EXPECT_EQ(main->statusBar()->currentMessage(), QString());
    EXPECT_EQ(record(), recordBefore);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(Controls(*dlg), controls);

    // A write-back, refused while it tells what it wrote.
    program.ctx->store.Save(kSettingsSection, QStringLiteral("LastDocOut"), QStringLiteral("1"));
    settings.gsLastDocOut = QStringLiteral("1");
    int told = 0;
    program.prompter.set_WhileShown([&](const QString&) {
        ++told;
        refuseAll(QStringLiteral("Идёт выгрузка"), QStringLiteral("1"));
    });
    main->mnuFileUnload->trigger();
    program.prompter.set_WhileShown({});
    EXPECT_GE(told, 1);
    EXPECT_EQ(program.prompter.texts().count(QStringLiteral("Атрибуты не изменялись.")), 1)
        << program.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(main->statusBar()->currentMessage(), QString());
    EXPECT_EQ(Documents().size(), 1);
    EXPECT_EQ(handedOver, 1);
}

// 02's code holds a tab, as another program wrote it into the design (the program's own
// "Шифр (код)" refuses one): read again by "Обновить", it reaches the editable list of
// elements of 00 and 02 with the codes as the design holds them, under 02's own litera:
// number, code and litera travel apart from the variant list to the document.
TEST_F(ExecuteDialogInWindow, AVariantCodeWithATabReachesTheDocumentAsTheDesignHoldsIt)
{
    const QString code = QStringLiteral("a\tb");
    const QString file = program.dir.filePath(QStringLiteral("power-module.sch.json"));
    SimDesign design;
    ASSERT_EQ(LoadSimDesign(file, design), DbxStatus::Ok);
    for (SimAttribute& a : design.designAttributes)
        if (a.name == u"PRODS0")
            a.value.replace(QStringLiteral("<02>АБВГ.468332.015-02,"), QStringLiteral("<02>") + code + u',');
    ASSERT_NO_FATAL_FAILURE(WriteFile(file, SimDesignToJson(design)));
    main->mnuViewRefresh_Click();
    const VariantEntry& entry = vars->variants().entries()[size_t(EntryOf(QStringLiteral("02")))];
    ASSERT_EQ(entry.code, code) << program.prompter.texts().join(u'\n').toStdString();
    const QString litera = entry.litera;
    ASSERT_FALSE(litera.isEmpty());

    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[0]->click();
    dlg->optOutFor[2]->click();
    TickOnly(*dlg, {"00", "02"});
    if (!dlg->chkViewCiphers->isChecked())
        dlg->chkViewCiphers->click();
    dlg->cmdExecute->click();
    const QSet<QString> texts = WorkbookCellTexts(docs->workspace().LastSavedPath());
    ASSERT_FALSE(texts.isEmpty()) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(code));
    EXPECT_TRUE(texts.contains(QStringLiteral("Лит. \"%1\"").arg(litera)));
    EXPECT_FALSE(texts.contains(QStringLiteral("Лит. \"b\"")));
    EXPECT_FALSE(texts.contains(QStringLiteral("a")));
}

// R1's value edited to a name the reference database gives no card form ("4,7 кОм ±5%", as
// its failure rate, which turns to "?"): its card column, its tip and the card panel show no
// form, also after a click away and back, as a fresh fill of the list shows it; and the card
// set of 00 gives a card to exactly the components whose rows show one (R1 none).
TEST_F(ExecuteDialogInWindow, AnEditedNameShowsTheCardFormTheCardSetPrints)
{
    const QString edited = QStringLiteral("4,7 кОм ±5%");
    ASSERT_NE(Row(QStringLiteral("R1")), nullptr);
    ASSERT_FALSE(Row(QStringLiteral("R1"))->text(6).isEmpty());
    ClickRow(QStringLiteral("R1"));
    ASSERT_EQ(attr->lblRefDes->text(), QStringLiteral("R1"));
    ASSERT_GT(cards->combo()->currentIndex(), 0);

    QLineEdit* value = attr->box(AttrBox::Value);
    value->setFocus();
    value->setText(edited);
    QTest::keyClick(value, Qt::Key_Return);
    ASSERT_TRUE(Comp(frmMain::RowTag(Row(QStringLiteral("R1")))).aValue().startsWith(QStringLiteral("4,7 кОм")));
    const auto noCard = [&] {
        EXPECT_EQ(Row(QStringLiteral("R1"))->text(6), QString());
        EXPECT_EQ(Row(QStringLiteral("R1"))->toolTip(0), QString());
        EXPECT_EQ(cards->combo()->currentIndex(), 0);
        EXPECT_EQ(attr->txtFr->text(), QStringLiteral("?"));
    };
    noCard();
    ClickRow(QStringLiteral("R2"));
    ClickRow(QStringLiteral("R1"));
    noCard();

    const auto shownCards = [&] {
        QStringList shown;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            shown << main->lvComp->topLevelItem(i)->text(0) + u'|' + main->lvComp->topLevelItem(i)->text(6);
        shown.sort();
        return shown;
    };
    const QStringList shown = shownCards();
    main->ListViewCompRefresh();
    EXPECT_EQ(shownCards(), shown);

    // The card-form template the build makes, in the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZK_BINARY_DIR "/tools/blanks.xlsx"),
                            program.ctx->gsAppPath + QStringLiteral("blanks.xlsx")));
    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[ExecDialogLogic::kCardSet]->click();
    TickOnly(*dlg, {"00"});
    dlg->cmdExecute->click();
    ASSERT_EQ(Documents().size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    const QSet<QString> carded = Carded(QDir(out.path()).filePath(Documents()[0]));
    EXPECT_FALSE(carded.contains(QStringLiteral("R1")));
    int compared = 0;
    for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = main->lvComp->topLevelItem(i);
        const clsAttrComp& c = Comp(frmMain::RowTag(row));
        // A name that differs between the variants shows "<>" and is the card set's in 00 only.
        if (!c.Include() || !c.InVariant(QStringLiteral("00")) || row->text(1).contains(kVarDiffMarker))
            continue;
        ++compared;
        EXPECT_EQ(carded.contains(row->text(0)), !row->text(6).isEmpty()) << row->text(0).toStdString();
    }
    EXPECT_GT(compared, 100);
}

// A row renamed by another road than an attribute's box shows the card form of its new name,
// and the card set of the variant gives the component a card exactly when its row shows one:
// - Type: R1's record type "Р1-99" typed into "Тип для записи" with Enter renames R1 and every
//   resistor of its editor type; the card form "10" of "Р1-12" is not "Р1-99"'s, and the card
//   panel and the failure rate of the shown R1 follow the new name at once.
// - Tick: R10, given R1's value in 00 and ticked into the spare variant 03 in "Выбор", takes
//   the value of 00 there: its row shows R1's name, whose card form is "10".
enum class RenameRoad { Type, Tick };
std::string RoadName(RenameRoad r) { return r == RenameRoad::Type ? "Type" : "Tick"; }
void PrintTo(RenameRoad r, std::ostream* os) { *os << RoadName(r); }

class RenamedRow : public ExecuteDialogInWindow, public testing::WithParamInterface<RenameRoad> {
protected:
    // The attribute box of the clicked row typed into and Enter pressed.
    void TypeInto(AttrBox b, const QString& refDes, const QString& typed)
    {
        ClickRow(refDes);
        QLineEdit* box = attr->box(b);
        box->setFocus();
        box->selectAll();
        box->insert(typed);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // What the panels show of the shown component's name: the card form, the failure rate and
    // the card's values.
    QStringList ShownName() const
    {
        QStringList shown{cards->combo()->currentText(), attr->txtFr->text()};
        const QTableWidget* grid = cards->grid();
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                shown << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        return shown;
    }
};

TEST_P(RenamedRow, ShowsTheCardFormTheCardSetPrints)
{
    const bool type = GetParam() == RenameRoad::Type;
    const QString refDes = type ? QStringLiteral("R1") : QStringLiteral("R10");
    const QString variant = type ? QStringLiteral("00") : QStringLiteral("03");
    const QString before = type ? QStringLiteral("10") : QString();
    const QString after = type ? QString() : QStringLiteral("10");
    if (type) {
        ASSERT_EQ(Row(refDes)->text(6), before);
        ClickRow(refDes);
        const QStringList loaded = ShownName();
        ASSERT_TRUE(loaded[0].startsWith(before)) << loaded.join(u'|').toStdString();
        TypeInto(AttrBox::Type1, refDes, QStringLiteral("Р1-99"));
        ASSERT_EQ(Comp(frmMain::RowTag(Row(refDes))).aType1(), QStringLiteral("Р1-99"));
        // The shown R1's panels follow its new name at once, as a fresh click on its row shows
        // them; the Type box keeps what was typed, gray as not the editor's type.
        const QStringList edited = ShownName();
        EXPECT_NE(edited, loaded);
        EXPECT_EQ(attr->box(AttrBox::Type1)->text(), QStringLiteral("Р1-99"));
        EXPECT_EQ(attr->box(AttrBox::Type1)->styleSheet(), QStringLiteral("QLineEdit { color: gray; }"));
        ClickRow(QStringLiteral("R2"));
        ClickRow(refDes);
        EXPECT_EQ(edited, ShownName()) << edited.join(u'|').toStdString();
    } else {
        ClickRow(QStringLiteral("R1"));
        const QString value = attr->box(AttrBox::Value)->text();
        vars->SetEditing(true);
        ClickEntry(QStringLiteral("00"));
        TypeInto(AttrBox::Value, refDes, value);
        ASSERT_EQ(Row(refDes)->text(1), Row(QStringLiteral("R1"))->text(1));
        vars->SetSelection(true);
        vars->EntryClick(EntryOf(variant));
        ASSERT_EQ(Row(refDes)->text(6), before);
        ClickCheckBox(refDes);
        ASSERT_TRUE(Comp(frmMain::RowTag(Row(refDes))).InVariant(variant))
            << program.prompter.texts().join(u'\n').toStdString();
    }
    EXPECT_EQ(Row(refDes)->text(6), after) << Row(refDes)->text(1).toStdString();
    EXPECT_EQ(Row(refDes)->toolTip(0), after);

    // The card-form template the build makes, in the program folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZK_BINARY_DIR "/tools/blanks.xlsx"),
                            program.ctx->gsAppPath + QStringLiteral("blanks.xlsx")));
    frmExec* dlg = ShowDialog();
    ASSERT_NE(dlg, nullptr);
    dlg->optDocOut[ExecDialogLogic::kCardSet]->click();
    TickOnly(*dlg, {variant});
    dlg->cmdExecute->click();
    ASSERT_EQ(Documents().size(), 1) << program.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(Carded(QDir(out.path()).filePath(Documents()[0])).contains(refDes), !after.isEmpty());
}
INSTANTIATE_TEST_SUITE_P(Roads, RenamedRow, testing::Values(RenameRoad::Type, RenameRoad::Tick),
                         [](const testing::TestParamInfo<RenameRoad>& info) { return RoadName(info.param); });

} // namespace
