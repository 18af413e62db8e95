#include "app/InstallSteps.h"

#include "platform/desktop/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QSaveFile>
#include <QStandardPaths>

namespace zk {
namespace {

const QString kFontFile = QStringLiteral("isocpeur.ttf");
const QString kFontFamily = QStringLiteral("ISOCPEUR");
// The program's own stand-in, made by the build from osifont (see tools/make-lettering-font.py).
const QString kOwnStandInFile = QStringLiteral("zorvik-lettering.ttf");
const QString kOwnStandInFamily = QStringLiteral("Zorvik Lettering");

void addFont(const QString& path) { QFontDatabase::addApplicationFont(path); }

bool hasFamily(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

// Writes the alias rule unless the file holds it already. False when it cannot be written.
bool writeFontAlias(const FontPlaces& places)
{
    const QString path = FontAliasFile(places.fontConfigDir);
    const QByteArray rule = FontAliasRule(places.standInFamily);
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == rule)
        return true;
    old.close();
    if (!QDir().mkpath(places.fontConfigDir))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(rule) == rule.size() && file.commit();
}

// Installs the program's own stand-in from beside the program into the user's font folder
// (again when the build made a new one) and gives its family; "" when there is none.
QString installOwnStandIn(const FontPlaces& places)
{
    const QFileInfo source(QDir(places.appPath).filePath(kOwnStandInFile));
    if (!source.isFile())
        return {};
    const QString target = QDir(places.userFontsDir).filePath(kOwnStandInFile);
    const QFileInfo installed(target);
    if (!installed.isFile() || installed.size() != source.size() || installed.lastModified() < source.lastModified()) {
        QFile::remove(target);
        if (!QDir().mkpath(places.userFontsDir) || !QFile::copy(source.filePath(), target))
            return {};
    }
    addFont(target);
    return kOwnStandInFamily;
}

} // namespace

QString UserFontsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/fonts");
}

FontPlaces UserFontPlaces(const QString& appPath)
{
    FontPlaces places;
    places.appPath = appPath;
    places.userFontsDir = UserFontsDir();
    places.fontConfigDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/fontconfig/conf.d");
    return places;
}

QByteArray FontAliasRule(const QString& standInFamily)
{
    // "accept" puts the stand-in right after ISOCPEUR in every request for it: an installed
    // ISOCPEUR still matches first.
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<!-- Written by Zorvik: a free ISO 3098 lettering font stands in for ISOCPEUR"
                             " where ISOCPEUR is not installed. -->\n"
                             "<fontconfig>\n"
                             "  <alias binding=\"same\">\n"
                             "    <family>ISOCPEUR</family>\n"
                             "    <accept><family>")
           + standInFamily.toHtmlEscaped().toUtf8()
           + QByteArrayLiteral("</family></accept>\n"
                               "  </alias>\n"
                               "</fontconfig>\n");
}

QString FontAliasFile(const QString& fontConfigDir)
{
    // fontconfig reads the files of conf.d whose names begin with a number, in name order.
    return QDir(fontConfigDir).filePath(QStringLiteral("60-zorvik-isocpeur.conf"));
}

bool InstallFont(const FontPlaces& places, Prompter& prompter)
{
    // A font installed by the system's own means serves as well as our copy.
    if (hasFamily(kFontFamily))
        return true;
    const QString target = QDir(places.userFontsDir).filePath(kFontFile);
    if (QFileInfo(target).isFile()) {
        addFont(target);
        return true;
    }
    const QString source = QDir(places.appPath).filePath(kFontFile);
    if (QFileInfo(source).isFile()) {
        if (!QDir().mkpath(places.userFontsDir) || !QFile::copy(source, target)) {
            prompter.Message(QStringLiteral("InstallFont: не удалось скопировать ") + source + QStringLiteral(" в ")
                             + places.userFontsDir);
            return false;
        }
        addFont(target);
        return true;
    }
    FontPlaces standIn = places;
    if (const QString own = installOwnStandIn(places); !own.isEmpty())
        standIn.standInFamily = own;
    if (!standIn.standInFamily.isEmpty() && hasFamily(standIn.standInFamily)) {
        if (!writeFontAlias(standIn)) {
            prompter.Message(QStringLiteral("InstallFont: не удалось записать ")
                             + QDir::toNativeSeparators(FontAliasFile(places.fontConfigDir)));
            return false;
        }
        QFont::insertSubstitution(kFontFamily, standIn.standInFamily);
        return true;
    }
    prompter.Message(QStringLiteral("Не доступен файл ") + QDir::toNativeSeparators(source), MsgIcon::Warning,
                     MsgButtons::Ok, kProgramTitle);
    return false;
}

bool InstallOCX() { return true; }

bool RegisterMyDLLs() { return true; }

} // namespace zk
