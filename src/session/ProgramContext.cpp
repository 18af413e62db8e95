#include "session/ProgramContext.h"

#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/SingleInstance.h"

namespace zk {

ProgramContext::ProgramContext(Prompter& p, SettingsStore s, QString appName, QString appDir)
    : prompter(p), store(std::move(s)), gsAppName(std::move(appName)), gsAppPath(appDir + u'/')
{
    // The simulated editors run inside the program: their questions are its boxes.
    pcad.desktop = EditorDesktop::Create();
    pcad.desktop->set_prompter(&prompter);
}

ProgramContext::~ProgramContext() = default;

QString ProgramContext::AppDir() const { return gsAppPath.chopped(1); }

} // namespace zk
