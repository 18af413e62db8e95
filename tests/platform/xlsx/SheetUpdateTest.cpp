// A workbook read from a file made elsewhere and saved back after one of its sheets changed:
// what the change reached is written, everything else stays as the file held it, read back
// by openpyxl and byte for byte in the package.
#include "XlsxFixture.h"

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxSheetUpdate.h"
#include "support/FileBytes.h"

#include <QJsonArray>

using namespace zk;
using namespace zk::test;

namespace {

class SheetUpdate : public XlsxTest {
public:
    // A user's workbook made by openpyxl: a sheet "Лист" with a note and its comment beside
    // what it holds, and the sheets and things the program does not model.
    QString UserBook()
    {
        const QString path = Path(QStringLiteral("Книга пользователя.xlsx"));
        EXPECT_TRUE(MakeWithOpenpyxl(QStringLiteral("userbook"), path,
                                     QStringLiteral(R"({"notes": [["Лист", "L2", "Заметка пользователя"]]})")));
        return path;
    }

    // The same workbook opened and saved again by LibreOffice (which computes the formulas'
    // values and writes every part in its own way).
    QString SavedByLibreOffice()
    {
        const QString made = UserBook();
        const QString out = Path(QStringLiteral("lo"));
        QDir().mkpath(out);
        EXPECT_TRUE(Convert(made, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), out, Path(QStringLiteral("profile"))));
        return QDir(out).filePath(QFileInfo(made).fileName());
    }

    // Loads the file, changes the sheet with `change`, and saves it back to `out`.
    void ChangeAndSave(const QString& file, const QString& sheetName, const std::function<void(Worksheet&)>& change,
                       const QString& out)
    {
        const QByteArray bytes = FileBytes(file);
        const WorkbookPtr loaded = XlsxReader::LoadFromMemory(bytes, QFileInfo(file).fileName());
        const WorksheetPtr ws = loaded->Worksheets(sheetName);
        const std::unique_ptr<Worksheet> before = ws->TakeSnapshot();
        change(*ws);
        XlsxSheetUpdate::Save(bytes, *loaded, *ws, *before, out);
    }
};

// The change: new rows below what the sheet holds (a format of their own, a number, a
// merged area), a wider column and another zoom.
void AddRows(Worksheet& ws)
{
    const Range title = ws.GetRange(QStringLiteral("A10"));
    title.set_Value(QStringLiteral("Новая строка"));
    title.Font().set_Name(QStringLiteral("ISOCPEUR"));
    title.Font().set_Size(14);
    title.Font().set_Italic(true);
    title.set_HorizontalAlignment(xl::xlCenter);
    ws.GetRange(QStringLiteral("B11")).set_Value(42.5);
    ws.GetRange(QStringLiteral("A12:C12")).Merge();
    ws.GetRange(QStringLiteral("A12")).set_Value(QStringLiteral("Объединено"));
    ws.Columns(3).set_ColumnWidth(20);
    ws.Window().set_Zoom(75);
}

// What openpyxl reads of everything but the changed sheet, and of that sheet what the
// change did not reach: the note beside it and its comment.
QJsonObject Untouched(QJsonObject all)
{
    QJsonObject sheets = all[u"sheets"].toObject();
    const QJsonObject changed = sheets[u"Лист"].toObject();
    QJsonObject kept;
    kept[u"A1"] = changed[u"cells"].toObject()[u"A1"];
    kept[u"L2"] = changed[u"cells"].toObject()[u"L2"];
    kept[u"comments"] = changed[u"comments"];
    sheets[u"Лист"] = kept;
    all[u"sheets"] = sheets;
    all.remove(u"active");
    return all;
}

TEST_F(SheetUpdate, KeepsEverythingTheChangeDidNotReach)
{
    ASSERT_FALSE(Soffice().isEmpty()) << "LibreOffice is part of the test setup";
    struct Case {
        const char* name;
        QString (SheetUpdate::*file)();
    };
    for (const Case& c : {Case{"made by openpyxl", &SheetUpdate::UserBook},
                          Case{"saved by LibreOffice", &SheetUpdate::SavedByLibreOffice}}) {
        SCOPED_TRACE(c.name);
        const QString file = (this->*c.file)();
        const QString out = Path(QStringLiteral("Заполнена.xlsx"));
        ChangeAndSave(file, QStringLiteral("Лист"), AddRows, out);

        // Byte for byte: every part but the sheet's and the styles'.
        const Entries before = Unzip(file), after = Unzip(out);
        ASSERT_FALSE(after.empty());
        std::set<std::string> differ;
        for (const auto& [name, bytes] : before)
            if (!after.count(name) || after.at(name) != bytes)
                differ.insert(name);
        for (const auto& [name, bytes] : after)
            if (!before.count(name))
                differ.insert(name);
        EXPECT_EQ(differ, (std::set<std::string>{"xl/styles.xml", "xl/worksheets/sheet1.xml"}));

        // Read by openpyxl: the other sheets, names, charts, the note and its comment as they
        // were; the new rows as the program wrote them.
        const QJsonObject was = ReadWithOpenpyxl(file), is = ReadWithOpenpyxl(out);
        EXPECT_EQ(Untouched(is), Untouched(was));
        const QJsonObject calc = is[u"sheets"].toObject()[u"Расчет"].toObject();
        EXPECT_EQ(calc[u"cells"].toObject()[u"B6"].toObject()[u"value"].toString().left(9), u"=VLOOKUP(");
        EXPECT_EQ(calc[u"validations"].toArray().size(), 1);
        EXPECT_EQ(calc[u"conditional"].toArray().size(), 1);
        EXPECT_EQ(calc[u"images"].toInt(), 1);
        EXPECT_EQ(is[u"charts"].toObject().size(), 1);
        EXPECT_EQ(is[u"sheets"].toObject()[u"Скрытый"].toObject()[u"state"].toString(), u"hidden");
        const QJsonObject sheet = is[u"sheets"].toObject()[u"Лист"].toObject();
        const QJsonObject a10 = sheet[u"cells"].toObject()[u"A10"].toObject();
        EXPECT_EQ(a10[u"value"].toString(), u"Новая строка");
        EXPECT_EQ(a10[u"font"].toObject()[u"name"].toString(), u"ISOCPEUR");
        EXPECT_EQ(a10[u"font"].toObject()[u"size"].toDouble(), 14);
        EXPECT_TRUE(a10[u"font"].toObject()[u"italic"].toBool());
        EXPECT_EQ(a10[u"align"].toObject()[u"horizontal"].toString(), u"center");
        EXPECT_EQ(sheet[u"cells"].toObject()[u"B11"].toObject()[u"value"].toDouble(), 42.5);
        EXPECT_TRUE(sheet[u"merges"].toArray().contains(QStringLiteral("A12:C12")));
        EXPECT_EQ(sheet[u"view"].toObject()[u"zoom"].toInt(), 75);
        EXPECT_NEAR(sheet[u"widths"].toObject()[u"C"].toDouble(), 20, 0.8);

        // The program reads it back as it left it, and LibreOffice opens it.
        const WorkbookPtr back = XlsxReader::Load(out);
        EXPECT_EQ(back->Worksheets(QStringLiteral("Лист"))->CellText(10, 1), QStringLiteral("Новая строка"));
        EXPECT_EQ(back->Worksheets(QStringLiteral("Лист"))->EffectiveStyle(10, 1).fontName, QStringLiteral("ISOCPEUR"));
        const QString pdfDir = Path(QStringLiteral("pdf"));
        QDir().mkpath(pdfDir);
        EXPECT_TRUE(Convert(out, QStringLiteral("pdf"), pdfDir, Path(QStringLiteral("profile"))));
        EXPECT_TRUE(QFileInfo::exists(QDir(pdfDir).filePath(QStringLiteral("Заполнена.pdf"))));
        QFile::remove(out);
    }
}

// A package of the bare parts, its sheet's elements with the prefix "x:", two cells sharing
// the formula of a third, and a calculation chain.
QByteArray PrefixedBook()
{
    const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    Entries e;
    e["[Content_Types].xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
        R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
        R"(<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>)"
        R"(</Types>)";
    e["_rels/.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type=")"
        + rel + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
    e["xl/workbook.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?><x:workbook xmlns:x=")" + ns + R"(" xmlns:r=")"
                           + rel
                           + R"("><x:sheets><x:sheet name="Лист" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>)";
    e["xl/_rels/workbook.xml.rels"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type=")"
        + rel + R"(/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type=")" + rel
        + R"(/styles" Target="styles.xml"/><Relationship Id="rId3" Type=")" + rel
        + R"(/calcChain" Target="calcChain.xml"/></Relationships>)";
    e["xl/styles.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><x:styleSheet xmlns:x=")" + ns
        + R"("><x:fonts count="1"><x:font><x:sz val="10"/><x:name val="Arial"/></x:font></x:fonts>)"
          R"(<x:fills count="2"><x:fill><x:patternFill patternType="none"/></x:fill><x:fill><x:patternFill patternType="gray125"/></x:fill></x:fills>)"
          R"(<x:borders count="1"><x:border/></x:borders><x:cellStyleXfs count="1"><x:xf/></x:cellStyleXfs>)"
          R"(<x:cellXfs count="1"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></x:cellXfs></x:styleSheet>)";
    e["xl/worksheets/sheet1.xml"] =
        R"(<?xml version="1.0" encoding="UTF-8"?><x:worksheet xmlns:x=")" + ns
        + R"("><x:sheetData>)"
          R"(<x:row r="1"><x:c r="A1"><x:v>1</x:v></x:c><x:c r="B1"><x:f t="shared" ref="B1:B3" si="0">A1*2</x:f><x:v>2</x:v></x:c></x:row>)"
          R"(<x:row r="2"><x:c r="A2"><x:v>2</x:v></x:c><x:c r="B2"><x:f t="shared" si="0"/><x:v>4</x:v></x:c></x:row>)"
          R"(<x:row r="3"><x:c r="A3"><x:v>3</x:v></x:c><x:c r="B3"><x:f t="shared" si="0"/><x:v>6</x:v></x:c></x:row>)"
          R"(</x:sheetData></x:worksheet>)";
    e["xl/calcChain.xml"] = R"(<?xml version="1.0" encoding="UTF-8"?><calcChain xmlns=")" + ns
                            + R"("><c r="B1" i="1"/><c r="B2"/><c r="B3"/></calcChain>)";
    return MakeZip(e);
}

// The file's own form of its parts is kept where the change writes into it (a prefix of
// the sheet's namespace, formulas shared by cells); a formula the change took away leaves
// the cells sharing it with their values, and the calculation chain, which would name it,
// goes with its content type and relationship.
TEST_F(SheetUpdate, SharedFormulasAndPrefixedPartsStayWhole)
{
    struct Case {
        const char* name;
        const char* cell;  // the cell changed
        bool formulasStay; // B2 and B3 still share the formula of B1
    };
    for (const Case& c : {Case{"a value of its own", "A3", true}, Case{"the shared formula's cell", "B1", false}}) {
        SCOPED_TRACE(c.name);
        const QString file = Path(QStringLiteral("prefixed.xlsx"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PrefixedBook());
        f.close();
        const QString out = Path(QStringLiteral("changed.xlsx"));
        ChangeAndSave(
            file, QStringLiteral("Лист"),
            [&](Worksheet& ws) { ws.GetRange(QString::fromLatin1(c.cell)).set_Value(QStringLiteral("новое")); }, out);

        const Entries after = Unzip(out);
        EXPECT_EQ(after.count("xl/calcChain.xml") == 1, c.formulasStay);
        EXPECT_EQ(after.at("[Content_Types].xml").contains("calcChain"), c.formulasStay);
        EXPECT_EQ(after.at("xl/_rels/workbook.xml.rels").contains("calcChain"), c.formulasStay);
        const QJsonObject cells = ReadWithOpenpyxl(out)[u"sheets"].toObject()[u"Лист"].toObject()[u"cells"].toObject();
        EXPECT_EQ(cells[QString::fromLatin1(c.cell)].toObject()[u"value"].toString(), u"новое");
        for (const char* shared : {"B2", "B3"}) {
            const QJsonObject cell = cells[QString::fromLatin1(shared)].toObject();
            EXPECT_EQ(cell[u"type"].toString(), c.formulasStay ? u"f" : u"n") << shared;
            EXPECT_EQ(cell[u"cached"].toDouble(), shared == std::string("B2") ? 4 : 6) << shared;
        }
        const WorkbookPtr back = XlsxReader::Load(out);
        EXPECT_EQ(back->Worksheets(1)->CellText(2, 2), QStringLiteral("4"));
        EXPECT_EQ(back->Worksheets(1)->CellText(1, 1), QStringLiteral("1"));
    }
}

// Rows taken away under a blank row with a format of its own (the bordered last row of a
// table, say): the row that moves up brings its own cells, and the formats of the blank cells
// that were there go with them.
TEST_F(SheetUpdate, ABlankCellThatLosesItsFormatLosesItInTheFile)
{
    Application app;
    const WorkbookPtr made = app.WorkbooksAdd();
    Worksheet& ws = *made->Worksheets(1);
    for (const char* blank : {"A20", "B20"})
        ws.GetRange(QString::fromLatin1(blank)).Font().set_Bold(true);
    ws.GetRange(QStringLiteral("A21")).set_Value(QStringLiteral("Итого"));
    const QString file = Path(QStringLiteral("Таблица.xlsx"));
    XlsxWriter::Save(*made, file);

    ChangeAndSave(
        file, made->Worksheets(1)->Name(), [](Worksheet& s) { s.DeleteRows(20, 1); }, file);
    const WorkbookPtr back = XlsxReader::Load(file);
    Worksheet& b = *back->Worksheets(1);
    EXPECT_EQ(b.CellText(20, 1), QStringLiteral("Итого"));
    EXPECT_FALSE(b.EffectiveStyle(20, 1).bold);
    EXPECT_FALSE(b.EffectiveStyle(20, 2).bold) << "the blank cell kept the format of the row taken away";
}

// A save through a symbolic link goes through it: the link stays, the file it leads to gets
// the fill and keeps its rights (a file of the owner and the group alone stays so).
TEST_F(SheetUpdate, ASaveThroughALinkKeepsTheLinkAndTheRights)
{
    const QString target = UserBook();
    ASSERT_TRUE(
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    const QFileDevice::Permissions rights = QFile::permissions(target);
    const QString link = Path(QStringLiteral("Ссылка на книгу.xlsx"));
    ASSERT_TRUE(QFile::link(target, link));

    ChangeAndSave(link, QStringLiteral("Лист"), AddRows, link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(QFile::permissions(target), rights);
    const WorkbookPtr back = XlsxReader::Load(target);
    EXPECT_EQ(back->Worksheets(QStringLiteral("Лист"))->CellText(10, 1), QStringLiteral("Новая строка"));
}

// A save that fails leaves the file as it was: the package the workbook was read from is no
// longer the file's (another sheet count), or the file may not be written.
TEST_F(SheetUpdate, AFailedSaveLeavesTheFile)
{
    const QString file = UserBook();
    const QByteArray bytes = FileBytes(file);
    const WorkbookPtr loaded = XlsxReader::LoadFromMemory(bytes, QStringLiteral("book.xlsx"));
    const WorksheetPtr ws = loaded->Worksheets(QStringLiteral("Лист"));
    const std::unique_ptr<Worksheet> before = ws->TakeSnapshot();
    AddRows(*ws);

    const auto files = [this] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    // Read from another package.
    Application scratch;
    const WorkbookPtr other = scratch.WorkbooksAdd();
    XlsxWriter::Save(*other, Path(QStringLiteral("other.xlsx")));
    const QStringList there = files();
    EXPECT_THROW(XlsxSheetUpdate::Save(FileBytes(Path(QStringLiteral("other.xlsx"))), *loaded, *ws, *before, file),
                 SheetError);
    EXPECT_EQ(FileBytes(file), bytes);

    // A last step that refuses.
    EXPECT_THROW(XlsxSheetUpdate::Save(bytes, *loaded, *ws, *before, file,
                                       [](const QString&, QString& cause) {
                                           cause = QStringLiteral("занят");
                                           return false;
                                       }),
                 SheetError);
    EXPECT_EQ(FileBytes(file), bytes);
    EXPECT_EQ(files(), there) << "no staging file is left";
}

} // namespace
