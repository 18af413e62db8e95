#include "documents/CreateDocument.h"

#include "documents/PreparedSheets.h"
#include "model/ModelContext.h"
#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "settings/ProgramSettings.h"
#include "workbook/KalvexInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zk {

namespace {

// Runs a step whose failure changes nothing the user has to know.
template <class F>
void Quietly(F&& body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

struct Driver {
    DocumentContext& c;
    const VariantRows& variants;
    QStringList notes;
    bool blankAfterComma;
    // Why steps failed, in order; the user is told once the document is saved.
    QStringList failures;

    // Runs one step of the driver; a failing step is skipped and its failure kept. Gives
    // whether the step went through.
    template <class F>
    bool Try(F&& body)
    {
        try {
            body();
            return true;
        } catch (const SheetError& e) {
            failures << e.Description();
        } catch (const std::exception& e) {
            failures << QString::fromUtf8(e.what());
        }
        return false;
    }

    // The sources of a build of a document of kind `sod`: its texts are broken to the widths
    // their columns print with once formed.
    BuildSource Source(int sod) const
    {
        return BuildSource{
            c.model.garrComps, c.settings, c.lineBreaks,
            BuildProgress{[this](const QString& t) { c.host.SetStateText(t); }, [this] { c.host.MessageLoopTurn(); }},
            [this, sod](int col) { return c.kalvex.FormedColumnWidth(sod, col); }};
    }
    void State(const QString& text) const
    {
        c.host.SetStateText(text);
        c.host.MessageLoopTurn();
    }
    void LayoutPE() const
    {
        if (c.settings.gbPEWithFieldZona)
            c.kalvex.ColumnsWidthAndHead_PE_Zona(false);
        else
            c.kalvex.ColumnsWidthAndHead_PE_NoZona(false);
    }
    void BuildPE(const WorksheetPtr& sheet)
    {
        const int sod = c.settings.gbPEWithFieldZona ? c.kalvex.PE_EDIT_Z() : c.kalvex.PE_EDIT();
        Try([&] { PE_Create(*sheet, variants, notes, blankAfterComma, 3, Source(sod)); });
    }
    void BuildSPVP(const WorksheetPtr& sheet, int firstPosition, int startRow, const QString& kind)
    {
        Try([&] {
            const int sod = kind == kKindSP ? c.kalvex.SPA_EDIT() : c.kalvex.VPA_EDIT();
            SP_VP_Create(*sheet, variants, notes, firstPosition, startRow, kind, blankAfterComma, Source(sod),
                         &c.prompter);
        });
    }
    void PageEnds(WorksheetPtr sheet)
    {
        Try([&] {
            bool noSheetChange = false;
            c.kalvex.PageSpliterUpdate(sheet, nullptr, noSheetChange, false);
        });
        Try([&] { c.kalvex.PageSpliterDelete(sheet); });
    }

    void FillPreparedSheet(const WorkbookPtr& book);
    void MakeNewWorkbook(const QString& kind, int nFirstPageNumber);
    void SaveAndHandOver(Workbook& book, const QString& path, bool unformed = false);
};

// The rows of the document notes that end a specification (heading "Примечани..." and its
// lines in the designation column), which an appended build writes anew below its rows.
void RemoveTrailingNotes(Worksheet& ws)
{
    const ColumnMap m = ColumnsSP();
    const SheetRows rows(ws, m, {});
    const int last = rows.LastUsedRow();
    int top = 0;
    for (int r = last; r >= 1; --r) {
        const RowData* rd = ws.RowAt(r);
        bool onlyOboz = rd != nullptr;
        for (int col = 1; rd && col <= int(rd->cells.size()); ++col)
            if (col != m.colOboz && !rows.Text(r, col).isEmpty())
                onlyOboz = false;
        if (!onlyOboz || rows.Text(r, m.colOboz).isEmpty())
            break;
        if (rows.Text(r, m.colOboz).trimmed().startsWith(QStringLiteral("Примечани"))) {
            top = r;
            break;
        }
    }
    if (top > 0)
        ws.DeleteRows(top, last - top + 1);
}

void Driver::FillPreparedSheet(const WorkbookPtr& book)
{
    Application& app = c.workspace.app();
    WorksheetPtr sheet;
    int sod = 0;
    Try([&] {
        sheet = app.ActiveSheet();
        if (sheet) {
            WorksheetPtr s = sheet;
            sod = c.kalvex.StateOfDocument(&s);
        }
    });
    const bool builds = sheet && PreparedFillOf(sod) != PreparedFill::Nothing;
    bool go = builds;
    if (sheet && !builds)
        c.prompter.Message(NothingToFillWords(*book, sheet->Name(), sod), MsgIcon::Warning, MsgButtons::Ok,
                           kProgramTitle);
    const QString file = book->FullName();
    if (go && !file.isEmpty() && !QFileInfo::exists(file)) {
        // Gone since it was opened: what the user moved or removed is not made again unasked.
        c.prompter.Message(QStringLiteral("Файл книги\n%1\nне найден: он удален или перемещен после того, как книга "
                                          "была открыта.\nНичего не изменено. Закройте документ и откройте книгу "
                                          "заново.")
                               .arg(QDir::toNativeSeparators(file)),
                           MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        go = false;
    }
    if (go && !file.isEmpty()) {
        // The user's own file: asked first, and copied aside before anything is written. A file
        // changed since it was read is said to be so: the copy keeps that change.
        const QString backup = FreeFilePath(QFileInfo(file).absolutePath(),
                                            QFileInfo(file).completeBaseName() + QStringLiteral(" (копия).xlsx"));
        const QString changed =
            c.workspace.DocumentWorkbook() == book && c.workspace.DocumentFileChanged()
                ? QStringLiteral("Файл книги изменен после того, как книга была открыта в программе: книга из "
                                 "программы заменит его, а изменения останутся только в копии.\n\n")
                : QString();
        go = c.prompter.Message(changed
                                    + QStringLiteral("Лист \"%1\" книги\n%2\n%3. Копия книги будет сохранена в "
                                                     "файле\n%4\nПродолжить?")
                                          .arg(sheet->Name(), QDir::toNativeSeparators(file), PreparedFillWords(sod),
                                               QDir::toNativeSeparators(backup)),
                                MsgIcon::Question, MsgButtons::YesNo, kProgramTitle)
             == MsgAnswer::Yes;
        if (go && !QFile::copy(file, backup)) {
            c.prompter.Message(QStringLiteral("Не удалось сохранить копию книги в файле\n%1\nНичего не изменено.")
                                   .arg(QDir::toNativeSeparators(backup)),
                               MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
            go = false;
        }
    }
    if (go) {
        app.set_ScreenUpdating(false);
        if (sod == c.kalvex.PE_EDIT() || sod == c.kalvex.PE_EDIT_Z()) {
            State(QStringLiteral("Заполнение перечня элементов..."));
            c.host.SetMainFormReady(false);
            Try([&] { c.kalvex.Blank(sheet, c.settings.gbFontItalic); });
            Try([&] { LayoutPE(); });
            BuildPE(sheet);
        } else if (sod == c.kalvex.SPA_EDIT()) {
            State(QStringLiteral("Заполнение спецификации..."));
            c.host.SetMainFormReady(false);
            int firstPosition = 2, startRow = 0;
            Try([&] {
                RemoveTrailingNotes(*sheet);
                firstPosition = FirstAppendedPosition(*sheet);
                startRow = sheet->LastUsedRow() + 2;
            });
            BuildSPVP(sheet, firstPosition, startRow, kKindSP);
        } else {
            State(QStringLiteral("Заполнение ведомости покупных изделий..."));
            c.host.SetMainFormReady(false);
            int startRow = 0;
            Try([&] {
                c.kalvex.Blank(sheet, c.settings.gbFontItalic);
                c.kalvex.ColumnsWidthAndHead_VPA(false);
                startRow = sheet->LastUsedRow();
            });
            BuildSPVP(sheet, 0, startRow, kKindVP);
        }
    }
    Quietly([&] { sheet->Window().set_Zoom(75); });
    app.set_ScreenUpdating(true);
    c.host.SetMainFormReady(true);
    if (go)
        SaveAndHandOver(*book, file.isEmpty()
                                   ? FreeFilePath(c.workspace.OutputFolder().isEmpty() ? c.host.DesignFolder()
                                                                                       : c.workspace.OutputFolder(),
                                                  DocumentFileName(sheet->Name()))
                                   : file);
    c.host.Beep();
}

void Driver::MakeNewWorkbook(const QString& kind, int nFirstPageNumber)
{
    Application& app = c.workspace.app();
    const ProgramSettings& s = c.settings;
    c.host.SetMainFormReady(false);
    c.host.MessageLoopTurn();
    app.set_ScreenUpdating(false);
    app.set_SheetsInNewWorkbook(1);
    const WorkbookPtr book = app.WorkbooksAdd();
    const WorksheetPtr sheet = book->ActiveSheet();
    const clsAttDoc& doc = c.model.goAttDoc;
    // A name the sheet refuses leaves it the name it has; the build goes on without a word.
    Quietly([&] { sheet->set_Name(NewDocumentSheetName(doc.aOboz(), doc.aIzme(), c.gsPcadTitle)); });
    Try([&] { c.kalvex.Blank(sheet, s.gbFontItalic); });
    c.host.MessageLoopTurn();

    QString mode;
    bool build = true, unformed = false;
    if (kind == kKindPE) {
        mode = s.gsOutPeFor;
        State(QStringLiteral("Заполнение перечня элементов..."));
        Try([&] { LayoutPE(); });
        BuildPE(sheet);
    } else if (kind == kKindSP) {
        mode = s.gsOutSpFor;
        State(QStringLiteral("Заполнение спецификации..."));
        int startRow = 0;
        Try([&] {
            c.kalvex.ColumnsWidthAndHead_SPA(false);
            startRow = sheet->LastUsedRow() + 2;
        });
        BuildSPVP(sheet, 0, startRow, kKindSP);
        PageEnds(sheet);
    } else if (kind == kKindVP) {
        mode = s.gsOutVpFor;
        State(QStringLiteral("Заполнение ведомости покупных изделий..."));
        int startRow = 0;
        Try([&] {
            c.kalvex.ColumnsWidthAndHead_VPA(false);
            startRow = sheet->LastUsedRow();
        });
        BuildSPVP(sheet, 0, startRow, kKindVP);
    } else {
        // The reliability calculation has no rows yet; any other kind builds nothing either.
        if (kind == kKindRC)
            State(QStringLiteral("Заполнение расчета надежности..."));
        build = false;
    }
    if (build) {
        PageEnds(sheet);
        const bool forPrint = mode == u"0", forView = mode == u"1";
        if (forPrint || forView) {
            State(QStringLiteral("Оформление для ")
                  + (forPrint ? QStringLiteral("печати") : QStringLiteral("простмотра")) + QStringLiteral("..."));
            // A record that a page end would split goes whole to the next sheet, printed and
            // viewed alike: the view shows the sheets, sheet numbers and sheet count the print
            // will have. The page ends are settled by forming, after the sections it moves to
            // new sheets: moved here, before forming, they would be split again by those moves.
            const bool carryRecords = true;
            unformed = !Try([&] {
                c.kalvex.Forming(c.model.goAttDoc, sheet, QString(), nFirstPageNumber, s.gbCustomFields,
                                 s.gbAccountFields, forPrint, s.gbAddListOfReg, s.gbThinLinesInSide, s.gbReduceFontSize,
                                 carryRecords, s.gbVarDataWithNewPage, s.gbFontItalic,
                                 s.gbLogoAdd ? s.gsLogoPath : QString());
            });
        }
    }
    Quietly([&] { sheet->Window().set_Zoom(75); });
    app.set_ScreenUpdating(true);
    c.host.SetMainFormReady(true);
    c.workspace.set_LastProduced(book);
    const QString folder = c.workspace.OutputFolder().isEmpty() ? c.host.DesignFolder() : c.workspace.OutputFolder();
    SaveAndHandOver(*book, FreeFilePath(folder.isEmpty() ? QDir::homePath() : folder, DocumentFileName(sheet->Name())),
                    unformed);
    c.host.Beep();
}

// Saves the document (elsewhere, where the user chooses, when its folder refuses it) and
// tells the user where it went; a document whose forming failed is saved as the unformed
// table and said to be so, with every failure of the build.
void Driver::SaveAndHandOver(Workbook& book, const QString& wantedPath, bool unformed)
{
    const QString failed = failures.isEmpty() ? QString()
                                              : QStringLiteral("Документ построен с ошибками:\n") + failures.join(u'\n')
                                                    + QStringLiteral("\n\n");
    const QString path = SaveBuiltDocument(
        c.prompter, [&](const QString& target) { c.workspace.Save(book, target); }, wantedPath, failed);
    if (path.isEmpty()) {
        c.workspace.set_LastSavedPath({});
        c.host.ShowResult(QStringLiteral("Документ не сохранен"));
        return;
    }
    book.set_FullName(path);
    c.workspace.NoteDocumentSaved(book, path);
    c.workspace.set_LastSavedPath(path);
    if (!failed.isEmpty())
        c.prompter.Message(failed
                               + (unformed ? QStringLiteral("Документ не оформлен и сохранен как таблица в файле\n")
                                           : QStringLiteral("Документ сохранен в файле\n"))
                               + QDir::toNativeSeparators(path),
                           MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    ReportSaved(c.host, c.workspace, c.prompter, path, unformed);
}

} // namespace

void ReportSaved(DocumentHost& host, const DocumentWorkspace& workspace, Prompter& prompter, const QString& path,
                 bool unformed)
{
    const QString shown = QDir::toNativeSeparators(path);
    host.ShowResult(
        (unformed ? QStringLiteral("Документ сохранен без оформления: ") : QStringLiteral("Документ сохранен: "))
        + shown);
    if (!workspace.HandOverFile(path))
        prompter.Message(
            QStringLiteral("Документ сохранен в файле\n%1\nОткрыть его программой электронных таблиц не удалось.")
                .arg(shown),
            MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

QString NewDocumentSheetName(const QString& aOboz, const QString& aIzme, const QString& pcadTitle)
{
    QString name = aOboz;
    if (name.isEmpty()) {
        name = pcadTitle.mid(pcadTitle.lastIndexOf(u'[') + 1);
        name.remove(u']');
        if (const qsizetype blank = name.indexOf(u' '); blank >= 0)
            name.truncate(blank);
        else if (const qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
            name.truncate(dot);
    }
    if (!aIzme.isEmpty())
        name += u'(' + aIzme + u')';
    return name;
}

int FirstAppendedPosition(Worksheet& sheet)
{
    const SheetRows rows(sheet, ColumnsSP(), {});
    for (int r = rows.LastUsedRow(); r >= 2; --r) {
        const QString text = rows.Text(r, ColumnsSP().colPoz).trimmed();
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok && n <= std::numeric_limits<int>::max() - 3)
            return n + 3;
    }
    return 2;
}

void CreateDocument(DocumentContext& ctx, const VariantRows& variants, const QString& kind, int nFirstPageNumber,
                    bool bSpaceAfterComma)
{
    Driver d{ctx, variants, ctx.host.txtNotes_Change(), bSpaceAfterComma, {}};
    Application& app = ctx.workspace.app();
    if (PreparedSheet(app)) {
        d.FillPreparedSheet(app.ActiveWorkbook());
        return;
    }
    if (kind.isEmpty()) {
        ctx.host.Beep();
        ctx.prompter.Message(
            QStringLiteral("Лист MS Excel, подготовленный для оформления программй Kalvex, не доступен"),
            MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return;
    }
    d.MakeNewWorkbook(kind, nFirstPageNumber);
}

} // namespace zk
