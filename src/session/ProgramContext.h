#pragma once
#include "model/ModelContext.h"
#include "pcad/AsteriskMarks.h"
#include "pcad/PcadContext.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/SettingsStore.h"
#include "refdb/clsPCADMSEDB.h"
#include "settings/InstallationFile.h"
#include "settings/ProgramSettings.h"
#include "workbook/clsKalvex.h"

#include <QString>
#include <memory>

namespace zk {

class Prompter;
class SingleInstance;

// Everything the program keeps for as long as it runs: the names and folders of the
// program, the settings, the reference database, the design model and the editor link.
// Main creates the single instances anew on every run (the main window's load command
// runs it again); the rest stays.
struct ProgramContext {
    ProgramContext(Prompter& prompter, SettingsStore store, QString appName, QString appDir);
    ~ProgramContext();

    Prompter& prompter;
    SettingsStore store;
    SystemClock clock;
    std::unique_ptr<SingleInstance> instance;

    QString gsAppName;
    QString gsAppVersion;
    QString gsAppPath; // the program folder, ending in "/"
    QString gsComputerName;
    QString gsUserName;
    bool gbConn = false;
    QString gsNaimDB;
    bool gbDBIsBaza = false;
    int gnSettsAttrIndex = -1;
    // The login that guards failure-rate edits was passed in this program run.
    bool gbLoginPassed = false;
    // Who may edit per-standard card values: the installation's file and the owner it must
    // have (root) to be trusted.
    QString propNtdEditUsersFile = PropNtdEditUsersFilePath();
    uid_t installationOwner = 0;

    ProgramSettings settings;
    PcadContext pcad;
    AsteriskTable asterisks;
    std::unique_ptr<clsKalvex> goKalvex; // the document formatter
    // goRefDes, garrComps, goAttDoc, goAttDocCards. Shared: a main window keeps the model it
    // was loaded into when the start runs again and makes a new one.
    std::shared_ptr<ModelContext> model;
    std::unique_ptr<clsPCADMSEDB> goPCADMSEDB;

    // The program folder without its trailing separator.
    QString AppDir() const;
};

} // namespace zk
