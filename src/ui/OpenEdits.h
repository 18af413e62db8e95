#pragma once
#include <QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace zk {

// The in-place editors of one main window (the title block's lists, the card grid's cell
// editor) and the rule for a command that reads, writes, re-shows or closes what an open one
// edits: the write-back, a refresh, a load, closing the window, a build, a mode switch, a
// change of the shown component or variant. Such a command first ends the open edit as Enter
// would, into the row or cell it was opened on, so that the command sees the text as a change
// like any other. A text Enter would refuse is refused with words; the editor stays open with
// it and the command does not run, so that nothing typed is lost. A moment of the focus (a
// menu, a box, another window) is no command: it ends nothing (see ControlFocus).
class OpenEdits final {
public:
    // What a command changes: the design and the record the panels show (the write-back, a
    // refresh, a load, closing, a build, a mode switch), or only the component, the variant or
    // the values the panels show (a value picked for the selected components, another variant).
    enum class Change { Design, ShownComponent };

    // Ends the editor's open edit as Enter ends it: true when none is open or its text was
    // taken; false when Enter would refuse the text, which has been said, the editor open.
    using EndAsEnter = std::function<bool()>;

    // `editor` is the control that owns the editor (an end of a control that is gone is
    // skipped); `endedBy`, the narrowest change that ends its edit: an edit of the shown
    // component ends with any change, one of the document's record only with the design's.
    void Add(QObject* editor, Change endedBy, EndAsEnter end)
    {
        m_editors.push_back({editor, endedBy, std::move(end)});
    }

    // Called by a command that makes `change` before it runs: true when it may run, the edits
    // it would change ended.
    bool End(Change change = Change::Design) const
    {
        for (const Editor& e : m_editors)
            if (e.editor && (change == Change::Design || e.endedBy == change) && !e.end())
                return false;
        return true;
    }

private:
    struct Editor {
        QPointer<QObject> editor;
        Change endedBy;
        EndAsEnter end;
    };
    std::vector<Editor> m_editors;
};

} // namespace zk
