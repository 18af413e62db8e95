#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace zk {

// The program's own pictures for the dialogs and the icons, drawn at run time so that
// no image file has to ship with the program.
QPixmap LoadDialogPicture(const QSize& size);
QPixmap StarrySkyPicture(const QSize& size);
QIcon AsteriskButtonIcon();
// A short text on a rounded ground of `ground`: the toolbar's, the list's and the tabs' icons.
QIcon GlyphIcon(const QString& text, const QColor& ground, int size = 16);

} // namespace zk
