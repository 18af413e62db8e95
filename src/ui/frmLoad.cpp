#include "ui/frmLoad.h"

#include "pcad/DbxLink.h"
#include "ui/DialogPictures.h"
#include "pcad/PcadWindows.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace zk {
namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

const QString kDbxWindowWarning = QStringLiteral("Если отображается окно P-CAD DBX, сначала закройте его.");

} // namespace

frmLoad::frmLoad(PcadContext& ctx, Prompter& prompter, const QString& appPath, LoadDialogHost host, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_prompter(prompter), m_host(std::move(host))
{
    setWindowTitle(QStringLiteral("Загрузить"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(5205), TwipsToPixels(5370));

    imgLoad = new QLabel(this);
    imgLoad->setGeometry(twipsRect(120, 120, 4950, 2625));
    imgLoad->setScaledContents(true);
    QPixmap picture;
    const QString custom = QDir(appPath).filePath(QStringLiteral("zkload.bmp"));
    if (FileExists(custom))
        picture.load(custom);
    imgLoad->setPixmap(picture.isNull() ? LoadDialogPicture(imgLoad->size()) : picture);

    auto* label1 = new QLabel(QStringLiteral("&Выберите файл из числа доступных :"), this);
    label1->setGeometry(twipsRect(240, 2820, 4035, 195));

    lstFiles = new QListWidget(this);
    lstFiles->setGeometry(twipsRect(135, 3060, 4935, 1230));
    label1->setBuddy(lstFiles);
    for (const PcadWindowRow& row : m_ctx.garrPcadWindows)
        lstFiles->addItem(row.title);
    // A line is checked when the user picks it (mouse, keyboard, or "Загрузить" with one
    // line listed): the list marks a current line of its own when it gets the focus, and
    // that is no choice.
    connect(lstFiles, &QListWidget::itemSelectionChanged, this, [this] { lstFiles_Click(); });

    auto* memo = new QLabel(QStringLiteral("ВНИМАНИЕ! Не забудьте сделать резервную копию файла."), this);
    // Centred over the whole width: the desktop's fonts run wider than the box was drawn for.
    memo->setGeometry(QRect(0, TwipsToPixels(4440), TwipsToPixels(5205), TwipsToPixels(195) + 4));
    memo->setAlignment(Qt::AlignCenter);
    QFont memoFont = memo->font();
    memoFont.setPointSizeF(memoFont.pointSizeF() * 0.85);
    memo->setFont(memoFont);

    auto* separator = new QFrame(this);
    separator->setGeometry(twipsRect(-225, 4740, 5655, 75));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    cmdAster = new QPushButton(this);
    cmdAster->setGeometry(twipsRect(180, 4920, 1215, 375));
    cmdAster->setIcon(AsteriskButtonIcon());
    cmdAster->setToolTip(QStringLiteral("Удалить/вернуть звездочки"));
    cmdAster->setAutoDefault(false);
    connect(cmdAster, &QPushButton::clicked, this, &frmLoad::cmdAster_Click);

    cmdLoad = new QPushButton(QStringLiteral("&Загрузить"), this);
    cmdLoad->setGeometry(twipsRect(1995, 4920, 1215, 375));
    cmdLoad->setToolTip(QStringLiteral("Загрузить данные компонентов"));
    cmdLoad->setDefault(true);
    connect(cmdLoad, &QPushButton::clicked, this, &frmLoad::cmdLoad_Click);

    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    cmdCancel->setGeometry(twipsRect(3780, 4920, 1215, 375));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoad::cmdCancel_Click);

    cmdAster->setVisible(!m_loadFromMain);
    // While the dialog is open the window it came from is hidden, or not there yet, and the
    // other windows may all close.
    ComeBackWhenMinimisedOutOfReach(*this);
}

void frmLoad::lstFiles_Click()
{
    const QList<QListWidgetItem*> chosen = lstFiles->selectedItems();
    if (chosen.isEmpty())
        return;
    const int row = lstFiles->row(chosen.first());
    // Pointing the link elsewhere under another window's read or write-back would cut that
    // exchange short. Refused, the line chosen before is shown again, so that the line shown
    // is the one "Загрузить" loads; both after the click, as a box opened inside the press
    // would leave the list taking the button as held, choosing lines as the mouse moves.
    if (const QString refusal = SharedWorkRefusal(QStringLiteral("Выбрать другой файл")); !refusal.isEmpty()) {
        QTimer::singleShot(0, this, [this, refusal] {
            {
                const QSignalBlocker quiet(lstFiles);
                if (m_chosenRow < 0)
                    lstFiles->clearSelection();
                else
                    lstFiles->setCurrentRow(m_chosenRow);
            }
            m_prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        });
        return;
    }
    // Copies the row into the current-design variables and brings its window to the front;
    // false when the window is gone.
    if (!SelectPcadWindow(m_ctx, row)) {
        m_prompter.Message(QStringLiteral("lstFiles_Click: Окно \"") + lstFiles->item(row)->text()
                           + QStringLiteral("\" не найдено"));
        m_prompter.Message(kDbxWindowWarning, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        m_bSkipNextLoad = true;
        return;
    }
    m_chosenRow = row;
    if (!InstalDBXDLL(m_ctx, m_prompter))
        return;
    raise();
    activateWindow();
    if (PcadIsOpen(m_ctx, m_prompter, m_ctx.gsPcadApp)) {
        setFocus();
    } else {
        m_prompter.Message(kDbxWindowWarning, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        m_bSkipNextLoad = true;
    }
}

bool frmLoad::EnsureSelection()
{
    if (!lstFiles->selectedItems().isEmpty())
        return true;
    if (lstFiles->count() != 1)
        return false;
    lstFiles->setCurrentRow(0); // selects the line, which runs the click steps
    return true;
}

QString frmLoad::SharedWorkRefusal(const QString& action) const
{
    return m_host.sharedWorkRefusal ? m_host.sharedWorkRefusal(action) : QString();
}

bool frmLoad::RefusedForSharedWork(const QString& action) const
{
    const QString refusal = SharedWorkRefusal(action);
    if (!refusal.isEmpty())
        m_prompter.Message(refusal, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    return !refusal.isEmpty();
}

void frmLoad::cmdLoad_Click()
{
    if (!EnsureSelection() || RefusedForSharedWork(QStringLiteral("Загрузить данные")))
        return;
    if (m_bSkipNextLoad) {
        m_bSkipNextLoad = false;
        return;
    }
    hide();
    if (m_loadFromMain) {
        m_loadFromMain = false;
        if (m_host.closeHiddenMainWindow)
            m_host.closeHiddenMainWindow();
    }
    if (m_host.showNewMainWindow)
        m_host.showNewMainWindow();
    QApplication::processEvents();
    close();
}

void frmLoad::cmdAster_Click()
{
    if (!EnsureSelection())
        return;
    hide();
    if (m_host.showAsteriskDialog)
        m_host.showAsteriskDialog();
    close();
}

void frmLoad::cmdCancel_Click() { close(); }

// The dialog's own reject would only hide it, and the main window hidden by the load
// command would stay hidden: every way out without loading goes through the close.
void frmLoad::reject() { close(); }

void frmLoad::closeEvent(QCloseEvent* event)
{
    // Coming back, the hidden window points the link at its own design again.
    if (m_loadFromMain && RefusedForSharedWork(QStringLiteral("Закрыть окно \"Загрузить\""))) {
        event->ignore();
        return;
    }
    hide();
    if (m_loadFromMain && m_host.showHiddenMainWindow)
        m_host.showHiddenMainWindow();
    event->accept();
}

} // namespace zk
