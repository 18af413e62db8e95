#include "model/ModelContext.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "session/MainWindowLogic.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zk;

namespace {

const QSize kScreen(19200, 10800); // 1280 x 720 pixels

struct PlaceCase {
    const char* label;
    const char* startUp;
    const char* target;
    const char* last;
    FormPlace expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.label; }

// 85 % of the screen each way, centred.
const FormPlace kDefault{9180, (19200 - 16320) / 2.0, (10800 - 9180) / 2.0, 16320};

class OpeningPlace : public testing::TestWithParam<PlaceCase> {};

TEST(OpeningPlace, TheDefaultFillsMostOfTheScreenButNeverLessThanTheClassicSize)
{
    // 1600 x 1000 pixels: 85 %; 1024 x 600: the classic height is more than 85 %; 800 x 480: the
    // whole screen, smaller than the classic size.
    const struct {
        QSize screen;
        FormPlace expected;
    } cases[] = {{{24000, 15000}, {12750, 1800, 1125, 20400}},
                 {{15360, 9000}, {8700, (15360 - 13776.6) / 2, 150, 13776.6}},
                 {{12000, 7200}, {7200, 0, 0, 12000}}};
    for (const auto& c : cases)
        EXPECT_EQ(FormPlaceAtOpening(QStringLiteral("0"), QString(), QString(), c.screen), c.expected)
            << c.screen.width();
}

TEST_P(OpeningPlace, ComesFromTheSettings)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(FormPlaceAtOpening(QString::fromUtf8(c.startUp), QString::fromUtf8(c.target), QString::fromUtf8(c.last),
                                 kScreen),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, OpeningPlace,
    testing::Values(PlaceCase{"LastPlace", "2", "1,2,3,4", "9000,100,200,12000", {9000, 100, 200, 12000}},
                    PlaceCase{"TargetPlace", "1", "7000,10,20,9000", "9000,100,200,12000", {7000, 10, 20, 9000}},
                    PlaceCase{"NoPlaceWanted", "0", "7000,10,20,9000", "9000,100,200,12000", kDefault},
                    PlaceCase{"ThreeNumbers", "2", "", "9000,100,200", kDefault},
                    PlaceCase{"FiveNumbers", "2", "", "9000,100,200,12000,5", kDefault},
                    PlaceCase{"ZeroHeight", "2", "", "0,100,200,12000", kDefault},
                    PlaceCase{"HeightNotANumber", "2", "", "abc,100,200,12000", kDefault},
                    PlaceCase{"LeftNotANumber", "2", "", "9000,x,200,12000", {9000, 0, 200, 12000}},
                    PlaceCase{"Empty", "2", "", "", kDefault}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ClosingPlace, MaximisedStoresEightyPercentCentred)
{
    const FormPlace window{9000, 100, 200, 12000};
    EXPECT_EQ(FormPlaceAtClosing(window, false, kScreen), window);
    const FormPlace stored = FormPlaceAtClosing(window, true, kScreen);
    EXPECT_EQ(stored, (FormPlace{8640, 1920, 1080, 15360}));
    EXPECT_EQ(FormPositionText(stored), QStringLiteral("8640,1920,1080,15360"));
    EXPECT_EQ(FormPositionText({8700, 2711.7, 1050, 13776.6}), QStringLiteral("8700,2711.7,1050,13776.6"));
}

TEST(NotesCaption, PluralOnlyForNumberedNotes)
{
    const QString plural = QStringLiteral("&Примечания");
    const QString singular = QStringLiteral("&Примечание — ");
    const std::pair<QStringList, QString> cases[] = {
        {{"1 Первое", "2 Второе"}, plural},
        {{"1 Единственное"}, singular},
        {{"* Звёздочка", "** Две"}, plural},
        {{"1 Первое", "2) Второе"}, singular},
        {{"1) а", "б", "2) в"}, plural},
        {{"1. а", "2. б"}, plural},
        {{"1.а", "2)б"}, singular},
        {{"Текст", "2 б"}, singular},
        {{QString()}, singular},
    };
    for (const auto& [lines, caption] : cases)
        EXPECT_EQ(NotesCaption(lines), caption) << lines.join(u'|').toStdString();
}

TEST(NotesFromText, EmptyBoxIsOneEmptyLine)
{
    EXPECT_EQ(NotesFromText(QString()), QStringList{QString()});
    EXPECT_EQ(NotesFromText(QStringLiteral("а\r\nб")), (QStringList{"а", "б"}));
}

TEST(IconByRefDes, LettersThenFirstLetterThenEmpty)
{
    auto has = [](const QString& k) { return RefDesIconKeys().contains(k); };
    EXPECT_EQ(IconByRefDes(true, QStringLiteral("VD3"), has), QStringLiteral("VD"));
    EXPECT_EQ(IconByRefDes(true, QStringLiteral("DD1"), has), QStringLiteral("DD"));
    EXPECT_EQ(IconByRefDes(true, QStringLiteral("VQ1"), has), QStringLiteral("V"));
    EXPECT_EQ(IconByRefDes(true, QStringLiteral("J1"), has), QStringLiteral("empty"));
    EXPECT_EQ(IconByRefDes(true, QStringLiteral("R12"), has), QStringLiteral("R"));
    EXPECT_EQ(IconByRefDes(false, QStringLiteral("R12"), has), QStringLiteral("nodoc"));
}

TEST(ListSort, EveryClickReversesTheOrder)
{
    ListSortState s;
    EXPECT_TRUE(s.ascending());
    EXPECT_EQ(s.HeaderIcon(0), QStringLiteral("SortAZ"));
    EXPECT_FALSE(s.Click(2, QStringLiteral("Кол.")));
    EXPECT_TRUE(s.ascending());
    EXPECT_FALSE(s.Click(4, QString()));

    ASSERT_TRUE(s.Click(0, QStringLiteral("БПО")));
    EXPECT_FALSE(s.ascending());
    EXPECT_EQ(s.keyColumn(), 7); // the designator sorts by its sort key
    EXPECT_EQ(s.HeaderIcon(0), QStringLiteral("SortZA"));
    ASSERT_TRUE(s.Click(0, QStringLiteral("БПО")));
    EXPECT_EQ(s.HeaderIcon(0), QStringLiteral("SortAZ"));

    // After an ascending designator sort a click on the name sorts by name descending.
    ASSERT_TRUE(s.Click(1, QStringLiteral("Наименование")));
    EXPECT_EQ(s.keyColumn(), 1);
    EXPECT_FALSE(s.ascending());
    EXPECT_EQ(s.HeaderIcon(1), QStringLiteral("SortYAA"));
    EXPECT_EQ(s.HeaderIcon(0), QString());
    ASSERT_TRUE(s.Click(1, QStringLiteral("Наименование")));
    EXPECT_EQ(s.HeaderIcon(1), QStringLiteral("SortAYA"));
}

TEST(SelectionTexts, CountAndRangeList)
{
    EXPECT_EQ(SelectionCountText(3, 120), QStringLiteral("Выделено 3 из 120"));
    EXPECT_EQ(SelectionLabelText({"R1", "R2", "R3"}), QStringLiteral("R1...R3"));
    EXPECT_EQ(SelectionLabelText({"C1", "C3"}), QStringLiteral("C1, C3"));
    EXPECT_EQ(SelectionLabelText({"R3", "C1", "R1", "R2"}), QStringLiteral("C1, R1...R3"));
    EXPECT_EQ(SelectionLabelText({}), QString());
}

// Designators of six characters each: their commas stand at every sixth character.
QString SixCharList(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("R%1").arg(1000 + i);
    return items.join(u',');
}

TEST(ClipboardWrap, FirstLineAtSixtyFiveThenSixtySix)
{
    // 75 characters or less stay one line, however long the items.
    EXPECT_EQ(WrapRefDesList(QString(75, u'R')), QString(75, u'R'));
    EXPECT_EQ(WrapRefDesList(QString(90, u'R')), QString(90, u'R'));
    const QString exact75 = QString(64, u'R') + QStringLiteral(",") + QString(10, u'C');
    EXPECT_EQ(WrapRefDesList(exact75), exact75);

    // A comma exactly at 65 ends the first line there; the next at 66 of its own line.
    const QString at65 = QString(64, u'A') + u',' + QString(65, u'B') + u',' + QStringLiteral("C1,C2");
    EXPECT_EQ(WrapRefDesList(at65),
              QString(64, u'A') + QStringLiteral(",\r\n") + QString(65, u'B') + QStringLiteral(",\r\nC1,C2"));

    // A comma at 65 of the second line does not end it: 66 is the rule there.
    const QString second65 =
        QString(64, u'A') + u',' + QString(64, u'B') + u',' + QStringLiteral("C") + u',' + QStringLiteral("D");
    EXPECT_EQ(WrapRefDesList(second65),
              QString(64, u'A') + QStringLiteral(",\r\n") + QString(64, u'B') + QStringLiteral(",C,\r\nD"));

    // Six-character items: every line ends with the comma at its 66th character.
    const QString wrapped = WrapRefDesList(SixCharList(30));
    const QStringList lines = wrapped.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 66);
    EXPECT_EQ(lines[1].size(), 66);
    EXPECT_TRUE(lines[0].endsWith(u','));
    EXPECT_EQ(QString(wrapped).remove(QStringLiteral("\r\n")), SixCharList(30));
}

std::unique_ptr<clsAttrComp> Comp(const QString& refDes, const QString& note, const QString& title = "Резистор")
{
    auto c = std::make_unique<clsAttrComp>();
    c->set_aRefDes(refDes);
    c->set_Char(clsRefDes::Char(refDes));
    c->set_RefDesForSort(clsRefDes::RefDesForSort(refDes));
    c->set_aTitle(title);
    c->set_aNote(note);
    return c;
}

ModelContext ModelOf(std::vector<std::unique_ptr<clsAttrComp>> comps)
{
    ModelContext m;
    m.garrComps = std::move(comps);
    return m;
}

TEST(VariantNumbers, AreComparedWhole)
{
    EXPECT_TRUE(VarNumsContain(QStringLiteral("00, 01"), QStringLiteral("01")));
    EXPECT_FALSE(VarNumsContain(QStringLiteral("00.01"), QStringLiteral("00")));
    EXPECT_FALSE(VarNumsContain(QStringLiteral("00, 01"), QStringLiteral("0")));
    EXPECT_FALSE(VarNumsContain(QStringLiteral("10, 11"), QStringLiteral("1")));
    EXPECT_FALSE(VarNumsContain(QString(), QStringLiteral("01")));
    EXPECT_TRUE(VarNumsContain(QString(), QString()));
}

TEST(RefDesClipboard, RangesPerLetterUnderTheHeading)
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    for (const char* r : {"R4", "C3", "C1", "R1", "C5", "C2", "R2"})
        comps.push_back(Comp(QString::fromUtf8(r), QStringLiteral("<01></01>")));
    comps.push_back(Comp(QStringLiteral("C4"), QStringLiteral("<02></02>")));
    comps.push_back(Comp(QStringLiteral("R3"), QStringLiteral("<01></01>"), QStringLiteral("No Title")));
    comps.push_back(nullptr);
    const ModelContext m = ModelOf(std::move(comps));

    const RefDesClipboard in = RefDesForClipboard(m, QStringLiteral("01"), true);
    EXPECT_EQ(in.text, QStringLiteral("Included in 01\r\nC1...C3,C5,R1,R2,R4"));
    EXPECT_EQ(in.count, 7);
    EXPECT_EQ(in.messageHead, QStringLiteral("БПО компонентов, входящих в исполнение 01, "));

    const RefDesClipboard out = RefDesForClipboard(m, QStringLiteral("01"), false);
    EXPECT_EQ(out.text, QStringLiteral("Excluded from 01\r\nC4"));
    EXPECT_EQ(out.messageHead, QStringLiteral("БПО компонентов, не входящих в исполнение 01, "));

    // No current variant: every component in documents is "in", none is "out".
    EXPECT_EQ(RefDesForClipboard(m, QString(), true).text, QStringLiteral("Included in \r\nC1...C5,R1,R2,R4"));
    EXPECT_EQ(RefDesForClipboard(m, QString(), false).count, 0);
}

TEST(RefDesClipboard, TellsTheUserHowItWent)
{
    std::vector<std::unique_ptr<clsAttrComp>> comps;
    comps.push_back(Comp(QStringLiteral("R1"), QStringLiteral("<01></01>")));
    const ModelContext m = ModelOf(std::move(comps));
    ScriptedPrompter prompter;
    QString board;
    auto put = [&](const QString& t) { board = t; };

    RefDesToClipboard(m, QStringLiteral("01"), true, prompter, put, [&] { return board; });
    EXPECT_EQ(board, QStringLiteral("Included in 01\r\nR1"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("БПО компонентов, входящих в исполнение 01, в кол. 1 шт. вставлены в буфер обмена."));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);

    prompter.clear();
    board = QStringLiteral("untouched");
    RefDesToClipboard(m, QStringLiteral("02"), true, prompter, put, [&] { return board; });
    EXPECT_EQ(board, QStringLiteral("untouched"));
    EXPECT_EQ(prompter.texts(), QStringList{"БПО компонентов, входящих в исполнение 02, не найдены."});
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);

    prompter.clear();
    RefDesToClipboard(m, QStringLiteral("01"), true, prompter, put, [] { return QStringLiteral("other"); });
    EXPECT_EQ(prompter.texts(),
              QStringList{"БПО компонентов, входящих в исполнение 01, в кол. 1 шт. не вставлены в буфер обмена."});
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);

    prompter.clear();
    RefDesToClipboard(
        m, QStringLiteral("01"), true, prompter, [](const QString&) { throw std::runtime_error("clipboard busy"); },
        [] { return QString(); });
    EXPECT_EQ(prompter.texts(), QStringList{"RefDesToClipboard: clipboard busy"});
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
}

TEST(NameSearch, FindsTheNextMatchAndWraps)
{
    const QStringList names{"Резистор С2-33", "Конденсатор", "резистор Р1-12", "Диод", "РЕЗИСТОР 0805"};
    int count = -1;
    EXPECT_EQ(FindNextByName(names, 0, QStringLiteral("резистор"), &count), 1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(FindNextByName(names, 1, QStringLiteral("резистор")), 3);
    EXPECT_EQ(FindNextByName(names, 3, QStringLiteral("резистор")), 5);
    EXPECT_EQ(FindNextByName(names, 5, QStringLiteral("резистор")), 1); // wraps to the top
    EXPECT_EQ(FindNextByName(names, 0, QStringLiteral("Транзистор"), &count), 0);
    EXPECT_EQ(count, 0);
    // The only match, found once, is found again on the next Enter.
    EXPECT_EQ(FindNextByName(names, 0, QStringLiteral("Конд")), 2);
    EXPECT_EQ(FindNextByName(names, 2, QStringLiteral("Конд")), 2);
    EXPECT_EQ(FindNextByName({"Резистор", "Диод"}, 1, QStringLiteral("Рез")), 1);
    EXPECT_EQ(FindNextByName({}, 0, QStringLiteral("x"), &count), 0);
}

TEST(RefDesSearch, FirstRowBeginningWithTheText)
{
    const QStringList refDes{"C1", "R1", "R10", "R2", "r11"};
    EXPECT_EQ(FindByRefDesPrefix(refDes, QStringLiteral("R1")), 1);
    EXPECT_EQ(FindByRefDesPrefix(refDes, QStringLiteral("r10")), 2);
    EXPECT_EQ(FindByRefDesPrefix(refDes, QStringLiteral("Q")), -1);
    EXPECT_EQ(FindByRefDesPrefix(refDes, QString()), 0);
}

} // namespace
