// The per-load and per-document work of the design model: for 10,000 components with five
// product variants each, normalise every value and tolerance, build every component name and
// value sort key, and merge the designators of equal names into range lists per variant.
//
// Two measurements of it:
//  - BM_NamesValuesAndRanges repeats the pass in one process, so after its first round it
//    measures warm caches and filled memos: the steady state of a session.
//  - BM_FirstPassOfAFreshProcess measures what a user meets after loading a design: each
//    repetition starts this program anew (fork and exec of /proc/self/exe with the switch
//    --first-pass), which builds the components and times one pass, nothing before it, in
//    CPU time of its thread; the figure comes back through a pipe. Median of the
//    repetitions is the one to read:
//      model_benchmark --benchmark_filter=FirstPass

#include "model/ComponentName.h"
#include "model/NominalRules.h"
#include "model/clsAttrComp.h"
#include "model/clsRefDes.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

using namespace zk;

namespace {

constexpr int kComponents = 10000;
constexpr int kVariants = 5;

QString tagged(const QStringList& perVariant)
{
    QString t;
    for (int v = 0; v < perVariant.size(); ++v) {
        const QString nn = QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
        t += u'<' + nn + u'>' + perVariant.at(v) + QStringLiteral("</") + nn + u'>';
    }
    return t;
}

struct Kind {
    const char16_t* letter;
    const char16_t* title;
    const char16_t* type1;
    std::vector<const char16_t*> values;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> k{
        {u"R", u"Резистор", u"С2-33Н-0,125", {u"10к 5%", u"4к7", u"2,2М ±1%", u"100", u"4R7", u"1,5kOm 5%"}},
        {u"C", u"Конденсатор", u"К10-17@Б", {u"0,1uF 50V", u"47n", u"10pF NP0", u"4,7 нФ", u"100 16В", u"10,5нФ"}},
        {u"L", u"Дроссель", u"ДМ-0,1", {u"10uH", u"1H", u"100n", u"4,7мкГн"}},
        {u"F", u"Предохранитель", u"ВП1-1", {u"0,5А", u"250mA", u"2"}},
        {u"BQ", u"Резонатор", u"РК169", {u"8MHz", u"32768Hz", u"10кГц"}},
        {u"VD", u"Диод", u"", {u"КД522Б", u"1N4148"}},
    };
    return k;
}

std::vector<std::unique_ptr<clsAttrComp>> makeComponents()
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    comps.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) {
        const Kind& kind = kinds()[static_cast<size_t>(i % kinds().size())];
        auto c = std::make_unique<clsAttrComp>();
        const QString refDes = QString::fromUtf16(kind.letter) + QString::number(i / 6 + 1);
        c->set_aRefDes(refDes);
        c->set_Char(clsRefDes::Char(refDes));
        c->set_RefDesForSort(clsRefDes::RefDesForSort(refDes));
        c->set_aType1(QString::fromUtf16(kind.type1));
        QStringList titles, values, notes;
        for (int v = 0; v < kVariants; ++v) {
            titles << QString::fromUtf16(kind.title);
            // most components keep one value in every variant, some change it
            const size_t pick =
                static_cast<size_t>((i / 7 + (i % 3 == 0 ? v : 0)) % static_cast<int>(kind.values.size()));
            // ... and a part of the values carries a number of its own (about 1500 distinct texts)
            QString value = QString::fromUtf16(kind.values[pick]);
            if (i % 4 == 0)
                value.prepend(QString::number(i % 1500) + u',');
            values << value;
            notes << QString();
        }
        c->set_aTitle(tagged(titles));
        c->set_aValue(tagged(values));
        c->set_aNote(tagged(notes));
        comps.push_back(std::move(c));
    }
    return comps;
}

// One pass over every variant; returns a number made of the results, so that none of the
// work can be left out.
qsizetype OnePass(const std::vector<std::unique_ptr<clsAttrComp>>& comps)
{
    const BlankSettings blanks{true, true, true};
    qsizetype produced = 0;
    for (int v = 0; v < kVariants; ++v) {
        const QString vn = QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
        QHash<QString, QString> designatorsByName;
        for (const auto& c : comps) {
            QString value = c->ValueVarNum(vn);
            const QString tolerance = SplitValueAndTolerance(value);
            const QString shown = FormatNominal(c->aRefDes(), value) + FormatTolerance(c->aRefDes(), tolerance, blanks);
            const QString sortKey = c->ValueTolerSort(shown);
            const QString name = c->NaimForListView(vn, blanks);
            QString& list = designatorsByName[name];
            if (!list.isEmpty())
                list += u',';
            list += c->aRefDes();
            produced += sortKey.size();
        }
        for (const QString& list : std::as_const(designatorsByName))
            produced += clsRefDes::CommaToP3(list).size();
    }
    return produced;
}

void BM_NamesValuesAndRanges(benchmark::State& state)
{
    const auto comps = makeComponents();
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePass(comps));
    state.SetItemsProcessed(state.iterations() * kComponents * kVariants);
}
BENCHMARK(BM_NamesValuesAndRanges)->Unit(benchmark::kMillisecond);

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The child's side: build, time one pass, print the seconds.
int RunFirstPass()
{
    const auto comps = makeComponents();
    const double start = ThreadSeconds();
    const qsizetype produced = OnePass(comps);
    const double seconds = ThreadSeconds() - start;
    std::printf("%.9f %lld\n", seconds, static_cast<long long>(produced));
    return 0;
}

// Starts this program with --first-pass and reads its time; a negative time on failure.
double FirstPassInAFreshProcess()
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char self[] = "/proc/self/exe";
    char flag[] = "--first-pass";
    char* argv[] = {self, flag, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    close(fds[0]);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::sscanf(out.c_str(), "%lf", &seconds) != 1)
        return -1;
    return seconds;
}

void BM_FirstPassOfAFreshProcess(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = FirstPassInAFreshProcess();
        if (seconds < 0) {
            state.SkipWithError("the child process failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * kComponents * kVariants);
}
BENCHMARK(BM_FirstPassOfAFreshProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--first-pass") == 0)
        return RunFirstPass();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
