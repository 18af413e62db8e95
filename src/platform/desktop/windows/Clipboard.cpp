/*
 * Reads and writes the plain text of the system clipboard through Qt's application clipboard.
 */
#include "platform/desktop/windows/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zk {

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

void SetClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

} // namespace zk
