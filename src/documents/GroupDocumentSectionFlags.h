#pragma once
#include <QStringList>

#include <memory>
#include <vector>

#include "model/ComponentName.h"
#include "model/NominalRules.h"

namespace zk {

class clsAttrComp;

// The part of a group document a component takes: the constant data, printed once for all
// its variants, or the variable data, printed in the section of each variant it belongs to.
struct SectionFlags {
    bool ConstantData = false;
    bool VariableData = false;
    bool operator==(const SectionFlags&) const = default;
};

// Whether a component's membership in variants outside the list counts. The main window
// marks a component that also belongs to a variant it does not show as variable data; a
// document holds only its own variants, and what is common to all of them is its constant
// data, whatever other variants the component belongs to.
enum class OtherVariants { Count, Ignore };

// Decides, over the variants `varNums` (their numbers in list order), for every component
// of `comps` (by index; a null slot and a component that is not included get neither flag)
// whether it is constant data, variable data, both or neither. With two or more variants a
// component that belongs to every one of them, prints alike in all of them (title, name,
// document and note as the documents of every layout of `printedIn` print them: the document
// being built, or all of them for the main window) and has a name that no variable component uses is
// constant data, every other one with variant segments variable data, and one without
// segments neither; with fewer, a component with segments is constant data and one without
// is both when there is no variant. With OtherVariants::Count "belongs to every one" means
// that its note names exactly those variants; with OtherVariants::Ignore a component in none
// of the variants gets neither flag, and with one variant only those in it are constant.
std::vector<SectionFlags> ConstOrVariSections(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                              const QStringList& varNums, const BlankSettings& blanks,
                                              OtherVariants others, const std::vector<NameLayout>& printedIn);

} // namespace zk
