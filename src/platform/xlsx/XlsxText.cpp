#include "platform/xlsx/XlsxText.h"

namespace zk::xlsxtext {

namespace {

bool isHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Whether the character at `i` is one XML cannot hold; a valid surrogate pair is not, and
// counts as one character (`units` 2).
bool forbiddenAt(QStringView s, qsizetype i, int* units)
{
    const char16_t c = s[i].unicode();
    *units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        *units = 2;
        return false;
    }
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF;
}

void appendCode(QByteArray& out, char16_t c)
{
    static const char digits[] = "0123456789ABCDEF";
    const char esc[7] = {
        '_', 'x', digits[(c >> 12) & 0xF], digits[(c >> 8) & 0xF], digits[(c >> 4) & 0xF], digits[c & 0xF], '_'};
    out.append(esc, 7);
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

void AppendEscaped(QByteArray& out, QStringView text, Markup markup)
{
    const qsizetype n = text.size();
    out.reserve(out.size() + n + n / 2);
    // Whether the character at `j` is written as its code ("_xHHHH_"). A carriage return
    // would be folded into a line feed, and in an attribute (where libxlsxwriter puts every
    // text it is handed) tab and line breaks into blanks.
    auto asCode = [&](qsizetype j, int* units) {
        const char16_t c = text[j].unicode();
        const bool folded = c == u'\r' || ((c == u'\t' || c == u'\n') && markup != Markup::Content);
        return forbiddenAt(text, j, units) || folded;
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        int units = 1, nextUnits = 1;
        if (asCode(i, &units)) {
            appendCode(out, c);
        } else if (units == 2) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
        } else if (c == u'&' && markup != Markup::None) {
            out.append("&amp;");
        } else if (c == u'<' && markup != Markup::None) {
            out.append("&lt;");
        } else if (c == u'>' && markup != Markup::None) {
            out.append("&gt;");
        } else if (c == u'"' && markup == Markup::Attribute) {
            out.append("&quot;");
        } else if (c == u'_' && i + 6 < n && text[i + 1] == u'x' && isHex(text[i + 2].unicode())
                   && isHex(text[i + 3].unicode()) && isHex(text[i + 4].unicode()) && isHex(text[i + 5].unicode())
                   && (text[i + 6] == u'_' || asCode(i + 6, &nextUnits))) {
            // "_xHHHH" before an underscore, or before a character written as its code
            // (which begins with one), would read back as a code itself.
            out.append("_x005F_");
        } else {
            appendUtf8(out, c);
        }
        i += units;
    }
}

QByteArray Escaped(QStringView text)
{
    QByteArray out;
    AppendEscaped(out, text, Markup::None);
    return out;
}

QString WithoutForbidden(QStringView text, QChar with)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        if (forbiddenAt(text, i, &units) || text[i].unicode() < 0x20)
            out += with;
        else
            out += text.mid(i, units);
        i += units;
    }
    return out;
}

QString AddressForXml(QStringView address)
{
    QString out;
    out.reserve(address.size());
    for (qsizetype i = 0; i < address.size();) {
        const char16_t c = address[i].unicode();
        int units = 1;
        if (!forbiddenAt(address, i, &units) && c >= 0x20)
            out += address.mid(i, units);
        else if (c < 0x20)
            out += QStringLiteral("%%1").arg(static_cast<int>(c), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QChar::ReplacementCharacter;
        i += units;
    }
    return out;
}

} // namespace zk::xlsxtext
