#pragma once
#include <QComboBox>
#include <QTimer>

namespace zk {

// A combo box whose opened list is as wide as its widest item (+50 pixels) within the room
// from the box to the window's right edge, and, once it is open, as high as its items need
// within the room below the box: long card names are read whole.
class FittingComboBox final : public QComboBox {
public:
    explicit FittingComboBox(QWidget* parent);

    void showPopup() override;

private:
    QTimer Timer2; // fits the height once the list is open
};

} // namespace zk
