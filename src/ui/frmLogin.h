#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zk {

class LoginPhrase;

// The login asked before failure rates of the stock database may be edited. The pass
// phrase alone decides; the user name is shown for the user's sake. A wrong phrase keeps
// the dialog open without a message; the phrase box is emptied whenever the dialog hides,
// so the phrase stays in memory no longer than the dialog is shown.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    // `passed` is the program run's login flag: set by OK with the right phrase, cleared
    // by Cancel, left as it is by the close box.
    frmLogin(const LoginPhrase& phrase, bool& passed, const QString& userName, QWidget* owner);

    QLabel* lblLabels[2] = {nullptr, nullptr};
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void cmdOK_Click();
    void cmdCancel_Click();

    const LoginPhrase& m_phrase;
    bool& m_passed;
};

} // namespace zk
