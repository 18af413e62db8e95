#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;
class QTreeWidgetItem;

namespace zk {

struct MainWindowSlots;
struct ProgramContext;
class clsAttrComp;
class frmMain;

// The working-mode card of the selected component: the card form chosen in the card combo
// box and the form's values in the grid, edited in place. Card form numbers and values per
// standard go into the reference database at once; the values in the schematic and the
// pin numbers into the component, for the window's write-back.
class CardGridPanel final : public QWidget {
public:
    CardGridPanel(ProgramContext& ctx, const MainWindowSlots& places);

    bool CardMode() const { return m_cardMode; }
    // The card-mode command: the window's menu item has already changed its check mark.
    void CardModeSwitch();

    // Shows the card of the component of `row` (the selection changed): no data change.
    // `enabled`: the component may be given a card form (the combo is on).
    void ShowComponentCard(QTreeWidgetItem* row, bool enabled);
    void ShowComponentCard(QTreeWidgetItem* row);
    // The combo and its caption move into the attribute panel's `layout`.
    void PlaceComboIn(QGridLayout* layout, int row);
    // The user chose combo item `item` (0 none, else card form row + 1).
    void ChooseCard(int item);
    // The editor opened on the current cell as the key with text `typed` would open it
    // (empty: a double click).
    void PropEdit(const QString& typed);
    // A key pressed in the editor.
    void EditKey(int qtKey);
    // Stores `sNewProp` into the current cell's value.
    void CardPropChange(const QString& sNewProp);

    QComboBox* combo() const { return cboCard; }
    QTableWidget* grid() const { return fgCard; }
    QLineEdit* editor() const { return cbEdit; }
    QLabel* cardLabel() const { return lblCard; }
    QToolButton* loadPE() const { return cmdLoadPE; }
    QToolButton* loadCard() const { return cmdLoadCard; }

    // The file dialog of the load buttons (replaced by tests): the chosen path, empty when cancelled.
    std::function<QString(const QString& title)> chooseWorkbook;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboCard_Change();
    // Asks for a workbook with `title`, then shows `refusal`: loading is not provided.
    void LoadFromWorkbook(const QString& title, const QString& refusal);
    void HideEditor();
    // The open edit ends as Enter ends it (see OpenEdits).
    bool EndOpenEdit();
    // The editor's text may be taken as Enter takes it; false when Enter would refuse it, which
    // has been said.
    bool EnterTakesOpenEdit();
    // Enter stores the editor's text somewhere: a card form is shown for a selected component,
    // and the cell the editor stands over holds a value that takes an edit now.
    bool EditStoresAnywhere() const;
    // The components a value `sNewProp` of the edited cell (a value in the schematic or pin
    // numbers) reaches: the selected ones whose own values take an edit now; `leftOut` counts
    // the others. None, with the words in `refusal`, when one of them may not take it.
    QList<clsAttrComp*> ComponentsReached(const QString& sNewProp, int& leftOut, QString& refusal) const;
    bool CardChange(const QString& sNaimSel, const QString& sCardNumb);
    // The names a card change of `sNaimSel` gives the form to (and the rows showing them).
    QStringList NamesOfCardChange(const QString& sNaimSel, QList<int>* rows = nullptr) const;
    QString SelectedNameKey() const;
    QString CurrentCardNumber() const;
    QTreeWidgetItem* SelectedRow() const;
    // Column `column` holds the component's own values (in the schematic, on the pins), and
    // an edit may not reach the component now (EditReachOf).
    bool ComponentValuesLocked(const clsAttrComp* comp, int column) const;

    ProgramContext& m_ctx;
    frmMain* m_window;
    QWidget* m_slot;
    QComboBox* cboCard = nullptr;
    QLabel* lblCboCard = nullptr;
    QLabel* lblCard = nullptr;
    QToolButton* cmdLoadPE = nullptr;
    QToolButton* cmdLoadCard = nullptr;
    QTableWidget* fgCard = nullptr;
    QLineEdit* cbEdit = nullptr;
    QStringList m_editUsers;
    bool m_cardMode = false;
    bool m_fillingPanels = false;
    bool m_comboEnabled = true;
    bool m_leavingEditor = false; // the editor hides: the grid's focus stores nothing
    int m_shownItem = 0;          // the combo item the grid shows
    int m_editRow = -1;           // the cell the editor stands over
    int m_editColumn = -1;
};

} // namespace zk
