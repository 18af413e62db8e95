#pragma once
#include "session/MtbfCalculator.h"
#include "session/ProductVariants.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

struct MainWindowSlots;
struct ProgramContext;
class frmMain;

// The variants panel of the main window: the variant list with its codes, literas and MTBF,
// the product menu and the toolbar's variant drop-down; group-document editing, selection
// mode, and the putting of components into variants by ticking their rows.
class VariantsPanel final : public QWidget {
public:
    VariantsPanel(ProgramContext& ctx, const MainWindowSlots& places);

    ProductVariants& variants() { return m_vars; }
    const ProductVariants& variants() const { return m_vars; }

    // A fresh load: "00", "01", then the design's variant text.
    void LoadVariants(const QString& prodsText);
    // After the load has listed every component: the group document stays edited in the
    // variant that was current before, where the new list still has it ticked; otherwise
    // the editing ends, so that the window names no variant it would not edit.
    void VariantModeAfterLoad();
    // Brings the list on screen in step with the variants.
    void ShowEntries();
    // The component list's mode (1 whole design, 0 selection mode, 2 one variant).
    int ListMode() const { return m_listMode; }
    QString ListVariant() const { return m_listVariant; }
    void ViewVarsSwitch();

    // ---- user actions, callable as the user would run them ----
    void EntryClick(int index);
    // The entry's check box was changed to `checked` by the user.
    void EntryChecked(int index, bool checked);
    void SetEditing(bool on);             // chkVars
    void SetSelection(bool on);           // chkSelection
    void SetForVarsCurrent(bool current); // optForVars(1) / optForVars(0)
    void CodeChange();
    void LiteChange(const QString& litera);
    // The title block took one litera for the whole document: no variant keeps its own.
    void LiterasClear();
    // A component row was ticked or cleared in selection mode.
    void ComponentRowChecked(QTreeWidgetItem* row);
    // Ticks (`bChk`) or clears the selected rows (`bOnlySel`) or all rows in one go.
    void ListViewItemsCheckUncheck(bool bChk, bool bOnlySel);
    // Chosen in the toolbar's variant drop-down.
    void ChooseFromButton(const QString& number);

    // ---- what the window asks after its changes ----
    // The group-document sections of every component, the marks of its row, the MTBF and
    // the counts of the status bar.
    void RecomputeSections();
    void CalculateMTBF();
    // Sets the component list's check marks for variant sVN.
    void lvItemsCheckedByVar(const QString& sVN);

    bool editing() const;
    bool selectionMode() const;
    bool forVarsCurrent() const;
    QTreeWidget* list() const { return lvVars; }
    QCheckBox* editingBox() const { return chkVars; }
    QPushButton* selectionButton() const { return chkSelection; }
    QLabel* varLabel() const { return lblVar; }
    QLineEdit* currentVarBox() const { return txtCurrVar; }
    QMenu* varsMenu() const { return m_varsMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The panel's width in the window's design, in twips.
    static constexpr int kDesignedWidthTwips = 2535;

    void BuildProductMenu(QMenu* menu);
    void FitToEntries();
    // The entry at `index` is current: the label and the toolbar name it. A negative index:
    // no entry is selected and they name none.
    void NameCurrentEntry(int index);
    void ShowCurrentVariantBox();
    void PlaceRecordFrame(bool besideVariants);
    void VarsButtonMenuFill();
    void ListBackground();
    void RowChecksVisible(bool on);
    QString ForVarsText(const clsAttrComp& comp, bool rowTicked, const QString& current) const;
    int CheckedRowCount() const;
    // Whether an edit of the selected entry's code or litera may be taken: the words refusing
    // it (ProductVariants::SelectedEntryRefusal) are shown when there are any.
    bool Keepable(const QString& refusal);
    // A batch ticks or unticks rows one after another under the wait cursor; the ticks it
    // refuses are gathered and said in one box once the batch is done (SayBatchRefusals), and
    // never carried into another batch.
    void BeginBatch();
    void EndBatch();
    void SayBatchRefusals();

    ProgramContext& m_ctx;
    frmMain* m_window;
    QWidget* m_fraVars;
    QWidget* m_fraRec;
    QWidget* m_fraAttr;
    ProductVariants m_vars;
    MtbfNameCache m_names;
    QTreeWidget* lvVars = nullptr;
    QCheckBox* chkVars = nullptr;
    QPushButton* chkSelection = nullptr;
    QLabel* lblVar = nullptr;
    QGroupBox* fraForVars = nullptr;
    QRadioButton* optForVars[2] = {nullptr, nullptr};
    QLineEdit* txtCurrVar = nullptr;
    QAction* m_txtCurrVarAction = nullptr;
    QMenu* m_varsMenu = nullptr;
    int m_listMode = 1;
    QString m_listVariant;
    QString m_currentBeforeLoad;  // the current variant while the group document was edited
    bool m_showing = false;       // the list is being filled by the program
    bool m_settingChecks = false; // component check marks set by the program
    bool m_checkingInBatch = false;
    QStringList m_batchRefusals; // ticks a batch refused, said together at its end
    bool m_checkJustHandled = false;
};

} // namespace zk
