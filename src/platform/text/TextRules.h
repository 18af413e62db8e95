#pragma once
#include <QByteArrayView>
#include <QString>

namespace zk {

// Blank trimming: only the blank (U+0020) counts, as the program's texts are compared;
// tabs and line breaks stay.
QString TrimBlanks(const QString& s);
QString LTrimBlanks(const QString& s);
QString RTrimBlanks(const QString& s);

// UTF-8 bytes as text. A byte order mark at the start is a character of the text
// (QString::fromUtf8 takes it for the mark of the encoding and drops it).
QString TextFromUtf8(QByteArrayView bytes);

// Case-blind comparison and upper-casing that cover Cyrillic (full Unicode case folding).
bool TextEqualsNoCase(const QString& a, const QString& b);
int TextCompareNoCase(const QString& a, const QString& b);
QString TextUpper(const QString& s);

} // namespace zk
