// The design reader and writer on a design of 5,000 components with 12 attributes each:
// reading it all (registration of 5,000 new component types and 500 new designator
// letters in the reference database included), and writing back 5,000 changed components.
// And the exchange itself (a link opened and closed) on a design file of 50 MB that the
// editor knows, or refused once: it costs the file's status, not a read of it. And the save
// of that design, with the look at the file it takes right before the file is replaced,
// and that look alone.
#include "support/EditorWorld.h"

#include "model/clsRefDes.h"
#include "pcad/AttributesToPCAD.h"
#include "pcad/DbxLink.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/FileFingerprint.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <memory>

using namespace zk;

namespace {

constexpr int kComponents = 5000;
constexpr int kLetters = 500;

// Two Latin capitals that the designator rules accept as a letter part.
QStringList Letters()
{
    QStringList letters;
    for (QChar a = u'A'; a <= u'Z' && letters.size() < kLetters; a = QChar(a.unicode() + 1))
        for (QChar b = u'A'; b <= u'Z' && letters.size() < kLetters; b = QChar(b.unicode() + 1))
            if (const QString l = QString(a) + b; clsRefDes::IsRefDes(l + u'1') && clsRefDes::Char(l + u'1') == l)
                letters << l;
    if (letters.size() < kLetters)
        zk::bench::SetupFailed("not enough designator letters");
    return letters;
}

QByteArray DesignJson(int components = kComponents)
{
    const QStringList letters = Letters();
    auto attr = [](const QString& name, const QString& value) {
        return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
    };
    QJsonArray comps;
    for (int i = 0; i < components; ++i) {
        const QString n = QString::number(i);
        QJsonArray a{
            attr("Title", QStringLiteral("Резистор постоянный непроволочный тонкопленочный ") + n),
            attr("Title1", QStringLiteral(" для поверхностного монтажа")),
            attr("Type1", QStringLiteral("Р1-12-") + n),
            attr("SType", QStringLiteral("0,125")),
            attr("Value", QStringLiteral("%1 кОм ±5%").arg(i % 97 + 1)),
            attr("Value1", QStringLiteral(" -Т")),
            attr("Addit", QStringLiteral("-А-Т")),
            attr("Docum", QStringLiteral("ШКАБ.434110.002ТУ")),
            attr("Note", QStringLiteral("<00>Основной</00><0%1>Вариант</0%1>").arg(i % 3 + 1)),
            attr("1_InSch", QStringLiteral("<00>0,%1</00><01>0,2</01>").arg(i % 9)),
            attr("1_Pins", QStringLiteral("0,05")),
            attr("2_InSch", QStringLiteral("[ya]чейка")),
        };
        comps.append(QJsonObject{{QStringLiteral("refDes"), letters[i % kLetters] + QString::number(i / kLetters + 1)},
                                 {QStringLiteral("type"), QStringLiteral("ТИП-%1_0805").arg(i)},
                                 {QStringLiteral("attributes"), a}});
    }
    QJsonArray design{attr("OBOZ", QStringLiteral("АБВГ.468157.001ПЭ3")), attr("PRODS0", QStringLiteral("<00>,</00>")),
                      attr("NOTES0", QStringLiteral("Примечание"))};
    return QJsonDocument(
               QJsonObject{{QStringLiteral("designAttributes"), design}, {QStringLiteral("components"), comps}})
        .toJson(QJsonDocument::Compact);
}

using zk::bench::EditorWorld;
using zk::bench::SetupFailed;
using zk::bench::WriteSetupFile;

struct World : EditorWorld {
    World() : EditorWorld(DesignJson(), QStringLiteral("big")) {}
    void Read(ModelContext& model, clsPCADMSEDB* db, QString& prods, QStringList& notes)
    {
        EditorWorld::Read(model, db, prods, notes, kComponents);
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

void BM_ReadDesignWithRegistration(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = w.FreshDatabase();
        ModelContext model;
        QString prods;
        QStringList notes;
        state.ResumeTiming();
        w.Read(model, db.get(), prods, notes);
        state.PauseTiming();
        db.reset();
        model = ModelContext{};
        state.ResumeTiming();
    }
    state.counters["components"] = kComponents;
}
BENCHMARK(BM_ReadDesignWithRegistration)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WriteChangedComponents(benchmark::State& state)
{
    World& w = TheWorld();
    auto db = w.FreshDatabase();
    int round = 0;
    int nDesign = 0, nComps = 0, nAttrs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ModelContext model;
        QString prods;
        QStringList notes;
        w.Read(model, db.get(), prods, notes);
        ++round;
        for (auto& c : model.garrComps) {
            // Title grows to two pieces and back; the value changes.
            c->set_aTitle(QStringLiteral("Резистор %1 ").arg(round) + QString(round % 2 ? 300 : 20, u'ж'));
            c->set_aValue(QStringLiteral("%1 Ом").arg(round));
        }
        state.ResumeTiming();
        DesignExchange x{w.ctx, model, w.settings, w.prompter, db.get(), QStringLiteral("PC-1"), QStringLiteral("user"),
                         {}};
        if (!AttributesToPCAD(x, prods, notes, nDesign, nComps, nAttrs) || nComps != kComponents
            || !w.prompter.shown().empty())
            zk::bench::SetupFailed("write");
        state.PauseTiming();
        model = ModelContext{};
        state.ResumeTiming();
    }
    state.counters["components"] = nComps;
    state.counters["attributes"] = nAttrs;
}
BENCHMARK(BM_WriteChangedComponents)->Unit(benchmark::kMillisecond)->Iterations(5);

// About 50 MB of design file.
constexpr int kLargeComponents = 75000;

// What the editor made of the large design file: it holds the design read from it; or, on
// top of that, a written-back change, and the file was changed by another program since,
// with the user's "Нет" to reading it again; or it refused the file (a repeated attribute
// name) and holds nothing.
enum class LargeState { Read, KeptOver, Refused };

// The large design with the name of one attribute repeated (letter case aside).
QByteArray RefusedDesignJson()
{
    QByteArray json = DesignJson(kLargeComponents);
    const QByteArray once = R"("name":"Value1")";
    const qsizetype at = json.indexOf(once);
    if (at < 0)
        SetupFailed("find an attribute to repeat");
    return json.replace(at, once.size(), R"("name":"value")");
}

struct LargeWorld : EditorWorld {
    explicit LargeWorld(LargeState state)
        : EditorWorld(state == LargeState::Refused ? RefusedDesignJson() : DesignJson(kLargeComponents),
                      QStringLiteral("large"))
    {
        ctx.desktop->set_prompter(&prompter);
        if (state == LargeState::Refused) {
            if (Exchange() || prompter.shown().size() != 1 || ctx.gnDbxStatus != DbxStatus::BadServerData)
                SetupFailed("refuse the large design");
            return;
        }
        if (!Exchange())
            SetupFailed("read the large design");
        if (state == LargeState::Read)
            return;
        if (OpenPcadDesign(ctx, prompter, QStringLiteral("sch")) != DbxStatus::Ok)
            SetupFailed("open a link");
        TAttribute value;
        value.set_name(QStringLiteral("Value"));
        value.set_value(QStringLiteral("1 МОм"));
        const DbxLong modified =
            ctx.dbx()->TModifyCompAttribute(ctx.gtContext, (Letters().first() + u'1').toLatin1(), value);
        TCloseDesign(ctx);
        if (modified != DbxStatus::Ok)
            SetupFailed("write back");
        QFile file(designPath);
        if (!file.open(QIODevice::ReadOnly))
            SetupFailed("read the design file");
        QByteArray bytes = file.readAll();
        file.close();
        const QByteArray from = QStringLiteral("ШКАБ.434110.002ТУ").toUtf8();
        bytes.replace(bytes.indexOf(from), from.size(), QStringLiteral("ШКАБ.434110.003ТУ").toUtf8());
        WriteSetupFile(designPath, bytes);
        prompter.Answer(MsgAnswer::No);
        if (!Exchange() || prompter.shown().size() != 1)
            SetupFailed("keep the change over the changed file");
    }
    bool Exchange()
    {
        if (OpenPcadDesign(ctx, prompter, QStringLiteral("sch")) != DbxStatus::Ok)
            return false;
        return TCloseDesign(ctx) == DbxStatus::Ok;
    }
    double Megabytes() const { return double(QFileInfo(designPath).size()) / (1024 * 1024); }
};

void ExchangeOnAKnownFile(benchmark::State& state, LargeState known)
{
    LargeWorld w(known);
    const size_t questions = w.prompter.shown().size();
    const long long hashed = FileFingerprint::ContentsHashed();
    for (auto _ : state)
        if (w.Exchange() != (known != LargeState::Refused))
            SetupFailed("exchange");
    state.counters["MB"] = w.Megabytes();
    state.counters["hashes"] = double(FileFingerprint::ContentsHashed() - hashed);
    // A refused file is refused again at each exchange, in a box of its own.
    const size_t boxes = known == LargeState::Refused ? size_t(state.iterations()) : 0;
    if (w.prompter.shown().size() != questions + boxes)
        SetupFailed("a question at an exchange");
}

void BM_ExchangeOnUnchangedLargeDesign(benchmark::State& state) { ExchangeOnAKnownFile(state, LargeState::Read); }
BENCHMARK(BM_ExchangeOnUnchangedLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ExchangeOnKeptOverLargeDesign(benchmark::State& state) { ExchangeOnAKnownFile(state, LargeState::KeptOver); }
BENCHMARK(BM_ExchangeOnKeptOverLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ExchangeOnRefusedLargeDesign(benchmark::State& state) { ExchangeOnAKnownFile(state, LargeState::Refused); }
BENCHMARK(BM_ExchangeOnRefusedLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The save of the large design through a link, as the program saves it: the design written,
// put on the disk, the file looked at again and replaced.
void BM_SaveLargeDesign(benchmark::State& state)
{
    LargeWorld w(LargeState::Read);
    for (auto _ : state) {
        if (OpenPcadDesign(w.ctx, w.prompter, QStringLiteral("sch")) != DbxStatus::Ok)
            SetupFailed("open a link");
        const DbxLong saved = w.ctx.dbx()->TSaveDesign(w.ctx.gtContext);
        if (TCloseDesign(w.ctx) != DbxStatus::Ok || saved != DbxStatus::Ok)
            SetupFailed("save");
    }
    state.counters["MB"] = w.Megabytes();
    if (!w.prompter.shown().empty())
        SetupFailed("a question at a save");
}
BENCHMARK(BM_SaveLargeDesign)->Unit(benchmark::kMillisecond)->Iterations(5);

// The look a save takes at the file right before it replaces it, alone: the same check of
// the file's version that a link makes first, here on the editor itself, without the link.
void BM_LookBeforeReplacingLargeDesign(benchmark::State& state)
{
    LargeWorld w(LargeState::Read);
    SimulatedEditor* editor = w.ctx.desktop->EditorByHandle(w.ctx.gnPcadHwnd);
    if (!editor)
        SetupFailed("find the editor");
    const long long hashed = FileFingerprint::ContentsHashed();
    for (auto _ : state)
        if (editor->EnsureLoaded() != DbxStatus::Ok)
            SetupFailed("look");
    state.counters["MB"] = w.Megabytes();
    state.counters["hashes"] = double(FileFingerprint::ContentsHashed() - hashed);
}
BENCHMARK(BM_LookBeforeReplacingLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The look a save takes again after the one that found the file as it knows it, alone: the
// file's status compared with the print that look found. A save of a file that holds still
// takes one; one whose last look had to read the file takes one more after the read.
void BM_LookAgainBeforeReplacingLargeDesign(benchmark::State& state)
{
    LargeWorld w(LargeState::Read);
    const FileFingerprint found = FileFingerprint::Of(w.designPath);
    for (auto _ : state)
        if (!found.SameStatusAs(FileFingerprint::Of(w.designPath)))
            SetupFailed("look again");
    state.counters["MB"] = w.Megabytes();
}
BENCHMARK(BM_LookAgainBeforeReplacingLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
