#pragma once
#include <QJsonParseError>
#include <QString>

namespace zk {

// What is wrong with a JSON text, in the program's language, with the byte where the
// parser stopped: "незакрытая строка (байт 208)". The parser's own words are English.
QString JsonErrorText(const QJsonParseError& error);

} // namespace zk
