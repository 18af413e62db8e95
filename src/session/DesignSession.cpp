#include "session/DesignSession.h"

#include "model/ChangeMarks.h"
#include "model/ModelContext.h"
#include "pcad/PcadContext.h"
#include "platform/desktop/Prompter.h"
#include "session/MainWindowLogic.h"
#include "session/MainWindowPanels.h"

namespace zk {

DesignBinding CurrentBinding(const PcadContext& pcad)
{
    return {pcad.gsPcadTitle, pcad.gnPcadHwnd, pcad.gsPcadApp, pcad.gnDbxLibHandle.get()};
}

DesignSession::DesignSession(std::shared_ptr<ModelContext> model, Prompter& prompter)
    : m_model(std::move(model)), m_prompter(prompter)
{
}

void DesignSession::Read(DesignDoor& door, StatusPanel* all, StatusPanel* exc, QString& sProdsText)
{
    m_binding = door.Binding();
    m_loaded = true;
    QStringList notes;
    door.AttributesFromPCAD(*m_model, sProdsText, notes, all, exc);
    m_notesAsLoaded = notes.join(QStringLiteral("\r\n"));
    NotesBoxChanged(m_notesAsLoaded);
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
    // The design may have changed under this window (the load dialog binds another editor):
    // its edits and its title block must never go into that design.
    if (!m_loaded || door.Binding() != m_binding) {
        m_prompter.Message(QStringLiteral("Выбран другой файл P-CAD.\r\nАтрибуты в файле не изменены."),
                           MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return WriteBackResult::Refused;
    }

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

    bool saveFailed = false;
    if (m_prompter.Message(QStringLiteral("Сохранить файл?"), MsgIcon::Question, MsgButtons::YesNo, kProgramTitle)
        == MsgAnswer::Yes) {
        for (const QString& kind : {QStringLiteral("sch"), QStringLiteral("pcb")}) {
            const QString file = kind == u"sch" ? door.SchFile() : door.PcbFile();
            if (file.isEmpty())
                continue;
            if (door.FileIsSaved(kind))
                panels.SetDocProps();
            else
                saveFailed = true;
        }
    }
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
            return true;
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
