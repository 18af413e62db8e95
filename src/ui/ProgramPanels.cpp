/*
 * Builds the main window's panels into the places the window keeps for them, then answers the
 * window's questions by forwarding each one to the panel that owns it. Build has to run first:
 * until then, and for any place the window does not provide, the panel pointer stays null, and the
 * method answers from the MainWindowPanels base, with false, an empty string or a fixed value, or
 * does nothing. Build also wires panels together: the attribute panel hands a chosen record to the
 * record-by-rows editor, and the card grid places its combo inside the attribute panel's grid.
 */
#include "ui/ProgramPanels.h"

#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "session/ProgramContext.h"
#include "ui/AttributePanel.h"
#include "ui/CardGridPanel.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"
#include "ui/VariantsPanel.h"
#include "ui/frmMain.h"
#include "ui/frmSettings.h"

#include <QVBoxLayout>

namespace zk {

ProgramPanels::ProgramPanels(ProgramContext& ctx) : m_ctx(ctx) {}

ProgramPanels::~ProgramPanels() = default;

void ProgramPanels::Build(const MainWindowSlots& places)
{
    // Kept because ShowComponent and ShowSettings reach the window later through m_slots.window.
    m_slots = places;
    // ---- title block, attribute panel, record-by-rows editor ----
    if (places.window && places.fraRec) {
        // Built before the attribute panel so that panel's recordsByRows hook can be connected to
        // it below; without fraRec, m_rec stays null and the hook is never set.
        m_rec = new RecordRowsPanel(m_ctx, *places.window, *this, places.fraRec);
        FillPlace(places.fraRec, m_rec);
    }
    if (places.window && places.fraAttr) {
        m_attr = new AttributePanel(m_ctx, *places.window, *this, places.fraAttr);
        FillPlace(places.fraAttr, m_attr);
        // The lambda holds a copy of the pointer, so it does not depend on m_rec later.
        if (m_rec)
            m_attr->recordsByRows = [rec = m_rec](const QString& sVN, int index) { rec->RecordsByRows(sVN, index); };
    }
    if (places.window && places.fraStamp) {
        m_stamp = new TitleBlockPanel(m_ctx, *places.window, *this, places.fraStamp);
        FillPlace(places.fraStamp, m_stamp);
    }

    // ---- product variants, group-document sections, MTBF, card grid ----
    if (places.window && places.fraVars)
        m_variants = new VariantsPanel(m_ctx, places);
    if (places.window && places.fgCard) {
        // The combo goes into the attribute panel's grid at kCardComboRow, so this step is skipped
        // when no attribute panel was built above.
        m_cards = new CardGridPanel(m_ctx, places);
        if (m_attr)
            m_cards->PlaceComboIn(m_attr->grid(), AttributePanel::kCardComboRow);
    }

    // ---- settings dialog, reference-data editors ----
}

// ---- title block, attribute panel, record-by-rows editor ----

void ProgramPanels::FillPlace(QWidget* place, QWidget* panel)
{
    // A zero-margin layout makes the panel fill its place completely, and the place becomes the
    // panel's parent under Qt ownership.
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void ProgramPanels::SetDocProps()
{
    if (m_stamp)
        m_stamp->SetDocProps();
}

void ProgramPanels::TitleBlockLitera(const QString& litera)
{
    if (m_stamp)
        m_stamp->ShowLitera(litera);
}

void ProgramPanels::ShowComponent(int index)
{
    if (m_attr)
        m_attr->ShowComponent(index);
    if (m_cards) {
        // The model's components are looked up by the same index the attribute panel was given.
        const auto& comps = m_slots.window->session().model().garrComps;
        // A negative or out-of-range index yields no component, and the card is shown empty: index
        // -1 gives comp == nullptr, then ShowComponentCard(nullptr, ...).
        const clsAttrComp* comp =
            index >= 0 && static_cast<size_t>(index) < comps.size() ? comps[static_cast<size_t>(index)].get() : nullptr;
        // The card's row is found by the key "k" followed by the component's reference designator.
        // The card form can be chosen when there is no attribute panel; otherwise the attribute
        // panel decides.
        m_cards->ShowComponentCard(comp ? m_slots.window->RowByKey(QStringLiteral("k") + comp->aRefDes()) : nullptr,
                                   !m_attr || m_attr->cardFormChoosable());
    }
}

void ProgramPanels::ClearAttributes()
{
    if (m_attr)
        m_attr->Clear();
    // Clearing also empties the card, and its form cannot be chosen.
    if (m_cards)
        m_cards->ShowComponentCard(nullptr, false);
}

void ProgramPanels::DisableAttributeBoxes()
{
    if (m_attr)
        m_attr->TextBoxesAttrEnabled(false);
}

// ---- product variants, group-document sections, MTBF, card grid ----

void ProgramPanels::LoadVariants(const QString& prodsText)
{
    // Without a variants panel, the base class keeps the variants text.
    if (m_variants)
        m_variants->LoadVariants(prodsText);
    else
        MainWindowPanels::LoadVariants(prodsText);
}

QString ProgramPanels::ProdsText() const
{
    return m_variants ? m_variants->variants().ProdsText() : MainWindowPanels::ProdsText();
}

// Without a variants panel, nothing counts as changed.
bool ProgramPanels::VariantsChanged() const { return m_variants && m_variants->variants().VariantsChanged(); }

void ProgramPanels::VariantsWritten()
{
    if (m_variants)
        m_variants->variants().VariantsWritten();
}

std::vector<ProductVariant> ProgramPanels::ProductVarNums() const
{
    return m_variants ? m_variants->variants().ProductVarNums() : MainWindowPanels::ProductVarNums();
}

std::pair<QString, int> ProgramPanels::CurrentVarNumber() const
{
    return m_variants ? m_variants->variants().CurrentVarNumber() : MainWindowPanels::CurrentVarNumber();
}

int ProgramPanels::VariantListPosition(const QString& varNum) const
{
    return m_variants ? m_variants->variants().PositionOf(varNum) : MainWindowPanels::VariantListPosition(varNum);
}

// With no variants panel, the list mode reads as 1.
int ProgramPanels::ListMode() const { return m_variants ? m_variants->ListMode() : 1; }

QString ProgramPanels::NamedVarNumber() const
{
    // Empty when there is no panel or no entry is selected.
    const VariantEntry* e = m_variants ? m_variants->variants().selectedEntry() : nullptr;
    return e ? e->number : QString();
}

QString ProgramPanels::ListVariant() const { return m_variants ? m_variants->ListVariant() : QString(); }

void ProgramPanels::ViewVarsSwitch()
{
    if (m_variants)
        m_variants->ViewVarsSwitch();
}

bool ProgramPanels::SelectionMode() const { return m_variants && m_variants->selectionMode(); }

void ProgramPanels::ListViewItemsCheckUncheck(bool bChk, bool bOnlySel)
{
    if (m_variants)
        m_variants->ListViewItemsCheckUncheck(bChk, bOnlySel);
}

bool ProgramPanels::GroupDocumentEditing() const { return m_variants && m_variants->editing(); }

bool ProgramPanels::VariantTickedButNoneSelected() const
{
    // True only when the list has at least one ticked variant and no selected entry.
    return m_variants && m_variants->variants().AnyTicked() && !m_variants->variants().selectedEntry();
}

void ProgramPanels::VariantModeAfterLoad()
{
    if (m_variants)
        m_variants->VariantModeAfterLoad();
}

void ProgramPanels::VariantLiterasClear()
{
    if (m_variants)
        m_variants->LiterasClear();
}

void ProgramPanels::CompItemsToConstOrVariSections()
{
    if (m_variants)
        m_variants->RecomputeSections();
}

void ProgramPanels::CalculateMTBF()
{
    if (m_variants)
        m_variants->CalculateMTBF();
}

bool ProgramPanels::CardMode() const { return m_cards && m_cards->CardMode(); }

void ProgramPanels::CardModeSwitch()
{
    if (m_cards)
        m_cards->CardModeSwitch();
}

// ---- settings dialog, reference-data editors ----

void ProgramPanels::ShowSettings(QWidget* owner)
{
    // The dialog lives on the stack and is modal, so it is destroyed when exec returns.
    frmSettings dialog(m_ctx, m_loginPhrase, m_slots.window, owner);
    dialog.exec();
}

} // namespace zk
