#include "ui/ListEditing.h"

#include "ui/ControlFocus.h"

#include <QMetaProperty>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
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
        m_index = index;
        return m_editor;
    }

    std::optional<OpenListEdit> OpenEdit() const
    {
        if (!m_editor || !m_index.isValid())
            return std::nullopt;
        const QByteArray property = m_editor->metaObject()->userProperty().name();
        return OpenListEdit{m_index, m_editor->property(property.constData()).toString()};
    }

    void End()
    {
        QWidget* editor = m_editor;
        if (!editor)
            return;
        emit commitData(editor);
        if (editor == m_editor)
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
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
        // A moment hands nothing to the row: the edit ends with Enter or a move to another
        // control, and Escape gives back what the row held, whatever moments came between.
        if (event->type() == QEvent::FocusOut && object == m_editor
            && ControlFocus::ForAMoment(static_cast<QFocusEvent*>(event)->reason()))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index; // the row the editor was opened on
};

} // namespace

void KeepEditorThroughFocusMoments(QAbstractItemView* list, ControlFocus& focus)
{
    list->setItemDelegate(new EditorThroughFocusMoments(list, focus));
}

std::optional<OpenListEdit> OpenEditOf(const QAbstractItemView* list)
{
    const auto* delegate = dynamic_cast<const EditorThroughFocusMoments*>(list->itemDelegate());
    return delegate ? delegate->OpenEdit() : std::nullopt;
}

void EndEditAsEnter(QAbstractItemView* list)
{
    if (auto* delegate = dynamic_cast<EditorThroughFocusMoments*>(list->itemDelegate()))
        delegate->End();
}

void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start)
{
    list->viewport()->installEventFilter(new SelectedClickFilter(list, std::move(start)));
}

} // namespace zk
