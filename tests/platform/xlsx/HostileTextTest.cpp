// Texts the program can hold that XML cannot carry as they are (control characters, the
// non-characters, halves of surrogate pairs, escape-like sequences), in every place a
// workbook keeps a text: saved, read back the same by our reader and opened by openpyxl.
// And the sheet data in whatever pieces the save asks for.
#include <QFile>
#include <QProcess>

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/SheetDataXml.h"
#include "platform/xlsx/XlsxPackage.h"
#include "platform/xlsx/XlsxSheetUpdate.h"
#include "platform/xlsx/XlsxText.h"
#include "platform/xlsx/XmlWellFormed.h"
#include "XlsxFixture.h"
#include "support/FileBytes.h"

namespace zk::test {
namespace {

// Whether openpyxl loads the file, and what it reads as its sheets' names.
bool OpenpyxlOpens(const QString& file, QString* error = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, openpyxl\n"
                            "wb = openpyxl.load_workbook(sys.argv[1])\n"
                            "for ws in wb.worksheets:\n"
                            "    [c.value for row in ws.iter_rows() for c in row]\n"),
             file});
    p.waitForFinished(120000);
    if (error)
        *error = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString Controls()
{
    QString s = QStringLiteral("а");
    for (char16_t c = 0; c < 0x20; ++c)
        s += QChar(c);
    return s + QStringLiteral("я");
}

struct HardText {
    const char* name;
    QString text;
};

void PrintTo(const HardText& t, std::ostream* os) { *os << t.name; }

const QString kEmoji =
    QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("cd"); // the pair at 3 and 4

const HardText kTexts[] = {
    {"ControlCharacters", Controls()},
    {"NonCharacters", QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("y")},
    {"LoneSurrogates",
     QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00) + QStringLiteral("c") + QChar(0xDBFF)},
    {"EscapeLike", QStringLiteral("_x0041_ _x004a_ _X0041_ _x00_")},
    {"SignedEscape", QStringLiteral("_x+12F_")},
    {"HexPrefixEscape", QStringLiteral("_x0x41_")},
    // An escape-like text that the code of the next character would close.
    {"EscapeClosedByACode", QStringLiteral("b_x005F") + QChar(0xFFFF) + QStringLiteral("x0041_ _x0041\r_x1234\x01")},
    {"EmojiAcrossARunBoundary", kEmoji},
    // A decoder takes it at the start for the mark of the encoding, not for a character.
    {"ByteOrderMarks", QChar(0xFEFF) + QStringLiteral("x") + QChar(0xFEFF)},
    {"Longest", QString(32767 - 9, u'Ж') + QStringLiteral("_x0041_\x01\x02")},
};

class HardTexts : public XlsxTest, public testing::WithParamInterface<HardText> {};

// The text in a cell, a sheet's name, a font's name, a number format, a link's place and
// tip, and a formula's string: each place at most as long as the format lets it be.
TEST_P(HardTexts, ComeBackFromEveryPlace)
{
    const QString text = GetParam().text;
    const QString shortText = text.left(31);
    QString literal = text.left(200);
    literal.replace(u'"', QStringLiteral("\"\""));
    const QString address = QStringLiteral("https://example.org/") + text.left(40);

    Worksheet& s = *ws;
    s.set_Name(shortText);
    s.SetValue(1, 1, CellValue::FromText(text), false);
    if (text == kEmoji)
        s.Cells(1, 1).Characters(4, 2).Font().set_Subscript(true); // begins inside the pair
    s.Cells(2, 1).Font().set_Name(shortText);
    s.Cells(2, 1).set_Value(QStringLiteral("шрифт"));
    s.Cells(3, 1).set_NumberFormat(text.left(255));
    s.Cells(3, 1).set_Value(QStringLiteral("формат"));
    s.Cells(4, 1).set_Formula(QStringLiteral("=\"") + literal + u'"');
    // A link's texts are kept to what libxlsxwriter takes (255 characters, escapes counted).
    const QString linkText = text.left(34);
    s.Hyperlinks().Add(s.Cells(5, 1), address, QString(), linkText, QStringLiteral("ссылка"));
    s.Hyperlinks().Add(s.Cells(6, 1), QString(), linkText, QString(), QStringLiteral("место"));
    // Two pictures, the first named by the text: the drawing part is written by libxlsxwriter
    // and then given the names and the exact places, the second picture's after the first's.
    const QString png = MakePng(40, 20);
    s.Shapes().AddPicture(png, false, true, 36.3, 75.4, 60, 30).set_Name(shortText);
    s.Shapes().AddPicture(png, false, true, 150, 300, 120.75, 45).set_Name(QStringLiteral("LOGO"));

    const QString file = Path(QStringLiteral("texts.xlsx"));
    XlsxWriter::Save(*book, file);
    // Every part whole and well-formed, the drawing among them.
    EXPECT_NO_THROW(XlsxPackage::OpenFile(file).CheckWhole());
    const WorkbookPtr back = XlsxReader::Load(file);
    Worksheet& b = *back->Worksheets(1);
    // A sheet's name is the format's plain string, where Excel allows no control character.
    EXPECT_EQ(b.Name(), xlsxtext::WithoutForbidden(shortText, u'_'));
    EXPECT_EQ(b.RawValue(1, 1).text, text);
    EXPECT_EQ(b.EffectiveStyle(2, 1).fontName, shortText);
    EXPECT_EQ(b.EffectiveStyle(3, 1).numberFormat, text.left(255));
    EXPECT_EQ(b.FormulaText(4, 1), s.FormulaText(4, 1));
    EXPECT_EQ(b.EvaluatedValue(4, 1).text, text.left(200));
    ASSERT_EQ(b.HyperlinkList().size(), 2u);
    // An address takes no escape: its control characters go as %HH, as in any address
    // (and libxlsxwriter writes a blank as %20).
    EXPECT_EQ(b.HyperlinkList()[0].address, xlsxtext::AddressForXml(address).replace(u' ', QStringLiteral("%20")));
    EXPECT_EQ(b.HyperlinkList()[0].screenTip, linkText);
    EXPECT_EQ(b.HyperlinkList()[1].subAddress, linkText);
    ASSERT_EQ(b.PictureList().size(), 2u);
    EXPECT_EQ(b.PictureList()[0].name, s.PictureList()[0].name);
    EXPECT_EQ(b.PictureList()[1].name, QStringLiteral("LOGO"));
    EXPECT_NEAR(b.PictureLeft(b.PictureList()[0]), 36.3, 1e-4);
    EXPECT_NEAR(b.PictureTop(b.PictureList()[1]), 300, 1e-4);

    QString error;
    EXPECT_TRUE(OpenpyxlOpens(file, &error)) << error.toStdString();

    // Saved again, the file is the same: nothing grows by a save and a load.
    const QString again = Path(QStringLiteral("again.xlsx"));
    XlsxWriter::Save(*back, again);
    const WorkbookPtr twice = XlsxReader::Load(again);
    EXPECT_EQ(twice->Worksheets(1)->RawValue(1, 1).text, text);
    EXPECT_EQ(twice->Worksheets(1)->FormulaText(4, 1), s.FormulaText(4, 1));
}

// A workbook on disk filled again: the text goes into a new cell, a new font's name and a new
// number format of the one sheet the fill writes, the rest of the package is copied. Every
// part whole and well-formed, the text read back the same by our reader, the file opened by
// openpyxl.
TEST_P(HardTexts, ComeBackFromAFillOfAWorkbookOnDisk)
{
    const QString text = GetParam().text;
    ws->SetValue(1, 1, CellValue::FromText(QStringLiteral("прежний текст")), false);
    const QString file = Path(QStringLiteral("filled.xlsx"));
    XlsxWriter::Save(*book, file);
    const QByteArray bytes = FileBytes(file);
    const WorkbookPtr loaded = XlsxReader::LoadFromMemory(bytes, QStringLiteral("filled.xlsx"));
    Worksheet& s = *loaded->Worksheets(1);
    const std::unique_ptr<Worksheet> before = s.TakeSnapshot();
    s.SetValue(2, 1, CellValue::FromText(text), false);
    s.Cells(3, 1).Font().set_Name(text.left(31));
    s.Cells(3, 1).set_Value(QStringLiteral("шрифт"));
    s.Cells(4, 1).set_NumberFormat(text.left(255));
    s.Cells(4, 1).set_Value(QStringLiteral("формат"));
    XlsxSheetUpdate::Save(bytes, *loaded, s, *before, file);

    EXPECT_NO_THROW(XlsxPackage::OpenFile(file).CheckWhole());
    const WorkbookPtr back = XlsxReader::Load(file);
    Worksheet& b = *back->Worksheets(1);
    EXPECT_EQ(b.RawValue(1, 1).text, QStringLiteral("прежний текст"));
    EXPECT_EQ(b.RawValue(2, 1).text, text);
    EXPECT_EQ(b.EffectiveStyle(3, 1).fontName, text.left(31));
    EXPECT_EQ(b.EffectiveStyle(4, 1).numberFormat, text.left(255));
    QString error;
    EXPECT_TRUE(OpenpyxlOpens(file, &error)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Texts, HardTexts, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<HardText>& info) { return std::string(info.param.name); });

// A run's edge inside a surrogate pair moves past the pair: the emoji stays whole.
TEST_F(XlsxTest, ARunNeverSplitsACharacter)
{
    ws->SetValue(1, 1, CellValue::FromText(kEmoji), false);
    ws->Cells(1, 1).Characters(4, 2).Font().set_Superscript(true);
    const WorkbookPtr back = SaveAndLoad();
    const Cell* cell = back->Worksheets(1)->CellAt(1, 1);
    ASSERT_TRUE(cell && cell->runs);
    ASSERT_EQ(cell->runs->size(), 1u);
    EXPECT_EQ(cell->runs->front().start, 5);
    EXPECT_EQ(cell->text, kEmoji);
}

// Sheet names that are the same once cleaned stay apart in the file.
TEST_F(XlsxTest, CleanedSheetNamesStayApart)
{
    ws->set_Name(QStringLiteral("ПЭ3\x01"));
    book->Add(nullptr, ws)->set_Name(QStringLiteral("ПЭ3\x02"));
    book->Add(nullptr, book->Worksheets(2))->set_Name(QStringLiteral("ПЭ3_ (2)"));
    const WorkbookPtr back = SaveAndLoad();
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Worksheets(1)->Name(), QStringLiteral("ПЭ3_"));
    EXPECT_EQ(back->Worksheets(2)->Name(), QStringLiteral("ПЭ3_ (3)"));
    EXPECT_EQ(back->Worksheets(3)->Name(), QStringLiteral("ПЭ3_ (2)"));
}

// Exactly "_x" + four hex digits + "_" is an escape, in texts and formulas alike; a save
// and a load give back every text as it was, however often they are repeated.
TEST_F(XlsxTest, EscapesReadBackExactlyAndNeverGrow)
{
    ws->Cells(1, 1).set_Formula(QStringLiteral("=\"a_x0041_b\""));
    ws->SetValue(2, 1, CellValue::FromText(QStringLiteral("_x+12F_ _x0x41_ _x 041_ _x0041_")), false);
    WorkbookPtr current = book;
    for (int round = 1; round <= 3; ++round) {
        const QString file = Path(QStringLiteral("round%1.xlsx").arg(round));
        XlsxWriter::Save(*current, file);
        current = XlsxReader::Load(file);
        EXPECT_EQ(current->Worksheets(1)->FormulaText(1, 1), QStringLiteral("=\"a_x0041_b\"")) << round;
        EXPECT_EQ(current->Worksheets(1)->EvaluatedValue(1, 1).text, QStringLiteral("a_x0041_b")) << round;
        EXPECT_EQ(current->Worksheets(1)->RawValue(2, 1).text, QStringLiteral("_x+12F_ _x0x41_ _x 041_ _x0041_"))
            << round;
    }
}

// ---- Sheet data in pieces ------------------------------------------------------------------

// The sheet's <sheetData> and <mergeCells> as SheetDataXml gives them in pieces of `chunk`.
QByteArray SheetXml(Worksheet& sheet, qsizetype chunk)
{
    SharedStringTable strings;
    SheetDataXml data(sheet, strings, [](uint32_t) { return 0; });
    data.Prepare();
    QByteArray all;
    QByteArray piece;
    // Bounded: a writer that never ends shows as too many bytes, not as a hang.
    while (data.Next(piece, chunk) && all.size() < (1 << 22)) {
        all += piece;
        piece.clear();
    }
    return all;
}

// However the pieces fall (one byte, 64 KiB, around it, everything at once), the bytes
// are the same, with the closing tags once and every merged area. The sizes put the end
// of the last row before, on and after a piece's edge.
TEST_F(XlsxTest, SheetDataIsTheSameInAnyPieces)
{
    Worksheet& s = *ws;
    s.Merge(Area{1, 1, 2, 2});
    s.Merge(Area{5, 3, 5, 6});
    // One long row of numbers, then rows until the last row's end crosses 64 KiB.
    for (int c = 1; c <= 2000; ++c)
        s.SetValue(3, c, CellValue::FromNumber(c), false);
    const qsizetype oneRow = SheetXml(s, 1 << 30).size();
    ASSERT_LT(oneRow, 1 << 16);
    int row = 4;
    for (; SheetXml(s, 1 << 30).size() < (1 << 16) + 200; ++row)
        s.SetValue(row, 1, CellValue::FromNumber(row * 0.5), false);
    const QByteArray whole = SheetXml(s, 1 << 30);
    EXPECT_EQ(whole.count("</sheetData>"), 1);
    EXPECT_EQ(whole.count("<mergeCell "), 2);
    EXPECT_TRUE(whole.endsWith("</mergeCells>"));
    for (const qsizetype chunk : {qsizetype(1), qsizetype(1 << 16) - 1, qsizetype(1 << 16), qsizetype(1 << 16) + 1})
        EXPECT_EQ(SheetXml(s, chunk), whole) << "pieces of " << chunk;
    // Cutting the last rows one by one moves the end across the edge of a 64 KiB piece.
    for (int last = row - 1; last > row - 40; --last) {
        s.ClearArea(Area{last, 1, last, 1}, true, true);
        const QByteArray expected = SheetXml(s, 1 << 30);
        ASSERT_EQ(SheetXml(s, 1 << 16), expected) << "rows up to " << last;
    }
    // And through a whole save: the merges are there after loading.
    const WorkbookPtr back = SaveAndLoad();
    EXPECT_EQ(back->Worksheets(1)->Merges().size(), 2u);
}

// ---- The final check -------------------------------------------------------------------------

// Every XML part is parsed whole: a fault anywhere, not only at the head or the tail, is
// found, and named with its part.
TEST(XmlWellFormedCheck, FindsFaultsAnywhereInAPart)
{
    struct Case {
        const char* name;
        QByteArray xml;
        bool good;
    };
    const QByteArray head = "<?xml version=\"1.0\"?>\n<sst count=\"1\"><si><t>";
    const QByteArray tail = "</t></si></sst>";
    const Case cases[] = {
        {"plain", head + "текст &amp; &#x41; &#65;" + tail, true},
        {"controlCharacter", head + "a\x01" + "b" + tail, false},
        {"nonCharacter", head + "a\xEF\xBF\xBE" + tail, false},
        {"surrogateHalf", head + "a\xED\xA0\x80" + tail, false},
        {"notUtf8", head + "a\xD0" + tail, false},
        {"unknownEntity", head + "&nbsp;" + tail, false},
        {"referenceToNul", head + "&#0;" + tail, false},
        {"closedTwice", head + tail + "</sheetData>", false},
        {"wrongEndTag", head + "</r></si></sst>", false},
        {"cutShort", head + "abc</t></si>", false},
        {"repeatedAttribute", "<sst a=\"1\" a=\"2\"/>", false},
        {"unquotedAttribute", "<sst a=1/>", false},
        {"secondRoot", "<sst/><sst/>", false},
        {"doctype", "<!DOCTYPE sst [<!ENTITY a \"b\">]><sst/>", false},
        {"commentAndCdata", "<sst><!-- a --><si><t><![CDATA[<&>]]></t></si></sst>\n", true},
    };
    for (const Case& c : cases) {
        // In whole and in one-byte pieces alike.
        for (const qsizetype piece : {qsizetype(1), c.xml.size()}) {
            XmlWellFormed check;
            for (qsizetype at = 0; at < c.xml.size(); at += piece)
                check.Feed(QByteArrayView(c.xml).sliced(at, std::min(piece, c.xml.size() - at)));
            EXPECT_EQ(check.Finish().isEmpty(), c.good) << c.name << " in pieces of " << piece;
        }
    }
}

} // namespace
} // namespace zk::test
