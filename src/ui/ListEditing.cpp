#include "ui/ListEditing.h"

#include <QMouseEvent>
#include <QTreeWidget>

namespace zk {
namespace {

class SelectedClickFilter final : public QObject {
public:
    SelectedClickFilter(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start)
        : QObject(list), m_list(list), m_start(std::move(start))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier) {
            m_pressed = nullptr;
            return QObject::eventFilter(watched, event);
        }
        QTreeWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
        if (type == QEvent::MouseButtonPress) {
            // Decided before the press changes the selection.
            m_pressed = item && item == m_list->currentItem() && item->isSelected() ? item : nullptr;
        } else {
            QTreeWidgetItem* pressed = m_pressed;
            m_pressed = nullptr;
            if (pressed && item == pressed)
                m_start(item);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* m_list;
    std::function<void(QTreeWidgetItem*)> m_start;
    QTreeWidgetItem* m_pressed = nullptr;
};

} // namespace

void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start)
{
    list->viewport()->installEventFilter(new SelectedClickFilter(list, std::move(start)));
}

} // namespace zk
