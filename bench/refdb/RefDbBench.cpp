// What a design load asks of the reference database, inside one bracket: registering
// 5,000 new component types and 500 new designator letters, then reading the per-name
// table (ArrayProperties) over 50,000 PCBFRS rows.
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kTypes = 5000;
constexpr int kLetters = 500;
constexpr int kPropertyRows = 50000;

QString ReadScript(const char* name)
{
    // ZK_SOURCE_DIR points into the source tree. The benchmark cannot run without these scripts,
    // so a missing file aborts.
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return QString::fromUtf8(f.readAll());
}

// A database from the schema and demo rows plus 50,000 failure-rate rows, made once.
const QString& TemplateFile()
{
    // Both statics live until exit, so the template is built once and shared by every benchmark.
    static QTemporaryDir dir;
    static const QString path = [] {
        QString values;
        // This builds one value per numbered column; for n = 3 and i = 200 the value is '3,' || 6,
        // that is "3,6".
        for (int n = 1; n <= 31; ++n)
            values += QStringLiteral(", '%1,' || (i % 97)").arg(n);
        QString cols;
        for (int n = 1; n <= 31; ++n)
            cols += QStringLiteral(", \"%1\"").arg(n);
        // The recursive CTE yields i = 1…50000, one PCBFRS row each. After %1 takes the row count,
        // the two-argument arg fills %2 and %3 in one pass. FR%2 thus becomes FR followed by the
        // columns "1" to "31", and '0,0400'%3 becomes FR's value followed by the 31 values.
        const QString rows =
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO PCBFRS (COMPONENT, CARD_NUMB, FR%2, CMPU, USR, NOW) "
                           "SELECT 'РЕЗИСТОРР1-12-0,125-' || i || 'КОМ±5%-ТШКАБ.434110.002ТУ', '10', '0,0400'%3, "
                           "'PC-КБ1', 'иванов', '14.03.2026 15:09:26' FROM n;")
                .arg(kPropertyRows)
                .arg(cols, values);
        const QString p = dir.path() + QStringLiteral("/template.mdb");
        QString error;
        if (!zk::CreateRefDatabase(p, {ReadScript("schema.sql"), ReadScript("seed.sql"), rows}, &error))
            std::abort();
        return p;
    }();
    return path;
}

// Each iteration copies the template into its own directory, so rows written in one iteration
// never reach the next. db is declared last, so it is destroyed before the prompter and clock it
// was built with.
struct Run {
    QTemporaryDir dir;
    zk::ScriptedPrompter prompter;
    zk::SystemClock clock;
    std::unique_ptr<zk::clsPCADMSEDB> db;

    Run()
    {
        // The file must be in place before db is pointed at the directory.
        QFile::copy(TemplateFile(), dir.path() + QStringLiteral("/BAZA.mdb"));
        db = std::make_unique<zk::clsPCADMSEDB>(prompter, clock);
        db->set_ThisAppPath(dir.path());
    }
};

const QString kCmpu = QStringLiteral("PC-КБ1");
const QString kUser = QStringLiteral("иванов");

void RegisterTypes(zk::clsPCADMSEDB& db)
{
    for (int i = 0; i < kTypes; ++i)
        db.TypeAdd(QStringLiteral("К10-17в_%1").arg(i), kCmpu, kUser);
}

void RegisterLetters(zk::clsPCADMSEDB& db)
{
    for (int i = 0; i < kLetters; ++i)
        db.RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), QStringLiteral("ЖX%1").arg(i), kCmpu,
                          kUser);
}

template <typename Work>
void InOneBracket(benchmark::State& state, Work work)
{
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        state.ResumeTiming();
        bool bConn = false;
        if (!run.db->ConnIsExist(bConn))
            state.SkipWithError("no database");
        work(*run.db);
        // ConnEnd receives the same bConn that ConnIsExist filled in.
        run.db->ConnEnd(bConn);
        state.PauseTiming();
        // Any box the scripted prompter recorded marks the run as failed.
        if (!run.prompter.shown().empty())
            state.SkipWithError("a failure box was shown");
        state.ResumeTiming();
    }
}

void BM_LoadRegistrationAndProperties(benchmark::State& state)
{
    InOneBracket(state, [&](zk::clsPCADMSEDB& db) {
        RegisterTypes(db);
        RegisterLetters(db);
        const auto table = db.ArrayProperties();
        // The template holds 50,000 PCBFRS rows, so a shorter table means rows were not read.
        if (table.size() < kPropertyRows)
            state.SkipWithError("rows missing");
    });
}
BENCHMARK(BM_LoadRegistrationAndProperties)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RegisterTypes(benchmark::State& state) { InOneBracket(state, RegisterTypes); }
BENCHMARK(BM_RegisterTypes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RegisterLetters(benchmark::State& state) { InOneBracket(state, RegisterLetters); }
BENCHMARK(BM_RegisterLetters)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ArrayProperties(benchmark::State& state)
{
    InOneBracket(state, [](zk::clsPCADMSEDB& db) { benchmark::DoNotOptimize(db.ArrayProperties()); });
}
BENCHMARK(BM_ArrayProperties)->Unit(benchmark::kMillisecond)->Iterations(5);

// Without an outer bracket every registration opens, commits and closes the file itself.
void BM_RegisterLettersEachItsOwnBracket(benchmark::State& state)
{
    // Unlike InOneBracket, this never checks the prompter and times every registration's own open
    // and close.
    for (auto _ : state) {
        state.PauseTiming();
        Run run;
        state.ResumeTiming();
        RegisterLetters(*run.db);
    }
}
BENCHMARK(BM_RegisterLettersEachItsOwnBracket)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
