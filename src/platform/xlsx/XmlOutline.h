#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace zk {

// One element of an XML part as a span of the part's bytes.
struct XmlSpan {
    qsizetype begin = 0;   // at its '<'
    qsizetype openEnd = 0; // past the '>' of its start tag
    qsizetype end = 0;     // past its end tag; openEnd for an empty element ("<a/>")
    QByteArrayView name;   // as written, with its prefix
    QByteArrayView LocalName() const;
    QByteArrayView Prefix() const; // "" when it has none
    bool IsEmpty() const { return end == openEnd; }
};

// The elements of a well-formed XML part (checked before, by XmlWellFormed), found in its
// bytes: an edit that replaces some elements keeps every other byte as it was. Comments,
// processing instructions and CDATA sections are passed over whole; nothing is decoded.
class XmlOutline {
public:
    explicit XmlOutline(QByteArrayView xml) : m_xml(xml) {}

    // The document's root element; none when the part holds none.
    std::optional<XmlSpan> Root() const;
    // The child elements of `parent`, in order.
    std::vector<XmlSpan> Children(const XmlSpan& parent) const;
    // The first child of that local name.
    std::optional<XmlSpan> Child(const XmlSpan& parent, QByteArrayView localName) const;

    QByteArrayView Bytes(const XmlSpan& e) const { return m_xml.sliced(e.begin, e.end - e.begin); }
    QByteArrayView StartTag(const XmlSpan& e) const { return m_xml.sliced(e.begin, e.openEnd - e.begin); }
    // What stands between the start and the end tag ("" for an empty element).
    QByteArrayView Inner(const XmlSpan& e) const;
    // An attribute's value as written (references not decoded); none when the start tag
    // has no attribute of that name (matched as written, prefix included).
    std::optional<QByteArrayView> Attr(const XmlSpan& e, QByteArrayView name) const;
    QByteArrayView Xml() const { return m_xml; }

private:
    // From `p` (inside some element's content): the next element starting at or after it,
    // or none when the content ends first (at an end tag).
    std::optional<XmlSpan> NextElement(qsizetype p) const;
    // The end of the start tag at `p`, past its '>'.
    qsizetype StartTagEnd(qsizetype p) const;
    // Past the comment, processing instruction, CDATA section or DOCTYPE at `p`.
    qsizetype SkipSpecial(qsizetype p) const;
    // Past the end tag that closes the element whose content begins at `p`.
    qsizetype ContentEnd(qsizetype p) const;

    QByteArrayView m_xml;
};

// A start tag (or an empty element's whole tag) with one attribute set to `value` (already
// escaped for an attribute), or taken away when `value` is none; its other bytes as they
// were.
QByteArray WithAttr(QByteArrayView startTag, QByteArrayView name, std::optional<QByteArrayView> value);

} // namespace zk
