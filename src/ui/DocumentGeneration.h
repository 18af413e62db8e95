#pragma once
#include "documents/CardsToExcel.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentWorkspace.h"
#include "session/MainWindowPanels.h"
#include "ui/ElidedLabel.h"

#include <QPointer>
#include <memory>

namespace zk {

class DocumentWorkbookControl;
class ExecDialogLogic;
class frmExec;
class frmMain;
struct ProgramContext;

// Document generation as the main window offers it: the Execute dialog and the two builders
// the toolbar calls, working on the window's own design (its model, notes, variants and card
// table) and on the program's formatter, database and settings. Finished workbooks are saved
// beside the design and handed to the desktop's spreadsheet program. One build runs at a
// time: a build gives the message loop turns, and a command that arrives meanwhile (the
// toolbar's execute menu, the Execute dialog) starts nothing. A document workbook the user
// opens (DocumentWorkbookControl) is the active workbook whose sheet the builds fill.
class DocumentGeneration : public DocumentCommands, public DocumentHost, public CardsHost {
public:
    DocumentGeneration(ProgramContext& ctx, frmMain& main);
    ~DocumentGeneration() override;

    // ---- DocumentCommands ----------------------------------------------------------------
    void ShowExecuteDialog(QWidget* owner) override;
    void CreateDocument(const std::vector<ProductVariant>& rows, const QString& documentKind, int nFirstPageNumber,
                        const ProgramSettings& options, StatusPanel& state) override;
    void CardsToExcel(const QString& varNumber, int varPosition, const ProgramSettings& options,
                      StatusPanel& state) override;
    void OpenDocumentWorkbook(QWidget* owner) override;
    void ChooseDocumentSheet(QWidget* owner) override;
    void CloseDocumentWorkbook() override;
    bool HasDocumentWorkbook() const override;

    // ---- DocumentHost ----------------------------------------------------------------------
    VariantRows ProductVarNums() override;
    QStringList txtNotes_Change() override;
    int VariantListIndex(const QString& varNum) override;
    QString CardNameByCardNumb(const QString& cardNumber) override;
    void SetStateText(const QString& text) override;
    void ShowResult(const QString& text) override;
    void MessageLoopTurn() override;
    void SetMainFormReady(bool ready) override;
    void Beep() override;
    QString DesignFolder() override;
    QString RunningCommand() override;
    void SayRefused(const QString& words) override;
    bool RefusedForSharedWork(const QString& action) override;
    bool EndOpenEdit() override;

    // ---- CardsHost ---------------------------------------------------------------------------
    QString CardNameByCardNumb(const QString& sCardNumb) const override;
    void SetState(const QString& caption) override { SetStateText(caption); }
    void AlertMainForm() override;
    void DoEvents() override { MessageLoopTurn(); }
    void ShowWorkbook(const QString& path) override;

    DocumentWorkspace& workspace() { return m_workspace; }

private:
    ProgramContext& m_ctx;
    frmMain& m_main;
    DocumentWorkspace m_workspace;
    std::unique_ptr<DocumentWorkbookControl> m_documentWorkbook;
    std::unique_ptr<ExecDialogLogic> m_execLogic;
    QPointer<frmExec> m_execDialog;
    bool m_building = false;
    // The status bar's line with the last result; hidden while the window is busy.
    QPointer<ElidedLabel> m_result;
};

} // namespace zk
