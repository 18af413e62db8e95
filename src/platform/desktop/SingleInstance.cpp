#include "platform/desktop/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace zk {

SingleInstance::SingleInstance(const QString& appName, const QString& lockDir)
{
    QString dir = lockDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    m_lock = std::make_unique<QLockFile>(dir + u'/' + appName + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // held for the whole run: only a dead owner makes it stale
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryAcquire() { return m_lock->isLocked() || m_lock->tryLock(0); }

} // namespace zk
