#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>
#include <functional>
#include <vector>

#include "platform/spreadsheet/SheetParts.h"
#include "platform/spreadsheet/Style.h"
#include "platform/xlsx/XlsxPackage.h"

// Readers of the small XML parts of an .xlsx package. They trust nothing: a DOCTYPE is
// refused (so no DTD is read and no entity is ever declared or expanded), indices and
// counts are checked against the limits, and what the model does not hold is skipped.
namespace zk::xlsxparts {

// The attributes of one element, read by name (the reader's own list, or a copy kept for
// later).
class Attrs {
public:
    explicit Attrs(const QXmlStreamAttributes* a) : m_a(a) {}
    QStringView Attr(QStringView name) const;         // attribute without a namespace prefix
    QStringView RelAttr(QStringView localName) const; // r:id, r:embed (any namespace)
    bool BoolAttr(QStringView name, bool dflt) const;
    int IntAttr(QStringView name, int dflt) const;
    double DoubleAttr(QStringView name, double dflt) const;

private:
    const QXmlStreamAttributes* m_a;
};

// A reader over one part that refuses DTDs. Next() moves to the next start or end
// element (skipping text and comments) and fails on malformed XML.
class XmlIn {
public:
    XmlIn(const QByteArray& bytes, QString partName);
    // Reads from a source of pieces (an empty piece ends it), as XlsxPackage::Stream gives.
    XmlIn(std::function<QByteArray()> source, QString partName);
    // false at the end of the document
    bool Next();
    bool IsStart() const { return m_r.isStartElement(); }
    bool IsEnd() const { return m_r.isEndElement(); }
    QStringView Name() const { return m_r.name(); }
    QStringView NamespaceUri() const { return m_r.namespaceUri(); }
    Attrs Attributes() const { return Attrs(&m_attrs); }
    const QXmlStreamAttributes& AttributeList() const { return m_attrs; }
    QStringView Attr(QStringView name) const { return Attributes().Attr(name); }
    QStringView RelAttr(QStringView localName) const { return Attributes().RelAttr(localName); }
    bool BoolAttr(QStringView name, bool dflt) const { return Attributes().BoolAttr(name, dflt); }
    int IntAttr(QStringView name, int dflt) const { return Attributes().IntAttr(name, dflt); }
    double DoubleAttr(QStringView name, double dflt) const { return Attributes().DoubleAttr(name, dflt); }
    // Text of the current element up to its end (nested elements' text included).
    QString Text();
    // The same into a buffer that keeps its capacity (no allocation per element).
    void TextInto(QString& out);
    void Skip(); // to the end of the current element
    [[noreturn]] void Fail(const QString& why) const;
    QXmlStreamReader& Raw() { return m_r; }

    // The most attributes (namespace declarations included) one element may have: the
    // parts of the format use a few dozen at most, and the XML reader's check for repeated
    // names takes time in the square of their number.
    static constexpr int kMaxAttributes = 256;

private:
    // Follows the bytes handed to the XML reader and counts the attributes of each start
    // tag (the '=' outside quoted values; comments, CDATA sections, processing
    // instructions and end tags skipped), so that an element with too many is refused
    // before the reader sees it. Its state carries over from piece to piece.
    class AttributeCount {
    public:
        // false: a start tag has more than kMaxAttributes
        bool Feed(QByteArrayView piece);

    private:
        enum State : uint8_t { Text, Open, Bang, Tag, Quoted, Skip } m_state = Text;
        char m_quote = 0;
        QByteArray m_bang;      // what follows "<!" until it tells a comment from CDATA
        const char* m_end = ""; // what ends the markup being skipped
        char m_last[2] = {0, 0};
        int m_count = 0;
    };
    QXmlStreamReader::TokenType Read();
    void Check();
    AttributeCount m_attributes;
    std::function<QByteArray()> m_source;
    QXmlStreamReader m_r;
    QXmlStreamAttributes m_attrs; // of the current start element (attributes() copies)
    QString m_part;
};

// A reader of the few plain forms the large parts (a sheet's rows, the shared strings)
// are written in, straight from their UTF-8 bytes: many times faster than XmlIn. It takes
// only what is certainly well-formed XML meaning what XmlIn would read: unprefixed
// elements, attributes with ASCII values and no references, names with a prefix the root
// declares, text with no CDATA, comment or reference other than the five predefined
// entities. Each step either reads its construct whole or moves nothing and returns
// false, and the caller hands what it could not read to XmlIn, which decides as it always
// has (errors included).
class PlainXml {
public:
    // prefixes: the namespace prefixes the root declares ("xml" is always known).
    PlainXml(const char* begin, const char* end, std::vector<QByteArray> prefixes = {});
    const char* Pos() const { return m_p; }
    void SetPos(const char* p) { m_p = p; }
    // Skips white space; true at the end.
    bool AtEnd();
    void SkipSpace(const char*& p) const;
    // At "<name": reads the start tag and keeps its attributes. root: the document's
    // root tag, whose namespace declarations become the known prefixes.
    bool Open(const char*& p, QByteArrayView name, bool* empty, bool root = false);
    // At "</name>" (white space allowed before '>').
    bool Close(const char*& p, QByteArrayView name) const;
    // The raw text from p up to the end tag `name` (past which p moves).
    bool TextUpTo(const char*& p, QByteArrayView name, QByteArrayView* text) const;
    // An unprefixed attribute of the last start tag ({} when it has none).
    QByteArrayView Attr(QByteArrayView name) const;
    int AttrCount() const { return m_count; }
    const std::vector<QByteArray>& Prefixes() const { return m_prefixes; }
    // Element text as XmlIn gives it: the predefined entities decoded; false when the
    // text holds anything else (a carriage return XmlIn would fold, a character XML does
    // not allow, bytes that are not UTF-8).
    static bool Text(QByteArrayView raw, QString* out);

private:
    bool NameOk(QByteArrayView name, bool root) const;
    static constexpr int kMaxAttrs = 32;
    struct ByteAttr {
        QByteArrayView name, value;
    };
    const char* m_p;
    const char* m_end;
    std::vector<QByteArray> m_prefixes;
    ByteAttr m_attrs[kMaxAttrs];
    int m_count = 0;
};

// The namespace of a sheet's own elements (transitional or strict form of the format).
bool IsSheetNamespace(QStringView uri);

// _xHHHH_ escapes of the file format's strings decoded.
QString DecodeEscapes(const QString& s);

struct Relationship {
    QString type;   // last segment of the type URI: "worksheet", "drawing", "image", ...
    QString target; // resolved part name; for external ones the target as written
    bool external = false;
};
QHash<QString, Relationship> ReadRelationships(const XlsxPackage& pkg, const QString& sourcePart);

struct WorkbookPart {
    struct Sheet {
        QString name;
        QString relId;
    };
    struct DefinedName {
        QString name;
        int localSheet = -1;
        QString value;
    };
    std::vector<Sheet> sheets;
    std::vector<DefinedName> names;
    int activeTab = 0;
    bool date1904 = false; // date serials count from 1904-01-01
};
WorkbookPart ReadWorkbook(const XlsxPackage& pkg, const QString& part);

struct SharedString {
    QString text;
    std::vector<CharRun> runs; // only runs the model holds (sub- and superscript)
};
// Reads the body of a rich-text element (a shared <si> or a cell's inline <is>) up to its
// end tag `endTag`: plain <t>, or runs <r> each with <rPr> and <t>.
void ReadRichText(XmlIn& x, QStringView endTag, SharedString& s);
// From the part's bytes (empty: no strings), so that it can run beside other work.
std::vector<SharedString> ReadSharedStrings(const QByteArray& xml, const QString& part, const XlsxLimits& limits);

// Cell formats resolved into the model's Style records (cellXfs order).
struct StylesPart {
    std::vector<Style> cellXfs;
    double standardFontSize = 11; // of the first font, the workbook's standard font
};
// themeColors: the theme's colour scheme (index as the file's theme attribute counts).
StylesPart ReadStyles(const XlsxPackage& pkg, const QString& part, const std::vector<int>& themeColors);
std::vector<int> ReadThemeColors(const XlsxPackage& pkg, const QString& part);

struct DrawingPicture {
    QString name;
    QString embed; // relationship id of the image
    bool hasFrom = false;
    int fromCol = 0, fromRow = 0;          // 0-based
    qint64 fromColOff = 0, fromRowOff = 0; // EMU
    bool hasTo = false;
    int toCol = 0, toRow = 0;
    qint64 toColOff = 0, toRowOff = 0;
    qint64 x = -1, y = -1;   // absolute anchor, EMU
    qint64 cx = -1, cy = -1; // size, EMU
};
std::vector<DrawingPicture> ReadDrawing(const XlsxPackage& pkg, const QString& part);

// "A1" -> (row, col), 1-based ('$' allowed, letters in either case); false when it is not
// a cell inside the limits. The same reading of text and of a part's bytes.
bool ParseCellRef(QStringView ref, int* row, int* col, const XlsxLimits& limits);
bool ParseCellRef(QByteArrayView ref, int* row, int* col, const XlsxLimits& limits);

} // namespace zk::xlsxparts
