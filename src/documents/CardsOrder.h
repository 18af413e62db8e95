#pragma once
#include "model/NominalRules.h"
#include "model/clsAttrComp.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zk {

// The card forms whose values are given per pin: "63", "64", "64а", "64б", "64в", "65",
// "66" (the letters are Cyrillic).
const QStringList& garrPinCardForms();
// True when the card form number is one of the pin forms, compared exactly.
bool CardFormHasPins(const QString& sCardNumb);

// Sort key of a card number: empty -> "999"; one character c -> "0" c "0"; two -> the
// number and "0"; three -> the number; four or more -> "" (before every other key).
QString CardNumberSortKey(const QString& sCardNumb);

// The per-component-name table of the reference database (garrProperties: column 0 the
// name without blanks in upper case, 1..31 the values per standard, 32 the card number)
// with an index of the first row of every name, so that each look-up is one hash probe.
class CardProperties {
public:
    static constexpr int kCardNumbColumn = 32;

    explicit CardProperties(const QList<QStringList>& garrProperties);

    // Column 32 of the first row of the name (blanks removed, upper case); "" when none.
    QString CardNumberByNaim(const QString& sNaim) const;
    // Columns 1..31 of that row; 31 empty texts when there is none.
    CardTexts DBCardValuesByNaim(const QString& sNaim) const;

    // The same look-ups for a name that is already a key (no blanks, upper case).
    QString CardNumberByKey(const QString& key) const;
    CardTexts CardValuesByKey(const QString& key) const;

private:
    const QStringList* RowOf(const QString& key) const;
    const QList<QStringList>& m_rows;
    QHash<QString, qsizetype> m_firstRow;
};

// The name key of a component name: every blank removed, upper case.
QString CardNaimKey(const QString& sNaim);

// The card-data key of a component for variant row iVN: its 31 in-schematic and 31 pin
// values, blanks removed, each ended by a separator, so that values never run together
// ("1" + "23" is not "12" + "3").
QString CardDataKey(const clsAttrComp& comp, int iVN);

// Whether a component takes part in the card set of variant sVN: it is included and, when
// a variant is chosen, belongs to it (its note names sVN, as for the other documents).
bool InCardSet(const clsAttrComp& comp, const QString& sVN);

// One component of the card set with the keys the ordering and the pages compare, worked
// out once per build.
struct CardComp {
    clsAttrComp* comp = nullptr;
    bool inSet = false; // InCardSet
    QString cardNumb;   // CardNumberByNaim of the composed name for the variant
    QString cardKey;    // CardNumberSortKey of cardNumb
    QString refKey;     // RefDesForSort
    QString naimKey;    // NaimForSortByVarNumb of the variant
    QString dataKey;    // CardDataKey of the variant row
};

// The components of a design in card-set order (garrCardComps): by card number, inside a
// card number by designator, then grouped by name and, inside a name, by card data.
// Every component of the design is in it, included or not.
std::vector<CardComp> OrderCompsForCards(const std::vector<std::unique_ptr<clsAttrComp>>& garrComps,
                                         const CardProperties& props, const QString& sVN, int iVN);

// The working steps on a range [lo, hi] of the array, exposed for tests.
void SortByCardNumber(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi);
void SortCompsByRefDes(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi);
void GroupByNaim(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi);
void GroupByCardData(std::vector<CardComp>& comps, qsizetype lo, qsizetype hi);

} // namespace zk
