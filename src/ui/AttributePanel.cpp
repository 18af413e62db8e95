/*
 * Builds the panel of attribute boxes beside frmMain's component list and keeps it in step with
 * the component at m_index. ShowComponent fills texts, tips and editability from what
 * AttributeEdits::Show works out, while bFillingPanels stops the scroll bar and the apply paths
 * from acting on that fill. Typing marks a box bold where it differs from what is stored; Enter or
 * a menu choice sends the box through AttributeEdits::Apply, or ApplyType1 for the type box. After
 * an edit the panel refreshes or removes list rows, regroups the sections and shows the component
 * again. Menus list values from AttributeValueLists, and the spaces switch rewrites every box and
 * saves its state.
 */
#include "ui/AttributePanel.h"

#include "model/ModelContext.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "settings/ProgramSettings.h"
#include "session/GroupDocumentSections.h"
#include "session/MainWindowPanels.h"
#include "session/ProgramContext.h"
#include "ui/frmMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

namespace zk {

namespace {

// One row per box: which box and its caption, "&" marking the key of its label. This order sets
// the grid rows; the widgets themselves are stored by AttrBox value through At.
struct BoxDef {
    AttrBox box;
    const char* caption;
};
const BoxDef kBoxes[kAttrBoxCount] = {
    {AttrBox::Title, "Н&азвание:"},  {AttrBox::Type1, "&Тип для записи:"}, {AttrBox::SType, "П&одтип:"},
    {AttrBox::Value, "Но&минал:"},   {AttrBox::Addit, "Доб. ин&ф.:"},      {AttrBox::Docum, "&Документ:"},
    {AttrBox::Note, "П&римечание:"},
};

size_t At(AttrBox b) { return static_cast<size_t>(b); }

void SetBold(QWidget* w, bool bold)
{
    QFont f = w->font();
    if (f.bold() != bold) {
        f.setBold(bold);
        w->setFont(f);
    }
}

// A list entry as a menu item's text: a menu takes "&" for the mark of the item's key, so
// each stands doubled to be shown as typed.
QString MenuItemText(QString entry) { return entry.replace(u'&', QStringLiteral("&&")); }

} // namespace

AttributePanel::AttributePanel(ProgramContext& ctx, frmMain& window, const MainWindowPanels& variants, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_window(window), m_variants(variants)
{
    // The helper gets a getter rather than the database pointer, so each call sees whatever
    // ctx.goPCADMSEDB holds at that moment.
    m_edits = std::make_unique<AttributeEdits>(
        window.session().model(), variants, [&ctx] { return ctx.goPCADMSEDB.get(); }, ctx.gsComputerName,
        ctx.gsUserName);
    bViewSpaces = window.ViewSpaces();

    auto* grid = new QGridLayout(this);
    m_grid = grid;
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    lblRefDes = new QLabel(this);
    QFont big = lblRefDes->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    lblRefDes->setFont(big);
    chkViewSpaces = new QCheckBox(QStringLiteral("•"), this);
    chkViewSpaces->setToolTip(QStringLiteral("Показывать пробелы"));
    chkViewSpaces->setChecked(bViewSpaces);
    connect(chkViewSpaces, &QCheckBox::clicked, this, [this](bool on) { ViewSpacesSwitch(on); });
    imgRefDes = new QLabel(this);
    imgRefDes->setFixedSize(18, 18);
    imgRefDes->hide(); // until the first component is shown
    scrRefDes = new QScrollBar(Qt::Vertical, this);
    // Scroll values count from 1, value v standing for list row v-1; the range stays 1..1 until a
    // component is shown.
    scrRefDes->setMinimum(1);
    scrRefDes->setMaximum(1);
    connect(scrRefDes, &QScrollBar::valueChanged, this, &AttributePanel::scrRefDes_Change);
    auto* head = new QHBoxLayout();
    head->addWidget(imgRefDes);
    head->addWidget(lblRefDes, 1);
    head->addWidget(chkViewSpaces);
    grid->addLayout(head, 0, 0, 1, 4);
    // The scroll bar sits in column 4 and spans all the box rows.
    grid->addWidget(scrRefDes, 1, 4, kAttrBoxCount, 1);

    for (int i = 0; i < kAttrBoxCount; ++i) {
        const AttrBox b = kBoxes[i].box;
        auto* box = new QLineEdit(this);
        auto* label = new QLabel(QString::fromUtf8(kBoxes[i].caption), this);
        label->setBuddy(box);
        auto* button = new QToolButton(this);
        button->setText(QStringLiteral("▾"));
        button->setCheckable(true);
        button->setFixedWidth(20);
        m_boxes[At(b)] = box;
        m_buttons[At(b)] = button;
        grid->addWidget(label, i + 1, 0);
        // The Value box gives column 2 up to the % button; every other box spans columns 1 and 2.
        grid->addWidget(box, i + 1, 1, 1, b == AttrBox::Value ? 1 : 2);
        grid->addWidget(button, i + 1, 3);
        if (b == AttrBox::Value) {
            chkToler = new QToolButton(this);
            chkToler->setText(QStringLiteral("%"));
            chkToler->setCheckable(true);
            chkToler->setFixedWidth(22);
            grid->addWidget(chkToler, i + 1, 2);
            connect(chkToler, &QToolButton::clicked, this, [this] { PopupMenuShow(AttrBox::Value, true); });
        }
        // Lets eventFilter see double clicks on the box.
        box->installEventFilter(this);
        // textChanged fires for the panel's own setText as well as for typing.
        connect(box, &QLineEdit::textChanged, this, [this, b] { TextBoxAttrChange(b); });
        // Enter applies the box: the type box through TextBoxType1Enter, every other box through
        // AttrToArrToLV.
        connect(box, &QLineEdit::returnPressed, this, [this, b] {
            if (b == AttrBox::Type1)
                TextBoxType1Enter();
            else
                AttrToArrToLV(b);
        });
        connect(button, &QToolButton::clicked, this, [this, b] { PopupMenuShow(b, false); });
    }
    auto* frLabel = new QLabel(QStringLiteral("Интенсивность отказов, 10^-8 1/ч :"), this);
    txtFr = new QLineEdit(this);
    txtFr->setReadOnly(true);
    // Rows kCardComboRow and the next are the card combo's.
    grid->addWidget(frLabel, kCardComboRow + 2, 0, 1, 2);
    grid->addWidget(txtFr, kCardComboRow + 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(kCardComboRow + 4, 1);
    // No component is shown yet, so all boxes, menu buttons and the % button start disabled.
    TextBoxesAttrEnabled(false);
}

AttributePanel::~AttributePanel() = default;

void AttributePanel::TextBoxAttrSet(QLineEdit* box, const QString& text, const QString& tip)
{
    // The caret stays behind the part of the text that did not change.
    int n = box->cursorPosition();
    // The caret goes to the length of the old text before it, turned back by FromBox with runs of
    // blanks collapsed, less one when the new text starts with that prefix. Example: prefix "ab c"
    // and new text "ab cd" put the caret at 3; the result is clamped to the new text's length.
    if (n > 0) {
        QString prefix = AttributeEdits::FromBox(box->text().left(n));
        while (prefix.contains(QStringLiteral("  ")))
            prefix.replace(QStringLiteral("  "), QStringLiteral(" "));
        n = static_cast<int>(prefix.size()) - (text.startsWith(prefix) ? 1 : 0);
    }
    box->setText(AttributeEdits::ToBox(text, bViewSpaces));
    box->setCursorPosition(std::clamp(n, 0, static_cast<int>(box->text().size())));
    box->setToolTip(tip);
}

void AttributePanel::TextBoxAttrChange(AttrBox b)
{
    QLineEdit* box = m_boxes[At(b)];
    if (b == AttrBox::Value)
        ValueBoxColours(!AttributeEdits::ValueLooksNumeric(box->text()));
    // With no component there is nothing stored to compare with, so the rest is skipped.
    if (m_index < 0)
        return;
    // In show-spaces mode a typed blank is converted at once; signals are blocked so the rewrite
    // does not call this method again, and the caret is put back by position.
    if (bViewSpaces && box->text().contains(u' ')) {
        const int caret = box->cursorPosition();
        const QSignalBlocker block(box);
        box->setText(AttributeEdits::ToBox(box->text(), true));
        box->setCursorPosition(caret);
    }
    SetBold(box, m_edits->IsBold(b, m_index, box->text()));
}

void AttributePanel::ValueBoxColours(bool red)
{
    // A Value box that takes letters gets a white ground, else the palette's button colour;
    // m_valueLetters is set in ShowComponent before its last round of TextBoxAttrChange, so the
    // ground matches the new component.
    const QColor ground = m_valueLetters ? QColor(Qt::white) : palette().color(QPalette::Active, QPalette::Button);
    QString style = QStringLiteral("QLineEdit { background-color: %1;").arg(ground.name());
    if (red)
        style += QStringLiteral(" color: red;");
    m_boxes[At(AttrBox::Value)]->setStyleSheet(style + QStringLiteral(" }"));
}

void AttributePanel::TextBoxesAttrEnabled(bool enabled)
{
    for (QLineEdit* b : m_boxes)
        b->setEnabled(enabled);
    for (QToolButton* b : m_buttons)
        b->setEnabled(enabled);
    chkToler->setEnabled(enabled);
}

void AttributePanel::Clear()
{
    // m_index -1 makes ShowAgain and both apply paths return at once, and TextBoxAttrChange stop
    // after the Value colour, until the next ShowComponent.
    m_index = -1;
    m_cardFormChoosable = false;
    lblRefDes->clear();
    imgRefDes->clear();
    imgRefDes->hide();
    txtFr->clear();
    for (QLineEdit* b : m_boxes) {
        // Blocked so that clearing does not run TextBoxAttrChange for each box.
        const QSignalBlocker block(b);
        b->clear();
        b->setToolTip(QString());
        SetBold(b, false);
    }
    TextBoxesAttrEnabled(false);
    m_window.ShowStateNotice(QString());
    // The listener receives an empty variant and index -1 for no component.
    if (recordsByRows)
        recordsByRows(QString(), -1);
}

void AttributePanel::ShowComponent(int index)
{
    const auto& comps = m_window.session().model().garrComps;
    // An index out of range or an empty slot clears the panel instead.
    if (index < 0 || static_cast<size_t>(index) >= comps.size() || !comps[static_cast<size_t>(index)]) {
        Clear();
        return;
    }
    // While set, the scroll value set below does not select in the list, since scrRefDes_Change
    // returns at once.
    bFillingPanels = true;
    const clsAttrComp& comp = *comps[static_cast<size_t>(index)];
    // Rows are found by "k" plus the reference designator. Without a row the boxes are still
    // filled, but the label colour, icon and scroll position stay as they were.
    QTreeWidgetItem* row = m_window.RowByKey(QStringLiteral("k") + comp.aRefDes());
    const bool ticked = m_window.RowTicked(row);
    m_index = index;
    lblRefDes->setText(comp.aRefDes());
    if (row) {
        lblRefDes->setStyleSheet(QStringLiteral("color: %1").arg(row->foreground(0).color().name()));
        scrRefDes->setMaximum(std::max(1, m_window.lvComp->topLevelItemCount()));
        // Row index plus one, the inverse of the mapping in scrRefDes_Change.
        scrRefDes->setValue(m_window.lvComp->indexOfTopLevelItem(row) + 1);
        imgRefDes->setPixmap(row->icon(0).pixmap(16, 16));
        imgRefDes->show();
    }

    const AttributeEdits::Shown s = m_edits->Show(index, ticked);
    m_cardFormChoosable = s.cardFormChoosable;
    const QString sVN = m_edits->DisplayVariant(ticked);

    // Failure rate of the name as the list shows it.
    if (s.inDocument) {
        bool unknown = false;
        txtFr->setText(
            AttributeEdits::FailureRateText(m_window.garrProperties(), row ? row->text(1) : QString(), &unknown));
        txtFr->setStyleSheet(unknown ? QStringLiteral("QLineEdit { color: red; font-weight: bold; }") : QString());
    } else {
        txtFr->clear();
        txtFr->setStyleSheet(QString());
    }

    for (int i = 0; i < kAttrBoxCount; ++i) {
        const AttrBox b = kBoxes[i].box;
        TextBoxAttrSet(m_boxes[At(b)], s.text[At(b)], s.tip[At(b)]);
    }
    // Gray where the stored record type is not the editor's type.
    m_boxes[At(AttrBox::Type1)]->setStyleSheet(s.type1IsType ? QString()
                                                             : QStringLiteral("QLineEdit { color: gray; }"));
    // The boxes take an edit only where it may be written (the card values follow the same
    // rule); where they take none, the state label says why.
    const bool editable = s.editable && s.reach == EditReach::Reached;
    TextBoxesAttrEnabled(editable);
    m_window.ShowStateNotice(
        EditLockedText(s.reach, comp.aRefDes(), m_variants.CurrentVarNumber().first, m_variants.NamedVarNumber()));
    m_valueLetters = s.valueLetters;
    // The Value box, its menu button and the % button need a value that takes letters as well;
    // otherwise they stay disabled even when the other boxes are editable.
    const bool value = s.valueLetters && editable;
    m_boxes[At(AttrBox::Value)]->setEnabled(value);
    m_buttons[At(AttrBox::Value)]->setEnabled(value);
    chkToler->setEnabled(value);
    for (QLineEdit* b : m_boxes)
        SetBold(b, false);
    // Cleared before the bold pass, so scroll and apply events act again from here on.
    bFillingPanels = false;
    // Bold marks compare with what is stored, so a "<>" box is bold from the start.
    for (int i = 0; i < kAttrBoxCount; ++i)
        TextBoxAttrChange(kBoxes[i].box);
    if (recordsByRows)
        recordsByRows(sVN, index);
}

void AttributePanel::scrRefDes_Change(int value)
{
    if (bFillingPanels)
        return;
    QTreeWidget* list = m_window.lvComp;
    // Value v selects top-level row v-1; a value past the last row does nothing.
    QTreeWidgetItem* row = list->topLevelItem(value - 1);
    if (!row)
        return;
    // The row is made current and the only selection before lvComp_ItemClick handles it as a
    // click; focus then returns to the list.
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
    list->scrollToItem(row);
    m_window.lvComp_ItemClick(row);
    list->setFocus();
}

bool AttributePanel::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on a box opens the settings on that attribute's list of values.
    static const int kSettingsRow[kAttrBoxCount] = {0, -1, 1, 2, 4, 5, 6};
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < kAttrBoxCount; ++i) {
            if (watched != m_boxes[static_cast<size_t>(i)] || kSettingsRow[i] < 0)
                continue;
            if (m_window.mnuSettsAction && m_window.mnuSettsAction->isEnabled()) {
                m_ctx.gnSettsAttrIndex = kSettingsRow[i];
                m_window.mnuSettsAction->trigger();
            }
            break;
        }
    }
    // The event is always passed on, so the box still handles the double click itself.
    return QWidget::eventFilter(watched, event);
}

// Re-clicks the shown component's list row so it is refreshed through the list's own click path;
// without a shown component or a matching row nothing happens.
void AttributePanel::ShowAgain()
{
    const auto& comps = m_window.session().model().garrComps;
    if (m_index < 0 || static_cast<size_t>(m_index) >= comps.size() || !comps[static_cast<size_t>(m_index)])
        return;
    if (QTreeWidgetItem* row = m_window.RowByKey(QStringLiteral("k") + comps[static_cast<size_t>(m_index)]->aRefDes()))
        m_window.lvComp_ItemClick(row);
}

void AttributePanel::AttrToArrToLV(AttrBox b)
{
    // Edits are ignored while filling, while the window loads, with no component shown or with an
    // empty list.
    if (bFillingPanels || m_window.gbLoading || m_index < 0 || m_window.lvComp->topLevelItemCount() == 0)
        return;
    const QList<QTreeWidgetItem*> rows = m_window.SelectedRowsInListOrder();
    if (rows.isEmpty())
        return;
    QList<CompRowRef> selected;
    // Maps component index to its row, so the indices in the result can be turned back into rows.
    QHash<int, QTreeWidgetItem*> rowOf;
    for (QTreeWidgetItem* r : rows) {
        const int index = frmMain::RowTag(r);
        // A row counts as ticked only when it carries a check state at all and that state is
        // Checked.
        selected << CompRowRef{index, r->data(0, Qt::CheckStateRole).isValid() && r->checkState(0) == Qt::Checked};
        rowOf.insert(index, r);
    }
    AttributeEdits::ApplyResult result;
    if (!m_edits->Apply(b, m_boxes[At(b)]->text(), m_index, selected, result)) {
        // The box keeps the refused text, bold as not stored, for the user to mend.
        if (!result.refusal.isEmpty())
            m_ctx.prompter.Message(result.refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return;
    }
    for (const CompRowRef& r : result.refreshed)
        m_window.CompItemRefresh(rowOf.value(r.index), result.listVariant, r.ticked);
    // rowOf was filled before any removal, so each removed index still finds its row.
    for (auto it = result.removed.crbegin(); it != result.removed.crend(); ++it)
        m_window.CompItemRemove(rowOf.value(*it));
    const bool removedShown = result.removed.contains(m_index);
    // After removals the first remaining row becomes current and is clicked, so the panel shows a
    // component that still exists.
    if (!result.removed.isEmpty() && m_window.lvComp->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = m_window.lvComp->topLevelItem(0);
        m_window.lvComp->setCurrentItem(first);
        m_window.lvComp_ItemClick(first);
        m_window.lvComp->setFocus();
    }
    // Regrouping takes every product variant number, first in the model and then in the window's
    // panels.
    QStringList active;
    for (const ProductVariant& v : m_variants.ProductVarNums())
        active << v.number;
    CompItemsToConstOrVariSections(m_window.session().model(), active, BlankSettingsOf(m_ctx.settings));
    m_window.panels().CompItemsToConstOrVariSections();
    // A surviving shown component is shown again with its new values; a removed one with no rows
    // left clears the panel; otherwise the click on the first row above has already shown it.
    if (!removedShown)
        ShowAgain();
    else if (m_window.lvComp->topLevelItemCount() == 0)
        Clear();
    // The box now matches what is stored, so its bold mark is dropped.
    SetBold(m_boxes[At(b)], false);
    if (result.leftOut > 0)
        m_window.ShowStateNotice(EditLeftOutText(result.leftOut, m_variants.CurrentVarNumber().first));
}

void AttributePanel::TextBoxType1Enter()
{
    if (bFillingPanels || m_index < 0 || m_window.lvComp->topLevelItemCount() == 0)
        return;
    QList<int> changed;
    QString refusal;
    // changed receives the indices ApplyType1 renamed; a refusal returns before any list row is
    // renamed.
    m_edits->ApplyType1(m_boxes[At(AttrBox::Type1)]->text(), m_index, &changed, &refusal);
    if (!refusal.isEmpty()) {
        m_ctx.prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return;
    }
    const auto& comps = m_window.session().model().garrComps;
    // List names use the current variant only while a group document is being edited; otherwise
    // the name is built with an empty variant.
    const QString sVN = m_variants.GroupDocumentEditing() ? m_variants.CurrentVarNumber().first : QString();
    for (int i : changed)
        if (QTreeWidgetItem* row = m_window.RowByKey(QStringLiteral("k") + comps[static_cast<size_t>(i)]->aRefDes()))
            m_window.SetRowName(row,
                                comps[static_cast<size_t>(i)]->NaimForListView(sVN, BlankSettingsOf(m_ctx.settings)));
    // The shown component is among those renamed: its panels show what its new name has (the
    // card form, the failure rate, the card's values), and the Type box the stored record
    // type, gray where it is not the editor's type.
    ShowAgain();
}

ValueMenu AttributePanel::PopupMenuFill(AttrBox b, bool tolerance) const
{
    const auto& comps = m_window.session().model().garrComps;
    if (m_index < 0 || static_cast<size_t>(m_index) >= comps.size() || !comps[static_cast<size_t>(m_index)])
        return {};
    const clsAttrComp& comp = *comps[static_cast<size_t>(m_index)];
    // The type box's menu holds one entry, its tooltip text, and no list is read.
    if (b == AttrBox::Type1 && !tolerance) {
        ValueMenu menu;
        menu.asLoaded = m_boxes[At(AttrBox::Type1)]->toolTip();
        return menu;
    }
    const QString column = AttributeValueLists::Column(b, tolerance);
    // Tolerance lists are opened with an empty as-loaded text.
    return AttributeValueLists::Open(m_ctx.goPCADMSEDB.get(), column, comp.Char(),
                                     tolerance ? QString() : m_edits->AsLoaded(b, m_index));
}

void AttributePanel::PopupMenuClick(AttrBox b, bool tolerance, const QString& caption)
{
    QLineEdit* box = m_boxes[At(b)];
    box->setText(AttributeValueLists::ChosenText(b, tolerance, caption, box->text(), bViewSpaces));
    if (b == AttrBox::Type1)
        TextBoxType1Enter();
    else
        AttrToArrToLV(b);
}

void AttributePanel::PopupMenuShow(AttrBox b, bool tolerance)
{
    QToolButton* button = tolerance ? chkToler : m_buttons[At(b)];
    // A click that unchecks the button, or one with no component shown (empty label), opens no
    // menu and leaves the button unchecked.
    if (!button->isChecked() || lblRefDes->text().isEmpty()) {
        button->setChecked(false);
        return;
    }
    const ValueMenu values = PopupMenuFill(b, tolerance);
    QMenu menu(this);
    QString chosen;
    bool picked = false;
    // Each action keeps its caption by value and writes chosen and picked by reference; that holds
    // because menu.exec runs to the end before this method returns.
    auto add = [&](const QString& caption, bool bold) {
        QAction* a = menu.addAction(MenuItemText(caption));
        if (bold)
            menu.setDefaultAction(a);
        connect(a, &QAction::triggered, this, [&, caption] {
            chosen = caption;
            picked = true;
        });
    };
    // Type box: one bold entry, the as-loaded type. Other boxes: the as-loaded value in bold when
    // asLoadedShown, a separator, an empty entry, then the list's values.
    if (b == AttrBox::Type1 && !tolerance) {
        add(values.asLoaded, true);
    } else {
        if (values.asLoadedShown) {
            add(values.asLoaded, true);
            menu.addSeparator();
        }
        add(QString(), false);
        for (const QString& v : values.values)
            add(v, false);
    }
    // Opens at the button's right edge and blocks until closed; the choice is applied only after
    // the button is unchecked.
    menu.exec(button->mapToGlobal(QPoint(button->width(), 0)));
    button->setChecked(false);
    if (picked)
        PopupMenuClick(b, tolerance, chosen);
}

void AttributePanel::ViewSpacesSwitch(bool on)
{
    if (m_window.gbLoading)
        return;
    bViewSpaces = on;
    // Keeps the check box in step when this is called from elsewhere; setChecked does not emit
    // clicked, so it does not call back here.
    chkViewSpaces->setChecked(on);
    for (QLineEdit* b : m_boxes) {
        const int caret = b->cursorPosition();
        // Each box is turned back to plain text and redrawn in the new mode; textChanged fires for
        // each, so bold marks are recomputed.
        const QString plain = AttributeEdits::FromBox(b->text());
        b->setText(AttributeEdits::ToBox(plain, on));
        b->setCursorPosition(caret);
    }
    // Saved as exactly "1" or "0", the form ViewSpacesIsSet tests for.
    m_ctx.store.Save(kSettingsSection, QStringLiteral("ViewSpaces"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace zk
