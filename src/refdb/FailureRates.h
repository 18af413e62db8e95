#pragma once
#include <QString>

namespace zk {

// The failure-rate texts of PCBFRS.FR (unit 10^-8 per hour): a positive number with four
// decimals, "~" before it for an approximate value, or "—" for a part that counts as 0.
inline const QString kFailureRateNone = QStringLiteral("—");

// Reads the number of a failure-rate text. The decimal mark may be "," or ".", whatever the
// locale: the reference database holds rates written under either habit ("0,1000" in the
// stock one), and a user types either. False for no number or one that is not finite.
bool ReadRateNumber(const QString& text, double& value);

// The number of a failure-rate text as it is stored and shown: four decimals after a decimal
// comma ("1,5000"), as the stock database holds its rates, whatever the locale.
QString RateNumberText(double value);

// What a failure rate typed by the user becomes.
struct FailureRateInput {
    bool store = false; // a positive number or a dash: `text` is to be stored
    QString text;       // the text to store, or the typed text when nothing is stored
    QString refusal;    // why nothing is stored and what would be, for a message box
};

// "-" and "—" are the dash; a "~" anywhere makes the value approximate and its first
// character is dropped before reading ("~3" is about 3, "5~" reads "~", no number); the
// rest is read by ReadRateNumber. Zero, negative or unreadable numbers store nothing, nor
// do numbers of 10^11 or more, whose digits would not come back as typed, nor positive ones
// that four decimals round to zero, which every reader takes for a rate not known. A stored number
// is written by RateNumberText, which every reader takes back.
FailureRateInput FailureRateFromInput(const QString& typed);

// The key a component name is kept under in PCBFRS: no blanks, upper case.
QString FailureRateKey(const QString& name);

} // namespace zk
