#include "DocumentsFixture.h"
#include "support/FileBytes.h"

#include "platform/spreadsheet/Range.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace zk;
using namespace zk::test;

namespace {

const QString kDoc = QStringLiteral("ШКАБ.434110.002 ТУ");

// One driver with its host, formatter and output folder, and the files handed over.
struct Session {
    Session()
    {
        SetComps(rig.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""},
                             {"R2", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""},
                             {"C1", "Конденсатор", "К10-17в", "", "1 мкФ", kDoc, ""}});
        rig.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
        rig.workspace.set_HandOver([this](const QString& path) {
            handedOver << path;
            return handOverWorks;
        });
    }

    // A workbook as a user prepares it: a register "список" and a document sheet of the
    // given kind, which is active.
    WorksheetPtr Prepared(int sod)
    {
        Application& app = rig.workspace.app();
        const WorkbookPtr book = app.WorkbooksAdd();
        book->ActiveSheet()->set_Name(QStringLiteral("список"));
        const WorksheetPtr doc = book->Add(nullptr, book->ActiveSheet());
        doc->set_Name(QStringLiteral("Документ"));
        if (sod != 0)
            rig.kalvex.DocumentBlank(doc, sod);
        doc->Activate();
        return doc;
    }

    DriverRig rig;
    QStringList handedOver;
    bool handOverWorks = true;
};

class DriverTest : public testing::Test, public Session {};

TEST_F(DriverTest, OutputModesDecideForming)
{
    struct Case {
        QString kind, mode;
        QStringList calls;
        std::optional<bool> forPrint;
        QString formingText;
    };
    const QStringList pageEnds{"PageSpliterUpdate", "PageSpliterDelete"};
    const std::vector<Case> cases{
        {kKindPE, "0", pageEnds + QStringList{"Forming"}, true, "Оформление для печати..."},
        {kKindPE, "1", pageEnds + QStringList{"Forming"}, false, "Оформление для простмотра..."},
        {kKindPE, "2", pageEnds, std::nullopt, ""},
        {kKindPE, "7", pageEnds, std::nullopt, ""},
        {kKindSP, "0", pageEnds + pageEnds + QStringList{"Forming"}, true, "Оформление для печати..."},
        {kKindVP, "1", pageEnds + QStringList{"Forming"}, false, "Оформление для простмотра..."},
        {kKindRC, "0", {}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        DriverRig r;
        SetComps(r.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""}});
        r.settings.gsOutPeFor = r.settings.gsOutSpFor = r.settings.gsOutVpFor = c.mode;
        r.Create(c.kind, {VariantRow{}}, 3);
        SCOPED_TRACE((c.kind + u' ' + c.mode).toStdString());
        EXPECT_EQ(r.kalvex.calls, c.calls);
        EXPECT_EQ(r.kalvex.forPrint, c.forPrint);
        // Printed or viewed, records that page ends would split move to the next sheet: the
        // view shows the sheets the print has.
        EXPECT_EQ(r.kalvex.carryRecords, c.forPrint.has_value() ? std::optional<bool>(true) : std::nullopt);
        if (c.forPrint) {
            EXPECT_EQ(r.kalvex.firstPage, 3);
        }
        EXPECT_EQ(r.host.states.contains(QStringLiteral("Оформление для печати..."))
                      || r.host.states.contains(QStringLiteral("Оформление для простмотра...")),
                  !c.formingText.isEmpty());
        if (!c.formingText.isEmpty()) {
            EXPECT_TRUE(r.host.states.contains(c.formingText));
        }
        EXPECT_EQ(r.host.ready, (std::vector<bool>{false, true}));
        EXPECT_EQ(r.host.beeps, 1);
        EXPECT_TRUE(QFileInfo::exists(r.workspace.LastSavedPath()));
    }
}

TEST_F(DriverTest, ReliabilityMakesANamedBlankSheet)
{
    rig.Create(kKindRC);
    EXPECT_TRUE(rig.host.states.contains(QStringLiteral("Заполнение расчета надежности...")));
    const WorkbookPtr book = rig.Saved();
    EXPECT_EQ(book->Worksheets(1)->Name(), QStringLiteral("АБВГ.468332.015"));
    EXPECT_EQ(book->Worksheets(1)->UsedArea().r2, 1);
}

TEST_F(DriverTest, EmptyKindWithoutPreparedSheetOnlyWarns)
{
    rig.Create(QString());
    ASSERT_EQ(rig.prompter.shown().size(), 1u);
    EXPECT_EQ(rig.prompter.shown()[0].text,
              QStringLiteral("Лист MS Excel, подготовленный для оформления программй Kalvex, не доступен"));
    EXPECT_EQ(rig.prompter.shown()[0].title, QStringLiteral("Зорвик"));
    EXPECT_EQ(rig.workspace.app().WorkbooksCount(), 0);
    EXPECT_TRUE(rig.workspace.LastSavedPath().isEmpty());
}

// Which road a request takes: a new workbook unless the active workbook holds "список" and
// another sheet is active, which is then filled by its own kind whatever kind was asked.
TEST_F(DriverTest, SessionCases)
{
    struct Case {
        const char* name;
        WorksheetPtr (*prepare)(Session&); // makes the active sheet, or none
        bool newWorkbook;
        QString firstCell; // of the active sheet's first data row afterwards
    };
    const std::vector<Case> cases{
        {"no workbook", [](Session&) { return WorksheetPtr(); }, true, {}},
        {"no список",
         [](Session& t) {
             const WorkbookPtr b = t.rig.workspace.app().WorkbooksAdd();
             t.rig.kalvex.DocumentBlank(b->ActiveSheet(), ds::PE_EDIT);
             return b->ActiveSheet();
         },
         true,
         {}},
        {"список active",
         [](Session& t) {
             t.Prepared(ds::PE_EDIT);
             const WorkbookPtr b = t.rig.workspace.app().ActiveWorkbook();
             b->Worksheets(QStringLiteral("список"))->Activate();
             return b->Worksheets(QStringLiteral("Документ"));
         },
         true,
         {}},
        {"list of elements", [](Session& t) { return t.Prepared(ds::PE_EDIT); }, false, "C1"},
        {"list of elements with zone",
         [](Session& t) {
             t.rig.settings.gbPEWithFieldZona = true;
             return t.Prepared(ds::PE_EDIT_Z);
         },
         false, ""},
        {"purchased items", [](Session& t) { return t.Prepared(ds::VPA_EDIT); }, false, ""},
        {"formed list", [](Session& t) { return t.Prepared(ds::PE_FORM); }, false, ""},
        {"no document", [](Session& t) { return t.Prepared(0); }, false, ""},
    };
    for (const Case& c : cases) {
        Session t;
        SCOPED_TRACE(c.name);
        t.rig.settings.gsOutPeFor = "0";
        const WorksheetPtr active = c.prepare(t);
        const int books = t.rig.workspace.app().WorkbooksCount();
        t.rig.Create(kKindSP);
        EXPECT_EQ(t.rig.workspace.app().WorkbooksCount(), books + (c.newWorkbook ? 1 : 0));
        if (c.newWorkbook) {
            EXPECT_EQ(t.rig.kalvex.calls.count(QStringLiteral("PageSpliterUpdate")), 2); // a specification
            if (active) {
                EXPECT_EQ(active->CellText(3, 1), QString()) << "the user's sheet is left alone";
            }
            continue;
        }
        EXPECT_TRUE(t.rig.kalvex.calls.isEmpty()) << "no page ends and no forming on a prepared sheet";
        EXPECT_EQ(t.rig.host.beeps, 1);
        EXPECT_EQ(t.rig.host.ready.back(), true);
        const bool builds = QString::fromUtf8(c.name) != u"formed list" && QString::fromUtf8(c.name) != u"no document";
        EXPECT_EQ(t.handedOver.size(), builds ? 1 : 0);
        if (QString::fromUtf8(c.name) == u"list of elements") {
            EXPECT_EQ(active->CellText(3, 1), c.firstCell); // rebuilt from the components
        }
        if (QString::fromUtf8(c.name) == u"purchased items") {
            EXPECT_FALSE(Dump(*active, 10, 3).filter(QStringLiteral("Резистор")).isEmpty());
        }
    }
}

// Positions appended to a prepared specification continue from the last position + 3, or
// start at 2 when there is none; the old notes make way for the new ones below the rows,
// and what the user keeps beside them stays where it is.
TEST_F(DriverTest, AppendingToASpecification)
{
    struct Case {
        QString lastPosition;
        bool oldNotes;
        int firstNew;
    };
    for (const Case& c : std::vector<Case>{{"12", false, 15}, {"", false, 2}, {"12", true, 15}, {"Поз", false, 2}}) {
        Session t;
        SCOPED_TRACE((c.lastPosition + (c.oldNotes ? " with notes" : "")).toStdString());
        t.rig.host.notes = {"Новое"};
        const WorksheetPtr ws = t.Prepared(ds::SPA_EDIT);
        ws->SetValue(5, 3, CellValue::FromText(c.lastPosition), true);
        ws->SetValue(5, 5, CellValue::FromText("Старая строка"), true);
        ws->SetValue(5, 6, CellValue::FromText("1"), true);
        ws->SetValue(5, 9, CellValue::FromText("Старая заметка"), true); // a kept note column
        if (c.oldNotes) {
            ws->SetValue(8, 4, CellValue::FromText("   Примечание — Старое"), true);
            ws->GetRange("D8:E8").Merge();
            // The user's own text beside the old notes, right of the specification's columns.
            ws->SetValue(8, 10, CellValue::FromText("Заметка у примечаний"), true);
        }
        t.rig.Create(kKindPE); // the kind asked for plays no part
        const QStringList positions = [&] {
            QStringList p;
            for (int r = 6; r <= ws->UsedArea().r2; ++r)
                if (!ws->CellText(r, 3).isEmpty())
                    p << ws->CellText(r, 3);
            return p;
        }();
        EXPECT_EQ(positions, (QStringList{QString::number(c.firstNew), QString::number(c.firstNew + 1)}));
        EXPECT_EQ(ws->CellText(5, 5), QStringLiteral("Старая строка"));
        EXPECT_EQ(ws->CellText(5, 9), QStringLiteral("Старая заметка")) << "the new rows' work columns only go";
        if (c.oldNotes) {
            EXPECT_EQ(ws->CellText(8, 10), QStringLiteral("Заметка у примечаний")) << "beside the notes it stays";
        }
        const QStringList all = Dump(*ws, 8, 1);
        EXPECT_EQ(all.filter(QStringLiteral("Старое")).size(), 0);
        EXPECT_EQ(all.filter(QStringLiteral("Примечание — Новое")).size(), 1);
        EXPECT_TRUE(all.last().contains(QStringLiteral("Примечание — Новое")));
        // Each position's font size by its digits.
        for (int r = 6; r <= ws->UsedArea().r2; ++r)
            if (!ws->CellText(r, 3).isEmpty()) {
                EXPECT_EQ(ws->Cells(r, 3).Font().Size(), PositionFontSize(ws->CellText(r, 3).toLongLong()));
            }
    }
}

// A prepared sheet in a user's file: asked first; "Нет" changes nothing and the state line
// says so (the last build's "Документ сохранен" no longer stands there), "Да" keeps a copy
// of the file and writes the file itself.
TEST_F(DriverTest, UsersFileIsAskedForAndCopied)
{
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        Session t;
        const WorksheetPtr ws = t.Prepared(ds::PE_EDIT);
        const QString file = t.rig.dir.filePath(QStringLiteral("Проект.xlsx"));
        XlsxWriter::Save(*ws->Parent(), file);
        ws->Parent()->Close();
        QString error;
        ASSERT_NE(t.rig.workspace.OpenDocumentWorkbook(file, QStringLiteral("Документ"), &error), nullptr)
            << error.toStdString();
        const QByteArray before = FileBytes(file);
        t.rig.host.ShowResult(QStringLiteral("Документ сохранен: прежний.xlsx"));
        t.rig.prompter.Answer(answer);
        t.rig.Create(kKindPE);
        ASSERT_EQ(t.rig.prompter.shown().size(), 1u);
        EXPECT_EQ(t.rig.prompter.shown()[0].buttons, MsgButtons::YesNo);
        const QString backup = t.rig.dir.filePath(QStringLiteral("Проект (копия).xlsx"));
        const WorkbookPtr reread = XlsxReader::Load(file);
        if (answer == MsgAnswer::No) {
            EXPECT_FALSE(QFileInfo::exists(backup));
            EXPECT_TRUE(t.handedOver.isEmpty());
            EXPECT_EQ(FileBytes(file), before);
            EXPECT_EQ(t.rig.host.results.last(), QStringLiteral("Документ не заполнен: книга не изменена"));
        } else {
            EXPECT_EQ(FileBytes(backup), before);
            EXPECT_EQ(t.handedOver, QStringList{file});
            EXPECT_EQ(reread->Worksheets(QStringLiteral("Документ"))->CellText(3, 1), QStringLiteral("C1"));
        }
    }
}

TEST(NewDocumentSheetName, FromDesignationOrWindowTitle)
{
    struct Case {
        QString oboz, izme, title, name;
    };
    const std::vector<Case> cases{
        {"", "", "P-CAD 2004 Schematic - [Plata.sch]", "Plata"},
        {"", "2", "P-CAD 2004 Schematic - [Plata.sch]", "Plata(2)"},
        {"", "", "P-CAD 2004 Schematic - [Plata new.sch]", "Plata"},
        {"АБВГ.123456.001", "", "P-CAD 2004 Schematic - [Plata.sch]", "АБВГ.123456.001"},
        {"АБВГ.123456.001", "3", "x", "АБВГ.123456.001(3)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewDocumentSheetName(c.oboz, c.izme, c.title), c.name);
    }
}

TEST(DocumentFileName, SafeNamesAndNoOverwrite)
{
    const std::vector<std::pair<QString, QString>> cases{
        {"АБВГ.468332.015 ВП", "АБВГ.468332.015 ВП.xlsx"},
        {"../../etc/passwd", "etcpasswd.xlsx"},
        {"a/b\\c:d*e?f\"g<h>i|j", "abcdefghij.xlsx"},
        {QString("x") + QChar(7) + "y", "xy.xlsx"},
        {"..", "Документ.xlsx"},
        {"", "Документ.xlsx"},
    };
    for (const auto& [sheet, file] : cases) {
        EXPECT_EQ(DocumentFileName(sheet), file) << sheet.toStdString();
    }

    QTemporaryDir dir;
    const QString first = FreeFilePath(dir.path(), "Док.xlsx");
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("Док.xlsx"));
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = FreeFilePath(dir.path(), "Док.xlsx");
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("Док (2).xlsx"));
}

// Two builds of the same document never overwrite the first file.
TEST_F(DriverTest, SecondBuildTakesAFreeName)
{
    rig.Create(kKindPE);
    const QString first = rig.workspace.LastSavedPath();
    rig.Create(kKindPE);
    const QString second = rig.workspace.LastSavedPath();
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("АБВГ.468332.015.xlsx"));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("АБВГ.468332.015 (2).xlsx"));
    EXPECT_EQ(handedOver, (QStringList{first, second}));
    EXPECT_EQ(rig.host.results.last(), QStringLiteral("Документ сохранен: ") + QDir::toNativeSeparators(second));
}

// A folder that refuses the document (it cannot hold the file, or the user has no right to
// write there, also when the tests run as root) has it saved where the user chooses in the
// save-file dialog, under the same name; "Отмена" keeps nothing and says so.
TEST_F(DriverTest, ARefusedFolderOffersToSaveTheDocumentElsewhere)
{
    struct Case {
        const char* name;
        bool readOnly;      // else: the folder is a file
        bool chooseAnother; // else: "Отмена"
    };
    for (const Case& c :
         {Case{"read-only folder", true, true}, Case{"no such folder", false, true}, Case{"cancelled", true, false}}) {
        SCOPED_TRACE(c.name);
        DriverRig r;
        SetComps(r.model, {{"R1", "Резистор", "Р1-12", "", "10 кОм", kDoc, ""}});
        r.model.goAttDoc.set_aOboz(QStringLiteral("АБВГ.468332.015"));
        QStringList handed;
        r.workspace.set_HandOver([&](const QString& path) {
            handed << path;
            return true;
        });
        // Folders an ordinary user may enter; the design's folder refuses, "другая" takes files.
        ::chmod(QFile::encodeName(r.dir.path()).constData(), 0755);
        const QString refusing = r.dir.filePath(QStringLiteral("схема"));
        const QString other = r.dir.filePath(QStringLiteral("другая"));
        ASSERT_TRUE(QDir().mkpath(other));
        ::chmod(QFile::encodeName(other).constData(), 0777);
        if (c.readOnly) {
            ASSERT_TRUE(QDir().mkpath(refusing));
            ::chmod(QFile::encodeName(refusing).constData(), 0555);
        } else {
            QFile file(refusing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        r.workspace.set_OutputFolder(refusing);
        const QString chosen = other + QStringLiteral("/Перечень"); // the dialog adds no suffix
        r.prompter.AnswerSaveFile(c.chooseAnother ? std::optional<QString>(chosen) : std::nullopt);
        {
            UnprivilegedFileAccess asUser;
            r.Create(kKindPE);
        }
        const auto& shown = r.prompter.shown();
        ASSERT_EQ(shown.size(), c.chooseAnother ? 2u : 3u);
        EXPECT_TRUE(
            shown[0].text.startsWith(QStringLiteral("Не удалось сохранить документ в файле\n")
                                     + QDir::toNativeSeparators(refusing + QStringLiteral("/АБВГ.468332.015.xlsx"))))
            << shown[0].text.toStdString();
        EXPECT_TRUE(shown[1].isSaveDialog);
        EXPECT_EQ(QFileInfo(shown[1].text).fileName(), QStringLiteral("АБВГ.468332.015.xlsx"));
        if (c.readOnly) {
            EXPECT_TRUE(QDir(refusing).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
        if (!c.chooseAnother) {
            EXPECT_EQ(shown[2].text, QStringLiteral("Документ не сохранен."));
            EXPECT_TRUE(r.workspace.LastSavedPath().isEmpty());
            EXPECT_EQ(r.host.results.last(), QStringLiteral("Документ не сохранен"));
            EXPECT_TRUE(handed.isEmpty());
            EXPECT_TRUE(QDir(other).entryList(QDir::Files | QDir::Hidden).isEmpty());
            continue;
        }
        const QString went = chosen + QStringLiteral(".xlsx");
        EXPECT_EQ(r.workspace.LastSavedPath(), went);
        EXPECT_EQ(r.host.results.last(), QStringLiteral("Документ сохранен: ") + QDir::toNativeSeparators(went));
        EXPECT_EQ(handed, QStringList{went});
        // The workbook is there and opens: the document sheet with its first record.
        const WorkbookPtr book = r.Saved();
        ASSERT_TRUE(book);
        EXPECT_EQ(book->ActiveSheet()->Name(), QStringLiteral("АБВГ.468332.015"));
        QStringList texts;
        const WorksheetPtr ws = book->ActiveSheet();
        ws->ForEachStoredCell(ws->UsedArea(), [&](int row, int col, const Cell&) { texts << ws->CellText(row, col); });
        EXPECT_TRUE(texts.contains(QStringLiteral("R1"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.join(u' ').contains(u"Р1-12")) << texts.join(u'|').toStdString();
    }
}

// After the build the user learns where the document went, or why it is not what was
// asked for; a document whose forming failed is never called formed.
TEST_F(DriverTest, TheUserLearnsWhatTheBuildGave)
{
    struct Case {
        const char* name;
        QString formingFailure;
        bool handOverWorks;
        QString result;           // the start of the result line
        QStringList messageParts; // of the one message, or none
    };
    const std::vector<Case> cases{
        {"formed", {}, true, "Документ сохранен: ", {}},
        {"forming fails",
         "Forming: нет места для основной надписи",
         true,
         "Документ сохранен без оформления: ",
         {"Документ построен с ошибками:", "Forming: нет места для основной надписи",
          "Документ не оформлен и сохранен как таблица в файле"}},
        {"no spreadsheet program",
         {},
         false,
         "Документ сохранен: ",
         {"Документ сохранен в файле", "Открыть его программой электронных таблиц не удалось."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session t;
        t.rig.settings.gsOutPeFor = QStringLiteral("0");
        t.rig.kalvex.formingFailure = c.formingFailure;
        t.handOverWorks = c.handOverWorks;
        t.rig.Create(kKindPE);
        const QString path = QDir::toNativeSeparators(t.rig.workspace.LastSavedPath());
        ASSERT_FALSE(path.isEmpty());
        EXPECT_EQ(t.rig.host.results, QStringList{c.result + path});
        EXPECT_EQ(t.rig.host.ready.back(), true);
        if (c.messageParts.isEmpty()) {
            EXPECT_TRUE(t.rig.prompter.shown().empty());
            continue;
        }
        ASSERT_EQ(t.rig.prompter.shown().size(), 1u);
        const QString text = t.rig.prompter.shown()[0].text;
        for (const QString& part : c.messageParts)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
    }
}

} // namespace
