#include "ui/ListEditing.h"

#include "ui/ControlFocus.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <optional>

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

class EditorThroughFocusMoments final : public QStyledItemDelegate {
public:
    EditorThroughFocusMoments(QAbstractItemView* list, ControlFocus& focus) : QStyledItemDelegate(list)
    {
        connect(&focus, &ControlFocus::moved, this, [this](QWidget* from, QWidget*) {
            if (from && from == m_editor)
                End();
        });
        // Connected before the list's own handling: an editor that ends (Enter, Escape, a
        // click elsewhere) is gone before the list hands the focus on from it.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
            if (editor == m_editor)
                m_editor = nullptr;
        });
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_taken.reset();
        return m_editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && object == m_editor
            && ControlFocus::ForAMoment(static_cast<QFocusEvent*>(event)->reason())) {
            Take();
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // The text as it stands goes to the list, once for each text: a refused one is not
    // refused again at every moment. The caret stays where it was.
    void Take()
    {
        auto* line = qobject_cast<QLineEdit*>(m_editor.data());
        if (!line || m_taken == line->text())
            return;
        m_taken = line->text();
        const int caret = line->cursorPosition();
        const int start = line->selectionStart();
        const int length = line->selectionLength();
        emit commitData(line);
        if (m_editor != line || line->text() != *m_taken)
            return; // refused: the editor shows the row as it is
        if (start >= 0)
            line->setSelection(start == caret ? start + length : start, start == caret ? -length : length);
        else
            line->setCursorPosition(caret);
    }

    void End()
    {
        QWidget* editor = m_editor;
        emit commitData(editor);
        if (editor == m_editor)
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    mutable QPointer<QWidget> m_editor;
    mutable std::optional<QString> m_taken;
};

} // namespace

void KeepEditorThroughFocusMoments(QAbstractItemView* list, ControlFocus& focus)
{
    list->setItemDelegate(new EditorThroughFocusMoments(list, focus));
}

void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start)
{
    list->viewport()->installEventFilter(new SelectedClickFilter(list, std::move(start)));
}

} // namespace zk
