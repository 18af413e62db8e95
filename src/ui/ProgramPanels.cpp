#include "ui/ProgramPanels.h"

#include "ui/ProgramContext.h"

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

} // namespace zk
