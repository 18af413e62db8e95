#pragma once
// Waiting for what the event loop brings about. A busy machine may take far longer than the
// usual few milliseconds to deliver a close, a timer or a window manager's answer, so a test
// waits for the awaited condition itself, bounded by seconds: something that never comes
// still fails the test, only later.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace zk::test {

// Long enough for the slowest loaded machine, short enough to end a test that waits in vain.
inline constexpr int kEventWaitMs = 10000;

// Turns the event loop, deleting what was left for deletion, until `done` holds or
// kEventWaitMs pass; whether it holds.
template <typename Predicate>
[[nodiscard]] bool WaitFor(Predicate done)
{
    return QTest::qWaitFor(std::move(done), kEventWaitMs);
}

// Turns the event loop until every event posted and every call queued before this one has
// been delivered, and what those posted in turn, a few rounds deep (a layout asks its
// parent's, a deleted window's owner queues its check): something that must not come about,
// and would, has by then. Queued the way the program queues its own calls, so that each
// round comes after them.
[[nodiscard]] inline bool WaitForQueued()
{
    constexpr int kRounds = 3;
    const auto rounds = std::make_shared<int>(0);
    const auto next = std::make_shared<std::function<void()>>();
    *next = [rounds, weak = std::weak_ptr(next)] {
        if (++*rounds < kRounds)
            if (const auto again = weak.lock())
                QTimer::singleShot(0, QCoreApplication::instance(), *again);
    };
    QTimer::singleShot(0, QCoreApplication::instance(), *next);
    return WaitFor([rounds] { return *rounds == kRounds; });
}

// What an action sets going has come about: `done` holds, and what was queued by then has
// run too (the layouts that follow a change among it).
[[nodiscard]] inline bool Settle(const std::function<bool()>& done) { return WaitFor(done) && WaitForQueued(); }

} // namespace zk::test
