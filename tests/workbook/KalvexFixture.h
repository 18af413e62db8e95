#pragma once
#include <gtest/gtest.h>

#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "workbook/clsKalvex.h"

#include <QTemporaryDir>

namespace zk::test {

// A formatter on a fresh application with one workbook; boxes go to a scripted prompter.
class KalvexTest : public ::testing::Test {
protected:
    KalvexTest() : kalvex(prompter), book(app.WorkbooksAdd()), ws(book->Worksheets(1)) {}

    // The displayed text of a cell.
    static QString T(const WorksheetPtr& sheet, const QString& address)
    {
        return sheet->GetRange(address).Text().value_or(QStringLiteral("<null>"));
    }
    static QString T(Worksheet& sheet, int row, int col) { return sheet.CellText(row, col); }

    ScriptedPrompter prompter;
    clsKalvex kalvex;
    KalvexInterface& face = kalvex; // clients call through the interface
    Application app;
    WorkbookPtr book;
    WorksheetPtr ws;
};

template <class F>
int ErrorNumber(F&& f)
{
    try {
        f();
    } catch (const SheetError& e) {
        return e.Number();
    }
    return 0;
}

} // namespace zk::test
