/*
 * Shows how the current component's record falls into rows for each of four document kinds, one
 * tab each, and lets the user move only the line breaks. The RecordRows object computes the
 * breaks. This widget fits the broken text to each box's pixel width, guards every box so that any
 * other edit is undone, and draws a draggable coloured bar whose position is stored per tab in
 * twips. Choosing a tab runs tsRec_Click, then RecordsByRows, then ShowInBox. A break key runs
 * eventFilter, then RecMaskKeyDown, then ShowInBox. A change in a viewport's width refits the box
 * from m_broken. The m_inserting flag and m_guard work together: text the panel itself sets goes
 * through, and text the user types is put back.
 */
#include "ui/RecordRowsPanel.h"

#include "platform/desktop/SettingsStore.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "settings/ProgramSettings.h"
#include "session/MainWindowPanels.h"
#include "session/ProgramContext.h"
#include "ui/frmMain.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTabBar>

namespace zk {

namespace {

// The margin TextForTextBox keeps when fitting text to a box's width.
constexpr int kMarginPixels = 5; // 80 twips

// Converts a box to its index in the per-box arrays.
size_t At(RecBox b) { return static_cast<size_t>(b); }

// One tab's caption, the settings key for that tab's bar position, and the bar's colour.
struct TabDef {
    const char* caption;
    const char* key;
    QColor colour;
};
// Tab number t (1 to 4) uses kTabs[t - 1].
const TabDef kTabs[4] = {{"ПЭ", "SplitterPeLeft", QColor(0, 255, 255)},
                         {"СП", "SplitterSpLeft", QColor(0, 192, 0)},
                         {"ВП", "SplitterVpLeft", QColor(192, 0, 192)},
                         {"КРР", "SplitterCrLeft", QColor(255, 128, 0)}};

} // namespace

RecordRowsPanel::RecordRowsPanel(ProgramContext& ctx, frmMain& window, const MainWindowPanels& variants,
                                 QWidget* parent)
    : QGroupBox(QStringLiteral("Распределение записи по строкам"), parent),
      m_ctx(ctx),
      m_window(window),
      m_variants(variants)
{
    // Settings, database, computer name and user name are passed as lambdas over ctx, so
    // RecordRows reads them from ctx when it needs them; ctx must therefore outlive this panel.
    m_rows = std::make_unique<RecordRows>(
        window.session().model(), [&ctx] { return BlankSettingsOf(ctx.settings); },
        [&ctx] { return ctx.goPCADMSEDB.get(); }, ctx.prompter, [&ctx] { return ctx.gsComputerName; },
        [&ctx] { return ctx.gsUserName; });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    tsRec = new QTabBar(this);
    for (const TabDef& t : kTabs)
        tsRec->addTab(QString::fromUtf8(t.caption));
    grid->addWidget(tsRec, 0, 0);
    // The third box has no caption, so it gets no label and its m_labels entry stays null. The
    // grid line advances only for widgets actually added.
    const char* captions[kRecBoxCount] = {"Одино&чная запись:", "В &группе под заголовком:", nullptr, "Примечание&:"};
    int line = 1;
    for (int i = 0; i < kRecBoxCount; ++i) {
        auto* box = new QPlainTextEdit(this);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true);
        box->installEventFilter(this);
        // Refitting is driven by the viewport's resize events, not the box's, because the viewport
        // width is what the text is fitted to.
        box->viewport()->installEventFilter(this); // fitted again whenever its width changes
        m_boxes[static_cast<size_t>(i)] = box;
        if (captions[i]) {
            auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
            label->setBuddy(box);
            m_labels[static_cast<size_t>(i)] = label;
            grid->addWidget(label, line++, 0);
        }
        grid->addWidget(box, line++, 0);
        const RecBox b = static_cast<RecBox>(i);
        connect(box, &QPlainTextEdit::textChanged, this, [this, b] {
            QPlainTextEdit* bx = m_boxes[At(b)];
            // While the window is loading, no change is checked or undone.
            if (m_window.gbLoading)
                return;
            // Only the breaks may change: any other change is undone, in a box without a
            // record too, which keeps nothing typed.
            if (!m_inserting && TypedPlainText(bx) != m_guard[At(b)]) {
                const QSignalBlocker block(bx);
                bx->setPlainText(m_guard[At(b)]);
            }
            // The tooltip shows the number of rows the box's text takes.
            bx->setToolTip(RecordRows::RowsCount(TypedPlainText(bx)));
        });
    }
    // The stretch below the last box keeps the boxes packed at the top.
    grid->setRowStretch(line, 1);

    picRec = new QWidget(this);
    picRec->setFixedWidth(2);
    picRec->setAutoFillBackground(true);
    picRec->setCursor(Qt::SplitHCursor);
    picRec->setToolTip(QStringLiteral("Примерная правая граница записи"));
    picRec->installEventFilter(this);

    const int stored = ctx.store.Get(kSettingsSection, QStringLiteral("LastTabRecSelected")).toInt();
    // A missing or unreadable value (toInt gives 0) or anything outside 1 to 4 falls back to tab
    // 1.
    m_tab = stored >= 1 && stored <= 4 ? stored : 1;
    tsRec->setCurrentIndex(m_tab - 1);
    connect(tsRec, &QTabBar::currentChanged, this,
            [this](int i) { tsRec_Click(i + 1, m_variants.CurrentVarNumber().first); });
    // The variant is empty here; RecordsByRows is skipped anyway while the window is loading.
    tsRec_Click(m_tab, QString());
}

RecordRowsPanel::~RecordRowsPanel() = default;

// m_tab is kept within 1 to 4, so the index is 0 to 3.
QString RecordRowsPanel::SplitterKey() const { return QString::fromUtf8(kTabs[m_tab - 1].key); }

void RecordRowsPanel::PlaceSplitter()
{
    QPlainTextEdit* first = m_boxes[0];
    // On tab 4 the bar spans only the first box; on the other tabs it reaches down to the Body
    // box.
    QPlainTextEdit* last = m_tab == 4 ? m_boxes[0] : m_boxes[At(RecBox::Body)];
    bool ok = false;
    // Stored in twips, as the window's other places.
    int left = TwipsToPixels(m_ctx.store.Get(kSettingsSection, SplitterKey()).toInt(&ok));
    // With no stored value, or one that is not a number, the bar starts at the middle of the first
    // box.
    if (!ok)
        left = first->x() + first->width() / 2;
    // std::max keeps the upper bound at least as large as the lower one when the box is narrower
    // than the bar. For example, x = 10 and width = 1 with a bar 2 wide give an upper bound of 9,
    // which is raised to 10.
    left = std::clamp(left, first->x(), std::max(first->x(), first->x() + first->width() - picRec->width()));
    QPalette p = picRec->palette();
    p.setColor(QPalette::Window, kTabs[m_tab - 1].colour);
    picRec->setPalette(p);
    // The bar's height runs from the first box's top to the last box's bottom.
    picRec->setGeometry(left, first->y(), picRec->width(), last->geometry().bottom() - first->y());
    // Raised so it is drawn over the boxes it overlaps.
    picRec->raise();
}

void RecordRowsPanel::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // The boxes move and resize with the panel, so the bar is placed again each time.
    PlaceSplitter();
}

void RecordRowsPanel::tsRec_Click(int tab, const QString& sVN)
{
    m_tab = std::clamp(tab, 1, 4);
    for (int i = 0; i < kRecBoxCount; ++i) {
        const bool on = RecordRows::BoxEnabled(static_cast<RecBox>(i), m_tab);
        m_boxes[static_cast<size_t>(i)]->setEnabled(on);
        if (m_labels[static_cast<size_t>(i)])
            m_labels[static_cast<size_t>(i)]->setEnabled(on);
    }
    PlaceSplitter();
    // m_index is the component last given to RecordsByRows, so changing tabs redraws that same
    // component.
    if (!m_window.gbLoading)
        RecordsByRows(sVN, m_index);
    // Saved on every tab change, including the one the constructor makes; the constructor reads it
    // back.
    m_ctx.store.Save(kSettingsSection, QStringLiteral("LastTabRecSelected"), QString::number(m_tab));
}

void RecordRowsPanel::ShowInBox(RecBox b, const QString& broken)
{
    QPlainTextEdit* bx = m_boxes[At(b)];
    const QFontMetrics fm(bx->font());
    // The width for text is the viewport's width less the document margin on both sides.
    const int width = bx->viewport()->width() - 2 * static_cast<int>(bx->document()->documentMargin());
    QString shown = broken;
    // Line endings become \n for fitting only; m_broken keeps the text as given, so refitting
    // starts from the same text each time.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown = RecordRows::TextForTextBox(
        shown, [&fm](const QString& s) { return fm.horizontalAdvance(s); }, width, kMarginPixels);
    m_broken[At(b)] = broken;
    // m_inserting lets this text through the textChanged guard, and the guard is then set to
    // exactly what the box now shows.
    m_inserting = true;
    bx->setPlainText(shown);
    m_inserting = false;
    m_guard[At(b)] = TypedPlainText(bx);
}

void RecordRowsPanel::RecordsByRows(const QString& sVN, int index)
{
    m_sVN = sVN;
    m_index = index;
    const QStringList printing = m_window.panels().ActiveNumbers();
    // The numbers ActiveNumbers returns are passed in as the printing ones.
    const RecordRows::Filled f = m_rows->RecordsByRows(sVN, index, m_tab, &printing);
    for (int i = 0; i < kRecBoxCount; ++i) {
        const RecBox b = static_cast<RecBox>(i);
        m_unbroken[At(b)] = f.text[At(b)];
        // A record with no text has no breaks to move: its box is one without a record, and
        // the keys that move breaks do nothing there.
        m_shown[At(b)] = f.shown[At(b)] && !f.text[At(b)].isEmpty();
        // Cleared first; ShowInBox sets it again once the box is filled.
        m_guard[At(b)].clear();
        // A box whose record is not shown is emptied.
        ShowInBox(b, f.shown[At(b)] ? m_rows->WithBreaks(f.text[At(b)], RecordRows::ColumnOf(b, m_tab)) : QString());
    }
}

void RecordRowsPanel::RecMaskKeyDown(RecBox b, int key)
{
    // The breaks are stored in the reference database, which another window's build reads.
    if (!m_shown[At(b)] || m_window.RefusedForSharedWork(QStringLiteral("Распределить запись по строкам")))
        return;
    QPlainTextEdit* bx = m_boxes[At(b)];
    const QTextCursor c = bx->textCursor();
    // The caret or selection is passed as start and end offsets into the box's text.
    const QString broken = m_rows->RecMaskKeyDown(m_unbroken[At(b)], RecordRows::ColumnOf(b, m_tab), TypedPlainText(bx),
                                                  c.selectionStart(), c.selectionEnd(), key);
    // An empty result leaves the box as it is.
    if (!broken.isEmpty())
        ShowInBox(b, broken);
}

bool RecordRowsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picRec) {
        const QEvent::Type type = event->type();
        // Other events on the bar are not consumed.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        // Only now is it known to be a mouse event.
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            m_dragging = true;
            return true;
        }
        if (event->type() == QEvent::MouseMove && m_dragging) {
            QPlainTextEdit* first = m_boxes[0];
            // position() is relative to the bar, so adding the bar's x gives panel coordinates,
            // which are then kept within the first box.
            const int left = std::clamp(picRec->x() + static_cast<int>(me->position().x()), first->x(),
                                        first->x() + first->width() - picRec->width());
            picRec->move(left, picRec->y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
            m_dragging = false;
            // Stored in twips as x × kTwipsPerPixel; PlaceSplitter converts it back with
            // TwipsToPixels.
            m_ctx.store.Save(kSettingsSection, SplitterKey(), QString::number(picRec->x() * kTwipsPerPixel));
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::Resize) {
        // A box is fitted to its width; the first fitting may come before the layout has
        // given it one.
        const auto* resize = static_cast<QResizeEvent*>(event);
        // A box is refitted only when its viewport's width changes; height-only changes are
        // skipped.
        for (int i = 0; i < kRecBoxCount; ++i)
            if (watched == m_boxes[static_cast<size_t>(i)]->viewport()
                && resize->size().width() != resize->oldSize().width())
                ShowInBox(static_cast<RecBox>(i), m_broken[static_cast<size_t>(i)]);
        // Not consumed, so the viewport still handles its own resize.
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        // The break keys of a box that shows a record move its breaks and nothing else; in a
        // box that shows none, the change handling undoes what any key changed.
        for (int i = 0; i < kRecBoxCount; ++i) {
            if (watched != m_boxes[static_cast<size_t>(i)] || !m_shown[static_cast<size_t>(i)])
                continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            // These four keys are consumed here. Any other key reaches the box, and the
            // textChanged guard undoes whatever it changed.
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Return || key == Qt::Key_Enter) {
                RecMaskKeyDown(static_cast<RecBox>(i), key);
                return true;
            }
        }
    }
    // Events not handled above go on to the group box.
    return QGroupBox::eventFilter(watched, event);
}

} // namespace zk
