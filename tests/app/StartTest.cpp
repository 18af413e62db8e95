/*
 * Tests three start-up helpers: parsing of the start switches, the dated backup copy of BAZA.mdb,
 * and loading of Qt's own Russian translations. The switch test is parameterised, and each case
 * pairs an argument list with the switch it must give. The backup test first makes the base name
 * and its first suffix taken, then checks that the next free name is used. The translation test
 * installs translators on the application instance and removes them again before it ends.
 */
#include "app/DatabaseBackup.h"
#include "app/QtTranslations.h"
#include "app/StartSwitches.h"

#include "platform/desktop/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zk;

struct SwitchCase {
    QStringList args;
    StartSwitch expected;
};

// googletest calls this to show a failing case's arguments, joined by blanks.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.args.join(u' ').toStdString(); }

class Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(Switches, AreWholeArgumentsInAnyCase) { EXPECT_EQ(ParseStartSwitches(GetParam().args), GetParam().expected); }

// Case is ignored, but the argument must be whole. A path or a longer word containing it gives
// None, and Uninstall wins over Install in either order.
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
    // With no BAZA.mdb the call returns an empty string and creates no file.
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
    // BACKUP_BAZA_20261214.mdb and its _1 copy are both taken, so the next free suffix is _2.
    QFile::copy(taken.fileName(), dir.filePath("BACKUP_BAZA_20261214_1.mdb"));

    const QString made = BackupBaza(dir.path(), day);
    EXPECT_EQ(made, dir.filePath("BACKUP_BAZA_20261214_2.mdb"));
    QFile check(made);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("db"));
    QFile old(taken.fileName());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The older backup keeps its own content, so an existing name is never overwritten.
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(QtTranslations, StandardButtonsSpeakRussian)
{
    // This returns false when Qt's translation files cannot be loaded.
    ASSERT_TRUE(LoadQtTranslations(*QCoreApplication::instance())) << "qt6-translations-l10n is not installed";
    QMessageBox box(QMessageBox::Question, QStringLiteral("Зорвик"), QStringLiteral("Сохранить?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    // The OK button keeps its Latin text in the Russian translation.
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    // The other tests of this program read Qt's texts in English.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        // Each translator is found as a child of the application, uninstalled, and then freed.
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
