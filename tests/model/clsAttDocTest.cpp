/*
 * Tests the document record clsAttDoc through its direct accessors and through access by name,
 * plus the caption tables that tie document-property rows to record members. Direct setters are
 * checked for how they derive stored text: the project keeps the text before the first underscore,
 * and the name, organisation and document type split into three lines with a joined form. Access
 * by name must reach the same setters and getters, report kErrNoSuchMember for unknown or
 * read-only names, and change nothing when it fails. The helper snapshot reads every member by
 * name so a failing call can be compared against the record before it.
 */
#include "model/DocProps.h"
#include "model/clsAttDoc.h"
#include "TestText.h"

#include <QLocale>
#include <QMap>

#include <gtest/gtest.h>

using namespace zk;

namespace {

// The record splits multi-line texts on "\r\n", so inputs are built with this rather than a bare
// "\n".
const QString CRLF = QStringLiteral("\r\n");

// Every name listed by MemberNames must be readable; a name that fails GetByName is reported here
// rather than silently dropped from the map.
QMap<QString, QString> snapshot(const clsAttDoc& d)
{
    QMap<QString, QString> all;
    for (const QString& name : clsAttDoc::MemberNames()) {
        QString v;
        EXPECT_TRUE(d.GetByName(name, v)) << name.toStdString();
        all.insert(name, v);
    }
    return all;
}

TEST(DocumentRecord, ProjectKeepsTheTextBeforeTheFirstUnderscore)
{
    // "A_B_C" gives "A", so only the first underscore counts; with no underscore the text stays
    // whole, and a leading underscore leaves it empty.
    const std::pair<const char*, const char*> cases[] = {{"AB_01", "AB"}, {"_01", ""}, {"AB", "AB"}, {"A_B_C", "A"}};
    for (const auto& [in, out] : cases) {
        clsAttDoc d;
        d.set_aProj(U(in));
        EXPECT_EQ(d.aProj(), U(out)) << in;
        // SetByName must apply the same trimming as set_aProj, not store the raw text.
        ASSERT_TRUE(d.SetByName(U("aProj"), U(in))); // by name the same
        EXPECT_EQ(d.aProj(), U(out)) << in;
    }
}

// whole is what is set; readBack is what aNaim returns; joined is the DB form with the lines
// separated by single spaces; breaks is what NaimCrLf reports.
struct LinesCase {
    QString whole;
    QString l1, l2, l3;
    QString readBack;
    QString joined;
    QString breaks;
};
// Line breaks are shown as "|" so a case prints on one line in gtest output.
void PrintTo(const LinesCase& c, std::ostream* os)
{
    *os << "'" << QString(c.whole).replace(QStringLiteral("\r\n"), QStringLiteral("|")).toStdString() << "'";
}

class ThreeLineTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ThreeLineTable, SplitJoinAndBreakPositions)
{
    const LinesCase& c = GetParam();
    clsAttDoc d;
    d.set_aNaim(c.whole);
    EXPECT_EQ(d.aNaim1(), c.l1);
    EXPECT_EQ(d.aNaim2(), c.l2);
    EXPECT_EQ(d.aNaim3(), c.l3);
    EXPECT_EQ(d.aNaim(), c.readBack);
    EXPECT_EQ(d.aNaimDB(), c.joined);
    EXPECT_EQ(d.NaimCrLf(), c.breaks);
    // the organisation and the document type split the same way
    d.set_aFirm(c.whole);
    EXPECT_EQ(d.aFirmDB(), c.joined);
    d.set_aTdoc(c.whole);
    EXPECT_EQ(d.aTdocDB(), c.joined);
    EXPECT_EQ(d.aTdoc(), c.whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreeLineTable,
                         ::testing::Values(LinesCase{U("Плата_контроллера"),
                                                     U("Плата"),
                                                     U("контроллера"),
                                                     {},
                                                     U("Плата_контроллера"),
                                                     U("Плата контроллера"),
                                                     {}},
                                           LinesCase{U("A") + CRLF + U("B_C_D"), U("A"), U("B"), U("C D"),
                                                     U("A") + CRLF + U("B_C_D"), U("A B C D"), U("2")},
                                           LinesCase{U(" A _ B "), U("A"), U("B"), {}, U(" A _ B "), U("A B"), {}},
                                           LinesCase{U("AB") + CRLF + U("C") + CRLF + U("D"), U("AB"), U("C"), U("D"),
                                                     U("AB") + CRLF + U("C") + CRLF + U("D"), U("AB C D"), U("3,6")},
                                           LinesCase{CRLF + U("A"), {}, U("A"), {}, CRLF + U("A"), U("A"), U("1")},
                                           // an empty name reads back empty, not as two bare line breaks
                                           LinesCase{{}, {}, {}, {}, {}, {}, {}}));

TEST(DocumentRecord, LineSetsChangeOneLineAndTheFallbackText)
{
    clsAttDoc d;
    d.set_aNaim2(U("X"));
    // With no whole name set, aNaim falls back to the three lines joined by "\r\n", the empty
    // first and third lines included.
    EXPECT_EQ(d.aNaim(), CRLF + U("X") + CRLF);
    EXPECT_EQ(d.aNaimDB(), U("X"));
    d.set_aTdoc2(U("X"));
    EXPECT_EQ(d.aTdoc(), QString()); // the document type never falls back to its lines
    EXPECT_EQ(d.aTdocDB(), U("X"));
    // Once a whole name is set, aNaim returns it unchanged and a later line set shows only in the
    // DB form, which skips empty lines: "W Z".
    d.set_aNaim(U("W"));
    d.set_aNaim3(U("Z"));
    EXPECT_EQ(d.aNaim(), U("W"));
    EXPECT_EQ(d.aNaimDB(), U("W Z"));
}

TEST(DocumentRecord, DensityReadsOnlyNumbers)
{
    clsAttDoc d;
    // A text that does not read as a number, and an empty text, both read back empty.
    d.set_aDensAI(U("abc"));
    EXPECT_EQ(d.aDensAI(), QString());
    d.set_aDensAI(QString());
    EXPECT_EQ(d.aDensAI(), QString());
    // The number is formatted with the default QLocale, so the decimal separator matches whatever
    // the record parses.
    const QString number = QLocale().toString(7.85, 'f', 2);
    d.set_aDensAI(number);
    EXPECT_EQ(d.aDensAI(), number);
}

TEST(DocumentRecord, ApprovalBlocksAsArrays)
{
    clsAttDoc d;
    EXPECT_EQ(d.Stamp(), QStringList(6, QString()));
    // Each block holds six fields; elements past the sixth are ignored.
    d.set_Stamp({"a", "b", "c", "d", "e", "f", "ignored"});
    EXPECT_EQ(d.Stamp0, U("a"));
    EXPECT_EQ(d.Stamp5, U("f"));
    d.set_Post({"p0", "p1"}); // missing elements leave their fields
    // A shorter array overwrites only the leading fields, so "p1" survives the second call.
    d.set_Post({"q0"});
    EXPECT_EQ(d.Post(), (QStringList{"q0", "p1", "", "", "", ""}));
    d.set_Postd({"1", "2", "3", "4", "5", "6"});
    d.set_Postf({"f", "", "", "", "", "z"});
    EXPECT_EQ(d.Postd3, U("4"));
    EXPECT_EQ(d.Postf5, U("z"));
}

TEST(DocumentRecord, ClearKeepsLitePositionAndTrueFields)
{
    clsAttDoc d;
    // Every settable member is first set to "1", so the test can tell which fields Clear leaves
    // alone.
    for (const QString& name : clsAttDoc::MemberNames()) {
        if (clsAttDoc::HasMember(name, true)) {
            ASSERT_TRUE(d.SetByName(name, U("1")));
        }
    }
    d.Clear();
    EXPECT_EQ(d.aLitePos(), U("1"));
    EXPECT_EQ(d.TrueMass, U("1"));
    EXPECT_EQ(d.TrueScal, U("1"));
    // The A_ names return constant codes and are skipped; every other member must read empty after
    // Clear.
    for (const QString& name : clsAttDoc::MemberNames()) {
        if (name.startsWith(U("A_")) || name == U("aLitePos") || name == U("TrueMass") || name == U("TrueScal"))
            continue;
        QString v;
        ASSERT_TRUE(d.GetByName(name, v));
        EXPECT_TRUE(v.isEmpty()) << name.toStdString();
    }
}

TEST(DocumentRecord, CodeGetters)
{
    EXPECT_EQ(clsAttDoc::A_OBLU(), U("OBLU"));
    EXPECT_EQ(clsAttDoc::A_FRMT(), U("FRMT"));
    EXPECT_EQ(clsAttDoc::A_PROJ(), U("PROJ"));
    EXPECT_EQ(clsAttDoc::A_ICUS(), U("ICUS"));
    clsAttDoc d;
    QString v;
    // The A_ names read as codes by name but cannot be set by name.
    ASSERT_TRUE(d.GetByName(U("A_NAIM"), v));
    EXPECT_EQ(v, U("NAIM"));
    EXPECT_FALSE(d.SetByName(U("A_NAIM"), U("X")));
}

// ---------------------------------------------------------------- access by name

TEST(DocumentRecordByName, ContractNamesAreReachable)
{
    // Names the record must answer for reading; the loop below adds the four approval blocks of
    // six indexed fields each.
    QStringList formingReads{"aProj",   "aPerv",  "aSpra",    "aIzme",   "aIzml",   "aNdoc",   "aIzmd",  "aDesi",
                             "aDesd",   "aChec",  "aChed",    "aAddb",   "aAddf",   "aAddd",   "aNcon",  "aNcod",
                             "aAppr",   "aAppd",  "aAlit",    "aAdoc",   "aIcus",   "aOboz",   "aNaim",  "aTdoc",
                             "aTdocDB", "aLite",  "aLitePos", "aFirm",   "aInpo",   "aInpd",   "aInvz",  "aIndu",
                             "aIndd",   "ObozLU", "TitYes",   "TitDepa", "TitCode", "TitMark", "TitYear"};
    for (const char* block : {"Stamp", "Post", "Postf", "Postd"})
        for (int k = 0; k < 6; ++k)
            formingReads << U(block) + QString::number(k);
    for (const QString& name : formingReads)
        EXPECT_TRUE(clsAttDoc::HasMember(name)) << name.toStdString();
    for (const char* name : {"aNaimDB", "aFirmDB"})
        EXPECT_TRUE(clsAttDoc::HasMember(U(name))) << name;
    // The settable set is the readable one without aTdoc, aTdocDB and aLitePos, plus aFile and
    // aShee; HasMember with true asks about settability.
    QStringList registerSets = formingReads;
    for (const char* gone : {"aTdoc", "aTdocDB", "aLitePos"})
        registerSets.removeAll(U(gone));
    registerSets << U("aFile") << U("aShee");
    for (const QString& name : registerSets)
        EXPECT_TRUE(clsAttDoc::HasMember(name, true)) << name.toStdString();
}

TEST(DocumentRecordByName, EverySettableNameHasItsOwnStorage)
{
    clsAttDoc d;
    QStringList settable;
    for (const QString& name : clsAttDoc::MemberNames())
        if (clsAttDoc::HasMember(name, true))
            settable << name;
    // Every name gets a distinct value before any is read back, so two names sharing one field
    // would show as a mismatch.
    for (const QString& name : settable)
        ASSERT_TRUE(d.SetByName(name, U("v") + name));
    for (const QString& name : settable) {
        QString v;
        ASSERT_TRUE(d.GetByName(name, v));
        // "vaDensAI" is not a number, so the density rule makes it read empty.
        if (name == U("aDensAI"))
            EXPECT_EQ(v, QString()); // not a number
        else
            EXPECT_EQ(v, U("v") + name);
    }
}

TEST(DocumentRecordByName, BehavesAsTheDirectCall)
{
    clsAttDoc d;
    // By name the setter still splits on the underscore, so the DB form shows a blank.
    ASSERT_TRUE(d.SetByName(U("aNaim"), U("Плата_контроллера")));
    EXPECT_EQ(d.aNaimDB(), U("Плата контроллера"));
    QString v;
    ASSERT_TRUE(d.GetByName(U("aNaimDB"), v));
    EXPECT_EQ(v, U("Плата контроллера"));
    ASSERT_TRUE(d.SetByName(U("TitYes"), U("1")));
    EXPECT_EQ(d.TitYes, U("1"));
    d.ObozLU = U("ЛУ");
    ASSERT_TRUE(d.GetByName(U("ObozLU"), v));
    EXPECT_EQ(v, U("ЛУ"));
    ASSERT_TRUE(d.CallByName(U("Clear")));
    EXPECT_TRUE(d.TitYes.isEmpty());
    EXPECT_TRUE(d.aNaimDB().isEmpty());
}

TEST(DocumentRecordByName, UnknownOrReadOnlyNamesFailAndChangeNothing)
{
    clsAttDoc d;
    d.set_aOboz(U("АБВГ.123"));
    d.set_aNaim(U("A_B"));
    const auto before = snapshot(d);
    const struct {
        const char* name;
        bool set;
    } cases[] = {{"aBaseObozX", false}, {"aBaseOboz", true}, {"aoboz", true}, {"aNaimDB", true},
                 {"NaimCrLf", true},    {"", true},          {"Stamp", true}};
    for (const auto& c : cases) {
        ModelError error;
        QString v = U("unchanged");
        // v starts as "unchanged" so a failed get can be checked for leaving its output alone.
        const bool ok = c.set ? d.SetByName(U(c.name), U("X"), &error) : d.GetByName(U(c.name), v, &error);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(error.number, kErrNoSuchMember) << c.name;
        EXPECT_FALSE(error.description.isEmpty());
        EXPECT_EQ(v, U("unchanged"));
    }
    ModelError error;
    EXPECT_FALSE(d.CallByName(U("Reset"), &error));
    EXPECT_EQ(error.number, kErrNoSuchMember);
    // No failed call in the loop or CallByName may alter any member.
    EXPECT_EQ(snapshot(d), before);
}

// ---------------------------------------------------------------- caption tables

TEST(DocPropsCaptions, FillerWritesCaptionsAndEmptiesMarks)
{
    DocProps props;
    // A mark is set before filling so the test can confirm the filler empties column 1.
    props.garrDocProps.SetText(1, 12, U("1"));
    FillDocPropsCaptions(props);
    ASSERT_EQ(props.garrDocProps.RowCount(), 29);
    ASSERT_EQ(props.garrTitProps.RowCount(), 4);
    EXPECT_EQ(props.garrDocProps.Text(0, 0), U("Проект"));
    EXPECT_EQ(props.garrDocProps.Text(0, 12), U("Обозначение"));
    EXPECT_EQ(props.garrDocProps.Text(0, 28), U("Индекс заказчика"));
    // These rows carry no caption in column 0.
    for (int row : {3, 10, 14, 17, 21, 25})
        EXPECT_TRUE(props.garrDocProps.Text(0, row).isEmpty()) << row;
    for (int row = 0; row < 29; ++row)
        EXPECT_TRUE(props.garrDocProps.Text(1, row).isEmpty()) << row;
    const char* headers[] = {"УТВЕРЖДАЮ", "СОГЛАСОВАНО", "Нач. подразделения", "Нач. подразделения надежности"};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(props.garrTitProps.Text(0, row), U(headers[row]));
        EXPECT_TRUE(props.garrTitProps.Text(1, row).isEmpty());
    }
    // addresses outside the table neither crash nor store
    props.garrDocProps.SetText(2, 0, U("x"));
    props.garrDocProps.SetText(0, 29, U("x"));
    EXPECT_TRUE(props.garrDocProps.Text(0, 29).isEmpty());
}

TEST(DocPropsCaptions, RowsTieCaptionsToRecordMembersAndCodes)
{
    clsAttDoc d;
    QStringList codes;
    for (int row = 0; row < kDocPropsRows; ++row) {
        const DocPropsRow& r = DocPropsRows()[static_cast<size_t>(row)];
        // A row without a caption must name neither a member nor a code.
        if (r.caption.isEmpty()) {
            EXPECT_TRUE(r.member.isEmpty() && r.code.isEmpty()) << row;
            continue;
        }
        EXPECT_TRUE(clsAttDoc::HasMember(r.member, true)) << row;
        QString code;
        ASSERT_TRUE(d.GetByName(U("A_") + r.code, code)) << row;
        EXPECT_EQ(code, r.code);
        codes << r.code;
    }
    codes.sort();
    // The 23 codes match the 29 rows less the six without captions; both lists are sorted so order
    // does not matter, but a repeated or missing code still fails.
    QStringList stored{"PROJ", "PERV", "SPRA", "IZME", "IZML", "NDOC", "DESI", "CHEC", "ADDB", "ADDF", "NCON", "APPR",
                       "OBLU", "OBOZ", "NAIM", "LITE", "FIRM", "INPO", "INVZ", "INDU", "ALIT", "ADOC", "ICUS"};
    stored.sort();
    EXPECT_EQ(codes, stored);
    for (const TitPropsRow& t : TitPropsRows())
        EXPECT_TRUE(clsAttDoc::HasMember(t.member, true));
}

} // namespace

// aBaseOboz reads empty even after aOboz is set, and a refused set leaves it empty.
TEST(DocumentRecordByName, BaseDesignationReadsEmptyAndCannotBeSet)
{
    clsAttDoc d;
    d.set_aOboz(U("АБВГ.123456.001"));
    QString v = U("x");
    ASSERT_TRUE(d.GetByName(U("aBaseOboz"), v));
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(clsAttDoc::HasMember(U("aBaseOboz")));
    EXPECT_FALSE(clsAttDoc::HasMember(U("aBaseOboz"), true));
    ModelError error;
    EXPECT_FALSE(d.SetByName(U("aBaseOboz"), U("X"), &error));
    EXPECT_EQ(error.number, kErrNoSuchMember);
    ASSERT_TRUE(d.GetByName(U("aBaseOboz"), v));
    EXPECT_TRUE(v.isEmpty());
}
