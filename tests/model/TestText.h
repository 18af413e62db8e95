#pragma once
#include <QString>

// Table rows hold UTF-8 literals; this makes them texts.
inline QString U(const char* s) { return QString::fromUtf8(s); }
