#include "workbook/clsKalvex.h"

#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxWriter.h"

namespace zk {

// The header list starts as all 63 captions in register order; the save-as dialog is left empty.
clsKalvex::clsKalvex(Prompter& prompter)
    : m_prompter(prompter),
      m_arrSpisHeads(SpisCaptions()),
      m_saver([](Workbook& book, const QString& path) { XlsxWriter::Save(book, path); })
{
}

Worksheet& clsKalvex::SheetOrCurrent(const WorksheetPtr& sheet) const
{
    // An empty argument falls back to the current sheet; failure 91 when both are empty,
    // kObjectRequired when the sheet has been deleted.
    const WorksheetPtr& ws = sheet ? sheet : m_oCurrentSheet;
    if (!ws)
        sheeterr::Throw(91, QStringLiteral("Не задан лист"));
    if (!ws->IsAlive())
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Лист удален"));
    return *ws;
}

void clsKalvex::NotAvailable(const char* operation)
{
    sheeterr::Throw(kErrNotAvailable,
                    QStringLiteral("Формирование листов недоступно: ") + QString::fromLatin1(operation));
}

void clsKalvex::GuardLayout(const QString& prefix, const std::function<void(Worksheet&)>& body)
{
    try {
        // The sheet lookup is inside the try, so a missing current sheet is shown as a message
        // rather than thrown; exceptions other than SheetError still pass through.
        body(SheetOrCurrent(nullptr));
    } catch (const SheetError& e) {
        m_prompter.Message(prefix + e.Description(), MsgIcon::None, MsgButtons::Ok);
    }
}

// ---- Page geometry of a specification -----------------------------------------------------

void clsKalvex::ParamOfSpec(WorksheetPtr& oSheetSpec, bool& bIsSp, bool& bEdit, int& nHeadRowsCount, int& nContentRows1,
                            int& nContentRows2, int& nRows1, int& nRows2, int& rowHead, int& colFrmt, int& colPrim)
{
    // Cleared first, so a sheet that is no specification reports false; on that path bEdit and the
    // row counts keep what the caller passed.
    bIsSp = false;
    // The pointers let StateOfDocument fill the sheet, header row, format column and note column.
    const int state = StateOfDocument(&oSheetSpec, &rowHead, &colFrmt, &colPrim);
    struct Geometry {
        bool edit;
        int head, content1, content2, rows1, rows2;
    };
    Geometry g{};
    // The edit and formed states of a kind share one geometry and differ only in bEdit: SPB in
    // either state gives 4 head rows, content rows 12 and 17, and 27 for both row counts.
    switch (state) {
    case ds::SPA_EDIT:
        g = {true, 1, 24, 29, 37, 36};
        break;
    case ds::SPA_FORM:
        g = {false, 1, 24, 29, 37, 36};
        break;
    case ds::SPB_EDIT:
        g = {true, 4, 12, 17, 27, 27};
        break;
    case ds::SPB_FORM:
        g = {false, 4, 12, 17, 27, 27};
        break;
    default:
        return;
    }
    bIsSp = true;
    bEdit = g.edit;
    nHeadRowsCount = g.head;
    nContentRows1 = g.content1;
    nContentRows2 = g.content2;
    nRows1 = g.rows1;
    nRows2 = g.rows2;
}

// ---- Blank sheet and document blank ---------------------------------------------------------

void clsKalvex::Blank(const WorksheetPtr& oWsheet, bool bFontItalic)
{
    // Stored before the sheet is looked up, so the flag changes even when that lookup throws.
    m_bCurrentFontItalic = bFontItalic;
    // An empty argument keeps the current sheet, which is how DocumentBlank's Blank(nullptr)
    // reaches the sheet it just made current.
    if (oWsheet)
        m_oCurrentSheet = oWsheet;
    Worksheet& ws = SheetOrCurrent(nullptr);
    Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr;
    // Skipped when the sheet has no workbook or the workbook no application.
    if (app)
        app->set_Calculation(xl::xlCalculationAutomatic);
    // The display settings belong to the sheet being blanked, which need not be the
    // active one yet.
    const zk::Window window = ws.Window();
    window.set_DisplayGridlines(true);
    window.set_View(xl::xlNormalView);

    // All cells go first; the formats below are then set over every row of the sheet.
    ws.Cells().Delete();

    const Range all = ws.Rows();
    // No line on any edge of any cell. Done as one change of every format record: the
    // engine's border setter walks the rows of an inside line one by one, which over a
    // whole sheet is a million rows.
    all.ChangeStyle([](Style& s) { s.borders = {}; });
    all.set_NumberFormat(QStringLiteral("General"));
    // Every row gets height 26 and 14-point ISOCPEUR; row 1 is then raised to 43.
    all.set_RowHeight(26);
    all.set_HorizontalAlignment(xl::xlCenter);
    all.set_VerticalAlignment(xl::xlBottom);
    all.set_Orientation(0);
    all.set_MergeCells(false);
    all.set_WrapText(false);
    const RangeFont font = all.Font();
    font.set_Size(14);
    font.set_Name(QStringLiteral("ISOCPEUR"));
    font.set_Italic(m_bCurrentFontItalic);
    font.set_Bold(false);
    font.set_Color(0);
    font.set_Underline(xl::xlUnderlineStyleNone);

    const Range head = ws.Rows(1);
    head.set_RowHeight(43);
    head.Font().set_Size(14);

    // Zeros are hidden, and the sheet ends active with A1 selected.
    window.set_DisplayZeros(false);
    ws.Activate();
    ws.GetRange(QStringLiteral("A1")).Select();
}

void clsKalvex::Blank_SPA(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::SPA_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_SPB(const WorksheetPtr& oWorksheet, int nVarCount, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::SPB_EDIT, nVarCount, bFontItalic);
}

void clsKalvex::Blank_VSA(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VSA_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_VPA(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VPA_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_VI(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VI_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_PE(const WorksheetPtr& oWorksheet, bool bZona, bool bFontItalic)
{
    DocumentBlank(oWorksheet, bZona ? ds::PE_EDIT_Z : ds::PE_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_TB(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::TB_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_VN(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VN_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_VF(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VF_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_VE(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::VE_EDIT, 10, bFontItalic);
}

void clsKalvex::Blank_UD(const WorksheetPtr& oWorksheet, bool bFontItalic)
{
    DocumentBlank(oWorksheet, ds::UD_EDIT, 10, bFontItalic);
}

void clsKalvex::DocumentBlank(const WorksheetPtr& oWorksheet, int sod, int nVarCount, bool bFontItalic)
{
    // Unlike Blank, the argument always replaces the current sheet.
    m_oCurrentSheet = oWorksheet;
    Worksheet& ws = SheetOrCurrent(nullptr);
    ws.Activate();
    Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr;
    // Screen updating stays off through Blank and the layout and is turned back on at the end.
    if (app)
        app->set_ScreenUpdating(false);
    const zk::Window window = ws.Window();
    window.set_View(xl::xlNormalView);
    // Unfreezing before the blank makes the freeze below start from the new header, not from an
    // old split.
    window.set_FreezePanes(false);

    // nullptr: Blank works on the sheet made current above and records bFontItalic.
    Blank(nullptr, bFontItalic);

    // The layout member of the kind, the font of the A3 kinds, and the first row under the
    // header, where the panes are frozen.
    int freezeRow = 0;
    // Only edit codes lay a header; a formed or unknown code leaves a plain blank sheet. The
    // layout members are virtual, so an override in page forming is the one reached.
    switch (sod) {
    case ds::SPA_EDIT:
        ColumnsWidthAndHead_SPA(false);
        freezeRow = 2;
        break;
    case ds::SPB_EDIT:
        ColumnsWidthAndHead_SPB(false, nVarCount);
        // The SPB header takes four rows, so its data starts at row 5.
        freezeRow = 5;
        break;
    case ds::VSA_EDIT:
        // VSA, VPA and VI drop the whole sheet to 12 points before their layout; the other kinds
        // keep Blank's 14.
        ws.Cells().Font().set_Size(12);
        ColumnsWidthAndHead_VSA(false);
        freezeRow = 3;
        break;
    case ds::PE_EDIT_Z:
        ColumnsWidthAndHead_PE_Zona(false);
        freezeRow = 2;
        break;
    case ds::PE_EDIT:
        ColumnsWidthAndHead_PE_NoZona(false);
        freezeRow = 2;
        break;
    case ds::VPA_EDIT:
        ws.Cells().Font().set_Size(12);
        ColumnsWidthAndHead_VPA(false);
        freezeRow = 3;
        break;
    case ds::VI_EDIT:
        ws.Cells().Font().set_Size(12);
        ColumnsWidthAndHead_VI(false);
        freezeRow = 3;
        break;
    case ds::VN_EDIT:
        ColumnsWidthAndHead_VN(false);
        freezeRow = 2;
        break;
    case ds::TB_EDIT:
        ColumnsWidthAndHead_TB(false);
        freezeRow = 2;
        break;
    case ds::VE_EDIT:
        ColumnsWidthAndHead_VE(false);
        freezeRow = 2;
        break;
    case ds::VF_EDIT:
        ColumnsWidthAndHead_VF(false);
        freezeRow = 2;
        break;
    case ds::UD_EDIT:
        ColumnsWidthAndHead_UD(false);
        freezeRow = 2;
        break;
    default:
        break;
    }
    // Selecting the first row under the header makes FreezePanes keep every row above it in view:
    // freezeRow 3 keeps rows 1 and 2. With no row selected, the freeze takes the selection Blank
    // left.
    if (freezeRow > 0)
        ws.Rows(freezeRow).Select();
    window.set_FreezePanes(true);
    if (app)
        app->set_ScreenUpdating(true);
}

// ---- Page forming: answered by the forming half ---------------------------------------------

void clsKalvex::Rollback(const WorksheetPtr&) { NotAvailable("Rollback"); }
// Each page-forming operation throws kErrNotAvailable naming itself; NotAvailable never returns,
// so the bool and int versions need no return statement.
bool clsKalvex::Forming(clsAttDoc&, const WorksheetPtr&, const QString&, int, bool, bool, bool, bool, bool, bool, bool,
                        bool, bool, const QString&)
{
    NotAvailable("Forming");
}
bool clsKalvex::FormingA4(clsAttDoc&, const WorksheetPtr&, int, int, bool, bool, bool, bool, bool, bool, const QString&)
{
    NotAvailable("FormingA4");
}
void clsKalvex::FormingRolledMetal(const WorksheetPtr&) { NotAvailable("FormingRolledMetal"); }
void clsKalvex::TitlePage(const Range&, clsAttDoc&, int, int, bool, bool) { NotAvailable("TitlePage"); }
void clsKalvex::CopyFormatInput(const Range&) { NotAvailable("CopyFormatInput"); }
void clsKalvex::TitlePagePostRangeMegre(const Range&) { NotAvailable("TitlePagePostRangeMegre"); }
void clsKalvex::TitlePageOfficialAdd(const Range&, const QString&, const Range&, const QString&, const Range&,
                                     const Range&, const QString&, const Range&, const QString&)
{
    NotAvailable("TitlePageOfficialAdd");
}
bool clsKalvex::TitlePageStamp(const Range&, const QString&) { NotAvailable("TitlePageStamp"); }
bool clsKalvex::TitlePagePost(const Range&, const QString&) { NotAvailable("TitlePagePost"); }
bool clsKalvex::TitlePagePostf(const Range&, const QString&) { NotAvailable("TitlePagePostf"); }
bool clsKalvex::TitlePagePosts(const Range&, const QString&) { NotAvailable("TitlePagePosts"); }
bool clsKalvex::TitlePagePostd(const Range&, const QString&) { NotAvailable("TitlePagePostd"); }
void clsKalvex::TitleBlockA4Next(const Range&, int, clsAttDoc&, bool) { NotAvailable("TitleBlockA4Next"); }
void clsKalvex::MovingSectionsOnNewPage(const WorksheetPtr&, const QString&, const QString&, int, int, int,
                                        const QString&, QString*)
{
    NotAvailable("MovingSectionsOnNewPage");
}
int clsKalvex::CarryOverOnNewPage(const WorksheetPtr&, int&, int, int, int) { NotAvailable("CarryOverOnNewPage"); }
void clsKalvex::FormingSPB_AddPageNumber(QString&, int, int, int) { NotAvailable("FormingSPB_AddPageNumber"); }
bool clsKalvex::FormingA3(clsAttDoc&, const WorksheetPtr&, int&, int, bool, bool, bool, bool, bool, bool,
                          const QString&)
{
    NotAvailable("FormingA3");
}
// RowInsert and both page-splitter operations belong to page forming as well, so here they throw
// like the others.
void clsKalvex::RowInsert(const WorksheetPtr&, int, const Range&) { NotAvailable("RowInsert"); }
void clsKalvex::PageSpliterDelete(const WorksheetPtr&) { NotAvailable("PageSpliterDelete"); }
void clsKalvex::PageSpliterUpdate(WorksheetPtr&, KalvexInterface*, bool&, bool) { NotAvailable("PageSpliterUpdate"); }

} // namespace zk
