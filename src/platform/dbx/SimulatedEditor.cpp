#include "platform/dbx/SimulatedEditor.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

DbxLong SimulatedEditor::EnsureLoaded(Prompter* ask, QString* detail)
{
    if (!m_design && m_entry.design.isEmpty()) {
        m_design.emplace();
        return DbxStatus::Ok;
    }
    // A changed file that was read to tell it from the known versions is not read again.
    FileFingerprint changed;
    QByteArray changedContent;
    if (m_design) {
        if (m_entry.design.isEmpty())
            return DbxStatus::Ok;
        // A version of the file the user chose to keep unsaved changes over is not asked
        // about again.
        if (versionOnDisk(&changed, &changedContent) != OnDisk::Changed)
            return DbxStatus::Ok;
        if (m_unsaved) {
            // Unsaved changes go only on the user's word.
            const bool reread =
                ask
                && ask->Message(QStringLiteral("Файл проекта %1 изменен на диске другой программой.\r\n"
                                               "Изменения, выгруженные в проект, не сохранены в файле.\r\n"
                                               "Прочитать файл заново без этих изменений?")
                                    .arg(DesignFileName()),
                                MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle)
                       == MsgAnswer::Yes;
            if (!reread) {
                m_keptOver = changed.hashed() ? changed : FileFingerprint::OfWhole(m_entry.design);
                return DbxStatus::Ok;
            }
        }
    }
    SimDesign loaded;
    FileFingerprint read = changed;
    const DbxLong status = changed.hashed() ? SimDesignFromJson(changedContent, loaded, detail)
                                            : LoadSimDesign(m_entry.design, loaded, detail, &read);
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
    if (const OnDisk onDisk = versionOnDisk(); onDisk == OnDisk::Changed || onDisk == OnDisk::KeptOver) {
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
    FileFingerprint written;
    const DbxLong status = SaveSimDesign(*m_design, m_entry.design, detail, &written);
    if (status == DbxStatus::Ok) {
        // What the editor wrote is what it now holds: its own save is no outside change.
        m_fileAsRead = written;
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

SimulatedEditor::OnDisk SimulatedEditor::versionOnDisk(FileFingerprint* changed, QByteArray* content)
{
    const FileFingerprint now = FileFingerprint::Of(m_entry.design);
    if (!now.exists())
        return OnDisk::Gone;
    if (m_fileAsRead.SameVersionAs(now))
        return OnDisk::AsRead;
    if (m_keptOver && m_keptOver->SameVersionAs(now))
        return OnDisk::KeptOver;
    // Another size than every known version is another content: nothing to read.
    if (!m_fileAsRead.MayHoldSameContentAs(now) && !(m_keptOver && m_keptOver->MayHoldSameContentAs(now))) {
        if (changed)
            *changed = now;
        return OnDisk::Changed;
    }
    // New times: the content tells, and from now on the times say what it was. A file that
    // cannot be read is a change, for the reading to report.
    FileFingerprint whole;
    QByteArray bytes;
    if (ReadSimDesignFile(m_entry.design, bytes, &whole) != DbxStatus::Ok) {
        if (changed)
            *changed = now;
        return OnDisk::Changed;
    }
    if (m_fileAsRead.SameContentAs(whole)) {
        m_fileAsRead = whole;
        return OnDisk::AsRead;
    }
    if (m_keptOver && m_keptOver->SameContentAs(whole)) {
        m_keptOver = whole;
        return OnDisk::KeptOver;
    }
    if (changed)
        *changed = whole;
    if (content)
        *content = std::move(bytes);
    return OnDisk::Changed;
}

} // namespace zk
