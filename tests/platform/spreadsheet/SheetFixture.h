#pragma once
#include <gtest/gtest.h>

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"

namespace zk::test {

// A fresh application with one workbook and its first sheet.
class SheetTest : public ::testing::Test {
protected:
    SheetTest() : book(app.WorkbooksAdd()), ws(book->Worksheets(1)) {}
    QString T(const QString& a) { return ws->GetRange(a).Text().value_or(QStringLiteral("<null>")); }

    Application app;
    WorkbookPtr book;
    WorksheetPtr ws;
};

// Runs f and returns the number of the SheetError it throws, 0 when none.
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
