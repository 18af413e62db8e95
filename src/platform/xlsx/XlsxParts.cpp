/*
 * Reads the XML parts of an .xlsx package into plain structures that the rest of the sheet code
 * uses. XmlIn wraps QXmlStreamReader and feeds it the part in pieces, running every piece through
 * a raw attribute counter first and refusing DTDs, entity references and reader errors with the
 * part's name. PlainXml is a byte scanner for the common plain shape of the shared strings; when
 * it meets anything it cannot take, XmlIn resumes from that point. The part readers
 * (relationships, workbook, shared strings, theme, styles, drawings) stop at counts set by the
 * package's XlsxLimits. ReadStyles needs the colours from ReadThemeColors, because it resolves
 * theme colours once the whole styles part is read.
 */
#include "platform/xlsx/XlsxParts.h"

#include <QMap>
#include <QRegularExpression>
#include <cstring>

#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/XlConstants.h"
#include "platform/xlsx/XlsxFormats.h"
#include "platform/text/TextRules.h"

namespace zk::xlsxparts {

// ---- XmlIn -------------------------------------------------------------------------------

XmlIn::XmlIn(const QByteArray& bytes, QString partName) : m_part(std::move(partName))
{
    // Fed in pieces: the reader then decodes a little at a time instead of the whole
    // part at once, which is both faster and smaller.
    auto pos = std::make_shared<qsizetype>(0);
    // The position lives behind a shared pointer because the lambda is not mutable: each call
    // advances it through the pointer, and copies of the std::function share one position.
    m_source = [bytes, pos]() -> QByteArray {
        // Example: a 600 KiB part comes out as pieces of 256, 256 and 88 KiB, then an empty array
        // that marks the end.
        constexpr qsizetype kPiece = 256 * 1024;
        if (*pos >= bytes.size())
            return {};
        // mid stops at the end of the array, so the last piece is simply shorter.
        const QByteArray piece = bytes.mid(*pos, kPiece);
        *pos += piece.size();
        return piece;
    };
    // With namespace processing on, Name() yields local names and each attribute carries its
    // namespace URI, which is how Attr and RelAttr tell plain attributes from prefixed ones.
    m_r.setNamespaceProcessing(true);
}

// The source gives one piece per call and an empty array at the end, as XlsxPackage::Stream does.
XmlIn::XmlIn(std::function<QByteArray()> source, QString partName)
    : m_source(std::move(source)), m_part(std::move(partName))
{
    m_r.setNamespaceProcessing(true);
}

// The reader reports PrematureEndOfDocumentError (as Invalid) whenever its buffered data runs out.
// Only then is the next piece fetched and the token read again, so callers see a single continuous
// document.
QXmlStreamReader::TokenType XmlIn::Read()
{
    for (;;) {
        const auto t = m_r.readNext();
        if (t == QXmlStreamReader::Invalid && m_r.error() == QXmlStreamReader::PrematureEndOfDocumentError
            && m_source) {
            const QByteArray piece = m_source();
            if (!piece.isEmpty()) {
                // The counter sees the raw bytes before the reader parses them. A start tag with
                // too many attributes is therefore refused before the reader builds its attribute
                // list, and the counter keeps its state between pieces, so a tag split across two
                // pieces is counted as a whole.
                if (!m_attributes.Feed(piece))
                    Fail(QStringLiteral("у элемента больше %1 атрибутов").arg(kMaxAttributes));
                m_r.addData(piece);
                continue;
            }
            // Once the source is dropped, the next premature end is a real one: Check below
            // reports it, so a part cut short fails with its line number.
            m_source = nullptr;
        }
        // Every token passes through Check, the last one included.
        Check();
        return t;
    }
}

// A small state machine over raw bytes that counts the '=' signs inside each tag outside quoted
// values. Text runs until '<'; Open decides what follows the '<'; Bang tells a comment, a CDATA
// section and a declaration apart; Tag counts attributes; Quoted hides values; Skip waits for the
// end marker in m_end.
bool XmlIn::AttributeCount::Feed(QByteArrayView piece)
{
    for (const char c : piece) {
        switch (m_state) {
        case Text:
            if (c == '<')
                m_state = Open;
            break;
        case Open:
            // The count and the two-character window used by Skip start afresh at every '<'.
            m_count = 0;
            m_last[0] = m_last[1] = 0;
            // After "<!" the characters are gathered in m_bang until they decide between a
            // comment, a CDATA section and a declaration.
            if (c == '!') {
                m_bang.clear();
                m_state = Bang;
            } else if (c == '?' || c == '/') {
                // Processing instructions and end tags carry no attributes that need counting, so
                // they are skipped up to "?>" or ">".
                m_end = c == '?' ? "?>" : ">";
                m_state = Skip;
            } else {
                // A bare "<>" goes straight back to text.
                m_state = c == '>' ? Text : Tag;
            }
            break;
        case Bang:
            m_bang += c;
            // m_bang grows one character at a time and keeps collecting while it is still a prefix
            // of "--" or "[CDATA[". Example: in "<!DOCTYPE" the 'D' is a prefix of neither, so the
            // text is a declaration that ends at '>'.
            if (m_bang == "--" || m_bang == "[CDATA[") {
                m_end = m_bang == "--" ? "-->" : "]]>";
                m_state = Skip;
            } else if (!QByteArrayView("--").startsWith(m_bang) && !QByteArrayView("[CDATA[").startsWith(m_bang)) {
                m_end = ">"; // a declaration (the reader refuses a DOCTYPE itself)
                // In "<!>" the deciding character is already the '>', so the counter returns to
                // text at once.
                m_state = c == '>' ? Text : Skip;
            }
            break;
        case Tag:
            // A quoted value may hold '=' or '>', and neither may count as an attribute or end the
            // tag.
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = Quoted;
            } else if (c == '=') {
                // Each '=' outside quotes is one attribute. With kMaxAttributes at N, the (N+1)th
                // '=' in one tag makes Feed return false.
                if (++m_count > kMaxAttributes)
                    return false;
            } else if (c == '>') {
                m_state = Text;
            }
            break;
        case Quoted:
            if (c == m_quote)
                m_state = Tag;
            break;
        case Skip: {
            // The end is at most three characters: this one and the two before it.
            const size_t n = std::strlen(m_end);
            // The marker is matched against this character and the two before it; shorter markers
            // test fewer of them, and the && stops before an index below zero is read. Example:
            // for "-->" a '>' ends the skip only when the window holds "--".
            const bool ends =
                c == m_end[n - 1] && (n < 2 || m_last[1] == m_end[n - 2]) && (n < 3 || m_last[0] == m_end[n - 3]);
            // The window shifts after the test, so the current character becomes the newest
            // previous one.
            m_last[0] = m_last[1];
            m_last[1] = c;
            if (ends)
                m_state = Text;
            break;
        }
        }
    }
    return true;
}

void XmlIn::Fail(const QString& why) const
{
    // Every message carries the part's name, so a fault can be traced to the entry it came from.
    sheeterr::Fail(QStringLiteral("Файл книги повреждён: часть \"%1\": %2").arg(m_part, why));
}

void XmlIn::Check()
{
    // A DTD token is refused outright, whatever it declares.
    if (m_r.tokenType() == QXmlStreamReader::DTD)
        Fail(QStringLiteral("объявление DOCTYPE не допускается"));
    // An entity reference the reader reports as a token (one it did not expand) is refused rather
    // than handed on as text.
    if (m_r.tokenType() == QXmlStreamReader::EntityReference)
        Fail(QStringLiteral("ссылка на сущность не допускается"));
    // Any reader error, including a document that ended early, is reported with the reader's line
    // number.
    if (m_r.hasError())
        Fail(QStringLiteral("ошибка XML в строке %1: %2").arg(m_r.lineNumber()).arg(m_r.errorString()));
}

bool XmlIn::Next()
{
    // Let go of the previous element's attributes first: a copy still held would make
    // the reader allocate a fresh list for every element.
    m_attrs = QXmlStreamAttributes();
    for (;;) {
        const auto t = Read();
        if (t == QXmlStreamReader::StartElement) {
            // Attributes are kept only for a start element; after an end element the list stays
            // empty. Text, comments and processing instructions are passed over.
            m_attrs = m_r.attributes();
            return true;
        }
        if (t == QXmlStreamReader::EndElement)
            return true;
        if (t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::Invalid)
            return false;
    }
}

QStringView Attrs::Attr(QStringView name) const
{
    // Only attributes without a namespace match here, so a prefixed attribute such as r:id never
    // answers for "id".
    for (const QXmlStreamAttribute& a : *m_a)
        if (a.namespaceUri().isEmpty() && a.name() == name)
            return a.value();
    return {};
}

QStringView Attrs::RelAttr(QStringView localName) const
{
    // Takes the first attribute with this local name in any namespace. This is how r:id and
    // r:embed are read whatever prefix the part binds.
    for (const QXmlStreamAttribute& a : *m_a)
        if (!a.namespaceUri().isEmpty() && a.name() == localName)
            return a.value();
    return {};
}

bool Attrs::BoolAttr(QStringView name, bool dflt) const
{
    // A missing or empty value gives the default. Example: <b/> read with a default of true is
    // bold, while <b val="0"/> is not, because only "1", "true" and "on" read as true.
    const QStringView v = Attr(name);
    if (v.isEmpty())
        return dflt;
    return v == u"1" || v == u"true" || v == u"on";
}

int Attrs::IntAttr(QStringView name, int dflt) const
{
    bool ok = false;
    // A missing value or one that is not an integer, such as "12.5", gives the default.
    const int v = Attr(name).toInt(&ok);
    return ok ? v : dflt;
}

double Attrs::DoubleAttr(QStringView name, double dflt) const
{
    bool ok = false;
    const double v = Attr(name).toDouble(&ok);
    // Infinities and NaN fall back to the default as well, so callers never receive a non-finite
    // number.
    return ok && std::isfinite(v) ? v : dflt;
}

QString XmlIn::Text()
{
    QString out;
    TextInto(out);
    return out;
}

void XmlIn::TextInto(QString& out)
{
    out.clear();
    // Called just after a start element. depth follows nesting until that element's end, so the
    // text of nested children is collected too. Example: <t>a<x>b</x>c</t> gives "abc".
    int depth = 1;
    while (depth > 0) {
        const auto t = Read();
        if (t == QXmlStreamReader::Characters)
            out += m_r.text();
        else if (t == QXmlStreamReader::StartElement)
            ++depth;
        else if (t == QXmlStreamReader::EndElement)
            --depth;
        else if (t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::Invalid)
            Fail(QStringLiteral("неожиданный конец"));
    }
}

void XmlIn::Skip()
{
    // Consumes everything through the matching end element, so the caller's next Next() sees what
    // follows the skipped element.
    int depth = 1;
    while (depth > 0) {
        const auto t = Read();
        if (t == QXmlStreamReader::StartElement)
            ++depth;
        else if (t == QXmlStreamReader::EndElement)
            --depth;
        else if (t == QXmlStreamReader::EndDocument || t == QXmlStreamReader::Invalid)
            Fail(QStringLiteral("неожиданный конец"));
    }
}

// ---- PlainXml ----------------------------------------------------------------------------

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
// The characters allowed in a name are ASCII only; any other byte fails the name, and the caller
// falls back to the general reader.
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':'; }
QByteArrayView LocalName(QByteArrayView name)
{
    // Example: "r:id" gives "id", and "id" stays "id".
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

} // namespace

// Scans raw bytes in [begin, end). prefixes holds the namespace prefixes the root declared; Open
// with root set replaces them with the root's own declarations.
PlainXml::PlainXml(const char* begin, const char* end, std::vector<QByteArray> prefixes)
    : m_p(begin), m_end(end), m_prefixes(std::move(prefixes))
{
}

bool PlainXml::AtEnd()
{
    // Whitespace is skipped first, so trailing blanks still count as the end.
    SkipSpace(m_p);
    return m_p == m_end;
}

void PlainXml::SkipSpace(const char*& p) const
{
    while (p < m_end && IsSpace(*p))
        ++p;
}

// An attribute's name: unprefixed, or with a prefix the root declares; never a namespace
// declaration below the root (it would change what the names mean).
bool PlainXml::NameOk(QByteArrayView name, bool root) const
{
    // Examples below the root: "r:id" passes only if the root declared "r"; "xml:space" always
    // passes; a plain "xmlns" and any "xmlns:p" fail; "a:b:c" fails anywhere.
    const qsizetype colon = name.indexOf(':');
    if (colon < 0)
        return root || name != "xmlns";
    const QByteArrayView prefix = name.first(colon), local = name.sliced(colon + 1);
    if (prefix.isEmpty() || local.isEmpty() || !IsNameStart(local[0]) || local.contains(':'))
        return false;
    if (root || prefix == "xml")
        return true;
    return prefix != "xmlns" && std::find(m_prefixes.begin(), m_prefixes.end(), prefix) != m_prefixes.end();
}

// at must point at '<'. On success at moves just past the tag's '>', and *empty tells a "/>" tag.
// On any shape the scanner does not take it returns false and leaves at where it was, so the
// caller can hand that spot to the general reader.
bool PlainXml::Open(const char*& at, QByteArrayView name, bool* empty, bool root)
{
    const qsizetype n = name.size();
    const char* p = at;
    // The tag name must match byte for byte, prefix included. The loop then requires a blank, '>'
    // or '/' right after the name, so "<sstx" does not match "sst".
    if (m_end - p < n + 2 || *p != '<' || QByteArrayView(p + 1, n) != name)
        return false;
    p += n + 1;
    // The count restarts, so Attr and AttrCount always describe the tag opened last.
    m_count = 0;
    for (;;) {
        if (p >= m_end)
            return false;
        if (*p == '>' || *p == '/') {
            *empty = *p == '/';
            // A '/' must be followed directly by '>'.
            if (*empty && (++p == m_end || *p != '>'))
                return false;
            break;
        }
        // Attributes must be separated by whitespace: a="1"b="2" is refused.
        if (!IsSpace(*p))
            return false;
        SkipSpace(p);
        // Whitespace before '>' or "/>" is allowed.
        if (p >= m_end || *p == '>' || *p == '/')
            continue;
        const char* nameAt = p;
        if (!IsNameStart(*p))
            return false;
        while (p < m_end && IsNameChar(*p))
            ++p;
        const QByteArrayView attr(nameAt, p - nameAt);
        SkipSpace(p);
        if (p >= m_end || *p != '=')
            return false;
        ++p;
        SkipSpace(p);
        if (p >= m_end || (*p != '"' && *p != '\''))
            return false;
        const char quote = *p++;
        const char* valueAt = p;
        for (; p < m_end && *p != quote; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            // A value may hold only printable ASCII without '<' or '&'. Its raw bytes are then
            // exactly its value, with no entity to decode and no encoding to check.
            if (c < 0x20 || c >= 0x80 || c == '<' || c == '&')
                return false;
        }
        if (p >= m_end || !NameOk(attr, root) || m_count == kMaxAttrs)
            return false;
        // Duplicates are compared by local name, so "r:id" and "id" on one tag count as the same
        // attribute and fail.
        for (int i = 0; i < m_count; ++i)
            if (LocalName(m_attrs[i].name) == LocalName(attr))
                return false;
        m_attrs[m_count++] = {attr, QByteArrayView(valueAt, p - valueAt)};
        ++p; // the closing quote; what follows is checked as the loop goes on
    }
    // On the root, every "xmlns:p" must bind a prefix other than xml or xmlns to a non-empty URI,
    // and each prefixed attribute of the root must use a prefix declared there. The declared
    // prefixes then become the ones NameOk accepts below the root.
    if (root) {
        std::vector<QByteArray> declared;
        for (int i = 0; i < m_count; ++i) {
            if (!m_attrs[i].name.startsWith("xmlns:"))
                continue;
            const QByteArrayView prefix = m_attrs[i].name.sliced(6);
            if (prefix == "xml" || prefix == "xmlns" || m_attrs[i].value.isEmpty())
                return false;
            declared.push_back(prefix.toByteArray());
        }
        for (int i = 0; i < m_count; ++i) {
            const QByteArrayView a = m_attrs[i].name;
            const qsizetype colon = a.indexOf(':');
            if (colon > 0 && a.first(colon) != "xmlns" && a.first(colon) != "xml"
                && std::find(declared.begin(), declared.end(), a.first(colon)) == declared.end())
                return false;
        }
        m_prefixes = std::move(declared);
    }
    // p rests on the '>' (the loop broke there), so at moves one past it.
    at = p + 1;
    return true;
}

bool PlainXml::Close(const char*& at, QByteArrayView name) const
{
    const qsizetype n = name.size();
    const char* p = at;
    // Matches "</name", optional whitespace, then '>'. The function is const and moves at only on
    // success.
    if (m_end - p < n + 3 || p[0] != '<' || p[1] != '/' || QByteArrayView(p + 2, n) != name)
        return false;
    p += n + 2;
    SkipSpace(p);
    if (p >= m_end || *p != '>')
        return false;
    at = p + 1;
    return true;
}

bool PlainXml::TextUpTo(const char*& at, QByteArrayView name, QByteArrayView* text) const
{
    // The text runs to the first '<', which must open this element's close tag. A nested element,
    // a comment or a CDATA section inside makes this fail, and the raw text is returned undecoded.
    const auto* lt = static_cast<const char*>(std::memchr(at, '<', m_end - at));
    const char* close = lt;
    if (!lt || !Close(close, name))
        return false;
    *text = QByteArrayView(at, lt - at);
    at = close;
    return true;
}

QByteArrayView PlainXml::Attr(QByteArrayView name) const
{
    // The name matches exactly, prefix included; this differs from Open's duplicate test, which
    // compares local names.
    for (int i = 0; i < m_count; ++i)
        if (m_attrs[i].name == name)
            return m_attrs[i].value;
    return {};
}

// Checks that the raw bytes are XML text in well-formed UTF-8 and decodes the five predefined
// entities. A failure returns false without touching *out, so the caller can fall back to the
// general reader.
bool PlainXml::Text(QByteArrayView raw, QString* out)
{
    bool entities = false;
    for (qsizetype i = 0; i < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[i]);
        if (c < 0x80) {
            // Control characters other than tab and newline are refused, '\r' included (an XML
            // reader would normalise it), and so is "]]>", which XML text may not hold.
            if ((c < 0x20 && c != '\t' && c != '\n') || (c == ']' && raw.sliced(i).startsWith("]]>")))
                return false;
            entities = entities || c == '&';
            ++i;
            continue;
        }
        // cont(k, lo, hi) checks that byte i+k exists and lies in [lo, hi].
        auto cont = [&](qsizetype k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
            if (i + k >= raw.size())
                return false;
            const auto b = static_cast<unsigned char>(raw[i + k]);
            return b >= lo && b <= hi;
        };
        // Accepts only well-formed UTF-8. Overlong forms (C0, C1, E0 followed by 80–9F, F0
        // followed by 80–8F), surrogates (ED followed by A0–BF) and code points above U+10FFFF are
        // refused. U+FFFE and U+FFFF (EF BF BE/BF) are refused as well. Example: "é" is C3 A9, so
        // n = 2.
        qsizetype n = 0;
        if (c >= 0xC2 && c <= 0xDF)
            n = cont(1) ? 2 : 0;
        else if (c == 0xE0)
            n = cont(1, 0xA0) && cont(2) ? 3 : 0;
        else if (c == 0xED)
            n = cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        else if (c >= 0xE1 && c <= 0xEF)
            n = cont(1) && cont(2) && !(c == 0xEF && raw[i + 1] == '\xBF' && cont(2, 0xBE)) ? 3 : 0;
        else if (c == 0xF0)
            n = cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            n = cont(1) && cont(2) && cont(3) ? 4 : 0;
        else if (c == 0xF4)
            n = cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        if (n == 0)
            return false;
        i += n;
    }
    // Without an '&' the bytes need no decoding and are converted as they are.
    if (!entities) {
        *out = TextFromUtf8(raw);
        return true;
    }
    // Only the five named entities are decoded. A numeric reference such as "&#65;", or any other
    // '&', fails, and that string goes to the general reader. Example: "a&amp;b" becomes "a&b".
    static constexpr std::pair<QByteArrayView, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    QByteArray decoded;
    decoded.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            decoded += raw[i];
            continue;
        }
        bool known = false;
        for (const auto& [name, ch] : kEntities) {
            if (raw.sliced(i).startsWith(name)) {
                decoded += ch;
                // The loop's own ++i steps over the last character of the entity.
                i += name.size() - 1;
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    *out = TextFromUtf8(decoded);
    return true;
}

bool IsSheetNamespace(QStringView uri)
{
    // Either of the two spreadsheet main namespace URIs counts.
    return uri == u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"
           || uri == u"http://purl.oclc.org/ooxml/spreadsheetml/main";
}

QString DecodeEscapes(const QString& s)
{
    // Strings without "_x" come back unchanged, with no copy built.
    if (!s.contains(u"_x"))
        return s;
    // Exactly "_x", four hex digits and "_": no sign, blank or "0x" that a number parser
    // would take. Every code is decoded, as the writer escapes whatever XML cannot hold.
    auto hex = [](char16_t ch) -> int {
        return ch >= u'0' && ch <= u'9'   ? ch - u'0'
               : ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
               : ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                          : -1;
    };
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The test i + 6 < size makes sure all seven characters of "_xHHHH_" exist. Example:
        // "A_x0042_C" becomes "ABC". "_x00_" and "_xZZZZ_" stay as they are, because a non-hex
        // digit sets code to -1.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            int code = 0;
            for (qsizetype k = i + 2; k < i + 6 && code >= 0; ++k) {
                const int d = hex(s[k].unicode());
                code = d < 0 ? -1 : code * 16 + d;
            }
            if (code >= 0) {
                // Each code becomes one UTF-16 unit, anywhere from 0 to FFFF.
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

namespace {

// One reading of "A1" for the general reader's text and the plain reader's bytes alike.
template <class View>
bool parseCellRef(View ref, int* row, int* col, const XlsxLimits& limits)
{
    // Gives the i-th character as UTF-16 for both view types. Bytes are read as unsigned, so a
    // non-ASCII byte can never pass for a letter or a digit.
    auto at = [&](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<View, QStringView>)
            return ref[i].unicode();
        else
            return static_cast<unsigned char>(ref[i]);
    };
    qsizetype i = 0;
    long long c = 0, r = 0;
    // Any number of leading '$' is allowed, then letters in either case, an optional '$', then
    // digits: "$A$1", "a1" and "AB12" all parse.
    while (i < ref.size() && at(i) == u'$')
        ++i;
    const qsizetype letters = i;
    while (i < ref.size()) {
        const char16_t ch = at(i);
        const char16_t up = (ch >= u'a' && ch <= u'z') ? ch - 32 : ch;
        if (up < u'A' || up > u'Z')
            break;
        // Letters count in base 26 from 1. Example: "AB" gives 1·26 + 2 = 28, and "XFD" gives
        // 24·676 + 6·26 + 4 = 16384, the default maximum, while "XFE" fails. Testing the limit at
        // each step also keeps a long run of letters from overflowing.
        c = c * 26 + (up - u'A' + 1);
        if (c > limits.maxCols)
            return false;
        ++i;
    }
    if (i == letters)
        return false;
    if (i < ref.size() && at(i) == u'$')
        ++i;
    const qsizetype digits = i;
    while (i < ref.size() && at(i) >= u'0' && at(i) <= u'9') {
        // Rows are limited the same way, digit by digit, so a long run of digits fails before it
        // can overflow.
        r = r * 10 + (at(i) - u'0');
        if (r > limits.maxRows)
            return false;
        ++i;
    }
    // Row 0, a missing row or column, and trailing text all fail, so "A0", "12" and "A1:B2" are
    // refused.
    if (i == digits || i != ref.size() || r < 1)
        return false;
    *row = static_cast<int>(r);
    *col = static_cast<int>(c);
    return true;
}

} // namespace

// Both overloads share one template, so text and byte references are parsed by the same rules.
bool ParseCellRef(QStringView ref, int* row, int* col, const XlsxLimits& limits)
{
    return parseCellRef(ref, row, col, limits);
}

bool ParseCellRef(QByteArrayView ref, int* row, int* col, const XlsxLimits& limits)
{
    return parseCellRef(ref, row, col, limits);
}

// ---- Relationships -----------------------------------------------------------------------

QHash<QString, Relationship> ReadRelationships(const XlsxPackage& pkg, const QString& sourcePart)
{
    // The rels part is optional: without one the source has no relationships and the map is empty.
    QHash<QString, Relationship> out;
    const QString relsName = XlsxPackage::RelsPartOf(sourcePart);
    const QByteArray bytes = pkg.Read(relsName, true);
    if (bytes.isNull())
        return out;
    XmlIn x(bytes, relsName);
    while (x.Next()) {
        if (!x.IsStart() || x.Name() != u"Relationship")
            continue;
        Relationship r;
        const QString type = x.Attr(u"Type").toString();
        // Only the last path segment of Type is kept: ".../relationships/worksheet" becomes
        // "worksheet".
        r.type = type.mid(type.lastIndexOf(u'/') + 1);
        r.external = x.Attr(u"TargetMode") == u"External";
        const QString target = x.Attr(u"Target").toString();
        // An external target is kept as text only; it is never opened or followed.
        r.target = r.external ? target : XlsxPackage::ResolveTarget(sourcePart, target);
        // Relationships are keyed by Id. A repeated Id replaces the earlier entry and does not
        // grow the map.
        out.insert(x.Attr(u"Id").toString(), r);
        // The cap is four times maxEntries, 40000 with the default limits. It is checked after
        // each insert, so a repeated Id never counts twice.
        if (out.size() > pkg.Limits().maxEntries * 4)
            x.Fail(QStringLiteral("слишком много связей"));
    }
    return out;
}

// ---- Workbook ----------------------------------------------------------------------------

WorkbookPart ReadWorkbook(const XlsxPackage& pkg, const QString& part)
{
    WorkbookPart wb;
    // The workbook part is read without the optional flag, so a missing workbook fails here.
    XmlIn x(pkg.Read(part), part);
    while (x.Next()) {
        if (!x.IsStart())
            continue;
        const QStringView n = x.Name();
        if (n == u"sheet") {
            if (static_cast<int>(wb.sheets.size()) >= pkg.Limits().maxSheets)
                x.Fail(QStringLiteral("слишком много листов"));
            // Sheets keep their document order. Each sheet's relationship id is the namespaced
            // "id" attribute, in whatever namespace it is.
            wb.sheets.push_back({x.Attr(u"name").toString(), x.RelAttr(u"id").toString()});
        } else if (n == u"workbookPr") {
            wb.date1904 = x.BoolAttr(u"date1904", false);
        } else if (n == u"workbookView") {
            // A negative active tab reads as 0.
            wb.activeTab = std::max(0, x.IntAttr(u"activeTab", 0));
        } else if (n == u"definedName") {
            WorkbookPart::DefinedName d;
            d.name = x.Attr(u"name").toString();
            d.localSheet = x.IntAttr(u"localSheetId", -1);
            // The name's text is read before the cap check, so the reader always moves past the
            // element even when the name is then dropped; names past 10000 are dropped without a
            // fault.
            d.value = x.Text();
            if (wb.names.size() < 10000)
                wb.names.push_back(std::move(d));
        }
    }
    return wb;
}

// ---- Shared strings ----------------------------------------------------------------------

void ReadRichText(XmlIn& x, QStringView endTag, SharedString& s)
{
    // Phonetic runs (<rPh>, <phoneticPr>) are not part of the text.
    while (x.Next() && !(x.IsEnd() && x.Name() == endTag)) {
        if (!x.IsStart())
            continue;
        // A <t> directly under the string element adds its text as it stands, with its escapes
        // decoded.
        if (x.Name() == u"t") {
            s.text += DecodeEscapes(x.Text());
        } else if (x.Name() == u"rPh" || x.Name() == u"phoneticPr") {
            x.Skip();
        } else if (x.Name() == u"r") {
            // A run's text is gathered while its children are scanned; only its vertAlign decides
            // whether the run is recorded as subscript or superscript.
            bool sub = false, sup = false;
            QString runText;
            while (x.Next() && !(x.IsEnd() && x.Name() == u"r")) {
                if (!x.IsStart())
                    continue;
                if (x.Name() == u"vertAlign") {
                    sub = x.Attr(u"val") == u"subscript";
                    sup = x.Attr(u"val") == u"superscript";
                } else if (x.Name() == u"t") {
                    runText += DecodeEscapes(x.Text());
                }
            }
            // Only subscript or superscript runs are recorded, with a 1-based start taken before
            // the run's text is appended. Example: text "H" followed by a subscript run "2"
            // records start 2 and length 1.
            if ((sub || sup) && !runText.isEmpty())
                s.runs.push_back({static_cast<int>(s.text.size()) + 1, static_cast<int>(runText.size()), sub, sup});
            s.text += runText;
        }
    }
}

namespace {

// The shared strings as far as they are plain <si><t>…</t></si>, read with PlainXml into
// `out`. Returns where XmlIn has to go on: -1 nowhere (all read), 0 from the start (the
// document's start or end is not plain; `out` is of no use), else at the <si> that is not
// plain, with `head` the root's start tag to put before it.
qsizetype PlainSharedStrings(const QByteArray& bytes, const XlsxLimits& limits, std::vector<SharedString>* out,
                             QByteArray* head)
{
    // Offsets returned are counted from the first byte of bytes, so a leading byte-order mark is
    // included in them.
    const char* const begin = bytes.constData();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        p += 3;
    // An XML declaration is accepted only as version 1.0, with an optional UTF-8 encoding (any
    // letter case) and an optional standalone yes or no. Any other declaration returns 0, and the
    // general reader, which handles encodings, reads the whole part.
    if (QByteArrayView(p, end - p).startsWith("<?")) {
        static const QRegularExpression declaration(QStringLiteral(
            R"(^<\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*(["'])1\.0\1([ \t\r\n]+encoding[ \t\r\n]*=[ \t\r\n]*(["'])[Uu][Tt][Ff]-8\3)?([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*(["'])(yes|no)\5)?[ \t\r\n]*\?>$)"));
        const qsizetype close = QByteArrayView(p, end - p).indexOf("?>");
        if (close < 0 || !declaration.match(QLatin1StringView(p, close + 2)).hasMatch())
            return 0;
        p += close + 2;
    }
    PlainXml x(p, end);
    x.SkipSpace(p);
    const char* const root = p;
    bool empty = false;
    // The root must be an unprefixed <sst> start tag that is not empty; anything else returns 0.
    if (!x.Open(p, "sst", &empty, true) || empty)
        return 0;
    *head = QByteArray(root, p - root);
    bool ok = false;
    // uniqueCount only sizes the reservation, capped by the limit; the strings are still counted
    // as they are read.
    const int count = QByteArray(x.Attr("uniqueCount").toByteArray()).toInt(&ok);
    if (ok && count > 0)
        out->reserve(std::min(count, limits.maxSharedStrings));
    for (;;) {
        x.SkipSpace(p);
        if (x.Close(p, "sst"))
            break;
        const char* const si = p;
        QByteArrayView raw;
        QString text;
        // A plain string element has no attributes and holds exactly one <t> with plain text.
        // Attributes on <t> itself, such as xml:space, still pass, because only Open's rules apply
        // to them. Anything else returns the offset of this string element, so the general reader
        // starts there.
        if (!x.Open(p, "si", &empty) || empty || x.AttrCount() != 0)
            return si - begin;
        x.SkipSpace(p);
        if (!x.Open(p, "t", &empty) || empty || !x.TextUpTo(p, "t", &raw) || !PlainXml::Text(raw, &text))
            return si - begin;
        x.SkipSpace(p);
        // When the limit is reached, the offset of the next string element is returned. The
        // general reader then meets that element with the list full and fails with too many
        // strings.
        if (!x.Close(p, "si") || static_cast<int>(out->size()) >= limits.maxSharedStrings)
            return si - begin;
        // The string's escapes are decoded here, as the general path does for its text.
        out->push_back({DecodeEscapes(text), {}});
    }
    x.SkipSpace(p);
    // Only whitespace may follow </sst>. Anything more, even a comment, returns 0, and the whole
    // part is read again the general way.
    return p == end ? -1 : 0;
}

} // namespace

std::vector<SharedString> ReadSharedStrings(const QByteArray& bytes, const QString& part, const XlsxLimits& limits)
{
    std::vector<SharedString> out;
    // An empty part yields no strings.
    if (bytes.isEmpty())
        return out;
    // Most of the part is plain text read straight from its bytes; the rest, from the
    // first string that is not, is read the general way after the root's start tag.
    QByteArray head;
    const qsizetype from = PlainSharedStrings(bytes, limits, &out, &head);
    if (from < 0)
        return out;
    // A 0 means the plain scan proved nothing useful, so its partial list is dropped and the whole
    // part is parsed.
    if (from == 0)
        out.clear();
    // Example: if the first non-plain string element starts at offset 5000 and 120 newlines come
    // before it, the general reader gets 120 newlines, the root's start tag and then the bytes
    // from offset 5000 on. The strings already read stay in out, so indices continue without a
    // gap.
    if (from > 0) // (the lines before kept, so that a fault names its line in the part)
        head = QByteArray(QByteArrayView(bytes).first(from).count('\n'), '\n') + head
               + QByteArray::fromRawData(bytes.constData() + from, bytes.size() - from);
    XmlIn x(from == 0 ? bytes : head, part);
    const int limit = limits.maxSharedStrings;
    while (x.Next()) {
        if (!x.IsStart())
            continue;
        if (x.Name() == u"sst") {
            // On the resumed path <sst> is the re-added start tag, so its uniqueCount sizes the
            // reservation in both cases.
            const int count = x.IntAttr(u"uniqueCount", 0);
            if (count > 0)
                out.reserve(std::min(count, limit));
            continue;
        }
        if (x.Name() != u"si")
            continue;
        // The limit is checked before each string element is read, so the list never grows past
        // it.
        if (static_cast<int>(out.size()) >= limit)
            x.Fail(QStringLiteral("слишком много строк"));
        SharedString s;
        ReadRichText(x, u"si", s);
        out.push_back(std::move(s));
    }
    return out;
}

// ---- Styles ------------------------------------------------------------------------------

namespace {

struct RawColor {
    // A colour as the part writes it, before any palette or theme is applied. None means no colour
    // was given at all.
    enum Kind { None, Auto, Indexed, Rgb, Theme } kind = None;
    int value = 0;
    double tint = 0;
};

RawColor ReadColor(const XmlIn& x)
{
    RawColor c;
    // The attributes are tried in a fixed order: auto, then rgb, then indexed, then theme.
    if (x.BoolAttr(u"auto", false)) {
        c.kind = RawColor::Auto;
    } else if (const QStringView rgb = x.Attr(u"rgb"); !rgb.isEmpty()) {
        bool ok = false;
        // Only the last six hex digits count, so an alpha byte is dropped: "FF336699" gives
        // 0x336699. An rgb value that is not hex leaves the colour at None.
        const uint v = rgb.right(6).toUInt(&ok, 16);
        if (ok) {
            c.kind = RawColor::Rgb;
            c.value = static_cast<int>(v & 0xFFFFFF);
        }
    } else if (const QStringView idx = x.Attr(u"indexed"); !idx.isEmpty()) {
        c.kind = RawColor::Indexed;
        c.value = idx.toInt();
    } else if (const QStringView th = x.Attr(u"theme"); !th.isEmpty()) {
        c.kind = RawColor::Theme;
        c.value = th.toInt();
    }
    // The tint is read whatever kind the colour is; only Resolve decides whether it matters.
    c.tint = x.DoubleAttr(u"tint", 0);
    return c;
}

struct RawFont {
    // These defaults apply to a <font> that lacks the matching child element.
    QString name = QStringLiteral("Calibri");
    double size = 11;
    bool bold = false, italic = false, sub = false, sup = false;
    int underline = xl::xlUnderlineStyleNone;
    RawColor color;
};

struct RawBorder {
    // Both arrays are indexed by the kEdge constants that the border reader assigns.
    std::array<QString, 4> style;
    std::array<RawColor, 4> color;
};

struct RawXf {
    // Indices into the font, fill and border lists and the number format id; Resolve and check
    // turn them into a Style once the whole part is read.
    int numFmt = 0, font = 0, fill = 0, border = 0;
    int horizontal = xl::xlGeneral, vertical = xl::xlBottom;
    bool wrap = false, shrink = false;
    int rotation = 0, indent = 0, readingOrder = 0;
};

// The file's legacy colour indices: 0-7 repeat the first eight palette colours, 8-63 are
// the 56-colour palette (ColorIndex 1-56), 64 and 65 the system's text and window colours.
ColorSpec Resolve(const RawColor& c, const std::vector<int>& customPalette, const std::vector<int>& theme, bool isFont)
{
    switch (c.kind) {
    case RawColor::None:
    case RawColor::Auto:
        return {};
    case RawColor::Rgb:
        return {ColorSpec::Rgb, c.value};
    case RawColor::Indexed: {
        const int v = c.value;
        // Indices 64 and above, and negative ones, give no colour (the automatic one).
        if (v >= 64 || v < 0)
            return {};
        // Example: index 2 gives ColorIndex 3, and index 10 also gives ColorIndex 3.
        const int ci = v < 8 ? v + 1 : v - 7;
        // A custom palette from <colors> replaces the standard one. The raw index then picks its
        // entry directly, and an index past its end gives no colour.
        if (!customPalette.empty()) {
            if (v < static_cast<int>(customPalette.size()))
                return {ColorSpec::Rgb, customPalette[v]};
            return {};
        }
        return {ColorSpec::Indexed, ci};
    }
    case RawColor::Theme: {
        // The text colour of the theme without a tint is the automatic font colour.
        if (isFont && c.value == 1 && c.tint == 0)
            return {};
        // Theme indices 0-3 name light 1, dark 1, light 2, dark 2; the scheme lists dark first.
        static const int swap[4] = {1, 0, 3, 2};
        // Example: theme index 0 (light 1) reads scheme entry 1. A negative index reads as 0, and
        // indices from 4 on are used as they are.
        const int i = c.value < 4 ? swap[std::max(0, c.value)] : c.value;
        if (i < 0 || i >= static_cast<int>(theme.size()))
            return {};
        int rgb = theme[i];
        if (c.tint != 0) {
            auto ch = [&](int shift) {
                double v = (rgb >> shift) & 0xFF;
                // A negative tint darkens each channel toward 0, a positive one lightens it toward
                // 255. Example: channel 200 with tint −0.25 gives 150, and channel 100 with tint
                // 0.4 gives 100 + 155·0.4 = 162.
                v = c.tint < 0 ? v * (1 + c.tint) : v + (255 - v) * c.tint;
                return std::clamp(static_cast<int>(std::lround(v)), 0, 255) << shift;
            };
            rgb = ch(16) | ch(8) | ch(0);
        }
        return {ColorSpec::Rgb, rgb};
    }
    }
    return {};
}

} // namespace

std::vector<int> ReadThemeColors(const XlsxPackage& pkg, const QString& part)
{
    // A missing theme part gives an empty list, and every theme colour then resolves to none.
    std::vector<int> out;
    const QByteArray bytes = pkg.Read(part, true);
    if (bytes.isNull())
        return out;
    XmlIn x(bytes, part);
    bool inScheme = false;
    while (x.Next()) {
        // Name() is checked for end elements too: the end of the first colour scheme stops the
        // scan, so any later scheme is never read.
        if (x.Name() == u"clrScheme") {
            inScheme = x.IsStart();
            if (!inScheme)
                break;
            continue;
        }
        if (!inScheme || !x.IsStart())
            continue;
        // Colours keep the scheme's document order, which Resolve's swap expects. A system colour
        // contributes the last colour it was saved with.
        if (x.Name() == u"srgbClr") {
            out.push_back(static_cast<int>(x.Attr(u"val").toUInt(nullptr, 16) & 0xFFFFFF));
        } else if (x.Name() == u"sysClr") {
            out.push_back(static_cast<int>(x.Attr(u"lastClr").toUInt(nullptr, 16) & 0xFFFFFF));
        }
        // The scan stops once more than 64 colours are collected.
        if (out.size() > 64)
            break;
    }
    return out;
}

StylesPart ReadStyles(const XlsxPackage& pkg, const QString& part, const std::vector<int>& themeColors)
{
    StylesPart out;
    const QByteArray bytes = pkg.Read(part, true);
    // A package without a styles part still gets one default cell format, so style index 0 always
    // exists.
    if (bytes.isNull()) {
        out.cellXfs.emplace_back();
        return out;
    }
    XmlIn x(bytes, part);
    const int limit = pkg.Limits().maxStyles;
    QHash<int, QString> numFmts;
    std::vector<RawFont> fonts;
    std::vector<RawColor> fills;
    std::vector<RawBorder> borders;
    std::vector<RawXf> xfs;
    std::vector<int> palette;
    enum Section { Other, Fonts, Fills, Borders, CellXfs, Colors } section = Other;
    // Fails when a list already holds the limit: with maxStyles at 65000, the 65001st entry fails.
    auto tooMany = [&](size_t n) {
        if (static_cast<int>(n) >= limit)
            x.Fail(QStringLiteral("слишком много форматов"));
    };
    while (x.Next()) {
        const QStringView n = x.Name();
        if (x.IsEnd()) {
            // A section ends only at its own end tag; the end tags of the elements inside it leave
            // it alone.
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"colors")
                section = Other;
            continue;
        }
        if (n == u"numFmt") {
            // Formats are kept by id, and a repeated id replaces the earlier code.
            if (numFmts.size() < limit)
                numFmts.insert(x.IntAttr(u"numFmtId", -1), DecodeEscapes(x.Attr(u"formatCode").toString()));
        } else if (n == u"fonts") {
            section = Fonts;
        } else if (n == u"fills") {
            section = Fills;
        } else if (n == u"borders") {
            section = Borders;
        } else if (n == u"cellXfs") {
            section = CellXfs;
        } else if (n == u"cellStyleXfs" || n == u"dxfs" || n == u"extLst" || n == u"cellStyles") {
            // These elements are skipped whole, so nothing inside them changes the section or is
            // taken into the lists.
            x.Skip();
        } else if (n == u"colors") {
            section = Colors;
        } else if (section == Colors && n == u"rgbColor") {
            // The custom palette is capped at 64 colours.
            if (palette.size() < 64)
                palette.push_back(static_cast<int>(x.Attr(u"rgb").right(6).toUInt(nullptr, 16)));
        } else if (section == Fonts && n == u"font") {
            tooMany(fonts.size());
            RawFont f;
            // A <font> element is read through its end, so its children never reach the outer
            // loop.
            while (x.Next() && !(x.IsEnd() && x.Name() == u"font")) {
                if (!x.IsStart())
                    continue;
                const QStringView e = x.Name();
                if (e == u"name" || e == u"rFont")
                    f.name = DecodeEscapes(x.Attr(u"val").toString());
                else if (e == u"sz")
                    f.size = std::clamp(x.DoubleAttr(u"val", 11), 1.0, 409.0);
                else if (e == u"b")
                    f.bold = x.BoolAttr(u"val", true);
                else if (e == u"i")
                    f.italic = x.BoolAttr(u"val", true);
                else if (e == u"u") {
                    const QStringView v = x.Attr(u"val");
                    // Any value other than "none" or one starting with "double" reads as a single
                    // underline, including a missing value.
                    f.underline = v == u"none"              ? xl::xlUnderlineStyleNone
                                  : v.startsWith(u"double") ? xl::xlUnderlineStyleDouble
                                                            : xl::xlUnderlineStyleSingle;
                } else if (e == u"vertAlign") {
                    f.sub = x.Attr(u"val") == u"subscript";
                    f.sup = x.Attr(u"val") == u"superscript";
                } else if (e == u"color")
                    f.color = ReadColor(x);
            }
            fonts.push_back(f);
        } else if (section == Fills && n == u"fill") {
            tooMany(fills.size());
            RawColor fill;
            QString pattern;
            // Only the fgColor of a solid pattern is taken; other patterns keep no fill colour.
            while (x.Next() && !(x.IsEnd() && x.Name() == u"fill")) {
                if (!x.IsStart())
                    continue;
                if (x.Name() == u"patternFill")
                    pattern = x.Attr(u"patternType").toString();
                else if (x.Name() == u"fgColor" && pattern == u"solid")
                    fill = ReadColor(x);
            }
            // A solid fill without a foreground colour reads as black.
            if (pattern == u"solid" && fill.kind == RawColor::None)
                fill = {RawColor::Rgb, 0, 0};
            fills.push_back(fill);
        } else if (section == Borders && n == u"border") {
            tooMany(borders.size());
            RawBorder b;
            int edge = -1;
            // edge follows the side element currently open. start and end count as left and right;
            // any other element resets edge, so a diagonal's colour is never assigned to a side.
            while (x.Next() && !(x.IsEnd() && x.Name() == u"border")) {
                const QStringView e = x.Name();
                if (x.IsEnd()) {
                    if (e == u"left" || e == u"right" || e == u"top" || e == u"bottom" || e == u"start" || e == u"end")
                        edge = -1;
                    continue;
                }
                if (e == u"left" || e == u"start")
                    edge = kEdgeLeft;
                else if (e == u"right" || e == u"end")
                    edge = kEdgeRight;
                else if (e == u"top")
                    edge = kEdgeTop;
                else if (e == u"bottom")
                    edge = kEdgeBottom;
                else if (e == u"color" && edge >= 0) {
                    b.color[edge] = ReadColor(x);
                    continue;
                } else {
                    edge = -1;
                    continue;
                }
                // This line is reached only for the four side elements, whose style attribute
                // names the line.
                b.style[edge] = x.Attr(u"style").toString();
            }
            borders.push_back(b);
        } else if (section == CellXfs && n == u"xf") {
            tooMany(xfs.size());
            RawXf f;
            // Missing ids read as 0, the first entry of each list.
            f.numFmt = x.IntAttr(u"numFmtId", 0);
            f.font = x.IntAttr(u"fontId", 0);
            f.fill = x.IntAttr(u"fillId", 0);
            f.border = x.IntAttr(u"borderId", 0);
            while (x.Next() && !(x.IsEnd() && x.Name() == u"xf")) {
                if (!x.IsStart())
                    continue;
                if (x.Name() == u"alignment") {
                    f.horizontal = xlsxfmt::HorizontalOf(x.Attr(u"horizontal").toString());
                    f.vertical = xlsxfmt::VerticalOf(x.Attr(u"vertical").toString());
                    f.wrap = x.BoolAttr(u"wrapText", false);
                    f.shrink = x.BoolAttr(u"shrinkToFit", false);
                    f.rotation = x.IntAttr(u"textRotation", 0);
                    f.indent = std::clamp(x.IntAttr(u"indent", 0), 0, 250);
                    f.readingOrder = x.IntAttr(u"readingOrder", 0);
                } else {
                    // Children other than alignment are skipped whole, so their contents do not
                    // leak into this xf.
                    x.Skip();
                }
            }
            xfs.push_back(f);
        }
    }

    // An index outside its list fails the part. The exception is index 0 into an empty list, which
    // returns false and leaves the Style's defaults. Example: fontId 0 with no fonts keeps the
    // default font, while fontId 3 with two fonts fails.
    auto check = [&](int index, size_t size) {
        if (index < 0 || index >= static_cast<int>(size)) {
            if (size == 0 && index == 0)
                return false;
            x.Fail(QStringLiteral("ссылка на несуществующий формат"));
        }
        return true;
    };
    // At least one cell format always exists, so cell style 0 can be looked up.
    if (xfs.empty())
        xfs.emplace_back();
    // The first font of the list gives the workbook's standard font size.
    if (!fonts.empty() && fonts.front().size >= 1 && fonts.front().size <= 409)
        out.standardFontSize = fonts.front().size;
    out.cellXfs.reserve(xfs.size());
    for (const RawXf& f : xfs) {
        Style s;
        if (check(f.font, fonts.size())) {
            const RawFont& fo = fonts[f.font];
            s.fontName = fo.name;
            s.fontSize = fo.size;
            s.bold = fo.bold;
            s.italic = fo.italic;
            s.underline = fo.underline;
            s.subscript = fo.sub;
            s.superscript = fo.sup;
            s.fontColor = Resolve(fo.color, palette, themeColors, true);
        }
        if (check(f.fill, fills.size()))
            s.fill = Resolve(fills[f.fill], palette, themeColors, false);
        if (check(f.border, borders.size())) {
            const RawBorder& b = borders[f.border];
            for (int e = 0; e < 4; ++e) {
                BorderLine& line = s.borders[e];
                xlsxfmt::BorderFromName(b.style[e], &line.lineStyle, &line.weight);
                if (!line.IsNone())
                    line.color = Resolve(b.color[e], palette, themeColors, false);
            }
        }
        // Format id 0 keeps the Style's default. A custom code with the same id wins over the
        // built-in one; an id that is neither custom nor built in leaves the default too.
        if (f.numFmt != 0) {
            const auto it = numFmts.constFind(f.numFmt);
            const QString code = it != numFmts.constEnd() ? *it : xlsxfmt::BuiltinNumberFormat(f.numFmt);
            if (!code.isEmpty())
                s.numberFormat = code;
        }
        s.horizontal = f.horizontal;
        s.vertical = f.vertical;
        s.wrapText = f.wrap;
        s.shrinkToFit = f.shrink;
        s.orientation = xlsxfmt::OrientationOf(f.rotation);
        s.indentLevel = f.indent;
        // Reading order 1 means left-to-right and 2 right-to-left; every other value means
        // context.
        s.readingOrder = f.readingOrder == 1 ? xl::xlLTR : f.readingOrder == 2 ? xl::xlRTL : xl::xlContext;
        out.cellXfs.push_back(std::move(s));
    }
    return out;
}

// ---- Drawings ----------------------------------------------------------------------------

std::vector<DrawingPicture> ReadDrawing(const XlsxPackage& pkg, const QString& part)
{
    std::vector<DrawingPicture> out;
    // A missing drawing part yields no pictures.
    const QByteArray bytes = pkg.Read(part, true);
    if (bytes.isNull())
        return out;
    XmlIn x(bytes, part);
    // Values are trimmed and clamped to the range from 0 to 2^40. A value that is not a number
    // reads as 0, so no size or offset is ever negative.
    auto number = [&](QStringView text) {
        bool ok = false;
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? std::clamp<qint64>(v, 0, 1LL << 40) : 0;
    };
    while (x.Next()) {
        if (!x.IsStart())
            continue;
        const QStringView n = x.Name();
        if (n != u"twoCellAnchor" && n != u"oneCellAnchor" && n != u"absoluteAnchor")
            continue;
        // The anchor's name is copied because the reader's view of it no longer holds once Next()
        // moves on.
        const QString anchorName = n.toString();
        DrawingPicture p;
        bool isPicture = false;
        enum { None, From, To } marker = None;
        // from and to set the marker, and the marker routes the col, row and offset values that
        // follow; outside from and to those values are ignored.
        while (x.Next() && !(x.IsEnd() && x.Name() == anchorName)) {
            const QStringView e = x.Name();
            if (x.IsEnd()) {
                if (e == u"from" || e == u"to")
                    marker = None;
                continue;
            }
            if (e == u"from") {
                marker = From;
                p.hasFrom = true;
            } else if (e == u"to") {
                marker = To;
                p.hasTo = true;
            } else if (marker != None && (e == u"col" || e == u"row" || e == u"colOff" || e == u"rowOff")) {
                // The element name is copied before Text() advances the reader, since the view e
                // is tied to the current token.
                const QString el = e.toString();
                const qint64 v = number(x.Text());
                const bool from = marker == From;
                if (el == u"col")
                    (from ? p.fromCol : p.toCol) = static_cast<int>(std::min<qint64>(v, pkg.Limits().maxCols));
                else if (el == u"row")
                    (from ? p.fromRow : p.toRow) = static_cast<int>(std::min<qint64>(v, pkg.Limits().maxRows));
                else if (el == u"colOff")
                    (from ? p.fromColOff : p.toColOff) = v;
                else
                    (from ? p.fromRowOff : p.toRowOff) = v;
            } else if (e == u"pos") {
                p.x = number(x.Attr(u"x"));
                p.y = number(x.Attr(u"y"));
            } else if (e == u"ext") {
                // The anchor's own extent, or the picture's transform (which wins).
                const qint64 cx = number(x.Attr(u"cx")), cy = number(x.Attr(u"cy"));
                // A later ext with a non-zero size replaces an earlier one. An ext of 0 by 0
                // leaves whatever came before it.
                if (cx > 0 || cy > 0) {
                    p.cx = cx;
                    p.cy = cy;
                }
            } else if (e == u"pic") {
                isPicture = true;
            } else if (e == u"cNvPr" && isPicture) {
                p.name = DecodeEscapes(x.Attr(u"name").toString());
            } else if (e == u"blip") {
                p.embed = x.RelAttr(u"embed").toString();
            }
        }
        // Only anchors that hold a picture with an embed id are kept, at most 10000 per drawing.
        if (isPicture && !p.embed.isEmpty() && out.size() < 10000)
            out.push_back(std::move(p));
    }
    return out;
}

} // namespace zk::xlsxparts
