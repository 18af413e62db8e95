#include "ui/CardGridPanel.h"

#include "documents/CardsOrder.h"
#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/CardGridLogic.h"
#include "session/EditReach.h"
#include "session/ProgramContext.h"
#include "settings/InstallationFile.h"
#include "ui/DialogPictures.h"
#include "ui/FittingComboBox.h"
#include "ui/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace zk {
namespace {

QTableWidgetItem* GridCell(const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

void Warn(Prompter& prompter, const QString& text)
{
    prompter.Message(text, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

} // namespace

CardGridPanel::CardGridPanel(ProgramContext& ctx, const MainWindowSlots& places)
    : QWidget(places.fgCard), m_ctx(ctx), m_window(places.window), m_slot(places.fgCard)
{
    auto* outer = new QVBoxLayout(m_slot);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    // The caption and the combo stand in the attribute panel (PlaceComboIn); until then here.
    lblCboCard = new QLabel(QStringLiteral("&Карта рабочих режимов :"), this);
    cboCard = new FittingComboBox(this);
    cboCard->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCard->setMinimumContentsLength(24);
    cboCard->installEventFilter(this); // no wheel: a card form is chosen on purpose only
    lblCboCard->setBuddy(cboCard);
    lblCard = new QLabel(this);
    QFont bold = lblCard->font();
    bold.setBold(true);
    lblCard->setFont(bold);
    top->addWidget(lblCboCard);
    top->addWidget(cboCard);
    top->addWidget(lblCard, 1);
    chooseWorkbook = [this](const QString& title) {
        return OpenFileDialog(this,
                              QStringLiteral("Файлы Excel (*.xls)") + QChar(0) + QStringLiteral("*.xls") + QChar(0),
                              QString(), title);
    };
    // Loading the list of elements or the card set from a workbook is not provided: the
    // buttons say so after the file is chosen.
    const struct {
        QToolButton*& button;
        const char* glyph;
        const char* tip;
        const char* title;
        const char* refusal;
    } loads[] = {{cmdLoadPE, "ПЭ", "Загрузить перечнь элементов", "Выбор файла с перечнем элементов",
                  "Загрузка данных перечня элементов не доступна."},
                 {cmdLoadCard, "КРР", "Загрузить комплект КРР", "Выбор файла с комплектом КРР",
                  "Загрузка данных комплекта КРР не доступна."}};
    for (const auto& l : loads) {
        l.button = new QToolButton(this);
        l.button->setIcon(GlyphIcon(QString::fromUtf8(l.glyph), QColor(60, 100, 170), 24));
        l.button->setIconSize(QSize(24, 24));
        l.button->setToolTip(QString::fromUtf8(l.tip));
        connect(l.button, &QToolButton::clicked, this,
                [this, title = QString::fromUtf8(l.title), refusal = QString::fromUtf8(l.refusal)] {
                    LoadFromWorkbook(title, refusal);
                });
        top->addWidget(l.button);
    }
    box->addLayout(top);

    fgCard = new QTableWidget(0, 4, this);
    fgCard->setHorizontalHeaderLabels(
        {QStringLiteral("Параметр"), QStringLiteral("№"), QStringLiteral("в схеме"), QStringLiteral("по НТД")});
    const int widths[] = {5000, 300, 1700, 1400};
    for (int c = 0; c < 4; ++c)
        fgCard->setColumnWidth(c, TwipsToPixels(widths[c]));
    fgCard->horizontalHeader()->setStretchLastSection(true);
    fgCard->verticalHeader()->hide();
    fgCard->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fgCard->setSelectionMode(QAbstractItemView::SingleSelection);
    fgCard->installEventFilter(this);
    box->addWidget(fgCard, 1);

    cbEdit = new QLineEdit(fgCard->viewport());
    cbEdit->hide();
    cbEdit->installEventFilter(this);
    fgCard->verticalHeader()->setMinimumSectionSize(cbEdit->sizeHint().height());
    fgCard->verticalHeader()->setDefaultSectionSize(cbEdit->sizeHint().height());

    // Only the installation's root-owned file grants the right: a user's own settings could
    // name anybody. A file that is missing or refused grants it to nobody.
    QByteArray editUsers;
    if (ReadInstallationFile(m_ctx.propNtdEditUsersFile, m_ctx.installationOwner, 64 * 1024, editUsers))
        m_editUsers = EditUsersOf(QString::fromUtf8(editUsers));

    // The open edit ends before a command that uses what it edits, a real move of the focus out
    // of the editor, and a showing of the grid anew (ShowComponentCard).
    m_window->openEdits().Add(
        this, [this] { return EndOpenEdit(); }, [this](const QWidget* w) { return m_edit && w == cbEdit; });
    connect(cboCard, &QComboBox::activated, this, &CardGridPanel::ChooseCard);
    connect(fgCard, &QTableWidget::cellDoubleClicked, this, [this] { PropEdit(QString()); });
    m_slot->hide();

    // Card mode carries over from the last run, as every stored flag other than "0" says;
    // it excludes the group-document view.
    if (m_ctx.store.Get(kSettingsSection, WindowSettingKey::ViewCard, QStringLiteral("0")) != QStringLiteral("0")) {
        m_cardMode = true;
        m_window->mnuViewCard->setChecked(true);
        if (m_window->mnuViewVars->isChecked()) {
            m_window->mnuViewVars->setChecked(false);
            m_window->panels().ViewVarsSwitch();
        }
    }
}

void CardGridPanel::LoadFromWorkbook(const QString& title, const QString& refusal)
{
    chooseWorkbook(title);
    Warn(m_ctx.prompter, refusal);
}

bool CardGridPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cboCard && event->type() == QEvent::Wheel)
        return true;
    if (watched == cbEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab leaves the editor as it leaves a cell: the edit ends as Enter ends it and the
        // grid moves on, or the refused text stays in the open editor.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (EndOpenEdit()) {
                fgCard->setFocus();
                QKeyEvent tab(QEvent::KeyPress, key, static_cast<QKeyEvent*>(event)->modifiers());
                QCoreApplication::sendEvent(fgCard, &tab);
            }
            return true;
        }
        if (EditorKeyAction(key) != EditorKey::Type) {
            EditKey(key);
            return true;
        }
    }
    if (watched == fgCard && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            // An edit of the cell opened and ended at once, with nothing typed.
            if (const std::optional<CellEdit> edit = EditOf(fgCard->currentRow(), fgCard->currentColumn()))
                CardPropChange(*edit, QString());
            return true;
        }
        const bool moves = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
                           || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Home
                           || key->key() == Qt::Key_End;
        if (!moves && !key->text().isEmpty()) {
            PropEdit(key->text());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CardGridPanel::PlaceComboIn(QGridLayout* layout, int row)
{
    layout->addWidget(lblCboCard, row, 0, 1, 4);
    layout->addWidget(cboCard, row + 1, 0, 1, 4);
}

// ---------------------------------------------------------------- card mode

void CardGridPanel::CardModeSwitch()
{
    const bool on = m_window->mnuViewCard->isChecked();
    MainWindowPanels& panels = m_window->panels();
    if (on && panels.VariantTickedButNoneSelected()) {
        Warn(m_ctx.prompter, QStringLiteral("Укажите исполнение, для которого будет заполняться КРР."));
        m_window->mnuViewCard->setChecked(false);
        return;
    }
    // The title block shows the other record and the grid hides: an open edit ends first.
    if (!m_window->openEdits().End()) {
        m_window->mnuViewCard->setChecked(!on);
        return;
    }
    m_cardMode = on;
    if (on && m_window->mnuViewVars->isChecked()) {
        m_window->mnuViewVars->setChecked(false);
        panels.ViewVarsSwitch();
    }
    const bool ready = m_window->isReady();
    m_slot->setVisible(ready && on);
    panels.SetDocProps();
    m_window->Layout();
    m_window->SetMainFormReady(ready);
    if (!m_window->gbLoading)
        m_ctx.store.Save(kSettingsSection, WindowSettingKey::ViewCard, on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on)
        ShowComponentCard(SelectedRow());
}

// ---------------------------------------------------------------- the card form

QTreeWidgetItem* CardGridPanel::SelectedRow() const
{
    QTreeWidgetItem* row = m_window->lvComp->currentItem();
    return row && row->isSelected() ? row : nullptr;
}

QString CardGridPanel::SelectedNameKey() const
{
    const QTreeWidgetItem* row = SelectedRow();
    return row ? CardNaimKey(row->text(1)) : QString();
}

QString CardGridPanel::CurrentCardNumber() const
{
    const int form = cboCard->currentData().toInt();
    const auto& cards = m_window->arrCards();
    return form >= 0 && form < cards.size() && cards[form].size() > 32 ? cards[form].at(32) : QString();
}

void CardGridPanel::ShowComponentCard(QTreeWidgetItem* row, bool enabled)
{
    m_comboEnabled = enabled;
    ShowComponentCard(row);
}

void CardGridPanel::ShowComponentCard(QTreeWidgetItem* row)
{
    // The grid shows another card, or this one anew: the open edit ends first, into what it
    // was opened on. A text Enter refuses keeps it open over the card it edits, which stays
    // until the edit ends; the selected component's card is shown then.
    if (!m_cardShowing.MayShow([this] { return EndOpenEdit(); }))
        return;
    const auto& cards = m_window->arrCards();
    if (cboCard->count() != cards.size() + 1) {
        cboCard->clear();
        cboCard->addItem(QString(), -1);
        for (qsizetype i = 0; i < cards.size(); ++i)
            cboCard->addItem(CardComboText(cards[i].value(32), cards[i].value(33)), static_cast<int>(i));
    }
    cboCard->setEnabled(m_comboEnabled && row);
    // The values "в схеме" are the shown component's: its kind's picture stands in that head.
    fgCard->horizontalHeaderItem(2)->setIcon(row ? row->icon(0) : QIcon());
    if (!row) {
        // No component is selected: no card either, so that no value can be typed into
        // another component's card.
        cboCard->setCurrentIndex(0);
        lblCard->clear();
        fgCard->setRowCount(0);
        m_shownItem = 0;
        return;
    }
    m_fillingPanels = true;
    // A component in no document, or whose texts differ between its variants ("<>"), has
    // no one name to give a card form to: its combo is off and shows no form.
    cboCard->setCurrentIndex(m_comboEnabled ? IndexCardByNumb(cards, row->text(6)) + 1 : 0);
    cboCard_Change();
    m_fillingPanels = false;
}

void CardGridPanel::ChooseCard(int item)
{
    // The form the grid already shows chosen again (or the box touched without a choice):
    // nothing to assign, and the values per standard stay.
    if (item == m_shownItem || !SelectedRow())
        return;
    // The form is stored in the reference database, which another window's build may be reading.
    if (m_window->RefusedForSharedWork(QStringLiteral("Изменить карту рабочих режимов"))) {
        cboCard->setCurrentIndex(m_shownItem);
        return;
    }
    if (item > 0) {
        const QList<QStringList>& props = m_window->garrProperties();
        const QStringList names = NamesOfCardChange(SelectedNameKey());
        // A new card form clears the values per standard of every name it is given to: only
        // whoever may edit them may do that, and only after saying so.
        if (std::any_of(names.begin(), names.end(),
                        [&props](const QString& name) { return HasPerStandardValues(props, name); })) {
            if (!MayEditPerStandard(m_ctx.gbDBIsBaza, m_ctx.gsUserName, m_editUsers)) {
                Warn(m_ctx.prompter, QStringLiteral("Значения \"по НТД\" этого компонента может изменить только "
                                                    "пользователь, которому это разрешено.\r\nКарта рабочих режимов не "
                                                    "изменена."));
                cboCard->setCurrentIndex(m_shownItem);
                return;
            }
            if (m_ctx.prompter.Message(QStringLiteral("Значения \"по НТД\" компонента будут удалены.\r\nИзменить карту "
                                                      "рабочих режимов?"),
                                       MsgIcon::Question, MsgButtons::YesNo, kProgramTitle)
                != MsgAnswer::Yes) {
                cboCard->setCurrentIndex(m_shownItem);
                return;
            }
        }
    }
    cboCard->setCurrentIndex(item);
    cboCard_Change();
}

void CardGridPanel::cboCard_Change()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    lblCard->clear();
    const clsAttrComp* comp = m_window->RowComponent(row);
    const int iVN = m_window->panels().CurrentVarNumber().second;
    const int form = cboCard->currentData().toInt();
    const QString number = CurrentCardNumber();
    const bool pins = CardFormHasPins(number);

    if (form >= 0 && !m_fillingPanels && !CardChange(CardNaimKey(row->text(1)), number)) {
        cboCard->setCurrentIndex(m_shownItem); // nothing was stored: the old form stays
        return;
    }
    fgCard->setUpdatesEnabled(false);
    fgCard->setColumnCount(pins ? 5 : 4);
    if (pins) {
        fgCard->setHorizontalHeaderItem(4, new QTableWidgetItem(QStringLiteral("Номера выводов")));
        fgCard->setColumnWidth(3, TwipsToPixels(1400));
    }
    fgCard->setRowCount(0);
    if (form >= 0) {
        const QStringList& card = m_window->arrCards().at(form);
        lblCard->setText(number + QStringLiteral("  ") + card.value(33));
        const QList<QStringList>& props = m_window->garrProperties();
        const int propRow = PropertiesRow(props, CardNaimKey(row->text(1)), number);
        CardFlags schChanged{}, pinChanged{};
        const CardTexts sch = comp ? comp->GetSchPropsByIndexVN(iVN, &schChanged) : CardTexts{};
        const CardTexts pin = comp ? comp->GetPinPropsByIndexVN(iVN, &pinChanged) : CardTexts{};
        const bool ownValuesLocked = ComponentValuesLocked(comp, 2);
        for (int n = 1; n <= kCardValueCount && !card.value(n).isEmpty(); ++n) {
            const int r = fgCard->rowCount();
            fgCard->insertRow(r);
            fgCard->setItem(r, 0, GridCell(card.value(n), Qt::AlignLeft));
            fgCard->setItem(r, 1, GridCell(QString::number(n)));
            fgCard->setItem(r, 2, GridCell(QString()));
            fgCard->setItem(r, 3, GridCell(propRow >= 0 ? props[propRow].value(n) : QString()));
            if (pins)
                fgCard->setItem(r, 4, GridCell(QString()));
            // The component's own values that take no edit now are shown greyed.
            for (int c : {2, 4})
                if (QTableWidgetItem* cell = fgCard->item(r, c); cell && ownValuesLocked)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEnabled);
            // A new card form shows the values of the schematic when the component is
            // selected again.
            if (m_fillingPanels) {
                fgCard->item(r, 2)->setText(sch[size_t(n - 1)]);
                QFont f = fgCard->item(r, 2)->font();
                f.setBold(schChanged[size_t(n - 1)]);
                fgCard->item(r, 2)->setFont(f);
                if (pins) {
                    fgCard->item(r, 4)->setText(pin[size_t(n - 1)]);
                    f.setBold(pinChanged[size_t(n - 1)]);
                    fgCard->item(r, 4)->setFont(f);
                }
            }
        }
    }
    m_shownItem = cboCard->currentIndex();
    fgCard->setUpdatesEnabled(true);
}

QStringList CardGridPanel::NamesOfCardChange(const QString& sNaimSel, QList<int>* rows) const
{
    QTreeWidget* list = m_window->lvComp;
    QStringList keys;
    QList<bool> selected;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        keys << CardNaimKey(list->topLevelItem(i)->text(1));
        selected << list->topLevelItem(i)->isSelected();
    }
    return CardChangeNames(keys, selected, sNaimSel, rows);
}

bool CardGridPanel::CardChange(const QString& sNaimSel, const QString& sCardNumb)
{
    QTreeWidget* list = m_window->lvComp;
    QList<int> rows;
    const QStringList names = NamesOfCardChange(sNaimSel, &rows);
    if (names.isEmpty())
        return true;
    clsPCADMSEDB* db = m_ctx.goPCADMSEDB.get();
    bool conn = false;
    // The list shows what the database holds: without a connection nothing changes.
    if (!db || !db->ConnIsExist(conn)) {
        Warn(m_ctx.prompter, QStringLiteral("Нет связи с базой данных.\r\nКарта рабочих режимов не изменена."));
        return false;
    }
    for (int r : rows) {
        list->topLevelItem(r)->setText(6, sCardNumb);
        list->topLevelItem(r)->setToolTip(0, sCardNumb);
    }
    bool changed = false;
    for (const QString& name : names)
        changed = db->CardNumberUpdate(name, sCardNumb, m_ctx.gsComputerName, m_ctx.gsUserName) > 0 || changed;
    if (changed)
        m_window->set_garrProperties(db->ArrayProperties());
    db->ConnEnd(conn);
    return true;
}

// ---------------------------------------------------------------- in-cell editing

bool CardGridPanel::ComponentValuesLocked(const clsAttrComp* comp, int column) const
{
    // The values in the schematic and on the pins are the component's own, written by the
    // rule of the attribute boxes; the values per standard belong to the name.
    return (column == 2 || column == 4) && comp && EditReachOf(m_window->panels(), *comp) != EditReach::Reached;
}

std::optional<CardGridPanel::CellEdit> CardGridPanel::EditOf(int r, int c) const
{
    QTreeWidgetItem* row = SelectedRow();
    if (cboCard->currentData().toInt() < 0 || !row || r < 0 || r >= fgCard->rowCount() || c < 2
        || c >= fgCard->columnCount() || ComponentValuesLocked(m_window->RowComponent(row), c))
        return std::nullopt;
    CellEdit edit;
    edit.row = r;
    edit.column = c;
    std::tie(edit.variant, edit.iVN) = m_window->panels().CurrentVarNumber();
    edit.nameKey = CardNaimKey(row->text(1));
    edit.cardNumber = CurrentCardNumber();
    edit.shown = frmMain::RowTag(row);
    edit.shownRefDes = row->text(0);
    if (c == 2 || c == 4) {
        for (QTreeWidgetItem* selected : m_window->lvComp->selectedItems()) {
            const clsAttrComp* comp = m_window->RowComponent(selected);
            if (!comp)
                continue;
            if (ComponentValuesLocked(comp, c)) {
                ++edit.leftOut;
                continue;
            }
            edit.reached << frmMain::RowTag(selected);
            edit.reachedRefDes << comp->aRefDes();
        }
    }
    return edit;
}

void CardGridPanel::PropEdit(const QString& typed)
{
    const int r = fgCard->currentRow();
    const int c = fgCard->currentColumn();
    if (r < 0 || c < 0)
        return;
    const QTableWidgetItem* cell = fgCard->item(r, c);
    const std::optional<QString> text = EditorStartText(c, typed, cell ? cell->text() : QString());
    if (!text)
        return;
    m_edit = EditOf(r, c);
    if (!m_edit)
        return;
    cbEdit->setGeometry(fgCard->visualRect(fgCard->model()->index(r, c)));
    cbEdit->setText(*text);
    cbEdit->setCursorPosition(static_cast<int>(text->size()));
    cbEdit->show();
    cbEdit->setFocus();
}

void CardGridPanel::EditKey(int qtKey)
{
    const EditorKey action = EditorKeyAction(qtKey);
    if (action == EditorKey::Type)
        return;
    // Escape stores nothing. A text Enter refuses stays in the open editor once the refusal
    // has said why, for the user to mend it or give it up with Escape.
    if (action == EditorKey::Cancel) {
        CloseEditor();
        return;
    }
    if (!EndOpenEdit())
        return;
    fgCard->setFocus();
    const int r = fgCard->currentRow();
    if (action == EditorKey::StoreAndUp && r > 0)
        fgCard->setCurrentCell(r - 1, fgCard->currentColumn());
    else if (action == EditorKey::StoreAndDown && r + 1 < fgCard->rowCount())
        fgCard->setCurrentCell(r + 1, fgCard->currentColumn());
}

void CardGridPanel::HideEditor()
{
    // The grid takes the focus first: a focused editor that disappears would hand it on to
    // the grid as a Tab would, and the grid would move to the next cell.
    if (cbEdit->hasFocus())
        fgCard->setFocus();
    cbEdit->hide();
}

void CardGridPanel::CloseEditor()
{
    m_edit.reset();
    HideEditor();
    if (m_cardShowing.EditEnded())
        ShowComponentCard(SelectedRow());
}

bool CardGridPanel::EndOpenEdit()
{
    if (!m_edit)
        return true;
    if (!CardPropChange(*m_edit, cbEdit->text()))
        return false;
    CloseEditor();
    return true;
}

bool CardGridPanel::CardPropChange(const CellEdit& edit, const QString& sNewProp)
{
    const int n = edit.row + 1;
    QTableWidgetItem* cell = fgCard->item(edit.row, edit.column);
    if (edit.column == 2 || edit.column == 4) {
        const bool pins = edit.column == 4;
        // The components the edit was opened for, as long as the design holds them.
        const auto& comps = m_window->session().model().garrComps;
        const auto componentAt = [&comps](int index, const QString& refDes) -> clsAttrComp* {
            clsAttrComp* comp = index >= 0 && static_cast<size_t>(index) < comps.size()
                                    ? comps[static_cast<size_t>(index)].get()
                                    : nullptr;
            return comp && comp->aRefDes() == refDes ? comp : nullptr;
        };
        QList<clsAttrComp*> reached;
        for (qsizetype i = 0; i < edit.reached.size(); ++i)
            if (clsAttrComp* comp = componentAt(edit.reached[i], edit.reachedRefDes[i]))
                reached << comp;
        // All judged before any takes the value.
        for (const clsAttrComp* comp : reached)
            if (const QString refusal = CardValueRefusal(*comp, pins, n, edit.iVN, sNewProp); !refusal.isEmpty()) {
                m_window->openEdits().SayRefusal(refusal);
                return false;
            }
        for (clsAttrComp* comp : reached)
            SetCardValue(*comp, pins, n, edit.iVN, sNewProp);
        if (cell) {
            cell->setText(sNewProp);
            CardFlags changed{};
            if (const clsAttrComp* comp = componentAt(edit.shown, edit.shownRefDes))
                pins ? comp->GetPinPropsByIndexVN(edit.iVN, &changed) : comp->GetSchPropsByIndexVN(edit.iVN, &changed);
            QFont f = cell->font();
            f.setBold(changed[size_t(n - 1)]);
            cell->setFont(f);
        }
        m_window->ShowStateNotice(EditLeftOutText(edit.leftOut, edit.variant));
        return true;
    }
    // Dropped unsaid where the user may not edit the values per standard.
    if (!MayEditPerStandard(m_ctx.gbDBIsBaza, m_ctx.gsUserName, m_editUsers))
        return true;
    if (const QString refusal = m_window->SharedWorkRefusal(QStringLiteral("Изменить значение параметра \"по НТД\""));
        !refusal.isEmpty()) {
        m_window->openEdits().SayRefusal(refusal);
        return false;
    }
    if (cell)
        cell->setText(sNewProp);
    clsPCADMSEDB* db = m_ctx.goPCADMSEDB.get();
    int stored = 0;
    bool conn = false;
    if (db && db->ConnIsExist(conn)) {
        stored = db->PropNtdUpdate(edit.nameKey, edit.cardNumber, QString::number(n), sNewProp, m_ctx.gsComputerName,
                                   m_ctx.gsUserName);
        db->ConnEnd(conn);
    }
    if (stored <= 0) {
        Warn(m_ctx.prompter, QStringLiteral("Не удалось изменить значение параметра \"по НТД\" в базе данных."));
        return true;
    }
    QList<QStringList> props = m_window->garrProperties();
    for (QStringList& p : props)
        if (p.size() > 32 && p.at(0) == edit.nameKey && p.at(32) == edit.cardNumber)
            p[n] = sNewProp;
    m_window->set_garrProperties(std::move(props));
    return true;
}

} // namespace zk
