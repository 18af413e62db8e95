#include "platform/xlsx/XmlWellFormed.h"

#include <cstring>

namespace zk {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':'
           || c == '-' || c == '.' || c >= 0x80;
}

bool isNameStart(unsigned char c) { return isNameChar(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.'; }

// The end of the name at p (p itself when there is none).
const char* nameEnd(const char* p, const char* end)
{
    if (p == end || !isNameStart(static_cast<unsigned char>(*p)))
        return p;
    while (p != end && isNameChar(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

bool xmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

const char* find(const char* p, const char* end, const char* what)
{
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
    if (m_carry.isEmpty()) {
        const char* stop = Parse(piece.data(), piece.data() + piece.size());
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
        if (!blank || !m_ends.empty() || m_root.isEmpty())
            Fail("часть обрывается");
    }
    return m_fault;
}

const char* XmlWellFormed::Parse(const char* p, const char* end)
{
    while (p != end && m_fault.isEmpty()) {
        if (*p != '<') {
            const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
            if (!lt)
                return p; // the text may go on in the next piece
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
        if (end - p < 2)
            return p;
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
        if (m_ends.empty()
            || m_open.compare(m_ends.back(), std::string::npos, p + 2, static_cast<size_t>(ne - p - 2)) != 0) {
            Fail("закрывающий тег не того элемента");
            return end;
        }
        m_open.resize(m_ends.back());
        m_ends.pop_back();
        m_rootDone = m_ends.empty();
        return gt + 1;
    }
    const char* q = nameEnd(p + 1, end);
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
        if (an == q || ws == q) {
            Fail("неверный атрибут");
            return end;
        }
        const QByteArrayView attr(q, an - q);
        for (int i = 0; i < attrs && i < 64; ++i)
            if (QByteArrayView(seen[i].at, seen[i].size) == attr) {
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
        const char* close = static_cast<const char*>(std::memchr(q + 1, *q, static_cast<size_t>(end - q - 1)));
        if (!close)
            return nullptr;
        if (!Chars(q + 1, close, Attribute))
            return end;
        q = close + 1;
    }
    if (m_root.isEmpty())
        m_root = name.toByteArray();
    for (size_t i = 0; i < m_counted.size(); ++i)
        if (m_counted[i] == name)
            ++m_counts[i];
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
    if (ref == "lt" || ref == "gt" || ref == "amp" || ref == "quot" || ref == "apos")
        return true;
    if (ref.size() < 2 || ref[0] != '#')
        return false;
    const bool hex = ref[1] == 'x';
    const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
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
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x80 && ((c != '&' && c != '<' && c != ']') || of == Raw)) {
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
        if (n == 0 || c > 0xF4 || end - p < n) {
            Fail("текст не в UTF-8");
            return false;
        }
        char32_t code = c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const unsigned char b = static_cast<unsigned char>(p[k]);
            if ((b & 0xC0) != 0x80) {
                Fail("текст не в UTF-8");
                return false;
            }
            code = (code << 6) | (b & 0x3F);
        }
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
