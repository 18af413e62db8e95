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
    // `name` makes the settings' application name of this test its own. `boxes`: the
    // program's message boxes (none: the scripted `prompter`).
    explicit ExampleProgram(const QString& name, Prompter* boxes = nullptr) : m_boxes(boxes ? boxes : &prompter)
    {
        EXPECT_TRUE(QFile::copy(ZK_BINARY_DIR "/data/BAZA.mdb", dir.filePath("BAZA.mdb")));
        UseExampleIn(QDir(dir.path()));
        m_name = name + QString::number(QCoreApplication::applicationPid());
        MakeContext();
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

    // Ends the program and runs it again in the same folder, as a user starts it anew: it
    // reads the settings file the last run left. Open() then starts it.
    void RunAgain()
    {
        windows.reset();
        ctx.reset();
        MakeContext();
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<ProgramContext> ctx;
    std::unique_ptr<ProgramWindows> windows;

private:
    void MakeContext()
    {
        ctx = std::make_unique<ProgramContext>(*m_boxes, SettingsStore::AtFile(dir.filePath("zk.ini")), m_name,
                                               dir.path());
        windows = std::make_unique<ProgramWindows>(*ctx);
    }

    Prompter* m_boxes;
    QString m_name;
};

} // namespace zk::test
