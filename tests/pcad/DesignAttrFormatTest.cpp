/*
 * Tests the attribute-text helpers: splitting a long text into attribute pieces, where each "я"
 * counts as its four-character escape; matching attribute names against base names with a trailing
 * piece number; sorting names into families and card names; escaping and unescaping "я"; spotting
 * texts that read back empty; the refusal words for texts the design would not give back as
 * stored; list numbers; joining sparse pieces; fitting a design value; and clashes between
 * configured names. The parameterized suites pair each case struct with a PrintTo and a name
 * generator, so gtest labels each case by its name rather than by its bytes. No state is shared
 * between tests except the file-scope constant texts.
 */
#include "pcad/DesignAttrFormat.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

// One split case: first is the length handed to SplitForAttribute for element 0, and lengths are
// the expected sizes of the returned pieces.
struct SplitCase {
    const char* label;
    QString text;
    int first;
    QList<int> lengths; // length of each element, from element 0
};
// Gives gtest a readable label, since a QString member would otherwise be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.label; }

class SplitForAttributeTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitForAttributeTest, PiecesHaveTheirLengths)
{
    const SplitCase& c = GetParam();
    // n is an in-out argument: it goes in as the first piece's length and, after any non-empty
    // text, must come back as kAttrPieceLength.
    int n = c.first;
    const QStringList pieces = SplitForAttribute(c.text, n);
    QList<int> lengths;
    for (const QString& p : pieces)
        lengths << int(p.size());
    EXPECT_EQ(lengths, c.lengths);
    // An empty text gives one empty piece ({0}), so only non-empty texts check that the joined
    // pieces, once unescaped, give back the text.
    if (!c.text.isEmpty()) {
        EXPECT_EQ(n, kAttrPieceLength);
        EXPECT_EQ(UnescapeYa(pieces.join(QString())), c.text);
    }
}

// 600 characters split as 254 + 254 + 92.
const QString k600 = QString(600, u'ж');
// 254 characters with one "я"; escaped as "[ya]" they become 257, so the pieces are 254 and 3.
const QString kYa254 = QString(100, u'x') + u'я' + QString(153, u'x');
// A blank exactly where a 254-character piece would end.
const QString kBlankAtCut = QString(253, u'a') + QStringLiteral(" b") + QString(10, u'c');

// RecordType (first 0) yields an empty element 0 and then the whole text. In kBlankAtCut the blank
// sits at index 253, the last place of a 254-piece, so the cut moves to 253 and the rest is 12
// long. In 300 blanks plus "x" there is no non-blank place to cut at, so the full 254 is used: 254
// + 47.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitForAttributeTest,
    testing::Values(SplitCase{"Empty", QString(), 254, {0}}, SplitCase{"Text600", k600, 254, {254, 254, 92}},
                    SplitCase{"RecordType", QStringLiteral("abc"), 0, {0, 3}},
                    SplitCase{"Value100", QString(100, u'1'), 80, {80, 20}},
                    SplitCase{"Value80", QString(80, u'1'), 80, {80}},
                    SplitCase{"EscapeCountsInLength", kYa254, 254, {254, 3}},
                    SplitCase{"NoPieceEndsInABlank", kBlankAtCut, 254, {253, 12}},
                    SplitCase{"BlanksOnlyCutAtFullLength", QString(300, u' ') + u'x', 254, {254, 47}}),
    [](const testing::TestParamInfo<SplitCase>& i) { return std::string(i.param.label); });

// The blank taken off the end of the first piece is not dropped: it starts the second one.
TEST(SplitForAttribute, APieceStartsWithTheBlanksMovedOffTheCut)
{
    int n = 254;
    const QStringList pieces = SplitForAttribute(kBlankAtCut, n);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_FALSE(pieces[0].endsWith(u' '));
    EXPECT_TRUE(pieces[1].startsWith(QStringLiteral(" b")));
}

// piece is the number after the base name, 0 for the bare name.
struct FitCase {
    const char* name;
    const char* base;
    bool fits;
    qint32 piece;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << "'" << c.name << "' in '" << c.base << "'"; }

class FitsBaseNameTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitsBaseNameTest, Fits)
{
    const FitCase& c = GetParam();
    // Starts at -1 so that a call that never writes piece is caught.
    qint32 piece = -1;
    EXPECT_EQ(FitsBaseName(QString::fromUtf8(c.name), QString::fromUtf8(c.base), &piece), c.fits) << c.name;
    if (c.fits) {
        EXPECT_EQ(piece, c.piece) << c.name;
        EXPECT_EQ(PieceNumberOfAttrName(QString::fromUtf8(c.name), QString::fromUtf8(c.base)), c.piece);
    }
}

// Matching ignores case, Cyrillic included ("Назв3" against "назв"). The tail must be digits only,
// and leading zeros are read ("TITLE01" gives 1). The number must fit in qint32: 2147483647 fits,
// while 2147483648 and longer are refused. An underscore or a blank before the digits is refused.
INSTANTIATE_TEST_SUITE_P(Cases, FitsBaseNameTest,
                         testing::Values(FitCase{"Title", "Title", true, 0}, FitCase{"title", "Title", true, 0},
                                         FitCase{"TITLE", "Title", true, 0}, FitCase{"Title2", "Title", true, 2},
                                         FitCase{"TITLE01", "Title", true, 1}, FitCase{"Titles", "Title", false, 0},
                                         FitCase{"TitleX", "Title", false, 0},
                                         FitCase{"Title2147483647", "Title", true, 2147483647},
                                         FitCase{"Title2147483648", "Title", false, 0},
                                         FitCase{"Title99999999999", "Title", false, 0},
                                         FitCase{"Note_2", "Note", false, 0}, FitCase{"Value 2", "Value", false, 0},
                                         FitCase{"Назв3", "назв", true, 3}, FitCase{"Tit", "Title", false, 0}));

struct FamilyCase {
    const char* name;
    AttrFamily family;
    qint32 piece;
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << "'" << c.name << "'"; }

class FamilyOfAttrNameTest : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyOfAttrNameTest, FirstFittingFamily)
{
    const FamilyCase& c = GetParam();
    // An empty AttrNameSet stands for the default names; only the family and piece of the first
    // fitting family are checked.
    const FamilyFit fit = FamilyOfAttrName(QString::fromUtf8(c.name), AttrNameSet{});
    EXPECT_EQ(int(fit.family), int(c.family)) << c.name;
    if (c.family != AttrFamily::None) {
        EXPECT_EQ(fit.piece, c.piece) << c.name;
    }
}

// Bare "Type" is the Type family, but "Type0" and "Type1" fall to Type1. "Notes" fits no family
// although "Note" does. "ProductVars2" is ProdVars, piece 2. Names with a blank or a leading
// number are no family.
INSTANTIATE_TEST_SUITE_P(
    Cases, FamilyOfAttrNameTest,
    testing::Values(FamilyCase{"Title", AttrFamily::Title, 0}, FamilyCase{"Type", AttrFamily::Type, 0},
                    FamilyCase{"TYPE", AttrFamily::Type, 0}, FamilyCase{"Type1", AttrFamily::Type1, 1},
                    FamilyCase{"Type0", AttrFamily::Type1, 0}, FamilyCase{"TypeA", AttrFamily::None, 0},
                    FamilyCase{"SType3", AttrFamily::SType, 3}, FamilyCase{"Value", AttrFamily::Value, 0},
                    FamilyCase{"Value1", AttrFamily::Value, 1}, FamilyCase{"Addit", AttrFamily::Addit, 0},
                    FamilyCase{"Docum12", AttrFamily::Docum, 12}, FamilyCase{"Note", AttrFamily::Note, 0},
                    FamilyCase{"Notes", AttrFamily::None, 0}, FamilyCase{"ProductVars2", AttrFamily::ProdVars, 2},
                    FamilyCase{"Part Number", AttrFamily::None, 0}, FamilyCase{"1_InSch", AttrFamily::None, 0}));

// A card name is a number, then "_InSch" or "_Pins" in any case, with optional piece digits. Only
// 1 to 31 without a leading zero fit ("32_Pins", "0_Pins" and "01_Pins" give n 0). n 0 means no
// fit, so pins and piece are checked only for fitting names.
TEST(CardOfAttrName, NumberFamilyAndPiece)
{
    struct Case {
        const char* name;
        int n;
        bool pins;
        qint32 piece;
    } cases[] = {{"1_InSch", 1, false, 0},   {"1_InSch1", 1, false, 1}, {"1_insch10", 1, false, 10},
                 {"10_InSch", 10, false, 0}, {"10_Pins", 10, true, 0},  {"31_Pins2", 31, true, 2},
                 {"32_Pins", 0, false, 0},   {"0_Pins", 0, false, 0},   {"01_Pins", 0, false, 0},
                 {"1_Pin", 0, false, 0},     {"1_InSchA", 0, false, 0}, {"_InSch", 0, false, 0},
                 {"Title", 0, false, 0}};
    for (const Case& c : cases) {
        const CardFit fit = CardOfAttrName(QString::fromUtf8(c.name));
        EXPECT_EQ(fit.n, c.n) << c.name;
        if (c.n) {
            EXPECT_EQ(fit.pins, c.pins) << c.name;
            EXPECT_EQ(fit.piece, c.piece) << c.name;
        }
    }
}

TEST(DesignAttrFormat, EscapesAndValuesReadAsEmpty)
{
    // Only lowercase "я" is escaped; "Я" stays as it is.
    EXPECT_EQ(EscapeYa(QStringLiteral("Яблоня я")), QStringLiteral("Яблон[ya] [ya]"));
    // Reading accepts "[ya]" and "<ya>" as "я", and "<YA>" and "[YA]" as "Я"; mixed case such as
    // "[Ya]" is left as text.
    EXPECT_EQ(UnescapeYa(QStringLiteral("[ya]<ya><YA>[YA][Ya]")), QStringLiteral("яяЯЯ[Ya]"));
    EXPECT_EQ(UnescapeYa(EscapeYa(QStringLiteral("моя заря"))), QStringLiteral("моя заря"));

    // A text reads as empty when a "{" is followed anywhere later by a "}"; a "}" before the "{"
    // does not count.
    EXPECT_TRUE(ReadsAsEmpty(QStringLiteral("{Title}")));
    EXPECT_TRUE(ReadsAsEmpty(QStringLiteral("x{1}y")));
    EXPECT_TRUE(ReadsAsEmpty(QStringLiteral("{}")));
    EXPECT_FALSE(ReadsAsEmpty(QStringLiteral("{Title")));
    EXPECT_FALSE(ReadsAsEmpty(QStringLiteral("Title}")));
    EXPECT_FALSE(ReadsAsEmpty(QStringLiteral("}x{")));
    // ValueAsRead gives the empty string for such a text and the text itself otherwise.
    EXPECT_EQ(ValueAsRead(QStringLiteral("a{b}")), QString());
    EXPECT_EQ(ValueAsRead(QStringLiteral("a{b")), QStringLiteral("a{b"));
}

// A text is refused when what the design would store for it reads back empty: the words name
// the typed text and the braces, and the stored text too when the braces come together only
// there (one variant's text beside another's).
TEST(DesignAttrFormat, ATextStoredAsOneReadBackEmptyIsRefusedWithWords)
{
    // stored is what the design would hold for the typed text among the variants' texts; refused
    // says whether the words must be non-empty.
    const struct {
        const char* typed;
        const char* stored;
        bool refused;
    } cases[] = {{"{x}", "{x}", true},
                 {"АБВГ.468332.015 {изм. 2}", "<00>АБВГ.468332.015 {изм. 2},О1</00>", true},
                 {"b}", "<01>{a</01><02>b}</02>", true},
                 {"{a", "<01>{a</01>", false},
                 {"}x{", "}x{", false},
                 {"обычный текст", "обычный текст", false},
                 {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString stored = QString::fromUtf8(c.stored);
        // An empty result means the text is kept; any refusal starts with the quoted typed text.
        const QString words = TextNotKeptRefusal(QStringLiteral("примечание"), typed, stored, TextHome::ComponentText);
        if (!c.refused) {
            EXPECT_TRUE(words.isEmpty()) << words.toStdString();
            continue;
        }
        EXPECT_TRUE(words.startsWith(QStringLiteral("Нельзя сохранить примечание «%1»: проект не хранит текст, в "
                                                    "котором за знаком «{» следует знак «}», — такой текст читается "
                                                    "из проекта пустым.")
                                         .arg(typed)))
            << words.toStdString();
        EXPECT_TRUE(words.endsWith(QStringLiteral("\r\nУберите знак «{» или «}».")));
        // For "b}" the typed text alone is fine, but stored beside "{a" the braces meet, so the
        // words must quote the stored text; they do so exactly when the typed text does not read
        // as empty on its own.
        EXPECT_EQ(words.contains(QStringLiteral("хранится вместе с другими текстами: «%1»").arg(stored)),
                  !ReadsAsEmpty(typed))
            << words.toStdString();
    }
}

// Every other way the design would give back a text otherwise is refused by the same words'
// frame, naming the first such character, escape or length; texts it gives back as stored
// are kept, a "<" among them where the variant tags' rule does not read it as a tag.
TEST(DesignAttrFormat, ATextTheDesignWouldGiveBackOtherwiseIsRefusedWithWords)
{
    using H = TextHome;
    // 300 characters, over the 255 a design value may hold.
    const QString longLine = QString(300, u'ж');
    const QString ya = QString(64, u'я'); // 256 characters once escaped
    // why is a part the words must contain, mend the line they must end with; shown is the typed
    // text as quoted, with NUL drawn as "␀".
    const struct {
        const char* name;
        QString typed;
        QString stored;
        H home;
        QString why; // empty: kept
        QString mend;
        QString shown{}; // how the words quote the typed text, when not as typed
    } cases[] = {
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
         QStringLiteral("a") + QChar(0) + QStringLiteral("b"), H::DesignValue,
         QStringLiteral("проект обрывает текст на знаке «␀» (U+0000), — конец текста был бы потерян."),
         QStringLiteral("Уберите знак «␀» (U+0000)."), QStringLiteral("a␀b")},
        {"NUL in a segment", QString(QChar(0)), QStringLiteral("<00>") + QChar(0) + QStringLiteral("</00><01></01>"),
         H::ComponentText, QStringLiteral("проект обрывает текст на знаке «␀» (U+0000)"), QString(),
         QStringLiteral("␀")},
        {"NUL in the variant list", QStringLiteral("код") + QChar(0),
         QStringLiteral("<00>код") + QChar(0) + QStringLiteral(",О1</00>"), H::VariantList,
         QStringLiteral("проект обрывает текст на знаке «␀» (U+0000)"), QString(), QStringLiteral("код␀")},
        {"other control characters", QStringLiteral("\t\r\n\x01\x1F\x7F"), QStringLiteral("\t\r\n\x01\x1F\x7F"),
         H::DesignValue, QString(), QString()},
        {"code page", QStringLiteral("мм² Ω ≤ ×"), QStringLiteral("мм² Ω ≤ ×"), H::DesignValue,
         QStringLiteral("в кодировке проекта (Windows-1251) нет знака «²» (U+00B2), — проект хранит его знаком «?»."),
         QStringLiteral("Уберите знак «²».")},
        {"outside the BMP", QStringLiteral("эмодзи 😀"), QStringLiteral("<00>эмодзи 😀</00>"), H::ComponentText,
         QStringLiteral("в кодировке проекта (Windows-1251) нет знака «😀» (U+1F600)"),
         QStringLiteral("Уберите знак «😀».")},
        {"combining mark", QStringLiteral("и\u0306"), QStringLiteral("и\u0306"), H::VariantList,
         QStringLiteral("в кодировке проекта (Windows-1251) нет знака «\u0306» (U+0306)"), QString()},
        {"escape", QStringLiteral("[ya] <YA>"), QStringLiteral("[ya] <YA>"), H::DesignValue,
         QStringLiteral("проект хранит букву «я» как «[ya]» и читает «[ya]» из проекта как «я»."),
         QStringLiteral("Измените «[ya]».")},
        {"escape behind a tag", QStringLiteral("x <YA>"), QStringLiteral("<00>x <YA></00>"), H::ComponentText,
         QStringLiteral("проект хранит букву «я» как «[ya]» и читает «<YA>» из проекта как «Я»."), QString()},
        {"tag in a plain text", QStringLiteral("<01>x</01>"), QStringLiteral("<01>x</01>"), H::ComponentText,
         QStringLiteral("проект читает знак «<» в таком тексте как начало метки исполнения"),
         QStringLiteral("Уберите знак «<».")},
        {"closing tag in a segment", QStringLiteral("x</y>"), QStringLiteral("<00>x</y></00><01>a</01>"),
         H::ComponentText, QStringLiteral("проект читает знак «<» в таком тексте"), QString()},
        {"common text before segments", QStringLiteral("t<85°C"), QStringLiteral("t<85°C<00>t<85°C</00>"),
         H::ComponentText, QStringLiteral("проект читает знак «<» в таком тексте"), QString()},
        {"card value", QStringLiteral("</00><12a>x</12a><00>"), QStringLiteral("</00><12a>x</12a><00>"),
         H::ComponentText, QStringLiteral("проект читает знак «<» в таком тексте"), QString()},
        {"< in a segment of its own", QStringLiteral("t<85°C"), QStringLiteral("<00>t<85°C</00><01>x</01>"),
         H::ComponentText, QString(), QString()},
        {"< in a plain text", QStringLiteral("t<85°C"), QStringLiteral("t<85°C"), H::ComponentText, QString(),
         QString()},
        // A lone "<" or the beginning of a tag is found in the tags too: those finds are the tags'.
        {"lone < in a segment of its own", QStringLiteral("<"), QStringLiteral("<00><</00><01></01><02></02>"),
         H::ComponentText, QString(), QString()},
        {"beginning of a tag in a segment", QStringLiteral("<0"), QStringLiteral("<00><0</00><01></01>"),
         H::ComponentText, QString(), QString()},
        {"lone < before the segments", QStringLiteral("<"), QStringLiteral("<<00><</00><01><</01>"), H::ComponentText,
         QStringLiteral("проект читает знак «<» в таком тексте"), QString()},
        {"tags are no tags in a title block", QStringLiteral("<01>x</01>"), QStringLiteral("<01>x</01>"),
         H::DesignValue, QString(), QString()},
        {"line too long", longLine, longLine, H::DesignValue,
         QStringLiteral("проект хранит такой текст в одном атрибуте не длиннее 255 знаков (буква «я» занимает "
                        "четыре), а в нем 300, — конец текста был бы потерян."),
         QStringLiteral("Сократите текст.")},
        {"line too long once escaped", ya, ya, H::DesignValue, QStringLiteral("а в нем 256,"), QString()},
        {"line that fits", QString(255, u'ж'), QString(255, u'ж'), H::DesignValue, QString(), QString()},
        {"component text of any length", longLine + ya, longLine + ya, H::ComponentText, QString(), QString()},
        {"variant list too long", QStringLiteral("код"), QString(100 * 254 + 1, u'x'), H::VariantList,
         QStringLiteral("проект хранит список исполнений не больше чем в 100 атрибутах по 254 знаков"), QString()},
        {"variant list that fits", QStringLiteral("код"), QString(100 * 254, u'x'), H::VariantList, QString(),
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString words = TextNotKeptRefusal(QStringLiteral("примечание"), c.typed, c.stored, c.home);
        if (c.why.isEmpty()) {
            EXPECT_TRUE(words.isEmpty()) << words.toStdString();
            continue;
        }
        EXPECT_FALSE(words.contains(QChar(0))) << "a NUL would end the words in a box";
        // The expected quote is the typed text, or its first 100 characters plus "…" when longer.
        const QString typed = c.shown.isEmpty() ? c.typed : c.shown;
        const QString quoted = typed.size() <= 100 ? typed : typed.left(100) + u'…';
        EXPECT_TRUE(words.startsWith(QStringLiteral("Нельзя сохранить примечание «%1»: ").arg(quoted)))
            << words.toStdString();
        EXPECT_TRUE(words.contains(c.why)) << words.toStdString();
        if (c.typed.size() > 100) {
            EXPECT_FALSE(words.contains(c.typed)) << "a long text is quoted by its beginning";
        }
        if (!c.mend.isEmpty()) {
            EXPECT_TRUE(words.endsWith(QStringLiteral("\r\n") + c.mend)) << words.toStdString();
        }
        // The stored text is shown where the typed text alone would be kept.
        EXPECT_EQ(words.contains(QStringLiteral("хранится вместе с другими текстами")),
                  TextNotKeptRefusal(QString(), c.typed, c.typed, c.home).isEmpty())
            << words.toStdString();
    }
    // A long text is quoted by its beginning, a character outside the BMP whole or not at all.
    const QString edge = QString(99, u'x') + QStringLiteral("😀") + QString(200, u'y');
    // 99 "x" and then a surrogate pair at indexes 99 and 100; a 100-character cut would split the
    // pair, so the quote keeps only the 99 "x".
    const QString words = TextNotKeptRefusal(QStringLiteral("примечание"), edge, edge, H::DesignValue);
    EXPECT_TRUE(words.startsWith(QStringLiteral("Нельзя сохранить примечание «%1…»: в кодировке проекта "
                                                "(Windows-1251) нет знака «😀» (U+1F600)")
                                     .arg(QString(99, u'x'))))
        << words.toStdString();
}

// The name must be the base, in any case, followed by one or two digits: "NOTES100", a bare base,
// a non-digit tail or another base all give -1.
TEST(DesignAttrFormat, DesignListNumbers)
{
    EXPECT_EQ(DesignListNumber(u"PRODS0", u"PRODS"), 0);
    EXPECT_EQ(DesignListNumber(u"notes07", u"NOTES"), 7);
    EXPECT_EQ(DesignListNumber(u"NOTES99", u"NOTES"), 99);
    EXPECT_EQ(DesignListNumber(u"NOTES100", u"NOTES"), -1);
    EXPECT_EQ(DesignListNumber(u"NOTES", u"NOTES"), -1);
    EXPECT_EQ(DesignListNumber(u"NOTESx", u"NOTES"), -1);
    EXPECT_EQ(DesignListNumber(u"PRODS1", u"NOTES"), -1);
}

TEST(DesignAttrFormat, SparsePiecesJoinInNumberOrder)
{
    AttrPieces p;
    // Piece numbers may be far apart; the pieces are keyed by number, so the size stays at the
    // count of distinct numbers.
    StoreAttrPiece(p, 2000000000, QStringLiteral("c"));
    StoreAttrPiece(p, 1, QStringLiteral("b"));
    StoreAttrPiece(p, 0, QStringLiteral("a"));
    // Storing number 1 again replaces "b", so the size is 3, not 4.
    StoreAttrPiece(p, 1, QStringLiteral("B")); // later wins
    EXPECT_EQ(JoinPieces(p), QStringLiteral("aBc"));
    EXPECT_EQ(p.size(), 3u);
}

TEST(DesignAttrFormat, DesignValuesAreCutOutsideEscapes)
{
    // Starts true so that the false after a fitting value shows the flag was written.
    bool cut = true;
    EXPECT_EQ(FitDesignValue(QString(255, u'a'), &cut), QString(255, u'a'));
    EXPECT_FALSE(cut);
    // 300 characters are cut to 255 and the flag is set.
    EXPECT_EQ(FitDesignValue(QString(300, u'a'), &cut).size(), 255);
    EXPECT_TRUE(cut);
    // "[ya]" would straddle byte 255: the cut moves before it.
    const QString s = QString(253, u'a') + QStringLiteral("[ya]b");
    // s is 258 characters long, with "[ya]" at indexes 253 to 256, across the 255 limit; the cut
    // falls before the escape and leaves the 253 "a".
    EXPECT_EQ(FitDesignValue(s, &cut), QString(253, u'a'));
}

TEST(AttrNamesConflict, RefusesNamesThatMakeTheWriterChangeTheWrongAttribute)
{
    // Default names never clash.
    EXPECT_EQ(AttrNamesConflict(AttrNameSet{}), QString());
    struct Case {
        const char* field;
        const char* name;
    } bad[] = {{"title", "Type"},   {"title", "value"},   {"stype", "Type2"},      {"note", "Title"},
               {"addit", "Title1"}, {"docum", "1_InSch"}, {"note", "ProductVars"}, {"title", "Part Number"},
               {"addit", ""},       {"note", "Not"}};
    for (const Case& c : bad) {
        AttrNameSet names;
        const QString name = QString::fromUtf8(c.name);
        const std::string f = c.field;
        (f == "title"   ? names.title
         : f == "stype" ? names.stype
         : f == "addit" ? names.addit
         : f == "docum" ? names.docum
                        : names.note) = name;
        // "Not" is fine on its own: only a name that another continues with digits clashes.
        if (name == u"Not") {
            EXPECT_EQ(AttrNamesConflict(names), QString());
            continue;
        }
        const QString message = AttrNamesConflict(names);
        EXPECT_FALSE(message.isEmpty()) << c.field << " = " << c.name;
        // An empty name may be refused with other words, so only the other names must ask for the
        // names to be changed.
        EXPECT_TRUE(message.contains(QStringLiteral("Измените имена атрибутов")) || name.isEmpty()) << c.name;
    }
    AttrNameSet names;
    // Cyrillic names that no family fits and that do not continue one another with digits give no
    // message.
    names.title = QStringLiteral("Наименование");
    names.note = QStringLiteral("Прим");
    EXPECT_EQ(AttrNamesConflict(names), QString());
}

} // namespace
