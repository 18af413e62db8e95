#pragma once

namespace zk {

// The kind and state of a document sheet (DocumentState): 0 for a sheet that is no
// document, an edit code and a formed code per kind; the list of elements has two edit
// codes (with and without the zone column) and one formed code. Parameters that carry one
// are named `sod`. The names live in `ds` because the formatter publishes seven of them
// as members of the same names.
namespace ds {
enum DocumentState : int {
    NO_DOCUMENT = 0,
    SPA_EDIT = 1,
    SPA_FORM = 2,
    SPB_EDIT = 3,
    SPB_FORM = 4,
    VSA_EDIT = 5,
    VSA_FORM = 6,
    PE_EDIT_Z = 7,
    PE_EDIT = 8,
    PE_FORM = 9,
    VPA_EDIT = 10,
    VPA_FORM = 11,
    VI_EDIT = 12,
    VI_FORM = 13,
    VN_EDIT = 14,
    VN_FORM = 15,
    TB_EDIT = 16,
    TB_FORM = 17,
    VE_EDIT = 18,
    VE_FORM = 19,
    VF_EDIT = 20,
    VF_FORM = 21,
    UD_EDIT = 22,
    UD_FORM = 23,
};
} // namespace ds
using ds::DocumentState;

constexpr bool IsFormedState(int sod)
{
    using namespace ds;
    switch (sod) {
    case SPA_FORM:
    case SPB_FORM:
    case VSA_FORM:
    case PE_FORM:
    case VPA_FORM:
    case VI_FORM:
    case VN_FORM:
    case TB_FORM:
    case VE_FORM:
    case VF_FORM:
    case UD_FORM:
        return true;
    default:
        return false;
    }
}

constexpr bool IsEditState(int sod)
{
    using namespace ds;
    switch (sod) {
    case SPA_EDIT:
    case SPB_EDIT:
    case VSA_EDIT:
    case PE_EDIT_Z:
    case PE_EDIT:
    case VPA_EDIT:
    case VI_EDIT:
    case VN_EDIT:
    case TB_EDIT:
    case VE_EDIT:
    case VF_EDIT:
    case UD_EDIT:
        return true;
    default:
        return false;
    }
}

} // namespace zk
