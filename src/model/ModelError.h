#pragma once
#include <QString>

namespace zk {

// A failure of a model operation: a number and a description, shown by the operation
// that guards the call as "<operation>: <description>".
struct ModelError {
    int number = 0;
    QString description;
};

// Numbers used by the model's failures.
enum ModelErrorNumber : int {
    kErrInvalidCall = 5,    // an argument outside what the operation accepts
    kErrTypeMismatch = 13,  // a text that should read as a whole number does not
    kErrNoSuchMember = 438, // a member reached by name that the object does not offer
};

} // namespace zk
