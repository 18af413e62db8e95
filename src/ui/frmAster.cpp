#include "ui/frmAster.h"

#include "ui/DialogPictures.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace zk {
namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

const QString kBeforeRenumbering = QStringLiteral("До перенумерования БПО нажмите на кнопку");
const QString kAfterRenumbering = QStringLiteral("После перенумерования БПО нажмите на кнопку");

} // namespace

const QString frmAster::kRemoveCaption = QStringLiteral("&Удалить звездочки");
const QString frmAster::kRestoreCaption = QStringLiteral("&Вернуть звездочки");

frmAster::frmAster(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, QWidget* parent)
    : QDialog(parent), m_ctx(ctx), m_prompter(prompter), m_table(table)
{
    setWindowTitle(QStringLiteral("Удалить/вернутьть звездочки"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(5220), TwipsToPixels(3255));

    auto* image = new QLabel(this);
    image->setGeometry(twipsRect(150, 120, 4935, 1245));
    image->setPixmap(StarrySkyPicture(image->size()));
    image->setScaledContents(true);
    image->setToolTip(QStringLiteral("Звездное небо"));

    lblMsg = new QLabel(kBeforeRenumbering, this);
    lblMsg->setGeometry(twipsRect(600, 1500, 4035, 255));
    lblMsg->setAlignment(Qt::AlignCenter);

    cmdAster = new QPushButton(kRemoveCaption, this);
    cmdAster->setGeometry(twipsRect(1463, 1800, 2295, 615));
    connect(cmdAster, &QPushButton::clicked, this, &frmAster::cmdAster_Click);

    lblStat = new QLabel(this);
    lblStat->setGeometry(twipsRect(1020, 2520, 3195, 615));

    SetFormTopmost(this, true);
}

void frmAster::cmdAster_Click()
{
    lblStat->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    setUpdatesEnabled(false);

    QString result;
    bool withCounts = false;
    if (cmdAster->text() == kRemoveCaption) {
        m_list = RefDesListFromPCAD(m_ctx, m_prompter);
        if (m_list.value(0).isEmpty()) {
            result = QStringLiteral("БПО не найдены.");
        } else {
            int found = 0, removed = 0;
            AsterisksRemove(m_ctx, m_prompter, m_table, m_list, found, removed);
            if (found == 0) {
                result = QStringLiteral("БПО со звездочками не найдены.");
            } else {
                withCounts = true;
                result = QStringLiteral("Количество БПО:\r\n   - у которых найдены звездочки — %1\r\n"
                                        "   - у которых удаленны звездочки — %2")
                             .arg(found)
                             .arg(removed);
                lblMsg->setText(kAfterRenumbering);
                if (removed > 0)
                    cmdAster->setText(kRestoreCaption);
            }
        }
    } else {
        int added = 0;
        AsterisksAdd(m_ctx, m_prompter, m_table, m_list, added);
        if (added == 0) {
            result = QStringLiteral("Звездочки не присоединены");
        } else {
            withCounts = true;
            result = QStringLiteral("Количество БПО:\r\n- к котрым присоединены звездочки — %1").arg(added);
            lblMsg->setText(kBeforeRenumbering);
            cmdAster->setText(kRemoveCaption);
        }
    }
    lblStat->setAlignment(withCounts ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop));
    lblStat->setText(QString(result).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void frmAster::closeEvent(QCloseEvent* event)
{
    // The marks live only in this program's memory: once it ends they cannot be restored.
    if (cmdAster->text() == kRestoreCaption && m_table.HasUnrestoredMarks()) {
        const MsgAnswer answer = m_prompter.Message(
            QStringLiteral("Звездочки не возвращены. После закрытия окна вернуть их будет нельзя.\r\n"
                           "Закрыть окно?"),
            MsgIcon::Question, MsgButtons::YesNo, kProgramTitle);
        if (answer != MsgAnswer::Yes) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

} // namespace zk
