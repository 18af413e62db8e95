#include "documents/CreateDocument.h"

#include "documents/PreparedSheets.h"
#include "model/ModelContext.h"
#include "platform/desktop/FileReplacement.h"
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
    // The path the document went to; empty when it was not saved. `save` writes it (the
    // workspace's saver when none); a failed save is offered elsewhere, beginning in
    // `offerFolder`.
    QString SaveAndHandOver(Workbook& book, const QString& path, bool unformed = false,
                            std::function<void(const QString&)> save = {}, const QString& offerFolder = {});
};

// The rows of the document notes that end a specification (heading "Примечани..." and its
// lines in the designation column), which an appended build writes anew below its rows.
// Only the specification's own columns are taken away: what the user keeps beside them
// stays where it is.
void RemoveTrailingNotes(Worksheet& ws)
{
    const ColumnMap m = ColumnsSP();
    const int lastColumn = m.colRefDes; // "Примечание", the last column of its layout
    const SheetRows rows(ws, m, {});
    const auto filled = [&](int r, int col) { return !rows.Text(r, col).isEmpty(); };
    const auto used = [&](int r) {
        for (int col = 1; col <= lastColumn; ++col)
            if (filled(r, col))
                return true;
        return false;
    };
    int last = ws.StoredRowCount();
    while (last >= 1 && !used(last))
        --last;
    int top = 0;
    for (int r = last; r >= 1; --r) {
        bool onlyOboz = filled(r, m.colOboz);
        for (int col = 1; onlyOboz && col <= lastColumn; ++col)
            onlyOboz = col == m.colOboz || !filled(r, col);
        if (!onlyOboz)
            break;
        if (rows.Text(r, m.colOboz).trimmed().startsWith(QStringLiteral("Примечани"))) {
            top = r;
            break;
        }
    }
    if (top > 0)
        ws.DeleteRows(top, last - top + 1, 1, lastColumn);
}

// What the state line says when a fill of the user's workbook wrote nothing.
QString BookUnchangedWords() { return QStringLiteral("Документ не заполнен: книга не изменена"); }

void Driver::FillPreparedSheet(const WorkbookPtr& active)
{
    Application& app = c.workspace.app();
    // The user's own file is read anew: the fill starts from what it holds now, and what
    // does not reach the file (a refusal, "Нет", a save that fails) leaves nothing behind.
    const QString file = c.workspace.DocumentWorkbook() == active ? active->FullName() : QString();
    auto refuse = [&](const QString& words) {
        c.prompter.Message(words, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    };
    // A workbook the spreadsheet program holds open would lose the fill at its next save
    // there, or keep the user's unsaved edits from the file: it is not written.
    auto heldThere = [&] {
        const QString lock = SpreadsheetLockOf(file);
        if (!lock.isEmpty())
            refuse(HeldBySpreadsheetWords(file, lock));
        return !lock.isEmpty();
    };
    std::optional<DocumentFill> fill;
    if (!file.isEmpty()) {
        QString error;
        if (!heldThere() && !(fill = c.workspace.ReadDocumentForFill(&error)) && !error.isEmpty())
            refuse(error);
        if (!fill) {
            c.host.ShowResult(BookUnchangedWords());
            c.host.Beep();
            return;
        }
    }
    const WorkbookPtr book = fill ? fill->book : active;
    WorksheetPtr sheet;
    int sod = 0;
    Try([&] {
        sheet = fill ? fill->sheet : app.ActiveSheet();
        if (sheet) {
            WorksheetPtr s = sheet;
            sod = c.kalvex.StateOfDocument(&s);
        }
    });
    bool go = sheet && PreparedFillOf(sod) != PreparedFill::Nothing;
    if (sheet && !go)
        refuse(NothingToFillWords(*book, sheet->Name(), sod));
    if (go && fill) {
        // The user's own file: asked first, and copied aside before anything is written.
        const QString backup = FreeFilePath(QFileInfo(file).absolutePath(),
                                            QFileInfo(file).completeBaseName() + QStringLiteral(" (копия).xlsx"));
        go = c.prompter.Message(QStringLiteral("Лист \"%1\" книги\n%2\n%3. Копия книги будет сохранена в файле\n%4\n"
                                               "Продолжить?")
                                    .arg(sheet->Name(), QDir::toNativeSeparators(file), PreparedFillWords(sod),
                                         QDir::toNativeSeparators(backup)),
                                MsgIcon::Question, MsgButtons::YesNo, kProgramTitle)
                 == MsgAnswer::Yes
             && !heldThere();
        if (go) {
            QString cause;
            if (!ReplaceFile(backup, fill->bytes, cause)) {
                refuse(QStringLiteral("Не удалось сохранить копию книги в файле\n%1\n%2\nНичего не изменено.")
                           .arg(QDir::toNativeSeparators(backup), cause));
                go = false;
            }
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
    QString saved;
    if (go && fill)
        // A file the folder refuses is offered elsewhere, beginning beside the workbook.
        saved = SaveAndHandOver(
            *book, file, false, [&](const QString& target) { c.workspace.SaveFill(*fill, target); },
            QFileInfo(file).absolutePath());
    else if (go)
        saved = SaveAndHandOver(*book, FreeFilePath(c.workspace.OutputFolder().isEmpty() ? c.host.DesignFolder()
                                                                                         : c.workspace.OutputFolder(),
                                                    DocumentFileName(sheet->Name())));
    else if (fill)
        c.host.ShowResult(BookUnchangedWords());
    if (fill)
        c.workspace.EndFill(std::move(*fill), saved);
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
QString Driver::SaveAndHandOver(Workbook& book, const QString& wantedPath, bool unformed,
                                std::function<void(const QString&)> save, const QString& offerFolder)
{
    if (!save)
        save = [&](const QString& target) { c.workspace.Save(book, target); };
    const QString failed = failures.isEmpty() ? QString()
                                              : QStringLiteral("Документ построен с ошибками:\n") + failures.join(u'\n')
                                                    + QStringLiteral("\n\n");
    const QString path = SaveBuiltDocument(c.prompter, save, wantedPath, failed, offerFolder);
    if (path.isEmpty()) {
        c.workspace.set_LastSavedPath({});
        c.host.ShowResult(QStringLiteral("Документ не сохранен"));
        return {};
    }
    book.set_FullName(path);
    c.workspace.set_LastSavedPath(path);
    if (!failed.isEmpty())
        c.prompter.Message(failed
                               + (unformed ? QStringLiteral("Документ не оформлен и сохранен как таблица в файле\n")
                                           : QStringLiteral("Документ сохранен в файле\n"))
                               + QDir::toNativeSeparators(path),
                           MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
    ReportSaved(c.host, c.workspace, c.prompter, path, unformed);
    return path;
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
