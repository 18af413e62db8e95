#pragma once
#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace zk {

// The program's own pictures for the load and asterisk dialogs, drawn at run time so that
// no image file has to ship with the program.
QPixmap LoadDialogPicture(const QSize& size);
QPixmap StarrySkyPicture(const QSize& size);
QIcon AsteriskButtonIcon();

} // namespace zk
