/*
 * Helpers that the sheet-forming engines call to write document-record values into worksheet cells
 * and to lay out the title block and margins. Most writers go through PutValue, which makes a
 * register link a formula and stores every other value as text. PutUpper, PutLines, PutLitera,
 * PutFirstUse and PutChangeCell each transform the value first, and some of them set a formula
 * themselves. Record values are fetched by name with Member, which turns a failed lookup into a
 * thrown sheet error. Column groups are given as letter ranges, and GroupColumns converts them to
 * numbers for the merging and layout helpers.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "workbook/ColumnAutoFit.h"
#include "workbook/SpisColumns.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace zk::forming {

QString Member(const clsAttDoc& oAD, const QString& name)
{
    QString v;
    ModelError error;
    // The record's error number and description are passed to the thrown error, so a bad name
    // stops the forming instead of yielding an empty value.
    if (!oAD.GetByName(name, v, &error))
        sheeterr::Throw(error.number, error.description);
    return v;
}

// Both tests must hold, so a text that starts with "=" but is not a register link stays plain
// text.
bool IsLink(const QString& v) { return v.startsWith(u'=') && IsSpisLinkText(v); }

void PutValue(const Range& cell, const QString& v)
{
    if (IsLink(v)) {
        cell.set_Formula(v);
        return;
    }
    const Area a = cell.First();
    // An empty value stores an empty CellValue, which clears the cell instead of leaving an empty
    // text in it.
    cell.Parent().SetValue(a.r1, a.c1, v.isEmpty() ? CellValue{} : CellValue::FromText(v), false);
}

std::optional<QString> FormulaString(const QString& text)
{
    // Example: a 300-character text, or one that holds a CR or LF, gives nothing. The text Ab "x"
    // gives "Ab ""x""".
    if (text.size() > kMaxFormulaString || text.contains(u'\r') || text.contains(u'\n'))
        return std::nullopt;
    QString t = text;
    t.replace(u'"', QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

void PutUpper(const Range& cell, const QString& v)
{
    if (IsLink(v)) {
        // mid(1) drops the link's "=", so "=список!R2C3" becomes "=UPPER(список!R2C3)".
        cell.set_Formula(QStringLiteral("=UPPER(") + v.mid(1) + u')');
        return;
    }
    if (const auto literal = FormulaString(v)) {
        cell.set_Formula(QStringLiteral("=UPPER(") + *literal + u')');
        return;
    }
    // Shown exactly as the formula would show it, without being one.
    QString text = v.toUpper();
    // This point is reached only for a text that is too long or has line breaks; CR-LF pairs
    // become the cell's single LF break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cell.set_Value(text);
}

bool MergeKeepingContent(const Range& range)
{
    Worksheet& ws = range.Parent();
    const Area a = range.First();
    int filled = 0;
    // Only stored cells with content are counted. With none or one the area merges; with two or
    // more the function returns false and leaves the sheet untouched.
    ws.ForEachStoredCell(a, [&](int, int, const Cell& c) { filled += c.HasContent() ? 1 : 0; });
    if (filled > 1)
        return false;
    range.Merge();
    return true;
}

void FitTextToRoom(const Range& cell, double width, double height, double scale, TextMeasure& measure)
{
    // A cell that shows no text (value_or gives the empty text) is left as it is.
    const QString text = cell.Text().value_or(QString());
    if (text.isEmpty())
        return;
    const Area a = cell.First();
    Worksheet& ws = cell.Parent();
    const Style style = ws.EffectiveStyle(a.r1, a.c1);
    // A text turned upright runs along the box's height.
    if (style.orientation != 0)
        std::swap(width, height);
    // A formula's text cannot be broken, and a date ("05.06.26") reads as one; a broken text
    // holds its breaks, not ones the print would place.
    static const QRegularExpression date(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{2,4}$"));
    const bool whole = !ws.FormulaText(a.r1, a.c1).isEmpty() || date.match(text).hasMatch();
    // The room is paper minus the clearances, divided by scale to get sheet size. At scale 0.5, a
    // 100-point box with 4 points of padding leaves 192 sheet points. The last argument lets
    // FitText break the text only when it is neither a formula nor a date.
    const double padding = style.horizontal == xl::xlCenter ? kCentredTextPadding : kAlignedTextPadding;
    // The clearances are kept on paper; the text's size is the sheet's.
    const FittedText fitted = measure.FitText(text, style, (width - padding) / scale,
                                              (height - kCellLinePadding) / scale, kLeastLetteringSize, !whole);
    // The font size is only ever reduced; a fitted size at or above the style's size leaves the
    // font as it is.
    if (fitted.size < style.fontSize)
        cell.Cells(1, 1).Font().set_Size(fitted.size);
    if (fitted.text != text) {
        ws.SetValue(a.r1, a.c1, CellValue::FromText(fitted.text), false);
        // Wrap is set over the whole merged area when the cell has one, otherwise on the cell
        // alone, so that the fitted line breaks print.
        const Area box = ws.MergeAt(a.r1, a.c1).value_or(Area{a.r1, a.c1, a.r1, a.c1});
        ws.GetRange(ws.Cells(box.r1, box.c1), ws.Cells(box.r2, box.c2)).set_WrapText(true);
    }
}

void PlainFont(const Range& range)
{
    const RangeFont f = range.Font();
    f.set_Bold(false);
    f.set_Color(0);
    f.set_Name(QStringLiteral("ISOCPEUR"));
    f.set_Size(11);
    f.set_Underline(xl::xlUnderlineStyleNone);
}

void NextTitleRowsFormat(const Range& rows, bool italic)
{
    rows.set_RowHeight(15);
    rows.set_HorizontalAlignment(xl::xlCenter);
    rows.set_VerticalAlignment(xl::xlCenter);
    rows.set_WrapText(false);
    rows.Interior().set_ColorIndex(xl::xlColorIndexNone);
    rows.set_NumberFormat(QStringLiteral("General"));
    rows.set_ShrinkToFit(false);
    PlainFont(rows);
    rows.Font().set_Italic(italic);
}

void Yield() { QCoreApplication::processEvents(); }

std::pair<int, int> GroupColumns(const char* group)
{
    const QString g = QString::fromLatin1(group);
    // Letters are read as base 26 with no zero digit: "A" is 1, "Z" is 26 and "AA" is 1*26+1 = 27.
    const auto col = [](QStringView s) {
        int n = 0;
        for (QChar ch : s)
            n = n * 26 + (ch.unicode() - 'A' + 1);
        return n;
    };
    const qsizetype colon = g.indexOf(u':');
    // A group of one column gives equal ends, so "C" gives {3, 3} and "D:G" gives {4, 7}.
    if (colon < 0)
        return {col(g), col(g)};
    return {col(QStringView(g).left(colon)), col(QStringView(g).mid(colon + 1))};
}

std::pair<int, int> GroupOfEditableColumn(const std::vector<const char*>& spacers,
                                          const std::vector<const char*>& groups, int column)
{
    // Spacers are taken in the given order, and each is compared with the position that earlier
    // spacers have already shifted. Example: column 2 starts at 4; spacer "D:E" has 4 >= 4, so the
    // position moves to 6; then group "F:H" holds it and {6, 8} is returned.
    int at = column + 2; // behind the margin columns A:B
    for (const char* run : spacers) {
        const auto [c1, c2] = GroupColumns(run);
        if (at >= c1)
            at += c2 - c1 + 1;
    }
    for (const char* g : groups) {
        const auto [c1, c2] = GroupColumns(g);
        if (at >= c1 && at <= c2)
            return {c1, c2};
    }
    return {0, 0};
}

void MergeGroups(Worksheet& ws, const std::vector<const char*>& groups, int row)
{
    for (const char* g : groups) {
        const auto [c1, c2] = GroupColumns(g);
        // A one-column group is skipped, since merging a single cell joins nothing.
        if (c1 != c2)
            ws.GetRange(ws.Cells(row, c1), ws.Cells(row, c2)).Merge();
    }
}

bool RowsShowText(Worksheet& ws, int r1, int r2)
{
    const auto t = ws.GetRange(QStringLiteral("%1:%2").arg(r1).arg(r2)).Text();
    // When the range has no single text (Text() gives nothing), the rows count as showing text;
    // only an empty text means they are blank.
    return !t || !t->isEmpty();
}

bool ShowsTextBelow(Worksheet& ws, int row)
{
    const int last = ws.LastUsedRow();
    // From the last used row down nothing can lie below, so the scan is skipped.
    return row < last && RowsShowText(ws, row + 1, last);
}

// Example: 25.7 and 26.4 count, 25.5 does not.
bool IsTableRowHeight(double points) { return std::abs(points - 26) <= 0.4; }

bool IsLiteraWithIndex(const QString& v) { return v.size() == 2 && !v[0].isDigit() && v[1].isDigit(); }

QString TitleBlockLines(const QString& text)
{
    QStringList lines(3);
    clsAttDoc::SplitInto3Lines(text, lines[0], lines[1], lines[2]);
    // SplitInto3Lines fills all three slots. Only the empty slots at the end are dropped, so a
    // one-line text carries no trailing breaks, but an empty middle line is kept.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

void PutLines(const Range& cell, const QString& v) { PutValue(cell, IsLink(v) ? v : TitleBlockLines(v)); }

void PutLitera(const Range& cell, const QString& lite)
{
    PutValue(cell, lite);
    if (IsLiteraWithIndex(lite)) {
        // Characters(2, 1) is the second character, the digit.
        cell.Characters(2, 1).Font().set_Subscript(true);
        cell.set_VerticalAlignment(xl::xlBottom);
    }
}

void PutFirstUse(const Range& cell, const QString& p, const QString& j, bool trimmed)
{
    static const QString kGap = QStringLiteral("     ");
    if (IsLink(p)) {
        // The project's register link is kept without its "=".
        if (IsSpisLinkText(j) && !j.startsWith(u'=')) {
            cell.set_Formula(p + QStringLiteral(" & \"") + kGap + QStringLiteral("\" & ") + j);
        } else if (const auto literal = FormulaString(j)) {
            cell.set_Formula(p + QStringLiteral(" & \"") + kGap + QStringLiteral("\" & ") + *literal);
        } else {
            // When j is neither a bare link nor a valid string constant, only p's link is written
            // and j is left out.
            cell.set_Formula(p);
        }
    } else if (!p.isEmpty() && !j.isEmpty()) {
        // Plain texts are joined only when both are present. With one of them empty the other is
        // written alone, and with both empty the cell is not touched.
        cell.set_Value(trimmed ? TrimBlanks(p + kGap + j) : p + kGap + j);
    } else if (!p.isEmpty()) {
        cell.set_Value(p);
    } else if (!j.isEmpty()) {
        cell.set_Value(j);
    }
}

void FirstSheetMargin(Worksheet& ws, const clsAttDoc& oAD)
{
    struct MarginField {
        const char *label, *labelRange, *valueRange, *member;
        int valign;
    };
    static const MarginField kMargin[] = {
        {"Перв. примен.", "A1:A6", "B1:B6", nullptr, 0},
        {"Справ. №", "A7:A13", "B7:B13", "aSpra", 0},
        {"Подп. и дата", "A16:A19", "B16:B19", "aIndd", xl::xlTop},
        {"Инв. № дубл.", "A20:A22", "B20:B22", "aIndu", 0},
        {"Взам. инв. №", "A23:A26", "B23:B26", "aInvz", 0},
        {"Подп. и дата", "A27:A31", "B27:B31", "aInpd", xl::xlTop},
        {"Инв. № подл.", "A32:A36", "B32:B36", "aInpo", 0},
    };
    // Rows 14-15 hold no field, so A14:B15 is merged into one blank block between the fields.
    ws.GetRange(QStringLiteral("A14:B15")).Merge();
    for (const MarginField& m : kMargin) {
        const Range label = ws.GetRange(QString::fromLatin1(m.labelRange));
        label.Merge();
        label.Cells(1, 1).set_Value(QString::fromUtf8(m.label));
        const Range value = ws.GetRange(QString::fromLatin1(m.valueRange));
        value.Merge();
        if (m.valign != 0)
            value.set_VerticalAlignment(m.valign);
        // The first-use row has no single member; it combines aPerv and aProj through PutFirstUse,
        // untrimmed.
        if (m.member)
            PutValue(value.Cells(1, 1), Member(oAD, QString::fromLatin1(m.member)));
        else
            PutFirstUse(value.Cells(1, 1), Member(oAD, QStringLiteral("aPerv")), Member(oAD, QStringLiteral("aProj")));
    }
}

void PutChangeCell(const Range& cell, const QString& c, const QString& v)
{
    // Only the formula ChangeCellIfReplaced builds is written as one; a record text that
    // merely looks like a formula stays text.
    const QString value = clsKalvexForming::ChangeCellIfReplaced(c, v);
    // ChangeCellIfReplaced gives v back unchanged when it builds nothing, so a difference is what
    // marks a built formula.
    if (value != v)
        cell.set_Formula(value);
    else
        PutValue(cell, value);
}

} // namespace zk::forming
