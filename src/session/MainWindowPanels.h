#pragma once
#include <QString>

#include <utility>
#include <vector>

#include "documents/SheetRows.h"

class QMenu;
class QWidget;

namespace zk {

class StatusPanel;
struct ProgramSettings;
class frmMain;

// One product variant chosen for a document: number, code and litera.
using ProductVariant = VariantRow;

// The places the main window keeps for its panels; a panel fills its own.
struct MainWindowSlots {
    frmMain* window = nullptr;   // the window the panels stand in
    QWidget* fraAttr = nullptr;  // attribute panel
    QWidget* fraVars = nullptr;  // product variants
    QWidget* fraRec = nullptr;   // record-by-rows editor
    QWidget* fraStamp = nullptr; // title block
    QWidget* fgCard = nullptr;   // working-mode card grid
    QMenu* mnuProd = nullptr;    // "&Изделие", filled by the variants panel
};

// The panels of the main window that stand beside the component list: title block,
// attribute panel, product variants, group-document sections, MTBF, card grid and the
// settings dialog. The main window calls them through this interface; each member's
// default is what the window does while that panel does not exist: it shows nothing and
// keeps the design's data as they were read (the variant list in particular is written
// back exactly as loaded).
class MainWindowPanels {
public:
    virtual ~MainWindowPanels() = default;

    // Builds the panels into the window's places, once, when the window opens.
    virtual void Build(const MainWindowSlots&) {}

    // ---- title block ----
    // Shows goAttDocCards in card mode, goAttDoc otherwise.
    virtual void SetDocProps() {}
    // The title block has a panel: the list leaves room for it.
    virtual bool HasTitleBlockPanel() const { return false; }
    // A variant's litera changed: the title block's "Лит." row shows the litera the active
    // variants share ("—" when they differ).
    virtual void TitleBlockLitera(const QString& /*litera*/) {}

    // ---- product variants ----
    // The variant list of a fresh load ("00", "01", then the design's ProdsText).
    virtual void LoadVariants(const QString& prodsText) { m_prodsAsLoaded = prodsText; }
    // The variant list to write into the design.
    virtual QString ProdsText() const { return m_prodsAsLoaded; }
    // A variant's code or litera differs from the design's.
    virtual bool VariantsChanged() const { return false; }
    // The variant list was written into the design: what is shown becomes the reference.
    virtual void VariantsWritten() {}
    // The active variants; one empty entry when none is active.
    virtual std::vector<ProductVariant> ProductVarNums() const { return {ProductVariant{}}; }
    // The numbers of the active variants, whose documents are made; empty when none is.
    QStringList ActiveNumbers() const
    {
        QStringList numbers;
        for (const ProductVariant& v : ProductVarNums())
            if (!v.number.isEmpty())
                numbers << v.number;
        return numbers;
    }
    // The current variant's number (empty for none) and its position in the variant list.
    virtual std::pair<QString, int> CurrentVarNumber() const { return {QString(), 0}; }
    // The number of the entry the window names current, also when it is not active.
    virtual QString NamedVarNumber() const { return {}; }
    // The 1-based position of a variant's entry in the whole variant list (0: none); the
    // card values are kept by it. Without a panel the active variants are the whole list.
    virtual int VariantListPosition(const QString& varNum) const
    {
        const std::vector<ProductVariant> rows = ProductVarNums();
        for (size_t i = 0; i < rows.size(); ++i)
            if (!varNum.isEmpty() && rows[i].number == varNum)
                return int(i) + 1;
        return 0;
    }
    // The component list's mode and variant: 1 every component (no variant), 0 those in
    // documents with check boxes, 2 the components of the variant.
    virtual int ListMode() const { return 1; }
    virtual QString ListVariant() const { return {}; }
    virtual bool HasVariantsPanel() const { return false; }
    // Selection mode: the list's rows carry check boxes that put components into variants.
    virtual bool SelectionMode() const { return false; }
    // Ticks (`bChk`) or clears the check boxes of the selected rows (`bOnlySel`) or of all
    // rows, putting their components into the current variant or taking them out of it.
    virtual void ListViewItemsCheckUncheck(bool /*bChk*/, bool /*bOnlySel*/) {}
    // Group-document editing is on: the attribute panel shows and writes the current
    // variant of ticked components.
    virtual bool GroupDocumentEditing() const { return false; }
    // Some variant entry is ticked while none is selected: a card set has no variant to
    // be filled for.
    virtual bool VariantTickedButNoneSelected() const { return false; }
    // After a load or refresh the variant list is new: the group-document editing goes on
    // with the variant that was current where it still exists, and ends otherwise.
    virtual void VariantModeAfterLoad() {}
    // The title block took one litera for the whole document: the variants keep none.
    virtual void VariantLiterasClear() {}
    virtual void ViewVarsSwitch() {}

    // ---- attribute panel ----
    // The component at `index` of garrComps was clicked in the list.
    virtual void ShowComponent(int /*index*/) {}
    // The list was emptied: the attribute boxes show nothing.
    virtual void ClearAttributes() {}
    // The attribute boxes take no edit until a component is shown again; their texts stay.
    virtual void DisableAttributeBoxes() {}

    // ---- group document ----
    virtual void CompItemsToConstOrVariSections() {}

    // ---- MTBF ----
    virtual void CalculateMTBF() {}

    // ---- card mode ----
    virtual bool CardMode() const { return false; }
    virtual bool HasCardPanel() const { return false; }
    virtual void CardModeSwitch() {}

    // ---- settings dialog ----
    virtual bool HasSettings() const { return false; }
    virtual void ShowSettings(QWidget* /*owner*/) {}

private:
    QString m_prodsAsLoaded;
};

// Document generation as the main window starts it: the Execute dialog, and the two
// builders that the toolbar's execute drop-down calls directly. `state` is the window's
// state label, for the builders' progress texts.
class DocumentCommands {
public:
    virtual ~DocumentCommands() = default;
    // Shows the Execute dialog without blocking, owned by `owner`.
    virtual void ShowExecuteDialog(QWidget* owner) = 0;
    // The builds the toolbar and the Execute dialog start; `options` is the build's own copy of
    // the options, taken when it started. A list of elements, specification or purchased-items
    // list prints the title block `options` choose (TitleBlockChoices), whichever road built it.
    virtual void CreateDocument(const std::vector<ProductVariant>& rows, const QString& documentKind,
                                int nFirstPageNumber, const ProgramSettings& options, StatusPanel& state) = 0;
    virtual void CardsToExcel(const QString& varNumber, int varPosition, const ProgramSettings& options,
                              StatusPanel& state) = 0;
    // A document workbook the user keeps (one with the register "список"), opened into the
    // program so that the next build fills its active sheet: "Открыть документ..." asks for
    // the file and its sheet, "Лист документа..." for another sheet, "Закрыть документ" ends
    // it. Each shows its boxes over `owner`.
    virtual void OpenDocumentWorkbook(QWidget* owner) = 0;
    virtual void ChooseDocumentSheet(QWidget* owner) = 0;
    virtual void CloseDocumentWorkbook() = 0;
    virtual bool HasDocumentWorkbook() const = 0;
};

} // namespace zk
