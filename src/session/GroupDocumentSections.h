#pragma once
#include <QStringList>

#include "model/NominalRules.h"

namespace zk {

struct ModelContext;

// Decides for every included component of the design whether it belongs to the constant data
// or to the variable data of a group document over the main window's active variants (their
// numbers in list order), as ConstOrVariSections does with their memberships in other
// variants counted, and stores it in its ConstantData and VariableData flags, which the
// window's marks, variant column and MTBF read. The flags of components that are not
// included stay as they are. The documents decide over their own variants.
void CompItemsToConstOrVariSections(ModelContext& model, const QStringList& activeVarNums, const BlankSettings& blanks);

} // namespace zk
