// The drop-down lists and failure rates of the reference database as the settings dialog
// edits them.
#include "refdb/RefDbTestSupport.h"

#include "model/clsAttrComp.h"
#include "session/AttributeEdits.h"
#include "session/MtbfCalculator.h"
#include "session/ReferenceDataLogic.h"

#include <map>

namespace zk {
namespace {

const QString CH = QStringLiteral("PCBCHARS");

class AttrListTest : public RefDbTest {
protected:
    void SetUp() override
    {
        RefDbTest::SetUp();
        clsPCADMSEDB& db = Db();
        for (const char* kind : {"R", "C", "DD"})
            ASSERT_EQ(db.RecordIsInsert(CH, QStringLiteral("CHR"), QString::fromLatin1(kind), kCmpu, kUser), 1);
        ASSERT_EQ(db.AttrListUpdate(CH, QStringLiteral("R"), QStringLiteral("VLU"), QStringLiteral("1 кОм\r\n10 кОм"),
                                    kCmpu, kUser),
                  1);
    }
    QString Stored(const char* kind, const char* column)
    {
        return Sql(QStringLiteral("SELECT %1 FROM PCBCHARS WHERE CHR = '%2'")
                       .arg(QString::fromLatin1(column), QString::fromLatin1(kind)))
            .value(0)
            .toString();
    }
};

TEST_F(AttrListTest, ShowsTheKindsAndTheListOfTheChosenKindAndAttribute)
{
    AttrListEditor lists(&Db());
    EXPECT_EQ(lists.Kinds(), (QStringList{"C", "DD", "R"}));
    EXPECT_EQ(AttrListRowNames().size(), 7);
    EXPECT_EQ(AttrListColumn(2), QStringLiteral("VLU"));
    EXPECT_EQ(AttrListColumn(6), QStringLiteral("NTE"));
    EXPECT_EQ(AttrListColumn(-1), QString());
    EXPECT_EQ(AttrListColumn(7), QString());

    lists.Show(QStringLiteral("R"), QStringLiteral("VLU"));
    EXPECT_EQ(lists.StoredText(), QStringLiteral("1 кОм\r\n10 кОм"));
    EXPECT_FALSE(lists.IsEdited(QStringLiteral("1 кОм\r\n10 кОм")));
    EXPECT_TRUE(lists.IsEdited(QStringLiteral("1 кОм")));
    lists.Show(QStringLiteral("R"), QString()); // no attribute row chosen
    EXPECT_FALSE(lists.CanEdit());
    EXPECT_FALSE(lists.IsEdited(QStringLiteral("x")));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AttrListTest, OnlyAnEditedListIsWritten_SoAnotherUsersListIsNotOverwritten)
{
    AttrListEditor lists(&Db());
    lists.Show(QStringLiteral("R"), QStringLiteral("VLU"));
    // Another user stores a list meanwhile; this dialog's Apply without an edit keeps it.
    ASSERT_EQ(NewObject()->AttrListUpdate(CH, QStringLiteral("R"), QStringLiteral("VLU"), QStringLiteral("22 кОм"),
                                          QStringLiteral("PC2"), QStringLiteral("петров")),
              1);
    EXPECT_FALSE(lists.Save(lists.StoredText(), kCmpu, kUser));
    EXPECT_EQ(Stored("R", "VLU"), QStringLiteral("22 кОм"));

    // An edited list is written with quotes and line breaks as typed, and the audit columns.
    const QString typed = QStringLiteral("1 кОм\r\n\"10\" кОм'; DROP TABLE PCBCHARS; --");
    EXPECT_TRUE(lists.Save(typed, kCmpu, kUser));
    EXPECT_EQ(Stored("R", "VLU"), typed);
    EXPECT_EQ(Stored("R", "USR"), kUser);
    EXPECT_FALSE(lists.IsEdited(typed));
}

// A text box gives the stored list back with LF line ends: that is no edit, nothing is
// written (the row stays byte for byte, audit columns included), and an edited list is
// stored with CR LF between its lines whatever line ends it was typed with.
TEST_F(AttrListTest, LineEndsOfTheBoxAreNoEdit_AndAStoredListKeepsCrLf)
{
    const QString row = QStringLiteral("SELECT hex(VLU) || '|' || quote(CMPU) || '|' || quote(USR) || '|' || "
                                       "quote(NOW) FROM PCBCHARS WHERE CHR = 'R'");
    const QVariantList before = Sql(row);
    AttrListEditor lists(&Db());
    lists.Show(QStringLiteral("R"), QStringLiteral("VLU"));
    for (const char* asShown : {"1 кОм\n10 кОм", "1 кОм\r10 кОм", "1 кОм\u202910 кОм", "1 кОм\r\n10 кОм"}) {
        SCOPED_TRACE(asShown);
        EXPECT_FALSE(lists.IsEdited(QString::fromUtf8(asShown)));
        EXPECT_FALSE(lists.Save(QString::fromUtf8(asShown), QStringLiteral("PC2"), QStringLiteral("петров")));
        EXPECT_EQ(Sql(row), before);
    }

    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {{"1 кОм\n22 кОм", "1 кОм\r\n22 кОм"},
                          {"1 кОм\r\n22 кОм\n47 кОм\n", "1 кОм\r\n22 кОм\r\n47 кОм\r\n"},
                          {"4,7 кОм", "4,7 кОм"},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_TRUE(lists.Save(QString::fromUtf8(c.typed), kCmpu, kUser));
        EXPECT_EQ(Stored("R", "VLU"), QString::fromUtf8(c.stored));
        EXPECT_EQ(lists.StoredText(), QString::fromUtf8(c.stored));
        EXPECT_FALSE(lists.IsEdited(QString::fromUtf8(c.typed)));
    }
    // A list another program stored with LF alone reads as unedited too.
    ASSERT_EQ(Db().AttrListUpdate(CH, QStringLiteral("C"), QStringLiteral("TIT"), QStringLiteral("A\nB"), kCmpu, kUser),
              1);
    lists.Show(QStringLiteral("C"), QStringLiteral("TIT"));
    EXPECT_FALSE(lists.IsEdited(QStringLiteral("A\r\nB")));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(AttrListTest, AKindWithoutARowGetsOneInsteadOfLosingTheTypedList)
{
    AttrListEditor lists(&Db());
    lists.Show(QStringLiteral("VD"), QStringLiteral("TIT"));
    EXPECT_EQ(lists.StoredText(), QString());
    EXPECT_TRUE(prompter.shown().empty()); // no failure box for a kind not yet known
    EXPECT_TRUE(lists.Save(QStringLiteral("Диод\r\nСтабилитрон"), kCmpu, kUser));
    EXPECT_EQ(Stored("VD", "TIT"), QStringLiteral("Диод\r\nСтабилитрон"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PCBCHARS")).value(0).toInt(), 4);
    // The empty kind of an empty table is nothing to store.
    lists.Show(QString(), QStringLiteral("TIT"));
    EXPECT_FALSE(lists.CanEdit());
    EXPECT_FALSE(lists.Save(QStringLiteral("x"), kCmpu, kUser));
}

// ---- failure rates ----

std::unique_ptr<clsAttrComp> Comp(const char* refDes, const char* title, const char* value, const char* note = "")
{
    auto c = std::make_unique<clsAttrComp>();
    c->set_aRefDes(QString::fromUtf8(refDes));
    c->set_aTitle(QString::fromUtf8(title));
    c->set_aValue(QString::fromUtf8(value));
    c->set_aNote(QString::fromUtf8(note));
    return c;
}

clsPCADMSEDB::Table Properties(std::initializer_list<std::pair<const char*, const char*>> rates)
{
    clsPCADMSEDB::Table t;
    for (const auto& [key, fr] : rates) {
        QStringList row(34);
        row[0] = QString::fromUtf8(key);
        row[33] = QString::fromUtf8(fr);
        t << row;
    }
    return t;
}

TEST(FailureRateRows, OneRowPerNameOverComponentsAndVariants)
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    comps.emplace_back(); // an empty slot is passed over
    comps.push_back(Comp("R1", "Резистор", "1 кОм"));
    comps.push_back(Comp("R2", "Резистор", "1  кОм")); // the same name but for blanks
    comps.push_back(Comp("R3", "резистор", "1 кОм"));  // ... and letter case
    comps.push_back(Comp("X1", "No Title", "1"));      // no row
    comps.push_back(Comp("X2", "", "2"));              // no row
    comps.push_back(Comp("C1", "Конденсатор", "<01>1 мкФ</01><02>2 мкФ</02>", "<01></01><02></02>"));
    comps.push_back(Comp("C2", "Конденсатор", "3 мкФ", "<01></01><02></02>")); // one name in both
    const auto rows = FailureRateRows(comps,
                                      Properties({{"", ""},
                                                  {"РЕЗИСТОР1КОМ", ""}, // an empty rate does not count
                                                  {"РЕЗИСТОР1КОМ", "~3,0000"},
                                                  {"КОНДЕНСАТОР2МКФ", "—"}}),
                                      BlankSettings{});
    QStringList got;
    for (const FailureRateRow& r : rows)
        got << r.name + u'|' + r.key + u'|' + r.rate + (r.known ? QString() : QStringLiteral("|red"));
    EXPECT_EQ(got, (QStringList{"Резистор 1 кОм|РЕЗИСТОР1КОМ|~3,0000", "Конденсатор 1 мкФ|КОНДЕНСАТОР1МКФ|?|red",
                                "Конденсатор 2 мкФ|КОНДЕНСАТОР2МКФ|—", "Конденсатор 3 мкФ|КОНДЕНСАТОР3МКФ|?|red"}));
}

// The failure-rate list and the MTBF key a component alike: a text without variant segments
// is common to the variants its note names. A rate entered for every listed name gives each
// active variant its figure: R1 (40) in 01 and 02, C1 (10) in 02 only.
TEST(FailureRateRows, ARateForEveryListedNameGivesEveryActiveVariantItsMtbf)
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    comps.push_back(Comp("R1", "Резистор", "1 кОм", "<01></01><02></02>"));
    comps.push_back(Comp("C1", "Конденсатор", "1 мкФ", "<02></02>"));
    const std::map<QString, const char*> typed = {{"Резистор 1 кОм", "40"}, {"Конденсатор 1 мкФ", "10"}};
    clsPCADMSEDB::Table props;
    for (const FailureRateRow& row : FailureRateRows(comps, {}, BlankSettings{})) {
        ASSERT_TRUE(typed.count(row.name)) << row.name.toStdString();
        QStringList entry(34);
        entry[0] = row.key;
        entry[33] = QString::fromUtf8(typed.at(row.name));
        props << entry;
    }
    ASSERT_EQ(props.size(), 2);
    const auto sums = SumFailureRates(comps, {QStringLiteral("01"), QStringLiteral("02")}, props);
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(MtbfColumnText(sums[0]), QStringLiteral("2 500 000")); // 10^8 / 40
    EXPECT_EQ(MtbfColumnText(sums[1]), QStringLiteral("2 000 000")); // 10^8 / (40 + 10)
}

TEST_F(RefDbTest, AStoredFailureRateIsReadBack_AndARefusedOneStoresNothing)
{
    clsPCADMSEDB& db = Db();
    const QString key = QStringLiteral("РЕЗИСТОР1КОМ");
    FailureRateEdit edit = StoreFailureRate(&db, key, QStringLiteral("~3"), kCmpu, kUser);
    EXPECT_TRUE(edit.stored);
    EXPECT_EQ(edit.shown, QStringLiteral("~3,0000"));
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"~3,0000"});
    EXPECT_EQ(Sql(QStringLiteral("SELECT USR FROM PCBFRS")), QVariantList{kUser});

    EXPECT_TRUE(edit.refusal.isEmpty());

    edit = StoreFailureRate(&db, key, QStringLiteral("слово"), kCmpu, kUser);
    EXPECT_FALSE(edit.stored);
    EXPECT_EQ(edit.shown, QStringLiteral("слово"));
    EXPECT_TRUE(edit.refusal.startsWith(QStringLiteral("Интенсивность отказов «слово» не принята")));
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"~3,0000"});

    // 10^23 has no double that keeps its digits: refused, and the stored rate stays.
    edit = StoreFailureRate(&db, key, QStringLiteral("99999999999999999999999"), kCmpu, kUser);
    EXPECT_FALSE(edit.stored);
    EXPECT_EQ(edit.shown, QStringLiteral("99999999999999999999999"));
    EXPECT_TRUE(edit.refusal.contains(QStringLiteral("число должно быть меньше 100 000 000 000")))
        << edit.refusal.toStdString();
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"~3,0000"});

    EXPECT_TRUE(StoreFailureRate(&db, key, QStringLiteral("-"), kCmpu, kUser).stored);
    EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{"—"});
    // The table read anew gives the row its rate.
    const auto table = db.ArrayProperties();
    ASSERT_EQ(table.size(), 1);
    EXPECT_EQ(table[0][33], QStringLiteral("—"));
}

// A rate typed with either decimal mark, under the C or the Russian locale, is stored in one
// form, and the MTBF and the attribute panel read that form back as the typed number.
TEST_F(RefDbTest, ATypedRateIsStoredInOneFormThatEveryReaderTakesBack)
{
    struct Case {
        const char* typed;
        const char* stored;
        double rate;
        bool approximate;
    };
    const Case cases[] = {{"1,5", "1,5000", 1.5, false},
                          {"1.5", "1,5000", 1.5, false},
                          {"~0,2", "~0,2000", 0.2, true},
                          {"~0.2", "~0,2000", 0.2, true},
                          {"-", "—", 0, false},
                          // The largest rate kept: every reader gives back its digits.
                          {"99999999999,9999", "99999999999,9999", 99999999999.9999, false}};
    clsPCADMSEDB& db = Db();
    const QString key = QStringLiteral("РЕЗИСТОРР1-12");
    const QLocale before;
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Russian, QLocale::Russia)}) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(locale.name().toStdString() + " '" + c.typed + "'");
            const FailureRateEdit edit = StoreFailureRate(&db, key, QString::fromUtf8(c.typed), kCmpu, kUser);
            EXPECT_TRUE(edit.stored);
            EXPECT_TRUE(edit.refusal.isEmpty());
            EXPECT_EQ(Sql(QStringLiteral("SELECT FR FROM PCBFRS")), QVariantList{QString::fromUtf8(c.stored)});
            const auto table = db.ArrayProperties();
            ASSERT_EQ(table.size(), 1);
            double rate = -1;
            bool approximate = !c.approximate;
            EXPECT_TRUE(ReadFailureRate(table[0][33], rate, approximate));
            EXPECT_DOUBLE_EQ(rate, c.rate);
            EXPECT_EQ(approximate, c.approximate);
            bool unknown = true;
            EXPECT_EQ(AttributeEdits::FailureRateText(table, QStringLiteral("Резистор Р1-12"), &unknown),
                      QString::fromUtf8(c.stored));
            EXPECT_FALSE(unknown);
        }
    }
    QLocale::setDefault(before);
}

TEST(FailureRateLogin, IsAskedOnlyForTheStockDatabaseAndOnlyUntilPassed)
{
    EXPECT_TRUE(FailureRateLoginNeeded(false, QStringLiteral("DATABASE.mdb")));
    EXPECT_TRUE(FailureRateLoginNeeded(false, QStringLiteral("database.MDB")));
    EXPECT_FALSE(FailureRateLoginNeeded(true, QStringLiteral("DATABASE.mdb")));
    EXPECT_FALSE(FailureRateLoginNeeded(false, QStringLiteral("BAZA.mdb")));
    EXPECT_FALSE(FailureRateLoginNeeded(false, QStringLiteral("DATABASE.mdb.bak")));
    EXPECT_FALSE(FailureRateLoginNeeded(false, QString()));
}

} // namespace
} // namespace zk
