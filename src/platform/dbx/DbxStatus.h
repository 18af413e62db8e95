#pragma once
#include "platform/dbx/DbxRecords.h"

#include <QString>

namespace zk {

// DBX status codes that this program and the simulated editor use by name. Every other
// code of the interface has a text too (DbxStatusText).
namespace DbxStatus {
constexpr DbxLong Ok = 0;
constexpr DbxLong ConnectionError = 32001;
constexpr DbxLong BadServerData = 32003;
constexpr DbxLong ModifyError = 32014;
constexpr DbxLong VersionIncompatible = 32006;
constexpr DbxLong AlreadyConnected = 32104;
constexpr DbxLong NoConnection = 32105;
constexpr DbxLong IllegalOperation = 32121;
constexpr DbxLong BadInput = 32122;
constexpr DbxLong ArrayTooSmall = 32123;
constexpr DbxLong InvalidItemId = 32124;
constexpr DbxLong ItemNotFound = 32141;
constexpr DbxLong GetFirstNotCalled = 32145;
constexpr DbxLong NoMoreItems = 32163;
constexpr DbxLong NoMoreComponents = 32168;
constexpr DbxLong InvalidRefdes = 32181;
constexpr DbxLong InvalidAttributeValue = 32200;
constexpr DbxLong InvalidAttributeName = 32201;
constexpr DbxLong DuplicateAttribute = 32205;
constexpr DbxLong DuplicateRefdes = 32209;
constexpr DbxLong ComponentNotFound = 32215;
constexpr DbxLong NameTooLong = 32236;
constexpr DbxLong UnableToOpenFile = 32239;
} // namespace DbxStatus

// The text shown for a DBX status in every DBX failure message. The status is taken as a
// signed 16-bit number; a code outside the interface's table gives "Status: " and the number.
QString DbxStatusText(DbxLong status);

} // namespace zk
