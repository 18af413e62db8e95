#include "platform/desktop/FileChecks.h"

#include <QFileInfo>

namespace zk {

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

} // namespace zk
