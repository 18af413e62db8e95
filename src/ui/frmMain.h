#pragma once
#include <QMainWindow>
#include <functional>

class QLabel;
class QTableWidget;

namespace zk {

struct ProgramContext;

// The main window as far as it is built: it reads the chosen design (LoadData), shows the
// components read with the counts in its status bar, and offers the load command that runs
// the start again. Editing, write-back and document generation are not part of it yet.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `runMainAgain` is the load command's start of the program (hides this window first).
    frmMain(ProgramContext& ctx, std::function<void(frmMain*)> runMainAgain, QWidget* parent = nullptr);

    // Reads the design of the chosen editor into the model and shows it.
    void LoadData();

    QLabel* lblState = nullptr;
    QTableWidget* lvComps = nullptr;
    // Status-bar panels by key: "all", "exc", "sel", "mtbf".
    QLabel* panel(const QString& key) const;

    void mnuFileLoad_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FillComponentList();

    ProgramContext& m_ctx;
    std::function<void(frmMain*)> m_runMainAgain;
    QList<QPair<QString, QLabel*>> m_panels;
    QString m_notes; // the document notes as loaded
};

} // namespace zk
