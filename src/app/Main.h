#pragma once
#include <QStringList>
#include <functional>

namespace zk {

struct ProgramContext;

// How a run of Main ended.
enum class MainOutcome {
    Maintenance,    // a maintenance switch was handled; the program ends
    AlreadyRunning, // another instance runs
    Failed,         // the start stopped after its message
    NoEditor,       // no editor window: warned
    LoadDialog,     // the load dialog is shown
};

// The program's start, run at launch and again by the main window's load command:
// maintenance switches, one instance, the document font, the program-wide objects, the
// reference database and its caches, the settings, the editor windows, then the load
// dialog (shown by `showLoadDialog`, which the program and the tests provide).
MainOutcome Main(ProgramContext& ctx, const QStringList& arguments, const std::function<void()>& showLoadDialog);

// The version text: the major version, "." and the minor version as two digits.
QString AppVersionText(int major, int minor);

} // namespace zk
