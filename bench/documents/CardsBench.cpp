// The working-mode card set of a 2,000-component design over 20 card forms (three of them
// with values per pin), built from the template and saved as .xlsx.
//   grouped:  10 names per form, each with two sets of card values, so that components
//             merge into elements of up to five (about 400 elements);
//   distinct: every component its own name and values (2,000 elements, the largest set).
#include "documents/CardsTemplate.h"
#include "documents/CardsToExcel.h"
#include "model/ModelContext.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/xlsx/XlsxWriter.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace zk;

constexpr int kComponents = 2000;
constexpr int kForms = 20;

class Host : public CardsHost {
public:
    QString CardNameByCardNumb(const QString& n) const override { return QStringLiteral("Карта рабочих режимов ") + n; }
};

// Gives the form number text for form index f: the first three forms get 63 to 65 and the rest get
// 13 to 29, so no two forms share a number (f=0 gives "63", f=3 gives "13").
QString FormNumber(int f) { return f < 3 ? QString::number(63 + f) : QString::number(10 + f); }

struct Design {
    ModelContext model;
    QList<QStringList> props;
    QList<QStringList> cards;
};

void MakeDesign(Design& d, bool distinct)
{
    d.model.garrComps.clear();
    for (int f = 0; f < kForms; ++f) {
        // Each card row has 34 cells: the form's sequence number, 31 parameter headings in cells 1
        // to 31, the form number in cell 32, and in cell 33 the same name text that Host returns
        // for that number.
        QStringList card(34);
        card[0] = QString::number(f + 1);
        for (int n = 1; n <= 31; ++n)
            card[n] = QStringLiteral("Параметр %1, В").arg(n);
        card[32] = FormNumber(f);
        card[33] = QStringLiteral("Карта рабочих режимов ") + card[32];
        d.cards << card;
    }
    QSet<QString> keys;
    for (int i = 0; i < kComponents; ++i) {
        // Grouped case, traced for i=245: form 5, name (245/20)%10=2, data (245/200)%2=1. Within
        // one form this gives 10 names times 2 data sets, so each of the 20 combinations covers 5
        // of the form's 100 components.
        const int f = i % kForms;
        const int name = distinct ? i : (i / kForms) % 10;
        const int data = distinct ? i : (i / (kForms * 10)) % 2;
        auto c = std::make_unique<clsAttrComp>();
        // DD designators go to the three per-pin forms and R to the rest; the number i+1 keeps
        // every designator unique.
        const QString ref = QStringLiteral("%1%2").arg(f < 3 ? QStringLiteral("DD") : QStringLiteral("R")).arg(i + 1);
        c->set_aRefDes(ref);
        c->set_Char(clsRefDes::Char(ref));
        c->set_RefDesForSort(clsRefDes::RefDesForSort(ref));
        c->set_aTitle(QStringLiteral("Элемент формы %1").arg(FormNumber(f)));
        c->set_aValue(QStringLiteral("%1 кОм ±5%").arg(name + 1));
        CardTexts sch;
        for (int n = 0; n < kCardValueCount; ++n)
            sch[n] = QStringLiteral("%1,%2").arg(n).arg(data);
        c->SetSchPropsByIndexVN(sch, 0);
        if (f < 3)
            c->SetPinPropsByIndexVN(sch, 0);
        const QString key = c->NaimForSortByVarNumb(QString());
        // Only the first component with a given sort key adds a property row, so props holds one
        // row per distinct key.
        if (!keys.contains(key)) {
            keys.insert(key);
            QStringList row(34);
            row[0] = key;
            for (int n = 1; n <= 31; ++n)
                row[n] = QStringLiteral("≤%1").arg(n * 10);
            row[32] = FormNumber(f);
            d.props << row;
        }
        d.model.garrComps.push_back(std::move(c));
    }
}

void BM_CardSet(benchmark::State& state)
{
    const bool distinct = state.range(0) != 0;
    QTemporaryDir dir;
    Design d;
    MakeDesign(d, distinct);
    const QString templatePath = dir.path() + QStringLiteral("/blanks.xlsx");
    // The template is built and saved once, outside the timed loop, and every iteration reads the
    // same file.
    XlsxWriter::Save(*MakeCardsTemplate(d.cards), templatePath);
    const QString out = dir.path() + QStringLiteral("/out");
    QDir().mkpath(out);
    ProgramSettings settings;
    settings.gsOutCrFor = QStringLiteral("0");
    ScriptedPrompter prompter;
    SystemClock clock;
    Application app;
    Host host;
    int pages = 0;
    for (auto _ : state) {
        CardsEnvironment env{d.model, d.props, nullptr, settings, prompter, clock, app, templatePath, out, host, {}};
        CardsResult r = CardsToExcel(env, QString(), 0);
        // Timing stays paused while the result is checked and the workbook is closed and deleted,
        // so only CardsToExcel itself is measured.
        state.PauseTiming();
        // Any message shown by the prompter counts as a failure, as does a result that was not
        // made.
        if (!r.made || !prompter.shown().empty()) {
            state.SkipWithError("the card set was not made");
            break;
        }
        // Rounds the last used row up to whole pages of 44 rows: row 88 gives 2 and row 89 gives
        // 3.
        pages = (r.book->Worksheets(1)->UsedArea().r2 + 43) / 44;
        r.book->Close();
        QFile::remove(r.path);
        state.ResumeTiming();
    }
    // Reports the page count of the last completed iteration.
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CardSet)->ArgName("distinct")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
