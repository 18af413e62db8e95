#pragma once
#include "pcad/PcadContext.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zk {

class Prompter;

// One remembered symbol: its placement and how many asterisks were taken from its
// designator text. (0, 0) ends the used part of the table; (-1, -1) marks a restored entry.
struct AsteriskRec {
    DbxLong nX = 0;
    DbxLong nY = 0;
    DbxLong nCount = 0;
};

// The marks kept between removing the asterisks before a renumbering and restoring them
// after it. It starts with 3001 empty entries; a removal writes from entry 0 on and never
// clears what lies beyond, and grows the table rather than write past its end.
struct AsteriskTable {
    static constexpr int kInitialSize = 3001;
    std::vector<AsteriskRec> garrAsterisks = std::vector<AsteriskRec>(kInitialSize);

    // True when a restorable mark is left (written and not yet restored).
    bool HasUnrestoredMarks() const;
};

// The parts of a designator that the asterisk list is sorted by.
QString RefDesLetters(const QString& refDes);
QString RefDesLeadNumber(const QString& refDes);
QString RefDesNumber(const QString& refDes);
// -1, 0 or 1: by leading number (as text of its value), letters, then trailing number.
int CompareRefDes(const QString& a, const QString& b);
// Sorts list[first..last] in place.
void SortRefDesList(QStringList& list, int first, int last);

// The sorted designators of all components of the chosen design that hold an upper-case
// Latin letter directly followed by a digit; one empty text when none was found.
QStringList RefDesListFromPCAD(PcadContext& ctx, Prompter& prompter);

// Strips everything from the first "*" on (when it is not the first character) of every
// schematic symbol's designator text of the listed components, remembering placement and
// asterisk count. `found` counts the texts that held such an asterisk, `removed` the marks written.
void AsterisksRemove(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, const QStringList& list, int& found,
                     int& removed);
// Appends the remembered asterisks to the symbols found again at their placements.
void AsterisksAdd(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, const QStringList& list, int& added);

} // namespace zk
