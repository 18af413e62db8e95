#pragma once
#include <QString>

#include <cstdio>

namespace zk {

// The administrator's command "zk --set-login-phrase": reads the new pass phrase twice
// from standard input (without echo on a terminal) and writes its salted digest to
// `filePath`. Must be run as root, so that the file belongs to root and ordinary users
// cannot change it. Returns the process exit code; messages go to `out`.
int SetLoginPhraseCommand(std::FILE* in, std::FILE* out, const QString& filePath);

// True when the command line asks for it (the first argument after the program path).
bool IsSetLoginPhraseCommand(int argc, char** argv);

} // namespace zk
