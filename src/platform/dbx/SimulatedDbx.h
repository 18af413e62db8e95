#pragma once
#include "platform/dbx/DbxApi.h"

#include <QString>

#include <memory>
#include <optional>

namespace zk {

class EditorDesktop;
class SimulatedEditor;
struct SimComponent;

// The DBX library of one simulated editor installation. A link goes to the running editor
// of the asked kind whose executable lies in this installation (the one activated last
// when there are several). Calls work on the design the editor holds in memory; only
// TSaveDesign writes its file.
//
// Statuses given: no editor of the kind: Connection Error; another version code:
// Version Incompatible; a link already open to that editor: Already Connected; a missing
// or unreadable design file: Unable to open file; a design file the editor cannot read
// (not JSON, wrong types, counts beyond the limits, texts longer than their fields): Bad
// Server Data; a context that is no open link: No Connection; an unknown designator:
// Component Not Found; an attribute name not present: Item Not Found; adding a name
// present: Duplicate Attribute; an empty name: Invalid Attribute Name; changing or
// deleting the component type "Type": Illegal Operation; the end of a walk: No More
// Components / No More Items; a "next" before its "first": GetFirst Not Called.
class SimulatedDbx final : public DbxApi {
public:
    SimulatedDbx(std::shared_ptr<EditorDesktop> desktop, QString installFolder);

    const QString& installFolder() const { return m_installFolder; }

    DbxLong TOpenDesign(DbxLong reserved, DbxLong versionCode, const QByteArray& kind, DbxContext& context) override;
    DbxLong TCloseDesign(DbxContext& context, DbxLong reserved) override;
    DbxLong TSaveDesign(DbxContext& context) override;
    DbxLong TGetDesignInfo(DbxContext& context, TDesign& design) override;
    DbxLong TGetFirstSelectedItem(DbxContext& context, TItem& item) override;
    DbxLong TGetFirstComponent(DbxContext& context, TComponent& component) override;
    DbxLong TGetNextComponent(DbxContext& context, TComponent& component) override;
    DbxLong TGetFirstCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) override;
    DbxLong TGetNextCompAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TAddCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) override;
    DbxLong TModifyCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) override;
    DbxLong TDeleteCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute) override;
    DbxLong TGetFirstDesignAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TGetNextDesignAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TAddDesignAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TModifyDesignAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TDeleteDesignAttribute(DbxContext& context, TAttribute& attribute) override;
    DbxLong TGetFirstCompSymbol(DbxContext& context, const QByteArray& refDes, TSymbol& symbol) override;
    DbxLong TGetNextCompSymbol(DbxContext& context, TSymbol& symbol) override;
    DbxLong TModifySymbol(DbxContext& context, TSymbol& symbol) override;
    QString LastOpenFailure() const override { return m_lastOpenFailure; }
    QString LastSaveFailure() const override { return m_lastSaveFailure; }

private:
    SimulatedEditor* Linked(const DbxContext& context) const;
    std::optional<DbxLong> Fault(const char* operation, const QString& t1 = {}, const QString& t2 = {});
    DbxLong GiveCompAttribute(SimulatedEditor& e, const QString& op, TAttribute& attribute);
    DbxLong GiveDesignAttribute(SimulatedEditor& e, const QString& op, TAttribute& attribute);
    DbxLong GiveSymbol(SimulatedEditor& e, const QString& op, TSymbol& symbol);

    // One step of a walk: gives the record at the walk's position and moves it on.
    template <class Record>
    using Give = DbxLong (SimulatedDbx::*)(SimulatedEditor& e, const QString& op, Record& record);
    // The first call of a walk over a component's items (`comp`, `next`: the walk's state in
    // the editor): it restarts on the named component; a fault injected for the call leaves
    // the walk where it was.
    template <class Record>
    DbxLong StartComponentWalk(const char* op, DbxContext& context, const QByteArray& refDes,
                               int SimulatedEditor::*comp, int SimulatedEditor::*next, Give<Record> give,
                               Record& record);
    // A "next" call: it needs its walk started (`started` not negative).
    template <class Record>
    DbxLong ContinueWalk(const char* op, DbxContext& context, int SimulatedEditor::*started, Give<Record> give,
                         Record& record);
    // The start every attribute add, change and delete shares: the link, the attribute name,
    // a fault injected for the call, then (for a component's attribute, `refDes` given) the
    // component. Any status but Ok ends the call with it.
    struct AttributeEdit {
        SimulatedEditor* e = nullptr;
        QString name;
        int comp = -1;
    };
    DbxLong StartAttributeEdit(const char* op, DbxContext& context, const QByteArray* refDes,
                               const TAttribute& attribute, AttributeEdit& edit);

    std::shared_ptr<EditorDesktop> m_desktop;
    QString m_installFolder;
    QString m_lastOpenFailure;
    QString m_lastSaveFailure;
};

} // namespace zk
