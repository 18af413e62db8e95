// A document workbook the user keeps, opened from its file into the program's spreadsheet
// application: what is refused at opening and why, which sheet becomes active, what each
// sheet is said to be, and what a build does to the file (asked first, copied aside, saved
// back; a sheet without anything to fill, a file gone or changed since it was opened).
#include "DocumentsFixture.h"

#include "documents/PreparedSheets.h"
#include "support/FileBytes.h"
#include "workbook/DocumentState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zk;
using namespace zk::test;

namespace {

const QString kDoc = QStringLiteral("ШКАБ.434110.002 ТУ");

// A driver over the example of a few components, and document workbook files written in
// its folder: a register "список", the document sheets given and a plain sheet.
class OpenedDocument : public testing::Test {
public:
    OpenedDocument()
    {
        SetComps(rig.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""},
                             {"C1", "Конденсатор", "К10-17в", "", "1 мкФ", kDoc, ""}});
        rig.workspace.set_HandOver([this](const QString& path) {
            handedOver << path;
            return true;
        });
    }

    // The header a formed sheet carries (one of the grids forming lays it on).
    static void FormedHeader(Worksheet& ws, int sod)
    {
        const std::vector<std::pair<const char*, const char*>> pe{
            {"C1", "Поз.\nобозна-\nчение"}, {"G1", "Наименование"}, {"M1", "Кол."}, {"N1", "Примечание"}};
        const std::vector<std::pair<const char*, const char*>> sp{
            {"C1", "Формат"},       {"D1", "Зона"}, {"E1", "Поз."},         {"G1", "Обозначение"},
            {"K1", "Наименование"}, {"M1", "Кол."}, {"N1", "Приме-\nчание"}};
        for (const auto& [cell, text] : sod == ds::PE_FORM ? pe : sp)
            ws.GetRange(QString::fromLatin1(cell)).set_Value(QString::fromUtf8(text));
    }

    struct SheetSpec {
        QString name;
        int sod; // 0: a plain sheet
    };

    // Writes a workbook of the sheets given (in order), `active` active; its path.
    QString WriteBook(const QString& fileName, const std::vector<SheetSpec>& sheets, const QString& active)
    {
        Application scratch;
        const WorkbookPtr book = scratch.WorkbooksAdd();
        WorksheetPtr last;
        for (const SheetSpec& s : sheets) {
            const WorksheetPtr ws = last ? book->Add(nullptr, last) : book->ActiveSheet();
            ws->set_Name(s.name);
            if (IsFormedState(s.sod))
                FormedHeader(*ws, s.sod);
            else if (s.sod != 0)
                rig.kalvex.DocumentBlank(ws, s.sod);
            else
                ws->SetValue(1, 1, CellValue::FromText(s.name == u"список" ? "Обозначение" : "Заметки"), true);
            last = ws;
        }
        book->Worksheets(active)->Activate();
        const QString path = rig.dir.filePath(fileName);
        XlsxWriter::Save(*book, path);
        return path;
    }

    // The usual document workbook: the register, an editable list of elements, a formed one
    // and a plain sheet.
    QString Project(const QString& active = QStringLiteral("ПЭ3"))
    {
        return WriteBook(QStringLiteral("Проект.xlsx"),
                         {{QStringLiteral("список"), 0},
                          {QStringLiteral("ПЭ3"), ds::PE_EDIT},
                          {QStringLiteral("ПЭ3 печать"), ds::PE_FORM},
                          {QStringLiteral("Заметки"), 0}},
                         active);
    }

    QString Backup() const { return rig.dir.filePath(QStringLiteral("Проект (копия).xlsx")); }

    DriverRig rig;
    QStringList handedOver;
};

// A file is opened only when it is a readable .xlsx workbook with its register and a sheet
// other than the register is to be active; otherwise the user is told why and nothing is
// open.
TEST_F(OpenedDocument, OpeningRefusesWhatIsNoPreparedWorkbook)
{
    struct Case {
        const char* name;
        std::function<QString(OpenedDocument&)> file;
        QString sheet;
        QStringList words; // parts of what the user is told
    };
    const std::vector<Case> cases{
        {"old format",
         [](OpenedDocument& t) {
             const QString xls = t.rig.dir.filePath(QStringLiteral("Проект.xls"));
             EXPECT_TRUE(QFile::copy(t.Project(), xls));
             return xls;
         },
         {},
         {"не является книгой Excel в формате .xlsx", "Проект.xls"}},
        {"damaged",
         [](OpenedDocument& t) {
             const QString path = t.rig.dir.filePath(QStringLiteral("Битая.xlsx"));
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(FileBytes(t.Project()).left(700));
             return path;
         },
         {},
         {"Не удалось прочитать книгу", "Битая.xlsx"}},
        {"missing",
         [](OpenedDocument& t) { return t.rig.dir.filePath(QStringLiteral("Нет такой.xlsx")); },
         {},
         {"Не удалось прочитать книгу", "Нет такой.xlsx"}},
        {"no register",
         [](OpenedDocument& t) {
             return t.WriteBook(QStringLiteral("Без реестра.xlsx"), {{QStringLiteral("ПЭ3"), ds::PE_EDIT}},
                                QStringLiteral("ПЭ3"));
         },
         {},
         {"нет листа \"список\"", "Без реестра.xlsx", "Книга не открыта."}},
        {"the register saved active",
         [](OpenedDocument& t) { return t.Project(QStringLiteral("список")); },
         {},
         {"Активен лист \"список\" — реестр документов книги", "создает новую книгу", "Книга не открыта"}},
        {"the register chosen",
         [](OpenedDocument& t) { return t.Project(); },
         QStringLiteral("список"),
         {"Активен лист \"список\"", "Книга не открыта"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedDocument& t = *this;
        t.rig.workspace.CloseDocumentWorkbook();
        QString error;
        EXPECT_EQ(t.rig.workspace.OpenDocumentWorkbook(c.file(t), c.sheet, &error), nullptr);
        for (const QString& part : c.words)
            EXPECT_TRUE(error.contains(part)) << error.toStdString();
        EXPECT_EQ(t.rig.workspace.DocumentWorkbook(), nullptr);
        EXPECT_EQ(t.rig.workspace.app().WorkbooksCount(), 0);
    }
}

// Opened, the workbook is the active one with the sheet saved active, or the one chosen;
// opening another replaces it, a refused one leaves it open, and closing it leaves builds
// to new workbooks.
TEST_F(OpenedDocument, OpeningMakesItTheWorkbookBuildsFill)
{
    DocumentWorkspace& w = rig.workspace;
    const QString path = Project();
    QString error;
    const WorkbookPtr book = w.OpenDocumentWorkbook(path, {}, &error);
    ASSERT_NE(book, nullptr) << error.toStdString();
    EXPECT_EQ(w.app().ActiveWorkbook(), book);
    EXPECT_EQ(PreparedSheet(w.app()), book->Worksheets(QStringLiteral("ПЭ3")));
    EXPECT_EQ(book->FullName(), QFileInfo(path).absoluteFilePath());

    const QString other =
        WriteBook(QStringLiteral("Другой.xlsx"), {{QStringLiteral("список"), 0}, {QStringLiteral("СП"), ds::SPA_EDIT}},
                  QStringLiteral("список"));
    EXPECT_EQ(w.OpenDocumentWorkbook(other, {}, &error), nullptr);
    EXPECT_EQ(w.DocumentWorkbook(), book) << "a refused workbook leaves the open one open";

    const WorkbookPtr second = w.OpenDocumentWorkbook(other, QStringLiteral("СП"), &error);
    ASSERT_NE(second, nullptr) << error.toStdString();
    EXPECT_FALSE(book->IsOpen());
    EXPECT_EQ(w.app().WorkbooksCount(), 1);
    EXPECT_EQ(PreparedSheet(w.app())->Name(), QStringLiteral("СП"));

    // The register chosen later: the workbook is closed, and the user is told.
    EXPECT_FALSE(w.ActivateDocumentSheet(QStringLiteral("список"), &error));
    EXPECT_TRUE(error.contains(u"Книга закрыта в программе")) << error.toStdString();
    EXPECT_EQ(w.DocumentWorkbook(), nullptr);
    EXPECT_EQ(PreparedSheet(w.app()), nullptr);

    const QByteArray before = FileBytes(path);
    ASSERT_NE(w.OpenDocumentWorkbook(path, QStringLiteral("Заметки"), &error), nullptr);
    w.CloseDocumentWorkbook();
    EXPECT_EQ(w.app().ActiveWorkbook(), nullptr);
    rig.Create(kKindPE);
    EXPECT_EQ(FileBytes(path), before) << "the closed workbook's file is not written";
    EXPECT_EQ(QFileInfo(rig.workspace.LastSavedPath()).dir(), QDir(rig.dir.path()));
    EXPECT_NE(rig.workspace.LastSavedPath(), path);
}

// Each sheet is listed with what the formatter recognises and what a build does to it.
TEST_F(OpenedDocument, SheetsAreListedWithWhatABuildDoesToThem)
{
    const QString path = WriteBook(QStringLiteral("Все.xlsx"),
                                   {{QStringLiteral("список"), 0},
                                    {QStringLiteral("ПЭ3"), ds::PE_EDIT},
                                    {QStringLiteral("ПЭ3 зона"), ds::PE_EDIT_Z},
                                    {QStringLiteral("СП"), ds::SPA_EDIT},
                                    {QStringLiteral("ВП"), ds::VPA_EDIT},
                                    {QStringLiteral("ПЭ3 печать"), ds::PE_FORM},
                                    {QStringLiteral("СП печать"), ds::SPA_FORM},
                                    {QStringLiteral("ТС"), ds::TB_EDIT},
                                    {QStringLiteral("Заметки"), 0}},
                                   QStringLiteral("ПЭ3"));
    const WorkbookPtr book = XlsxReader::Load(path);
    QStringList listed;
    for (const DocumentSheetChoice& c : DocumentSheetChoices(*book, rig.kalvex))
        listed << c.name + u'|' + c.what + u'|' + c.fill;
    EXPECT_EQ(listed, (QStringList{
                          "список|реестр документов книги|при нем \"Выполнить\" создает новую книгу",
                          "ПЭ3|перечень элементов, редактируемый|будет заполнен заново по проекту",
                          "ПЭ3 зона|перечень элементов с графой \"Зона\", редактируемый|будет заполнен заново по "
                          "проекту",
                          "СП|спецификация, редактируемая|строки проекта будут добавлены ниже имеющихся",
                          "ВП|ведомость покупных изделий, редактируемая|будет заполнена заново по проекту",
                          "ПЭ3 печать|перечень элементов, оформленный|\"Выполнить\" ничего на нем не построит",
                          "СП печать|спецификация, оформленная|\"Выполнить\" ничего на нем не построит",
                          "ТС|таблица соединений, редактируемая|\"Выполнить\" ничего на нем не построит",
                          "Заметки|не документ|\"Выполнить\" ничего на нем не построит",
                      }));
}

// A build on a sheet that gets nothing says why and writes nothing: no question, no copy,
// the file as it was.
TEST_F(OpenedDocument, ASheetWithNothingToFillIsSaidSo)
{
    for (const QString& sheet : {QStringLiteral("ПЭ3 печать"), QStringLiteral("Заметки")}) {
        SCOPED_TRACE(sheet.toStdString());
        rig.prompter.clear();
        const QString path = Project();
        const QByteArray before = FileBytes(path);
        QString error;
        ASSERT_NE(rig.workspace.OpenDocumentWorkbook(path, sheet, &error), nullptr) << error.toStdString();
        rig.Create(kKindPE);
        ASSERT_EQ(rig.prompter.shown().size(), 1u);
        const auto& told = rig.prompter.shown()[0];
        EXPECT_EQ(told.title, QStringLiteral("Зорвик"));
        EXPECT_EQ(told.icon, MsgIcon::Warning);
        EXPECT_TRUE(told.text.startsWith(
            QStringLiteral("Лист \"%1\" книги\n%2\nне заполнен: это ").arg(sheet, QDir::toNativeSeparators(path))))
            << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith(u"Ничего не изменено.")) << told.text.toStdString();
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(Backup()));
        EXPECT_TRUE(handedOver.isEmpty());
        EXPECT_EQ(rig.host.beeps, 1);
        rig.host.beeps = 0;
    }
}

// The file as the build finds it: gone since it was opened, nothing is written and the user
// is told; changed since, the question says so and "Нет" leaves it, "Да" keeps the changed
// file in the copy and saves the workbook over it; saved, it counts as unchanged again.
TEST_F(OpenedDocument, TheFileIsNotOverwrittenUnasked)
{
    const QString path = Project();
    QString error;
    ASSERT_NE(rig.workspace.OpenDocumentWorkbook(path, {}, &error), nullptr) << error.toStdString();

    // Gone.
    const QString away = rig.dir.filePath(QStringLiteral("В сторону.xlsx"));
    ASSERT_TRUE(QFile::rename(path, away));
    rig.Create(kKindPE);
    ASSERT_EQ(rig.prompter.shown().size(), 1u);
    EXPECT_TRUE(rig.prompter.shown()[0].text.startsWith(
        QStringLiteral("Файл книги\n%1\nне найден").arg(QDir::toNativeSeparators(path))));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(Backup()));
    EXPECT_TRUE(handedOver.isEmpty());

    // Back, and changed meanwhile by another program (a sheet more).
    ASSERT_TRUE(QFile::rename(away, path));
    const QString changedBook =
        WriteBook(QStringLiteral("Изменена.xlsx"),
                  {{QStringLiteral("список"), 0}, {QStringLiteral("ПЭ3"), ds::PE_EDIT}, {QStringLiteral("Новый"), 0}},
                  QStringLiteral("ПЭ3"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(changedBook, path));
    const QByteArray changed = FileBytes(path);
    const QString changeWords = QStringLiteral("Файл книги изменен после того, как книга была открыта в программе");
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        rig.prompter.clear();
        rig.prompter.Answer(answer);
        rig.Create(kKindPE);
        ASSERT_GE(rig.prompter.shown().size(), 1u);
        const auto& asked = rig.prompter.shown()[0];
        EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
        EXPECT_TRUE(asked.text.startsWith(changeWords)) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(QStringLiteral("Лист \"ПЭ3\" книги\n%1\nбудет заполнен заново по проекту. "
                                                       "Копия книги будет сохранена в файле\n%2")
                                            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(Backup()))))
            << asked.text.toStdString();
    }
    EXPECT_EQ(FileBytes(Backup()), changed);
    const WorkbookPtr saved = XlsxReader::Load(path);
    EXPECT_EQ(saved->FindSheet(QStringLiteral("Новый")), nullptr) << "the workbook of the program replaced it";
    EXPECT_EQ(saved->Worksheets(QStringLiteral("ПЭ3"))->CellText(3, 1), QStringLiteral("C1"));
    EXPECT_EQ(handedOver, QStringList{path});

    // Saved by the build, the file is the workbook's own again: asked without the change.
    rig.prompter.clear();
    rig.Create(kKindPE);
    ASSERT_GE(rig.prompter.shown().size(), 1u);
    EXPECT_FALSE(rig.prompter.shown()[0].text.contains(changeWords));
    EXPECT_TRUE(QFileInfo::exists(rig.dir.filePath(QStringLiteral("Проект (копия) (2).xlsx"))));
}

} // namespace
