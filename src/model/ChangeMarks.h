#pragma once
#include "model/DocProps.h"
#include "model/clsAttrComp.h"

#include <utility>
#include <vector>

namespace zk {

struct ModelContext;

// The change marks of a model: the changed components as they are (their texts as loaded
// tell what changed) and the title block's row marks. A write-back clears them as it
// writes; when the design it wrote into cannot be saved, they are put back, so that the
// edits still count as unsaved and closing asks about them again.
class ChangeMarks {
public:
    static ChangeMarks Take(const ModelContext& model);
    void PutBack(ModelContext& model) const;

private:
    std::vector<std::pair<size_t, clsAttrComp>> m_comps; // slot, component before the write
    DocPropsTable m_docProps;
};

} // namespace zk
