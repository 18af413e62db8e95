#pragma once
#include "app/Main.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

namespace zk {

struct ProgramContext;

// The program's windows and how they hand over to each other: the start shows the load
// dialog, which opens the main window or the asterisk dialog; the main window's load
// command runs the start again with the dialog opened from it.
class ProgramWindows {
public:
    explicit ProgramWindows(ProgramContext& ctx) : m_ctx(ctx) {}
    ~ProgramWindows();

    // The first start. True when a window is open afterwards.
    bool Start(const QStringList& arguments);
    MainOutcome lastOutcome() const { return m_lastOutcome; }

    // What every new main window gets besides document generation: its panels (none: the
    // window's own empty panels).
    struct MainWindowServices {
        std::function<std::unique_ptr<MainWindowPanels>()> makePanels;
    };
    void set_MainWindowServices(MainWindowServices services) { m_services = std::move(services); }

    frmLoad* loadDialog() const { return m_load; }
    frmMain* mainWindow() const { return m_main; }
    frmAster* asteriskDialog() const { return m_aster; }

private:
    void ShowLoadDialog(bool fromMain);
    void ShowNewMainWindow();
    void RunMainAgain(frmMain* hiddenMain);

    ProgramContext& m_ctx;
    MainOutcome m_lastOutcome = MainOutcome::Failed;
    QPointer<frmLoad> m_load;
    QPointer<frmMain> m_main;
    QPointer<frmMain> m_hiddenMain; // hidden by the load command until the dialog closes
    QPointer<frmAster> m_aster;
    MainWindowServices m_services;
};

} // namespace zk
