#include "platform/text/JsonErrorText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zk {
namespace {

QString cause(QJsonParseError::ParseError error)
{
    switch (error) {
    case QJsonParseError::NoError:
        return QStringLiteral("ошибки нет");
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("незакрытый объект");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("нет двоеточия после имени");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("незакрытый массив");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("нет запятой между значениями");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("недопустимое значение");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("текст оборван на числе");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("недопустимое число");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("недопустимая экранирующая последовательность");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("недопустимая последовательность байтов в строке");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("незакрытая строка");
    case QJsonParseError::MissingObject:
        return QStringLiteral("нет объекта после запятой");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("слишком глубокая вложенность");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("слишком большой текст");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("лишний текст после конца");
    }
    // A kind a later parser adds: named by its number rather than in English.
    return QStringLiteral("ошибка разбора № %1").arg(int(error));
}

} // namespace

QString JsonErrorText(const QJsonParseError& error)
{
    return QStringLiteral("%1 (байт %2)").arg(cause(error.error)).arg(error.offset);
}

QString ReadJsonObject(const QByteArray& json, QJsonObject& object)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error == QJsonParseError::NoError) {
        if (!doc.isObject())
            return QStringLiteral("не объект JSON");
        object = doc.object();
        return {};
    }
    // The parser takes only an object or an array as a whole text: a lone string or number
    // is JSON all the same, and reads as one within an array.
    QJsonParseError inArray{};
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + json + ']', &inArray);
    if (inArray.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return QStringLiteral("не объект JSON");
    return QStringLiteral("не JSON: ") + JsonErrorText(err);
}

} // namespace zk
