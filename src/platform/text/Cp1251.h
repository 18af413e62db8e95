#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace zk {

// Windows-1251, the single-byte code page the editor link exchanges text in.
// A character the code page cannot hold becomes `replacement`; a byte the code page
// leaves undefined (0x98) decodes as U+FFFD.
QByteArray EncodeCp1251(const QString& text, char replacement = '?');
QString DecodeCp1251(const QByteArray& bytes);
QString DecodeCp1251(const char* data, qsizetype size);
// Where the first character the code page cannot hold begins (a character outside the BMP
// begins at its high surrogate, a lone surrogate is one of its own); -1 when it holds all.
qsizetype FirstNotInCp1251(QStringView text);

} // namespace zk
