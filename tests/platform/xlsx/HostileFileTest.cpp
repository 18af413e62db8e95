// Damaged and hostile packages: each gives SheetError 1004 with a clear description, or
// loads with the offending part dropped; nothing is read from or written to disk by the
// names inside the archive, and no link is followed.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxPackage.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

// Package-root relationships: one officeDocument relationship that points the loader at
// xl/workbook.xml. Every package the tests build starts from this part.
const char* kRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// Declares one sheet named "Лист1". Its r:id rId1 is looked up in kWorkbookRels.
// DoctypeWithEntities replaces this text, and inRoot splices extra attributes into it.
const char* kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
// Targets are relative to xl/, so rId1 resolves to xl/worksheets/sheet1.xml and rId2 to
// xl/sharedStrings.xml. WithStyles appends rId3 by replacing the closing tag.
const char* kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

QByteArray SheetXml(const QByteArray& data, const QByteArray& tail = {})
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)"
           + data + "</sheetData>" + tail + "</worksheet>";
}

// Builds five parts: root rels, workbook, its rels, the given sheet and a one-entry string table.
// Index 0 is "один", so any other t="s" index is out of range. Tests overwrite or erase keys of
// the returned Entries before zipping.
Entries Minimal(const QByteArray& sheet)
{
    return {{"_rels/.rels", kRels},
            {"xl/workbook.xml", kWorkbook},
            {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/worksheets/sheet1.xml", sheet},
            {"xl/sharedStrings.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>один</t></si></sst>)"}};
}

// Loads from memory and returns the refusal's description, or an empty string when the load
// succeeds. A refusal numbered other than 1004 still returns its text but fails the test. Callers
// test for a substring, so an empty result never contains the expected piece.
QString LoadError(const QByteArray& bytes, const XlsxLimits& limits = {})
{
    try {
        XlsxReader::LoadFromMemory(bytes, QStringLiteral("x.xlsx"), limits);
    } catch (const SheetError& e) {
        EXPECT_EQ(e.Number(), 1004);
        return e.Description();
    }
    return {};
}

TEST(XlsxHostile, MinimalPackageLoads)
{
    // B2 is a shared-string cell pointing at index 0; C2 holds a plain number.
    WorkbookPtr b = XlsxReader::LoadFromMemory(
        MakeZip(Minimal(SheetXml(R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2"><v>2.5</v></c></row>)"))),
        QStringLiteral("x.xlsx"));
    EXPECT_EQ(b->Worksheets(1)->Name(), QStringLiteral("Лист1"));
    // RawValue takes row, then column, both counted from 1: (2, 2) is B2 and (2, 3) is C2.
    EXPECT_EQ(b->Worksheets(1)->RawValue(2, 2).text, QStringLiteral("один"));
    EXPECT_EQ(b->Worksheets(1)->RawValue(2, 3).number, 2.5);
}

// One case of the parameterised suite. name becomes the instance's name, make builds the package
// bytes anew on each run, errorPart must appear in the description, and limits defaults to a
// default-constructed XlsxLimits.
struct BadCase {
    const char* name;
    std::function<QByteArray()> make;
    const char* errorPart; // a piece of the description
    XlsxLimits limits{};
};
// Found by googletest through argument-dependent lookup, so a failing case prints as its name
// rather than as raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

// Caps the archive at three entries, below the five that Minimal always produces. TooManyEntries
// can therefore hit the entry limit with a package that is otherwise valid.
XlsxLimits Few()
{
    XlsxLimits l;
    l.maxEntries = 3;
    return l;
}

// Each case must give a 1004 whose description starts with the shared prefix and contains
// errorPart (see FailsWithAClearError). The limits member is left at its default except where a
// case passes Few().
const BadCase kBad[] = {
    {"NotAZip", [] { return QByteArray("PK\x03\x04 this is not really a zip file at all"); }, "zip"},
    {"Empty", [] { return QByteArray(); }, "пуст"},
    {"Truncated", [] { return MakeZip(Minimal(SheetXml({}))).left(200); }, "zip"},
    {"TooManyEntries", [] { return MakeZip(Minimal(SheetXml({}))); }, "слишком много частей", Few()},
    {"ZipBomb",
     [] {
         // 64 << 20 is 67,108,864 zero bytes, which compress to a small entry; the description
         // must mention compression (сжата) rather than some other fault.
         Entries e = Minimal(SheetXml({}));
         e["xl/media/zeros.bin"] = QByteArray(64 << 20, '\0');
         return MakeZip(e);
     },
     "сжата"},
    {"DoctypeWithEntities",
     [] {
         // The DOCTYPE declares internal entities only, and the sheet element has no r:id. The
         // part must still be refused, and the message must name DOCTYPE.
         Entries e = Minimal(SheetXml({}));
         e["xl/workbook.xml"] =
             R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets><sheet name="&lol2;" sheetId="1"/></sheets></workbook>)";
         return MakeZip(e);
     },
     "DOCTYPE"},
    {"ExternalEntity",
     [] {
         // The external entity sits in the string table. The expected refusal names the DOCTYPE,
         // not the entity or its target.
         Entries e = Minimal(SheetXml({}));
         e["xl/sharedStrings.xml"] =
             R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY x SYSTEM "file:///etc/passwd">]><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&x;</t></si></sst>)";
         return MakeZip(e);
     },
     "DOCTYPE"},
    {"MalformedXml", [] { return MakeZip(Minimal(SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"))); }, "XML"},
    {"RowBeyondSheet",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"))); }, "строки"},
    {"RowNumberFarPastTheSheet",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="20000000000"><c><v>1</v></c></row>)"))); },
     "номер строки вне листа: 20000000000"},
    {"RowNumberFarPastTheSheetReadByTheXmlReader",
     [] {
         // 20000000000 exceeds both the sheet's last row and a 32-bit int. The message must quote
         // the number as written, not as a wrapped or clamped value.
         QByteArray sheet = SheetXml(R"(<row r="1"><c><v>1</v></c></row><row r="20000000000"><c><v>1</v></c></row>)");
         // The comment before <sheetData> sends the whole sheet through the XML reader, so this
         // case checks that its wording matches the quick reader's wording in the case above.
         sheet.replace("<sheetData>", "<!-- read by the XML reader --><sheetData>");
         return MakeZip(Minimal(sheet));
     },
     "номер строки вне листа: 20000000000"},
    {"RowNumberNotANumber", [] { return MakeZip(Minimal(SheetXml(R"(<row r="2x"><c><v>1</v></c></row>)"))); },
     "номер строки вне листа: 2x"},
    {"ColumnBeyondSheet", [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"))); },
     "адрес"},
    {"StringIndexOutOfRange",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)"))); }, "вне списка"},
    {"StyleIndexOutOfRange",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1" s="40"><v>1</v></c></row>)"))); }, "формата"},
    {"NoWorkbook",
     [] {
         // Removes the part named by the root relationship, while the relationship itself stays.
         Entries e = Minimal(SheetXml({}));
         e.erase("xl/workbook.xml");
         return MakeZip(e);
     },
     "нет части"},
    {"SheetTargetClimbsOut",
     [] {
         // The only relationship climbs above the package root. ResolveTarget turns such a target
         // into an empty name (see TargetsResolveInsideThePackageOnly), and the expected refusal
         // is for having no sheets.
         Entries e = Minimal(SheetXml({}));
         e["xl/_rels/workbook.xml.rels"] =
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../../../../../etc/passwd"/></Relationships>)";
         return MakeZip(e);
     },
     "нет листов"},
};

// Carries no state; each kBad entry becomes one instance.
class XlsxBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(XlsxBadFile, FailsWithAClearError)
{
    // make runs here, so each instance builds fresh bytes, and limits applies to this load only.
    const QString why = LoadError(GetParam().make(), GetParam().limits);
    EXPECT_TRUE(why.contains(QString::fromUtf8(GetParam().errorPart))) << why.toStdString();
    // Every refusal shares this leading phrase, whatever the cause named after it.
    EXPECT_TRUE(why.startsWith(QStringLiteral("Файл книги повреждён"))) << why.toStdString();
}

// The fourth argument names instances after BadCase::name, which must therefore stay a valid
// test-name identifier: letters and digits only.
INSTANTIATE_TEST_SUITE_P(Packages, XlsxBadFile, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsxHostile, ForeignFormulasKeepTheirResultsOnly)
{
    // Formulas outside the program's own language never become formulas: the cell keeps
    // the value the file cached for it.
    const QByteArray rows = R"(<row r="1"><c r="A1"><f>SUM(B1:B3)</f><v>6</v></c>)"
                            R"(<c r="B1" t="str"><f>cmd|' /C calc'!A0</f><v>0</v></c>)"
                            R"(<c r="C1" t="str"><f>UPPER("ab")&amp;D1</f><v>AB</v></c></row>)";
    // The load itself must succeed; none of these formulas refuses the file.
    WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(Minimal(SheetXml(rows))), QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    // A1's SUM and B1's text lose their formulas and keep only their cached <v>. B1 is t="str", so
    // its cached 0 stays the text "0" rather than a number.
    EXPECT_EQ(ws.FormulaText(1, 1), QString());
    EXPECT_EQ(ws.RawValue(1, 1).number, 6);
    EXPECT_EQ(ws.FormulaText(1, 2), QString());
    EXPECT_EQ(ws.RawValue(1, 2).text, QStringLiteral("0"));
    // C1 keeps its formula, returned with a leading "=" and with &amp; unescaped to &.
    EXPECT_EQ(ws.FormulaText(1, 3), QStringLiteral("=UPPER(\"ab\")&D1"));
}

TEST(XlsxHostile, LinkedPicturesAndExternalLinksAreNotFollowed)
{
    // The hyperlink on A1 and the drawing refer to rId5 and rId6 in the sheet's own rels part,
    // added next.
    Entries e =
        Minimal(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                         R"(<hyperlinks><hyperlink ref="A1" r:id="rId5"/></hyperlinks><drawing r:id="rId6"/>)"));
    e["xl/worksheets/_rels/sheet1.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="file:///etc/passwd" TargetMode="External"/><Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
    // The picture is anchored at column 1, row 1, and names rId1 in both r:link and r:embed. The
    // drawing's rels make rId1 an external image.
    e["xl/drawings/drawing1.xml"] =
        R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="12700" cy="12700"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="far"/></xdr:nvPicPr><xdr:blipFill><a:blip r:link="rId1" r:embed="rId1"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    e["xl/drawings/_rels/drawing1.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="http://example.invalid/x.png" TargetMode="External"/></Relationships>)";
    // External targets must not make the load fail.
    WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(e), QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    // The only image is external, so no picture is kept.
    EXPECT_TRUE(ws.PictureList().empty());
    // ASSERT stops the test before the next line indexes an empty list.
    ASSERT_EQ(ws.HyperlinkList().size(), 1u);
    // The external hyperlink survives only as a stored address string.
    EXPECT_EQ(ws.HyperlinkList()[0].address, QStringLiteral("file:///etc/passwd")); // text only
}

TEST(XlsxHostile, LargeSheetsAreCutOnlyBetweenRows)
{
    // A large sheet is read as it inflates; a comment among the rows could carry a
    // "<row" as mere text, so from there on the XML reader reads it and the comment stays
    // text.
    QByteArray rows;
    // 12000 rows of one cell each, each valued by its own row number, so any misplaced or dropped
    // row reads as a wrong value.
    for (int r = 1; r <= 12000; ++r)
        rows += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c></row>").arg(r).toUtf8();
    QByteArray commented = rows;
    // Inserts the comment right before row 6000, about halfway, holding a fake row 9 valued -1.
    // Row 9 must still read 9, so the comment's content never becomes a row.
    const qsizetype mid = commented.indexOf("<row r=\"6000\"");
    commented.insert(mid, R"(<!-- <row r="9"><c r="A9"><v>-1</v></c></row> -->)");
    // The merge comes after </sheetData>, so it also checks that whatever reads the second half
    // still takes the parts after the rows.
    const QByteArray tail = R"(<mergeCells count="1"><mergeCell ref="A12000:B12000"/></mergeCells>)";
    // Both the plain and the commented sheet must give the same values, used area and merge.
    for (const QByteArray& data : {rows, commented}) {
        WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(Minimal(SheetXml(data, tail))), QStringLiteral("x.xlsx"));
        Worksheet& ws = *b->Worksheets(1);
        // Covers the first and last rows, the fake row's number, and rows on both sides of the
        // comment.
        for (int r : {1, 9, 5999, 6000, 6001, 12000})
            EXPECT_EQ(ws.RawValue(r, 1).number, r);
        // Area is {r1, c1, r2, c2}: rows 1 to 12000 in column 1 only, so the fake row added
        // nothing.
        EXPECT_EQ(ws.UsedArea(), (Area{1, 1, 12000, 1}));
        // A12000:B12000 gives rows 12000 to 12000 and columns 1 to 2.
        EXPECT_EQ(ws.Merges(), (std::vector<Area>{Area{12000, 1, 12000, 2}}));
    }
    // A fault in the second half fails the load like one anywhere else.
    QByteArray bad = rows;
    // Row 11000 lies in the second half. A non-numeric value there must give the same "неверное
    // число" refusal as one anywhere else.
    bad.replace("<v>11000</v>", "<v>x</v>");
    EXPECT_TRUE(LoadError(MakeZip(Minimal(SheetXml(bad)))).contains(QStringLiteral("неверное число")));
}

// What a loaded sheet holds (or why it did not load), for comparing two loads.
QString Snapshot(const Entries& entries)
{
    WorkbookPtr b;
    try {
        // A refusal is folded into the snapshot with its description, so two loads compare equal
        // only if they fail with identical text, line numbers included.
        b = XlsxReader::LoadFromMemory(MakeZip(entries), QStringLiteral("x.xlsx"));
    } catch (const SheetError& e) {
        return QStringLiteral("error: ") + e.Description();
    }
    const Worksheet& ws = *b->Worksheets(1);
    const Area used = ws.UsedArea();
    // Used area is printed as r1:c1 r2:c2.
    QString out = QStringLiteral("used %1:%2 %3:%4\n").arg(used.r1).arg(used.c1).arg(used.r2).arg(used.c2);
    // Scans from row 1 and column 1, not from used.r1 and used.c1, so rows above the used area are
    // compared for height and hidden state too.
    for (int r = 1; r <= used.r2; ++r) {
        out += QStringLiteral("row %1 height %2 hidden %3\n").arg(r).arg(ws.RowHeight(r)).arg(ws.RowHidden(r));
        for (int c = 1; c <= used.c2; ++c) {
            // Kind prints as its numeric value. The number prints with 17 significant digits,
            // enough to tell apart any two distinct doubles, so the two readers must parse numbers
            // bit for bit alike.
            const CellValue v = ws.RawValue(r, c);
            // CellAt may return null for a cell with nothing stored; formula and runs then print
            // as 0.
            const Cell* cell = ws.CellAt(r, c);
            // runs counts rich-text runs, so splitting or merging runs differently between readers
            // shows.
            out += QStringLiteral("  %1 kind %2 number %3 text [%4] formula %5 runs %6 style %7\n")
                       .arg(c)
                       .arg(v.kind)
                       .arg(v.number, 0, 'g', 17)
                       .arg(v.text)
                       .arg(cell && cell->formula ? 1 : 0)
                       .arg(cell && cell->runs ? static_cast<int>(cell->runs->size()) : 0)
                       .arg(ws.EffectiveStyleId(r, c));
        }
    }
    return out;
}

TEST(XlsxHostile, PlainlyReadRowsLoadAsTheXmlReaderReadsThem)
{
    // Each row stands between two plain ones. A comment before <sheetData> makes the
    // loader read the whole sheet with its XML reader; without it the plain rows are read
    // straight from their bytes and every other row goes to the XML reader. Both loads
    // must agree, on the values and on the errors alike.
    const QByteArray first = R"(<row r="1"><c r="A1"><v>1</v></c></row>)";
    // Row 3 holds an inline string and a number. Finding "три" after each variant proves that
    // reading resumed correctly after row 2.
    const QByteArray last = R"(<row r="3"><c r="A3" t="inlineStr"><is><t>три</t></is></c><c r="B3"><v>3</v></c></row>)";
    // Three groups of variants: rows the quick reader takes from their bytes, rows it hands to the
    // XML reader, and faults. For every one, both loads must give the same snapshot, errors
    // included.
    const QByteArray rows[] = {
        R"(<row r="2"><c r="A2" t="str"><v>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;</v></c></row>)",
        R"(<row r="2" ht="20.5" customHeight="1" hidden="1" spans="1:2"><c r="B2" s="0" t="s"><v>0</v></c></row>)",
        R"(<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2" t="e"><v>#N/A</v></c><c r="C2" t="b"><v>0</v></c></row>)",
        R"(<row r = '2' ><c r='A2' s="0" ><v >7.25e1</v ></c ><c t="inlineStr"><is> <t xml:space="preserve"> x_x000D_y </t> </is></c></row >)",
        R"(<row r="2" r:id="x"><c r="a2"><v>-0.5</v></c><c r="$C$2"><v></v></c><c r="D2" t="s"><v></v></c></row>)",
        R"(<row r="2"/>)",
        R"(<row><c><v>5</v></c><c><v>6</v></c></row><row><c><v>8</v></c></row>)",
        // Not plain: the XML reader takes these rows (and, where their end is not
        // certain, what follows).
        R"(<row r="2"><c r="A2"><f>A1*2</f><v>2</v></c></row>)",
        R"(<row r="2"><c r="A2" t="inlineStr"><is><r><t>H</t></r><r><rPr><vertAlign val="subscript"/></rPr><t>2</t></r></is></c></row>)",
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\r\nb</t></is></c></row>",
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&#1092;&#x44B;</t></is></c></row>)",
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>a</t><t>b</t></is></c></row>)",
        R"(<row r="2"><c r="A2"><v> 5 </v></c><c r="B2" t="b"><v> 1 </v></c></row>)",
        R"(<row r="2">x<c r="A2"><v>1</v></c><!-- y --></row>)",
        R"(<row r="2"><c r="A2"><v>1</v><extLst/></c></row>)",
        R"(<row r="2"><c r="A2"><extLst><row></row></extLst><v>1</v></c></row>)",
        R"(<foo/>x<row r="2"><c r="A2"><f>A1</f><v>1</v></c></row>)",
        R"(<row><c r="D2"><f>A1</f><v>1</v></c></row><row><c r="D3"><v>5</v></c></row>)",
        R"(<row r="2" xmlns:q="urn:q" q:a="1"><c r="A2"><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2" t="str"><v><![CDATA[<x>]]></v></c></row>)",
        R"(<row r="2" ht="+5"><c r="A2" s="+0"><v>+5</v></c></row>)",
        R"(<row r="0002"><c r="A2"><v>.5</v></c><c r="B2"><v>5.</v></c><c r="C2"><v>1E3</v></c></row>)",
        // Faults.
        R"(<row r="2"><c r="A2"><v>1,5</v></c></row>)",
        R"(<row r="2"><c r="A2"><v>inf</v></c></row>)",
        R"(<row r="2"><c r="A2"><v>1e400</v></c></row>)",
        R"(<row r="2"><c r="A5"><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2" r="B2"><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2" x:a="1" y:a="2"><v>1</v></c></row>)",
        R"(<row r="2" foo:bar="1"><c r="A2"><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2"b="1"><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>a]]>b</t></is></c></row>)",
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t>a&nbsp;b</t></is></c></row>)",
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\x01</t></is></c></row>",
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\xff</t></is></c></row>",
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>a\xc3</t></is></c></row>",
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>\xef\xbf\xbe</t></is></c></row>",
        R"(<row r="2"><c r="A2" t="s"><v>7</v></c></row>)",
        R"(<row r="2"><c r="A2" s="3"><v>1</v></c></row>)",
        R"(<row r="2000000"><c r="A2000000"><v>1</v></c></row>)",
        R"(<row r="20000000000"><c><v>1</v></c></row>)",
        R"(<row r="-2"><c><v>1</v></c></row>)",
        R"(<row r="2"><c r="A2"><v>1</v></c>)",
        R"(<row r="2"><c r="A2"><v>1</v></row>)",
        R"(<row r="2"><c r="XFE2"><v>1</v></c></row>)",
    };
    // A merge after the rows, so each variant also checks that reading reaches the parts following
    // </sheetData>.
    const QByteArray tail = R"(<mergeCells count="1"><mergeCell ref="B3:C3"/></mergeCells>)";
    for (const QByteArray& row : rows) {
        // Each variant sits between row 1 and row 3. Variants without r take their numbers from
        // position.
        const QByteArray sheet = SheetXml(first + row + last, tail);
        QByteArray general = sheet;
        // The comment before <sheetData> forces the whole sheet through the XML reader.
        general.replace("<sheetData>", "<!-- read by the XML reader --><sheetData>");
        const QString plain = Snapshot(Minimal(sheet));
        EXPECT_EQ(plain, Snapshot(Minimal(general))) << row.toStdString();
        // For loads that succeed, row 3's text must be there. Without this, a variant that
        // swallowed the following row in both readers alike would still compare equal.
        if (!plain.startsWith(QStringLiteral("error"))) {
            EXPECT_TRUE(plain.contains(QStringLiteral("text [три]"))) << row.toStdString();
        }
    }
    // Over many lines, a fault names the same line either way.
    QByteArray lines = first + "\n" + last;
    // Adds rows 4 to 8999, one per line, each valued by its row number.
    for (int r = 4; r < 9000; ++r)
        lines += QStringLiteral("\n<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c></row>").arg(r).toUtf8();
    lines += "\n<row r=\"9000\"><c r=\"A9000\" t=\"inlineStr\"><is><t>&bad;</t></is></c></row>";
    QByteArray linesGeneral = SheetXml(lines);
    linesGeneral.replace("<sheetData>", "<!-- read by the XML reader --><sheetData>");
    // Both readers must fail with the same description, so the quick reader has to count the lines
    // it passed over.
    EXPECT_EQ(Snapshot(Minimal(SheetXml(lines))), Snapshot(Minimal(linesGeneral)));
    EXPECT_TRUE(Snapshot(Minimal(linesGeneral)).contains(QStringLiteral("строке 8999:")));
    // A sheet cut short inside its rows, and one whose first <sheetData> is not the sheet's
    // own, are judged by the XML reader.
    const QByteArray whole = SheetXml(first + last);
    // indexOf("<row r=\"3\"") + 12 keeps `<row r="3"><` and drops the rest, so the sheet ends
    // inside row 3 with no </sheetData> or </worksheet>. It must be refused.
    EXPECT_TRUE(Snapshot(Minimal(whole.first(whole.indexOf("<row r=\"3\"") + 12))).startsWith(QStringLiteral("error")));
    // The first <sheetData> sits inside q:x of another namespace and holds A1 = 9. The worksheet's
    // own <sheetData>, after it, holds A1 = 1.
    const QByteArray foreign =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><q:x xmlns:q="urn:q"><sheetData><row r="1"><c r="A1"><v>9</v></c></row></sheetData></q:x><sheetData>)"
        + first + "</sheetData></worksheet>";
    // Column 1 must read 1, not 9: the block in the other namespace is not taken as the sheet's
    // rows.
    EXPECT_TRUE(Snapshot(Minimal(foreign)).contains(QStringLiteral("1 kind 1 number 1 ")));
}

TEST(XlsxHostile, PlainlyReadSharedStringsLoadAsTheXmlReaderReadsThem)
{
    // As with the rows: a comment before the root makes the XML reader read the part
    // whole; without it the plain strings are read straight from their bytes, and from
    // the first string that is not plain the XML reader goes on.
    QByteArray cells;
    // Cells A1 to D1 refer to shared strings 0 to 3.
    for (int i = 0; i < 4; ++i)
        cells += QStringLiteral(R"(<c r="%1%2" t="s"><v>%3</v></c>)").arg(QChar(u'A' + i)).arg(1).arg(i).toUtf8();
    const QByteArray sheet = SheetXml("<row r=\"1\">" + cells + "</row>");
    // The declared counts stay 4 for every variant. With a shorter list, D1's index 3 is out of
    // range, and both readers must word that refusal alike.
    const QByteArray root =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">)";
    // Variants mix plain strings with rich runs, whitespace between <si>, phonetic rPh, character
    // references, CRLF, a short list, a bare &, an invalid byte, and an unclosed <si> carrying an
    // attribute.
    const QByteArray strings[] = {
        R"(<si><t>один</t></si><si><t xml:space="preserve"> два </t></si><si><t>a &amp; b_x000D_</t></si><si><t></t></si>)",
        R"(<si><t>один</t></si> <si> <t>два</t> </si><si><r><t>H</t></r><r><rPr><vertAlign val="superscript"/></rPr><t>2</t></r></si><si><t>4</t></si>)",
        R"(<si><t>один</t><rPh sb="0" eb="1"><t>x</t></rPh></si><si><t>&#1076;</t></si><si><t>три</t></si><si><t>a</t><t>b</t></si>)",
        "<si><t>a\r\nb</t></si><si><t>два</t></si><si><t>три</t></si><si><t>4</t></si>",
        R"(<si><t>один</t></si><si><t>два</t></si><si><t>три</t></si>)",
        R"(<si><t>один</t></si><si><t>два</t></si><si><t>три</t></si><si><t>a&b</t></si>)",
        "<si><t>один</t></si><si><t>\xff</t></si><si><t>три</t></si><si><t>4</t></si>",
        R"(<si><t>один</t></si><si><t>два</t></si><si><t>три</t></si><si><t>4</t></si>)",
        R"(<si><t>один</t></si><si a="1"><t>два</t></si><si><t>три</t><si><t>4</t></si>)",
    };
    // No declaration, a standard one, a byte-order mark followed by a single-quoted declaration
    // and a newline, and a declared non-UTF-8 encoding. The quick reader must treat each as the
    // XML reader does.
    const QByteArray declarations[] = {"", R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)",
                                       "\xEF\xBB\xBF<?xml version='1.0'?>\n",
                                       R"(<?xml version="1.0" encoding="windows-1251"?>)"};
    for (const QByteArray& declaration : declarations) {
        for (const QByteArray& si : strings) {
            // Each combination is tried with and without a comment after </sst>.
            for (const QByteArray& after : {QByteArray(), QByteArray("<!-- end -->")}) {
                Entries plain = Minimal(sheet), general = Minimal(sheet);
                plain["xl/sharedStrings.xml"] = declaration + root + si + "</sst>" + after;
                // The comment goes between any declaration and the root, so a declaration still
                // comes first in the part.
                general["xl/sharedStrings.xml"] =
                    declaration + "<!-- read by the XML reader -->" + root + si + "</sst>" + after;
                EXPECT_EQ(Snapshot(plain), Snapshot(general)) << (declaration + si).toStdString();
            }
        }
    }
    // Allows three strings; strings[7] holds four. The sheet is empty, so no cell refers to any
    // string, and the count alone causes the refusal.
    XlsxLimits few;
    few.maxSharedStrings = 3;
    Entries many = Minimal(SheetXml(""));
    many["xl/sharedStrings.xml"] = root + strings[7] + "</sst>";
    EXPECT_TRUE(LoadError(MakeZip(many), few).contains(QStringLiteral("слишком много строк")));
}

TEST(XlsxPackageNames, TargetsResolveInsideThePackageOnly)
{
    // A relative target resolves against the source part's folder: xl/drawings plus ../media gives
    // xl/media.
    EXPECT_EQ(
        XlsxPackage::ResolveTarget(QStringLiteral("xl/drawings/drawing1.xml"), QStringLiteral("../media/image1.png")),
        QStringLiteral("xl/media/image1.png"));
    // A leading slash means the package root, and the result carries no slash.
    EXPECT_EQ(XlsxPackage::ResolveTarget(QStringLiteral("xl/workbook.xml"), QStringLiteral("/xl/styles.xml")),
              QStringLiteral("xl/styles.xml"));
    // From xl/, two ".." steps climb above the root; the result is an empty QString rather than a
    // path.
    EXPECT_EQ(XlsxPackage::ResolveTarget(QStringLiteral("xl/workbook.xml"), QStringLiteral("../../etc/passwd")),
              QString());
    // A part's rels sit in a _rels folder beside it, named after the part with .rels appended.
    EXPECT_EQ(XlsxPackage::RelsPartOf(QStringLiteral("xl/worksheets/sheet1.xml")),
              QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"));
    // Names are looked up in the archive, ignoring case; nothing on disk is consulted.
    const XlsxPackage pkg = XlsxPackage::OpenMemory(MakeZip({{"../../evil.txt", "x"}, {"Xl/Data.XML", "<a/>"}}));
    // The archive stores "Xl/Data.XML"; a lowercase lookup still finds it.
    EXPECT_TRUE(pkg.Contains(QStringLiteral("xl/data.xml")));
    // A leading slash and different casing reach the same entry.
    EXPECT_EQ(pkg.Read(QStringLiteral("/XL/DATA.xml")), QByteArray("<a/>"));
    // A name absent from the archive, read with the second argument true, gives a null array;
    // nothing is taken from the file system.
    EXPECT_TRUE(pkg.Read(QStringLiteral("etc/passwd"), true).isNull());
    // Opening the package must not create the entry named "../../evil.txt" relative to the working
    // directory.
    EXPECT_FALSE(QFile::exists(QStringLiteral("../../evil.txt")));
}

// The hand-made packages below are left in the build's test-artifacts folder (they go
// into the fuzzer's seed corpus).
QByteArray Keep(const QString& name, const QByteArray& bytes)
{
    // ZK_BINARY_DIR is a string literal joined to the folder name at compile time.
    const QString folder = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(folder);
    // If the file cannot be opened, nothing is written and the test goes on regardless.
    QFile f(folder + u'/' + name);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    // Returning the input lets callers wrap a load argument in Keep without a separate statement.
    return bytes;
}

TEST(XlsxHostile, AnchorsOfEmbeddedObjectsAndControlsAreNotSheetCells)
{
    // Embedded objects and form controls carry cell anchors whose <xdr:col> and <xdr:row>
    // share their local names with the sheet's columns and rows; so may an element of
    // another namespace at the sheet's own level.
    const QByteArray anchor =
        R"(<anchor moveWithCells="1"><from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>4</xdr:row>)"
        R"(<xdr:rowOff>0</xdr:rowOff></from><to><xdr:col>4</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row>)"
        R"(<xdr:rowOff>0</xdr:rowOff></to></anchor>)";
    // The same anchor appears three times: in an mc:Choice branch's objectPr, in a plain oleObject
    // and in a control. Its xdr:col 2–4 and xdr:row 4–8 must add neither columns nor rows. The
    // tail ends with a row element of urn:elsewhere at the worksheet's own level.
    const QByteArray tail =
        R"(<mergeCells count="1"><mergeCell ref="A3:B3"/></mergeCells>)"
        R"(<oleObjects><mc:AlternateContent xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
        R"(<mc:Choice Requires="x14"><oleObject progId="Package" shapeId="1025" r:id="rId3"><objectPr r:id="rId4">)"
        + anchor
        + R"(</objectPr></oleObject></mc:Choice><mc:Fallback><oleObject progId="Package" shapeId="1025" r:id="rId3"/>)"
          R"(</mc:Fallback></mc:AlternateContent><oleObject progId="Package" shapeId="1026" r:id="rId5"><objectPr>)"
        + anchor + R"(</objectPr></oleObject></oleObjects><controls><control shapeId="1027" r:id="rId6"><controlPr>)"
        + anchor + R"(</controlPr></control></controls><x:row xmlns:x="urn:elsewhere" r="7"><x:c r="A7"/></x:row>)";
    // Declares the xdr prefix on the root so the anchors' prefixed names resolve, and one <col>
    // for column 2.
    const QByteArray sheet =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing">)"
        R"(<cols><col min="2" max="2" width="20" customWidth="1"/></cols><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="3"><c r="A3"><v>3</v></c></row>)"
        R"(</sheetData>)"
        + tail + "</worksheet>";
    // The package is kept as hand-anchors.xlsx before it is loaded.
    WorkbookPtr b = XlsxReader::LoadFromMemory(Keep(QStringLiteral("hand-anchors.xlsx"), MakeZip(Minimal(sheet))),
                                               QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    EXPECT_EQ(ws.RawValue(1, 1).text, QStringLiteral("один"));
    EXPECT_EQ(ws.RawValue(3, 1).number, 3);
    // Only rows 1 and 3 in column 1: neither the anchors nor x:row r="7" add cells.
    EXPECT_EQ(ws.UsedArea(), (Area{1, 1, 3, 1}));
    EXPECT_EQ(ws.Merges(), (std::vector<Area>{Area{3, 1, 3, 2}}));
    // An anchor read as a column declaration would change this count.
    EXPECT_EQ(ws.StoredColumns().size(), 2u);
    // Row 5 lies within the anchors' row range, yet it must keep the default height.
    EXPECT_EQ(ws.RowHeight(5), ws.DefaultRowHeight());
}

// What reading a package takes: the growth of the process's peak resident memory over
// what it held before (the peak is set back first), the time, and the refusal if any.
struct ReadCost {
    // Computed from kB fields multiplied by 1024.
    qint64 peakGrowth = 0; // bytes
    qint64 ms = 0;
    QString error;
};
// Returns one kB field of /proc/self/status: a line "VmHWM:   123456 kB" gives 123456. Returns -1
// when the file cannot be opened or the field is missing.
qint64 StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
    return -1;
}
ReadCost Read(const QByteArray& bytes)
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing "5" to clear_refs resets the peak resident size (VmHWM) to the current
    // one. The peak read after the load then reflects only this load and not earlier tests.
    EXPECT_TRUE(reset.open(QIODevice::WriteOnly) && reset.write("5") == 1); // the peak starts again here
    reset.close();
    // The baseline is the current resident size, the same level the reset peak starts from.
    const qint64 before = StatusKb("VmRSS:");
    QElapsedTimer clock;
    clock.start();
    ReadCost cost;
    // The bytes were built before the clock starts, so only loading is timed and measured.
    cost.error = LoadError(bytes);
    cost.ms = clock.elapsed();
    // With VmRSS at 100000 kB before and VmHWM at 110000 kB after, peakGrowth is 10000 × 1024 =
    // 10,240,000 bytes.
    cost.peakGrowth = (StatusKb("VmHWM:") - before) * 1024;
    return cost;
}

Entries WithStyles(const QByteArray& sheet)
{
    Entries e = Minimal(sheet);
    // Adds rId3, pointing at styles.xml, by splicing it in before the closing tag of
    // kWorkbookRels.
    e["xl/_rels/workbook.xml.rels"] =
        QByteArray(kWorkbookRels)
            .replace(
                "</Relationships>",
                R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    // Three cell formats: 0 uses the plain font, 1 the bold font, 2 number format 14. The tests
    // put style 1 on a column and style 2 on rows.
    e["xl/styles.xml"] =
        R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts><fills count="1"><fill><patternFill patternType="none"/></fill></fills><borders count="1"><border/></borders><cellXfs count="3"><xf fontId="0"/><xf fontId="1" applyFont="1"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>)";
    return e;
}

QByteArray Rows(int count, const char* row, int first = 1)
{
    QByteArray out;
    // Replaces every %1 in the template with the row number, so Rows(3000, t, 3) makes rows 3 to
    // 3002.
    for (int r = first; r < first + count; ++r)
        out += QString::fromLatin1(row).arg(r).toLatin1();
    return out;
}

TEST(XlsxHostile, FarApartCellsAreReadWithinAFewMegabytes)
{
    // Rows are stored up to their last cell: a small file of far-apart cells must be
    // refused (or read) in memory that follows what it holds, not its cells' distances.
    const QString scattered = QStringLiteral("разбросаны слишком широко");
    // 24 << 20 is 25,165,824 bytes.
    constexpr qint64 kFewMegabytes = 24 << 20;
    const struct {
        const char* name;
        QByteArray bytes;
        QString error; // a piece of it; empty: loads
    } cases[] = {
        {"one cell in the last column of each of 3000 rows",
         MakeZip(Minimal(SheetXml(Rows(3000, R"(<row r="%1"><c r="XFD%1"><v>1</v></c></row>)")))), scattered},
        {"the same in 100,000 rows",
         MakeZip(Minimal(SheetXml(Rows(100000, R"(<row r="%1"><c r="XFD%1"><v>1</v></c></row>)")))), scattered},
        {"the first and the last column of each row",
         MakeZip(
             Minimal(SheetXml(Rows(3000, R"(<row r="%1"><c r="A%1"><v>1</v></c><c r="XFD%1"><v>2</v></c></row>)")))),
         scattered},
        {"formatted rows under a formatted last column",
         MakeZip(WithStyles(
             SheetXml(Rows(3000, R"(<row r="%1" s="2" customFormat="1"/>)"))
                 .replace("<sheetData>", R"(<cols><col min="16384" max="16384" style="1"/></cols><sheetData>)"))),
         {}},
        {"the same formatted column declared after the rows",
         MakeZip(WithStyles(SheetXml(Rows(3000, R"(<row r="%1" s="2" customFormat="1"/>)"),
                                     R"(<cols><col min="16384" max="16384" style="1"/></cols>)"))),
         {}},
        // Workbooks as people make them: a few wide rows, and long rows of neighbours.
        {"two rows across the sheet and 3000 of sixteen cells",
         MakeZip(
             Minimal(SheetXml(Rows(2, R"(<row r="%1"><c r="A%1"><v>1</v></c><c r="XFD%1"><v>2</v></c></row>)")
                              + Rows(3000, R"(<row r="%1"><c r="A%1"><v>1</v></c><c r="P%1"><v>2</v></c></row>)", 3)))),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the peak itself, so every case is measured on its own.
        const ReadCost cost = Read(c.bytes);
        if (c.error.isEmpty())
            EXPECT_EQ(cost.error, QString());
        else
            EXPECT_TRUE(cost.error.contains(c.error)) << cost.error.toStdString();
        // One XFD cell per row stored up to the last column would mean 3000 × 16384 = 49,152,000
        // cells for the first case alone, over 24 MiB at even one byte per cell. Memory must
        // follow the file's content instead.
        EXPECT_LT(cost.peakGrowth, kFewMegabytes);
        EXPECT_LT(cost.ms, 20000);
    }
    // 40 << 10 is 40,960 bytes; 3000 near-identical rows compress well.
    EXPECT_LT(cases[0].bytes.size(), 40 << 10); // a file of some 17 KB
    // cases[5] is the loading case: rows 1 and 2 span A to XFD, and rows 3 to 3002 span A to P.
    WorkbookPtr b = XlsxReader::LoadFromMemory(cases[5].bytes, QStringLiteral("x.xlsx"));
    const Worksheet& ws = *b->Worksheets(1);
    // kMaxCols is XFD's column number; P is column 16.
    EXPECT_EQ(ws.RawValue(2, kMaxCols).number, 2);
    EXPECT_EQ(ws.RawValue(3002, 16).number, 2);
    // The used area runs from row 1 to 3002 and out to the last column.
    EXPECT_EQ(ws.UsedArea(), (Area{1, 1, 3002, kMaxCols}));
}

TEST(XlsxHostile, AnElementOfTooManyAttributesIsRefusedAtOnce)
{
    // Produces n attributes named a0 to a(n−1), all distinct, each set to "1".
    auto attributes = [](int n) {
        QByteArray out;
        for (int i = 0; i < n; ++i)
            out += " a" + QByteArray::number(i) + "=\"1\"";
        return out;
    };
    const QString tooMany = QStringLiteral("у элемента больше 256 атрибутов");
    // Each element of the parts read (the rows' quick reader hands such a row on to the
    // XML reader); the workbook's root has three of its own.
    auto inRow = [&](int n) {
        // The row already has r, so n − 1 more make n in all.
        return MakeZip(Minimal(SheetXml("<row r=\"1\"" + attributes(n - 1) + "><c><v>1</v></c></row>")));
    };
    auto inRoot = [&](int n) {
        Entries e = Minimal(SheetXml({}));
        // Splices n − 2 extra attributes in right after "<workbook", ahead of the root's own
        // namespace declarations.
        e["xl/workbook.xml"] = QByteArray(kWorkbook).replace("<workbook ", "<workbook" + attributes(n - 2) + " ");
        return MakeZip(e);
    };
    auto inString = [&](int n) {
        // Here the <si> element carries exactly n attributes.
        Entries e = Minimal(SheetXml(R"(<row r="1"><c t="s"><v>0</v></c></row>)"));
        e["xl/sharedStrings.xml"] = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si)"
                                    + attributes(n) + "><t>один</t></si></sst>";
        return MakeZip(e);
    };
    for (const auto& make : std::vector<std::function<QByteArray(int)>>{inRow, inRoot, inString}) {
        // In each part, 256 attributes load and 257 are refused with the message naming the limit
        // of 256.
        EXPECT_EQ(LoadError(make(256)), QString());
        EXPECT_TRUE(LoadError(make(257)).contains(tooMany)) << LoadError(make(257)).toStdString();
    }
    // 200,000 of them: refused before the XML reader compares each name with the others.
    const ReadCost cost = Read(inRow(200000));
    // 200,000 attributes on one row must be refused within 5 s and 64 MiB of peak growth.
    EXPECT_TRUE(cost.error.contains(tooMany)) << cost.error.toStdString();
    EXPECT_LT(cost.ms, 5000);
    EXPECT_LT(cost.peakGrowth, 64 << 20);
}

TEST(XlsxHostile, ChecksumMismatchRefusesThePackage)
{
    // The replace below finds <v>2.5</v> in the archive bytes themselves, so the sheet must lie
    // there as written.
    QByteArray bytes =
        MakeZip(Minimal(SheetXml(R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2"><v>2.5</v></c></row>)")), true);
    // Before the edit, these bytes load and give C2 = 2.5.
    EXPECT_EQ(XlsxReader::LoadFromMemory(bytes, QStringLiteral("x.xlsx"))->Worksheets(1)->RawValue(2, 3).number, 2.5);
    // One digit changed in the stored sheet: still well-formed XML, but not the bytes
    // the checksum was made of.
    bytes.replace("<v>2.5</v>", "<v>2.6</v>");
    // 2.5 and 2.6 have the same length, so offsets and sizes still match and only the stored
    // checksum disagrees.
    const QString why = LoadError(Keep(QStringLiteral("hand-crc.xlsx"), bytes));
    EXPECT_TRUE(why.contains(QStringLiteral("не распаковывается"))) << why.toStdString();
    // The message must also name the entry that failed.
    EXPECT_TRUE(why.contains(QStringLiteral("sheet1.xml"))) << why.toStdString();
}

TEST(XlsxHostile, ArchivesOtherReadersTakeAreTaken)
{
    // A local header asking for a newer zip version than the directory does (LibreOffice
    // and other writers differ so): every reader takes it.
    QByteArray bytes = MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")));
    // The first local header starts at offset 0. Its bytes 4 and 5 hold the version needed to
    // extract, low byte first.
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // 45 in the zip format's tens-of-version encoding reads as 4.5.
    bytes[4] = 45;
    bytes[5] = 0;
    WorkbookPtr b =
        XlsxReader::LoadFromMemory(Keep(QStringLiteral("hand-local-version.xlsx"), bytes), QStringLiteral("x.xlsx"));
    // The archive loads despite the mismatch with the directory.
    EXPECT_EQ(b->Worksheets(1)->RawValue(1, 1).number, 1);
}

TEST(XlsxHostile, MessagesNameTheCause)
{
    // Eight header bytes that both inputs below start with.
    const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // The header plus 504 zero bytes puts the name at offset 512.
    QByteArray encrypted = ole + QByteArray(504, '\0');
    // Writes "EncryptedPackage" with a zero byte after each character, in UTF-16LE form.
    for (const char ch : QByteArrayView("EncryptedPackage"))
        encrypted += QByteArray(1, ch) + QByteArray(1, '\0');
    encrypted += QByteArray(1024, '\0');
    const QString locked = LoadError(Keep(QStringLiteral("hand-encrypted.xlsx"), encrypted));
    EXPECT_TRUE(locked.contains(QStringLiteral("зашифрована"))) << locked.toStdString();
    // The message must name encryption and not blame the zip format.
    EXPECT_FALSE(locked.contains(QStringLiteral("zip"))) << locked.toStdString();
    // The same header without that name must be reported as the older .xls format.
    const QString oldFormat = LoadError(ole + QByteArray(2048, '\0'));
    EXPECT_TRUE(oldFormat.contains(QStringLiteral(".xls"))) << oldFormat.toStdString();

    // Two entries of one name, as written and ignoring case.
    Entries e = Minimal(SheetXml({}));
    // sheet2 and sheet1 have names of equal length, so renaming keeps every offset and size valid.
    e["xl/worksheets/sheet2.xml"] = SheetXml(R"(<row r="1"><c r="A1"><v>2</v></c></row>)");
    QByteArray same = MakeZip(e, true);
    // replace changes every occurrence, in the local header and the central directory alike,
    // leaving two entries named sheet1.xml.
    same.replace("xl/worksheets/sheet2.xml", "xl/worksheets/sheet1.xml");
    e.erase("xl/worksheets/sheet2.xml");
    // The second package instead holds an entry differing from sheet1.xml only in case.
    e["XL/Worksheets/Sheet1.xml"] = SheetXml({});
    // Both must be refused with the lowercase name quoted.
    for (const QByteArray& bytes : {Keep(QStringLiteral("hand-duplicate.xlsx"), same), MakeZip(e)}) {
        const QString twice = LoadError(bytes);
        EXPECT_TRUE(twice.contains(QStringLiteral("две части с именем \"xl/worksheets/sheet1.xml\"")))
            << twice.toStdString();
    }
}

TEST(XlsxHostile, AnEntryOfImpossibleSizeIsDamageInTheUsersWords)
{
    // 0xFFFFFFFF in a size field of the directory promises the large-archive record, which
    // this archive lacks: libzip's own words for that ("No such file") say nothing to the user.
    const QByteArray whole = MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")), true);
    // In a central-directory header, offset 20 holds the compressed size and offset 24 the
    // uncompressed size, four bytes each.
    for (const int field : {20, 24}) { // the compressed and the uncompressed size
        SCOPED_TRACE(field);
        QByteArray bytes = whole;
        // Only the first central-directory entry is changed.
        const qsizetype entry = bytes.indexOf("PK\x01\x02");
        ASSERT_GE(entry, 0);
        // All four bytes become 0xFF, the value that calls for the large-archive record.
        bytes.replace(entry + field, 4, QByteArray(4, '\xFF'));
        const QString why = LoadError(bytes);
        EXPECT_TRUE(why.startsWith(QStringLiteral("Файл книги повреждён"))) << why.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("архив zip повреждён"))) << why.toStdString();
        // libzip's own text must not reach the user.
        EXPECT_FALSE(why.contains(QStringLiteral("No such file"))) << why.toStdString();
    }
}

TEST(XlsxHostile, CachedTruthAndErrorResultsKeepTheirKinds)
{
    // A1 is a formula's true result, B1 a formula's error, C1 a cached error with no formula, D1
    // t="e" with text that is no known error, and E1 is false.
    const QByteArray rows = R"(<row r="1"><c r="A1" t="b"><f>ISBLANK(B9)</f><v>1</v></c>)"
                            R"(<c r="B1" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="C1" t="e"><v>#N/A</v></c>)"
                            R"(<c r="D1" t="e"><v>#BOGUS!</v></c><c r="E1" t="b"><v>0</v></c></row>)";
    WorkbookPtr b = XlsxReader::LoadFromMemory(
        Keep(QStringLiteral("hand-cached.xlsx"), MakeZip(Minimal(SheetXml(rows)))), QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    struct Expected {
        int col;
        CellValue::Kind kind;
        const char* shown;
    };
    // D1's unknown error text falls back to the Text kind and shows as written. Truth values and
    // known errors show in their localised forms.
    const Expected expected[] = {{1, CellValue::Bool, "ИСТИНА"},
                                 {2, CellValue::Error, "#ДЕЛ/0!"},
                                 {3, CellValue::Error, "#Н/Д"},
                                 {4, CellValue::Text, "#BOGUS!"},
                                 {5, CellValue::Bool, "ЛОЖЬ"}};
    // QTemporaryDir removes the folder and the saved file when it goes out of scope.
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.xlsx"));
    // Saves through the writer and reloads from disk, so kinds and shown text must survive a round
    // trip as well as a first load.
    XlsxWriter::Save(*b, saved);
    WorkbookPtr again = XlsxReader::Load(saved);
    // The same checks run on the loaded workbook and on its saved-and-reloaded copy.
    for (const Worksheet* sheet : {&ws, again->Worksheets(1).get()})
        for (const Expected& e : expected) {
            EXPECT_EQ(sheet->RawValue(1, e.col).kind, e.kind) << e.col;
            // CellText is not const, hence the cast on the const pointer.
            EXPECT_EQ(const_cast<Worksheet*>(sheet)->CellText(1, e.col), QString::fromUtf8(e.shown)) << e.col;
        }
}

} // namespace
} // namespace zk::test
