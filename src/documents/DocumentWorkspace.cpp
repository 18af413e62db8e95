#include "documents/DocumentWorkspace.h"

#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxSheetUpdate.h"
#include "platform/xlsx/XlsxWriter.h"
#include "workbook/SpisColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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

// With the register active every build makes a new workbook, so the register is no sheet
// to fill: said when the file is opened so, and when it is chosen later (the workbook is
// closed then).
QString RegisterActiveWords(const QString& path)
{
    return QStringLiteral("Активен лист \"%1\" — реестр документов книги\n%2\nПока он активен, \"Выполнить\" "
                          "создает новую книгу. Книга не открыта: откройте ее снова и выберите лист документа.")
        .arg(kSpisSheetName, QDir::toNativeSeparators(path));
}

QString RegisterChosenWords(const QString& path)
{
    return QStringLiteral("Выбран лист \"%1\" — реестр документов книги\n%2\nРеестр не заполняется, поэтому книга "
                          "закрыта в программе (файл не изменен), и \"Выполнить\" снова создает новую книгу. Чтобы "
                          "заполнять книгу, откройте ее снова и выберите лист документа.")
        .arg(kSpisSheetName, QDir::toNativeSeparators(path));
}

// Reads a workbook file whole (its bytes into `bytes`) within the reader's limits; null,
// and `error` in the user's words, when it cannot be read.
WorkbookPtr ReadBook(const QString& path, QByteArray* bytes, QString* error)
{
    auto refuse = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("Не удалось прочитать книгу\n%1\n%2").arg(QDir::toNativeSeparators(path), why);
        return nullptr;
    };
    // A file larger than all a workbook may hold unpacked is no workbook the reader takes,
    // and is not read into memory to find that out.
    if (QFileInfo(path).size() > XlsxLimits().maxTotalSize)
        return refuse(QStringLiteral("Файл больше, чем может быть книга."));
    QFile file(path);
    errno = 0;
    const bool opened = file.open(QIODevice::ReadOnly);
    if (opened)
        *bytes = file.readAll();
    if (!opened || file.error() != QFileDevice::NoError)
        return refuse(errno == ENOENT   ? QStringLiteral("Файл не найден.")
                      : errno == EACCES ? QStringLiteral("Нет права на чтение файла.")
                                        : QStringLiteral("Файл не читается: %1.").arg(file.errorString()));
    try {
        WorkbookPtr book = XlsxReader::LoadFromMemory(*bytes, QFileInfo(path).fileName());
        book->set_FullName(path);
        return book;
    } catch (const SheetError& e) {
        return refuse(e.Description());
    } catch (const std::exception& e) {
        return refuse(QString::fromLocal8Bit(e.what()));
    }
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
    QByteArray bytes;
    file.book = ReadBook(file.path, &bytes, error);
    if (!file.book)
        return std::nullopt;
    if (!SpisSheetOf(*file.book))
        return refuse(QStringLiteral("В книге\n%1\nнет листа \"%2\": она не подготовлена для заполнения, и "
                                     "\"Выполнить\" создает новую книгу. Книга не открыта.\n\nЧтобы подготовить "
                                     "книгу, откройте ее в программе электронных таблиц, добавьте в нее лист с именем "
                                     "\"%2\" (он может быть пустым), сохраните книгу в формате .xlsx и закройте ее "
                                     "там, затем снова выберите \"Открыть документ...\".")
                          .arg(shown, kSpisSheetName));
    return file;
}

bool DocumentWorkspace::OpenDocumentWorkbook(DocumentFile file, const QString& sheet, QString* error)
{
    try {
        const WorksheetPtr active = sheet.isEmpty() ? file.book->ActiveSheet() : file.book->Worksheets(sheet);
        if (!active || active->Name() == kSpisSheetName) {
            if (error)
                *error = RegisterActiveWords(file.path);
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
        *error = RegisterChosenWords(path);
    return false;
}

void DocumentWorkspace::CloseDocumentWorkbook()
{
    if (m_document.book && m_document.book->IsOpen())
        m_document.book->Close();
    m_document = {};
}

std::optional<DocumentFill> DocumentWorkspace::ReadDocumentForFill(QString* error)
{
    const WorkbookPtr held = DocumentWorkbook();
    const WorksheetPtr chosen = held ? held->ActiveSheet() : nullptr;
    if (!chosen)
        return std::nullopt;
    const QString& path = m_document.path;
    const QString shown = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString& words) {
        if (error)
            *error = words + QStringLiteral("\nНичего не изменено.");
        return std::nullopt;
    };
    if (!QFileInfo::exists(path))
        return refuse(QStringLiteral("Файл книги\n%1\nне найден: он удален или перемещен после того, как книга была "
                                     "открыта. Закройте документ и откройте книгу заново.")
                          .arg(shown));
    DocumentFill fill;
    QString unread;
    fill.book = ReadBook(path, &fill.bytes, &unread);
    if (!fill.book)
        return refuse(unread);
    fill.sheet = fill.book->FindSheet(chosen->Name());
    if (!SpisSheetOf(*fill.book) || !fill.sheet || fill.sheet->Name() == kSpisSheetName)
        return refuse(QStringLiteral("В книге\n%1\nнет листа \"%2\" или листа \"%3\": книга изменена в файле после "
                                     "того, как была открыта. Закройте документ и откройте книгу заново.")
                          .arg(shown, chosen->Name(), kSpisSheetName));
    m_app.WorkbooksAdopt(fill.book);
    fill.sheet->Activate();
    fill.before = fill.sheet->TakeSnapshot();
    return fill;
}

void DocumentWorkspace::SaveFill(const DocumentFill& fill, const QString& path)
{
    XlsxSheetUpdate::Save(fill.bytes, *fill.book, *fill.sheet, *fill.before, path);
}

void DocumentWorkspace::EndFill(DocumentFill fill, const QString& savedPath)
{
    if (savedPath.isEmpty()) {
        if (fill.book->IsOpen())
            fill.book->Close();
        if (const WorkbookPtr held = DocumentWorkbook())
            held->Activate();
        return;
    }
    const WorkbookPtr old = m_document.book;
    m_document = {fill.book, QFileInfo(savedPath).absoluteFilePath()};
    fill.book->set_FullName(m_document.path);
    if (old && old != fill.book && old->IsOpen())
        old->Close();
    fill.book->Activate();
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
                          const QString& preface, const QString& offerFolder)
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
        // The first offer is the folder given (else the home folder); after that, the folder
        // the user chose last.
        const QString folder = target != path          ? QFileInfo(target).absolutePath()
                               : offerFolder.isEmpty() ? QDir::homePath()
                                                       : offerFolder;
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

QString SpreadsheetLockOf(const QString& path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    const QString name = info.fileName();
    // Excel writes its owner file over the first two letters of a longer name.
    QStringList locks{QStringLiteral(".~lock.") + name + u'#', QStringLiteral("~$") + name};
    if (name.size() > 2)
        locks << QStringLiteral("~$") + name.mid(2);
    for (const QString& lock : locks)
        if (QFileInfo::exists(dir.filePath(lock)))
            return dir.filePath(lock);
    return {};
}

QString HeldBySpreadsheetWords(const QString& path, const QString& lock)
{
    return QStringLiteral("Книга\n%1\nоткрыта в программе электронных таблиц (рядом с ней лежит ее файл блокировки "
                          "%2). Сохраните и закройте книгу там, затем снова нажмите \"Выполнить\".\nНичего не "
                          "изменено.\n\nЕсли книга нигде не открыта, файл блокировки остался после сбоя программы: "
                          "удалите его.")
        .arg(QDir::toNativeSeparators(path), QFileInfo(lock).fileName());
}

} // namespace zk
