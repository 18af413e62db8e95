#pragma once
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/spreadsheet/Application.h"

namespace zk {

class Prompter;

// A document workbook read from its file.
struct DocumentFile {
    WorkbookPtr book;
    QString path; // absolute
};

// The document workbook read anew from its file for one fill: the fill starts from what the
// file holds at that moment and writes back only what it changed on the sheet it fills.
struct DocumentFill {
    QByteArray bytes;                  // the file as it was read
    WorkbookPtr book;                  // read from them
    WorksheetPtr sheet;                // the sheet to fill, the book's active one
    std::unique_ptr<Worksheet> before; // that sheet as it was read
};

// The spreadsheet side of document generation: the in-process application whose active
// workbook a build may fill, where finished workbooks are saved, and how they are handed
// to the desktop's spreadsheet program.
class DocumentWorkspace {
public:
    DocumentWorkspace();

    Application& app() { return m_app; }
    const Application& app() const { return m_app; }

    // The folder finished documents are saved in; empty: the design's folder.
    const QString& OutputFolder() const { return m_outputFolder; }
    void set_OutputFolder(const QString& folder) { m_outputFolder = folder; }

    // ---- the document workbook the user keeps -------------------------------------------
    // A workbook file with its register "список", opened into the application as its active
    // workbook, stands in for the workbook a user opens in the spreadsheet program: the next
    // build reads the file anew, fills the sheet chosen and writes back what it changed. One
    // is open at a time; the file stays the user's between builds.

    // Reads a document workbook for opening: a readable .xlsx file (read within the reader's
    // limits) that holds the register "список". Otherwise nothing, and `error` says why in the
    // user's words.
    static std::optional<DocumentFile> ReadDocumentWorkbook(const QString& path, QString* error);
    // Makes the workbook read the application's active workbook, with `sheet` active (the
    // sheet active when the file was saved when empty), in place of the one opened before.
    // With the register itself active every build makes a new workbook: refused then, and
    // `error` says so. False when it was not opened.
    bool OpenDocumentWorkbook(DocumentFile file, const QString& sheet, QString* error);
    // Both in one.
    WorkbookPtr OpenDocumentWorkbook(const QString& path, const QString& sheet, QString* error);
    // The document workbook open now; null when none is.
    WorkbookPtr DocumentWorkbook() const;
    // Makes another sheet of it the active sheet. The register refused: the workbook is
    // closed then (every build would make a new one), and `error` says so.
    bool ActivateDocumentSheet(const QString& sheet, QString* error);
    // Closes it; builds make new workbooks again.
    void CloseDocumentWorkbook();

    // The open document's file read anew, with the same sheet active in the workbook read,
    // which becomes the active workbook while the fill runs. Nothing when the file is gone,
    // unreadable, no longer holds the register or the sheet; `error` says so then.
    std::optional<DocumentFill> ReadDocumentForFill(QString* error);
    // Saves a fill's workbook to `path`: the filled sheet's changes written into the package
    // it was read from, every other part as it was. Throws SheetError.
    static void SaveFill(const DocumentFill& fill, const QString& path);
    // Ends a fill: saved to `savedPath`, its workbook is the open document from then on (at
    // that file); not saved (empty), it is let go and the document stays as it was.
    void EndFill(DocumentFill fill, const QString& savedPath);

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
    DocumentFile m_document;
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
// the same file name in `offerFolder` (the user's home folder when empty), and so on until
// the document is saved or the user answers "Отмена", which is told that nothing was kept
// (after `preface`, the build's own failures). The path the document went to; empty when it
// was not saved.
QString SaveBuiltDocument(Prompter& prompter, const std::function<void(const QString& path)>& save, const QString& path,
                          const QString& preface = {}, const QString& offerFolder = {});

// The lock file a spreadsheet program keeps beside a workbook it has open (LibreOffice's
// ".~lock.<name>#", Excel's "~$<name>"); empty when there is none.
QString SpreadsheetLockOf(const QString& path);
// What the user is told when a fill finds the workbook open in the spreadsheet program.
QString HeldBySpreadsheetWords(const QString& path, const QString& lock);

} // namespace zk
