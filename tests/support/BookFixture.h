#pragma once
#include <gtest/gtest.h>

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"

namespace zk::test {

// A fresh application with one workbook and its first sheet: the start of every test that
// works on a spreadsheet.
class BookTest : public ::testing::Test {
public:
    BookTest() : book(app.WorkbooksAdd()), ws(book->Worksheets(1)) {}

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
