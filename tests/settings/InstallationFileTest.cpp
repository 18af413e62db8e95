// An installation file is read only when what was opened is a plain file of the expected
// owner that nobody else may write; a link, a pipe or a folder in its place is refused
// without being followed or waited on.
#include "settings/InstallationFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace zk {
namespace {

class InstallationFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QString good = dir.path() + QStringLiteral("/good.conf");
    const QByteArray text = "иванов, петров\n";

    void SetUp() override
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(good).constData(), 0644), 0);
    }
    // The reason given, empty when the file was read.
    QString Refusal(const QString& path, uid_t owner, QByteArray* content = nullptr)
    {
        QByteArray read;
        QString why;
        const bool ok = ReadInstallationFile(path, owner, 1024, read, &why);
        if (content)
            *content = read;
        EXPECT_EQ(ok, why.isEmpty()) << why.toStdString();
        return why;
    }
};

TEST_F(InstallationFileTest, APlainFileOfItsOwnerIsReadUpToTheLimit)
{
    QByteArray content;
    EXPECT_EQ(Refusal(good, ::getuid(), &content), QString());
    EXPECT_EQ(content, text);
    QByteArray head;
    ASSERT_TRUE(ReadInstallationFile(good, ::getuid(), 6, head));
    EXPECT_EQ(head, text.left(6));
}

TEST_F(InstallationFileTest, WhatIsNotThatFileIsRefusedWithItsReason)
{
    const QString link = dir.path() + QStringLiteral("/link.conf");
    ASSERT_TRUE(QFile::link(good, link));
    const QString pipe = dir.path() + QStringLiteral("/pipe.conf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString folder = dir.path() + QStringLiteral("/folder.conf");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString shared = dir.path() + QStringLiteral("/shared.conf");
    ASSERT_TRUE(QFile::copy(good, shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0664), 0);

    const struct {
        QString path;
        uid_t owner;
        QString why;
    } cases[] = {
        {link, ::getuid(), link + QStringLiteral(" не обычный файл")},
        {pipe, ::getuid(), pipe + QStringLiteral(" не обычный файл")},
        {folder, ::getuid(), folder + QStringLiteral(" не обычный файл")},
        {good, ::getuid() + 1, QStringLiteral("владелец файла %1 не тот").arg(good)},
        {shared, ::getuid(), QStringLiteral("файл %1 доступен для записи другим").arg(shared)},
        {dir.path() + QStringLiteral("/none.conf"), ::getuid(),
         QStringLiteral("нет файла %1/none.conf").arg(dir.path())},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.path, c.owner), c.why) << c.path.toStdString();
}

} // namespace
} // namespace zk
