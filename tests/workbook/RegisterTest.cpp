/*
 * Tests the register sheet "список" and the record trips through it. FindSPIS finds, creates or
 * takes over the register. CellSpis finds a document's row by the sheet name in the "Лист" column.
 * AttribsToSPIS writes a clsAttDoc record into that row, AttribsFromSPIS reads it back, and
 * AttribsRefFromSPIS turns members into R1C1 link texts to the row's cells. Column numbers come
 * from the kalvex caption map through the Col helper, and each test reads it only after a register
 * call has run. The link-text, hyperlink and line-break helpers are checked at the end.
 */
#include "workbook/KalvexFixture.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Workbook.h"

#include <QVariantList>

namespace zk::test {
namespace {

// Reads a member by name. A name the record lacks fails the expectation, but the test goes on and
// gets the default empty string.
QString Get(const clsAttDoc& ad, const QString& name)
{
    QString v;
    EXPECT_TRUE(ad.GetByName(name, v)) << name.toStdString();
    return v;
}

// ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test keeps
// running after an unknown member name.
void Set(clsAttDoc& ad, const QString& name, const QString& v)
{
    ASSERT_TRUE(ad.SetByName(name, v)) << name.toStdString();
}

// Fixture for register tests. spis and doc are filled by MakeDocumentWorkbook, or set by hand in
// the tests that build an older register.
class RegisterTest : public KalvexTest {
protected:
    // A workbook with a register made by FindSPIS and one document sheet "АБВГ.001".
    void MakeDocumentWorkbook()
    {
        // The fixture's book has a single empty sheet, which FindSPIS turns into the register (see
        // the first test), so doc becomes the second sheet.
        spis = face.FindSPIS(book);
        ASSERT_TRUE(spis);
        // A null first argument and a sheet as the second put the new sheet after that sheet; the
        // sheet-order checks in the sheets tests rely on this.
        doc = book->Add(nullptr, spis);
        doc->set_Name(QStringLiteral("АБВГ.001"));
    }
    // Maps a caption to its register column through the parallel arrays arrSpisHeads and spisCols.
    // A result of 0 means the register has no column for that caption. The caption must be one of
    // arrSpisHeads.
    int Col(const QString& caption) const
    {
        const int i = static_cast<int>(kalvex.arrSpisHeads().indexOf(caption));
        return kalvex.spisCols()[static_cast<size_t>(i)];
    }
    // The register sheet and one document sheet of the fixture book.
    WorksheetPtr spis, doc;
};

TEST_F(RegisterTest, EmptyWorkbookTurnsItsOnlySheetIntoTheRegister)
{
    // Only an empty lone sheet qualifies for takeover: the same sheet object is returned, renamed,
    // and no sheet is added.
    WorksheetPtr found = face.FindSPIS(book);
    ASSERT_EQ(found, ws);
    EXPECT_EQ(book->Count(), 1);
    EXPECT_EQ(ws->Name(), QStringLiteral("список"));
    // All 63 captions go in row 1, in arrSpisHeads order, each bold, filled, centred and boxed on
    // all four edges.
    ASSERT_EQ(kalvex.arrSpisHeads().size(), 63);
    for (int c = 1; c <= 63; ++c) {
        EXPECT_EQ(T(*ws, 1, c), kalvex.arrSpisHeads()[c - 1]);
        const Style& h = ws->EffectiveStyle(1, c);
        EXPECT_TRUE(h.bold);
        EXPECT_EQ(h.fill, (ColorSpec{ColorSpec::Indexed, 36}));
        EXPECT_EQ(h.horizontal, xl::xlCenter);
        EXPECT_EQ(ws->ReadEdgeForTest(1, c, kEdgeLeft).lineStyle, xl::xlContinuous);
        EXPECT_EQ(ws->ReadEdgeForTest(1, c, kEdgeTop).lineStyle, xl::xlContinuous);
        EXPECT_EQ(ws->ReadEdgeForTest(1, c, kEdgeRight).lineStyle, xl::xlContinuous);
        EXPECT_EQ(ws->ReadEdgeForTest(1, c, kEdgeBottom).lineStyle, xl::xlContinuous);
    }
    EXPECT_EQ(T(*ws, 1, 2), QStringLiteral("Лист"));
    EXPECT_EQ(T(*ws, 1, 20), QStringLiteral("№ докум."));
    EXPECT_EQ(T(*ws, 1, 63), QStringLiteral("ТитДолжнДата5"));
    // A cell far outside the header (row 40, column 70) shows the sheet-wide body format: text
    // format "@", left aligned, centred vertically, italic ISOCPEUR 14.
    const Style& body = ws->EffectiveStyle(40, 70);
    EXPECT_EQ(body.numberFormat, QStringLiteral("@"));
    EXPECT_EQ(body.horizontal, xl::xlLeft);
    EXPECT_EQ(body.vertical, xl::xlCenter);
    EXPECT_EQ(body.fontName, QStringLiteral("ISOCPEUR"));
    EXPECT_DOUBLE_EQ(body.fontSize, 14);
    EXPECT_TRUE(body.italic);
    EXPECT_FALSE(body.bold);
    // Row 2 is not bold, so bold belongs to the header row alone.
    EXPECT_FALSE(ws->EffectiveStyle(2, 5).bold);
    // Auto-fitted: a long caption gets a wider column than a short one, both wider than nothing.
    EXPECT_GT(ws->ColumnWidth(29), ws->ColumnWidth(12));
    EXPECT_GT(ws->ColumnWidth(12), 2.0);
    EXPECT_NE(ws->ColumnWidth(29), ws->DefaultColumnWidth());
    // Creating the register shows no message.
    EXPECT_TRUE(prompter.shown().empty());
}

TEST_F(RegisterTest, ADocumentSheetIsNeverTakenOver)
{
    // name labels the failure output, extraSheets is how many blank sheets are added, and content
    // says whether B2 is filled.
    struct Case {
        const char* name;
        int extraSheets;
        bool content;
    };
    // Neither a lone sheet with content nor a sheet among several is taken over. A fresh register
    // is inserted in front instead.
    for (const Case& c : {Case{"one sheet with a document", 0, true}, Case{"several sheets", 2, false}}) {
        Application a;
        WorkbookPtr b = a.WorkbooksAdd();
        WorksheetPtr first = b->Worksheets(1);
        if (c.content)
            first->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("Перечень"));
        for (int k = 0; k < c.extraSheets; ++k)
            b->Add(nullptr, first);
        const int before = b->Count();
        WorksheetPtr found = face.FindSPIS(b);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->Name(), QStringLiteral("список"));
        EXPECT_EQ(found->Index(), 1) << c.name;
        // Exactly one sheet is added, and the first sheet keeps its default name and its content.
        EXPECT_EQ(b->Count(), before + 1) << c.name;
        EXPECT_EQ(first->Name(), QStringLiteral("Лист1"));
        EXPECT_EQ(first->CellText(2, 2), c.content ? QStringLiteral("Перечень") : QString());
    }
}

TEST_F(RegisterTest, AnExistingRegisterIsReturnedUntouched)
{
    // An exact "список" already exists as the second sheet, holding its own partial header.
    book->Add(nullptr, ws)->set_Name(QStringLiteral("список"));
    WorksheetPtr reg = book->Worksheets(2);
    reg->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("Лист"));
    reg->GetRange(QStringLiteral("C1")).set_Value(QStringLiteral("Своё"));
    // That sheet is returned as is. No sheet is added, B1 gets no caption, the header is not
    // bolded and the body format stays "General".
    EXPECT_EQ(face.FindSPIS(book), reg);
    EXPECT_EQ(book->Count(), 2);
    EXPECT_EQ(T(*reg, 1, 2), QString());
    EXPECT_FALSE(reg->EffectiveStyle(1, 1).bold);
    EXPECT_EQ(reg->EffectiveStyle(5, 5).numberFormat, QStringLiteral("General"));
}

TEST_F(RegisterTest, NamesThatOnlyLookLikeTheRegisterDoNotCount)
{
    // A trailing blank: a register is added beside it.
    ws->set_Name(QStringLiteral("список "));
    // Filling A1 keeps the sheet from being an empty lone sheet, so it is not taken over and a new
    // register is added next to it.
    ws->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("x"));
    WorksheetPtr found = face.FindSPIS(book);
    ASSERT_TRUE(found);
    EXPECT_NE(found, ws);
    EXPECT_EQ(book->Count(), 2);

    // Another letter case takes the name itself (sheet names ignore case): the failure is
    // shown and no stray sheet is left.
    Application a;
    WorkbookPtr b = a.WorkbooksAdd();
    b->Worksheets(1)->set_Name(QStringLiteral("Список"));
    b->Worksheets(1)->GetRange(QStringLiteral("A1")).set_Value(QStringLiteral("x"));
    // The new sheet cannot be named "список" because "Список" already holds that name. FindSPIS
    // gives nullptr, shows one message prefixed "FindSPIS: ", and the book keeps its one sheet.
    EXPECT_EQ(face.FindSPIS(b), nullptr);
    EXPECT_EQ(b->Count(), 1);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("FindSPIS: ")));
    EXPECT_EQ(a.WorkbooksCount(), 1); // no new workbook asked for, nothing saved
}

TEST_F(RegisterTest, ColumnsAreMappedByCaptionIncludingOlderOnes)
{
    spis = ws;
    spis->set_Name(QStringLiteral("список"));
    // Captions in older spellings: " Лист " with blanks, "Индекс" for "Проект", "Разраб.", "Н.
    // контр.", "Изм.", "НомИзв" for "№ докум.", and "Лит." in G next to "Лит" in K. "Прочее" and
    // the lower-case "лист" map to nothing.
    const QStringList header = {QStringLiteral(" Лист "),    QStringLiteral("Индекс"),      QStringLiteral("Разраб."),
                                QStringLiteral("Н. контр."), QStringLiteral("Изм."),        QStringLiteral("НомИзв"),
                                QStringLiteral("Лит."),      QStringLiteral("Обозначение"), QStringLiteral("Прочее"),
                                QStringLiteral("лист"),      QStringLiteral("Лит")};
    QVariantList values;
    for (const QString& h : header)
        values << h;
    spis->GetRange(QStringLiteral("A1:K1")).set_Value(values);
    doc = book->Add(nullptr, spis);
    doc->set_Name(QStringLiteral("Д1"));
    // Here "Лист" maps to column A, so the document's row is found by A3. Row 2 stays blank and is
    // skipped.
    spis->GetRange(QStringLiteral("A3")).set_Value(QStringLiteral("Д1"));

    WorksheetPtr sheet = doc;
    const Range cell = face.CellSpis(sheet);
    ASSERT_FALSE(cell.IsNothing());
    EXPECT_EQ(cell.Row(), 3);
    EXPECT_EQ(cell.Column(), 1);

    // "лист" in J does not replace "Лист" in A, although the second "Лит" replaces the first, so
    // caption matching counts letter case. "Файл", "Утв" and "ТитГод" stay at 0 and are not
    // appended. "ОбозначениеЛУ" is appended at 12, the first column after the used K.
    const std::pair<const char*, int> want[] = {
        {"Лист", 1},
        {"Проект", 2},
        {"Разраб", 3},
        {"Нконтр", 4},
        {"Изм", 5},
        {"№ докум.", 6},
        {"Лит", 11}, // two header cells for one column: the right one wins
        {"Обозначение", 8},
        {"Файл", 0},
        {"Утв", 0},
        {"ТитГод", 0},
        {"ОбозначениеЛУ", 12}, // appended after the used columns
    };
    for (const auto& [caption, col] : want)
        EXPECT_EQ(Col(QString::fromUtf8(caption)), col) << caption;
    EXPECT_EQ(T(*spis, 1, 12), QStringLiteral("ОбозначениеЛУ"));
    // The caption appended by the lookup gets no header formatting.
    EXPECT_FALSE(spis->EffectiveStyle(1, 12).bold);

    // Looked up again: the appended column is found, not added twice.
    face.CellSpis(sheet);
    EXPECT_EQ(Col(QStringLiteral("ОбозначениеЛУ")), 12);
    EXPECT_EQ(T(*spis, 1, 13), QString());
}

TEST_F(RegisterTest, RowLookUp)
{
    MakeDocumentWorkbook();
    WorksheetPtr sheet = doc;
    // The doc sheet has no row yet, because no cell in column B holds its name.
    EXPECT_TRUE(face.CellSpis(sheet).IsNothing()); // no row yet
    WorksheetPtr reg = spis;
    EXPECT_TRUE(face.CellSpis(reg).IsNothing()); // the register has no row of its own
    // Rows 4 and 6 both name the doc sheet. The lookup returns row 4, the first one from the top.
    spis->GetRange(QStringLiteral("B4")).set_Value(QStringLiteral("АБВГ.001"));
    spis->GetRange(QStringLiteral("B6")).set_Value(QStringLiteral("АБВГ.001"));
    spis->GetRange(QStringLiteral("B5")).set_Value(QStringLiteral("абвг.001"));
    const Range cell = face.CellSpis(sheet);
    ASSERT_FALSE(cell.IsNothing());
    EXPECT_EQ(cell.Row(), 4); // the upper of two rows
    // The lookup also records the sheet as kalvex's current sheet.
    EXPECT_EQ(kalvex.oCurrentSheet(), doc);

    // No sheet given: the current one is used and handed back.
    WorksheetPtr none;
    EXPECT_EQ(face.CellSpis(none).Row(), 4);
    EXPECT_EQ(none, doc);
}

// A full record written into its register row and read back: every member, with what the
// trip makes of it.
TEST_F(RegisterTest, RecordWrittenAndReadBack)
{
    MakeDocumentWorkbook();
    clsAttDoc in;
    // One member: its name, the text set on the record, and the text expected after the write and
    // read.
    struct Member {
        const char* name;
        const char* written;
        const char* readBack;
    };
    // Changes made by the trip: the CRLF in aNaim becomes a space, aProj drops everything from "_"
    // on ("ПР-7_старый" gives "ПР-7"), and the "_" in aFirm becomes a space. TitDepa and Post0
    // keep their CRLF, though the cell stores a bare "\n" (checked below).
    const std::vector<Member> members = {
        {"aOboz", "АБВГ.468311.001", "АБВГ.468311.001"},
        {"aNaim", "Блок\r\nпитания", "Блок питания"}, // the one-line form goes to the register
        {"aProj", "ПР-7_старый", "ПР-7"},
        {"aPerv", "АБВГ.468000.001", "АБВГ.468000.001"},
        {"aDesi", "Иванов", "Иванов"},
        {"aChec", "Петров", "Петров"},
        {"aAddb", "Технолог", "Технолог"},
        {"aAddf", "Сидоров", "Сидоров"},
        {"aNcon", "Кузнецов", "Кузнецов"},
        {"aAppr", "Смирнов", "Смирнов"},
        {"aDesd", "01.02.24", "01.02.24"},
        {"aChed", "02.02.24", "02.02.24"},
        {"aAddd", "03.02.24", "03.02.24"},
        {"aNcod", "04.02.24", "04.02.24"},
        {"aAppd", "05.02.24", "05.02.24"},
        {"aIzme", "2", "2"},
        {"aIzml", "Зам.", "Зам."},
        {"aNdoc", "АБВГ.12-24", "АБВГ.12-24"},
        {"aIzmd", "06.02.24", "06.02.24"},
        {"aLite", "О1", "О1"},
        {"aFirm", "ООО_Ромашка", "ООО Ромашка"},
        {"aSpra", "123", "123"},
        {"aAlit", "А", "А"},
        {"aAdoc", "АБВГ.1", "АБВГ.1"},
        {"aIcus", "И-5", "И-5"},
        {"aInpo", "1001", "1001"},
        {"aInpd", "07.02.24", "07.02.24"},
        {"aInvz", "1002", "1002"},
        {"aIndu", "1003", "1003"},
        {"aIndd", "08.02.24", "08.02.24"},
        {"ObozLU", "АБВГ.468311.001-ЛУ", "АБВГ.468311.001-ЛУ"},
        {"TitYes", "1", "1"},
        {"TitDepa", "Министерство\r\nпромышленности", "Министерство\r\nпромышленности"},
        {"TitCode", "42 1234", "42 1234"},
        {"TitMark", "Для служебного пользования", "Для служебного пользования"},
        {"TitYear", "2024", "2024"},
        {"Stamp0", "УТВЕРЖДАЮ", "УТВЕРЖДАЮ"},
        {"Stamp5", "СОГЛАСОВАНО", "СОГЛАСОВАНО"},
        {"Post0", "Главный\r\nконструктор", "Главный\r\nконструктор"},
        {"Post3", "Директор", "Директор"},
        {"Postf0", "Орлов", "Орлов"},
        {"Postf4", "Соколов", "Соколов"},
        {"Postd0", "09.02.24", "09.02.24"},
        {"Postd5", "10.02.24", "10.02.24"},
    };
    for (const Member& m : members)
        Set(in, QString::fromUtf8(m.name), QString::fromUtf8(m.written));
    WorksheetPtr sheet = doc;
    // The register is fresh, so the record lands in row 2, the first row under the header.
    face.AttribsToSPIS(sheet, in);

    // The row: the file, the linked sheet name, the stored texts.
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("Файл"))), QStringLiteral("Книга1.xlsx"));
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("Лист"))), QStringLiteral("АБВГ.001"));
    bool linked = false;
    // The row carries a hyperlink anchored in row 2 to A1 of the doc sheet, with the sheet name
    // quoted.
    for (const HyperlinkData& h : spis->HyperlinkList())
        linked = linked || (h.anchor.r1 == 2 && h.subAddress == QStringLiteral("'АБВГ.001'!A1"));
    EXPECT_TRUE(linked);
    // ObozLU is stored under a "Утвержден" line and read back without it.
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("ОбозначениеЛУ"))), QStringLiteral("Утвержден\nАБВГ.468311.001-ЛУ"));
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("ТитДолжн0"))), QStringLiteral("Главный\nконструктор"));
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("ИнвНомПодл"))), QStringLiteral("1001"));
    // The cell holds a QString value and not a number, even when the text is all digits.
    EXPECT_EQ(spis->GetRange(QStringLiteral("AA2")).Value().typeId(), QMetaType::QString); // texts stay texts
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("ДатаВремя"))), QString());
    // The written row takes the body format of italic ISOCPEUR.
    const Style& rowStyle = spis->EffectiveStyle(2, 5);
    EXPECT_TRUE(rowStyle.italic);
    EXPECT_EQ(rowStyle.fontName, QStringLiteral("ISOCPEUR"));

    clsAttDoc out;
    // aTdoc has no register column in this trip. The read empties it, showing that members are
    // cleared before being filled.
    Set(out, QStringLiteral("aTdoc"), QStringLiteral("не из регистра")); // emptied by the read
    WorksheetPtr readSheet = doc;
    ASSERT_TRUE(face.AttribsFromSPIS(out, &readSheet));
    for (const Member& m : members)
        EXPECT_EQ(Get(out, QString::fromUtf8(m.name)), QString::fromUtf8(m.readBack)) << m.name;
    EXPECT_EQ(Get(out, QStringLiteral("aFile")), QStringLiteral("Книга1"));
    EXPECT_EQ(Get(out, QStringLiteral("aShee")), QStringLiteral("АБВГ.001"));
    EXPECT_EQ(Get(out, QStringLiteral("aTdoc")), QString());
    // Post1 was never written and reads back empty.
    EXPECT_EQ(Get(out, QStringLiteral("Post1")), QString());

    // Written again: the same row is overwritten, none appended.
    Set(in, QStringLiteral("aDesi"), QStringLiteral("Новиков"));
    face.AttribsToSPIS(sheet, in);
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("Разраб"))), QStringLiteral("Новиков"));
    EXPECT_EQ(spis->UsedArea().r2, 2);
}

// Texts starting with "=" are stored as plain text and not as formulas, so a cell formula never
// runs. The text reads back unchanged.
TEST_F(RegisterTest, ValuesBeginningWithEqualsStayTexts)
{
    MakeDocumentWorkbook();
    clsAttDoc in;
    Set(in, QStringLiteral("aOboz"), QStringLiteral("=UPPER(\"x\")"));
    Set(in, QStringLiteral("aDesi"), QStringLiteral("=список!R1C1"));
    WorksheetPtr sheet = doc;
    face.AttribsToSPIS(sheet, in);
    const int colOboz = Col(QStringLiteral("Обозначение"));
    EXPECT_FALSE(spis->Cells(2, colOboz).HasFormula());
    EXPECT_EQ(T(*spis, 2, colOboz), QStringLiteral("=UPPER(\"x\")"));
    EXPECT_FALSE(spis->Cells(2, Col(QStringLiteral("Разраб"))).HasFormula());
    clsAttDoc out;
    ASSERT_TRUE(face.AttribsFromSPIS(out, &sheet));
    EXPECT_EQ(Get(out, QStringLiteral("aOboz")), QStringLiteral("=UPPER(\"x\")"));
}

// The links set by AttribsRefFromSPIS, stored as formulas on the document sheet, show the
// register's values.
TEST_F(RegisterTest, LinksShowTheRegisterValues)
{
    // Rows 2 to 6 belong to other documents, so the new record goes to row 7, the first free row.
    MakeDocumentWorkbook();
    for (int r = 2; r <= 6; ++r) // other documents above
        spis->Cells(r, 2).set_Value(QStringLiteral("Другой%1").arg(r));
    clsAttDoc in;
    const QStringList names = {QStringLiteral("aOboz"),  QStringLiteral("aNaim"),   QStringLiteral("aProj"),
                               QStringLiteral("aDesi"),  QStringLiteral("aIzme"),   QStringLiteral("aFirm"),
                               QStringLiteral("ObozLU"), QStringLiteral("TitYear"), QStringLiteral("Stamp2"),
                               QStringLiteral("Post4"),  QStringLiteral("Postf1"),  QStringLiteral("Postd3"),
                               QStringLiteral("aIndd"),  QStringLiteral("aSpra")};
    for (const QString& n : names)
        Set(in, n, QStringLiteral("значение ") + n);
    Set(in, QStringLiteral("TitYes"), QStringLiteral("1"));
    WorksheetPtr sheet = doc;
    face.AttribsToSPIS(sheet, in);
    ASSERT_EQ(face.CellSpis(sheet).Row(), 7);

    // TitYes and aShee are set first to show they keep their own values, while linked members
    // become R1C1 texts. aOboz gets "=список!R7C3"; aProj gets the same form without the leading
    // "=".
    clsAttDoc links;
    Set(links, QStringLiteral("TitYes"), QStringLiteral("да"));
    Set(links, QStringLiteral("aShee"), QStringLiteral("лист"));
    face.AttribsRefFromSPIS(links, &sheet);
    EXPECT_EQ(Get(links, QStringLiteral("aOboz")), QStringLiteral("=список!R7C3"));
    EXPECT_EQ(Get(links, QStringLiteral("aProj")), QStringLiteral("список!R7C5"));
    EXPECT_EQ(Get(links, QStringLiteral("TitYes")), QStringLiteral("да"));
    EXPECT_EQ(Get(links, QStringLiteral("aShee")), QStringLiteral("лист"));

    // Each link is put into column A of the doc sheet from row 10 down. aProj gets its "=" added
    // first.
    int row = 10;
    for (const QString& n : names) {
        QString link = Get(links, n);
        if (n == QStringLiteral("aProj"))
            link.prepend(QLatin1Char('='));
        ASSERT_TRUE(IsSpisLinkText(link)) << n.toStdString();
        const Range cell = doc->Cells(row++, 1);
        cell.set_Formula(link);
        ASSERT_TRUE(cell.HasFormula());
        QString want;
        // The expected text is the register cell of the column whose SpisColumnDefs entry links
        // this member. The non-empty check guards against a member with no entry, which would
        // leave want empty.
        for (const SpisColumnDef& d : SpisColumnDefs())
            if (d.linkMember == n)
                want = T(*spis, 7, Col(d.caption));
        EXPECT_EQ(cell.Text().value_or(QString()), want) << n.toStdString();
        EXPECT_FALSE(want.isEmpty()) << n.toStdString();
    }
    // The register changes, the document shows it.
    spis->Cells(7, 3).set_Value(QStringLiteral("АБВГ.002"));
    EXPECT_EQ(T(*doc, 10, 1), QStringLiteral("АБВГ.002"));
}

TEST_F(RegisterTest, MissingColumns)
{
    // An older register: only the first group, no title-page columns.
    spis = ws;
    spis->set_Name(QStringLiteral("список"));
    // An older register whose header has only the first 33 captions.
    const QStringList heads = kalvex.arrSpisHeads().mid(0, 33);
    QVariantList values;
    for (const QString& h : heads)
        values << h;
    spis->GetRange(spis->Cells(1, 1), spis->Cells(1, 33)).set_Value(values);
    doc = book->Add(nullptr, spis);
    doc->set_Name(QStringLiteral("Д"));

    clsAttDoc in;
    Set(in, QStringLiteral("Stamp1"), QStringLiteral("УТВЕРЖДАЮ"));
    Set(in, QStringLiteral("TitYes"), QStringLiteral("1"));
    WorksheetPtr sheet = doc;
    // The write appends the missing title-page columns at 34 through 62. That is one fewer than a
    // fresh header, so "ТитДолжнДата5", at 63 in a fresh register, lands at 62 here.
    face.AttribsToSPIS(sheet, in);
    // Appended at the right with a bold caption on the register's fill.
    EXPECT_EQ(T(*spis, 1, 34), QStringLiteral("ТитЛистДа"));
    EXPECT_EQ(T(*spis, 1, 62), QStringLiteral("ТитДолжнДата5"));
    EXPECT_TRUE(spis->EffectiveStyle(1, 40).bold);
    EXPECT_EQ(spis->EffectiveStyle(1, 40).fill, (ColorSpec{ColorSpec::Indexed, 36}));
    // Stamp1 goes to the appended "ТитГриф1" column.
    EXPECT_EQ(T(*spis, 2, Col(QStringLiteral("ТитГриф1"))), QStringLiteral("УТВЕРЖДАЮ"));

    // Read from a register that lacks them: those members stay empty.
    WorksheetPtr reg2sheet;
    {
        // A second application whose register keeps only the 33 captions. The doc row is row 2,
        // with "АБВГ" in C2.
        Application a;
        WorkbookPtr b = a.WorkbooksAdd();
        WorksheetPtr r = b->Worksheets(1);
        r->set_Name(QStringLiteral("список"));
        r->GetRange(r->Cells(1, 1), r->Cells(1, 33)).set_Value(values);
        WorksheetPtr d = b->Add(nullptr, r);
        d->set_Name(QStringLiteral("Д"));
        r->GetRange(QStringLiteral("B2")).set_Value(QStringLiteral("Д"));
        r->GetRange(QStringLiteral("C2")).set_Value(QStringLiteral("АБВГ"));
        clsAttDoc out;
        // Stamp1 holds an old value, and the read clears it because the register has no column for
        // it.
        Set(out, QStringLiteral("Stamp1"), QStringLiteral("старое"));
        ASSERT_TRUE(face.AttribsFromSPIS(out, &d));
        EXPECT_EQ(Get(out, QStringLiteral("aOboz")), QStringLiteral("АБВГ"));
        EXPECT_EQ(Get(out, QStringLiteral("Stamp1")), QString());

        // A missing link column keeps the member's own value (no link to column 0).
        clsAttDoc links;
        Set(links, QStringLiteral("Stamp1"), QStringLiteral("своё"));
        face.AttribsRefFromSPIS(links, &d);
        EXPECT_EQ(Get(links, QStringLiteral("Stamp1")), QStringLiteral("своё"));
        EXPECT_EQ(Get(links, QStringLiteral("aOboz")), QStringLiteral("=список!R2C3"));

        // A column of the first group missing: the operation fails at that column.
        r->Cells(1, 8).set_Value(QStringLiteral("Проверил"));
        clsAttDoc third;
        // ErrorNumber runs the call and returns the number of the error it raises. A missing
        // first-group column makes both the write and the read fail with kCallFailed.
        EXPECT_EQ(ErrorNumber([&] { face.AttribsToSPIS(d, third); }), sheeterr::kCallFailed);
        EXPECT_EQ(ErrorNumber([&] { face.AttribsFromSPIS(third, &d); }), sheeterr::kCallFailed);
    }
}

TEST_F(RegisterTest, TheSheetsOwnWorkbookIsUsedNotTheActiveOne)
{
    MakeDocumentWorkbook();
    // Adding a workbook makes it the active one. Its own register, from FindSPIS, has only its
    // header row.
    WorkbookPtr other = app.WorkbooksAdd(); // active now, with a register of its own
    WorksheetPtr otherSpis = face.FindSPIS(other);
    ASSERT_EQ(app.ActiveWorkbook(), other);

    clsAttDoc in;
    Set(in, QStringLiteral("aOboz"), QStringLiteral("АБВГ.001"));
    WorksheetPtr sheet = doc;
    // The write goes to the register of the doc sheet's own book: the designation in column 3 and
    // "Книга1.xlsx" in column 1. The active book's register stays at one row.
    face.AttribsToSPIS(sheet, in);
    EXPECT_EQ(T(*spis, 2, 3), QStringLiteral("АБВГ.001"));
    EXPECT_EQ(T(*spis, 2, 1), QStringLiteral("Книга1.xlsx"));
    EXPECT_EQ(otherSpis->UsedArea().r2, 1);

    clsAttDoc out;
    ASSERT_TRUE(face.AttribsFromSPIS(out, &sheet));
    EXPECT_EQ(Get(out, QStringLiteral("aFile")), QStringLiteral("Книга1"));
}

TEST_F(RegisterTest, NoRowNoRegisterAndTheRegisterItself)
{
    clsAttDoc rec;
    Set(rec, QStringLiteral("aOboz"), QStringLiteral("как было"));
    // ws is the fixture book's only sheet, and no FindSPIS has run, so there is no register.
    WorksheetPtr sheet = ws;
    // No register at all.
    face.AttribsToSPIS(sheet, rec);
    EXPECT_EQ(book->Count(), 1);
    EXPECT_FALSE(face.AttribsFromSPIS(rec, &sheet));
    face.AttribsRefFromSPIS(rec, &sheet);
    EXPECT_EQ(Get(rec, QStringLiteral("aOboz")), QStringLiteral("как было"));

    // This turns ws into the register, so the next calls pass the register sheet itself.
    MakeDocumentWorkbook();
    // The register has no row of its own: nothing read, nothing written.
    WorksheetPtr reg = spis;
    EXPECT_FALSE(face.AttribsFromSPIS(rec, &reg));
    face.AttribsToSPIS(reg, rec);
    EXPECT_EQ(spis->UsedArea().r2, 1);
    EXPECT_EQ(Get(rec, QStringLiteral("aOboz")), QStringLiteral("как было"));
    // A document without a row: read gives false.
    WorksheetPtr d = doc;
    EXPECT_FALSE(face.AttribsFromSPIS(rec, &d));
    // No sheet at all, after a fresh formatter.
    ScriptedPrompter p2;
    // A separately built clsKalvex with its own prompter has no current sheet, so a null sheet
    // gives false.
    clsKalvex fresh(p2);
    WorksheetPtr none;
    EXPECT_FALSE(fresh.AttribsFromSPIS(rec, &none));
}

TEST_F(RegisterTest, SheetNamesWithApostrophesAreQuotedInLinks)
{
    MakeDocumentWorkbook();
    // An apostrophe in a sheet name is doubled inside the quoted link: "O'Brien" gives
    // "'O''Brien'!A1".
    doc->set_Name(QStringLiteral("O'Brien"));
    clsAttDoc in;
    WorksheetPtr sheet = doc;
    face.AttribsToSPIS(sheet, in);
    bool found = false;
    for (const HyperlinkData& h : spis->HyperlinkList())
        found = found || h.subAddress == QStringLiteral("'O''Brien'!A1");
    EXPECT_TRUE(found);
    // A name with a blank is quoted as well.
    EXPECT_EQ(SheetA1SubAddress(QStringLiteral("Д 1")), QStringLiteral("'Д 1'!A1"));
}

TEST_F(KalvexTest, HyperlinkOnSpisokOnOneCellAndOnTwo)
{
    // On one cell: the cell shows "список", nothing is merged, and column H gets width 7.
    face.HyperlinkOnSpisok(ws->GetRange(QStringLiteral("H1")));
    EXPECT_TRUE(ws->Merges().empty());
    EXPECT_EQ(T(ws, QStringLiteral("H1")), QStringLiteral("список"));
    EXPECT_DOUBLE_EQ(ws->ColumnWidth(8), 7);
    // On two cells: L1:L2 is merged into one area (rows 1–2, column 12). Each of the two
    // hyperlinks points to an unquoted "список!A1".
    face.HyperlinkOnSpisok(ws->GetRange(QStringLiteral("L1:L2")));
    ASSERT_EQ(ws->Merges().size(), 1u);
    EXPECT_EQ(ws->Merges()[0], (Area{1, 12, 2, 12}));
    ASSERT_EQ(ws->HyperlinkList().size(), 2u);
    for (const HyperlinkData& h : ws->HyperlinkList()) {
        EXPECT_EQ(h.subAddress, QStringLiteral("список!A1"));
        EXPECT_EQ(h.textToDisplay, QStringLiteral("список"));
    }
}

TEST_F(KalvexTest, LfToCrLf)
{
    // A bare "\n" gets a "\r" in front, and an existing "\r\n" stays one pair. The worked cases
    // also cover a leading "\n" at index 0, plain text and an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\nb\nc", "a\r\nb\r\nc"},
        {"a\r\nb\nc", "a\r\nb\r\nc"},   // existing pairs stay single pairs
        {"a\r\nb\r\nc", "a\r\nb\r\nc"}, // already Windows breaks: unchanged
        {"\nab", "\nab"},               // its only line feed is the first character
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(face.LfToCrLf(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(SpisLinkTextTest, OnlyTheProgramsOwnLinkShape)
{
    // Accepted: the exact lower-case name "список", an optional "=", and "R<row>C<col>" with no
    // leading zeros, row 1..1048576, column 1..16384, and nothing after. A zero, out-of-range or
    // zero-padded index, another letter case, a suffix, A1 form or any other text is rejected.
    const std::pair<const char*, bool> cases[] = {
        {"=список!R7C3", true},        {"список!R7C5", true},        {"=список!R1048576C16384", true},
        {"=список!R7C0", false},       {"=список!R0C3", false},      {"=список!R1048577C1", false},
        {"=Список!R7C3", false},       {"=список!R7C3&\"\"", false}, {"=HYPERLINK(\"x\")", false},
        {"=список!A1", false},         {"=список!R07C3", false},     {"", false},
        {"=cmd|' /C calc'!A0", false},
    };
    for (const auto& [text, ok] : cases)
        EXPECT_EQ(IsSpisLinkText(QString::fromUtf8(text)), ok) << text;
    // SpisLinkText takes the row first and the column second.
    EXPECT_EQ(SpisLinkText(5, 3), QStringLiteral("=список!R5C3"));
}

} // namespace
} // namespace zk::test
