#pragma once
#include "session/AttributeEdits.h"

#include <QString>
#include <QStringList>

namespace zk {

class clsPCADMSEDB;

// The drop-down of values beside an attribute box: the value as loaded from the design
// (shown first, in bold), an empty entry, and the values the reference database keeps for
// the designator letters and the attribute.
struct ValueMenu {
    bool asLoadedShown = true; // the entry as loaded and its separator
    QString asLoaded;
    QStringList values; // the list entries as shown, at most kMaxValues
};

class AttributeValueLists {
public:
    static constexpr int kMaxValues = 33;
    // The two notes every note list starts with.
    static const QStringList& FixedNotes();

    // The PCBCHARS column of a box ("TIT", "STY", "VLU", "ADI", "DCU", "NTE"), "TLR" for the
    // tolerance button; empty for the record type, which offers only the editor's type.
    static QString Column(AttrBox box, bool tolerance);

    // The menu of `column` from the stored multi-line `list`.
    static ValueMenu Fill(const QString& column, const QString& list, const QString& asLoaded);
    // The same with the list read from the database (none, or a failed read: the fixed
    // entries only).
    static ValueMenu Open(clsPCADMSEDB* db, const QString& column, const QString& letters, const QString& asLoaded);

    // The text the box gets when `caption` is chosen; `boxText` is what the box shows now
    // (a chosen nominal keeps its tolerance, a chosen tolerance its nominal).
    static QString ChosenText(AttrBox box, bool tolerance, const QString& caption, const QString& boxText,
                              bool viewSpaces);
};

} // namespace zk
