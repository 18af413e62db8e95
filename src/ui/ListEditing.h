#pragma once
#include <QModelIndex>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

class ControlFocus;

// A click on the row that was already selected starts editing it, as F2 does: `start` runs
// for that row when the mouse button is released over it. A click that selects a row only
// selects it.
void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start);

// The list's in-place editor stays open with its text, caret and selection while a popup, the
// menu bar, a box, a dialog or another window holds the focus for a moment, and hands nothing
// to the row then. It ends when the focus goes on to another control of the window (`focus`),
// with Enter or a command that ends it as Enter does (EndEditAsEnter), or with Escape, which
// gives back the row's value.
void KeepEditorThroughFocusMoments(QAbstractItemView* list, ControlFocus& focus);

// The open in-place edit of such a list: the row it was opened on and the text its editor
// holds; nothing while no edit is open.
struct OpenListEdit {
    QModelIndex index;
    QString text;
};
std::optional<OpenListEdit> OpenEditOf(const QAbstractItemView* list);
// Ends the open edit of such a list as Enter ends it: the text goes into its row.
void EndEditAsEnter(QAbstractItemView* list);

} // namespace zk
