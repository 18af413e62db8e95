#pragma once
#include "pcad/PcadWindows.h"
#include "platform/dbx/DbxTestFixture.h"
#include "platform/desktop/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace zk::test {

// One schematic editor running `design` (JSON), chosen and bound as the load dialog does it:
// what the asterisk dialog works on.
class SchematicEditor {
public:
    explicit SchematicEditor(const QByteArray& design)
    {
        const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        const QString file = box.WriteDesign(QStringLiteral("s.sch.json"), design);
        box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [s.sch]"), 18000, QStringLiteral("sch"), install, file);
        ctx.desktop = box.desktop();
        FindPcadWindows(ctx);
        EXPECT_TRUE(SelectPcadWindow(ctx, 0));
        EXPECT_TRUE(InstalDBXDLL(ctx, prompter));
    }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
};

} // namespace zk::test
