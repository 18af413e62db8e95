#include "session/ProgramContext.h"

#include "platform/desktop/SingleInstance.h"

namespace zk {

ProgramContext::ProgramContext(Prompter& p, SettingsStore s, QString appName, QString appDir)
    : prompter(p), store(std::move(s)), gsAppName(std::move(appName)), gsAppPath(appDir + u'/')
{
}

ProgramContext::~ProgramContext() = default;

QString ProgramContext::AppDir() const { return gsAppPath.chopped(1); }

} // namespace zk
