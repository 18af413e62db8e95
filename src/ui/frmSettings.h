#pragma once
#include "session/ReferenceDataLogic.h"
#include "session/SettingsDialogLogic.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

struct ProgramContext;
class LoginPhrase;
class frmLogin;
class frmMain;

// "Настройки": the program's options (only what the user changed is written, and takes
// effect at once), the drop-down lists of the reference database per element kind and
// attribute, and the failure rates of the design's components. Modal over the main window.
class frmSettings : public QDialog {
    Q_OBJECT
public:
    // `window` (optional) is the main window: its current component chooses the element
    // kind, its place is stored for the start-up position, its list is refilled when the
    // tolerance spacing changes, and it takes the failure rates read anew.
    frmSettings(ProgramContext& ctx, const LoginPhrase& loginPhrase, frmMain* window, QWidget* owner);
    ~frmSettings() override;

    // "Прин&ять": false when the attribute names were refused (then nothing was written).
    bool Apply();
    const SettingsDialogLogic& logic() const { return m_logic; }

    // ---- the pages and their controls (named as the user knows them) ----
    QTabWidget* tsSetts = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdApplay = nullptr;
    // Index = flag of the options table: 0..16 of the general and list-of-elements pages.
    QAbstractButton* chkPe[17] = {};
    QCheckBox* chkSp0 = nullptr;
    QCheckBox* chkRc = nullptr;
    QLabel* lblPlusMinus = nullptr;
    QCheckBox* chkAttrNameDef = nullptr;
    QLineEdit* txtAttrName[kAttrNameCount] = {};
    QLabel* lblFieldName[kAttrNameCount] = {};
    QLabel* imgLogo = nullptr;
    QLineEdit* txtLogoPath = nullptr;
    QPushButton* cmdLogoPath = nullptr;
    QComboBox* cbDateFormat = nullptr;
    QRadioButton* optPosOfLite[3] = {};
    QComboBox* cboNaimToPnum = nullptr;
    QComboBox* cboStartUpPos = nullptr;
    QComboBox* cboChar = nullptr;
    QListWidget* lstAttrName = nullptr;
    QPlainTextEdit* txtAttrList = nullptr;
    QTreeWidget* lvFr = nullptr;
    frmLogin* login() const { return m_login; }

    // The PCBCHARS column of the chosen attribute row; empty when none is chosen.
    QString FieldByAttrName() const;
    // Starts editing the failure rate of the selected row (F2), asking for the login first
    // where the database needs it. False when the edit does not start.
    bool StartFailureRateEdit();
    // The file dialog of "..." (tests replace it): the chosen path, empty when cancelled.
    std::function<QString()> chooseLogoFile;

    // "Выход" and the close box: closes, dropping what is pending, a failure rate still
    // being typed included.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildListsPage();
    QWidget* BuildPePage();
    QWidget* BuildSpPage();
    QWidget* BuildReliabilityPage();
    // A check box of the specification or reliability page that records its flag.
    QCheckBox* NewFlagBox(const QString& caption, SettingsFlag flag);
    void Open();
    void RefreshApplyState();
    void FlagClicked(int index, bool on);
    void UpdateSpacingCaptions();
    void UpdateLogoControls();
    void LogoPathCheck();
    void ShowAttrNames();
    void AttrNamesEnabled();
    void ShowAttrList();
    void FillFailureRates();
    void SortFailureRates(int column);
    void FailureRateEdited(QTreeWidgetItem* item, int column);
    QString WindowPlaceText() const;

    ProgramContext& m_ctx;
    const LoginPhrase& m_loginPhrase;
    frmMain* m_window;
    SettingsDialogLogic m_logic;
    AttrListEditor m_lists;
    frmLogin* m_login = nullptr;
    bool m_loading = false;
    bool m_fillingRates = false;
    bool m_rateSortAscending = true;
    QList<QStringList> m_properties; // garrProperties as last read
};

// The picture filter of the logo's file dialog (description and patterns, NUL-separated).
QString LogoPictureFilter();

} // namespace zk
