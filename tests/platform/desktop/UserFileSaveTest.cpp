// Both saves of a user's file, the design's and the document's, replace it the one way:
// through a symbolic link to its target, with the old file's rights, owner and group, and
// with a refusal that names its cause while the old file stays byte for byte.
#include "support/FileBytes.h"
#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/SimDesign.h"
#include "platform/desktop/FileReplacement.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace zk;
using namespace zk::test;

namespace {

// One of the program's saves: writes a file that holds `mark`, returns "" or the refusal
// the user is shown (the cause after `shownBefore`); reads the mark back.
struct Saver {
    const char* name;
    const char* fileName;
    const char* shownBefore;
    std::function<QString(const QString& path, const QString& mark)> save;
    std::function<QString(const QString& path)> read;
};

const Saver kDesignSave{"Design", "amp.sch.json", "",
                        [](const QString& path, const QString& mark) {
                            SimDesign design;
                            design.designAttributes.push_back({QStringLiteral("OBOZ"), mark, {}});
                            SimComponent r1;
                            r1.refDes = QStringLiteral("R1");
                            design.components.push_back(r1);
                            QString detail;
                            return SaveSimDesign(design, path, &detail) == DbxStatus::Ok ? QString() : detail;
                        },
                        [](const QString& path) {
                            SimDesign design;
                            return LoadSimDesign(path, design) == DbxStatus::Ok && !design.designAttributes.empty()
                                       ? design.designAttributes[0].value
                                       : QString();
                        }};

const Saver kDocumentSave{
    "Document", "list.xlsx", "Не удалось сохранить книгу: ",
    [](const QString& path, const QString& mark) {
        Application app;
        const WorkbookPtr book = app.WorkbooksAdd();
        book->Worksheets(1)->SetValue(1, 1, CellValue::FromText(mark), false);
        try {
            XlsxWriter::Save(*book, path);
        } catch (const SheetError& e) {
            return e.Description();
        }
        return QString();
    },
    [](const QString& path) { return XlsxReader::Load(path)->Worksheets(1)->RawValue(1, 1).text; }};

void PrintTo(const Saver& s, std::ostream* os) { *os << s.name; }

QString AsShown(const Saver& saver, const QString& cause) { return QString::fromUtf8(saver.shownBefore) + cause; }

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

int Chmod(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode); }

struct stat StatOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kUsers = 100;

// The file the save replaces is always real/<file>; the save is given either that path or
// place/<file>, a link to "../real/<file>".
struct ReplaceCase {
    const char* name;
    bool linked;
    mode_t oldMode; // 0: there is no old file
    uid_t oldOwner;
    gid_t oldGroup;
    mode_t placeMode; // of the folder the link stands in
    mode_t realMode;  // of the target's folder
    bool asUser;      // saved with an ordinary user's file access
    mode_t umask;
    mode_t savedMode;    // of the target after the save
    const char* refusal; // "" when the save goes through; %1 is the target's folder
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

const ReplaceCase kReplaceCases[] = {
    {"PlainFile", false, 0644, 0, 0, 0755, 0755, false, 022, 0644, ""},
    {"LinkToAnotherFolder", true, 0644, 0, 0, 0755, 0755, false, 022, 0644, ""},
    // The staging file is made beside the target, so the link's folder may be read-only.
    {"LinkInAReadOnlyFolder", true, 0666, kNobody, 0, 0555, 0777, true, 022, 0666, ""},
    {"PrivateFileOfTheUser", false, 0600, kNobody, 0, 0755, 0777, true, 022, 0600, ""},
    {"PrivateFileThroughLink", true, 0600, 0, 0, 0755, 0755, false, 022, 0600, ""},
    {"GroupWritableFileOfAnother", false, 0664, kNobody, kUsers, 0755, 0755, false, 022, 0664, ""},
    {"NewFile", false, 0, 0, 0, 0755, 0755, false, 027, 0640, ""},
    {"NewFileThroughDanglingLink", true, 0, 0, 0, 0755, 0755, false, 027, 0640, ""},
    {"ReadOnlyTargetFolder", false, 0666, 0, 0, 0755, 0555, true, 022, 0666,
     "в папке %1 нельзя создать файл: нет права на запись"},
    {"ReadOnlyTargetFolderThroughLink", true, 0666, 0, 0, 0777, 0555, true, 022, 0666,
     "в папке %1 нельзя создать файл: нет права на запись"},
};

class UserFileSave : public testing::TestWithParam<std::tuple<Saver, ReplaceCase>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_EQ(Chmod(root.path(), 0755), 0); // an ordinary user may pass
        place = root.filePath(QStringLiteral("place"));
        real = root.filePath(QStringLiteral("real"));
        ASSERT_TRUE(QDir().mkpath(place) && QDir().mkpath(real));
    }
    void TearDown() override
    {
        ::umask(umaskBefore);
        Chmod(place, 0755);
        Chmod(real, 0755);
    }

    QTemporaryDir root;
    QString place;
    QString real;
    mode_t umaskBefore = ::umask(022);
};

TEST_P(UserFileSave, KeepsLinkRightsAndOwnerOrRefusesWithTheCause)
{
    const auto& [saver, c] = GetParam();
    const QString fileName = QString::fromLatin1(saver.fileName);
    const QString target = real + u'/' + fileName;
    const QString link = place + u'/' + fileName;
    const QString linkText = QStringLiteral("../real/") + fileName;
    const QString path = c.linked ? link : target;
    if (c.oldMode != 0) {
        ASSERT_EQ(saver.save(target, QStringLiteral("прежнее")), QString());
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), c.oldOwner, c.oldGroup), 0);
        ASSERT_EQ(Chmod(target, c.oldMode), 0);
    }
    if (c.linked) {
        ASSERT_EQ(::symlink(QFile::encodeName(linkText).constData(), QFile::encodeName(link).constData()), 0);
    }
    const QByteArray before = FileBytes(target);
    ASSERT_EQ(Chmod(place, c.placeMode), 0);
    ASSERT_EQ(Chmod(real, c.realMode), 0);
    ::umask(c.umask);

    QString said;
    {
        std::optional<UnprivilegedFileAccess> asUser;
        if (c.asUser)
            asUser.emplace();
        said = saver.save(path, QStringLiteral("новое"));
    }

    const bool refused = *c.refusal != '\0';
    if (refused) {
        EXPECT_EQ(said, AsShown(saver, QString::fromUtf8(c.refusal).arg(real)));
        EXPECT_EQ(FileBytes(target), before);
    } else {
        EXPECT_EQ(said, QString());
        EXPECT_EQ(saver.read(target), QStringLiteral("новое"));
    }
    if (c.linked) {
        char to[256] = {};
        EXPECT_GT(::readlink(QFile::encodeName(link).constData(), to, sizeof to - 1), 0) << "the link is gone";
        EXPECT_EQ(QFile::decodeName(to), linkText);
        EXPECT_EQ(FilesIn(place), QStringList{fileName});
    }
    // Nothing of the save is left beside the target.
    EXPECT_EQ(FilesIn(real), QStringList{fileName});
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_mode & 07777, c.savedMode) << std::oct << (st.st_mode & 07777);
    if (c.oldMode != 0) {
        EXPECT_EQ(st.st_uid, c.oldOwner);
        EXPECT_EQ(st.st_gid, c.oldGroup);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFileSave,
                         testing::Combine(testing::Values(kDesignSave, kDocumentSave),
                                          testing::ValuesIn(kReplaceCases)),
                         [](const testing::TestParamInfo<std::tuple<Saver, ReplaceCase>>& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

// What stands at the path is no file to replace: refused with the cause, and it stays.
class NoFileToReplace : public testing::TestWithParam<Saver> {};

TEST_P(NoFileToReplace, IsRefusedAndStays)
{
    const Saver& saver = GetParam();
    QTemporaryDir root;
    const QString loop = root.filePath(QString::fromLatin1(saver.fileName));
    ASSERT_TRUE(QFile::link(loop, loop));
    EXPECT_EQ(saver.save(loop, QStringLiteral("новое")),
              AsShown(saver, QStringLiteral("символьные ссылки ведут по кругу")));
    EXPECT_TRUE(QFileInfo(loop).isSymLink());

    const QString folder = root.filePath(QStringLiteral("folder.") + QFileInfo(loop).suffix());
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(saver.save(folder, QStringLiteral("новое")), AsShown(saver, QStringLiteral("на месте файла папка")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(FilesIn(root.path()), QStringList{QFileInfo(loop).fileName()});
}

INSTANTIATE_TEST_SUITE_P(Saves, NoFileToReplace, testing::Values(kDesignSave, kDocumentSave),
                         [](const testing::TestParamInfo<Saver>& info) { return std::string(info.param.name); });

// The last step of a replacement, right before the rename: it sees the whole new contents
// with the old file's rights, and when it refuses, the old file stays byte for byte, nothing
// of the save is left beside it, and the step's cause is the refusal's.
struct LastStepCase {
    const char* name;
    bool agrees;
    const char* cause;
};

void PrintTo(const LastStepCase& c, std::ostream* os) { *os << c.name; }

class LastStepBeforeTheRename : public testing::TestWithParam<LastStepCase> {};

TEST_P(LastStepBeforeTheRename, SeesTheNewFileAndMayKeepTheOldOne)
{
    const LastStepCase& c = GetParam();
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("amp.sch.json"));
    QString cause;
    ASSERT_TRUE(ReplaceFile(path, "прежнее", cause));
    ASSERT_EQ(Chmod(path, 0640), 0);
    QByteArray seen;
    mode_t seenMode = 0;
    const bool saved = ReplaceFile(path, "новое", cause, [&](const QString& staged, QString& why) {
        seen = FileBytes(staged);
        seenMode = StatOf(staged).st_mode & 07777;
        why = QString::fromUtf8(c.cause);
        return c.agrees;
    });
    EXPECT_EQ(seen, QByteArray("новое"));
    EXPECT_EQ(seenMode, mode_t(0640)) << std::oct << seenMode;
    EXPECT_EQ(saved, c.agrees);
    EXPECT_EQ(FileBytes(path), QByteArray(c.agrees ? "новое" : "прежнее"));
    EXPECT_EQ(cause, c.agrees ? QString() : QString::fromUtf8(c.cause));
    EXPECT_EQ(FilesIn(root.path()), QStringList{QStringLiteral("amp.sch.json")});
}

INSTANTIATE_TEST_SUITE_P(Cases, LastStepBeforeTheRename,
                         testing::Values(LastStepCase{"Agrees", true, ""},
                                         LastStepCase{"RefusesWithACause", false, "файл изменен"},
                                         LastStepCase{"RefusesSilently", false, ""}),
                         [](const testing::TestParamInfo<LastStepCase>& info) { return std::string(info.param.name); });

} // namespace
