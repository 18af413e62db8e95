#include "session/VariantMembership.h"

#include "model/VarTaggedText.h"
#include "model/clsAttrComp.h"
#include "platform/text/TextRules.h"

namespace zk {
namespace {

bool HasSegment(const QString& text, const QString& sVN) { return VarNumsOfText(text).contains(sVN); }

} // namespace

void AttribsAddDelVarNum(clsAttrComp& comp, const QString& sVN, bool bAdd)
{
    using Setter = QString (clsAttrComp::*)(const QString&, const QString&, bool);
    struct Attr {
        QString text;
        Setter set;
    };
    if (TextEqualsNoCase(comp.aNote(), QStringLiteral("Не устанавливается"))
        || TextEqualsNoCase(comp.aNote(), QStringLiteral("Элемент печатного монтажа")))
        comp.set_aNote(QString());
    const Attr attrs[] = {
        {comp.aTitle(), &clsAttrComp::TitleNewVarNum},          {comp.aSType(), &clsAttrComp::STypeNewVarNum},
        {comp.aValueUntrimmed(), &clsAttrComp::ValueNewVarNum}, {comp.aAddit(), &clsAttrComp::AdditNewVarNum},
        {comp.aDocum(), &clsAttrComp::DocumNewVarNum},          {comp.aNote(), &clsAttrComp::NoteNewVarNum}};
    for (const Attr& a : attrs) {
        const bool has = HasSegment(a.text, sVN);
        // Adding seeds a missing segment from the text itself; an existing one stays.
        if (bAdd != has)
            (comp.*a.set)(QString(), sVN, bAdd);
    }
}

bool VarNumberIsUsed(const std::vector<std::unique_ptr<clsAttrComp>>& comps, const QString& sVN)
{
    if (sVN.isEmpty())
        return false;
    for (const auto& comp : comps)
        if (comp && comp->arrVarNums().contains(sVN))
            return true;
    return false;
}

} // namespace zk
