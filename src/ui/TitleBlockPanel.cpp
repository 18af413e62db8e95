#include "ui/TitleBlockPanel.h"

#include "model/ModelContext.h"
#include "session/MainWindowPanels.h"
#include "session/ProgramContext.h"
#include "ui/ListEditing.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zk {

namespace {

// A list of captions and values. A value may be wider than the list, and is then read by
// scrolling sideways by hand; moving to a row (a key, a click, the end of an edit, Tab to
// the next row) brings the row into view with its caption, never the value column's start,
// which would scroll every caption out of view.
class CaptionValueList final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        QTreeWidget::scrollTo(index.siblingAtColumn(0), hint);
    }

protected:
    // Only values are edited. Tab in the editor edits the next row's current cell, which is
    // its caption when the row was clicked there: that row's value is edited instead.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        return QTreeWidget::edit(index.siblingAtColumn(1), trigger, event);
    }
};

QTreeWidget* MakeList(QWidget* parent)
{
    auto* list = new CaptionValueList(parent);
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    list->header()->hide();
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    // Editing starts only where the panel starts it: in the value column.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return list;
}

void ShowRow(QTreeWidgetItem* item, const StampRow& row)
{
    item->setText(1, row.text);
    QFont f = item->font(1);
    f.setBold(row.bold);
    item->setFont(1, f);
    item->setForeground(1, row.colour);
}

} // namespace

TitleBlockPanel::TitleBlockPanel(ProgramContext& ctx, frmMain& window, MainWindowPanels& variants, QWidget* parent)
    : QGroupBox(QStringLiteral("Основная надпись ПЭ"), parent),
      m_ctx(ctx),
      m_window(window),
      m_variants(variants),
      m_rows(window.session().model().docProps)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lvTitlePage = MakeList(this);
    for (const TitPropsRow& r : TitPropsRows()) {
        auto* item = new QTreeWidgetItem(lvTitlePage, {r.header, QString()});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    lvTitlePage->setFixedHeight(lvTitlePage->sizeHintForRow(0) * kTitPropsRows + 6);
    lvStamp = MakeList(this);
    for (int r = 0; r < kDocPropsRows; ++r) {
        auto* item = new QTreeWidgetItem(lvStamp, {TitleBlockRows::Caption(r), QString()});
        if (TitleBlockRows::LabelEditable(r))
            item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    chkLU = new QCheckBox(QStringLiteral("ЛУ"), this);
    cboTitle = new QComboBox(this);
    layout->addWidget(lvTitlePage);
    layout->addWidget(lvStamp, 1);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(chkLU);
    bottom->addWidget(cboTitle, 1);
    layout->addLayout(bottom);

    // Only the value column is edited in place, started by a double click, a click on the
    // selected row or F2.
    for (QTreeWidget* list : {lvStamp, lvTitlePage}) {
        const auto edit = [list](QTreeWidgetItem* item) {
            if (item->flags() & Qt::ItemIsEditable)
                list->editItem(item, 1);
        };
        connect(list, &QTreeWidget::itemDoubleClicked, list, [edit](QTreeWidgetItem* item, int) { edit(item); });
        EditOnClickOfSelectedRow(list, edit);
        // An edit takes the record of the mode it opens in, and the row's member.
        KeepEditorThroughFocusMoments(list, [this, list](const QModelIndex& index) -> StoreListEdit {
            const RowEdit opened{list == lvTitlePage, index.row(), CardMode()};
            return [this, opened](const QString& text) { return StoreEdit(opened, text); };
        });
        // A showing of the rows anew that an open edit held back comes when the edit ends.
        connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
            if (m_rowsShowing.EditEnded())
                ShowRows();
        });
        list->installEventFilter(this);
    }
    // The open edit ends before a command that uses what it edits, a real move of the focus out
    // of the editor, and a showing of the rows anew (ShowRows).
    window.openEdits().Add(
        this, [this] { return EndOpenEdit(); },
        [this](const QWidget* w) {
            const std::optional<OpenListEdit> edit = OpenEdit();
            return edit && edit->editor == w;
        });
    // A value set into a row from outside the editor is an edit of it ended at once.
    for (QTreeWidget* list : lists())
        connect(list, &QTreeWidget::itemChanged, this, [this, list](QTreeWidgetItem* item, int column) {
            if (!m_showing && column == 1)
                AfterLabelEdit({list == lvTitlePage, list->indexOfTopLevelItem(item), CardMode()}, item->text(1));
        });
    connect(lvStamp, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { lvStamp_ItemClick(lvStamp->indexOfTopLevelItem(item)); });
    connect(chkLU, &QCheckBox::clicked, this, &TitleBlockPanel::chkLU_Click);
    connect(cboTitle, &QComboBox::activated, this, [this](int i) { cboTitle_Click(cboTitle->itemText(i)); });
    lvTitlePage->hide();
}

bool TitleBlockPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        auto* list = qobject_cast<QTreeWidget*>(watched);
        QTreeWidgetItem* item = list ? list->currentItem() : nullptr;
        if (item && (item->flags() & Qt::ItemIsEditable))
            list->editItem(item, 1);
        return list != nullptr;
    }
    return QGroupBox::eventFilter(watched, event);
}

bool TitleBlockPanel::CardMode() const { return m_variants.CardMode(); }

clsAttDoc& TitleBlockPanel::Record() const
{
    ModelContext& model = m_window.session().model();
    return CardMode() ? model.goAttDocCards : model.goAttDoc;
}

void TitleBlockPanel::ShowRows()
{
    // The rows are shown anew: an open edit of them ends first, into the record and member it
    // was opened on. A text Enter refuses keeps it open, and the rows as they are, until it ends.
    if (!m_rowsShowing.MayShow([this] { return EndOpenEdit(); }))
        return;
    m_showing = true;
    for (int r = 0; r < kDocPropsRows; ++r)
        if (!TitleBlockRows::IsSeparator(r))
            ShowRow(lvStamp->topLevelItem(r), m_rows.row(r));
    for (int r = 0; r < kTitPropsRows; ++r)
        ShowRow(lvTitlePage->topLevelItem(r), m_rows.titleRow(r));
    chkLU->setChecked(m_rows.luTicked());
    m_showing = false;
    // Captions and values are read whole: the columns take their contents' width, and the
    // window gives the panel the width it asks for (sizeHint) where it has the room.
    for (QTreeWidget* list : {lvStamp, lvTitlePage})
        for (int c = 0; c < 2; ++c)
            list->resizeColumnToContents(c);
    updateGeometry();
    m_window.Layout();
}

QSize TitleBlockPanel::sizeHint() const
{
    // From the contents alone: the value column stretches with the panel, and its width as
    // it stands would widen the panel a little more at every showing.
    int columns = 0;
    for (const QAbstractItemView* list :
         {static_cast<QAbstractItemView*>(lvStamp), static_cast<QAbstractItemView*>(lvTitlePage)})
        columns = std::max(columns, list->sizeHintForColumn(0) + list->sizeHintForColumn(1));
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    const int width = columns + 2 * lvStamp->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left()
                      + m.right() + 4;
    return {width, QGroupBox::sizeHint().height()};
}

void TitleBlockPanel::SetDocProps()
{
    const bool cards = CardMode();
    setTitle(cards ? QStringLiteral("Основная надпись комплекта КРР") : QStringLiteral("Основная надпись ПЭ"));
    lvTitlePage->setVisible(cards);
    chkLU->setVisible(!cards);
    m_rows.SetDocProps(Record(), cards);
    ShowRows();
}

std::optional<OpenListEdit> TitleBlockPanel::OpenEdit() const
{
    for (const QTreeWidget* list : lists())
        if (std::optional<OpenListEdit> edit = OpenEditOf(list))
            return edit;
    return std::nullopt;
}

bool TitleBlockPanel::EndOpenEdit()
{
    for (QTreeWidget* list : lists())
        if (!EndEditAsEnter(list))
            return false;
    return true;
}

bool TitleBlockPanel::StoreEdit(const RowEdit& edit, const QString& text)
{
    ModelContext& model = m_window.session().model();
    if (edit.titlePage) {
        m_rows.TitleAfterLabelEdit(edit.row, text, edit.cardMode, model.goAttDocCards);
    } else if (const QString refusal = m_rows.AfterLabelEdit(edit.row, text, edit.cardMode,
                                                             edit.cardMode ? model.goAttDocCards : model.goAttDoc);
               !refusal.isEmpty()) {
        m_window.openEdits().SayRefusal(refusal);
        return false;
    }
    ShowRows();
    return true;
}

void TitleBlockPanel::AfterLabelEdit(const RowEdit& edit, const QString& text)
{
    // A refused text leaves the row as it was.
    if (!StoreEdit(edit, text))
        ShowRows();
}

void TitleBlockPanel::lvStamp_AfterLabelEdit(int row, const QString& text)
{
    AfterLabelEdit({false, row, CardMode()}, text);
}

void TitleBlockPanel::lvTitlePage_AfterLabelEdit(int row, const QString& text)
{
    AfterLabelEdit({true, row, CardMode()}, text);
}

void TitleBlockPanel::chkLU_Click(bool ticked)
{
    if (isHidden())
        return;
    lvStamp->setCurrentItem(lvStamp->topLevelItem(TitleBlockRows::kRowDesignationLU));
    m_rows.LUClick(ticked, CardMode(), Record());
    ShowRows();
}

void TitleBlockPanel::ShowLitera(const QString& litera)
{
    m_rows.ShowLitera(litera, CardMode());
    ShowRows();
}

void TitleBlockPanel::lvStamp_ItemClick(int row)
{
    cboTitle->clear();
    if (row >= 0)
        cboTitle->addItems(m_rows.TitleChoices(row));
}

void TitleBlockPanel::cboTitle_Click(const QString& entry)
{
    const int row = lvStamp->indexOfTopLevelItem(lvStamp->currentItem());
    if (row < 0 || TitleBlockRows::IsSeparator(row))
        return;
    if (row == TitleBlockRows::kRowLitera)
        m_variants.VariantLiterasClear();
    lvStamp_AfterLabelEdit(row, entry);
}

} // namespace zk
