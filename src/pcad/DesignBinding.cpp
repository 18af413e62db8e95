#include "pcad/DesignBinding.h"

#include "pcad/DbxLink.h"
#include "pcad/PcadWindows.h"
#include "platform/dbx/EditorDesktop.h"

#include <QDir>

namespace zk {

QString DesignBinding::DesignName() const
{
    if (!DesignPath().isEmpty())
        return QDir::toNativeSeparators(DesignPath());
    if (!FileName().isEmpty())
        return FileName();
    return u'"' + title + u'"';
}

DesignBinding CurrentBinding(const PcadContext& ctx)
{
    return {ctx.gsPcadTitle, ctx.gnDbxVersion, ctx.gsPcadApp,      ctx.gnPcadHwnd, ctx.gnDbxLibHandle,
            ctx.gsSchFile,   ctx.gsPcbFile,    ctx.gsDesignFolder, ctx.gsSchPath,  ctx.gsPcbPath};
}

QString PointLinkAt(PcadContext& ctx, const DesignBinding& binding)
{
    if (!PcadWindowIsOpen(ctx, binding.hwnd))
        return QStringLiteral("Окно P-CAD \"%1\" закрыто: проект %2 недоступен.\r\n")
                   .arg(binding.title, binding.DesignName())
               + kNoExchangeWords;
    ctx.gsPcadTitle = binding.title;
    ctx.gnDbxVersion = binding.version;
    ctx.gsPcadApp = binding.app;
    ctx.gnPcadHwnd = binding.hwnd;
    ctx.gnDbxLibHandle = binding.library;
    ctx.gsSchFile = binding.schFile;
    ctx.gsPcbFile = binding.pcbFile;
    ctx.gsDesignFolder = binding.designFolder;
    ctx.gsSchPath = binding.schPath;
    ctx.gsPcbPath = binding.pcbPath;
    if (!ctx.desktop)
        return {};
    ctx.desktop->ActivateWindow(binding.hwnd);
    const SimulatedEditor* editor = ctx.desktop->EditorByHandle(binding.hwnd);
    const QString held = editor ? editor->ReportedDesignPath() : QString();
    if (binding.DesignPath().isEmpty() || ComparablePath(held) == ComparablePath(binding.DesignPath()))
        return {};
    return HoldsAnotherDesignWords(ctx, binding.app, held, binding.DesignPath());
}

} // namespace zk
