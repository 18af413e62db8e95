#pragma once
#include "platform/dbx/EditorRegistry.h"
#include "platform/dbx/SimDesign.h"

#include <optional>

namespace zk {

class Prompter;

// One running editor of the simulated desktop: its registry entry, the design it holds in
// memory, and the state of the one DBX link it serves at a time. The design is read from
// its file when a link first needs it and then lives with the editor, as an open design
// lives in a real editor's memory: links see each other's changes, and only a save
// writes the file.
//
// Like an editor that watches its file, it notices when the design file changed on disk
// since it was read or saved (another program, a text editor, a version-control update):
// the next link reads the file again, so that nobody works on a stale copy. What it holds
// and has not saved is never dropped or written over an outside change without the user's
// word: the editor asks, through `ask`, the boxes of the program it runs in (the simulated
// editor has no windows of its own).
class SimulatedEditor {
public:
    explicit SimulatedEditor(EditorWindowEntry entry) : m_entry(std::move(entry)) {}

    const EditorWindowEntry& entry() const { return m_entry; }
    void set_title(const QString& title) { m_entry.title = title; }

    // Makes the design ready for a link. Reads the design file unless the design is in
    // memory already; an editor without a design file holds an empty untitled design. A
    // design in memory whose file changed on disk is read again; when it holds unsaved
    // changes, `ask` is asked first whether to drop them, and without `ask`, or on "Нет",
    // the design in memory stays (that version of the file is not asked about again). A
    // file gone from the disk leaves the design in memory as it is. A changed file that
    // cannot be read gives its status and `detail`, and the design in memory stays. A
    // version of the file that was read and refused is refused again with the same status
    // and `detail`, without a read, until the file changes; over unsaved changes it is
    // asked about first, as any changed version, and "Нет" keeps the design in memory.
    DbxLong EnsureLoaded(Prompter* ask = nullptr, QString* detail = nullptr);
    // The design in memory, or null before it was loaded.
    SimDesign* design() { return m_design ? &*m_design : nullptr; }
    // The design path the editor reports (empty for an untitled design).
    QString ReportedDesignPath() const;
    // Writes the design in memory to the design file, atomically; a design without unsaved
    // changes whose file is as it was read or saved leaves the file as it is. When the file changed on
    // disk since it was read or saved, `ask` is asked first whether to write over it; "Нет"
    // gives UnableToOpenFile with an empty `detail` (nothing to report), and without `ask`
    // the save is refused with the cause in `detail`. The file is looked at again once the
    // new one is written, just before it is replaced, until a look finds it as the look
    // before did, so that a change made while the design is written is asked about in the
    // same way; a save that stops there leaves nothing of its own behind.
    DbxLong Save(Prompter* ask = nullptr, QString* detail = nullptr);

    // The design in memory holds changes that its file lacks.
    bool HasUnsavedChanges() const { return m_design && m_unsaved; }
    // A link changed the design in memory.
    void NoteChange() { m_unsaved = true; }
    // Forgets the design in memory and its changes; the next link reads the file.
    void Discard();
    // The design file as the editor names it in its questions.
    QString DesignFileName() const;
    // What the user is told of a save that failed for the cause `detail`.
    QString SaveFailureText(const QString& detail) const;

    // Link state; 0 when no link is open.
    DbxLong linkSerial = 0;
    // Walk cursors of the open link: the index of the item the next "next" call gives,
    // -1 before the walk's first call. A deletion before a cursor moves it back, so that
    // deleting the current item lets the walk go on with the following one.
    int compNext = -1;
    int attrComp = -1;
    int attrNext = -1;
    int designAttrNext = -1;
    int symComp = -1;
    int symNext = -1;
    int activation = 0; // when the window was last activated (higher = later)

    void ResetWalks() { compNext = attrComp = attrNext = designAttrNext = symComp = symNext = -1; }

private:
    // What the design file on disk is: the version the design in memory was read from or
    // saved to, the changed version the user kept unsaved changes over, a version that was
    // refused, none (a file gone from the disk: there is nothing to read), or a changed one,
    // whose print `changed` gets, with its hash and `content` its bytes when it had to be
    // read to be told from a known version. Each version is read once: a known one is told
    // by its identity, size and times.
    enum class OnDisk { AsRead, KeptOver, Refused, Gone, Changed };
    OnDisk versionOnDisk(FileFingerprint* changed = nullptr, QByteArray* content = nullptr);
    // True when the design may be written over the file as it is on disk now: the version
    // the design was read from or saved to, none, or `agreed`, a changed version the user
    // agreed to write over, and a look after the one that found it sees the file as it was
    // then. Any other version is asked about (and becomes `agreed` on "Да"), and so is a
    // file that keeps changing from look to look, a bounded number of looks long; "Нет" or
    // nobody to ask gives false with `cause`, "" when there is nothing to report.
    bool mayWriteOver(Prompter* ask, FileFingerprint& agreed, QString& cause);
    // `version` gets the changed version `changed` with its hash, read again until a look
    // after the read finds the file as the read did; false when the file was still changing
    // at the last look.
    bool stillVersion(const FileFingerprint& changed, FileFingerprint& version) const;
    // `changed` with its hash: the file is read for it when the print has none.
    FileFingerprint hashedPrint(const FileFingerprint& changed) const;

    EditorWindowEntry m_entry;
    std::optional<SimDesign> m_design;
    bool m_unsaved = false;
    // The design file as it was read or last saved.
    FileFingerprint m_fileAsRead;
    // A changed version of the file that the user chose not to read over unsaved changes.
    std::optional<FileFingerprint> m_keptOver;
    // A version of the file that was read and refused, and what was said of it.
    struct Refusal {
        FileFingerprint print;
        DbxLong status = 0;
        QString detail;
    };
    std::optional<Refusal> m_refused;
};

} // namespace zk
