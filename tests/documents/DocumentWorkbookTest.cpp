// A document workbook the user keeps, opened from its file into the program's spreadsheet
// application: what is refused at opening and why, which sheet becomes active, what each
// sheet is said to be, and what a build does to the file (asked first, copied aside, read
// anew and written back with only what it fills changed; a sheet without anything to fill,
// a file gone, changed since, held open by the spreadsheet program, or refusing the save).
#include "DocumentsFixture.h"

#include "documents/PreparedSheets.h"
#include "forming/SheetDump.h"
#include "support/FileBytes.h"
#include "support/OtherPrograms.h"
#include "support/PackageEntries.h"
#include "support/UnprivilegedFileAccess.h"
#include "workbook/DocumentState.h"

#include <QJsonArray>
#include <sys/stat.h>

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

    // What a user does in the spreadsheet program and saves there: the file read, changed
    // and written again.
    static void UserSaves(const QString& path, const std::function<void(Workbook&)>& change)
    {
        const WorkbookPtr book = XlsxReader::Load(path);
        change(*book);
        XlsxWriter::Save(*book, path);
    }

    void Open(const QString& path, const QString& sheet)
    {
        QString error;
        ASSERT_NE(rig.workspace.OpenDocumentWorkbook(path, sheet, &error), nullptr) << error.toStdString();
    }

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
    EXPECT_TRUE(error.startsWith(u"Выбран лист \"список\"")) << error.toStdString();
    EXPECT_TRUE(error.contains(u"книга закрыта в программе (файл не изменен), и \"Выполнить\" снова создает новую "
                               u"книгу"))
        << error.toStdString();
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
    // As the Execute dialog says it of the sheet chosen: one sentence each.
    QStringList said;
    for (const DocumentSheetChoice& c : DocumentSheetChoices(*book, rig.kalvex))
        if (c.name == u"ПЭ3" || c.name == u"СП" || c.name == u"Заметки")
            said << PreparedTargetWords(*book, c);
    EXPECT_EQ(said, (QStringList{
                        "Лист \"ПЭ3\" книги Все.xlsx (перечень элементов, редактируемый) будет заполнен заново по "
                        "проекту.",
                        "Лист \"СП\" книги Все.xlsx (спецификация, редактируемая): строки проекта будут добавлены ниже "
                        "имеющихся.",
                        "Лист \"Заметки\" книги Все.xlsx (не документ): \"Выполнить\" ничего на нем не построит.",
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

// A sheet filled in the user's workbook is what a fresh build of its kind makes, cell for
// cell with every format, row height, column width and merge: a list of elements built
// anew over a blank one and over the fresh build itself kept with a register and saved by
// LibreOffice (with the page-end formats the build left on it), and a specification's rows
// appended below its heading.
TEST_F(OpenedDocument, AFilledSheetIsWhatAFreshBuildMakes)
{
    ASSERT_FALSE(Soffice().isEmpty()) << "LibreOffice is part of the test setup";
    std::vector<CompText> comps;
    for (int i = 1; i <= 40; ++i)
        comps.push_back(
            {QStringLiteral("R%1").arg(i), "Резистор", "Р1-12", "", QStringLiteral("%1 кОм").arg(i % 7 + 1), kDoc, ""});
    for (int i = 1; i <= 12; ++i)
        comps.push_back({QStringLiteral("C%1").arg(i), "Конденсатор", "К10-17в", "",
                         QStringLiteral("%1 мкФ").arg(i % 3 + 1), kDoc, ""});
    SetComps(rig.model, comps);
    rig.settings.gsOutPeFor = rig.settings.gsOutSpFor = QStringLiteral("2");
    struct Case {
        const char* name;
        QString kind;
        int sod;
        bool overTheBuild; // else over a blank sheet of the kind
    };
    for (const Case& c : {Case{"list of elements", kKindPE, ds::PE_EDIT, false},
                          Case{"list of elements over the build", kKindPE, ds::PE_EDIT, true},
                          Case{"specification", kKindSP, ds::SPA_EDIT, false}}) {
        SCOPED_TRACE(c.name);
        rig.workspace.CloseDocumentWorkbook();
        rig.Create(c.kind);
        const QString fresh = rig.workspace.LastSavedPath();
        QString path =
            WriteBook(QStringLiteral("Подготовлена.xlsx"),
                      {{QStringLiteral("список"), 0}, {QStringLiteral("Документ"), c.sod}}, QStringLiteral("Документ"));
        if (c.overTheBuild) {
            const WorkbookPtr book = XlsxReader::Load(fresh);
            book->Worksheets(1)->set_Name(QStringLiteral("Документ"));
            book->Add(book->Worksheets(1))->set_Name(QStringLiteral("список"));
            book->Worksheets(QStringLiteral("Документ"))->Activate();
            XlsxWriter::Save(*book, path);
            const QString lo = rig.dir.filePath(QStringLiteral("lo"));
            QDir().mkpath(lo);
            ASSERT_TRUE(Convert(path, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), lo, rig.dir.filePath("profile")));
            QFile::remove(path);
            path = QDir(lo).filePath(QStringLiteral("Подготовлена.xlsx"));
        }
        Open(path, QStringLiteral("Документ"));
        rig.prompter.Answer(MsgAnswer::Yes);
        rig.Create(c.kind);
        ASSERT_EQ(rig.workspace.LastSavedPath(), path);
        // The appended specification numbers its positions (column C), as a fresh one does not.
        const auto dump = [&](const Workbook& book, Worksheet& ws) {
            QStringList lines = DumpSheet(book, ws, 8).split(u'\n');
            if (c.sod == ds::SPA_EDIT)
                lines.removeIf([](const QString& line) { return line.startsWith(u'C') && line[1].isDigit(); });
            return lines;
        };
        const WorkbookPtr built = XlsxReader::Load(fresh), filled = XlsxReader::Load(path);
        const QStringList want = dump(*built, *built->Worksheets(1));
        const QStringList got = dump(*filled, *filled->Worksheets(QStringLiteral("Документ")));
        for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
            EXPECT_EQ(got.value(i), want.value(i)) << "line " << i;
        QFile::remove(path);
    }
}

// The file as the build finds it: gone since it was opened, nothing is written and the user
// is told. Saved meanwhile in the spreadsheet program, the fill starts from the file as it is
// then: what the user saved there (a sheet more, a note typed) stays, before the first fill
// and between two, and the question has nothing to warn about.
TEST_F(OpenedDocument, EachFillStartsFromTheFileAsItIs)
{
    const QString path = Project();
    Open(path, {});

    // Gone.
    const QString away = rig.dir.filePath(QStringLiteral("В сторону.xlsx"));
    ASSERT_TRUE(QFile::rename(path, away));
    rig.Create(kKindPE);
    ASSERT_EQ(rig.prompter.shown().size(), 1u);
    EXPECT_TRUE(rig.prompter.shown()[0].text.startsWith(
        QStringLiteral("Файл книги\n%1\nне найден").arg(QDir::toNativeSeparators(path))));
    EXPECT_TRUE(rig.prompter.shown()[0].text.endsWith(u"Ничего не изменено."));
    EXPECT_EQ(rig.host.results.last(), QStringLiteral("Документ не заполнен: книга не изменена"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(Backup()));
    EXPECT_TRUE(handedOver.isEmpty());

    // Back, and saved by the user with a sheet more and a note typed.
    ASSERT_TRUE(QFile::rename(away, path));
    UserSaves(path, [](Workbook& book) {
        book.Add(nullptr, book.Worksheets(QStringLiteral("Заметки")))->set_Name(QStringLiteral("Новый"));
        book.Worksheets(QStringLiteral("Заметки"))
            ->SetValue(2, 1, CellValue::FromText(QStringLiteral("Позвонить")), true);
    });
    const QByteArray changed = FileBytes(path);
    rig.prompter.clear();
    rig.prompter.Answer(MsgAnswer::Yes);
    rig.Create(kKindPE);
    ASSERT_EQ(rig.prompter.shown().size(), 1u);
    EXPECT_EQ(rig.prompter.shown()[0].text,
              QStringLiteral("Лист \"ПЭ3\" книги\n%1\nбудет заполнен заново по проекту. Копия книги будет сохранена "
                             "в файле\n%2\nПродолжить?")
                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(Backup())));
    EXPECT_EQ(FileBytes(Backup()), changed);
    {
        const WorkbookPtr saved = XlsxReader::Load(path);
        EXPECT_NE(saved->FindSheet(QStringLiteral("Новый")), nullptr);
        EXPECT_EQ(saved->Worksheets(QStringLiteral("Заметки"))->CellText(2, 1), QStringLiteral("Позвонить"));
        EXPECT_EQ(saved->Worksheets(QStringLiteral("ПЭ3"))->CellText(3, 1), QStringLiteral("C1"));
    }
    EXPECT_EQ(handedOver, QStringList{path});

    // Saved again between two fills: the second keeps it too.
    UserSaves(path, [](Workbook& book) {
        book.Worksheets(QStringLiteral("Заметки"))
            ->SetValue(3, 1, CellValue::FromText(QStringLiteral("Согласовано")), true);
    });
    rig.prompter.Answer(MsgAnswer::Yes);
    rig.Create(kKindPE);
    const WorkbookPtr again = XlsxReader::Load(path);
    EXPECT_EQ(again->Worksheets(QStringLiteral("Заметки"))->CellText(2, 1), QStringLiteral("Позвонить"));
    EXPECT_EQ(again->Worksheets(QStringLiteral("Заметки"))->CellText(3, 1), QStringLiteral("Согласовано"));
    EXPECT_EQ(again->Worksheets(QStringLiteral("ПЭ3"))->CellText(3, 1), QStringLiteral("C1"));
    EXPECT_TRUE(QFileInfo::exists(rig.dir.filePath(QStringLiteral("Проект (копия) (2).xlsx"))));
}

// A fill whose save fails (the file is read-only) and is cancelled in the dialog that offers
// another place (which begins beside the workbook) leaves nothing behind: the file as it
// was, and the next fill, the file writable again, appends one block of rows, as a single
// fill of the same file does.
TEST_F(OpenedDocument, AFillThatIsNotSavedLeavesNothingBehind)
{
    const std::vector<SheetSpec> sheets{{QStringLiteral("список"), 0}, {QStringLiteral("СП"), ds::SPA_EDIT}};
    const QString path = WriteBook(QStringLiteral("Проект.xlsx"), sheets, QStringLiteral("СП"));
    const QString single = WriteBook(QStringLiteral("Эталон.xlsx"), sheets, QStringLiteral("СП"));
    Open(single, {});
    rig.prompter.Answer(MsgAnswer::Yes);
    rig.Create(kKindSP);
    const QStringList once = Dump(*XlsxReader::Load(single)->Worksheets(QStringLiteral("СП")));
    ASSERT_GT(once.size(), 3);

    Open(path, {});
    const QByteArray before = FileBytes(path);
    // An ordinary user may write in the folder, but not the file.
    ::chmod(QFile::encodeName(rig.dir.path()).constData(), 0777);
    ::chmod(QFile::encodeName(path).constData(), 0444);
    rig.prompter.clear();
    rig.prompter.Answer(MsgAnswer::Yes);
    rig.prompter.AnswerSaveFile(std::nullopt);
    {
        UnprivilegedFileAccess asUser;
        rig.Create(kKindSP);
    }
    const auto& shown = rig.prompter.shown();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[1].text.startsWith(QStringLiteral("Не удалось сохранить документ в файле\n")
                                         + QDir::toNativeSeparators(path)))
        << shown[1].text.toStdString();
    EXPECT_TRUE(shown[2].isSaveDialog);
    EXPECT_EQ(shown[2].text, rig.dir.filePath(QStringLiteral("Проект (2).xlsx")));
    EXPECT_EQ(shown[3].text, QStringLiteral("Документ не сохранен."));
    EXPECT_EQ(rig.host.results.last(), QStringLiteral("Документ не сохранен"));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(handedOver.size() == 1 && handedOver[0] == single);

    ::chmod(QFile::encodeName(path).constData(), 0644);
    rig.prompter.Answer(MsgAnswer::Yes);
    rig.Create(kKindSP);
    EXPECT_EQ(Dump(*XlsxReader::Load(path)->Worksheets(QStringLiteral("СП"))), once);
}

// A workbook the spreadsheet program holds open (its lock file beside it, LibreOffice's or
// Excel's, also one that appears while the question waits) is not written: the user is
// told to save and close it there; nothing is copied or written.
TEST_F(OpenedDocument, AWorkbookOpenInTheSpreadsheetProgramIsNotWritten)
{
    struct Case {
        const char* name;
        QString lock;
        bool whileAsked;
    };
    const std::vector<Case> cases{
        {"LibreOffice", QStringLiteral(".~lock.Проект.xlsx#"), false},
        {"Excel", QStringLiteral("~$Проект.xlsx"), false},
        {"Excel over the first letters", QStringLiteral("~$оект.xlsx"), false},
        {"opened while asked", QStringLiteral(".~lock.Проект.xlsx#"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.prompter.clear();
        const QString path = Project();
        Open(path, {});
        const QByteArray before = FileBytes(path);
        const QString lock = rig.dir.filePath(c.lock);
        auto makeLock = [&] {
            QFile f(lock);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        };
        if (c.whileAsked)
            rig.prompter.set_WhileShown([&](const QString&) { makeLock(); });
        else
            makeLock();
        rig.prompter.Answer(MsgAnswer::Yes);
        rig.Create(kKindPE);
        rig.prompter.set_WhileShown({});
        const auto& shown = rig.prompter.shown();
        ASSERT_EQ(shown.size(), c.whileAsked ? 2u : 1u);
        const QString& told = shown.back().text;
        EXPECT_TRUE(told.startsWith(
            QStringLiteral("Книга\n%1\nоткрыта в программе электронных таблиц").arg(QDir::toNativeSeparators(path))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(c.lock)) << told.toStdString();
        EXPECT_TRUE(told.contains(u"Сохраните и закройте книгу там, затем снова нажмите \"Выполнить\"."));
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_FALSE(QFileInfo::exists(Backup()));
        EXPECT_TRUE(handedOver.isEmpty());
        EXPECT_EQ(rig.host.results.last(), QStringLiteral("Документ не заполнен: книга не изменена"));
        ASSERT_TRUE(QFile::remove(lock));
    }
}

// What openpyxl reads of a workbook but the sheets filled, and of the specification's sheet
// what the fill does not touch: the note beside it with its comment.
QJsonObject NotFilled(QJsonObject all)
{
    QJsonObject sheets = all[u"sheets"].toObject();
    const QJsonObject spec = sheets[u"СП"].toObject();
    QJsonObject kept;
    kept[u"L3"] = spec[u"cells"].toObject()[u"L3"];
    kept[u"comments"] = spec[u"comments"];
    sheets[u"СП"] = kept;
    sheets.remove(u"ПЭ3");
    all[u"sheets"] = sheets;
    all.remove(u"active");
    return all;
}

// The user's workbook as it comes from elsewhere, made by openpyxl and the same saved again
// by LibreOffice, with what the program does not model (formulas of several functions, a
// comment, a validation, a conditional format, a defined name, a chart, a picture, a hidden
// sheet, a note beside the specification): a fill of its specification and then of its
// list of elements changes those sheets alone. openpyxl reads everything else as it was, and
// the package's other parts are the file's own bytes.
TEST_F(OpenedDocument, AFillChangesOnlyWhatItFills)
{
    ASSERT_FALSE(Soffice().isEmpty()) << "LibreOffice is part of the test setup";
    const QString base = WriteBook(
        QStringLiteral("Основа.xlsx"),
        {{QStringLiteral("список"), 0}, {QStringLiteral("СП"), ds::SPA_EDIT}, {QStringLiteral("ПЭ3"), ds::PE_EDIT}},
        QStringLiteral("СП"));
    const QString made = rig.dir.filePath(QStringLiteral("Проект.xlsx"));
    ASSERT_TRUE(
        MakeWithOpenpyxl(QStringLiteral("userbook"), made,
                         QStringLiteral(R"({"base": "%1", "notes": [["СП", "L3", "Сверить с КД"]]})").arg(base)));
    const QString loDir = rig.dir.filePath(QStringLiteral("lo"));
    QDir().mkpath(loDir);
    ASSERT_TRUE(Convert(made, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), loDir, rig.dir.filePath("profile")));
    for (const QString& path : {made, QDir(loDir).filePath(QStringLiteral("Проект.xlsx"))}) {
        SCOPED_TRACE(path.toStdString());
        const QJsonObject was = ReadWithOpenpyxl(path);
        const Entries entriesBefore = Unzip(path);
        Open(path, QStringLiteral("СП"));
        rig.prompter.Answer(MsgAnswer::Yes);
        rig.Create(kKindSP);
        QString error;
        ASSERT_TRUE(rig.workspace.ActivateDocumentSheet(QStringLiteral("ПЭ3"), &error)) << error.toStdString();
        rig.prompter.Answer(MsgAnswer::Yes);
        rig.Create(kKindPE);

        const QJsonObject is = ReadWithOpenpyxl(path);
        EXPECT_EQ(NotFilled(is), NotFilled(was));
        const QJsonObject calc = is[u"sheets"].toObject()[u"Расчет"].toObject()[u"cells"].toObject();
        for (const auto& [cell, formula] : std::vector<std::pair<const char*, const char*>>{
                 {"B4", "=SUM(B1:B3)"}, {"B5", "=B1*B2+1"}, {"B6", "=VLOOKUP(\"C\",D1:E3,2,FALSE"}})
            EXPECT_TRUE(calc[QString::fromLatin1(cell)].toObject()[u"value"].toString().startsWith(formula)) << cell;
        EXPECT_EQ(is[u"charts"].toObject().size(), 1);
        EXPECT_EQ(is[u"sheets"].toObject()[u"Расчет"].toObject()[u"images"].toInt(), 1);
        const QStringList spec = Dump(*XlsxReader::Load(path)->Worksheets(QStringLiteral("СП")));
        EXPECT_TRUE(spec.join(u'\n').contains(u"R1")) << spec.join(u'\n').toStdString();
        EXPECT_EQ(XlsxReader::Load(path)->Worksheets(QStringLiteral("ПЭ3"))->CellText(3, 1), QStringLiteral("C1"));

        // Every part of the package but the two sheets' and the cell formats' is the file's
        // own, byte for byte.
        const Entries entriesAfter = Unzip(path);
        std::set<std::string> differ;
        for (const auto& [name, bytes] : entriesBefore)
            if (!entriesAfter.count(name) || entriesAfter.at(name) != bytes)
                differ.insert(name);
        EXPECT_EQ(differ.size(), 3u);
        EXPECT_TRUE(differ.count("xl/styles.xml"));
        EXPECT_EQ(entriesAfter.size(), entriesBefore.size());
        rig.workspace.CloseDocumentWorkbook();
    }
}

} // namespace
