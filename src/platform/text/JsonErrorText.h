#pragma once
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

namespace zk {

// What is wrong with a JSON text, in the program's language, with the byte where the
// parser stopped: "незакрытая строка (байт 208)". The parser's own words are English.
QString JsonErrorText(const QJsonParseError& error);

// Reads `json` as a JSON object into `object`. Empty when it is one; else why not: "не JSON:
// " and JsonErrorText for a text that is no JSON, "не объект JSON" for JSON of another kind
// (a string, a number, an array).
QString ReadJsonObject(const QByteArray& json, QJsonObject& object);

} // namespace zk
