// Every build prints the title block the user set, in the example program, offscreen, with
// real builds read back from their saved workbooks:
// - an edit of one row of the title-block panel, typed in place and ended with Enter,
//   changes no other cell of the list of elements, the specification or the purchased-items
//   list: the name "Модуль управления_питанием" and the organisation keep their two lines
//   (an edit of "Утв." once put the name on one line in every later document). The name row
//   shows where the name breaks, and an edit of it keeps the break the user leaves;
// - the toolbar's execute menu builds a kind as the Execute dialog builds it with the same
//   stored choices: the litera's box, each of the six dates, the designation for the kind.
#include "BuiltWorkbooks.h"
#include "ExampleWindow.h"
#include "support/EventLoopWait.h"

#include "documents/DocumentBuilders.h"
#include "documents/TitleBlockChoices.h"
#include "model/clsAttDoc.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "session/TitleBlockRows.h"
#include "settings/ProgramSettings.h"
#include "ui/DocumentGeneration.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

constexpr int kApprover = 9; // "Утв."
constexpr int kName = 13;    // "Наименование"
constexpr int kFirm = 16;    // "Организация"

// A saved workbook read back: its first sheet's name and every cell text of every sheet, by
// "sheet!A1".
struct Saved {
    QString sheet;
    QMap<QString, QString> cells;
};

// The cells whose texts differ, as "cell: first / second".
QStringList Differences(const Saved& first, const Saved& second)
{
    QStringList keys = first.cells.keys() + second.cells.keys();
    keys.removeDuplicates();
    keys.sort();
    QStringList found;
    for (const QString& key : keys)
        if (first.cells.value(key) != second.cells.value(key))
            found << key + QStringLiteral(": \"") + first.cells.value(key) + QStringLiteral("\" / \"")
                         + second.cells.value(key) + u'"';
    return found;
}

class TitleBlockInBuilds : public testing::Test, protected ExampleWindow {
protected:
    TitleBlockInBuilds() : ExampleWindow(QStringLiteral("zk-title-block-builds-")) {}
    void SetUp() override
    {
        OpenWindow();
        ASSERT_FALSE(HasFatalFailure());
        auto* docs = dynamic_cast<DocumentGeneration*>(main->documentCommands());
        ASSERT_NE(docs, nullptr);
        ASSERT_TRUE(out.isValid());
        docs->workspace().set_OutputFolder(out.path());
        ProgramSettings& s = program.ctx->settings;
        s.gsOutPeFor = s.gsOutSpFor = s.gsOutVpFor = QStringLiteral("0"); // formed for printing
    }

    clsAttDoc& Record() const { return main->session().model().goAttDoc; }

    // The one workbook `build` saves into the output folder, read back.
    Saved Built(const std::function<void()>& build)
    {
        const QDir folder(out.path());
        const QStringList added = WorkbooksAddedBy(folder, build);
        EXPECT_EQ(added.size(), 1) << program.prompter.texts().join(u'\n').toStdString();
        Saved saved;
        const WorkbookPtr book = added.size() == 1 ? XlsxReader::Load(folder.filePath(added.front())) : nullptr;
        if (!book)
            return saved;
        saved.sheet = book->Worksheets(1)->Name();
        for (const WorksheetPtr& ws : book->SheetList()) {
            const Area used = ws->UsedArea();
            for (int r = 1; r <= used.r2; ++r)
                for (int c = 1; c <= used.c2; ++c)
                    if (const QString t = ws->CellText(r, c); !t.isEmpty())
                        saved.cells.insert(ws->Name() + u'!' + ColumnLetters(c) + QString::number(r), t);
        }
        return saved;
    }
    Saved FromMenu(const char* key)
    {
        return Built([&] { main->ExecuteDropDown_Click(QString::fromLatin1(key)); });
    }

    // Types `text` over the value of title-block row `row` as the user does: a double click
    // on the value, the old text selected and typed over, Enter.
    void TypeIntoRow(int row, const QString& text)
    {
        QTreeWidget* list = stamp->lvStamp;
        QTreeWidgetItem* item = list->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QRect value = list->visualRect(list->indexFromItem(item, 1));
        // The first click of a double click, as the window system gives it, then the double
        // click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, value.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, value.center());
        QLineEdit* editor = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            return editor && list->isAncestorOf(editor);
        })) << "no editor on "
            << TitleBlockRows::Caption(row).toStdString();
        editor->selectAll();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits through the event loop.
        ASSERT_TRUE(WaitFor([&] { return item->text(1) == text; })) << item->text(1).toStdString();
    }

    QTemporaryDir out;
};

// The example's list of elements, specification and purchased-items list built from the
// execute menu; "Утв." typed over; each built again: only the approver's surname differs.
// Then the name row, which shows the name's break, typed over keeping its "_" and without it.
TEST_F(TitleBlockInBuilds, AnEditOfOneRowChangesNoOtherCell)
{
    const QString name = QStringLiteral("Модуль управления_питанием");
    const QString firm = QStringLiteral("АО «НПП Радиоприбор»_г. Москва");
    ASSERT_EQ(Record().aNaim(), name);
    ASSERT_EQ(Record().aFirm(), firm);
    EXPECT_EQ(stamp->lvStamp->topLevelItem(kName)->text(1), name);
    EXPECT_EQ(stamp->lvStamp->topLevelItem(kFirm)->text(1), firm);
    const QString approver = Record().aAppr();
    ASSERT_FALSE(approver.isEmpty());

    const char* keys[] = {"pe", "sp", "vp"};
    std::map<std::string, Saved> before;
    for (const char* key : keys) {
        before[key] = FromMenu(key);
        // The name and the organisation on their two lines.
        const QStringList texts = before[key].cells.values();
        EXPECT_TRUE(texts.contains(QStringLiteral("Модуль управления\nпитанием"))) << key;
        EXPECT_TRUE(texts.contains(QStringLiteral("АО «НПП Радиоприбор»\nг. Москва"))) << key;
    }
    ASSERT_NO_FATAL_FAILURE(TypeIntoRow(kApprover, QStringLiteral("Кузнецов")));
    EXPECT_EQ(Record().aAppr(), QStringLiteral("Кузнецов"));
    EXPECT_EQ(Record().aNaim(), name);
    EXPECT_EQ(Record().aFirm(), firm);
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const Saved after = FromMenu(key);
        const QStringList differ = Differences(before[key], after);
        EXPECT_FALSE(differ.isEmpty());
        for (const QString& d : differ)
            EXPECT_TRUE(d.endsWith(QStringLiteral(": \"%1\" / \"Кузнецов\"").arg(approver))) << d.toStdString();
    }

    // The name typed over: the break the user leaves stays, the one removed goes.
    struct Case {
        QString typed;
        QString printed;
    };
    const Case cases[] = {{QStringLiteral("Модуль управления_питанием и защитой"),
                           QStringLiteral("Модуль управления\nпитанием и защитой")},
                          {QStringLiteral("Модуль управления питанием"), QStringLiteral("Модуль управления питанием")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_NO_FATAL_FAILURE(TypeIntoRow(kName, c.typed));
        EXPECT_EQ(Record().aFirm(), firm);
        const Saved after = FromMenu("pe");
        EXPECT_TRUE(after.cells.values().contains(c.printed));
        EXPECT_TRUE(after.cells.values().contains(QStringLiteral("АО «НПП Радиоприбор»\nг. Москва")));
    }
}

// The execute menu and the Execute dialog build a kind with the same stored choices (for
// print, the variants' codes shown): the same cells. The execute menu's build comes first,
// as a user's first build of the day may, from the record as the design gave it. A road of
// its own that only calls the window's build, as a new command would, builds them too: the
// title block comes with the build. After each build the record holds its own designation.
TEST_F(TitleBlockInBuilds, TheExecuteMenuBuildsAsTheDialogDoes)
{
    const clsAttDoc original = Record();
    ASSERT_FALSE(original.aLite().isEmpty());
    const QString today = TodayText(program.ctx->clock);
    struct Case {
        std::string what;
        const char* key;
        const QString& kind;
        int doc; // the dialog's kind
        std::function<void(ProgramSettings&)> choose;
        std::function<void(const Saved&)> shows; // what the choice prints
    };
    std::vector<Case> cases{
        {"litera in the middle box", "pe", kKindPE, 0,
         [](ProgramSettings& s) { s.gsPositionOfLite = QStringLiteral("1"); },
         [&](const Saved& s) { EXPECT_EQ(s.cells.value(s.sheet + QStringLiteral("!T33")), original.aLite()); }},
        {"litera in the right box", "pe", kKindPE, 0,
         [](ProgramSettings& s) { s.gsPositionOfLite = QStringLiteral("2"); },
         [&](const Saved& s) { EXPECT_EQ(s.cells.value(s.sheet + QStringLiteral("!U33")), original.aLite()); }},
        {"specification", "sp", kKindSP, 1, [](ProgramSettings&) {},
         [](const Saved& s) { EXPECT_EQ(s.sheet, QStringLiteral("АБВГ.468332.015")); }},
        {"purchased items", "vp", kKindVP, 2, [](ProgramSettings&) {},
         [](const Saved& s) { EXPECT_EQ(s.sheet, QStringLiteral("АБВГ.468332.015 ВП")); }},
    };
    for (int i = 0; i < kRenewedDates; ++i)
        cases.push_back({"date " + std::to_string(i), "pe", kKindPE, 0,
                         [i](ProgramSettings& s) { s.*RenewedDates()[size_t(i)].renew = true; },
                         [&](const Saved& s) { EXPECT_TRUE(s.cells.values().contains(today)); }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramSettings& s = program.ctx->settings;
        s.gsPositionOfLite = QStringLiteral("0");
        for (const RenewedDate& date : RenewedDates())
            s.*date.renew = false;
        s.gsViewChifers = QStringLiteral("1");
        c.choose(s);
        Record() = original;
        const Saved menu = FromMenu(c.key);
        c.shows(menu);
        EXPECT_EQ(Record().aOboz(), original.aOboz());

        Record() = original;
        main->mnuFileExec_Click();
        auto* dlg = main->findChild<frmExec*>();
        ASSERT_TRUE(dlg && dlg->isVisible());
        ASSERT_TRUE(dlg->optDocOut[size_t(c.doc)]->isChecked());
        ASSERT_TRUE(dlg->optOutFor[0]->isChecked());
        const Saved dialog = Built([&] { dlg->cmdExecute->click(); });
        EXPECT_EQ(dialog.sheet, menu.sheet);
        const QStringList differ = Differences(menu, dialog);
        EXPECT_TRUE(differ.isEmpty()) << differ.join(u'\n').toStdString();
        EXPECT_EQ(Record().aOboz(), original.aOboz());

        Record() = original;
        const Saved entry = Built([&] {
            main->documentCommands()->CreateDocument(main->ProductVarNums(), c.kind, 1, s, main->stateLabel());
        });
        const QStringList entryDiffers = Differences(entry, dialog);
        EXPECT_TRUE(entryDiffers.isEmpty()) << entryDiffers.join(u'\n').toStdString();
        EXPECT_EQ(Record().aOboz(), original.aOboz());
        // Loaded anew from the settings at its next showing.
        main->mnuFileExec_Click();
        dlg->cmdCancel->click();
    }
}

} // namespace
