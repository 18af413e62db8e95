#pragma once
#include "pcad/PcadContext.h"
#include "platform/dbx/DbxStatus.h"

#include <QString>

#include <functional>

namespace zk {

class Prompter;

// The link layer: the program's only door to the editor. Every exchange opens the link
// with OpenPcadDesign and closes it with TCloseDesign on every path before it returns;
// in between it calls the operations of ctx.dbx() with ctx.gtContext and stores each
// result in ctx.gnDbxStatus before testing it. Records are read with TrimFixedString,
// failures shown with DbxStatusText (both from platform/dbx).
//
//   if (OpenPcadDesign(ctx, prompter, ctx.gsPcadApp) != 0) return false;
//   TAttribute a;
//   ctx.gnDbxStatus = ctx.dbx()->TGetFirstDesignAttribute(ctx.gtContext, a);
//   while (ctx.gnDbxStatus == 0) { ...; ctx.gnDbxStatus = ctx.dbx()->TGetNextDesignAttribute(ctx.gtContext, a); }
//   TCloseDesign(ctx);

// Opens the link to the editor of `kind` ("sch" or "pcb") with the version code
// gnDbxVersion. On failure shows "PCADStatus: " and the status text (a plain box), with the
// editor's reason on a line of its own when it gives one (the design file it could not
// read, and why), and returns the status; with no library bound the status is No
// Connection. When a design file was learnt for `kind` (DesignPathOf), the editor must hold
// that file: one that holds another is left at once, with words naming both files, and the
// status is Connection Error. openRefusedByEditor tells whether a failure was the editor's
// own answer (its reason, or the design it holds) rather than no answer at all.
DbxLong OpenPcadDesign(PcadContext& ctx, Prompter& prompter, const QString& kind);

// The last line of every refusal to exchange with a design the link cannot reach.
inline const QString kNoExchangeWords = QStringLiteral("Данные проекта не прочитаны и не записаны.");
// Ends the link; the status is stored in gnDbxStatus and returned.
DbxLong TCloseDesign(PcadContext& ctx);

// The refusal of an exchange with the editor of `kind` that holds `reached` (empty: a
// design it does not name) instead of `expected`, the design file it was chosen with.
QString HoldsAnotherDesignWords(const PcadContext& ctx, const QString& kind, const QString& reached,
                                const QString& expected);

// True when the editor of `kind` holds a design saved under a file name; learns that file
// (LearnDesignFile).
bool PcadIsOpen(PcadContext& ctx, Prompter& prompter, const QString& kind);

// Learns `path` as the design file the editor of `kind` holds (empty: an untitled design):
// its path, its file name (no folder; empty when the file is not there) in gsSchFile or
// gsPcbFile, and, when it is there, its folder as gsDesignFolder.
void LearnDesignFile(PcadContext& ctx, const QString& kind, const QString& path);

// The first selected item, for each of the two record layouts.
DbxLong FirstSelectedItem16000(DbxApi& dbx, DbxContext& context, TItem& item);
DbxLong FirstSelectedItem18000(DbxApi& dbx, DbxContext& context, TItem& item);

// The designator of the component selected in the editor of `kind`, or an empty text after
// a warning. `isRefDes` is the designator rule (clsRefDes::IsRefDes of the program).
QString SelectedRefDes(PcadContext& ctx, Prompter& prompter, const QString& kind,
                       const std::function<bool(const QString&)>& isRefDes);

// Saves the design of the editor of `kind`; true, after "Файл сохранен!", when saved. A
// save the editor could not make is shown with the editor's own reason.
bool FileIsSaved(PcadContext& ctx, Prompter& prompter, const QString& kind);

} // namespace zk
