#pragma once
#include "platform/dbx/DbxApi.h"
#include "platform/dbx/DbxRecords.h"

#include <QString>

#include <memory>
#include <vector>

namespace zk {

class EditorDesktop;

// One row of the window table: the columns 0 to 3 of a found editor window.
struct PcadWindowRow {
    QString title;       // 0: the window title as read
    QString versionCode; // 1: the DBX version code, "16000" or "18000"
    QString kind;        // 2: the editor kind, "sch" or "pcb"
    QString handle;      // 3: the window handle as a decimal number
};

// The program-wide state of the editor link: the editor windows found, the chosen editor
// (current-design variables), the bound DBX library and the state of the link. The
// program keeps one and hands it to the code that talks to the editor; tests make their own.
struct PcadContext {
    // Where the editors run. FindPcadWindows creates it when missing and re-reads
    // `editorRegistry` into it when that is set.
    std::shared_ptr<EditorDesktop> desktop;
    QString editorRegistry;
    // Why the last FindPcadWindows found no editor in the registry file, in the user's
    // words (the file, and what is wrong with it); empty when it found one or read no file.
    QString editorRegistryProblem;

    // The editor windows found by FindPcadWindows; one empty row when none was found.
    std::vector<PcadWindowRow> garrPcadWindows{PcadWindowRow{}};

    // Current-design variables, copied from the chosen row.
    QString gsPcadTitle;
    DbxLong gnDbxVersion = 0;
    QString gsPcadApp = QStringLiteral("pcb");
    qint64 gnPcadHwnd = 0;

    // The DBX library bound by InstalDBXDLL (none at start); every DBX call goes to it.
    std::shared_ptr<DbxApi> gnDbxLibHandle;

    // The state of the link: the context of the open link, the status of the last DBX
    // operation, and the file names of the saved schematic and board (never cleared).
    DbxContext gtContext;
    DbxLong gnDbxStatus = 0;
    QString gsSchFile;
    QString gsPcbFile;
    // The folder of the last design found saved; documents are saved beside it.
    QString gsDesignFolder;
    // The design files the editors of each kind held when their window was last chosen
    // (empty: unknown, or an untitled design). While one is set, a link to an editor of that
    // kind must reach that file: the editor the link reaches may hold another design since.
    QString gsSchPath;
    QString gsPcbPath;

    // The last OpenPcadDesign was refused by the editor itself, which answered: it could not
    // read its design file, or it holds another design than the one learnt. The refusal has
    // been shown in the editor's words; nothing is left to say about the link.
    bool openRefusedByEditor = false;

    // The design file learnt for `kind` ("sch" or "pcb").
    QString DesignPathOf(const QString& kind) const { return kind == u"sch" ? gsSchPath : gsPcbPath; }

    // The editors end with the program: true when they may, after asking about what they
    // hold unsaved (false: the user cancelled, or a save failed).
    bool EditorsMayEnd();

    // The bound library, or null.
    DbxApi* dbx() const { return gnDbxLibHandle.get(); }
};

} // namespace zk
