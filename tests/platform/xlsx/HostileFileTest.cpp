// Damaged and hostile packages: each gives SheetError 1004 with a clear description, or
// loads with the offending part dropped; nothing is read from or written to disk by the
// names inside the archive, and no link is followed.
#include <zip.h>

#include <QFile>
#include <map>

#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxPackage.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

using Entries = std::map<std::string, QByteArray>;

QByteArray MakeZip(const Entries& entries)
{
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &err);
    zip_source_keep(mem);
    for (const auto& [name, data] : entries) {
        zip_source_t* s = zip_source_buffer(za, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za);
    zip_source_open(mem);
    zip_source_seek(mem, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(mem);
    zip_source_seek(mem, 0, SEEK_SET);
    QByteArray out(size, Qt::Uninitialized);
    zip_source_read(mem, out.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(mem);
    zip_source_free(mem);
    zip_error_fini(&err);
    return out;
}

const char* kRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
const char* kWorkbook =
    R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Лист1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const char* kWorkbookRels =
    R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

QByteArray SheetXml(const QByteArray& data, const QByteArray& tail = {})
{
    return R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData>)"
           + data + "</sheetData>" + tail + "</worksheet>";
}

Entries Minimal(const QByteArray& sheet)
{
    return {{"_rels/.rels", kRels},
            {"xl/workbook.xml", kWorkbook},
            {"xl/_rels/workbook.xml.rels", kWorkbookRels},
            {"xl/worksheets/sheet1.xml", sheet},
            {"xl/sharedStrings.xml",
             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>один</t></si></sst>)"}};
}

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
    WorkbookPtr b = XlsxReader::LoadFromMemory(
        MakeZip(Minimal(SheetXml(R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2"><v>2.5</v></c></row>)"))),
        QStringLiteral("x.xlsx"));
    EXPECT_EQ(b->Worksheets(1)->Name(), QStringLiteral("Лист1"));
    EXPECT_EQ(b->Worksheets(1)->RawValue(2, 2).text, QStringLiteral("один"));
    EXPECT_EQ(b->Worksheets(1)->RawValue(2, 3).number, 2.5);
}

struct BadCase {
    const char* name;
    std::function<QByteArray()> make;
    const char* errorPart; // a piece of the description
    XlsxLimits limits{};
};

XlsxLimits Few()
{
    XlsxLimits l;
    l.maxEntries = 3;
    return l;
}

const BadCase kBad[] = {
    {"NotAZip", [] { return QByteArray("PK\x03\x04 this is not really a zip file at all"); }, "zip"},
    {"Empty", [] { return QByteArray(); }, "пуст"},
    {"Truncated", [] { return MakeZip(Minimal(SheetXml({}))).left(200); }, "zip"},
    {"TooManyEntries", [] { return MakeZip(Minimal(SheetXml({}))); }, "слишком много частей", Few()},
    {"ZipBomb",
     [] {
         Entries e = Minimal(SheetXml({}));
         e["xl/media/zeros.bin"] = QByteArray(64 << 20, '\0');
         return MakeZip(e);
     },
     "сжата"},
    {"DoctypeWithEntities",
     [] {
         Entries e = Minimal(SheetXml({}));
         e["xl/workbook.xml"] =
             R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;">]><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheets><sheet name="&lol2;" sheetId="1"/></sheets></workbook>)";
         return MakeZip(e);
     },
     "DOCTYPE"},
    {"ExternalEntity",
     [] {
         Entries e = Minimal(SheetXml({}));
         e["xl/sharedStrings.xml"] =
             R"(<?xml version="1.0"?><!DOCTYPE sst [<!ENTITY x SYSTEM "file:///etc/passwd">]><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&x;</t></si></sst>)";
         return MakeZip(e);
     },
     "DOCTYPE"},
    {"MalformedXml", [] { return MakeZip(Minimal(SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></row>"))); }, "XML"},
    {"RowBeyondSheet",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)"))); }, "строки"},
    {"ColumnBeyondSheet", [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"))); },
     "адрес"},
    {"StringIndexOutOfRange",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>7</v></c></row>)"))); }, "вне списка"},
    {"StyleIndexOutOfRange",
     [] { return MakeZip(Minimal(SheetXml(R"(<row r="1"><c r="A1" s="40"><v>1</v></c></row>)"))); }, "формата"},
    {"NoWorkbook",
     [] {
         Entries e = Minimal(SheetXml({}));
         e.erase("xl/workbook.xml");
         return MakeZip(e);
     },
     "нет части"},
    {"SheetTargetClimbsOut",
     [] {
         Entries e = Minimal(SheetXml({}));
         e["xl/_rels/workbook.xml.rels"] =
             R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../../../../../etc/passwd"/></Relationships>)";
         return MakeZip(e);
     },
     "нет листов"},
};

class XlsxBadFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(XlsxBadFile, FailsWithAClearError)
{
    const QString why = LoadError(GetParam().make(), GetParam().limits);
    EXPECT_TRUE(why.contains(QString::fromUtf8(GetParam().errorPart))) << why.toStdString();
    EXPECT_TRUE(why.startsWith(QStringLiteral("Файл книги повреждён"))) << why.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Packages, XlsxBadFile, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(XlsxHostile, ForeignFormulasKeepTheirResultsOnly)
{
    // Formulas outside the program's own language never become formulas: the cell keeps
    // the value the file cached for it.
    const QByteArray rows = R"(<row r="1"><c r="A1"><f>SUM(B1:B3)</f><v>6</v></c>)"
                            R"(<c r="B1" t="str"><f>cmd|' /C calc'!A0</f><v>0</v></c>)"
                            R"(<c r="C1" t="str"><f>UPPER("ab")&amp;D1</f><v>AB</v></c></row>)";
    WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(Minimal(SheetXml(rows))), QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    EXPECT_EQ(ws.FormulaText(1, 1), QString());
    EXPECT_EQ(ws.RawValue(1, 1).number, 6);
    EXPECT_EQ(ws.FormulaText(1, 2), QString());
    EXPECT_EQ(ws.RawValue(1, 2).text, QStringLiteral("0"));
    EXPECT_EQ(ws.FormulaText(1, 3), QStringLiteral("=UPPER(\"ab\")&D1"));
}

TEST(XlsxHostile, LinkedPicturesAndExternalLinksAreNotFollowed)
{
    Entries e =
        Minimal(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)",
                         R"(<hyperlinks><hyperlink ref="A1" r:id="rId5"/></hyperlinks><drawing r:id="rId6"/>)"));
    e["xl/worksheets/_rels/sheet1.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="file:///etc/passwd" TargetMode="External"/><Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing" Target="../drawings/drawing1.xml"/></Relationships>)";
    e["xl/drawings/drawing1.xml"] =
        R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><xdr:oneCellAnchor><xdr:from><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:ext cx="12700" cy="12700"/><xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="far"/></xdr:nvPicPr><xdr:blipFill><a:blip r:link="rId1" r:embed="rId1"/></xdr:blipFill></xdr:pic><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    e["xl/drawings/_rels/drawing1.xml.rels"] =
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="http://example.invalid/x.png" TargetMode="External"/></Relationships>)";
    WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(e), QStringLiteral("x.xlsx"));
    Worksheet& ws = *b->Worksheets(1);
    EXPECT_TRUE(ws.PictureList().empty());
    ASSERT_EQ(ws.HyperlinkList().size(), 1u);
    EXPECT_EQ(ws.HyperlinkList()[0].address, QStringLiteral("file:///etc/passwd")); // text only
}

TEST(XlsxHostile, LargeSheetsAreCutOnlyBetweenRows)
{
    // A large sheet is read in two halves; a comment among the rows could carry a
    // "<row" as mere text, so then the sheet is read whole and the comment stays text.
    QByteArray rows;
    for (int r = 1; r <= 12000; ++r)
        rows += QStringLiteral("<row r=\"%1\"><c r=\"A%1\"><v>%1</v></c></row>").arg(r).toUtf8();
    QByteArray commented = rows;
    const qsizetype mid = commented.indexOf("<row r=\"6000\"");
    commented.insert(mid, R"(<!-- <row r="9"><c r="A9"><v>-1</v></c></row> -->)");
    const QByteArray tail = R"(<mergeCells count="1"><mergeCell ref="A12000:B12000"/></mergeCells>)";
    for (const QByteArray& data : {rows, commented}) {
        WorkbookPtr b = XlsxReader::LoadFromMemory(MakeZip(Minimal(SheetXml(data, tail))), QStringLiteral("x.xlsx"));
        Worksheet& ws = *b->Worksheets(1);
        for (int r : {1, 9, 5999, 6000, 6001, 12000})
            EXPECT_EQ(ws.RawValue(r, 1).number, r);
        EXPECT_EQ(ws.UsedArea(), (Area{1, 1, 12000, 1}));
        EXPECT_EQ(ws.Merges(), (std::vector<Area>{Area{12000, 1, 12000, 2}}));
    }
    // A fault in the second half fails the load like one anywhere else.
    QByteArray bad = rows;
    bad.replace("<v>11000</v>", "<v>x</v>");
    EXPECT_TRUE(LoadError(MakeZip(Minimal(SheetXml(bad)))).contains(QStringLiteral("неверное число")));
}

TEST(XlsxPackageNames, TargetsResolveInsideThePackageOnly)
{
    EXPECT_EQ(
        XlsxPackage::ResolveTarget(QStringLiteral("xl/drawings/drawing1.xml"), QStringLiteral("../media/image1.png")),
        QStringLiteral("xl/media/image1.png"));
    EXPECT_EQ(XlsxPackage::ResolveTarget(QStringLiteral("xl/workbook.xml"), QStringLiteral("/xl/styles.xml")),
              QStringLiteral("xl/styles.xml"));
    EXPECT_EQ(XlsxPackage::ResolveTarget(QStringLiteral("xl/workbook.xml"), QStringLiteral("../../etc/passwd")),
              QString());
    EXPECT_EQ(XlsxPackage::RelsPartOf(QStringLiteral("xl/worksheets/sheet1.xml")),
              QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"));
    // Names are looked up in the archive, ignoring case; nothing on disk is consulted.
    const XlsxPackage pkg = XlsxPackage::OpenMemory(MakeZip({{"../../evil.txt", "x"}, {"Xl/Data.XML", "<a/>"}}));
    EXPECT_TRUE(pkg.Contains(QStringLiteral("xl/data.xml")));
    EXPECT_EQ(pkg.Read(QStringLiteral("/XL/DATA.xml")), QByteArray("<a/>"));
    EXPECT_TRUE(pkg.Read(QStringLiteral("etc/passwd"), true).isNull());
    EXPECT_FALSE(QFile::exists(QStringLiteral("../../evil.txt")));
}

} // namespace
} // namespace zk::test
