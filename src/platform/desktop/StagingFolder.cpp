/*
 * Creates a folder open only to its owner with mkdtemp from the staging template, keeping either
 * its path or a cause in the user's words. The destructor removes the folder and everything in it.
 */
#include "platform/desktop/StagingFolder.h"

#include "platform/desktop/StagingFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>

namespace zk {

StagingFolder::StagingFolder(const QString& folder)
{
    QByteArray name = QFile::encodeName(StagingFileTemplate(folder, QString()));
    // mkdtemp makes the folder open to its owner alone.
    if (::mkdtemp(name.data()))
        m_path = QFile::decodeName(name);
    else
        m_cause = CannotMakeFileText(folder, errno);
}

StagingFolder::~StagingFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

} // namespace zk
