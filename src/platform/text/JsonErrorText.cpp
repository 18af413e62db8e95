#include "platform/text/JsonErrorText.h"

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

} // namespace zk
