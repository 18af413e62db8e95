/*
 * Maps a sheet's document-state code to what a build does with a prepared sheet and to the Russian
 * words the user reads. PreparedSheet picks the sheet a build fills. DocumentSheetChoices
 * describes every sheet of a workbook using the formatter's StateOfDocument. The remaining
 * functions compose messages from DocumentStateWords and PreparedFillWords.
 */
#include "documents/PreparedSheets.h"

#include "workbook/DocumentState.h"
#include "workbook/KalvexInterface.h"
#include "workbook/SpisColumns.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

// Only the editable list of elements, with or without zone, and the editable purchased-items list
// are rebuilt. The editable specification is appended to, and every other code gets nothing.
PreparedFill PreparedFillOf(int sod)
{
    switch (sod) {
    case ds::PE_EDIT:
    case ds::PE_EDIT_Z:
    case ds::VPA_EDIT:
        return PreparedFill::Rebuild;
    case ds::SPA_EDIT:
        return PreparedFill::Append;
    default:
        return PreparedFill::Nothing;
    }
}

// Returns null when there is no active workbook, when the workbook has no register, when no sheet
// is active or when the register itself is active.
WorksheetPtr PreparedSheet(const Application& app)
{
    const WorkbookPtr book = app.ActiveWorkbook();
    if (!book)
        return nullptr;
    const WorksheetPtr active = app.ActiveSheet();
    return SpisSheetOf(*book) && active && active->Name() != kSpisSheetName ? active : nullptr;
}

QString DocumentStateWords(int sod)
{
    // The name of the kind, and whether it is masculine (the state word agrees with it).
    struct Kind {
        const char* name;
        bool masculine;
    };
    // An unknown code yields a null name, and the function reports "не документ".
    const auto kind = [](int code) -> Kind {
        switch (code) {
        case ds::SPA_EDIT:
        case ds::SPA_FORM:
            return {"спецификация", false};
        case ds::SPB_EDIT:
        case ds::SPB_FORM:
            return {"спецификация с графами исполнений", false};
        case ds::VSA_EDIT:
        case ds::VSA_FORM:
            return {"ведомость спецификаций", false};
        // PE_EDIT_Z has no formed counterpart among these cases.
        case ds::PE_EDIT_Z:
            return {"перечень элементов с графой \"Зона\"", true};
        case ds::PE_EDIT:
        case ds::PE_FORM:
            return {"перечень элементов", true};
        case ds::VPA_EDIT:
        case ds::VPA_FORM:
            return {"ведомость покупных изделий", false};
        case ds::VI_EDIT:
        case ds::VI_FORM:
            return {"ведомость разрешения применения покупных изделий", false};
        case ds::VN_EDIT:
        case ds::VN_FORM:
            return {"ведомость документов на носителях данных", false};
        case ds::TB_EDIT:
        case ds::TB_FORM:
            return {"таблица соединений", false};
        case ds::VE_EDIT:
        case ds::VE_FORM:
            return {"ведомость эксплуатационных документов", false};
        case ds::VF_EDIT:
        case ds::VF_FORM:
            return {"ведомость файлов", false};
        case ds::UD_EDIT:
        case ds::UD_FORM:
            return {"удостоверяющий лист", true};
        default:
            return {nullptr, true};
        }
    }(sod);
    if (!kind.name)
        return QStringLiteral("не документ");
    // The adjective agrees in gender with the kind. SPA_EDIT read as editable gives "спецификация,
    // редактируемая".
    const QString state = IsFormedState(sod)
                              ? (kind.masculine ? QStringLiteral("оформленный") : QStringLiteral("оформленная"))
                              : (kind.masculine ? QStringLiteral("редактируемый") : QStringLiteral("редактируемая"));
    return QString::fromUtf8(kind.name) + QStringLiteral(", ") + state;
}

QString PreparedFillWords(int sod)
{
    switch (PreparedFillOf(sod)) {
    case PreparedFill::Rebuild:
        // "ведомость" is feminine, so it takes "заполнена"; the list of elements takes "заполнен".
        return sod == ds::VPA_EDIT ? QStringLiteral("будет заполнена заново по проекту")
                                   : QStringLiteral("будет заполнен заново по проекту");
    case PreparedFill::Append:
        return QStringLiteral("строки проекта будут добавлены ниже имеющихся");
    case PreparedFill::Nothing:
        break;
    }
    // Nothing falls through to these words.
    return QStringLiteral("\"Выполнить\" ничего на нем не построит");
}

std::vector<DocumentSheetChoice> DocumentSheetChoices(const Workbook& book, KalvexInterface& kalvex)
{
    std::vector<DocumentSheetChoice> choices;
    for (const WorksheetPtr& ws : book.SheetList()) {
        DocumentSheetChoice c;
        c.name = ws->Name();
        // The register gets fixed words, and its sod stays 0.
        c.isRegister = c.name == kSpisSheetName;
        if (c.isRegister) {
            c.what = QStringLiteral("реестр документов книги");
            c.fill = QStringLiteral("при нем \"Выполнить\" создает новую книгу");
        } else {
            WorksheetPtr sheet = ws;
            // StateOfDocument takes a pointer to the WorksheetPtr, so a local copy is passed.
            c.sod = kalvex.StateOfDocument(&sheet);
            c.what = DocumentStateWords(c.sod);
            c.fill = PreparedFillWords(c.sod);
        }
        choices.push_back(c);
    }
    return choices;
}

QString PreparedTargetFile(const Workbook& book)
{
    // An unsaved workbook has an empty FullName and is named by Name. Otherwise only the file name
    // is used, without its folder.
    return book.FullName().isEmpty() ? book.Name() : QFileInfo(book.FullName()).fileName();
}

QString PreparedTargetWords(const Workbook& book, const DocumentSheetChoice& sheet)
{
    // "будет заполнен заново" goes on with the sentence about the sheet; the other words
    // are a clause of their own.
    const bool goesOn = !sheet.isRegister && PreparedFillOf(sheet.sod) == PreparedFill::Rebuild;
    // Rebuild gives "…(перечень элементов, редактируемый) будет заполнен заново по проекту.",
    // while Append gives "…(…): строки проекта будут добавлены ниже имеющихся."
    return QStringLiteral("Лист \"%1\" книги %2 (%3)%4%5.")
        .arg(sheet.name, PreparedTargetFile(book), sheet.what, goesOn ? QStringLiteral(" ") : QStringLiteral(": "),
             sheet.fill);
}

QString NothingToFillWords(const Workbook& book, const QString& sheetName, int sod)
{
    // Uses the full path in native separators, or the name when the workbook is unsaved. The
    // message is split over lines by "\n".
    return QStringLiteral("Лист \"%1\" книги\n%2\nне заполнен: это %3, а \"Выполнить\" заполняет только "
                          "редактируемые перечень элементов, спецификацию и ведомость покупных изделий.\n"
                          "Ничего не изменено.")
        .arg(sheetName, book.FullName().isEmpty() ? book.Name() : QDir::toNativeSeparators(book.FullName()),
             DocumentStateWords(sod));
}

} // namespace zk
