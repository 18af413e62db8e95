// Constant and variable data of a group document, over the active variants.
#include "model/ModelContext.h"
#include "model/clsAttrComp.h"
#include "session/GroupDocumentSections.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

struct Comp {
    const char* refDes;
    const char* title;
    const char* value;
    const char* note;
    const char* addit = "";
};

// "C" constant, "V" variable, "B" both, "-" neither.
struct SectionCase {
    const char* name;
    std::vector<Comp> comps;
    QStringList active;
    const char* expected; // one letter per component
};
void PrintTo(const SectionCase& c, std::ostream* os) { *os << c.name; }

char Flags(const clsAttrComp& c)
{
    if (c.ConstantData && c.VariableData)
        return 'B';
    if (c.ConstantData)
        return 'C';
    return c.VariableData ? 'V' : '-';
}

class GroupDocumentSections : public testing::TestWithParam<SectionCase> {};

TEST_P(GroupDocumentSections, FlagsEveryIncludedComponent)
{
    const SectionCase& c = GetParam();
    ModelContext model;
    model.garrComps.clear();
    for (const Comp& comp : c.comps) {
        auto a = std::make_unique<clsAttrComp>();
        a->set_aRefDes(QString::fromUtf8(comp.refDes));
        a->set_aTitle(QString::fromUtf8(comp.title));
        a->set_aValue(QString::fromUtf8(comp.value));
        a->set_aNote(QString::fromUtf8(comp.note));
        a->set_aAddit(QString::fromUtf8(comp.addit));
        model.garrComps.push_back(std::move(a));
    }
    CompItemsToConstOrVariSections(model, c.active, BlankSettings{true, true, true});
    std::string got;
    for (const auto& comp : model.garrComps)
        got += Flags(*comp);
    EXPECT_EQ(got, c.expected);
}

const char* const k0102 = "<01></01><02></02>";

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupDocumentSections,
    testing::Values(
        // R1 in both variants with one name: constant; C1 only in 01: variable; D1 without
        // segments: neither.
        SectionCase{
            "TwoVariants",
            {{"R1", "Резистор", "1 кОм", k0102}, {"C1", "Конденсатор", "1 мкФ", "<01></01>"}, {"D1", "Диод", "", ""}},
            {"01", "02"},
            "CV-"},
        SectionCase{"ValueDiffersBetweenVariants",
                    {{"R1", "Резистор", "<01>1 кОм</01><02>2 кОм</02>", k0102}},
                    {"01", "02"},
                    "V"},
        // R2's name is also C1's name in 01, which is variable data.
        SectionCase{"NameUsedByVariableData",
                    {{"C1", "Резистор", "1 кОм", "<01></01>"}, {"R2", "Резистор", "1 кОм", k0102}},
                    {"01", "02"},
                    "VV"},
        // The constant part prints one note for all the variants: a part not fitted in one
        // of them, or with any other note of its own there, is variable data, and so is a
        // part that shares its name.
        SectionCase{"NotFittedInOneVariant",
                    {{"R1", "Резистор", "1 кОм", "<01>Не устанавливается</01><02></02>"}},
                    {"01", "02"},
                    "V"},
        SectionCase{"NoteDiffersBetweenVariants",
                    {{"R1", "Резистор", "1 кОм", "<01>Подбирают</01><02>подбирают</02>"}},
                    {"01", "02"},
                    "V"},
        // The constant part prints the texts as the variants read them: a segment of a
        // variant that is not active takes no part, while a letter case that differs between
        // the active variants prints differently though the names are the same.
        SectionCase{
            "SegmentOfAnInactiveVariant", {{"R1", "Резистор", "1 кОм", k0102, "<03>-X</03>"}}, {"01", "02"}, "C"},
        SectionCase{"TextDiffersInLetterCaseOnly",
                    {{"R1", "Резистор", "1 кОм", k0102, "<01>-В</01><02>-в</02>"}},
                    {"01", "02"},
                    "V"},
        SectionCase{"NotFittedInAnyVariant",
                    {{"R1", "Резистор", "1 кОм", "<01>Не устанавливается</01><02>Не устанавливается</02>"}},
                    {"01", "02"},
                    "C"},
        SectionCase{
            "NameOfAPartNotFittedInOneVariant",
            {{"R1", "Резистор", "1 кОм", "<01></01><02>Не устанавливается</02>"}, {"R2", "Резистор", "1 кОм", k0102}},
            {"01", "02"},
            "VV"},
        SectionCase{
            "MoreVariantsThanActive", {{"R1", "Резистор", "1 кОм", "<01></01><02></02><03></03>"}}, {"01", "02"}, "V"},
        SectionCase{
            "OneActiveVariant", {{"R1", "Резистор", "1 кОм", "<01></01>"}, {"D1", "Диод", "", ""}}, {"01"}, "C-"},
        SectionCase{"NoActiveVariant", {{"D1", "Диод", "", ""}}, {}, "B"},
        // A component that is not included keeps its flags (both false when made).
        SectionCase{"NotIncluded", {{"J1", "No Title", "", ""}}, {}, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
