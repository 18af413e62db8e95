#pragma once
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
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

// What openpyxl (an independent reader of the format) reads from the file, as JSON (see
// openpyxl_dump.py).
inline QJsonObject ReadWithOpenpyxl(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ZK_SOURCE_DIR "/tests/platform/xlsx/openpyxl_dump.py"), file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &err);
    EXPECT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
    return doc.object();
}

// A workbook written by openpyxl (see openpyxl_make.py for the kinds); false when it failed.
inline bool MakeWithOpenpyxl(const QString& kind, const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ZK_SOURCE_DIR "/tests/platform/xlsx/openpyxl_make.py"), kind, file});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.exitCode() == 0 && QFile::exists(file);
}

inline QString Soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// One LibreOffice conversion with a profile folder of its own, so runs never share its state.
inline bool Convert(const QString& file, const QString& to, const QString& outDir, const QString& profile)
{
    QProcess p;
    p.start(Soffice(), {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                        QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(180000))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace zk::test
