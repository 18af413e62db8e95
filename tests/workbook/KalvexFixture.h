#pragma once
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Worksheet.h"
#include "support/BookFixture.h"
#include "workbook/clsKalvex.h"

#include <QTemporaryDir>

namespace zk::test {

// A formatter on a fresh application with one workbook; boxes go to a scripted prompter.
class KalvexTest : public BookTest {
protected:
    KalvexTest() : kalvex(prompter) {}

    // The displayed text of a cell.
    static QString T(const WorksheetPtr& sheet, const QString& address)
    {
        return sheet->GetRange(address).Text().value_or(QStringLiteral("<null>"));
    }
    static QString T(Worksheet& sheet, int row, int col) { return sheet.CellText(row, col); }

    ScriptedPrompter prompter;
    clsKalvex kalvex;
    KalvexInterface& face = kalvex; // clients call through the interface
};

} // namespace zk::test
