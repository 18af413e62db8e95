#pragma once
#include "platform/dbx/DbxFaultTable.h"
#include "platform/dbx/EditorRegistry.h"
#include "platform/dbx/SimulatedEditor.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace zk {

class DbxApi;
class Prompter;

// The simulated desktop the program finds its editors on: the top-level windows, the
// processes behind them, the editors' DBX libraries, and a fault table for tests. It is
// filled from the editor registry file; an editor keeps its design in memory for as long
// as the desktop lives, also across re-reads of the registry.
class EditorDesktop : public std::enable_shared_from_this<EditorDesktop> {
public:
    static std::shared_ptr<EditorDesktop> Create();

    // Reads the registry file. Windows no longer listed go away, but for editors that hold
    // unsaved changes (see Editors); an editor still listed (same kind, executable and
    // design file) keeps its state. Returns false with `error` when the file cannot be read;
    // the desktop then has no windows.
    bool LoadRegistry(const QString& registryPath, QString* error = nullptr);
    // Adds one window (tests; or a registry read by other means). Returns its handle.
    qint64 AddWindow(EditorWindowEntry entry);

    struct Window {
        qint64 handle = 0;
        QString title;
    };
    // Every top-level window, in the order the registry lists them.
    std::vector<Window> TopLevelWindows() const;
    // The executable of the process that owns the window; empty for an unknown handle or
    // a window without a process the program may query.
    QString ExePathOfWindow(qint64 handle) const;
    // The executables of the running editor processes, in start order.
    QStringList ProcessExePaths() const;
    // Brings the window to the front: of several editors that could serve a link, the
    // one activated last does.
    void ActivateWindow(qint64 handle);

    // "Loads" the DBX library file of an installation: the file must be a DBX library
    // marker (its text begins with kDbxLibraryMarker); nothing is ever loaded as code.
    // Null when the file is missing or is not such a marker.
    std::shared_ptr<DbxApi> LoadDbxLibrary(const QString& libraryPath);
    static constexpr char kDbxLibraryMarker[] = "ZK simulated DBX library";

    DbxFaultTable& faults() { return m_faults; }

    // Where the editors ask their questions (a design file changed on disk, unsaved changes
    // at their end): the program's boxes. Without one, nothing is asked and nothing is
    // dropped or written over: a changed file is not read over unsaved changes, and a save
    // over it is refused.
    void set_prompter(Prompter* prompter) { m_prompter = prompter; }
    Prompter* prompter() const { return m_prompter; }

    // The editors end with the program: as an editor does at its end, each that holds
    // changes not saved in its design file asks whether to save them ("Да": saved, asking
    // first when the file changed on disk; "Нет": dropped; "Отмена"). True when the program
    // may end: every such editor saved or was told to drop its changes. "Отмена", a declined
    // save or one that failed (its cause shown) leaves every editor as it was, apart from
    // the saves made.
    bool MayEnd();
    // How many DBX links are open right now (every exchange must leave none open).
    int OpenLinkCount() const;

    SimulatedEditor* EditorByHandle(qint64 handle);
    // The editor of `kind` whose executable lies in `installFolder`: the one activated
    // last, else the first listed; null when none.
    SimulatedEditor* EditorFor(const QString& installFolder, const QString& kind);
    // Every editor: those the registry lists, then those it no longer lists that still hold
    // unsaved changes.
    std::vector<SimulatedEditor*> Editors();

    DbxLong NextLinkSerial() { return ++m_linkSerial; }

private:
    EditorDesktop() = default;
    struct Slot {
        qint64 handle = 0;
        EditorWindowEntry entry;
        std::unique_ptr<SimulatedEditor> editor; // null for a window that is no editor
    };
    std::vector<Slot> m_windows;
    // Editors no longer listed that hold changes not saved in their design files: no window
    // of the desktop, but asked at the end (MayEnd) and taken back when listed again.
    std::vector<Slot> m_unlisted;
    DbxFaultTable m_faults;
    qint64 m_nextHandle = 0x00020010;
    int m_activations = 0;
    DbxLong m_linkSerial = 0;
    Prompter* m_prompter = nullptr;
};

// A folder path in the form used to compare installations: canonical when it exists,
// else absolute and cleaned.
QString ComparablePath(const QString& path);

} // namespace zk
