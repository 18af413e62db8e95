#include "session/GroupDocumentSections.h"

#include "documents/GroupDocumentSectionFlags.h"
#include "model/ModelContext.h"

namespace zk {

void CompItemsToConstOrVariSections(ModelContext& model, const QStringList& activeVarNums, const BlankSettings& blanks)
{
    const std::vector<SectionFlags> flags =
        ConstOrVariSections(model.garrComps, activeVarNums, blanks, OtherVariants::Count);
    for (size_t i = 0; i < model.garrComps.size(); ++i) {
        clsAttrComp* comp = model.garrComps[i].get();
        if (!comp || !comp->Include())
            continue;
        comp->ConstantData = flags[i].ConstantData;
        comp->VariableData = flags[i].VariableData;
    }
}

} // namespace zk
