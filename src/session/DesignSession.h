#pragma once
#include "pcad/DesignBinding.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace zk {

class MainWindowPanels;
class Prompter;
class StatusPanel;
struct ModelContext;
struct PcadContext;

// What reading, writing and saving need of the editor link (the program's link, or a fake
// in tests).
class DesignDoor {
public:
    virtual ~DesignDoor() = default;
    // The design the link is pointed at now.
    virtual DesignBinding Binding() const = 0;
    // Points the link at `binding`; the words that say why it cannot be (its editor window
    // is gone), or empty.
    virtual QString PointAt(const DesignBinding& binding) = 0;
    // Reads the design into `model`; see AttributesFromPCAD. False when the design could not
    // be read (the reader has said why); what the model held may be partly replaced then.
    virtual bool AttributesFromPCAD(ModelContext& model, QString& sProdsText, QStringList& garrNotes, StatusPanel* all,
                                    StatusPanel* exc) = 0;
    // Writes the changes of `model` back; see AttributesToPCAD.
    virtual bool AttributesToPCAD(ModelContext& model, const QString& sProdsText, const QStringList& garrNotes,
                                  int& nDesignAttrs, int& nComps, int& nCompAttrs) = 0;
    // The file names of the design's schematic and board; empty when it has none.
    virtual QString SchFile() const = 0;
    virtual QString PcbFile() const = 0;
    // Saves the design of the editor of `kind`; true when saved (it reports itself).
    virtual bool FileIsSaved(const QString& kind) = 0;
    // The designator of the component selected in the editor, or an empty text after the
    // editor link has warned the user.
    virtual QString SelectedRefDes() = 0;
};

// How a write-back ended.
enum class WriteBackResult {
    Written,   // the writer wrote the changes
    Unchanged, // nothing to write
    Failed,    // the writer could not write ("Атрибуты в файле не изменены.")
    NotSaved,  // written into the editor's design, whose file could not be saved: the
               // changes count as unsaved again
    Refused,   // the window holds no design, or cannot reach it: nothing written or saved
};

// The data a main window holds of its design: the model it was loaded into (its own, so
// that a repeated program start cannot take it away), the design it was chosen with, the
// notes as loaded and as edited. Every exchange with the editor reaches that design and
// leaves the link pointed where it found it (the load dialog may have chosen another one
// meanwhile). It decides the write-back dialogue and the close question; the window only
// shows the results.
class DesignSession {
public:
    DesignSession(std::shared_ptr<ModelContext> model, Prompter& prompter);

    ModelContext& model() const { return *m_model; }
    // The design this window holds: the one the link was pointed at when it first read.
    const DesignBinding& binding() const { return m_binding; }
    // A read of the design has succeeded.
    bool loaded() const { return m_loaded; }

    // Reads the design: the model, the variant list text and the notes. The notes as
    // loaded become the reference of the notes box. A read that fails or cannot reach the
    // design replaces nothing: the model keeps its components and title block, the notes
    // their texts, and the result is false.
    bool Read(DesignDoor& door, StatusPanel* all, StatusPanel* exc, QString& sProdsText);

    // The designator of the component selected in the design's editor; empty after the
    // user has been told why not.
    QString SelectedRefDes(DesignDoor& door);
    // Points the link at this window's design again (the load dialog chose another one and
    // was closed without loading it). Quiet: an exchange that cannot reach it says so.
    void PointLinkBack(DesignDoor& door);

    // ---- notes ----
    QString sNotesAsLoaded() const { return m_notesAsLoaded; }
    bool bNotesChanged() const { return m_notesChanged; }
    const QStringList& garrNotes() const { return m_notes; }
    // The notes box changed: the note lines and the changed mark follow its text.
    void NotesBoxChanged(const QString& text);

    // ---- unsaved changes ----
    // A component or a title-block row differs from the design, or a variant does.
    bool AttrIsChanged(const MainWindowPanels& panels) const;
    bool HasUnsavedChanges(const MainWindowPanels& panels) const { return AttrIsChanged(panels) || m_notesChanged; }

    // ---- commands ----
    // "&Выгрузить": writes the changes (when there are any) and offers to save the design.
    // `working` is called with true before the writer runs and false after it (the
    // window's hourglass).
    WriteBackResult WriteBack(DesignDoor& door, MainWindowPanels& panels,
                              const std::function<void(bool)>& working = {});

    // The question before the window closes. True when the window may close: nothing
    // unsaved, "No", or "Yes" with the changes written. Cancel, and a "Yes" whose
    // write-back wrote nothing, refused a text or whose design could not be saved, keep the
    // window open, so no edit is lost silently.
    bool MayClose(DesignDoor& door, MainWindowPanels& panels, const std::function<void(bool)>& working = {});

    // The question before a refresh replaces unsaved edits. True when the refresh may go on.
    bool MayRefresh(const MainWindowPanels& panels);

private:
    // Runs `exchange` with the link pointed at this window's design and points it back
    // afterwards. False, after the user has been told why, when the design cannot be reached.
    bool WithOwnDesign(DesignDoor& door, const std::function<void()>& exchange);
    WriteBackResult WriteBackToOwnDesign(DesignDoor& door, MainWindowPanels& panels,
                                         const std::function<void(bool)>& working);
    // "Да" to "Сохранить файл?": saves the schematic's and the board's files that the program
    // knows, and says so when the window's own file is not known. True when the window's own
    // design file was saved.
    bool SaveDesignFiles(DesignDoor& door, MainWindowPanels& panels);

    std::shared_ptr<ModelContext> m_model;
    Prompter& m_prompter;
    DesignBinding m_binding;
    bool m_bound = false;
    bool m_loaded = false;
    QString m_notesAsLoaded;
    bool m_notesChanged = false;
    QStringList m_notes{QString()};
};

} // namespace zk
