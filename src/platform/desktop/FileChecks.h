#pragma once
#include <QString>

namespace zk {

// True when the path is not empty and names an existing file (hidden ones too); folders do not count.
bool FileExists(const QString& path);

} // namespace zk
