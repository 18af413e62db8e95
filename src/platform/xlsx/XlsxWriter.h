#pragma once
#include <QString>

namespace zk {

class Workbook;
class Worksheet;

// Saves a workbook of the spreadsheet engine as an .xlsx file: values (texts stay texts),
// formulas with their results, formats, rich-text runs, merges, row heights, column
// widths, hyperlinks, pictures, page setup, manual row breaks, the view of every sheet and
// the active sheet. Calculation in the file is automatic. libxlsxwriter writes the
// package and its formats; the cells, merged areas and shared strings, the bulk of a large
// sheet, are written straight from the engine by SheetDataXml.
//
// The file is written beside the target under a temporary name and put in place only when
// it is complete (FileReplacement: a symbolic link saved through, the old file's rights
// kept): a failure (SheetError 1004 with the cause) leaves an existing file as it was.
class XlsxWriter {
public:
    static void Save(Workbook& book, const QString& path);
    // The same with `sheet` as the only sheet: the form a sheet a fill changed is written in
    // before it goes back into the workbook it was read from (XlsxSheetUpdate).
    static void SaveSheet(Workbook& book, const Worksheet& sheet, const QString& path);
    // Whether a save waits until the file is on the disk (fsync) before it takes the old
    // file's place; it does unless told otherwise. Only the round-trip fuzzer turns it off:
    // it saves thousands of files a minute, each thrown away at once.
    static void set_FlushToDisk(bool flush);
};

} // namespace zk
