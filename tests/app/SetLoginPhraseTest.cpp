// The administrator's command that sets the login phrase, fed through standard input.
#include "app/SetLoginPhrase.h"
#include "settings/LoginPhrase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace zk {
namespace {

// The result of one run: the command's return code and everything it wrote to its output stream.
// The code starts at -1 until the command returns.
struct CommandRun {
    int code = -1;
    std::string output;
};

CommandRun RunCommand(const std::string& input, const QString& path)
{
    // The input is copied because fmemopen needs a writable buffer, which the const reference
    // cannot give.
    std::string in = input;
    std::FILE* inFile = ::fmemopen(in.data(), in.size(), "r");
    char* outBuffer = nullptr;
    size_t outSize = 0;
    // open_memstream allocates and grows outBuffer itself. outBuffer and outSize hold the final
    // text only after the stream is closed, so the output is read after fclose.
    std::FILE* outFile = ::open_memstream(&outBuffer, &outSize);
    CommandRun run;
    run.code = SetLoginPhraseCommand(inFile, outFile, path);
    std::fclose(inFile);
    std::fclose(outFile);
    run.output.assign(outBuffer, outSize);
    // The buffer from open_memstream belongs to the caller and is freed here.
    std::free(outBuffer);
    return run;
}

TEST(SetLoginPhraseCommand, WritesTheDigestOnlyWhenThePhraseIsGivenTwiceAlike)
{
    // The test skips unless the effective user id is 0.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the command runs only as root";
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/zorvik/login.conf");

    // Each of these inputs makes the command return 1 and leaves no file: empty input, two empty
    // lines, two different phrases, and a phrase given only once.
    for (const char* refused : {"", "\n\n", "один\nдругой\n", "только раз\n"}) {
        const CommandRun run = RunCommand(refused, path);
        EXPECT_EQ(run.code, 1) << refused;
        EXPECT_FALSE(QFile::exists(path)) << refused;
    }

    // A CRLF ending on the first line and an LF ending on the second still count as the same
    // phrase, and the inner blanks stay part of it.
    const CommandRun run = RunCommand("фраза с пробелами\r\nфраза с пробелами\n", path);
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output.find("фраза"), std::string::npos); // never shown
    const LoginPhrase login(path, 0);
    EXPECT_TRUE(login.Matches(QStringLiteral("фраза с пробелами")));
    // A prefix of the stored phrase does not match.
    EXPECT_FALSE(login.Matches(QStringLiteral("фраза")));
}

TEST(SetLoginPhraseCommand, IsTheWholeCommandLineOnly)
{
    char prog[] = "zk";
    char flag[] = "--set-login-phrase";
    char other[] = "/install";
    char* exact[] = {prog, flag};
    char* more[] = {prog, flag, other};
    char* none[] = {prog, other};
    EXPECT_TRUE(IsSetLoginPhraseCommand(2, exact));
    EXPECT_FALSE(IsSetLoginPhraseCommand(3, more));
    EXPECT_FALSE(IsSetLoginPhraseCommand(2, none));
    // With argc 1 only the program name is seen, even though the array holds the flag.
    EXPECT_FALSE(IsSetLoginPhraseCommand(1, exact));
}

} // namespace
} // namespace zk
