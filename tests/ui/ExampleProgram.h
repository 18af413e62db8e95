#pragma once
// The program started in a temporary folder on the bundled example (its designs, editor
// registry and the demo reference database), with the first design loaded from the load
// dialog into a main window.
#include "app/ProgramWindows.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "support/ExampleDesign.h"
#include "session/ProgramContext.h"
#include "ui/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zk::test {

class ExampleProgram {
public:
    // `name` makes the settings' application name of this test its own.
    explicit ExampleProgram(const QString& name)
    {
        EXPECT_TRUE(QFile::copy(ZK_BINARY_DIR "/data/BAZA.mdb", dir.filePath("BAZA.mdb")));
        UseExampleIn(QDir(dir.path()));
        ctx = std::make_unique<ProgramContext>(prompter, SettingsStore::AtFile(dir.filePath("zk.ini")),
                                               name + QString::number(QCoreApplication::applicationPid()), dir.path());
        windows = std::make_unique<ProgramWindows>(*ctx);
    }
    ~ExampleProgram()
    {
        windows.reset();
        qunsetenv("ZK_EDITOR_REGISTRY");
    }

    // Starts the program and loads the first design; null when that failed.
    frmMain* Open()
    {
        if (!windows->Start({}) || !windows->loadDialog())
            return nullptr;
        windows->loadDialog()->lstFiles->setCurrentRow(0);
        windows->loadDialog()->cmdLoad_Click();
        return windows->mainWindow();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<ProgramContext> ctx;
    std::unique_ptr<ProgramWindows> windows;
};

} // namespace zk::test
