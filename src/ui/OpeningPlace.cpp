#include "ui/OpeningPlace.h"

#include "platform/desktop/windows/WindowHelpers.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace zk {
namespace {

// Rounded to the nearest pixel also left of and above the screen: -15 twips is -1 pixel.
int pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QRect framePixels(const FormPlace& p) { return {pixels(p.left), pixels(p.top), pixels(p.width), pixels(p.height)}; }

QMargins frameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The frame moved and shrunk into the available part of the screen it mostly stands on: an
// older version could store a place with the title bar above the screen or larger than it,
// and a window manager would leave such a window where the user cannot take hold of it.
QRect onScreen(QRect frame)
{
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return frame;
    const QRect room = screen->availableGeometry();
    frame.setSize(frame.size().boundedTo(room.size()));
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.left() + room.width() - frame.width()));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.top() + room.height() - frame.height()));
    return frame;
}

// The place of `frame` in twips, where a value whose pixels are those of `place` keeps its
// twips (a pixel holds 15 twips, so 100 would come back as 105).
FormPlace twipsOf(const QRect& frame, const FormPlace& place)
{
    const QRect was = framePixels(place);
    const auto keep = [](int now, int before, double twips) {
        return now == before ? twips : double(PixelsToTwips(now));
    };
    return {keep(frame.height(), was.height(), place.height), keep(frame.left(), was.left(), place.left),
            keep(frame.top(), was.top(), place.top), keep(frame.width(), was.width(), place.width)};
}

bool sane(const QMargins& m, const QRect& frame)
{
    // While a window manager reparents the window, the frame can read as anything.
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0
           && m.left() + m.right() < frame.width() / 2 && m.top() + m.bottom() < frame.height() / 2;
}

} // namespace

OpeningPlace::OpeningPlace(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

void OpeningPlace::Give(const FormPlace& place)
{
    m_frame = onScreen(framePixels(place));
    m_place = twipsOf(m_frame, place);
    // The window system knows the frame, where it knows it before showing, once it has a
    // window for this one.
    m_window->winId();
    apply();
}

void OpeningPlace::apply()
{
    m_applying = true;
    const QMargins margins = frameMargins(*m_window);
    m_margins = sane(margins, m_frame) ? margins : QMargins();
    m_client = QSize(std::max(m_window->minimumWidth(), m_frame.width() - m_margins.left() - m_margins.right()),
                     std::max(m_window->minimumHeight(), m_frame.height() - m_margins.top() - m_margins.bottom()));
    if (m_window->isVisible()) {
        // Framed now, the frame's margins known: the client's own place, size and corner in
        // one request. A size asked for the client and then a corner asked for the frame
        // are two requests of two gravities, and a window manager that merges the requests
        // it finds queued (openbox does) may read the frame's corner as the client's, which
        // puts the title bar above the place, off a screen whose top it stands at.
        m_window->setGeometry(QRect(m_frame.topLeft() + QPoint(m_margins.left(), m_margins.top()), m_client));
    } else {
        m_window->resize(m_client);
        // The widget hands its geometry to its window when shown, as the client's: it would
        // ask the window manager to put the client, not the frame, at the corner.
        m_window->move(m_frame.topLeft());
        QWindow* window = m_window->windowHandle();
        window->setGeometry(m_window->geometry());
        // The frame's corner, whenever the window manager comes to frame the window.
        window->setFramePosition(m_frame.topLeft());
    }
    m_applying = false;
}

bool OpeningPlace::untouched() const
{
    // A window manager that frames the window puts the frame around it, its corner where the
    // frame was asked to stand or where the client stood; the size of the client is
    // the user's alone to change.
    if (m_window->size() != m_client)
        return false;
    return m_window->frameGeometry().topLeft() == m_frame.topLeft()
           || m_window->geometry().topLeft() == m_frame.topLeft() + QPoint(m_margins.left(), m_margins.top());
}

FormPlace OpeningPlace::Current() const
{
    if (untouched())
        return m_place;
    const QRect g = m_window->frameGeometry();
    return {double(PixelsToTwips(g.height())), double(PixelsToTwips(g.left())), double(PixelsToTwips(g.top())),
            double(PixelsToTwips(g.width()))};
}

bool OpeningPlace::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_window && !m_applying && m_frame.isValid()
        && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
        // Framed now, later than the place was given: the client gets what the frame leaves.
        // A frame that reads as none is one being taken down and put up again (the window
        // hidden and shown), not a window without a frame.
        const QMargins margins = frameMargins(*m_window);
        if (margins != m_margins && !margins.isNull() && sane(margins, m_frame) && untouched())
            apply();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zk
