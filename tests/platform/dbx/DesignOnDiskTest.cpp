// The simulated editor and its design file changed on disk by another program: what it
// holds is read again, or kept, or written over the change, only as the user answers, also
// when the change is made while the design is saved; its end asks about what it holds
// unsaved. A file the editor refuses is read once a version, as a good one is.
#include "support/FileBytes.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/FileFingerprint.h"
#include "platform/dbx/SimDesign.h"
#include "platform/dbx/SimulatedEditor.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "DbxTestFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace zk;
using namespace zk::test;

namespace {

// Another program's change made while a save runs: run once, when the save puts its
// staged file on the disk (the design is written, the old file not yet replaced).
std::function<void()> duringNextSave;

// The design file the hooks below watch, as the editor names it.
QByteArray watched;
// Another program's change made right after the content of the watched file was read: run
// at the next look at the file (a `stat` of it) or at its replacement, whichever comes
// first. It stays for the read after that while it returns true.
std::function<bool()> afterARead;
long long hashesSeen = 0;
// Another program's file put at the watched path right after a save put its own there.
std::function<void()> afterNextRename;

void RunAfterARead()
{
    if (!afterARead || FileFingerprint::ContentsHashed() <= hashesSeen)
        return;
    const auto change = std::exchange(afterARead, {});
    if (change())
        afterARead = change;
    hashesSeen = FileFingerprint::ContentsHashed();
}

} // namespace

// The whole test program's flushes, looks at files and renames pass through here; they
// are only passed on while no change is waiting.
extern "C" int fsync(int fd)
{
    if (const auto change = std::exchange(duringNextSave, {}))
        change();
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

extern "C" int stat(const char* __restrict path, struct stat* __restrict st) noexcept
{
    if (!watched.isEmpty() && watched == path)
        RunAfterARead();
    static const auto real = reinterpret_cast<int (*)(const char*, struct stat*)>(dlsym(RTLD_NEXT, "stat"));
    return real(path, st);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    const bool toWatched = to && !watched.isEmpty() && watched == to;
    if (toWatched)
        RunAfterARead();
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
    const int renamed = real(from, to);
    if (renamed == 0 && toWatched)
        if (const auto change = std::exchange(afterNextRename, {}))
            change();
    return renamed;
}

namespace {

// ---- the fingerprint ----

struct PrintCase {
    const char* name;
    // What happens to the file after its print was taken; `dir` is a scratch folder.
    void (*change)(const QString& file, const QString& dir);
    bool stillHolds;
};

void WriteInPlace(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void ReplaceByRename(const QString& file, const QString& dir, const QByteArray& bytes)
{
    const QString staging = dir + QStringLiteral("/staging");
    WriteInPlace(staging, bytes);
    ASSERT_EQ(::rename(QFile::encodeName(staging).constData(), QFile::encodeName(file).constData()), 0);
}

const PrintCase kPrintCases[] = {
    {"Untouched", [](const QString&, const QString&) {}, true},
    {"SameBytesRewritten", [](const QString& f, const QString&) { WriteInPlace(f, "design-1"); }, true},
    {"SameBytesRenamedOver", [](const QString& f, const QString& d) { ReplaceByRename(f, d, "design-1"); }, true},
    // Within the same second as the print: the times may not tell, the content does.
    {"OneByteChangedInPlace", [](const QString& f, const QString&) { WriteInPlace(f, "design-2"); }, false},
    {"OtherBytesRenamedOver", [](const QString& f, const QString& d) { ReplaceByRename(f, d, "design-2"); }, false},
    {"Grown", [](const QString& f, const QString&) { WriteInPlace(f, "design-10"); }, false},
    {"Removed", [](const QString& f, const QString&) { QFile::remove(f); }, false},
};

class Fingerprint : public testing::TestWithParam<PrintCase> {};

TEST_P(Fingerprint, TellsAChangedContentFromATouchedFile)
{
    EditorSandbox box;
    const QString file = box.WriteDesign(QStringLiteral("a.json"), "design-1");
    FileFingerprint print = FileFingerprint::OfWhole(file);
    ASSERT_TRUE(print.exists());
    GetParam().change(file, box.root());
    EXPECT_EQ(print.StillHolds(file), GetParam().stillHolds);
    // Asked again, the answer stays (a touched file's new times are taken over).
    EXPECT_EQ(print.StillHolds(file), GetParam().stillHolds);
}

// A print taken at once after the file was written (a save's, had it not waited for the
// file's times to settle): a change within the same tick of the file system's clock may
// leave the times as they were, and the content still tells it.
TEST_P(Fingerprint, TellsAChangeRightAfterAPrintOfAFreshFile)
{
    EditorSandbox box;
    const QString file = box.WriteDesign(QStringLiteral("a.json"), "design-1");
    FileFingerprint print = FileFingerprint::OfWritten(file, "design-1");
    ASSERT_TRUE(print.exists());
    GetParam().change(file, box.root());
    EXPECT_EQ(print.StillHolds(file), GetParam().stillHolds);
}

INSTANTIATE_TEST_SUITE_P(Cases, Fingerprint, testing::ValuesIn(kPrintCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FingerprintOfARead, FitsTheFileItWasReadFrom)
{
    EditorSandbox box;
    const QString file = box.WriteDesign(QStringLiteral("a.json"));
    SimDesign design;
    FileFingerprint read;
    ASSERT_EQ(LoadSimDesign(file, design, nullptr, &read), DbxStatus::Ok);
    EXPECT_TRUE(read.StillHolds(file));
    QByteArray other = FileBytes(file);
    other.replace("10 кОм", "20 кОм");
    WriteInPlace(file, other);
    EXPECT_FALSE(read.StillHolds(file));
}

// ---- the editor ----

// The small design and a large one: the small design grown by `extra` components of twelve
// attributes each, in the editor's own format.
QByteArray DesignOfSize(int extra)
{
    SimDesign d;
    EXPECT_EQ(SimDesignFromJson(kSmallDesign, d), DbxStatus::Ok);
    for (int i = 0; i < extra; ++i) {
        SimComponent c;
        c.refDes = QStringLiteral("X%1").arg(i + 1);
        c.type = QStringLiteral("ТИП-%1").arg(i);
        for (int k = 0; k < 12; ++k)
            c.attributes.push_back(
                {QStringLiteral("A%1").arg(k), QStringLiteral("Значение %1 из %2").arg(k).arg(i), {}});
        d.components.push_back(std::move(c));
    }
    return SimDesignToJson(d);
}

class DesignOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        install = box.AddInstallation(QStringLiteral("P-CAD 2004"));
        // The design in the editor's own format, so that a save of an unchanged design gives
        // the same bytes.
        SimDesign small;
        ASSERT_EQ(SimDesignFromJson(kSmallDesign, small), DbxStatus::Ok);
        design = box.WriteDesign(QStringLiteral("amp.sch.json"), SimDesignToJson(small));
        original = FileBytes(design);
        const qint64 handle = box.AddEditor(QStringLiteral("P-CAD 2004 Schematic - [amp.sch]"), 18000,
                                            QStringLiteral("sch"), install, design);
        editor = box.desktop()->EditorByHandle(handle);
        box.desktop()->set_prompter(&prompter);
        dbx = box.Library(install);
        ASSERT_TRUE(dbx);
        ASSERT_EQ(QFileInfo(design).absoluteFilePath(), design); // the name the hooks watch
        watched = QFile::encodeName(design);
    }
    void TearDown() override
    {
        watched.clear();
        duringNextSave = {};
        afterARead = {};
        afterNextRename = {};
    }

    // The design made `extra` bytes larger (none: the small one as it is), then an unsaved
    // edit of it written back, as the save-race cases start.
    void GrowAndEdit(int extra)
    {
        if (extra > 0) {
            EditorSandbox::WriteFile(design, DesignOfSize(extra));
            original = FileBytes(design);
        }
        WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    }

    // One link: `work` runs between its open and its close; the open's status.
    template <typename Work>
    DbxLong Link(const Work& work)
    {
        const DbxLong status = dbx->TOpenDesign(0, 18000, QByteArray("sch"), ctx);
        if (status != DbxStatus::Ok)
            return status;
        work();
        EXPECT_EQ(dbx->TCloseDesign(ctx, 0), DbxStatus::Ok);
        return status;
    }
    // The value of a component attribute, read through a link.
    QString ValueOf(const char* refDes, const char* name)
    {
        QString value = QStringLiteral("<no link>");
        Link([&] {
            value = QStringLiteral("<none>");
            TAttribute a;
            for (DbxLong s = dbx->TGetFirstCompAttribute(ctx, refDes, a); s == 0;
                 s = dbx->TGetNextCompAttribute(ctx, a))
                if (a.name() == QLatin1StringView(name))
                    value = a.value();
        });
        return value;
    }
    // A change written back into the editor's design (not saved).
    void WriteBack(const char* refDes, const char* name, const QString& value)
    {
        EXPECT_EQ(Link([&] {
                      TAttribute a;
                      a.set_name(QString::fromLatin1(name));
                      a.set_value(value);
                      EXPECT_EQ(dbx->TModifyCompAttribute(ctx, refDes, a), DbxStatus::Ok);
                  }),
                  DbxStatus::Ok);
    }
    DbxLong Save()
    {
        DbxLong saved = -1;
        Link([&] { saved = dbx->TSaveDesign(ctx); });
        return saved;
    }
    // Another program changes R1's value in the design file; the bytes it wrote.
    QByteArray ChangeOnDisk(const char* from = "10 кОм", const char* to = "20 кОм")
    {
        QByteArray bytes = FileBytes(design);
        EXPECT_TRUE(bytes.contains(from));
        bytes.replace(from, to);
        EditorSandbox::WriteFile(design, bytes);
        return bytes;
    }
    // The files beside the design (a save's staging file among them).
    QStringList FilesBeside() const
    {
        return QDir(box.root()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // The design in the file: the value of a component's attribute.
    QString SavedValue(const char* refDes, const char* name)
    {
        SimDesign saved;
        EXPECT_EQ(LoadSimDesign(design, saved), DbxStatus::Ok);
        const int c = saved.FindComponent(QString::fromLatin1(refDes));
        if (c < 0)
            return QStringLiteral("<none>");
        for (const SimAttribute& a : saved.components[size_t(c)].attributes)
            if (a.name == QLatin1StringView(name))
                return a.value;
        return QStringLiteral("<none>");
    }

    EditorSandbox box;
    ScriptedPrompter prompter;
    QString install, design;
    QByteArray original;
    SimulatedEditor* editor = nullptr;
    std::shared_ptr<DbxApi> dbx;
    DbxContext ctx;
};

const QString kReloadQuestion = QStringLiteral("Файл проекта %1 изменен на диске другой программой.\r\n"
                                               "Изменения, выгруженные в проект, не сохранены в файле.\r\n"
                                               "Прочитать файл заново без этих изменений?");
const QString kOverwriteQuestion = QStringLiteral("Файл проекта %1 изменен на диске другой программой после того, "
                                                  "как был прочитан.\r\nЗаписать проект поверх этих изменений?");
const QString kEndQuestion =
    QStringLiteral("Изменения, выгруженные в проект, не сохранены в файле %1.\r\nСохранить файл?");

// Reading, writing back, saving and ending with nothing changed on disk: no question.
// Removing attributes without a value (the design reader does) leaves nothing unsaved.
TEST_F(DesignOnDisk, TheOrdinaryPathAsksNothing)
{
    EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    Link([&] {
        TAttribute a;
        a.set_name(QStringLiteral("Title1"));
        EXPECT_EQ(dbx->TDeleteCompAttribute(ctx, "R1", a), DbxStatus::Ok);
        a.set_name(QStringLiteral("Value"));
        a.set_value(QStringLiteral("10 кОм")); // the value it has
        EXPECT_EQ(dbx->TModifyCompAttribute(ctx, "R1", a), DbxStatus::Ok);
    });
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_TRUE(box.desktop()->MayEnd());

    WriteBack("R1", "Value", QStringLiteral("15 кОм"));
    EXPECT_TRUE(editor->HasUnsavedChanges());
    EXPECT_EQ(Save(), DbxStatus::Ok);
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_EQ(SavedValue("R1", "Value"), QStringLiteral("15 кОм"));
    // Its own save is no change on disk: nothing is read again or asked.
    WriteBack("R1", "Note", QStringLiteral("Подбирают"));
    EXPECT_EQ(ValueOf("R1", "Note"), QStringLiteral("Подбирают"));
    EXPECT_EQ(Save(), DbxStatus::Ok);
    EXPECT_TRUE(box.desktop()->MayEnd());
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// Another program's change reaches the next link when the editor holds nothing unsaved.
TEST_F(DesignOnDisk, AChangedFileIsReadAgainWithoutAQuestionWhenNothingIsUnsaved)
{
    EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    const QByteArray outside = ChangeOnDisk();
    EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("20 кОм"));
    // A save now keeps the change: the editor holds what the file holds.
    EXPECT_EQ(Save(), DbxStatus::Ok);
    EXPECT_EQ(FileBytes(design), outside);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// A file rewritten with the same content (a checkout, a touch) is no change: what the
// editor holds unsaved stays without a question.
TEST_F(DesignOnDisk, AFileRewrittenWithTheSameContentIsNoChange)
{
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    ::usleep(20000);
    EditorSandbox::WriteFile(design, original);
    EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_EQ(Save(), DbxStatus::Ok);
    EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// Unsaved changes and a changed file: the next link asks. "Да" reads the file (the changes
// go), "Нет" keeps the design held, and that version of the file is not asked about again.
// Either way the file stays as the other program wrote it.
class ReloadAnswer : public DesignOnDisk, public testing::WithParamInterface<MsgAnswer> {};

TEST_P(ReloadAnswer, DecidesWhatTheEditorHolds)
{
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    const QByteArray outside = ChangeOnDisk();
    prompter.Answer(GetParam());
    const bool reread = GetParam() == MsgAnswer::Yes;
    EXPECT_EQ(ValueOf("R1", "Value"), reread ? QStringLiteral("20 кОм") : QStringLiteral("10 кОм"));
    ASSERT_EQ(prompter.shown().size(), 1u);
    EXPECT_EQ(prompter.shown()[0].text, kReloadQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Зорвик"));
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(ValueOf("R1", "Title"), reread ? QStringLiteral("Резистор") : QStringLiteral("Резистор МЛТ"));
    EXPECT_EQ(editor->HasUnsavedChanges(), !reread);
    EXPECT_EQ(prompter.shown().size(), 1u); // asked once
    EXPECT_EQ(FileBytes(design), outside);
    if (reread)
        return;
    // A further change is a new question.
    const QByteArray again = ChangeOnDisk("20 кОм", "30 кОм");
    prompter.Answer(MsgAnswer::No);
    EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    EXPECT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(FileBytes(design), again);
}

std::string AnswerName(const testing::TestParamInfo<MsgAnswer>& info)
{
    return info.param == MsgAnswer::Yes ? "Yes" : "No";
}

INSTANTIATE_TEST_SUITE_P(Answers, ReloadAnswer, testing::Values(MsgAnswer::Yes, MsgAnswer::No), AnswerName);

// A save over a file changed since it was read asks first: "Да" writes what the editor holds
// over it, "Нет" saves nothing (and has nothing to report).
class OverwriteAnswer : public DesignOnDisk, public testing::WithParamInterface<MsgAnswer> {};

TEST_P(OverwriteAnswer, DecidesWhetherTheFileIsWrittenOver)
{
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    const QByteArray outside = ChangeOnDisk();
    prompter.Answer(MsgAnswer::No); // keep the held design when the link opens
    prompter.Answer(GetParam());
    const DbxLong saved = Save();
    ASSERT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(prompter.shown()[1].text, kOverwriteQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(prompter.shown()[1].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dbx->LastSaveFailure().isEmpty());
    if (GetParam() == MsgAnswer::Yes) {
        EXPECT_EQ(saved, DbxStatus::Ok);
        EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_EQ(SavedValue("R1", "Value"), QStringLiteral("10 кОм"));
        EXPECT_FALSE(editor->HasUnsavedChanges());
        EXPECT_EQ(Save(), DbxStatus::Ok); // its own save is no outside change
        EXPECT_EQ(prompter.shown().size(), 2u);
    } else {
        EXPECT_NE(saved, DbxStatus::Ok);
        EXPECT_EQ(FileBytes(design), outside);
        EXPECT_TRUE(editor->HasUnsavedChanges());
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteAnswer, testing::Values(MsgAnswer::Yes, MsgAnswer::No), AnswerName);

// With nobody to ask, nothing is dropped and nothing written over: the held design stays,
// and the save is refused with its cause.
TEST_F(DesignOnDisk, WithoutBoxesAChangedFileIsNeitherReadOverChangesNorWrittenOver)
{
    box.desktop()->set_prompter(nullptr);
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    const QByteArray outside = ChangeOnDisk();
    EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_NE(Save(), DbxStatus::Ok);
    EXPECT_EQ(dbx->LastSaveFailure(), QStringLiteral("Файл проекта %1 не сохранен: файл изменен на диске другой "
                                                     "программой после того, как был прочитан.")
                                          .arg(editor->DesignFileName()));
    EXPECT_EQ(FileBytes(design), outside);
    EXPECT_TRUE(box.desktop()->MayEnd());
}

// A file gone from the disk leaves the held design; a save puts it back without a question.
TEST_F(DesignOnDisk, AFileGoneFromTheDiskIsWrittenAgainBySave)
{
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    ASSERT_TRUE(QFile::remove(design));
    EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_EQ(Save(), DbxStatus::Ok);
    EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

// Each version of the design file is read once: one the editor knows (the one it read, the
// one it saved, one it kept unsaved changes over, one given new times with the same
// content) costs the links after it no read of the file, only its status.
enum class Happening { Nothing, OwnSave, Touched, KeptOver, ChangedInPlace, ChangedToAnotherSize };

struct VersionCase {
    const char* name;
    Happening happening;
    const char* value; // R1's value in the editor afterwards
};

const VersionCase kVersionCases[] = {
    {"Unchanged", Happening::Nothing, "10 кОм"},
    {"OwnSave", Happening::OwnSave, "15 кОм"},
    {"TouchedJustBeforeTheLink", Happening::Touched, "10 кОм"},
    {"KeptOverAnOutsideChange", Happening::KeptOver, "15 кОм"},
    {"ChangedWithNothingUnsaved", Happening::ChangedInPlace, "20 кОм"},
    {"ChangedToAnotherSize", Happening::ChangedToAnotherSize, "100 кОм"},
};

class VersionsRead : public DesignOnDisk, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionsRead, OnceEach)
{
    const VersionCase& c = GetParam();
    ASSERT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    const long long before = FileFingerprint::ContentsHashed();
    switch (c.happening) {
    case Happening::Nothing:
        break;
    case Happening::OwnSave:
        WriteBack("R1", "Value", QStringLiteral("15 кОм"));
        ASSERT_EQ(Save(), DbxStatus::Ok);
        break;
    case Happening::Touched:
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(design).constData(), nullptr, 0), 0);
        break;
    case Happening::KeptOver:
        WriteBack("R1", "Value", QStringLiteral("15 кОм"));
        ChangeOnDisk("10 кОм", "30 кОм");
        prompter.Answer(MsgAnswer::No);
        break;
    case Happening::ChangedInPlace:
        ChangeOnDisk("10 кОм", "20 кОм");
        break;
    case Happening::ChangedToAnotherSize:
        ChangeOnDisk("10 кОм", "100 кОм");
        break;
    }
    for (int link = 0; link < 3; ++link)
        EXPECT_EQ(ValueOf("R1", "Value"), QString::fromUtf8(c.value)) << "link " << link;
    EXPECT_EQ(FileFingerprint::ContentsHashed() - before, c.happening == Happening::Nothing ? 0 : 1);
    EXPECT_EQ(prompter.shown().size(), c.happening == Happening::KeptOver ? 1u : 0u)
        << prompter.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionsRead, testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The editors' end with unsaved changes: "Да" saves, "Нет" drops them, "Отмена" keeps
// everything as it was and the program running.
struct EndCase {
    const char* name;
    bool changedOnDisk;
    std::vector<MsgAnswer> answers; // the end's question, then the overwrite question
    bool mayEnd;
    enum { Saved, Original, Outside } file;
    bool stillUnsaved;
};

const EndCase kEndCases[] = {
    {"Yes", false, {MsgAnswer::Yes}, true, EndCase::Saved, false},
    {"No", false, {MsgAnswer::No}, true, EndCase::Original, false},
    {"Cancel", false, {MsgAnswer::Cancel}, false, EndCase::Original, true},
    {"YesOverAChangeYes", true, {MsgAnswer::Yes, MsgAnswer::Yes}, true, EndCase::Saved, false},
    {"YesOverAChangeNo", true, {MsgAnswer::Yes, MsgAnswer::No}, false, EndCase::Outside, true},
    {"NoOverAChange", true, {MsgAnswer::No}, true, EndCase::Outside, false},
};

class EditorsEnd : public DesignOnDisk, public testing::WithParamInterface<EndCase> {};

TEST_P(EditorsEnd, LoseNothingWithoutTheUsersWord)
{
    const EndCase& c = GetParam();
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    const QByteArray outside = c.changedOnDisk ? ChangeOnDisk() : original;
    for (MsgAnswer a : c.answers)
        prompter.Answer(a);
    EXPECT_EQ(box.desktop()->MayEnd(), c.mayEnd);
    ASSERT_EQ(prompter.shown().size(), c.answers.size()) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(prompter.shown()[0].text, kEndQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(prompter.shown()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(prompter.shown()[0].title, QStringLiteral("Зорвик"));
    switch (c.file) {
    case EndCase::Saved:
        EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_EQ(SavedValue("R1", "Value"), QStringLiteral("10 кОм"));
        break;
    case EndCase::Original:
        EXPECT_EQ(FileBytes(design), original);
        break;
    case EndCase::Outside:
        EXPECT_EQ(FileBytes(design), outside);
        break;
    }
    EXPECT_EQ(editor->HasUnsavedChanges(), c.stillUnsaved);
    // Dropped changes are gone from the editor too: the next link reads the file.
    if (c.answers[0] == MsgAnswer::No) {
        EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorsEnd, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How a re-read of the editor registry stops listing the editor as it was.
struct UnlistedCase {
    const char* name;
    const char* registry; // the file's text
};
constexpr UnlistedCase kUnlistedCases[] = {
    {"Unreadable", "not json"},
    {"Empty", R"({"windows": []})"},
    {"NamingAnotherDesign", R"({"windows": [{"title": "P-CAD 2004 Schematic - [other.sch]", "kind": "sch",
        "version": 18000, "executable": "P-CAD 2004/Sch.exe", "design": "other.sch.json"}]})"},
};

class UnlistedEditor : public DesignOnDisk, public testing::WithParamInterface<UnlistedCase> {};

// An editor with a change written back and not saved still runs with it when the registry no
// longer lists it: it is no window to choose any more, but the end asks about it and "Да"
// saves the change into its file; listed again as it was, it is the same editor with the same
// change.
TEST_P(UnlistedEditor, KeepsItsUnsavedChangeForTheEnd)
{
    const QString listed = box.root() + QStringLiteral("/listed.json");
    EditorSandbox::WriteFile(listed, R"({"windows": [{"title": "P-CAD 2004 Schematic - [amp.sch]", "kind": "sch",
        "version": 18000, "executable": "P-CAD 2004/Sch.exe", "design": "amp.sch.json"}]})");
    const QString unlisted = box.root() + QStringLiteral("/unlisted.json");
    EditorSandbox::WriteFile(unlisted, GetParam().registry);
    box.WriteDesign(QStringLiteral("other.sch.json"));
    const auto reRead = [&](const QString& registry) {
        box.desktop()->LoadRegistry(registry);
        const auto windows = box.desktop()->TopLevelWindows();
        return std::any_of(windows.begin(), windows.end(),
                           [&](const auto& w) { return box.desktop()->EditorByHandle(w.handle) == editor; });
    };
    ASSERT_TRUE(reRead(listed));
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));

    EXPECT_FALSE(reRead(unlisted));
    EXPECT_TRUE(reRead(listed));
    EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_FALSE(reRead(unlisted));
    EXPECT_EQ(FileBytes(design), original);

    prompter.Answer(MsgAnswer::Yes);
    EXPECT_TRUE(box.desktop()->MayEnd());
    ASSERT_EQ(prompter.shown().size(), 1u) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(prompter.shown()[0].text, kEndQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_EQ(SavedValue("R1", "Value"), QStringLiteral("10 кОм"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnlistedEditor, testing::ValuesIn(kUnlistedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a change made while the design is saved ----

constexpr int kLargeDesign = 5000; // components added: about 4 MB of file

// What another program does to the file while it is saved; the user's answer to the
// question about it (none: there is nobody to ask).
struct MidSaveCase {
    const char* name;
    bool changedBefore; // the file changed before the save too, and the user agreed to write over it
    bool sameContent;   // the change writes the bytes the file holds: no change of its content
    std::optional<MsgAnswer> answer;
    bool saved;
};

void PrintTo(const MidSaveCase& c, std::ostream* os) { *os << c.name; }

const MidSaveCase kMidSaveCases[] = {
    {"Yes", false, false, MsgAnswer::Yes, true},
    {"No", false, false, MsgAnswer::No, false},
    {"Cancel", false, false, MsgAnswer::Cancel, false},
    {"NobodyToAsk", false, false, std::nullopt, false},
    // Agreeing to write over one change is no word about the next one.
    {"AgreedBeforeTheSaveNo", true, false, MsgAnswer::No, false},
    {"AgreedBeforeTheSaveYes", true, false, MsgAnswer::Yes, true},
    {"SameBytesRewritten", false, true, std::nullopt, true},
};

class ChangeDuringSave : public DesignOnDisk, public testing::WithParamInterface<std::tuple<int, MidSaveCase>> {};

// The file is looked at again right before it is replaced: a change made after the save
// began is asked about as one made before it; without the user's "Да" it stays byte for
// byte, and nothing of the save is left beside it.
TEST_P(ChangeDuringSave, IsNeverWrittenOverUnasked)
{
    const auto& [extra, c] = GetParam();
    GrowAndEdit(extra);
    size_t questions = 0;
    if (c.changedBefore) {
        ChangeOnDisk();
        prompter.Answer(MsgAnswer::No);  // keep the held design when the link opens
        prompter.Answer(MsgAnswer::Yes); // write over the change
        questions = 2;
    }
    if (c.answer)
        prompter.Answer(*c.answer);
    else
        box.desktop()->set_prompter(nullptr);
    QByteArray outside;
    duringNextSave = [&] {
        if (c.sameContent) {
            outside = FileBytes(design);
            EditorSandbox::WriteFile(design, outside);
        } else {
            // Of the same size, so that only the content tells it.
            outside = ChangeOnDisk("Не устанавливается", "НЕ УСТАНАВЛИВАЕТСЯ");
        }
    };
    const DbxLong saved = Save();
    ASSERT_FALSE(duringNextSave) << "the save never put its file on the disk";
    if (!c.sameContent && c.answer)
        ++questions;
    ASSERT_EQ(prompter.shown().size(), questions) << prompter.texts().join(u'\n').toStdString();
    if (questions > 0) {
        EXPECT_EQ(prompter.shown().back().text, kOverwriteQuestion.arg(editor->DesignFileName()));
    }
    EXPECT_EQ(FilesBeside(), QStringList{QStringLiteral("amp.sch.json")});
    if (c.saved) {
        EXPECT_EQ(saved, DbxStatus::Ok);
        EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_FALSE(editor->HasUnsavedChanges());
        return;
    }
    EXPECT_NE(saved, DbxStatus::Ok);
    EXPECT_EQ(FileBytes(design), outside);
    EXPECT_TRUE(editor->HasUnsavedChanges());
    EXPECT_EQ(dbx->LastSaveFailure(), c.answer ? QString()
                                               : QStringLiteral("Файл проекта %1 не сохранен: файл изменен на диске "
                                                                "другой программой после того, как был прочитан.")
                                                     .arg(editor->DesignFileName()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeDuringSave,
                         testing::Combine(testing::Values(0, kLargeDesign), testing::ValuesIn(kMidSaveCases)),
                         [](const testing::TestParamInfo<std::tuple<int, MidSaveCase>>& info) {
                             return std::string(std::get<0>(info.param) > 0 ? "Large" : "Small")
                                    + std::get<1>(info.param).name;
                         });

// ---- a change right after the save's last look read the file ----

// What happens to the file while the design is written (so that the last look before the
// rename must read it to know it), and after that look's read.
enum class WhileWritten { Touched, RightsChanged };
enum class AfterTheRead { Nothing, ChangedAtTheSameSize, TouchedAgainEachTime };

struct AfterReadCase {
    const char* name;
    WhileWritten whileWritten;
    AfterTheRead afterTheRead;
    std::optional<MsgAnswer> answer; // none: there is nobody to ask
    bool saved;
};

void PrintTo(const AfterReadCase& c, std::ostream* os) { *os << c.name; }

const AfterReadCase kAfterReadCases[] = {
    {"TouchedThenChangedYes", WhileWritten::Touched, AfterTheRead::ChangedAtTheSameSize, MsgAnswer::Yes, true},
    {"TouchedThenChangedNo", WhileWritten::Touched, AfterTheRead::ChangedAtTheSameSize, MsgAnswer::No, false},
    {"RightsThenChangedNobodyToAsk", WhileWritten::RightsChanged, AfterTheRead::ChangedAtTheSameSize, std::nullopt,
     false},
    // The looks after the read ask nothing of a file that holds still.
    {"TouchedOnly", WhileWritten::Touched, AfterTheRead::Nothing, std::nullopt, true},
    // A file that never holds still is asked about once, after a few looks, not forever.
    {"TouchedAtEveryLookYes", WhileWritten::Touched, AfterTheRead::TouchedAgainEachTime, MsgAnswer::Yes, true},
    {"TouchedAtEveryLookNo", WhileWritten::Touched, AfterTheRead::TouchedAgainEachTime, MsgAnswer::No, false},
};

class ChangeAfterTheLastRead : public DesignOnDisk,
                               public testing::WithParamInterface<std::tuple<int, AfterReadCase>> {};

// The last look's read tells only what the file held when the read began: a change made
// after it is asked about as any other, and the file is replaced only once a look finds it
// as the look before did.
TEST_P(ChangeAfterTheLastRead, IsAskedAbout)
{
    const auto& [extra, c] = GetParam();
    GrowAndEdit(extra);
    if (c.answer)
        prompter.Answer(*c.answer);
    else
        box.desktop()->set_prompter(nullptr);
    QByteArray outside = original;
    int touches = 0;
    duringNextSave = [&] {
        if (c.whileWritten == WhileWritten::Touched)
            EXPECT_EQ(::utimensat(AT_FDCWD, watched.constData(), nullptr, 0), 0);
        else
            EXPECT_EQ(::chmod(watched.constData(), 0600), 0);
        hashesSeen = FileFingerprint::ContentsHashed();
        if (c.afterTheRead == AfterTheRead::ChangedAtTheSameSize)
            afterARead = [&] {
                outside = ChangeOnDisk("Не устанавливается", "НЕ УСТАНАВЛИВАЕТСЯ");
                return false;
            };
        else if (c.afterTheRead == AfterTheRead::TouchedAgainEachTime)
            afterARead = [&] {
                ++touches;
                EXPECT_EQ(::utimensat(AT_FDCWD, watched.constData(), nullptr, 0), 0);
                return true;
            };
    };
    const DbxLong saved = Save();
    ASSERT_FALSE(duringNextSave) << "the save never put its file on the disk";
    if (c.afterTheRead == AfterTheRead::ChangedAtTheSameSize) {
        EXPECT_FALSE(afterARead) << "the last look never read the file";
    }
    if (c.afterTheRead == AfterTheRead::TouchedAgainEachTime) {
        EXPECT_GE(touches, 1);
        EXPECT_LE(touches, 8) << "looks at a file that never holds still";
    }
    afterARead = {};
    const size_t questions = c.answer && c.afterTheRead != AfterTheRead::Nothing ? 1 : 0;
    ASSERT_EQ(prompter.shown().size(), questions) << prompter.texts().join(u'\n').toStdString();
    if (questions > 0) {
        EXPECT_EQ(prompter.shown()[0].text, kOverwriteQuestion.arg(editor->DesignFileName()));
    }
    EXPECT_EQ(FilesBeside(), QStringList{QStringLiteral("amp.sch.json")});
    if (c.saved) {
        EXPECT_EQ(saved, DbxStatus::Ok);
        EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_FALSE(editor->HasUnsavedChanges());
        return;
    }
    EXPECT_NE(saved, DbxStatus::Ok);
    EXPECT_EQ(FileBytes(design), outside);
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

std::string SizedCaseName(int extra, const char* name) { return std::string(extra > 0 ? "Large" : "Small") + name; }

INSTANTIATE_TEST_SUITE_P(Cases, ChangeAfterTheLastRead,
                         testing::Combine(testing::Values(0, kLargeDesign), testing::ValuesIn(kAfterReadCases)),
                         [](const testing::TestParamInfo<std::tuple<int, AfterReadCase>>& info) {
                             return SizedCaseName(std::get<0>(info.param), std::get<1>(info.param).name);
                         });

// ---- a rewrite still under way at the save's last look ----

class RewriteDuringSave : public DesignOnDisk, public testing::WithParamInterface<std::tuple<int, MsgAnswer>> {};

// Another program rewrites the file in place while the save looks at it: one save asks once
// about it, about the version the rewrite leaves, and carries out the answer.
TEST_P(RewriteDuringSave, IsAskedAboutOnce)
{
    const auto& [extra, answer] = GetParam();
    GrowAndEdit(extra);
    QByteArray outside = original;
    outside.replace("10 кОм", "100 кОм");
    const qsizetype half = outside.size() / 2;
    duringNextSave = [&] {
        // Half of the new file is written when the last look begins, the rest after the
        // first read of it.
        EditorSandbox::WriteFile(design, outside.left(half));
        hashesSeen = FileFingerprint::ContentsHashed();
        afterARead = [&] {
            QFile f(design);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
            f.write(outside.mid(half));
            return false;
        };
    };
    prompter.Answer(answer);
    const DbxLong saved = Save();
    ASSERT_FALSE(duringNextSave) << "the save never put its file on the disk";
    EXPECT_FALSE(afterARead) << "the file was never read after the rewrite began";
    ASSERT_EQ(prompter.shown().size(), 1u) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(prompter.shown()[0].text, kOverwriteQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(FilesBeside(), QStringList{QStringLiteral("amp.sch.json")});
    if (answer == MsgAnswer::Yes) {
        EXPECT_EQ(saved, DbxStatus::Ok);
        EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_EQ(SavedValue("R1", "Value"), QStringLiteral("10 кОм"));
        EXPECT_FALSE(editor->HasUnsavedChanges());
    } else {
        EXPECT_NE(saved, DbxStatus::Ok);
        EXPECT_EQ(FileBytes(design), outside);
        EXPECT_TRUE(editor->HasUnsavedChanges());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteDuringSave,
                         testing::Combine(testing::Values(0, kLargeDesign),
                                          testing::Values(MsgAnswer::Yes, MsgAnswer::No)),
                         [](const testing::TestParamInfo<std::tuple<int, MsgAnswer>>& info) {
                             return SizedCaseName(std::get<0>(info.param),
                                                  std::get<1>(info.param) == MsgAnswer::Yes ? "Yes" : "No");
                         });

// ---- a file put over the design right after its save ----

// Another copy of the design put at its path right after the save put its own there (another
// editor saving the same design, a `cp -p`, a restored backup): its times are older than
// anything the save waits for, and only its being another file tells it.
class FileOverTheSave : public DesignOnDisk, public testing::WithParamInterface<std::tuple<int, bool>> {};

// It is no save of the editor's own: the next link reads it when the editor holds nothing
// unsaved, and asks first when it does; a save asks before writing over it.
TEST_P(FileOverTheSave, IsAnOutsideVersion)
{
    const auto& [extra, unsavedAfter] = GetParam();
    GrowAndEdit(extra);
    QByteArray outside;
    afterNextRename = [&] {
        outside = FileBytes(design);
        outside.replace("10 кОм", "20 кОм");
        const QByteArray other = QFile::encodeName(box.root() + QStringLiteral("/copy.json"));
        EditorSandbox::WriteFile(QFile::decodeName(other), outside);
        const timespec anHourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        EXPECT_EQ(::utimensat(AT_FDCWD, other.constData(), times, 0), 0);
        EXPECT_EQ(::rename(other.constData(), watched.constData()), 0);
    };
    ASSERT_EQ(Save(), DbxStatus::Ok);
    ASSERT_FALSE(afterNextRename) << "the save never put its file in place";
    ASSERT_EQ(FileBytes(design), outside);
    if (!unsavedAfter) {
        EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("20 кОм"));
        EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
        EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
        EXPECT_EQ(Save(), DbxStatus::Ok);
        EXPECT_EQ(FileBytes(design), outside);
        return;
    }
    // An edit in the editor's own window after the save.
    editor->NoteChange();
    prompter.Answer(MsgAnswer::No); // keep what the editor holds
    EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    prompter.Answer(MsgAnswer::No); // do not write over the copy
    EXPECT_NE(Save(), DbxStatus::Ok);
    ASSERT_EQ(prompter.shown().size(), 2u) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(prompter.shown()[0].text, kReloadQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(prompter.shown()[1].text, kOverwriteQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(FileBytes(design), outside);
    EXPECT_TRUE(editor->HasUnsavedChanges());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileOverTheSave, testing::Combine(testing::Values(0, kLargeDesign), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return SizedCaseName(std::get<0>(info.param),
                                                  std::get<1>(info.param) ? "UnsavedAfter" : "NothingUnsaved");
                         });

// ---- a design the editor refuses ----

// The small design with R1's value given twice: the editor refuses to open it.
QByteArray RefusedDesign()
{
    QByteArray bytes = kSmallDesign;
    const QByteArray value = R"({"name": "Value", "value": "10 кОм"})";
    EXPECT_TRUE(bytes.contains(value));
    return bytes.replace(value, value + R"(, {"name": "value", "value": "12 кОм"})");
}

enum class Afterwards { Nothing, Touched, ChangedInPlace, ChangedToAnotherSize, Mended };

struct RefusalCase {
    const char* name;
    bool held; // the editor holds the design read from the file's good version before
    Afterwards afterwards;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

const RefusalCase kRefusalCases[] = {
    {"Unchanged", false, Afterwards::Nothing},
    {"Touched", false, Afterwards::Touched},
    {"ChangedInPlace", false, Afterwards::ChangedInPlace},
    {"ChangedToAnotherSize", false, Afterwards::ChangedToAnotherSize},
    {"Mended", false, Afterwards::Mended},
    {"UnderAHeldDesign", true, Afterwards::Nothing},
    {"MendedUnderAHeldDesign", true, Afterwards::Mended},
};

class RefusedVersions : public DesignOnDisk, public testing::WithParamInterface<RefusalCase> {};

// The refusal is given again at every link, from what was read: a version of the file is
// read once, whether the editor opens it or not.
TEST_P(RefusedVersions, AreReadOnceEach)
{
    const RefusalCase& c = GetParam();
    if (c.held) {
        ASSERT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм"));
    }
    EditorSandbox::WriteFile(design, RefusedDesign());
    ASSERT_EQ(dbx->TOpenDesign(0, 18000, QByteArray("sch"), ctx), DbxStatus::BadServerData);
    const QString refusal = dbx->LastOpenFailure();
    ASSERT_TRUE(refusal.endsWith(QStringLiteral(".name: повторный атрибут value"))) << refusal.toStdString();
    const long long before = FileFingerprint::ContentsHashed();
    switch (c.afterwards) {
    case Afterwards::Nothing:
        break;
    case Afterwards::Touched:
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(design).constData(), nullptr, 0), 0);
        break;
    case Afterwards::ChangedInPlace:
        ChangeOnDisk("12 кОм", "13 кОм");
        break;
    case Afterwards::ChangedToAnotherSize:
        ChangeOnDisk("12 кОм", "120 кОм");
        break;
    case Afterwards::Mended:
        EditorSandbox::WriteFile(design, original);
        break;
    }
    for (int link = 0; link < 3; ++link) {
        if (c.afterwards == Afterwards::Mended) {
            EXPECT_EQ(ValueOf("R1", "Value"), QStringLiteral("10 кОм")) << "link " << link;
            continue;
        }
        EXPECT_EQ(dbx->TOpenDesign(0, 18000, QByteArray("sch"), ctx), DbxStatus::BadServerData) << "link " << link;
        EXPECT_EQ(dbx->LastOpenFailure(), refusal) << "link " << link;
    }
    EXPECT_EQ(FileFingerprint::ContentsHashed() - before, c.afterwards == Afterwards::Nothing ? 0 : 1);
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
    EXPECT_TRUE(prompter.shown().empty()) << prompter.texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedVersions, testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Unsaved changes over a file that was read again and refused: each link asks as before,
// "Да" gives the refusal again without reading the file, "Нет" keeps the design usable, and
// a later save writes it over the broken file on the user's word.
TEST_F(DesignOnDisk, ARefusedFileLeavesUnsavedChangesToTheUsersWord)
{
    WriteBack("R1", "Title", QStringLiteral("Резистор МЛТ"));
    EditorSandbox::WriteFile(design, RefusedDesign());
    prompter.Answer(MsgAnswer::Yes);
    ASSERT_EQ(dbx->TOpenDesign(0, 18000, QByteArray("sch"), ctx), DbxStatus::BadServerData);
    const QString refusal = dbx->LastOpenFailure();
    const long long read = FileFingerprint::ContentsHashed();
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(dbx->TOpenDesign(0, 18000, QByteArray("sch"), ctx), DbxStatus::BadServerData);
    EXPECT_EQ(dbx->LastOpenFailure(), refusal);
    EXPECT_EQ(prompter.shown().size(), 2u);
    prompter.Answer(MsgAnswer::No);
    EXPECT_EQ(ValueOf("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    ASSERT_EQ(prompter.shown().size(), 3u) << prompter.texts().join(u'\n').toStdString();
    for (const auto& shown : prompter.shown())
        EXPECT_EQ(shown.text, kReloadQuestion.arg(editor->DesignFileName()));
    // That version is not asked about again, and the design takes further changes.
    WriteBack("R1", "Note", QStringLiteral("Подбирают"));
    EXPECT_EQ(ValueOf("R1", "Note"), QStringLiteral("Подбирают"));
    EXPECT_EQ(prompter.shown().size(), 3u);
    EXPECT_EQ(FileFingerprint::ContentsHashed(), read);
    EXPECT_EQ(FileBytes(design), RefusedDesign());
    prompter.Answer(MsgAnswer::Yes);
    EXPECT_EQ(Save(), DbxStatus::Ok);
    ASSERT_EQ(prompter.shown().size(), 4u);
    EXPECT_EQ(prompter.shown()[3].text, kOverwriteQuestion.arg(editor->DesignFileName()));
    EXPECT_EQ(SavedValue("R1", "Title"), QStringLiteral("Резистор МЛТ"));
    EXPECT_EQ(SavedValue("R1", "Note"), QStringLiteral("Подбирают"));
    EXPECT_FALSE(editor->HasUnsavedChanges());
    EXPECT_EQ(box.desktop()->OpenLinkCount(), 0);
}

} // namespace
