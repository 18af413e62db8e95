// A line break typed in the record-by-rows editor reaches the documents: each tab shows the
// record as its document prints it, the break is learned under that text, and the list of
// elements, the specification and the purchased-items list of the example design, built
// with the learned breaks and read back from their workbooks, print it where it was typed.
#include "DocumentsFixture.h"
#include "ExampleDesignRead.h"
#include "session/SessionTestSupport.h"

#include "session/RecordRows.h"

using namespace zk;
using namespace zk::test;

namespace {

class LearnedBreaks : public testing::Test {
protected:
    void SetUp() override
    {
        rig.settings.gsOutPeFor = rig.settings.gsOutSpFor = rig.settings.gsOutVpFor = "2";
        QString prods;
        ASSERT_NO_FATAL_FAILURE(ReadExampleDesign(rig.model, rig.settings, rig.prompter, prods, rig.host.notes));
        database = MakeSchemaDatabase(databaseDir.path(), rig.prompter, clock);
        rig.ctx.lineBreaks = [this](const QString& text, const QString& column) {
            return database->StringWithBreak(text, column);
        };
    }

    int IndexOf(const QString& refDes) const
    {
        for (size_t i = 0; i < rig.model.garrComps.size(); ++i)
            if (rig.model.garrComps[i] && rig.model.garrComps[i]->aRefDes() == refDes)
                return int(i);
        ADD_FAILURE() << "no " << refDes.toStdString();
        return -1;
    }

    // Enter pressed after the first `after` in the box of `tab` that shows the record of
    // variant 00: what the editor learned.
    QString TypeBreak(int index, int tab, RecBox box, const QString& after)
    {
        const RecordRows::Filled f = editor.RecordsByRows(kVariant.number, index, tab);
        const QString text = f.text[size_t(box)];
        EXPECT_TRUE(f.shown[size_t(box)]) << tab;
        const int caret = int(text.indexOf(after) + after.size());
        return editor.RecMaskKeyDown(text, RecordRows::ColumnOf(box, tab), text, caret, caret, Qt::Key_Return);
    }

    // The texts of the name column of the document of `kind` built for variant 00, top to
    // bottom, read back from its saved workbook.
    QStringList PrintedNames(const QString& kind)
    {
        rig.Create(kind, {kVariant});
        const WorkbookPtr saved = rig.Saved();
        if (!saved) {
            ADD_FAILURE() << "no workbook for " << kind.toStdString();
            return {};
        }
        const WorksheetPtr ws = saved->Worksheets(1);
        const int col = kind == kKindPE   ? ColumnsPE(rig.settings.gbPEWithFieldZona).colNaim
                        : kind == kKindSP ? ColumnsSP().colNaim
                                          : ColumnsVP().colNaim;
        QStringList names;
        for (int r = 1; r <= ws->UsedArea().r2; ++r)
            if (const QString t = ws->CellText(r, col); !t.isEmpty())
                names << t;
        return names;
    }

    const VariantRow kVariant{"00", "АБВГ.468332.015", "О1"};
    DriverRig rig;
    QTemporaryDir databaseDir;
    SystemClock clock;
    std::unique_ptr<clsPCADMSEDB> database;
    RecordRows editor{rig.model,
                      [this] { return BlankSettingsOf(rig.settings); },
                      [this] { return database.get(); },
                      rig.prompter,
                      [] { return QStringLiteral("PC"); },
                      [] { return QStringLiteral("user"); }};
};

// C39 (К53-68, 47 мкФ ±20%, "-25 В") prints under its group heading: the list of elements
// sets a blank before the additional information, the specification and the purchased-items
// list join it to the value. A plug without a value with an additional information ("Вилка
// СНП59", "-64") prints alone, its title in front and, but in the purchased-items list, its
// document after it. A break typed on each tab prints in that tab's document.
TEST_F(LearnedBreaks, ABreakTypedOnATabPrintsInItsDocument)
{
    auto plug = MakeComp({"X1", "Вилка", "СНП59", "", "", "ГЕО.364.126 ТУ", "<00></00><01></01><02></02>"});
    plug->set_aAddit(QStringLiteral("-64"));
    rig.model.garrComps.push_back(std::move(plug));

    struct Case {
        const char* refDes;
        int tab;
        RecBox box;
        const char* after; // Enter is pressed after it
        const char* learned;
    };
    const Case cases[] = {
        {"C39", 1, RecBox::Body, "К53-68", "К53-68\r\n47 мкФ ± 20 % -25 В"},
        {"C39", 2, RecBox::Body, "К53-68", "К53-68\r\n47 мкФ ± 20 %-25 В"},
        {"C39", 3, RecBox::Body, "мкФ", "К53-68 47 мкФ\r\n± 20 %-25 В"},
        {"X1", 1, RecBox::Single, "СНП59", "Вилка СНП59\r\n-64 ГЕО.364.126 ТУ"},
        {"X1", 2, RecBox::Single, "-64", "Вилка СНП59 -64\r\nГЕО.364.126 ТУ"},
        {"X1", 3, RecBox::Single, "Вилка", "Вилка\r\nСНП59 -64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeBreak(IndexOf(QString::fromUtf8(c.refDes)), c.tab, c.box, QString::fromUtf8(c.after)),
                  QString::fromUtf8(c.learned))
            << c.refDes << " on tab " << c.tab;
    ASSERT_TRUE(rig.prompter.shown().empty()) << rig.prompter.texts().join(u'\n').toStdString();

    const QStringList printed[] = {PrintedNames(kKindPE), PrintedNames(kKindSP), PrintedNames(kKindVP)};
    for (const Case& c : cases) {
        const QStringList lines = QString::fromUtf8(c.learned).split(QStringLiteral("\r\n"));
        const QStringList& names = printed[c.tab - 1];
        bool found = false;
        for (qsizetype at = names.indexOf(lines[0]); at >= 0 && !found; at = names.indexOf(lines[0], at + 1))
            found = names.mid(at, lines.size()) == lines;
        EXPECT_TRUE(found) << c.refDes << " on tab " << c.tab << ":\n" << names.join(u'\n').toStdString();
    }
}

} // namespace
