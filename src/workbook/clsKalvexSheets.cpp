// The document sheets of a workbook: adding, deleting, renaming and finding them.
#include "workbook/clsKalvex.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "workbook/ColumnAutoFit.h"

#include <QFileInfo>

namespace zk {

namespace {

// DocumentIsNew gives this name to a freshly added sheet, and an existing sheet with this name
// blocks the adding.
const QString kNewSheetName = QStringLiteral("Новый");
// The name given by NewWorksheetName to a document whose designation is empty.
const QString kNoObozSheetName = QStringLiteral("Ничего");

bool IsWorkbookFileName(const QString& name) { return name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive); }

// The column whose row-1 caption is exactly `caption` (blanks around it aside); 0: none.
int CaptionColumn(Worksheet& ws, const QString& caption)
{
    const int used = ws.UsedArea().c2;
    for (int c = 1; c <= used; ++c)
        if (TrimBlanks(ws.CellText(1, c)) == caption)
            return c;
    return 0;
}

// Like CaptionColumn, but an absent caption is raised as error 91 with a message naming both the
// sheet and the caption.
int RequiredCaptionColumn(Worksheet& ws, const QString& caption)
{
    const int c = CaptionColumn(ws, caption);
    if (c == 0)
        sheeterr::Throw(91, QStringLiteral("В листе \"") + ws.Name() + QStringLiteral("\" нет столбца \"") + caption
                                + QLatin1Char('"'));
    return c;
}

// The first row under the header whose cell in `col` shows exactly `text` (whole cell,
// letter case counted); 0: none. An empty text matches nothing.
int RowWithText(Worksheet& ws, int col, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int used = ws.LastUsedRow();
    for (int r = 2; r <= used; ++r)
        if (ws.CellText(r, col) == text)
            return r;
    return 0;
}

} // namespace

// Works in stages. First the workbook must carry a name ending in .xlsx; if it does not, a save-as
// dialog is offered, and the file is written only when the returned path ends in .xlsx and a saver
// is set. Then FindSPIS makes sure the register exists. Finally a sheet named kNewSheetName is
// added. It returns true only when that sheet was added.
bool clsKalvex::DocumentIsNew(const WorksheetPtr& oWorksheet, WorksheetPtr* oNewWorkSheet)
{
    WorkbookPtr book;
    try {
        if (!oWorksheet || !oWorksheet->IsAlive())
            sheeterr::Throw(91, QStringLiteral("Не задан лист"));
        // A shared owning pointer is needed because FindSPIS takes a WorkbookPtr; this requires
        // the workbook to be owned by a shared_ptr.
        book = oWorksheet->Parent()->shared_from_this();
        if (!IsWorkbookFileName(book->Name())) {
            const QString proposed = book->Name() + QStringLiteral(".xlsx");
            std::optional<QString> path;
            if (m_saveAsDialog)
                path = m_saveAsDialog(proposed, QStringLiteral("Книга Microsoft Excel (*.xlsx),*.xlsx"));
            // Only a workbook file is written: another name would hold the wrong format.
            if (path && IsWorkbookFileName(*path) && m_saver) {
                m_saver(*book, *path);
                const QFileInfo info(*path);
                // Both names are taken from the chosen path, so the check below passes after a
                // successful save.
                book->set_FullName(info.absoluteFilePath());
                book->set_Name(info.fileName());
            }
            if (!IsWorkbookFileName(book->Name())) {
                m_prompter.Message(QStringLiteral("Для продолжения сохраните один раз файл"), MsgIcon::Information,
                                   MsgButtons::Ok);
                return false;
            }
        }
    } catch (const SheetError& e) {
        m_prompter.Message(QStringLiteral("DocumentIsNew: ") + e.Description(), MsgIcon::None, MsgButtons::Ok);
        return false;
    }

    // FindSPIS shows its own errors, and its result is not needed here.
    FindSPIS(book);
    if (oNewWorkSheet)
        *oNewWorkSheet = nullptr;
    try {
        if (WorksheetPtr existing = book->FindSheet(kNewSheetName)) {
            if (oNewWorkSheet)
                *oNewWorkSheet = existing;
            // The "c" of this message is a Latin letter, as users have always seen it.
            m_prompter.Message(QStringLiteral("Лист c именем \"") + kNewSheetName
                                   + QStringLiteral("\" должен быть удален или переименован"),
                               MsgIcon::Information, MsgButtons::Ok);
            return false;
        }
        // The out-parameter is filled before the rename, so a caller still gets the added sheet if
        // the rename raises an error and false is returned.
        WorksheetPtr added = book->Add(nullptr, book->SheetList().back());
        if (oNewWorkSheet)
            *oNewWorkSheet = added;
        added->set_Name(kNewSheetName);
        return true;
    } catch (const SheetError&) {
        return false;
    }
}

// Unlike its neighbours, this method catches nothing: the errors for a missing sheet, register or
// caption propagate to the caller. The register row is found by exact sheet name, and the user
// confirms with that row's designation shown. Then the register row and the sheet are deleted, in
// that order.
bool clsKalvex::DocumentIsDelete(const WorksheetPtr& oWorksheet)
{
    if (!oWorksheet || !oWorksheet->IsAlive())
        sheeterr::Throw(91, QStringLiteral("Не задан лист"));
    Worksheet& doc = *oWorksheet;
    Workbook& book = *doc.Parent();
    const WorksheetPtr spis = SpisSheetOf(book);
    if (!spis)
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange,
                        QStringLiteral("Нет листа \"") + kSpisSheetName + QLatin1Char('"'));
    const int colSheet = RequiredCaptionColumn(*spis, QStringLiteral("Лист"));
    const int colOboz = RequiredCaptionColumn(*spis, QStringLiteral("Обозначение"));

    // Whole cells only: the sheet "D" must not find the row of "D(2)".
    const int r = RowWithText(*spis, colSheet, doc.Name());
    if (r == 0) {
        m_prompter.Message(QStringLiteral("Строка атрибутов в листе ") + kSpisSheetName + QStringLiteral(" не найдена"),
                           MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    const QString oboz = spis->CellText(r, colOboz);
    const MsgAnswer answer = m_prompter.Message(
        QStringLiteral("Вы действительно хотите безвозвратно удалить\r\nдокумент ") + oboz + QLatin1Char('?'),
        MsgIcon::Question, MsgButtons::OkCancel);
    if (answer != MsgAnswer::Ok)
        return false;

    Application* app = book.Parent();
    // The destructor sets DisplayAlerts back to true on every exit after this point, including
    // when a Delete raises an error.
    struct AlertsBack {
        Application* app;
        ~AlertsBack()
        {
            if (app)
                app->set_DisplayAlerts(true);
        }
    } alertsBack{app};
    if (app)
        app->set_DisplayAlerts(false);
    spis->Rows(r).Delete();
    doc.Delete();
    return true;
}

// The new name is the designation alone, or designation plus change in parentheses; for example,
// "X" and "1" give "X(1)". Nothing is done for the register sheet, or for an existing document
// that has no register row. A sheet without a designation is named kNoObozSheetName and moved
// relative to the register. Otherwise the name is stored in aShee, the register cell and its
// hyperlink are rewritten, and the sheet is placed among the others by name.
void clsKalvex::NewWorksheetName(const WorksheetPtr& oSheetSpec, clsAttDoc& oAD, const QString& sOboz,
                                 const QString& sIzme, const QString&, int& FColor, bool bExcelDocIsNew,
                                 bool& gbNoWorkSheetChange)
{
    try {
        if (!oSheetSpec || !oSheetSpec->IsAlive())
            sheeterr::Throw(91, QStringLiteral("Не задан лист"));
        Worksheet& ws = *oSheetSpec;
        if (ws.Name() == kSpisSheetName)
            return;
        QString newName = sIzme.isEmpty() ? sOboz : sOboz + QLatin1Char('(') + sIzme + QLatin1Char(')');
        WorksheetPtr sheet = oSheetSpec;
        const Range cell = CellSpis(sheet);
        if (!bExcelDocIsNew && cell.IsNothing())
            return;
        Workbook& book = *ws.Parent();
        const bool noOboz = sOboz.isEmpty();
        if (!noOboz) {
            ws.set_Name(newName);
            ModelError e;
            if (!oAD.SetByName(QStringLiteral("aShee"), newName, &e))
                sheeterr::Throw(e.number, e.description);
        } else {
            ws.set_Name(kNoObozSheetName);
            newName = kNoObozSheetName;
            const WorksheetPtr spis = SpisSheetOf(book);
            if (!spis)
                sheeterr::Throw(sheeterr::kSubscriptOutOfRange,
                                QStringLiteral("Нет листа \"") + kSpisSheetName + QLatin1Char('"'));
            ws.Move(nullptr, spis);
        }

        // Raised only while the register cell, hyperlink and font are rewritten, and lowered right
        // after; the flag is the caller's, passed by reference.
        gbNoWorkSheetChange = true;
        if (!cell.IsNothing()) {
            Worksheet& spis = cell.Parent();
            // The register cell gets the new name, so RowSpisBySheet finds this row under that
            // name next time.
            cell.set_Value(newName);
            spis.Hyperlinks().Add(cell, QString(), SheetA1SubAddress(newName), QString(), newName);
            const RangeFont font = cell.Font();
            font.set_Italic(true);
            font.set_Name(QStringLiteral("ISOCPEUR"));
            font.set_Size(14);
            AutoFitColumns(spis, cell.Column(), cell.Column());
        }
        gbNoWorkSheetChange = false;

        // A sheet without designation stays right after the register, where it was put.
        if (noOboz)
            return;
        // Sorted in among the other document sheets by character codes.
        const std::vector<WorksheetPtr> sheets = book.SheetList();
        const size_t n = sheets.size();
        for (size_t i = 0; i < n; ++i) {
            const QString& name = sheets[i]->Name();
            if (name == kSpisSheetName)
                continue;
            // Looks for the first sheet that sorts before the new name and is either last or
            // followed by one that sorts after it. For example, among "A" and "C" the name "B"
            // matches at "A". A name that sorts before every sheet finds no place, and the sheet
            // is not moved.
            if (name < newName && (i + 1 == n || sheets[i + 1]->Name() > newName)) {
                if (sheets[i] != sheet)
                    ws.Move(nullptr, sheets[i]);
                break;
            }
        }
    } catch (const SheetError& e) {
        // Only an error numbered sheeterr::kCallFailed sets FColor to 255; any other sheet error
        // is swallowed without touching it.
        if (e.Number() == sheeterr::kCallFailed)
            FColor = 255;
    }
}

// Goes through FindSPIS, so a workbook without a register gets one made here. The designation is
// matched as a whole cell, with the base designation tried only when the first lookup fails and it
// is non-empty. The sheet is then fetched by the name in the "Лист" cell. Any sheet error, or an
// empty name, gives null.
WorksheetPtr clsKalvex::SheetSpecByOboz(const WorkbookPtr& oBookPj, const QString& sOboz, const QString& sBazeOboz)
{
    try {
        const WorksheetPtr spis = FindSPIS(oBookPj);
        if (!spis)
            return nullptr;
        const int colSheet = RequiredCaptionColumn(*spis, QStringLiteral("Лист"));
        const int colOboz = RequiredCaptionColumn(*spis, QStringLiteral("Обозначение"));
        int r = RowWithText(*spis, colOboz, sOboz);
        if (r == 0 && !sBazeOboz.isEmpty())
            r = RowWithText(*spis, colOboz, sBazeOboz);
        if (r == 0)
            return nullptr;
        const QString name = spis->CellText(r, colSheet);
        if (name.isEmpty())
            return nullptr;
        return oBookPj->Worksheets(name);
    } catch (const SheetError&) {
        return nullptr;
    }
}

// Matches trimmed row-1 captions exactly. Only fields whose caption is found are assigned, so the
// others keep what the caller put there. A later duplicate caption overwrites an earlier one. The
// note column is recognised only by its hyphenated two-line form.
void clsKalvex::ColumnsOfSpecByHead(Worksheet& sheet, SpecColumns& cols)
{
    const int used = sheet.UsedArea().c2;
    for (int c = 1; c <= used; ++c) {
        const QString t = TrimBlanks(sheet.CellText(1, c));
        if (t == QStringLiteral("Формат"))
            cols.frmt = c;
        else if (t == QStringLiteral("Зона"))
            cols.zona = c;
        else if (t == QStringLiteral("Поз."))
            cols.poz = c;
        else if (t == QStringLiteral("Обозначение"))
            cols.oboz = c;
        else if (t == QStringLiteral("Наименование"))
            cols.naim = c;
        else if (t == QStringLiteral("Кол."))
            cols.kol = c;
        else if (t == QStringLiteral("Приме-\nчание"))
            cols.prim = c;
    }
}

} // namespace zk
