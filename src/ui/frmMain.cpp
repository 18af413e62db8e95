// The main window's life: its construction, opening and place on the screen, the busy switch,
// loading the design, and its events.
#include "ui/frmMain.h"

#include "model/ModelContext.h"
#include "platform/dbx/EditorDesktop.h"
#include "pcad/StatusPanel.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/PcadDesignDoor.h"
#include "session/ProgramContext.h"
#include "ui/ControlFocus.h"
#include "ui/OpeningPlace.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <utility>

namespace zk {
namespace {

// What the state line says after a read of the design failed: the window keeps what it
// showed, or shows nothing of the design.
const QString kReadRefusedKeptNotice = QStringLiteral("Проект не прочитан: показаны данные прежнего чтения.");
const QString kReadRefusedNotice = QStringLiteral("Проект не прочитан: обновите данные, когда он будет доступен.");

// A status-bar panel or the state label, written by the long operations.
class LabelPanel final : public StatusPanel {
public:
    explicit LabelPanel(QLabel* label) : m_label(label) {}
    void set_Text(const QString& text) override
    {
        m_label->setText(text);
        m_label->repaint();
    }

private:
    QLabel* m_label;
};

// The menus' keys win over the text boxes' own: Ctrl+U would empty a box, Ctrl+E move its
// caret, and the next Enter write what is left into the selected components. The box
// declines a menu's key on its whole way up to the window, so the menu's command runs; a
// key whose command is off now does not reach the box either.
class MenuKeysFirst final : public QObject {
public:
    explicit MenuKeysFirst(QMainWindow* window) : QObject(window), m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        QWidget* focus = QApplication::focusWidget();
        const bool textBox =
            qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus);
        if (!textBox || focus->window() != m_window || !watched->isWidgetType()
            || static_cast<QWidget*>(watched)->window() != m_window || !IsMenuKey(*static_cast<QKeyEvent*>(event)))
            return false;
        event->ignore();
        return true;
    }

private:
    bool IsMenuKey(const QKeyEvent& key) const
    {
        if (key.modifiers() == Qt::NoModifier)
            return false;
        const QKeySequence pressed(key.keyCombination());
        QList<QAction*> actions = m_window->menuBar()->actions();
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (QMenu* menu = actions[i]->menu())
                actions += menu->actions();
            else if (actions[i]->shortcut() == pressed)
                return true;
        }
        return false;
    }

    QMainWindow* m_window;
};

QSize screenTwips()
{
    QSize screen(PixelsToTwips(1024), PixelsToTwips(768));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        screen = QSize(PixelsToTwips(s->availableGeometry().width()), PixelsToTwips(s->availableGeometry().height()));
    return screen;
}

} // namespace

frmMain::frmMain(ProgramContext& ctx, std::function<void(frmMain*)> runMainAgain,
                 std::unique_ptr<MainWindowPanels> panels, std::shared_ptr<DocumentCommands> docs,
                 std::unique_ptr<DesignDoor> door, QWidget* parent)
    : QMainWindow(parent),
      m_ctx(ctx),
      m_runMainAgain(std::move(runMainAgain)),
      m_panels(panels ? std::move(panels) : std::make_unique<MainWindowPanels>()),
      m_docs(std::move(docs)),
      m_door(door ? std::move(door) : std::make_unique<PcadDesignDoor>(ctx)),
      m_session(ctx.model ? ctx.model : std::make_shared<ModelContext>(), ctx.prompter),
      m_openEdits(ctx.prompter, *this)
{
    setWindowTitle(kProgramTitle);
    // The smallest window that still holds the attribute panel, the notes and the status bar.
    setMinimumSize(TwipsToPixels(2 * 60 + 5175 + 100), TwipsToPixels(2 * 480 + 4215 + 675 + 315 + 400));
    BuildMenus();
    BuildToolbar();
    BuildClient();
    BuildStatusBar();
    m_stateLabel = std::make_unique<LabelPanel>(lblState);

    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    m_controlFocus = new ControlFocus(*this);
    connect(m_controlFocus, &ControlFocus::moved, this, &frmMain::ControlFocusMoved);
    m_slots.window = this;
    m_panels->Build(m_slots);
    new MenuKeysFirst(this);
    m_place = new OpeningPlace(this);
}

frmMain::~frmMain()
{
    // The panels watch the window's widgets and read its members from their event filters.
    // Take the client area apart while the window is still whole: once this body has run,
    // hiding the window sends events that would reach them through a half-destroyed frmMain.
    lvComp = nullptr; // this window's own filter stands down too
    // Nor may a focus move while the controls go answer to it.
    delete std::exchange(m_controlFocus, nullptr);
    delete m_client;
    m_client = nullptr;
}

void frmMain::set_DocumentCommands(std::shared_ptr<DocumentCommands> docs)
{
    m_docs = std::move(docs);
    mnuFileExec->setEnabled(m_docs != nullptr);
    m_buttons.value(QStringLiteral("execute"))->setEnabled(m_docs != nullptr);
}

StatusPanel& frmMain::stateLabel() const { return *m_stateLabel; }

void frmMain::ShowStateNotice(const QString& text)
{
    m_stateNotice = text;
    if (!m_ready || gbLoading)
        return; // the label shows progress now; the notice follows when the window is ready
    lblState->setText(text);
    lblState->setVisible(!text.isEmpty());
    Layout();
}

// ---------------------------------------------------------------- opening and the window's place

void frmMain::Open()
{
    gbLoading = true;
    setWindowTitle(kProgramTitle + u' ' + m_ctx.gsAppVersion + QStringLiteral(".2"));
    PlaceWindow();
    bViewSpaces = ViewSpacesIsSet(m_ctx.store);
    FillDocPropsCaptions(m_session.model().docProps);
    if (m_ctx.goPCADMSEDB)
        m_cards = m_ctx.goPCADMSEDB->ArrayCards();
    if (mnuViewNotes->isChecked() != m_ctx.settings.gbViewNotes) {
        mnuViewNotes->setChecked(m_ctx.settings.gbViewNotes);
        mnuViewNotes_Click();
    }
    SetMainFormReady(false);
    setWindowTitle(windowTitle() + QStringLiteral("   ") + m_ctx.pcad.gsPcadTitle);
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено "));
    panel(QStringLiteral("all"))->setText(QStringLiteral("Всего "));
    panel(QStringLiteral("exc"))->setText(QStringLiteral("Исключено "));
    panel(QStringLiteral("mtbf"))->setText(QStringLiteral("Средняя наработка на отказ "));
    panel(QStringLiteral("db"))->setText(m_ctx.gsNaimDB);
    show();
    QApplication::processEvents();
    if (m_ctx.goPCADMSEDB)
        set_garrProperties(m_ctx.goPCADMSEDB->ArrayProperties());
    LoadData();
    gbLoading = false;
    SetMainFormReady(true);
}

void frmMain::PlaceWindow()
{
    const ProgramSettings& st = m_ctx.settings;
    m_place->Give(
        FormPlaceAtOpening(st.gsFormPositionStartUp, st.gsFormPositionTarget, st.gsFormPositionLast, screenTwips()));
}

FormPlace frmMain::WindowPlace() const { return m_place->Current(); }

void frmMain::StoreWindowPlace()
{
    const bool state = isMinimized() || isMaximized();
    m_ctx.store.Save(kSettingsSection, QStringLiteral("FormPositionLast"),
                     FormPositionText(FormPlaceAtClosing(WindowPlace(), state, screenTwips())));
}
// ---------------------------------------------------------------- busy switch

void frmMain::SetMainFormReady(bool bReady)
{
    // The hourglass is pushed once per busy period, whoever switches twice.
    if (bReady != m_ready) {
        if (bReady)
            QApplication::restoreOverrideCursor();
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Busy, the label is the operation's, which writes its progress into it; ready, it shows
    // the notice again.
    if (!bReady && lblState->text() == m_stateNotice)
        lblState->clear();
    else if (bReady && !gbLoading)
        lblState->setText(m_stateNotice);
    m_ready = bReady;
    lblState->setVisible(!bReady || gbLoading || !m_stateNotice.isEmpty());
    if (!m_stateNotice.isEmpty())
        Layout(); // the label moves between its busy and its ready place
    QApplication::processEvents();
    const bool cardMode = m_panels->CardMode();
    for (QWidget* w : {m_slots.fraAttr, static_cast<QWidget*>(picViewList), static_cast<QWidget*>(lblRefDesSel),
                       static_cast<QWidget*>(lvComp)})
        w->setVisible(bReady);
    txtNotes->setVisible(bReady);
    lblNotes->setVisible(bReady);
    m_progressAction->setVisible(!bReady);
    tbMain->setEnabled(bReady);
    for (QMenu* m : {mnuFile, mnuView, mnuSch, mnuProd, mnuSel})
        m->setEnabled(bReady);
    mnuSettsAction->setEnabled(bReady && m_panels->HasSettings());
    m_slots.fraVars->setVisible(bReady && !cardMode && mnuViewVars->isChecked());
    m_slots.fraRec->setVisible(bReady && !cardMode);
    m_slots.fgCard->setVisible(bReady && cardMode);
    m_slots.fraStamp->setVisible(bReady && m_ctx.gbDBIsBaza && m_panels->HasTitleBlockPanel());
    if (bReady)
        Timer1->stop();
    else
        Timer1->start();
    ForgetRefusalWhenIdle(); // the opening's load ends here, and no command ends it
}

QString frmMain::CardNameByCardNumb(const QString& sCardNumb) const
{
    for (const QStringList& row : m_cards)
        if (row.size() > 33 && row.at(32) == sCardNumb)
            return row.at(33);
    return {};
}

bool frmMain::ProgressShown() const { return m_progressAction->isVisible(); }

void frmMain::Timer1_Timer()
{
    if (++nProgressStep == 51) {
        nProgressStep = 0;
        return;
    }
    ProgressBar1->setValue(nProgressStep);
    QApplication::processEvents();
}

bool frmMain::BeginCommand(const QString& running, const QString& sharedAction, bool endsOpenEdits)
{
    // Events handled while an operation runs must not start a second one.
    if (!RunningCommand().isEmpty()) {
        SayRefused();
        return false;
    }
    if (!sharedAction.isEmpty() && RefusedForSharedWork(sharedAction))
        return false;
    ++m_commandDepth;
    if (endsOpenEdits && !m_openEdits.End()) {
        EndCommand();
        return false;
    }
    m_running = running;
    return true;
}

void frmMain::EndCommand()
{
    if (--m_commandDepth == 0)
        MarkRunning(QString());
}

QString frmMain::RunningCommand() const
{
    if (!m_running.isEmpty())
        return m_running;
    if (!m_ready || m_commandDepth > 0)
        return QStringLiteral("Идёт выполнение команды");
    return {};
}

QString frmMain::MarkRunning(const QString& words)
{
    QString before = std::exchange(m_running, words);
    ForgetRefusalWhenIdle();
    return before;
}

void frmMain::ForgetRefusalWhenIdle()
{
    // A refusal speaks of what ran; once nothing runs it would mislead, and it keeps the
    // count panels, whose place it takes, hidden.
    if (m_refusalShown && RunningCommand().isEmpty()) {
        statusBar()->clearMessage();
        m_refusalShown = false;
    }
}

QString frmMain::SharedWorkRefusal(const QString& action) const
{
    return m_host.sharedWorkRefusal ? m_host.sharedWorkRefusal(*this, action) : QString();
}

bool frmMain::RefusedForSharedWork(const QString& action)
{
    const QString refusal = SharedWorkRefusal(action);
    if (!refusal.isEmpty())
        m_ctx.prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    return !refusal.isEmpty();
}

void frmMain::SayRefused(const QString& words)
{
    statusBar()->showMessage(words.isEmpty() ? RunningCommand() : words);
    m_refusalShown = true;
}

void frmMain::Hourglass(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- loading

void frmMain::LoadData()
{
    // A read that fails replaces nothing: the counts go back to what the window still shows.
    const QStringList countPanels{QStringLiteral("sel"), QStringLiteral("all"), QStringLiteral("exc"),
                                  QStringLiteral("mtbf")};
    QStringList heldCounts;
    for (const QString& key : countPanels)
        heldCounts << panel(key)->text();
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено 0"));
    panel(QStringLiteral("mtbf"))->setText(QStringLiteral("Средняя наработка на отказ "));
    lblState->setText(QStringLiteral("Загрузка данных..."));
    QApplication::processEvents();
    const auto keepShown = [&] {
        for (qsizetype i = 0; i < countPanels.size(); ++i)
            panel(countPanels[i])->setText(heldCounts[i]);
        lblState->clear();
        ShowStateNotice(m_session.loaded() ? kReadRefusedKeptNotice : kReadRefusedNotice);
    };
    bool read = false;
    try {
        LabelPanel all(panel(QStringLiteral("all")));
        LabelPanel exc(panel(QStringLiteral("exc")));
        QString prodsText;
        read = m_session.Read(*m_door, &all, &exc, prodsText);
        if (!read) {
            keepShown();
            return;
        }
        // The reader replaced the components: no row may keep pointing into the old ones,
        // also when a later step fails.
        ListViewItemsClear();
        if (m_stateNotice == kReadRefusedKeptNotice || m_stateNotice == kReadRefusedNotice)
            ShowStateNotice(QString());
        lblState->setText(QStringLiteral("Обработка данных..."));
        QApplication::processEvents();
        QString notes = m_session.sNotesAsLoaded();
        txtNotes->setPlainText(notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        txtNotes_Change();
        m_panels->LoadVariants(prodsText);
        FillingListView(1, QString(), 0);
        m_panels->VariantModeAfterLoad();
        m_panels->SetDocProps();
        lblState->clear();
    } catch (const std::exception& e) {
        if (read)
            ListViewItemsClear();
        else
            keepShown();
        m_ctx.prompter.Message(QStringLiteral("LoadData: ") + QString::fromUtf8(e.what()));
    }
}

void frmMain::RestoreDesignBinding() { m_session.PointLinkBack(*m_door); }

// ---------------------------------------------------------------- events

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (!lvComp) // still being built
        return QMainWindow::eventFilter(watched, event);
    if (watched == m_client && event->type() == QEvent::Resize)
        Layout();
    for (int i = 0; i < 2; ++i) {
        if (watched != txtFind[i])
            continue;
        // A moment leaves the box entered (it is entered when the focus moves to it).
        if (event->type() == QEvent::FocusOut && !ControlFocus::ForAMoment(static_cast<QFocusEvent*>(event)->reason())
            && m_findEntered[i])
            txtFind_LostFocus(i);
        return false;
    }
    if (watched == lvComp) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            bShiftPressed = true;
        } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) {
            bShiftPressed = false;
            if (QTreeWidgetItem* row = lvComp->currentItem(); row && row->isSelected())
                lvComp_ItemClick(row);
        } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
                   && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            // The space key ticks the current row wherever the row was clicked: the view itself
            // looks for a check box only in the column that is current.
            QTreeWidgetItem* row = lvComp->currentItem();
            if (row && row->data(0, Qt::CheckStateRole).isValid() && lvComp->currentIndex().column() != 0) {
                row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return true;
            }
        }
    } else if (watched == lvComp->viewport() && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->modifiers() != Qt::ShiftModifier)
            bShiftPressed = false;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::ControlFocusMoved(QWidget* from, QWidget* to)
{
    if (!lvComp)
        return;
    // The edit left ends first, before the control taken shows anything else. A text Enter
    // refuses keeps the editor and the focus: the move, and the click that made it, do nothing.
    if (!m_openEdits.Left(from)) {
        m_controlFocus->TakeBack(from);
        return;
    }
    // A box left for a moment is left now, when the focus goes on from there to another
    // control (the box's own focus events do the rest).
    for (int i = 0; i < 2; ++i)
        if (m_findEntered[i] && to != txtFind[i])
            txtFind_LostFocus(i);
    const int box = to == txtFind[0] ? 0 : to == txtFind[1] ? 1 : -1;
    if (from == lvComp) {
        // The question comes once the focus has settled. A search box waits for it: its entry
        // would replace the selection asked about.
        const bool boxWaits = box >= 0 && ListLeavingAsks();
        QTimer::singleShot(0, this, [this, box, boxWaits] {
            const bool kept = lvComp_LostFocus();
            if (boxWaits && kept && !m_findEntered[box] && focusWidget() == txtFind[box])
                txtFind_GotFocus(box, true);
        });
        if (boxWaits)
            return;
    }
    if (box >= 0 && !m_findEntered[box])
        txtFind_GotFocus(box);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // A window whose operation is still running (its close box stays live while the
    // message loop turns) does not close under it.
    if (!RunningCommand().isEmpty()) {
        SayRefused();
        event->ignore();
        return;
    }
    // What an editor holds open is a change the question asks about.
    ++m_commandDepth;
    const bool ended = m_openEdits.End();
    --m_commandDepth;
    if (!ended) {
        event->ignore();
        return;
    }
    // Its question may write the changes back and save them through the editor link.
    if (m_session.loaded() && m_session.HasUnsavedChanges(*m_panels)
        && RefusedForSharedWork(QStringLiteral("Закрыть окно"))) {
        event->ignore();
        return;
    }
    ++m_commandDepth;
    const bool may = (!m_session.loaded() || m_session.MayClose(*m_door, *m_panels, [this](bool on) { Hourglass(on); }))
                     && hostMayClose();
    --m_commandDepth;
    ForgetRefusalWhenIdle();
    if (!may) {
        event->ignore();
        return;
    }
    StoreWindowPlace();
    m_closed = true;
    event->accept();
}

bool frmMain::hostMayClose()
{
    if (m_host.mayClose)
        return m_host.mayClose(*this);
    return !isVisible() || m_ctx.pcad.EditorsMayEnd();
}

} // namespace zk
