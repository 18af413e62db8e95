// Operations on the five tables: keys, look-ups, audit columns, the name whitelist,
// failure values without a connection.
#include "RefDbTestSupport.h"

#include <QLocale>

#include <functional>

namespace zk {
namespace {

// Shorthand for the two table names the tests pass most; the database has five tables in all, as
// the whitelist test counts.
const QString T = QStringLiteral("PCBTYPES");
const QString CH = QStringLiteral("PCBCHARS");

// ---- Types and their look-ups ------------------------------------------------------------

struct TypeCase {
    const char* type;
    // The TYP1 expected to be stored: the type up to its first underscore, the whole type when it
    // has none, empty when it starts with one.
    const char* type1;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << "'" << c.type << "' '" << c.type1 << "'"; }
class TypeAddTest : public RefDbTest, public ::testing::WithParamInterface<TypeCase> {};

// The first add returns 1 and the later ones -1, since the type is already there; the upper- and
// lower-case forms count as the same type, Cyrillic letters included, and for _0805 they are the
// very same text.
TEST_P(TypeAddTest, RecordsTheTypeUpToItsFirstUnderscoreOnce)
{
    clsPCADMSEDB& o = Db();
    const QString type = QString::fromUtf8(GetParam().type);
    EXPECT_EQ(o.TypeAdd(type, kCmpu, kUser), 1);
    EXPECT_EQ(o.TypeAdd(type.toUpper(), kCmpu, kUser), -1);
    EXPECT_EQ(o.TypeAdd(type.toLower(), kCmpu, kUser), -1);
    // Exactly one row remains, so neither repeated add wrote a second.
    EXPECT_EQ(Sql(QStringLiteral("SELECT TYP1 FROM PCBTYPES")), QVariantList{QString::fromUtf8(GetParam().type1)});
    EXPECT_TRUE(prompter.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, TypeAddTest,
                         ::testing::Values(TypeCase{"R1-12_0805", "R1-12"}, TypeCase{"_0805", ""},
                                           TypeCase{"Р1-12_0805_Ж", "Р1-12"}, TypeCase{"ДМ-0,4", "ДМ-0,4"}));

TEST_F(RefDbTest, EmptyTypeTouchesNothing)
{
    clsPCADMSEDB& o = Db();
    // -1 here is the same value a duplicate gives, so a caller cannot tell the two apart by the
    // result alone.
    EXPECT_EQ(o.TypeAdd(QString(), kCmpu, kUser), -1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PCBTYPES")).value(0).toInt(), 0);
}

TEST_F(RefDbTest, LookUpTablesOfAnEmptyTableAndExactLookUps)
{
    clsPCADMSEDB& o = Db();
    o.ArrayType1ByTypeUpdate();
    o.ArrayTitleByTypeUpdate();
    // An empty table still yields one row of two empty texts, not an empty table.
    EXPECT_EQ(o.arrType1ByType(), clsPCADMSEDB::Table{QStringList(2)});
    // An unknown type maps to itself, while an unknown title is empty.
    EXPECT_EQ(o.Type1ByType(QStringLiteral("К50-35_6,3x11")), QStringLiteral("К50-35_6,3x11"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("К50-35_6,3x11")), QString());

    // Type1ToDB reloads its table when it wrote a row; TitleToDB always reloads.
    EXPECT_EQ(o.Type1ToDB(QStringLiteral("к50-35_6,3x11"), QStringLiteral("К50-35"), kCmpu, kUser), 1);
    EXPECT_EQ(o.TitleToDB(QStringLiteral("к50-35_6,3x11"), QStringLiteral("Конденсатор"), kCmpu, kUser), 1);
    EXPECT_EQ(o.Type1ToDB(QStringLiteral("SAME"), QStringLiteral("SAME"), kCmpu, kUser), 1);
    EXPECT_EQ(o.Type1ByType(QStringLiteral("к50-35_6,3x11")), QStringLiteral("К50-35"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("к50-35_6,3x11")), QStringLiteral("Конденсатор"));
    // The in-memory look-ups compare exactly: another letter case is not found.
    EXPECT_EQ(o.Type1ByType(QStringLiteral("К50-35_6,3X11")), QStringLiteral("К50-35_6,3X11"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("К50-35_6,3X11")), QString());
    // A type recording itself stays out of the record-type table.
    EXPECT_EQ(o.arrType1ByType().size(), 1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PCBTYPES")).value(0).toInt(), 2);
}

// ---- Case-blind keys, Cyrillic included; values stored as text ----------------------------

TEST_F(RefDbTest, KeysCompareWithoutLetterCaseIncludingCyrillic)
{
    clsPCADMSEDB& o = Db();
    // 1 for a new row, -1 when a key equal but for letter case is already there; Cyrillic letters
    // are compared the same way.
    EXPECT_EQ(o.RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("ДД"), kCmpu, kUser), 1);
    EXPECT_EQ(o.RecordIsInsert(CH, QStringLiteral("chr"), QStringLiteral("дд"), kCmpu, kUser), -1);
    EXPECT_EQ(o.RecordsCount(CH, QStringLiteral("CHR"), QStringLiteral("Дд")), 1);
    EXPECT_EQ(o.TypeAdd(QStringLiteral("ёмкость_1"), kCmpu, kUser), 1);
    EXPECT_EQ(o.RecordsCount(T, QStringLiteral("TYP"), QStringLiteral("ЁМКОСТЬ_1")), 1);
    // Letter case aside, the texts must still match: ё and е are different letters, so the count
    // is 0.
    EXPECT_EQ(o.RecordsCount(T, QStringLiteral("TYP"), QStringLiteral("емкость_1")), 0); // ё is not е

    // The failure-rate key: blanks removed, upper case; found again in any letter case.
    EXPECT_EQ(o.FailureRateUpdate(QStringLiteral("Резистор Р1-12 10 кОм"), QStringLiteral("0,0400"), kCmpu, kUser), 1);
    EXPECT_EQ(o.FailureRateUpdate(QStringLiteral("резистор р1-12  10 КОМ"), QStringLiteral("~0,0500"), kCmpu, kUser),
              1);
    EXPECT_EQ(Sql(QStringLiteral("SELECT COMPONENT || '|' || FR FROM PCBFRS")),
              QVariantList{QStringLiteral("РЕЗИСТОРР1-1210КОМ|~0,0500")});
    // The settings dialog counts on the list column too.
    EXPECT_EQ(
        o.AttrListUpdate(CH, QStringLiteral("дд"), QStringLiteral("TIT"), QStringLiteral("Микросхема"), kCmpu, kUser),
        1);
    // Each of the two column conditions is compared without regard to letter case.
    EXPECT_EQ(o.RecordsCount(CH, QStringLiteral("CHR"), QStringLiteral("ДД"), QStringLiteral("TIT"),
                             QStringLiteral("МИКРОСХЕМА")),
              1);
    // The letter is found in any case as well.
    EXPECT_EQ(o.ByChar(QStringLiteral("TIT"), QStringLiteral("дД")), QStringLiteral("Микросхема"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, QuotesAndEqualSignsAreStoredAndFoundAsText)
{
    clsPCADMSEDB& o = Db();
    const QString type = QStringLiteral("It's \"X\"; DROP TABLE PCBTYPES; --");
    const QString title = QStringLiteral("=1+1' OR '1'='1");
    // Quotes, semicolons and comment marks in a type and title are stored and found as plain text,
    // and the always-true condition text in the look-alike count matches no row.
    EXPECT_EQ(o.TitleToDB(type, title, kCmpu, kUser), 1);
    EXPECT_EQ(o.TitleByType(type), title);
    EXPECT_EQ(o.RecordsCount(T, QStringLiteral("TYP"), type), 1);
    EXPECT_EQ(o.RecordsCount(T, QStringLiteral("TYP"), QStringLiteral("x' OR '1'='1")), 0);
    EXPECT_EQ(o.FailureRateUpdate(QStringLiteral("=SUM(A1)"), QStringLiteral("=0,5"), kCmpu, kUser), 1);
    // SQLite's typeof shows both values stayed text; =0,5 keeps its leading sign.
    EXPECT_EQ(Sql(QStringLiteral("SELECT typeof(TIT) || ':' || TIT FROM PCBTYPES")),
              QVariantList{QStringLiteral("text:") + title});
    EXPECT_EQ(Sql(QStringLiteral("SELECT typeof(FR) || ':' || FR FROM PCBFRS")),
              QVariantList{QStringLiteral("text:=0,5")});
    EXPECT_TRUE(prompter.shown().empty());
}

// ---- Audit columns -----------------------------------------------------------------------

struct AuditCase {
    const char* label;
    // Performs one write and returns its result, which must be 1.
    std::function<int(clsPCADMSEDB&)> write;
    // Built by the AUDIT macro below; it must yield exactly one row.
    const char* check; // selects CMPU || '|' || USR || '|' || NOW of the row written
};
void PrintTo(const AuditCase& c, std::ostream* os) { *os << c.label; }
class AuditTest : public RefDbTest, public ::testing::WithParamInterface<AuditCase> {};

TEST_P(AuditTest, EveryWriteSetsComputerUserAndTime)
{
    clsPCADMSEDB& o = Db(/*withSeed=*/true);
    EXPECT_EQ(GetParam().write(o), 1);
    // The time part is fixed at 15:09:26, so this test needs the fixture's clock to give that
    // time; the date is in the system locale's short form, the form the writes must store.
    const QString now =
        QLocale::system().toString(clock.Now().date(), QLocale::ShortFormat) + QStringLiteral(" 15:09:26");
    EXPECT_EQ(Sql(QString::fromUtf8(GetParam().check)), QVariantList{kCmpu + u'|' + kUser + u'|' + now});
    EXPECT_TRUE(prompter.shown().empty());
}

// Builds one query by joining adjacent string literals, so tbl and where must be literals; sel is
// never used and each use passes it empty.
#define AUDIT(sel, tbl, where) "SELECT CMPU || '|' || USR || '|' || NOW FROM " tbl " WHERE " where
// Each case names a different writer; the audit values are checked on the row that writer inserted
// or updated.
INSTANTIATE_TEST_SUITE_P(
    Writes, AuditTest,
    ::testing::Values(
        AuditCase{"TypeAdd", [](clsPCADMSEDB& o) { return o.TypeAdd(QStringLiteral("NEW_1"), kCmpu, kUser); },
                  AUDIT(, "PCBTYPES", "TYP = 'NEW_1'")},
        AuditCase{
            "Type1ToDBUpdate",
            [](clsPCADMSEDB& o) { return o.Type1ToDB(QStringLiteral("PLS-10"), QStringLiteral("PLS"), kCmpu, kUser); },
            AUDIT(, "PCBTYPES", "TYP = 'PLS-10'")},
        AuditCase{
            "TitleToDBInsert",
            [](clsPCADMSEDB& o) { return o.TitleToDB(QStringLiteral("NEW_2"), QStringLiteral("Вилка"), kCmpu, kUser); },
            AUDIT(, "PCBTYPES", "TYP = 'NEW_2'")},
        AuditCase{"RecordIsInsert",
                  [](clsPCADMSEDB& o) {
                      return o.RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("BQ"), kCmpu, kUser);
                  },
                  AUDIT(, "PCBCHARS", "CHR = 'BQ'")},
        AuditCase{"AttrListUpdate",
                  [](clsPCADMSEDB& o) {
                      return o.AttrListUpdate(CH, QStringLiteral("hl"), QStringLiteral("NTE"),
                                              QStringLiteral("Подбирают"), kCmpu, kUser);
                  },
                  AUDIT(, "PCBCHARS", "CHR = 'HL'")},
        AuditCase{"FailureRateUpdate",
                  [](clsPCADMSEDB& o) {
                      return o.FailureRateUpdate(QStringLiteral("Вилка PLS-10"), QStringLiteral("0,2000"), kCmpu,
                                                 kUser);
                  },
                  AUDIT(, "PCBFRS", "COMPONENT = 'ВИЛКАPLS-10'")},
        AuditCase{"CardNumberUpdate",
                  [](clsPCADMSEDB& o) {
                      // The display name is keyed as FailureRateUpdate keys it, blanks removed and
                      // upper-cased, which the query's НОВЫЙЭЛЕМЕНТ matches.
                      return o.CardNumberUpdate(QStringLiteral("Новый элемент"), QStringLiteral("40"), kCmpu, kUser);
                  },
                  AUDIT(, "PCBFRS", "COMPONENT = 'НОВЫЙЭЛЕМЕНТ'")},
        AuditCase{"PropNtdUpdate",
                  [](clsPCADMSEDB& o) {
                      // PropNtdUpdate takes the name already in key form.
                      return o.PropNtdUpdate(QStringLiteral("ВИЛКАPLS-10"), QStringLiteral("40"), QStringLiteral("7"),
                                             QStringLiteral("250"), kCmpu, kUser);
                  },
                  AUDIT(, "PCBFRS", "COMPONENT = 'ВИЛКАPLS-10'")},
        AuditCase{"MaskToDB",
                  [](clsPCADMSEDB& o) {
                      // Вилка is five characters, so the break stands at position 6, the value the
                      // query looks for.
                      return o.MaskToDB(QStringLiteral("Вилка\r\nPLS-10"), QStringLiteral("SP"), kCmpu, kUser);
                  },
                  AUDIT(, "MASKS", "SP = '6'")}),
    [](const auto& info) { return std::string(info.param.label); });
#undef AUDIT

TEST_F(RefDbTest, CardsCarryNoAuditColumnsAndPropNameUpdateWritesNone)
{
    clsPCADMSEDB& o = Db(true);
    // The card 64А is found though stored as 64а, and its column 12 gets the name; CARDS has no
    // audit column to set.
    EXPECT_EQ(
        o.PropNameUpdate(QStringLiteral("64А"), QStringLiteral("12"), QStringLiteral("Ток нагрузки, мА"), kCmpu, kUser),
        1);
    // A card without a row gives 0: nothing is written and nothing is refused.
    EXPECT_EQ(o.PropNameUpdate(QStringLiteral("99"), QStringLiteral("12"), QStringLiteral("x"), kCmpu, kUser), 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT \"12\" FROM CARDS WHERE CARD_NUMB = '64а'")),
              QVariantList{QStringLiteral("Ток нагрузки, мА")});
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM pragma_table_info('CARDS') WHERE name IN ('CMPU','USR','NOW')"))
                  .value(0)
                  .toInt(),
              0);
}

// ---- The name whitelist ------------------------------------------------------------------

struct WhitelistCase {
    const char* label;
    // Makes a call with a name outside the allowed set and returns whether it got that call's
    // failure value.
    std::function<bool(clsPCADMSEDB&)> failsAsExpected;
    // The text the one message must start with, as the code under test writes it; it may differ
    // from the method's name, as PropNtdUpdate's does.
    const char* prefix;
};
void PrintTo(const WhitelistCase& c, std::ostream* os) { *os << c.label; }
class WhitelistTest : public RefDbTest, public ::testing::WithParamInterface<WhitelistCase> {};

TEST_P(WhitelistTest, UnknownNamesAreRefusedLikeAFailingStatement)
{
    clsPCADMSEDB& o = Db(true);
    // A refusal shows one box with no title and an Ok button, and the count of five tables
    // afterwards shows nothing was dropped.
    EXPECT_TRUE(GetParam().failsAsExpected(o));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QString::fromUtf8(GetParam().prefix)))
        << prompter.shown()[0].text.toStdString();
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'")).value(0).toInt(), 5);
}

// Refused names include text spliced into a column name, a table outside the five, a computer
// filter on CARDS, which has no computer column, a list update on PCBTYPES, which holds no
// letters, property number 32 where 1, 3, 7 and 12 are taken elsewhere, and 01 with its leading
// zero.
INSTANTIATE_TEST_SUITE_P(
    Names, WhitelistTest,
    ::testing::Values(
        WhitelistCase{"CountColumn",
                      [](clsPCADMSEDB& o) {
                          return o.RecordsCount(T, QStringLiteral("TYP\" OR 1=1 --"), QStringLiteral("x")) == -1;
                      },
                      "RcordsCount: "},
        WhitelistCase{"CountTable",
                      [](clsPCADMSEDB& o) {
                          return o.RecordsCount(QStringLiteral("sqlite_master"), QStringLiteral("name"),
                                                QStringLiteral("x"))
                                 == -1;
                      },
                      "RcordsCount: "},
        WhitelistCase{
            "ExtractColumn",
            [](clsPCADMSEDB& o) { return o.ExtractFromField(CH, QStringLiteral("CHR; DROP TABLE CARDS")).isEmpty(); },
            "ExtractFromField: "},
        WhitelistCase{
            "ExtractComputerOfCards",
            [](clsPCADMSEDB& o) {
                return o.ExtractFromField(QStringLiteral("CARDS"), QStringLiteral("CARD_NUMB"), kCmpu).isEmpty();
            },
            "ExtractFromField: "},
        WhitelistCase{
            "ByCharColumn",
            [](clsPCADMSEDB& o) { return o.ByChar(QStringLiteral("PASSWORD"), QStringLiteral("R")).isEmpty(); },
            "ByChar: "},
        WhitelistCase{"AttrListColumn",
                      [](clsPCADMSEDB& o) {
                          return o.AttrListUpdate(CH, QStringLiteral("R"), QStringLiteral("XYZ"), QStringLiteral("v"),
                                                  kCmpu, kUser)
                                 == -1;
                      },
                      "AttrListUpdate: "},
        WhitelistCase{"AttrListTableWithoutLetters",
                      [](clsPCADMSEDB& o) {
                          return o.AttrListUpdate(T, QStringLiteral("R"), QStringLiteral("TIT"), QStringLiteral("v"),
                                                  kCmpu, kUser)
                                 == -1;
                      },
                      "AttrListUpdate: "},
        WhitelistCase{"PropNtdNumber",
                      [](clsPCADMSEDB& o) {
                          return o.PropNtdUpdate(QStringLiteral("X"), QStringLiteral("40"), QStringLiteral("32"),
                                                 QStringLiteral("v"), kCmpu, kUser)
                                 == -1;
                      },
                      "CardNtdUpdate: "},
        WhitelistCase{"PropNameNumber",
                      [](clsPCADMSEDB& o) {
                          return o.PropNameUpdate(QStringLiteral("40"), QStringLiteral("01"), QStringLiteral("v"),
                                                  kCmpu, kUser)
                                 == -1;
                      },
                      "PropNameUpdate: "},
        WhitelistCase{"MaskColumn",
                      [](clsPCADMSEDB& o) {
                          return o.MaskToDB(QStringLiteral("a\r\nb"), QStringLiteral("MASK"), kCmpu, kUser) == -1;
                      },
                      "MaskToDB: "}),
    [](const auto& info) { return std::string(info.param.label); });

// ---- Without a connection ------------------------------------------------------------------

TEST_F(RefDbTest, WithoutADatabaseEveryOperationGivesItsFailureValueSilently)
{
    // No database file, so every call below must fail on its own search without showing a box.
    auto o = NewObject(); // no file in the program folder
    o->ArrayMaskUpdate();
    // Counts and writes give -1, readers empty lists and texts, TableIsExist false.
    EXPECT_EQ(o->RecordsCount(T, QStringLiteral("TYP"), QStringLiteral("x")), -1);
    EXPECT_TRUE(o->ExtractFromField(CH, QStringLiteral("CHR")).isEmpty());
    EXPECT_TRUE(o->ArrayCards().isEmpty());
    EXPECT_TRUE(o->ArrayProperties().isEmpty());
    EXPECT_EQ(o->ByChar(QStringLiteral("TIT"), QStringLiteral("R")), QString());
    EXPECT_EQ(o->RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser), -1);
    EXPECT_EQ(o->TypeAdd(QStringLiteral("T"), kCmpu, kUser), -1);
    EXPECT_EQ(o->Type1ToDB(QStringLiteral("T"), QStringLiteral("U"), kCmpu, kUser), -1);
    EXPECT_EQ(o->TitleToDB(QStringLiteral("T"), QStringLiteral("U"), kCmpu, kUser), -1);
    EXPECT_EQ(o->FailureRateUpdate(QStringLiteral("T"), QStringLiteral("1"), kCmpu, kUser), -1);
    EXPECT_EQ(o->CardNumberUpdate(QStringLiteral("T"), QStringLiteral("10"), kCmpu, kUser), -1);
    EXPECT_EQ(o->PropNtdUpdate(QStringLiteral("T"), QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("v"),
                               kCmpu, kUser),
              -1);
    EXPECT_EQ(o->PropNameUpdate(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("v"), kCmpu, kUser), -1);
    EXPECT_EQ(o->AttrListUpdate(CH, QStringLiteral("R"), QStringLiteral("TIT"), QStringLiteral("v"), kCmpu, kUser), -1);
    EXPECT_EQ(o->MaskToDB(QStringLiteral("a\r\nb"), QStringLiteral("PE"), kCmpu, kUser), -1);
    EXPECT_FALSE(o->TableIsExist(T));
    // The look-ups that need no connection keep working on what they hold.
    o->ArrayType1ByTypeUpdate();
    // Unlike a connected empty table, which gives one blank row, the look-up table here stays
    // empty, and a type still maps to itself.
    EXPECT_TRUE(o->arrType1ByType().isEmpty());
    EXPECT_EQ(o->Type1ByType(QStringLiteral("T")), QStringLiteral("T"));
    // A text with no learned breaks comes back unchanged.
    EXPECT_EQ(o->StringWithBreak(QStringLiteral("a b"), QStringLiteral("PE")), QStringLiteral("a b"));
    EXPECT_FALSE(o->IsConnected());
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, AFailedCountIsReportedOnceAndInsertsNothing)
{
    clsPCADMSEDB& o = Db();
    // With both tables gone, each writer's leading count fails, and the failure is reported under
    // the count's prefix.
    Sql(QStringLiteral("DROP TABLE PCBCHARS"));
    Sql(QStringLiteral("DROP TABLE PCBFRS"));
    EXPECT_EQ(o.RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser), -1);
    EXPECT_EQ(o.FailureRateUpdate(QStringLiteral("X"), QStringLiteral("1"), kCmpu, kUser), -1);
    // Two boxes, one per call: neither writer adds a message of its own after the failed count.
    ASSERT_EQ(prompter.shown().size(), 2u);
    for (const auto& shown : prompter.shown())
        EXPECT_TRUE(shown.text.startsWith(QStringLiteral("RcordsCount: "))) << shown.text.toStdString();
    // The first message ends with the table, column and value run together: PCBCHARS, CHR and R.
    EXPECT_TRUE(prompter.shown()[0].text.endsWith(QStringLiteral("PCBCHARSCHRR")));
    // The failure also ends the connection.
    EXPECT_FALSE(o.IsConnected());
}

// ---- Readers -------------------------------------------------------------------------------

TEST_F(RefDbTest, ReadersOfEmptyTablesGiveOneEmptyRow)
{
    clsPCADMSEDB& o = Db();
    // Empty tables read as one row of empty texts: one empty value here, and a row of 34 empty
    // texts from each card reader.
    EXPECT_EQ(o.ExtractFromField(CH, QStringLiteral("CHR")), QStringList{QString()});
    EXPECT_EQ(o.ArrayCards(), clsPCADMSEDB::Table{QStringList(34)});
    EXPECT_EQ(o.ArrayProperties(), clsPCADMSEDB::Table{QStringList(34)});
    // Registration rows hold no lists: the list column is Null, read as empty.
    EXPECT_EQ(o.RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("R"), kCmpu, kUser), 1);
    // A registration row leaves TIT Null, and a Null column reads as one empty value too.
    EXPECT_EQ(o.ExtractFromField(CH, QStringLiteral("TIT")), QStringList{QString()});
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, ExtractFromFieldGivesDistinctSortedValuesOptionallyOfOneComputer)
{
    clsPCADMSEDB& o = Db();
    // C is registered under another computer, and the insertion order differs from the expected
    // sorted order.
    for (const char* c : {"VD", "R", "C", "DA"})
        o.RecordIsInsert(CH, QStringLiteral("CHR"), QString::fromUtf8(c),
                         QString::fromUtf8(*c == 'C' ? "OTHER" : "PC-КБ1"), kUser);
    EXPECT_EQ(o.ExtractFromField(CH, QStringLiteral("CHR")),
              (QStringList{QStringLiteral("C"), QStringLiteral("DA"), QStringLiteral("R"), QStringLiteral("VD")}));
    // The optional computer argument keeps only that computer's rows.
    EXPECT_EQ(o.ExtractFromField(CH, QStringLiteral("CHR"), QStringLiteral("OTHER")), QStringList{QStringLiteral("C")});
}

TEST_F(RefDbTest, ByCharOfAnUnregisteredLetterIsReportedAndEmpty)
{
    clsPCADMSEDB& o = Db(true);
    // The seeded list of L comes back whole, its entries joined with CR LF, and without a box.
    EXPECT_EQ(o.ByChar(QStringLiteral("VLU"), QStringLiteral("L")),
              QStringLiteral("2,2 мкГн\r\n10 мкГн\r\n22 мкГн\r\n100 мкГн\r\n1 мГн"));
    EXPECT_TRUE(prompter.shown().empty());
    // A registered letter whose list is Null reads as empty without a box.
    EXPECT_EQ(o.RecordIsInsert(CH, QStringLiteral("CHR"), QStringLiteral("ZQ"), kCmpu, kUser), 1);
    EXPECT_EQ(o.ByChar(QStringLiteral("TIT"), QStringLiteral("zq")), QString());
    EXPECT_TRUE(prompter.shown().empty());
    // A letter without a row is a failed read: one box, the empty text.
    EXPECT_EQ(o.ByChar(QStringLiteral("TIT"), QStringLiteral("ZW")), QString());
    // Only the missing row shows a box; the letter is named as typed.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("ByChar: Нет строки буквы «ZW» в таблице PCBCHARS.")});
}

TEST_F(RefDbTest, TitleToDBReloadsTheTitlesAlsoAfterAFailedWrite)
{
    clsPCADMSEDB& o = Db();
    // Loads the titles before the direct insert below, so the in-memory table cannot yet know
    // ELSEWHERE.
    o.ArrayTitleByTypeUpdate();
    // A row written behind the object's back, and a write the database refuses.
    Sql(QStringLiteral("INSERT INTO PCBTYPES (TYP, TIT) VALUES ('ELSEWHERE', 'Вилка')"));
    // The trigger makes the database abort any insert of the type REFUSED, so TitleToDB's write
    // fails.
    Sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PCBTYPES WHEN NEW.TYP = 'REFUSED' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("ELSEWHERE")), QString());
    EXPECT_EQ(o.TitleToDB(QStringLiteral("REFUSED"), QStringLiteral("Розетка"), kCmpu, kUser), -1);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown().front().text.startsWith(QStringLiteral("TitleToDB: ")))
        << prompter.shown().front().text.toStdString();
    // ELSEWHERE is now known: the titles were reloaded though the write failed, and REFUSED did
    // not get in.
    EXPECT_EQ(o.TitleByType(QStringLiteral("ELSEWHERE")), QStringLiteral("Вилка"));
    EXPECT_EQ(o.TitleByType(QStringLiteral("REFUSED")), QString());
}

TEST_F(RefDbTest, ArrayPropertiesLeavesOutRowsWithoutNameAndKeepsNameOrder)
{
    clsPCADMSEDB& o = Db();
    // Five rows: two without a name (NULL and empty) and three named ones inserted out of order,
    // one with every other column NULL.
    Sql(QStringLiteral("INSERT INTO PCBFRS (COMPONENT, CARD_NUMB, FR, \"5\") VALUES "
                       "('ЯКОРЬ', '35', '2,0000', 'пять'), (NULL, '10', '1', NULL), ('', '10', '1', NULL), "
                       "('АНТЕННА', '40', '—', NULL), ('бАЗА', NULL, NULL, NULL)"));
    const clsPCADMSEDB::Table t = o.ArrayProperties();
    // Rows with a NULL or empty name are left out.
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0][0], QStringLiteral("АНТЕННА"));
    // Ordered without regard to letter case: by code points alone, lower-case б would come after
    // Я, so бАЗА would be last.
    EXPECT_EQ(t[1][0], QStringLiteral("бАЗА"));
    EXPECT_EQ(t[2][0], QStringLiteral("ЯКОРЬ"));
    // Entry 5 holds column 5, entry 32 the card number and entry 33 the rate; a NULL reads as an
    // empty text.
    EXPECT_EQ(t[2][5], QStringLiteral("пять"));
    EXPECT_EQ(t[2][32], QStringLiteral("35"));
    EXPECT_EQ(t[2][33], QStringLiteral("2,0000"));
    EXPECT_EQ(t[1][32], QString());
    for (const QStringList& row : t)
        EXPECT_EQ(row.size(), 34);
}

TEST_F(RefDbTest, CardNumberUpdateEmptiesTheValuesAndPropNtdUpdateKeepsOneRowPerName)
{
    clsPCADMSEDB& o = Db();
    Sql(QStringLiteral(
        "INSERT INTO PCBFRS (COMPONENT, CARD_NUMB, \"1\", \"31\") VALUES ('ДИОД2Д522Б', '20', '100', '25')"));
    // The display name keys to ДИОД2Д522Б; the new card number is written and the row's values 1
    // and 31 are emptied.
    EXPECT_EQ(o.CardNumberUpdate(QStringLiteral("Диод 2Д522Б"), QStringLiteral("21"), kCmpu, kUser), 1);
    // In SQLite a NULL operand makes the whole || result NULL, so the row 21|| shows both values
    // became empty texts, not NULL; the later query needs ifnull for the columns left unset.
    EXPECT_EQ(Sql(QStringLiteral("SELECT CARD_NUMB || '|' || \"1\" || '|' || \"31\" FROM PCBFRS")),
              QVariantList{QStringLiteral("21||")});

    // A value of the name's own card form updates its row.
    EXPECT_EQ(o.PropNtdUpdate(QStringLiteral("ДИОД2Д522Б"), QStringLiteral("21"), QStringLiteral("3"),
                              QStringLiteral("55"), kCmpu, kUser),
              1);
    // A name without a row gets one.
    EXPECT_EQ(o.PropNtdUpdate(QStringLiteral("ДИОДКД522Б"), QStringLiteral("20"), QStringLiteral("1"),
                              QStringLiteral("100"), kCmpu, kUser),
              1);
    // A value of another card form than the name's row holds writes nothing (no second row).
    EXPECT_EQ(o.PropNtdUpdate(QStringLiteral("ДИОД2Д522Б"), QStringLiteral("20"), QStringLiteral("3"),
                              QStringLiteral("77"), kCmpu, kUser),
              0);
    // The first row has card 21, value 1 emptied and 3 set; the new row has card 20 and value 1;
    // the write with card 20 left the first row alone and added none.
    EXPECT_EQ(Sql(QStringLiteral("SELECT COMPONENT || '|' || CARD_NUMB || '|' || ifnull(\"1\", '') || '|' || "
                                 "ifnull(\"3\", '') FROM PCBFRS ORDER BY rowid")),
              (QVariantList{QStringLiteral("ДИОД2Д522Б|21||55"), QStringLiteral("ДИОДКД522Б|20|100|")}));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RefDbTest, ListUpdatesOfAMissingLetterCreateNothingAndTableIsExistIgnoresCase)
{
    clsPCADMSEDB& o = Db();
    // 0 rather than -1: the update ran and matched no row, and it did not add the letter.
    EXPECT_EQ(
        o.AttrListUpdate(CH, QStringLiteral("R"), QStringLiteral("TIT"), QStringLiteral("Резистор"), kCmpu, kUser), 0);
    EXPECT_EQ(Sql(QStringLiteral("SELECT count(*) FROM PCBCHARS")).value(0).toInt(), 0);
    // Table names match in any letter case, but only whole: PCBCHAR is not PCBCHARS.
    EXPECT_TRUE(o.TableIsExist(QStringLiteral("pcbChars")));
    EXPECT_FALSE(o.TableIsExist(QStringLiteral("PCBCHAR")));
}

TEST_F(RefDbTest, ColumnOfAnAttributeNameFollowsTheConfiguredNames)
{
    clsPCADMSEDB& o = Db();
    const std::pair<const char*, const char*> cases[] = {{"Title", "TIT"}, {"Type", "TYP"},  {"SType", "STY"},
                                                         {"Value", "VLU"}, {"Addit", "ADI"}, {"Docum", "DCU"},
                                                         {"Note", "NTE"},  {"title", ""},    {"Other", ""}};
    // Attribute names map to columns only in the listed spelling: title, in lower case, gets no
    // column, nor does an unknown name.
    for (const auto& [name, column] : cases)
        EXPECT_EQ(clsPCADMSEDBTestAccess::ColumnByAttrName(o, QString::fromUtf8(name)), QString::fromUtf8(column))
            << name;
}

} // namespace
} // namespace zk
