#pragma once
#include "ui/MainWindowPanels.h"

namespace zk {

struct ProgramContext;
class VariantsPanel;
class CardGridPanel;

// The panels of the program's main window, each answering its own part of the window's
// questions: the title block, attribute panel and record-by-rows editor; the product
// variants, group-document sections, MTBF and card grid; the settings dialog.
class ProgramPanels final : public MainWindowPanels {
public:
    explicit ProgramPanels(ProgramContext& ctx);
    ~ProgramPanels() override;

    void Build(const MainWindowSlots& places) override;

    // ---- title block, attribute panel, record-by-rows editor ----

    // ---- product variants, group-document sections, MTBF, card grid ----
    void LoadVariants(const QString& prodsText) override;
    QString ProdsText() const override;
    bool VariantsChanged() const override;
    void VariantsWritten() override;
    std::vector<ProductVariant> ProductVarNums() const override;
    std::pair<QString, int> CurrentVarNumber() const override;
    int VariantListPosition(const QString& varNum) const override;
    int ListMode() const override;
    QString ListVariant() const override;
    bool HasVariantsPanel() const override { return true; }
    void ViewVarsSwitch() override;
    void CompItemsToConstOrVariSections() override;
    void CalculateMTBF() override;
    bool CardMode() const override;
    bool HasCardPanel() const override { return true; }
    void CardModeSwitch() override;
    VariantsPanel* variantsPanel() const { return m_variants; }
    CardGridPanel* cardPanel() const { return m_cards; }

    // ---- settings dialog, reference-data editors ----

private:
    ProgramContext& m_ctx;
    MainWindowSlots m_slots;
    VariantsPanel* m_variants = nullptr;
    CardGridPanel* m_cards = nullptr;
};

} // namespace zk
