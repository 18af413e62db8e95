#pragma once
#include <QLocale>
#include <QString>

namespace zk {

// The failure-rate texts of PCBFRS.FR (unit 10^-8 per hour): a positive number with four
// decimals, "~" before it for an approximate value, or "—" for a part that counts as 0.
inline const QString kFailureRateNone = QStringLiteral("—");

// What a failure rate typed by the user becomes.
struct FailureRateInput {
    bool store = false; // a positive number or a dash: `text` is to be stored
    QString text;       // the text to store, or the typed text when nothing is stored
};

// "-" and "—" are the dash; a "~" anywhere makes the value approximate and its first
// character is dropped before reading ("~3" is about 3, "5~" reads "~", no number); the
// rest is read by `locale`. Zero, negative, non-finite or unreadable numbers store nothing.
FailureRateInput FailureRateFromInput(const QString& typed, const QLocale& locale = QLocale());

// The key a component name is kept under in PCBFRS: no blanks, upper case.
QString FailureRateKey(const QString& name);

} // namespace zk
