/*
 * Decides whether an edit may reach a component under the current variant, and words the state
 * label when it may not.
 */
#include "session/EditReach.h"

#include "model/clsAttrComp.h"
#include "session/MainWindowPanels.h"

namespace zk {

EditReach EditReachOf(const MainWindowPanels& variants, const clsAttrComp& comp)
{
    // Without group-document editing, variant membership is never checked.
    if (!variants.GroupDocumentEditing())
        return EditReach::Reached;
    const QString current = variants.CurrentVarNumber().first;
    // An empty current variant number means no variant is current, even if the window names one.
    if (current.isEmpty())
        return EditReach::NoVariant;
    return comp.InVariant(current) ? EditReach::Reached : EditReach::OutsideVariant;
}

QString EditLockedText(EditReach reach, const QString& refDes, const QString& variant, const QString& named)
{
    switch (reach) {
    case EditReach::Reached:
        return {};
    case EditReach::OutsideVariant:
        return refDes + QStringLiteral(" вне исполнения ") + variant;
    case EditReach::NoVariant:
        // With a named but inactive entry, the label names that entry; with none, it asks the user
        // to choose a variant.
        return named.isEmpty() ? QStringLiteral("Укажите исполнение")
                               : QStringLiteral("Исполнение %1 не активно").arg(named);
    }
    return {};
}

QString EditLeftOutText(int leftOut, const QString& variant)
{
    if (leftOut <= 0)
        return {};
    return QStringLiteral("Пропущено %1 вне исполнения %2").arg(leftOut).arg(variant);
}

} // namespace zk
