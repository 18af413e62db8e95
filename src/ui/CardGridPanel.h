#pragma once
#include "ui/OpenEdits.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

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
    // What an edit of a cell edits, taken when it opens: value n (row + 1) of the card form
    // shown, in the schematic (column 2), per standard (3) or on the pins (4). The component's
    // own values go into the selected components that take an edit then (`reached`, by their
    // places in the design and their designators; `leftOut` counts the others), for the
    // variant row then current; the values per standard to the shown name and card form.
    struct CellEdit {
        int row = -1;
        int column = -1;
        QList<int> reached;
        QStringList reachedRefDes;
        int leftOut = 0;
        int iVN = 0;
        QString variant;
        QString nameKey;
        QString cardNumber;
        int shown = -1; // the component whose card the grid shows, for its cell's bold mark
        QString shownRefDes;
    };

    void cboCard_Change();
    // Asks for a workbook with `title`, then shows `refusal`: loading is not provided.
    void LoadFromWorkbook(const QString& title, const QString& refusal);
    // The edit of cell (r, c) as it would open now; none where Enter would store nothing (no
    // card form, a name or number column, the shown component's own values locked).
    std::optional<CellEdit> EditOf(int r, int c) const;
    // Stores `sNewProp` into what `edit` edits, as Enter stores it, and shows it in its cell:
    // true when it was taken (or dropped unsaid, a value per standard the user may not edit);
    // false when refused, which has been said, nothing changed.
    bool CardPropChange(const CellEdit& edit, const QString& sNewProp);
    // The open edit ends with the editor's text as Enter ends it (CardPropChange): true when
    // none is open or it was taken, the editor closed; false when refused, the editor open.
    bool EndOpenEdit();
    // The editor closes with the edit it held (stored, cancelled or dropped); a card held back
    // while it was open is shown now.
    void CloseEditor();
    void HideEditor();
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
    int m_shownItem = 0;            // the combo item the grid shows
    std::optional<CellEdit> m_edit; // the edit the editor holds open
    ShowingAfterEdit m_cardShowing; // the card shown anew after the open edit
};

} // namespace zk
