#pragma once
#include <QByteArray>
#include <QString>

#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxPackage.h"

namespace zk {

// Loads an .xlsx file (written by this program, by Excel or by LibreOffice) into a new
// workbook of the spreadsheet engine: values, formulas the engine's language holds (any
// other formula keeps its cached result as a value), formats, rich-text runs, merges, row
// heights, column widths, hyperlinks (external ones are kept as text, never followed),
// pictures, page setup, manual row breaks, the sheets' views and the active sheet.
// Whatever the model does not hold is dropped without failing.
//
// The file is untrusted: sizes, counts and coordinates are checked against the limits,
// no DTD is read, and a damaged or hostile file fails with SheetError 1004 and a
// description; no workbook is made then.
class XlsxReader {
public:
    static WorkbookPtr Load(const QString& path, const XlsxLimits& limits = {});
    // name: the workbook's Name ("Книга.xlsx").
    static WorkbookPtr LoadFromMemory(const QByteArray& bytes, const QString& name, const XlsxLimits& limits = {});
    static WorkbookPtr LoadPackage(const XlsxPackage& pkg, const QString& name);
};

} // namespace zk
