#pragma once
// Runs a piece of a test in a forked child, for what must not touch the test process: a
// file-size limit, a private mount, a signal's default action. The child tells its result
// through a pipe and its exit code.
#include <QByteArray>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace zk::test {

struct ChildOutcome {
    QByteArray said;
    int status = -1; // as waitpid gives it; -1 when no child could be started
    bool Exited() const { return status != -1 && WIFEXITED(status); }
    int Code() const { return WEXITSTATUS(status); }
};

// `body` runs in the child, fills what it has to say and returns the child's exit code.
inline ChildOutcome RunInChild(const std::function<int(QByteArray& said)>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        QByteArray said;
        const int code = body(said);
        [[maybe_unused]] const ssize_t n = ::write(fds[1], said.constData(), size_t(said.size()));
        ::_exit(code);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        outcome.said.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    outcome.status = status;
    return outcome;
}

} // namespace zk::test
