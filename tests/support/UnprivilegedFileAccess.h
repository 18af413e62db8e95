#pragma once
// File access of the calling thread as an ordinary user while the object lives, so that a
// folder or file without write permission refuses writes even when the tests run as root.
#include <sys/fsuid.h>
#include <unistd.h>

namespace zk::test {

class UnprivilegedFileAccess {
public:
    UnprivilegedFileAccess() : m_was(::setfsuid(::geteuid() == 0 ? kNobody : ::geteuid())) {}
    ~UnprivilegedFileAccess() { ::setfsuid(m_was); }
    UnprivilegedFileAccess(const UnprivilegedFileAccess&) = delete;
    UnprivilegedFileAccess& operator=(const UnprivilegedFileAccess&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    int m_was;
};

} // namespace zk::test
