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

// Where a record's name is printed. The list of elements sets a blank between the value with
// its tolerance and the additional information; the specification and the purchased-items
// list join them (an additional information such as "-В" reads as part of the value there).
enum class NameLayout { ListOfElements, Specification };

// A record's name as a document prints it, with the parts the builder keeps beside it for
// sorting, grouping and headings.
struct RecordName {
    QString type1;    // the record type, or the part of the subtype before "@", as printed
    QString stype;    // the subtype, after its "@", as printed
    QString nominal;  // the value without its tolerance, as typed
    QString value;    // the value as printed (units normalised); empty without a value
    QString valueTol; // the value with its tolerance as printed, trimmed
    QString name;     // type, subtype, value with tolerance and additional information
};

// The name a document of `layout` prints for a record of one variant: its record type and
// the variant's subtype, value and additional information. The title and the document are
// not part of it (they print in the group headings). Every builder that prints a record,
// every decision whether records print alike and the record-by-rows editor take the name
// from here. The parts are joined as typed, as the window's name joins them: a blank at the
// end of one part or at the start of the next is the designer's separator and prints. The
// name, and the record type and subtype kept beside it for the group headings, the groups and
// the sort, are then written as every printed text is compared and printed (CollapseSpaces):
// no blank at their ends, every run of blanks one blank.
RecordName PrintedRecordName(NameLayout layout, const QString& type1, const QString& stype, const QString& value,
                             const QString& addit, const QString& refDes, const BlankSettings& blanks);

// Whether the list of elements prints a record's document after its name instead of in its
// group heading: a record that has neither a record type and a subtype nor a value (the
// parts as PrintedRecordName gives them) has no heading that could name the document.
bool ListNameHoldsDocument(const QString& type1, const QString& stype, const QString& nominal);

// A record that prints alone, with no group heading over it: its title, its name and, where
// the document prints it there, its document, each joined by one blank.
QString RecordAlone(const QString& title, const QString& name, const QString& docum);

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
