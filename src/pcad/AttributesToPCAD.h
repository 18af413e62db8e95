#pragma once
#include "pcad/DesignExchange.h"
#include "platform/dbx/DbxRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zk {

// Writes the model back into the open design of the chosen editor: the variant list and
// the note lines (as "PRODS"/"NOTES" design attributes), the title-block rows of goAttDoc
// whose change mark is set (marks emptied), the "Part Number" of every component as the
// setting NaimToPartNumber says, and every changed text and card value of every component
// (pieces changed in place, missing ones added, surplus ones deleted; unchanged families
// are not touched). Afterwards every component and every title-block row counts as
// unchanged, but for a text the writer refused with words (the design would not keep it, or
// not under its name): that text stays a change, to be tried again.
//
// Counts: design attributes written, components with at least one attribute written, and
// component attributes written; all set to 0 once the link is open. Every single failed
// write is reported at once and the writer goes on; the refused component texts are reported
// after the components, once for each attribute and reason, naming every component held
// back. False (counts untouched) when the link cannot be opened or the attribute names of the
// settings conflict.
bool AttributesToPCAD(DesignExchange& x, const QString& sProdsText, const QStringList& garrNotes, int& nDesignAttrs,
                      int& nComps, int& nCompAttrs);

// Stores a list as the design attributes `family` ("PRODS"/"NOTES") + number; empty
// elements are not stored, elements beyond 99 are refused with a message.
void DesignListsToPCAD(DesignExchange& x, QStringList list, const QString& family, int& count);

// Changes (or, for an empty value, deletes) the existing title-block attribute `name`. The
// caller has judged the value (a text the fields would end early is not stored at all).
bool ADUpdate(DesignExchange& x, const QString& value, const QString& name, TAttribute& rec, int& count);

// Brings the existing component attribute in `rec` (piece n of its family) in line with
// the new pieces, when the family changed.
bool AttributeCompUpdate(DesignExchange& x, const QString& refDes, TAttribute& rec, const QStringList& pieces, qint32 n,
                         bool changed, int& count);

// Adds the non-empty pieces from `first` on that no existing attribute holds (`met`, by
// piece number). True when the last piece handled was stored.
bool CompAttribsAdd(DesignExchange& x, const QString& refDes, TAttribute& rec, const QString& base,
                    const QStringList& pieces, int first, const std::vector<bool>& met, int& count);

} // namespace zk
