#pragma once
#include "pcad/PcadContext.h"

#include <QString>

namespace zk {

class Prompter;
class SettingsStore;

// Discovery of the running editor windows and binding of the chosen installation's DBX
// library.

// Refills ctx.garrPcadWindows from the desktop's top-level windows: the table is reset to
// one empty row, then every window whose title shows a supported editor is added in
// desktop order. The desktop is read from ctx.editorRegistry when that is set; when it
// gives no editor, ctx.editorRegistryProblem says why.
void FindPcadWindows(PcadContext& ctx);
// The step for one window: adds it when its title begins (letter case ignored) with one of
// the known editor prefixes. Always asks to go on (true).
bool EnumPcadWindowsProc(PcadContext& ctx, qint64 hwnd, const QString& title);

// Copies row `row` of the window table into the current-design variables and brings that
// window to the front; the design file its editor holds is learnt (LearnDesignFile), and
// PcadIsOpen learns it anew. False for a row that does not exist or holds no window, or
// whose window is gone.
bool SelectPcadWindow(PcadContext& ctx, int row);
// True while the desktop still shows the window `hwnd` (always, without a desktop).
bool PcadWindowIsOpen(const PcadContext& ctx, qint64 hwnd);

// Full path of the chosen editor's executable, or an empty text.
QString GetPcadExePath(const PcadContext& ctx);
// Executable of the process that owns the window gnPcadHwnd.
QString ExePathByWindow(const PcadContext& ctx);
// Executable of the first running process whose name contains gsPcadApp + ".exe".
QString ExePathByProcessList(const PcadContext& ctx);
// The installation folder of an editor executable path, with its trailing separator:
// every "sch.exe" removed (letter case ignored), or when there was none every "pcb.exe".
QString PcadFolderByExePath(const QString& path);
// The DBX library file of an installation folder.
QString DbxLibraryPath(const QString& installFolder);

// Binds the DBX library of the chosen editor's installation ("DBX/Dbx32.dll" in its
// folder). False, after a message, when the file is missing or is no DBX library.
bool InstalDBXDLL(PcadContext& ctx, Prompter& prompter);

// The editor registry file: the ZK_EDITOR_REGISTRY variable, else the setting
// "EditorRegistry" of section "Settings", else the per-user default.
QString EditorRegistryLocation(const SettingsStore& store);

} // namespace zk
