#include "session/VariantMembership.h"

#include "model/VarTaggedText.h"
#include "model/clsAttrComp.h"
#include "pcad/DesignAttrFormat.h"
#include "platform/text/TextRules.h"
#include "session/AttributeEdits.h"

namespace zk {
namespace {

bool HasSegment(const QString& text, const QString& sVN) { return VarNumsOfText(text).contains(sVN); }

// The attributes that membership of a variant gives a segment of their own.
struct MemberAttr {
    AttrBox box;
    QString (clsAttrComp::*text)() const;
    QString (clsAttrComp::*set)(const QString&, const QString&, bool);
};
const MemberAttr kMemberAttrs[] = {
    {AttrBox::Title, &clsAttrComp::aTitle, &clsAttrComp::TitleNewVarNum},
    {AttrBox::SType, &clsAttrComp::aSType, &clsAttrComp::STypeNewVarNum},
    {AttrBox::Value, &clsAttrComp::aValueUntrimmed, &clsAttrComp::ValueNewVarNum},
    {AttrBox::Addit, &clsAttrComp::aAddit, &clsAttrComp::AdditNewVarNum},
    {AttrBox::Docum, &clsAttrComp::aDocum, &clsAttrComp::DocumNewVarNum},
    {AttrBox::Note, &clsAttrComp::aNote, &clsAttrComp::NoteNewVarNum},
};

} // namespace

void AttribsAddDelVarNum(clsAttrComp& comp, const QString& sVN, bool bAdd)
{
    if (TextEqualsNoCase(comp.aNote(), QStringLiteral("Не устанавливается"))
        || TextEqualsNoCase(comp.aNote(), QStringLiteral("Элемент печатного монтажа")))
        comp.set_aNote(QString());
    for (const MemberAttr& a : kMemberAttrs) {
        const bool has = HasSegment((comp.*a.text)(), sVN);
        // Adding seeds a missing segment from the text itself; an existing one stays.
        if (bAdd != has)
            (comp.*a.set)(QString(), sVN, bAdd);
    }
}

QString VariantJoinRefusal(const clsAttrComp& comp, const QString& sVN)
{
    clsAttrComp trial = comp;
    AttribsAddDelVarNum(trial, sVN, true);
    for (const MemberAttr& a : kMemberAttrs) {
        // What joining puts into the variant's new segment is the text read with no variant:
        // that copy is the text given, its "<" the ones the tags' rule must not take for tags.
        const QString copy = TextByVarNum((comp.*a.text)(), QString());
        const QString refusal =
            TextNotKeptRefusal(AttrBoxTextName(a.box), copy, (trial.*a.text)(), TextHome::ComponentText);
        if (!refusal.isEmpty())
            return QStringLiteral("%1 не включается в исполнение %2.\r\n").arg(comp.aRefDes(), sVN) + refusal;
    }
    return {};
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
