#include "model/ChangeMarks.h"

#include "model/ModelContext.h"

namespace zk {

ChangeMarks ChangeMarks::Take(const ModelContext& model)
{
    ChangeMarks marks;
    for (size_t i = 0; i < model.garrComps.size(); ++i)
        if (const auto& comp = model.garrComps[i]; comp && comp->AttribsIsChanged())
            marks.m_comps.emplace_back(i, *comp);
    marks.m_docProps = model.docProps.garrDocProps;
    return marks;
}

void ChangeMarks::PutBack(ModelContext& model) const
{
    for (const auto& [slot, comp] : m_comps)
        if (slot < model.garrComps.size() && model.garrComps[slot])
            *model.garrComps[slot] = comp;
    model.docProps.garrDocProps = m_docProps;
}

} // namespace zk
