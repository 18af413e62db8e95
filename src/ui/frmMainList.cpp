// The main window's component list: filling it for the list's mode, sorting, selection and
// its texts, the components menu, and the search boxes above the list.
#include "ui/frmMain.h"

#include "model/ModelContext.h"
#include "model/NominalRules.h"
#include "model/clsRefDes.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/text/TextRules.h"
#include "session/GroupDocumentSections.h"
#include "session/ProgramContext.h"

#include <QApplication>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>
#include <algorithm>

namespace zk {

namespace {

// Columns before this one are widened to their contents after each fill. SetRowName writes the
// card number here, and CompItemAdd writes the designator sort text into the next column (7).
constexpr int kCardColumn = 6; // the card form number; the sort key follows

// A component row: the texts compare ignoring letter case.
class CompRow final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // SortList's sortItems calls this. The compared column is the tree's current sort column, so a
    // row that is not yet in a tree compares column 0.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return TextCompareNoCase(text(column), other.text(column)) < 0;
    }
};

} // namespace

// ---------------------------------------------------------------- component list

int frmMain::RowTag(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

// The row's UserRole tag is used as an index into garrComps. A null row, a negative tag or a tag
// past the end gives nullptr. For example, tag 5 with three components yields nullptr.
clsAttrComp* frmMain::RowComponent(const QTreeWidgetItem* row) const
{
    const int index = RowTag(row);
    const auto& comps = m_session.model().garrComps;
    return row && index >= 0 && static_cast<size_t>(index) < comps.size() ? comps[static_cast<size_t>(index)].get()
                                                                          : nullptr;
}

// A row with a check box reports that box. Any other row counts as ticked only in list mode 2, and
// only when its component belongs to the panel's list variant.
bool frmMain::RowTicked(const QTreeWidgetItem* row) const
{
    if (!row)
        return false;
    if (row->data(0, Qt::CheckStateRole).isValid())
        return row->checkState(0) == Qt::Checked;
    const clsAttrComp* comp = RowComponent(row);
    return m_panels->ListMode() == 2 && comp && comp->InVariant(m_panels->ListVariant());
}

// m_shownRow and the key map are emptied before the items are deleted, so neither keeps pointers
// to deleted rows.
void frmMain::ListViewItemsClear()
{
    m_shownRow = nullptr;
    m_rowsByKey.clear();
    lvComp->clear();
    m_panels->ClearAttributes();
}

// Builds one row for the component at index and appends it to rows without adding it to the tree;
// the caller adds the whole batch at once. A component whose designator is already in m_rowsByKey
// gets no row.
void frmMain::CompItemAdd(int index, const QString& sVN, QList<QTreeWidgetItem*>& rows)
{
    const clsAttrComp& comp = *m_session.model().garrComps.at(static_cast<size_t>(index));
    QString shown = sVN;
    QString note = comp.NoteForListView(shown);
    // Parts that are not fitted show one text for every variant; the row shows that text
    // without changing the component (looking at a list must not change the design).
    QString name;
    // Both notes are matched ignoring case and then rewritten in their fixed spelling. shown is
    // emptied so that the name is taken for an empty variant number.
    if (TextEqualsNoCase(note, QStringLiteral("Не устанавливается"))
        || TextEqualsNoCase(note, QStringLiteral("Элемент печатного монтажа"))) {
        note = TextEqualsNoCase(note, QStringLiteral("Не устанавливается"))
                   ? QStringLiteral("Не устанавливается")
                   : QStringLiteral("Элемент печатного монтажа");
        shown.clear();
        name = comp.NaimForVariant(shown, BlankSettingsOf(m_ctx.settings));
    } else {
        name = comp.NaimForListView(shown, BlankSettingsOf(m_ctx.settings));
    }
    const QString refDes = comp.aRefDes();
    // CompItemRemove rebuilds this same "k"-prefixed key from the text in column 0.
    const QString key = QStringLiteral("k") + refDes;
    if (m_rowsByKey.contains(key))
        return; // a designator already listed: left out, the fill goes on
    auto* row = new CompRow();
    row->setText(0, refDes);
    // RowTag and RowComponent read this index back to find the component.
    row->setData(0, Qt::UserRole, index);
    row->setIcon(0, RowIcon(IconByRefDes(comp.Include(), refDes,
                                         [](const QString& k) { return RefDesIconKeys().contains(k); })));
    SetRowName(row, name);
    // The quantity column holds "1" on every row.
    row->setText(2, QStringLiteral("1"));
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(3, note);
    row->setText(7, comp.RefDesForSort());
    m_rowsByKey.insert(key, row);
    rows << row;
}

// lDataType 0 keeps included components, 2 keeps included components listed for variant sVN, and
// any other value keeps every non-null component. m_filling stays set while the rows are replaced.
void frmMain::FillingListView(int lDataType, const QString& sVN, int /*iVN*/)
{
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено 0"));
    Hourglass(true);
    m_filling = true;
    lvComp->setUpdatesEnabled(false);
    ListViewItemsClear();

    const auto& comps = m_session.model().garrComps;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(comps.size()));
    for (size_t i = 0; i < comps.size(); ++i) {
        const clsAttrComp* comp = comps[i].get();
        if (!comp)
            continue;
        bool accepted = true;
        if (lDataType == 0)
            accepted = comp->Include();
        else if (lDataType == 2)
            accepted = comp->Include() && comp->arrVarNums().contains(sVN);
        if (accepted)
            CompItemAdd(static_cast<int>(i), sVN, rows);
    }
    // One batch insert instead of one insert per row; updates stay off until the end.
    lvComp->addTopLevelItems(rows);
    // The group-document flags the document builders read; the panel shows them.
    QStringList active;
    for (const ProductVariant& v : ProductVarNums())
        active.append(v.number);
    // The sections are computed from every product variant number, not only the one shown in the
    // list.
    CompItemsToConstOrVariSections(m_session.model(), active, BlankSettingsOf(m_ctx.settings));
    m_panels->CompItemsToConstOrVariSections();
    // Sorting comes before the width pass and before the first row is picked, so "first" means
    // first in sort order.
    SortList();
    // Names, notes and heads are read whole: a column narrower than its contents widens to
    // them; one the user widened stays as it is. The card column and the sort key keep theirs.
    for (int c = 0; c < kCardColumn; ++c) {
        const int before = lvComp->columnWidth(c);
        lvComp->resizeColumnToContents(c);
        // Example: a column 120 wide whose contents need 80 goes back to 120, while one that needs
        // 150 keeps 150.
        if (lvComp->columnWidth(c) < before)
            lvComp->setColumnWidth(c, before);
    }
    // m_filling is cleared here; SelectOnly sets it again around its own change, and
    // lvComp_ItemClick then shows the component and the count.
    m_filling = false;
    if (lvComp->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = lvComp->topLevelItem(0);
        SelectOnly(first);
        lvComp_ItemClick(first);
    }
    lvComp->setUpdatesEnabled(true);
    Hourglass(false);
}

// Positions rather than items are remembered, because the refill deletes every row. The list is
// then rebuilt for the panel's current mode.
void frmMain::ListViewCompRefresh()
{
    if (lvComp->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* current = lvComp->currentItem();
    const int selected = current && current->isSelected() ? lvComp->indexOfTopLevelItem(current) : -1;
    // When no row is at the top-left corner, the index is -1 and the scroll position is not
    // restored.
    const int top = lvComp->indexOfTopLevelItem(lvComp->itemAt(0, 0));
    const int mode = m_panels->ListMode();
    FillingListView(mode, mode == 2 ? m_panels->ListVariant() : QString(), m_panels->CurrentVarNumber().second);
    const int n = lvComp->topLevelItemCount();
    if (n > 0) {
        // The view scrolls to the last row first, then to the old top row with PositionAtTop,
        // which puts that row at the top of the view.
        lvComp->scrollToItem(lvComp->topLevelItem(n - 1));
        if (top >= 0 && top < n)
            lvComp->scrollToItem(lvComp->topLevelItem(top), QAbstractItemView::PositionAtTop);
    }
    // Selection is restored by position. If the list shrank below that position, nothing is
    // selected.
    if (selected >= 0 && selected < n) {
        SelectOnly(lvComp->topLevelItem(selected));
        lvComp_ItemClick(lvComp->topLevelItem(selected));
    }
}

void frmMain::SortList()
{
    // m_sort supplies both the column and the direction; its key column need not be the column
    // that was clicked.
    lvComp->sortItems(m_sort.keyColumn(), m_sort.ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmMain::lvComp_ColumnClick(int column)
{
    // A false return from Click leaves the header icons and the order unchanged.
    if (!m_sort.Click(column, lvComp->headerItem()->text(column)))
        return;
    for (int c = 0; c < lvComp->columnCount(); ++c) {
        const QString icon = m_sort.HeaderIcon(c);
        // Every header gets its icon recomputed; an empty icon name clears that header's icon.
        lvComp->headerItem()->setIcon(c, icon.isEmpty() ? QIcon() : RowIcon(icon));
    }
    SortList();
}

// item must not be null. The earlier m_filling value is restored rather than false, so a caller
// that has the flag set keeps it.
void frmMain::SelectOnly(QTreeWidgetItem* item)
{
    const bool filling = m_filling;
    m_filling = true; // one selection change, one count
    lvComp->clearSelection();
    lvComp->setCurrentItem(item);
    item->setSelected(true);
    m_filling = filling;
}

void frmMain::lvComp_ItemClick(QTreeWidgetItem* item)
{
    // While bShiftPressed is set, clicks neither change the shown component nor update the count.
    if (!item || bShiftPressed)
        return;
    m_shownRow = item;
    m_panels->ShowComponent(RowTag(item));
    SelectionCountInStatusBar();
}

void frmMain::SelectAndShow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    SelectOnly(row);
    lvComp->scrollToItem(row);
    lvComp_ItemClick(row);
}

// NoUpdate moves the current item away without selecting anything, and the attribute panel is
// emptied.
void frmMain::SelectNone()
{
    const bool filling = m_filling;
    m_filling = true;
    lvComp->clearSelection();
    lvComp->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    m_filling = filling;
    m_shownRow = nullptr;
    m_panels->ClearAttributes();
    SelectionCountInStatusBar();
}

// m_cardForms is rebuilt from the new rows. Before the first call, SetRowName leaves the card
// column and tooltip empty.
void frmMain::set_garrProperties(QList<QStringList> rows)
{
    m_properties = std::move(rows);
    m_cardForms.emplace(m_properties);
}

void frmMain::SetRowName(QTreeWidgetItem* row, const QString& name) const
{
    // The card number goes both into the card column and into the tooltip of the designator
    // column.
    const QString card = m_cardForms ? m_cardForms->CardNumberByNaim(name) : QString();
    row->setText(1, name);
    row->setText(kCardColumn, card);
    row->setToolTip(0, card);
}

// Updates an existing row in place. Unlike CompItemAdd, it uses sVN as given, has no special case
// for parts that are not fitted, and fills column 4 with the variant numbers.
void frmMain::CompItemRefresh(QTreeWidgetItem* row, const QString& sVN, bool ticked)
{
    const clsAttrComp* found = RowComponent(row);
    if (!found)
        return;
    const clsAttrComp& comp = *found;
    row->setIcon(0, RowIcon(IconByRefDes(comp.Include(), comp.aRefDes(),
                                         [](const QString& k) { return RefDesIconKeys().contains(k); })));
    SetRowName(row, comp.NaimForListView(sVN, BlankSettingsOf(m_ctx.settings)));
    row->setText(3, comp.NoteForListView(sVN));
    row->setText(4, comp.StrVarNums());
    // Only rows that already carry a check box get a check state.
    if (row->data(0, Qt::CheckStateRole).isValid())
        row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void frmMain::CompItemRemove(QTreeWidgetItem* row)
{
    if (!row)
        return;
    // The map entry is dropped before the item is deleted, so the same designator can be added
    // again later.
    m_rowsByKey.remove(QStringLiteral("k") + row->text(0));
    if (row == m_shownRow)
        m_shownRow = nullptr;
    delete row;
}

QList<QTreeWidgetItem*> frmMain::SelectedRowsInListOrder() const
{
    QList<QTreeWidgetItem*> rows;
    // selectedRows returns indexes in selection order. Sorting their row numbers gives
    // top-to-bottom list order among the top-level rows.
    const QModelIndexList indexes = lvComp->selectionModel()->selectedRows();
    QList<int> positions;
    positions.reserve(indexes.size());
    for (const QModelIndex& i : indexes)
        positions << i.row();
    std::sort(positions.begin(), positions.end());
    rows.reserve(positions.size());
    for (int p : positions)
        rows << lvComp->topLevelItem(p);
    return rows;
}

void frmMain::SelectionCountInStatusBar()
{
    const QList<QTreeWidgetItem*> rows = SelectedRowsInListOrder();
    // The status panel shows the selected count against the total. The designator label's tooltip
    // lists the selected designators.
    panel(QStringLiteral("sel"))
        ->setText(SelectionCountText(static_cast<int>(rows.size()), lvComp->topLevelItemCount()));
    QStringList refDes;
    refDes.reserve(rows.size());
    for (const QTreeWidgetItem* r : rows)
        refDes << r->text(0);
    const QString text = SelectionLabelText(refDes);
    lblRefDesSel->setToolTip(text);
    FitDesignators();
}

// True when every selected row with non-empty clsRefDes::Char text shares that same text. Rows
// where it is empty are skipped, and an empty selection gives true.
bool frmMain::SelectedItemsIsEqual() const
{
    QString reference;
    bool have = false;
    for (const QTreeWidgetItem* r : SelectedRowsInListOrder()) {
        const QString letters = clsRefDes::Char(r->text(0));
        if (letters.isEmpty())
            continue;
        if (!have) {
            reference = letters;
            have = true;
        } else if (letters != reference) {
            return false;
        }
    }
    return true;
}

bool frmMain::ListLeavingAsks() const
{
    // The question is asked only when none is already open, the window is ready, no override
    // cursor is set, and the selection mixes kinds.
    return !m_askingSelection && m_ready && !QApplication::overrideCursor() && !SelectedItemsIsEqual();
}

// Returns true to let focus leave. On "No", focus is put back on the list and false is returned.
// m_askingSelection blocks a second question while the message box holds focus.
bool frmMain::lvComp_LostFocus()
{
    if (!ListLeavingAsks())
        return true;
    m_askingSelection = true;
    const MsgAnswer a =
        m_ctx.prompter.Message(QStringLiteral("Внимание! Выделены компоненты разного вида.\r\n\r\nОставить выделение?"),
                               MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle);
    if (a == MsgAnswer::No)
        lvComp->setFocus();
    m_askingSelection = false;
    return a != MsgAnswer::No;
}

void frmMain::ShowComponentsMenu(const QPoint& globalPos)
{
    // No menu appears for an empty list or before the window is ready.
    if (lvComp->topLevelItemCount() == 0 || !m_ready)
        return;
    // The membership actions are visible only while the panels are in selection mode.
    for (QAction* a : m_membershipItems)
        a->setVisible(m_panels->SelectionMode());
    mnuComps->popup(globalPos);
}

// The current row's name with spaces removed is the reference. bEqual true selects every row whose
// name matches it ignoring case, including the current row; false selects every other row.
void frmMain::SelectComponents(bool bEqual)
{
    QTreeWidgetItem* current = lvComp->currentItem();
    if (lvComp->topLevelItemCount() == 0 || !current || lvComp->selectedItems().isEmpty())
        return;
    auto key = [](const QString& name) { return QString(name).remove(u' '); };
    const QString reference = key(current->text(1));
    QItemSelection selection;
    QAbstractItemModel* model = lvComp->model();
    for (int i = 0; i < lvComp->topLevelItemCount(); ++i) {
        const bool equal = TextEqualsNoCase(key(lvComp->topLevelItem(i)->text(1)), reference);
        if (equal == bEqual)
            selection.select(model->index(i, 0), model->index(i, model->columnCount() - 1));
    }
    m_filling = true;
    // ClearAndSelect replaces the old selection in one change. The status count is updated once
    // afterwards.
    lvComp->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_filling = false;
    SelectionCountInStatusBar();
}

// ---------------------------------------------------------------- search

void frmMain::txtFind_GotFocus(int index, bool keepSelection)
{
    // While a search box has focus, the list allows one selected row only.
    m_findEntered[index] = true;
    lvComp->setSelectionMode(QAbstractItemView::SingleSelection);
    const bool hadText = !txtFind[index]->text().isEmpty();
    {
        // The box is emptied with its signals blocked, so txtFind_Change runs only through the
        // explicit call below.
        const QSignalBlocker block(txtFind[index]);
        txtFind[index]->clear();
    }
    txtFind[index]->setStyleSheet(QString());
    SetEnglishKeyboardLayout();
    // The name search starts again from the top.
    if (index == 1)
        nLastFoundRow = 0;
    // Emptying the box is a change like any typed one: the empty text matches the first row,
    // so entering a search box starts the search from the top with that row selected.
    if (hadText && !keepSelection)
        txtFind_Change(index);
}

// Box 0 searches designators by prefix and marks the text red when nothing matches. Box 1 restarts
// the name search from row 0.
void frmMain::txtFind_Change(int index)
{
    const QString text = txtFind[index]->text();
    if (index == 0) {
        // The hint text itself is never searched.
        if (text == u"Поиск по БПО")
            return;
        QStringList refDes;
        for (int i = 0; i < lvComp->topLevelItemCount(); ++i)
            refDes << lvComp->topLevelItem(i)->text(0);
        const int found = FindByRefDesPrefix(refDes, text);
        if (found >= 0) {
            txtFind[0]->setStyleSheet(QString());
            QTreeWidgetItem* row = lvComp->topLevelItem(found);
            SelectOnly(row);
            lvComp->scrollToItem(row);
            lvComp_ItemClick(row);
        } else {
            txtFind[0]->setStyleSheet(QStringLiteral("color: red"));
        }
        return;
    }
    nLastFoundRow = 0;
    // Typing the hint text into the name box only sets the tooltip; it does not search.
    if (text == u"Поиск по наименованию")
        txtFind[1]->setToolTip(text);
    else
        FindComponent();
}

// The hint text is restored with signals blocked and shown in gray, and the list goes back to
// extended selection.
void frmMain::txtFind_LostFocus(int index)
{
    m_findEntered[index] = false;
    const QString hint = index == 0 ? QStringLiteral("Поиск по БПО") : QStringLiteral("Поиск по наименованию");
    {
        const QSignalBlocker block(txtFind[index]);
        txtFind[index]->setText(hint);
    }
    txtFind[index]->setStyleSheet(QStringLiteral("color: gray"));
    if (index == 1) {
        txtFind[1]->setToolTip(hint);
        nLastFoundRow = 0;
    }
    lvComp->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

// FindNextByName gives a 1-based position, and 0 or less means no match. For example, found 3
// selects topLevelItem(2), and the next call passes 3 as its start.
void frmMain::FindComponent()
{
    const int n = lvComp->topLevelItemCount();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        names << lvComp->topLevelItem(i)->text(1);
    // With nothing selected the search starts at row 0, so a search after the selection was
    // cleared begins from the top.
    const int start = lvComp->selectedItems().isEmpty() ? 0 : nLastFoundRow;
    int count = 0;
    const int found = FindNextByName(names, start, txtFind[1]->text(), &count);
    // The old selection is cleared whether or not something is found.
    m_filling = true;
    lvComp->clearSelection();
    m_filling = false;
    if (found > 0) {
        QTreeWidgetItem* row = lvComp->topLevelItem(found - 1);
        SelectOnly(row);
        lvComp->scrollToItem(row);
        lvComp_ItemClick(row);
        nLastFoundRow = found;
    } else {
        SelectionCountInStatusBar();
    }
    // The tooltip shows how many names matched, or that none did.
    txtFind[1]->setToolTip(count > 0 ? QStringLiteral("Найдено компонентов — %1").arg(count)
                                     : QStringLiteral("Компонентов не найдено"));
}

} // namespace zk
