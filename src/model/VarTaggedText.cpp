#include "model/VarTaggedText.h"

#include <algorithm>
#include <vector>

namespace zk {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype findDigitPair(QStringView t, qsizetype from)
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i + 1 < t.size(); ++i) {
        if (isDigit(t.at(i)) && isDigit(t.at(i + 1)))
            return i;
    }
    return -1;
}

QString openTag(QStringView nn) { return u'<' + nn.toString() + u'>'; }
QString closeTag(QStringView nn) { return QStringLiteral("</") + nn.toString() + u'>'; }

// Whether the tag "<nn>" (or "</nn>", `len` units long) starts at p; p + len <= size.
bool tagAt(const char16_t* d, const char16_t* n, qsizetype nSize, bool closing, qsizetype len, qsizetype p)
{
    if (d[p] != u'<' || d[p + len - 1] != u'>')
        return false;
    qsizetype i = p + 1;
    if (closing && d[i++] != u'/')
        return false;
    for (qsizetype k = 0; k < nSize; ++k) {
        if (d[i + k] != n[k])
            return false;
    }
    return true;
}

// Position of the tag "<nn>" (or "</nn>") at or after `from`, exact; -1 when there is none.
// Searching without building the tag text keeps the per-variant reads free of allocations.
qsizetype findTag(QStringView t, QStringView nn, bool closing, qsizetype from)
{
    const qsizetype len = nn.size() + (closing ? 3 : 2);
    const char16_t* d = t.utf16();
    const char16_t* n = nn.utf16();
    const qsizetype last = t.size() - len;
    for (qsizetype p = std::max<qsizetype>(from, 0); p <= last; ++p) {
        if (tagAt(d, n, nn.size(), closing, len, p))
            return p;
    }
    return -1;
}

// Start and end (one past the closing tag) of the first segment of nn; false when none.
bool findSegment(QStringView text, QStringView nn, qsizetype& start, qsizetype& end)
{
    if (text.isEmpty())
        return false;
    start = findTag(text, nn, false, 0);
    if (start < 0)
        return false;
    const qsizetype close = findTag(text, nn, true, start + nn.size() + 2);
    if (close < 0)
        return false;
    end = close + nn.size() + 3;
    return true;
}

// Puts the new text in place of the common text of `updated`, whose segments already
// carry the new text. Only text outside those segments counts as common text: a common
// text that also occurs inside a tag ("<00>5</00>0" with common "0") must not be
// replaced there. A common text split into pieces around the segments is replaced as a
// whole: the new text goes in front and the pieces are dropped.
QString replaceCommonText(const QString& updated, const QString& common, const QString& sNew, const QStringList& nums)
{
    std::vector<bool> covered(static_cast<size_t>(updated.size()), false);
    for (const QString& n : nums) {
        if (n.isEmpty())
            continue;
        const QString seg = openTag(n) + sNew + closeTag(n);
        for (qsizetype at = updated.indexOf(seg, 0, Qt::CaseInsensitive); at >= 0;
             at = updated.indexOf(seg, at + seg.size(), Qt::CaseInsensitive)) {
            std::fill(covered.begin() + at, covered.begin() + at + seg.size(), true);
        }
    }
    for (qsizetype at = updated.indexOf(common, 0, Qt::CaseInsensitive); at >= 0;
         at = updated.indexOf(common, at + 1, Qt::CaseInsensitive)) {
        const bool inside =
            std::any_of(covered.begin() + at, covered.begin() + at + common.size(), [](bool b) { return b; });
        if (!inside) {
            QString out = updated;
            out.replace(at, common.size(), sNew);
            return out;
        }
    }
    QString out = sNew;
    for (qsizetype i = 0; i < updated.size(); ++i) {
        if (covered[static_cast<size_t>(i)])
            out += updated.at(i);
    }
    return out;
}

// HoldsVarSegments: leftmost matching of "<", "##", ">", "</", "##", ">" in this order,
// any run between.
bool holdsVarSegments(QStringView t)
{
    const qsizetype lt = t.indexOf(u'<');
    if (lt < 0)
        return false;
    const qsizetype d1 = findDigitPair(t, lt + 1);
    if (d1 < 0)
        return false;
    const qsizetype gt = t.indexOf(u'>', d1 + 2);
    if (gt < 0)
        return false;
    const qsizetype cl = t.indexOf(u"</", gt + 1);
    if (cl < 0)
        return false;
    const qsizetype d2 = findDigitPair(t, cl + 2);
    if (d2 < 0)
        return false;
    return t.indexOf(u'>', d2 + 2) >= 0;
}

// The pieces [first, end) of a text with segments that stand outside its segments. A
// segment opens with "<" name ">" (a name without angle brackets, so a stray "<" of the
// text, as in "<0,1 Ом<03>...</03>", opens none) and runs to the first "</" name ">" after it.
std::vector<std::pair<qsizetype, qsizetype>> commonPieces(QStringView text)
{
    std::vector<std::pair<qsizetype, qsizetype>> pieces;
    qsizetype pieceStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            break;
        const qsizetype gt = text.indexOf(u'>', open + 1);
        if (gt < 0)
            break;
        const QStringView name = text.sliced(open + 1, gt - open - 1);
        const bool named = !name.isEmpty() && !name.startsWith(u'/') && !name.contains(u'<');
        const qsizetype close = named ? findTag(text, name, true, gt + 1) : -1;
        if (close < 0) {
            i = open + 1; // not a segment: stays in the common text
            continue;
        }
        if (open > pieceStart)
            pieces.emplace_back(pieceStart, open);
        i = pieceStart = close + name.size() + 3;
    }
    if (pieceStart < text.size())
        pieces.emplace_back(pieceStart, text.size());
    return pieces;
}

// The common text of a text with segments: a view into the text when it is one piece (the
// usual "common<NN>...</NN>..."), else the pieces joined in `scratch`.
QStringView commonTextView(QStringView text, QString& scratch)
{
    const std::vector<std::pair<qsizetype, qsizetype>> pieces = commonPieces(text);
    if (pieces.empty())
        return {};
    if (pieces.size() == 1)
        return text.sliced(pieces[0].first, pieces[0].second - pieces[0].first);
    scratch.clear();
    for (const auto& [first, end] : pieces)
        scratch += text.sliced(first, end - first);
    return scratch;
}

// The body of the segment [start, end) of number vn, with every tag of the number inside
// it removed; a view into sAttr, or into `scratch` when tags had to go.
QStringView segmentBody(QStringView sAttr, QStringView vn, qsizetype start, qsizetype end, QString& scratch)
{
    const qsizetype bodyStart = start + vn.size() + 2;
    const qsizetype bodyEnd = end - vn.size() - 3;
    const QStringView body = sAttr.sliced(bodyStart, bodyEnd - bodyStart);
    // A body without "<" holds no tag of the number.
    if (std::find(body.begin(), body.end(), u'<') != body.end()) {
        scratch = sAttr.sliced(start, end - start).toString();
        scratch.remove(openTag(vn), Qt::CaseInsensitive);
        scratch.remove(closeTag(vn), Qt::CaseInsensitive);
        return scratch;
    }
    return body;
}

// A read view as a text of its own, shared with `whole` or `scratch` where it is all of it.
QString ownedText(const QString& whole, QStringView read, const QString& scratch)
{
    if (!read.isEmpty() && read.data() == scratch.constData() && read.size() == scratch.size())
        return scratch;
    if (read.size() == whole.size())
        return whole; // a view into the text of its length can only be all of it
    return read.toString();
}

} // namespace

QString VarNumPattern(const QString& nn)
{
    return QStringLiteral("*<") + nn + QStringLiteral(">*</") + nn + QStringLiteral(">*");
}

bool HoldsVarSegments(const QString& t) { return holdsVarSegments(t); }

bool HoldsVarSegment(const QString& text, const QString& nn)
{
    qsizetype start = 0;
    qsizetype end = 0;
    return findSegment(text, nn, start, end);
}

QString VarNumSegment(const QString& text, const QString& nn)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findSegment(text, nn, start, end))
        return {};
    return text.mid(start, end - start);
}

QString TextByVarNum(const QString& sAttr, const QString& sVN)
{
    QString scratch;
    return ownedText(sAttr, TextViewByVarNum(sAttr, sVN, scratch), scratch);
}

QStringView TextViewByVarNum(QStringView sAttr, QStringView sVN, QString& scratch)
{
    QStringView vn = sVN;
    if (vn.isEmpty()) {
        // A text without segments reads whole, also when it holds a "<" of its own
        // ("Конденсатор <50 В" is a plain text, not a variant segment).
        if (!holdsVarSegments(sAttr))
            return sAttr;
        vn = sAttr.mid(sAttr.indexOf(u'<') + 1, 2);
    }
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findSegment(sAttr, vn, start, end))
        return {};
    return segmentBody(sAttr, vn, start, end, scratch);
}

QString TextForVariant(const QString& text, const QString& sVN)
{
    QString scratch;
    return ownedText(text, TextViewForVariant(text, sVN, scratch), scratch);
}

QStringView TextViewForVariant(QStringView text, QStringView sVN, QString& scratch)
{
    if (!holdsVarSegments(text))
        return text;
    if (sVN.isEmpty())
        return TextViewByVarNum(text, sVN, scratch);
    qsizetype start = 0;
    qsizetype end = 0;
    if (findSegment(text, sVN, start, end))
        return segmentBody(text, sVN, start, end, scratch);
    // A variant without a segment of its own has the text that all such variants share.
    return commonTextView(text, scratch);
}

QString CommonText(const QString& text)
{
    if (!holdsVarSegments(text))
        return text;
    QString scratch;
    return ownedText(text, commonTextView(text, scratch), scratch);
}

QString WithCommonText(const QString& text, const QString& common)
{
    if (!holdsVarSegments(text))
        return common;
    QString out = common;
    qsizetype from = 0;
    for (const auto& [first, end] : commonPieces(text)) {
        out += QStringView(text).sliced(from, first - from);
        from = end;
    }
    out += QStringView(text).sliced(from);
    return out;
}

QString SetTextByVarNum(QString& text, const QString& sNew, const QString& nn, bool bAdd)
{
    if (!nn.isEmpty()) {
        const QString seg = VarNumSegment(text, nn);
        if (bAdd) {
            if (!seg.isEmpty())
                text.replace(seg, openTag(nn) + sNew + closeTag(nn), Qt::CaseInsensitive);
            else
                text += openTag(nn) + TextByVarNum(text, QString()) + closeTag(nn);
        } else if (!seg.isEmpty()) {
            text.remove(seg, Qt::CaseInsensitive);
        }
        return text;
    }
    if (!HoldsVarSegments(text)) {
        text = sNew;
        return text;
    }
    const QStringList nums = VarNumsOfText(text);
    QString updated = text;
    QString work = text;
    for (const QString& n : nums) {
        if (n.isEmpty())
            continue;
        const QString seg = VarNumSegment(updated, n);
        if (!seg.isEmpty())
            updated.replace(seg, openTag(n) + sNew + closeTag(n), Qt::CaseInsensitive);
        const QString old = VarNumSegment(work, n);
        if (!old.isEmpty())
            work.remove(old, Qt::CaseInsensitive);
    }
    if (work.isEmpty())
        text = sNew + updated;
    else
        text = replaceCommonText(updated, work, sNew, nums);
    return text;
}

QString VarDiffMarker(const QString& word) { return u'<' + word + u'>'; }

QString TextOrMarkerByVarNum(const QString& text, const QString& nn, const QString& word)
{
    if (!nn.isEmpty())
        return TextByVarNum(text, nn);
    if (!HoldsVarSegments(text))
        return text; // the one "variant" of a plain text is the text itself
    const QStringList nums = VarNumsOfText(text);
    const QString first = TextByVarNum(text, nums.first());
    for (qsizetype i = 1; i < nums.size(); ++i) {
        if (TextByVarNum(text, nums.at(i)) != first)
            return VarDiffMarker(word);
    }
    return first;
}

QStringList VarNumsOfText(const QString& text)
{
    QStringList list;
    QString t = text;
    while (HoldsVarSegments(t)) {
        const qsizetype p1 = t.indexOf(u'<');
        const qsizetype p2 = t.indexOf(u'>', p1 + 1);
        const qsizetype p3 = p2 < 0 ? -1 : t.indexOf(QStringLiteral("</"), p2 + 1);
        const qsizetype p4 = p3 < 0 ? -1 : t.indexOf(u'>', p3 + 2);
        if (p4 < 0)
            break; // cannot happen for a text that holds a segment; stay safe
        const QString openName = t.mid(p1 + 1, p2 - p1 - 1);
        const QString closeName = t.mid(p3 + 2, p4 - p3 - 2);
        if (openName == closeName)
            list << openName;
        t.remove(p1, p4 - p1 + 1);
    }
    std::sort(list.begin(), list.end());
    if (list.isEmpty())
        list << QString();
    return list;
}

QString StrVarNumsOfText(const QString& text)
{
    const QStringList nums = VarNumsOfText(text);
    if (nums.first().isEmpty())
        return {};
    return nums.join(QStringLiteral(", "));
}

} // namespace zk
