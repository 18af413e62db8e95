#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

namespace zk {

// The focus as it moves between the controls of one window. A popup, the menu bar, a box, a
// dialog or another window that holds the focus only for a moment is no move: when the focus
// comes back to the control it left, nothing moved, and when it goes on to another control,
// the move is from the control that had it last. What a control does on entering and leaving
// it answers `moved`.
class ControlFocus final : public QObject {
    Q_OBJECT
public:
    explicit ControlFocus(QWidget& window);

    // True for a control of the window: neither its menu bar nor a popup, a box, a dialog or
    // another window.
    bool IsControl(const QWidget* widget) const;
    // True when a control that loses the focus for `reason` loses it for a moment: to a popup,
    // the menu bar, or another window (a box, a dialog, another program).
    static bool ForAMoment(Qt::FocusReason reason);

signals:
    // `from` is null for the window's first move, or when the control left was deleted.
    void moved(QWidget* from, QWidget* to);

private:
    void FocusChanged(QWidget* now);

    QWidget& m_window;
    QPointer<QWidget> m_current; // the control the focus moved to last
};

} // namespace zk
