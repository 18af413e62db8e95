#pragma once
#include "pcad/AsteriskMarks.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QPushButton;

namespace zk {

class Prompter;

// The asterisk dialog: one button that removes the asterisks from the schematic symbols'
// designator texts before a renumbering in the editor, and restores them afterwards.
// It stays above the editor's window while the user works there.
class frmAster : public QDialog {
    Q_OBJECT
public:
    frmAster(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, QWidget* parent = nullptr);

    static const QString kRemoveCaption;
    static const QString kRestoreCaption;
    // The instruction above the button, before and after the renumbering.
    static const QString kBeforeRenumbering;
    static const QString kAfterRenumbering;
    // The results that carry counts, shown left-aligned under the button.
    static QString RemovalResult(int found, int removed);
    static QString RestoreResult(int added);

    QLabel* lblMsg = nullptr;
    QPushButton* cmdAster = nullptr;
    QLabel* lblStat = nullptr;

    void cmdAster_Click();
    // Asked when the dialog would otherwise close: false keeps it open (the program asks the
    // editors, whose designs the dialog changed, when this close ends it).
    void set_MayClose(std::function<bool()> mayClose) { m_mayClose = std::move(mayClose); }
    // Esc: closing, as the close box does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Places the controls: the designed places and sizes, grown where the desktop's font
    // needs more room for the instructions and the results, everything centred.
    void layOutControls();

    PcadContext& m_ctx;
    Prompter& m_prompter;
    AsteriskTable& m_table;
    QStringList m_list; // the designators of the removal, kept for the restoration
    QLabel* m_image = nullptr;
    std::function<bool()> m_mayClose;
};

} // namespace zk
