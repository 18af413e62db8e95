/*
 * Keeps a label's shown text fitted to its width: setParts stores a head, middle and tail plus a
 * tooltip, refits and asks the layout to recompute, and every resize refits again.
 */
#include "ui/ElidedLabel.h"

#include <QResizeEvent>

namespace zk {

// Plain text, so a file name is never taken as rich text.
ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ElidedLabel::setParts(const QString& head, const QString& middle, const QString& tail, const QString& toolTip)
{
    m_head = head;
    m_middle = middle;
    m_tail = tail;
    setToolTip(toolTip);
    refit();
    updateGeometry();
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(fullText()) + m.left() + m.right() + 2 * margin(),
            QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_head + QChar(0x2026) + m_tail) + m.left() + m.right() + 2 * margin(),
            QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void ElidedLabel::refit()
{
    const QFontMetrics fm = fontMetrics();
    const QString full = fullText();
    // Example: width 100, head 30 and tail 40 pixels leave room 30, and only the middle is
    // shortened to 30; with room 0 or less the whole line loses its middle.
    const int width = std::max(0, contentsRect().width() - 2 * margin());
    const int room = width - fm.horizontalAdvance(m_head) - fm.horizontalAdvance(m_tail);
    setText(fm.horizontalAdvance(full) <= width ? full
            : room > 0                          ? m_head + fm.elidedText(m_middle, Qt::ElideMiddle, room) + m_tail
                                                : fm.elidedText(full, Qt::ElideMiddle, width));
}

} // namespace zk
