#include "platform/desktop/QtPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/SingleInstance.h"
#include "settings/ProgramSettings.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    zk::QtPrompter prompter;

    zk::SingleInstance instance(appName);
    if (!instance.TryAcquire()) {
        prompter.Message(QStringLiteral("Программа уже стартовала"), zk::MsgIcon::Information,
                         zk::MsgButtons::Ok, zk::kProgramTitle);
        return 0;
    }

    zk::ProgramSettings settings;
    zk::LoadSettings(zk::SettingsStore(appName), settings);

    // The editor link is not part of this build yet, so no editor window can be found.
    prompter.Message(QStringLiteral("Программа P-CAD не доступна."), zk::MsgIcon::Warning,
                     zk::MsgButtons::Ok, zk::kProgramTitle);
    return 0;
}
