/*
 * Finds and reads the editor registry, a JSON file, into EditorWindowEntry records.
 * ReadEditorRegistry opens the file under a size cap and hands its bytes and folder to
 * ParseEditorRegistry. That function turns each usable element of "windows" into an entry and adds
 * a warning for each element it passes over. Only an unreadable file, malformed JSON or a missing
 * "windows" array make an error, which leaves the list empty.
 */
#include "platform/dbx/EditorRegistry.h"

#include "platform/text/JsonErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

namespace zk {

namespace {

// Caps on the file size and on the number of entries read, so that a huge registry cannot exhaust
// memory.
constexpr qint64 kMaxRegistryBytes = 4 * 1024 * 1024;
constexpr qsizetype kMaxWindows = 10000;

// An absolute path is only cleaned; an empty path stays empty, so an untitled design keeps no
// path.
QString Resolve(const QString& baseDir, const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QDir(baseDir).absoluteFilePath(path));
}

} // namespace

QString DefaultEditorRegistryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zorvik/editors.json");
}

QString EditorRegistryPath(const QString& configured)
{
    // The variable wins over the program's setting, which wins over the per-user default.
    const QString env = qEnvironmentVariable(kEditorRegistryEnv);
    if (!env.isEmpty())
        return env;
    if (!configured.isEmpty())
        return configured;
    return DefaultEditorRegistryPath();
}

EditorRegistry ReadEditorRegistry(const QString& path)
{
    EditorRegistry reg;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        reg.error = QStringLiteral("не открывается список редакторов ") + path;
        return reg;
    }
    // The read below is capped too, so a file that grows after this check is cut at the limit.
    if (file.size() > kMaxRegistryBytes) {
        reg.error = QStringLiteral("список редакторов больше %1 байт: ").arg(kMaxRegistryBytes) + path;
        return reg;
    }
    return ParseEditorRegistry(file.read(kMaxRegistryBytes), QFileInfo(path).absolutePath());
}

EditorRegistry ParseEditorRegistry(const QByteArray& json, const QString& baseDir)
{
    EditorRegistry reg;
    QJsonObject object;
    if (const QString why = ReadJsonObject(json, object); !why.isEmpty()) {
        reg.error = QStringLiteral("список редакторов ") + why;
        return reg;
    }
    if (!object.value(u"windows").isArray()) {
        reg.error = QStringLiteral("в списке редакторов нет массива \"windows\"");
        return reg;
    }
    const QJsonArray arr = object.value(u"windows").toArray();
    if (arr.size() > kMaxWindows)
        reg.warnings
            << QStringLiteral("windows: записей %1, прочитаны только первые %2").arg(arr.size()).arg(kMaxWindows);
    // Entries past the cap are ignored after one warning; each entry's index appears in its own
    // warnings.
    for (qsizetype i = 0; i < arr.size() && i < kMaxWindows; ++i) {
        const QString where = QStringLiteral("windows[%1]").arg(i);
        const QJsonObject o = arr[i].toObject();
        if (!arr[i].isObject() || !o.value(u"title").isString()) {
            reg.warnings << where + QStringLiteral(": нет заголовка, пропущено");
            continue;
        }
        EditorWindowEntry e;
        e.title = o.value(u"title").toString();
        // A missing or non-numeric handle reads as 0; only positive whole numbers below 9e15,
        // which doubles hold exactly, are kept, so 1234.5 or -3 leave 0 and the desktop hands one
        // out.
        const double handle = o.value(u"handle").toDouble(0);
        if (handle > 0 && handle < 9.0e15 && handle == std::floor(handle))
            e.handle = qint64(handle);
        // Without "kind" the entry is some other program's window with just a title and handle; a
        // non-string kind reads as empty and is skipped below.
        if (o.contains(u"kind")) {
            e.kind = o.value(u"kind").toString();
            // A missing or non-integer version reads as 0 and fails the check that follows.
            const int version = o.value(u"version").toInt(0);
            if (e.kind != u"sch" && e.kind != u"pcb") {
                reg.warnings << where + QStringLiteral(": вид не \"sch\" и не \"pcb\", пропущено");
                continue;
            }
            if (version != DBX_VERSION_16000 && version != DBX_VERSION_18000) {
                reg.warnings << where + QStringLiteral(": версия не 16000 и не 18000, пропущено");
                continue;
            }
            if (!o.value(u"executable").isString() || o.value(u"executable").toString().isEmpty()) {
                reg.warnings << where + QStringLiteral(": нет программы, пропущено");
                continue;
            }
            e.versionCode = version;
            e.executable = Resolve(baseDir, o.value(u"executable").toString());
            // "design" may be missing; it then stays empty, as for an untitled design.
            e.design = Resolve(baseDir, o.value(u"design").toString());
        }
        reg.windows.push_back(std::move(e));
    }
    return reg;
}

} // namespace zk
