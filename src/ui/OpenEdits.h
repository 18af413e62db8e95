#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

namespace zk {

class Prompter;

// The in-place editors of one main window (the title block's lists, the card grid's cell
// editor) and the rule for what an open edit meets. An edit takes what it edits when its
// editor opens (the components, the variant, the value, the record, the mode), so it ends
// into those from wherever it is ended, as Enter ends it:
// - a command that writes, reads, re-shows or closes what an open edit edits (the write-back,
//   a refresh, a load, closing the window, a build, a mode switch, the editor's selected
//   component shown, a variant picked from the toolbar) ends it first (End); a text
//   Enter would refuse is refused with words, the editor stays open with it and the command
//   does not run, so that nothing typed is lost;
// - a real move of the focus out of the editor to another control ends it before that control
//   does anything (Left); a refused text keeps the editor and the focus, and the move is taken
//   back (ControlFocus::TakeBack);
// - the place that shows anew what an edit edits (the card grid's card, the title block's rows)
//   ends it first, and a refused text holds the showing back until the edit ends
//   (ShowingAfterEdit).
// A moment of the focus (a menu, a box, another window) ends nothing (see ControlFocus).
class OpenEdits final : public QObject {
public:
    // The editors of `window`, whose refusals `prompter` says.
    OpenEdits(Prompter& prompter, QWidget& window);

    // Ends the editor's open edit as Enter ends it: true when none is open or its text was
    // taken; false when Enter would refuse the text, which has been said, the editor open.
    using EndAsEnter = std::function<bool()>;
    // True when the widget is the editor of the open edit.
    using IsEditor = std::function<bool(const QWidget*)>;

    // `owner` is the control that owns the editor (an end of a control that is gone is skipped).
    void Add(QObject* owner, EndAsEnter end, IsEditor isEditor)
    {
        m_editors.push_back({owner, std::move(end), std::move(isEditor)});
    }

    // Called by a command before it runs: true when it may run, every open edit ended.
    bool End() const
    {
        for (const Editor& e : m_editors)
            if (e.owner && !e.end())
                return false;
        return true;
    }

    // The focus moved for real from `from` to another control of the window: the edit whose
    // editor `from` is ends; false when its text is refused.
    bool Left(const QWidget* from) const
    {
        for (const Editor& e : m_editors)
            if (e.owner && from && e.isEditor(from) && !e.end())
                return false;
        return true;
    }

    // Says why the text of an open edit is refused. What one action of the user sets off may
    // reach the edit several times (a command shows another component's card, then gives the
    // list the focus, which the window may get back only after the box; a list filled anew
    // shows its card more than once): it is said once, until the user presses a key or a
    // mouse button in the window again.
    void SayRefusal(const QString& words);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Editor {
        QPointer<QObject> owner;
        EndAsEnter end;
        IsEditor isEditor;
    };
    std::vector<Editor> m_editors;
    Prompter& m_prompter;
    QWidget& m_window;
    QString m_said; // the refusal said for the user's last action
};

// A panel's showing anew of what its open edit edits (the card grid's card, the title block's
// rows): the edit ends first. A text Enter refuses keeps the edit open with what it edits in
// view, and the showing waits for the edit's end.
class ShowingAfterEdit final {
public:
    // True when the showing may go on: no edit was open, or `end` (as Enter) took its text.
    bool MayShow(const OpenEdits::EndAsEnter& end)
    {
        m_held = !end();
        return !m_held;
    }
    // The open edit ended (stored, cancelled or dropped): true when a showing waited for it,
    // which is due now.
    bool EditEnded() { return std::exchange(m_held, false); }

private:
    bool m_held = false;
};

} // namespace zk
