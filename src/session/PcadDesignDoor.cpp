/*
 * Answers the window's design requests by forwarding each one to the editor-link functions,
 * handing over the pieces of the shared ProgramContext. The attribute reads and writes each build
 * a fresh DesignExchange around the given model. The remaining calls read or pass the context's
 * editor link and prompter directly.
 */
#include "session/PcadDesignDoor.h"

#include "pcad/AttributesFromPCAD.h"
#include "pcad/AttributesToPCAD.h"
#include "model/clsRefDes.h"
#include "pcad/DbxLink.h"
#include "session/ProgramContext.h"

namespace zk {

namespace {

// Bundles the editor link, model, settings, prompter, database link, computer and user names and
// the message-loop turn. The database link is a raw pointer, so the context keeps ownership.
DesignExchange Exchange(ProgramContext& ctx, ModelContext& model, std::function<void()> turn)
{
    return DesignExchange{ctx.pcad,           model,          ctx.settings,   ctx.prompter, ctx.goPCADMSEDB.get(),
                          ctx.gsComputerName, ctx.gsUserName, std::move(turn)};
}

} // namespace

DesignBinding PcadDesignDoor::Binding() const { return CurrentBinding(m_ctx.pcad); }

QString PcadDesignDoor::PointAt(const DesignBinding& binding) { return PointLinkAt(m_ctx.pcad, binding); }

bool PcadDesignDoor::AttributesFromPCAD(ModelContext& model, QString& sProdsText, QStringList& garrNotes,
                                        StatusPanel* all, StatusPanel* exc)
{
    // Each call gets its own copy of the loop turn, so nothing from one exchange carries over to
    // the next.
    DesignExchange x = Exchange(m_ctx, model, m_turn);
    return zk::AttributesFromPCAD(x, sProdsText, garrNotes, all, exc);
}

bool PcadDesignDoor::AttributesToPCAD(ModelContext& model, const QString& sProdsText, const QStringList& garrNotes,
                                      int& nDesignAttrs, int& nComps, int& nCompAttrs)
{
    DesignExchange x = Exchange(m_ctx, model, m_turn);
    return zk::AttributesToPCAD(x, sProdsText, garrNotes, nDesignAttrs, nComps, nCompAttrs);
}

QString PcadDesignDoor::SchFile() const { return m_ctx.pcad.gsSchFile; }
QString PcadDesignDoor::PcbFile() const { return m_ctx.pcad.gsPcbFile; }

bool PcadDesignDoor::FileIsSaved(const QString& kind) { return zk::FileIsSaved(m_ctx.pcad, m_ctx.prompter, kind); }

} // namespace zk

namespace zk {

QString PcadDesignDoor::SelectedRefDes()
{
    // clsRefDes::IsRefDes is handed over as the test a designator text must pass.
    return zk::SelectedRefDes(m_ctx.pcad, m_ctx.prompter, m_ctx.pcad.gsPcadApp,
                              [](const QString& r) { return clsRefDes::IsRefDes(r); });
}

} // namespace zk
