#include "ui/ProgramPanels.h"

#include "ui/ProgramContext.h"
#include "ui/frmSettings.h"

namespace zk {

ProgramPanels::ProgramPanels(ProgramContext& ctx) : m_ctx(ctx) {}

ProgramPanels::~ProgramPanels() = default;

void ProgramPanels::Build(const MainWindowSlots& places)
{
    m_slots = places;
    // ---- title block, attribute panel, record-by-rows editor ----

    // ---- product variants, group-document sections, MTBF, card grid ----

    // ---- settings dialog, reference-data editors ----
}

// ---- title block, attribute panel, record-by-rows editor ----

// ---- product variants, group-document sections, MTBF, card grid ----

// ---- settings dialog, reference-data editors ----

void ProgramPanels::ShowSettings(QWidget* owner)
{
    frmSettings dialog(m_ctx, m_loginPhrase, m_slots.window, owner);
    dialog.exec();
}

} // namespace zk
