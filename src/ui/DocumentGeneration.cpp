/*
 * Serves as the document host, cards host and command set for the main window, mostly by
 * forwarding to frmMain and the ProgramContext. The Execute dialog's logic is created on first use
 * and kept; its callbacks lead back into CreateDocument and CardsToExcel with the window's state
 * label. Both builders refuse while another build runs, mark the window as running, and restore
 * the previous mark and the flag on every exit through scope guards. After each build, the
 * document workbook control is refreshed. Results go to an elided status-bar label created on
 * first use.
 */
#include "ui/DocumentGeneration.h"

#include "documents/ExecDialogLogic.h"
#include "documents/TitleBlockChoices.h"
#include "pcad/StatusPanel.h"
#include "session/DesignSession.h"
#include "session/ProgramContext.h"
#include "ui/DocumentWorkbookControl.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace zk {

// m_workspace is declared before m_documentWorkbook, so it is already constructed when the control
// is given a reference to it.
DocumentGeneration::DocumentGeneration(ProgramContext& ctx, frmMain& main)
    : m_ctx(ctx), m_main(main), m_documentWorkbook(std::make_unique<DocumentWorkbookControl>(ctx, main, m_workspace))
{
    UseDesktopHandOver(m_workspace);
}

// The dialog is a child of the main window and would outlive its logic, which it still
// speaks to while it is destroyed: it goes first.
DocumentGeneration::~DocumentGeneration() { delete m_execDialog.data(); }

void DocumentGeneration::ShowExecuteDialog(QWidget* owner)
{
    // The two lambdas capture this; they stay valid because this object owns m_execLogic.
    if (!m_execLogic) {
        m_execLogic = std::make_unique<ExecDialogLogic>(
            m_ctx.settings, m_ctx.store, *this, m_ctx.prompter, m_ctx.clock,
            [this](const VariantRows& rows, const QString& kind, int first, const ProgramSettings& options) {
                CreateDocument(rows, kind, first, options, m_main.stateLabel());
            },
            [this](const QString& varNum, int position, const ProgramSettings& options) {
                CardsToExcel(varNum, position, options, m_main.stateLabel());
            });
    }
    // m_execDialog is a QPointer, so once the dialog is destroyed it reads null and a new dialog
    // is built over the kept logic.
    if (!m_execDialog) {
        m_execDialog = new frmExec(*m_execLogic, owner);
        m_execDialog->set_TargetWords([this] { return m_documentWorkbook->TargetWords(); });
    }
    // A second call brings the existing dialog to the front and gives it the keyboard instead of
    // opening another.
    m_execDialog->show();
    m_execDialog->raise();
    m_execDialog->activateWindow();
}

void DocumentGeneration::CreateDocument(const std::vector<ProductVariant>& rows, const QString& documentKind,
                                        int nFirstPageNumber, const ProgramSettings& options, StatusPanel& /*state*/)
{
    // A build turns the message loop, so a second command can arrive while one is still running;
    // it is refused with the same words.
    if (m_building) {
        SayRefused(BuildRunningWords());
        return;
    }
    // The rollback resets m_building and the guard restores the earlier running mark on any return
    // or exception. Being declared later, the guard runs first.
    const QScopedValueRollback building(m_building, true);
    const QString before = m_main.MarkRunning(BuildRunningWords());
    const auto unmark = qScopeGuard([&] { m_main.MarkRunning(before); });
    const clsPCADMSEDB* db = m_ctx.goPCADMSEDB.get();
    LineBreakLookup lineBreaks;
    // Without a database, lineBreaks stays an empty function.
    if (db)
        lineBreaks = [db](const QString& text, const QString& column) { return db->StringWithBreak(text, column); };
    DocumentContext docs{
        options,    m_main.session().model(),        *m_ctx.goKalvex, m_ctx.prompter, *this, m_workspace,
        lineBreaks, m_main.session().binding().title};
    BuildDocument(docs, m_ctx.clock, rows, documentKind, nFirstPageNumber);
    m_documentWorkbook->Refresh();
}

void DocumentGeneration::CardsToExcel(const QString& varNumber, int varPosition, const ProgramSettings& options,
                                      StatusPanel& /*state*/)
{
    if (m_building) {
        SayRefused(BuildRunningWords());
        return;
    }
    const QScopedValueRollback building(m_building, true);
    const QString before = m_main.MarkRunning(BuildRunningWords());
    const auto unmark = qScopeGuard([&] { m_main.MarkRunning(before); });
    CardsEnvironment env{m_main.session().model(),
                         m_main.garrProperties(),
                         m_ctx.goPCADMSEDB.get(),
                         options,
                         m_ctx.prompter,
                         m_ctx.clock,
                         m_workspace.app(),
                         CardsTemplatePath(m_ctx.gsAppPath),
                         m_workspace.OutputFolder().isEmpty() ? DesignFolder() : m_workspace.OutputFolder(),
                         *this,
                         {}};
    zk::CardsToExcel(env, varNumber, varPosition);
    m_documentWorkbook->Refresh();
}

void DocumentGeneration::OpenDocumentWorkbook(QWidget* owner) { m_documentWorkbook->Open(owner); }

void DocumentGeneration::ChooseDocumentSheet(QWidget* owner) { m_documentWorkbook->ChooseSheet(owner); }

void DocumentGeneration::CloseDocumentWorkbook() { m_documentWorkbook->Close(); }

bool DocumentGeneration::HasDocumentWorkbook() const { return m_documentWorkbook->IsOpen(); }

VariantRows DocumentGeneration::ProductVarNums() { return m_main.ProductVarNums(); }

QStringList DocumentGeneration::txtNotes_Change()
{
    m_main.txtNotes_Change();
    QStringList notes = m_main.session().garrNotes();
    // An empty notes list becomes one empty string, so the caller always receives at least one
    // element.
    if (notes.isEmpty())
        notes.append(QString());
    return notes;
}

int DocumentGeneration::VariantListIndex(const QString& varNum) { return m_main.panels().VariantListPosition(varNum); }

QString DocumentGeneration::CardNameByCardNumb(const QString& cardNumber)
{
    return m_main.CardNameByCardNumb(cardNumber);
}

// This const overload serves CardsHost and gives the same answer as the DocumentHost one.
QString DocumentGeneration::CardNameByCardNumb(const QString& sCardNumb) const
{
    return m_main.CardNameByCardNumb(sCardNumb);
}

void DocumentGeneration::SetStateText(const QString& text) { m_main.stateLabel().set_Text(text); }

void DocumentGeneration::ShowResult(const QString& text)
{
    // The state label is hidden while the window is ready, so the result goes to the status
    // bar, where it stays until the next long operation.
    if (!m_result) {
        m_result = new ElidedLabel(&m_main);
        m_result->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_main.statusBar()->addPermanentWidget(m_result, 1);
    }
    // A long path loses its folders first: the words before it and the file's name stay.
    const qsizetype pathStart = std::max<qsizetype>(0, text.indexOf(QDir::separator()));
    const qsizetype nameStart = text.lastIndexOf(QDir::separator()) + 1;
    m_result->setParts(text.left(pathStart), text.mid(pathStart, nameStart - pathStart), text.mid(nameStart), text);
    m_result->show();
}

void DocumentGeneration::ShowWorkbook(const QString& path) { ReportSaved(*this, m_workspace, m_ctx.prompter, path); }

void DocumentGeneration::MessageLoopTurn() { QCoreApplication::processEvents(); }

void DocumentGeneration::SetMainFormReady(bool ready)
{
    // Once hidden for a busy window, the result line reappears only when the next ShowResult runs.
    if (!ready && m_result)
        m_result->hide();
    m_main.SetMainFormReady(ready);
}

void DocumentGeneration::Beep() { QApplication::beep(); }

void DocumentGeneration::AlertMainForm()
{
    m_main.raise();
    m_main.activateWindow();
    QApplication::beep();
}

// The folder of the window's own design, wherever the load dialog has pointed the link since.
QString DocumentGeneration::DesignFolder() { return m_main.session().binding().designFolder; }

QString DocumentGeneration::RunningCommand() { return m_main.RunningCommand(); }

void DocumentGeneration::SayRefused(const QString& words) { m_main.SayRefused(words); }

bool DocumentGeneration::RefusedForSharedWork(const QString& action) { return m_main.RefusedForSharedWork(action); }

// Ends whatever edit the main window's open-edit tracker holds, returning its answer.
bool DocumentGeneration::EndOpenEdit() { return m_main.openEdits().End(); }

} // namespace zk
