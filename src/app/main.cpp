#include "app/ProgramWindows.h"
#include "app/QtTranslations.h"
#include "app/SetLoginPhrase.h"
#include "platform/desktop/windows/QtPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/StagingFiles.h"
#include "settings/LoginPhrase.h"
#include "session/ProgramContext.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv)
{
    // A file-size limit (ulimit -f) makes a write fail, reported like a full disk, instead
    // of ending the program with unsaved edits.
    zk::IgnoreFileSizeSignal();
    // The administrator's command needs no display.
    if (zk::IsSetLoginPhraseCommand(argc, argv))
        return zk::SetLoginPhraseCommand(stdin, stdout, zk::LoginPhrase::DefaultFilePath());
    QApplication app(argc, argv);
    zk::LoadQtTranslations(app);
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    zk::QtPrompter prompter;
    zk::ProgramContext ctx(prompter, zk::SettingsStore(appName), appName, QCoreApplication::applicationDirPath());
    zk::ProgramWindows windows(ctx);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (!windows.Start(args))
        return 0;
    return app.exec();
}
