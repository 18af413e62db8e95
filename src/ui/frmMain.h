#pragma once
#include "documents/CardsOrder.h"
#include "session/DesignSession.h"
#include "session/MainWindowLogic.h"
#include "session/MainWindowPanels.h"
#include "ui/OpenEdits.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

class clsAttrComp;
class ControlFocus;
class OpeningPlace;
struct ProgramContext;
class StatusPanel;

class frmMain;

// What the program around a main window decides for it (nothing: the window is alone).
struct MainWindowHost {
    // Asked when the window would otherwise close: false keeps it open. When the close ends
    // the program, the editors end with it and ask about what they hold unsaved. Missing: a
    // visible window's close ends the program.
    std::function<bool(const frmMain&)> mayClose;
    // "В&ыход": ends the program, closing every main window. Missing: the window closes.
    std::function<void(frmMain&)> exitProgram;
    // Why `action` ("Выгрузить данные") may not start now in the window, in words (empty, or
    // missing: it may): another window's running work uses what the windows share (the
    // document formatter, the reference database, the editor link, the settings).
    std::function<QString(const frmMain&, const QString& action)> sharedWorkRefusal;
};

// The program's main window: the component list with its search boxes and selection
// texts, the document notes, the status bar, the menus and the toolbar, the busy switch,
// and the design's load, refresh and write-back. The panels beside the list (title
// block, attributes, variants, card grid) come in through MainWindowPanels, document
// generation through DocumentCommands. The rules without windows are in DesignSession and
// MainWindowLogic. The code is in four files: frmMain.cpp (construction, opening, the busy
// switch, loading, events), frmMainBuild.cpp (menus, toolbar, client area, status bar, layout),
// frmMainList.cpp (the component list and the search boxes), frmMainCommands.cpp (the commands).
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `runMainAgain` is the load command's repeated program start (the window is hidden
    // first). `door` null: the program's own editor link.
    frmMain(ProgramContext& ctx, std::function<void(frmMain*)> runMainAgain,
            std::unique_ptr<MainWindowPanels> panels = nullptr, std::shared_ptr<DocumentCommands> docs = nullptr,
            std::unique_ptr<DesignDoor> door = nullptr, QWidget* parent = nullptr);
    ~frmMain() override;

    void set_ProgramHost(MainWindowHost host) { m_host = std::move(host); }
    // The window's close was accepted; it is deleted when the event loop comes round, and
    // until then it must not count as open.
    bool closed() const { return m_closed; }

    // Document generation for "Вы&полнить..." and the execute drop-down (none: both off).
    void set_DocumentCommands(std::shared_ptr<DocumentCommands> docs);
    DocumentCommands* documentCommands() const { return m_docs.get(); }

    // The opening: place, views, status bar, then the design is read. Shows the window.
    void Open();

    // ---- services for the panels and for document generation ----
    void SetMainFormReady(bool bReady);
    bool isReady() const { return m_ready; }
    bool gbLoading = false;
    // Blanks shown as "•" in the attribute boxes (the setting ViewSpaces, read at opening).
    bool ViewSpaces() const { return bViewSpaces; }
    StatusPanel& stateLabel() const;
    // A notice of the ready window in its state label, beside the selected designators above
    // the list (why an edit is not taken, what it left out); empty: none. It stays until the
    // next one; a long operation writes its progress there meanwhile.
    void ShowStateNotice(const QString& text);
    // What runs now, in the words the window says it with ("Идёт выгрузка"); empty while
    // the window is idle. A command that arrives meanwhile is refused with these words.
    QString RunningCommand() const;
    // Marks an operation that is no command of this window (a build from the Execute
    // dialog) as running; empty: it ended. Gives back what was marked before.
    QString MarkRunning(const QString& words);
    // Says in the status bar that a command was refused because another runs: `words`, or
    // when empty those of `RunningCommand`. It stays until nothing runs any more: a command,
    // a build or the window's own load has ended.
    void SayRefused(const QString& words = QString());
    // True, after a box has said why, when `action`, which uses what the windows share, must
    // wait for another window's work with it (see MainWindowHost::sharedWorkRefusal).
    bool RefusedForSharedWork(const QString& action);
    // Why `action` must wait so; empty when it need not.
    QString SharedWorkRefusal(const QString& action) const;
    DesignSession& session() { return m_session; }
    MainWindowPanels& panels() { return *m_panels; }
    // The notes box's change handling; document generation calls it before a build.
    void txtNotes_Change();
    std::vector<ProductVariant> ProductVarNums() const { return m_panels->ProductVarNums(); }
    // The card name of the first card form whose number is `sCardNumb` (exact); empty when
    // no form has it.
    QString CardNameByCardNumb(const QString& sCardNumb) const;
    // The reference tables read when the window opened: the card forms (arrCards) and the
    // per-name properties (garrProperties).
    const QList<QStringList>& arrCards() const { return m_cards; }
    const QList<QStringList>& garrProperties() const { return m_properties; }
    // The per-name table after the reference database changed it.
    void set_garrProperties(QList<QStringList> rows);
    // Puts a component's name into its row together with the card form of that name (the
    // card column and the designator's tip), found as the card set finds it: the list and
    // the card panel show whatever form the card set prints for the name, after an edit as
    // after a fresh read.
    void SetRowName(QTreeWidgetItem* row, const QString& name) const;

    // Binds the editor link again to the editor this window's design was read from (the
    // load dialog, cancelled, may have bound another one meanwhile).
    void RestoreDesignBinding();

    // The focus as it moves between the window's controls (what the panels' controls do on
    // entering and leaving them answers it too).
    ControlFocus& controlFocus() const { return *m_controlFocus; }
    // The window's in-place editors: a command that uses what an open one edits ends it first.
    OpenEdits& openEdits() { return m_openEdits; }

    // Places the list, the notes and the panels' places after a size or view change.
    void Layout();
    // The window's place in twips, its outer frame: the place it opened at while the user
    // has not moved or resized it.
    FormPlace WindowPlace() const;

    // ---- loading ----
    void LoadData();
    bool AttrIsChanged() const { return m_session.AttrIsChanged(*m_panels); }

    // ---- commands ----
    void mnuFileLoad_Click();
    void mnuFileExec_Click();
    // The document workbook the next build fills (see DocumentCommands).
    void mnuFileOpenDoc_Click();
    void mnuFileDocSheet_Click();
    void mnuFileCloseDoc_Click();
    void mnuFileUnload_Click();
    void mnuFileExit_Click();
    void mnuViewRefresh_Click();
    void mnuViewWtop_Click();
    void mnuViewNotes_Click();
    void mnuSelRow_Click();
    void mnuHelpAbout_Click();
    void ExecuteDropDown_Click(const QString& key);
    void RefDesToClipboard(bool bOfProd);
    void SelectComponents(bool bEqual);

    // ---- component list ----
    void FillingListView(int lDataType, const QString& sVN, int iVN);
    void ListViewCompRefresh();
    void ListViewItemsClear();
    void lvComp_ItemClick(QTreeWidgetItem* item);
    // Makes `row` the list's one selected row, scrolls to it and shows it in the panels, as a
    // click on it does.
    void SelectAndShow(QTreeWidgetItem* row);
    // No row is selected, and the panels show no component.
    void SelectNone();
    void lvComp_ColumnClick(int column);
    void SelectionCountInStatusBar();
    bool SelectedItemsIsEqual() const;
    // The row of a designator (key "k" + designator), or null.
    QTreeWidgetItem* RowByKey(const QString& key) const { return m_rowsByKey.value(key); }
    // The component index a row stands for (its tag).
    static int RowTag(const QTreeWidgetItem* item);
    // The component a row stands for; null for no row or a tag outside the design.
    clsAttrComp* RowComponent(const QTreeWidgetItem* row) const;
    // The row is ticked: its component belongs to the variant the list shows. In selection
    // mode its check box says so; the list of one variant, which has no check boxes, ticks
    // the components of that variant.
    bool RowTicked(const QTreeWidgetItem* row) const;
    // The selected rows, top to bottom.
    QList<QTreeWidgetItem*> SelectedRowsInListOrder() const;
    // A row whose component was edited shows it anew: icon, name and note of variant `sVN`,
    // its variants, and the tick `ticked` (when the row has a check box).
    void CompItemRefresh(QTreeWidgetItem* row, const QString& sVN, bool ticked);
    // Takes a row out of the list.
    void CompItemRemove(QTreeWidgetItem* row);

    // ---- search ----
    void FindComponent();

    // Status-bar panels by key: "chk", "sel", "all", "exc", "mtbf", "db".
    QLabel* panel(const QString& key) const { return m_panelLabels.value(key); }

    // Controls other code and the tests reach.
    QToolBar* tbMain = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* lblState = nullptr;
    QLabel* lblRefDesSel = nullptr;
    QTreeWidget* lvComp = nullptr;
    QLabel* lblNotes = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QWidget* picViewList = nullptr;
    QCheckBox* chkExclude = nullptr;
    QLineEdit* txtFind[2] = {nullptr, nullptr};
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuSch = nullptr;
    QMenu* mnuProd = nullptr;
    QMenu* mnuSel = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuComps = nullptr;
    QMenu* mnuExecute = nullptr; // the execute button's drop-down
    QAction* mnuFileLoad = nullptr;
    QAction* mnuFileExec = nullptr;
    QAction* mnuFileOpenDoc = nullptr;
    QAction* mnuFileDocSheet = nullptr;
    QAction* mnuFileCloseDoc = nullptr;
    QAction* mnuFileUnload = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuViewWtop = nullptr;
    QAction* mnuViewNotes = nullptr;
    QAction* mnuViewVars = nullptr;
    QAction* mnuViewCard = nullptr;
    QAction* mnuViewRefresh = nullptr;
    QAction* mnuSchRefDesIn = nullptr;
    QAction* mnuSchRefDesOut = nullptr;
    QAction* mnuSelRow = nullptr;
    QAction* mnuSettsAction = nullptr;
    QAction* mnuHelpAbout = nullptr;
    QToolButton* ToolButton(const QString& key) const { return m_buttons.value(key); }
    bool ProgressShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildClient();
    void BuildStatusBar();
    void Timer1_Timer();
    // The state label's place: busy, in the middle of the window; ready with a notice, at the
    // right end of the selection strip, which gives it the room it needs.
    void PlaceStateLabel();
    // The designators as far as the strip's width shows them.
    void FitDesignators();
    void PlaceWindow();
    void StoreWindowPlace();
    // True when this window may close as far as the program around it is concerned (see
    // MainWindowHost::mayClose).
    bool hostMayClose();
    QIcon RowIcon(const QString& key);
    void CompItemAdd(int index, const QString& sVN, QList<QTreeWidgetItem*>& rows);
    void SortList();
    void SelectOnly(QTreeWidgetItem* item);
    // Entering a search box empties it and, unless the list's selection is to stay
    // (`keepSelection`), starts the search from the top with the first row selected.
    void txtFind_GotFocus(int index, bool keepSelection = false);
    void txtFind_Change(int index);
    void txtFind_LostFocus(int index);
    // True when leaving the list asks about rows of different kinds.
    bool ListLeavingAsks() const;
    // Asks about rows of different kinds when the list is left; false when the answer was
    // "Нет", which gives the list the focus back.
    bool lvComp_LostFocus();
    // The focus moved from one of the window's controls to another: the list, and a search
    // box that a moment left entered, are left, and a search box is entered.
    void ControlFocusMoved(QWidget* from, QWidget* to);
    void ShowComponentsMenu(const QPoint& globalPos);
    // A command runs only while the window is ready and no other command runs, and one that
    // uses what the windows share (`sharedAction` names it: "Обновить данные") only while no
    // other window's work uses it; true when this one may start (the caller then ends it with
    // EndCommand). `running` is what a command refused meanwhile is told. Refused, it says so.
    // `endsOpenEdits`: the command writes, reads, re-shows or closes what in-place editors edit;
    // their open edits end first (OpenEdits), and it does not start while an editor holds a text
    // Enter would refuse.
    bool BeginCommand(const QString& running = QString(), const QString& sharedAction = QString(),
                      bool endsOpenEdits = false);
    void EndCommand();
    // A command of the document menu, run as one of the window's commands.
    void DocumentCommand(const std::function<void(DocumentCommands&)>& run);
    // Takes a refusal's words out of the status bar once nothing runs (RunningCommand empty).
    void ForgetRefusalWhenIdle();
    void Hourglass(bool on);
    void SetTopmost(bool on);

    ProgramContext& m_ctx;
    std::function<void(frmMain*)> m_runMainAgain;
    MainWindowHost m_host;
    std::unique_ptr<MainWindowPanels> m_panels;
    std::shared_ptr<DocumentCommands> m_docs;
    std::unique_ptr<DesignDoor> m_door;
    DesignSession m_session;
    std::unique_ptr<StatusPanel> m_stateLabel;
    QString m_stateNotice;

    MainWindowSlots m_slots;
    QWidget* m_client = nullptr;
    QHash<QString, QLabel*> m_panelLabels;
    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, QIcon> m_icons;
    QHash<QString, QTreeWidgetItem*> m_rowsByKey;
    QTreeWidgetItem* m_shownRow = nullptr; // the row the panels show (its click ran last)
    QList<QAction*> m_membershipItems;     // "Компоненты": the separator and the four membership commands
    QTimer* Timer1 = nullptr;
    QAction* m_progressAction = nullptr; // the progress bar's place in the toolbar
    int nProgressStep = 0;
    bool m_ready = true;
    bool m_closed = false;
    OpeningPlace* m_place = nullptr; // the window's own
    ControlFocus* m_controlFocus = nullptr;
    OpenEdits m_openEdits;
    int m_commandDepth = 0;
    QString m_running; // what runs, as RunningCommand says it
    bool m_refusalShown = false;
    bool bViewSpaces = false;
    bool bShiftPressed = false;
    bool m_filling = false;
    bool m_askingSelection = false;
    int nLastFoundRow = 0;
    bool m_findEntered[2] = {false, false}; // the search box was entered and not left since
    ListSortState m_sort;
    QList<QStringList> m_properties;           // garrProperties
    std::optional<CardProperties> m_cardForms; // the card form of each name of m_properties
    QList<QStringList> m_cards;                // arrCards
};

} // namespace zk
