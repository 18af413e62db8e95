#pragma once
#include "pcad/PcadContext.h"

#include <QString>

#include <memory>

namespace zk {

// Which design a main window holds: the editor window it was chosen from (the
// current-design variables), the link library bound for it, the design's file names and
// folder, and the design file its editor held when it was chosen. The link serves one
// design at a time, and the load dialog points it elsewhere; a window points it back at
// its own design before every exchange, so that nothing it reads or writes reaches
// another one.
struct DesignBinding {
    QString title;
    DbxLong version = 0;
    QString app;
    qint64 hwnd = 0;
    std::shared_ptr<DbxApi> library;
    QString schFile;
    QString pcbFile;
    QString designFolder;
    QString schPath;
    QString pcbPath;
    bool operator==(const DesignBinding&) const = default;

    // The design file name of the window's own kind ("sch" or "pcb"); empty when unknown.
    QString FileName() const { return app == u"pcb" ? pcbFile : schFile; }
    // The design file of the window's own kind, with its folder; empty when unknown.
    QString DesignPath() const { return app == u"pcb" ? pcbPath : schPath; }
    // The design as the user knows it: its file, else the editor window's title.
    QString DesignName() const;
};

// The design the link is pointed at now.
DesignBinding CurrentBinding(const PcadContext& ctx);

// Points the link at `binding` again: its variables and library become the current ones
// and its editor window is brought to the front, which makes its editor the one the link
// reaches. When that window is gone the link is left as it was and the words that say so,
// naming the design, are returned. When the window's editor holds another design file now,
// the link is pointed all the same (so that pointing back always restores), and the words
// that name both files are returned: nothing may be exchanged. Empty when the link reaches
// the window's design.
QString PointLinkAt(PcadContext& ctx, const DesignBinding& binding);

} // namespace zk
