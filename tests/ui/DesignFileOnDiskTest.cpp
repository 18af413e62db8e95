// The program on the example design while another program changes the design file: a
// refresh or a new load shows the change, a save over it and the end of the program with
// changes written back but not saved ask first, and nothing is lost without the user's word.
#include "support/FileBytes.h"
#include "ExampleProgram.h"

#include "model/ModelContext.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "session/ProgramContext.h"
#include "ui/ProgramPanels.h"
#include "ui/TitleBlockPanel.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

// An attribute in the design file: of the component `refDes`, or of the design when empty.
QString FileValue(const QString& file, const QString& refDes, const QString& name)
{
    SimDesign d;
    EXPECT_EQ(LoadSimDesign(file, d), DbxStatus::Ok);
    const std::vector<SimAttribute>* attrs = &d.designAttributes;
    if (!refDes.isEmpty()) {
        const int c = d.FindComponent(refDes);
        if (c < 0)
            return QStringLiteral("<no component>");
        attrs = &d.components[size_t(c)].attributes;
    }
    for (const SimAttribute& a : *attrs)
        if (a.name == name)
            return a.value;
    return QStringLiteral("<none>");
}

// Another program sets the value of a component's attribute in the design file, writing it
// as it likes (indented JSON with sorted keys); the bytes it wrote.
QByteArray ChangeOnDisk(const QString& file, const QString& refDes, const QString& name, const QString& value)
{
    QJsonObject design = QJsonDocument::fromJson(FileBytes(file)).object();
    QJsonArray comps = design.value("components").toArray();
    for (qsizetype i = 0; i < comps.size(); ++i) {
        QJsonObject c = comps[i].toObject();
        if (c.value("refDes").toString() != refDes)
            continue;
        QJsonArray attrs = c.value("attributes").toArray();
        for (qsizetype k = 0; k < attrs.size(); ++k) {
            QJsonObject a = attrs[k].toObject();
            if (a.value("name").toString() == name)
                a.insert("value", value);
            attrs[k] = a;
        }
        c.insert("attributes", attrs);
        comps[i] = c;
    }
    design.insert("components", comps);
    const QByteArray bytes = QJsonDocument(design).toJson(QJsonDocument::Indented);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return bytes;
}

const QString kUnchanged = QStringLiteral("Атрибуты не изменялись.");
const QString kSaveFile = QStringLiteral("Сохранить файл?");
const QString kSaved = QStringLiteral("Файл сохранен!") + QString(16, u' ');

class DesignFileOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        main = program.Open();
        ASSERT_NE(main, nullptr);
        file = program.dir.filePath("power-module.sch.json");
        original = FileBytes(file);
        ASSERT_FALSE(original.isEmpty());
        program.prompter.clear();
    }

    const clsAttrComp& Comp(const char* refDes) const
    {
        return *main->session().model().garrComps.at(
            size_t(frmMain::RowTag(main->RowByKey(QStringLiteral("k") + QString::fromLatin1(refDes)))));
    }
    // The designer in the title block edited and written back; "Сохранить файл?" answered
    // "Нет": the editor holds the edit, its file does not.
    void EditTitleBlockAndWriteBackUnsaved()
    {
        static_cast<ProgramPanels&>(main->panels()).titleBlockPanel()->lvStamp_AfterLabelEdit(4, designer);
        program.prompter.Answer(MsgAnswer::Ok); // the summary
        program.prompter.Answer(MsgAnswer::No); // "Сохранить файл?"
        main->mnuFileUnload_Click();
        ASSERT_FALSE(main->AttrIsChanged());
        ASSERT_EQ(FileBytes(file), original);
        program.prompter.clear();
    }

    ExampleProgram program{QStringLiteral("zk-disk-test-")};
    frmMain* main = nullptr;
    QString file;
    QByteArray original;
    const QString designer = QStringLiteral("Кузнецов");
};

// "Обновить" and "Файл > Загрузить…" read the file as it is now; a write-back and save
// afterwards keep the other program's change. None of it asks anything.
TEST_F(DesignFileOnDisk, RefreshAndLoadShowWhatAnotherProgramChanged)
{
    ASSERT_EQ(Comp("C2").aValue(), QStringLiteral("0,1 мкФ"));
    ChangeOnDisk(file, QStringLiteral("C2"), QStringLiteral("Value"), QStringLiteral("0,22 мкФ"));
    main->mnuViewRefresh_Click();
    EXPECT_EQ(Comp("C2").aValue(), QStringLiteral("0,22 мкФ"));

    ChangeOnDisk(file, QStringLiteral("C2"), QStringLiteral("Value"), QStringLiteral("0,33 мкФ"));
    main->mnuFileLoad_Click();
    ASSERT_NE(program.windows->loadDialog(), nullptr);
    program.windows->loadDialog()->lstFiles->setCurrentRow(0);
    program.windows->loadDialog()->cmdLoad_Click();
    main = program.windows->mainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Comp("C2").aValue(), QStringLiteral("0,33 мкФ"));
    EXPECT_TRUE(program.prompter.shown().empty()) << program.prompter.texts().join(u'\n').toStdString();

    // Nothing edited: the save writes what the file holds, the change included.
    ChangeOnDisk(file, QStringLiteral("C2"), QStringLiteral("Value"), QStringLiteral("0,47 мкФ"));
    program.prompter.Answer(MsgAnswer::Ok);
    program.prompter.Answer(MsgAnswer::Yes);
    main->mnuFileUnload_Click();
    EXPECT_EQ(program.prompter.texts(), (QStringList{kUnchanged, kSaveFile, kSaved}));
    EXPECT_EQ(FileValue(file, QStringLiteral("C2"), QStringLiteral("Value")), QStringLiteral("0,47 мкФ"));
    EXPECT_EQ(FileValue(file, QStringLiteral("C1"), QStringLiteral("Value")), QStringLiteral("0,1 мкФ"));
}

// Changes written back but not saved, then another program's change, then "Сохранить
// файл?" "Да": the editor asks whether to read the changed file (dropping the changes),
// and, when it keeps them, whether to write over the other program's change.
struct SaveOverCase {
    const char* name;
    MsgAnswer reread;
    MsgAnswer overwrite; // asked only when the changes are kept
};

class SaveOverAChange : public DesignFileOnDisk, public testing::WithParamInterface<SaveOverCase> {};

TEST_P(SaveOverAChange, WritesOverItOnlyOnTheUsersWord)
{
    const SaveOverCase& c = GetParam();
    EditTitleBlockAndWriteBackUnsaved();
    const QByteArray outside =
        ChangeOnDisk(file, QStringLiteral("C2"), QStringLiteral("Value"), QStringLiteral("0,22 мкФ"));
    program.prompter.Answer(MsgAnswer::Ok);  // "Атрибуты не изменялись."
    program.prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    program.prompter.Answer(c.reread);
    if (c.reread == MsgAnswer::No)
        program.prompter.Answer(c.overwrite);
    main->mnuFileUnload_Click();
    const QString name = QDir::toNativeSeparators(file);
    QStringList expected{kUnchanged, kSaveFile,
                         QStringLiteral("Файл проекта %1 изменен на диске другой программой.\r\nИзменения, "
                                        "выгруженные в проект, не сохранены в файле.\r\nПрочитать файл заново без "
                                        "этих изменений?")
                             .arg(name)};
    if (c.reread == MsgAnswer::No)
        expected << QStringLiteral("Файл проекта %1 изменен на диске другой программой после того, как был "
                                   "прочитан.\r\nЗаписать проект поверх этих изменений?")
                        .arg(name);
    if (c.reread == MsgAnswer::Yes || c.overwrite == MsgAnswer::Yes)
        expected << kSaved;
    EXPECT_EQ(program.prompter.texts(), expected);

    if (c.reread == MsgAnswer::Yes) {
        // The file as the other program left it, in the editor's writing.
        EXPECT_EQ(FileValue(file, QStringLiteral("C2"), QStringLiteral("Value")), QStringLiteral("0,22 мкФ"));
        EXPECT_NE(FileValue(file, {}, QStringLiteral("DESI")), designer);
    } else if (c.overwrite == MsgAnswer::Yes) {
        EXPECT_EQ(FileValue(file, QStringLiteral("C2"), QStringLiteral("Value")), QStringLiteral("0,1 мкФ"));
        EXPECT_EQ(FileValue(file, {}, QStringLiteral("DESI")), designer);
    } else {
        EXPECT_EQ(FileBytes(file), outside);
        // The edit is still held: leaving asks about it, and "Нет" leaves the file alone.
        program.prompter.clear();
        program.prompter.Answer(MsgAnswer::No);
        EXPECT_TRUE(main->close());
        EXPECT_EQ(program.prompter.texts(),
                  QStringList{QStringLiteral("Изменения, выгруженные в проект, не сохранены в файле %1.\r\nСохранить "
                                             "файл?")
                                  .arg(name)});
        EXPECT_EQ(FileBytes(file), outside);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SaveOverAChange,
                         testing::Values(SaveOverCase{"Reread", MsgAnswer::Yes, MsgAnswer::No},
                                         SaveOverCase{"KeepAndOverwrite", MsgAnswer::No, MsgAnswer::Yes},
                                         SaveOverCase{"KeepAndDoNotOverwrite", MsgAnswer::No, MsgAnswer::No}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the program with changes written back but not saved asks whether to save them:
// "Да" saves and ends, "Нет" ends without them, "Отмена" stays.
class LeaveWithUnsavedChanges : public DesignFileOnDisk, public testing::WithParamInterface<MsgAnswer> {};

TEST_P(LeaveWithUnsavedChanges, AsksWhetherToSaveThem)
{
    EditTitleBlockAndWriteBackUnsaved();
    program.prompter.Answer(GetParam());
    const bool closed = main->close();
    EXPECT_EQ(closed, GetParam() != MsgAnswer::Cancel);
    ASSERT_EQ(program.prompter.shown().size(), 1u) << program.prompter.texts().join(u'\n').toStdString();
    const ScriptedPrompter::Shown& asked = program.prompter.shown()[0];
    EXPECT_EQ(asked.text, QStringLiteral("Изменения, выгруженные в проект, не сохранены в файле %1.\r\nСохранить файл?")
                              .arg(QDir::toNativeSeparators(file)));
    EXPECT_EQ(asked.title, QStringLiteral("Зорвик"));
    EXPECT_EQ(asked.icon, MsgIcon::Warning);
    EXPECT_EQ(asked.buttons, MsgButtons::YesNoCancel);
    if (GetParam() == MsgAnswer::Yes) {
        EXPECT_EQ(FileValue(file, {}, QStringLiteral("DESI")), designer);
        return;
    }
    EXPECT_EQ(FileBytes(file), original);
    if (GetParam() == MsgAnswer::Cancel) {
        // Still open, the edit still held: the next close asks again.
        EXPECT_TRUE(main->isVisible());
        program.prompter.Answer(MsgAnswer::Yes);
        EXPECT_TRUE(main->close());
        EXPECT_EQ(FileValue(file, {}, QStringLiteral("DESI")), designer);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, LeaveWithUnsavedChanges,
                         testing::Values(MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel), [](const auto& info) {
                             return std::string(info.param == MsgAnswer::Yes  ? "Yes"
                                                : info.param == MsgAnswer::No ? "No"
                                                                              : "Cancel");
                         });

// Edits not written back: the close's own question comes first, as it always did; when its
// write-back saves the file, nothing is left to ask about.
TEST_F(DesignFileOnDisk, TheCloseQuestionComesFirstAndASavedDesignAsksNoMore)
{
    static_cast<ProgramPanels&>(main->panels()).titleBlockPanel()->lvStamp_AfterLabelEdit(4, designer);
    program.prompter.Answer(MsgAnswer::Yes); // "Изменить эти атрибуты в файле?"
    program.prompter.Answer(MsgAnswer::Ok);  // the summary
    program.prompter.Answer(MsgAnswer::Yes); // "Сохранить файл?"
    EXPECT_TRUE(main->close());
    const QStringList texts = program.prompter.texts();
    ASSERT_EQ(texts.size(), 4) << texts.join(u'\n').toStdString();
    EXPECT_EQ(texts[0],
              QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Изменено:")));
    EXPECT_EQ(texts[2], kSaveFile);
    EXPECT_EQ(texts[3], kSaved);
    EXPECT_EQ(FileValue(file, {}, QStringLiteral("DESI")), designer);
}

} // namespace
