#pragma once
#include <QModelIndex>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

// A click on the row that was already selected starts editing it, as F2 does: `start` runs
// for that row when the mouse button is released over it. A click that selects a row only
// selects it.
void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start);

// What an edit of a row stores its text with, bound when the edit opens to what the row edits
// then: true when the text was taken; false when it was refused, which has been said, nothing
// changed.
using StoreListEdit = std::function<bool(const QString& text)>;
// Gives the store of an edit opening on the row of `index`.
using OpenListEditStore = std::function<StoreListEdit(const QModelIndex& index)>;

// The list's in-place editor stays open with its text, caret and selection while a popup, the
// menu bar, a box, a dialog or another window holds the focus, and hands nothing on then; no
// move of the focus ends it by itself either (OpenEdits does, before the control taken acts).
// It ends with Enter or Tab, which store its text into what the edit was opened on (`open`; a
// refused text, said, stays in the open editor), with Escape, which gives back the row's value,
// or with EndEditAsEnter.
void KeepEditorThroughFocusMoments(QAbstractItemView* list, OpenListEditStore open);

// The open in-place edit of such a list: the row it was opened on, the text its editor holds
// and the editor; nothing while no edit is open.
struct OpenListEdit {
    QModelIndex index;
    QString text;
    const QWidget* editor = nullptr;
};
std::optional<OpenListEdit> OpenEditOf(const QAbstractItemView* list);
// Ends the open edit of such a list as Enter ends it, its text stored: true when none is open or
// the text was taken, the editor closed; false when it was refused, the editor open with it.
bool EndEditAsEnter(QAbstractItemView* list);

} // namespace zk
