#pragma once
#include "platform/dbx/DbxRecords.h"

#include <QByteArray>
#include <QString>

namespace zk {

// The operations of the editor's DBX library that the program calls. Every operation
// returns a status (0 = success, see DbxStatusText). Records are passed by reference in
// their single-byte form; text arguments (editor kind, designator) are Windows-1251 bytes.
// One implementation exists: the simulated editor's library (SimulatedDbx), bound to one
// editor installation.
class DbxApi {
public:
    virtual ~DbxApi() = default;

    // Opens the link to the running editor of `kind` ("sch" or "pcb") and fills `context`.
    virtual DbxLong TOpenDesign(DbxLong reserved, DbxLong versionCode, const QByteArray& kind, DbxContext& context) = 0;
    // Ends the link.
    virtual DbxLong TCloseDesign(DbxContext& context, DbxLong reserved) = 0;
    // Saves the editor's design to its file.
    virtual DbxLong TSaveDesign(DbxContext& context) = 0;
    virtual DbxLong TGetDesignInfo(DbxContext& context, TDesign& design) = 0;
    // Fills `item` (of the layout of the link's version code) for the first selected item.
    virtual DbxLong TGetFirstSelectedItem(DbxContext& context, TItem& item) = 0;

    // Walk of all components; a non-zero status ends the walk.
    virtual DbxLong TGetFirstComponent(DbxContext& context, TComponent& component) = 0;
    virtual DbxLong TGetNextComponent(DbxContext& context, TComponent& component) = 0;

    // Attributes of the component `refDes`.
    virtual DbxLong TGetFirstCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) = 0;
    virtual DbxLong TGetNextCompAttribute(DbxContext& context, TAttribute& attribute) = 0;
    virtual DbxLong TAddCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) = 0;
    virtual DbxLong TModifyCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) = 0;
    virtual DbxLong TDeleteCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) = 0;

    // Design attributes ("Design Info").
    virtual DbxLong TGetFirstDesignAttribute(DbxContext& context, TAttribute& attribute) = 0;
    virtual DbxLong TGetNextDesignAttribute(DbxContext& context, TAttribute& attribute) = 0;
    virtual DbxLong TAddDesignAttribute(DbxContext& context, TAttribute& attribute) = 0;
    virtual DbxLong TModifyDesignAttribute(DbxContext& context, TAttribute& attribute) = 0;
    virtual DbxLong TDeleteDesignAttribute(DbxContext& context, TAttribute& attribute) = 0;

    // Schematic symbols of the component `refDes`.
    virtual DbxLong TGetFirstCompSymbol(DbxContext& context, const QByteArray& refDes, TSymbol& symbol) = 0;
    virtual DbxLong TGetNextCompSymbol(DbxContext& context, TSymbol& symbol) = 0;
    // Stores the changed symbol record (its designator text).
    virtual DbxLong TModifySymbol(DbxContext& context, TSymbol& symbol) = 0;

    // Why the last TOpenDesign failed, in the user's words (a design file that is missing or
    // cannot be read, and what is wrong with it); empty when it did not fail or the library
    // cannot tell. A real editor shows this in a window of its own; the program shows it
    // with the failure's status.
    virtual QString LastOpenFailure() const { return {}; }
    // Why the last TSaveDesign failed, in the user's words (the design file and the cause:
    // a full disk, a read-only file or folder, a design too large for its file); empty when
    // it did not fail or the library cannot tell. A real editor shows this in a window of
    // its own; the program shows it in the editor's place.
    virtual QString LastSaveFailure() const { return {}; }
};

} // namespace zk
