#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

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
#if ZK_TEST_APP >= 2
#include "LetteringFont.h"
#endif

namespace {

// What a user's programs keep (settings, fonts, fontconfig rules, the editors' registry,
// caches, the one-instance lock) goes into folders of the test program's own: a test never
// reads what an earlier run left in the user's folders, and leaves nothing there. Programs
// the tests start get the same folders.
bool UseFoldersOfItsOwn(const QTemporaryDir& user)
{
    if (!user.isValid())
        return false;
    const char* const variables[][2] = {{"HOME", "home"},
                                        {"XDG_CONFIG_HOME", "home/.config"},
                                        {"XDG_DATA_HOME", "home/.local/share"},
                                        {"XDG_STATE_HOME", "home/.local/state"},
                                        {"XDG_CACHE_HOME", "home/.cache"},
                                        {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, folder] : variables) {
        const QString path = user.filePath(QString::fromLatin1(folder));
        // The runtime folder must be the user's alone, or Qt looks for another.
        if (!QDir().mkpath(path)
            || !QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return false;
        qputenv(variable, QFile::encodeName(path));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Tests never need a real display; windows are driven offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir user(QDir::tempPath() + QStringLiteral("/zk-test-user-XXXXXX"));
    if (!UseFoldersOfItsOwn(user)) {
        std::fprintf(stderr, "cannot make the test's own user folders in %s\n", qPrintable(QDir::tempPath()));
        return 1;
    }
    TestApplication app(argc, argv);
#if ZK_TEST_APP >= 2
    zk::test::MeasureIsocpeurWithLetteringFont();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
