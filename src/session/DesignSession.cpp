#include "session/DesignSession.h"

#include "model/ChangeMarks.h"
#include "model/ModelContext.h"
#include "pcad/DesignAttrFormat.h"
#include "pcad/PcadContext.h"
#include "platform/desktop/Prompter.h"
#include "session/MainWindowLogic.h"
#include "session/MainWindowPanels.h"

#include <QScopeGuard>

namespace zk {

DesignSession::DesignSession(std::shared_ptr<ModelContext> model, Prompter& prompter)
    : m_model(std::move(model)), m_prompter(prompter)
{
}

bool DesignSession::WithOwnDesign(DesignDoor& door, const std::function<void()>& exchange)
{
    const DesignBinding before = door.Binding();
    if (!m_bound) {
        m_binding = before;
        m_bound = true;
    }
    // Back to where the link was found, also when the window's editor was found holding
    // another design: the load dialog's choice stays the one a new window reads.
    const auto pointBack = qScopeGuard([&] {
        if (before != m_binding)
            door.PointAt(before);
    });
    if (const QString why = door.PointAt(m_binding); !why.isEmpty()) {
        m_prompter.Message(why, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return false;
    }
    exchange();
    return true;
}

void DesignSession::PointLinkBack(DesignDoor& door)
{
    if (m_bound)
        door.PointAt(m_binding);
}

bool DesignSession::Read(DesignDoor& door, StatusPanel* all, StatusPanel* exc, QString& sProdsText)
{
    // Read beside what the window holds, which stays until the design has been read whole.
    // The title block starts from the window's, whose fields the design lacks keep their value.
    ModelContext read;
    read.goRefDes = m_model->goRefDes;
    read.goAttDoc = m_model->goAttDoc;
    QString prods;
    QStringList notes;
    bool ok = false;
    if (!WithOwnDesign(door, [&] { ok = door.AttributesFromPCAD(read, prods, notes, all, exc); }) || !ok)
        return false;
    m_model->garrComps = std::move(read.garrComps);
    m_model->goAttDoc = std::move(read.goAttDoc);
    sProdsText = prods;
    m_loaded = true;
    m_notesAsLoaded = notes.join(QStringLiteral("\r\n"));
    NotesBoxChanged(m_notesAsLoaded);
    return true;
}

QString DesignSession::SelectedRefDes(DesignDoor& door)
{
    QString refDes;
    WithOwnDesign(door, [&] { refDes = door.SelectedRefDes(); });
    return refDes;
}

void DesignSession::NotesBoxChanged(const QString& text)
{
    m_notesChanged = text != m_notesAsLoaded;
    m_notes = NotesFromText(text);
}

bool DesignSession::AttrIsChanged(const MainWindowPanels& panels) const
{
    for (const auto& comp : m_model->garrComps)
        if (comp && comp->AttribsIsChanged())
            return true;
    const DocPropsTable& marks = m_model->docProps.garrDocProps;
    for (int row = 0; row < kDocPropsRows; ++row)
        if (!marks.Text(1, row).isEmpty())
            return true;
    return panels.VariantsChanged();
}

WriteBackResult DesignSession::WriteBack(DesignDoor& door, MainWindowPanels& panels,
                                         const std::function<void(bool)>& working)
{
    // A window whose design was never read holds nothing of it to write: its empty title
    // block and variant list would only delete what the design has.
    if (!m_loaded) {
        m_prompter.Message(QStringLiteral("Проект не загружен.\r\nАтрибуты в файле не изменены."), MsgIcon::Warning,
                           MsgButtons::Ok, kProgramTitle);
        return WriteBackResult::Refused;
    }
    // The notes box takes its text as typed, with no step that confirms a line: lines the
    // design would not keep are refused here, before anything is written.
    if (const QString refusal = NoteLinesRefusal(m_notes); !refusal.isEmpty()) {
        m_prompter.Message(refusal + QStringLiteral("\r\nАтрибуты в файле не изменены."), MsgIcon::Warning,
                           MsgButtons::Ok, kProgramTitle);
        return WriteBackResult::Refused;
    }
    WriteBackResult result = WriteBackResult::Refused;
    if (!WithOwnDesign(door, [&] { result = WriteBackToOwnDesign(door, panels, working); }))
        return WriteBackResult::Refused;
    return result;
}

WriteBackResult DesignSession::WriteBackToOwnDesign(DesignDoor& door, MainWindowPanels& panels,
                                                    const std::function<void(bool)>& working)
{
    WriteBackResult result = WriteBackResult::Unchanged;
    // The marks as they were: a design that is written but cannot be saved gets them back.
    ChangeMarks before;
    QString notesWritten;
    if (HasUnsavedChanges(panels)) {
        if (working)
            working(true);
        before = ChangeMarks::Take(*m_model);
        const QString prods = panels.ProdsText();
        notesWritten = m_notes.join(QStringLiteral("\r\n"));
        int nDesign = 0, nComps = 0, nCompAttrs = 0;
        const bool ok = door.AttributesToPCAD(*m_model, prods, m_notes, nDesign, nComps, nCompAttrs);
        if (working)
            working(false);
        if (ok) {
            m_prompter.Message(QStringLiteral("Изменено:\r\n    атрибутов документа — %1\r\n    компонентов — "
                                              "%2\r\n        атрибутов компонентов — %3")
                                   .arg(nDesign)
                                   .arg(nComps)
                                   .arg(nCompAttrs),
                               MsgIcon::Information, MsgButtons::Ok, kProgramTitle);
            result = WriteBackResult::Written;
        } else {
            m_prompter.Message(QStringLiteral("Атрибуты в файле не изменены."), MsgIcon::Warning, MsgButtons::Ok,
                               kProgramTitle);
            result = WriteBackResult::Failed;
        }
    } else {
        m_prompter.Message(QStringLiteral("Атрибуты не изменялись."), MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    }

    const bool saveFailed =
        m_prompter.Message(QStringLiteral("Сохранить файл?"), MsgIcon::Question, MsgButtons::YesNo, kProgramTitle)
            == MsgAnswer::Yes
        && !SaveDesignFiles(door, panels);
    if (result != WriteBackResult::Written)
        return result;
    if (saveFailed) {
        // The edits are in the editor's design but not in its file: they still count as
        // unsaved, so that closing asks about them instead of losing them.
        before.PutBack(*m_model);
        return WriteBackResult::NotSaved;
    }
    // What was written is what the design now holds.
    m_notesAsLoaded = notesWritten;
    m_notesChanged = false;
    panels.VariantsWritten();
    return result;
}

bool DesignSession::SaveDesignFiles(DesignDoor& door, MainWindowPanels& panels)
{
    // The schematic first, then the board, each when the program knows its file: a design
    // of the other kind chosen earlier is saved with this one. The link checks that each
    // editor still holds the file it was chosen with. The window's own file that is not
    // known on disk cannot be saved: it is named in its turn rather than passed over, or the
    // user takes the edits for kept, and the other file is saved all the same.
    bool ownSaved = false;
    for (const QString& kind : {QStringLiteral("sch"), QStringLiteral("pcb")}) {
        const bool own = kind == m_binding.app;
        if ((kind == u"pcb" ? door.PcbFile() : door.SchFile()).isEmpty()) {
            if (own)
                m_prompter.Message(
                    QStringLiteral("Файл не сохранен!\r\nФайл проекта %1 не найден.").arg(m_binding.DesignName()),
                    MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
            continue;
        }
        const bool saved = door.FileIsSaved(kind);
        if (saved)
            panels.SetDocProps();
        if (own)
            ownSaved = saved;
    }
    return ownSaved;
}

bool DesignSession::MayClose(DesignDoor& door, MainWindowPanels& panels, const std::function<void(bool)>& working)
{
    if (!HasUnsavedChanges(panels))
        return true;
    switch (m_prompter.Message(
        QStringLiteral("Один или несколько атрибутов были изменены.\r\nИзменить эти атрибуты в файле?"),
        MsgIcon::Warning, MsgButtons::YesNoCancel, kProgramTitle)) {
    case MsgAnswer::No:
        return true;
    case MsgAnswer::Yes:
        switch (WriteBack(door, panels, working)) {
        case WriteBackResult::Written:
        case WriteBackResult::Unchanged:
            // A text the write-back refused with words is still unsaved: the window stays
            // open with it rather than lose it.
            return !HasUnsavedChanges(panels);
        case WriteBackResult::Failed:
        case WriteBackResult::NotSaved:
        case WriteBackResult::Refused:
            return false;
        }
        return false;
    default:
        return false;
    }
}

bool DesignSession::MayRefresh(const MainWindowPanels& panels)
{
    if (!m_loaded || !HasUnsavedChanges(panels))
        return true;
    return m_prompter.Message(
               QStringLiteral("Один или несколько атрибутов были изменены.\r\nОбновить данные из файла без "
                              "сохранения изменений?"),
               MsgIcon::Warning, MsgButtons::YesNo, kProgramTitle)
           == MsgAnswer::Yes;
}

} // namespace zk
