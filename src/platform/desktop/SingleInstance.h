#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace zk {

// Keeps the program to one running instance per user: the first instance holds a lock
// file for as long as it runs; a stale lock of a crashed instance is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& appName, const QString& lockDir = {});
    ~SingleInstance();
    // True when this process is (now) the only instance.
    bool TryAcquire();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace zk
