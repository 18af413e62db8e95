#include "ui/ControlFocus.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace zk {

ControlFocus::ControlFocus(QWidget& window) : QObject(&window), m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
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

void ControlFocus::FocusChanged(QWidget* now)
{
    if (!IsControl(now) || now == m_current)
        return;
    QWidget* from = m_current;
    m_current = now;
    emit moved(from, now);
}

} // namespace zk
