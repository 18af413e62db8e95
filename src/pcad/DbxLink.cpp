#include "pcad/DbxLink.h"

#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/FileChecks.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/Cp1251.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace zk {

namespace {

// A text as the link's fixed name field carries it.
QByteArray FixedField(const QString& text)
{
    QByteArray field(DBX_NAME_WIDTH, '\0');
    WriteFixedString(field.data(), DBX_NAME_WIDTH, text);
    return field;
}

// The design file the open link reaches, as the editor of `kind` reports it; the status of
// the question is left in gnDbxStatus.
QString linkedDesignPath(PcadContext& ctx, const QString& kind)
{
    TDesign design;
    ctx.gnDbxStatus = ctx.dbx()->TGetDesignInfo(ctx.gtContext, design);
    if (ctx.gnDbxStatus != DbxStatus::Ok)
        return {};
    QString path = design.designFilePath();
    // The link's path field holds 100 single-byte characters: a longer path arrives cut, and
    // a character outside Windows-1251 arrives as "?". The chosen window's editor reports the
    // same path in full; when the field holds exactly its cut-down form, the full one counts.
    if (ctx.desktop) {
        if (SimulatedEditor* editor = ctx.desktop->EditorByHandle(ctx.gnPcadHwnd);
            editor && editor->entry().kind == kind) {
            const QString full = editor->ReportedDesignPath();
            if (full != path && TrimFixedString(FixedField(full).constData(), DBX_NAME_WIDTH) == path)
                path = full;
        }
    }
    return path;
}

// Leaves the open link, after words that name both files, unless it reaches the design file
// learnt for `kind` (or none is known); gnDbxStatus says which.
void keepToChosenDesign(PcadContext& ctx, Prompter& prompter, const QString& kind)
{
    const QString expected = ctx.DesignPathOf(kind);
    if (expected.isEmpty())
        return;
    const QString reached = linkedDesignPath(ctx, kind);
    if (ctx.gnDbxStatus == DbxStatus::Ok && ComparablePath(reached) == ComparablePath(expected))
        return;
    TCloseDesign(ctx);
    prompter.Message(HoldsAnotherDesignWords(ctx, kind, reached, expected), MsgIcon::Warning, MsgButtons::Ok,
                     kProgramTitle);
    ctx.gnDbxStatus = DbxStatus::ConnectionError;
    ctx.openRefusedByEditor = true;
}

} // namespace

QString HoldsAnotherDesignWords(const PcadContext& ctx, const QString& kind, const QString& reached,
                                const QString& expected)
{
    const QString editor = kind == ctx.gsPcadApp ? QStringLiteral("Окно P-CAD \"%1\"").arg(ctx.gsPcadTitle)
                                                 : QStringLiteral("Редактор P-CAD (%1)").arg(kind);
    const QString holds = reached.isEmpty() ? QStringLiteral("держит другой проект")
                                            : QStringLiteral("держит проект ") + QDir::toNativeSeparators(reached);
    return QStringLiteral("%1 %2, а не %3.\r\n").arg(editor, holds, QDir::toNativeSeparators(expected))
           + kNoExchangeWords;
}

DbxLong OpenPcadDesign(PcadContext& ctx, Prompter& prompter, const QString& kind)
{
    ctx.openRefusedByEditor = false;
    if (DbxApi* dbx = ctx.dbx())
        ctx.gnDbxStatus = dbx->TOpenDesign(0, ctx.gnDbxVersion, EncodeCp1251(kind), ctx.gtContext);
    else
        ctx.gnDbxStatus = DbxStatus::NoConnection; // no installation bound
    if (ctx.gnDbxStatus != DbxStatus::Ok) {
        // The status alone does not tell the user what to mend; the editor's reason does.
        const QString reason = ctx.dbx() ? ctx.dbx()->LastOpenFailure() : QString();
        ctx.openRefusedByEditor = !reason.isEmpty();
        prompter.Message(QStringLiteral("PCADStatus: ") + DbxStatusText(ctx.gnDbxStatus)
                         + (reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return ctx.gnDbxStatus;
    }
    keepToChosenDesign(ctx, prompter, kind);
    return ctx.gnDbxStatus;
}

DbxLong TCloseDesign(PcadContext& ctx)
{
    DbxApi* dbx = ctx.dbx();
    ctx.gnDbxStatus = dbx ? dbx->TCloseDesign(ctx.gtContext, 0) : DbxStatus::NoConnection;
    return ctx.gnDbxStatus;
}

bool PcadIsOpen(PcadContext& ctx, Prompter& prompter, const QString& kind)
{
    // This is the look that learns what the editor holds, so the link may reach whatever it
    // holds; what was learnt at the choice of its window stays when the look fails.
    QString& learnt = kind == u"sch" ? ctx.gsSchPath : ctx.gsPcbPath;
    const QString atChoice = std::exchange(learnt, QString());
    const auto failed = [&] {
        learnt = atChoice;
        return false;
    };
    if (OpenPcadDesign(ctx, prompter, kind) != DbxStatus::Ok)
        return failed();
    const QString path = linkedDesignPath(ctx, kind);
    if (ctx.gnDbxStatus != DbxStatus::Ok) {
        prompter.Message(QStringLiteral("PcadIsOpen: ") + DbxStatusText(ctx.gnDbxStatus));
        TCloseDesign(ctx);
        return failed();
    }
    TCloseDesign(ctx);
    if (!path.isEmpty() && !path.contains(QStringLiteral("Untitled"), Qt::CaseInsensitive)) {
        LearnDesignFile(ctx, kind, path);
        return true;
    }
    prompter.Message(QStringLiteral("PcadIsOpen: Файл ") + kind + QStringLiteral(" не доступен"));
    return failed();
}

void LearnDesignFile(PcadContext& ctx, const QString& kind, const QString& path)
{
    const QString name = !path.isEmpty() && FileExists(path) ? QFileInfo(path).fileName() : QString();
    if (!name.isEmpty())
        ctx.gsDesignFolder = QFileInfo(path).absolutePath();
    if (kind == u"sch") {
        ctx.gsSchFile = name;
        ctx.gsSchPath = path;
    } else if (kind == u"pcb") {
        ctx.gsPcbFile = name;
        ctx.gsPcbPath = path;
    }
}

DbxLong FirstSelectedItem16000(DbxApi& dbx, DbxContext& context, TItem& item)
{
    return dbx.TGetFirstSelectedItem(context, item);
}

DbxLong FirstSelectedItem18000(DbxApi& dbx, DbxContext& context, TItem& item)
{
    return dbx.TGetFirstSelectedItem(context, item);
}

QString SelectedRefDes(PcadContext& ctx, Prompter& prompter, const QString& kind,
                       const std::function<bool(const QString&)>& isRefDes)
{
    if (OpenPcadDesign(ctx, prompter, kind) != DbxStatus::Ok)
        return {};
    TItem item(ctx.gnDbxVersion);
    DbxLong status = DbxStatus::VersionIncompatible; // a version code without a layout reads nothing
    if (ctx.gnDbxVersion == DBX_VERSION_16000)
        status = FirstSelectedItem16000(*ctx.dbx(), ctx.gtContext, item);
    else if (ctx.gnDbxVersion == DBX_VERSION_18000)
        status = FirstSelectedItem18000(*ctx.dbx(), ctx.gtContext, item);
    ctx.gnDbxStatus = status;
    QString text;
    if (kind == u"sch")
        text = item.symbol().refDes();
    else if (kind == u"pcb")
        text = item.component().refDes();
    TCloseDesign(ctx);

    if (status != DbxStatus::Ok) {
        prompter.Message(QStringLiteral("Выделенный в файле компонент не найден"), MsgIcon::Warning, MsgButtons::Ok,
                         kProgramTitle);
        return {};
    }
    qsizetype cut = text.indexOf(u':');
    if (cut < 0)
        cut = text.indexOf(u'.');
    if (cut >= 0)
        text.truncate(cut);
    if (isRefDes && isRefDes(text))
        return text;
    if (kind.compare(QStringLiteral("sch"), Qt::CaseInsensitive) == 0)
        prompter.Message(QStringLiteral("Выделен не символ"), MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    else if (kind.compare(QStringLiteral("pcb"), Qt::CaseInsensitive) == 0)
        prompter.Message(QStringLiteral("Выделен не компонент"), MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    return {};
}

bool FileIsSaved(PcadContext& ctx, Prompter& prompter, const QString& kind)
{
    if (OpenPcadDesign(ctx, prompter, kind) != DbxStatus::Ok)
        return false;
    ctx.gnDbxStatus = ctx.dbx()->TSaveDesign(ctx.gtContext);
    if (ctx.gnDbxStatus != DbxStatus::Ok) {
        // The editor tells the user itself why its design was not saved; the program adds
        // nothing of its own.
        const QString reason = ctx.dbx()->LastSaveFailure();
        TCloseDesign(ctx);
        if (!reason.isEmpty())
            prompter.Message(reason, MsgIcon::Critical, MsgButtons::Ok, kProgramTitle);
        return false;
    }
    if (TCloseDesign(ctx) == DbxStatus::Ok) {
        prompter.Message(QStringLiteral("Файл сохранен!") + QString(16, u' '), MsgIcon::Information, MsgButtons::Ok,
                         kProgramTitle);
        return true;
    }
    prompter.Message(QStringLiteral("Файл не сохранен!\r\nFileIsSaved: ") + DbxStatusText(ctx.gnDbxStatus),
                     MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    return false;
}

} // namespace zk
