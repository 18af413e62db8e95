/*
 * Declares reading and setting of the clipboard's plain text.
 */
#pragma once
#include <QString>

namespace zk {

QString ClipboardText();
void SetClipboardText(const QString& text);

} // namespace zk
