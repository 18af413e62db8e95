/*
 * Holds the process's open workbooks in order, and the active one as a raw pointer, and finds
 * books by 1-based index or by name regardless of case. ActiveWorkbook looks that pointer up in
 * the list rather than following it, so a pointer left from a removed book reads as none.
 * Workbooks report activation and removal through ActivateWorkbook and ForgetWorkbook. Failed
 * lookups throw through sheeterr.
 */
#include "platform/spreadsheet/Application.h"

#include "platform/spreadsheet/SheetError.h"
#include "platform/text/TextRules.h"

namespace zk {

Application::Application() = default;

Application::~Application()
{
    // m_books is moved out and then cleared, since a moved-from vector is valid but not surely
    // empty. A ForgetWorkbook reached from Close then edits an empty list, not the one being
    // walked.
    const std::vector<WorkbookPtr> books = std::move(m_books);
    m_books.clear();
    for (auto& b : books)
        b->Close();
}

WorkbookPtr Application::WorkbooksAdd()
{
    // The serial is raised before use and never reused: the first book ends in 1, and the next
    // still ends in 2 after the first one closes.
    auto book = std::make_shared<Workbook>(this, QStringLiteral("Книга%1").arg(++m_bookSerial), m_sheetsInNew);
    m_books.push_back(book);
    m_active = book.get();
    return book;
}

WorkbookPtr Application::WorkbooksAdopt(const WorkbookPtr& book)
{
    if (!book)
        sheeterr::Throw(sheeterr::kObjectRequired, QStringLiteral("Нет книги"));
    // A book already in the list is returned as it is and does not become active.
    book->AttachTo(this);
    for (auto& b : m_books)
        if (b == book)
            return book;
    m_books.push_back(book);
    m_active = book.get();
    return book;
}

WorkbookPtr Application::Workbooks(int index) const
{
    if (index < 1 || index > WorkbooksCount())
        sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет книги с номером %1").arg(index));
    return m_books[index - 1];
}

WorkbookPtr Application::Workbooks(const QString& name) const
{
    for (auto& b : m_books)
        if (TextEqualsNoCase(b->Name(), name))
            return b;
    sheeterr::Throw(sheeterr::kSubscriptOutOfRange, QStringLiteral("Нет книги с именем \"%1\"").arg(name));
}

WorkbookPtr Application::ActiveWorkbook() const
{
    for (auto& b : m_books)
        if (b.get() == m_active)
            return b;
    return nullptr;
}

WorksheetPtr Application::ActiveSheet() const
{
    auto b = ActiveWorkbook();
    return b ? b->ActiveSheet() : nullptr;
}

zk::Window Application::ActiveWindow() const
{
    auto ws = ActiveSheet();
    if (!ws)
        sheeterr::Throw(91, QStringLiteral("Нет открытой книги"));
    return zk::Window(ws);
}

Range Application::Selection() const { return ActiveWindow().Selection(); }

Range Application::GetRange(const QString& address) const
{
    // The last '!' splits the sheet from the cells. "'Лист 1'!A1:B2" gives the sheet "Лист 1",
    // with its quotes stripped and doubled ones undone, and the cells "A1:B2". The sheet is looked
    // up in the active workbook only.
    const qsizetype bang = address.lastIndexOf(u'!');
    if (bang < 0) {
        auto ws = ActiveSheet();
        if (!ws)
            sheeterr::Throw(91, QStringLiteral("Нет открытой книги"));
        return ws->GetRange(address);
    }
    QString sheet = address.left(bang);
    if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    auto book = ActiveWorkbook();
    if (!book)
        sheeterr::Throw(91, QStringLiteral("Нет открытой книги"));
    return book->Worksheets(sheet)->GetRange(address.mid(bang + 1));
}

void Application::set_SheetsInNewWorkbook(int v)
{
    if (v < 1 || v > 255)
        sheeterr::Fail(QStringLiteral("Недопустимое число листов: %1").arg(v));
    m_sheetsInNew = v;
}

void Application::ActivateWorkbook(Workbook* book) { m_active = book; }

void Application::ForgetWorkbook(Workbook* book)
{
    std::erase_if(m_books, [&](const WorkbookPtr& b) { return b.get() == book; });
    // Removing the active book makes the last book left active, or none.
    if (m_active == book)
        m_active = m_books.empty() ? nullptr : m_books.back().get();
}

} // namespace zk
