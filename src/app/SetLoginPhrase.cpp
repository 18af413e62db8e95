/*
 * Implements the root-only command that reads a new login phrase twice and has
 * LoginPhrase::WriteFile store it. readSecretLine turns terminal echo off for the read and turns
 * it back on afterwards. Both buffers are wiped before the return on every path after reading, and
 * the exit code is 0 only when the file was written.
 */
#include "app/SetLoginPhrase.h"

#include "settings/LoginPhrase.h"

#include <cstring>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace zk {

namespace {

// One line of `in`, without its line end; echo is off while a terminal is read.
bool readSecretLine(std::FILE* in, std::FILE* out, const char* prompt, std::string& line)
{
    std::fputs(prompt, out);
    std::fflush(out);
    const int fd = ::fileno(in);
    termios saved{};
    // Echo is switched off only when the input is a terminal whose settings could be read; piped
    // input is read as it comes.
    const bool terminal = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    line.clear();
    int c = 0;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.push_back(static_cast<char>(c));
    // Restores the saved settings and prints the newline that the unechoed Enter did not show.
    if (terminal) {
        ::tcsetattr(fd, TCSAFLUSH, &saved);
        std::fputc('\n', out);
    }
    // Drops a trailing CR, so "abc\r\n" gives the same phrase as "abc\n".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // False only at end of input with nothing read; a last line without a newline still counts.
    return c != EOF || !line.empty();
}

void wipe(std::string& s)
{
    // volatile: the clearing must not be left out as a dead store.
    volatile char* p = s.data();
    for (size_t i = 0; i < s.size(); ++i)
        p[i] = 0;
    s.clear();
}

} // namespace

bool IsSetLoginPhraseCommand(int argc, char** argv)
{
    return argc == 2 && std::strcmp(argv[1], "--set-login-phrase") == 0;
}

int SetLoginPhraseCommand(std::FILE* in, std::FILE* out, const QString& filePath)
{
    if (::geteuid() != 0) {
        std::fputs("zk --set-login-phrase: run it as root (sudo), so that only root can change the phrase.\n", out);
        return 1;
    }
    std::string first;
    std::string second;
    const bool ok =
        readSecretLine(in, out, "New login phrase: ", first) && readSecretLine(in, out, "Repeat the phrase: ", second);
    int code = 0;
    if (!ok || first.empty()) {
        std::fputs("No phrase given; nothing changed.\n", out);
        code = 1;
    } else if (first != second) {
        std::fputs("The two phrases differ; nothing changed.\n", out);
        code = 1;
    } else {
        QString error;
        if (LoginPhrase::WriteFile(filePath, QString::fromUtf8(first.data(), static_cast<qsizetype>(first.size())),
                                   error)) {
            std::fprintf(out, "Written: %s\n", filePath.toLocal8Bit().constData());
        } else {
            std::fprintf(out, "Not written: %s\n", error.toLocal8Bit().constData());
            code = 1;
        }
    }
    wipe(first);
    wipe(second);
    return code;
}

} // namespace zk
