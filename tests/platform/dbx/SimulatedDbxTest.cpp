#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/dbx/EditorRegistry.h"
#include "platform/dbx/SimulatedDbx.h"
#include "DbxTestFixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

QByteArray Ansi(const char* text) { return QByteArray(text); }

class SimulatedDbxTest : public testing::Test {
protected:
    void SetUp() override
    {
        install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        design = box.WriteDesign(QStringLiteral("amp.sch.json"));
        box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp.sch]"), 18000, QStringLiteral("sch"), install,
                      design);
        dbx = box.Library(install);
        ASSERT_TRUE(dbx);
    }
    void Open() { ASSERT_EQ(dbx->TOpenDesign(0, 18000, Ansi("sch"), ctx), DbxStatus::Ok); }

    // Names of the component's attributes as the walk gives them.
    QStringList CompAttributeNames(const char* refDes)
    {
        QStringList names;
        TAttribute a;
        for (DbxLong s = dbx->TGetFirstCompAttribute(ctx, Ansi(refDes), a); s == 0;
             s = dbx->TGetNextCompAttribute(ctx, a))
            names << a.name();
        return names;
    }
    QStringList DesignAttributeNames()
    {
        QStringList names;
        TAttribute a;
        for (DbxLong s = dbx->TGetFirstDesignAttribute(ctx, a); s == 0; s = dbx->TGetNextDesignAttribute(ctx, a))
            names << a.name() + u'=' + a.value();
        return names;
    }

    EditorSandbox box;
    QString install, design;
    std::shared_ptr<DbxApi> dbx;
    DbxContext ctx;
};

TEST_F(SimulatedDbxTest, WalksComponentsAndAttributesInOrder)
{
    Open();
    QStringList refDeses;
    TComponent c;
    DbxLong s = dbx->TGetFirstComponent(ctx, c);
    for (; s == 0; s = dbx->TGetNextComponent(ctx, c))
        refDeses << c.refDes();
    EXPECT_EQ(s, DbxStatus::NoMoreComponents);
    EXPECT_EQ(refDeses, QStringList({"R1", "DD1", "C1"}));
    // The component type comes first, as the read-only attribute "Type".
    EXPECT_EQ(CompAttributeNames("R1"), QStringList({"Type", "Title", "Value", "Title1", "Note"}));
    EXPECT_EQ(CompAttributeNames("C1"), QStringList({"Type"}));
    TAttribute a;
    EXPECT_EQ(dbx->TGetFirstCompAttribute(ctx, Ansi("R1"), a), 0);
    EXPECT_EQ(a.value(), QStringLiteral("RES0805"));
    EXPECT_EQ(dbx->TGetFirstCompAttribute(ctx, Ansi("R7"), a), DbxStatus::ComponentNotFound);
    EXPECT_EQ(dbx->TCloseDesign(ctx, 0), 0);
}

TEST_F(SimulatedDbxTest, DeletingTheCurrentItemContinuesWithTheNext)
{
    Open();
    // Delete every attribute with an empty value during the walk, as the design reader does.
    QStringList seen;
    TAttribute a;
    for (DbxLong s = dbx->TGetFirstCompAttribute(ctx, Ansi("R1"), a); s == 0; s = dbx->TGetNextCompAttribute(ctx, a)) {
        seen << a.name();
        if (a.value().isEmpty()) {
            ASSERT_EQ(dbx->TDeleteCompAttribute(ctx, Ansi("R1"), a), 0);
        }
    }
    EXPECT_EQ(seen, QStringList({"Type", "Title", "Value", "Title1", "Note"}));
    EXPECT_EQ(CompAttributeNames("R1"), QStringList({"Type", "Title", "Value", "Note"}));

    // Deleting every design attribute while walking visits each once.
    QStringList design;
    for (DbxLong s = dbx->TGetFirstDesignAttribute(ctx, a); s == 0; s = dbx->TGetNextDesignAttribute(ctx, a)) {
        design << a.name();
        ASSERT_EQ(dbx->TDeleteDesignAttribute(ctx, a), 0);
    }
    EXPECT_EQ(design, QStringList({"OBOZ", "PRODS0", "NOTES0"}));
    EXPECT_TRUE(DesignAttributeNames().isEmpty());
    dbx->TCloseDesign(ctx, 0);
}

TEST_F(SimulatedDbxTest, AttributeNamesAreMatchedIgnoringCase)
{
    Open();
    TAttribute a;
    a.set_name(QStringLiteral("TITLE"));
    a.set_value(QStringLiteral("Резистор С2-33Н-0,125"));
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("r1"), a), 0);
    EXPECT_EQ(dbx->TAddCompAttribute(ctx, Ansi("R1"), a), DbxStatus::DuplicateAttribute);
    a.set_name(QStringLiteral("Type"));
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("R1"), a), DbxStatus::IllegalOperation);
    EXPECT_EQ(dbx->TDeleteCompAttribute(ctx, Ansi("R1"), a), DbxStatus::IllegalOperation);
    EXPECT_EQ(dbx->TAddCompAttribute(ctx, Ansi("R1"), a), DbxStatus::DuplicateAttribute);
    a.set_name(QStringLiteral("Part Number"));
    EXPECT_EQ(dbx->TDeleteCompAttribute(ctx, Ansi("R1"), a), DbxStatus::ItemNotFound);
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("R1"), a), DbxStatus::ItemNotFound);
    a.set_addLong(0);
    EXPECT_EQ(dbx->TAddCompAttribute(ctx, Ansi("R1"), a), 0);
    a.set_name(QString());
    EXPECT_EQ(dbx->TAddCompAttribute(ctx, Ansi("R1"), a), DbxStatus::InvalidAttributeName);

    TAttribute back;
    ASSERT_EQ(dbx->TGetFirstCompAttribute(ctx, Ansi("R1"), back), 0);
    ASSERT_EQ(dbx->TGetNextCompAttribute(ctx, back), 0);
    EXPECT_EQ(back.name(), QStringLiteral("Title")); // keeps the spelling it was added with
    EXPECT_EQ(back.value(), QStringLiteral("Резистор С2-33Н-0,125"));
    EXPECT_TRUE(CompAttributeNames("R1").endsWith(QStringLiteral("Part Number")));
    dbx->TCloseDesign(ctx, 0);
}

TEST_F(SimulatedDbxTest, AFullValueFieldIsStoredWhole)
{
    Open();
    TAttribute a;
    a.set_name(QStringLiteral("NOTES1"));
    a.set_value(QString(300, u'я')); // cut to 256 bytes, no room for the NUL
    ASSERT_EQ(dbx->TAddDesignAttribute(ctx, a), 0);
    a.set_name(QStringLiteral("NOTES2"));
    a.set_value(QStringLiteral("ends in a blank "));
    ASSERT_EQ(dbx->TAddDesignAttribute(ctx, a), 0);
    const QStringList names = DesignAttributeNames();
    EXPECT_EQ(names[3], QStringLiteral("NOTES1=") + QString(256, u'я'));
    EXPECT_EQ(names[4], QStringLiteral("NOTES2=ends in a blank")); // the stored blank is not read back
    dbx->TCloseDesign(ctx, 0);
    EXPECT_EQ(box.desktop()->Editors()[0]->design()->designAttributes[4].value, QStringLiteral("ends in a blank "));
}

TEST_F(SimulatedDbxTest, OpenFailsWithTheRightStatus)
{
    const QString missing = box.root() + QStringLiteral("/gone.pcb.json");
    const QString broken = box.WriteDesign(QStringLiteral("broken.pcb.json"), "{\"components\": 7}");
    const QString install2001 = box.AddInstallation(QStringLiteral("P-CAD 2001"));
    box.AddEditor(QStringLiteral("P-CAD 2001 PCB - [gone.pcb]"), 16000, QStringLiteral("pcb"), install2001, missing);
    auto dbx2001 = box.Library(install2001);
    DbxContext other;

    EXPECT_EQ(dbx->TOpenDesign(0, 16000, Ansi("sch"), ctx), DbxStatus::VersionIncompatible);
    EXPECT_EQ(dbx->TOpenDesign(0, 18000, Ansi("pcb"), ctx), DbxStatus::ConnectionError); // no board editor here
    EXPECT_EQ(dbx->TOpenDesign(0, 18000, Ansi("brd"), ctx), DbxStatus::BadInput);
    EXPECT_EQ(dbx2001->TOpenDesign(0, 16000, Ansi("pcb"), other), DbxStatus::UnableToOpenFile);
    EXPECT_EQ(box.desktop()->TopLevelWindows().size(), 2u);

    const QString install2006 = box.AddInstallation(QStringLiteral("P-CAD 2006"));
    box.AddEditor(QStringLiteral("P-CAD 2006 PCB - [broken.pcb]"), 18000, QStringLiteral("pcb"), install2006, broken);
    EXPECT_EQ(box.Library(install2006)->TOpenDesign(0, 18000, Ansi("pcb"), other), DbxStatus::BadServerData);

    Open();
    DbxContext second;
    EXPECT_EQ(dbx->TOpenDesign(0, 18000, Ansi("sch"), second), DbxStatus::AlreadyConnected);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 1);
    EXPECT_EQ(dbx->TCloseDesign(ctx, 0), 0);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    TComponent c;
    EXPECT_EQ(dbx->TGetFirstComponent(ctx, c), DbxStatus::NoConnection); // the link is closed
    EXPECT_EQ(dbx->TCloseDesign(ctx, 0), DbxStatus::NoConnection);
}

TEST_F(SimulatedDbxTest, NextBeforeFirstIsRefused)
{
    Open();
    TComponent c;
    TAttribute a;
    TSymbol s;
    EXPECT_EQ(dbx->TGetNextComponent(ctx, c), DbxStatus::GetFirstNotCalled);
    EXPECT_EQ(dbx->TGetNextCompAttribute(ctx, a), DbxStatus::GetFirstNotCalled);
    EXPECT_EQ(dbx->TGetNextDesignAttribute(ctx, a), DbxStatus::GetFirstNotCalled);
    EXPECT_EQ(dbx->TGetNextCompSymbol(ctx, s), DbxStatus::GetFirstNotCalled);
    dbx->TCloseDesign(ctx, 0);
}

TEST_F(SimulatedDbxTest, FaultsFailChosenCallsAndChangeNothing)
{
    auto& faults = box.desktop()->faults();
    faults.Add(QStringLiteral("TModifyCompAttribute"), QStringLiteral("value"), DbxStatus::ModifyError,
               DbxFaultTable::Repeat::Always);
    faults.Add(QStringLiteral("TGetNextCompAttribute"), QStringLiteral("Note"), DbxStatus::NoMoreItems,
               DbxFaultTable::Repeat::Once);
    faults.Add(QStringLiteral("TOpenDesign"), {}, DbxStatus::ConnectionError, DbxFaultTable::Repeat::Once);

    EXPECT_EQ(dbx->TOpenDesign(0, 18000, Ansi("sch"), ctx), DbxStatus::ConnectionError);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    Open(); // the Once fault is used up

    TAttribute a;
    a.set_name(QStringLiteral("Value"));
    a.set_value(QStringLiteral("22 кОм"));
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("R1"), a), DbxStatus::ModifyError);
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("R1"), a), DbxStatus::ModifyError); // always
    a.set_name(QStringLiteral("Title"));
    EXPECT_EQ(dbx->TModifyCompAttribute(ctx, Ansi("R1"), a), 0); // other names are not hit

    // The walk ends early once, just before "Note"; the next walk sees it again.
    EXPECT_EQ(CompAttributeNames("R1"), QStringList({"Type", "Title", "Value", "Title1"}));
    EXPECT_EQ(CompAttributeNames("R1"), QStringList({"Type", "Title", "Value", "Title1", "Note"}));
    TAttribute v;
    dbx->TGetFirstCompAttribute(ctx, Ansi("R1"), v);
    dbx->TGetNextCompAttribute(ctx, v);
    dbx->TGetNextCompAttribute(ctx, v);
    EXPECT_EQ(v.value(), QStringLiteral("10 кОм")); // unchanged by the failed calls

    // A failing close is reported, but the link ends all the same.
    faults.Add(QStringLiteral("TCloseDesign"), {}, DbxStatus::NoConnection, DbxFaultTable::Repeat::Once);
    EXPECT_EQ(dbx->TCloseDesign(ctx, 0), DbxStatus::NoConnection);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
}

TEST_F(SimulatedDbxTest, LinksShareTheDesignInMemoryAndSaveWritesTheFile)
{
    const QByteArray original = [&] {
        QFile f(design);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Open();
    TAttribute a;
    a.set_name(QStringLiteral("Title"));
    a.set_value(QStringLiteral("Конденсатор"));
    ASSERT_EQ(dbx->TAddCompAttribute(ctx, Ansi("C1"), a), 0);
    a.set_name(QStringLiteral("OBOZ"));
    a.set_value(QStringLiteral("АБВГ.468157.002ПЭ3"));
    ASSERT_EQ(dbx->TModifyDesignAttribute(ctx, a), 0);
    ASSERT_EQ(dbx->TCloseDesign(ctx, 0), 0);

    Open(); // a later link sees the edits; the file does not yet
    EXPECT_EQ(CompAttributeNames("C1"), QStringList({"Type", "Title"}));
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
    f.close();
    ASSERT_EQ(dbx->TSaveDesign(ctx), 0);
    ASSERT_EQ(dbx->TCloseDesign(ctx, 0), 0);

    // A fresh editor of the same file reads the saved edits.
    EditorSandbox other;
    const QString install2 = other.AddInstallation(QStringLiteral("P-CAD 2004"));
    other.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp.sch]"), 18000, QStringLiteral("sch"), install2, design);
    auto dbx2 = other.Library(install2);
    DbxContext ctx2;
    ASSERT_EQ(dbx2->TOpenDesign(0, 18000, Ansi("sch"), ctx2), 0);
    TAttribute back;
    ASSERT_EQ(dbx2->TGetFirstDesignAttribute(ctx2, back), 0);
    EXPECT_EQ(back.value(), QStringLiteral("АБВГ.468157.002ПЭ3"));
    ASSERT_EQ(dbx2->TGetFirstCompAttribute(ctx2, Ansi("C1"), back), 0);
    ASSERT_EQ(dbx2->TGetNextCompAttribute(ctx2, back), 0);
    EXPECT_EQ(back.value(), QStringLiteral("Конденсатор"));
    dbx2->TCloseDesign(ctx2, 0);
}

TEST_F(SimulatedDbxTest, SelectedItemIsLaidOutForTheEditorsVersion)
{
    Open();
    TItem item(18000);
    ASSERT_EQ(dbx->TGetFirstSelectedItem(ctx, item), 0);
    EXPECT_EQ(item.symbol().refDes(), QStringLiteral("DD1:B"));
    EXPECT_EQ(item.symbol().x(), 300);
    TItem tooSmall(16000);
    EXPECT_EQ(dbx->TGetFirstSelectedItem(ctx, tooSmall), DbxStatus::ArrayTooSmall);
    dbx->TCloseDesign(ctx, 0);
}

TEST_F(SimulatedDbxTest, ModifyingASymbolRenamesItsComponent)
{
    Open();
    TSymbol s;
    ASSERT_EQ(dbx->TGetFirstCompSymbol(ctx, Ansi("R1"), s), 0);
    EXPECT_EQ(s.refDes(), QStringLiteral("R1*"));
    EXPECT_EQ(s.x(), 1000);
    EXPECT_EQ(dbx->TGetNextCompSymbol(ctx, s), DbxStatus::NoMoreItems);

    ASSERT_EQ(dbx->TGetFirstCompSymbol(ctx, Ansi("DD1"), s), 0);
    s.set_refDes(QStringLiteral("DD7:A"));
    ASSERT_EQ(dbx->TModifySymbol(ctx, s), 0);
    TComponent c;
    QStringList refDeses;
    for (DbxLong st = dbx->TGetFirstComponent(ctx, c); st == 0; st = dbx->TGetNextComponent(ctx, c))
        refDeses << c.refDes();
    EXPECT_EQ(refDeses, QStringList({"R1", "DD7", "C1"}));
    ASSERT_EQ(dbx->TGetFirstCompSymbol(ctx, Ansi("DD7"), s), 0);
    ASSERT_EQ(dbx->TGetNextCompSymbol(ctx, s), 0);
    EXPECT_EQ(s.refDes(), QStringLiteral("DD7:B")); // the other gate follows

    s.set_refDes(QStringLiteral("R1:B"));
    EXPECT_EQ(dbx->TModifySymbol(ctx, s), DbxStatus::DuplicateRefdes);
    s.set_refDes(QStringLiteral(":B"));
    EXPECT_EQ(dbx->TModifySymbol(ctx, s), DbxStatus::InvalidRefdes);
    WriteDbxLong(s.data(), 9999);
    s.set_refDes(QStringLiteral("DD8"));
    EXPECT_EQ(dbx->TModifySymbol(ctx, s), DbxStatus::InvalidItemId);
    dbx->TCloseDesign(ctx, 0);
}

TEST(DbxLibraryMarker, OnlyAMarkerFileLoads)
{
    EditorSandbox box;
    const QString good = box.AddInstallation(QStringLiteral("good"));
    const QString bad = box.AddInstallation(QStringLiteral("bad"), "MZ\x90\0");
    EXPECT_TRUE(box.Library(good));
    EXPECT_FALSE(box.Library(bad));
    EXPECT_FALSE(box.Library(box.root() + QStringLiteral("/none/")));
}

TEST(EditorRegistry, ReadsWindowsWithPathsFromTheRegistryFolder)
{
    EditorSandbox box;
    const QByteArray json = R"({"windows": [
        {"title": "P-CAD 2004 Schematic - [amp.sch]", "kind": "sch", "version": 18000,
         "executable": "P-CAD 2004/Sch.exe", "design": "designs/amp.sch.json", "handle": 4660},
        {"title": "Терминал"},
        {"title": "P-CAD 2002 PCB - [x.pcb]", "kind": "pcb", "version": 17000, "executable": "a/PCB.exe"},
        {"title": "P-CAD 2001 PCB", "kind": "pcb", "version": 16000, "executable": "/opt/P-CAD 2001/PCB.exe"},
        42
    ]})";
    const EditorRegistry reg = ParseEditorRegistry(json, QStringLiteral("/home/u/zk"));
    EXPECT_TRUE(reg.error.isEmpty());
    ASSERT_EQ(reg.windows.size(), 3u);
    EXPECT_EQ(reg.windows[0].executable, QStringLiteral("/home/u/zk/P-CAD 2004/Sch.exe"));
    EXPECT_EQ(reg.windows[0].design, QStringLiteral("/home/u/zk/designs/amp.sch.json"));
    EXPECT_EQ(reg.windows[0].handle, 4660);
    EXPECT_FALSE(reg.windows[1].isEditor());
    EXPECT_EQ(reg.windows[2].design, QString()); // an untitled design
    EXPECT_EQ(reg.warnings.size(), 2);           // the bad version and the entry that is no object

    EXPECT_EQ(ParseEditorRegistry("not json", {}).error,
              QStringLiteral("список редакторов не JSON: недопустимое значение (байт 1)"));
    EXPECT_EQ(ParseEditorRegistry("\"windows\"", {}).error, QStringLiteral("список редакторов не объект JSON"));
    EXPECT_FALSE(ReadEditorRegistry(box.root() + QStringLiteral("/none.json")).error.isEmpty());
}

TEST(EditorRegistry, ARegistryCutAtItsWindowLimitSaysSo)
{
    QByteArray json = "{\"windows\": [";
    for (int i = 0; i < 10001; ++i)
        json += (i ? ",{\"title\":\"w" : "{\"title\":\"w") + QByteArray::number(i) + "\"}";
    json += "]}";
    const EditorRegistry reg = ParseEditorRegistry(json, {});
    EXPECT_EQ(reg.windows.size(), 10000u);
    EXPECT_EQ(reg.warnings, QStringList{QStringLiteral("windows: записей 10001, прочитаны только первые 10000")});
}

TEST(EditorRegistry, LocationComesFromTheVariableThenTheSetting)
{
    const QByteArray saved = qgetenv(kEditorRegistryEnv);
    qunsetenv(kEditorRegistryEnv);
    EXPECT_EQ(EditorRegistryPath(QStringLiteral("/etc/zk/editors.json")), QStringLiteral("/etc/zk/editors.json"));
    EXPECT_TRUE(EditorRegistryPath().endsWith(QStringLiteral("/zorvik/editors.json")));
    qputenv(kEditorRegistryEnv, "/tmp/x/editors.json");
    EXPECT_EQ(EditorRegistryPath(QStringLiteral("/etc/zk/editors.json")), QStringLiteral("/tmp/x/editors.json"));
    if (saved.isEmpty())
        qunsetenv(kEditorRegistryEnv);
    else
        qputenv(kEditorRegistryEnv, saved);
}

TEST(EditorDesktop, ReReadingTheRegistryKeepsRunningEditors)
{
    EditorSandbox box;
    const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
    box.WriteDesign(QStringLiteral("amp.sch.json"));
    const QString registry = box.root() + QStringLiteral("/editors.json");
    EditorSandbox::WriteFile(registry, R"({"windows": [
        {"title": "P-CAD 2004 Schematic - [amp.sch]", "kind": "sch", "version": 18000,
         "executable": "P-CAD 2004/Sch.exe", "design": "amp.sch.json"}]})");
    auto& desktop = box.desktop();
    ASSERT_TRUE(desktop->LoadRegistry(registry));
    auto dbx = box.Library(install);
    DbxContext ctx;
    ASSERT_EQ(dbx->TOpenDesign(0, 18000, "sch", ctx), 0);
    TAttribute a;
    a.set_name(QStringLiteral("NOTES1"));
    a.set_value(QStringLiteral("unsaved"));
    ASSERT_EQ(dbx->TAddDesignAttribute(ctx, a), 0);
    ASSERT_EQ(dbx->TCloseDesign(ctx, 0), 0);
    const qint64 handle = desktop->TopLevelWindows()[0].handle;

    ASSERT_TRUE(desktop->LoadRegistry(registry));
    EXPECT_EQ(desktop->TopLevelWindows()[0].handle, handle);
    ASSERT_EQ(desktop->Editors().size(), 1u);
    EXPECT_EQ(desktop->Editors()[0]->design()->designAttributes.back().value, QStringLiteral("unsaved"));
    EXPECT_EQ(desktop->ExePathOfWindow(handle), install + QStringLiteral("Sch.exe"));
}

} // namespace

namespace {

// A window the registry names by its handle stays that window: pointed at another design it
// holds that design, also when another window held it before.
TEST(EditorDesktop, AWindowNamedByItsHandleKeepsItAcrossADesignChange)
{
    EditorSandbox box;
    box.AddInstallation(QStringLiteral("P-CAD 2004"));
    box.WriteDesign(QStringLiteral("amp.sch.json"));
    box.WriteDesign(QStringLiteral("psu.sch.json"));
    const QString registry = box.root() + QStringLiteral("/editors.json");
    const auto write = [&](const char* firstDesign) {
        EditorSandbox::WriteFile(registry, QStringLiteral(R"({"windows": [
            {"title": "P-CAD 2004 Schematic - [a]", "kind": "sch", "version": 18000,
             "executable": "P-CAD 2004/Sch.exe", "design": "%1", "handle": 1001},
            {"title": "P-CAD 2004 Schematic - [b]", "kind": "sch", "version": 18000,
             "executable": "P-CAD 2004/Sch.exe", "design": "psu.sch.json", "handle": 1003}]})")
                                               .arg(QLatin1String(firstDesign))
                                               .toUtf8());
    };
    write("amp.sch.json");
    auto& desktop = box.desktop();
    ASSERT_TRUE(desktop->LoadRegistry(registry));
    write("psu.sch.json");
    ASSERT_TRUE(desktop->LoadRegistry(registry));
    const auto windows = desktop->TopLevelWindows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].handle, 1001);
    EXPECT_EQ(windows[1].handle, 1003);
    ASSERT_NE(desktop->EditorByHandle(1001), nullptr);
    EXPECT_TRUE(desktop->EditorByHandle(1001)->ReportedDesignPath().endsWith(QStringLiteral("psu.sch.json")));
}

} // namespace
