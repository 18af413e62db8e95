#pragma once
#include "pcad/PcadContext.h"

#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace zk {

class Prompter;

// What the load dialog asks of the windows around it.
struct LoadDialogHost {
    std::function<void()> showNewMainWindow;     // a new main window, which reads the design
    std::function<void()> closeHiddenMainWindow; // the one hidden by the main window's load command
    std::function<void()> showHiddenMainWindow;
    std::function<void()> showAsteriskDialog;
    // Why `action`, which points the editor link elsewhere, must wait for a main window's
    // work with it, in words; empty (or missing): it may run.
    std::function<QString(const QString& action)> sharedWorkRefusal;
};

// The first window: lists the running editors, binds the chosen one and checks that it
// holds a saved design; "Загрузить" opens the main window, the picture button the
// asterisk dialog.
class frmLoad : public QDialog {
    Q_OBJECT
public:
    frmLoad(PcadContext& ctx, Prompter& prompter, const QString& appPath, LoadDialogHost host,
            QWidget* parent = nullptr);

    bool LoadFromMain() const { return m_loadFromMain; }
    void set_LoadFromMain(bool newLoadFromMain) { m_loadFromMain = newLoadFromMain; }

    QLabel* imgLoad = nullptr;
    QListWidget* lstFiles = nullptr;
    QPushButton* cmdAster = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdCancel = nullptr;

    void lstFiles_Click();
    void cmdLoad_Click();
    void cmdAster_Click();
    void cmdCancel_Click();

    // Esc: leaving the dialog without loading, as "Отмена" does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // With no line selected and exactly one listed, selects it (which runs the click);
    // true when a line is selected afterwards.
    bool EnsureSelection();
    // Why `action` must wait for a main window's work (see LoadDialogHost); empty: it may run.
    QString SharedWorkRefusal(const QString& action) const;
    // The same said in a box; true when `action` must wait.
    bool RefusedForSharedWork(const QString& action) const;

    PcadContext& m_ctx;
    Prompter& m_prompter;
    LoadDialogHost m_host;
    bool m_loadFromMain = false;
    bool m_bSkipNextLoad = false;
    int m_chosenRow = -1; // the line the link was last pointed at from here; -1: none
};

} // namespace zk
