#pragma once
#include <QByteArray>
#include <QString>

#include "platform/desktop/FileReplacement.h"

namespace zk {

class Workbook;
class Worksheet;

// Writes a workbook read from a file back into that file's package after one of its sheets
// changed. What the change reached on that sheet (cells, the rows' and columns' formats and
// sizes, merged areas, manual breaks, the page set-up, the view's grid lines, zeros, view
// and zoom) is written as a fresh save writes it; everything else stays as the file held it,
// byte for byte: every other part of the package (the other sheets, names, charts,
// pictures, comments, the shared strings, the theme) and, on the changed sheet, every cell
// the change did not reach (formulas of any kind with their last values, shared and array
// formulas, rich text) and everything the engine does not hold (conditional formats,
// validations, hyperlinks, drawings, protection). The cell formats the written cells need
// are added to the styles part after the file's own, which keep their numbers; the written
// texts stand in the cells themselves. The calculation chain, a cache the spreadsheet
// program makes again, is left out when a formula of the sheet is gone.
class XlsxSheetUpdate {
public:
    // original: the file's bytes the workbook was loaded from; before: `sheet` as it was
    // loaded (Worksheet::TakeSnapshot, taken before any change). Saved to `path` as
    // XlsxWriter saves (staged beside it, every part checked, put in place; `beforeRename`
    // is the last step, see FileReplacement). Fails with SheetError 1004 and the cause; the
    // file at `path` is then as it was.
    static void Save(const QByteArray& original, Workbook& book, const Worksheet& sheet, const Worksheet& before,
                     const QString& path, const StagedFileStep& beforeRename = {});
};

} // namespace zk
