#include "pcad/PcadWindows.h"

#include <algorithm>

#include "pcad/DbxLink.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/dbx/EditorRegistry.h"
#include "platform/desktop/FileChecks.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <exception>

namespace zk {

bool PcadContext::EditorsMayEnd() { return !desktop || desktop->MayEnd(); }

namespace {

Q_LOGGING_CATEGORY(lcPcad, "zk.pcad")

struct TitleRule {
    const char* prefix;
    const char* versionCode;
    const char* kind;
};

// Tested in this order; the first prefix the title begins with decides.
constexpr TitleRule kTitleRules[] = {
    {"P-CAD 2006 PCB", "18000", "pcb"}, {"P-CAD 2006 Sch", "18000", "sch"}, {"P-CAD 2004 PCB", "18000", "pcb"},
    {"P-CAD 2004 Sch", "18000", "sch"}, {"P-CAD 2002 PCB", "16000", "pcb"}, {"P-CAD 2002 Sch", "16000", "sch"},
    {"P-CAD 2001 PCB", "16000", "pcb"}, {"P-CAD 2001 Sch", "16000", "sch"},
};

// A window title is read into a buffer of 260 characters, NUL included.
constexpr int kTitleBufferChars = 260;

bool isBlankFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() < 4096 && file.readAll().trimmed().isEmpty();
}

// What the user is told about a registry file that gave no editor: the file, and what is
// wrong with it. `problems` are the reader's own words (why the file could not be read, or
// the entries it passed over).
QString registryProblem(const QString& path, bool read, const QString& problems)
{
    const QString file = QStringLiteral("Файл списка редакторов ") + QDir::toNativeSeparators(path);
    if (!read) {
        const QFileInfo info(path);
        if (!info.exists())
            return file + QStringLiteral(" не найден.");
        if (info.isFile() && isBlankFile(path))
            return file + QStringLiteral(" пуст.");
        return file + QStringLiteral(" не прочитан: ") + problems;
    }
    const QString none = file + QStringLiteral(" не называет ни одного окна P-CAD 2001-2006 (Schematic или PCB).");
    return problems.isEmpty() ? none : none + QStringLiteral("\r\n") + problems;
}

} // namespace

void FindPcadWindows(PcadContext& ctx)
{
    ctx.garrPcadWindows.assign(1, PcadWindowRow{});
    ctx.editorRegistryProblem.clear();
    if (!ctx.desktop)
        ctx.desktop = EditorDesktop::Create();
    bool read = true;
    QString problems;
    if (!ctx.editorRegistry.isEmpty()) {
        read = ctx.desktop->LoadRegistry(ctx.editorRegistry, &problems);
        if (!problems.isEmpty())
            qCWarning(lcPcad).noquote() << problems;
    }
    for (const EditorDesktop::Window& w : ctx.desktop->TopLevelWindows())
        if (!EnumPcadWindowsProc(ctx, w.handle, w.title))
            break;
    if (ctx.garrPcadWindows[0].title.isEmpty() && !ctx.editorRegistry.isEmpty())
        ctx.editorRegistryProblem = registryProblem(ctx.editorRegistry, read, problems);
}

bool EnumPcadWindowsProc(PcadContext& ctx, qint64 hwnd, const QString& title)
{
    const QString read = title.left(kTitleBufferChars - 1);
    for (const TitleRule& rule : kTitleRules) {
        if (!read.startsWith(QLatin1StringView(rule.prefix), Qt::CaseInsensitive))
            continue;
        if (!ctx.garrPcadWindows[0].title.isEmpty())
            ctx.garrPcadWindows.emplace_back();
        PcadWindowRow& row = ctx.garrPcadWindows.back();
        row.title = read;
        row.versionCode = QString::fromLatin1(rule.versionCode);
        row.kind = QString::fromLatin1(rule.kind);
        row.handle = QString::number(hwnd);
        break;
    }
    return true;
}

bool SelectPcadWindow(PcadContext& ctx, int row)
{
    if (row < 0 || size_t(row) >= ctx.garrPcadWindows.size() || ctx.garrPcadWindows[size_t(row)].title.isEmpty())
        return false;
    const PcadWindowRow& r = ctx.garrPcadWindows[size_t(row)];
    // The window is brought to the front before its row is taken: a window closed since
    // the start fails here and leaves the current-design variables as they were.
    if (!PcadWindowIsOpen(ctx, r.handle.toLongLong()))
        return false;
    ctx.gsPcadTitle = r.title;
    ctx.gnDbxVersion = r.versionCode.toInt();
    ctx.gsPcadApp = r.kind;
    ctx.gnPcadHwnd = r.handle.toLongLong();
    // The window's design is the file its editor holds now, also when that file cannot be
    // read yet: a window opened on it reads, writes and saves that file and no other.
    QString held;
    if (ctx.desktop) {
        ctx.desktop->ActivateWindow(ctx.gnPcadHwnd);
        if (const SimulatedEditor* editor = ctx.desktop->EditorByHandle(ctx.gnPcadHwnd))
            held = editor->ReportedDesignPath();
    }
    LearnDesignFile(ctx, r.kind, held);
    return true;
}

bool PcadWindowIsOpen(const PcadContext& ctx, qint64 hwnd)
{
    if (!ctx.desktop)
        return true;
    const auto windows = ctx.desktop->TopLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const auto& w) { return w.handle == hwnd; });
}

QString GetPcadExePath(const PcadContext& ctx)
{
    // Every process on this desktop can be asked for its executable, as on the systems
    // where the owner of the chosen window is asked.
    return ExePathByWindow(ctx);
}

QString ExePathByWindow(const PcadContext& ctx)
{
    if (ctx.gnPcadHwnd == 0 || !ctx.desktop)
        return {};
    return ctx.desktop->ExePathOfWindow(ctx.gnPcadHwnd);
}

QString ExePathByProcessList(const PcadContext& ctx)
{
    if (!ctx.desktop)
        return {};
    const QString wanted = ctx.gsPcadApp + QStringLiteral(".exe");
    for (const QString& exe : ctx.desktop->ProcessExePaths())
        if (exe.contains(wanted, Qt::CaseInsensitive))
            return exe;
    return {};
}

QString PcadFolderByExePath(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString folder = path;
    folder.remove(QStringLiteral("sch.exe"), Qt::CaseInsensitive);
    if (folder.compare(path, Qt::CaseInsensitive) == 0) {
        folder = path;
        folder.remove(QStringLiteral("pcb.exe"), Qt::CaseInsensitive);
    }
    return folder;
}

QString DbxLibraryPath(const QString& installFolder) { return installFolder + QStringLiteral("DBX/Dbx32.dll"); }

bool InstalDBXDLL(PcadContext& ctx, Prompter& prompter)
{
    try {
        const QString library = DbxLibraryPath(PcadFolderByExePath(GetPcadExePath(ctx)));
        if (!FileExists(library)) {
            prompter.Message(QStringLiteral("Не доступен файл ") + library, MsgIcon::Warning);
            return false;
        }
        ctx.gnDbxLibHandle.reset();
        if (ctx.desktop)
            ctx.gnDbxLibHandle = ctx.desktop->LoadDbxLibrary(library);
        if (!ctx.gnDbxLibHandle) {
            prompter.Message(QStringLiteral("InstalDBXDLL: lb = 0"));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        prompter.Message(QStringLiteral("InstalDBXDLL: ") + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

QString EditorRegistryLocation(const SettingsStore& store)
{
    return EditorRegistryPath(store.Get(QStringLiteral("Settings"), QStringLiteral("EditorRegistry")));
}

} // namespace zk
