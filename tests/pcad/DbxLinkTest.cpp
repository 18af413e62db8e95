#include "pcad/DbxLink.h"
#include "pcad/DesignBinding.h"
#include "pcad/PcadWindows.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/DbxTestFixture.h"
#include "support/FileBytes.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zk;
using namespace zk::test;

namespace {

// Stands in for the program's designator rule: letters followed by digits.
bool SimpleRefDes(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]+[0-9]+$"));
    return re.match(text).hasMatch();
}

QByteArray WithSelection(const QByteArray& selection)
{
    QByteArray json = kSmallDesign;
    const qsizetype at = json.indexOf("\"selected\"");
    json.truncate(at);
    return json + "\"selected\": " + selection + "}";
}

// One editor running one design, chosen and bound as the load dialog does it.
class LinkTest : public testing::Test {
protected:
    void Start(DbxLong version, const QString& kind, const QByteArray& json = kSmallDesign)
    {
        const QString install = box.AddInstallation(QStringLiteral("P-CAD %1").arg(version == 16000 ? 2002 : 2004));
        design = box.WriteDesign(QStringLiteral("amp.") + kind + QStringLiteral(".json"), json);
        const QString title = QStringLiteral("P-CAD %1 %2 - [amp]")
                                  .arg(version == 16000 ? 2002 : 2004)
                                  .arg(kind == u"sch" ? QStringLiteral("Schematic") : QStringLiteral("PCB"));
        box.AddEditor(title, version, kind, install, design);
        ctx.desktop = box.desktop();
        FindPcadWindows(ctx);
        ASSERT_TRUE(SelectPcadWindow(ctx, 0));
        ASSERT_TRUE(InstalDBXDLL(ctx, prompter));
    }
    int OpenLinks() { return box.desktop()->OpenLinkCount(); }

    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    QString design;
};

TEST_F(LinkTest, OpenWithoutALibraryFailsWithAMessage)
{
    EXPECT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::NoConnection);
    EXPECT_EQ(ctx.gnDbxStatus, DbxStatus::NoConnection);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("PCADStatus: No Connection")});
    EXPECT_FALSE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(SelectedRefDes(ctx, prompter, QStringLiteral("sch"), SimpleRefDes), QString());
    EXPECT_FALSE(FileIsSaved(ctx, prompter, QStringLiteral("sch")));
}

TEST_F(LinkTest, OpenFailureShowsTheStatusText)
{
    Start(18000, QStringLiteral("sch"));
    ctx.gnDbxVersion = 16000;
    EXPECT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::VersionIncompatible);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("PCADStatus: Version Incompatible"));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::None);
    EXPECT_TRUE(prompter.shown()[0].title.isEmpty());
    EXPECT_EQ(OpenLinks(), 0);
}

// A design file the editor cannot open: the user's message carries the file and the cause,
// not only the status.
struct BrokenDesignCase {
    const char* name;
    const char* json;    // the file's content; null: the file is removed after the binding
    bool folder = false; // a folder stands where the file should be
    const char* status;
    const char* cause; // the line after the status, after the file's name
};

void PrintTo(const BrokenDesignCase& c, std::ostream* os) { *os << c.name; }

class BrokenDesignTest : public LinkTest, public testing::WithParamInterface<BrokenDesignCase> {};

TEST_P(BrokenDesignTest, TheMessageNamesTheFileAndTheCause)
{
    const BrokenDesignCase& c = GetParam();
    Start(18000, QStringLiteral("sch"), c.json ? QByteArray(c.json) : QByteArray(kSmallDesign));
    if (!c.json || c.folder) {
        ASSERT_TRUE(QFile::remove(design));
    }
    if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(design));
    }
    EXPECT_FALSE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    ASSERT_FALSE(prompter.shown().empty());
    const QStringList lines = prompter.shown()[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2) << prompter.shown()[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("PCADStatus: ") + QString::fromUtf8(c.status));
    EXPECT_EQ(lines[1],
              QStringLiteral("Файл проекта ") + QDir::toNativeSeparators(design) + QString::fromUtf8(c.cause));
    EXPECT_EQ(OpenLinks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, BrokenDesignTest,
    testing::Values(BrokenDesignCase{"Missing", nullptr, false, "Unable to open file", " не найден."},
                    BrokenDesignCase{"AFolder", "{}", true, "Unable to open file", " - не файл."},
                    BrokenDesignCase{"NotJson", R"({"components": [)", false, "Bad Server Data",
                                     " не прочитан: не JSON: незакрытый массив (байт 16)"},
                    BrokenDesignCase{"NoValue", R"({"components": [{"refDes": tru}]})", false, "Bad Server Data",
                                     " не прочитан: не JSON: недопустимое значение (байт 31)"},
                    BrokenDesignCase{"NoColon", R"({"components" [{"refDes": "R1"}]})", false, "Bad Server Data",
                                     " не прочитан: не JSON: нет двоеточия после имени (байт 15)"},
                    BrokenDesignCase{"OpenString", R"({"components": [{"refDes": "R1}]})", false, "Bad Server Data",
                                     " не прочитан: не JSON: незакрытая строка (байт 34)"},
                    BrokenDesignCase{"WrongType", R"({"components": {}})", false, "Bad Server Data",
                                     " не прочитан: components: не массив"},
                    BrokenDesignCase{"DuplicateDesignator", R"({"components": [{"refDes": "R1"}, {"refDes": "r1"}]})",
                                     false, "Bad Server Data",
                                     " не прочитан: components[1].refDes: повторный позиционный обозначитель r1"}),
    [](const testing::TestParamInfo<BrokenDesignCase>& info) { return std::string(info.param.name); });

TEST_F(LinkTest, PcadIsOpenRecordsTheSavedFileName)
{
    Start(18000, QStringLiteral("sch"));
    EXPECT_TRUE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(ctx.gsSchFile, QStringLiteral("amp.sch.json"));
    EXPECT_TRUE(ctx.gsPcbFile.isEmpty());
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_EQ(OpenLinks(), 0);
}

// A design path that the link's 100-byte field cannot carry whole (too long, or holding a
// character outside Windows-1251) still names the saved file, so that saving is offered.
TEST_F(LinkTest, PcadIsOpenKnowsTheFullPathOfALongOrForeignDesignPath)
{
    for (const QString& folder : {QString(120, u'д'), QStringLiteral("設計")}) {
        SCOPED_TRACE(folder.toStdString());
        EditorSandbox sandbox;
        QDir().mkpath(sandbox.root() + u'/' + folder);
        const QString install = sandbox.AddInstallation(QStringLiteral("P-CAD 2004"));
        const QString path = sandbox.WriteDesign(folder + QStringLiteral("/amp.sch.json"));
        sandbox.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp]"), 18000, QStringLiteral("sch"), install, path);
        PcadContext c;
        c.desktop = sandbox.desktop();
        FindPcadWindows(c);
        ASSERT_TRUE(SelectPcadWindow(c, 0));
        ASSERT_TRUE(InstalDBXDLL(c, prompter));
        EXPECT_TRUE(PcadIsOpen(c, prompter, QStringLiteral("sch")));
        EXPECT_EQ(c.gsSchFile, QStringLiteral("amp.sch.json"));
        EXPECT_TRUE(prompter.shown().empty());
    }
}

TEST_F(LinkTest, PcadIsOpenRefusesAnUntitledDesign)
{
    QByteArray json = kSmallDesign;
    json.replace("\"designAttributes\"", "\"info\": {\"path\": \"untitled1.sch\"}, \"designAttributes\"");
    Start(18000, QStringLiteral("sch"), json);
    ctx.gsSchFile = QStringLiteral("before.sch");
    EXPECT_FALSE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("PcadIsOpen: Файл sch не доступен")});
    EXPECT_EQ(ctx.gsSchFile, QStringLiteral("before.sch"));
    EXPECT_EQ(OpenLinks(), 0);
}

TEST_F(LinkTest, PcadIsOpenOfADeletedBoardFileIsTrueWithAnEmptyName)
{
    QByteArray json = kSmallDesign;
    json.replace("\"designAttributes\"", "\"info\": {\"path\": \"deleted.pcb\"}, \"designAttributes\"");
    Start(18000, QStringLiteral("pcb"), json);
    ctx.gsPcbFile = QStringLiteral("before.pcb");
    EXPECT_TRUE(PcadIsOpen(ctx, prompter, QStringLiteral("pcb")));
    EXPECT_TRUE(ctx.gsPcbFile.isEmpty());
}

TEST_F(LinkTest, PcadIsOpenReportsAFailedDesignInfo)
{
    Start(18000, QStringLiteral("sch"));
    box.desktop()->faults().Add(QStringLiteral("TGetDesignInfo"), {}, 32004);
    EXPECT_FALSE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("PcadIsOpen: Server Error")});
    EXPECT_EQ(OpenLinks(), 0);
}

// The design file the chosen window holds is learnt when the window is chosen, also before
// its design could be read; from then on a link that reaches another design (its editor
// pointed elsewhere since) is left at once, with words naming both files, and a new choice
// learns anew.
TEST_F(LinkTest, TheLinkReachesOnlyTheChosenWindowsDesign)
{
    Start(18000, QStringLiteral("sch"));
    ASSERT_TRUE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    const QString held = QDir::toNativeSeparators(QFileInfo(design).absoluteFilePath());
    EXPECT_EQ(ctx.gsSchPath, held);
    ASSERT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::Ok);
    TCloseDesign(ctx);
    EXPECT_TRUE(prompter.texts().isEmpty());

    const QString other = QDir::toNativeSeparators(box.root() + QStringLiteral("/other.sch.json"));
    ctx.gsSchPath = other;
    EXPECT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::ConnectionError);
    EXPECT_EQ(prompter.texts(),
              QStringList{QStringLiteral("Окно P-CAD \"P-CAD 2004 Schematic - [amp]\" держит проект %1, а не %2.\r\n"
                                         "Данные проекта не прочитаны и не записаны.")
                              .arg(held, other)});
    EXPECT_EQ(OpenLinks(), 0);

    ctx.gsSchPath.clear();
    ctx.gsSchFile.clear();
    ASSERT_TRUE(SelectPcadWindow(ctx, 0));
    EXPECT_EQ(ctx.gsSchPath, held);
    EXPECT_EQ(ctx.gsSchFile, QFileInfo(design).fileName());
    EXPECT_TRUE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(ctx.gsSchPath, held);
}

// A design file that cannot be read is still the chosen window's design: the look at the
// choice fails, and the window keeps the file it holds, so that nothing else is reached.
TEST_F(LinkTest, AWindowWhoseDesignCannotBeReadKeepsItsFile)
{
    Start(18000, QStringLiteral("sch"));
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("{\"components\": [");
    f.close();
    ASSERT_TRUE(SelectPcadWindow(ctx, 0));
    EXPECT_FALSE(PcadIsOpen(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(ctx.gsSchPath, QDir::toNativeSeparators(QFileInfo(design).absoluteFilePath()));
    EXPECT_EQ(ctx.gsSchFile, QFileInfo(design).fileName());
    EXPECT_EQ(OpenLinks(), 0);
}

// Two schematics (the second one in a folder of its own) and a board, in the editors of one
// installation, the link bound to it: the load dialog choosing one window after another.
class TwoSchematicsAndABoard : public testing::Test {
protected:
    void SetUp() override
    {
        const QString install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        QDir().mkpath(box.root() + QStringLiteral("/other"));
        own = box.WriteDesign(QStringLiteral("amp.sch.json"));
        other = box.WriteDesign(QStringLiteral("other/second.sch.json"));
        board = box.WriteDesign(QStringLiteral("amp.pcb.json"));
        box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp]"), 18000, QStringLiteral("sch"), install, own);
        otherHandle = box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [second]"), 18000, QStringLiteral("sch"),
                                    install, other);
        box.AddEditor(QStringLiteral("P-CAD 2004 PCB - [amp]"), 18000, QStringLiteral("pcb"), install, board);
        ctx.desktop = box.desktop();
        FindPcadWindows(ctx);
        ASSERT_EQ(ctx.garrPcadWindows.size(), 3u);
        ASSERT_TRUE(Choose(kOwnRow));
    }
    // Nothing here saves the first schematic or the board: both stay byte for byte.
    void TearDown() override
    {
        EXPECT_EQ(FileBytes(own), QByteArray(kSmallDesign));
        EXPECT_EQ(FileBytes(board), QByteArray(kSmallDesign));
    }

    // A click on the line `row` of the load dialog.
    bool Choose(int row)
    {
        return SelectPcadWindow(ctx, row) && InstalDBXDLL(ctx, prompter) && PcadIsOpen(ctx, prompter, ctx.gsPcadApp);
    }

    static constexpr int kOwnRow = 0, kOtherRow = 1, kBoardRow = 2;
    EditorSandbox box;
    PcadContext ctx;
    ScriptedPrompter prompter;
    QString own, other, board;
    qint64 otherHandle = 0;
};

// A board chosen after the first schematic; the schematic editor that the link reaches holds
// the second schematic since (its window brought to the front), with a change unsaved. The
// schematic's save is refused, naming both files, and the second schematic's file stays byte
// for byte: only the schematic the program chose is ever saved.
TEST_F(TwoSchematicsAndABoard, TheOtherKindsSaveReachesOnlyItsChosenFile)
{
    ASSERT_TRUE(Choose(kBoardRow));
    box.desktop()->ActivateWindow(otherHandle);
    SimulatedEditor* second = box.desktop()->EditorByHandle(otherHandle);
    ASSERT_EQ(second->EnsureLoaded(), DbxStatus::Ok);
    SimAttribute note;
    note.name = QStringLiteral("NOTES1");
    note.value = QStringLiteral("1 Новое");
    second->design()->designAttributes.push_back(note);
    second->NoteChange();
    const QByteArray otherBytes = FileBytes(other);
    prompter.clear();

    EXPECT_FALSE(FileIsSaved(ctx, prompter, QStringLiteral("sch")));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Редактор P-CAD (sch) держит проект %1, а не %2.\r\n")
                                                .arg(QDir::toNativeSeparators(other), QDir::toNativeSeparators(own))
                                            + kNoExchangeWords});
    EXPECT_EQ(FileBytes(other), otherBytes);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
}

// A window whose editor holds another design than the one it was chosen with: pointing the
// link at it names both files, and points the link there all the same, so that an exchange
// that points back afterwards leaves the link as it found it.
TEST_F(TwoSchematicsAndABoard, PointingAtAWindowThatHoldsAnotherDesignStillPointsTheLink)
{
    DesignBinding stale = CurrentBinding(ctx);
    stale.schPath = QDir::toNativeSeparators(box.root() + QStringLiteral("/gone.sch.json"));
    ASSERT_TRUE(Choose(kOtherRow));
    const DesignBinding chosen = CurrentBinding(ctx);

    const QString words = PointLinkAt(ctx, stale);
    EXPECT_EQ(words, HoldsAnotherDesignWords(ctx, QStringLiteral("sch"), own, stale.schPath));
    EXPECT_TRUE(words.startsWith(QStringLiteral("Окно P-CAD \"P-CAD 2004 Schematic - [amp]\" держит проект ")));
    EXPECT_EQ(CurrentBinding(ctx), stale);
    EXPECT_EQ(PointLinkAt(ctx, chosen), QString());
    EXPECT_EQ(CurrentBinding(ctx), chosen);
    EXPECT_EQ(FileBytes(other), QByteArray(kSmallDesign));
}

// Choosing a window learns the folder of its design, where its documents go, also when its
// file cannot be read yet: not the folder of the design chosen before.
TEST_F(TwoSchematicsAndABoard, ChoosingAWindowLearnsTheFolderOfItsDesign)
{
    const QString ownFolder = QFileInfo(own).absolutePath();
    ASSERT_EQ(ctx.gsDesignFolder, ownFolder);
    const QByteArray cut = QByteArray(kSmallDesign).left(40);
    EditorSandbox::WriteFile(other, cut);
    prompter.clear();

    EXPECT_FALSE(Choose(kOtherRow));
    EXPECT_EQ(ctx.gsDesignFolder, QFileInfo(other).absolutePath());
    EXPECT_EQ(CurrentBinding(ctx).designFolder, QFileInfo(other).absolutePath());
    EXPECT_EQ(FileBytes(other), cut);

    ASSERT_TRUE(Choose(kOwnRow));
    EXPECT_EQ(ctx.gsDesignFolder, ownFolder);
}

struct SelectionCase {
    const char* name;
    DbxLong version;
    const char* kind;
    QByteArray selection;
    const char* refDes;  // expected result
    const char* warning; // expected warning, or ""
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class SelectedRefDesTest : public LinkTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectedRefDesTest, ReadsTheSelectedDesignator)
{
    const SelectionCase& c = GetParam();
    QByteArray json = WithSelection(c.selection);
    json.replace("\"DD1:B\"", "\"DD1.2\"");
    json.replace("\"R1*\"", "\":1\"");
    Start(c.version, QString::fromLatin1(c.kind), json);
    EXPECT_EQ(SelectedRefDes(ctx, prompter, QString::fromLatin1(c.kind), SimpleRefDes), QString::fromUtf8(c.refDes));
    if (*c.warning) {
        ASSERT_EQ(prompter.shown().size(), 1u);
        EXPECT_EQ(prompter.shown()[0].text, QString::fromUtf8(c.warning));
        EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
        EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    } else {
        EXPECT_TRUE(prompter.shown().empty());
    }
    EXPECT_EQ(OpenLinks(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SelectedRefDesTest,
    testing::Values(
        SelectionCase{"GateA_18000", 18000, "sch", R"({"item": "symbol", "refDes": "DD1", "symbol": 0})", "DD1", ""},
        SelectionCase{"GateA_16000", 16000, "sch", R"({"item": "symbol", "refDes": "DD1", "symbol": 0})", "DD1", ""},
        SelectionCase{"DotSuffix", 18000, "sch", R"({"item": "symbol", "refDes": "DD1", "symbol": 1})", "DD1", ""},
        SelectionCase{"Board_18000", 18000, "pcb", R"({"item": "component", "refDes": "C1"})", "C1", ""},
        SelectionCase{"Board_16000", 16000, "pcb", R"({"item": "component", "refDes": "C1"})", "C1", ""},
        SelectionCase{"NothingSelected", 18000, "sch", "null", "", "Выделенный в файле компонент не найден"},
        SelectionCase{"WireInSchematic", 16000, "sch", R"({"item": "wire"})", "", "Выделен не символ"},
        SelectionCase{"ComponentInSchematic", 18000, "sch", R"({"item": "component", "refDes": "R1"})", "",
                      "Выделен не символ"},
        SelectionCase{"TextStartingWithColon", 18000, "sch", R"({"item": "symbol", "refDes": "R1", "symbol": 0})", "",
                      "Выделен не символ"},
        SelectionCase{"SymbolOnBoard", 18000, "pcb", R"({"item": "symbol", "refDes": "DD1", "symbol": 0})", "",
                      "Выделен не компонент"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(LinkTest, FileIsSavedWritesTheDesign)
{
    Start(18000, QStringLiteral("sch"));
    // Change the design through a link, then save it.
    ASSERT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), 0);
    TAttribute a;
    a.set_name(QStringLiteral("OBOZ"));
    a.set_value(QStringLiteral("АБВГ.468157.009ПЭ3"));
    ctx.gnDbxStatus = ctx.dbx()->TModifyDesignAttribute(ctx.gtContext, a);
    ASSERT_EQ(ctx.gnDbxStatus, 0);
    ASSERT_EQ(TCloseDesign(ctx), 0);

    EXPECT_TRUE(FileIsSaved(ctx, prompter, QStringLiteral("sch")));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Файл сохранен!                "));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompter.shown()[0].title, kProgramTitle);
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QStringLiteral("АБВГ.468157.009ПЭ3")));
    EXPECT_EQ(OpenLinks(), 0);
}

TEST_F(LinkTest, FileIsSavedFailures)
{
    Start(18000, QStringLiteral("sch"));
    auto& faults = box.desktop()->faults();
    faults.Add(QStringLiteral("TSaveDesign"), {}, 32016, DbxFaultTable::Repeat::Once);
    EXPECT_FALSE(FileIsSaved(ctx, prompter, QStringLiteral("sch")));
    EXPECT_TRUE(prompter.shown().empty()); // a refused save shows nothing
    EXPECT_EQ(OpenLinks(), 0);

    faults.Add(QStringLiteral("TCloseDesign"), {}, 32002, DbxFaultTable::Repeat::Once);
    EXPECT_FALSE(FileIsSaved(ctx, prompter, QStringLiteral("sch")));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, QStringLiteral("Файл не сохранен!\r\nFileIsSaved: Disconnect Error"));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(OpenLinks(), 0);
}

// A design the editor cannot write (here: its folder is read-only) is not saved, and the
// user hears why, with the file named, as the editor's own error window would say it.
TEST_F(LinkTest, FileIsSavedShowsWhyTheEditorCouldNotSave)
{
    Start(18000, QStringLiteral("sch"));
    // A change the file lacks, which the save must write.
    ASSERT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::Ok);
    TAttribute a;
    a.set_name(QStringLiteral("NOTES1"));
    a.set_value(QStringLiteral("1 Новое"));
    ASSERT_EQ(ctx.dbx()->TAddDesignAttribute(ctx.gtContext, a), DbxStatus::Ok);
    TCloseDesign(ctx);
    const QByteArray folder = QFile::encodeName(box.root());
    ASSERT_EQ(::chmod(QFile::encodeName(design).constData(), 0666), 0); // only the folder refuses
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    bool saved = true;
    {
        UnprivilegedFileAccess asUser;
        saved = FileIsSaved(ctx, prompter, QStringLiteral("sch"));
    }
    ::chmod(folder.constData(), 0700);
    EXPECT_FALSE(saved);
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text,
              QStringLiteral("Файл проекта %1 не сохранен: в папке %2 нельзя создать файл: нет права на запись.")
                  .arg(design, box.root()));
    EXPECT_EQ(prompter.shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(OpenLinks(), 0);
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(kSmallDesign));
}

// A design with nothing unsaved is its file already: the save says so and leaves the file
// byte for byte, also where the folder would refuse a new one.
TEST_F(LinkTest, FileIsSavedLeavesAnUnchangedDesignsFileAsItIs)
{
    Start(18000, QStringLiteral("sch"));
    ASSERT_EQ(OpenPcadDesign(ctx, prompter, QStringLiteral("sch")), DbxStatus::Ok);
    TCloseDesign(ctx);
    const QByteArray folder = QFile::encodeName(box.root());
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    bool saved = false;
    {
        UnprivilegedFileAccess asUser;
        saved = FileIsSaved(ctx, prompter, QStringLiteral("sch"));
    }
    ::chmod(folder.constData(), 0700);
    EXPECT_TRUE(saved);
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Файл сохранен!") + QString(16, u' ')});
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(kSmallDesign));
}

// Every exchange closes its link on every path, whichever of its calls fails.
TEST_F(LinkTest, NoExchangeLeavesALinkOpen)
{
    Start(18000, QStringLiteral("sch"));
    const char* operations[] = {"TOpenDesign", "TGetDesignInfo", "TGetFirstSelectedItem", "TSaveDesign",
                                "TCloseDesign"};
    for (const char* op : operations) {
        for (DbxLong status : {DbxLong(32001), DbxLong(-1)}) {
            for (int exchange = 0; exchange < 3; ++exchange) {
                box.desktop()->faults().Clear();
                box.desktop()->faults().Add(QString::fromLatin1(op), {}, status);
                if (exchange == 0)
                    PcadIsOpen(ctx, prompter, QStringLiteral("sch"));
                else if (exchange == 1)
                    SelectedRefDes(ctx, prompter, QStringLiteral("sch"), SimpleRefDes);
                else
                    FileIsSaved(ctx, prompter, QStringLiteral("sch"));
                EXPECT_EQ(OpenLinks(), 0) << op << " " << status << " exchange " << exchange;
            }
        }
    }
    box.desktop()->faults().Clear();
    EXPECT_TRUE(PcadIsOpen(ctx, prompter, QStringLiteral("sch"))); // the editor still answers
}

} // namespace
