#include "session/GroupDocumentSections.h"

#include "model/ModelContext.h"
#include "platform/text/TextRules.h"
#include "model/clsAttrComp.h"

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

} // namespace

void CompItemsToConstOrVariSections(ModelContext& model, const QStringList& activeVarNums, const BlankSettings& blanks)
{
    QStringList active;
    for (const QString& v : activeVarNums)
        if (!v.isEmpty())
            active.append(v);
    const QString activeText = active.join(QStringLiteral(", "));

    // The names of variable data; it grows as needed, so no design is too large for it.
    QSet<QString> variableNames;
    const auto isNew = [&](const QString& name) { return !variableNames.contains(nameKey(name)); };
    const auto add = [&](const QString& name) { variableNames.insert(nameKey(name)); };

    if (active.size() >= 2) {
        for (const auto& comp : model.garrComps) {
            if (!comp || !comp->Include() || comp->StrVarNums().isEmpty())
                continue;
            const QString own = comp->StrVarNums();
            if (own != activeText) {
                for (const QString& v : own.split(QStringLiteral(", ")))
                    add(comp->NaimForVariant(v, blanks));
                continue;
            }
            // The constant part prints one record for all the variants, read as any one of
            // them reads it: it takes a component only when every text that record prints
            // (title, subtype, value, additional information, document and note; a part not
            // fitted in a variant says so in its note there) is the same text in every one of
            // them. Equal names are not enough: a name ignores letter case and blanks.
            const QString first = comp->NaimForVariant(active.first(), blanks);
            const VariantTexts firstTexts = comp->TextsForVariant(active.first());
            bool candidate = isNew(first);
            for (qsizetype i = 1; candidate && i < active.size(); ++i)
                candidate = comp->TextsForVariant(active[i]) == firstTexts;
            if (!candidate)
                for (const QString& v : active)
                    add(comp->NaimForVariant(v, blanks));
        }
    }

    for (const auto& comp : model.garrComps) {
        if (!comp || !comp->Include())
            continue;
        const QString own = comp->StrVarNums();
        if (!own.isEmpty()) {
            bool constant = true;
            for (const QString& v : own.split(QStringLiteral(", ")))
                if (!isNew(comp->NaimForVariant(v, blanks))) {
                    constant = false;
                    break;
                }
            comp->ConstantData = constant;
            comp->VariableData = !constant;
        } else if (active.isEmpty()) {
            comp->ConstantData = isNew(comp->NaimForVariant(QString(), blanks));
            comp->VariableData = true;
        } else {
            comp->ConstantData = false;
            comp->VariableData = false;
        }
    }
}

} // namespace zk
