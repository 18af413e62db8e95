#pragma once
#include <QString>

#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

class clsAttDoc;

// The formatter interface: every public operation of the document formatter, in its fixed
// slot order (slot 0 first). Clients hold a KalvexInterface& and call through it; the
// formatter calls its own public operations through it too, so that an implementation that
// overrides one (page forming does) is reached from everywhere.
//
// Conventions:
// - Failures are SheetError exceptions (number and description); operations that guard
//   themselves show "<operation>: <description>" through the Prompter instead and return.
// - A worksheet argument that holds no sheet means the formatter's current sheet. Pointer
//   parameters are optional by-reference arguments: nullptr leaves them out, a pointer to
//   an empty WorksheetPtr is filled with the sheet that was used.
// - The document record (`oAD`) is reached by member name only (clsAttDoc::GetByName,
//   SetByName), so that every read and write goes through its name table.
class KalvexInterface {
public:
    virtual ~KalvexInterface() = default;

    // ---- 0-6: kind codes ----------------------------------------------------------------
    virtual int SPA_EDIT() const = 0;  // 1
    virtual int SPA_FORM() const = 0;  // 2
    virtual int SPB_EDIT() const = 0;  // 3
    virtual int SPB_FORM() const = 0;  // 4
    virtual int PE_EDIT_Z() const = 0; // 7
    virtual int PE_EDIT() const = 0;   // 8
    virtual int VPA_EDIT() const = 0;  // 10

    // ---- 7: page geometry of a specification sheet ----------------------------------------
    virtual void ParamOfSpec(WorksheetPtr& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount,
                             int& nContentRows1, int& nContentRows2, int& nRows1, int& nRows2, int& rowHead,
                             int& colFrmt, int& colPrim) = 0;

    // ---- 8-20: blank sheets ---------------------------------------------------------------
    virtual void Blank(const WorksheetPtr& oWsheet = nullptr, bool bFontItalic = true) = 0;
    virtual void Blank_SPA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_SPB(const WorksheetPtr& oWorksheet, int nVarCount = 10, bool bFontItalic = true) = 0;
    virtual void Blank_VSA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_VPA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_VI(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_PE(const WorksheetPtr& oWorksheet, bool bZona, bool bFontItalic = true) = 0;
    virtual void Blank_TB(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_VN(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_VF(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_VE(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void Blank_UD(const WorksheetPtr& oWorksheet, bool bFontItalic = true) = 0;
    virtual void DocumentBlank(const WorksheetPtr& oWorksheet, int sod, int nVarCount = 10,
                               bool bFontItalic = true) = 0;

    // ---- 21-32: editable layouts on the current sheet -------------------------------------
    // bEdit false: a freshly blanked sheet; true: a rolled-back sheet whose header is laid
    // again. The flag is only read, so it is taken by value.
    virtual void ColumnsWidthAndHead_SPA(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_SPB(bool bToEdit, int nVarsCount = 10) = 0;
    virtual void ColumnsWidthAndHead_VSA(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_VPA(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_VI(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_PE_Zona(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_PE_NoZona(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_TB(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_VN(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_VF(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_VE(bool bEdit) = 0;
    virtual void ColumnsWidthAndHead_UD(bool bEdit) = 0;

    // ---- 33: the link cell to the register -------------------------------------------------
    virtual void HyperlinkOnSpisok(const Range& oRange) = 0;

    // ---- 34-51: page forming ----------------------------------------------------------------
    virtual void Rollback(const WorksheetPtr& oWorksheet) = 0;
    virtual bool Forming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName,
                         int nFirstPageNumber, bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi,
                         bool bThinLines, bool bReduceFontSize, bool bPageSpliterUpdate = false,
                         bool bPedaWithNewPage = false, bool bFontItalic = false, const QString& sLogoPath = {}) = 0;
    virtual bool FormingA4(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int sod, int nFirstPageNumber,
                           bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                           bool bReduceFontSize, const QString& sLogoPath) = 0;
    virtual void FormingRolledMetal(const WorksheetPtr& oSheet) = 0;
    virtual void TitlePage(const Range& oRange, clsAttDoc& oAD, int nFirstPageNumber, int lastRow, bool bAccoFields,
                           bool bTitleBlock) = 0;
    virtual void CopyFormatInput(const Range& oRowCopyFormat) = 0;
    virtual void TitlePagePostRangeMegre(const Range& oPostRange) = 0;
    virtual void TitlePageOfficialAdd(const Range& oStamp, const QString& sStamp, const Range& oPost,
                                      const QString& sPost, const Range& oPosts, const Range& oPostf,
                                      const QString& sPostf, const Range& oPostd, const QString& sPostd) = 0;
    virtual bool TitlePageStamp(const Range& oStampRange, const QString& sStamp) = 0;
    virtual bool TitlePagePost(const Range& oPostRange, const QString& sPost) = 0;
    virtual bool TitlePagePostf(const Range& oPostfRange, const QString& sPostf) = 0;
    virtual bool TitlePagePosts(const Range& oPostsRange, const QString& sPosts) = 0;
    virtual bool TitlePagePostd(const Range& oPostdRange, const QString& sPostd) = 0;
    virtual void TitleBlockA4Next(const Range& oRange, int pageNumber, clsAttDoc& oAD, bool bTitlePage = false) = 0;
    virtual void MovingSectionsOnNewPage(const WorksheetPtr& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                         int ContentRows1, int ContentRows2, int rMin, const QString& sUsta = {},
                                         QString* sColPrim = nullptr) = 0;
    virtual int CarryOverOnNewPage(const WorksheetPtr& oWorksheet, int& r, int ContentRows1, int ContentRows2,
                                   int rMin) = 0;
    virtual void FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn, int nFirstPageNumber) = 0;
    virtual bool FormingA3(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int& sod, int nFirstPageNumber,
                           bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                           bool bReduceFontSize, const QString& sLogoPath) = 0;

    // ---- 52-60: recognition and the register -----------------------------------------------
    virtual WorksheetPtr FindSPIS(const WorkbookPtr& oWorkbook) = 0;
    virtual int StateOfDocument(WorksheetPtr* oWorksheet = nullptr, int* rowHead = nullptr, int* colFrmt = nullptr,
                                int* colPrim = nullptr) = 0;
    virtual int DocumIsForm(WorksheetPtr& oWorksheet, int* sod = nullptr, bool* IsSPB = nullptr) = 0;
    virtual Range CellSpis(WorksheetPtr& oWorksheet) = 0;
    virtual void AttribsToSPIS(WorksheetPtr& oSheetDoc, clsAttDoc& oAD) = 0;
    virtual void AttrDocAddToSpis(const Range& oAttribsRow, int& nCol, const QString& sColName,
                                  const QString& sAttrVal) = 0;
    virtual bool AttribsFromSPIS(clsAttDoc& oAD, WorksheetPtr* oSheetDoc = nullptr) = 0;
    virtual QString LfToCrLf(const QString& str) = 0;
    virtual void AttribsRefFromSPIS(clsAttDoc& oAD, WorksheetPtr* oWorksheet = nullptr) = 0;

    // ---- 61: page forming --------------------------------------------------------------------
    virtual void RowInsert(const WorksheetPtr& oWorksheet, int r, const Range& oRng = {}) = 0;

    // ---- 62-64: document sheets ----------------------------------------------------------------
    virtual bool DocumentIsNew(const WorksheetPtr& oWorksheet, WorksheetPtr* oNewWorkSheet = nullptr) = 0;
    virtual bool DocumentIsDelete(const WorksheetPtr& oWorksheet) = 0;
    virtual void NewWorksheetName(const WorksheetPtr& oSheetSpec, clsAttDoc& oAD, const QString& sOboz,
                                  const QString& sIzme, const QString& sShee, int& FColor, bool bExcelDocIsNew,
                                  bool& gbNoWorkSheetChange) = 0;

    // ---- 65-66: page forming --------------------------------------------------------------------
    virtual void PageSpliterDelete(const WorksheetPtr& oWorksheet = nullptr) = 0;
    // oShip: an outside object asked (through its DocumIsForm) about sheets of other kinds.
    virtual void PageSpliterUpdate(WorksheetPtr& oWorksheet, KalvexInterface* oShip, bool& gbNoWorkSheetChange,
                                   bool bCarryRec = false) = 0;

    // ---- 67: a document sheet by designation -----------------------------------------------------
    virtual WorksheetPtr SheetSpecByOboz(const WorkbookPtr& oBookPj, const QString& sOboz,
                                         const QString& sBazeOboz) = 0;

    // ---- 68: page forming --------------------------------------------------------------------
    // The printed width, in points at full scale, of column `column` of an editable sheet of
    // kind `sod` once it is formed; 0 when forming gives that column no place of its own.
    // The document builders break a text that would print wider than its column.
    virtual double FormedColumnWidth(int sod, int column) const = 0;
};

} // namespace zk
