// The main window's place and the Execute dialog's on a virtual X server under a real window
// manager (openbox, see tests/support/with-window-manager.sh), which frames the windows,
// sometimes late. The program is started and closed untouched again and again in one
// folder, the settings file read after every close. Pictures of the screen at start in
// <build>/test-artifacts/.
#include "ExampleProgram.h"
#include "support/EventLoopWait.h"
#include "support/XRequestRecorder.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "session/MainWindowLogic.h"
#include "ui/frmExec.h"
#include "ui/frmLoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xproto.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>

// Frames in failures as left, top, width and height.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << '(' << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ')';
}
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << '(' << p.x() << ", " << p.y() << ')'; }

using namespace zk;
using zk::test::WaitFor;

namespace {

// The window manager's process, held up (SIGSTOP) by a test to frame a window late and let
// go (SIGCONT) by the test or, at the latest, when the hold ends.
class HeldWindowManager {
public:
    HeldWindowManager() : m_pid(std::atoi(qgetenv("ZK_WM_PID").constData()))
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGSTOP);
    }
    ~HeldWindowManager() { LetGo(); }
    void LetGo()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }

private:
    pid_t m_pid;
};

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A place in twips as the outer frame in pixels, each to the nearest pixel.
QRect framePixels(const QString& text)
{
    const FormPlace p = FormPlaceAtOpening(QStringLiteral("2"), {}, text, {});
    const auto px = [](double twips) { return int(std::lround(twips / kTwipsPerPixel)); };
    return {px(p.left), px(p.top), px(p.width), px(p.height)};
}

class WindowPlaceOnADesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "needs a display (xvfb-run)";
        ASSERT_GT(qEnvironmentVariableIntValue("ZK_WM_PID"), 0) << "needs a window manager (with-window-manager.sh)";
    }

    // The program run anew with the settings file as the last run left it, the opening
    // place "Как при последнем закрытии окна".
    frmMain* start()
    {
        program.RunAgain();
        program.ctx->store.Save(kSettingsSection, QStringLiteral("FormPositionStartUp"), QStringLiteral("2"));
        frmMain* main = program.Open();
        EXPECT_NE(main, nullptr);
        return main;
    }
    // Waits until the window manager has framed the window and, when it is known where, has
    // put its frame there (the caller checks it).
    static void framed(QWidget* window, const std::optional<QRect>& frame = {})
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(WaitFor([&] { return window->frameGeometry() != window->geometry(); }))
            << "no frame around the window";
        if (frame) {
            EXPECT_TRUE(WaitFor([&] { return window->frameGeometry() == *frame; }))
                << testing::PrintToString(window->frameGeometry());
        }
    }
    // Closes the window as the close box does; the text of FormPositionLast in the settings file.
    QString close(frmMain* main)
    {
        const QPointer<frmMain> window(main);
        EXPECT_TRUE(main->close());
        EXPECT_TRUE(WaitFor([&] { return window.isNull(); })); // deleted, as the program's windows are
        return storedPlace();
    }
    QString storedPlace() const
    {
        QFile file(program.dir.filePath(QStringLiteral("zk.ini")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^FormPositionLast=(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(file.readAll()));
        return m.captured(1).trimmed().remove(u'"');
    }
    void store(const QString& place)
    {
        program.ctx->store.Save(kSettingsSection, QStringLiteral("FormPositionLast"), place);
    }
    static void saveScreen(const char* name)
    {
        QDir().mkpath(ZK_BINARY_DIR "/test-artifacts");
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral(ZK_BINARY_DIR "/test-artifacts/") + QLatin1String(name)));
    }

    zk::test::ExampleProgram program{QStringLiteral("zk-place-test-")};
};

// Eight untouched starts in a row: each opens where the last closed, its frame as large as
// stored and on the screen, and each close stores the very text it opened with, also when
// the window manager frames the window a second late or not before the close.
TEST_F(WindowPlaceOnADesktop, UntouchedStartsStoreThePlaceTheyOpenedWith)
{
    const QString place = QStringLiteral("9000,100,200,12000");
    program.RunAgain();
    store(place);
    enum class Framing { AtOnce, ASecondLate, NotBeforeTheClose };
    const Framing starts[] = {Framing::AtOnce,      Framing::AtOnce, Framing::ASecondLate,       Framing::AtOnce,
                              Framing::ASecondLate, Framing::AtOnce, Framing::NotBeforeTheClose, Framing::AtOnce};
    for (size_t i = 0; i < std::size(starts); ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        std::optional<HeldWindowManager> held;
        if (starts[i] != Framing::AtOnce)
            held.emplace();
        if (starts[i] == Framing::ASecondLate)
            QTimer::singleShot(1000, [&] { held->LetGo(); });
        frmMain* main = start();
        ASSERT_NE(main, nullptr);
        if (starts[i] != Framing::NotBeforeTheClose) {
            framed(main, framePixels(place));
            EXPECT_EQ(main->frameGeometry(), framePixels(place));
            EXPECT_TRUE(available().contains(main->frameGeometry()));
            if (i == 0)
                saveScreen("window-place-start.png");
            if (starts[i] == Framing::ASecondLate && i == 2)
                saveScreen("window-place-framed-late.png");
        } else {
            // The window stays shown unframed a while, as on a busy desktop; nothing is awaited,
            // the close that follows must store the place all the same.
            QTest::qWait(300);
        }
        EXPECT_EQ(close(main), place);
    }
}

// Once the window is framed, the requests that place it are read alike whichever of them a
// window manager merges: openbox merges the configure requests it finds queued and reads
// their corner under the gravity it last read, so a corner asked for the frame after a
// size asked for the client (two gravities) could put the client, not the frame, at the
// corner. The requests as the X server received them (RECORD); the frame where the place
// puts it under every gravity in force from the first of them to the last.
TEST_F(WindowPlaceOnADesktop, TheRequestsPlacingTheFramedWindowReadAlikeMergedOrNot)
{
    const QString place = QStringLiteral("9000,100,200,12000");
    program.RunAgain();
    store(place);
    QWindow probe; // a window of this process's connection names the client to record
    probe.create();
    zk::test::XRequestRecorder recorder(uint32_t(probe.winId()));
    frmMain* main = start();
    ASSERT_NE(main, nullptr);
    framed(main, framePixels(place));
    const std::vector<zk::test::XRequest> requests = recorder.Stop();
    const uint32_t window = uint32_t(main->winId());
    const QPoint margins = main->geometry().topLeft() - main->frameGeometry().topLeft();
    const QPoint asked = framePixels(place).topLeft();

    enum Gravity : uint32_t { NorthWest = 1, Static = 10 };
    const auto frameCorner = [&](const zk::test::XRequest& r, uint32_t gravity) {
        return gravity == Static ? QPoint(r.x, r.y) - margins : QPoint(r.x, r.y);
    };
    uint32_t gravity = NorthWest; // where the hints name none
    bool mapped = false;
    std::set<uint32_t> read;    // the gravities a merge of the placing requests may read
    std::set<uint32_t> between; // those named since the last placing request
    const zk::test::XRequest* last = nullptr;
    std::ostringstream seen;
    for (const zk::test::XRequest& r : requests) {
        if (r.window != window)
            continue;
        using Kind = zk::test::XRequest::Kind;
        if (r.kind == Kind::Map) {
            mapped = true;
            seen << " map";
        } else if (r.kind == Kind::Property && r.property == XCB_ATOM_WM_NORMAL_HINTS && r.items.size() >= 18) {
            constexpr uint32_t kGravityGiven = 1u << 9;
            gravity = (r.items[0] & kGravityGiven) ? r.items[17] : NorthWest;
            if (last)
                between.insert(gravity);
            seen << " gravity " << gravity;
        } else if (r.kind == Kind::Configure && r.hasPosition) {
            seen << " at " << r.x << ',' << r.y;
            if (mapped) {
                read.insert(gravity);
                read.merge(between);
                between.clear();
                last = &r;
            }
        }
    }
    SCOPED_TRACE("requests:" + seen.str());
    ASSERT_TRUE(mapped);
    ASSERT_NE(last, nullptr) << "nothing placed the window once framed";
    for (const uint32_t g : read) {
        EXPECT_TRUE(g == NorthWest || g == Static) << g;
        EXPECT_EQ(frameCorner(*last, g), asked) << "read under gravity " << g;
    }
    EXPECT_EQ(close(main), place);
}

// With nothing stored the window opens at the default place, centred; that place is stored
// at the first close and kept, to the twip, by the starts after it.
TEST_F(WindowPlaceOnADesktop, TheDefaultPlaceIsKeptStartAfterStart)
{
    const QSize screen(PixelsToTwips(available().width()), PixelsToTwips(available().height()));
    const QString place = FormPositionText(FormPlaceAtOpening(QStringLiteral("2"), {}, {}, screen));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("start " + std::to_string(i + 1));
        frmMain* main = start();
        ASSERT_NE(main, nullptr);
        framed(main, framePixels(place));
        EXPECT_EQ(main->frameGeometry(), framePixels(place));
        EXPECT_EQ(close(main), place);
    }
}

// A stored place the creep of older versions left, with the title bar above the screen, or
// larger than the screen, opens with its frame on the screen; closed untouched, the window
// stores the place it opened at, and opens there again.
TEST_F(WindowPlaceOnADesktop, APlaceOffTheScreenOpensOnIt)
{
    const QRect screen = available();
    ASSERT_EQ(screen, QRect(0, 0, 1280, 900));
    const struct {
        const char* stored;
        const char* opened;
    } cases[] = {
        {"9000,100,-1500,12000", "9000,100,0,12000"},       // the title bar 100 px above the screen
        {"19860,-15,-300,24135", "13500,0,0,19200"},        // 1609 x 1324 px on a 1280 x 900 screen
        {"9000,18000,12000,12000", "9000,7200,4500,12000"}, // beyond the right and the bottom
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        program.RunAgain();
        store(QString::fromLatin1(c.stored));
        for (int run = 0; run < 2; ++run) {
            frmMain* main = start();
            ASSERT_NE(main, nullptr);
            framed(main, framePixels(QString::fromLatin1(c.opened)));
            EXPECT_EQ(main->frameGeometry(), framePixels(QString::fromLatin1(c.opened)));
            EXPECT_TRUE(screen.contains(main->frameGeometry()));
            if (run == 0 && c.stored == cases[1].stored)
                saveScreen("window-place-larger-than-the-screen.png");
            EXPECT_EQ(close(main), QString::fromLatin1(c.opened));
        }
    }
}

// Moved and resized by the user, the window stores where its frame stands and how large it
// is; the next start opens it there.
TEST_F(WindowPlaceOnADesktop, AMovedWindowStoresItsNewPlace)
{
    program.RunAgain();
    store(QStringLiteral("9000,100,200,12000"));
    frmMain* main = start();
    ASSERT_NE(main, nullptr);
    framed(main, framePixels(QStringLiteral("9000,100,200,12000")));
    const QRect opened = main->frameGeometry();
    main->windowHandle()->setFramePosition(QPoint(40, 70));
    main->resize(main->width() - 10, main->height() - 20);
    ASSERT_TRUE(WaitFor([&] {
        return main->frameGeometry().size() == opened.size() - QSize(10, 20) && main->x() < opened.x() + 20;
    })) << testing::PrintToString(main->frameGeometry());
    const QRect moved = main->frameGeometry();
    const QString text = FormPositionText({double(PixelsToTwips(moved.height())), double(PixelsToTwips(moved.left())),
                                           double(PixelsToTwips(moved.top())), double(PixelsToTwips(moved.width()))});
    EXPECT_EQ(close(main), text);
    main = start();
    ASSERT_NE(main, nullptr);
    framed(main, moved);
    EXPECT_EQ(main->frameGeometry(), moved);
    EXPECT_EQ(close(main), text);
}

// Hidden by "Загрузить" and shown again when the load is cancelled, the window stands where
// it stood, and closed then it stores the place it opened with.
TEST_F(WindowPlaceOnADesktop, TheWindowShownAgainAfterACancelledLoadStandsWhereItStood)
{
    const QString place = QStringLiteral("9000,100,200,12000");
    program.RunAgain();
    store(place);
    frmMain* main = start();
    ASSERT_NE(main, nullptr);
    framed(main, framePixels(place));
    const QRect frame = main->frameGeometry();
    const QRect client = main->geometry();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("load cancelled " + std::to_string(i + 1));
        main->mnuFileLoad_Click();
        ASSERT_FALSE(main->isVisible());
        ASSERT_NE(program.windows->loadDialog(), nullptr);
        program.windows->loadDialog()->cmdCancel_Click();
        ASSERT_TRUE(main->isVisible());
        framed(main, frame);
        EXPECT_EQ(main->geometry(), client);
    }
    EXPECT_EQ(close(main), place);
}

// The Execute dialog, shown, closed with "Отмена" and shown again, stands where it stood,
// also after the user moved it. Its client area is compared: the frame Qt reports for a
// dialog may lag behind the window manager.
TEST_F(WindowPlaceOnADesktop, TheExecuteDialogReopensWhereItWas)
{
    program.RunAgain();
    frmMain* main = start();
    ASSERT_NE(main, nullptr);
    framed(main);
    // Shown, and placed by the window manager: where it stood before when that is known.
    const auto show = [&](const std::optional<QRect>& place) -> frmExec* {
        main->mnuFileExec_Click();
        auto* dialog = main->findChild<frmExec*>();
        if (dialog) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            EXPECT_TRUE(WaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }));
            if (place) {
                EXPECT_TRUE(WaitFor([&] { return dialog->geometry() == *place; }))
                    << testing::PrintToString(dialog->geometry());
            }
        }
        return dialog;
    };
    frmExec* dialog = show({});
    ASSERT_NE(dialog, nullptr);
    saveScreen("window-place-execute-dialog.png");
    QRect first = dialog->geometry();
    EXPECT_TRUE(available().contains(dialog->frameGeometry()));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("showing " + std::to_string(i + 2));
        dialog->cmdCancel->click();
        ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
        ASSERT_EQ(show(first), dialog);
        EXPECT_EQ(dialog->geometry(), first);
        if (i == 1) {
            dialog->move(dialog->pos() + QPoint(-60, 45));
            first.translate(-60, 45);
            ASSERT_TRUE(WaitFor([&] { return dialog->geometry() == first; }))
                << testing::PrintToString(dialog->geometry());
        }
    }
    dialog->cmdCancel->click();
    close(main);
}

} // namespace
