#include <gtest/gtest.h>

// ZK_TEST_APP: 1 Qt Core, 2 Qt Gui, 3 Qt Widgets (set by the build for each test program).
#if ZK_TEST_APP == 3
#include <QApplication>
using TestApplication = QApplication;
#elif ZK_TEST_APP == 2
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    // Tests never need a real display; windows are driven offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
