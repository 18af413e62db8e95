#pragma once
#include <QLabel>
#include <QString>

namespace zk {

// A line of text that keeps what matters readable where its room is short: the text is a
// head, a middle and a tail, and the middle loses its own middle first ("…"), so that the
// words before it and after it stay whole; only where even they do not fit does the whole
// line lose its middle. Its size hint is the whole line; it takes less room where a layout
// gives it less. The tooltip says everything.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setParts(const QString& head, const QString& middle, const QString& tail, const QString& toolTip);
    QString fullText() const { return m_head + m_middle + m_tail; }

    QSize sizeHint() const override;
    // Room for the head, an ellipsis and the tail.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    QString m_head, m_middle, m_tail;
};

} // namespace zk
