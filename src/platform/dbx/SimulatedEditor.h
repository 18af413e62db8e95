#pragma once
#include "platform/dbx/EditorRegistry.h"
#include "platform/dbx/SimDesign.h"

#include <optional>

namespace zk {

// One running editor of the simulated desktop: its registry entry, the design it holds in
// memory, and the state of the one DBX link it serves at a time. The design is read from
// its file when a link first needs it and then lives with the editor, as an open design
// lives in a real editor's memory: links see each other's changes, and only a save
// writes the file.
class SimulatedEditor {
public:
    explicit SimulatedEditor(EditorWindowEntry entry) : m_entry(std::move(entry)) {}

    const EditorWindowEntry& entry() const { return m_entry; }
    void set_title(const QString& title) { m_entry.title = title; }

    // Reads the design file unless the design is in memory already. An editor without a
    // design file holds an empty untitled design.
    DbxLong EnsureLoaded(QString* detail = nullptr);
    // The design in memory, or null before it was loaded.
    SimDesign* design() { return m_design ? &*m_design : nullptr; }
    // The design path the editor reports (empty for an untitled design).
    QString ReportedDesignPath() const;
    // Writes the design in memory to the design file, atomically.
    DbxLong Save(QString* detail = nullptr);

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
    EditorWindowEntry m_entry;
    std::optional<SimDesign> m_design;
};

} // namespace zk
