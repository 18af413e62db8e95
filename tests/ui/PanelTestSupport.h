#pragma once
// The panel tests' program panels: the real panels, with the variant state of a stand-in.
#include "session/SessionTestSupport.h"
#include "ui/ProgramPanels.h"

namespace zk::test {

// The program's panels with the variants of a design that has them.
class ProgramPanelsWithVariants final : public ProgramPanels {
public:
    ProgramPanelsWithVariants(ProgramContext& ctx, VariantState& state) : ProgramPanels(ctx), m_state(state) {}
    std::pair<QString, int> CurrentVarNumber() const override
    {
        return {m_state.current, m_state.current.isEmpty() ? 0 : m_state.current.toInt() + 1};
    }
    bool GroupDocumentEditing() const override { return m_state.group; }
    int ListMode() const override { return m_state.listMode; }
    // The list of one variant is the current variant's.
    QString ListVariant() const override { return m_state.listMode == 2 ? m_state.current : QString(); }
    void VariantLiterasClear() override { ++m_state.literasCleared; }

private:
    VariantState& m_state;
};

} // namespace zk::test
