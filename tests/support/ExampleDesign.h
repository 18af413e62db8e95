#pragma once
// The bundled example (its designs, editor registry and editor installation) copied into a
// test folder, and the editor registry pointed at the copy. Needs ZK_SOURCE_DIR.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zk::test {

inline void UseExampleIn(const QDir& to)
{
    const QDir examples(ZK_SOURCE_DIR "/examples");
    for (const QString& f : examples.entryList({"*.json"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(examples.filePath(f), to.filePath(f)));
    const QString install = to.filePath("P-CAD 2004");
    QDir().mkpath(install + "/DBX");
    for (const char* f : {"Sch.exe", "PCB.exe", "DBX/Dbx32.dll"})
        ASSERT_TRUE(QFile::copy(examples.filePath(QStringLiteral("P-CAD 2004/") + f), install + '/' + f));
    qputenv("ZK_EDITOR_REGISTRY", to.filePath("editors.json").toUtf8());
}

} // namespace zk::test
