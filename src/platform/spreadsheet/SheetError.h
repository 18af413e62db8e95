#pragma once
#include <QString>
#include <exception>
#include <string>

namespace zk {

// A failure of a spreadsheet call, numbered as the automation interface numbers them, so
// that the callers' guards can show "<operation>: <description>" and test the number
// (1004 is the generic failure of a call, 9 an item that does not exist).
class SheetError : public std::exception {
public:
    SheetError(int number, QString description);
    int Number() const { return m_number; }
    const QString& Description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

namespace sheeterr {
constexpr int kSubscriptOutOfRange = 9;
constexpr int kTypeMismatch = 13;
constexpr int kObjectRequired = 424;
constexpr int kCallFailed = 1004;

[[noreturn]] void Throw(int number, const QString& description);
[[noreturn]] void Fail(const QString& description); // 1004
} // namespace sheeterr

} // namespace zk
