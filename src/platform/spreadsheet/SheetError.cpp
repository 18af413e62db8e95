/*
 * Builds and throws the numbered spreadsheet errors, and Fail always uses number 1004.
 */
#include "platform/spreadsheet/SheetError.h"

namespace zk {

// m_what is built from m_description, which works because m_description is declared, and so
// initialized, before m_what. The text is formatted once, e.g. 9 and "x" give "9: x", so the
// pointer what() returns lives as long as the error.
SheetError::SheetError(int number, QString description)
    : m_number(number),
      m_description(std::move(description)),
      m_what(QString(QString::number(number) + QStringLiteral(": ") + m_description).toStdString())
{
}

namespace sheeterr {
void Throw(int number, const QString& description) { throw SheetError(number, description); }
void Fail(const QString& description) { throw SheetError(kCallFailed, description); }
} // namespace sheeterr

} // namespace zk
