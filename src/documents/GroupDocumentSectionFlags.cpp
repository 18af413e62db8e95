#include "documents/GroupDocumentSectionFlags.h"

#include "model/ComponentName.h"
#include "model/clsAttrComp.h"
#include "platform/text/TextRules.h"

#include <QSet>

namespace zk {
namespace {

// Names are the same when they are equal with every blank removed, letter case ignored (the
// key the reference tables use).
QString nameKey(const QString& name)
{
    QString key;
    key.reserve(name.size());
    for (QChar c : name)
        if (!c.isSpace())
            key.append(c);
    return TextUpper(key);
}

// What a record of the component prints for a variant in documents of the given layouts: its
// name (PrintedRecordName, what the builders write) and the record type its group heading
// takes, as the documents compose them. Title and document as the documents print them
// (PrintedTextsForVariant) and the note as stored print in group headings and in columns of
// their own, so they count exactly; so does letter case ("-В" and "-в").
struct Printed {
    QString title, docum, note;
    std::vector<RecordName> names; // one per layout
    bool operator==(const Printed& o) const
    {
        if (title != o.title || docum != o.docum || note != o.note || names.size() != o.names.size())
            return false;
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].name != o.names[i].name || names[i].type1 != o.names[i].type1)
                return false;
        return true;
    }
};
Printed printedFor(const clsAttrComp& comp, const QString& vn, const BlankSettings& blanks,
                   const std::vector<NameLayout>& layouts)
{
    VariantTexts t = comp.PrintedTextsForVariant(vn);
    Printed p{std::move(t.title), std::move(t.docum), std::move(t.note), {}};
    for (NameLayout layout : layouts)
        p.names.push_back(PrintedRecordName(layout, comp.aType1(), t.stype, t.value, t.addit, comp.aRefDes(), blanks));
    return p;
}

} // namespace

std::vector<SectionFlags> ConstOrVariSections(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                              const QStringList& varNums, const BlankSettings& blanks,
                                              OtherVariants others, const std::vector<NameLayout>& printedIn)
{
    QStringList variants;
    for (const QString& v : varNums)
        if (!v.isEmpty())
            variants.append(v);
    const QString variantsText = variants.join(QStringLiteral(", "));

    // The variants of the list the component belongs to: all its own, or those of the list
    // (in list order) when others do not count. Without variants every one counts: such a
    // document reads every component with no variant.
    const auto counted = [&](const clsAttrComp& comp) {
        const QStringList own = comp.arrVarNums();
        if (others == OtherVariants::Count || variants.isEmpty())
            return own;
        QStringList in;
        for (const QString& v : variants)
            if (own.contains(v))
                in.append(v);
        return in;
    };
    const auto inEveryVariant = [&](const clsAttrComp& comp, const QStringList& in) {
        return others == OtherVariants::Count ? comp.StrVarNums() == variantsText : in == variants;
    };

    // The names of variable data; it grows as needed, so no design is too large for it.
    QSet<QString> variableNames;
    const auto isNew = [&](const QString& name) { return !variableNames.contains(nameKey(name)); };
    const auto add = [&](const QString& name) { variableNames.insert(nameKey(name)); };

    if (variants.size() >= 2) {
        for (const auto& comp : comps) {
            if (!comp || !comp->Include() || comp->StrVarNums().isEmpty())
                continue;
            const QStringList in = counted(*comp);
            if (!inEveryVariant(*comp, in)) {
                for (const QString& v : in)
                    add(comp->NaimForVariant(v, blanks));
                continue;
            }
            // The constant part prints one record for all the variants, read as any one of
            // them reads it: it takes a component only when that record prints alike in every
            // one of them (a part not fitted in a variant says so in its note there). Equal
            // names are not enough: a name ignores letter case and blanks.
            const QString first = comp->NaimForVariant(variants.first(), blanks);
            const Printed firstPrinted = printedFor(*comp, variants.first(), blanks, printedIn);
            bool candidate = isNew(first);
            for (qsizetype i = 1; candidate && i < variants.size(); ++i)
                candidate = printedFor(*comp, variants[i], blanks, printedIn) == firstPrinted;
            if (!candidate)
                for (const QString& v : variants)
                    add(comp->NaimForVariant(v, blanks));
        }
    }

    std::vector<SectionFlags> flags(comps.size());
    for (size_t i = 0; i < comps.size(); ++i) {
        const clsAttrComp* comp = comps[i].get();
        if (!comp || !comp->Include())
            continue;
        SectionFlags& f = flags[i];
        if (!comp->StrVarNums().isEmpty()) {
            const QStringList in = counted(*comp);
            if (in.isEmpty())
                continue; // in none of the variants
            bool constant = true;
            for (const QString& v : in)
                if (!isNew(comp->NaimForVariant(v, blanks))) {
                    constant = false;
                    break;
                }
            f.ConstantData = constant;
            f.VariableData = !constant;
        } else if (variants.isEmpty()) {
            f.ConstantData = isNew(comp->NaimForVariant(QString(), blanks));
            f.VariableData = true;
        }
    }
    return flags;
}

} // namespace zk
