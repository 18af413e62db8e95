#include "ui/ControlFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <utility>

namespace zk {

ControlFocus::ControlFocus(QWidget& window) : QObject(&window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
    qApp->installEventFilter(this);
}

bool ControlFocus::IsControl(const QWidget* widget) const
{
    if (!widget || widget->window() != &m_window)
        return false;
    // The menu bar takes the keyboard for Alt, or after Escape in a menu opened with the mouse,
    // and gives it back when it is done.
    const auto* main = qobject_cast<const QMainWindow*>(&m_window);
    const QWidget* bar = main ? main->menuWidget() : nullptr;
    return !bar || (widget != bar && !bar->isAncestorOf(widget));
}

bool ControlFocus::ForAMoment(Qt::FocusReason reason)
{
    return reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || reason == Qt::ActiveWindowFocusReason;
}

void ControlFocus::TakeBack(QWidget* control)
{
    // The control the focus comes back to is the current one already: no move is told.
    m_current = control;
    const bool clicked = m_moveReason == Qt::MouseFocusReason;
    control->setFocus(Qt::OtherFocusReason);
    if (!clicked)
        return;
    // The focus is given before the press is delivered: the press comes next, unless the
    // focus came from a wheel.
    m_swallow = Swallow::Press;
    QTimer::singleShot(0, this, [this] {
        if (m_swallow == Swallow::Press)
            m_swallow = Swallow::Nothing;
    });
}

bool ControlFocus::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_swallow != Swallow::Nothing && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == &m_window) {
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (press && m_swallow == Swallow::Press) {
            m_swallow = Swallow::Release;
            return true;
        }
        if (press) // a new click, whose release is its own
            m_swallow = Swallow::Nothing;
        // The menu the right button asks for on its press.
        if (type == QEvent::ContextMenu && m_swallow == Swallow::Release)
            return true;
        if (type == QEvent::MouseButtonRelease && m_swallow == Swallow::Release) {
            m_swallow = Swallow::Nothing;
            return true;
        }
    }
    if (type != QEvent::FocusOut && type != QEvent::FocusIn)
        return false;
    if (type == QEvent::FocusIn && watched->isWidgetType() && IsControl(static_cast<QWidget*>(watched)))
        m_lastEntry = static_cast<QFocusEvent*>(event)->reason();
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !IsControl(box))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (type == QEvent::FocusOut) {
        // Seen before the box's own handling, which drops the selection for the menu bar (for
        // a popup or another window it keeps it itself).
        m_held = {};
        if (reason == Qt::MenuBarFocusReason && box->hasSelectedText())
            m_held = {box, box->text(), box->selectionStart(), box->selectionLength(),
                      box->cursorPosition() == box->selectionStart()};
    } else if (box == m_held.box && ForAMoment(reason)) {
        const HeldSelection held = std::exchange(m_held, {});
        if (box->text() == held.text && !box->hasSelectedText()) {
            // Selected from the end the caret is at: Shift and an arrow go on from there.
            if (held.caretAtStart)
                box->setSelection(held.start + held.length, -held.length);
            else
                box->setSelection(held.start, held.length);
        }
    }
    return false;
}

void ControlFocus::FocusChanged(QWidget* now)
{
    if (!IsControl(now) || now == m_current)
        return;
    if (m_held.box != now)
        m_held = {}; // a real move: the held selection was left behind
    QWidget* from = m_current;
    m_current = now;
    // Taken now: a box the move brings up gives the focus back for reasons of its own.
    m_moveReason = m_lastEntry;
    emit moved(from, now);
}

} // namespace zk
