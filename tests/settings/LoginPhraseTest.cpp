// The stored login phrase: only a salted digest is kept, the file must be the
// administrator's, and a phrase is accepted only when it is exactly the one set.
#include "settings/LoginPhrase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zk {
namespace {

constexpr int kFewIterations = 1000; // the format is the same; the tests need no slow hash

class LoginPhraseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/etc/zorvik/login.conf");
    const QString phrase = QStringLiteral("Пароль с пробелом и \"кавычками\"");

    void Write()
    {
        QString error;
        ASSERT_TRUE(LoginPhrase::WriteFile(path, phrase, error, kFewIterations, nullptr)) << error.toStdString();
    }
    LoginPhrase Mine() const { return LoginPhrase(path, ::getuid()); }
};

TEST_F(LoginPhraseTest, AcceptsExactlyThePhraseThatWasSet)
{
    Write();
    const LoginPhrase login = Mine();
    EXPECT_TRUE(login.IsUsable());
    EXPECT_TRUE(login.Matches(phrase));
    for (const QString& wrong :
         {QString(), phrase.toUpper(), phrase + u' ', phrase.left(phrase.size() - 1), QStringLiteral(" ") + phrase})
        EXPECT_FALSE(login.Matches(wrong)) << wrong.toStdString();
}

TEST_F(LoginPhraseTest, TheFileHoldsASaltedDigestWritableByItsOwnerOnly)
{
    Write();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    EXPECT_FALSE(first.contains(phrase.toUtf8()));
    EXPECT_TRUE(first.startsWith("pbkdf2-sha256:1000:"));

    // Without a readers' group every user may read it; with the group only its members.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644);
    const group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    const QByteArray readers = own->gr_name;
    QString error;
    ASSERT_TRUE(LoginPhrase::WriteFile(path, phrase, error, kFewIterations, readers.constData()))
        << error.toStdString();
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640);
    EXPECT_EQ(st.st_gid, ::getegid());
    EXPECT_TRUE(Mine().Matches(phrase));

    // A fresh salt each time: the same phrase never gives the same line.
    Write();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), first);
    EXPECT_TRUE(Mine().Matches(phrase));
}

TEST_F(LoginPhraseTest, AFileOthersCouldHavePlantedOrSpoiltAcceptsNothing)
{
    Write();
    // Owned by another user than the one expected (the program expects root).
    EXPECT_FALSE(LoginPhrase(path, ::getuid() + 1).Matches(phrase));

    // Writable by the group or by everybody.
    for (mode_t mode : {0664, 0646}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        EXPECT_FALSE(Mine().Matches(phrase)) << std::oct << mode;
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    // A link in its place.
    const QString link = dir.path() + QStringLiteral("/link.conf");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(LoginPhrase(link, ::getuid()).Matches(phrase));

    // Missing, or not in the format.
    EXPECT_FALSE(LoginPhrase(dir.path() + QStringLiteral("/none.conf"), ::getuid()).Matches(QString()));
    for (const char* spoilt : {"", "pbkdf2-sha256:0:c2FsdA==:AAAA", "plain text phrase", "md5:1:AA==:AA=="}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(spoilt);
        f.close();
        QString why;
        EXPECT_FALSE(Mine().IsUsable(&why)) << spoilt;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(Mine().Matches(QString::fromLatin1(spoilt))) << spoilt;
    }
}

} // namespace
} // namespace zk
