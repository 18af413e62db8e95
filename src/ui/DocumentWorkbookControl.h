#pragma once
#include <QPointer>
#include <QString>

#include <optional>

class QAction;
class QWidget;

namespace zk {

class DocumentWorkspace;
class ElidedLabel;
class Workbook;
class frmMain;
struct ProgramContext;

// The main window's commands for the document workbook a user keeps (one with the register
// "список"): opened from its file into the window's spreadsheet application, with the sheet
// the next build fills chosen among its sheets, and closed again. While one is open the
// toolbar says which file and sheet a build fills, and the Execute dialog says so too.
class DocumentWorkbookControl {
public:
    DocumentWorkbookControl(ProgramContext& ctx, frmMain& main, DocumentWorkspace& workspace);

    // "Открыть документ...": the file from the open-file dialog (.xlsx), then its sheet. A file
    // that is no readable document workbook, or the register chosen as the sheet, is refused
    // with words; the workbook open before stays open then.
    void Open(QWidget* owner);
    // "Лист документа...": another sheet of the open workbook.
    void ChooseSheet(QWidget* owner);
    // "Закрыть документ": builds make new workbooks again.
    void Close();
    bool IsOpen() const;

    // What the next build fills, in full; empty while builds make new workbooks.
    QString TargetWords() const;
    // Shows the target anew: after a build (the sheet's kind may change), a card set (made in
    // a workbook of its own, after which the document is the active workbook again), or a
    // command of this class.
    void Refresh();

private:
    // The sheet chosen in the dialog (`current` first), or none when it was cancelled.
    std::optional<QString> AskSheet(const Workbook& book, const QString& current, QWidget* owner) const;
    void Warn(const QString& words) const;

    ProgramContext& m_ctx;
    frmMain& m_main;
    DocumentWorkspace& m_workspace;
    QString m_lastFolder; // where the open-file dialog showed the last file chosen
    QPointer<ElidedLabel> m_label;
    QPointer<QAction> m_labelAction;
};

} // namespace zk
