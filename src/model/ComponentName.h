#pragma once
#include "model/NominalRules.h"

#include <QString>
#include <QStringView>

namespace zk {

// The full name of a component from its parts for one variant (ComposedNaim):
// title, type (record type, or the part of the subtype before "@"), subtype, value with
// tolerance (normalised by the designator's letter), additional information and document.
// A title "No Title" (any case) is left out; a value in angle brackets (a marker of
// differing variants) is kept as it is.
QString ComposedNaim(const QString& title, const QString& type1, const QString& subtype, const QString& value,
                     const QString& addit, const QString& docum, const QString& refDes, const BlankSettings& blanks);
// The same from views of the parts (as read out of the stored per-variant texts); the name
// is written into a single buffer.
QString ComposedNaimOfViews(QStringView title, QStringView type1, QStringView subtype, QStringView value,
                            QStringView addit, QStringView docum, const QString& refDes, const BlankSettings& blanks);

// ValueSortKey: a unit-class prefix and zero-padded numbers of the value and its tolerance,
// so that values sort across unit prefixes ('10 кОм ±5%' -> '3_000010000000005000');
// the empty text when no unit is recognised.
QString SortKeyOfValue(const QString& value);

// The zero-padded number that ends at the 1-based position `endPos` of the text; `endPos`
// is moved to the character before the number (0 when the number begins the text).
QString DigitsForSort(const QString& text, qsizetype& endPos);

// Whether a component takes part in the documents: a title that is not empty and not
// "No Title", and a note other than "Не устанавливается" and "Элемент печатного монтажа"
// (whole texts, letter case ignored).
bool IsInDocument(const QString& title, const QString& note);

} // namespace zk
