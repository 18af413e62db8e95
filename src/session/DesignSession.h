#pragma once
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

// Which design a window is bound to: the chosen editor window and its link library. A
// design read through one binding must never be written through another.
struct DesignBinding {
    QString title;
    qint64 hwnd = 0;
    QString app;
    const void* library = nullptr;
    bool operator==(const DesignBinding&) const = default;
};
DesignBinding CurrentBinding(const PcadContext& pcad);

// What reading, writing and saving need of the editor link (the program's link, or a fake
// in tests).
class DesignDoor {
public:
    virtual ~DesignDoor() = default;
    virtual DesignBinding Binding() const = 0;
    // Reads the design into `model`; see AttributesFromPCAD.
    virtual void AttributesFromPCAD(ModelContext& model, QString& sProdsText, QStringList& garrNotes, StatusPanel* all,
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
    Refused,   // the window's design is no longer the bound one: nothing written or saved
};

// The data a main window holds of its design: the model it was loaded into (its own, so
// that a repeated program start cannot take it away), the binding it was read through,
// the notes as loaded and as edited. It decides the write-back dialogue and the close
// question; the window only shows the results.
class DesignSession {
public:
    DesignSession(std::shared_ptr<ModelContext> model, Prompter& prompter);

    ModelContext& model() const { return *m_model; }
    const DesignBinding& binding() const { return m_binding; }
    bool loaded() const { return m_loaded; }

    // Reads the design: the model, the variant list text and the notes. The notes as
    // loaded become the reference of the notes box.
    void Read(DesignDoor& door, StatusPanel* all, StatusPanel* exc, QString& sProdsText);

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
    // write-back wrote nothing or whose design could not be saved, keep the window open,
    // so no edit is lost silently.
    bool MayClose(DesignDoor& door, MainWindowPanels& panels, const std::function<void(bool)>& working = {});

    // The question before a refresh replaces unsaved edits. True when the refresh may go on.
    bool MayRefresh(const MainWindowPanels& panels);

private:
    std::shared_ptr<ModelContext> m_model;
    Prompter& m_prompter;
    DesignBinding m_binding;
    bool m_loaded = false;
    QString m_notesAsLoaded;
    bool m_notesChanged = false;
    QStringList m_notes{QString()};
};

} // namespace zk
