#pragma once
#include <QString>

#include "platform/desktop/FileChecks.h"

class QComboBox;
class QObject;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace zk {

// Screen units: window geometry and widths are kept in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Keeps the window above all others (or takes it out of that band); keeps its place and
// size and shows it. Returns true when the window manager was asked.
bool SetFormTopmost(QWidget* window, bool topmost);

// The window, minimised, comes back at once whenever nothing else of the program could be
// used: it is modal for the whole program, so that every other window waits for it, or no
// other window of the program is shown. Looked at when the window is minimised and whenever
// another window hides or closes. The dialogs that ask for no minimise button (a window
// manager may keep one of its own) would otherwise leave nothing of the program on the
// screen, and a question box a program whose every window waits for an answer nobody sees.
// Once for a window: asked again, it does nothing.
void ComeBackWhenMinimisedOutOfReach(QWidget& window);
// Every modal dialog and box shown while `owner` lives, the program's own and Qt's (its file
// and input dialogs), comes back whenever it is minimised, as ComeBackWhenMinimisedOutOfReach.
void ComeBackEveryModalWindowWhenMinimised(QObject& owner);

// Switching the keyboard to US English is a desktop-wide setting on Linux that a program
// must not change behind the user's back: this does nothing.
void SetEnglishKeyboardLayout();

// Widens a combo box's drop-down list to its widest item (+50 pixels), capped at
// `maxWidthTwips` when that is above 0, and starts `timer` (30 ms) after which the caller
// adjusts the list's height once with SetComboDropDownHeight.
void SetComboDropDownWidth(QComboBox* combo, QTimer* timer, int maxWidthTwips);
// Gives a list of 9 or more items about 16 pixels an item, cut to the room below the box.
void SetComboDropDownHeight(QComboBox* combo);

// The text of a plain-text box as typed, its lines separated by "\n". A no-break space and a
// line separator (U+2028) stay themselves: the box's own toPlainText gives them back as a
// blank and a line end, which would store another text than the one typed.
QString TypedPlainText(const QPlainTextEdit* box);

// The system's open-file dialog. `filter` is pairs of description and pattern separated by
// NUL characters ("Pictures\0*.bmp;*.png\0"); an empty folder means the current one.
// Returns the chosen path, or an empty text when cancelled.
QString OpenFileDialog(QWidget* owner, const QString& filter, const QString& initialDir, const QString& title);
// The NUL-separated filter in the form Qt's dialogs take ("Pictures (*.bmp *.png)").
QString FilterForQt(const QString& filter);

} // namespace zk
