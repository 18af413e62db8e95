// Finding the database file, refusing foreign files, and the connection bracket.
#include "RefDbTestSupport.h"

namespace zk {
namespace {

// The program folder is root/L1/L2/L3/L4/app; "A/.." is L4, four steps up is L1.
struct LocateCase {
    // Becomes the test's name through the lambda at the end of the instantiation and is printed by
    // PrintTo, so each label must be unique and hold only letters, digits and underscores.
    const char* label;
    // Each is a copy of the one database made at source.mdb, so every case searches among files of
    // the same content.
    QStringList files;   // database files to make, relative to root
    QStringList folders; // extra folders to make, relative to root
    bool found;
    // Appended to the program folder and a slash, so an empty tail means the program folder
    // itself; for FourLevelsUp, L1/DATA is reached from app by four steps up, giving
    // ../../../../DATA/.
    const char* ptDBTail; // expected ptDB relative to the program folder
    const char* flDB;
};
void PrintTo(const LocateCase& c, std::ostream* os) { *os << c.label; }

class LocateTest : public RefDbTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateTest, FindsTheFileInItsPlace)
{
    const LocateCase& c = GetParam();
    const QString root = tmp.path() + QStringLiteral("/root");
    const QString app = root + QStringLiteral("/L1/L2/L3/L4/app");
    ASSERT_TRUE(QDir().mkpath(app));
    for (const QString& f : c.folders)
        ASSERT_TRUE(QDir().mkpath(root + u'/' + f));
    const QString source = tmp.path() + QStringLiteral("/source.mdb");
    MakeDatabase(source);
    for (const QString& f : c.files) {
        QDir().mkpath(QFileInfo(root + u'/' + f).path());
        ASSERT_TRUE(QFile::copy(source, root + u'/' + f));
    }

    clsPCADMSEDB o(prompter, clock);
    o.set_ThisAppPath(app);
    // naim starts as stale and bConn as true, so a failed search is seen to clear both.
    bool bConn = true;
    QString naim = QStringLiteral("stale");
    EXPECT_EQ(o.ConnIsExist(bConn, &naim), c.found);
    EXPECT_EQ(bConn, c.found);
    if (c.found) {
        EXPECT_EQ(o.ptDB, app + u'/' + QLatin1String(c.ptDBTail));
        EXPECT_EQ(o.flDB, QString::fromUtf8(c.flDB));
        EXPECT_EQ(naim, QString::fromUtf8(c.flDB));
    } else {
        EXPECT_TRUE(naim.isEmpty());
        EXPECT_FALSE(o.IsConnected());
    }
    // Called in every case; as the nested-bracket test shows, a false flag never closes, so the
    // not-found case also ends disconnected.
    o.ConnEnd(bConn);
    EXPECT_FALSE(o.IsConnected());
    EXPECT_TRUE(prompter.shown().empty());
}

// Together the cases fix the search. The program folder comes first, and there BAZA.mdb wins over
// DATABASE.mdb. Then comes a folder spelt DATA, data or Data in each folder one to four steps
// above it, nearest first, and there DATABASE.mdb wins. The nearest such folder ends the search
// even when it is empty. A DATA folder inside the program folder is not searched, and file names
// must match in letter case.
INSTANTIATE_TEST_SUITE_P(
    Search, LocateTest,
    ::testing::Values(
        LocateCase{"BothInProgramFolder",
                   {"L1/L2/L3/L4/app/DATABASE.mdb", "L1/L2/L3/L4/app/BAZA.mdb"},
                   {},
                   true,
                   "",
                   "BAZA.mdb"},
        LocateCase{"DatabaseInProgramFolder", {"L1/L2/L3/L4/app/DATABASE.mdb"}, {}, true, "", "DATABASE.mdb"},
        LocateCase{"BothInDataFolder",
                   {"L1/L2/L3/L4/DATA/BAZA.mdb", "L1/L2/L3/L4/DATA/DATABASE.mdb"},
                   {},
                   true,
                   "../DATA/",
                   "DATABASE.mdb"},
        LocateCase{"ProgramFolderBeatsData",
                   {"L1/L2/L3/L4/app/BAZA.mdb", "L1/L2/L3/L4/DATA/DATABASE.mdb"},
                   {},
                   true,
                   "",
                   "BAZA.mdb"},
        LocateCase{"NearerDataFolderWins",
                   {"L1/L2/L3/L4/DATA/BAZA.mdb", "L1/L2/L3/DATA/DATABASE.mdb"},
                   {},
                   true,
                   "../DATA/",
                   "BAZA.mdb"},
        LocateCase{"LowerCaseDataFolder", {"L1/L2/data/BAZA.mdb"}, {}, true, "../../../data/", "BAZA.mdb"},
        LocateCase{"FourLevelsUp", {"L1/DATA/BAZA.mdb"}, {}, true, "../../../../DATA/", "BAZA.mdb"},
        LocateCase{"FiveLevelsUpNotFound", {"DATA/BAZA.mdb"}, {}, false, "", ""},
        LocateCase{"DataInsideProgramFolderNotLooked", {"L1/L2/L3/L4/app/DATA/BAZA.mdb"}, {}, false, "", ""},
        LocateCase{"SearchStopsAtNearestData", {"L1/L2/L3/DATA/BAZA.mdb"}, {"L1/L2/L3/L4/Data"}, false, "", ""},
        LocateCase{"FileNamesMatchExactly", {"L1/L2/L3/L4/app/baza.mdb"}, {}, false, "", ""},
        LocateCase{"NoFileAnywhere", {}, {}, false, "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RefDbTest, JetFileIsRefusedWithOneClearMessage)
{
    QFile f(appDir + QStringLiteral("/BAZA.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray head(4096, '\0');
    // The size is given because the literal starts with a zero byte, where a QByteArray built from
    // the bare pointer would stop; the rest of the 4096 bytes stay zero.
    head.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    f.write(head);
    f.close();

    auto o = NewObject();
    // Three rounds, each also trying TypeAdd, which opens its own bracket: every attempt must
    // fail, yet the refusal is shown only once in all.
    for (int i = 0; i < 3; ++i) {
        bool bConn = true;
        EXPECT_FALSE(o->ConnIsExist(bConn));
        EXPECT_FALSE(bConn);
        EXPECT_EQ(o->TypeAdd(QStringLiteral("T"), kCmpu, kUser), -1);
    }
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("Microsoft Access")));
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    EXPECT_FALSE(o->LastOpenError().isEmpty());
}

TEST_F(RefDbTest, ForeignOrDamagedFileFailsSilentlyAndIsNotChanged)
{
    const QByteArray junk("this is not a database at all, just some text of a file named like one");
    // An empty file and a text file alike must fail without any message and be left byte for byte
    // as they were, so opening never writes into a file it cannot read.
    for (const QByteArray& content : {QByteArray(), junk}) {
        QFile f(appDir + QStringLiteral("/BAZA.mdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        auto o = NewObject();
        bool bConn = false;
        EXPECT_FALSE(o->ConnIsExist(bConn));
        EXPECT_FALSE(o->IsConnected());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        f.close();
    }
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, NestedBracketsShareOneConnectionAndOnlyTheOpenerCloses)
{
    clsPCADMSEDB& o = Db();
    // inner starts true so the test sees the second call clear it: only the call that opened the
    // connection gets a true flag.
    bool outer = false, inner = true;
    ASSERT_TRUE(o.ConnIsExist(outer));
    EXPECT_TRUE(outer);
    EXPECT_TRUE(o.ConnIsExist(inner));
    EXPECT_FALSE(inner);
    EXPECT_EQ(o.TypeAdd(QStringLiteral("К10-17в_0805"), kCmpu, kUser), 1); // its own bracket nests too
    EXPECT_FALSE(o.ConnEnd(inner));
    EXPECT_TRUE(o.IsConnected());
    EXPECT_FALSE(o.ConnEnd(inner)); // a false flag never closes
    EXPECT_TRUE(o.IsConnected());
    // ConnEnd's result is false here as well, so it does not tell whether the connection closed;
    // the outer flag is cleared and the connection ends.
    EXPECT_FALSE(o.ConnEnd(outer));
    EXPECT_FALSE(outer);
    EXPECT_FALSE(o.IsConnected());
    // The outer bracket's writes were committed when it closed.
    EXPECT_EQ(Sql(QStringLiteral("SELECT TYP1 FROM PCBTYPES")), QVariantList{QStringLiteral("К10-17в")});
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, AFileAddedBetweenOperationsIsFoundByTheNextOne)
{
    auto o = NewObject();
    bool bConn = false;
    // The failed search leaves nothing behind: the next operation searches again, finds the new
    // file, counts zero rows and closes its own bracket.
    EXPECT_FALSE(o->ConnIsExist(bConn));
    MakeDatabase(appDir + QStringLiteral("/DATABASE.mdb"));
    EXPECT_EQ(o->RecordsCount(QStringLiteral("PCBTYPES"), {}, {}), 0);
    EXPECT_EQ(o->flDB, QStringLiteral("DATABASE.mdb"));
    EXPECT_FALSE(o->IsConnected());
}

TEST_F(RefDbTest, PassPhraseIsKeptButNotNeededToOpen)
{
    clsPCADMSEDB& o = Db();
    o.set_DatabasePassPhrase(QStringLiteral("~~~"));
    EXPECT_TRUE(o.HasDatabasePassPhrase());
    bool bConn = false;
    EXPECT_TRUE(o.ConnIsExist(bConn));
    o.ConnEnd(bConn);
    EXPECT_TRUE(prompter.shown().empty());
}

} // namespace
} // namespace zk
