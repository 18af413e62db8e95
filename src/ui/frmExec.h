#pragma once
#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zk {

class DocumentWorkspace;
class ExecDialogLogic;

// Finished documents are opened in the desktop's spreadsheet program; on a platform without
// a display (offscreen, minimal) they are only saved.
void UseDesktopHandOver(DocumentWorkspace& workspace);

// The Execute dialog: what to produce from the loaded design, how, for which variants and
// with which dates. It shows the state of its logic and forwards every click to it. It hides
// itself before a build and keeps its choices for the next showing; "Отмена", Escape or the
// window's close button unload them.
class frmExec : public QDialog {
    Q_OBJECT
public:
    explicit frmExec(ExecDialogLogic& logic, QWidget* parent = nullptr);
    ~frmExec() override;

    std::array<QRadioButton*, 5> optDocOut{};
    std::array<QRadioButton*, 3> optOutFor{};
    QLabel* lblFirstPageNumber = nullptr;
    QComboBox* cboFirstPageNumber = nullptr;
    QListWidget* lbVars = nullptr;
    QCheckBox* chkViewCiphers = nullptr;
    std::array<QCheckBox*, 6> chkDate{};
    std::array<QLabel*, 6> lblDate{};
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* Image1 = nullptr;
    // The sheet of an opened document workbook that "В&ыполнить" fills, where the kind and
    // mode chosen here play no part; hidden while builds make new workbooks.
    QLabel* lblTarget = nullptr;
    // Where the dialog asks what a build fills ("" when a new workbook is made).
    void set_TargetWords(std::function<QString()> words) { m_targetWords = std::move(words); }

    void cmdExecute_Click();
    // "Отмена", Escape and the close button all end here.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows the logic's state in the controls without sending their events back.
    void Refresh();
    void FitToVariants();

    ExecDialogLogic& m_logic;
    std::function<QString()> m_targetWords;
    bool m_refreshing = false;
};

} // namespace zk
