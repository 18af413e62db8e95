#pragma once
#include "platform/dbx/DbxRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zk {

// One top-level window of the editor registry. A window with a kind is a running editor:
// its version code, executable and design file say which installation it belongs to and
// which design it holds; a window without a kind is some other program's window.
struct EditorWindowEntry {
    QString title;
    qint64 handle = 0;       // 0: handed out by the desktop
    DbxLong versionCode = 0; // 16000 or 18000 for an editor
    QString kind;            // "sch", "pcb", or empty for a window that is no editor
    QString executable;      // absolute path of the editor's executable
    QString design;          // absolute path of the design file; empty for an untitled design
    bool isEditor() const { return !kind.isEmpty(); }
};

struct EditorRegistry {
    std::vector<EditorWindowEntry> windows;
    QString error;        // why the file could not be read at all (then `windows` is empty)
    QStringList warnings; // entries that were passed over, and why
};

// The environment variable naming the registry file.
inline constexpr char kEditorRegistryEnv[] = "ZK_EDITOR_REGISTRY";

// Where the registry file is: the variable ZK_EDITOR_REGISTRY when set, else `configured`
// (the program's setting) when not empty, else the per-user default
// $XDG_CONFIG_HOME/zorvik/editors.json.
QString EditorRegistryPath(const QString& configured = {});
QString DefaultEditorRegistryPath();

// Reads a registry file:
//   { "windows": [ { "title": "P-CAD 2004 Schematic - [amp.sch]", "kind": "sch",
//                    "version": 18000, "executable": "P-CAD 2004/Sch.exe",
//                    "design": "amp.sch.json", "handle": 1234 }, { "title": "Терминал" } ] }
// Relative paths are taken from the registry file's folder. An editor's design file need
// not exist: the editor is listed, and opening its design fails.
EditorRegistry ReadEditorRegistry(const QString& path);
EditorRegistry ParseEditorRegistry(const QByteArray& json, const QString& baseDir);

} // namespace zk
