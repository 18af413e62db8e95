#pragma once
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "support/BookFixture.h"

namespace zk::test {

// A fresh application with one workbook, and a temporary folder for the files.
class XlsxTest : public BookTest {
public:
    XlsxTest()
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
};

} // namespace zk::test
