#include "documents/DocumentWorkspace.h"

#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "workbook/SpisColumns.h"

#include <QDir>
#include <QFileInfo>

namespace zk {

DocumentWorkspace::DocumentWorkspace()
    : m_saver([](Workbook& book, const QString& path) { XlsxWriter::Save(book, path); })
{
}

void DocumentWorkspace::set_LastProduced(const WorkbookPtr& book)
{
    if (m_lastProduced && m_lastProduced != book && m_lastProduced->IsOpen()
        && m_app.ActiveWorkbook() != m_lastProduced)
        m_lastProduced->Close();
    m_lastProduced = book;
}

namespace {

// The time and size of a file as the document workbook's stamp; size -1: no file.
void Stamp(DocumentFile& file)
{
    const QFileInfo info(file.path);
    file.modified = info.exists() ? info.lastModified() : QDateTime();
    file.size = info.exists() ? info.size() : -1;
}

QString RegisterActiveWords(const QString& path, const QString& outcome)
{
    return QStringLiteral("Активен лист \"%1\" — реестр документов книги\n%2\nПока он активен, \"Выполнить\" "
                          "создает новую книгу. %3")
        .arg(kSpisSheetName, QDir::toNativeSeparators(path), outcome);
}

} // namespace

std::optional<DocumentFile> DocumentWorkspace::ReadDocumentWorkbook(const QString& path, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString& words) {
        if (error)
            *error = words;
        return std::nullopt;
    };
    if (QFileInfo(path).suffix().compare(u"xlsx", Qt::CaseInsensitive) != 0)
        return refuse(QStringLiteral("Файл\n%1\nне является книгой Excel в формате .xlsx. Программа открывает "
                                     "документы только в этом формате: сохраните книгу как .xlsx.")
                          .arg(shown));
    DocumentFile file;
    file.path = QFileInfo(path).absoluteFilePath();
    // Stamped before it is read: a change while it is read counts as a change since.
    Stamp(file);
    try {
        file.book = XlsxReader::Load(file.path);
    } catch (const SheetError& e) {
        return refuse(QStringLiteral("Не удалось прочитать книгу\n%1\n%2").arg(shown, e.Description()));
    } catch (const std::exception& e) {
        return refuse(
            QStringLiteral("Не удалось прочитать книгу\n%1\n%2").arg(shown, QString::fromLocal8Bit(e.what())));
    }
    if (!SpisSheetOf(*file.book))
        return refuse(QStringLiteral("В книге\n%1\nнет листа \"%2\": она не подготовлена для заполнения, и "
                                     "\"Выполнить\" создает новую книгу. Книга не открыта.")
                          .arg(shown, kSpisSheetName));
    file.book->set_FullName(file.path);
    return file;
}

bool DocumentWorkspace::OpenDocumentWorkbook(DocumentFile file, const QString& sheet, QString* error)
{
    try {
        const WorksheetPtr active = sheet.isEmpty() ? file.book->ActiveSheet() : file.book->Worksheets(sheet);
        if (!active || active->Name() == kSpisSheetName) {
            if (error)
                *error = RegisterActiveWords(file.path, QStringLiteral("Книга не открыта: откройте ее снова и "
                                                                       "выберите лист документа."));
            return false;
        }
        CloseDocumentWorkbook();
        m_app.WorkbooksAdopt(file.book);
        active->Activate();
        m_document = std::move(file);
        return true;
    } catch (const SheetError& e) {
        if (error)
            *error = QStringLiteral("Не удалось открыть книгу\n%1\n%2")
                         .arg(QDir::toNativeSeparators(file.path), e.Description());
    }
    return false;
}

WorkbookPtr DocumentWorkspace::OpenDocumentWorkbook(const QString& path, const QString& sheet, QString* error)
{
    std::optional<DocumentFile> file = ReadDocumentWorkbook(path, error);
    if (!file || !OpenDocumentWorkbook(*file, sheet, error))
        return nullptr;
    return m_document.book;
}

WorkbookPtr DocumentWorkspace::DocumentWorkbook() const
{
    return m_document.book && m_document.book->IsOpen() ? m_document.book : nullptr;
}

bool DocumentWorkspace::ActivateDocumentSheet(const QString& sheet, QString* error)
{
    const WorkbookPtr book = DocumentWorkbook();
    if (!book)
        return false;
    const WorksheetPtr ws = book->FindSheet(sheet);
    if (ws && ws->Name() != kSpisSheetName) {
        ws->Activate();
        return true;
    }
    const QString path = m_document.path;
    CloseDocumentWorkbook();
    if (error)
        *error = RegisterActiveWords(path, QStringLiteral("Книга закрыта в программе; файл не изменен."));
    return false;
}

void DocumentWorkspace::CloseDocumentWorkbook()
{
    if (m_document.book && m_document.book->IsOpen())
        m_document.book->Close();
    m_document = {};
}

bool DocumentWorkspace::DocumentFileChanged() const
{
    if (!DocumentWorkbook())
        return false;
    const QFileInfo info(m_document.path);
    return !info.exists() || info.size() != m_document.size || info.lastModified() != m_document.modified;
}

void DocumentWorkspace::NoteDocumentSaved(const Workbook& book, const QString& path)
{
    if (m_document.book.get() != &book)
        return;
    m_document.path = QFileInfo(path).absoluteFilePath();
    Stamp(m_document);
}

QString DocumentFileName(const QString& sheetName)
{
    QString name;
    for (QChar ch : sheetName) {
        if (ch.unicode() < 0x20 || ch.category() == QChar::Other_Control)
            continue;
        if (QStringLiteral("/\\:*?\"<>|").contains(ch))
            continue;
        name += ch;
    }
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    name = name.trimmed();
    while (name.startsWith(u'.') || name.endsWith(u'.'))
        name = (name.startsWith(u'.') ? name.mid(1) : name.chopped(1)).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Документ");
    return name + QStringLiteral(".xlsx");
}

QString FreeFilePath(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    const QString stem = QFileInfo(fileName).completeBaseName();
    const QString suffix = QFileInfo(fileName).suffix();
    QString path = dir.filePath(fileName);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(suffix));
    return path;
}

QString SaveBuiltDocument(Prompter& prompter, const std::function<void(const QString& path)>& save, const QString& path,
                          const QString& preface)
{
    QString target = path;
    for (;;) {
        try {
            save(target);
            return target;
        } catch (const SheetError& e) {
            prompter.Message(QStringLiteral("Не удалось сохранить документ в файле\n%1\n%2\n\nВыберите, куда его "
                                            "сохранить.")
                                 .arg(QDir::toNativeSeparators(target), e.Description()),
                             MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        }
        // The first offer is the home folder; after that, the folder the user chose last.
        const QString folder = target == path ? QDir::homePath() : QFileInfo(target).absolutePath();
        const std::optional<QString> chosen = prompter.SaveFileName(QStringLiteral("Сохранить документ"),
                                                                    FreeFilePath(folder, QFileInfo(path).fileName()),
                                                                    QStringLiteral("Книга Excel (*.xlsx)"));
        if (!chosen || chosen->isEmpty()) {
            prompter.Message(preface + QStringLiteral("Документ не сохранен."), MsgIcon::Warning, MsgButtons::Ok,
                             kProgramTitle);
            return {};
        }
        target = *chosen;
        if (QFileInfo(target).suffix().compare(u"xlsx", Qt::CaseInsensitive) != 0)
            target += QStringLiteral(".xlsx");
    }
}

} // namespace zk
