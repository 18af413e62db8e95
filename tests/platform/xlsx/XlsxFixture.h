#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

namespace zk::test {

// A fresh application with one workbook, and a temporary folder for the files.
class XlsxTest : public ::testing::Test {
public:
    XlsxTest() : book(app.WorkbooksAdd()), ws(book->Worksheets(1))
    {
        // ZK_XLSX_KEEP=1 keeps the files of a run for a look inside.
        if (qEnvironmentVariableIsSet("ZK_XLSX_KEEP")) {
            dir.setAutoRemove(false);
            std::printf("files in %s\n", qPrintable(dir.path()));
        }
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // Saves the book and loads it back.
    WorkbookPtr SaveAndLoad(const QString& name = QStringLiteral("book.xlsx"))
    {
        XlsxWriter::Save(*book, Path(name));
        return XlsxReader::Load(Path(name));
    }
    // A small PNG of the given size in pixels (72 dpi, so that points equal pixels... not
    // assumed anywhere: the size in points is what the program sets).
    QString MakePng(int w, int h, const QString& name = QStringLiteral("logo.png"))
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::blue);
        const QString p = Path(name);
        img.save(p, "PNG");
        return p;
    }

    QTemporaryDir dir;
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
