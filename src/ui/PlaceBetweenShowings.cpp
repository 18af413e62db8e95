#include "ui/PlaceBetweenShowings.h"

#include <QEvent>
#include <QWidget>

namespace zk {

PlaceBetweenShowings::PlaceBetweenShowings(QWidget* dialog) : QObject(dialog), m_dialog(dialog)
{
    dialog->installEventFilter(this);
}

bool PlaceBetweenShowings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_dialog && !event->spontaneous()) {
        // The show event comes before the window is mapped: moved now, it is mapped where it
        // stood, and the dialog does not centre itself again. pos() and move() agree on the
        // corner, whether or not the frame is known yet.
        if (event->type() == QEvent::Hide)
            m_corner = m_dialog->pos();
        else if (event->type() == QEvent::Show && m_corner)
            m_dialog->move(*m_corner);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zk
