#pragma once
// Prints a workbook to PDF through LibreOffice as the program's user sees it: with a fresh
// profile, and with the document font ISOCPEUR resolved to the lettering font the build
// makes (bin/zorvik-lettering.ttf), as the program arranges for the user at its start.
// Without that font (the build could not make it) the system's fonts answer as before.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zk::test {

inline bool LibreOfficeInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty(); }

// The PDF's path in `outDir`; empty when LibreOffice is missing or the conversion failed.
inline QString PrintToPdf(const QString& file, const QString& outDir, int timeoutMs = 180000)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return {};
    QTemporaryDir tmp;
    const QString fonts = tmp.filePath(QStringLiteral("fonts.conf"));
    QFile conf(fonts);
    if (!conf.open(QIODevice::WriteOnly))
        return {};
    conf.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
               "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
               "  <dir>" ZK_BINARY_DIR "/bin</dir>\n"
               "  <cachedir>"
               + tmp.filePath(QStringLiteral("cache")).toHtmlEscaped().toUtf8()
               + "</cachedir>\n"
                 "  <alias binding=\"same\"><family>ISOCPEUR</family>"
                 "<accept><family>Zorvik Lettering</family></accept></alias>\n"
                 "</fontconfig>\n");
    conf.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FONTCONFIG_FILE"), fonts);
    p.setProcessEnvironment(env);
    p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + tmp.filePath(QStringLiteral("profile")),
                      QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                      QStringLiteral("--outdir"), outDir, file});
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QString pdf = outDir + u'/' + QFileInfo(file).completeBaseName() + QStringLiteral(".pdf");
    return QFileInfo::exists(pdf) ? pdf : QString();
}

} // namespace zk::test
