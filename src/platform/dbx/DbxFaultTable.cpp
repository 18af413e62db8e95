#include "platform/dbx/DbxFaultTable.h"

namespace zk {

void DbxFaultTable::Add(const QString& operation, const QString& target, DbxLong status, Repeat repeat)
{
    m_faults.push_back({operation, target, status, repeat});
}

std::optional<DbxLong> DbxFaultTable::Check(const QString& operation, const QString& target1, const QString& target2)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if (it->operation != operation)
            continue;
        if (!it->target.isEmpty() && it->target.compare(target1, Qt::CaseInsensitive) != 0
            && it->target.compare(target2, Qt::CaseInsensitive) != 0)
            continue;
        const DbxLong status = it->status;
        if (it->repeat == Repeat::Once)
            m_faults.erase(it);
        return status;
    }
    return std::nullopt;
}

} // namespace zk
