#pragma once
#include <QString>

namespace zk {

class Prompter;

// The document font "isocpeur.ttf": kept beside the program and installed into the user's
// font folder, where the desktop's font configuration finds it, then made available to this
// process. True when the font is installed after the call.
bool InstallFont(const QString& appPath, const QString& userFontsDir, Prompter& prompter);
// The user's font folder ($XDG_DATA_HOME/fonts).
QString UserFontsDir();

// The list, grid and formatter controls are part of this program on Linux: nothing has to be
// registered, so these always succeed.
bool InstallOCX();
bool RegisterMyDLLs();

} // namespace zk
