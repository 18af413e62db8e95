// The whole road of an edit, offscreen, on the example design in the simulated editor: a
// title-block field, an attribute of one variant and one of all variants, a value picked
// from a drop-down and a line break; the write-back puts each into the design file and a
// refresh shows them.
#include "support/FileBytes.h"
#include "PanelTestSupport.h"
#include "ExampleProgram.h"

#include "model/ModelContext.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "support/UnprivilegedFileAccess.h"
#include "ui/AttributePanel.h"
#include "session/ProgramContext.h"
#include "ui/RecordRowsPanel.h"
#include "session/VariantMembership.h"
#include "ui/ProgramPanels.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zk;
using namespace zk::test;

namespace {

// The attributes of `refDes` (or of the design with an empty one) in the saved design file.
QHash<QString, QString> SavedAttributes(const QString& file, const QString& refDes)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject design = QJsonDocument::fromJson(f.readAll()).object();
    QJsonArray attrs = design.value("designAttributes").toArray();
    if (!refDes.isEmpty())
        for (const QJsonValue& c : design.value("components").toArray())
            if (c.toObject().value("refDes").toString() == refDes)
                attrs = c.toObject().value("attributes").toArray();
    QHash<QString, QString> out;
    for (const QJsonValue& a : attrs)
        out.insert(a.toObject().value("name").toString(), a.toObject().value("value").toString());
    return out;
}

TEST(PanelsRoad, EditsReachTheDesignAndComeBackOnReload)
{
    ExampleProgram program(QStringLiteral("zk-road-test-"));
    ScriptedPrompter& prompter = program.prompter;
    VariantState state;
    ProgramPanelsWithVariants* panels = nullptr;
    program.windows->set_MainWindowServices({[&] {
        auto p = std::make_unique<ProgramPanelsWithVariants>(*program.ctx, state);
        panels = p.get();
        return std::unique_ptr<MainWindowPanels>(std::move(p));
    }});
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(panels, nullptr);
    AttributePanel* attr = panels->attributePanel();
    auto select = [&](const QString& refDes) {
        QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + refDes);
        ASSERT_NE(row, nullptr) << refDes.toStdString();
        main->lvComp->setCurrentItem(row);
        main->lvComp->clearSelection();
        row->setSelected(true);
        ASSERT_EQ(attr->lblRefDes->text(), refDes);
    };
    auto comp = [&](const QString& refDes) -> const clsAttrComp& {
        return *main->session().model().garrComps.at(
            static_cast<size_t>(frmMain::RowTag(main->RowByKey(QStringLiteral("k") + refDes))));
    };

    // Title block: the designer.
    panels->titleBlockPanel()->lvStamp_AfterLabelEdit(4, QStringLiteral("Кузнецов"));
    // The note of variant 01 only, with group-document editing on and the list of 01.
    const QString note = QStringLiteral("Подбирают при регулировании");
    state = {QStringLiteral("01"), true, 2, 0};
    select(QStringLiteral("R1"));
    attr->box(AttrBox::Note)->setText(note);
    QTest::keyClick(attr->box(AttrBox::Note), Qt::Key_Return);
    // The document of R2 in all its variants.
    state = {};
    select(QStringLiteral("R2"));
    attr->box(AttrBox::Docum)->setText(QStringLiteral("ОЖО.467.173 ТУ"));
    QTest::keyClick(attr->box(AttrBox::Docum), Qt::Key_Return);
    // A tolerance picked from the drop-down for R3.
    select(QStringLiteral("R3"));
    const ValueMenu tolerances = attr->PopupMenuFill(AttrBox::Value, true);
    ASSERT_TRUE(tolerances.values.contains(QStringLiteral("±1%")));
    attr->PopupMenuClick(AttrBox::Value, true, QStringLiteral("±1%"));
    // A line break in R3's name on the list of elements.
    RecordRowsPanel* rec = panels->recordRowsPanel();
    rec->tsRec_Click(1, QString());
    QPlainTextEdit* single = rec->box(RecBox::Single);
    const QString name = single->toPlainText();
    const int blank = static_cast<int>(name.indexOf(u' '));
    ASSERT_GT(blank, 0);
    QTextCursor caret = single->textCursor();
    caret.setPosition(blank);
    single->setTextCursor(caret);
    rec->RecMaskKeyDown(RecBox::Single, Qt::Key_Return);
    const QString brokenName = single->toPlainText();
    EXPECT_EQ(brokenName.count(u'\n'), 1);

    ASSERT_TRUE(main->AttrIsChanged());
    prompter.Answer(MsgAnswer::Ok);  // the summary
    prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    main->mnuFileUnload_Click();
    EXPECT_FALSE(main->AttrIsChanged());

    const QString file = program.dir.filePath("power-module.sch.json");
    EXPECT_EQ(SavedAttributes(file, {}).value("DESI"), QStringLiteral("Кузнецов"));
    EXPECT_EQ(SavedAttributes(file, QStringLiteral("R1")).value("Note"),
              QStringLiteral("<00></00><01>Подбирают при регулировании</01><02></02>"));
    // A chosen tolerance is written without its sign; the documents print it with one.
    EXPECT_EQ(SavedAttributes(file, QStringLiteral("R3")).value("Value"), QStringLiteral("7,5 кОм 1%"));
    EXPECT_EQ(SavedAttributes(file, QStringLiteral("R2")).value("Docum"), QStringLiteral("ОЖО.467.173 ТУ"));

    // A refresh reads the design again: every edit is there, and the learned break too.
    main->mnuViewRefresh_Click();
    EXPECT_EQ(main->session().model().goAttDoc.aDesi(), QStringLiteral("Кузнецов"));
    EXPECT_EQ(panels->titleBlockPanel()->lvStamp->topLevelItem(4)->text(1), QStringLiteral("Кузнецов"));
    EXPECT_EQ(comp(QStringLiteral("R1")).NoteVarNum(QStringLiteral("01")), note);
    EXPECT_EQ(comp(QStringLiteral("R1")).NoteVarNum(QStringLiteral("02")), QString());
    // R2 belongs to the constant data (no variant is active): written for all variants.
    EXPECT_TRUE(comp(QStringLiteral("R2")).ConstantData);
    EXPECT_EQ(comp(QStringLiteral("R2")).DocumForTextBox({}), QStringLiteral("ОЖО.467.173 ТУ"));
    EXPECT_EQ(comp(QStringLiteral("R3")).aValue(), QStringLiteral("7,5 кОм 1%"));
    select(QStringLiteral("R3"));
    EXPECT_EQ(single->toPlainText(), brokenName);
}

// The four membership commands of the list's pop-up menu on the example design, whose
// components all belong to the variants 00, 01 and 02.
TEST(PanelsRoad, MembershipCommandsPutComponentsIntoTheCurrentVariantAndTakeThemOut)
{
    ExampleProgram program(QStringLiteral("zk-membership-test-"));
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    VariantsPanel* vars = static_cast<ProgramPanels&>(main->panels()).variantsPanel();
    ASSERT_NE(vars, nullptr);
    const auto command = [&](const char* caption) {
        for (QAction* a : main->mnuComps->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        ADD_FAILURE() << caption;
        return main->mnuComps->addAction(QString());
    };
    const char* const captions[] = {"В&ыделенные в исполнение", "Вы&деленные из исполнения", "В&се в исполнение",
                                    "Вс&е из исполнения"};
    const auto shownInMenu = [&] {
        emit main->lvComp->customContextMenuRequested(QPoint(5, 5));
        bool all = true;
        for (const char* c : captions)
            all = all && command(c)->isVisible();
        main->mnuComps->hide();
        return all;
    };
    EXPECT_FALSE(shownInMenu()); // only in selection mode

    vars->SetEditing(true);
    vars->SetSelection(true);
    const auto& entries = vars->variants().entries();
    int e02 = -1;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].number == QStringLiteral("02"))
            e02 = static_cast<int>(i);
    ASSERT_GE(e02, 0);
    vars->EntryClick(e02);
    ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("02"));
    EXPECT_TRUE(shownInMenu());

    const auto& comps = main->session().model().garrComps;
    const auto inVariant = [&](const QString& refDes) {
        QTreeWidgetItem* row = main->RowByKey(QStringLiteral("k") + refDes);
        EXPECT_NE(row, nullptr) << refDes.toStdString();
        const bool in = row && comps.at(static_cast<size_t>(frmMain::RowTag(row)))->ComponentChecked("02");
        EXPECT_EQ(row && row->checkState(0) == Qt::Checked, in) << refDes.toStdString();
        return in;
    };
    const auto listed = [&] {
        QStringList out;
        for (int i = 0; i < main->lvComp->topLevelItemCount(); ++i)
            out << main->lvComp->topLevelItem(i)->text(0);
        return out;
    };
    const auto select = [&](const QStringList& refDes) {
        main->lvComp->setCurrentItem(main->RowByKey(QStringLiteral("k") + refDes.front()));
        main->lvComp->clearSelection();
        for (const QString& r : refDes)
            main->RowByKey(QStringLiteral("k") + r)->setSelected(true);
    };
    const auto entryBold = [&] { return vars->list()->topLevelItem(e02)->font(0).bold(); };
    ASSERT_TRUE(inVariant("R1") && inVariant("R2") && inVariant("R3"));

    // The selected ones out: the rest stays, and so does the variant's bold.
    select({"R1", "R2"});
    command(captions[1])->trigger();
    EXPECT_FALSE(inVariant("R1"));
    EXPECT_FALSE(inVariant("R2"));
    EXPECT_TRUE(inVariant("R3"));
    EXPECT_TRUE(entryBold());
    // One of them back in.
    select({"R1"});
    command(captions[0])->trigger();
    EXPECT_TRUE(inVariant("R1"));
    EXPECT_FALSE(inVariant("R2"));
    // All out: no listed component is left in 02; the bold goes with the last component.
    command(captions[3])->trigger();
    for (const QString& r : listed())
        EXPECT_FALSE(inVariant(r)) << r.toStdString();
    EXPECT_EQ(entryBold(), VarNumberIsUsed(comps, QStringLiteral("02")));
    // All in again, and the variant is in use.
    command(captions[2])->trigger();
    for (const QString& r : listed())
        EXPECT_TRUE(inVariant(r)) << r.toStdString();
    EXPECT_TRUE(entryBold());
    EXPECT_TRUE(program.prompter.shown().empty()) << program.prompter.texts().join(u'\n').toStdString();
}

// A variant's code or litera holding a character the design's variant text cannot keep is
// refused with words naming it, and nothing reaches the design: written back and saved, the
// file keeps every byte. A code without such a character is kept, litera and all.
TEST(PanelsRoad, ACodeOrLiteraTheVariantTextCannotKeepIsRefused)
{
    ExampleProgram program(QStringLiteral("zk-road-code-test-"));
    ScriptedPrompter& prompter = program.prompter;
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    VariantsPanel* vars = static_cast<ProgramPanels&>(main->panels()).variantsPanel();
    ASSERT_NE(vars, nullptr);
    const QString file = program.dir.filePath("power-module.sch.json");
    // The editor writes the file in its own layout: the design as saved without an edit is
    // what every later save is compared with.
    const auto writeBackAndSave = [&] {
        prompter.Answer(MsgAnswer::Ok);  // the summary, or "Атрибуты не изменялись."
        prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
        main->mnuFileUnload_Click();
    };
    writeBackAndSave();
    const QByteArray original = FileBytes(file);
    ASSERT_TRUE(original.contains(QStringLiteral("<01>АБВГ.468332.015-01,О1</01>").toUtf8()));
    const QString code01 = QStringLiteral("АБВГ.468332.015-01");
    const auto entry01 = [&]() -> const VariantEntry& {
        const int at = vars->variants().IndexOf(QStringLiteral("01"));
        EXPECT_GE(at, 0);
        return vars->variants().entries().at(size_t(std::max(at, 0)));
    };
    const auto chooseVariant01 = [&] {
        if (!main->mnuViewVars->isChecked())
            main->mnuViewVars->trigger(); // "Вид > Групповой документ"
        if (!vars->editingBox()->isChecked())
            vars->editingBox()->click(); // "По исполнениям"
        vars->EntryClick(vars->variants().IndexOf(QStringLiteral("01")));
        ASSERT_EQ(main->panels().CurrentVarNumber().first, QStringLiteral("01"));
    };
    QAction* codeCommand = nullptr;
    for (QAction* a : main->mnuProd->actions())
        if (a->text() == QStringLiteral("&Шифр (код)"))
            codeCommand = a;
    ASSERT_NE(codeCommand, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseVariant01());
    prompter.clear();

    struct Case {
        bool code; // the code box, else the litera
        const char* typed;
        const char* named; // the character the message names
    };
    const Case cases[] = {{true, "АБВГ.468332.015-01, исп. Б", ","},
                          {true, "АБВГ.468332.015-01</01>", "<"},
                          {false, "О,1", ","},
                          {false, "<01>", "<"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        prompter.clear();
        if (c.code) {
            prompter.AnswerInput(typed);
            codeCommand->trigger();
        } else {
            vars->LiteChange(typed);
        }
        const auto& shown = prompter.shown();
        ASSERT_EQ(shown.size(), c.code ? 2u : 1u);
        const auto& refusal = shown.back();
        EXPECT_EQ(refusal.title, QStringLiteral("Зорвик"));
        EXPECT_EQ(refusal.text,
                  QStringLiteral("Нельзя сохранить %1 «%2»: %3.\r\nУберите знак «%4».")
                      .arg(c.code ? QStringLiteral("шифр (код)") : QStringLiteral("литеру"), typed,
                           *c.named == ',' ? QStringLiteral("запятая «,» в списке исполнений проекта отделяет "
                                                            "шифр (код) от литеры")
                                           : QStringLiteral("знаком «<» в списке исполнений проекта начинаются "
                                                            "метки исполнений"),
                           QString::fromUtf8(c.named)));
        EXPECT_EQ(entry01().code, code01);
        EXPECT_EQ(entry01().litera, QStringLiteral("О1"));
        EXPECT_FALSE(main->AttrIsChanged());
    }

    // Written back and saved: the design file is as it was.
    prompter.clear();
    writeBackAndSave();
    EXPECT_EQ(FileBytes(file), original);

    // A code the variant text can keep is written with the litera beside it.
    ASSERT_NO_FATAL_FAILURE(chooseVariant01());
    const QString kept = QStringLiteral("АБВГ.468332.015-01 исп. Б (>2)");
    prompter.clear();
    prompter.AnswerInput(kept);
    codeCommand->trigger();
    ASSERT_EQ(prompter.shown().size(), 1u); // the code box alone
    writeBackAndSave();
    EXPECT_TRUE(
        SavedAttributes(file, {}).value("PRODS0").contains(QStringLiteral("<01>") + kept + QStringLiteral(",О1</01>")))
        << SavedAttributes(file, {}).value("PRODS0").toStdString();
    main->mnuViewRefresh_Click();
    EXPECT_EQ(entry01().code, kept);
    EXPECT_EQ(entry01().litera, QStringLiteral("О1"));
}

// The design's folder is read-only when the edits are written back: the user hears why the
// file was not saved, the edits still count as unsaved, and closing asks about them; once
// the folder can be written, that write-back saves them, as readable UTF-8 text.
TEST(PanelsRoad, AFailedSaveIsSaidAndClosingStillAsks)
{
    ExampleProgram program(QStringLiteral("zk-road-save-test-"));
    ScriptedPrompter& prompter = program.prompter;
    frmMain* main = program.Open();
    ASSERT_NE(main, nullptr);
    const QString file = program.dir.filePath("power-module.sch.json");
    const QByteArray before = FileBytes(file);
    main->session().model().garrComps.at(0)->set_aValue(QStringLiteral("5,1 кОм"));
    ASSERT_TRUE(main->AttrIsChanged());

    const QByteArray folder = QFile::encodeName(program.dir.path());
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0666), 0); // only the folder refuses
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    prompter.clear();
    prompter.Answer(MsgAnswer::Ok);  // the summary
    prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    prompter.Answer(MsgAnswer::Ok);  // the editor's message
    {
        UnprivilegedFileAccess asUser;
        main->mnuFileUnload_Click();
    }
    ::chmod(folder.constData(), 0700);
    ASSERT_EQ(prompter.texts().size(), 3);
    EXPECT_EQ(prompter.texts()[2],
              QStringLiteral("Файл проекта %1 не сохранен: в папке %2 нельзя создать файл: нет права на запись.")
                  .arg(file, program.dir.path()));
    EXPECT_TRUE(main->AttrIsChanged());
    EXPECT_EQ(FileBytes(file), before);

    prompter.clear();
    prompter.Answer(MsgAnswer::Yes); // "Изменить эти атрибуты в файле?"
    prompter.Answer(MsgAnswer::Ok);  // the summary
    prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    prompter.Answer(MsgAnswer::Ok);  // "Файл сохранен!"
    EXPECT_TRUE(main->close());
    EXPECT_EQ(prompter.texts().value(0),
              QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?"));
    EXPECT_EQ(prompter.texts().value(3), QStringLiteral("Файл сохранен!                "));

    const QByteArray saved = FileBytes(file);
    EXPECT_TRUE(saved.startsWith("{\n    \"info\": {\n") || saved.startsWith("{\n    \"designAttributes\": [\n"))
        << saved.left(80).toStdString();
    EXPECT_FALSE(saved.contains("\\u"));
    EXPECT_TRUE(saved.contains(QStringLiteral("\"value\": \"5,1 кОм\"").toUtf8()));
    EXPECT_GT(saved.size(), before.size() / 2);
    SimDesign back;
    ASSERT_EQ(LoadSimDesign(file, back), DbxStatus::Ok);
    EXPECT_EQ(SimDesignToJson(back), saved); // written again, it is the same file
}

} // namespace
