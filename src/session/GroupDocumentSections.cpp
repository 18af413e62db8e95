#include "session/GroupDocumentSections.h"

#include "documents/GroupDocumentSectionFlags.h"
#include "model/ModelContext.h"

namespace zk {

void CompItemsToConstOrVariSections(ModelContext& model, const QStringList& activeVarNums, const BlankSettings& blanks)
{
    // The window marks what every document takes: a record is constant only when it prints
    // alike in each of them.
    const std::vector<SectionFlags> flags =
        ConstOrVariSections(model.garrComps, activeVarNums, blanks, OtherVariants::Count,
                            {NameLayout::ListOfElements, NameLayout::Specification});
    for (size_t i = 0; i < model.garrComps.size(); ++i) {
        clsAttrComp* comp = model.garrComps[i].get();
        if (!comp || !comp->Include())
            continue;
        comp->ConstantData = flags[i].ConstantData;
        comp->VariableData = flags[i].VariableData;
    }
}

} // namespace zk
