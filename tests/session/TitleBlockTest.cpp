// The title-block panel's rules: bold marks and change marks after an edit and back, the
// colours of the designations, the approval-sheet box, the ready-made values, and the two
// modes kept apart.
#include "model/clsAttDoc.h"
#include "session/TitleBlockRows.h"

#include <gtest/gtest.h>

using namespace zk;

namespace {

constexpr int kDesigner = 4; // "Разраб."
constexpr int kChecker = 5;  // "Пров."
constexpr int kName = 13;    // "Наименование"

class TitleBlock : public testing::Test {
protected:
    void SetUp() override
    {
        FillDocPropsCaptions(props);
        doc.set_aDesi(QStringLiteral("Иванов"));
        doc.set_aChec(QStringLiteral("Петров"));
        doc.set_aOboz(QStringLiteral("АБВГ.469135.001ПЭ3"));
        cards.set_aDesi(QStringLiteral("Сидоров"));
        rows.SetDocProps(doc, false);
    }
    QString Flag(int r) const { return props.garrDocProps.Text(1, r); }
    QStringList Flags() const
    {
        QStringList f;
        for (int r = 0; r < kDocPropsRows; ++r)
            f << Flag(r);
        return f;
    }

    DocProps props;
    clsAttDoc doc;
    clsAttDoc cards;
    TitleBlockRows rows{props};
};

TEST_F(TitleBlock, EditAndBackSetsAndClearsBoldAndFlag)
{
    EXPECT_EQ(rows.row(kDesigner).text, QStringLiteral("Иванов"));
    rows.AfterLabelEdit(kDesigner, QStringLiteral("Кузнецов"), false, doc);
    EXPECT_TRUE(rows.row(kDesigner).bold);
    EXPECT_EQ(Flag(kDesigner), QStringLiteral("1"));
    EXPECT_EQ(doc.aDesi(), QStringLiteral("Кузнецов"));
    // Another row's edit keeps the first one flagged and flags only what differs.
    rows.AfterLabelEdit(kChecker, QStringLiteral("Орлов"), false, doc);
    QStringList expected(kDocPropsRows);
    expected[kDesigner] = expected[kChecker] = QStringLiteral("1");
    EXPECT_EQ(Flags(), expected);
    rows.AfterLabelEdit(kDesigner, QStringLiteral("Иванов"), false, doc);
    EXPECT_FALSE(rows.row(kDesigner).bold);
    EXPECT_EQ(Flag(kDesigner), QString());
    EXPECT_EQ(Flag(kChecker), QStringLiteral("1"));
    // Showing the record again makes the values the references.
    rows.SetDocProps(doc, false);
    rows.AfterLabelEdit(kDesigner, QStringLiteral("Иванов"), false, doc);
    EXPECT_EQ(Flags(), QStringList(kDocPropsRows));
}

// A comma in a value is an ordinary character: shown, the value is its own reference, and
// the card set's reference of the row stays apart.
TEST_F(TitleBlock, ACommaInAValueIsNoChange)
{
    doc.set_aDesi(QStringLiteral("Иванов, Петров"));
    rows.SetDocProps(doc, false);
    rows.AfterLabelEdit(kChecker, QStringLiteral("Петров"), false, doc);
    EXPECT_FALSE(rows.row(kDesigner).bold);
    EXPECT_EQ(Flags(), QStringList(kDocPropsRows));
    rows.SetDocProps(cards, true);
    EXPECT_EQ(rows.row(kDesigner).ref[1], QStringLiteral("Сидоров"));
    EXPECT_EQ(rows.row(kDesigner).ref[0], QStringLiteral("Иванов, Петров"));
}

// A value the ordinary record would write into the design as one read back empty is refused
// with words, judged as the record keeps it (the project up to its "_"), and changes nothing:
// not the row, not the record, not the change marks. The card set's record, which the design
// never gets, takes any text.
TEST_F(TitleBlock, AValueTheDesignWouldReadBackEmptyIsRefused)
{
    constexpr int kProject = 0;
    const struct {
        int row;
        const char* typed;
        bool refused;
    } cases[] = {{kDesigner, "{x}", true},
                 {kName, "Блок {изм. 2}", true},
                 {kProject, "{AB}_01", true},
                 {kProject, "{AB_01}", false},
                 {kDesigner, "}x{", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        rows.SetDocProps(doc, false);
        const clsAttDoc before = doc;
        const StampRow shown = rows.row(c.row);
        const QString typed = QString::fromUtf8(c.typed);
        const QString refusal = rows.AfterLabelEdit(c.row, typed, false, doc);
        if (!c.refused) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(Flag(c.row), QStringLiteral("1"));
            continue;
        }
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("Нельзя сохранить значение поля «%1» «%2»: проект не хранит "
                                                      "текст, в котором за знаком «{» следует знак «}»")
                                           .arg(TitleBlockRows::Caption(c.row), typed)))
            << refusal.toStdString();
        EXPECT_EQ(rows.row(c.row).text, shown.text);
        EXPECT_FALSE(rows.row(c.row).bold);
        EXPECT_EQ(Flags(), QStringList(kDocPropsRows));
        QString was, is;
        for (const DocPropsRow& r : DocPropsRows()) {
            if (r.member.isEmpty())
                continue;
            before.GetByName(r.member, was);
            doc.GetByName(r.member, is);
            EXPECT_EQ(is, was) << r.member.toStdString();
        }
    }
    rows.SetDocProps(cards, true);
    EXPECT_TRUE(rows.AfterLabelEdit(kDesigner, QStringLiteral("{x}"), true, cards).isEmpty());
    EXPECT_EQ(cards.aDesi(), QStringLiteral("{x}"));
}

TEST_F(TitleBlock, DesignationColours)
{
    struct Case {
        const char* oboz;
        QColor colour;
    };
    const Case cases[] = {{"АБВГ.469135.001ПЭ3", Qt::black},
                          {"АБВГ.469135.001ПЭ0", Qt::black},
                          {"АБВГ.469135.001ПЭ9", QColor(255, 0, 0)},
                          {"АБВГ.469135.001", QColor(255, 0, 0)},
                          {"АБВГ.469135.001ПЭ3 ", QColor(255, 0, 0)}};
    for (const Case& c : cases) {
        rows.AfterLabelEdit(TitleBlockRows::kRowDesignation, QString::fromUtf8(c.oboz), false, doc);
        EXPECT_EQ(rows.row(TitleBlockRows::kRowDesignation).colour, c.colour) << c.oboz;
    }
}

// Ticking "ЛУ" puts the designation and "-ЛУ" into its row; a designation with pattern
// characters in it matches all the same.
TEST_F(TitleBlock, ApprovalSheetBox)
{
    for (const char* oboz : {"АБВГ.469135.001ПЭ3", "АБВ[1]*.001ПЭ3"}) {
        rows.AfterLabelEdit(TitleBlockRows::kRowDesignation, QString::fromUtf8(oboz), false, doc);
        rows.LUClick(true, false, doc);
        EXPECT_EQ(doc.ObozLU, QString::fromUtf8(oboz) + QStringLiteral("-ЛУ"));
        EXPECT_EQ(rows.row(TitleBlockRows::kRowDesignationLU).colour, QColor(Qt::black)) << oboz;
        EXPECT_EQ(Flag(TitleBlockRows::kRowDesignationLU), QStringLiteral("1"));
    }
    rows.AfterLabelEdit(TitleBlockRows::kRowDesignation, QStringLiteral("АБВГ.469135.002ПЭ3"), false, doc);
    EXPECT_EQ(rows.row(TitleBlockRows::kRowDesignationLU).colour, QColor(0, 0, 255));
    rows.LUClick(false, false, doc);
    EXPECT_TRUE(doc.ObozLU.isEmpty());
    EXPECT_TRUE(rows.row(TitleBlockRows::kRowDesignationLU).text.isEmpty());
}

TEST_F(TitleBlock, ReadyMadeValues)
{
    struct Case {
        const char* oboz;
        QStringList offered;
    };
    const Case cases[] = {{"АБВГ.469135.001 ПЭ3", {"АБВГ.469135.001"}}, {"АБВГ.469135.001ПЭ3", {}}, {" ПЭ3", {}}};
    for (const Case& c : cases) {
        rows.AfterLabelEdit(TitleBlockRows::kRowDesignation, QString::fromUtf8(c.oboz), false, doc);
        EXPECT_EQ(rows.TitleChoices(1), c.offered) << c.oboz;
    }
    EXPECT_EQ(rows.TitleChoices(TitleBlockRows::kRowLitera), (QStringList{"", "Э", "О", "О1", "А", "Б"}));
    EXPECT_TRUE(rows.TitleChoices(kDesigner).isEmpty());
    EXPECT_FALSE(TitleBlockRows::LabelEditable(TitleBlockRows::kRowLitera));
    EXPECT_FALSE(TitleBlockRows::LabelEditable(3));
    EXPECT_TRUE(TitleBlockRows::LabelEditable(kDesigner));
}

// In card mode edits go into the card set's record, compared with its own references;
// the ordinary documents' change marks stay.
TEST_F(TitleBlock, CardModeKeepsItsOwnRecordAndReferences)
{
    rows.AfterLabelEdit(kChecker, QStringLiteral("Орлов"), false, doc);
    rows.SetDocProps(cards, true);
    EXPECT_EQ(rows.row(kDesigner).text, QStringLiteral("Сидоров"));
    rows.AfterLabelEdit(kDesigner, QStringLiteral("Кузнецов"), true, cards);
    EXPECT_EQ(cards.aDesi(), QStringLiteral("Кузнецов"));
    EXPECT_EQ(doc.aDesi(), QStringLiteral("Иванов"));
    EXPECT_TRUE(rows.row(kDesigner).bold);
    EXPECT_EQ(Flag(kDesigner), QString());
    EXPECT_EQ(Flag(kChecker), QStringLiteral("1"));
    EXPECT_EQ(rows.row(TitleBlockRows::kRowDesignation).colour, QColor(Qt::black));
    rows.TitleAfterLabelEdit(0, QStringLiteral("Главный инженер"), true, cards);
    EXPECT_EQ(cards.TitAppr, QStringLiteral("Главный инженер"));
    EXPECT_TRUE(rows.titleRow(0).bold);
}

// Typed with "_", the name is stored as lines, and shown again it shows where they break.
TEST_F(TitleBlock, NameWithUnderscoresIsStoredAsLines)
{
    rows.AfterLabelEdit(kName, QStringLiteral("Модуль_управления_питанием"), false, doc);
    EXPECT_EQ(doc.aNaim1(), QStringLiteral("Модуль"));
    EXPECT_EQ(doc.aNaim3(), QStringLiteral("питанием"));
    rows.SetDocProps(doc, false);
    EXPECT_EQ(rows.row(kName).text, QStringLiteral("Модуль_управления_питанием"));
}

// The members of the record that an edit of the row showing `member` may change: the member
// and, for a text of three lines, its lines and what is read from them.
QStringList ReachedBy(const QString& member)
{
    QStringList reached{member};
    if (member == u"aNaim" || member == u"aFirm")
        reached << member + u'1' << member + u'2' << member + u'3' << member + QStringLiteral("DB")
                << member.mid(1) + QStringLiteral("CrLf");
    return reached;
}

// Every member of the record, by name.
QStringList Members(const clsAttDoc& d)
{
    QStringList values;
    for (const QString& name : clsAttDoc::MemberNames()) {
        QString v;
        d.GetByName(name, v);
        values << name + u'=' + v;
    }
    return values;
}

// An edit of one row changes that row's member alone, in either mode: the name and the
// organisation keep the lines they break into whichever other row is edited (the documents
// once lost the name's break after an edit of "Утв."), and the litera the variants share,
// shown in its row, stays out of the record.
TEST_F(TitleBlock, AnEditChangesTheEditedRowsMemberAlone)
{
    constexpr int kFirm = 16; // "Организация"
    const QString name = QStringLiteral("Модуль управления_питанием");
    const QString firm = QStringLiteral("АО «НПП Радиоприбор»_г. Москва");
    for (clsAttDoc* record : {&doc, &cards}) {
        record->set_aNaim(name);
        record->set_aFirm(firm);
        record->set_aLite(QStringLiteral("О1"));
    }
    for (const bool cardMode : {false, true}) {
        SCOPED_TRACE(cardMode ? "card set" : "documents");
        clsAttDoc& record = cardMode ? cards : doc;
        const clsAttDoc original = record;
        rows.SetDocProps(record, cardMode);
        EXPECT_EQ(rows.row(kName).text, name);
        EXPECT_EQ(rows.row(kFirm).text, firm);
        rows.ShowLitera(QStringLiteral("—"), cardMode);
        for (int r = 0; r < kDocPropsRows; ++r) {
            if (!TitleBlockRows::LabelEditable(r))
                continue;
            SCOPED_TRACE(TitleBlockRows::Caption(r).toStdString());
            const QString member = DocPropsRows().at(size_t(r)).member;
            const QStringList before = Members(record);
            ASSERT_TRUE(
                rows.AfterLabelEdit(r, QStringLiteral("Правка ") + QString::number(r), cardMode, record).isEmpty());
            const QStringList after = Members(record);
            ASSERT_EQ(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                if (!ReachedBy(member).contains(before[i].section(u'=', 0, 0))) {
                    EXPECT_EQ(after[i], before[i]);
                }
            }
            QString stored;
            record.GetByName(member, stored);
            EXPECT_EQ(stored, QStringLiteral("Правка ") + QString::number(r));
            // Back as it was, for the next row's edit.
            record = original;
            rows.SetDocProps(record, cardMode);
            rows.ShowLitera(QStringLiteral("—"), cardMode);
        }
        EXPECT_EQ(record.aLite(), QStringLiteral("О1"));
    }
    // The documents' litera row shows what is not the record's: marked changed all along.
    rows.SetDocProps(doc, false);
    rows.ShowLitera(QStringLiteral("—"), false);
    rows.AfterLabelEdit(kDesigner, QStringLiteral("Кузнецов"), false, doc);
    EXPECT_EQ(Flag(TitleBlockRows::kRowLitera), QStringLiteral("1"));
    EXPECT_EQ(doc.aNaim(), name);
    EXPECT_EQ(doc.aFirm(), firm);
}

// The name row edited: a break the user leaves stays, one the user removes goes, and the row
// shown again shows the lines as the documents print them.
TEST_F(TitleBlock, AnEditOfTheNameKeepsTheBreaksItLeaves)
{
    doc.set_aNaim(QStringLiteral("Модуль управления_питанием"));
    rows.SetDocProps(doc, false);
    struct Case {
        const char* typed;
        QStringList lines;
        const char* shown;
    };
    const Case cases[] = {
        {"Модуль управления_питанием и защитой",
         {"Модуль управления", "питанием и защитой", ""},
         "Модуль управления_питанием и защитой"},
        {"Модуль управления питанием", {"Модуль управления питанием", "", ""}, "Модуль управления питанием"},
        {"Модуль_управления_питанием", {"Модуль", "управления", "питанием"}, "Модуль_управления_питанием"},
        {"_Модуль", {"", "Модуль", ""}, "_Модуль"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        rows.AfterLabelEdit(kName, typed, false, doc);
        EXPECT_EQ((QStringList{doc.aNaim1(), doc.aNaim2(), doc.aNaim3()}), c.lines);
        EXPECT_EQ(Flag(kName), QStringLiteral("1"));
        rows.SetDocProps(doc, false);
        EXPECT_EQ(rows.row(kName).text, QString::fromUtf8(c.shown));
        // Shown again, the same text is no change.
        rows.AfterLabelEdit(kName, rows.row(kName).text, false, doc);
        EXPECT_EQ(Flag(kName), QString());
    }
}

} // namespace
