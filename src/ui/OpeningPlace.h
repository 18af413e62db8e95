#pragma once
#include "session/MainWindowLogic.h"

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace zk {

// The main window's place as the settings hold it: the outer frame, in twips. Given at the
// opening, kept on the screen, and given again when the window manager frames the window
// only later (the frame's size was not known before). While the window stands where the
// place put it, untouched by the user, the place is the one it opened with, to the twip, so
// that a start and a close store the very text they read, whenever the frame came.
class OpeningPlace final : public QObject {
public:
    explicit OpeningPlace(QWidget* window);

    // Gives the window `place` (twips), moved and shrunk onto the screen where it would
    // stand off it.
    void Give(const FormPlace& place);
    // The place the window stands at now, in twips: the opening place while the user has not
    // moved or resized the window, else its frame.
    FormPlace Current() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();
    bool untouched() const;

    QWidget* m_window;
    FormPlace m_place;
    QRect m_frame;      // the frame asked for, pixels
    QMargins m_margins; // the frame's margins it was asked with
    QSize m_client;     // the client size given for it
    bool m_applying = false;
};

} // namespace zk
