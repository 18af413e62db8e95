#pragma once
#include <QString>

#include <functional>

namespace zk {

class Prompter;
class clsPCADMSEDB;
struct ModelContext;
struct PcadContext;
struct ProgramSettings;

// What the design reader and writer work on: the editor link, the design model, the
// settings (attribute names, automatic title and record type, the Part Number policy), the
// reference database for registering new types and letters (none: nothing is registered),
// the names written into its audit columns, and the message box door.
struct DesignExchange {
    PcadContext& pcad;
    ModelContext& model;
    const ProgramSettings& settings;
    Prompter& prompter;
    clsPCADMSEDB* goPCADMSEDB = nullptr;
    QString gsComputerName;
    QString gsUserName;
    // Gives the message loop a turn during a long read; empty: the application's event
    // loop is run once (when there is one).
    std::function<void()> messageLoopTurn;

    void TurnMessageLoop() const;
};

} // namespace zk
