/*
 * Mirrors the editor registry as a simulated desktop and answers the program's questions about
 * windows, processes and editors from that mirror. LoadRegistry rebuilds m_windows from a fresh
 * read, carrying over each slot whose editor still matches an entry, and parks unmatched editors
 * with unsaved changes in m_unlisted. AddWindow builds the slots for new entries. The window
 * lookups scan only m_windows, while Editors and MayEnd also reach the parked editors.
 * ActivateWindow stamps editors with a rising counter that EditorFor uses to choose among editors
 * of one installation.
 */
#include "platform/dbx/EditorDesktop.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimulatedDbx.h"
#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace zk {

namespace {

// Title and handle are left out, so a retitled window still matches; the caller checks the handle
// on its own terms.
bool SameEditor(const EditorWindowEntry& a, const EditorWindowEntry& b)
{
    return a.kind == b.kind && a.versionCode == b.versionCode && a.executable == b.executable && a.design == b.design;
}

} // namespace

// canonicalFilePath resolves links but is empty for a path that does not exist; the fallback keeps
// such paths comparable, e.g. "x/../y" under "/a" gives "/a/y".
QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The constructor is private, and LoadDbxLibrary needs shared_from_this, so the desktop must be
// held by a shared_ptr from the start.
std::shared_ptr<EditorDesktop> EditorDesktop::Create() { return std::shared_ptr<EditorDesktop>(new EditorDesktop()); }

bool EditorDesktop::LoadRegistry(const QString& registryPath, QString* error)
{
    const EditorRegistry reg = ReadEditorRegistry(registryPath);
    // Listed and parked slots go into one pool that the new entries claim from; a parked editor
    // listed again thus returns to m_windows.
    std::vector<Slot> old = std::move(m_windows);
    m_windows.clear();
    std::move(m_unlisted.begin(), m_unlisted.end(), std::back_inserter(old));
    m_unlisted.clear();
    for (const EditorWindowEntry& e : reg.windows) {
        // A window the registry names by its handle is that window, whatever another one holds.
        auto kept = std::find_if(old.begin(), old.end(), [&](const Slot& s) {
            // The first matching slot in pool order is claimed and then erased, so two identical
            // entries never share one editor.
            return s.editor && e.isEditor() && SameEditor(s.entry, e) && (e.handle <= 0 || e.handle == s.handle);
        });
        if (kept != old.end()) {
            // Only the title follows the registry; the kept slot's handle and the editor's design
            // state stay as they were.
            kept->entry.title = e.title;
            kept->editor->set_title(e.title);
            m_windows.push_back(std::move(*kept));
            old.erase(kept);
        } else {
            // A new editor starts from the entry; a handle already taken by a slot pushed earlier
            // is replaced there.
            AddWindow(e);
        }
    }
    // An editor the registry no longer lists as it was (a file read at a bad moment, a window
    // that now names another design) still runs with what it holds: changes written back and
    // not saved stay until it saves them or the user drops them at the end.
    for (Slot& s : old)
        if (s.editor && s.editor->HasUnsavedChanges())
            m_unlisted.push_back(std::move(s));
    // Warnings alone are reported here but do not make the result false.
    if (error) {
        QStringList problems;
        if (!reg.error.isEmpty())
            problems << reg.error;
        problems << reg.warnings;
        *error = problems.join(u'\n');
    }
    // On a read error the registry has no windows, so every editor without unsaved changes is gone
    // after this call.
    return reg.error.isEmpty();
}

qint64 EditorDesktop::AddWindow(EditorWindowEntry entry)
{
    Slot slot;
    const bool taken =
        std::any_of(m_windows.begin(), m_windows.end(), [&](const Slot& s) { return s.handle == entry.handle; });
    // The counter is only compared with m_windows; e.g. two entries both naming handle 5 keep 5
    // for the first, and the second gets the counter's value, which then moves on by 0x10.
    if (entry.handle <= 0 || taken) {
        entry.handle = m_nextHandle;
        m_nextHandle += 0x10;
    }
    slot.handle = entry.handle;
    slot.entry = entry;
    // Windows without a kind keep a null editor, which every editor lookup below skips.
    if (entry.isEditor())
        slot.editor = std::make_unique<SimulatedEditor>(entry);
    m_windows.push_back(std::move(slot));
    return entry.handle;
}

std::vector<EditorDesktop::Window> EditorDesktop::TopLevelWindows() const
{
    std::vector<Window> out;
    out.reserve(m_windows.size());
    for (const Slot& s : m_windows)
        out.push_back({s.handle, s.entry.title});
    return out;
}

QString EditorDesktop::ExePathOfWindow(qint64 handle) const
{
    for (const Slot& s : m_windows)
        if (s.handle == handle)
            return s.entry.executable;
    return {};
}

// One path per editor window, so two editors of one installation give the same path twice.
QStringList EditorDesktop::ProcessExePaths() const
{
    QStringList out;
    for (const Slot& s : m_windows)
        if (s.editor)
            out << s.entry.executable;
    return out;
}

void EditorDesktop::ActivateWindow(qint64 handle)
{
    // Pre-increment makes the first activation 1; an unknown handle or a window that is no editor
    // changes nothing.
    if (SimulatedEditor* e = EditorByHandle(handle))
        e->activation = ++m_activations;
}

std::shared_ptr<DbxApi> EditorDesktop::LoadDbxLibrary(const QString& libraryPath)
{
    QFile file(libraryPath);
    if (!QFileInfo(libraryPath).isFile() || !file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray marker(kDbxLibraryMarker);
    // Only the first bytes, as many as the marker text has, are compared; what follows them is
    // never looked at.
    if (file.read(marker.size()) != marker)
        return nullptr;
    // The library lies in the folder "DBX" of the installation.
    QDir dir = QFileInfo(libraryPath).absoluteDir();
    // The parent of the library's folder is the installation; e.g. "/opt/E/DBX/lib" gives
    // "/opt/E", in the form EditorFor compares against.
    dir.cdUp();
    return std::make_shared<SimulatedDbx>(shared_from_this(), ComparablePath(dir.absolutePath()));
}

int EditorDesktop::OpenLinkCount() const
{
    // Parked editors are not counted; a nonzero linkSerial marks a link in use.
    return int(std::count_if(m_windows.begin(), m_windows.end(),
                             [](const Slot& s) { return s.editor && s.editor->linkSerial != 0; }));
}

// Null both for an unknown handle and for a window that is no editor; parked editors are not found
// by handle.
SimulatedEditor* EditorDesktop::EditorByHandle(qint64 handle)
{
    for (Slot& s : m_windows)
        if (s.handle == handle)
            return s.editor.get();
    return nullptr;
}

SimulatedEditor* EditorDesktop::EditorFor(const QString& installFolder, const QString& kind)
{
    SimulatedEditor* best = nullptr;
    for (Slot& s : m_windows) {
        if (!s.editor || s.entry.kind != kind)
            continue;
        // `installFolder` must already be in ComparablePath form, as LoadDbxLibrary passes it, or
        // no editor matches.
        if (ComparablePath(QFileInfo(s.entry.executable).absolutePath()) != installFolder)
            continue;
        // The strict comparison keeps the earlier editor on a tie, so among editors never
        // activated the first listed wins.
        if (!best || s.editor->activation > best->activation)
            best = s.editor.get();
    }
    return best;
}

bool EditorDesktop::MayEnd()
{
    // Without a prompter nothing can be asked, so the end is allowed and no change is saved or
    // dropped.
    if (!m_prompter)
        return true;
    std::vector<SimulatedEditor*> dropped;
    for (SimulatedEditor* e : Editors()) {
        // An untitled design has no file to save into and is not asked about.
        if (!e->HasUnsavedChanges() || e->entry().design.isEmpty())
            continue;
        const MsgAnswer answer = m_prompter->Message(
            QStringLiteral("Изменения, выгруженные в проект, не сохранены в файле %1.\r\nСохранить файл?")
                .arg(e->DesignFileName()),
            MsgIcon::Warning, MsgButtons::YesNoCancel, kProgramTitle);
        if (answer == MsgAnswer::No) {
            dropped.push_back(e);
            continue;
        }
        // Anything but "Да" or "Нет" stops the end at once; saves already made stay made, and the
        // editors answered "Нет" keep their changes.
        if (answer != MsgAnswer::Yes)
            return false;
        QString detail;
        // A failed save with an empty detail shows no message, but still stops the end.
        if (e->Save(m_prompter, &detail) != DbxStatus::Ok) {
            if (!detail.isEmpty())
                m_prompter->Message(e->SaveFailureText(detail), MsgIcon::Critical, MsgButtons::Ok, kProgramTitle);
            return false;
        }
    }
    // Dropped only now: the user's "Нет" holds for an end that takes place.
    for (SimulatedEditor* e : dropped)
        e->Discard();
    return true;
}

std::vector<SimulatedEditor*> EditorDesktop::Editors()
{
    std::vector<SimulatedEditor*> out;
    // Listed editors come first, then the parked ones, each in stored order.
    for (std::vector<Slot>* list : {&m_windows, &m_unlisted})
        for (Slot& s : *list)
            if (s.editor)
                out.push_back(s.editor.get());
    return out;
}

} // namespace zk
