/*
 * Moves sections of a specification so that each starts on a new printed page, and writes sheet
 * references to them. The first page holds ContentRows1 content rows and each further page
 * ContentRows2. CarryOverOnNewPage removes the blank rows above a heading and pads the sheet so
 * the heading lands past a page end, returning that page's number. MoveSections walks the
 * designation column and remembers the last row matching the pattern taken from an "Устанавливают"
 * heading. For each heading it writes "См. лист" into that row's note, moves the heading and then
 * adds the page number. An optional hook may adjust the heading and reference rows before each
 * move.
 */
#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/Like.h"

namespace zk {

namespace {

// A row whose text has no value counts as not empty.
bool RowIsEmpty(Worksheet& ws, int r) { return ws.Rows(r).Text().value_or(QStringLiteral("x")).isEmpty(); }

// A text matched literally by a wildcard pattern.
QString LikeEscaped(const QString& text)
{
    // Each wildcard character #, ?, * and [ is wrapped in brackets so that Like matches it
    // literally: "A#1" becomes "A[#]1".
    QString out;
    for (QChar ch : text) {
        if (ch == u'#' || ch == u'?' || ch == u'*' || ch == u'[')
            out += u'[' + QString(ch) + u']';
        else
            out += ch;
    }
    return out;
}

// The designation pattern of the documentation row an install section refers to.
void PatternOfHeading(const QString& heading, QString& pattern)
{
    static const QString kBy = QStringLiteral("Устанавливают по ");
    // A heading "Устанавливают по X" yields X itself as the pattern; a heading of neither kind
    // leaves pattern unchanged.
    if (heading.contains(kBy)) {
        QString v = heading;
        pattern = LikeEscaped(v.remove(kBy));
    } else if (heading.contains(QStringLiteral("Устанавливают при электромонтаже"))) {
        // Matches designations ending in "Э3" preceded by a space or a digit.
        pattern = QStringLiteral("*[ 0-9]Э3");
    }
}

QString CellText(Worksheet& ws, const QString& col, int r)
{
    // A cell without text reads as empty.
    return ws.GetRange(col + QString::number(r)).Text().value_or(QString());
}

} // namespace

// r comes in as the heading row and goes out as its new row; rMin is the lowest row the scan above
// the heading may reach.
int clsKalvexForming::CarryOverOnNewPage(const WorksheetPtr& oWorksheet, int& r, int ContentRows1, int ContentRows2,
                                         int rMin)
{
    Worksheet& ws = SheetOrCurrent(oWorksheet);
    int L = rMin;
    // Finds the last non-empty row L above the heading, looking down to rMin + 1; if there is
    // none, L is rMin.
    for (int k = r - 1; k > rMin; --k) {
        if (!RowIsEmpty(ws, k)) {
            L = k;
            break;
        }
    }
    const int F = L + 1;
    if (F < r)
        ws.GetRange(QStringLiteral("%1:%2").arg(F).arg(r - 1)).Delete();
    int p = L;
    // p is the first page end at or after L: row ContentRows1, then every ContentRows2 rows after
    // it.
    while (p < ContentRows1 || (p - ContentRows1) % ContentRows2 != 0)
        ++p;
    // L already ends a page, so the heading at F starts the next one.
    if (p == L) {
        r = F;
    } else {
        // When nothing lies above the heading a single row is inserted; otherwise rows F to p + 1
        // are. Example with ContentRows1 20, ContentRows2 30, rMin 1, the heading at 15 and the
        // last text at 12: rows 13-14 are deleted, p is 20, rows 13-21 are inserted, and the
        // heading ends at 22 on page 2.
        const int q = F == rMin + 1 ? F : p + 1;
        const Range rows = ws.GetRange(QStringLiteral("%1:%2").arg(F).arg(q));
        rows.Insert();
        rows.set_RowHeight(26);
        rows.set_Orientation(0);
        r = q + 1;
    }
    // Page 1 holds the rows up to ContentRows1; later rows are counted in pages of ContentRows2
    // rows.
    if (r <= ContentRows1)
        return 1;
    return (r - ContentRows1) / ContentRows2 + 2;
}

void clsKalvexForming::MovingSectionsOnNewPage(const WorksheetPtr& oWorksheet, const QString& sColOboz,
                                               const QString& sPeda, int ContentRows1, int ContentRows2, int rMin,
                                               const QString& sUsta, QString* sColPrim)
{
    // Same as MoveSections, with no hook.
    MoveSections(oWorksheet, sColOboz, sPeda, ContentRows1, ContentRows2, rMin, sUsta, sColPrim, {});
}

void clsKalvexForming::MoveSections(const WorksheetPtr& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                    int ContentRows1, int ContentRows2, int rMin, const QString& sUsta,
                                    QString* sColPrim, const std::function<void(int&, int&)>& beforeMove)
{
    // Reference row passed to the hook when only sPeda is moved; it stays 0.
    int unfollowed = 0;
    // The hook gets the heading row and the reference row by reference right before each move, so
    // it can change either.
    const auto settle = [&](int& heading, int& follow) {
        if (beforeMove)
            beforeMove(heading, follow);
    };
    Worksheet& ws = SheetOrCurrent(oWorksheet);
    const WorksheetPtr sheet = ws.shared_from_this();
    // sUsta is read only to test whether it is empty. When it is, only the first cell anywhere
    // that contains sPeda is moved.
    if (sUsta.isEmpty()) {
        if (sPeda.isEmpty())
            return;
        const Range found = ws.Cells().Find(sPeda, {}, xl::xlValues, xl::xlPart);
        if (found.IsNothing())
            return;
        found.Font().set_Underline(xl::xlUnderlineStyleSingle);
        found.set_HorizontalAlignment(xl::xlCenter);
        int r = found.Row();
        settle(r, unfollowed);
        CarryOverOnNewPage(sheet, r, ContentRows1, ContentRows2, rMin);
        return;
    }

    static const QString kUsta = QStringLiteral("Устанавливают ");
    // Without a note column no references are written.
    const QString colPrim = sColPrim ? *sColPrim : QString();
    const Range column = ws.GetRange(sColOboz + u':' + sColOboz);
    // The first heading in the designation column sets the pattern for the rows before it.
    Range heading = column.Find(kUsta, {}, xl::xlValues, xl::xlPart);
    QString pattern;
    if (!heading.IsNothing())
        PatternOfHeading(heading.Text().value_or(QString()), pattern);

    // a is the last row matching the current pattern that has not yet received a reference; 0
    // means there is none.
    int a = 0;
    // LastUsedRow is read on each pass because the moves insert and delete rows. i is set to the
    // moved row, so the walk continues after it.
    for (int i = 2; i <= ws.LastUsedRow(); ++i) {
        const QString text = CellText(ws, sColOboz, i);
        if (text.isEmpty())
            continue;
        // A pattern match wins over sPeda, and sPeda wins over a heading.
        if (!pattern.isEmpty() && Like(text, pattern)) {
            a = i;
        } else if (!sPeda.isEmpty() && text.contains(sPeda)) {
            settle(i, a);
            CarryOverOnNewPage(sheet, i, ContentRows1, ContentRows2, rMin);
        } else if (text.contains(kUsta)) {
            const Range cell = ws.GetRange(sColOboz + QString::number(i));
            const Range pair = ws.GetRange(cell, cell.Offset(0, 1));
            pair.Font().set_Underline(xl::xlUnderlineStyleSingle);
            pair.Font().set_ColorIndex(xl::xlColorIndexAutomatic);
            pair.set_HorizontalAlignment(xl::xlCenter);
            pair.Merge();

            // The reference goes to the note of the referenced row, or below its note lines
            // on a row of its own; it is written before the heading moves, so that the rows
            // removed above the heading can never be that row.
            int j = 0;
            // When the referenced row already has a note, j moves past its continuation lines,
            // which have a note but no designation.
            if (a > 0 && !colPrim.isEmpty()) {
                j = a;
                if (!CellText(ws, colPrim, a).isEmpty()) {
                    j = a + 1;
                    while (!CellText(ws, colPrim, j).isEmpty() && CellText(ws, sColOboz, j).isEmpty())
                        ++j;
                }
                const bool rowEmpty = ws.GetRange(sColOboz + QString::number(j) + u':' + colPrim + QString::number(j))
                                          .Text()
                                          .value_or(QStringLiteral("x"))
                                          .isEmpty();
                const bool otherRecord = j > a && !CellText(ws, sColOboz, j).isEmpty();
                // A new row is inserted at j when that row is blank from the designation column to
                // the note column, or when it holds the next record. The heading then sits one row
                // lower.
                if (rowEmpty || otherRecord) {
                    ws.GetRange(QStringLiteral("%1:%1").arg(j)).Insert();
                    ++i;
                }
                ws.GetRange(colPrim + QString::number(j)).set_Value(QStringLiteral("См. лист "));
            }
            settle(i, j);
            const int page = CarryOverOnNewPage(sheet, i, ContentRows1, ContentRows2, rMin);
            if (j > 0) {
                // The page number is shifted by m_sheetNumberOffset: page 2 with offset 1 gives
                // "См. лист 3".
                ws.GetRange(colPrim + QString::number(j))
                    .set_Value(QStringLiteral("См. лист ") + QString::number(page + m_sheetNumberOffset));
                // The matched row is used once; the next heading needs a new match.
                a = 0;
            }
            // The search for the next heading starts after the moved heading, and that heading's
            // text sets the pattern for the rows that follow.
            const Range next = column.Find(kUsta, ws.GetRange(sColOboz + QString::number(i)), xl::xlValues, xl::xlPart);
            if (!next.IsNothing())
                PatternOfHeading(next.Text().value_or(QString()), pattern);
        }
    }
}

} // namespace zk
