#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/SystemInfo.h"
#include "platform/desktop/FileChecks.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zk;

TEST(ScriptedPrompter, RecordsEveryBoxAndAnswersFromTheScript)
{
    ScriptedPrompter p;
    p.Answer(MsgAnswer::No);
    EXPECT_EQ(p.Message("Сохранить файл?", MsgIcon::Question, MsgButtons::YesNo, kProgramTitle), MsgAnswer::No);
    // Unscripted: the first button.
    EXPECT_EQ(p.Message("Main: boom"), MsgAnswer::Ok);
    EXPECT_EQ(p.Message("?", MsgIcon::None, MsgButtons::YesNoCancel), MsgAnswer::Yes);
    EXPECT_FALSE(p.Input("Имя", {}, {}).has_value());
    p.AnswerInput(QStringLiteral("R1"));
    EXPECT_EQ(p.Input("Имя", {}, {}).value(), QStringLiteral("R1"));

    // Open-file dialogs: unscripted, cancelled; scripted, the file chosen.
    EXPECT_FALSE(p.OpenFileName("Открыть документ", "/home/u", "Книга Excel (*.xlsx)").has_value());
    p.AnswerOpenFile(QStringLiteral("/home/u/Проект.xlsx"));
    EXPECT_EQ(p.OpenFileName("Открыть документ", "/home/u", "Книга Excel (*.xlsx)").value(),
              QStringLiteral("/home/u/Проект.xlsx"));

    ASSERT_EQ(p.shown().size(), 7u);
    EXPECT_EQ(p.shown()[0].title, QStringLiteral("Зорвик"));
    EXPECT_EQ(p.shown()[0].icon, MsgIcon::Question);
    EXPECT_TRUE(p.shown()[1].title.isEmpty());
    EXPECT_TRUE(p.shown()[3].isInput);
    EXPECT_EQ(p.texts().at(1), QStringLiteral("Main: boom"));
    EXPECT_TRUE(p.shown()[5].isOpenDialog && !p.shown()[5].isSaveDialog && !p.shown()[5].isInput);
    EXPECT_EQ(p.shown()[5].text, QStringLiteral("/home/u"));
    EXPECT_EQ(p.shown()[6].title, QStringLiteral("Открыть документ"));
}

TEST(SettingsStore, KeepsTextsAndRemovesTheWholeApplication)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zk.ini");
    {
        SettingsStore store = SettingsStore::AtFile(file);
        EXPECT_EQ(store.Get("Settings", "Missing", "dflt"), QStringLiteral("dflt"));
        store.Save("Settings", "FormPositionLast", "6000,1200,900,9000");
        store.Save("Settings", "NameOfAttributeOfNote", "Примечание");
        store.Save("Other", "Key", " ");
    }
    SettingsStore store = SettingsStore::AtFile(file);
    EXPECT_EQ(store.Get("Settings", "FormPositionLast"), QStringLiteral("6000,1200,900,9000"));
    EXPECT_EQ(store.Get("Settings", "NameOfAttributeOfNote"), QStringLiteral("Примечание"));
    EXPECT_EQ(store.Get("Other", "Key"), QStringLiteral(" "));
    store.Delete("Other", "Key");
    EXPECT_EQ(store.Get("Other", "Key", "gone"), QStringLiteral("gone"));

    store.RemoveApplication();
    EXPECT_EQ(store.Get("Settings", "FormPositionLast", "none"), QStringLiteral("none"));
}

TEST(SettingsStore, HandEditedGeometryWithBareCommasStaysOneText)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("zk.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Settings]\nFormPositionTarget=6000,1200,900,9000\nViewNotes=\n");
    f.close();
    SettingsStore store = SettingsStore::AtFile(file);
    EXPECT_EQ(store.Get("Settings", "FormPositionTarget"), QStringLiteral("6000,1200,900,9000"));
    EXPECT_EQ(store.Get("Settings", "ViewNotes", "0"), QString());
}

TEST(SingleInstance, SecondInstanceIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>("zk", dir.path());
    ASSERT_TRUE(first->TryAcquire());
    EXPECT_TRUE(first->TryAcquire()); // asking again from the holder is fine
    SingleInstance second("zk", dir.path());
    EXPECT_FALSE(second.TryAcquire());
    SingleInstance otherProgram("zk2", dir.path());
    EXPECT_TRUE(otherProgram.TryAcquire());
    first.reset();
    EXPECT_TRUE(second.TryAcquire());
}

TEST(SystemInfo, NamesAreReadAndCarryNoTerminator)
{
    QString user;
    const QString computer = GetComputerAndUserName(user);
    EXPECT_FALSE(user.isEmpty());
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_FALSE(user.contains(QChar(0)));
    EXPECT_FALSE(computer.contains(QChar(0)));
}

TEST(FileChecks, FileExistsTakesFilesOnlyHiddenOnesToo)
{
    QTemporaryDir dir;
    QFile hidden(dir.filePath(".hidden"));
    ASSERT_TRUE(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    EXPECT_TRUE(FileExists(hidden.fileName()));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath("missing")));
}
