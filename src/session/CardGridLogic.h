#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zk {

class clsAttrComp;

// The text of a card form in the card combo box: the number aligned in a field of blanks,
// then the card name without the words "Карта рабочих режимов".
QString CardComboText(const QString& cardNumb, const QString& cardName);
// The row of the card-form table whose number (column 32) is `sCardNumb`; -1 when the
// number is empty or no row has it.
int IndexCardByNumb(const QList<QStringList>& cards, const QString& sCardNumb);
// The row of the per-name table for a name key and a card form number (both exact); -1.
int PropertiesRow(const QList<QStringList>& properties, const QString& nameKey, const QString& cardNumb);
// Some per-standard value (columns 1..31) of the name is stored, under any card form.
bool HasPerStandardValues(const QList<QStringList>& properties, const QString& nameKey);

// The text the cell editor starts with for a key typed in column `column` (`typed` the
// key's text, empty for a double click): none for the name and number columns; a printable
// character starts it with that character, a control key (blank, Enter, Backspace, Esc...)
// or a double click with the cell's text.
std::optional<QString> EditorStartText(int column, const QString& typed, const QString& cellText);

// What a key pressed in the cell editor does.
enum class EditorKey { Cancel, Store, StoreAndUp, StoreAndDown, Type };
EditorKey EditorKeyAction(int qtKey);

// The users allowed to edit per-standard values: the installation's list, names separated
// by commas, semicolons or blanks.
QStringList EditUsersOf(const QString& setting);
// Per-standard values may be edited with the database "BAZA.mdb", or by a listed user
// (letter case ignored). `userName` is the login name taken from the system.
bool MayEditPerStandard(bool dbIsBaza, const QString& userName, const QStringList& editUsers);

// The distinct name keys a card form assignment stores, in the order first met: every
// listed name equal to `nameKey` and every selected one.
QStringList CardChangeNames(const QStringList& rowNameKeys, const QList<bool>& rowSelected, const QString& nameKey,
                            QList<int>* changedRows = nullptr);

// Card value n (1..31) of the component's row iVN set to `value`: in the schematic, or on
// the pins.
void SetCardValue(clsAttrComp& comp, bool pins, int n, int iVN, const QString& value);
// The words that refuse `value` for card value n of row iVN when the card text it is stored
// in (every row's values in one tagged text) would read back from the design as empty
// (TextNotKeptRefusal); empty when the design keeps it.
QString CardValueRefusal(const clsAttrComp& comp, bool pins, int n, int iVN, const QString& value);

} // namespace zk
