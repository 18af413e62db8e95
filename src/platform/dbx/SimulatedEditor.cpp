#include "platform/dbx/SimulatedEditor.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

DbxLong SimulatedEditor::EnsureLoaded(Prompter* ask, QString* detail)
{
    if (m_design && (m_entry.design.isEmpty() || !fileChangedOnDisk()))
        return DbxStatus::Ok;
    if (!m_design && m_entry.design.isEmpty()) {
        m_design.emplace();
        return DbxStatus::Ok;
    }
    if (m_design && m_unsaved) {
        // Unsaved changes go only on the user's word; a version of the file the user chose
        // to keep them over is not asked about again.
        if (m_keptOver && m_keptOver->StillHolds(m_entry.design))
            return DbxStatus::Ok;
        const bool reread = ask
                            && ask->Message(QStringLiteral("Файл проекта %1 изменен на диске другой программой.\r\n"
                                                           "Изменения, выгруженные в проект, не сохранены в файле.\r\n"
                                                           "Прочитать файл заново без этих изменений?")
                                                .arg(DesignFileName()),
                                            MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle)
                                   == MsgAnswer::Yes;
        if (!reread) {
            m_keptOver = FileFingerprint::OfWhole(m_entry.design);
            return DbxStatus::Ok;
        }
    }
    SimDesign loaded;
    FileFingerprint read;
    const DbxLong status = LoadSimDesign(m_entry.design, loaded, detail, &read);
    if (status != DbxStatus::Ok)
        return status;
    m_design = std::move(loaded);
    m_fileAsRead = read;
    m_unsaved = false;
    m_keptOver.reset();
    return DbxStatus::Ok;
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

DbxLong SimulatedEditor::Save(Prompter* ask, QString* detail)
{
    if (!m_design || m_entry.design.isEmpty()) {
        if (detail)
            *detail = QStringLiteral("у проекта нет файла");
        return DbxStatus::UnableToOpenFile;
    }
    if (fileChangedOnDisk()) {
        if (!ask) {
            if (detail)
                *detail = QStringLiteral("файл изменен на диске другой программой после того, как был прочитан");
            return DbxStatus::UnableToOpenFile;
        }
        if (ask->Message(QStringLiteral("Файл проекта %1 изменен на диске другой программой после того, как был "
                                        "прочитан.\r\nЗаписать проект поверх этих изменений?")
                             .arg(DesignFileName()),
                         MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle)
            != MsgAnswer::Yes) {
            if (detail)
                detail->clear();
            return DbxStatus::UnableToOpenFile;
        }
    }
    const DbxLong status = SaveSimDesign(*m_design, m_entry.design, detail);
    if (status == DbxStatus::Ok) {
        // What the editor wrote is what it now holds: its own save is no outside change.
        m_fileAsRead = FileFingerprint::OfWhole(m_entry.design);
        m_unsaved = false;
        m_keptOver.reset();
    }
    return status;
}

void SimulatedEditor::Discard()
{
    m_design.reset();
    m_unsaved = false;
    m_keptOver.reset();
    m_fileAsRead = FileFingerprint();
}

QString SimulatedEditor::DesignFileName() const { return QDir::toNativeSeparators(m_entry.design); }

QString SimulatedEditor::SaveFailureText(const QString& detail) const
{
    return (m_entry.design.isEmpty() ? QStringLiteral("Проект") : QStringLiteral("Файл проекта ") + DesignFileName())
           + QStringLiteral(" не сохранен: ") + detail + u'.';
}

bool SimulatedEditor::fileChangedOnDisk()
{
    return FileFingerprint::Of(m_entry.design).exists() && !m_fileAsRead.StillHolds(m_entry.design);
}

} // namespace zk
