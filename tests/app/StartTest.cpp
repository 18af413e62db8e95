#include "app/DatabaseBackup.h"
#include "app/InstallSteps.h"
#include "app/StartSwitches.h"

#include "platform/desktop/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zk;

struct SwitchCase {
    QStringList args;
    StartSwitch expected;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.args.join(u' ').toStdString(); }

class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, AreWholeArgumentsInAnyCase) { EXPECT_EQ(ParseStartSwitches(GetParam().args), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(CommandLines, Switches,
                         ::testing::Values(SwitchCase{{}, StartSwitch::None},
                                           SwitchCase{{"/Install"}, StartSwitch::Install},
                                           SwitchCase{{"/install"}, StartSwitch::Install},
                                           SwitchCase{{"/UNINSTALL"}, StartSwitch::Uninstall},
                                           SwitchCase{{"/Install", "/Uninstall"}, StartSwitch::Uninstall},
                                           SwitchCase{{"/uninstall", "/install"}, StartSwitch::Uninstall},
                                           SwitchCase{{"/home/u/install/design.sch"}, StartSwitch::None},
                                           SwitchCase{{"/Installx"}, StartSwitch::None},
                                           SwitchCase{{"x/Uninstall"}, StartSwitch::None}));

TEST(DatabaseBackup, TakesTheFirstFreeNameAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QDate day(2026, 12, 14);
    EXPECT_EQ(BackupBaza(dir.path(), day), QString()); // no BAZA.mdb: nothing copied
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    QFile baza(dir.filePath("BAZA.mdb"));
    ASSERT_TRUE(baza.open(QIODevice::WriteOnly));
    baza.write("db");
    baza.close();
    QFile taken(dir.filePath("BACKUP_BAZA_20261214.mdb"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    QFile::copy(taken.fileName(), dir.filePath("BACKUP_BAZA_20261214_1.mdb"));

    const QString made = BackupBaza(dir.path(), day);
    EXPECT_EQ(made, dir.filePath("BACKUP_BAZA_20261214_2.mdb"));
    QFile check(made);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("db"));
    QFile old(taken.fileName());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(InstallFont, CopiesFromTheProgramFolderOnceAndWarnsWhenMissing)
{
    QTemporaryDir app, fonts;
    ScriptedPrompter prompter;
    EXPECT_FALSE(InstallFont(app.path(), fonts.filePath("f"), prompter));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith("Не доступен файл "));
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);

    QFile font(app.filePath("isocpeur.ttf"));
    ASSERT_TRUE(font.open(QIODevice::WriteOnly));
    font.write("not really a font");
    font.close();
    prompter.clear();
    EXPECT_TRUE(InstallFont(app.path(), fonts.filePath("f"), prompter));
    EXPECT_TRUE(QFile::exists(fonts.filePath("f/isocpeur.ttf")));
    // Installed already: no copy needed, the program folder's file is not consulted.
    QFile::remove(font.fileName());
    EXPECT_TRUE(InstallFont(app.path(), fonts.filePath("f"), prompter));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(InstallOCX());
    EXPECT_TRUE(RegisterMyDLLs());
}
