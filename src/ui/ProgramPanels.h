#pragma once
#include "settings/LoginPhrase.h"
#include "session/MainWindowPanels.h"

namespace zk {

struct ProgramContext;
class AttributePanel;
class CardGridPanel;
class RecordRowsPanel;
class TitleBlockPanel;
class VariantsPanel;

// The panels of the program's main window, each answering its own part of the window's
// questions: the title block, attribute panel and record-by-rows editor; the product
// variants, group-document sections, MTBF and card grid; the settings dialog.
class ProgramPanels : public MainWindowPanels {
public:
    explicit ProgramPanels(ProgramContext& ctx);
    ~ProgramPanels() override;

    void Build(const MainWindowSlots& places) override;

    // ---- title block, attribute panel, record-by-rows editor ----
    void SetDocProps() override;
    bool HasTitleBlockPanel() const override { return m_stamp != nullptr; }
    void TitleBlockLitera(const QString& litera) override;
    void ShowComponent(int index) override;
    void ClearAttributes() override;
    void DisableAttributeBoxes() override;
    AttributePanel* attributePanel() const { return m_attr; }
    TitleBlockPanel* titleBlockPanel() const { return m_stamp; }
    RecordRowsPanel* recordRowsPanel() const { return m_rec; }

    // ---- product variants, group-document sections, MTBF, card grid ----
    void LoadVariants(const QString& prodsText) override;
    QString ProdsText() const override;
    bool VariantsChanged() const override;
    void VariantsWritten() override;
    std::vector<ProductVariant> ProductVarNums() const override;
    std::pair<QString, int> CurrentVarNumber() const override;
    QString NamedVarNumber() const override;
    int VariantListPosition(const QString& varNum) const override;
    int ListMode() const override;
    QString ListVariant() const override;
    bool HasVariantsPanel() const override { return true; }
    bool SelectionMode() const override;
    void ListViewItemsCheckUncheck(bool bChk, bool bOnlySel) override;
    void ViewVarsSwitch() override;
    bool GroupDocumentEditing() const override;
    bool VariantTickedButNoneSelected() const override;
    void VariantModeAfterLoad() override;
    void VariantLiterasClear() override;
    void CompItemsToConstOrVariSections() override;
    void CalculateMTBF() override;
    bool CardMode() const override;
    bool HasCardPanel() const override { return true; }
    void CardModeSwitch() override;
    VariantsPanel* variantsPanel() const { return m_variants; }
    CardGridPanel* cardPanel() const { return m_cards; }

    // ---- settings dialog, reference-data editors ----
    bool HasSettings() const override { return true; }
    void ShowSettings(QWidget* owner) override;

private:
    // A panel fills the place the window keeps for it.
    static void FillPlace(QWidget* place, QWidget* panel);

    ProgramContext& m_ctx;
    MainWindowSlots m_slots;
    // The panels are owned by the window's places.
    VariantsPanel* m_variants = nullptr;
    CardGridPanel* m_cards = nullptr;
    AttributePanel* m_attr = nullptr;
    TitleBlockPanel* m_stamp = nullptr;
    RecordRowsPanel* m_rec = nullptr;
    LoginPhrase m_loginPhrase; // the installation's, as the administrator set it
};

} // namespace zk
