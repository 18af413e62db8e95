/*
 * Builds the Execute dialog and keeps it in step with ExecDialogLogic, which holds every choice.
 * Each user click is forwarded to the logic and followed by Refresh, which writes the logic's
 * state back into all the controls. The m_refreshing flag stops the signals that Refresh itself
 * causes from going back to the logic. FitToVariants sizes the list and the dialog from the
 * variant texts. The show and activation events reload the logic's state before it is displayed.
 */
#include "ui/frmExec.h"

#include "documents/DocumentWorkspace.h"
#include "documents/ExecDialogLogic.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "ui/PlaceBetweenShowings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QStyle>
#include <QVBoxLayout>

namespace zk {

namespace {

// The banner across the top of the dialog, drawn by the program.
QPixmap Banner(const QSize& size)
{
    // The banner is a horizontal gradient between two fixed colours, with a bold caption at 1.4
    // times the default point size, inset 12 pixels from the left.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    g.setColorAt(1, QColor(0x8f, 0xa9, 0xd4));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(12, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Зорвик"));
    return pm;
}

} // namespace

// On the offscreen and minimal platforms the workspace gets an empty hand-over. Otherwise it gets
// a callable that returns QDesktopServices::openUrl's success for the file's local URL.
void UseDesktopHandOver(DocumentWorkspace& workspace)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform == u"minimal") {
        workspace.set_HandOver({});
        return;
    }
    workspace.set_HandOver([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

frmExec::frmExec(ExecDialogLogic& logic, QWidget* parent) : QDialog(parent), m_logic(logic)
{
    setWindowTitle(QStringLiteral("Выполнить"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    // Created with the dialog as its parent, so Qt deletes it with the dialog; nothing here keeps
    // a pointer to it.
    new PlaceBetweenShowings(this);

    auto* root = new QVBoxLayout(this);
    Image1 = new QLabel(this);
    Image1->setFixedHeight(TwipsToPixels(600));
    root->addWidget(Image1);

    auto* columns = new QHBoxLayout;
    root->addLayout(columns);
    auto* left = new QVBoxLayout;
    columns->addLayout(left);

    auto* fraDoc = new QGroupBox(QStringLiteral("Со&здать: "), this);
    auto* docLayout = new QVBoxLayout(fraDoc);
    const QStringList kinds{"&Перечень элементов", "&Спецификация", "&Ведомость покупных изделий", "&Комплект КРР",
                            "&Расчет надежности"};
    auto* docGroup = new QButtonGroup(this);
    // The button id, the array index and the number passed to ClickDocOut are all i, so the
    // logic's docOut() must stay within 0..4 for Refresh to index optDocOut.
    for (int i = 0; i < 5; ++i) {
        optDocOut[size_t(i)] = new QRadioButton(kinds[i], fraDoc);
        docGroup->addButton(optDocOut[size_t(i)], i);
        docLayout->addWidget(optDocOut[size_t(i)]);
        // clicked is emitted by user presses, not by setChecked, so Refresh's own setChecked calls
        // do not reach this lambda; the m_refreshing check is a second guard.
        connect(optDocOut[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_refreshing) {
                m_logic.ClickDocOut(i);
                Refresh();
            }
        });
    }
    optDocOut[ExecDialogLogic::kReliability]->setEnabled(false); // offered by the stored choice only
    left->addWidget(fraDoc);

    auto* fraForm = new QGroupBox(QStringLiteral("О&формление: "), this);
    auto* formLayout = new QGridLayout(fraForm);
    const QStringList modes{"Для п&ечати", "Для пр&осмотра", "Для ре&дактирования"};
    auto* modeGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optOutFor[size_t(i)] = new QRadioButton(modes[i], fraForm);
        modeGroup->addButton(optOutFor[size_t(i)], i);
        formLayout->addWidget(optOutFor[size_t(i)], i, 0, 1, 2);
        connect(optOutFor[size_t(i)], &QRadioButton::clicked, this, [this, i] {
            if (!m_refreshing) {
                m_logic.ClickOutFor(i);
                Refresh();
            }
        });
    }
    lblFirstPageNumber = new QLabel(QStringLiteral("Но&мер заглавного листа"), fraForm);
    cboFirstPageNumber = new QComboBox(fraForm);
    cboFirstPageNumber->setToolTip(QStringLiteral("Номер заглавного листа"));
    lblFirstPageNumber->setBuddy(cboFirstPageNumber);
    formLayout->addWidget(lblFirstPageNumber, 3, 0);
    formLayout->addWidget(cboFirstPageNumber, 3, 1);
    // A changed page index goes to the logic without a Refresh. Clearing and refilling the box
    // inside Refresh also emits this signal, which m_refreshing swallows.
    connect(cboFirstPageNumber, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing)
            m_logic.set_firstPageIndex(index);
    });
    left->addWidget(fraForm);

    auto* right = new QVBoxLayout;
    columns->addLayout(right);
    auto* fraVar = new QGroupBox(QStringLiteral("&Исполн."), this);
    auto* varLayout = new QVBoxLayout(fraVar);
    lbVars = new QListWidget(fraVar);
    varLayout->addWidget(lbVars);
    connect(lbVars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_refreshing)
            return;
        // The item's row is the variant's index, because Refresh builds one item per variant in
        // the logic's order.
        m_logic.ItemCheck(lbVars->row(item), item->checkState() == Qt::Checked);
        Refresh();
    });
    chkViewCiphers = new QCheckBox(QStringLiteral("Показать &шифры (коды)"), fraVar);
    varLayout->addWidget(chkViewCiphers);
    connect(chkViewCiphers, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_refreshing)
            m_logic.ClickViewCiphers(on);
    });
    right->addWidget(fraVar);

    auto* fra = new QGroupBox(QStringLiteral("Вставить текущую дату"), this);
    auto* dateLayout = new QGridLayout(fra);
    const QStringList dates{"Р&азраб.", "Пров&.", "Доб. по&ле", "Н. ко&нтр.", "&Утв.", "И&зм."};
    for (int i = 0; i < 6; ++i) {
        chkDate[size_t(i)] = new QCheckBox(dates[i], fra);
        lblDate[size_t(i)] = new QLabel(fra);
        lblDate[size_t(i)]->setMinimumWidth(TwipsToPixels(900));
        // Two columns of three: i%3 gives the row and (i/3)*2 the column pair. For example, i=4
        // puts the check box at row 1, column 2 and its label at column 3.
        dateLayout->addWidget(chkDate[size_t(i)], i % 3, (i / 3) * 2);
        dateLayout->addWidget(lblDate[size_t(i)], i % 3, (i / 3) * 2 + 1);
        connect(chkDate[size_t(i)], &QCheckBox::clicked, this, [this, i](bool on) {
            if (!m_refreshing) {
                m_logic.ClickDate(i, on);
                Refresh();
            }
        });
    }
    root->addWidget(fra);

    lblTarget = new QLabel(this);
    // Plain text, so a sheet or workbook name containing markup characters is shown literally.
    lblTarget->setTextFormat(Qt::PlainText);
    lblTarget->setWordWrap(true);
    lblTarget->setFrameShape(QFrame::StyledPanel);
    lblTarget->setMargin(4);
    // Stays hidden until Refresh gets non-empty target words.
    lblTarget->hide();
    root->addWidget(lblTarget);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdExecute = new QPushButton(QStringLiteral("В&ыполнить"), this);
    cmdExecute->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(cmdExecute);
    buttons->addWidget(cmdCancel);
    root->addLayout(buttons);
    connect(cmdExecute, &QPushButton::clicked, this, &frmExec::cmdExecute_Click);
    // Cancel goes through the reject override, so the logic is told before the dialog hides.
    connect(cmdCancel, &QPushButton::clicked, this, &frmExec::reject);
    // The logic hides the window through this callable; the destructor clears it so the logic
    // cannot call into a destroyed dialog.
    m_logic.set_HideWindow([this] { hide(); });

    // The list is still empty here, so this only fixes the designed minimum size.
    FitToVariants();
}

frmExec::~frmExec() { m_logic.set_HideWindow({}); }

void frmExec::reject()
{
    // The logic is told first; QDialog::reject then hides the dialog.
    m_logic.cmdCancel_Click();
    QDialog::reject();
}

void frmExec::changeEvent(QEvent* event)
{
    // Back from the main window, where the variants may have changed, the list shows what a
    // build would take.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_logic.building()) {
        // ActivationChange arrives both on gaining and on losing activation; isActiveWindow keeps
        // only the gaining case.
        m_logic.FollowActiveVariants();
        Refresh();
    }
    QDialog::changeEvent(event);
}

void frmExec::showEvent(QShowEvent* event)
{
    m_logic.Show();
    Refresh();
    // The banner is drawn at show time, after FitToVariants has fixed the width, and spans the
    // width minus twice the layout's left margin.
    Image1->setPixmap(Banner(QSize(width() - 2 * layout()->contentsMargins().left(), Image1->height())));
    QDialog::showEvent(event);
}

void frmExec::FitToVariants()
{
    // Numbers, codes and literas are read whole: the list is as wide as its widest item and
    // the dialog grows with it, never below its designed size.
    int widest = 0;
    // The widest item text in the list's own font decides the width; with no items it stays 0.
    for (int i = 0; i < lbVars->count(); ++i)
        widest = std::max(widest, lbVars->fontMetrics().horizontalAdvance(lbVars->item(i)->text()));
    const int check = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    lbVars->setMinimumWidth(widest + check + scroll + 2 * lbVars->frameWidth() + 12);
    // The previous fixed size is released first; otherwise it would cap the layout's size hint.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize wanted = layout()->sizeHint();
    // Never smaller than the designed size: if the hint is narrower than 7800 twips, that width is
    // kept.
    setFixedSize(std::max(TwipsToPixels(7800), wanted.width()), std::max(TwipsToPixels(6900), wanted.height()));
}

void frmExec::cmdExecute_Click()
{
    // The logic hides the window itself before it hands over.
    m_logic.cmdExecute_Click();
    // When the logic hid the window for a build, no Refresh is done; the next showEvent refreshes
    // anyway.
    if (m_logic.visible())
        Refresh();
}

void frmExec::Refresh()
{
    // Every setter below can emit a signal whose handler checks this flag. Without it,
    // setCheckState's itemChanged would call ItemCheck and Refresh again in the middle of
    // rebuilding the list.
    m_refreshing = true;
    optDocOut[size_t(m_logic.docOut())]->setChecked(true);
    optOutFor[size_t(m_logic.outFor())]->setChecked(true);
    optOutFor[ExecDialogLogic::kEditable]->setEnabled(m_logic.editableEnabled());
    // The items are refilled only when their count differs from the logic's list; the index and
    // enabled state are set every time.
    if (cboFirstPageNumber->count() != m_logic.firstPageItems().size()) {
        cboFirstPageNumber->clear();
        cboFirstPageNumber->addItems(m_logic.firstPageItems());
    }
    cboFirstPageNumber->setCurrentIndex(m_logic.firstPageIndex());
    cboFirstPageNumber->setEnabled(m_logic.firstPageEnabled());
    lblFirstPageNumber->setEnabled(m_logic.firstPageEnabled());

    // The list is rebuilt on every refresh, so no item pointer survives a Refresh.
    lbVars->clear();
    for (const auto& item : m_logic.variants()) {
        // Number, code and litera side by side; a tab inside a code shows as the gap does.
        const QString text = QStringList{item.row.number, item.row.code, item.row.litera}.join(u'\t');
        // The tab joins, and any tab inside a field, become four spaces. For example, number "1",
        // code "A", litera "B" show as "1    A    B".
        auto* it = new QListWidgetItem(QString(text).replace(u'\t', QStringLiteral("    ")), lbVars);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        it->setCheckState(item.checked ? Qt::Checked : Qt::Unchecked);
    }
    // No row is left current, so no row shows as focused or selected after the rebuild.
    lbVars->setCurrentRow(-1);
    // Without a callback the words are empty and the label stays hidden.
    const QString target = m_targetWords ? m_targetWords() : QString();
    lblTarget->setText(target.isEmpty() ? QString()
                                        : target
                                              + QStringLiteral(" Документ, оформление и номер листа, выбранные "
                                                               "здесь, к нему не применяются; комплект КРР "
                                                               "создается в новой книге."));
    lblTarget->setVisible(!target.isEmpty());
    // Run after the list is refilled, because the widths depend on the new texts.
    FitToVariants();
    chkViewCiphers->setChecked(m_logic.viewCiphers());
    chkViewCiphers->setEnabled(m_logic.viewCiphersEnabled());
    // Indices 0..5 match the six date rows built in the constructor.
    for (int i = 0; i < 6; ++i) {
        chkDate[size_t(i)]->setChecked(m_logic.dateChecked(i));
        lblDate[size_t(i)]->setText(m_logic.dateLabel(i));
    }
    m_refreshing = false;
}

} // namespace zk
