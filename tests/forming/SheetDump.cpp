/*
 * Renders a formed worksheet as plain text lines so a test can check it against a stored golden
 * file, and does that check. DumpSheet reads from the Worksheet, in a fixed order and one fact per
 * line: the print set-up, manual breaks, row heights, column widths, merges, each cell with
 * content, and the border grid. CompareGolden then either rewrites the golden file from the dump
 * or reports the first line where the two differ. Runs of equal rows are folded and merges are
 * sorted so the same sheet always gives the same text.
 */
#include "SheetDump.h"

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace zk::test {

namespace {

// Maps a border to one character for the edge grid. The checks run in order, so style wins over
// weight: a double line of medium weight still prints '=', and a line that matches no case prints
// '|'.
QChar LineCode(const BorderLine& b)
{
    if (b.IsNone())
        return u'.';
    if (b.lineStyle == xl::xlDashDot)
        return u'd';
    if (b.lineStyle == xl::xlDouble)
        return u'=';
    if (b.weight == xl::xlHairline)
        return u'h';
    if (b.weight == xl::xlMedium)
        return u'm';
    return u'|';
}

QString Num(double v) { return QString::number(v, 'g', 6); }

} // namespace

QString DumpSheet(const Workbook& book, Worksheet& ws, int lastColumn)
{
    QStringList out;
    const PageSetupData& ps = ws.PageSetupInfo();
    QStringList area;
    for (const Area& a : ps.printArea)
        area << AreaAddressA1(a);
    out << QStringLiteral("print area=%1 margins L%2 T%3 R%4 B%5 zoom=%6 paper=%7 orient=%8 centre=%9/%10 font=%11")
               .arg(area.join(u','), Num(ps.leftMargin), Num(ps.topMargin), Num(ps.rightMargin), Num(ps.bottomMargin),
                    QString::number(ps.zoom), QString::number(ps.paperSize), QString::number(ps.orientation),
                    QString::number(ps.centerHorizontally))
               .arg(ps.centerVertically)
               .arg(Num(book.StandardFontSize()));
    QStringList breaks;
    for (int r : ws.ManualBreaks())
        breaks << QString::number(r);
    out << QStringLiteral("breaks ") + breaks.join(u' ');
    const Area used = ws.UsedArea();
    const int lastRow = used.r2;
    QStringList heights;
    // Consecutive rows of equal height are folded into one range, e.g. rows 1 to 3 at 15 and row 4
    // at 20 give "1-3:15 4:20". e ends on the last row of the current run and r jumps past it.
    for (int r = 1; r <= lastRow;) {
        int e = r;
        while (e + 1 <= lastRow && ws.RowHeight(e + 1) == ws.RowHeight(r))
            ++e;
        heights << (e == r ? QStringLiteral("%1:%2").arg(r) : QStringLiteral("%1-%2:%3").arg(r).arg(e))
                       .arg(Num(ws.RowHeight(r)));
        r = e + 1;
    }
    out << QStringLiteral("heights ") + heights.join(u' ');
    QStringList widths;
    for (int c = 1; c <= lastColumn; ++c)
        widths << ColumnLetters(c) + u'=' + Num(ws.ColumnWidth(c));
    out << QStringLiteral("widths ") + widths.join(u' ');
    std::vector<Area> merges = ws.Merges();
    // Sorting by the top-left corner makes this line independent of the order in which Merges
    // returns the areas.
    std::sort(merges.begin(), merges.end(),
              [](const Area& a, const Area& b) { return std::tie(a.r1, a.c1) < std::tie(b.r1, b.c1); });
    QStringList m;
    for (const Area& a : merges)
        m << AreaAddressA1(a, false, false);
    out << QStringLiteral("merges ") + m.join(u' ');
    // Cells are scanned only up to the used area's last column, while widths and edges go to
    // lastColumn. Missing or empty cells print nothing.
    for (int r = 1; r <= lastRow; ++r) {
        for (int c = 1; c <= used.c2; ++c) {
            const Cell* cell = ws.CellAt(r, c);
            if (!cell || !cell->HasContent())
                continue;
            const Style& s = ws.EffectiveStyle(r, c);
            QString what = ws.CellText(r, c);
            what.replace(u'\n', QStringLiteral("\\n"));
            const QString f = ws.FormulaText(r, c);
            // The single-argument calls fill %1 to %3, the five-argument call %4 to %8, and the
            // last four calls %9 to %12. A cell with a formula therefore reads as its formula,
            // then " -> ", then its quoted shown text.
            out << QStringLiteral("%1%2 %3%4 [%5 %6%7%8 h%9 v%10 o%11%12]")
                       .arg(ColumnLetters(c))
                       .arg(r)
                       .arg(f.isEmpty() ? QString() : f + QStringLiteral(" -> "))
                       .arg(u'"' + what + u'"', s.fontName, Num(s.fontSize), s.bold ? QStringLiteral(" b") : QString(),
                            s.italic ? QStringLiteral(" i") : QString())
                       .arg(s.horizontal)
                       .arg(s.vertical)
                       .arg(s.orientation)
                       .arg(s.wrapText ? QStringLiteral(" wrap") : QString());
        }
    }
    // Edge lines: per row, the top edge and the left edge of the grid's columns (and the
    // last one's right).
    for (int r = 1; r <= lastRow + 1; ++r) {
        // Rows run to lastRow + 1 so the last row's bottom border appears as the top edge of the
        // row below it.
        QString top, left;
        for (int c = 1; c <= lastColumn; ++c) {
            top += LineCode(ws.ReadEdge(r, c, kEdgeTop));
            left += LineCode(ws.ReadEdge(r, c, kEdgeLeft));
        }
        left += LineCode(ws.ReadEdge(r, lastColumn, kEdgeRight));
        out << QStringLiteral("edges %1 top %2 left %3").arg(r, 3).arg(top, left);
    }
    return out.join(u'\n') + u'\n';
}

QString CompareGolden(const QString& name, const QString& dump)
{
    const QString path = QStringLiteral(ZK_SOURCE_DIR "/tests/forming/golden/") + name + QStringLiteral(".txt");
    // When the variable is set, the dump overwrites the golden file and an empty result is
    // returned, so an update run never fails on a difference.
    if (qEnvironmentVariableIsSet("ZK_UPDATE_GOLDEN")) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + path;
        f.write(dump.toUtf8());
        return {};
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file ") + path;
    const QStringList want = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList got = dump.split(u'\n');
    for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i) {
        const QString w = i < want.size() ? want[i] : QStringLiteral("<end>");
        const QString g = i < got.size() ? got[i] : QStringLiteral("<end>");
        if (w != g)
            return QStringLiteral("line %1:\n  want %2\n  got  %3").arg(i + 1).arg(w, g);
    }
    return {};
}

} // namespace zk::test
