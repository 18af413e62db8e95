#pragma once
#include <QString>

#include "documents/DocumentBuilders.h"
#include "documents/DocumentHost.h"
#include "documents/DocumentWorkspace.h"

namespace zk {

class KalvexInterface;
class Prompter;
struct ModelContext;
struct ProgramSettings;

// Everything the build driver works with.
struct DocumentContext {
    // The build's own options, taken once at its start: the stored settings change under a
    // build that turns the event loop (another window's dialog, the settings dialog).
    const ProgramSettings& settings;
    ModelContext& model;
    KalvexInterface& kalvex; // the formatter; forming is reached only through it
    Prompter& prompter;
    DocumentHost& host;
    DocumentWorkspace& workspace;
    LineBreakLookup lineBreaks; // learned line breaks (the reference database)
    QString gsPcadTitle;        // the title of the chosen editor window
};

// Produces a list of elements, a specification, a purchased-items list or the (empty)
// reliability sheet. When the active workbook holds the register "список" and another sheet
// is active (PreparedSheet), that sheet is filled as its own kind says; the user's document
// workbook is read anew from its file for that, asked for, copied aside and written back
// with only the filled sheet changed (a sheet that gets nothing, a file gone, changed beyond
// recognition or held open by the spreadsheet program is said to be so, and nothing is
// written). Otherwise a new workbook is made, built, formed as the kind's output mode says,
// saved in the output folder and handed to the desktop. Single steps that fail are skipped
// and listed to the user once the document is saved; a document whose forming failed is
// saved unformed and said to be so.
void CreateDocument(DocumentContext& ctx, const VariantRows& variants, const QString& kind, int nFirstPageNumber,
                    bool bSpaceAfterComma);

// Shows the user where a saved document went ("Документ сохранен: <path>") and hands it to
// the desktop; a hand-over that fails is said in a message with the file's path.
void ReportSaved(DocumentHost& host, const DocumentWorkspace& workspace, Prompter& prompter, const QString& path,
                 bool unformed = false);

// The sheet name of a new document: the designation, else the file name in the editor
// window's title ("P-CAD 2004 Schematic - [Plata new.sch]" -> "Plata"), followed by the
// change number in brackets.
QString NewDocumentSheetName(const QString& aOboz, const QString& aIzme, const QString& pcadTitle);

// The first position number when positions are appended to a specification: the last
// position number on the sheet plus 3, or 2 when the sheet has none.
int FirstAppendedPosition(Worksheet& sheet);

} // namespace zk
