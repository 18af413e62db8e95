#pragma once
#include "pcad/PcadWindows.h"
#include "platform/dbx/DbxTestFixture.h"
#include "platform/desktop/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace zk::test {

// Starts one schematic editor titled "P-CAD 2004 Schematic - [<name>]" on `design` (JSON)
// and chooses and binds it as the load dialog does. False when choosing or binding fails.
inline bool StartSchematicEditor(EditorSandbox& box, PcadContext& ctx, Prompter& prompter, const QString& name,
                                 const QByteArray& design)
{
    const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
    const QString file = box.WriteDesign(name + QStringLiteral(".sch.json"), design);
    box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [%1]").arg(name), 18000, QStringLiteral("sch"), install, file);
    ctx.desktop = box.desktop();
    FindPcadWindows(ctx);
    return SelectPcadWindow(ctx, 0) && InstalDBXDLL(ctx, prompter);
}

// One schematic editor running `design`, chosen and bound: what the asterisk dialog works on.
class SchematicEditor {
public:
    explicit SchematicEditor(const QByteArray& design)
    {
        EXPECT_TRUE(StartSchematicEditor(box, ctx, prompter, QStringLiteral("s"), design));
    }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
};

} // namespace zk::test
