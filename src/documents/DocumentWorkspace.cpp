#include "documents/DocumentWorkspace.h"

#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"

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

WorkbookPtr DocumentWorkspace::OpenDocumentWorkbook(const QString& path, const QString& activeSheet, QString* error)
{
    try {
        WorkbookPtr book = XlsxReader::Load(path);
        book->set_FullName(QFileInfo(path).absoluteFilePath());
        book = m_app.WorkbooksAdopt(book);
        if (!activeSheet.isEmpty())
            book->Worksheets(activeSheet)->Activate();
        return book;
    } catch (const SheetError& e) {
        if (error)
            *error = e.Description();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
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
