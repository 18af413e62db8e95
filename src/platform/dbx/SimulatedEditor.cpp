#include "platform/dbx/SimulatedEditor.h"

#include "platform/dbx/DbxStatus.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

DbxLong SimulatedEditor::EnsureLoaded(QString* detail)
{
    if (m_design)
        return DbxStatus::Ok;
    if (m_entry.design.isEmpty()) {
        m_design.emplace();
        return DbxStatus::Ok;
    }
    SimDesign loaded;
    const DbxLong status = LoadSimDesign(m_entry.design, loaded, detail);
    if (status == DbxStatus::Ok)
        m_design = std::move(loaded);
    return status;
}

QString SimulatedEditor::ReportedDesignPath() const
{
    if (m_entry.design.isEmpty())
        return {};
    const QString info = m_design ? m_design->infoPath : QString();
    if (info.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(m_entry.design).absoluteFilePath());
    if (QDir::isAbsolutePath(info) || info.contains(u'\\'))
        return info;
    return QDir::cleanPath(QFileInfo(m_entry.design).absoluteDir().absoluteFilePath(info));
}

DbxLong SimulatedEditor::Save(QString* detail)
{
    if (!m_design || m_entry.design.isEmpty()) {
        if (detail)
            *detail = QStringLiteral("у проекта нет файла");
        return DbxStatus::UnableToOpenFile;
    }
    return SaveSimDesign(*m_design, m_entry.design, detail);
}

} // namespace zk
