/*
 * Runs the program's start in a fixed order and reports how it ended as a MainOutcome. Maintenance
 * switches end the run before anything else. Then one instance is claimed, the document font is
 * installed, the program-wide objects are built, the reference database is opened only to fill its
 * caches and closed again, the settings are loaded and the editor windows are looked up. Each
 * failure shows a message through the prompter and returns early, and a std::exception thrown
 * while the objects are built becomes Failed with its text.
 */
#include "app/Main.h"

#include "app/DatabaseBackup.h"
#include "app/InstallSteps.h"
#include "session/ProgramContext.h"
#include "app/StartSwitches.h"
#include "forming/clsKalvexForming.h"
#include "pcad/PcadWindows.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/SystemInfo.h"
#include "platform/text/TextRules.h"

#include <exception>

namespace zk {

QString AppVersionText(int major, int minor)
{
    // The minor version is padded to two digits with zeros: (2, 5) gives "2.05" and (2, 15) gives
    // "2.15".
    return QString::number(major) + u'.' + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

MainOutcome Main(ProgramContext& ctx, const QStringList& arguments, const std::function<void()>& showLoadDialog)
{
    // Both switches end the run after RemoveApplication; only Uninstall also backs up the database
    // under today's date.
    switch (ParseStartSwitches(arguments)) {
    case StartSwitch::Uninstall:
        ctx.store.RemoveApplication();
        BackupBaza(ctx.AppDir(), ctx.clock.Today());
        return MainOutcome::Maintenance;
    case StartSwitch::Install:
        ctx.store.RemoveApplication();
        return MainOutcome::Maintenance;
    case StartSwitch::None:
        break;
    }

    // Made once per context, so a later run of Main asks the same object again instead of making a
    // second one.
    if (!ctx.instance)
        ctx.instance = std::make_unique<SingleInstance>(ctx.gsAppName);
    if (!ctx.instance->TryAcquire()) {
        ctx.prompter.Message(QStringLiteral("Программа уже стартовала"), MsgIcon::Information, MsgButtons::Ok,
                             kProgramTitle);
        return MainOutcome::AlreadyRunning;
    }

    ctx.gsAppVersion = AppVersionText(ZK_VERSION_MAJOR, ZK_VERSION_MINOR);
    ctx.pcad.gsPcadApp = QStringLiteral("pcb");
    // The result is not checked: InstallFont has already shown its own message, and the start goes
    // on without the font.
    InstallFont(UserFontPlaces(ctx.AppDir()), ctx.prompter);

    try {
        ctx.goKalvex = std::make_unique<clsKalvexForming>(ctx.prompter);
        if (!InstallOCX())
            return MainOutcome::Failed;

        ctx.model = std::make_unique<ModelContext>();
        ctx.goPCADMSEDB = std::make_unique<clsPCADMSEDB>(ctx.prompter, ctx.clock, &ctx.settings);
        ctx.goPCADMSEDB->set_ThisAppPath(ctx.AppDir());
        ctx.goPCADMSEDB->set_DatabasePassPhrase(clsPCADMSEDB::ReadDatabasePassPhrase(ctx.store));
        // The connection serves only the cache updates below and is ended before the settings are
        // read; gsNaimDB receives the database's name.
        if (!ctx.goPCADMSEDB->ConnIsExist(ctx.gbConn, &ctx.gsNaimDB)) {
            const QString cause = ctx.goPCADMSEDB->LastOpenError();
            ctx.prompter.Message(QStringLiteral("Не удалось поключиться к базе данных")
                                     + (cause.isEmpty() ? QString() : QStringLiteral("\r\n") + cause),
                                 MsgIcon::Information, MsgButtons::Ok, kProgramTitle);
            return MainOutcome::Failed;
        }
        // Compared without regard to letter case, so "baza.mdb" counts too.
        ctx.gbDBIsBaza = TextEqualsNoCase(ctx.gsNaimDB, QStringLiteral("BAZA.mdb"));
        ctx.goPCADMSEDB->ArrayMaskUpdate();
        ctx.goPCADMSEDB->ArrayType1ByTypeUpdate();
        ctx.goPCADMSEDB->ArrayTitleByTypeUpdate();
        ctx.goPCADMSEDB->ConnEnd(ctx.gbConn);

        ctx.gsComputerName = GetComputerAndUserName(ctx.gsUserName);
        LoadSettings(ctx.store, ctx.settings);

        ctx.pcad.editorRegistry = EditorRegistryLocation(ctx.store);
        FindPcadWindows(ctx.pcad);
        // An empty title in the first slot is taken to mean that no editor window was found.
        if (ctx.pcad.garrPcadWindows.at(0).title.isEmpty()) {
            // The cause on a line of its own: a first-time user has no editor registry yet.
            const QString& cause = ctx.pcad.editorRegistryProblem;
            ctx.prompter.Message(QStringLiteral("Программа P-CAD не доступна.")
                                     + (cause.isEmpty() ? QString() : QStringLiteral("\r\n") + cause),
                                 MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
            // Reset here as on the successful path, so both editor outcomes leave the same index.
            ctx.gnSettsAttrIndex = -1;
            return MainOutcome::NoEditor;
        }
        // With no callback given, nothing is shown, yet the outcome is still LoadDialog.
        if (showLoadDialog)
            showLoadDialog();
        ctx.gnSettsAttrIndex = -1;
        return MainOutcome::LoadDialog;
    } catch (const std::exception& e) {
        // Only std::exception is caught; its UTF-8 text follows "Main: ".
        ctx.prompter.Message(QStringLiteral("Main: ") + QString::fromUtf8(e.what()));
        return MainOutcome::Failed;
    }
}

} // namespace zk
