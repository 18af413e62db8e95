#pragma once
#include <QString>

#include <memory>
#include <vector>

namespace zk {

class clsAttrComp;

// Puts a component into variant sVN (bAdd) or takes it out of it. Adding gives every
// attribute without a segment of sVN one, seeded with its text read with no variant; a
// segment already there is kept. A note that only says the part is not fitted (or is part
// of the board) is emptied first, so the component's note in the variant starts empty.
void AttribsAddDelVarNum(clsAttrComp& comp, const QString& sVN, bool bAdd);

// The words refusing to put the component into variant sVN when a segment seeded from its
// text would make a stored text the design gives back otherwise (TextNotKeptRefusal): "a}b{c"
// with its copy beside it holds a "{" before a "}", and "t<85°C" with its copy behind it
// hides the new segment from the variant tags' rule. Empty when the component may join.
QString VariantJoinRefusal(const clsAttrComp& comp, const QString& sVN);

// Whether some component's note names variant sVN (an empty number is never used).
bool VarNumberIsUsed(const std::vector<std::unique_ptr<clsAttrComp>>& comps, const QString& sVN);

} // namespace zk
