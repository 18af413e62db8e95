#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QWidget;

namespace zk {

// The focus as it moves between the controls of one window. A popup, the menu bar, a box, a
// dialog or another window that holds the focus only for a moment is no move: when the focus
// comes back to the control it left, nothing moved, and when it goes on to another control,
// the move is from the control that had it last. What a control does on entering and leaving
// it answers `moved`. A line edit of the window comes back from a moment with its selection,
// the menu bar's moment too (a line edit drops its selection when the menu bar takes the keys).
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

    // The move to the control that has the focus now is taken back: the focus goes back to
    // `control`, which moved is not told of, and the mouse click that made the move, when one
    // did, reaches nothing: neither its press, nor the menu the right button's press asks for,
    // nor its release.
    void TakeBack(QWidget* control);

signals:
    // `from` is null for the window's first move, or when the control left was deleted.
    void moved(QWidget* from, QWidget* to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusChanged(QWidget* now);

    // A line edit's selection as it stood when the menu bar took the keys.
    struct HeldSelection {
        QPointer<QLineEdit> box;
        QString text;
        int start = -1;
        int length = 0;
        bool caretAtStart = false;
    };

    // What of a click is still to reach nothing after a move taken back.
    enum class Swallow { Nothing, Press, Release };

    QWidget& m_window;
    QPointer<QWidget> m_current; // the control the focus moved to last
    HeldSelection m_held;
    Qt::FocusReason m_lastEntry = Qt::OtherFocusReason;  // why the control last entered got the focus
    Qt::FocusReason m_moveReason = Qt::OtherFocusReason; // why the last move was made
    Swallow m_swallow = Swallow::Nothing;
};

} // namespace zk
