#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace zk {

// The about box: the program's name and version, and the version of its file.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const QString& appVersion, QWidget* parent = nullptr);

    QLabel* lblProgName = nullptr;
    QLabel* lblVer = nullptr;
    QPushButton* cmdExit = nullptr;
};

} // namespace zk
