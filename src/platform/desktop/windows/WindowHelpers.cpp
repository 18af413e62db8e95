#include "platform/desktop/windows/WindowHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace zk {

bool SetFormTopmost(QWidget* window, bool topmost)
{
    if (!window)
        return false;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (window->isVisible() && window->windowHandle()) {
        // A shown window is told in place. Through setWindowFlags it would be hidden and its
        // native window made anew; the keyboard stays with the window, but the widgets would
        // take it for inactive from then on: no focus widget, so that a menu's key fell to
        // the text box with the caret instead of its command.
        window->overrideWindowFlags(flags);
        window->windowHandle()->setFlags(flags);
        return true;
    }
    // A window not shown yet keeps no place of its own: setting one would stop the dialog from
    // being centred when it first shows.
    window->setWindowFlags(flags);
    window->show();
    return true;
}

namespace {

bool otherWindowShown(const QWidget& window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [&](const QWidget* w) {
        return w != &window && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen)
               && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog);
    });
}

class ComeBackWhenMinimised final : public QObject {
public:
    static constexpr const char* kName = "zkComeBackWhenMinimised";

    explicit ComeBackWhenMinimised(QWidget& window) : QObject(&window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        // Another window's hide or close reaches only that window's own filters.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Looked at after the event: a window's state is known only once the change is through.
        const bool minimised = watched == &m_window && event->type() == QEvent::WindowStateChange;
        const bool otherWindowGone = watched != &m_window && event->type() == QEvent::Hide && watched->isWidgetType()
                                     && static_cast<QWidget*>(watched)->isWindow();
        if ((minimised || otherWindowGone) && m_window.isMinimized())
            QTimer::singleShot(0, this, [this] { comeBack(); });
        return false;
    }

private:
    void comeBack()
    {
        if (!m_window.isMinimized() || !m_window.isVisible())
            return;
        if (m_window.windowModality() != Qt::ApplicationModal && otherWindowShown(m_window))
            return;
        m_window.showNormal();
        QTimer::singleShot(kCheckMs, this, [this] { checkBack(); });
    }

    // A window manager still busy minimising (a busy machine, an animation) may let the
    // request to restore go by: the window stays minimised while Qt takes it for restored.
    // Minimised once more, which it already is, the window asks again (a few times).
    void checkBack()
    {
        const QWindow* handle = m_window.windowHandle();
        if (!handle || handle->isExposed() || !m_window.isVisible() || m_window.isMinimized()) {
            m_retries = 0;
            return;
        }
        if (++m_retries <= kRetries)
            m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
    }

    static constexpr int kCheckMs = 500;
    static constexpr int kRetries = 10;
    QWidget& m_window;
    int m_retries = 0;
};

// Gives every modal window the rule when it shows: its modality is set by then.
class ModalWindowsComeBack final : public QObject {
public:
    explicit ModalWindowsComeBack(QObject& owner) : QObject(&owner)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->isWindow() && window->isModal())
                ComeBackWhenMinimisedOutOfReach(*window);
        }
        return false;
    }
};

} // namespace

void ComeBackWhenMinimisedOutOfReach(QWidget& window)
{
    if (!window.findChild<QObject*>(QLatin1String(ComeBackWhenMinimised::kName), Qt::FindDirectChildrenOnly))
        new ComeBackWhenMinimised(window);
}

void ComeBackEveryModalWindowWhenMinimised(QObject& owner) { new ModalWindowsComeBack(owner); }

void SetEnglishKeyboardLayout() {}

void SetComboDropDownWidth(QComboBox* combo, QTimer* timer, int maxWidthTwips)
{
    if (!combo)
        return;
    double width = combo->width();
    if (combo->count() > 0) {
        const QFontMetrics fm(combo->font());
        int widest = 0;
        for (int i = 0; i < combo->count(); ++i)
            widest = std::max(widest, fm.horizontalAdvance(combo->itemText(i)));
        width = widest + 50;
    }
    const double maxPixels = double(maxWidthTwips) / kTwipsPerPixel;
    if (maxWidthTwips > 0 && maxPixels - 3 < width)
        width = maxPixels - 3;
    combo->view()->setMinimumWidth(int(std::lround(width)));
    if (timer) {
        timer->setInterval(30);
        timer->start();
    }
}

void SetComboDropDownHeight(QComboBox* combo)
{
    if (!combo || combo->count() < 9)
        return;
    QWidget* popup = combo->view()->window();
    int height = int(std::lround(combo->count() * 50 / 3.1));
    if (const QScreen* screen = combo->screen()) {
        const int below = combo->mapToGlobal(QPoint(0, combo->height())).y();
        const int room = screen->availableGeometry().bottom() - below;
        if (room > 0 && room < height)
            height = room;
    }
    popup->resize(popup->width(), height);
    popup->update();
}

QString FilterForQt(const QString& filter)
{
    const QStringList parts = filter.split(QChar(0), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        out << parts.at(i) + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QString TypedPlainText(const QPlainTextEdit* box)
{
    // The raw text ends each paragraph but the last with U+2029 and keeps every other
    // character as it was put in.
    return box->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

QString OpenFileDialog(QWidget* owner, const QString& filter, const QString& initialDir, const QString& title)
{
    const QString dir = initialDir.isEmpty() ? QDir::currentPath() : initialDir;
    return QFileDialog::getOpenFileName(owner, title, dir, FilterForQt(filter));
}

} // namespace zk
