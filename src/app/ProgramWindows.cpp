#include "app/ProgramWindows.h"

#include "platform/desktop/Prompter.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/ProgramContext.h"
#include "ui/DocumentGeneration.h"
#include "ui/ProgramPanels.h"
#include "ui/frmAster.h"
#include "ui/frmLoad.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zk {

ProgramWindows::ProgramWindows(ProgramContext& ctx) : m_ctx(ctx)
{
    // Qt would end the program whenever no window is shown, as when the last question box
    // closes while the main window is hidden for the load dialog. The program decides itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // A modal dialog or box minimised beside another window would leave every window waiting
    // for an answer nobody sees: the window manager may hide the window it belongs to with it.
    ComeBackEveryModalWindowWhenMinimised(m_life);
}

ProgramWindows::~ProgramWindows()
{
    delete m_load;
    delete m_aster;
    for (const QPointer<frmMain>& w : std::exchange(m_mains, {}))
        delete w;
}

bool ProgramWindows::Start(const QStringList& arguments)
{
    m_lastOutcome = Main(m_ctx, arguments, [this] { ShowLoadDialog(false); });
    return m_lastOutcome == MainOutcome::LoadDialog;
}

frmMain* ProgramWindows::mainWindow() const
{
    if (m_main && !m_main->closed())
        return m_main;
    const std::vector<frmMain*> open = mainWindows();
    return open.empty() ? nullptr : open.front();
}

std::vector<frmMain*> ProgramWindows::mainWindows() const
{
    std::vector<frmMain*> open;
    for (const QPointer<frmMain>& w : m_mains)
        if (w && !w->closed())
            open.push_back(w);
    return open;
}

void ProgramWindows::ShowLoadDialog(bool fromMain)
{
    LoadDialogHost host;
    host.showNewMainWindow = [this] { ShowNewMainWindow(); };
    host.closeHiddenMainWindow = [this] {
        // It deletes itself on close. A window that stays open (the user cancelled the
        // question, or its edits could not be written) is shown again beside the new one.
        m_replaced = m_hiddenMain;
        if (m_hiddenMain && !m_hiddenMain->close())
            m_hiddenMain->show();
        m_replaced = nullptr;
    };
    host.showHiddenMainWindow = [this] {
        if (m_hiddenMain) {
            m_main = m_hiddenMain;
            m_main->RestoreDesignBinding();
            m_main->show();
        }
    };
    host.sharedWorkRefusal = [this](const QString& action) { return SharedWorkRefusal(m_load, action); };
    host.showAsteriskDialog = [this] {
        m_aster = new frmAster(m_ctx.pcad, m_ctx.prompter, m_ctx.asterisks);
        m_aster->setAttribute(Qt::WA_DeleteOnClose);
        m_aster->set_MayClose([this] { return MayClose(*m_aster); });
        QObject::connect(m_aster, &QObject::destroyed, &m_life, [this] { EndWhenNoWindowLeft(); });
        m_aster->show();
    };
    if (m_load)
        m_load->deleteLater();
    m_load = new frmLoad(m_ctx.pcad, m_ctx.prompter, m_ctx.AppDir(), std::move(host));
    m_load->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(m_load, &QObject::destroyed, &m_life, [this] { EndWhenNoWindowLeft(); });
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
    m_mains.emplace_back(m_main);
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    m_main->set_ProgramHost(
        {[this](const frmMain& w) { return MayClose(w); }, [this](frmMain& w) { ExitProgram(w); },
         [this](const frmMain& w, const QString& action) { return SharedWorkRefusal(&w, action); }});
    QObject::connect(m_main, &QObject::destroyed, &m_life, [this] { EndWhenNoWindowLeft(); });
    m_main->set_DocumentCommands(std::make_shared<DocumentGeneration>(m_ctx, *m_main));
    m_main->Open();
}

QString ProgramWindows::SharedWorkRefusal(const QWidget* asker, const QString& action) const
{
    for (const frmMain* w : mainWindows()) {
        const QString running = w->RunningCommand();
        if (w == asker || running.isEmpty())
            continue;
        return QStringLiteral("%1 сейчас нельзя: в окне \"%2\" %3.\r\nДождитесь окончания.")
            .arg(action, w->windowTitle(), running.left(1).toLower() + running.mid(1));
    }
    return {};
}

void ProgramWindows::CloseLoadDialog()
{
    if (m_load)
        m_load->close();
}

void ProgramWindows::RunMainAgain(frmMain* hiddenMain)
{
    // One load dialog at a time: one that another window's load command opened goes first,
    // and its close brings back the window it hid, which nothing else would show again.
    CloseLoadDialog();
    m_hiddenMain = hiddenMain;
    m_lastOutcome = Main(m_ctx, {}, [this] { ShowLoadDialog(true); });
    // With no dialog to come back from, the hidden window is shown again so that the
    // user is never left without a window.
    if (m_lastOutcome != MainOutcome::LoadDialog && m_hiddenMain) {
        m_hiddenMain->RestoreDesignBinding();
        m_hiddenMain->show();
    }
}

bool ProgramWindows::CloseEndsProgram(const QWidget& window) const
{
    if (&window == m_replaced)
        return false;
    // The dialogs need no counting. The load dialog is shown at the first start, before any
    // main window, or while the window it was opened from is hidden behind it and so counts as
    // open; "Загрузить" hides it and "Выход" closes it before a main window is closed. The
    // asterisk dialog comes only from the first start's dialog, and no main window after it.
    const std::vector<frmMain*> open = mainWindows();
    return std::none_of(open.begin(), open.end(), [&](const frmMain* w) { return w != &window; });
}

bool ProgramWindows::MayClose(const QWidget& window) { return !CloseEndsProgram(window) || m_ctx.pcad.EditorsMayEnd(); }

void ProgramWindows::ExitProgram(frmMain& from)
{
    // A load dialog opened from another window goes first and brings that window back, so
    // that the dialog is not left as the last window, whose close would end the program
    // without the editors' question.
    CloseLoadDialog();
    std::vector<QPointer<frmMain>> order{&from};
    for (frmMain* w : mainWindows())
        if (w != &from)
            order.emplace_back(w);
    for (const QPointer<frmMain>& w : order)
        if (w && !w->close())
            return;
}

void ProgramWindows::EndWhenNoWindowLeft()
{
    QTimer::singleShot(0, &m_life, [this] {
        std::erase_if(m_mains, [](const QPointer<frmMain>& w) { return w.isNull(); });
        if (m_ended || m_load || m_aster || !m_mains.empty())
            return;
        m_ended = true;
        QCoreApplication::quit();
    });
}

} // namespace zk
