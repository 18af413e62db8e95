#pragma once
#include "platform/dbx/DbxRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace zk {

// Makes chosen DBX calls of the simulated editor fail, for tests. A fault names the
// operation ("TModifyCompAttribute"), optionally a target (an attribute name or a
// designator; empty matches every call of the operation), the status to return, and
// whether it fires once or always. A failing call changes nothing, except that a failing
// TCloseDesign still ends the link (the editor drops it whatever it reports).
class DbxFaultTable {
public:
    enum class Repeat { Once, Always };

    void Add(const QString& operation, const QString& target, DbxLong status, Repeat repeat = Repeat::Always);
    void Clear() { m_faults.clear(); }
    bool empty() const { return m_faults.empty(); }

    // The status of the first fault that matches the call, if any; a Once fault is used up.
    // `targets` are the designator and/or attribute name the call concerns (letter case is
    // ignored); for a walk step they are the walk's component and the item about to be given.
    std::optional<DbxLong> Check(const QString& operation, const QString& target1 = {}, const QString& target2 = {});

private:
    struct Fault {
        QString operation;
        QString target;
        DbxLong status = 0;
        Repeat repeat = Repeat::Always;
    };
    std::vector<Fault> m_faults;
};

} // namespace zk
