#pragma once
#include "platform/dbx/DbxRecords.h"
#include "platform/dbx/FileFingerprint.h"
#include "platform/desktop/FileReplacement.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>

#include <vector>

namespace zk {

// The design an editor holds, as the simulated editor keeps it in memory and stores it in
// its design file (JSON). Names are matched as the editor matches them: without regard to
// letter case (Latin and Cyrillic alike); a name keeps the spelling it was added with.
// Each part keeps the keys of its JSON object that this program does not know in `extra`,
// so that a design written by a newer editor loses nothing when it is saved again.
struct SimAttribute {
    QString name;
    QString value;
    QJsonObject extra;
};

struct SimSymbol {
    DbxLong id = 0; // item id, handed out at load, not stored
    QString refDes; // designator text, part suffix included ("DD1:A")
    DbxLong x = 0;
    DbxLong y = 0;
    QJsonObject extra;
};

struct SimComponent {
    DbxLong id = 0;
    QString refDes;
    // The component type; the editor shows it as the read-only attribute "Type", listed
    // before the component's own attributes.
    QString type;
    std::vector<SimAttribute> attributes;
    std::vector<SimSymbol> symbols;
    QJsonObject extra;
};

struct SimSelection {
    // "" = nothing selected; "component", "symbol", or any other item kind ("wire", "text",
    // ...), for which the selected-item record carries no component or symbol.
    QString item;
    QString refDes; // the component of a selected component or symbol
    int symbol = 0; // index of the selected symbol among the component's symbols
    QJsonObject extra;
};

struct SimDesign {
    // The design path the editor reports, as written in the file: empty means the design
    // file itself, a relative path is taken from the design file's folder.
    QString infoPath;
    std::vector<SimAttribute> designAttributes;
    std::vector<SimComponent> components;
    SimSelection selected;
    QJsonObject infoExtra; // unknown keys of "info"
    QJsonObject extra;     // unknown keys of the design itself

    // Index of the component with this designator (letter case ignored), or -1.
    int FindComponent(const QString& refDes) const;
    // Rebuilds the designator index; needed after designators change.
    void Reindex();

private:
    mutable QHash<QString, int> m_byRefDes;
};

// What a design file may hold at most; a file beyond these is refused.
struct SimDesignLimits {
    static constexpr qint64 kMaxFileBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxComponents = 100000;
    static constexpr int kMaxAttributes = 10000; // per component, and of the design
    static constexpr int kMaxSymbols = 1000;     // per component
};

// Reads a design file. Returns 0, or the status an editor gives for a design it cannot
// open: UnableToOpenFile (missing or unreadable), BadServerData (not JSON, wrong types,
// counts beyond the limits, names or values longer than their fields, duplicate
// designators or attribute names). `detail` says what was wrong. `out` is left unchanged
// on failure. `read`, when given, gets the print of the file as it was read.
DbxLong LoadSimDesign(const QString& filePath, SimDesign& out, QString* detail = nullptr,
                      FileFingerprint* read = nullptr);
DbxLong SimDesignFromJson(const QByteArray& json, SimDesign& out, QString* detail = nullptr);
// The reading half of LoadSimDesign: the file's bytes, within the loader's size limit, and
// `read`, when given, the print of the file they were read from.
DbxLong ReadSimDesignFile(const QString& filePath, QByteArray& json, FileFingerprint* read = nullptr,
                          QString* detail = nullptr);

// Writes the design file atomically through ReplaceFile (a symbolic link saved through to
// its target, the old file's rights kept, a staging file renamed over the old one), as
// indented UTF-8 JSON, or compact when only that stays within the size the loader
// accepts. What would be written is first read back by the loader's own rules: a design
// the loader would refuse (too large, too many parts, fields too long) is not written, the
// old file stays, and UnableToOpenFile comes back with the reason in `detail`. A write that
// fails (a full disk, a read-only file or folder, a file-size limit) leaves the old file and
// no staging file, and says why in `detail`, in the user's words. `written`, when given,
// gets the print of the file as it was written, its hash taken from what was written and its
// status from the save's own file, never from a file put at the path by another program
// after the save put its own there: the staged file is put in place only once its times tell any later change (see
// FileFingerprint::AwaitSettled), so that the file is not read to know it again.
// `beforeRename`, when given, is the last step before the old file is replaced (see
// StagedFileStep): it may keep the old file, and then its cause is `detail`.
// Returns 0 or UnableToOpenFile.
DbxLong SaveSimDesign(const SimDesign& design, const QString& filePath, QString* detail = nullptr,
                      FileFingerprint* written = nullptr, const StagedFileStep& beforeRename = {});
QByteArray SimDesignToJson(const SimDesign& design, bool indented = true);

// True when `name` fits a field of `width` bytes in Windows-1251.
bool FitsDbxField(const QString& text, int width);

} // namespace zk
