#pragma once
// Shared fixture of the card-set tests: a design of components with card forms and card
// values, the card table of the reference database, the template made from it in a
// temporary program folder, and a host that records what the build asked of the window.
#include "documents/CardsOrder.h"
#include "documents/CardsTemplate.h"
#include "documents/CardsToExcel.h"
#include "model/ModelContext.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "settings/ProgramSettings.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zk::test {

class RecordingHost : public CardsHost {
public:
    QHash<QString, QString> names;
    QStringList states;
    QStringList shown;
    bool ready = true;
    int alerts = 0;

    QString CardNameByCardNumb(const QString& n) const override { return names.value(n); }
    void SetState(const QString& caption) override { states << caption; }
    void SetMainFormReady(bool bReady) override { ready = bReady; }
    void AlertMainForm() override { ++alerts; }
    void ShowWorkbook(const QString& path) override { shown << path; }
};

// A text table of 31 values named by a prefix: "<prefix>1" ... "<prefix>31".
inline CardTexts Values(const QString& prefix)
{
    CardTexts v;
    for (int n = 0; n < kCardValueCount; ++n)
        v[n] = prefix + QString::number(n + 1);
    return v;
}

class CardsFixture : public ::testing::Test {
protected:
    CardsFixture()
    {
        model.garrComps.clear();
        settings.gsOutCrFor = QStringLiteral("1");
    }

    // A card form of the card table (values named "<number>: параметр n").
    void AddCardForm(const QString& number, const QString& name = {})
    {
        QStringList row(34);
        row[0] = QString::number(cards.size() + 1);
        for (int n = 1; n <= 31; ++n)
            row[n] = number + QStringLiteral(": параметр %1").arg(n);
        row[32] = number;
        row[33] = name.isEmpty() ? QStringLiteral("Карта рабочих режимов ") + number : name;
        cards << row;
        host.names.insert(number, row[33]);
    }

    // A component named by title and value; with a card number its name gets a row of the
    // per-name table (values per standard "<name key>/n").
    clsAttrComp& AddComp(const QString& refDes, const QString& title, const QString& value, const QString& cardNumb,
                         const CardTexts& sch = {})
    {
        auto comp = std::make_unique<clsAttrComp>();
        comp->set_aRefDes(refDes);
        comp->set_Char(clsRefDes::Char(refDes));
        comp->set_RefDesForSort(clsRefDes::RefDesForSort(refDes));
        comp->set_aTitle(Tagged(title));
        comp->set_aValue(Tagged(value));
        // A member of every variant of the design, as its note says.
        QString members;
        for (const QString& nn : variants)
            members += u'<' + nn + QStringLiteral("></") + nn + u'>';
        comp->set_aNote(members);
        comp->SetSchPropsByIndexVN(sch, 0);
        const QString key = comp->NaimForSortByVarNumb(QString());
        if (!cardNumb.isEmpty() && !keys.contains(key)) {
            keys << key;
            QStringList row(34);
            row[0] = key;
            for (int n = 1; n <= 31; ++n)
                row[n] = QStringLiteral("НТД%1").arg(n);
            row[32] = cardNumb;
            props << row;
        }
        model.garrComps.push_back(std::move(comp));
        return *model.garrComps.back();
    }

    // The text as a design with variants holds it: one segment per variant of `variants`.
    QString Tagged(const QString& text) const
    {
        if (variants.isEmpty() || text.isEmpty())
            return text;
        QString s;
        for (const QString& nn : variants)
            s += u'<' + nn + u'>' + text + QStringLiteral("</") + nn + u'>';
        return s;
    }

    QString TemplatePath() const { return tmp.path() + QStringLiteral("/blanks.xlsx"); }

    // The template of the card table, without the sheets named.
    void WriteTemplate(const QStringList& without = {})
    {
        WorkbookPtr book = MakeCardsTemplate(cards);
        for (const QString& name : without)
            book->Worksheets(name)->Delete();
        XlsxWriter::Save(*book, TemplatePath());
    }

    CardsResult Build(const QString& sVN = {}, int iVN = 0)
    {
        CardsEnvironment env{model, props,          nullptr,    settings, prompter, clock,
                             app,   TemplatePath(), tmp.path(), host,     lower};
        return CardsToExcel(env, sVN, iVN);
    }

    // The saved card set, read back.
    WorksheetPtr Saved(const CardsResult& r)
    {
        EXPECT_TRUE(r.made);
        saved = XlsxReader::Load(r.path);
        EXPECT_EQ(saved->Count(), 1);
        return saved->Worksheets(1);
    }

    static QString At(const WorksheetPtr& ws, int row, int col) { return ws->RawValue(row, col).text; }
    // A cell of page p (rows 1..44 of the page).
    static QString OnPage(const WorksheetPtr& ws, int page, int row, int col)
    {
        return At(ws, 44 * (page - 1) + row, col);
    }
    static int Pages(const WorksheetPtr& ws) { return (ws->UsedArea().r2 + 43) / 44; }

    QTemporaryDir tmp;
    ModelContext model;
    QList<QStringList> props;
    QStringList keys;
    QStringList variants; // the design's variants ("01", ...); none: plain texts
    QList<QStringList> cards;
    ProgramSettings settings;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
    Application app;
    RecordingHost host;
    std::vector<LowerLevelCardSet> lower;
    WorkbookPtr saved;
};

// Column numbers of the cells the tests read.
namespace col {
constexpr int C = 3, D = 4, N = 14, P = 16, X = 24, Y = 25, AD = 30, AF = 32, AI = 35, AN = 40, AS = 45, AX = 50,
              AY = 51, AZ = 52, AW = 49, BB = 54;
}

} // namespace zk::test
