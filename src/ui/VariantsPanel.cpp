#include "ui/VariantsPanel.h"

#include "model/ModelContext.h"
#include "model/NominalRules.h"
#include "model/clsAttrComp.h"
#include "session/GroupDocumentSections.h"
#include "session/ProgramContext.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/VariantMembership.h"
#include "ui/frmMain.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace zk {
namespace {

const QColor kConstantColour(0, 0, 255);
const QColor kVariableColour(0, 128, 0);

void SetRowBold(QTreeWidgetItem* row, bool bold)
{
    for (int c = 0; c < row->columnCount(); ++c) {
        QFont f = row->font(c);
        f.setBold(bold);
        row->setFont(c, f);
    }
}

void SetRowColour(QTreeWidgetItem* row, const QColor& colour)
{
    for (int c = 0; c < row->columnCount(); ++c)
        row->setForeground(c, colour);
}

} // namespace

VariantsPanel::VariantsPanel(ProgramContext& ctx, const MainWindowSlots& places)
    : QWidget(places.fraVars),
      m_ctx(ctx),
      m_window(places.window),
      m_fraVars(places.fraVars),
      m_fraRec(places.fraRec),
      m_fraAttr(places.fraAttr)
{
    auto* outer = new QVBoxLayout(m_fraVars);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(3);

    auto* top = new QHBoxLayout();
    chkVars = new QCheckBox(QStringLiteral("&По исполнениям"), this);
    chkVars->setToolTip(QStringLiteral("Редактировать групповой документ"));
    lblVar = new QLabel(this);
    QFont big = lblVar->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lblVar->setFont(big);
    lblVar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for "-NN" from the start, so that the panel fitted while the label is still
    // empty holds it when it shows the number.
    lblVar->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("-00")) + 2 * lblVar->margin() + 4);
    top->addWidget(chkVars, 1);
    top->addWidget(lblVar);
    box->addLayout(top);

    lvVars = new QTreeWidget(this);
    lvVars->setRootIsDecorated(false);
    lvVars->setUniformRowHeights(true);
    lvVars->setHeaderLabels(
        {QStringLiteral("Исп."), QStringLiteral("Шифр (код)"), QStringLiteral("Лит."), QStringLiteral("Tо, ч")});
    lvVars->setColumnWidth(0, 44);
    lvVars->setColumnWidth(1, 52);
    lvVars->setColumnWidth(2, 28);
    lvVars->setColumnWidth(3, 60);
    lvVars->header()->setSectionsClickable(true);
    lvVars->setContextMenuPolicy(Qt::CustomContextMenu);
    lvVars->setEnabled(false); // takes clicks only while the group document is edited
    box->addWidget(lvVars, 1);

    chkSelection = new QPushButton(QStringLiteral("В&ыбор"), this);
    chkSelection->setCheckable(true);
    box->addWidget(chkSelection);

    fraForVars = new QGroupBox(QStringLiteral("Для исполнений"), this);
    auto* opts = new QHBoxLayout(fraForVars);
    opts->setContentsMargins(4, 2, 4, 2);
    optForVars[0] = new QRadioButton(QStringLiteral("Всех"), fraForVars);
    optForVars[0]->setToolTip(QStringLiteral("Показывать все номера исполнений, в которых применен компонент"));
    optForVars[1] = new QRadioButton(QStringLiteral("Текущего"), fraForVars);
    optForVars[1]->setToolTip(QStringLiteral("Показывать номер текущего исполнения, если компонент в нем применен"));
    optForVars[0]->setChecked(true);
    opts->addWidget(optForVars[0]);
    opts->addWidget(optForVars[1]);
    fraForVars->hide();
    box->addWidget(fraForVars);

    txtCurrVar = new QLineEdit(m_window->tbMain);
    txtCurrVar->setReadOnly(true);
    txtCurrVar->setFrame(false);
    // Only shows the current variant: it takes no focus, so its text is never selected.
    txtCurrVar->setFocusPolicy(Qt::NoFocus);
    txtCurrVar->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("Текущее исполнение — 00.00")) + 12);
    m_txtCurrVarAction = m_window->tbMain->addWidget(txtCurrVar);
    m_txtCurrVarAction->setVisible(false);

    BuildProductMenu(m_window->mnuProd);
    if (QToolButton* vars = m_window->ToolButton(QStringLiteral("vars"))) {
        m_varsMenu = new QMenu(vars);
        vars->setMenu(m_varsMenu);
        vars->setPopupMode(QToolButton::MenuButtonPopup);
    }

    connect(lvVars, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int index = lvVars->indexOfTopLevelItem(item);
        if (m_showing || column != 0 || index < 0)
            return;
        const bool checked = item->checkState(0) == Qt::Checked;
        if (checked == m_vars.entries()[size_t(index)].checked)
            return;
        // The click that changed the box is not also a click on the entry.
        m_checkJustHandled = true;
        QTimer::singleShot(0, this, [this] { m_checkJustHandled = false; });
        EntryChecked(index, checked);
    });
    connect(lvVars, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!m_showing && !m_checkJustHandled)
            EntryClick(lvVars->indexOfTopLevelItem(item));
    });
    connect(lvVars, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (lvVars->topLevelItemCount() > 0)
            m_window->mnuProd->popup(lvVars->viewport()->mapToGlobal(p));
    });
    connect(lvVars->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == 1)
            CodeChange();
    });
    connect(chkVars, &QCheckBox::clicked, this, [this](bool on) { SetEditing(on); });
    connect(chkSelection, &QPushButton::clicked, this, [this](bool on) { SetSelection(on); });
    connect(optForVars[0], &QRadioButton::clicked, this, [this] { SetForVarsCurrent(false); });
    connect(optForVars[1], &QRadioButton::clicked, this, [this] { SetForVarsCurrent(true); });
    // A tick is a change of the row's check mark only. The list's itemChanged tells no role:
    // a new icon, text, colour or font of the first column raises it as well, and taking
    // such a refresh for a tick would put the component into the variant once more.
    connect(m_window->lvComp->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (m_settingChecks || !roles.contains(Qt::CheckStateRole) || topLeft.column() != 0
                    || topLeft.parent().isValid() || !selectionMode())
                    return;
                QTreeWidget* list = m_window->lvComp;
                for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
                    QTreeWidgetItem* row = list->topLevelItem(r);
                    if (row && row->data(0, Qt::CheckStateRole).isValid())
                        ComponentRowChecked(row);
                }
            });

    // The view carries over from the last run: off only when the setting says "0".
    const bool view =
        m_ctx.store.Get(kSettingsSection, WindowSettingKey::ViewVars, QStringLiteral("0")) != QStringLiteral("0");
    m_window->mnuViewVars->setChecked(view);
    if (view)
        m_fraRec->move(m_fraVars->geometry().right() + 1 + (m_fraVars->x() - m_fraAttr->geometry().right() - 1),
                       m_fraRec->y());
    ListBackground();
    ShowEntries();
    m_fraVars->parentWidget()->installEventFilter(this);
    m_window->tbMain->installEventFilter(this);
}

void VariantsPanel::ShowCurrentVariantBox()
{
    // While the group document is edited and the window is ready (its toolbar is on only then).
    m_txtCurrVarAction->setVisible(editing() && m_window->tbMain->isEnabled());
}

void VariantsPanel::BuildProductMenu(QMenu* menu)
{
    menu->addAction(QStringLiteral("&Шифр (код)"), this, [this] { CodeChange(); });
    QMenu* lite = menu->addMenu(QStringLiteral("&Лит."));
    for (const char* caption : {"", "&Э", "&О", "О&1", "&А", "&Б"}) {
        QString litera = QString::fromUtf8(caption);
        lite->addAction(litera, this, [this, litera] { LiteChange(QString(litera).remove(QLatin1Char('&'))); });
    }
}

// ---------------------------------------------------------------- the list

void VariantsPanel::LoadVariants(const QString& prodsText)
{
    m_currentBeforeLoad = editing() ? m_vars.CurrentVarNumber().first : QString();
    m_vars.Reset();
    m_vars.ListViewVarsCheck(prodsText);
    // No entry is selected in a fresh list, and the load lists every component.
    m_listMode = 1;
    m_listVariant.clear();
    NameCurrentEntry(-1);
    ShowEntries();
    if (lvVars->topLevelItemCount() > 0)
        lvVars->scrollToItem(lvVars->topLevelItem(0));
    VarsButtonMenuFill();
}

void VariantsPanel::VariantModeAfterLoad()
{
    const QString number = m_currentBeforeLoad;
    m_currentBeforeLoad.clear();
    if (!editing())
        return;
    const int index = m_vars.IndexOf(number);
    if (index < 0 || !m_vars.entries()[size_t(index)].checked) {
        SetEditing(false);
        return;
    }
    m_vars.select(index);
    // The list of the mode the window is in: with check boxes in selection mode, else the
    // components of the variant.
    if (selectionMode())
        SetSelection(true);
    else
        EntryClick(index);
    if (lvVars->topLevelItemCount() > 0)
        lvVars->scrollToItem(lvVars->topLevelItem(0));
}

void VariantsPanel::NameCurrentEntry(int index)
{
    const VariantEntry* e =
        index >= 0 && index < static_cast<int>(m_vars.entries().size()) ? &m_vars.entries()[size_t(index)] : nullptr;
    lblVar->setText(e ? u'-' + e->number : QString());
    txtCurrVar->setText(e ? QStringLiteral("Текущее исполнение — ") + e->number : QString());
}

void VariantsPanel::ShowEntries()
{
    m_showing = true;
    const auto& entries = m_vars.entries();
    const bool grown = lvVars->topLevelItemCount() < static_cast<int>(entries.size());
    while (lvVars->topLevelItemCount() > static_cast<int>(entries.size()))
        delete lvVars->takeTopLevelItem(lvVars->topLevelItemCount() - 1);
    while (lvVars->topLevelItemCount() < static_cast<int>(entries.size()))
        lvVars->addTopLevelItem(new QTreeWidgetItem());
    for (size_t i = 0; i < entries.size(); ++i) {
        const VariantEntry& e = entries[i];
        QTreeWidgetItem* item = lvVars->topLevelItem(static_cast<int>(i));
        item->setText(0, e.number);
        item->setText(1, e.code);
        item->setToolTip(1, e.code);
        item->setText(2, e.litera);
        item->setText(3, e.mtbf);
        item->setCheckState(0, e.checked ? Qt::Checked : Qt::Unchecked);
        SetRowBold(item, e.bold);
    }
    if (m_vars.selected() >= 0) {
        lvVars->setCurrentItem(lvVars->topLevelItem(m_vars.selected()));
    } else {
        lvVars->clearSelection();
        lvVars->setCurrentItem(nullptr);
    }
    // A spare entry just appended is brought into view; other redraws leave the scrolling.
    if (grown && !entries.empty() && !entries.back().checked && entries.size() > 2)
        lvVars->scrollToItem(lvVars->topLevelItem(lvVars->topLevelItemCount() - 1));
    FitToEntries();
    m_showing = false;
}

void VariantsPanel::FitToEntries()
{
    // Numbers, codes, literas and heads are read whole where the window has room: each column
    // takes its contents' width, the MTBF column room for a usual figure as well, and the
    // panel the width of them all, never below its designed width. The widths come from the
    // contents alone, not from the columns as they stand, whose last one stretches with the
    // panel: fitting again gives the same width, however often the entries are shown.
    QHeaderView* head = lvVars->header();
    const QAbstractItemView* view = lvVars; // the contents' width, public through the base
    const int last = lvVars->columnCount() - 1;
    std::vector<int> need(static_cast<size_t>(last + 1));
    int columns = 0;
    for (int c = 0; c <= last; ++c) {
        need[size_t(c)] = std::max(view->sizeHintForColumn(c), head->sectionSizeHint(c));
        columns += need[size_t(c)];
    }
    const int mtbfRoom = std::max(0, lvVars->fontMetrics().horizontalAdvance(QStringLiteral("999 999 999~"))
                                         + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lvVars) + 2
                                         - need[size_t(last)]);
    const int chrome = 2 * lvVars->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    const int designed = TwipsToPixels(kDesignedWidthTwips);
    // The record frame beside the panel stays inside the window: where the entries need more
    // room than that leaves, the MTBF column gives up its spare room first, then the codes
    // (a cut code shows whole in its tool tip).
    const int gap = m_fraVars->x() - m_fraAttr->geometry().right() - 1;
    const int room =
        std::max(designed, m_fraVars->parentWidget()->width() - m_fraVars->x() - 2 * gap - m_fraRec->width());
    const int width =
        std::max(std::min(std::max(designed, columns + mtbfRoom + chrome), room), minimumSizeHint().width());
    if (const int lack = columns + chrome - width; lack > 0)
        need[1] = std::max(head->sectionSizeHint(1), need[1] - lack);
    // The last column stretches over what is left, never below the width it was given.
    for (int c = 0; c <= last; ++c)
        lvVars->setColumnWidth(c, need[size_t(c)]);
    if (width == m_fraVars->width())
        return;
    m_fraVars->resize(width, m_fraVars->height());
    PlaceRecordFrame(m_window->mnuViewVars->isChecked());
    m_window->Layout();
}

bool VariantsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The room for the entries follows the window's width.
    if (watched == m_fraVars->parentWidget() && event->type() == QEvent::Resize)
        FitToEntries();
    if (watched == m_window->tbMain && event->type() == QEvent::EnabledChange)
        ShowCurrentVariantBox();
    return QWidget::eventFilter(watched, event);
}

void VariantsPanel::PlaceRecordFrame(bool besideVariants)
{
    // The record-by-rows frame stands to the right of the variants, as far from them as
    // they are from the attribute frame, or in their place when they are hidden.
    const int gap = m_fraVars->x() - m_fraAttr->geometry().right() - 1;
    m_fraRec->move(besideVariants ? m_fraVars->geometry().right() + 1 + gap : m_fraVars->x(), m_fraRec->y());
}

void VariantsPanel::VarsButtonMenuFill()
{
    if (!m_varsMenu)
        return;
    m_varsMenu->clear();
    for (const QString& number : m_vars.TickedNumbers()) {
        QAction* a = m_varsMenu->addAction(number, this, [this, number] { ChooseFromButton(number); });
        a->setData(QStringLiteral("vars") + number);
    }
}

void VariantsPanel::ChooseFromButton(const QString& number)
{
    // The list of another variant under a refused edit of this one's card would show two
    // variants at once: the pick waits for the edit.
    if (!m_window->openEdits().End())
        return;
    if (!editing())
        SetEditing(true);
    // By its number: a stored list may hold numbers that do not follow their positions.
    EntryClick(m_vars.IndexOf(number));
}

void VariantsPanel::CodeChange()
{
    VariantEntry* e = m_vars.selectedEntry();
    if (!e || !e->checked)
        return;
    const std::optional<QString> answer =
        m_ctx.prompter.Input(QStringLiteral("Введите шифр (код) для исполнения -") + e->number + u':',
                             QStringLiteral("Изменение шифра (кода) исполнения"), e->code);
    // Cancel keeps the code; only an answer given with OK replaces it.
    if (answer && *answer != e->code
        && Keepable(m_vars.SelectedEntryRefusal(QStringLiteral("шифр (код)"), *answer, *answer, e->litera))) {
        e->code = *answer;
        ShowEntries();
    }
}

void VariantsPanel::LiteChange(const QString& litera)
{
    VariantEntry* e = m_vars.selectedEntry();
    if (!e || !e->checked || !Keepable(m_vars.SelectedEntryRefusal(QStringLiteral("литеру"), litera, e->code, litera)))
        return;
    e->litera = litera;
    ShowEntries();
    m_window->panels().TitleBlockLitera(m_vars.CommonLitera());
}

bool VariantsPanel::Keepable(const QString& refusal)
{
    if (refusal.isEmpty())
        return true;
    m_ctx.prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    return false;
}

void VariantsPanel::LiterasClear()
{
    for (VariantEntry& e : m_vars.entries())
        e.litera.clear();
    ShowEntries();
}

void VariantsPanel::ViewVarsSwitch()
{
    const bool on = m_window->mnuViewVars->isChecked();
    // It may end card mode, whose record and grid an open edit edits.
    if (!m_window->openEdits().End()) {
        m_window->mnuViewVars->setChecked(!on);
        return;
    }
    if (on && m_window->panels().CardMode()) {
        m_window->mnuViewCard->setChecked(false);
        m_window->panels().CardModeSwitch();
    }
    m_fraVars->setVisible(on && m_window->isReady());
    fraForVars->setVisible(on && editing());
    PlaceRecordFrame(on);
    m_window->Layout();
    if (!m_window->gbLoading)
        m_ctx.store.Save(kSettingsSection, WindowSettingKey::ViewVars, on ? QStringLiteral("1") : QStringLiteral("0"));
}

// ---------------------------------------------------------------- editing

bool VariantsPanel::editing() const { return chkVars->isChecked(); }
bool VariantsPanel::selectionMode() const { return chkSelection->isChecked(); }
bool VariantsPanel::forVarsCurrent() const { return optForVars[1]->isChecked(); }

void VariantsPanel::ListBackground()
{
    QPalette p = lvVars->palette();
    p.setColor(QPalette::Base, editing() ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
    lvVars->setPalette(p);
}

void VariantsPanel::EntryClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vars.entries().size()))
        return;
    QTreeWidget* comps = m_window->lvComp;
    const QTreeWidgetItem* current = comps->currentItem();
    const QString remembered = current && current->isSelected() ? current->text(0) : QString();
    m_vars.select(index);
    ShowEntries();
    const VariantEntry& e = m_vars.entries()[size_t(index)];
    if (selectionMode()) {
        lvItemsCheckedByVar(e.number);
    } else {
        m_listMode = 2;
        m_listVariant = e.number;
        m_window->FillingListView(2, e.number, index + 1);
    }
    // The component shown before stays shown, selected in the list; when the variant's list
    // does not hold it, no row is selected and the panels show no component either.
    if (!remembered.isEmpty()) {
        if (QTreeWidgetItem* row = m_window->RowByKey(QStringLiteral("k") + remembered))
            m_window->SelectAndShow(row);
        else
            m_window->SelectNone();
    }
    NameCurrentEntry(index);
    lvVars->setFocus();
}

void VariantsPanel::SetEditing(bool on)
{
    chkVars->setChecked(on);
    if (on) {
        const int index = m_vars.selected() >= 0 ? m_vars.selected() : 0;
        EntryClick(index);
    } else {
        m_listMode = 1;
        m_listVariant.clear();
        m_window->FillingListView(1, QString(), 0);
        m_vars.select(-1);
        NameCurrentEntry(-1);
        ShowEntries();
        if (selectionMode())
            SetSelection(false);
        m_window->panel(QStringLiteral("chk"))->hide();
    }
    ListBackground();
    lvVars->setEnabled(on);
    fraForVars->setVisible(on);
    ShowCurrentVariantBox();
    if (on)
        lvVars->setFocus();
}

void VariantsPanel::SetSelection(bool on)
{
    chkSelection->setChecked(on);
    if (on) {
        m_listMode = 0;
        m_listVariant.clear();
        m_window->FillingListView(0, QString(), 0);
        RowChecksVisible(true);
        lvVars->setEnabled(true);
        if (m_vars.selected() < 0)
            m_vars.select(0);
        if (editing()) {
            EntryClick(m_vars.selected());
        } else {
            SetEditing(true);
            // Pressed to put components into variants: no attribute is edited until a
            // component is chosen.
            m_window->panels().DisableAttributeBoxes();
        }
        m_window->panel(QStringLiteral("chk"))->show();
    } else {
        RowChecksVisible(false);
        m_window->panel(QStringLiteral("chk"))->hide();
        if (editing())
            SetEditing(true);
    }
}

void VariantsPanel::SetForVarsCurrent(bool current)
{
    optForVars[current ? 1 : 0]->setChecked(true);
    if (const VariantEntry* e = m_vars.selectedEntry())
        lvItemsCheckedByVar(e->number);
}

void VariantsPanel::RowChecksVisible(bool on)
{
    QTreeWidget* comps = m_window->lvComp;
    m_settingChecks = true;
    for (int i = 0; i < comps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = comps->topLevelItem(i);
        if (on && !row->data(0, Qt::CheckStateRole).isValid())
            row->setCheckState(0, Qt::Unchecked);
        else if (!on)
            row->setData(0, Qt::CheckStateRole, QVariant());
    }
    m_settingChecks = false;
}

QString VariantsPanel::ForVarsText(const clsAttrComp& comp, bool rowTicked, const QString& current) const
{
    if (editing() && forVarsCurrent())
        return rowTicked ? current : QString();
    return editing() || !comp.ConstantData ? comp.StrVarNums() : QString();
}

int VariantsPanel::CheckedRowCount() const
{
    int n = 0;
    QTreeWidget* comps = m_window->lvComp;
    for (int i = 0; i < comps->topLevelItemCount(); ++i)
        if (comps->topLevelItem(i)->data(0, Qt::CheckStateRole).toInt() == Qt::Checked)
            ++n;
    return n;
}

void VariantsPanel::lvItemsCheckedByVar(const QString& sVN)
{
    QTreeWidget* list = m_window->lvComp;
    if (list->topLevelItemCount() == 0)
        return;
    list->setUpdatesEnabled(false);
    m_settingChecks = true;
    const auto& comps = m_window->session().model().garrComps;
    int marked = 0;
    for (size_t i = 0; i < comps.size(); ++i) {
        const clsAttrComp* comp = comps[i].get();
        if (!comp)
            continue;
        const bool mark = comp->InVariant(sVN);
        marked += mark ? 1 : 0;
        QTreeWidgetItem* row = m_window->RowByKey(QStringLiteral("k") + comp->aRefDes());
        if (!row || frmMain::RowTag(row) != static_cast<int>(i))
            continue;
        // The list has check boxes only in selection mode: a mark set outside it would give
        // the row one.
        if (row->data(0, Qt::CheckStateRole).isValid())
            row->setCheckState(0, mark ? Qt::Checked : Qt::Unchecked);
        SetRowBold(row, mark);
        row->setText(4, ForVarsText(*comp, mark, sVN));
    }
    m_settingChecks = false;
    m_window->panel(QStringLiteral("chk"))->setText(QStringLiteral("Отмечено ") + QString::number(marked));
    list->setUpdatesEnabled(true);
}

void VariantsPanel::ComponentRowChecked(QTreeWidgetItem* row)
{
    clsAttrComp* found = m_window->RowComponent(row);
    if (!found)
        return;
    clsAttrComp& comp = *found;
    const bool ticked = row->checkState(0) == Qt::Checked;
    m_settingChecks = true;
    const auto untick = [&] {
        row->setCheckState(0, Qt::Unchecked);
        SetRowBold(row, false);
        m_settingChecks = false;
    };
    if (!comp.Include())
        return untick();
    QString number = m_vars.CurrentVarNumber().first;
    VariantEntry* chosen = nullptr; // the entry a tick makes active
    if (number.isEmpty()) {
        chosen = m_vars.selectedEntry();
        if (!chosen) {
            m_ctx.prompter.Message(QStringLiteral("Не выбрано исполение"), MsgIcon::Warning, MsgButtons::Ok,
                                   kProgramTitle);
            return untick();
        }
        number = chosen->number;
    }
    if (ticked) {
        if (const QString refusal = VariantJoinRefusal(comp, number); !refusal.isEmpty()) {
            untick();
            if (m_checkingInBatch)
                m_batchRefusals << refusal;
            else
                m_ctx.prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
            return;
        }
    }
    bool entryTicked = chosen != nullptr;
    if (chosen) {
        chosen->checked = true;
        chosen->bold = true;
    }
    AttribsAddDelVarNum(comp, number, ticked);
    if (!m_checkingInBatch)
        RecomputeSections();
    SetRowBold(row, ticked);
    const QString shown = ticked ? number : QString();
    m_window->SetRowName(row, comp.NaimForListView(shown, BlankSettingsOf(m_ctx.settings)));
    row->setText(3, comp.NoteForListView(shown));
    row->setText(4, ForVarsText(comp, ticked, number));
    m_settingChecks = false;
    // The ticked row becomes the one selected and shown, so that the next edit goes to the
    // component the panel shows, in the variant it now belongs to, or no longer does; a
    // batch leaves the selection and the panel to its end.
    if (!m_checkingInBatch)
        m_window->SelectAndShow(row);
    if (ticked) {
        VariantEntry* e = m_vars.selectedEntry();
        entryTicked = entryTicked || !e->checked || !e->bold;
        e->checked = true;
        e->bold = true;
    }
    if (entryTicked && !m_checkingInBatch) {
        m_vars.LastVarNumberAddOrDel();
        ShowEntries();
        VarsButtonMenuFill();
    }
}

void VariantsPanel::ListViewItemsCheckUncheck(bool bChk, bool bOnlySel)
{
    // Without a chosen variant every row would refuse its tick with the same message: it is
    // said once and nothing changes.
    if (!m_vars.selectedEntry()) {
        m_ctx.prompter.Message(QStringLiteral("Не выбрано исполение"), MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return;
    }
    QTreeWidget* comps = m_window->lvComp;
    QTreeWidgetItem* remembered =
        comps->currentItem() && comps->currentItem()->isSelected() ? comps->currentItem() : nullptr;
    const QString rememberedKey = remembered ? QStringLiteral("k") + remembered->text(0) : QString();
    BeginBatch();
    comps->setUpdatesEnabled(false);
    for (int i = 0; i < comps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = comps->topLevelItem(i);
        if ((bOnlySel && !row->isSelected()) || !row->data(0, Qt::CheckStateRole).isValid()
            || (row->checkState(0) == Qt::Checked) == bChk)
            continue;
        m_settingChecks = true;
        row->setCheckState(0, bChk ? Qt::Checked : Qt::Unchecked);
        m_settingChecks = false;
        ComponentRowChecked(row);
    }
    // A variant stays in use while any component of the design, listed or not, belongs to it.
    // One left without any is no longer active (the documents and the Execute dialog leave
    // it out): its entry is unticked too, so that the window gives the same answer. It stays
    // the chosen entry, so that the components can be put back in at once.
    if (VariantEntry* e = m_vars.selectedEntry()) {
        e->bold = bChk || VarNumberIsUsed(m_window->session().model().garrComps, e->number);
        e->checked = e->checked && e->bold;
    }
    comps->setUpdatesEnabled(true);
    RecomputeSections();
    EndBatch();
    m_vars.LastVarNumberAddOrDel();
    ShowEntries();
    VarsButtonMenuFill();
    if (QTreeWidgetItem* row = rememberedKey.isEmpty() ? nullptr : m_window->RowByKey(rememberedKey))
        m_window->lvComp_ItemClick(row);
    comps->setFocus();
    SayBatchRefusals();
}

void VariantsPanel::BeginBatch()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_checkingInBatch = true;
    m_batchRefusals.clear();
}

void VariantsPanel::EndBatch()
{
    m_checkingInBatch = false;
    QApplication::restoreOverrideCursor();
}

void VariantsPanel::SayBatchRefusals()
{
    if (m_batchRefusals.isEmpty())
        return;
    const QString words = m_batchRefusals.join(QStringLiteral("\r\n\r\n"));
    m_batchRefusals.clear();
    m_ctx.prompter.Message(words, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

void VariantsPanel::EntryChecked(int index, bool checked)
{
    QTreeWidget* comps = m_window->lvComp;
    QTreeWidgetItem* remembered =
        comps->currentItem() && comps->currentItem()->isSelected() ? comps->currentItem() : nullptr;
    const QString rememberedKey = remembered ? QStringLiteral("k") + remembered->text(0) : QString();
    m_vars.select(index);
    VariantEntry* e = &m_vars.entries()[size_t(index)];
    e->checked = checked;
    const QString number = e->number;
    if (!selectionMode()) {
        if (!checked) {
            e->checked = true;
            EntryClick(index);
            m_ctx.prompter.Message(QStringLiteral("Управление наличием и содержанием исполнений\r\nосуществляется при "
                                                  "нажатой кнопке Выбор"),
                                   MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
            ShowEntries();
            return;
        }
        SetSelection(true);
        e = &m_vars.entries()[size_t(index)];
        e->bold = true;
    }
    if (checked) {
        BeginBatch();
        for (int i = 0; i < comps->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = comps->topLevelItem(i);
            m_settingChecks = true;
            row->setCheckState(0, Qt::Checked);
            m_settingChecks = false;
            ComponentRowChecked(row);
        }
        EndBatch();
        RecomputeSections();
    } else if (VarNumberIsUsed(m_window->session().model().garrComps, number)) {
        e->checked = true;
        e->bold = true;
        EntryClick(index);
        m_ctx.prompter.Message(QStringLiteral("Исполнение ") + number
                                   + QStringLiteral(" включает элементы.\r\nПеред удалением исполнения удалите из "
                                                    "него все элементы."),
                               MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    } else {
        e->code.clear();
        e->litera.clear();
        e->mtbf.clear();
        e->bold = false;
        // Always: the documents read the sections, also when no variant is left active.
        RecomputeSections();
    }
    e = &m_vars.entries()[size_t(index)];
    e->bold = e->checked;
    // A deactivated variant is no variant to edit: the window names none, and the shown
    // component takes no edit until one is chosen.
    if (e->checked) {
        NameCurrentEntry(index);
    } else {
        m_vars.select(-1);
        NameCurrentEntry(-1);
    }
    // The component selected before is selected and shown again: the list may have been
    // filled anew for selection mode, which selects its first row. Without one, the row the
    // list has selected is shown again, now in the variant's texts and with its new tick.
    if (QTreeWidgetItem* row = rememberedKey.isEmpty() ? nullptr : m_window->RowByKey(rememberedKey))
        m_window->SelectAndShow(row);
    else if (QTreeWidgetItem* current = comps->currentItem(); current && current->isSelected())
        m_window->lvComp_ItemClick(current);
    m_vars.LastVarNumberAddOrDel();
    ShowEntries();
    comps->setFocus();
    VarsButtonMenuFill();
    SayBatchRefusals();
}

// ---------------------------------------------------------------- sections and MTBF

void VariantsPanel::RecomputeSections()
{
    ModelContext& model = m_window->session().model();
    CompItemsToConstOrVariSections(model, m_vars.ActiveNumbers(), BlankSettingsOf(m_ctx.settings));
    const int active = static_cast<int>(m_vars.ActiveNumbers().size());
    const QString selectedNumber = m_vars.CurrentVarNumber().first;
    const QString current = editing() && forVarsCurrent() ? selectedNumber : QString();
    QTreeWidget* list = m_window->lvComp;
    const bool shown = list->updatesEnabled();
    list->setUpdatesEnabled(false);
    m_settingChecks = true;
    const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
    int excluded = 0;
    const auto& comps = model.garrComps;
    for (size_t i = 0; i < comps.size(); ++i) {
        const clsAttrComp* comp = comps[i].get();
        if (!comp)
            continue;
        if (!comp->Include())
            ++excluded;
        QTreeWidgetItem* row = m_window->RowByKey(QStringLiteral("k") + comp->aRefDes());
        if (!row || frmMain::RowTag(row) != static_cast<int>(i))
            continue;
        // A row listed anew in selection mode shows whether the component is in the
        // current variant.
        if (selectionMode() && !row->data(0, Qt::CheckStateRole).isValid()) {
            const bool mark = !selectedNumber.isEmpty() && comp->InVariant(selectedNumber);
            row->setCheckState(0, mark ? Qt::Checked : Qt::Unchecked);
            SetRowBold(row, mark);
        }
        QColor colour = grey;
        QString mark;
        if (comp->Include()) {
            if (active < 2) {
                colour = Qt::black;
            } else if (comp->ConstantData && !comp->VariableData) {
                colour = kConstantColour;
                mark = QStringLiteral("=");
            } else if (comp->VariableData && !comp->ConstantData) {
                colour = kVariableColour;
                mark = QStringLiteral("--");
            } else {
                mark = QStringLiteral("?");
            }
        }
        SetRowColour(row, colour);
        row->setText(5, mark);
        row->setText(4, ForVarsText(*comp, m_window->RowTicked(row), current));
    }
    m_settingChecks = false;
    list->setUpdatesEnabled(shown);
    CalculateMTBF();
    m_window->panel(QStringLiteral("chk"))->setText(QStringLiteral("Отмечено ") + QString::number(CheckedRowCount()));
    m_window->panel(QStringLiteral("exc"))->setText(QStringLiteral("Исключено ") + QString::number(excluded));
}

void VariantsPanel::CalculateMTBF()
{
    auto& entries = m_vars.entries();
    QLabel* panel = m_window->panel(QStringLiteral("mtbf"));
    if (!m_ctx.settings.gbReliabilityCalculate) {
        for (VariantEntry& e : entries)
            e.mtbf = e.checked && e.bold ? QStringLiteral("—") : QString();
        panel->setText(QStringLiteral("Средняя наработка на отказ (расчет отключен)"));
        ShowEntries();
        return;
    }
    const QStringList active = m_vars.ActiveNumbers();
    const std::vector<VariantFailureRate> sums =
        SumFailureRates(m_window->session().model().garrComps, active, m_window->garrProperties(), &m_names);
    panel->setText(MtbfPanelText(sums));
    if (active.size() >= 2) {
        for (VariantEntry& e : entries) {
            e.mtbf.clear();
            if (e.checked && e.bold)
                e.mtbf = MtbfColumnText(sums[size_t(active.indexOf(e.number))]);
        }
        ShowEntries();
    }
}

} // namespace zk
