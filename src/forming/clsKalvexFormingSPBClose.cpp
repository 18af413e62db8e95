// The closing of a group specification: sheet number and count, the change-registration
// sheet turned onto the landscape page, the rolled-metal pass and the print set-up.
#include "forming/FormingValues.h"
#include "forming/clsKalvexForming.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

using forming::Member;
using forming::PutValue;

namespace {

// One cell run of the turned change-registration sheet.
struct RegistrationCell {
    // Cell range relative to the 39-row block in columns A to AE, so "A3:A4" means the third and
    // fourth rows of the block.
    const char* cells;
    const char* text;    // fixed text, or nullptr
    const char* member;  // record member, or nullptr
    const char* formula; // R1C1 formula, or nullptr
    // Font size set on the whole run. A valign or halign of 0 keeps the alignment the block was
    // given before the loop; any other value replaces it.
    double size;
    int valign;
    int halign;
};

constexpr int kTop = xl::xlTop;
constexpr int kRight = xl::xlRight;

// At most one of text, member and formula is written, checked in that order, into the run's
// top-left cell; runs with all three null are only sized and merged. The R1C1 offsets point back
// to the first row of another run in the same column. E6 with R[-3] reads E3, the change number,
// so it shows "-" once that number is filled and stays empty otherwise. E27 with R[-4] reads E23,
// the document number.
const RegistrationCell kRegistration[] = {
    {"A3:A4", "Изм.", nullptr, nullptr, 10, kTop, 0},
    {"B3:C4", nullptr, "aIzme", nullptr, 11, 0, 0},
    {"D3:D4", nullptr, nullptr, nullptr, 11, 0, 0},
    {"A5:A6", "Лист", nullptr, nullptr, 11, 0, 0},
    {"B5:C6", nullptr, "aIzml", nullptr, 11, 0, 0},
    {"D5:D6", nullptr, nullptr, nullptr, 11, 0, 0},
    {"A7:A11", "№ докум.", nullptr, nullptr, 11, 0, 0},
    {"B7:C11", nullptr, "aNdoc", nullptr, 11, 0, 0},
    {"D7:D11", nullptr, nullptr, nullptr, 11, 0, 0},
    {"A12:A14", "Подп.", nullptr, nullptr, 11, 0, 0},
    {"B12:C14", nullptr, nullptr, nullptr, 11, 0, 0},
    {"D12:D14", nullptr, nullptr, nullptr, 11, 0, 0},
    {"A15:A16", "Дата", nullptr, nullptr, 11, kTop, 0},
    {"B15:C16", nullptr, "aIzmd", nullptr, 8, 0, 0},
    {"D15:D16", nullptr, nullptr, nullptr, 11, 0, 0},
    {"A17:D37", nullptr, "aOboz", nullptr, 20, 0, 0},
    {"C38:D39", "Лист", nullptr, nullptr, 11, 0, 0},
    {"E3:Z5", nullptr, "aIzme", nullptr, 11, 0, kRight},
    {"E6:Z8", nullptr, nullptr, "=IF(R[-3]C=\"\",\"\",\"-\")", 11, 0, kRight},
    {"E9:Z12", nullptr, nullptr, "=IF(R[-6]C=\"\",\"\",\"-\")", 11, 0, kRight},
    {"E13:Z15", nullptr, nullptr, "=IF(R[-10]C=\"\",\"\",\"Все\")", 11, 0, kRight},
    {"E16:Z18", nullptr, nullptr, nullptr, 11, 0, kRight},
    {"E19:Z22", nullptr, nullptr, nullptr, 11, 0, kRight},
    {"E23:Z26", nullptr, "aNdoc", nullptr, 11, 0, kRight},
    {"E27:Z32", nullptr, nullptr, "=IF(R[-4]C=\"\",\"\",\"-\")", 11, 0, kRight},
    {"E33:Z35", nullptr, nullptr, nullptr, 11, 0, kRight},
    {"E36:Z39", nullptr, "aIzmd", nullptr, 11, 0, kRight},
    {"AE3:AE39", "Лист регистрации изменений", nullptr, nullptr, 11, 0, 0},
    {"AD6:AD18", "Номера листов (страниц)", nullptr, nullptr, 11, 0, 0},
    {"AA3:AD5", "Изм.", nullptr, nullptr, 11, 0, 0},
    {"AA6:AC8", "изменен-\nных", nullptr, nullptr, 11, 0, 0},
    {"AA9:AC12", "заменен-\nных", nullptr, nullptr, 11, 0, 0},
    {"AA13:AC15", "новых", nullptr, nullptr, 11, 0, 0},
    {"AA16:AC18", "аннулиро-\nванных", nullptr, nullptr, 10, 0, 0},
    {"AA19:AD22", "Всего\nлистов\n(страниц)\nв докум.", nullptr, nullptr, 10, 0, 0},
    {"AA23:AD26", "№\nдокум.", nullptr, nullptr, 11, 0, 0},
    {"AA27:AD32", "Входящий №\nсопроводительного\nдокум. и дата", nullptr, nullptr, 9, 0, 0},
    {"AA33:AD35", "Подп.", nullptr, nullptr, 11, 0, 0},
    {"AA36:AD39", "Дата", nullptr, nullptr, 11, 0, 0},
};

} // namespace

// pages is the count of sheets already formed; nFirstPageNumber is the number printed on the first
// of them.
void clsKalvexForming::SpbClosing(clsAttDoc& oAD, int pages, int nFirstPageNumber, bool bForPrint, bool bPageRevi)
{
    Worksheet& ws = Current();
    // AB23 is the sheet box merged on the first sheet; a single-sheet specification leaves it
    // empty.
    if (pages > 1)
        ws.GetRange(QStringLiteral("AB23")).set_Value(nFirstPageNumber);

    // The registration sheet is added only from three sheets on, and only when bPageRevi asks for
    // it.
    const bool registration = pages > 2 && bPageRevi;
    if (registration) {
        // The first sheet has 27 rows and each later sheet adds 26, so the last sheet's
        // under-frame row is 26 * pages + 1. With 3 sheets r is 79, and the registration block
        // takes rows 80 to 118; PrintSetUpSPB starts page 4 at the same row, 26 * 3 + 2.
        const int r = 26 * pages + 1;
        const Range area = ws.GetRange(QStringLiteral("%1:%2").arg(r + 1).arg(r + 39));
        // The whole block is turned by -90 so that, read on the landscape page, it stands upright.
        area.set_Orientation(-90);
        area.Font().set_Size(11);
        area.set_RowHeight(15);
        area.set_VerticalAlignment(xl::xlCenter);
        area.set_HorizontalAlignment(xl::xlCenter);
        ws.Rows(r + 2).set_RowHeight(20);
        // Rows 1-2 of the block repeat the accounting fields of the first sheet.
        ws.GetRange(QStringLiteral("A1:N2")).Copy(ws.Cells(r + 1, 1));
        // Addresses through at are relative to the block, so at("A3") is row r + 3.
        const auto at = [&ws, r](const char* a) {
            return ws.GetRange(QStringLiteral("A%1:AE%2").arg(r + 1).arg(r + 39)).GetRange(QString::fromLatin1(a));
        };
        at("O1:AE2").Merge();
        ws.Rows(r + 4).set_RowHeight(6);
        ws.Rows(r + 5).set_RowHeight(24);
        ws.Rows(r + 11).set_RowHeight(9);
        at("E3:Z39").set_HorizontalAlignment(xl::xlRight);
        // Each table run is sized, aligned where its entry asks, merged, and then filled through
        // its top-left cell.
        for (const RegistrationCell& c : kRegistration) {
            const Range cells = at(c.cells);
            cells.Font().set_Size(c.size);
            if (c.valign != 0)
                cells.set_VerticalAlignment(c.valign);
            if (c.halign != 0)
                cells.set_HorizontalAlignment(c.halign);
            cells.Merge();
            const Range first = cells.Cells(1, 1);
            if (c.text)
                first.set_Value(QString::fromUtf8(c.text));
            else if (c.member)
                PutValue(first, Member(oAD, QString::fromLatin1(c.member)));
            else if (c.formula)
                first.set_FormulaR1C1(QString::fromUtf8(c.formula));
        }
        {
            // The registration sheet's number follows that of the last content sheet,
            // nFirstPageNumber + pages - 1: with first number 1 and 3 sheets it is 4.
            const Range number = at("A38:B39");
            number.Font().set_Size(12);
            number.Merge();
            number.Cells(1, 1).set_Value(QString::number(nFirstPageNumber + pages));
        }
        at("A3:AE39").Borders().set_LineStyle(xl::xlContinuous);
        // The check uses the frame at column 1 because column A is inserted only below. After that
        // the frame starts at column 2, which is the value the print set-up receives.
        NoteTitleBlockToFit(at("A3:AE39"), SpbFrame(1));

        // The column in front of the whole worksheet carries the change sheet's own line
        // under the frame.
        ws.GetRange(QStringLiteral("A:A")).Insert();
        // The insertion runs over the whole worksheet, so every sheet moves one column to the
        // right. The first sheet's count box AD23 becomes AE23, which is why the count address
        // below depends on registration.
        const Range a = ws.GetRange(QStringLiteral("A:A"));
        a.set_Orientation(-90);
        a.set_ColumnWidth(2);
        // Centred across the column: LibreOffice prints a turned text of general alignment
        // only as far as the column is wide.
        a.set_HorizontalAlignment(xl::xlCenter);
        a.Font().set_Name(QStringLiteral("ISOCPEUR"));
        a.Font().set_Size(11);
        // Rows 1-16 of the new column are merged and left empty; the two label runs below fill the
        // rest of the block's height.
        ws.GetRange(QStringLiteral("A%1:A%2").arg(r + 1).arg(r + 16)).Merge();
        {
            const Range copied = ws.GetRange(QStringLiteral("A%1:A%2").arg(r + 17).arg(r + 26));
            copied.set_VerticalAlignment(xl::xlTop);
            copied.Merge();
            copied.Cells(1, 1).set_Value(QStringLiteral("Копировал:"));
        }
        {
            const Range format = ws.GetRange(QStringLiteral("A%1:A%2").arg(r + 27).arg(r + 39));
            format.set_VerticalAlignment(xl::xlBottom);
            format.Merge();
            format.Cells(1, 1).set_Value(QStringLiteral("Формат А4"));
        }
    }
    // The sheet count, and the columns that print.
    const QString count = registration ? QStringLiteral("AE23") : QStringLiteral("AD23");
    // The value is the number of the last sheet. With first number 1 and 3 sheets it is 4 when the
    // registration sheet is added and 3 otherwise.
    ws.GetRange(count).set_Value(QString::number(nFirstPageNumber + pages - (registration ? 0 : 1)));
    // Number of sheets that print, the registration sheet included.
    const int allPages = pages + (registration ? 1 : 0);
    ws.GetRange(QStringLiteral("5:5")).Show();
    FormingRolledMetal(oCurrentSheet());
    forming::Yield();

    if (bForPrint)
        PrintSetUpSPB(ws, allPages, registration ? 2 : 1, 26 * pages + 1 + (registration ? 39 : 0));

    // Scroll and zoom are reset so the result is shown from its top.
    const zk::Window window = ws.Window();
    window.set_ScrollRow(1);
    window.set_Zoom(100);
    // Screen updating is turned back on only when the worksheet has a workbook and that workbook
    // has an application.
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr)
        app->set_ScreenUpdating(true);
}

// Page i, counted from 0, starts at row 1 for the first sheet and at 26 * i + 2 after it, one row
// below the previous sheet's under-frame row. For 3 pages the first rows are 1, 28 and 54.
void clsKalvexForming::PrintSetUpSPB(Worksheet& ws, int pages, int frameColumn, int lastRow)
{
    std::vector<int> firstRows{1};
    for (int i = 1; i < pages; ++i)
        firstRows.push_back(26 * i + 2);
    FitForPrint(ws, firstRows, lastRow, SpbFrame(frameColumn));
}

clsKalvexForming::PageFrame clsKalvexForming::SpbFrame(int frameColumn)
{
    // A landscape sheet whose accounting fields lie across its top: the binding margin of
    // 20 mm above the frame, 5 mm on the other sides, a frame 287 mm wide (columns frameColumn
    // to frameColumn + 30) whose title block, from its tenth column on, is 185 mm wide. The
    // change-registration sheet, turned, ends with its frame (frameColumn 2).
    const bool registration = frameColumn == 2;
    // splitWidthMm is the part of the frame left of the 185 mm title block: 287 - 185 = 102 mm.
    // lastPageRowsBelowFrame drops to 0 for the registration sheet, whose under-frame labels lie
    // in the inserted column rather than in a row.
    return PageFrame{.leftMm = 5,
                     .topMm = 20,
                     .widthMm = 287,
                     .heightMm = 185,
                     .firstColumn = frameColumn,
                     .lastColumn = frameColumn + 30,
                     .splitColumn = frameColumn + 8,
                     .splitWidthMm = 287 - 185,
                     .rowsAboveFrame = 2,
                     .rowsBelowFrame = 1,
                     .lastPageRowsBelowFrame = registration ? 0 : 1,
                     .headerRows = 2,
                     .orientation = xl::xlLandscape,
                     .paperSize = xl::xlPaperA4,
                     .titleBlockColumn = 0};
}

} // namespace zk
