/*
 * Checks that XML bytes, fed in pieces of any size, form a single well-formed document, and counts
 * the start tags of the element names it was given. Feed passes each piece to Parse, which
 * consumes complete text runs, tags, comments, processing instructions and CDATA sections, and
 * returns where an unfinished one begins; that tail is carried over into the next Feed. The names
 * of open elements are stacked end to end in one byte string, m_open, with each name's start
 * offset in m_ends, so an end tag is compared with the last open name without allocating. The
 * first fault is kept and stops all further parsing. Finish comes last and reports any bytes left
 * over, elements still open, or a part that has no root.
 */
#include "platform/xlsx/XmlWellFormed.h"

#include <array>
#include <cstring>

namespace zk {

namespace {

// What each byte may be, looked up once per byte: the check reads every byte of parts of
// tens of megabytes while the save waits.
enum : uint8_t {
    kNameChar = 1,
    kNameStart = 2,
    kSpace = 4,
    kPlain = 8, // a character of one byte that text and attribute values take as it is
};

// Built at compile time. Every byte from 0x80 up counts as a name start and name character, so
// names in UTF-8 pass without decoding. kPlain leaves out '&', '<' and ']', which may start a
// reference, a tag or "]]>", and also leaves out control and non-ASCII bytes; Chars checks all of
// these one by one.
constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> c{};
    for (int b = 0; b < 256; ++b) {
        const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b == ':' || b >= 0x80;
        const bool name = letter || (b >= '0' && b <= '9') || b == '-' || b == '.';
        c[b] = static_cast<uint8_t>((name ? kNameChar : 0) | (letter ? kNameStart : 0)
                                    | (b == ' ' || b == '\t' || b == '\n' || b == '\r' ? kSpace : 0)
                                    | (b >= 0x20 && b < 0x80 && b != '&' && b != '<' && b != ']' ? kPlain : 0));
    }
    return c;
}();

// The cast to unsigned char keeps bytes above 0x7F from indexing below the table where char is
// signed.
bool is(char c, uint8_t what) { return (kClass[static_cast<unsigned char>(c)] & what) != 0; }

bool isSpace(char c) { return is(c, kSpace); }

// Names are short: a loop beats a call of memcmp.
bool same(const char* a, qsizetype an, const char* b, qsizetype bn)
{
    if (an != bn)
        return false;
    for (qsizetype i = 0; i < an; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The end of the name at p (p itself when there is none).
const char* nameEnd(const char* p, const char* end)
{
    if (p == end || !is(*p, kNameStart))
        return p;
    ++p;
    while (p != end && is(*p, kNameChar))
        ++p;
    return p;
}

// The code points XML allows: tab, line feed, carriage return and the listed ranges. This leaves
// out the surrogates and U+FFFE and U+FFFF.
bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

const char* find(const char* p, const char* end, const char* what)
{
    // memchr jumps to each occurrence of the first byte and memcmp checks the rest. A match that
    // would run past `end` counts as absent, so the caller can wait for the next piece.
    const size_t n = std::strlen(what);
    for (; p + n <= end; ++p) {
        p = static_cast<const char*>(std::memchr(p, what[0], static_cast<size_t>(end - p)));
        if (!p || p + n > end)
            return nullptr;
        if (std::memcmp(p, what, n) == 0)
            return p;
    }
    return nullptr;
}

bool startsWith(const char* p, const char* end, const char* what)
{
    const size_t n = std::strlen(what);
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, what, n) == 0;
}

} // namespace

XmlWellFormed::XmlWellFormed(std::vector<QByteArray> counted)
    : m_counted(std::move(counted)), m_counts(m_counted.size(), 0)
{
}

void XmlWellFormed::Fail(const char* why)
{
    if (m_fault.isEmpty())
        m_fault = QString::fromUtf8(why);
}

void XmlWellFormed::Feed(QByteArrayView piece)
{
    if (!m_fault.isEmpty())
        return;
    // With no carry, the piece is parsed where it lies and only its unparsed tail is copied. With
    // a carry, the piece is appended to it, so the construct cut at the earlier boundary is parsed
    // whole.
    if (m_carry.isEmpty()) {
        const char* stop = Parse(piece.data(), piece.data() + piece.size());
        // After a fault Parse returns end, which leaves the carry empty.
        m_carry = QByteArray(stop, piece.data() + piece.size() - stop);
        return;
    }
    m_carry.append(piece.data(), piece.size());
    const char* begin = m_carry.constData();
    const char* stop = Parse(begin, begin + m_carry.size());
    m_carry.remove(0, stop - begin);
}

QString XmlWellFormed::Finish()
{
    if (m_fault.isEmpty()) {
        // What is left is a construct cut short, or text after the root (only blanks may follow it).
        bool blank = true;
        for (const char c : std::as_const(m_carry))
            blank = blank && isSpace(c);
        // A fault is set when anything other than blanks is left, when an element is still open,
        // or when no start tag was ever accepted.
        if (!blank || !m_ends.empty() || m_root.isEmpty())
            Fail("часть обрывается");
    }
    return m_fault;
}

const char* XmlWellFormed::Parse(const char* p, const char* end)
{
    while (p != end && m_fault.isEmpty()) {
        if (*p != '<') {
            // Text between tags is mostly a few plain characters.
            const char* lt = p;
            while (lt != end && is(*lt, kPlain))
                ++lt;
            // At a byte that is not plain, such as a reference or a control or non-ASCII byte, the
            // search for '<' switches to memchr. Chars then checks the whole run.
            if (lt != end && *lt != '<')
                lt = static_cast<const char*>(std::memchr(lt, '<', static_cast<size_t>(end - lt)));
            if (!lt || lt == end)
                return p; // the text may go on in the next piece
            // Before the root and after it, only blanks may stand.
            if (m_ends.empty()) {
                for (const char* q = p; q != lt; ++q)
                    if (!isSpace(*q))
                        Fail("текст вне корневого элемента");
            } else if (!Chars(p, lt, Text)) {
                return end;
            }
            p = lt;
            continue;
        }
        // A single '<' cannot yet tell a tag from a comment or processing instruction, so the
        // parse waits for more bytes.
        if (end - p < 2)
            return p;
        // nullptr from either call means the construct is not complete yet, so it starts the
        // carry.
        const char* next = p[1] == '!' || p[1] == '?' ? Special(p, end) : Tag(p, end);
        if (!next)
            return p;
        p = next;
    }
    return m_fault.isEmpty() ? p : end;
}

const char* XmlWellFormed::Tag(const char* p, const char* end)
{
    if (p[1] == '/') {
        const char* gt = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(end - p)));
        if (!gt)
            return nullptr;
        const char* ne = nameEnd(p + 2, gt);
        for (const char* q = ne; q != gt; ++q)
            if (!isSpace(*q))
                Fail("неверный закрывающий тег");
        // The name after "</" must equal the last open name, which runs in m_open from
        // m_ends.back() to its end.
        if (m_ends.empty()
            || !same(m_open.data() + m_ends.back(), static_cast<qsizetype>(m_open.size() - m_ends.back()), p + 2,
                     ne - p - 2)) {
            Fail("закрывающий тег не того элемента");
            return end;
        }
        m_open.resize(m_ends.back());
        m_ends.pop_back();
        // Closing the outermost element completes the root, and any later start tag then fails.
        m_rootDone = m_ends.empty();
        return gt + 1;
    }
    const char* q = nameEnd(p + 1, end);
    // A name that reaches `end` may go on in the next piece.
    if (q == end)
        return nullptr;
    if (q == p + 1) {
        Fail("неверное имя элемента");
        return end;
    }
    const QByteArrayView name(p + 1, q - p - 1);
    if (m_rootDone) {
        Fail("второй корневой элемент");
        return end;
    }
    struct Seen {
        const char* at;
        qsizetype size;
    };
    // Attribute names are kept as pointer and size in a fixed array, with no allocation. The
    // pointers stay valid because they point into the range being parsed.
    Seen seen[64];
    int attrs = 0;
    for (;;) {
        const char* ws = q;
        while (q != end && isSpace(*q))
            ++q;
        if (q == end)
            return nullptr;
        if (*q == '>' || *q == '/') {
            if (*q == '/' && q + 1 == end)
                return nullptr;
            if (*q == '/' && q[1] != '>') {
                Fail("неверный тег");
                return end;
            }
            break;
        }
        const char* an = nameEnd(q, end);
        if (an == end)
            return nullptr;
        // Each attribute must begin with a name and be set off from what comes before it by a
        // blank. In `<a b="1"c="2">`, c fails because ws equals q.
        if (an == q || ws == q) {
            Fail("неверный атрибут");
            return end;
        }
        const QByteArrayView attr(q, an - q);
        for (int i = 0; i < attrs && i < 64; ++i)
            if (same(seen[i].at, seen[i].size, attr.data(), attr.size())) {
                Fail("атрибут повторяется");
                return end;
            }
        if (attrs < 64)
            seen[attrs] = {q, an - q};
        ++attrs;
        q = an;
        while (q != end && isSpace(*q))
            ++q;
        if (q == end)
            return nullptr;
        if (*q != '=') {
            Fail("неверный атрибут");
            return end;
        }
        ++q;
        while (q != end && isSpace(*q))
            ++q;
        if (q == end)
            return nullptr;
        if (*q != '"' && *q != '\'') {
            Fail("значение атрибута без кавычек");
            return end;
        }
        // The usual value is a few plain characters: read in one loop; anything else the
        // slow way.
        const char quote = *q;
        const char* close = q + 1;
        // The fast loop stops at the closing quote or at the first byte that is not plain. If it
        // stops at such a byte, memchr finds the quote and Chars checks the whole value,
        // references included.
        while (close != end && *close != quote && is(*close, kPlain))
            ++close;
        if (close != end && *close != quote) {
            close = static_cast<const char*>(std::memchr(close, quote, static_cast<size_t>(end - close)));
            if (close && !Chars(q + 1, close, Attribute))
                return end;
        }
        if (!close || close == end)
            return nullptr;
        q = close + 1;
    }
    // The first start tag accepted is the root; Finish uses its name to tell that a root was seen.
    if (m_root.isEmpty())
        m_root = name.toByteArray();
    for (size_t i = 0; i < m_counted.size(); ++i)
        if (same(m_counted[i].constData(), m_counted[i].size(), name.data(), name.size()))
            ++m_counts[i];
    // A self-closing tag opens nothing. If no element is open at that point, the tag was the whole
    // root.
    if (*q == '/') {
        m_rootDone = m_ends.empty();
        return q + 2;
    }
    m_ends.push_back(m_open.size());
    m_open.append(name.data(), static_cast<size_t>(name.size()));
    return q + 1;
}

const char* XmlWellFormed::Special(const char* p, const char* end)
{
    if (p[1] == '?') {
        const char* close = find(p + 2, end, "?>");
        return close ? close + 2 : nullptr;
    }
    if (end - p < 4)
        return nullptr;
    if (startsWith(p, end, "<!--")) {
        // The first "--" must end the comment. One more byte is needed to see whether '>' follows,
        // so "--" at the end of the piece waits.
        const char* close = find(p + 4, end, "--");
        if (!close || close + 2 == end)
            return nullptr;
        if (close[2] != '>')
            Fail("в комментарии \"--\"");
        return close + 3;
    }
    if (end - p < 9)
        return nullptr;
    if (startsWith(p, end, "<![CDATA[")) {
        const char* close = find(p + 9, end, "]]>");
        if (!close)
            return nullptr;
        if (m_ends.empty())
            Fail("CDATA вне корневого элемента");
        // Raw lets '&', '<' and ']' stand, but the UTF-8 and character rules still hold. A fault
        // that Chars records stops Parse at its loop test.
        Chars(p + 9, close, Raw);
        return close + 3;
    }
    Fail("объявление DOCTYPE или неизвестная конструкция");
    return end;
}

bool XmlWellFormed::Reference(const char*& p, const char* end)
{
    const char* semi = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
    if (!semi)
        return false;
    const QByteArrayView ref(p + 1, semi - p - 1);
    p = semi + 1;
    // The five predefined entities; any other name is rejected.
    if (ref == "lt" || ref == "gt" || ref == "amp" || ref == "quot" || ref == "apos")
        return true;
    if (ref.size() < 2 || ref[0] != '#')
        return false;
    // Only a lowercase x marks hexadecimal. For &#x41; the digits are "41", so code is 0x41 and is
    // accepted; &#0; is rejected by xmlChar.
    const bool hex = ref[1] == 'x';
    const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
    // Eight digits at most keep code within 32 bits: eight hex digits fill 32 bits, and eight
    // decimal digits stay below 10^8.
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    char32_t code = 0;
    for (const char c : digits) {
        const int d = c >= '0' && c <= '9'          ? c - '0'
                      : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                    : -1;
        if (d < 0)
            return false;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(d);
    }
    return xmlChar(code);
}

bool XmlWellFormed::Chars(const char* p, const char* end, CharsOf of)
{
    while (p != end) {
        while (p != end && is(*p, kPlain))
            ++p;
        if (p == end)
            break;
        const unsigned char c = static_cast<unsigned char>(*p);
        // Inside CDATA these three bytes are ordinary characters.
        if (of == Raw && (c == '&' || c == '<' || c == ']')) {
            ++p;
            continue;
        }
        if (c < 0x80) {
            if (c == '&') {
                if (!Reference(p, end)) {
                    Fail("неверная ссылка на знак");
                    return false;
                }
                continue;
            }
            // Below 0x20, only tab, line feed and carriage return are allowed.
            if (c == '<' || (c < 0x20 && !isSpace(static_cast<char>(c)))) {
                Fail("знак, недопустимый в XML");
                return false;
            }
            if (c == ']' && of == Text && startsWith(p, end, "]]>")) {
                Fail("\"]]>\" в тексте");
                return false;
            }
            ++p;
            continue;
        }
        // A character of several bytes: only the shortest form, no surrogate half, none
        // of U+FFFE and U+FFFF.
        const int n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0x80 to 0xBF are
        // continuation bytes, so all of these get n of 0. Lead bytes above 0xF4 would go beyond
        // U+10FFFF.
        if (n == 0 || c > 0xF4 || end - p < n) {
            Fail("текст не в UTF-8");
            return false;
        }
        // 0x7F >> n keeps the lead byte's payload bits: 5 bits for two bytes, 4 for three, 3 for
        // four. For E2 82 AC, code becomes 0x2, then 0x82, then 0x20AC.
        char32_t code = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(p[k]);
            if ((b & 0xC0) != 0x80) {
                Fail("текст не в UTF-8");
                return false;
            }
            code = (code << 6) | (b & 0x3F);
        }
        // Rejects overlong forms: C3 A9 gives 0xE9, which is at least 0x80, so it is accepted; E0
        // 80 80 gives 0, below 0x800, so it is rejected. xmlChar then rejects surrogates and
        // U+FFFE and U+FFFF.
        const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
        if (code < least || !xmlChar(code)) {
            Fail("знак, недопустимый в XML");
            return false;
        }
        p += n;
    }
    return true;
}

} // namespace zk
