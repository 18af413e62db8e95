/*
 * Helpers for the card grid, where card-form and per-name tables are lists of text rows with the
 * card number in column 32 and values in columns 1..31. They also cover the cell editor's start
 * text and keys, and who may edit per-standard values. CardValueRefusal calls SetCardValue on a
 * copy of the component, then reads the stored card text back, so the real component changes only
 * when the caller later calls SetCardValue itself.
 */
#include "session/CardGridLogic.h"

#include "model/clsAttrComp.h"
#include "pcad/DesignAttrFormat.h"

#include <QRegularExpression>
#include <Qt>

namespace zk {

// Worked example: number "5" gives "  5    " (7 characters), "12" gives "12    " (6), and "123"
// gives "123  " (5). The name follows with its leading blanks removed.
QString CardComboText(const QString& cardNumb, const QString& cardName)
{
    QString name = cardName;
    // The phrase is removed wherever it occurs, ignoring letter case; the blanks around it stay
    // until the leading-blank strip below.
    name.remove(QStringLiteral("Карта рабочих режимов"), Qt::CaseInsensitive);
    QString text;
    if (cardNumb.size() == 1)
        text += QStringLiteral("  ");
    text += cardNumb + QStringLiteral("  ");
    if (cardNumb.size() != 3)
        text += QStringLiteral("  ");
    qsizetype lead = 0;
    // Only leading spaces are skipped; tabs and trailing blanks stay in the text.
    while (lead < name.size() && name.at(lead) == u' ')
        ++lead;
    return text + name.mid(lead);
}

int IndexCardByNumb(const QList<QStringList>& cards, const QString& sCardNumb)
{
    if (sCardNumb.isEmpty())
        return -1;
    // The first matching row wins, and a row with fewer than 33 columns is never matched.
    for (qsizetype i = 0; i < cards.size(); ++i)
        if (cards[i].size() > 32 && cards[i].at(32) == sCardNumb)
            return static_cast<int>(i);
    return -1;
}

int PropertiesRow(const QList<QStringList>& properties, const QString& nameKey, const QString& cardNumb)
{
    for (qsizetype i = 0; i < properties.size(); ++i)
        if (properties[i].size() > 32 && properties[i].at(0) == nameKey && properties[i].at(32) == cardNumb)
            return static_cast<int>(i);
    return -1;
}

bool HasPerStandardValues(const QList<QStringList>& properties, const QString& nameKey)
{
    for (const QStringList& row : properties) {
        if (row.isEmpty() || row.at(0) != nameKey)
            continue;
        // The loop stops at the row's end, so a short row with only empty values counts as none.
        for (qsizetype n = 1; n <= 31 && n < row.size(); ++n)
            if (!row.at(n).isEmpty())
                return true;
    }
    return false;
}

std::optional<QString> EditorStartText(int column, const QString& typed, const QString& cellText)
{
    if (column <= 1)
        return std::nullopt;
    // A typed character at or below code 32 (control keys and the blank) keeps the cell's text.
    // For example, typed "a" starts the editor with "a".
    if (typed.isEmpty() || typed.at(0).unicode() <= 32)
        return cellText;
    return typed;
}

EditorKey EditorKeyAction(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Escape:
        return EditorKey::Cancel;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return EditorKey::Store;
    case Qt::Key_Up:
        return EditorKey::StoreAndUp;
    case Qt::Key_Down:
        return EditorKey::StoreAndDown;
    default:
        return EditorKey::Type;
    }
}

QStringList EditUsersOf(const QString& setting)
{
    // The expression is built once. For example, "a; b ,c" splits into three names, and runs of
    // separators yield no empty names.
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    return setting.split(separators, Qt::SkipEmptyParts);
}

bool MayEditPerStandard(bool dbIsBaza, const QString& userName, const QStringList& editUsers)
{
    // With that database the user list is not consulted at all.
    if (dbIsBaza)
        return true;
    if (userName.isEmpty())
        return false;
    for (const QString& u : editUsers)
        if (u.compare(userName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList CardChangeNames(const QStringList& rowNameKeys, const QList<bool>& rowSelected, const QString& nameKey,
                            QList<int>* changedRows)
{
    QStringList names;
    for (qsizetype i = 0; i < rowNameKeys.size(); ++i) {
        // QList::value gives false past its end, so a selection list shorter than the name list
        // counts the missing rows as unselected.
        if (rowNameKeys[i] != nameKey && !rowSelected.value(i))
            continue;
        // Every matching row index is recorded, even when its name is a duplicate; only the
        // returned names are made distinct.
        if (changedRows)
            changedRows->append(static_cast<int>(i));
        if (!names.contains(rowNameKeys[i]))
            names.append(rowNameKeys[i]);
    }
    return names;
}

void SetCardValue(clsAttrComp& comp, bool pins, int n, int iVN, const QString& value)
{
    // The whole row of values is copied, one entry is replaced (n is 1-based), and the row is
    // written back as a unit.
    CardTexts values = pins ? comp.GetPinPropsByIndexVN(iVN) : comp.GetSchPropsByIndexVN(iVN);
    values[size_t(n - 1)] = value;
    if (pins)
        comp.SetPinPropsByIndexVN(values, iVN);
    else
        comp.SetSchPropsByIndexVN(values, iVN);
}

QString CardValueRefusal(const clsAttrComp& comp, bool pins, int n, int iVN, const QString& value)
{
    // The copy keeps `comp` unchanged whatever the result.
    clsAttrComp trial = comp;
    SetCardValue(trial, pins, n, iVN, value);
    const CardTexts stored = pins ? trial.GetArrayAttrPins() : trial.GetArrayAttrInSch();
    return TextNotKeptRefusal(QStringLiteral("значение параметра"), value, stored[size_t(n - 1)],
                              TextHome::ComponentText);
}

} // namespace zk
