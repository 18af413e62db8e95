/*
 * Tests the Kalvex sheet operations on a document workbook. DocumentIsNew adds a "Новый" sheet
 * once the workbook has been saved. DocumentIsDelete removes a document sheet and its register row
 * after confirmation. NewWorksheetName renames a document sheet, moves it into order and keeps its
 * register row linked. SheetSpecByOboz finds a sheet through the register by designation, and
 * ColumnsOfSpecByHead reads specification column numbers from a header. MakeWorkbook builds the
 * register with FindSPIS and writes a register row for each document sheet with AttribsToSPIS.
 * RegisterRowOf then finds rows by the sheet name in column 2.
 */
#include "workbook/KalvexFixture.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"

#include <QFileInfo>

namespace zk::test {
namespace {

// Sheet names in workbook order.
QStringList SheetNames(const Workbook& book)
{
    QStringList out;
    for (const WorksheetPtr& s : book.SheetList())
        out << s->Name();
    return out;
}

class SheetsTest : public KalvexTest {
protected:
    // A saved document workbook: the register and document sheets, each with its register
    // row (sheet name in "Лист", designation in "Обозначение").
    void MakeWorkbook(const QStringList& docs)
    {
        // Adding each sheet after the previous one keeps the given order after the register. Each
        // record gets "Обоз " plus the sheet name as its designation, so the rows are 2, 3, 4… in
        // order.
        book->set_Name(QStringLiteral("Проект.xlsx"));
        spis = face.FindSPIS(book);
        ASSERT_TRUE(spis);
        WorksheetPtr last = spis;
        for (const QString& name : docs) {
            WorksheetPtr d = book->Add(nullptr, last);
            d->set_Name(name);
            clsAttDoc rec;
            rec.set_aOboz(QStringLiteral("Обоз ") + name);
            face.AttribsToSPIS(d, rec);
            last = d;
        }
    }
    // Scans column B from row 2 to the last used row. Returns 0 when no row names the sheet.
    int RegisterRowOf(const QString& name)
    {
        for (int r = 2; r <= spis->UsedArea().r2; ++r)
            if (spis->CellText(r, 2) == name)
                return r;
        return 0;
    }
    WorksheetPtr spis;
};

TEST_F(SheetsTest, DocumentIsNewOnANeverSavedWorkbook)
{
    // The user cancels the save dialog: nothing is added.
    QString askedName, askedFilter;
    // A dialog that returns nullopt stands for cancelling the save. The proposed name and filter
    // are captured for checking.
    kalvex.set_SaveAsDialog([&](const QString& name, const QString& filter) -> std::optional<QString> {
        askedName = name;
        askedFilter = filter;
        return std::nullopt;
    });
    WorksheetPtr added;
    EXPECT_FALSE(face.DocumentIsNew(ws, &added));
    EXPECT_EQ(askedName, QStringLiteral("Книга1.xlsx"));
    EXPECT_EQ(askedFilter, QStringLiteral("Книга Microsoft Excel (*.xlsx),*.xlsx"));
    // Cancelling shows the one "save once" message and adds nothing.
    ASSERT_EQ(prompter.texts(), QStringList{QStringLiteral("Для продолжения сохраните один раз файл")});
    EXPECT_EQ(book->Count(), 1);
    EXPECT_EQ(added, nullptr);

    // The user picks a file: the workbook is saved, gets its register and the sheet "Новый".
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Изделие.xlsx"));
    kalvex.set_SaveAsDialog([&](const QString&, const QString&) -> std::optional<QString> { return path; });
    prompter.clear();
    // A1 gets content so the saved file can be checked.
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("документ"));
    EXPECT_TRUE(face.DocumentIsNew(ws, &added));
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(book->Name(), QStringLiteral("Изделие.xlsx"));
    // The register goes in front, and "Новый" comes last with only A1 in use.
    EXPECT_EQ(SheetNames(*book),
              (QStringList{QStringLiteral("список"), QStringLiteral("Лист1"), QStringLiteral("Новый")}));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Name(), QStringLiteral("Новый"));
    EXPECT_EQ(added->UsedArea(), (Area{1, 1, 1, 1}));
    // The saved file's first sheet still holds "документ", so the file was written before the
    // register was put in front.
    WorkbookPtr saved = XlsxReader::Load(path);
    EXPECT_EQ(saved->Worksheets(1)->CellText(1, 1), QStringLiteral("документ"));

    // "Новый" is there already: a message, false, and the existing sheet handed back.
    WorksheetPtr again;
    // A second call finds "Новый" already there. It returns false, hands back the existing sheet
    // and shows the rename message. The sheet count stays 3.
    EXPECT_FALSE(face.DocumentIsNew(ws, &again));
    EXPECT_EQ(again, added);
    ASSERT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Лист c именем \"Новый\" должен быть удален или переименован")});
    EXPECT_EQ(book->Count(), 3);
}

TEST_F(SheetsTest, DocumentIsNewReportsAFailedSave)
{
    // A path in a folder that does not exist makes the save fail. One message prefixed
    // "DocumentIsNew: " is shown and no sheet is added.
    kalvex.set_SaveAsDialog([](const QString&, const QString&) -> std::optional<QString> {
        return QStringLiteral("/nonexistent-folder/x/Книга.xlsx");
    });
    EXPECT_FALSE(face.DocumentIsNew(ws));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("DocumentIsNew: ")));
    EXPECT_EQ(book->Count(), 1);
}

TEST_F(SheetsTest, DocumentIsDeleteAsksAndDeletesSheetAndRow)
{
    MakeWorkbook({QStringLiteral("А1"), QStringLiteral("Б2"), QStringLiteral("В3")});
    // The title block of В3 links to its register row; the link must follow the row.
    WorksheetPtr v3 = book->Worksheets(QStringLiteral("В3"));
    clsAttDoc links;
    face.AttribsRefFromSPIS(links, &v3);
    v3->GetRange(QStringLiteral("Z40")).set_Formula(links.aOboz());
    ASSERT_EQ(T(v3, QStringLiteral("Z40")), QStringLiteral("Обоз В3"));

    // Cancel: nothing changes.
    prompter.Answer(MsgAnswer::Cancel);
    WorksheetPtr b2 = book->Worksheets(QStringLiteral("Б2"));
    EXPECT_FALSE(face.DocumentIsDelete(b2));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Вы действительно хотите безвозвратно удалить\r\nдокумент Обоз Б2?"));
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Question);
    EXPECT_EQ(book->Count(), 4);
    EXPECT_EQ(RegisterRowOf(QStringLiteral("Б2")), 3);

    // OK: the row and the sheet go; the rows below move up and the link follows.
    prompter.Answer(MsgAnswer::Ok);
    EXPECT_TRUE(face.DocumentIsDelete(b2));
    EXPECT_EQ(SheetNames(*book), (QStringList{QStringLiteral("список"), QStringLiteral("А1"), QStringLiteral("В3")}));
    EXPECT_EQ(RegisterRowOf(QStringLiteral("Б2")), 0);
    EXPECT_EQ(RegisterRowOf(QStringLiteral("В3")), 3);
    EXPECT_EQ(T(v3, QStringLiteral("Z40")), QStringLiteral("Обоз В3"));
    EXPECT_EQ(v3->GetRange(QStringLiteral("Z40")).FormulaR1C1(), QStringLiteral("=список!R3C3"));
    EXPECT_TRUE(app.DisplayAlerts());
}

TEST_F(SheetsTest, DocumentIsDeleteMatchesWholeNamesOnly)
{
    // "D" has no row of its own. The "D(2)" row must not match it, so a warning is shown and that
    // row and sheet stay.
    MakeWorkbook({QStringLiteral("D(2)")});
    WorksheetPtr d = book->Add(nullptr, book->Worksheets(2));
    d->set_Name(QStringLiteral("D")); // no register row of its own
    EXPECT_FALSE(face.DocumentIsDelete(d));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Строка атрибутов в листе список не найдена")});
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(RegisterRowOf(QStringLiteral("D(2)")), 2);
    EXPECT_EQ(book->Count(), 3);

    // A document sheet named like the header caption does not find the header row.
    WorksheetPtr l = book->Add(nullptr, d);
    l->set_Name(QStringLiteral("Лист"));
    prompter.clear();
    EXPECT_FALSE(face.DocumentIsDelete(l));
    EXPECT_EQ(T(*spis, 1, 2), QStringLiteral("Лист"));
}

TEST_F(SheetsTest, DocumentIsDeleteWithoutRegisterFails)
{
    // With no register, the delete raises a subscript-out-of-range error and shows no message.
    EXPECT_EQ(ErrorNumber([&] { face.DocumentIsDelete(ws); }), sheeterr::kSubscriptOutOfRange);
    EXPECT_TRUE(prompter.shown().empty());
}

// One rename case: its label, the designation and change number passed in, the expected new name,
// and the expected sheet order.
struct NamingCase {
    const char* name;
    const char* oboz;
    const char* izme;
    const char* wantName;
    QStringList wantOrder; // of the whole workbook afterwards
};

// Prints only the label in gtest's output for a parameter.
void PrintTo(const NamingCase& c, std::ostream* os) { *os << c.name; }

class NewWorksheetNameTest : public SheetsTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(NewWorksheetNameTest, NamesAndSorts)
{
    const NamingCase& c = GetParam();
    MakeWorkbook({QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("Старый")});
    WorksheetPtr sheet = book->Worksheets(QStringLiteral("Старый"));
    clsAttDoc rec;
    // color stays 7 when the new name is free. noChange is set to false by the rename.
    int color = 7;
    bool noChange = true;
    face.NewWorksheetName(sheet, rec, QString::fromUtf8(c.oboz), QString::fromUtf8(c.izme), QString(), color, false,
                          noChange);
    EXPECT_EQ(sheet->Name(), QString::fromUtf8(c.wantName));
    EXPECT_EQ(SheetNames(*book), c.wantOrder);
    EXPECT_EQ(color, 7);
    EXPECT_FALSE(noChange);
    // aShee takes the new name only when a designation was given.
    EXPECT_EQ(rec.aShee(), QString::fromUtf8(c.oboz).isEmpty() ? QString() : QString::fromUtf8(c.wantName));
    // The register row follows the new name, with its link.
    const int r = RegisterRowOf(QString::fromUtf8(c.wantName));
    ASSERT_GT(r, 0);
    bool linked = false;
    for (const HyperlinkData& h : spis->HyperlinkList())
        linked = linked || (h.anchor.r1 == r && h.subAddress == SheetA1SubAddress(QString::fromUtf8(c.wantName)));
    EXPECT_TRUE(linked);
    EXPECT_TRUE(spis->EffectiveStyle(r, 2).italic);
}

// A change number is added in brackets: B1 with "2" gives "B1(2)". The renamed sheet is moved
// between A1 and C1, and "D1" goes last. "0" sorts before all but keeps its last place. An empty
// designation gives "Ничего", placed right after the register.
INSTANTIATE_TEST_SUITE_P(
    Cases, NewWorksheetNameTest,
    ::testing::Values(
        NamingCase{"WithChange",
                   "B1",
                   "2",
                   "B1(2)",
                   {QStringLiteral("список"), QStringLiteral("A1"), QStringLiteral("B1(2)"), QStringLiteral("C1")}},
        NamingCase{"WithoutChange",
                   "B1",
                   "",
                   "B1",
                   {QStringLiteral("список"), QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}},
        NamingCase{"LastOfAll",
                   "D1",
                   "",
                   "D1",
                   {QStringLiteral("список"), QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("D1")}},
        NamingCase{"SmallerThanAllKeepsItsPlace",
                   "0",
                   "",
                   "0",
                   {QStringLiteral("список"), QStringLiteral("A1"), QStringLiteral("C1"), QStringLiteral("0")}},
        NamingCase{"NoDesignation",
                   "",
                   "3",
                   "Ничего",
                   {QStringLiteral("список"), QStringLiteral("Ничего"), QStringLiteral("A1"), QStringLiteral("C1")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetsTest, NewWorksheetNameWithoutRegisterRow)
{
    MakeWorkbook({QStringLiteral("A1"), QStringLiteral("C1")});
    WorksheetPtr loose = book->Add(nullptr, book->Worksheets(3));
    loose->set_Name(QStringLiteral("Лист9"));
    clsAttDoc rec;
    int color = 0;
    bool noChange = false;
    // A sheet without a register row is left alone when the flag argument is false.
    face.NewWorksheetName(loose, rec, QStringLiteral("B1"), QString(), QString(), color, false, noChange);
    EXPECT_EQ(loose->Name(), QStringLiteral("Лист9")); // nothing happens

    // With the flag set, it is renamed and moved between A1 and C1, but no register row is made.
    face.NewWorksheetName(loose, rec, QStringLiteral("B1"), QString(), QString(), color, true, noChange);
    EXPECT_EQ(SheetNames(*book), (QStringList{QStringLiteral("список"), QStringLiteral("A1"), QStringLiteral("B1"),
                                              QStringLiteral("C1")}));
    EXPECT_EQ(RegisterRowOf(QStringLiteral("B1")), 0); // no row was made

    // A name that is taken: the colour turns red, nothing else changes.
    face.NewWorksheetName(loose, rec, QStringLiteral("a1"), QString(), QString(), color, true, noChange);
    EXPECT_EQ(color, 255);
    EXPECT_EQ(loose->Name(), QStringLiteral("B1"));
    EXPECT_TRUE(prompter.shown().empty());

    // The register itself is never renamed.
    color = 0;
    face.NewWorksheetName(spis, rec, QStringLiteral("X"), QString(), QString(), color, true, noChange);
    EXPECT_EQ(spis->Name(), QStringLiteral("список"));
}

TEST_F(SheetsTest, SheetSpecByOboz)
{
    MakeWorkbook({QStringLiteral("А1"), QStringLiteral("Б2")});
    // Column C holds the designation and column B the sheet it belongs to.
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("Обоз Б2"), QString()), book->Worksheets(QStringLiteral("Б2")));
    // Only the base designation is in the register.
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("Обоз Б2-01"), QStringLiteral("Обоз А1")),
              book->Worksheets(QStringLiteral("А1")));
    // Whole cells only, letter case counted.
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("Обоз"), QString()), nullptr);
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("обоз б2"), QString()), nullptr);
    // A row whose "Лист" cell is empty.
    spis->Cells(5, 3).set_Value(QStringLiteral("Сирота"));
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("Сирота"), QString()), nullptr);
    // A row naming a sheet that is gone.
    spis->Cells(6, 2).set_Value(QStringLiteral("Нет такого"));
    spis->Cells(6, 3).set_Value(QStringLiteral("Потерян"));
    EXPECT_EQ(face.SheetSpecByOboz(book, QStringLiteral("Потерян"), QString()), nullptr);
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(SheetsTest, ColumnsOfSpecByHead)
{
    // The SPA_EDIT blank provides the specification header.
    face.DocumentBlank(ws, ds::SPA_EDIT);
    clsKalvex::SpecColumns cols;
    cols.prim = 99;
    cols.zona = -1;
    // All seven fields are overwritten from the header, including the preset 99 and -1.
    clsKalvex::ColumnsOfSpecByHead(*ws, cols);
    EXPECT_EQ(cols.frmt, 1);
    EXPECT_EQ(cols.zona, 2);
    EXPECT_EQ(cols.poz, 3);
    EXPECT_EQ(cols.oboz, 4);
    EXPECT_EQ(cols.naim, 5);
    EXPECT_EQ(cols.kol, 6);
    EXPECT_EQ(cols.prim, 7);
    clsKalvex::SpecColumns none;
    none.kol = 42;
    // A blank sheet has no header, so every field keeps its earlier value (kol stays 42).
    clsKalvex::ColumnsOfSpecByHead(*book->Add(), none);
    EXPECT_EQ(none.kol, 42);
}

} // namespace
} // namespace zk::test
