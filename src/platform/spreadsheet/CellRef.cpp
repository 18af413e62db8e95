/*
 * Converts column numbers to letters and back, writes areas as A1 or R1C1 addresses, and reads
 * comma-separated A1 address lists. Reading passes from ParseA1Areas to ParseArea for each piece,
 * then to ParseEnd for each side of a ':'. One bad piece rejects the whole list. Every row and
 * column read is kept within kMaxRows and kMaxCols.
 */
#include "platform/spreadsheet/CellRef.h"

#include <QStringList>

namespace zk {

QString ColumnLetters(int col)
{
    // Letters count in base 26 with no zero digit, hence the -1 at each step. For 28, rem is 1
    // ("B") and col becomes 1, then rem is 0 ("A"), giving "AB". 26 gives "Z" alone, and zero or
    // less gives an empty text.
    QString s;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        s.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

int ColumnNumber(const QString& letters)
{
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    // Case is ignored. "XFD" is 24×676+6×26+4 = 16384, the last column, while "XFE" gives 0.
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kMaxCols ? n : 0;
}

QString AreaAddressA1(const Area& a, bool rowAbs, bool colAbs)
{
    const QString rd = rowAbs ? QStringLiteral("$") : QString();
    const QString cd = colAbs ? QStringLiteral("$") : QString();
    // Whole rows are checked first, so the full sheet is written as "$1:$1048576".
    if (a.WholeRows())
        return rd + QString::number(a.r1) + u':' + rd + QString::number(a.r2);
    if (a.WholeColumns())
        return cd + ColumnLetters(a.c1) + u':' + cd + ColumnLetters(a.c2);
    QString s = cd + ColumnLetters(a.c1) + rd + QString::number(a.r1);
    if (!a.IsSingleCell())
        s += u':' + cd + ColumnLetters(a.c2) + rd + QString::number(a.r2);
    return s;
}

static QString R1C1Part(QChar letter, int v, bool absolute, int base)
{
    // A relative part prints as an offset, and an offset of zero as the letter alone. With base 3,
    // v = 5 gives "R[2]" and v = 3 gives "R".
    if (absolute)
        return letter + QString::number(v);
    if (v == base)
        return QString(letter);
    return letter + u'[' + QString::number(v - base) + u']';
}

QString AreaAddressR1C1(const Area& a, bool absolute, int baseRow, int baseCol)
{
    if (a.WholeRows()) {
        QString s = R1C1Part(u'R', a.r1, absolute, baseRow);
        // Unlike the A1 form, a single whole row or column is written with one end only: "R2", not
        // "R2:R2".
        if (a.r2 != a.r1)
            s += u':' + R1C1Part(u'R', a.r2, absolute, baseRow);
        return s;
    }
    if (a.WholeColumns()) {
        QString s = R1C1Part(u'C', a.c1, absolute, baseCol);
        if (a.c2 != a.c1)
            s += u':' + R1C1Part(u'C', a.c2, absolute, baseCol);
        return s;
    }
    QString s = R1C1Part(u'R', a.r1, absolute, baseRow) + R1C1Part(u'C', a.c1, absolute, baseCol);
    if (!a.IsSingleCell())
        s += u':' + R1C1Part(u'R', a.r2, absolute, baseRow) + R1C1Part(u'C', a.c2, absolute, baseCol);
    return s;
}

namespace {

// One end of an A1 area: a cell, a row number alone or column letters alone.
struct A1End {
    int row = 0; // 0: none given
    int col = 0;
};

// An end is an optional "$", ASCII letters, an optional "$" and ASCII digits, and it must use up
// the text. "$B$7" gives column 2 and row 7, "C" gives column 3 alone, and "12" gives row 12
// alone. A trailing "$", a row of 0 or above kMaxRows, or an end with neither part fails.
std::optional<A1End> ParseEnd(const QString& t)
{
    int i = 0;
    const int n = t.size();
    A1End e;
    if (i < n && t[i] == u'$')
        ++i;
    const int ls = i;
    while (i < n && t[i].isLetter() && t[i].unicode() < 128)
        ++i;
    if (i > ls) {
        e.col = ColumnNumber(t.mid(ls, i - ls));
        if (e.col == 0)
            return std::nullopt;
    }
    if (i < n && t[i] == u'$') {
        if (i + 1 >= n)
            return std::nullopt;
        ++i;
    }
    const int ds = i;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128)
        ++i;
    if (i > ds) {
        bool ok = false;
        const qint64 r = t.mid(ds, i - ds).toLongLong(&ok);
        if (!ok || r < 1 || r > kMaxRows)
            return std::nullopt;
        e.row = static_cast<int>(r);
    }
    if (i != n || (e.row == 0 && e.col == 0))
        return std::nullopt;
    return e;
}

std::optional<Area> ParseArea(const QString& text)
{
    // Three parts ("A1:B2:C3") or an empty first part fail, and an empty second part fails in
    // ParseEnd.
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() > 2 || parts[0].isEmpty())
        return std::nullopt;
    auto a = ParseEnd(parts[0]);
    if (!a)
        return std::nullopt;
    A1End b = *a;
    if (parts.size() == 2) {
        auto pb = ParseEnd(parts[1]);
        if (!pb)
            return std::nullopt;
        b = *pb;
    }
    // Two cells are ordered into corners, so "B2:A1" becomes A1:B2. Two row numbers span all
    // columns ("3:5"), and two column names span all rows ("A:C"). A lone row or column, or a cell
    // paired with a row, fails.
    const bool aCell = a->row && a->col, bCell = b.row && b.col;
    Area ar;
    if (aCell && bCell) {
        ar = {std::min(a->row, b.row), std::min(a->col, b.col), std::max(a->row, b.row), std::max(a->col, b.col)};
    } else if (parts.size() == 2 && !a->col && !b.col) {
        ar = {std::min(a->row, b.row), 1, std::max(a->row, b.row), kMaxCols};
    } else if (parts.size() == 2 && !a->row && !b.row) {
        ar = {1, std::min(a->col, b.col), kMaxRows, std::max(a->col, b.col)};
    } else {
        return std::nullopt;
    }
    return ar;
}

} // namespace

std::optional<std::vector<Area>> ParseA1Areas(const QString& text)
{
    std::vector<Area> out;
    // Each piece is trimmed in ParseArea, so "A1, B2" is read. An empty piece, as in "A1,,B2",
    // fails the whole list.
    for (const QString& piece : text.split(u',')) {
        auto a = ParseArea(piece);
        if (!a)
            return std::nullopt;
        out.push_back(*a);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

} // namespace zk
