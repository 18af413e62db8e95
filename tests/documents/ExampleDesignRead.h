#pragma once
// The bundled example design read into a model as the load dialog and the main window read
// it: through the editor registry, the simulated editor and the design reader.
#include "model/ModelContext.h"
#include "pcad/AttributesFromPCAD.h"
#include "pcad/DbxLink.h"
#include "pcad/PcadWindows.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

namespace zk::test {

// Reads the example's first editor window into `model`; `prods` gets the variant list and
// `notes` the document notes, `editorTitle` (when given) the chosen editor window's title.
// Fails the test (fatally) where the read is not clean.
inline void ReadExampleDesign(ModelContext& model, const ProgramSettings& settings, ScriptedPrompter& prompter,
                              QString& prods, QStringList& notes, QString* editorTitle = nullptr)
{
    PcadContext pcad;
    pcad.desktop = EditorDesktop::Create();
    pcad.editorRegistry = QStringLiteral(ZK_SOURCE_DIR "/examples/editors.json");
    FindPcadWindows(pcad);
    ASSERT_FALSE(pcad.garrPcadWindows.empty());
    ASSERT_TRUE(SelectPcadWindow(pcad, 0));
    ASSERT_TRUE(InstalDBXDLL(pcad, prompter));
    ASSERT_TRUE(PcadIsOpen(pcad, prompter, pcad.gsPcadApp));
    DesignExchange x{pcad, model, settings, prompter, nullptr, QStringLiteral("PC"), QStringLiteral("user"), [] {}};
    AttributesFromPCAD(x, prods, notes, nullptr, nullptr);
    ASSERT_GT(model.garrComps.size(), 100u);
    ASSERT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    if (editorTitle)
        *editorTitle = pcad.gsPcadTitle;
}

} // namespace zk::test
