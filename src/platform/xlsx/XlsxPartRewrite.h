#pragma once
// Changing some parts of a finished .xlsx package in place: the writer's edits of what
// libxlsxwriter wrote, and a save that puts a changed sheet back into a workbook made
// elsewhere. Every other entry is copied as it stands.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace zk::xlsxsave {

// Fails the save with SheetError 1004: "Не удалось сохранить книгу: <why>".
[[noreturn]] void SaveFailed(const QString& why);

// An edit of a part: its bytes in, the new bytes out. Without an edit the part is taken out
// of the package.
struct PartPatch {
    QString part;
    std::function<QByteArray(QByteArray)> edit;
};

// A part made anew: a head and a tail, and between them the pieces `body` gives (false: no
// more).
struct PartPieces {
    QByteArray head;
    std::function<bool(QByteArray&)> body;
    QByteArray tail;
};

// A part made from what the package held under its name.
struct MadePart {
    QString part;
    std::function<PartPieces(QByteArray written)> open;
};

// Puts the edited and the made parts into the package `file`; a part the package does not
// hold is passed over. Parts are made in the order given (the shared strings after the
// sheets that fill them).
void RewriteParts(const QString& file, const std::vector<PartPatch>& patches, const std::vector<MadePart>& made);

} // namespace zk::xlsxsave
