#include "app/InstallSteps.h"

#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStandardPaths>

namespace zk {
namespace {

const QString kFontFile = QStringLiteral("isocpeur.ttf");

void AddFont(const QString& path) { QFontDatabase::addApplicationFont(path); }

} // namespace

QString UserFontsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

bool InstallFont(const QString& appPath, const QString& userFontsDir, Prompter& prompter)
{
    // A font installed by the system's own means serves as well as our copy.
    if (QFontDatabase::families().contains(QStringLiteral("ISOCPEUR"), Qt::CaseInsensitive))
        return true;
    const QString target = QDir(userFontsDir).filePath(kFontFile);
    if (QFileInfo(target).isFile()) {
        AddFont(target);
        return true;
    }
    const QString source = QDir(appPath).filePath(kFontFile);
    if (!QFileInfo(source).isFile()) {
        prompter.Message(QStringLiteral("Не доступен файл ") + QDir::toNativeSeparators(appPath) + u'/',
                         MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return false;
    }
    if (!QDir().mkpath(userFontsDir) || !QFile::copy(source, target)) {
        prompter.Message(QStringLiteral("InstallFont: не удалось скопировать ") + source + QStringLiteral(" в ")
                         + userFontsDir);
        return false;
    }
    AddFont(target);
    return true;
}

bool InstallOCX() { return true; }

bool RegisterMyDLLs() { return true; }

} // namespace zk
