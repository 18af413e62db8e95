/*
 * Implements the static designator rules of clsRefDes. They read a designator's letter part, left
 * number and right number, build fixed-width sort keys from those parts, sort lists by the keys,
 * and convert between plain comma lists and lists with "first...last" ranges. parts() finds the
 * three parts once as views, and writeSortKey turns them into a key. RefDesForSort and
 * SortByRefDes hold owned QString keys, while CommaToP3 writes every key into one buffer and
 * compares them through UnitKey. Both sorts use one quickSort that swaps keys and items in step,
 * so the key at index i always belongs to the item at index i.
 */
#include "model/clsRefDes.h"

#include "platform/desktop/Prompter.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace zk {
namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isCap(QChar c) { return c >= u'A' && c <= u'Z'; }

// The text holds a character of the first class immediately followed by one of the second.
template <typename A, typename B>
bool holdsPair(const QString& s, A first, B second)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (first(s.at(i)) && second(s.at(i + 1)))
            return true;
    }
    return false;
}

qsizetype roundHalfEven(qsizetype sum)
{
    // Halves with ties going to the even neighbour: sum 5 gives 2 (2.5 to 2) and sum 7 gives 4
    // (3.5 to 4). Both callers pass indexes of zero or more, so only non-negative sums occur.
    const qsizetype f = sum / 2;
    return (sum % 2 == 0 || f % 2 == 0) ? f : f + 1;
}

// Quicksort of entries l..h by their keys, in the order of comparisons and exchanges that
// gives equal keys their place. The smaller side is sorted by recursion, the larger by the
// loop, so the depth stays logarithmic on any input.
template <typename Key, typename Items>
void quickSort(std::vector<Key>& keys, Items& items, qsizetype l, qsizetype h)
{
    while (l < h) {
        qsizetype lo = l;
        qsizetype hi = h;
        // The pivot is copied rather than referenced because the swaps below move entries through
        // the middle slot.
        const Key pivot = keys[static_cast<size_t>(roundHalfEven(l + h))];
        while (lo <= hi) {
            // The lo < h and hi > l guards keep both scans inside l..h even when no key stops
            // them.
            while (keys[static_cast<size_t>(lo)] < pivot && lo < h)
                ++lo;
            while (pivot < keys[static_cast<size_t>(hi)] && hi > l)
                --hi;
            if (lo <= hi) {
                std::swap(keys[static_cast<size_t>(lo)], keys[static_cast<size_t>(hi)]);
                std::swap(items[lo], items[hi]);
                ++lo;
                --hi;
            }
        }
        // The two parts l..hi and lo..h do not overlap, so their order of sorting is free.
        if (hi - l < h - lo) {
            if (l < hi)
                quickSort(keys, items, l, hi);
            // When the larger part holds one entry or none, the whole range is sorted.
            if (!(lo < h))
                return;
            l = lo;
        } else {
            if (lo < h)
                quickSort(keys, items, lo, h);
            if (!(l < hi))
                return;
            h = hi;
        }
    }
}

// A sort key of a range list: ordered by UTF-16 code units, then by length, exactly as
// QStringView orders, but compared inline four units at a time (the keys share long
// padded prefixes).
struct UnitKey {
    const char16_t* d = nullptr;
    std::size_t n = 0;

    friend bool operator<(const UnitKey& a, const UnitKey& b) noexcept
    {
        // Blocks of four units are only tested for equality. The first unequal block, or a tail
        // shorter than four, is decided unit by unit below, so byte order never changes the
        // result. 'R9' against 'R12' gives keys 'R0000000009' and 'R0000000012': two blocks match,
        // the third differs, and unit 9 holds '0' against '1'.
        const std::size_t n = std::min(a.n, b.n);
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            std::uint64_t x, y;
            std::memcpy(&x, a.d + i, sizeof x);
            std::memcpy(&y, b.d + i, sizeof y);
            if (x != y)
                break;
        }
        for (; i < n; ++i) {
            if (a.d[i] != b.d[i])
                return a.d[i] < b.d[i];
        }
        // When one key is a prefix of the other, the shorter one sorts first.
        return a.n < b.n;
    }
};

// One entry of a range list, read once: its parts (views into the list's text).
struct Parsed {
    QStringView text;
    QStringView chr;
    QStringView left;
    // The digits of the right number; `right` holds their value only when rightOk is set.
    QStringView rightText;
    qint64 right = 0;
    bool rightOk = false;
    // Set when the entry ends in '*'. Starred entries neither start nor extend a range in
    // CommaToP3.
    bool starred = false;
};

// The parts of a designator as views into its text, by the rules of Char, NumLeft and
// NumRight, without building intermediate texts.
void parts(QStringView s, QStringView& chr, QStringView& left, QStringView& right)
{
    // Any part that is not found stays an empty view.
    chr = left = right = {};
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n && !isCap(s.at(i)))
        ++i;
    if (i < n) {
        qsizetype j = i + 1;
        while (j < n && isCap(s.at(j)))
            ++j;
        chr = s.sliced(i, j - i);
    }
    bool digitBeforeCap = false;
    // A left number exists only when some digit is directly followed by a capital. It is then the
    // run of digits ending at the first capital from index 1 on, so '2C14' gives '2'.
    for (qsizetype k = 0; k + 1 < n && !digitBeforeCap; ++k)
        digitBeforeCap = isDigit(s.at(k)) && isCap(s.at(k + 1));
    if (digitBeforeCap) {
        qsizetype letter = 1;
        while (letter < n && !isCap(s.at(letter)))
            ++letter;
        qsizetype start = letter;
        while (start > 0 && isDigit(s.at(start - 1)))
            --start;
        left = s.sliced(start, letter - start);
    }
    // Trailing asterisks are ignored only for the right number; chr and left see the whole text.
    qsizetype m = n;
    while (m > 0 && s.at(m - 1) == u'*')
        --m;
    const QStringView t = s.first(m);
    bool capBeforeDigit = false;
    for (qsizetype k = 0; k + 1 < m && !capBeforeDigit; ++k)
        capBeforeDigit = isCap(t.at(k)) && isDigit(t.at(k + 1));
    if (capBeforeDigit) {
        // The search for the last capital starts one before the end, since a capital in the last
        // slot has no digit after it. 'R7*' gives '7'.
        qsizetype k = m - 2;
        while (k >= 0 && !isCap(t.at(k)))
            --k;
        qsizetype j = k + 1;
        while (j < m && isDigit(t.at(j)))
            ++j;
        right = t.sliced(k + 1, j - k - 1);
    }
}

qsizetype sortKeySize(QStringView chr, QStringView left, QStringView right)
{
    // Numbers shorter than five digits are counted as five, and longer ones at their own length,
    // so sizes vary. chr 'R', empty left and right '12' give 1+5+5 = 11.
    return chr.size() + std::max<qsizetype>(5, left.size()) + std::max<qsizetype>(5, right.size());
}

// RefDesSortKey written at `out`, which has room for sortKeySize characters; returns the end.
QChar* writeSortKey(QChar* out, QStringView chr, QStringView left, QStringView right)
{
    out = std::copy(chr.begin(), chr.end(), out);
    // Zeros in front of each number make texts of up to five digits compare like values: '2R5'
    // becomes 'R' + '00002' + '00005'.
    out = std::fill_n(out, std::max<qsizetype>(0, 5 - left.size()), QChar(u'0'));
    out = std::copy(left.begin(), left.end(), out);
    out = std::fill_n(out, std::max<qsizetype>(0, 5 - right.size()), QChar(u'0'));
    return std::copy(right.begin(), right.end(), out);
}

QString sortKey(QStringView chr, QStringView left, QStringView right)
{
    // Leaving the text uninitialized is sound because writeSortKey fills exactly sortKeySize
    // characters.
    QString key(sortKeySize(chr, left, right), Qt::Uninitialized);
    writeSortKey(key.data(), chr, left, right);
    return key;
}

} // namespace

QString clsRefDes::StripTrailingAsterisks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u'*')
        --n;
    return s.left(n);
}

bool clsRefDes::IsRefDes(const QString& sRefDes)
{
    const QString s = StripTrailingAsterisks(sRefDes);
    qsizetype i = 0;
    const qsizetype n = s.size();
    qsizetype d = 0;
    // Each counting loop may run one step past its limit so that an overlong run shows up. Five
    // leading digits give d = 5 and are refused.
    while (i < n && isDigit(s.at(i)) && d < 5)
        ++i, ++d;
    if (d > 4)
        return false;
    qsizetype letters = 0;
    while (i < n && isCap(s.at(i)) && letters < 3)
        ++i, ++letters;
    // Three capitals likewise stop with letters = 3 and fail, and no capital at all also fails.
    if (letters < 1 || letters > 2)
        return false;
    qsizetype digits = 0;
    while (i < n && isDigit(s.at(i)) && digits < 5)
        ++i, ++digits;
    // i == n requires that nothing follows the right number. 'R12A' fails, while 'R12**' passes
    // because its asterisks were stripped.
    return digits >= 1 && digits <= 4 && i == n;
}

QString clsRefDes::Char(const QString& sRefDes)
{
    const qsizetype n = sRefDes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (isCap(sRefDes.at(i))) {
            qsizetype j = i + 1;
            while (j < n && isCap(sRefDes.at(j)))
                ++j;
            return sRefDes.mid(i, j - i);
        }
    }
    return {};
}

QString clsRefDes::NumLeft(const QString& sRefDes)
{
    if (!holdsPair(sRefDes, isDigit, isCap))
        return {};
    qsizetype letter = -1;
    // The search starts at index 1 because a capital at index 0 has no digits before it.
    for (qsizetype i = 1; i < sRefDes.size(); ++i) {
        if (isCap(sRefDes.at(i))) {
            letter = i;
            break;
        }
    }
    if (letter < 0)
        return {};
    qsizetype start = letter;
    while (start > 0 && isDigit(sRefDes.at(start - 1)))
        --start;
    return sRefDes.mid(start, letter - start);
}

QString clsRefDes::NumRight(const QString& sRefDes)
{
    const QString s = StripTrailingAsterisks(sRefDes);
    if (!holdsPair(s, isCap, isDigit))
        return {};
    // Scanning from the second-last character finds the last capital that can have a digit after
    // it. For 'DA3' that is 'A', giving '3'.
    for (qsizetype i = s.size() - 2; i >= 0; --i) {
        if (isCap(s.at(i))) {
            qsizetype j = i + 1;
            while (j < s.size() && isDigit(s.at(j)))
                ++j;
            return s.mid(i + 1, j - i - 1);
        }
    }
    return {};
}

QString clsRefDes::RefDesForSort(const QString& sRefDes)
{
    QStringView chr, left, right;
    parts(sRefDes, chr, left, right);
    return sortKey(chr, left, right);
}

void clsRefDes::SortByRefDes(QStringList& arrRefDes, qsizetype l, qsizetype h)
{
    // Bounds are clamped, so (-1, 100) on a three-entry list sorts 0..2. An empty or one-entry
    // range returns with the list unchanged.
    l = std::max<qsizetype>(l, 0);
    h = std::min<qsizetype>(h, arrRefDes.size() - 1);
    if (l >= h)
        return;
    // The key vector spans the whole list so that a key's index equals its entry's index inside
    // quickSort. Slots outside l..h stay empty and are never read.
    std::vector<QString> keys(static_cast<size_t>(arrRefDes.size()));
    for (qsizetype i = l; i <= h; ++i)
        keys[static_cast<size_t>(i)] = RefDesForSort(arrRefDes.at(i));
    quickSort(keys, arrRefDes, l, h);
}

QString clsRefDes::CommaToP3(const QString& sStringRefDes)
{
    if (sStringRefDes.isEmpty())
        return {};
    // Empty entries are no designators (a trailing "," must not cost the whole list), and a
    // designator named twice is still one designator: either would make a false range.
    // Entries, parts and keys are views into the list and into one buffer of keys.
    const QStringView all = sStringRefDes;
    // With sixteen or more commas, duplicates are found with a hash set of views instead of a
    // linear scan over the kept entries.
    const qsizetype commas = std::count(all.begin(), all.end(), u',');
    const bool manyEntries = commas >= 16;
    std::vector<Parsed> list;
    QSet<QStringView> seen;
    if (manyEntries)
        seen.reserve(commas + 1);
    qsizetype keysSize = 0;
    // Running until from exceeds the size makes a trailing comma produce a last, empty entry,
    // which is skipped below.
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype comma = from;
        while (comma < all.size() && all[comma] != u',')
            ++comma;
        const QStringView e = all.sliced(from, comma - from);
        from = comma + 1;
        if (e.isEmpty())
            continue;
        bool repeated = false;
        if (manyEntries) {
            const qsizetype before = seen.size();
            seen.insert(e);
            repeated = seen.size() == before;
        } else {
            for (const Parsed& p : list)
                repeated = repeated || p.text == e;
        }
        if (repeated)
            continue;
        Parsed p{e, {}, {}, {}, 0, false, e.endsWith(u'*')};
        parts(e, p.chr, p.left, p.rightText);
        const QStringView right = p.rightText;
        // Right numbers longer than 18 digits stay unparsed, because 19 nines exceed qint64. Such
        // entries keep rightOk false and are written alone.
        if (!right.isEmpty() && right.size() <= 18) {
            // `right` is a run of ASCII digits, so it always reads as a number; 18 digits fit.
            qint64 number = 0;
            for (const QChar c : right)
                number = number * 10 + (c.unicode() - u'0');
            p.right = number;
            p.rightOk = true;
        }
        keysSize += sortKeySize(p.chr, p.left, right);
        list.push_back(p);
    }

    // All keys live in keyText, sized in advance from the summed sortKeySize. The buffer is
    // written once and never grown, so the pointers held by UnitKey stay valid.
    QString keyText(keysSize, Qt::Uninitialized);
    std::vector<UnitKey> keys;
    keys.reserve(list.size());
    QChar* at = keyText.data();
    for (const Parsed& p : list) {
        QChar* end = writeSortKey(at, p.chr, p.left, p.rightText);
        keys.push_back(UnitKey{reinterpret_cast<const char16_t*>(at), static_cast<std::size_t>(end - at)});
        at = end;
    }
    if (list.size() > 1)
        quickSort(keys, list, 0, static_cast<qsizetype>(list.size()) - 1);

    QString out;
    out.reserve(sStringRefDes.size());
    const qsizetype n = static_cast<qsizetype>(list.size());
    // A run starts only at an unstarred entry with a parsed number. It grows while the next entry
    // has the same letters and left number and a right number exactly one higher: sorted
    // 'R1,R2,R3,R5' makes the runs R1..R3 and R5.
    for (qsizetype i = 0; i < n;) {
        qsizetype j = i;
        const Parsed& first = list[static_cast<size_t>(i)];
        if (!first.starred && first.rightOk) {
            while (j + 1 < n) {
                const Parsed& cur = list[static_cast<size_t>(j)];
                const Parsed& next = list[static_cast<size_t>(j + 1)];
                if (next.starred || !next.rightOk || next.right - cur.right != 1 || next.left != first.left
                    || next.chr != first.chr)
                    break;
                ++j;
            }
        }
        if (i > 0)
            out += u',';
        out += list[static_cast<size_t>(i)].text;
        // A two-entry run is joined with a comma and a longer run with '...', so 'R1,R2' stays as
        // it is and 'R1,R2,R3' becomes 'R1...R3'.
        if (j - i == 1)
            out += u',';
        else if (j - i > 1)
            out += QStringLiteral("...");
        if (j > i)
            out += list[static_cast<size_t>(j)].text;
        i = j + 1;
    }
    return out;
}

QString clsRefDes::P3ToComma(const QString& sStringRefDes, Prompter& prompter)
{
    if (sStringRefDes.isEmpty())
        return {};
    constexpr qint64 kLongestRange = 10000; // right numbers have at most four digits
    QStringList out;
    // The text is split on commas first, so each range is one entry. Line breaks and spaces inside
    // it are removed before looking for '...'.
    for (QString e : sStringRefDes.split(u',')) {
        e.remove(QStringLiteral("\r\n"));
        e.remove(u' ');
        const qsizetype dots = e.indexOf(QStringLiteral("..."));
        // Entries without '...' are copied unchanged, empty ones included.
        if (dots < 0) {
            out << e;
            continue;
        }
        // Only the first end has its asterisks stripped here; NumRight ignores them on the last
        // end by itself.
        const QString first = StripTrailingAsterisks(e.left(dots));
        const QString last = e.mid(dots + 3);
        const QString ra = NumRight(first);
        const QString rb = NumRight(last);
        bool okA = false;
        bool okB = false;
        // The 18-digit cap keeps toLongLong within qint64. An empty number fails to parse and so
        // leads to the first message.
        const qint64 a = ra.size() <= 18 ? ra.toLongLong(&okA) : 0;
        const qint64 b = rb.size() <= 18 ? rb.toLongLong(&okB) : 0;
        QString failure;
        if (!okA || !okB)
            failure = QStringLiteral("номер позиционного обозначения не является целым числом: ") + e;
        else if (b - a >= kLongestRange)
            failure = QStringLiteral("слишком длинный диапазон позиционных обозначений: ") + e;
        // Any bad range stops the whole conversion after the message, so the result is empty
        // rather than partial.
        if (!failure.isEmpty()) {
            prompter.Message(QStringLiteral("P3ToComma: ") + failure, MsgIcon::None, MsgButtons::Ok);
            return {};
        }
        // New names reuse the first end's text without its right digits, and QString::number drops
        // leading zeros: 'R08...R10' gives R8,R9,R10.
        const QString prefix = first.left(first.size() - ra.size());
        // A reversed range such as 'R5...R3' yields only its last end, R3.
        if (b < a) {
            out << prefix + QString::number(b);
        } else {
            for (qint64 k = a; k <= b; ++k)
                out << prefix + QString::number(k);
        }
    }
    return out.join(u',');
}

} // namespace zk
