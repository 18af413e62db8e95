/*
 * A dialog with one button that alternately strips the asterisks from reference designators and
 * puts them back. Removal reads the designator list from the design into m_list and passes it,
 * with the asterisk table, to AsterisksRemove. Restoring later hands the same m_list and table to
 * AsterisksAdd. The button's caption is the dialog's state: cmdAster_Click and closeEvent compare
 * it with kRemoveCaption and kRestoreCaption to choose what to do. On closing while marks are
 * still unrestored, the user is asked first, and then an optional m_mayClose check runs.
 */
#include "ui/frmAster.h"

#include "ui/DialogPictures.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zk {
namespace {

// Turns a rectangle designed in twips into pixels at the current desktop scale.
QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The largest count a result can show: a design holds at most 100,000 components.
constexpr int kLargestCount = 999999;
// Room around a text inside its label and between the rows of the dialog, in pixels.
constexpr int kTextPadding = 4;
constexpr int kRowGap = 6;

// The results without counts, shown centred.
const QString kNoDesignators = QStringLiteral("БПО не найдены.");
const QString kNoAsterisks = QStringLiteral("БПО со звездочками не найдены.");
const QString kNothingRestored = QStringLiteral("Звездочки не присоединены");

// The size a text needs in `label` (every line, at the label's font), with a little padding.
QSize textSize(const QLabel* label, const QString& text)
{
    // Without word wrap, boundingRect breaks lines only at '\n', so the height counts every line
    // of the multi-line results. The 4000-pixel box only bounds the measurement.
    const QSize size = label->fontMetrics().boundingRect(QRect(0, 0, 4000, 4000), Qt::AlignLeft, text).size();
    return size + QSize(2 * kTextPadding, kTextPadding);
}

} // namespace

// These captions double as the state flag, so a change here changes both the click and the close
// behaviour together.
const QString frmAster::kRemoveCaption = QStringLiteral("&Удалить звездочки");
const QString frmAster::kRestoreCaption = QStringLiteral("&Вернуть звездочки");
const QString frmAster::kBeforeRenumbering = QStringLiteral("До перенумерования БПО нажмите на кнопку");
const QString frmAster::kAfterRenumbering = QStringLiteral("После перенумерования БПО нажмите на кнопку");

QString frmAster::RemovalResult(int found, int removed)
{
    return QStringLiteral("Количество БПО:\n   - у которых найдены звездочки — %1\n"
                          "   - у которых удаленны звездочки — %2")
        .arg(found)
        .arg(removed);
}

// With added = 3 the result has the header line and one count line ending in 3.
QString frmAster::RestoreResult(int added)
{
    return QStringLiteral("Количество БПО:\n- к котрым присоединены звездочки — %1").arg(added);
}

// The context, prompter and table are kept by reference, so they must outlive the dialog.
frmAster::frmAster(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_prompter(prompter), m_table(table)
{
    setWindowTitle(QStringLiteral("Удалить/вернутьть звездочки"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_image = new QLabel(this);
    m_image->setScaledContents(true);
    m_image->setToolTip(QStringLiteral("Звездное небо"));

    lblMsg = new QLabel(kBeforeRenumbering, this);
    lblMsg->setAlignment(Qt::AlignCenter);

    cmdAster = new QPushButton(kRemoveCaption, this);
    connect(cmdAster, &QPushButton::clicked, this, &frmAster::cmdAster_Click);

    lblStat = new QLabel(this);
    // The layout runs before the picture is set, because the pixmap is rendered at the image
    // label's final size.
    layOutControls();
    m_image->setPixmap(StarrySkyPicture(m_image->size()));

    SetFormTopmost(this, true);
    // Once the load dialog has made way for it, it is the program's only window.
    ComeBackWhenMinimisedOutOfReach(*this);
}

void frmAster::layOutControls()
{
    // The designed layout, in pixels.
    const QRect image = twipsRect(150, 120, 4935, 1245);
    const QRect msg = twipsRect(600, 1500, 4035, 255);
    const QRect button = twipsRect(1463, 1800, 2295, 615);
    const QRect stat = twipsRect(1020, 2520, 3195, 615);
    const QSize designed(TwipsToPixels(5220), TwipsToPixels(3255));

    // What the texts need at the font the desktop gives the dialog.
    QSize msgNeed = textSize(lblMsg, kBeforeRenumbering).expandedTo(textSize(lblMsg, kAfterRenumbering));
    // Measuring with the largest count (999999) in every slot means no real result can overflow
    // the label. The centred one-line results are folded in too.
    QSize statNeed = textSize(lblStat, RemovalResult(kLargestCount, kLargestCount))
                         .expandedTo(textSize(lblStat, RestoreResult(kLargestCount)));
    for (const QString& centred : {kNoDesignators, kNoAsterisks, kNothingRestored})
        statNeed = statNeed.expandedTo(textSize(lblStat, centred));
    // The button is measured under both captions and then set back to the removal caption, so
    // swapping captions later never clips the text.
    QSize buttonNeed = cmdAster->sizeHint();
    cmdAster->setText(kRestoreCaption);
    buttonNeed = buttonNeed.expandedTo(cmdAster->sizeHint());
    cmdAster->setText(kRemoveCaption);

    const QSize msgSize = msg.size().expandedTo(msgNeed);
    const QSize buttonSize = button.size().expandedTo(buttonNeed);
    const QSize statSize = stat.size().expandedTo(statNeed);
    const int margin = image.left();
    // The dialog is as wide as the design or as the widest control plus the image's left margin on
    // both sides, whichever is larger.
    const int width = std::max({designed.width(), msgSize.width() + 2 * margin, statSize.width() + 2 * margin,
                                buttonSize.width() + 2 * margin});

    // Rows keep their designed tops unless the row above has grown into them.
    const auto centred = [width](int top, QSize size) { return QRect(QPoint((width - size.width()) / 2, top), size); };
    m_image->setGeometry(margin, image.top(), width - 2 * margin, image.height());
    // Each row starts at its designed top or 6 pixels below the row above, whichever is lower. For
    // example, if the image's bottom is pixel 99, the message can start no higher than 106.
    lblMsg->setGeometry(centred(std::max(msg.top(), m_image->geometry().bottom() + 1 + kRowGap), msgSize));
    cmdAster->setGeometry(centred(std::max(button.top(), lblMsg->geometry().bottom() + 1 + kRowGap), buttonSize));
    lblStat->setGeometry(centred(std::max(stat.top(), cmdAster->geometry().bottom() + 1 + kRowGap), statSize));
    // The height grows only when the lowest row plus the bottom margin passes the designed height.
    const int height = std::max(designed.height(), lblStat->geometry().bottom() + 1 + margin);
    setFixedSize(width, height);
}

void frmAster::cmdAster_Click()
{
    lblStat->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events are processed so the cleared result and the wait cursor appear before the long work
    // starts. Repainting stays off until the result is set.
    QApplication::processEvents();
    setUpdatesEnabled(false);

    QString result;
    bool withCounts = false;
    if (cmdAster->text() == kRemoveCaption) {
        m_list = RefDesListFromPCAD(m_ctx, m_prompter);
        // value(0) gives an empty string for an empty list, so an empty list and an empty first
        // designator both count as none found.
        if (m_list.value(0).isEmpty()) {
            result = kNoDesignators;
        } else {
            int found = 0, removed = 0;
            AsterisksRemove(m_ctx, m_prompter, m_table, m_list, found, removed);
            if (found == 0) {
                result = kNoAsterisks;
            } else {
                withCounts = true;
                result = RemovalResult(found, removed);
                lblMsg->setText(kAfterRenumbering);
                // The button switches to restoring only when something was removed. If asterisks
                // were found but none removed, only the message changes.
                if (removed > 0)
                    cmdAster->setText(kRestoreCaption);
            }
        }
    } else {
        int added = 0;
        // Restoring works on the list kept from the last removal, not on a fresh read of the
        // design.
        AsterisksAdd(m_ctx, m_prompter, m_table, m_list, added);
        if (added == 0) {
            result = kNothingRestored;
        } else {
            withCounts = true;
            result = RestoreResult(added);
            lblMsg->setText(kBeforeRenumbering);
            cmdAster->setText(kRemoveCaption);
        }
    }
    // Results with counts are multi-line and read left-aligned. The one-line results are centred.
    lblStat->setAlignment(withCounts ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop));
    lblStat->setText(result);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// The dialog's own reject would only hide it, past its question and the editors'.
void frmAster::reject() { close(); }

void frmAster::closeEvent(QCloseEvent* event)
{
    // The marks live only in this program's memory: once it ends they cannot be restored.
    if (cmdAster->text() == kRestoreCaption && m_table.HasUnrestoredMarks()) {
        const MsgAnswer answer = m_prompter.Message(
            QStringLiteral("Звездочки не возвращены. После закрытия окна вернуть их будет нельзя.\r\n"
                           "Закрыть окно?"),
            MsgIcon::Question, MsgButtons::YesNo, kProgramTitle);
        // Any answer other than Yes keeps the dialog open, and the m_mayClose check is then not
        // asked.
        if (answer != MsgAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    // m_mayClose is optional: when it is empty, closing is not held back by it.
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace zk
