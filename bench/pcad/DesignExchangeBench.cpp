// The design reader and writer on a design of 5,000 components with 12 attributes each:
// reading it all (registration of 5,000 new component types and 500 new designator
// letters in the reference database included), and writing back 5,000 changed components.
// And the exchange itself (a link opened and closed) on a design file of 50 MB that the
// editor knows: it costs the file's status, not a read of it.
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

// The editor holds the large design read from its file; with `keptOver`, it holds a
// written-back change too, and the file was changed by another program since, with the
// user's "Нет" to reading it again.
struct LargeWorld : EditorWorld {
    explicit LargeWorld(bool keptOver) : EditorWorld(DesignJson(kLargeComponents), QStringLiteral("large"))
    {
        ctx.desktop->set_prompter(&prompter);
        if (!Exchange())
            SetupFailed("read the large design");
        if (!keptOver)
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
};

void ExchangeOnAKnownFile(benchmark::State& state, bool keptOver)
{
    LargeWorld w(keptOver);
    const long long hashed = FileFingerprint::ContentsHashed();
    for (auto _ : state)
        if (!w.Exchange())
            SetupFailed("exchange");
    state.counters["MB"] = double(QFileInfo(w.designPath).size()) / (1024 * 1024);
    state.counters["hashes"] = double(FileFingerprint::ContentsHashed() - hashed);
    if (w.prompter.shown().size() != (keptOver ? 1u : 0u))
        SetupFailed("a question at an exchange");
}

void BM_ExchangeOnUnchangedLargeDesign(benchmark::State& state) { ExchangeOnAKnownFile(state, false); }
BENCHMARK(BM_ExchangeOnUnchangedLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_ExchangeOnKeptOverLargeDesign(benchmark::State& state) { ExchangeOnAKnownFile(state, true); }
BENCHMARK(BM_ExchangeOnKeptOverLargeDesign)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
