#include "ui/ListEditing.h"

#include <QKeyEvent>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopedValueRollback>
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
    EditorThroughFocusMoments(QAbstractItemView* list, OpenListEditStore open)
        : QStyledItemDelegate(list), m_open(std::move(open))
    {
        // Connected before the list's own handling: an editor that ends (Enter, Escape, End) is
        // gone before the list hands the focus on from it.
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget* editor) {
            if (editor == m_editor)
                m_editor = nullptr;
        });
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_index = index;
        m_store = m_open(index);
        return m_editor;
    }

    std::optional<OpenListEdit> OpenEdit() const
    {
        if (!m_editor || !m_index.isValid() || m_storing)
            return std::nullopt;
        return OpenListEdit{m_index, Text(m_editor), m_editor};
    }

    // Enter, Tab, and a change of the list's current row commit the editor's data: its text goes
    // where the edit was opened, not into the row, which shows what the record holds.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override
    {
        if (editor == m_editor && !m_storing)
            Store(editor);
    }

    // Stores the open editor's text and closes it with `hint`: false when the text is refused,
    // which has been said, the editor open with it.
    bool End(QAbstractItemDelegate::EndEditHint hint = QAbstractItemDelegate::NoHint)
    {
        QWidget* editor = m_editor;
        if (!editor || m_storing)
            return true;
        if (!Store(editor))
            return false;
        if (editor == m_editor)
            emit closeEditor(editor, hint);
        return true;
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
        // No loss of the focus ends the edit here: a moment hands nothing on, and a real move
        // ends it through OpenEdits before the control taken acts. Escape gives back what the
        // row held, whatever moments came between.
        if (event->type() == QEvent::FocusOut && object == m_editor)
            return false;
        // Enter and Tab end the edit here rather than in the base, which would close the editor
        // whatever the store said: a refused text stays in the open editor, for the user to
        // mend it or give it up with Escape.
        if (event->type() == QEvent::KeyPress && object == m_editor) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                End();
                return true;
            case Qt::Key_Tab:
                End(QAbstractItemDelegate::EditNextItem);
                return true;
            case Qt::Key_Backtab:
                End(QAbstractItemDelegate::EditPreviousItem);
                return true;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static QString Text(const QWidget* editor)
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        return editor->property(property.constData()).toString();
    }

    // The editor's text stored, the edit detached meanwhile: what the store shows anew finds no
    // edit open.
    bool Store(const QWidget* editor) const
    {
        const QScopedValueRollback storing(m_storing, true);
        return !m_store || m_store(Text(editor));
    }

    OpenListEditStore m_open;
    mutable QPointer<QWidget> m_editor;
    mutable QPersistentModelIndex m_index; // the row the editor was opened on
    mutable StoreListEdit m_store;         // where its text goes, bound when it opened
    mutable bool m_storing = false;
};

} // namespace

void KeepEditorThroughFocusMoments(QAbstractItemView* list, OpenListEditStore open)
{
    list->setItemDelegate(new EditorThroughFocusMoments(list, std::move(open)));
}

std::optional<OpenListEdit> OpenEditOf(const QAbstractItemView* list)
{
    const auto* delegate = dynamic_cast<const EditorThroughFocusMoments*>(list->itemDelegate());
    return delegate ? delegate->OpenEdit() : std::nullopt;
}

bool EndEditAsEnter(QAbstractItemView* list)
{
    auto* delegate = dynamic_cast<EditorThroughFocusMoments*>(list->itemDelegate());
    return !delegate || delegate->End();
}

void EditOnClickOfSelectedRow(QTreeWidget* list, std::function<void(QTreeWidgetItem*)> start)
{
    list->viewport()->installEventFilter(new SelectedClickFilter(list, std::move(start)));
}

} // namespace zk
