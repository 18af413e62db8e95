#pragma once
// The example design on the whole road of its documents: read through the editor link as the
// load dialog reads it, built by the driver, formed by the page-forming class and saved into
// a folder of the test artifacts, then read back from the saved workbook.
#include "DocumentsFixture.h"
#include "ExampleDesignRead.h"

#include "forming/clsKalvexForming.h"

#include <QFile>

namespace zk::test {

inline const VariantRow kExample00{"00", "АБВГ.468332.015", "О1"}, kExample01{"01", "АБВГ.468332.015-01", "О1"},
    kExample02{"02", "АБВГ.468332.015-02", "О1"};

class ExampleRoad {
public:
    ScriptedPrompter prompter;
    ModelContext model;
    ProgramSettings settings;
    TestHost host;
    clsKalvexForming kalvex{prompter};
    DocumentWorkspace workspace;
    QString out;                // the folder the documents are kept in
    LineBreakLookup lineBreaks; // the breaks the builds find learned; none by default

    // Reads the example with its variants 00, 01 and 02 and empties `folder` of the test
    // artifacts for its documents. Fails the test fatally where the read is not clean.
    void Open(const QString& folder)
    {
        QString prods;
        ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(model, settings, prompter, prods, host.notes, &m_editorTitle));
        host.variants = {kExample00, kExample01, kExample02};
        out = ArtifactDir() + u'/' + folder;
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        workspace.set_OutputFolder(out);
    }

    // Builds the document of `kind` for `variants` as the settings' output mode says, keeps its
    // workbook as "<name>.xlsx" and gives it read back; null (with a failure) where no
    // workbook was saved.
    WorkbookPtr Build(const VariantRows& variants, const QString& kind, const QString& name)
    {
        DocumentContext ctx{settings, model, kalvex, prompter, host, workspace, lineBreaks, m_editorTitle};
        CreateDocument(ctx, variants, kind, 1, true);
        const QString path = workspace.LastSavedPath();
        const QString kept = KeptPath(name);
        QFile::remove(kept);
        if (path.isEmpty() || !QFile::rename(path, kept)) {
            ADD_FAILURE() << "no workbook for " << name.toStdString() << ": "
                          << prompter.texts().join(u'\n').toStdString();
            return nullptr;
        }
        return XlsxReader::Load(kept);
    }
    QString KeptPath(const QString& name) const { return out + u'/' + name + QStringLiteral(".xlsx"); }

private:
    QString m_editorTitle;
};

} // namespace zk::test
