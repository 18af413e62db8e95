#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace zk {

// The time source of the program; tests hand in a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime Now() const = 0;
    QDate Today() const { return Now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : m_now(std::move(now)) {}
    void set(QDateTime now) { m_now = std::move(now); }
    QDateTime Now() const override { return m_now; }

private:
    QDateTime m_now;
};

// The date in the user's short date format.
QString ShortDateText(const QDate& date);

} // namespace zk
