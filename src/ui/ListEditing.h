#pragma once
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

// A click on the row that was already selected starts editing it, as F2 does: `start` runs
// for that row when the mouse button is released over it. A click that selects a row only
// selects it.
void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start);

} // namespace zk
