#pragma once
#include <functional>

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
// with Enter, or with Escape, which gives back the row's value.
void KeepEditorThroughFocusMoments(QAbstractItemView* list, ControlFocus& focus);

} // namespace zk
