#pragma once
// Shared pieces of the document generation tests: components made in a line, a host that
// records what the driver tells the main window, a formatter that records the forming
// calls, and sheets read back from saved workbooks.
#include "documents/CreateDocument.h"
#include "documents/DocumentBuilders.h"
#include "documents/DocumentHost.h"
#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "settings/ProgramSettings.h"
#include "support/SheetTexts.h"
#include "workbook/clsKalvex.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk::test {

struct CompText {
    QString refDes, title, type1, stype, value, docum, note;
    // The main window's marks; the documents decide their own parts over their variants.
    bool constant = true;
    bool variable = false;
    QString addit;
};

inline std::unique_ptr<clsAttrComp> MakeComp(const CompText& t)
{
    auto c = std::make_unique<clsAttrComp>();
    c->set_aRefDes(t.refDes);
    c->set_Char(clsRefDes::Char(t.refDes));
    c->set_RefDesForSort(clsRefDes::RefDesForSort(t.refDes));
    c->set_aTitle(t.title);
    c->set_aType1(t.type1);
    c->set_aSType(t.stype);
    c->set_aValue(t.value);
    c->set_aAddit(t.addit);
    c->set_aDocum(t.docum);
    c->set_aNote(t.note);
    c->ConstantData = t.constant;
    c->VariableData = t.variable;
    return c;
}

inline void SetComps(ModelContext& model, const std::vector<CompText>& comps)
{
    model.garrComps.clear();
    for (const CompText& t : comps)
        model.garrComps.push_back(MakeComp(t));
}

// A word of `letters` capitals without a blank, a dash or a hyphen, as a pasted code or a
// garbled text is: the letters of the alphabet, every `step`-th in turn (a step prime to 32
// gives each letter before one comes again), so that no row of a document can hold it.
inline QString CodeOfLetters(int letters, int step = 7)
{
    QString code;
    for (int i = 0; i < letters; ++i)
        code += QChar(u'А' + (i * step) % 32);
    return code;
}

// The main window as the driver sees it.
class TestHost : public DocumentHost {
public:
    VariantRows variants{VariantRow{}};
    QStringList notes{QString()};
    QStringList states;
    QStringList results;
    std::vector<bool> ready;
    int beeps = 0;
    QString folder;

    VariantRows ProductVarNums() override { return variants; }
    QStringList txtNotes_Change() override { return notes; }
    int VariantListIndex(const QString& varNum) override
    {
        for (size_t i = 0; i < variants.size(); ++i)
            if (variants[i].number == varNum)
                return int(i) + 1;
        return 0;
    }
    QString CardNameByCardNumb(const QString&) override { return {}; }
    void SetStateText(const QString& text) override { states << text; }
    void ShowResult(const QString& text) override { results << text; }
    void MessageLoopTurn() override {}
    void SetMainFormReady(bool r) override { ready.push_back(r); }
    void Beep() override { ++beeps; }
    QString DesignFolder() override { return folder; }
    QString RunningCommand() override { return running; }
    void SayRefused(const QString& words) override { refusals << words; }
    bool RefusedForSharedWork(const QString& action) override
    {
        if (!otherWindowRuns)
            return false;
        refusals << action;
        return true;
    }
    bool EndOpenEdit() override
    {
        ++editEnds;
        return !editRefused;
    }
    QString running;              // what the window says runs
    bool otherWindowRuns = false; // another window's work holds what the windows share
    QStringList refusals;         // what it was told a refused command
    int editEnds = 0;             // the window was asked to end its open edit
    bool editRefused = false;     // ... and its editor holds a text Enter would refuse
};

// The formatter with the forming calls recorded instead of made: the list of calls and
// the for-print and record-moving flags forming was given. Formed columns are as wide as `columnWidths` says for
// the kind (none given: no width known).
class RecordingKalvex : public clsKalvex {
public:
    using clsKalvex::clsKalvex;
    QStringList calls;
    std::optional<bool> forPrint;
    std::optional<bool> carryRecords;
    int firstPage = 0;
    QString formedOboz;
    QString formingFailure;                             // when set, forming fails with it
    std::map<std::pair<int, int>, double> columnWidths; // (kind, column) -> points

    double FormedColumnWidth(int sod, int column) const override
    {
        const auto it = columnWidths.find({sod, column});
        return it == columnWidths.end() ? 0 : it->second;
    }

    bool Forming(clsAttDoc& oAD, const WorksheetPtr&, const QString&, int nFirstPageNumber, bool, bool, bool bForPrint,
                 bool, bool, bool, bool bPageSpliterUpdate, bool, bool, const QString&) override
    {
        calls << QStringLiteral("Forming");
        if (!formingFailure.isEmpty())
            sheeterr::Fail(formingFailure);
        forPrint = bForPrint;
        carryRecords = bPageSpliterUpdate;
        firstPage = nFirstPageNumber;
        formedOboz = oAD.aOboz();
        return true;
    }
    void PageSpliterUpdate(WorksheetPtr&, KalvexInterface*, bool&, bool) override
    {
        calls << QStringLiteral("PageSpliterUpdate");
    }
    void PageSpliterDelete(const WorksheetPtr&) override { calls << QStringLiteral("PageSpliterDelete"); }
};

// A driver context over a temporary output folder.
struct DriverRig {
    ScriptedPrompter prompter;
    ProgramSettings settings;
    ModelContext model;
    TestHost host;
    DocumentWorkspace workspace;
    QTemporaryDir dir;
    RecordingKalvex kalvex{prompter};
    DocumentContext ctx{settings, model,     kalvex, prompter,
                        host,     workspace, {},     QStringLiteral("P-CAD 2004 Schematic - [Plata.sch]")};

    DriverRig() { workspace.set_OutputFolder(dir.path()); }

    void Create(const QString& kind, const VariantRows& variants = {VariantRow{}}, int firstPage = 1)
    {
        CreateDocument(ctx, variants, kind, firstPage, false);
    }
    WorkbookPtr Saved() const { return XlsxReader::Load(workspace.LastSavedPath()); }
};

inline QString ArtifactDir()
{
    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(dir);
    return dir;
}

} // namespace zk::test
