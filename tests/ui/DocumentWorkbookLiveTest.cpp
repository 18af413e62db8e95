// A document workbook the user keeps, opened into the main window of the example program on
// a desktop with a window manager: the file chosen in the real open-file dialog, its sheet
// in the sheet dialog, the question answered in the real box, and "Выполнить" pressed in the
// Execute dialog. The workbooks are made by the program itself (a document built from the
// example design, with the register the formatter adds) and read back after the build. The
// window with its open document, the sheet dialog and the Execute dialog are saved as
// pictures in test-artifacts/.
#include "BoxAnswers.h"
#include "ExampleProgram.h"
#include "forming/SheetDump.h"
#include "support/EventLoopWait.h"
#include "support/FileBytes.h"
#include "support/LibreOfficePrint.h"
#include "support/OtherPrograms.h"
#include "support/SheetTexts.h"

#include "model/ModelContext.h"
#include "platform/desktop/windows/QtPrompter.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "settings/ProgramSettings.h"
#include "ui/DocumentGeneration.h"
#include "ui/DocumentSheetDialog.h"
#include "ui/frmExec.h"
#include "ui/frmMain.h"
#include "workbook/clsKalvex.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace zk;
using namespace zk::test;

namespace {

constexpr int kEditable = 2, kForPrint = 0;

QString ArtifactPath(const QString& name)
{
    const QString dir = QStringLiteral(ZK_BINARY_DIR "/test-artifacts");
    QDir().mkpath(dir);
    return dir + u'/' + name;
}

// Every sheet of a saved workbook, by name, as page forming's dump describes it.
std::map<QString, QString> SheetDumps(const QString& path)
{
    std::map<QString, QString> dumps;
    const WorkbookPtr book = XlsxReader::Load(path);
    for (const WorksheetPtr& ws : book->SheetList())
        dumps[ws->Name()] = DumpSheet(*book, *ws, 30);
    return dumps;
}

QStringList SheetNames(const QString& path)
{
    QStringList names;
    const WorkbookPtr book = XlsxReader::Load(path);
    for (const WorksheetPtr& ws : book->SheetList())
        names << ws->Name();
    return names;
}

// Does what the user does in the program's modal dialogs (not its message boxes) as each
// comes up: the next expected step runs on the first dialog of its kind that is shown. A
// dialog no step expects is written down and closed, so that the test goes on and fails.
class DialogSteps final : public QObject {
public:
    DialogSteps()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, &DialogSteps::look);
        m_timer.start();
    }
    template <class Dialog>
    void Expect(std::function<void(Dialog&)> step)
    {
        m_steps.push_back({[](QWidget* w) { return qobject_cast<Dialog*>(w) != nullptr; },
                           [step](QWidget* w) { step(*qobject_cast<Dialog*>(w)); }});
    }
    bool Done() const { return m_steps.empty(); }
    const QStringList& Unexpected() const { return m_unexpected; }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> run;
    };

    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("stepped").toBool() || qobject_cast<QMessageBox*>(modal))
            return;
        if (m_steps.empty() || !m_steps.front().matches(modal)) {
            modal->setProperty("stepped", true);
            m_unexpected << modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            return;
        }
        // Taken before it runs: the step itself turns the event loop.
        modal->setProperty("stepped", true);
        const Step step = std::move(m_steps.front());
        m_steps.pop_front();
        step.run(modal);
    }
    QTimer m_timer;
    std::deque<Step> m_steps;
    QStringList m_unexpected;
};

class DocumentWorkbookLive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out.isValid() && kept.isValid());
        main = program.Open();
        ASSERT_NE(main, nullptr);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        docs = dynamic_cast<DocumentGeneration*>(main->documentCommands());
        ASSERT_NE(docs, nullptr);
        docs->workspace().set_OutputFolder(out.path());
        docs->workspace().set_HandOver([this](const QString& path) {
            handedOver << path;
            return true;
        });
    }

    void TearDown() override
    {
        EXPECT_TRUE(answers.Unexpected().isEmpty()) << answers.Unexpected().join("\n").toStdString();
        EXPECT_TRUE(answers.Missing().isEmpty()) << answers.Missing().join("\n").toStdString();
        EXPECT_TRUE(steps.Done());
        EXPECT_TRUE(steps.Unexpected().isEmpty()) << steps.Unexpected().join("\n").toStdString();
    }

    // A document of the example built from the toolbar's execute menu as `mode` says; its file.
    QString Build(const char* key, int mode)
    {
        ProgramSettings& s = program.ctx->settings;
        s.gsOutPeFor = s.gsOutSpFor = QString::number(mode);
        main->ExecuteDropDown_Click(QString::fromLatin1(key));
        return docs->workspace().LastSavedPath();
    }

    // The built document as a user keeps it: in a workbook of its own folder with the register
    // the formatter adds (holding the document's row) and a sheet of the user's notes, saved
    // with `active` active ("" the document). The document sheet's name.
    QString Keep(const QString& built, const QString& fileName, const QString& active = QString())
    {
        const WorkbookPtr book = XlsxReader::Load(built);
        WorksheetPtr doc = book->Worksheets(1);
        clsKalvex& kalvex = *program.ctx->goKalvex;
        EXPECT_NE(kalvex.FindSPIS(book), nullptr);
        kalvex.AttribsToSPIS(doc, main->session().model().goAttDoc);
        const WorksheetPtr notes = book->Add(nullptr, doc);
        notes->set_Name(QStringLiteral("Заметки"));
        notes->SetValue(1, 1, CellValue::FromText(QStringLiteral("Согласовать с заказчиком")), true);
        book->Worksheets(active.isEmpty() ? doc->Name() : active)->Activate();
        XlsxWriter::Save(*book, kept.filePath(fileName));
        return doc->Name();
    }

    // "Открыть документ...": the file typed into the open-file dialog; then `sheetStep` in the
    // sheet dialog when the file is taken (none: the file is refused).
    void OpenDocument(const QString& path, std::function<void(DocumentSheetDialog&)> sheetStep = {})
    {
        steps.Expect<QFileDialog>([path](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Открыть документ"));
            EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Книга Excel (*.xlsx)")});
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* box = dialog.findChild<QDialogButtonBox*>();
            ASSERT_TRUE(name && box);
            name->setText(path);
            QTest::mouseClick(box->button(QDialogButtonBox::Open), Qt::LeftButton);
        });
        if (sheetStep)
            steps.Expect<DocumentSheetDialog>(std::move(sheetStep));
        FileMenu(main->mnuFileOpenDoc);
        EXPECT_TRUE(WaitFor([&] { return steps.Done(); }));
    }

    // The "Фа&йл" menu opened with a click on the menu bar, and a click on `command` in it.
    void FileMenu(QAction* command)
    {
        QMenuBar* bar = main->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuFile->menuAction()).center());
        ASSERT_TRUE(WaitFor([&] { return main->mnuFile->isVisible(); }));
        ASSERT_TRUE(command->isEnabled()) << command->text().toStdString();
        QTest::mouseClick(main->mnuFile, Qt::LeftButton, {}, main->mnuFile->actionGeometry(command).center());
    }

    // Which of the document commands the "Фа&йл" menu offers now.
    QStringList OfferedDocumentCommands()
    {
        QMenuBar* bar = main->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(main->mnuFile->menuAction()).center());
        EXPECT_TRUE(WaitFor([&] { return main->mnuFile->isVisible(); }));
        QStringList offered;
        for (QAction* a : {main->mnuFileOpenDoc, main->mnuFileDocSheet, main->mnuFileCloseDoc})
            if (a->isEnabled())
                offered << a->text();
        QTest::keyClick(main->mnuFile, Qt::Key_Escape);
        EXPECT_TRUE(WaitFor([&] { return !main->mnuFile->isVisible(); }));
        return offered;
    }

    // The sheet dialog's rows as the user reads them, and the current one.
    static QStringList Rows(const DocumentSheetDialog& dialog)
    {
        QStringList rows;
        for (int i = 0; i < dialog.lstSheets->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = dialog.lstSheets->topLevelItem(i);
            rows << (row == dialog.lstSheets->currentItem() ? QStringLiteral("> ") : QStringLiteral("  "))
                        + row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
        }
        return rows;
    }

    static void ClickSheet(DocumentSheetDialog& dialog, const QString& name)
    {
        const auto rows = dialog.lstSheets->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        QTest::mouseClick(dialog.lstSheets->viewport(), Qt::LeftButton, {},
                          dialog.lstSheets->visualItemRect(rows.front()).center());
    }

    // What the toolbar says the next build fills, once it has laid out what it shows; empty
    // when it says nothing.
    QString Target() const
    {
        (void)WaitForQueued();
        for (const QLabel* label : main->tbMain->findChildren<QLabel*>()) {
            if (label->isVisible() && label->text().startsWith(u"Документ: "))
                return label->text();
        }
        return {};
    }

    // "Вы&полнить..." and the dialog's "В&ыполнить", with `kind` chosen there.
    frmExec* Execute(int kind, const char* picture = nullptr)
    {
        main->mnuFileExec_Click();
        auto* dialog = main->findChild<frmExec*>();
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (!dialog)
            return nullptr;
        dialog->optDocOut[size_t(kind)]->click();
        if (picture) {
            QTest::qWait(100);
            dialog->grab().save(ArtifactPath(QString::fromLatin1(picture)));
        }
        QTest::mouseClick(dialog->cmdExecute, Qt::LeftButton);
        return dialog;
    }

    QStringList OutFiles() const { return QDir(out.path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files); }

    QTemporaryDir out, kept;
    QtPrompter boxes;
    BoxAnswers answers;
    DialogSteps steps;
    ExampleProgram program{QStringLiteral("zk-document-workbook-"), &boxes};
    frmMain* main = nullptr;
    DocumentGeneration* docs = nullptr;
    QStringList handedOver;
};

// An editable list of elements kept with its register, the notes sheet saved active: the
// sheet dialog lists every sheet with what it is, the saved one current; the list chosen,
// the window says which file and sheet a build fills (a card set made meanwhile changes
// nothing of it), and so does the Execute dialog, whose choice of a specification plays no
// part. Asked and answered "Да", the list is built anew from the design (its stale rows
// gone), the copy of the file lies beside it, and the file reopens with the register and the
// notes as they were. Closed, the next build makes a new workbook and leaves the file alone.
TEST_F(DocumentWorkbookLive, AListOfElementsIsBuiltAnewInItsOwnFile)
{
    const QString fresh = Build("pe", kEditable);
    ASSERT_FALSE(fresh.isEmpty());
    const QString sheet = Keep(fresh, QStringLiteral("Перечень.xlsx"), QStringLiteral("Заметки"));
    const QString path = kept.filePath(QStringLiteral("Перечень.xlsx"));
    {
        // Rows of an older state of the design, which the build must not keep.
        const WorkbookPtr book = XlsxReader::Load(path);
        const WorksheetPtr ws = book->Worksheets(sheet);
        ws->SetValue(3, 2, CellValue::FromText(QStringLiteral("Резистор устаревший")), true);
        ws->SetValue(ws->UsedArea().r2 + 4, 1, CellValue::FromText(QStringLiteral("R999")), true);
        XlsxWriter::Save(*book, path);
    }
    const QByteArray before = FileBytes(path);
    const std::map<QString, QString> dumpsBefore = SheetDumps(path);
    ASSERT_TRUE(Target().isEmpty());
    EXPECT_EQ(OfferedDocumentCommands(), QStringList{"Открыть &документ..."});

    OpenDocument(path, [&](DocumentSheetDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Лист документа"));
        EXPECT_EQ(Rows(dialog),
                  (QStringList{
                      "  список|реестр документов книги|при нем \"Выполнить\" создает новую книгу",
                      "  " + sheet + "|перечень элементов, редактируемый|будет заполнен заново по проекту",
                      "> Заметки|не документ|\"Выполнить\" ничего на нем не построит",
                  }));
        ClickSheet(dialog, sheet);
        QTest::qWait(100);
        dialog.grab().save(ArtifactPath(QStringLiteral("document-workbook-sheets.png")));
        QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton);
    });
    EXPECT_EQ(Target(), QStringLiteral("Документ: Перечень.xlsx, лист \"%1\": заполнится заново").arg(sheet));
    EXPECT_EQ(OfferedDocumentCommands(),
              (QStringList{"Открыть &документ...", "&Лист документа...", "За&крыть документ"}));

    // The card set is made in a workbook of its own; the document stays the one builds fill.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZK_BINARY_DIR "/tools/blanks.xlsx"),
                            program.ctx->gsAppPath + QStringLiteral("blanks.xlsx")));
    main->ExecuteDropDown_Click(QStringLiteral("cm"));
    ASSERT_EQ(handedOver.size(), 2);
    EXPECT_EQ(QFileInfo(handedOver[1]).dir(), QDir(out.path()));
    EXPECT_EQ(Target(), QStringLiteral("Документ: Перечень.xlsx, лист \"%1\": заполнится заново").arg(sheet));
    // At the window's default width the toolbar still shows both lines whole.
    main->resize(TwipsToPixels(13777), main->height());
    ASSERT_TRUE(WaitFor([&] { return main->width() == TwipsToPixels(13777); }));
    EXPECT_FALSE(Target().isEmpty());
    for (const QLabel* label : main->tbMain->findChildren<QLabel*>())
        if (label->isVisible() && label->text().startsWith(u"Документ: ")) {
            EXPECT_GE(label->width(), label->sizeHint().width());
            EXPECT_GE(label->height(), label->sizeHint().height());
            EXPECT_LE(label->geometry().right(), main->tbMain->width());
        }
    QTest::qWait(200);
    main->grab().save(ArtifactPath(QStringLiteral("document-workbook-window.png")));

    answers.Expect(QStringLiteral("Лист \"%1\" книги\n%2\nбудет заполнен заново по проекту. Копия книги будет "
                                  "сохранена в файле\n%3\nПродолжить?")
                       .arg(sheet, QDir::toNativeSeparators(path),
                            QDir::toNativeSeparators(kept.filePath(QStringLiteral("Перечень (копия).xlsx")))),
                   QMessageBox::Yes);
    frmExec* dialog = Execute(1, "document-workbook-execute.png");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->lblTarget->text().startsWith(
        QStringLiteral("Лист \"%1\" книги Перечень.xlsx (перечень элементов, редактируемый) будет заполнен заново")
            .arg(sheet)))
        << dialog->lblTarget->text().toStdString();
    // Its words are read whole: the dialog gives them the lines they wrap to.
    EXPECT_GE(dialog->lblTarget->height(), dialog->lblTarget->heightForWidth(dialog->lblTarget->width()));
    EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty() && main->isReady(); }));
    EXPECT_EQ(handedOver.mid(2), QStringList{path});
    EXPECT_EQ(OutFiles().size(), 2) << "no new workbook";

    EXPECT_EQ(FileBytes(kept.filePath(QStringLiteral("Перечень (копия).xlsx"))), before);
    EXPECT_EQ(SheetNames(path), (QStringList{"список", sheet, "Заметки"}));
    const std::map<QString, QString> dumpsAfter = SheetDumps(path);
    EXPECT_EQ(dumpsAfter.at(QStringLiteral("список")), dumpsBefore.at(QStringLiteral("список")));
    EXPECT_EQ(dumpsAfter.at(QStringLiteral("Заметки")), dumpsBefore.at(QStringLiteral("Заметки")));

    // Closed: builds make new workbooks again; the list of elements built so, from the same
    // dialog, is what the kept sheet now holds.
    FileMenu(main->mnuFileCloseDoc);
    EXPECT_TRUE(Target().isEmpty());
    EXPECT_FALSE(docs->HasDocumentWorkbook());
    const QByteArray filled = FileBytes(path);
    ASSERT_NE(Execute(0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return main->isReady(); }));
    ASSERT_EQ(OutFiles().size(), 3);
    EXPECT_EQ(FileBytes(path), filled);
    const QString again = docs->workspace().LastSavedPath();
    EXPECT_EQ(handedOver.mid(2), (QStringList{path, again}));
    EXPECT_EQ(Dump(*XlsxReader::Load(path)->Worksheets(sheet)), Dump(*XlsxReader::Load(again)->Worksheets(1)));
}

// The README's road, from a workbook the program built: the list of elements built "Для
// редактирования", a sheet "список" added to it elsewhere (openpyxl, standing in for the
// spreadsheet program) and the file saved under a long name; "Открыть документ...", its
// sheet, and "Выполнить" fill it with what the build made. At the window's default
// size the toolbar shows which file and sheet the next build fills, the file's name
// shortened in its middle, the whole path on hover (the picture in test-artifacts/).
TEST_F(DocumentWorkbookLive, TheReadmeStepsFillAWorkbookTheProgramBuilt)
{
    const QString built = Build("pe", kEditable);
    ASSERT_FALSE(built.isEmpty());
    const QString name =
        QStringLiteral("АБВГ.468332.015 Перечень элементов модуля питания, редакция для проверки длинных имен.xlsx");
    ASSERT_EQ(name.size(), 90);
    const QString path = kept.filePath(name);
    ASSERT_TRUE(MakeWithOpenpyxl(QStringLiteral("register"), path, QStringLiteral(R"({"base": "%1"})").arg(built)));
    const QString sheet = XlsxReader::Load(built)->Worksheets(1)->Name();
    main->resize(TwipsToPixels(13777), main->height());
    ASSERT_TRUE(WaitFor([&] { return main->width() == TwipsToPixels(13777); }));

    OpenDocument(path, [&](DocumentSheetDialog& dialog) {
        EXPECT_EQ(dialog.chosen(), sheet);
        QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton);
    });
    const QString target = Target();
    EXPECT_TRUE(target.startsWith(QStringLiteral("Документ: АБВГ.4683"))) << target.toStdString();
    EXPECT_TRUE(target.endsWith(QStringLiteral(".xlsx, лист \"%1\": заполнится заново").arg(sheet)))
        << target.toStdString();
    EXPECT_TRUE(target.contains(QChar(0x2026))) << "the name gives way in its middle: " << target.toStdString();
    for (const QLabel* label : main->tbMain->findChildren<QLabel*>())
        if (label->isVisible() && label->text() == target) {
            EXPECT_TRUE(label->toolTip().startsWith(QDir::toNativeSeparators(path) + u'\n'));
            EXPECT_LE(label->geometry().right(), main->tbMain->width());
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(target));
        }
    QTest::qWait(200);
    main->grab().save(ArtifactPath(QStringLiteral("document-workbook-long-name.png")));

    // Filled from the toolbar, as the workbook was built.
    answers.Expect(QStringLiteral("Лист \"%1\" книги\n%2\nбудет заполнен заново по проекту.")
                       .arg(sheet, QDir::toNativeSeparators(path)),
                   QMessageBox::Yes);
    EXPECT_EQ(Build("pe", kEditable), path);
    EXPECT_TRUE(answers.Missing().isEmpty());
    EXPECT_EQ(handedOver.mid(1), QStringList{path});
    EXPECT_EQ(Dump(*XlsxReader::Load(path)->Worksheets(sheet)), Dump(*XlsxReader::Load(built)->Worksheets(1)));

    // Left to be looked at: the filled workbook, and its pages as LibreOffice prints them.
    const QString left = ArtifactPath(QStringLiteral("filled-list-of-elements.xlsx"));
    QFile::remove(left);
    ASSERT_TRUE(QFile::copy(path, left));
    EXPECT_FALSE(PrintToPdf(left, QFileInfo(left).absolutePath()).isEmpty());
}

// An editable specification kept with its register: its rows stay, and the design's rows
// follow them, numbered on from its last position + 3.
TEST_F(DocumentWorkbookLive, ASpecificationGetsTheNewRowsBelowItsOwn)
{
    const QString built = Build("sp", kEditable);
    ASSERT_FALSE(built.isEmpty());
    const QString sheet = Keep(built, QStringLiteral("Спецификация.xlsx"));
    const QString path = kept.filePath(QStringLiteral("Спецификация.xlsx"));
    {
        // The user has numbered the positions, as the spreadsheet program lets one do.
        const WorkbookPtr book = XlsxReader::Load(path);
        Worksheet& ws = *book->Worksheets(sheet);
        for (int r = 2, position = 1; r <= ws.UsedArea().r2; ++r)
            if (!ws.CellText(r, 6).isEmpty())
                ws.SetValue(r, 3, CellValue::FromText(QString::number(position++)), true);
        XlsxWriter::Save(*book, path);
    }
    const QStringList old = Dump(*XlsxReader::Load(path)->Worksheets(sheet));
    // The last row with a position number, and that number (column C, "Поз.").
    int lastRow = 0, lastPosition = 0;
    for (int r = 0; r < old.size(); ++r)
        if (bool ok = false; old[r].section(u'|', 2, 2).toInt(&ok), ok) {
            lastRow = r;
            lastPosition = old[r].section(u'|', 2, 2).toInt();
        }
    ASSERT_GT(lastPosition, 0) << old.join(u'\n').toStdString();

    OpenDocument(path, [&](DocumentSheetDialog& dialog) {
        EXPECT_EQ(dialog.chosen(), sheet) << "the sheet saved active";
        QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton);
    });
    EXPECT_EQ(Target(), QStringLiteral("Документ: Спецификация.xlsx, лист \"%1\": добавятся строки").arg(sheet));
    answers.Expect(QStringLiteral("Лист \"%1\" книги\n%2\nстроки проекта будут добавлены ниже имеющихся.")
                       .arg(sheet, QDir::toNativeSeparators(path)),
                   QMessageBox::Yes);
    ASSERT_NE(Execute(0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty() && main->isReady(); }));

    const QStringList now = Dump(*XlsxReader::Load(path)->Worksheets(sheet));
    EXPECT_EQ(now.mid(0, lastRow + 1), old.mid(0, lastRow + 1)) << "its own rows are kept";
    int firstNew = 0;
    for (int r = lastRow + 1; r < now.size() && firstNew == 0; ++r)
        firstNew = now[r].section(u'|', 2, 2).toInt();
    EXPECT_EQ(firstNew, lastPosition + 3);
    EXPECT_GT(now.size(), old.size());
    EXPECT_TRUE(QFileInfo::exists(kept.filePath(QStringLiteral("Спецификация (копия).xlsx"))));
}

// A formed list of elements active: "Выполнить" says why nothing is built, and nothing is
// written.
TEST_F(DocumentWorkbookLive, AFormedSheetGetsNothingAndTheUserIsTold)
{
    const QString built = Build("pe", kForPrint);
    ASSERT_FALSE(built.isEmpty());
    const QString sheet = Keep(built, QStringLiteral("Печать.xlsx"));
    const QString path = kept.filePath(QStringLiteral("Печать.xlsx"));
    const QByteArray before = FileBytes(path);
    OpenDocument(path, [&](DocumentSheetDialog& dialog) {
        EXPECT_TRUE(Rows(dialog).contains("> " + sheet
                                          + "|перечень элементов, оформленный|\"Выполнить\" ничего на нем "
                                            "не построит"))
            << Rows(dialog).join(u'\n').toStdString();
        QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton);
    });
    EXPECT_EQ(Target(), QStringLiteral("Документ: Печать.xlsx, лист \"%1\": не заполняется").arg(sheet));
    answers.Expect(QStringLiteral("Лист \"%1\" книги\n%2\nне заполнен: это перечень элементов, оформленный, а "
                                  "\"Выполнить\" заполняет только редактируемые")
                       .arg(sheet, QDir::toNativeSeparators(path)),
                   QMessageBox::Ok);
    ASSERT_NE(Execute(0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty() && main->isReady(); }));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(kept.path()).entryList(QDir::Files), QStringList{"Печать.xlsx"});
    EXPECT_TRUE(handedOver.size() == 1 && handedOver[0] == built) << "only the build that made it";

    // "Лист документа...": the register chosen makes every build a new workbook, so the
    // workbook is closed, and the user is told.
    steps.Expect<DocumentSheetDialog>([&](DocumentSheetDialog& dialog) {
        EXPECT_EQ(dialog.chosen(), sheet);
        ClickSheet(dialog, QStringLiteral("список"));
        QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton);
    });
    answers.Expect(QStringLiteral("Выбран лист \"список\" — реестр документов книги\n%1\nРеестр не заполняется, "
                                  "поэтому книга закрыта в программе (файл не изменен), и \"Выполнить\" снова создает "
                                  "новую книгу. Чтобы заполнять книгу, откройте ее снова и выберите лист документа.")
                       .arg(QDir::toNativeSeparators(path)),
                   QMessageBox::Ok);
    FileMenu(main->mnuFileDocSheet);
    EXPECT_TRUE(WaitFor([&] { return steps.Done() && answers.Missing().isEmpty(); }));
    EXPECT_FALSE(docs->HasDocumentWorkbook());
    EXPECT_TRUE(Target().isEmpty());
    EXPECT_EQ(FileBytes(path), before);
}

// What cannot be opened is refused in words and leaves no document open; a file removed
// after it was opened is said to be gone at "Выполнить", and nothing is written.
TEST_F(DocumentWorkbookLive, WhatCannotBeFilledIsRefusedInWords)
{
    const QString built = Build("pe", kEditable);
    ASSERT_FALSE(built.isEmpty());
    Keep(built, QStringLiteral("Перечень.xlsx"));
    const QString prepared = kept.filePath(QStringLiteral("Перечень.xlsx"));
    const QString xls = kept.filePath(QStringLiteral("Перечень.xls"));
    ASSERT_TRUE(QFile::copy(prepared, xls));
    const QString damaged = kept.filePath(QStringLiteral("Битая.xlsx"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FileBytes(prepared).left(1000));
    }
    struct Case {
        QString file, words;
    };
    const std::vector<Case> cases{
        {built, QStringLiteral("В книге\n%1\nнет листа \"список\"").arg(QDir::toNativeSeparators(built))},
        {xls, QStringLiteral("Файл\n%1\nне является книгой Excel в формате .xlsx").arg(QDir::toNativeSeparators(xls))},
        {damaged, QStringLiteral("Не удалось прочитать книгу\n%1\n").arg(QDir::toNativeSeparators(damaged))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        answers.Expect(c.words, QMessageBox::Ok);
        OpenDocument(c.file);
        EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty(); }));
        EXPECT_FALSE(docs->HasDocumentWorkbook());
        EXPECT_TRUE(Target().isEmpty());
    }

    OpenDocument(prepared, [](DocumentSheetDialog& dialog) { QTest::mouseClick(dialog.cmdChoose, Qt::LeftButton); });
    ASSERT_TRUE(docs->HasDocumentWorkbook());
    ASSERT_TRUE(QFile::remove(prepared));
    answers.Expect(
        QStringLiteral("Файл книги\n%1\nне найден: он удален или перемещен").arg(QDir::toNativeSeparators(prepared)),
        QMessageBox::Ok);
    ASSERT_NE(Execute(0), nullptr);
    EXPECT_TRUE(WaitFor([&] { return answers.Missing().isEmpty() && main->isReady(); }));
    EXPECT_FALSE(QFileInfo::exists(prepared));
    EXPECT_FALSE(QFileInfo::exists(kept.filePath(QStringLiteral("Перечень (копия).xlsx"))));
    EXPECT_EQ(OutFiles().size(), 1);
    EXPECT_EQ(handedOver, QStringList{built});
}

} // namespace
