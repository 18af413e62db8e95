#pragma once
#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace zk {

// Keeps a dialog that is hidden and shown again where it stood, wherever the user had moved
// it: without it the dialog is centred again, or lands lower by its title bar when the
// window manager reads the client's corner as the frame's.
class PlaceBetweenShowings final : public QObject {
public:
    explicit PlaceBetweenShowings(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_dialog;
    std::optional<QPoint> m_corner;
};

} // namespace zk
