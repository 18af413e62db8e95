/*
 * Builds temporary desktops for tests. EditorSandbox owns a temporary folder and an EditorDesktop;
 * it lays out installation folders with both executables and a DBX library file, writes design
 * files, and registers editor windows that point at them. Tests call AddInstallation, then
 * WriteDesign, then AddEditor with the folder and path these return, then hand desktop() to the
 * context under test. kSmallDesign is the design written when none is given.
 */
#pragma once
#include "platform/dbx/DbxApi.h"
#include "platform/dbx/EditorDesktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk::test {

// A small design: design attributes, a resistor, a two-gate chip with two symbols, a
// capacitor without attributes, and a selected symbol (the second gate of DD1).
inline const char* const kSmallDesign = R"({
  "designAttributes": [
    {"name": "OBOZ", "value": "АБВГ.468157.001ПЭ3"},
    {"name": "PRODS0", "value": "<00>-01,О1</00>"},
    {"name": "NOTES0", "value": ""}
  ],
  "components": [
    {"refDes": "R1", "type": "RES0805", "attributes": [
      {"name": "Title", "value": "Резистор"}, {"name": "Value", "value": "10 кОм"},
      {"name": "Title1", "value": ""}, {"name": "Note", "value": "Не устанавливается"}],
     "symbols": [{"refDes": "R1*", "x": 1000, "y": 2000}]},
    {"refDes": "DD1", "type": "K1533LA3", "attributes": [{"name": "Title", "value": "Микросхема"}],
     "symbols": [{"refDes": "DD1:A", "x": 100, "y": 200}, {"refDes": "DD1:B", "x": 300, "y": 200}]},
    {"refDes": "C1", "type": "CAP0603"}
  ],
  "selected": {"item": "symbol", "refDes": "DD1", "symbol": 1}
})";

// A temporary desktop with editor installations, design files and running editors.
class EditorSandbox {
public:
    // If the temporary folder could not be made the test fails, but the object is still built.
    EditorSandbox() { EXPECT_TRUE(m_dir.isValid()); }

    QString root() const { return m_dir.path(); }
    // Returned by reference, so tests can assign the shared pointer straight to ctx.desktop.
    std::shared_ptr<EditorDesktop>& desktop() { return m_desktop; }

    // An installation folder with both executables and the DBX library marker; returns
    // the folder with its trailing separator.
    QString AddInstallation(const QString& name, const QByteArray& libraryText = EditorDesktop::kDbxLibraryMarker)
    {
        // The folder ends in '/', so file names are appended directly, as DbxLibraryPath expects.
        const QString folder = m_dir.path() + u'/' + name + u'/';
        QDir().mkpath(folder + QStringLiteral("DBX"));
        WriteFile(folder + QStringLiteral("Sch.exe"), "simulated editor");
        WriteFile(folder + QStringLiteral("PCB.exe"), "simulated editor");
        // By default the file holds the desktop's library marker; any other text gives a file that
        // binding refuses to load.
        WriteFile(folder + QStringLiteral("DBX/Dbx32.dll"), libraryText);
        return folder;
    }

    QString WriteDesign(const QString& fileName, const QByteArray& json = kSmallDesign)
    {
        const QString path = m_dir.path() + u'/' + fileName;
        WriteFile(path, json);
        return path;
    }

    // Returns the window handle. The executable is Sch.exe for kind "sch" and PCB.exe for any
    // other kind.
    qint64 AddEditor(const QString& title, DbxLong version, const QString& kind, const QString& installFolder,
                     const QString& design)
    {
        EditorWindowEntry e;
        e.title = title;
        e.versionCode = version;
        e.kind = kind;
        e.executable = installFolder + (kind == u"sch" ? QStringLiteral("Sch.exe") : QStringLiteral("PCB.exe"));
        e.design = design;
        return m_desktop->AddWindow(e);
    }

    std::shared_ptr<DbxApi> Library(const QString& installFolder)
    {
        return m_desktop->LoadDbxLibrary(installFolder + QStringLiteral("DBX/Dbx32.dll"));
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // An ASSERT in a void helper ends only this helper, not the calling test; a failed open
        // writes nothing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }

private:
    QTemporaryDir m_dir;
    // Each sandbox starts with its own empty desktop.
    std::shared_ptr<EditorDesktop> m_desktop = EditorDesktop::Create();
};

} // namespace zk::test
