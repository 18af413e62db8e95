// The record-by-rows editor's rules: the texts of each tab, the break keys and what the
// reference database learns from them, line counts and fitting a line to its box.
#include "SessionTestSupport.h"

#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "session/RecordRows.h"

#include <gtest/gtest.h>

using namespace zk;
using namespace zk::test;

namespace {

class RecordEditor : public testing::Test {
protected:
    void SetUp() override
    {
        model.garrComps.clear();
        database = MakeSchemaDatabase(dir.path(), prompter, clock);
    }
    int Add(const QString& refDes, const QString& title, const QString& value, const QString& note,
            const QString& docum = QStringLiteral("ШКАБ.434110.002 ТУ"))
    {
        auto c = std::make_unique<clsAttrComp>();
        c->set_aRefDes(refDes);
        c->set_Char(clsRefDes::Char(refDes));
        c->set_aType(QStringLiteral("R0805"));
        c->set_aType1(QStringLiteral("Р1-12"));
        c->set_aTitle(title);
        c->set_aSType(QStringLiteral("-0,125"));
        c->set_aValue(value);
        c->set_aDocum(docum);
        c->set_aNote(note);
        model.garrComps.push_back(std::move(c));
        return static_cast<int>(model.garrComps.size()) - 1;
    }
    // A key pressed with the caret at `caret` in a box showing `box`.
    QString Key(const QString& unbroken, const QString& box, int caret, int key)
    {
        return rows.RecMaskKeyDown(unbroken, QStringLiteral("PE"), box, caret, caret, key);
    }

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    SystemClock clock;
    std::unique_ptr<clsPCADMSEDB> database;
    bool noDatabase = false;
    ModelContext model;
    RecordRows rows{
        model,    [] { return BlankSettings{}; },      [this] { return noDatabase ? nullptr : database.get(); },
        prompter, [] { return QStringLiteral("PC"); }, [] { return QStringLiteral("user"); }};
};

TEST_F(RecordEditor, TabsShowTheRecordOfTheirDocument)
{
    const int r = Add("R1", "Резистор", "2,0 кОм ±5%", "");
    RecordRows::Filled pe = rows.RecordsByRows({}, r, 1);
    EXPECT_EQ(pe.text[1], QStringLiteral("Резисторы Р1-12 ШКАБ.434110.002 ТУ"));
    EXPECT_TRUE(pe.text[2].startsWith(QStringLiteral("Р1-12-0,125 2,0 кОм"))) << pe.text[2].toStdString();
    EXPECT_TRUE(pe.shown[3]);
    RecordRows::Filled cr = rows.RecordsByRows({}, r, 4);
    EXPECT_TRUE(cr.shown[0]);
    EXPECT_FALSE(cr.shown[1] || cr.shown[2] || cr.shown[3]);
    EXPECT_FALSE(RecordRows::BoxEnabled(RecBox::Heading, 4));
    EXPECT_FALSE(RecordRows::BoxEnabled(RecBox::Note, 2));

    // Not fitted: no record on the specification, one on the list of elements.
    const int n = Add("R2", "Резистор", "2,0 кОм ±5%", "Не устанавливается");
    EXPECT_FALSE(rows.RecordsByRows({}, n, 2).shown[0]);
    EXPECT_TRUE(rows.RecordsByRows({}, n, 1).shown[0]);
    // A name that differs between variants shows no record anywhere.
    const int v = Add("R3", "<01>Резистор</01><02>Резистор</02>", "<01>1 кОм</01><02>2 кОм</02>", "<01></01><02></02>");
    for (int tab = 1; tab <= 4; ++tab)
        EXPECT_FALSE(rows.RecordsByRows({}, v, tab).shown[0]) << tab;
    EXPECT_TRUE(rows.RecordsByRows(QStringLiteral("01"), v, 1).shown[0]);
}

// A title or a document typed with a doubled blank shows on every tab as its document prints
// it, as the same texts with single blanks do, so that a break is learned under that text.
TEST_F(RecordEditor, ADoubledBlankShowsAsTheDocumentPrintsIt)
{
    const int single = Add("R1", "Резистор постоянный", "2,0 кОм ±5%", "", "ШКАБ.434110.002 ТУ");
    const int doubled = Add("R2", "Резистор  постоянный", "2,0 кОм ±5%", "", "ШКАБ.434110.002  ТУ");
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        const RecordRows::Filled expected = rows.RecordsByRows({}, single, tab);
        const RecordRows::Filled shown = rows.RecordsByRows({}, doubled, tab);
        for (size_t b = 0; b < expected.text.size(); ++b) {
            EXPECT_EQ(shown.text[b], expected.text[b]) << b;
            EXPECT_FALSE(shown.text[b].contains(QStringLiteral("  "))) << b;
        }
        EXPECT_EQ(shown.shown, expected.shown);
    }
}

// Backspace and Delete next to a break join the lines, Enter next to a blank breaks there;
// blanks shown as "•" count as blanks. Each edit is learned and put back by the mask.
TEST_F(RecordEditor, BreakKeysNextToABlankAreLearned)
{
    const QString u = QStringLiteral("Резистор Р1-12-0,125 2,0 кОм");
    struct Case {
        const char* name;
        QString box;
        int caret;
        int key;
        QString expected;
    };
    const QString broken = QStringLiteral("Резистор Р1-12-0,125\r\n2,0 кОм");
    const Case cases[] = {
        {"Enter before a blank", u, 20, Qt::Key_Return, broken},
        {"Enter after a blank", u, 21, Qt::Key_Return, broken},
        {"Enter with blanks shown", QString(u).replace(u' ', QChar(0x2022)), 20, Qt::Key_Return, broken},
        {"Backspace at the start of line 2", QStringLiteral("Резистор Р1-12-0,125\n2,0 кОм"), 21, Qt::Key_Backspace, u},
        {"Delete at the end of line 1", QStringLiteral("Резистор Р1-12-0,125\n2,0 кОм"), 20, Qt::Key_Delete, u},
        {"Delete with blanks shown", QStringLiteral("Резистор•Р1-12-0,125\n2,0•кОм"), 20, Qt::Key_Delete, u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Key(u, c.box, c.caret, c.key), c.expected) << c.name;
        EXPECT_EQ(rows.WithBreaks(u, QStringLiteral("PE")), c.expected) << c.name;
        EXPECT_EQ(rows.WithBreaks(u, QStringLiteral("SP")), u) << c.name; // learned per column
    }
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
    // Another key edits nothing.
    EXPECT_TRUE(Key(u, u, 3, Qt::Key_A).isEmpty());
}

// A break goes after the line the user edited, not after an earlier line with the same text.
TEST_F(RecordEditor, BreaksFollowTheEditedLine)
{
    const QString u = QStringLiteral("1 2 1 2 3");
    EXPECT_EQ(Key(u, QStringLiteral("1 2 1\n2 3"), 7, Qt::Key_Return), QStringLiteral("1 2 1\r\n2\r\n3"));
    EXPECT_EQ(RecordRows::PlaceBreaks(QStringLiteral("A B A B"), QStringLiteral("A B\r\nA\r\nB")),
              QStringLiteral("A B\r\nA\r\nB"));
}

// A key that moves no break learns nothing: a Backspace in a box that shows the record cut
// to its width ("...") keeps the break learned before.
TEST_F(RecordEditor, AKeyThatMovesNoBreakLearnsNothing)
{
    const QString u = QStringLiteral("Резистор Р1-12-0,125 2,0 кОм");
    const QString broken = QStringLiteral("Резистор Р1-12-0,125\r\n2,0 кОм");
    ASSERT_EQ(Key(u, u, 20, Qt::Key_Return), broken);
    EXPECT_TRUE(Key(u, QStringLiteral("Резисто..."), 5, Qt::Key_Backspace).isEmpty());
    EXPECT_TRUE(Key(u, QStringLiteral("Резистор Р1-12-0,125\n2,0..."), 24, Qt::Key_Delete).isEmpty());
    EXPECT_EQ(rows.WithBreaks(u, QStringLiteral("PE")), broken);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// A break inside a word would never match a text again: refused with a message.
TEST_F(RecordEditor, ABreakInsideAWordIsRefused)
{
    const QString u = QStringLiteral("Резистор Р1-12");
    EXPECT_TRUE(Key(u, u, 4, Qt::Key_Return).isEmpty());
    ASSERT_EQ(prompter.texts(), QStringList{"Строку можно перенести только на месте пробела."});
    EXPECT_EQ(rows.WithBreaks(u, QStringLiteral("PE")), u);
}

TEST_F(RecordEditor, AnUnreachableDatabaseIsReported)
{
    noDatabase = true;
    const QString u = QStringLiteral("Резистор Р1-12");
    EXPECT_EQ(Key(u, u, 8, Qt::Key_Return), QStringLiteral("Резистор\r\nР1-12"));
    ASSERT_EQ(prompter.texts(), QStringList{"База данных не доступна"});
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Зорвик"));
}

TEST(RecordRowsTexts, LineCounts)
{
    const std::pair<int, const char*> cases[] = {{1, "1 строка"}, {2, "2 строки"},  {4, "4 строки"},
                                                 {5, "5 строк"},  {10, "10 строк"}, {11, "Много строк :)"}};
    for (const auto& [lines, text] : cases)
        EXPECT_EQ(RecordRows::RowsCount(QStringList(lines, QStringLiteral("x")).join(u'\n')), QString::fromUtf8(text));
}

TEST(RecordRowsTexts, OnlyTheLastLineIsFittedToTheBox)
{
    auto width = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
    EXPECT_EQ(RecordRows::TextForTextBox(QStringLiteral("abcdefghijklmn\nabcdefghijkl"), width, 100, 5),
              QStringLiteral("abcdefghijklmn\nabcdef..."));
    EXPECT_EQ(RecordRows::TextForTextBox(QStringLiteral("abc"), width, 10, 5), QStringLiteral("abc"));
    EXPECT_EQ(RecordRows::TextForTextBox(QStringLiteral("abcd"), width, 100, 5), QStringLiteral("abcd"));
}

// The fitting gives what the rule gives step by step (the last line loses its last four
// characters to "..." while it is too wide), with letters of different widths, and measures
// a long text a few times only, not once per removed character.
TEST(RecordRowsTexts, FittingFollowsTheRuleWithFewMeasures)
{
    int measures = 0;
    auto width = [&measures](const QString& s) {
        ++measures;
        int w = 0;
        for (const QChar c : s)
            w += c == u'W' ? 17 : c == u'.' ? 3 : c == u' ' ? 4 : 9;
        return w;
    };
    auto byTheRule = [&](QString last, int boxWidth, int margin) {
        while (last.size() >= 4 && width(last) >= boxWidth - margin)
            last = last.left(last.size() - 4) + QStringLiteral("...");
        return last;
    };
    const QString texts[] = {QStringLiteral("abcd"), QStringLiteral("WWWWW"), QStringLiteral("Резистор Р1-12 W"),
                             QStringLiteral("aW bW cW dW eW fW gW hW iW jW kW")};
    for (const QString& text : texts)
        for (int boxWidth = 0; boxWidth <= 320; boxWidth += 7)
            EXPECT_EQ(RecordRows::TextForTextBox(text, width, boxWidth, 5), byTheRule(text, boxWidth, 5))
                << text.toStdString() << " in " << boxWidth;

    const QString longText = QString(10000, u'x');
    measures = 0;
    const QString fitted = RecordRows::TextForTextBox(longText, width, 400, 5);
    EXPECT_EQ(fitted, QString(42, u'x') + QStringLiteral("...")); // 42 * 9 + 9 < 395 <= 43 * 9 + 9
    EXPECT_LE(measures, 20);
}

} // namespace
