/*
 * Sets up the design reader and writer tests. DesignJson turns name/value lists into the compact
 * JSON the simulated editor loads, and RichDesign is one such design. A test calls Start first,
 * which loads the JSON into the editor and builds the SQLite reference database. Read and Write
 * each build a fresh DesignExchange over the fixture's fields and run the reader or the writer,
 * which fill or consume prods, notes and the counters. Attr, DesignAttr, Comp and DbColumn then
 * inspect the editor's design, the model and the database.
 */
#pragma once
// Shared fixture of the design reader and writer tests: one simulated schematic editor
// holding a design, bound as the load dialog binds it, a reference database made from the
// schema and demo rows, the model, the settings and recording status panels.
#include "pcad/SchematicEditor.h"
#include "model/ModelContext.h"
#include "pcad/AttributesFromPCAD.h"
#include "pcad/AttributesToPCAD.h"
#include "pcad/PcadWindows.h"
#include "pcad/StatusPanel.h"
#include "platform/dbx/DbxTestFixture.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"
#include "settings/ProgramSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace zk::test {

// A status panel that keeps every text it was given.
class RecordingPanel final : public StatusPanel {
public:
    // Keeps every text in the order it arrives, so tests can compare the whole sequence of panel
    // updates.
    void set_Text(const QString& text) override { texts.append(text); }
    // Returns an empty string when nothing was recorded, so an expected text fails by comparison
    // instead of calling back() on an empty list.
    QString last() const { return texts.isEmpty() ? QString() : texts.back(); }
    QStringList texts;
};

using NameValues = std::vector<std::pair<QString, QString>>;

// One component for DesignJson. An empty type leaves the "type" key out of the JSON entirely.
struct CompSpec {
    QString refDes;
    QString type;
    NameValues attributes;
};

inline QByteArray DesignJson(const NameValues& designAttributes, const std::vector<CompSpec>& comps)
{
    // JSON arrays keep the list order and any duplicate names, which the reader tests depend on.
    // For example, R1's "Title02" must come after "TITLE2" and replace it.
    auto attrs = [](const NameValues& list) {
        QJsonArray a;
        for (const auto& [name, value] : list)
            a.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
        return a;
    };
    QJsonArray components;
    for (const CompSpec& c : comps) {
        QJsonObject o{{QStringLiteral("refDes"), c.refDes}, {QStringLiteral("attributes"), attrs(c.attributes)}};
        // The type is inserted only when non-empty, so components such as ZQ7 reach the editor
        // with no type at all.
        if (!c.type.isEmpty())
            o.insert(QStringLiteral("type"), c.type);
        components.append(o);
    }
    QJsonObject root{{QStringLiteral("designAttributes"), attrs(designAttributes)},
                     {QStringLiteral("components"), components}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

inline QString ReadDataScript(const char* name)
{
    // ZK_SOURCE_DIR is a string literal joined to the folder at compile time. EXPECT is used
    // instead of ASSERT because gtest's ASSERT cannot be used in a function that returns a value.
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

// The rich design: pieces out of order and duplicated, empty pieces, values in curly
// braces, gaps in the notes, an invalid designator, variant tags, card attributes, a
// sparse piece number, Cyrillic and "я" escaped across a piece boundary.
inline const QString kDocum0 = QString(252, u'д') + QStringLiteral("[y"); // 254 characters
// "[y" ends kDocum0 and "a]" starts kDocum1, so the escape is split across two pieces. The reader
// must join the pieces before unescaping, and the test expects "я" at the seam.
inline const QString kDocum1 = QStringLiteral("a]конец");
// kValue0 and kValue1 are two pieces of one value. The reader test expects them concatenated in
// piece order.
inline const QString kValue0 = QString(70, u'1') + QStringLiteral(" мкФ ±10%"); // 80 characters
inline const QString kValue1 = QStringLiteral(" 50 В");

inline QByteArray RichDesign()
{
    return DesignJson({{"PROJ", "AB_01"},
                       {"oboz", "АБВГ.468157.001ПЭ3"},
                       {"NAIM", "Плата_контроллера"},
                       {"FIRM", "{Firm}"},
                       {"DESI", ""},
                       {"APPR", "Сав[ya]"},
                       {"PRODS1", ""},
                       {"PRODS0", "<00>-01,О1</00>"},
                       {"notes0", "Перва[ya] [ya]"},
                       {"NOTES2", "Третья"},
                       {"NOTES5", "{x}"},
                       {"Custom", "x"}},
                      {{"R1",
                        "Р1-12_0805",
                        {{"Title1", "def"},
                         {"Title", "abc"},
                         {"TITLE2", "old"},
                         {"Title02", "ghi"},
                         {"Titles", "keep"},
                         {"Value", "10 кОм"},
                         {"Value1", ""},
                         {"Note", "<00>Основной</00><02>Запасной</02>"},
                         {"1_InSch", "15"},
                         {"1_InSch1", "0"},
                         {"10_Pins", "<00>3</00><01>4</01>"},
                         {"10_InSch", ""},
                         {"Part Number", "old pn"},
                         {"Title99999999999", "beyond"}}},
                       {"XX", "X", {{"Note", ""}}},
                       {"C5",
                        "К10-17в_0805",
                        {{"Title", "{Title}"},
                         {"Type1", "К10-17в"},
                         {"Type2", "-Н90"},
                         {"SType", ""},
                         {"Docum1", kDocum1},
                         {"Docum", kDocum0},
                         {"Value", kValue0},
                         {"Value1", kValue1},
                         {"Note", "{x}"}}},
                       {"DD1*", "1554ЛА3_SO14", {{"Title", "Микросхема"}, {"Note", "не устанавливается"}}},
                       {"VD3",
                        "НОВЫЙ_ТИП",
                        {{"Title", "No Title"},
                         {"Note", "<01>Да</01>"},
                         {"ProductVars1", "p2"},
                         {"ProductVars", "p1"},
                         {"Type0", "A"},
                         {"Type1", "B"},
                         {"Addit", "Доп"},
                         {"SType", "a"},
                         {"SType1", "b"}}},
                       {"ZQ7", "", {{"Title2000000000", "дал[ya]еко"}, {"Value", ""}}}});
}

// Start must run before any other helper. Design() expects the editor's design to load without
// error.
class DesignFixture : public testing::Test {
protected:
    // Starts the editor with the design and binds the link; makes the database.
    void Start(const QByteArray& json)
    {
        // A failing ASSERT returns from Start early, leaving db null and the database uncreated.
        ASSERT_TRUE(StartSchematicEditor(box, ctx, prompter, QStringLiteral("rich"), json));

        ASSERT_TRUE(dbDir.isValid());
        QString error;
        // The file keeps the .mdb name but is made from SQL scripts. DbColumn opens the same path
        // through the SQLite driver.
        ASSERT_TRUE(CreateRefDatabase(dbDir.path() + QStringLiteral("/BAZA.mdb"),
                                      {ReadDataScript("schema.sql"), ReadDataScript("seed.sql")}, &error))
            << error.toStdString();
        db = std::make_unique<clsPCADMSEDB>(prompter, clock);
        db->set_ThisAppPath(dbDir.path() + u'/');
        bool b = false;
        // The same flag passes from ConnIsExist to ConnEnd, and both arrays are refreshed between
        // them while connected.
        ASSERT_TRUE(db->ConnIsExist(b));
        db->ArrayType1ByTypeUpdate();
        db->ArrayTitleByTypeUpdate();
        db->ConnEnd(b);
    }

    // The two names are what the reader test later finds in the CMPU and USR columns of PCBTYPES.
    // The callback counts each turn the code under test yields.
    DesignExchange Exchange()
    {
        DesignExchange x{ctx,
                         model,
                         settings,
                         prompter,
                         db.get(),
                         QStringLiteral("PC-КБ1"),
                         QStringLiteral("иванов"),
                         [this] { ++turns; }};
        return x;
    }

    void Read()
    {
        DesignExchange x = Exchange();
        // all receives the running total of components, and exc receives the excluded counts.
        AttributesFromPCAD(x, prods, notes, &all, &exc);
    }

    bool Write()
    {
        DesignExchange x = Exchange();
        // The three counters start at -1, a value no real count can take, so a test can tell
        // whether the writer set them.
        return AttributesToPCAD(x, prods, notes, nDesign, nComps, nCompAttrs);
    }

    SimDesign& Design()
    {
        // Uses EXPECT because the function returns a reference, so a load failure is recorded and
        // the test goes on.
        SimulatedEditor* editor = box.desktop()->Editors().front();
        EXPECT_EQ(editor->EnsureLoaded(), 0);
        return *editor->design();
    }

    // The value of a component's attribute in the editor's design (letter case ignored).
    std::optional<QString> Attr(const QString& refDes, const QString& name)
    {
        // FindComponent gives a negative index for an absent designator.
        const int c = Design().FindComponent(refDes);
        if (c < 0)
            return std::nullopt;
        // The first matching name wins. An attribute with an empty value returns an empty string
        // instead of nullopt, which lets tests tell a removed attribute from an emptied one.
        for (const SimAttribute& a : Design().components[size_t(c)].attributes)
            if (a.name.compare(name, Qt::CaseInsensitive) == 0)
                return a.value;
        return std::nullopt;
    }
    QStringList AttrNames(const QString& refDes)
    {
        QStringList names;
        const int c = Design().FindComponent(refDes);
        if (c >= 0)
            for (const SimAttribute& a : Design().components[size_t(c)].attributes)
                names << a.name;
        return names;
    }
    // Follows the same first-match, case-insensitive rule as Attr.
    std::optional<QString> DesignAttr(const QString& name)
    {
        for (const SimAttribute& a : Design().designAttributes)
            if (a.name.compare(name, Qt::CaseInsensitive) == 0)
                return a.value;
        return std::nullopt;
    }
    // Keeps the editor's order and the names' own letter case, since tests compare the exact list.
    QStringList DesignAttrNames()
    {
        QStringList names;
        for (const SimAttribute& a : Design().designAttributes)
            names << a.name;
        return names;
    }

    // Matches the designator exactly. Null slots are skipped because the model can hold one empty
    // slot after reading an empty design.
    clsAttrComp* Comp(const QString& refDes)
    {
        for (auto& c : model.garrComps)
            if (c && c->aRefDes() == refDes)
                return c.get();
        return nullptr;
    }

    // The first column of every row a query gives, on a connection of its own.
    QStringList DbColumn(const QString& sql)
    {
        QStringList out;
        {
            // A separate named connection leaves the default connection and the one db uses
            // untouched. The inner scope destroys conn and q before removeDatabase, which Qt
            // requires so that no live handle remains.
            QSqlDatabase conn = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            conn.setDatabaseName(dbDir.path() + QStringLiteral("/BAZA.mdb"));
            EXPECT_TRUE(conn.open());
            QSqlQuery q(conn);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.next())
                out << q.value(0).toString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("check"));
        return out;
    }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    // A fixed time keeps anything the database records from the clock repeatable.
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26))};
    QTemporaryDir dbDir;
    std::unique_ptr<clsPCADMSEDB> db;
    ModelContext model;
    ProgramSettings settings;
    RecordingPanel all, exc;
    // Counts callback calls. The progress test expects at least one per tenth component and one
    // per registration step.
    int turns = 0;

    // prods and notes are both inputs and outputs: tests preset them to check what the reader
    // replaces or leaves alone.
    QString prods;
    QStringList notes;
    int nDesign = -1, nComps = -1, nCompAttrs = -1;
};

} // namespace zk::test
