#include "app/ProgramWindows.h"

#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "platform/desktop/Prompter.h"
#include "ui/DocumentGeneration.h"
#include "session/ProgramContext.h"
#include "ui/ProgramPanels.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QPushButton>

namespace zk {

ProgramWindows::~ProgramWindows()
{
    delete m_load;
    delete m_aster;
    delete m_main;
    delete m_hiddenMain;
}

bool ProgramWindows::Start(const QStringList& arguments)
{
    m_lastOutcome = Main(m_ctx, arguments, [this] { ShowLoadDialog(false); });
    return m_lastOutcome == MainOutcome::LoadDialog;
}

void ProgramWindows::ShowLoadDialog(bool fromMain)
{
    LoadDialogHost host;
    host.showNewMainWindow = [this] { ShowNewMainWindow(); };
    host.closeHiddenMainWindow = [this] {
        // It deletes itself on close. A window that stays open (the user cancelled the
        // question, or its edits could not be written) is shown again beside the new one.
        if (m_hiddenMain && !m_hiddenMain->close())
            m_hiddenMain->show();
    };
    host.showHiddenMainWindow = [this] {
        if (m_hiddenMain) {
            m_main = m_hiddenMain;
            m_main->RestoreDesignBinding();
            m_main->show();
        }
    };
    host.showAsteriskDialog = [this] {
        m_aster = new frmAster(m_ctx.pcad, m_ctx.prompter, m_ctx.asterisks);
        m_aster->setAttribute(Qt::WA_DeleteOnClose);
        m_aster->show();
    };
    if (m_load)
        m_load->deleteLater();
    m_load = new frmLoad(m_ctx.pcad, m_ctx.prompter, m_ctx.AppDir(), std::move(host));
    m_load->setAttribute(Qt::WA_DeleteOnClose);
    if (fromMain) {
        m_load->set_LoadFromMain(true);
        m_load->cmdAster->hide();
    }
    m_load->show();
}

void ProgramWindows::ShowNewMainWindow()
{
    m_main = new frmMain(
        m_ctx, [this](frmMain* w) { RunMainAgain(w); },
        m_services.makePanels ? m_services.makePanels() : std::make_unique<ProgramPanels>(m_ctx));
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    m_main->set_DocumentCommands(std::make_shared<DocumentGeneration>(m_ctx, *m_main));
    m_main->Open();
}

void ProgramWindows::RunMainAgain(frmMain* hiddenMain)
{
    m_hiddenMain = hiddenMain;
    m_lastOutcome = Main(m_ctx, {}, [this] { ShowLoadDialog(true); });
    // With no dialog to come back from, the hidden window is shown again so that the
    // user is never left without a window.
    if (m_lastOutcome != MainOutcome::LoadDialog && m_hiddenMain) {
        m_hiddenMain->RestoreDesignBinding();
        m_hiddenMain->show();
    }
}

} // namespace zk
