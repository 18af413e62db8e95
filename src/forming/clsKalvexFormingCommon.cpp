/*
 * Holds the forming steps shared by all layouts. BeginForming makes a sheet current, freezes the
 * panes and inserts two margin columns A:B for the accounting fields. ClosingSheets appends a
 * change-registration page and a title page as 36-row blocks below the content. SignatureRows
 * fills five signature rows. NoteTitleBlockToFit fits box texts to their printed size right away,
 * or queues the area when forming for print; FitBoxTexts does the fitting.
 */
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

// A null oWorksheet keeps the current sheet that was already set.
Worksheet& clsKalvexForming::BeginForming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int firstContentRow,
                                          bool bAccoFields)
{
    if (oWorksheet)
        set_oCurrentSheet(oWorksheet);
    Worksheet& ws = Current();
    AttribsRefFromSPIS(oAD, nullptr);
    forming::Yield();
    // Lets the screen repaint once and leaves updating off for the rest of forming.
    ScreenRefresh();
    ws.Activate();
    const zk::Window window = ws.Window();
    // The row selected before FreezePanes decides where the panes freeze: the rows above
    // firstContentRow stay fixed.
    ws.Rows(firstContentRow).Select();
    window.set_FreezePanes(true);
    window.set_DisplayZeros(false);

    // The accounting fields stay in their cells when hidden: only their colour says.
    ws.GetRange(QStringLiteral("A:B")).Insert();
    // The range is fetched again so it addresses the two new empty columns.
    const Range ab = ws.GetRange(QStringLiteral("A:B"));
    ab.set_NumberFormat(QStringLiteral("General"));
    const RangeFont f = ab.Font();
    f.set_Bold(false);
    f.set_Color(bAccoFields ? 0 : 0xFFFFFF);
    f.set_Name(QStringLiteral("ISOCPEUR"));
    f.set_Size(11);
    f.set_Underline(xl::xlUnderlineStyleNone);
    // 90 turns the margin text upright along the column.
    ab.set_Orientation(90);
    ab.set_HorizontalAlignment(xl::xlCenter);
    ab.set_VerticalAlignment(xl::xlCenter);
    forming::Yield();
    return ws;
}

// p is the page count so far and is returned increased by each page added. top is the first row of
// the next block, and block reads it on each call, so a moved top places the title page after the
// change page.
int clsKalvexForming::ClosingSheets(clsAttDoc& oAD, int& top, int p, int firstNumber, bool bPageRevi, bool bAccoFields)
{
    Worksheet& ws = Current();
    const zk::Window window = ws.Window();
    const auto block = [&ws, &top] { return ws.GetRange(QStringLiteral("%1:%2").arg(top).arg(top + 35)); };
    // A change page is added only when more than two pages exist and it was asked for.
    if (p > 2 && bPageRevi) {
        window.set_ScrollRow(36 * p);
        ++p;
        // After the increment the page number equals firstNumber plus the old p: with firstNumber
        // 1 and p 3, the change page is number 4.
        PageRevisions(block(), oAD, firstNumber + p - 1, 36, bAccoFields);
        forming::Yield();
        block().GetRange(QStringLiteral("C2:Z35")).Borders().set_LineStyle(xl::xlContinuous);
        top += 35;
        ws.Cells(top, 1).Select();
    }
    // The title page comes last and carries the document's first number.
    if (!forming::Member(oAD, QStringLiteral("TitYes")).isEmpty()) {
        window.set_ScrollRow(36 * p);
        ++p;
        TitlePage(block(), oAD, firstNumber - 1, 36, bAccoFields, true);
    }
    return p;
}

// Fills five consecutive rows from firstRow. The third row takes its label from the document
// member aAddb instead of fixed text. Columns are passed as numbers, and fitLastCol is the last
// column a long surname may be merged across.
void clsKalvexForming::SignatureRows(clsAttDoc& oAD, int firstRow, int labelCol, int surnameCol, int dateCol,
                                     int fitLastCol, bool bReduceFontSize)
{
    Worksheet& ws = Current();
    struct Signature {
        const char *label, *labelMember, *surname, *date;
    };
    static const Signature kSignatures[] = {{"Разраб.", nullptr, "aDesi", "aDesd"},
                                            {"Пров.", nullptr, "aChec", "aChed"},
                                            {nullptr, "aAddb", "aAddf", "aAddd"},
                                            {"Н. контр.", nullptr, "aNcon", "aNcod"},
                                            {"Утв.", nullptr, "aAppr", "aAppd"}};
    int row = firstRow;
    for (const Signature& s : kSignatures) {
        const Range label = ws.Cells(row, labelCol);
        if (s.label)
            label.set_Value(QString::fromUtf8(s.label));
        else
            forming::PutValue(label, forming::Member(oAD, QString::fromLatin1(s.labelMember)));
        forming::PutValue(ws.Cells(row, surnameCol), forming::Member(oAD, QString::fromLatin1(s.surname)));
        forming::PutValue(ws.Cells(row, dateCol), forming::Member(oAD, QString::fromLatin1(s.date)));
        // A surname too long for its box runs on into the empty signature box.
        if (bReduceFontSize && FontSizeByTextLen(ws.Cells(row, surnameCol)) > 14)
            ws.GetRange(ws.Cells(row, surnameCol), ws.Cells(row, fitLastCol)).Merge();
        ++row;
    }
}

// With m_formingForPrint set, the area is only kept in m_notedTitleBlocks; Forming clears that
// list when it starts.
void clsKalvexForming::NoteTitleBlockToFit(const Range& area, const PageFrame& frame)
{
    // A sheet formed for printing is fitted once the print's zoom is known (FitForPrint).
    if (m_formingForPrint) {
        m_notedTitleBlocks.push_back(area);
        return;
    }
    Worksheet& ws = area.Parent();
    const auto chars = [&ws](int c) { return ws.ColumnWidth(c); };
    FitBoxTexts(area, 1, [&](const Area& box) {
        // Each box's room is its framed width in points and the printed height of its rows, and
        // the fitting scale here is 1.
        return PrintedBox{FramedColumnsWidth(chars, box.c1, box.c2, frame), PrintedRowsHeight(ws, box.r1, box.r2)};
    });
}

void clsKalvexForming::FitBoxTexts(const Range& area, double scale, const std::function<PrintedBox(const Area&)>& room)
{
    Worksheet& ws = area.Parent();
    // The boxes first: fitting writes cells, which the walk over the stored cells must not see.
    std::vector<Area> boxes;
    // Empty cells are skipped. A merged area counts once, at its top-left cell, and a cell outside
    // any merge becomes a one-cell area.
    ws.ForEachStoredCell(area.First(), [&](int r, int c, const Cell& cell) {
        if (!cell.HasContent())
            return;
        const std::optional<Area> merged = ws.MergeAt(r, c);
        if (!merged || (merged->r1 == r && merged->c1 == c))
            boxes.push_back(merged.value_or(Area{r, c, r, c}));
    });
    for (const Area& box : boxes) {
        const PrintedBox printed = room(box);
        // The text is fitted in the box's top-left cell, where a merged box keeps its value.
        forming::FitTextToRoom(ws.Cells(box.r1, box.c1), printed.width, printed.height, scale, m_measure);
    }
}

} // namespace zk
