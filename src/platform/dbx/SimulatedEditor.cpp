#include "platform/dbx/SimulatedEditor.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace zk {

namespace {

// How many looks a save takes at a design file that keeps changing before it takes it for
// changed: each look may read the whole file, and a file rewritten all the time must not
// hold the save forever.
constexpr int kLooksWhileMoving = 4;

} // namespace

DbxLong SimulatedEditor::EnsureLoaded(Prompter* ask, QString* detail)
{
    if (m_entry.design.isEmpty()) {
        if (!m_design)
            m_design.emplace();
        return DbxStatus::Ok;
    }
    // A changed file that was read to tell it from the known versions is not read again.
    FileFingerprint changed;
    QByteArray changedContent;
    const OnDisk onDisk = versionOnDisk(&changed, &changedContent);
    // A refused version spares the reading, never the question: unsaved changes are kept
    // over it or given up only on the user's word, as over any other outside version.
    const bool refused = onDisk == OnDisk::Refused;
    const auto giveRefusal = [&] {
        if (detail)
            *detail = m_refused->detail;
        return m_refused->status;
    };
    if (refused && !HasUnsavedChanges())
        return giveRefusal();
    if (m_design) {
        // A version of the file the user chose to keep unsaved changes over is not asked
        // about again.
        if (onDisk != OnDisk::Changed && !refused)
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
                m_keptOver = refused ? m_refused->print : hashedPrint(changed);
                return DbxStatus::Ok;
            }
        }
    }
    if (refused)
        return giveRefusal();
    FileFingerprint read = changed;
    QByteArray content = std::move(changedContent);
    if (!read.hashed()) {
        const DbxLong status = ReadSimDesignFile(m_entry.design, content, &read, detail);
        if (status != DbxStatus::Ok)
            return status;
    }
    SimDesign loaded;
    QString refusal;
    const DbxLong status = SimDesignFromJson(content, loaded, &refusal);
    if (status != DbxStatus::Ok) {
        if (detail)
            *detail = refusal;
        m_refused = Refusal{read, status, refusal};
        return status;
    }
    m_design = std::move(loaded);
    m_fileAsRead = read;
    m_unsaved = false;
    m_keptOver.reset();
    m_refused.reset();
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
    // Nothing to save: the file is what the editor holds, and the user's file stays as it
    // is, byte for byte, rather than be rewritten in the editor's own layout.
    if (!m_unsaved && versionOnDisk() == OnDisk::AsRead)
        return DbxStatus::Ok;
    // Looked at before the design is written and again right before the file is replaced:
    // writing a large design takes a while, and a change made meanwhile is no less the
    // user's.
    FileFingerprint agreed;
    QString cause;
    if (!mayWriteOver(ask, agreed, cause)) {
        if (detail)
            *detail = cause;
        return DbxStatus::UnableToOpenFile;
    }
    const StagedFileStep lookAgain = [&](const QString&, QString& why) { return mayWriteOver(ask, agreed, why); };
    FileFingerprint written;
    const DbxLong status = SaveSimDesign(*m_design, m_entry.design, detail, &written, lookAgain);
    if (status == DbxStatus::Ok) {
        // What the editor wrote is what it now holds: its own save is no outside change.
        m_fileAsRead = written;
        m_unsaved = false;
        m_keptOver.reset();
        m_refused.reset();
    }
    return status;
}

bool SimulatedEditor::mayWriteOver(Prompter* ask, FileFingerprint& agreed, QString& cause)
{
    for (int look = 1;; ++look) {
        FileFingerprint changed;
        // The version the file was found to be, none for a file gone from the disk.
        std::optional<FileFingerprint> known;
        if (agreed.exists() && agreed.StillHolds(m_entry.design)) {
            known = agreed;
        } else {
            const OnDisk onDisk = versionOnDisk(&changed);
            if (onDisk == OnDisk::AsRead)
                known = m_fileAsRead;
            else if (onDisk == OnDisk::Gone)
                known = FileFingerprint();
        }
        bool moving = false;
        if (known) {
            // A look that read the file to know it tells only what the file held when the
            // read began: it counts once a further look finds the file as that one did.
            const FileFingerprint now = FileFingerprint::Of(m_entry.design);
            if (known->exists() ? known->SameStatusAs(now) : !now.exists())
                return true;
            if (look < kLooksWhileMoving)
                continue;
            // A file that never holds still is written to all the time: a change.
            changed = now;
            moving = true;
        }
        if (!ask) {
            cause = QStringLiteral("файл изменен на диске другой программой после того, как был прочитан");
            return false;
        }
        // The version asked about is taken before the question: one made while the box is
        // open is another question. A rewrite still under way is asked about once, as the
        // version it leaves.
        FileFingerprint asked;
        if (!moving)
            moving = !stillVersion(changed, asked);
        if (ask->Message(QStringLiteral("Файл проекта %1 изменен на диске другой программой после того, как был "
                                        "прочитан.\r\nЗаписать проект поверх этих изменений?")
                             .arg(DesignFileName()),
                         MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle)
            != MsgAnswer::Yes) {
            cause.clear();
            return false;
        }
        // "Да" to a file that kept changing is a word about whatever it changes to.
        if (moving)
            return true;
        agreed = asked;
        look = 0;
    }
}

bool SimulatedEditor::stillVersion(const FileFingerprint& changed, FileFingerprint& version) const
{
    version = hashedPrint(changed);
    for (int look = 1;; ++look) {
        const FileFingerprint now = FileFingerprint::Of(m_entry.design);
        if (version.exists() ? version.SameStatusAs(now) : !now.exists())
            return true;
        if (look == kLooksWhileMoving)
            return false;
        version = FileFingerprint::OfWhole(m_entry.design);
    }
}

FileFingerprint SimulatedEditor::hashedPrint(const FileFingerprint& changed) const
{
    return changed.hashed() ? changed : FileFingerprint::OfWhole(m_entry.design);
}

void SimulatedEditor::Discard()
{
    m_design.reset();
    m_unsaved = false;
    m_keptOver.reset();
    m_refused.reset();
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
    struct Known {
        FileFingerprint* print;
        OnDisk version;
    };
    const Known known[] = {{&m_fileAsRead, OnDisk::AsRead},
                           {m_keptOver ? &*m_keptOver : nullptr, OnDisk::KeptOver},
                           {m_refused ? &m_refused->print : nullptr, OnDisk::Refused}};
    for (const Known& k : known)
        if (k.print && k.print->SameVersionAs(now))
            return k.version;
    // Another size than every known version is another content: nothing to read.
    if (std::none_of(std::begin(known), std::end(known),
                     [&now](const Known& k) { return k.print && k.print->MayHoldSameContentAs(now); })) {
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
    for (const Known& k : known)
        if (k.print && k.print->SameContentAs(whole)) {
            *k.print = whole;
            return k.version;
        }
    if (changed)
        *changed = whole;
    if (content)
        *content = std::move(bytes);
    return OnDisk::Changed;
}

} // namespace zk
