#pragma once
#include "app/Main.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zk {

struct ProgramContext;

// The program's windows and how they hand over to each other: the start shows the load
// dialog, which opens the main window or the asterisk dialog; the main window's load
// command runs the start again with the dialog opened from it. Several main windows may be
// open at once (the user kept the old one when loading another design).
//
// The program ends when the user ends it: when the last of its windows (a main window, the
// load dialog of the first start, the asterisk dialog) is closed, or by "В&ыход". A message
// box or dialog that closes while a main window is hidden ends nothing.
class ProgramWindows {
public:
    explicit ProgramWindows(ProgramContext& ctx);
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
    // The main window opened or shown last that is still open, else the first one open.
    frmMain* mainWindow() const;
    // Every open main window, in the order they were opened (none whose close was accepted).
    std::vector<frmMain*> mainWindows() const;
    frmAster* asteriskDialog() const { return m_aster; }

private:
    void ShowLoadDialog(bool fromMain);
    void ShowNewMainWindow();
    void RunMainAgain(frmMain* hiddenMain);
    // The one rule for what the windows share (the document formatter, the reference
    // database, the editor link, the settings): while a main window other than `asker` runs
    // work that turns the event loop with them (a build, a read, a write-back and its save),
    // `action` ("Загрузить данные") may not start. The words that say why, naming that window
    // and what it does; empty: it may.
    QString SharedWorkRefusal(const QWidget* asker, const QString& action) const;
    // Closes the open load dialog, which brings back the window it hid.
    void CloseLoadDialog();
    // True when closing `window` ends the program: no other window of the program stays open
    // (a main window whose close was accepted is gone, though not yet deleted), and it does
    // not make way for the new window of the load dialog.
    bool CloseEndsProgram(const QWidget& window) const;
    // Whether `window` may close: when its close ends the program, the editors end too and
    // ask about what they hold unsaved first.
    bool MayClose(const QWidget& window);
    // "В&ыход" in `from`: closes the load dialog, then `from`, then every other main window,
    // until one stays open.
    void ExitProgram(frmMain& from);
    // Ends the program once none of its windows is left, after the events of the moment
    // (a window that takes another's place is opened in the same event).
    void EndWhenNoWindowLeft();

    ProgramContext& m_ctx;
    QObject m_life; // the context of connections and checks that must not outlive this
    MainOutcome m_lastOutcome = MainOutcome::Failed;
    QPointer<frmLoad> m_load;
    QPointer<frmMain> m_main;
    std::vector<QPointer<frmMain>> m_mains;
    QPointer<frmMain> m_hiddenMain; // hidden by the load command until the dialog closes
    QPointer<frmMain> m_replaced;   // closing to make way for the dialog's new window
    QPointer<frmAster> m_aster;
    MainWindowServices m_services;
    bool m_ended = false; // the end was asked for: several windows may close in one event
};

} // namespace zk
