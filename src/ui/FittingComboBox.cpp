/*
 * Before the list opens, limits its width to the room from the box to the window's right edge,
 * converted to twips; a single-shot timer then fits its height.
 */
#include "ui/FittingComboBox.h"

#include "platform/desktop/windows/WindowHelpers.h"

#include <QAbstractItemView>

namespace zk {

FittingComboBox::FittingComboBox(QWidget* parent) : QComboBox(parent)
{
    Timer2.setSingleShot(true);
    connect(&Timer2, &QTimer::timeout, this, [this] {
        // The list may have closed before the timer fires.
        if (view()->isVisible())
            SetComboDropDownHeight(this);
    });
}

void FittingComboBox::showPopup()
{
    const int room = window()->width() - mapTo(window(), QPoint(0, 0)).x();
    SetComboDropDownWidth(this, &Timer2, PixelsToTwips(room));
    QComboBox::showPopup();
}

} // namespace zk
