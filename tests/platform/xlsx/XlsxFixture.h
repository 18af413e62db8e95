#pragma once
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "support/BookFixture.h"
#include "support/OtherPrograms.h"
#include "support/PackageEntries.h"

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

// stored: the entries are kept uncompressed, so that their bytes can be changed in place.
inline QByteArray MakeZip(const Entries& entries, bool stored = false)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &err);
    zip_source_keep(mem);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(za, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        const zip_int64_t index = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (stored)
            zip_set_file_compression(za, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    zip_close(za);
    zip_source_open(mem);
    zip_source_seek(mem, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(mem);
    zip_source_seek(mem, 0, SEEK_SET);
    QByteArray out(size, Qt::Uninitialized);
    zip_source_read(mem, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(mem);
    zip_source_free(mem);
    zip_error_fini(&err);
    return out;
}

} // namespace zk::test
