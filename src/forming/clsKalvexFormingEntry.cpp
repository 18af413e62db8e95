#include "forming/clsKalvexForming.h"

#include "forming/FormingValues.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

bool clsKalvexForming::Forming(clsAttDoc& oAD, const WorksheetPtr& oWorksheet, const QString& sProjIndexName,
                               int nFirstPageNumber, bool bCustFields, bool bAccoFields, bool bForPrint, bool bPageRevi,
                               bool bThinLines, bool bReduceFontSize, bool bPageSpliterUpdate, bool bPedaWithNewPage,
                               bool bFontItalic, const QString& sLogoPath)
{
    set_bCurrentFontItalic(bFontItalic);
    m_formingForPrint = bForPrint;
    m_notedTitleBlocks.clear(); // of a forming that failed
    WorksheetPtr sheet = oWorksheet;
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    const int state = StateOfDocument(&sheet, &rowHead, &colFrmt, &colPrim);
    if (sheet && sheet->Parent() && sheet->Parent()->Parent())
        sheet->Parent()->Parent()->set_Calculation(xl::xlCalculationAutomatic);

    // The section references name the sheets as the document numbers them: from the first
    // sheet number, after the title page when there is one.
    const int t = forming::Member(oAD, QStringLiteral("TitYes")).isEmpty() ? 0 : 1;
    struct OffsetScope {
        int& offset;
        ~OffsetScope() { offset = 0; }
    } scope{m_sheetNumberOffset};
    m_sheetNumberOffset = nFirstPageNumber + t - 1;
    const QString peda = bPedaWithNewPage ? QStringLiteral("Переменные данные") : QString();
    // A failure must not leave a half-formed sheet that looks finished: the sheet is given
    // back as it was, and the caller learns why it is not formed.
    // For the lists, a record that a page end would split goes whole to the next page: page
    // by page from the top, each section heading finding its page after the records above it
    // have found theirs, so that neither move undoes the other.
    const bool carryRecords =
        bPageSpliterUpdate
        && (state == ds::SPA_EDIT || state == ds::PE_EDIT || state == ds::PE_EDIT_Z || state == ds::VPA_EDIT);
    int settled = 0;
    std::function<void(int&, int&)> recordsAbove;
    if (carryRecords)
        recordsAbove = [&](int& heading, int& follow) {
            CarrySplitRecords(*sheet, state, settled, heading, follow);
            settled = heading;
        };
    const auto recordsBelow = [&] {
        if (!carryRecords)
            return;
        int end = 0, none = 0;
        CarrySplitRecords(*sheet, state, settled, end, none);
    };
    std::unique_ptr<Worksheet> before;
    if (sheet && sheet->IsAlive() && IsEditState(state))
        before = sheet->TakeSnapshot();
    try {
        switch (state) {
        case ds::SPA_EDIT: {
            QString prim = QStringLiteral("G");
            MoveSections(sheet, QStringLiteral("D"), peda, 24, 29, 1, QStringLiteral("Устанавливают "), &prim,
                         recordsAbove);
            recordsBelow();
            FormingA4(oAD, sheet, state, nFirstPageNumber, bCustFields, bAccoFields, bForPrint, bPageRevi, bThinLines,
                      bReduceFontSize, sLogoPath);
            break;
        }
        case ds::SPB_EDIT: {
            QString prim = QStringLiteral("P");
            MovingSectionsOnNewPage(sheet, QStringLiteral("D"), QString(), 12, 17, 4, QStringLiteral("Устанавливают "),
                                    &prim);
            FormingSPB(oAD, sheet, sProjIndexName, nFirstPageNumber, bCustFields, bAccoFields, bForPrint, bPageRevi,
                       bThinLines, bReduceFontSize, sLogoPath, bPageSpliterUpdate);
            break;
        }
        case ds::VSA_EDIT:
        case ds::VPA_EDIT:
        case ds::VI_EDIT: {
            if (bPedaWithNewPage)
                MoveSections(sheet, QString(), peda, 25, 28, 2, {}, nullptr, recordsAbove);
            recordsBelow();
            int sod = state;
            FormingA3(oAD, sheet, sod, nFirstPageNumber, bCustFields, bAccoFields, bForPrint, bPageRevi, bThinLines,
                      bReduceFontSize, sLogoPath);
            break;
        }
        case ds::PE_EDIT_Z:
        case ds::PE_EDIT:
        case ds::VN_EDIT:
        case ds::TB_EDIT:
        case ds::VE_EDIT:
        case ds::VF_EDIT:
        case ds::UD_EDIT:
            if (bPedaWithNewPage)
                MoveSections(sheet, QString(), peda, 24, 29, 1, {}, nullptr, recordsAbove);
            recordsBelow();
            FormingA4(oAD, sheet, state, nFirstPageNumber, bCustFields, bAccoFields, bForPrint, bPageRevi, bThinLines,
                      bReduceFontSize, sLogoPath);
            break;
        default:
            break;
        }
    } catch (const SheetError& e) {
        if (before && sheet->IsAlive())
            sheet->RestoreSnapshot(*before);
        sheeterr::Throw(e.Number(), QStringLiteral("Forming: ") + e.Description());
    }
    return false;
}

} // namespace zk
