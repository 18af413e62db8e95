#pragma once
// What a user does to the program's windows through the window manager (openbox on a virtual
// X server, see tests/support/with-window-manager.sh), and what the window manager shows of
// them: xprop reads its properties.
#include "support/EventLoopWait.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace zk::test {

// The property `name` of the X window `id` as xprop prints it; empty when it is not set.
inline QString xProperty(WId id, const char* name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), QLatin1String(name)});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return {};
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    return out.contains(QStringLiteral("not found")) ? QString() : out.trimmed();
}

// Notes whether the watched window was ever minimised. The window may come back at once, so
// its minimised state may be over before anyone outside could look at it.
class MinimisedWatch final : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WindowStateChange && static_cast<QWidget*>(watched)->isMinimized())
            seen = true;
        return false;
    }
};

// Minimises `window` as the window manager's button does it (a request to the window manager
// to iconify the window); whether it was minimised.
inline bool minimise(QWidget& window)
{
    MinimisedWatch watch;
    window.installEventFilter(&watch);
    // openbox now and then lets the first request go by: asked again while the window manager
    // still shows the window, but not before a busy one has had time to act on the last
    // request. Two requests acted on at once would minimise the window again while it comes
    // back, which no click on a minimise button can do.
    QDeadlineTimer again;
    const bool seen = WaitFor([&] {
        if (!watch.seen && again.hasExpired()
            && xProperty(window.winId(), "WM_STATE").contains(QStringLiteral("Normal"))) {
            window.windowHandle()->showMinimized();
            again.setRemainingTime(3000);
        }
        return watch.seen;
    });
    window.removeEventFilter(&watch);
    return seen;
}

// Minimises `window`, which is to stay minimised, as the window manager's button does it;
// whether the window manager shows it minimised.
inline bool minimiseToStay(QWidget& window)
{
    QDeadlineTimer again;
    return WaitFor([&] {
        const QString state = xProperty(window.winId(), "WM_STATE");
        // Asked again, as in minimise(), when openbox let the last request go by.
        if (again.hasExpired() && state.contains(QStringLiteral("Normal"))) {
            window.windowHandle()->showMinimized();
            again.setRemainingTime(3000);
        }
        return state.contains(QStringLiteral("Iconic")) && window.isMinimized();
    });
}

// The X window that shows `window` now: a change of its flags may make it anew, which the
// widget's own winId() does not follow.
inline WId nativeWindow(const QWidget& window) { return window.windowHandle()->winId(); }

// The window manager shows the window: it is mapped, not iconified, and Qt draws it.
inline bool shownByWindowManager(QWidget& window)
{
    return window.isVisible() && !window.isMinimized() && window.windowHandle()->isExposed()
           && xProperty(nativeWindow(window), "WM_STATE").contains(QStringLiteral("Normal"));
}

// The window is back on the screen, in the window manager's eyes too.
inline void expectBack(QWidget& window)
{
    EXPECT_TRUE(WaitFor([&] { return shownByWindowManager(window); }))
        << xProperty(window.winId(), "WM_STATE").toStdString();
    EXPECT_TRUE(window.isVisible());
}

} // namespace zk::test
