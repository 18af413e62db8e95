/*
 * Finds the elements of an XML part by scanning its bytes for '<' and keeping track of quotes and
 * nesting depth; it never builds a tree or decodes anything. NextElement reads one element's name
 * and start tag, then ContentEnd counts nested start and end tags to find where that element
 * closes. Children and Child move from one sibling to the next by jumping to each one's end. Attr
 * and WithAttr both use findAttr to walk a start tag's attributes. Every offset indexes the single
 * view the outline holds.
 */
#include "platform/xlsx/XmlOutline.h"

namespace zk {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Returns the view's size rather than -1 when `what` is absent, so callers that add a marker
// length and clamp with std::min land on the part's end.
qsizetype find(QByteArrayView xml, QByteArrayView what, qsizetype from)
{
    const qsizetype at = xml.indexOf(what, from);
    return at < 0 ? xml.size() : at;
}

// The span of one attribute in a tag: from the blank before its name to past its closing
// quote, and its value's bytes.
struct AttrSpan {
    qsizetype begin = -1, end = -1;
    qsizetype valueBegin = -1, valueEnd = -1;
};

// The attribute `name` of the tag; begin -1 when it has none. `nameEnd` is set to the end
// of the element's name.
AttrSpan findAttr(QByteArrayView tag, QByteArrayView name, qsizetype* nameEnd = nullptr)
{
    qsizetype p = 1;
    while (p < tag.size() && !isSpace(tag[p]) && tag[p] != '/' && tag[p] != '>')
        ++p;
    if (nameEnd)
        *nameEnd = p;
    while (p < tag.size()) {
        // The span starts at the blank before the name, so removing the span also removes that
        // blank. In `<c r="A1" s="2">` the span of s runs from the blank after "A1" to past the
        // quote that closes "2".
        const qsizetype blank = p;
        while (p < tag.size() && isSpace(tag[p]))
            ++p;
        if (p >= tag.size() || tag[p] == '/' || tag[p] == '>')
            break;
        const qsizetype n0 = p;
        while (p < tag.size() && tag[p] != '=' && !isSpace(tag[p]))
            ++p;
        const QByteArrayView attrName = tag.sliced(n0, p - n0);
        while (p < tag.size() && (isSpace(tag[p]) || tag[p] == '='))
            ++p;
        if (p >= tag.size())
            break;
        // The quote that opens a value is the only one that closes it, so an apostrophe inside a
        // double-quoted value belongs to the value.
        const char quote = tag[p++];
        const qsizetype v0 = p;
        while (p < tag.size() && tag[p] != quote)
            ++p;
        const qsizetype v1 = p;
        if (p < tag.size())
            ++p;
        if (attrName == name)
            return {blank, p, v0, v1};
    }
    return {};
}

} // namespace

QByteArrayView XmlSpan::LocalName() const
{
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? name : name.sliced(colon + 1);
}

QByteArrayView XmlSpan::Prefix() const
{
    const qsizetype colon = name.indexOf(':');
    return colon < 0 ? QByteArrayView() : name.first(colon);
}

qsizetype XmlOutline::StartTagEnd(qsizetype p) const
{
    // A '>' inside a quoted attribute value does not end the tag; only an unquoted one does.
    char quote = 0;
    for (++p; p < m_xml.size(); ++p) {
        const char c = m_xml[p];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return p + 1;
        }
    }
    return m_xml.size();
}

qsizetype XmlOutline::SkipSpecial(qsizetype p) const
{
    // Each end marker is looked for only after the opening, so the dashes of `<!--` cannot also
    // close it. When no marker is found, find's size plus the marker length is clamped back to the
    // part's size.
    const QByteArrayView rest = m_xml.sliced(p);
    if (rest.startsWith("<!--"))
        return std::min(m_xml.size(), find(m_xml, "-->", p + 4) + 3);
    if (rest.startsWith("<![CDATA["))
        return std::min(m_xml.size(), find(m_xml, "]]>", p + 9) + 3);
    if (rest.startsWith("<?"))
        return std::min(m_xml.size(), find(m_xml, "?>", p + 2) + 2);
    // Any other `<!` construct, such as a DOCTYPE, is skipped like a start tag, up to its first
    // unquoted '>'.
    return StartTagEnd(p);
}

qsizetype XmlOutline::ContentEnd(qsizetype p) const
{
    // depth counts the elements open inside the content, and the first end tag met at depth 0
    // closes the element itself. From the content of `<a><b/><c>x</c></a>`: `<b/>` leaves depth at
    // 0, `<c>` raises it to 1, `</c>` brings it back to 0, and the end of `</a>` is returned.
    int depth = 0;
    for (;;) {
        p = find(m_xml, "<", p);
        if (p + 1 >= m_xml.size())
            return m_xml.size();
        const char next = m_xml[p + 1];
        if (next == '/') {
            const qsizetype end = StartTagEnd(p);
            if (depth == 0)
                return end;
            --depth;
            p = end;
        } else if (next == '!' || next == '?') {
            p = SkipSpecial(p);
        } else {
            const qsizetype end = StartTagEnd(p);
            // end - 2 is the byte before '>', so a self-closing tag opens no level.
            if (m_xml[end - 2] != '/')
                ++depth;
            p = end;
        }
    }
}

std::optional<XmlSpan> XmlOutline::NextElement(qsizetype p) const
{
    for (;;) {
        p = find(m_xml, "<", p);
        if (p + 1 >= m_xml.size() || m_xml[p + 1] == '/')
            return std::nullopt;
        if (m_xml[p + 1] == '!' || m_xml[p + 1] == '?') {
            p = SkipSpecial(p);
            continue;
        }
        XmlSpan e;
        e.begin = p;
        qsizetype n = p + 1;
        while (n < m_xml.size() && !isSpace(m_xml[n]) && m_xml[n] != '/' && m_xml[n] != '>')
            ++n;
        e.name = m_xml.sliced(p + 1, n - p - 1);
        e.openEnd = StartTagEnd(p);
        // A self-closing element ends where its start tag ends; any other element is scanned from
        // its content to its end tag.
        e.end = m_xml[e.openEnd - 2] == '/' ? e.openEnd : ContentEnd(e.openEnd);
        return e;
    }
}

std::optional<XmlSpan> XmlOutline::Root() const { return NextElement(0); }

std::vector<XmlSpan> XmlOutline::Children(const XmlSpan& parent) const
{
    std::vector<XmlSpan> out;
    if (parent.IsEmpty())
        return out;
    for (qsizetype p = parent.openEnd;;) {
        const std::optional<XmlSpan> e = NextElement(p);
        if (!e || e->begin >= parent.end)
            break;
        out.push_back(*e);
        // Jumping to the child's end skips everything nested in it, so only direct children are
        // collected.
        p = e->end;
    }
    return out;
}

std::optional<XmlSpan> XmlOutline::Child(const XmlSpan& parent, QByteArrayView localName) const
{
    if (parent.IsEmpty())
        return std::nullopt;
    for (qsizetype p = parent.openEnd;;) {
        const std::optional<XmlSpan> e = NextElement(p);
        if (!e || e->begin >= parent.end)
            return std::nullopt;
        if (e->LocalName() == localName)
            return e;
        p = e->end;
    }
}

QByteArrayView XmlOutline::Inner(const XmlSpan& e) const
{
    if (e.IsEmpty())
        return {};
    // Walks back from the last byte of the end tag to its '<'. The content is what lies between
    // the start tag and that point.
    qsizetype close = e.end - 1;
    while (close > e.openEnd && m_xml[close] != '<')
        --close;
    return m_xml.sliced(e.openEnd, close - e.openEnd);
}

std::optional<QByteArrayView> XmlOutline::Attr(const XmlSpan& e, QByteArrayView name) const
{
    const QByteArrayView tag = StartTag(e);
    const AttrSpan a = findAttr(tag, name);
    if (a.begin < 0)
        return std::nullopt;
    return tag.sliced(a.valueBegin, a.valueEnd - a.valueBegin);
}

QByteArray WithAttr(QByteArrayView startTag, QByteArrayView name, std::optional<QByteArrayView> value)
{
    // nameEnd marks where a new attribute goes: right after the element name, ahead of the
    // attributes already there.
    qsizetype nameEnd = 0;
    const AttrSpan a = findAttr(startTag, name, &nameEnd);
    QByteArray out;
    // The old span is dropped together with its leading blank. When a value is given, `
    // name="value"` is written in its place, always with double quotes. Setting s to 3 in `<c
    // r="A1" s='2'/>` gives `<c r="A1" s="3"/>`.
    if (a.begin >= 0) {
        out.append(startTag.first(a.begin));
        if (value)
            out.append(' ').append(name).append("=\"").append(*value).append('"');
        out.append(startTag.sliced(a.end));
    } else if (value) {
        out.append(startTag.first(nameEnd));
        out.append(' ').append(name).append("=\"").append(*value).append('"');
        out.append(startTag.sliced(nameEnd));
    } else {
        out.append(startTag);
    }
    return out;
}

} // namespace zk
