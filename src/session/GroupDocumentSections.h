#pragma once
#include <QStringList>

#include "model/NominalRules.h"

namespace zk {

struct ModelContext;

// Decides for every included component of the design whether it belongs to the constant data
// or to the variable data of a group document over the active variants (their numbers in
// list order), and stores it in its ConstantData and VariableData flags. With two or more
// active variants a component whose note names exactly the active variants, with the same
// texts in all of them (as each reads them) and a name that no variable component uses, is
// constant data, every other one with variant segments variable data, and one without
// segments neither; with fewer, a component with segments is constant data and one without
// is both when no variant is active. The flags of components that are not included stay as
// they are.
void CompItemsToConstOrVariSections(ModelContext& model, const QStringList& activeVarNums, const BlankSettings& blanks);

} // namespace zk
