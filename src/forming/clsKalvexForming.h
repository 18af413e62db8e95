#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "workbook/ColumnAutoFit.h"
#include "workbook/clsKalvex.h"

namespace zk {

class clsAttDoc;

// The document formatter with page forming: turns an editable document sheet into formed
// ESKD sheets on the same worksheet (grid, frame, title blocks, change-registration sheet,
// title page, logo, sheet numbers, print set-up), draws and removes page-splitter marks,
// and moves sections that must begin on a new sheet.
//
// Members are spread over several sources by topic: entry and dispatch, grid, the A4 and A3
// engines and the steps they share, the first-sheet and next-sheet title blocks, the group
// specification, rollback, logo, sections, page splitters, change sheet, title page, rolled
// metal and the print fit.
class clsKalvexForming : public clsKalvex {
public:
    explicit clsKalvexForming(Prompter& prompter) : clsKalvex(prompter) {}

    // ---- Entry and engines ---------------------------------------------------------------
    // A failure is reported as a SheetError whose description begins "Forming: "; the sheet
    // is then given back as it was before the call, never half formed.
    bool Forming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName, int nFirstPageNumber,
                 bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                 bool bReduceFontSize, bool bPageSpliterUpdate = false, bool bPedaWithNewPage = false,
                 bool bFontItalic = false, const QString& sLogoPath = {}) override;
    bool FormingA4(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int sod, int nFirstPageNumber, bool bCustFields,
                   bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines, bool bReduceFontSize,
                   const QString& sLogoPath) override;
    bool FormingA3(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int& sod, int nFirstPageNumber, bool bCustFields,
                   bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines, bool bReduceFontSize,
                   const QString& sLogoPath) override;
    void FormingRolledMetal(const WorksheetPtr& oSheet) override;
    // From the grid the engine lays the column on and the frame fitted to the paper; the
    // zoom the print fit chooses later only makes the text smaller.
    double FormedColumnWidth(int sod, int column) const override;

    // ---- Rollback and the editable row --------------------------------------------------------
    // Turns a formed sheet back into its editable table. A sheet that is not formed (an
    // editable table or no document) is left as it is.
    void Rollback(const WorksheetPtr& oWorksheet) override;
    // Inserts a blank row before row r formatted as an editable content row; with a range,
    // only within the range's columns.
    void RowInsert(const WorksheetPtr& oWorksheet, int r, const Range& oRng = {}) override;

    // ---- Group specification ------------------------------------------------------------------
    // Appends the sheet numbers of a variant block (from sheet count tfpn to k) to the
    // reference text: " - см. лист 3", "3, 4" or "3...5".
    void FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn, int nFirstPageNumber) override;
    // The variant numbers of a block as the reference text lists them: runs of three or
    // more consecutive numbers as "11...20", the others one by one, joined by ", ".
    static QString SpbVariantList(const QStringList& numbers);
    // A designation that marks a variant block's first row: one to three digits.
    static bool IsSpbBlockNumber(const QString& text);

    // ---- Title page, change sheet helpers, next-sheet title block --------------------------
    void TitlePage(const Range& oRange, clsAttDoc& oAD, int nFirstPageNumber, int lastRow, bool bAccoFields,
                   bool bTitleBlock) override;
    void CopyFormatInput(const Range& oRowCopyFormat) override;
    void TitlePagePostRangeMegre(const Range& oPostRange) override;
    void TitlePageOfficialAdd(const Range& oStamp, const QString& sStamp, const Range& oPost, const QString& sPost,
                              const Range& oPosts, const Range& oPostf, const QString& sPostf, const Range& oPostd,
                              const QString& sPostd) override;
    bool TitlePageStamp(const Range& oStampRange, const QString& sStamp) override;
    bool TitlePagePost(const Range& oPostRange, const QString& sPost) override;
    bool TitlePagePostf(const Range& oPostfRange, const QString& sPostf) override;
    bool TitlePagePosts(const Range& oPostsRange, const QString& sPosts) override;
    bool TitlePagePostd(const Range& oPostdRange, const QString& sPostd) override;
    void TitleBlockA4Next(const Range& oRange, int pageNumber, clsAttDoc& oAD, bool bTitlePage = false) override;

    // ---- Sections and page splitters ------------------------------------------------------
    void MovingSectionsOnNewPage(const WorksheetPtr& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                 int ContentRows1, int ContentRows2, int rMin, const QString& sUsta = {},
                                 QString* sColPrim = nullptr) override;
    int CarryOverOnNewPage(const WorksheetPtr& oWorksheet, int& r, int ContentRows1, int ContentRows2,
                           int rMin) override;
    void PageSpliterDelete(const WorksheetPtr& oWorksheet = nullptr) override;
    void PageSpliterUpdate(WorksheetPtr& oWorksheet, KalvexInterface* oShip, bool& gbNoWorkSheetChange,
                           bool bCarryRec = false) override;

    // ---- Helpers open to tests --------------------------------------------------------------
    // The value of a change cell of a next sheet: v itself, or, when the change's sheet
    // field c is a register link, a formula showing v only while that field reads "Зам.".
    static QString ChangeCellIfReplaced(const QString& c, const QString& v);
    // Shrinks a surname cell's font by the length of the text it shows; gives that length.
    int FontSizeByTextLen(const Range& cell);
    // Places the logo picture into the rectangle (points), 1 % of the width inside it.
    void LogoInsert(Worksheet& sheet, const QString& sLogoPath, float Left, float Top, float Width, float Height);

    // The print fit of a formed sheet: one page of paper per formed sheet, the frame where
    // ESKD puts it. Computed from the sheet's own widths and heights and the rows the
    // manual breaks cut it into; the widths of the frame's columns and the heights of the
    // rows that hold no table row are set anew so that the frame and the title blocks come
    // out at their ESKD size at the one scale the sheet prints at.
    struct PrintFit {
        int zoom = 100;                                   // percent
        double leftMargin = 0;                            // points
        double topMargin = 0;                             // points
        std::vector<std::pair<int, double>> rowHeights;   // row, points
        std::vector<std::pair<int, double>> columnWidths; // column, characters
    };
    // Where ESKD puts the frame on the paper of a formed sheet, in millimetres: the frame's
    // left edge, top edge, width and height; the grid columns it spans and the width of its
    // columns up to splitColumn (none when 0) where a part of the frame has a width of its own;
    // the first rowsAboveFrame rows of every page that lie in the binding margin above it,
    // the last rowsBelowFrame rows of every page that lie under it (lastPageRowsBelowFrame
    // on the last page) and the rows of the table's header at the top of every sheet's frame;
    // titleBlockColumn (none when 0) is the first column of a title block that stands apart
    // within the part of the frame right of the split, held to its ESKD width of 185 mm.
    struct PageFrame {
        double leftMm, topMm, widthMm, heightMm;
        int firstColumn, lastColumn;
        int splitColumn;
        double splitWidthMm;
        int rowsAboveFrame, rowsBelowFrame, lastPageRowsBelowFrame;
        int headerRows;
        int orientation, paperSize;
        int titleBlockColumn;
    };
    // Portrait A4 (frame C..Z) and landscape A3 (frame C..AT, whose C..Z are as wide as an A4
    // frame for the change sheet and the title page laid out as on A4): 20 mm from the left
    // edge, 5 mm from the top, the line under the frame in the last row of every sheet.
    static constexpr PageFrame kPaperA4{.leftMm = 20,
                                        .topMm = 5,
                                        .widthMm = 185,
                                        .heightMm = 287,
                                        .firstColumn = 3,
                                        .lastColumn = 26,
                                        .splitColumn = 0,
                                        .splitWidthMm = 0,
                                        .rowsAboveFrame = 0,
                                        .rowsBelowFrame = 1,
                                        .lastPageRowsBelowFrame = 1,
                                        .headerRows = 1,
                                        .orientation = xl::xlPortrait,
                                        .paperSize = xl::xlPaperA4,
                                        .titleBlockColumn = 0};
    static constexpr PageFrame kPaperA3{.leftMm = 20,
                                        .topMm = 5,
                                        .widthMm = 395,
                                        .heightMm = 287,
                                        .firstColumn = 3,
                                        .lastColumn = 46,
                                        .splitColumn = 26,
                                        .splitWidthMm = 185,
                                        .rowsAboveFrame = 0,
                                        .rowsBelowFrame = 1,
                                        .lastPageRowsBelowFrame = 1,
                                        .headerRows = 2,
                                        .orientation = xl::xlLandscape,
                                        .paperSize = xl::xlPaperA3,
                                        .titleBlockColumn = 28};
    // A run of a frame's columns that the print fit spreads over `mm` millimetres: the part up
    // to the split column, a title block that stands apart, the rest.
    struct FramePart {
        int first, last;
        double mm;
    };
    static std::vector<FramePart> FrameParts(const PageFrame& frame);
    static PrintFit ComputePrintFit(const Worksheet& sheet, const std::vector<int>& pageFirstRows, int lastRow,
                                    const PageFrame& frame);

protected:
    // The grid columns (first, last) that column `column` of an editable sheet of an A4 or A3
    // kind is laid on; {0, 0} when the kind's table gives it none.
    static std::pair<int, int> A4ColumnGroup(int sod, int column);
    static std::pair<int, int> A3ColumnGroup(int sod, int column);

    // Grid and repaint.
    void ColumnsWidthBase();
    void ColumnsWidthA3Ext();
    void ScreenRefresh();

private:
    void PageFirstA4(clsAttDoc& oAD, bool bAccoFields, bool bReduceFontSize, const QString& sLogoPath);
    void PageNextA4(int pageNumber, const Range& oRange, clsAttDoc& oAD);
    void PageRevisions(const Range& oRange, clsAttDoc& oAD, int pageNumber, int lastRow, bool bAccoFields);
    // The first steps of every engine: the sheet becomes the current one, the record is
    // linked to the register, the panes freeze above the first content row and the
    // left-margin columns A:B are inserted.
    Worksheet& BeginForming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int firstContentRow, bool bAccoFields);
    // The change-registration sheet (more than two content sheets and bPageRevi) and the
    // title page (when asked) below the last sheet, whose last row is top. Gives the count
    // of sheets; top moves to the last row of the change sheet.
    int ClosingSheets(clsAttDoc& oAD, int& top, int p, int firstNumber, bool bPageRevi, bool bAccoFields);
    // The first sheet's title block; the document type shows the kind's name `kindName` when
    // the record names no type of its own.
    void TitleBlockA3First(clsAttDoc& oAD, const QString& kindName, bool bAccoFields, bool bReduceFontSize,
                           const QString& sLogoPath);
    void TitleBlockA3Next(int pageNumber, const Range& oRange, clsAttDoc& oAD);
    // The five signature rows of a first-sheet title block from firstRow down, by the
    // columns of its boxes; a surname too long for its box runs on up to fitLastCol.
    void SignatureRows(clsAttDoc& oAD, int firstRow, int labelCol, int surnameCol, int dateCol, int fitLastCol,
                       bool bReduceFontSize);
    // The printed width, in points, of columns c1..c2 of a formed sheet printed on `frame`,
    // column c being chars(c) characters wide: the print fit spreads the frame's columns over
    // it part by part (FrameParts); a column outside the frame prints as wide as it is.
    static double FramedColumnsWidth(const std::function<double(int)>& chars, int c1, int c2, const PageFrame& frame);
    // Makes every text of the cells of `area` print whole in its box, the cell's merged area
    // or the cell, on a sheet printed on `frame` (forming::FitTextToRoom); a text turned
    // upright runs along the box's rows. For the title blocks and the fields round them,
    // whose boxes the print keeps at their sizes on paper while it sets their texts at its
    // zoom: on a sheet formed for printing the area is fitted once the sheet is formed and
    // its zoom known (FitForPrint), as it then lies, moved by the rows and columns put in or
    // taken out since, and with the texts put in since.
    void NoteTitleBlockToFit(const Range& area, const PageFrame& frame);
    struct PrintedBox {
        double width, height;
    };
    // Fits the texts of the cells of `area` in their boxes, each `room(box)` points on paper,
    // on a print at `scale` of the sheet's size.
    void FitBoxTexts(const Range& area, double scale, const std::function<PrintedBox(const Area&)>& room);
    // The size, in points on paper, of the cells of `box` on a sheet set up to print at
    // `scale`: its columns as LibreOffice reads their stored widths, its rows in whole pixels.
    static PrintedBox PrintedSize(const Worksheet& sheet, const Area& box, double scale);
    // The least height, in points, that rows r1..r2 print at after the print fit, for a text
    // at its own font size (the fit's zoom only makes the text smaller): title-block rows at
    // 5 mm a row of 15 points, the other rows at least as high as they are.
    static double PrintedRowsHeight(const Worksheet& sheet, int r1, int r2);

    // The print set-up of an A4 or A3 formed sheet of p pages of 35 rows.
    void PrintSetUp(Worksheet& ws, int p, const PageFrame& frame);
    // The print set-up of a formed sheet whose pages begin at firstRows, its title blocks
    // fitted at the zoom the print sets.
    void FitForPrint(Worksheet& ws, const std::vector<int>& firstRows, int lastRow, const PageFrame& frame);
    // The print set-up of a formed sheet whose pages begin at firstRows: the print area runs
    // from column A to the frame's last column.
    static void ApplyPrintFit(Worksheet& ws, const PrintFit& fit, const PageFrame& frame,
                              const std::vector<int>& firstRows);

    // The group specification, in its stages.
    void FormingSPB(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName, int nFirstPageNumber,
                    bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                    bool bReduceFontSize, const QString& sLogoPath, bool bPageSpliterUpdate);
    void SpbLayout(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, bool bAccoFields, bool bPageSpliterUpdate);
    void SpbFirstSheet(clsAttDoc& oAD, const QString& sProjIndexName, bool bCustFields, bool bAccoFields,
                       bool bThinLines, bool bReduceFontSize, const QString& sLogoPath);
    int SpbPages(clsAttDoc& oAD, int nFirstPageNumber, bool bThinLines);
    void SpbClosing(clsAttDoc& oAD, int pages, int nFirstPageNumber, bool bForPrint, bool bPageRevi);
    void MergeSpbContentRow(int row, bool withLeftColumns);
    void PrintSetUpSPB(Worksheet& ws, int pages, int frameColumn, int lastRow);
    // The landscape frame of a group specification whose frame begins at column frameColumn.
    static PageFrame SpbFrame(int frameColumn);

    // Sections and records moved to new pages before an A4 or A3 engine forms the sheet.
    // MovingSectionsOnNewPage, with beforeMove(heading row, row to follow) called right before
    // each heading is moved; the rows it is given move with the rows it inserts above them.
    void MoveSections(const WorksheetPtr& oWorksheet, const QString& sColOboz, const QString& sPeda, int ContentRows1,
                      int ContentRows2, int rMin, const QString& sUsta, QString* sColPrim,
                      const std::function<void(int&, int&)>& beforeMove);
    // Moves each record of at most three rows that a page end of the editable sheet of a list
    // (kind sod) would split, with the headings above it, whole to the next page: at the page
    // ends from row `from` up to the one right above row `before` (0: the end of the table).
    // `before` and `follow` stay on their rows when rows are inserted above them.
    void CarrySplitRecords(Worksheet& ws, int sod, int from, int& before, int& follow);
    // Leaves a specification's editable sheet (kind sod) whose records were kept whole as a
    // refresh of its page ends with record moving leaves it: without borders, the designation
    // of the first record below each page end shown in the usual colour.
    void SettlePageEnds(Worksheet& ws, int sod);

    // Deletes, from firstRow down, the rows forming added: those whose height is not an
    // editable row's and that hold nothing of the table.
    void RowsExtraDelete(int firstRow);
    Worksheet& Current() const { return SheetOrCurrent(nullptr); }

    // Added to the page numbers of the section references while Forming moves sections:
    // the references then name the document's sheet numbers.
    int m_sheetNumberOffset = 0;
    // The formed state being rolled back: tells RowsExtraDelete where the content rows lie.
    int m_rollbackState = 0;
    // Measures the texts fitted to their boxes.
    TextMeasure m_measure;
    // The sheet being formed is set up for printing, and its title blocks to fit then, as
    // live ranges, which follow the rows and columns put in or taken out.
    bool m_formingForPrint = false;
    std::vector<Range> m_notedTitleBlocks;
};

} // namespace zk
