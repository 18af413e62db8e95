#pragma once
#include "model/DocProps.h"
#include "model/clsAttDoc.h"
#include "model/clsAttrComp.h"
#include "model/clsRefDes.h"

#include <memory>
#include <vector>

namespace zk {

// The design model's share of the program-wide state: the designator rules, the components
// of the loaded design, the two document records and the caption tables.
struct ModelContext {
    clsRefDes goRefDes;
    // Always at least one slot; with no valid component that slot holds none (null), and
    // every user passes over null slots.
    std::vector<std::unique_ptr<clsAttrComp>> garrComps = [] {
        std::vector<std::unique_ptr<clsAttrComp>> v;
        v.emplace_back();
        return v;
    }();
    clsAttDoc goAttDoc;
    clsAttDoc goAttDocCards;
    DocProps docProps;
};

} // namespace zk
