#include "app/DatabaseBackup.h"
#include "app/InstallSteps.h"
#include "app/StartSwitches.h"
#include "platform/desktop/QtPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/SingleInstance.h"
#include "settings/ProgramSettings.h"

#include <QApplication>
#include <QDate>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString appPath = QCoreApplication::applicationDirPath();
    zk::SettingsStore store(appName);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    switch (zk::ParseStartSwitches(args)) {
    case zk::StartSwitch::Uninstall:
        store.RemoveApplication();
        zk::BackupBaza(appPath, QDate::currentDate());
        return 0;
    case zk::StartSwitch::Install:
        store.RemoveApplication();
        return 0;
    case zk::StartSwitch::None:
        break;
    }

    zk::QtPrompter prompter;
    zk::SingleInstance instance(appName);
    if (!instance.TryAcquire()) {
        prompter.Message(QStringLiteral("Программа уже стартовала"), zk::MsgIcon::Information,
                         zk::MsgButtons::Ok, zk::kProgramTitle);
        return 0;
    }
    zk::InstallFont(appPath, zk::UserFontsDir(), prompter);

    zk::ProgramSettings settings;
    zk::LoadSettings(store, settings);

    // The editor link is not part of this build yet, so no editor window can be found.
    prompter.Message(QStringLiteral("Программа P-CAD не доступна."), zk::MsgIcon::Warning,
                     zk::MsgButtons::Ok, zk::kProgramTitle);
    return 0;
}
