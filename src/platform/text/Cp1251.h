#pragma once
#include <QByteArray>
#include <QString>

namespace zk {

// Windows-1251, the single-byte code page the editor link exchanges text in.
// A character the code page cannot hold becomes `replacement`; a byte the code page
// leaves undefined (0x98) decodes as U+FFFD.
QByteArray EncodeCp1251(const QString& text, char replacement = '?');
QString DecodeCp1251(const QByteArray& bytes);
QString DecodeCp1251(const char* data, qsizetype size);

} // namespace zk
