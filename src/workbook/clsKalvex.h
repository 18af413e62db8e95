#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "workbook/DocumentState.h"
#include "workbook/KalvexInterface.h"
#include "workbook/SpisColumns.h"

namespace zk {

class clsAttDoc;

// The document formatter: document kinds and their recognition, blank editable sheets and
// the layout of each kind, the register sheet "список" and the document sheets listed in
// it. The page-forming operations of the interface are answered by page forming, which
// derives from this class; here they fail with kErrNotAvailable.
//
// Message boxes go through the Prompter given at construction. The formatter works on the
// workbooks, sheets and ranges it is handed, and on the Application those belong to.
class clsKalvex : public KalvexInterface {
public:
    // The failure number of an operation that this build does not offer.
    static constexpr int kErrNotAvailable = 445;

    explicit clsKalvex(Prompter& prompter);

    // Asks for the file name under which a never-saved workbook is saved (the save-as
    // dialog): given the proposed name and the file filter, it gives the chosen path or
    // nothing when the user cancels. Without one, the dialog counts as cancelled.
    using SaveAsDialog = std::function<std::optional<QString>(const QString& proposedName, const QString& filter)>;
    void set_SaveAsDialog(SaveAsDialog dialog) { m_saveAsDialog = std::move(dialog); }
    // Writes a workbook to a file; the default writes .xlsx with XlsxWriter.
    using WorkbookSaver = std::function<void(Workbook& book, const QString& path)>;
    void set_WorkbookSaver(WorkbookSaver saver) { m_saver = std::move(saver); }

    // ---- Shared state of both halves -------------------------------------------------------
    const WorksheetPtr& oCurrentSheet() const { return m_oCurrentSheet; }
    void set_oCurrentSheet(const WorksheetPtr& sheet) { m_oCurrentSheet = sheet; }
    bool bCurrentFontItalic() const { return m_bCurrentFontItalic; }
    void set_bCurrentFontItalic(bool v) { m_bCurrentFontItalic = v; }
    const SpisColumns& spisCols() const { return m_spisCols; }
    const QStringList& arrSpisHeads() const { return m_arrSpisHeads; }
    Prompter& prompter() const { return m_prompter; }

    // ---- 0-7 ----------------------------------------------------------------------------------
    int SPA_EDIT() const override { return ds::SPA_EDIT; }
    int SPA_FORM() const override { return ds::SPA_FORM; }
    int SPB_EDIT() const override { return ds::SPB_EDIT; }
    int SPB_FORM() const override { return ds::SPB_FORM; }
    int PE_EDIT_Z() const override { return ds::PE_EDIT_Z; }
    int PE_EDIT() const override { return ds::PE_EDIT; }
    int VPA_EDIT() const override { return ds::VPA_EDIT; }
    void ParamOfSpec(WorksheetPtr& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount, int& nContentRows1,
                     int& nContentRows2, int& nRows1, int& nRows2, int& rowHead, int& colFrmt, int& colPrim) override;

    // ---- 8-20 ---------------------------------------------------------------------------------
    void Blank(const WorksheetPtr& oWsheet = nullptr, bool bFontItalic = true) override;
    void Blank_SPA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_SPB(const WorksheetPtr& oWorksheet, int nVarCount = 10, bool bFontItalic = true) override;
    void Blank_VSA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_VPA(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_VI(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_PE(const WorksheetPtr& oWorksheet, bool bZona, bool bFontItalic = true) override;
    void Blank_TB(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_VN(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_VF(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_VE(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void Blank_UD(const WorksheetPtr& oWorksheet, bool bFontItalic = true) override;
    void DocumentBlank(const WorksheetPtr& oWorksheet, int sod, int nVarCount = 10, bool bFontItalic = true) override;

    // ---- 21-33 --------------------------------------------------------------------------------
    void ColumnsWidthAndHead_SPA(bool bEdit) override;
    void ColumnsWidthAndHead_SPB(bool bToEdit, int nVarsCount = 10) override;
    void ColumnsWidthAndHead_VSA(bool bEdit) override;
    void ColumnsWidthAndHead_VPA(bool bEdit) override;
    void ColumnsWidthAndHead_VI(bool bEdit) override;
    void ColumnsWidthAndHead_PE_Zona(bool bEdit) override;
    void ColumnsWidthAndHead_PE_NoZona(bool bEdit) override;
    void ColumnsWidthAndHead_TB(bool bEdit) override;
    void ColumnsWidthAndHead_VN(bool bEdit) override;
    void ColumnsWidthAndHead_VF(bool bEdit) override;
    void ColumnsWidthAndHead_VE(bool bEdit) override;
    void ColumnsWidthAndHead_UD(bool bEdit) override;
    void HyperlinkOnSpisok(const Range& oRange) override;

    // ---- 34-51: page forming (not in this half) ---------------------------------------------
    void Rollback(const WorksheetPtr& oWorksheet) override;
    bool Forming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName, int nFirstPageNumber,
                 bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines,
                 bool bReduceFontSize, bool bPageSpliterUpdate = false, bool bPedaWithNewPage = false,
                 bool bFontItalic = false, const QString& sLogoPath = {}) override;
    bool FormingA4(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int sod, int nFirstPageNumber, bool bCustFields,
                   bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines, bool bReduceFontSize,
                   const QString& sLogoPath) override;
    void FormingRolledMetal(const WorksheetPtr& oSheet) override;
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
    void MovingSectionsOnNewPage(const WorksheetPtr& oWorksheet, const QString& sColOboz, const QString& sPeda,
                                 int ContentRows1, int ContentRows2, int rMin, const QString& sUsta = {},
                                 QString* sColPrim = nullptr) override;
    int CarryOverOnNewPage(const WorksheetPtr& oWorksheet, int& r, int ContentRows1, int ContentRows2,
                           int rMin) override;
    void FormingSPB_AddPageNumber(QString& sRefText, int k, int tfpn, int nFirstPageNumber) override;
    bool FormingA3(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, int& sod, int nFirstPageNumber, bool bCustFields,
                   bool bAccoFields, bool bForPrint, bool bPageRevi, bool bThinLines, bool bReduceFontSize,
                   const QString& sLogoPath) override;

    // ---- 52-60 --------------------------------------------------------------------------------
    WorksheetPtr FindSPIS(const WorkbookPtr& oWorkbook) override;
    int StateOfDocument(WorksheetPtr* oWorksheet = nullptr, int* rowHead = nullptr, int* colFrmt = nullptr,
                        int* colPrim = nullptr) override;
    int DocumIsForm(WorksheetPtr& oWorksheet, int* sod = nullptr, bool* IsSPB = nullptr) override;
    Range CellSpis(WorksheetPtr& oWorksheet) override;
    void AttribsToSPIS(WorksheetPtr& oSheetDoc, clsAttDoc& oAD) override;
    void AttrDocAddToSpis(const Range& oAttribsRow, int& nCol, const QString& sColName,
                          const QString& sAttrVal) override;
    bool AttribsFromSPIS(clsAttDoc& oAD, WorksheetPtr* oSheetDoc = nullptr) override;
    QString LfToCrLf(const QString& str) override;
    void AttribsRefFromSPIS(clsAttDoc& oAD, WorksheetPtr* oWorksheet = nullptr) override;

    // ---- 61-67 --------------------------------------------------------------------------------
    void RowInsert(const WorksheetPtr& oWorksheet, int r, const Range& oRng = {}) override;
    bool DocumentIsNew(const WorksheetPtr& oWorksheet, WorksheetPtr* oNewWorkSheet = nullptr) override;
    bool DocumentIsDelete(const WorksheetPtr& oWorksheet) override;
    void NewWorksheetName(const WorksheetPtr& oSheetSpec, clsAttDoc& oAD, const QString& sOboz, const QString& sIzme,
                          const QString& sShee, int& FColor, bool bExcelDocIsNew, bool& gbNoWorkSheetChange) override;
    void PageSpliterDelete(const WorksheetPtr& oWorksheet = nullptr) override;
    void PageSpliterUpdate(WorksheetPtr& oWorksheet, KalvexInterface* oShip, bool& gbNoWorkSheetChange,
                           bool bCarryRec = false) override;
    WorksheetPtr SheetSpecByOboz(const WorkbookPtr& oBookPj, const QString& sOboz, const QString& sBazeOboz) override;
    // Forming is not part of this formatter: no column has a formed width.
    double FormedColumnWidth(int, int) const override { return 0; }

    // ---- Helpers shared with page forming ------------------------------------------------------
    // Column numbers of an editable specification's header captions; an entry whose caption
    // is absent keeps what the caller put in it.
    struct SpecColumns {
        int frmt = 0, zona = 0, poz = 0, oboz = 0, naim = 0, kol = 0, prim = 0;
    };
    static void ColumnsOfSpecByHead(Worksheet& sheet, SpecColumns& cols);

protected:
    // Refreshes spisCols from the header of a register; adds the column "ОбозначениеЛУ"
    // to a register that lacks it.
    void ColumnsOfSpis(Worksheet& spis);
    // The whole register row of a document sheet, or nothing. An empty `sheet` takes the
    // current sheet (and hands it back); a given sheet becomes the current one.
    Range RowSpisBySheet(WorksheetPtr& sheet, bool create);
    // The sheet to work on: the given one, else the current one; fails with 91 when none.
    Worksheet& SheetOrCurrent(const WorksheetPtr& sheet) const;
    [[noreturn]] static void NotAvailable(const char* operation);

private:
    // Runs a layout member's body; a failure is shown as prefix + description.
    void GuardLayout(const QString& prefix, const std::function<void(Worksheet&)>& body);

    Prompter& m_prompter;
    SpisColumns m_spisCols{};
    bool m_bCurrentFontItalic = false;
    WorksheetPtr m_oCurrentSheet;
    QStringList m_arrSpisHeads;
    SaveAsDialog m_saveAsDialog;
    WorkbookSaver m_saver;
};

} // namespace zk
