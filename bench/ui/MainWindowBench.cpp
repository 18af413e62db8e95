// The main window on a design of 5,000 components: the whole opening (design read with
// registration in the reference database, list filled and sorted, status bar), and
// selecting every row with the panels brought up to date.
#include "model/ModelContext.h"
#include "pcad/PcadWindows.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/desktop/SettingsStore.h"
#include "refdb/clsPCADMSEDB.h"
#include "session/ProgramContext.h"
#include "ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace zk;

namespace {

// Sizes the generated design and every check; the "Выделено 5000 " text below must change with it.
constexpr int kComponents = 5000;

// Aborts rather than returning, so a broken set-up stops the whole run instead of timing something
// else.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "setup failed: %s\n", what);
    std::abort();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        Fail("write file");
}

// Builds the design's JSON: designators cycle through eight letters numbered i + 1, so all stay
// unique; types cycle over 300 names, values over 97. Each note puts the component in variant 00
// and in one of 01 to 03. For i = 4: L5, type ТИП-4_0805, value "5 кОм ±5%", note variant 02.
QByteArray DesignJson()
{
    static const char* letters[] = {"R", "C", "VD", "DD", "L", "XP", "VT", "DA"};
    auto attr = [](const QString& name, const QString& value) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
    };
    QJsonArray comps;
    for (int i = 0; i < kComponents; ++i) {
        const QString n = QString::number(i);
        QJsonArray a{attr("Title", QStringLiteral("Резистор постоянный ") + n),
                     attr("Type1", QStringLiteral("Р1-12")),
                     attr("SType", QStringLiteral("0,125")),
                     attr("Value", QStringLiteral("%1 кОм ±5%").arg(i % 97 + 1)),
                     attr("Docum", QStringLiteral("ШКАБ.434110.002ТУ")),
                     attr("Note", QStringLiteral("<00>Основной</00><0%1>Вариант</0%1>").arg(i % 3 + 1))};
        comps.append(
            QJsonObject{{QStringLiteral("refDes"), QString::fromLatin1(letters[i % 8]) + QString::number(i + 1)},
                        {QStringLiteral("type"), QStringLiteral("ТИП-%1_0805").arg(i % 300)},
                        {QStringLiteral("attributes"), a}});
    }
    QJsonArray design{attr("OBOZ", QStringLiteral("АБВГ.468157.001ПЭ3")), attr("PRODS0", QStringLiteral("<00>,</00>")),
                      attr("NOTES0", QStringLiteral("Примечание"))};
    return QJsonDocument(
               QJsonObject{{QStringLiteral("designAttributes"), design}, {QStringLiteral("components"), comps}})
        .toJson(QJsonDocument::Compact);
}

// The program context of a start that chose the editor of a 5,000-component design.
struct World {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<ProgramContext> ctx;

    // Lays out a simulated editor install in the temporary folder, writes the design beside it,
    // gives the program its own settings file there, and registers one schematic window that the
    // program binds to.
    World()
    {
        const QString install = dir.path() + QStringLiteral("/P-CAD 2004/");
        QDir().mkpath(install + QStringLiteral("DBX"));
        WriteFile(install + QStringLiteral("Sch.exe"), "simulated editor");
        WriteFile(install + QStringLiteral("DBX/Dbx32.dll"), EditorDesktop::kDbxLibraryMarker);
        const QString design = dir.path() + QStringLiteral("/big.sch.json");
        WriteFile(design, DesignJson());
        ctx = std::make_unique<ProgramContext>(prompter, SettingsStore::AtFile(dir.filePath("zk.ini")),
                                               QStringLiteral("zk-bench"), dir.path());
        ctx->gsAppVersion = QStringLiteral("2.13");
        ctx->pcad.desktop = EditorDesktop::Create();
        EditorWindowEntry e;
        e.title = QStringLiteral("P-CAD 2004 Schematic - [big]");
        e.versionCode = 18000;
        e.kind = QStringLiteral("sch");
        e.executable = install + QStringLiteral("Sch.exe");
        e.design = design;
        ctx->pcad.desktop->AddWindow(e);
        FindPcadWindows(ctx->pcad);
        if (!SelectPcadWindow(ctx->pcad, 0) || !InstalDBXDLL(ctx->pcad, prompter))
            Fail("bind the editor");
        ctx->pcad.gsPcadApp = QStringLiteral("sch");
    }

    // A fresh model and a fresh copy of the demo database, as a new start makes them.
    void FreshStart()
    {
        // Each start gets its own copy of the built demo database and a new model, so every open
        // registers the design anew.
        const QString db = dir.filePath("BAZA.mdb");
        QFile::remove(db);
        if (!QFile::copy(QStringLiteral(ZK_BINARY_DIR "/data/BAZA.mdb"), db))
            Fail("copy the demo database (build zk_demo_refdb first)");
        ctx->goPCADMSEDB = std::make_unique<clsPCADMSEDB>(prompter, ctx->clock, &ctx->settings);
        ctx->goPCADMSEDB->set_ThisAppPath(dir.path());
        ctx->gsNaimDB = QStringLiteral("BAZA.mdb");
        ctx->model = std::make_shared<ModelContext>();
    }
};

// Built on first call and shared by both benchmarks.
World& TheWorld()
{
    static World w;
    return w;
}

// The timed part covers building the window, Open, and the window's destruction at the end of each
// iteration.
void BM_OpenMainWindowOnTheDesign(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w.FreshStart();
        state.ResumeTiming();
        frmMain window(*w.ctx, nullptr);
        window.Open();
        state.PauseTiming();
        // The list must hold every component and the opening must have said nothing to the user.
        if (window.lvComp->topLevelItemCount() != kComponents || !w.prompter.shown().empty())
            Fail("open");
        state.ResumeTiming();
    }
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_OpenMainWindowOnTheDesign)->Unit(benchmark::kMillisecond)->Iterations(5);

// The window is opened once; each iteration clears the selection, selects all and runs the click
// handler.
void BM_SelectAllAndRefreshPanels(benchmark::State& state)
{
    World& w = TheWorld();
    w.FreshStart();
    frmMain window(*w.ctx, nullptr);
    window.Open();
    for (auto _ : state) {
        window.lvComp->clearSelection();
        window.lvComp->selectAll();
        window.lvComp_ItemClick(window.lvComp->currentItem());
        // Lets queued panel updates run inside the timed part before the status text is checked.
        QApplication::processEvents();
        if (!window.panel(QStringLiteral("sel"))->text().startsWith(QStringLiteral("Выделено 5000 ")))
            Fail("select all");
    }
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_SelectAllAndRefreshPanels)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is set, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
