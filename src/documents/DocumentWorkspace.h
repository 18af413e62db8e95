#pragma once
#include <QString>

#include <functional>

#include "platform/spreadsheet/Application.h"

namespace zk {

class Prompter;

// The spreadsheet side of document generation: the in-process application whose active
// workbook a build may fill, where finished workbooks are saved, and how they are handed
// to the desktop's spreadsheet program.
class DocumentWorkspace {
public:
    DocumentWorkspace();

    Application& app() { return m_app; }

    // The folder finished documents are saved in; empty: the design's folder.
    const QString& OutputFolder() const { return m_outputFolder; }
    void set_OutputFolder(const QString& folder) { m_outputFolder = folder; }

    // Opens a saved workbook (the file a user prepared with its register "список") in the
    // application as its active workbook, so that the next build fills its active sheet.
    // Gives the failure's description in `error` and nothing when it cannot be read.
    WorkbookPtr OpenDocumentWorkbook(const QString& path, const QString& activeSheet, QString* error);

    // Hands a saved file to the desktop (the program opens it in the spreadsheet program);
    // none (tests, headless runs): the file is only saved. False when the desktop could not
    // take the file.
    using HandOver = std::function<bool(const QString& path)>;
    void set_HandOver(HandOver handOver) { m_handOver = std::move(handOver); }
    bool HandOverFile(const QString& path) const { return !m_handOver || m_handOver(path); }

    // Writes a workbook to a file; the default writes .xlsx.
    using Saver = std::function<void(Workbook& book, const QString& path)>;
    void set_Saver(Saver saver) { m_saver = std::move(saver); }
    void Save(Workbook& book, const QString& path) const { m_saver(book, path); }

    // The workbook the last build made; it stays open until the next build makes another.
    const WorkbookPtr& LastProduced() const { return m_lastProduced; }
    void set_LastProduced(const WorkbookPtr& book);
    // The file the last build wrote ("" when none).
    const QString& LastSavedPath() const { return m_lastSavedPath; }
    void set_LastSavedPath(const QString& path) { m_lastSavedPath = path; }

private:
    Application m_app;
    QString m_outputFolder;
    HandOver m_handOver;
    Saver m_saver;
    WorkbookPtr m_lastProduced;
    QString m_lastSavedPath;
};

// A file name for a document from its sheet name: path separators, "..", control
// characters and the characters no file system takes are removed; "Документ" when nothing
// is left. The name carries ".xlsx".
QString DocumentFileName(const QString& sheetName);
// `folder`/`fileName`, or, when that file exists, the first free "<name> (2).xlsx",
// "<name> (3).xlsx", ... An existing file is never chosen.
QString FreeFilePath(const QString& folder, const QString& fileName);

// Saves a built document with `save` (which throws SheetError) at `path`. When the folder
// refuses the file (read-only, full, no right), says why and offers a save-file dialog with
// the same file name in the user's home folder, and so on until the document is saved or
// the user answers "Отмена", which is told that nothing was kept (after `preface`, the
// build's own failures). The path the document went to; empty when it was not saved.
QString SaveBuiltDocument(Prompter& prompter, const std::function<void(const QString& path)>& save, const QString& path,
                          const QString& preface = {});

} // namespace zk
