// The editable layouts: column widths, column formats and the header of each document kind.
#include "workbook/clsKalvex.h"

#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"

#include <QVariantList>

namespace zk {

namespace {

// Orientation angle in degrees, passed to set_Orientation for every rotated caption in this file;
// the header cells use it to turn text sideways in the narrow columns.
constexpr int kRotated = 90;

// Small helpers that keep the layout tables readable.
class Sheet {
public:
    // Holds a reference to the worksheet, not a copy, so a Sheet must not outlive it; every use
    // here is a local inside a GuardLayout lambda.
    explicit Sheet(Worksheet& ws) : ws(ws) {}
    // Addresses are plain ASCII cell references, so a Latin-1 conversion is enough, unlike the
    // captions, which go through UTF-8.
    Range operator()(const char* address) const { return ws.GetRange(QString::fromLatin1(address)); }
    // A column (or a block of columns) given by letters: "A", "F:O".
    Range Col(const char* letters) const
    {
        // A single letter is turned into a one-column range, so "A" becomes "A:A", while "F:O"
        // already has a colon and is passed on unchanged.
        QString a = QString::fromLatin1(letters);
        if (!a.contains(QLatin1Char(':')))
            a = a + QLatin1Char(':') + a;
        return ws.GetRange(a);
    }
    Worksheet& ws;
};

// Captions are Cyrillic string literals in the source, so they are converted from UTF-8; a Latin-1
// conversion would garble them.
void Text(const Range& r, const char* text) { r.set_Value(QString::fromUtf8(text)); }

// Writes several captions in one call as a list; every caller passes exactly as many texts as its
// range has cells, for example five for A1:E1 and four for G2:J2.
void Captions(const Range& r, std::initializer_list<const char*> texts)
{
    QVariantList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    r.set_Value(list);
}

// Centres both ways; used on whole header rows or header blocks after their captions are written.
void CentreBoth(const Range& r)
{
    r.set_VerticalAlignment(xl::xlCenter);
    r.set_HorizontalAlignment(xl::xlCenter);
}

// Column A of the numbered lists: the line number column (VSA, VPA, VI).
void LineNumberColumn(const Range& col, bool italic, bool withFont12)
{
    // Contents are cleared first, so the caller must write the column's caption afterwards, as the
    // VSA and VPA layouts do; writing it before this call would erase it.
    col.set_ColumnWidth(3);
    col.ClearContents();
    col.Font().set_Italic(italic);
    // Only passing true sets size 12; false leaves the column's existing font size alone rather
    // than resetting it.
    if (withFont12)
        col.Font().set_Size(12);
    col.set_HorizontalAlignment(xl::xlCenter);
    col.set_NumberFormat(QStringLiteral("General"));
    col.set_VerticalAlignment(xl::xlCenter);
}

// A two-row header cell of the A3 lists: font 14, merged, centred, caption, vertically centred.
void TwoRowHeader(const Range& r, const char* caption, bool centre = true)
{
    // The cell is merged before the caption is written, so the text lands in the merged block.
    // Passing centre as false leaves the horizontal alignment as it was, which the VPA layout uses
    // for its D header and its G1:J1 quantity header.
    r.Font().set_Size(14);
    r.Merge();
    if (centre)
        r.set_HorizontalAlignment(xl::xlCenter);
    Text(r, caption);
    r.set_VerticalAlignment(xl::xlCenter);
}

// Column A of the file lists (VN, VF): a narrow line-number column under a rotated caption.
void FileListLineNumberColumn(const Sheet& s)
{
    // Shared by the VN and VF layouts. ClearContents also wipes A1, which is why the rotated
    // caption is written only after the clear.
    const Range a = s.Col("A");
    a.set_ColumnWidth(3);
    a.set_NumberFormat(QStringLiteral("General"));
    a.ClearContents();
    a.Font().set_Size(11);
    s("A1").set_Orientation(kRotated);
    Text(s("A1"), "№ строки");
    s("A1").Font().set_Size(8);
}

} // namespace

void clsKalvex::HyperlinkOnSpisok(const Range& oRange)
{
    // Sets the width of the whole column, not just the anchor cell, so the link column of every
    // layout is always 7 wide.
    oRange.EntireColumn().set_ColumnWidth(7);
    oRange.Font().set_Size(14);
    oRange.set_VerticalAlignment(xl::xlCenter);
    // A single cell is not merged; a block such as H1:H2 becomes one merged cell holding one link.
    if (oRange.Count() > 1)
        oRange.Merge();
    Worksheet& ws = oRange.Parent();
    // The link is anchored on the top-left cell of the range, so a merged block gets a single
    // link. The address argument is empty and the sub-address is cell A1 of the sheet named
    // kSpisSheetName, so it jumps inside the same workbook; that sheet name is also passed as the
    // last argument.
    ws.Hyperlinks().Add(ws.Cells(oRange.Row(), oRange.Column()), QString(), kSpisSheetName + QStringLiteral("!A1"),
                        QString(), kSpisSheetName);
}

// ---- List of elements ---------------------------------------------------------------------

void clsKalvex::ColumnsWidthAndHead_PE_Zona(bool bEdit)
{
    // The prefix string is passed to GuardLayout with the lambda, which receives the worksheet to
    // lay out.
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_PE_Zona: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(3);
        s("A1").set_Orientation(kRotated);
        s.Col("B").set_ColumnWidth(11);
        s.Col("B").set_ShrinkToFit(true);
        s.Col("C").set_ColumnWidth(57);
        // The left alignment is applied only when bEdit is false; in edit mode column C keeps
        // whatever alignment it already has.
        if (!bEdit)
            s.Col("C").set_HorizontalAlignment(xl::xlLeft);
        s.Col("C").set_ShrinkToFit(false);
        s.Col("D").set_ColumnWidth(5);
        s.Col("D").set_HorizontalAlignment(xl::xlCenter);
        s.Col("E").set_ColumnWidth(14.7);
        s.Col("E").set_ShrinkToFit(true);

        // The link goes in F1, the first column right of the five captioned columns A to E.
        HyperlinkOnSpisok(s("F1"));
        s("B1").Font().set_Size(11);
        // Wrapping lets the embedded line breaks in the B1 caption show as three lines inside the
        // narrow column.
        s("B1").set_WrapText(true);
        Captions(s("A1:E1"), {"Зона", "Поз.\nобозна-\nчение", "Наименование", "Кол.", "Примечание"});
        CentreBoth(s("A1:E1"));
        // The sheet is activated first so that the row 2 selection is made on this sheet and not
        // on whichever sheet was active before.
        ws.Activate();
        ws.Rows(2).Select();
    });
}

void clsKalvex::ColumnsWidthAndHead_PE_NoZona(bool bEdit)
{
    // The same layout as the Zona variant without the zone column, so every column and the link
    // shift one letter to the left and B widens to 60.
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_PE_NoZona: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(11);
        s.Col("A").set_ShrinkToFit(true);
        s.Col("B").set_ColumnWidth(60);
        if (!bEdit)
            s.Col("B").set_HorizontalAlignment(xl::xlLeft);
        s.Col("B").set_ShrinkToFit(false);
        s.Col("C").set_ColumnWidth(5);
        s.Col("C").set_HorizontalAlignment(xl::xlCenter);
        s.Col("D").set_ColumnWidth(14.7);
        s.Col("D").set_ShrinkToFit(true);

        HyperlinkOnSpisok(s("E1"));
        s("A1").Font().set_Size(11);
        s("A1").set_WrapText(true);
        Captions(s("A1:D1"), {"Поз.\nобозна-\nчение", "Наименование", "Кол.", "Примечание"});
        CentreBoth(s("A1:D1"));
        ws.Activate();
        ws.Rows(2).Select();
    });
}

// ---- Specifications ---------------------------------------------------------------------------

void clsKalvex::ColumnsWidthAndHead_SPA(bool bEdit)
{
    // Header captions sit in row 1 only. They are rotated and centred only when bEdit is false, so
    // an edited sheet keeps its existing header orientation.
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_SPA: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(3);
        s.Col("A").Font().set_Size(13);
        // The column-wide font size of 13 is set first, then A1 is reduced to 11 so only the
        // caption cell differs; reversing the order would reset A1 to 13. Column C works the same
        // way with 12 and 14.
        s("A1").Font().set_Size(11);
        s.Col("B").set_ColumnWidth(3);
        s.Col("C").set_ColumnWidth(4);
        s.Col("C").Font().set_Size(12);
        s("C1").Font().set_Size(14);
        s.Col("C").set_ShrinkToFit(false);
        s.Col("D").set_ColumnWidth(30);
        s.Col("D").set_ShrinkToFit(true);
        s.Col("E").set_ColumnWidth(34);
        s.Col("F").set_ColumnWidth(5);
        s.Col("F").set_ShrinkToFit(true);
        s.Col("G").set_ColumnWidth(13.5);
        s.Col("G").set_ShrinkToFit(true);

        HyperlinkOnSpisok(s("H1"));
        // Wrapping is needed for the embedded line break in the G1 caption.
        s("G1").set_WrapText(true);
        Captions(s("A1:G1"), {"Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол.", "Приме-\nчание"});
        s("A1:G1").set_VerticalAlignment(xl::xlCenter);
        if (!bEdit) {
            s.Col("D:E").set_HorizontalAlignment(xl::xlLeft);
            s("A1:C1").set_Orientation(kRotated);
            s("F1").set_Orientation(kRotated);
            s("C1:G1").set_HorizontalAlignment(xl::xlCenter);
        }
        ws.Activate();
        ws.Rows(2).Select();
    });
}

// Each caption of the two-row header is merged over rows 1 and 2, except the quantity header,
// which splits row 1 into a caption block F1:I1 and a value block J1:O1 above the ten per-variant
// columns F to O.
void clsKalvex::ColumnsWidthAndHead_SPB(bool bToEdit, int nVarsCount)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_SPB: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(3);
        s.Col("A").Font().set_Size(13);
        {
            // Here the caption is bottom-aligned, unlike the other merged headers, which are
            // vertically centred after their text is written.
            const Range h = s("A1:A2");
            h.set_Orientation(kRotated);
            h.set_VerticalAlignment(xl::xlBottom);
            h.Font().set_Size(11);
            h.Merge();
            Text(h, "Формат");
        }
        s.Col("B").set_ColumnWidth(3);
        {
            const Range h = s("B1:B2");
            h.set_Orientation(kRotated);
            h.set_HorizontalAlignment(xl::xlCenter);
            h.Merge();
            Text(h, "Зона");
            h.set_VerticalAlignment(xl::xlCenter);
        }
        s.Col("C").set_ColumnWidth(4);
        s.Col("C").Font().set_Size(12);
        {
            const Range h = s("C1:C2");
            h.set_Orientation(kRotated);
            h.Merge();
            Text(h, "Поз.");
            h.set_VerticalAlignment(xl::xlCenter);
        }
        s.Col("D").set_ColumnWidth(30);
        s.Col("D").set_HorizontalAlignment(xl::xlLeft);
        s.Col("D").set_ShrinkToFit(true);
        {
            const Range h = s("D1:D2");
            h.set_HorizontalAlignment(xl::xlCenter);
            h.Merge();
            Text(h, "Обозначение");
            h.set_VerticalAlignment(xl::xlCenter);
        }
        s.Col("E").set_ColumnWidth(32);
        s.Col("E").set_HorizontalAlignment(xl::xlLeft);
        {
            const Range h = s("E1:E2");
            h.set_HorizontalAlignment(xl::xlCenter);
            h.Merge();
            Text(h, "Наименование");
            h.set_VerticalAlignment(xl::xlCenter);
        }
        // Ten columns, F to O, hold one quantity each; nVarsCount above 10 adds more columns after
        // P below.
        s.Col("F:O").set_ColumnWidth(4.5);
        s.Col("F:O").set_VerticalAlignment(xl::xlCenter);
        {
            const Range h = s("F1:I1");
            h.set_HorizontalAlignment(xl::xlRight);
            h.Merge();
            Text(h, "Кол. на исполн.");
            const Range v = s("J1:O1");
            v.Merge();
            v.set_HorizontalAlignment(xl::xlLeft);
            // Only when bToEdit is true is J1 filled with the sheet name and a trailing hyphen;
            // otherwise the merged block stays as it was.
            if (bToEdit)
                v.set_Value(ws.Name() + QLatin1Char('-'));
            // Row 2 of the variant columns gets text format "@", so entries there are kept as
            // typed text and not turned into numbers.
            s("F2:O2").set_NumberFormat(QStringLiteral("@"));
        }
        s.Col("P").set_ColumnWidth(15);
        s.Col("P").set_HorizontalAlignment(xl::xlLeft);
        {
            const Range h = s("P1:P2");
            h.set_HorizontalAlignment(xl::xlCenter);
            h.Merge();
            Text(h, "Примечание");
            h.set_VerticalAlignment(xl::xlCenter);
        }
        // Variants beyond the tenth get extra columns right of the note column P. For nVarsCount =
        // 13, k runs 1 to 3 and formats columns 17 to 19 (Q to S). Those columns are then in use,
        // so the link in Q1 is added only when there are 10 or fewer variants; with more variants
        // no link is placed.
        if (nVarsCount > 10) {
            constexpr int kNoteColumn = 16; // P
            // The kMaxCols bound stops the loop at the sheet's last column even if nVarsCount is
            // very large.
            for (int k = 1; k <= nVarsCount - 10 && kNoteColumn + k <= kMaxCols; ++k) {
                const Range col = ws.Columns(kNoteColumn + k);
                col.set_ColumnWidth(4.5);
                ws.Cells(2, kNoteColumn + k).set_NumberFormat(QStringLiteral("@"));
                col.set_VerticalAlignment(xl::xlCenter);
            }
        } else {
            HyperlinkOnSpisok(s("Q1"));
        }
        ws.Rows(1).set_RowHeight(20);
        ws.Rows(2).set_RowHeight(23);
        ws.Rows(3).set_RowHeight(15);
        ws.Rows(4).set_RowHeight(57);
        // Row 4 gets rotated, shrink-to-fit text at a height of 57.
        ws.Rows(4).set_Orientation(kRotated);
        ws.Rows(4).set_ShrinkToFit(true);
    });
}

// The bool parameter is unnamed and not used, so the layout is the same whether or not the sheet
// is being edited.
void clsKalvex::ColumnsWidthAndHead_VSA(bool)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_VSA: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        // The line-number column takes its italic setting from m_bCurrentFontItalic and is
        // cleared, so its merged caption is written next.
        LineNumberColumn(s.Col("A"), m_bCurrentFontItalic, true);
        {
            const Range h = s("A1:A2");
            h.Merge();
            h.set_Orientation(kRotated);
            Text(h, "№ строки");
        }
        s.Col("B").set_ColumnWidth(38.4);
        s.Col("B").set_HorizontalAlignment(xl::xlLeft);
        s.Col("B").Font().set_Size(14);
        s("B1:B2").Merge();
        s("B1:B2").set_HorizontalAlignment(xl::xlCenter);
        Text(s("B1:B2"), "Обозначение");
        s.Col("C").set_ColumnWidth(68.26);
        s.Col("C").set_HorizontalAlignment(xl::xlLeft);
        s.Col("C").Font().set_Size(14);
        s("C1:C2").Merge();
        s("C1:C2").set_HorizontalAlignment(xl::xlCenter);
        Text(s("C1:C2"), "Наименование");
        s.Col("D").set_ColumnWidth(35.79);
        s.Col("D").Font().set_Size(14);
        s.Col("D").set_HorizontalAlignment(xl::xlLeft);
        // Row 2 of D and E holds sub-captions under the merged D1:E1 group caption, which is why
        // these two columns are not merged over both rows.
        Text(s("D2"), "Обозначение");
        s("D2").set_HorizontalAlignment(xl::xlCenter);
        s.Col("E").set_ColumnWidth(4.5);
        s.Col("E").set_HorizontalAlignment(xl::xlCenter);
        s("E2").Font().set_Size(12);
        Text(s("E2"), "Кол.");
        {
            const Range h = s("D1:E1");
            h.Font().set_Size(14);
            h.Merge();
            h.set_HorizontalAlignment(xl::xlCenter);
            Text(h, "Куда входит");
        }
        s.Col("F").set_ColumnWidth(6);
        {
            const Range h = s("F1:F2");
            h.Font().set_Size(13);
            h.Merge();
            h.set_Orientation(kRotated);
            h.set_HorizontalAlignment(xl::xlCenter);
            Text(h, "Общее\nкол.");
        }
        s.Col("G").set_ColumnWidth(42.2);
        s.Col("G").set_HorizontalAlignment(xl::xlLeft);
        s.Col("G").Font().set_Size(14);
        s("G1:G2").Merge();
        s("G1:G2").set_HorizontalAlignment(xl::xlCenter);
        Text(s("G1:G2"), "Примечание");
        // Row 2 is taller than row 1 so the rotated and multi-line captions fit.
        ws.Rows(1).set_RowHeight(24);
        ws.Rows(2).set_RowHeight(50);
        // The link block spans both header rows in column H, right of the note column G.
        HyperlinkOnSpisok(s("H1:H2"));
    });
}

// ---- Purchased-items lists --------------------------------------------------------------------

void clsKalvex::ColumnsWidthAndHead_VPA(bool)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_VPA: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        // The panes of the sheet being laid out, which need not be the active one.
        ws.Window().set_FreezePanes(false);
        // The font size and bottom alignment are applied to every cell first, so the column and
        // header settings below override them where they differ.
        ws.Cells().Font().set_Size(12);
        ws.Cells().set_VerticalAlignment(xl::xlBottom);

        LineNumberColumn(s.Col("A"), m_bCurrentFontItalic, true);
        {
            const Range h = s("A1:A2");
            h.Merge();
            h.set_Orientation(kRotated);
            Text(h, "№ строки");
        }
        s.Col("B").set_ColumnWidth(38);
        s.Col("B").set_HorizontalAlignment(xl::xlLeft);
        TwoRowHeader(s("B1:B2"), "Наименование");
        s.Col("C").set_ColumnWidth(19.5);
        TwoRowHeader(s("C1:C2"), "Код продукции");
        s.Col("D").set_ColumnWidth(32.25);
        s.Col("D").set_HorizontalAlignment(xl::xlCenter);
        // Passing false leaves the horizontal alignment of this header as the column-wide centre
        // just set, and the caption's line breaks keep it three lines high.
        TwoRowHeader(s("D1:D2"), "Обозначение\nдокумента\nна поставку", false);
        s.Col("E").set_ColumnWidth(26.7);
        s.Col("E").set_HorizontalAlignment(xl::xlCenter);
        TwoRowHeader(s("E1:E2"), "Поставщик");
        s.Col("F").set_ColumnWidth(35.5);
        s.Col("F").set_HorizontalAlignment(xl::xlCenter);
        TwoRowHeader(s("F1:F2"), "Куда входит\n(обозначение)");
        s.Col("G:J").set_ColumnWidth(7.75);
        s.Col("G:J").set_HorizontalAlignment(xl::xlCenter);
        // A header over G1:J1 in row 1 only, since row 2 of those four columns holds their own
        // sub-captions.
        TwoRowHeader(s("G1:J1"), "Количество", false);
        {
            const Range h = s("G2:J2");
            h.Font().set_Size(11);
            Captions(h, {"на из-\nделие", "в ком-\nплекты", "на ре-\nгулир.", "всего"});
            h.set_VerticalAlignment(xl::xlCenter);
        }
        s.Col("K").set_ColumnWidth(12);
        s.Col("K").set_HorizontalAlignment(xl::xlCenter);
        TwoRowHeader(s("K1:K2"), "Приме-\nчание");

        ws.Rows(1).set_RowHeight(24);
        ws.Rows(2).set_RowHeight(50);
        HyperlinkOnSpisok(s("L1:L2"));
        // Row 3 is selected before freezing, so the frozen area is the two header rows above it
        // and they stay visible while scrolling.
        ws.Rows(3).Select();
        ws.Window().set_FreezePanes(true);
    });
}

void clsKalvex::ColumnsWidthAndHead_VI(bool)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_VI: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        {
            const Range a = s.Col("A");
            a.set_ColumnWidth(3);
            a.set_NumberFormat(QStringLiteral("General"));
            a.ClearContents();
            a.set_VerticalAlignment(xl::xlCenter);
            a.set_HorizontalAlignment(xl::xlCenter);
            a.Font().set_Italic(m_bCurrentFontItalic);
            // Column A is laid out inline here rather than through LineNumberColumn, and only the
            // caption block A1:A2 gets size 12, not the whole column.
            const Range h = s("A1:A2");
            h.Font().set_Size(12);
            h.Merge();
            h.set_Orientation(kRotated);
            Text(h, "№ строки");
        }
        // Column holds one entry per data column: its letters, width, alignment for the data, the
        // header block to merge and the caption. The alignment is an int so it can carry the xl
        // constants.
        struct Column {
            const char* letters;
            double width;
            int align;
            const char* header;
            const char* caption;
        };
        static const Column columns[] = {
            {"B", 48.2, xl::xlLeft, "B1:B2", "Наименование"},
            {"C", 38, xl::xlLeft, "C1:C2", "Обозначение\nдокумента\nна поставку"},
            {"D", 38, xl::xlLeft, "D1:D2", "Организация,\nвыдавшая\nразрешение"},
            {"E", 19.8, xl::xlCenter, "E1:E2", "№ прото-\nкола раз-\nрешения\nи дата"},
            {"F", 37.2, xl::xlLeft, "F1:F2", "Куда входит\n(обозначение)"},
            {"G", 17.2, xl::xlLeft, "G1:G2", "Приме-\nчание"},
        };
        for (const Column& c : columns) {
            s.Col(c.letters).set_ColumnWidth(c.width);
            s.Col(c.letters).set_HorizontalAlignment(c.align);
            // Every header block is merged and centred whatever the column's data alignment, so a
            // left-aligned data column still has a centred caption.
            const Range h = s(c.header);
            h.Font().set_Size(14);
            h.Merge();
            h.set_HorizontalAlignment(xl::xlCenter);
            Text(h, c.caption);
        }
        ws.Rows(1).set_RowHeight(24);
        ws.Rows(2).set_RowHeight(50);
        HyperlinkOnSpisok(s("H1:H2"));
        // Rows 1 and 2 are vertically centred at the end, covering every merged header at once.
        s("1:2").set_VerticalAlignment(xl::xlCenter);
    });
}

// ---- The other documents ------------------------------------------------------------------------

void clsKalvex::ColumnsWidthAndHead_TB(bool bEdit)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_TB: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        // Column describes one data column: its width, whether it shrinks to fit, whether it turns
        // left-aligned when bEdit is false, its header cell, the header font size and the caption.
        struct Column {
            const char* letters;
            double width;
            bool shrink;
            bool leftWhenNew;
            const char* header;
            double headerFont;
            const char* caption;
        };
        static const Column columns[] = {
            {"A", 11.29, true, false, "A1", 12, "Проводник"}, {"B", 8.29, true, false, "B1", 14, "Поз."},
            {"C", 24, false, true, "C1", 14, "Откуда идет"},  {"D", 24, true, true, "D1", 14, "Куда поступает"},
            {"E", 10, true, false, "E1", 14, "Длина"},        {"F", 14.57, true, true, "F1", 14, "Примечание"},
        };
        for (const Column& c : columns) {
            const Range col = s.Col(c.letters);
            col.set_ColumnWidth(c.width);
            col.set_ShrinkToFit(c.shrink);
            // The left alignment applies only to columns marked leftWhenNew and only when bEdit is
            // false, so in this table that means C, D and F.
            if (c.leftWhenNew && !bEdit)
                col.set_HorizontalAlignment(xl::xlLeft);
            s(c.header).Font().set_Size(c.headerFont);
            Text(s(c.header), c.caption);
        }
        HyperlinkOnSpisok(s("G1"));
        // The whole of row 1 is centred after the captions and the link are in place, so every
        // caption in the row gets the same alignment.
        CentreBoth(ws.Rows(1));
    });
}

void clsKalvex::ColumnsWidthAndHead_VN(bool bEdit)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_VN: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        // Lays out column A and its rotated A1 caption; columns B to D follow with their own
        // captions.
        FileListLineNumberColumn(s);
        s.Col("B").set_ColumnWidth(41);
        s.Col("B").set_ShrinkToFit(true);
        s("B1").Font().set_Size(12);
        // The embedded line break splits this long caption over two lines in the 41-wide column.
        Text(s("B1"), "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма");
        s.Col("C").set_ColumnWidth(34);
        if (!bEdit)
            s.Col("C").set_HorizontalAlignment(xl::xlLeft);
        s.Col("C").set_ShrinkToFit(false);
        Text(s("C1"), "Наименование");
        s.Col("D").set_ColumnWidth(14.7);
        s.Col("D").set_ShrinkToFit(true);
        Text(s("D1"), "Примечание");
        HyperlinkOnSpisok(s("E1"));
        // Row 1 is centred last, after all captions and the link in E1 are written.
        CentreBoth(ws.Rows(1));
    });
}

void clsKalvex::ColumnsWidthAndHead_VF(bool bEdit)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_VF: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        // Shares the line-number column with the VN layout; here B also becomes left-aligned when
        // bEdit is false.
        FileListLineNumberColumn(s);
        s.Col("B").set_ColumnWidth(41);
        s.Col("B").set_ShrinkToFit(true);
        if (!bEdit)
            s.Col("B").set_HorizontalAlignment(xl::xlLeft);
        Text(s("B1"), "Имя файла");
        s.Col("C").set_ColumnWidth(34);
        if (!bEdit)
            s.Col("C").set_HorizontalAlignment(xl::xlLeft);
        s.Col("C").set_ShrinkToFit(false);
        Text(s("C1"), "Программа");
        s.Col("D").set_ColumnWidth(14.7);
        s.Col("D").set_ShrinkToFit(true);
        Text(s("D1"), "Примечание");
        HyperlinkOnSpisok(s("E1"));
        CentreBoth(ws.Rows(1));
    });
}

void clsKalvex::ColumnsWidthAndHead_VE(bool bEdit)
{
    // This member has always reported under this name; clients match on it.
    GuardLayout(QStringLiteral("VE_ColumnsWidthAndHead: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(33);
        if (!bEdit)
            s.Col("A").set_HorizontalAlignment(xl::xlLeft);
        s("A1").Font().set_Size(14);
        Text(s("A1"), "Обозначение документа");
        // When bEdit is false, A5 is prefilled from the sheet name, cut at its first '(' when
        // there is one. For a name such as "X1 (copy)" the left part "X1 " goes through
        // TrimBlanks; a name with no '(' is written whole.
        if (!bEdit) {
            QString oboz = ws.Name();
            const qsizetype paren = oboz.indexOf(QLatin1Char('('));
            if (paren >= 0)
                oboz = TrimBlanks(oboz.left(paren));
            s("A5").set_Value(oboz);
        }
        s.Col("B").set_ColumnWidth(35);
        s.Col("B").set_ShrinkToFit(true);
        if (!bEdit)
            s.Col("B").set_HorizontalAlignment(xl::xlLeft);
        s("B1").Font().set_Size(14);
        Text(s("B1"), "Наименование документа");
        // Rows 3, 5 and 6 of column B are prefilled only when bEdit is false, so an edited sheet
        // keeps its own text there.
        if (!bEdit) {
            s("B3").set_HorizontalAlignment(xl::xlCenter);
            Text(s("B3"), "Документация общая");
            s("B3").Font().set_Underline(xl::xlUnderlineStyleSingle);
            Text(s("B5"), "Ведомость эксплуатационных");
            Text(s("B6"), "документов");
        }
        s.Col("C").set_ColumnWidth(5);
        s.Col("C").set_NumberFormat(QStringLiteral("General"));
        s.Col("C").set_ShrinkToFit(false);
        s("C1").Font().set_Size(11);
        Text(s("C1"), "Кол.\nэкз.,\nшт.");
        if (!bEdit)
            s("C5").set_Value(1.0);
        s.Col("D").set_ColumnWidth(5);
        s.Col("D").set_ShrinkToFit(true);
        s("D1").Font().set_Size(12);
        Text(s("D1"), "№\nэкз.");
        s.Col("E").set_ColumnWidth(15);
        s.Col("E").set_ShrinkToFit(true);
        if (!bEdit)
            s.Col("E").set_HorizontalAlignment(xl::xlLeft);
        s("E1").Font().set_Size(14);
        Text(s("E1"), "Место\nнахождения");
        HyperlinkOnSpisok(s("F1"));
        // Row 1 is centred last so every caption, including the multi-line ones in C1, D1 and E1,
        // gets the same alignment.
        CentreBoth(ws.Rows(1));
    });
}

// The bool parameter is unnamed and not used; only the captions, widths and font sizes of row 1
// are set, with no data alignment per column.
void clsKalvex::ColumnsWidthAndHead_UD(bool)
{
    GuardLayout(QStringLiteral("ColumnsWidthAndHead_UD: "), [&](Worksheet& ws) {
        const Sheet s(ws);
        s.Col("A").set_ColumnWidth(30);
        s.Col("A").Font().set_Size(14);
        Text(s("A1"), "Обозначение");
        s.Col("B").set_ColumnWidth(14);
        s("B1").Font().set_Size(12);
        Text(s("B1"), "Разработал");
        s.Col("C").set_ColumnWidth(16);
        s("C1").Font().set_Size(11);
        Text(s("C1"), "Изготовил");
        s.Col("D").set_ColumnWidth(14);
        s("D1").Font().set_Size(12);
        Text(s("D1"), "Согласовал");
        s.Col("E").set_ColumnWidth(16);
        // E is the only column here that shrinks to fit.
        s.Col("E").set_ShrinkToFit(true);
        s("E1").Font().set_Size(12);
        Text(s("E1"), "Утвердил");
        // The link goes in F1, right of the five captioned columns A to E.
        HyperlinkOnSpisok(s("F1"));
        CentreBoth(ws.Rows(1));
    });
}

} // namespace zk
