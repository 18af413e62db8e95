/*
 * Carries out the main window's document-workbook commands: Open picks a file, reads it, asks for
 * a sheet and hands both to the workspace; ChooseSheet asks again for the open workbook; Close
 * closes it. Every command ends in Refresh, which makes the document the active workbook again and
 * shows or hides a toolbar label naming the file, the sheet and what a build does to it. The
 * anonymous Target finds the prepared sheet among the workbook's sheet choices, and both Refresh
 * and TargetWords rely on it. The sheet dialog is only offered while the context has a goKalvex.
 */
#include "ui/DocumentWorkbookControl.h"

#include "documents/DocumentWorkspace.h"
#include "documents/PreparedSheets.h"
#include "platform/desktop/Prompter.h"
#include "session/ProgramContext.h"
#include "ui/DocumentSheetDialog.h"
#include "ui/ElidedLabel.h"
#include "ui/frmMain.h"
#include "workbook/clsKalvex.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QToolBar>

namespace zk {

namespace {

// The sheet the next build fills as a choice, with what it is; none when a build makes a new
// workbook.
std::optional<DocumentSheetChoice> Target(const DocumentWorkspace& workspace, KalvexInterface* kalvex)
{
    // None when there is no document workbook, no prepared sheet, a prepared sheet that belongs to
    // another workbook, or no Kalvex interface.
    const WorkbookPtr book = workspace.DocumentWorkbook();
    const WorksheetPtr sheet = book ? PreparedSheet(workspace.app()) : nullptr;
    if (!sheet || sheet->Parent() != book.get() || !kalvex)
        return std::nullopt;
    // The sheet is looked up by name so the result carries its sod; a name missing from the
    // choices gives none.
    for (const DocumentSheetChoice& c : DocumentSheetChoices(*book, *kalvex))
        if (c.name == sheet->Name())
            return c;
    return std::nullopt;
}

// What a build does to the sheet, in the few words the toolbar has room for.
QString FillBriefly(const DocumentSheetChoice& sheet)
{
    // Nothing, and any value outside the three cases, falls through to "не заполняется".
    switch (PreparedFillOf(sheet.sod)) {
    case PreparedFill::Rebuild:
        return QStringLiteral("заполнится заново");
    case PreparedFill::Append:
        return QStringLiteral("добавятся строки");
    case PreparedFill::Nothing:
        break;
    }
    return QStringLiteral("не заполняется");
}

} // namespace

DocumentWorkbookControl::DocumentWorkbookControl(ProgramContext& ctx, frmMain& main, DocumentWorkspace& workspace)
    : m_ctx(ctx), m_main(main), m_workspace(workspace)
{
}

void DocumentWorkbookControl::Warn(const QString& words) const
{
    m_ctx.prompter.Message(words, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

std::optional<QString> DocumentWorkbookControl::AskSheet(const Workbook& book, const QString& current,
                                                         QWidget* owner) const
{
    // Without the interface no choices can be listed, so this reads as a cancel and the callers
    // then do nothing.
    if (!m_ctx.goKalvex)
        return std::nullopt;
    DocumentSheetDialog dialog(book.FullName(), DocumentSheetChoices(book, *m_ctx.goKalvex), current, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

void DocumentWorkbookControl::Open(QWidget* owner)
{
    // The start folder falls back in order: the last folder chosen, the workspace's output folder,
    // the session's design folder, then the home folder.
    QString folder = m_lastFolder;
    if (folder.isEmpty())
        folder =
            m_workspace.OutputFolder().isEmpty() ? m_main.session().binding().designFolder : m_workspace.OutputFolder();
    if (folder.isEmpty())
        folder = QDir::homePath();
    const std::optional<QString> path =
        m_ctx.prompter.OpenFileName(QStringLiteral("Открыть документ"), folder, QStringLiteral("Книга Excel (*.xlsx)"));
    if (!path || path->isEmpty())
        return;
    // Remembered even when the file then fails to read, so the dialog reopens where the user
    // looked.
    m_lastFolder = QFileInfo(*path).absolutePath();
    QString error;
    std::optional<DocumentFile> file = DocumentWorkspace::ReadDocumentWorkbook(*path, &error);
    if (!file) {
        Warn(error);
        return;
    }
    // The workbook's saved active sheet is the dialog's first choice, or no name when it has none.
    const WorksheetPtr saved = file->book->ActiveSheet();
    const std::optional<QString> sheet = AskSheet(*file->book, saved ? saved->Name() : QString(), owner);
    if (!sheet)
        return;
    // Refresh runs on failure too, since the workspace may have left a workbook open from before.
    if (!m_workspace.OpenDocumentWorkbook(std::move(*file), *sheet, &error))
        Warn(error);
    Refresh();
}

void DocumentWorkbookControl::ChooseSheet(QWidget* owner)
{
    // Without an open document the command does nothing.
    const WorkbookPtr book = m_workspace.DocumentWorkbook();
    if (!book)
        return;
    const WorksheetPtr active = book->ActiveSheet();
    const std::optional<QString> sheet = AskSheet(*book, active ? active->Name() : QString(), owner);
    if (!sheet)
        return;
    QString error;
    if (!m_workspace.ActivateDocumentSheet(*sheet, &error))
        Warn(error);
    Refresh();
}

void DocumentWorkbookControl::Close()
{
    m_workspace.CloseDocumentWorkbook();
    Refresh();
}

bool DocumentWorkbookControl::IsOpen() const { return m_workspace.DocumentWorkbook() != nullptr; }

QString DocumentWorkbookControl::TargetWords() const
{
    const std::optional<DocumentSheetChoice> target = Target(m_workspace, m_ctx.goKalvex.get());
    // A target exists only when a document workbook does, so the dereference always has a book.
    return target ? PreparedTargetWords(*m_workspace.DocumentWorkbook(), *target) : QString();
}

void DocumentWorkbookControl::Refresh()
{
    // A card set leaves its own workbook active; the document stays the one builds fill.
    if (const WorkbookPtr book = m_workspace.DocumentWorkbook(); book && m_workspace.app().ActiveWorkbook() != book)
        book->Activate();
    const std::optional<DocumentSheetChoice> target = Target(m_workspace, m_ctx.goKalvex.get());
    // The label is created only when a target first appears; after that it is hidden rather than
    // destroyed.
    if (!m_label && !target)
        return;
    if (!m_label) {
        // It takes the room the toolbar's buttons leave, and a long file name gives way in
        // its middle rather than the line going behind the toolbar's overflow button.
        m_label = new ElidedLabel(m_main.tbMain);
        m_label->setContentsMargins(8, 0, 8, 0);
        m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // addWidget returns the toolbar action, and visibility goes through this action, not
        // through the label.
        m_labelAction = m_main.tbMain->addWidget(m_label);
    }
    if (target) {
        const Workbook& book = *m_workspace.DocumentWorkbook();
        // The file name is the middle part, so it is the part shortened; the tooltip holds the
        // full native path and the full target words.
        m_label->setParts(QStringLiteral("Документ: "), PreparedTargetFile(book),
                          QStringLiteral(", лист \"%1\": %2").arg(target->name, FillBriefly(*target)),
                          QDir::toNativeSeparators(book.FullName()) + u'\n' + PreparedTargetWords(book, *target));
    }
    m_labelAction->setVisible(target.has_value());
}

} // namespace zk
