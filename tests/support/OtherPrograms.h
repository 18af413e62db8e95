#pragma once
// Programs other than this one that read and write .xlsx, for checking what the program
// writes and for making workbooks as users get them elsewhere: openpyxl (through
// /usr/bin/python3) and LibreOffice.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace zk::test {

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

// A workbook written by openpyxl (see openpyxl_make.py for the kinds and what `with` is);
// false when it failed.
inline bool MakeWithOpenpyxl(const QString& kind, const QString& file, const QString& with = {})
{
    QProcess p;
    QStringList args{QStringLiteral(ZK_SOURCE_DIR "/tests/platform/xlsx/openpyxl_make.py"), kind, file};
    if (!with.isEmpty())
        args << with;
    p.start(QStringLiteral("/usr/bin/python3"), args);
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
