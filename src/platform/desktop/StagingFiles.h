#pragma once
#include <QString>

namespace zk {

// A save writes its file beside the target under a hidden staging name and renames it over
// the target only when it is whole. A process killed in between leaves the staging file
// behind; the name carries the process id, so that the next save in that folder can tell
// such a leftover from the file of a save that is running now.

// The template (for mkstemps or QTemporaryFile: "XXXXXX" is replaced) of a staging file in
// `folder` ending in `suffix` (".xlsx").
QString StagingFileTemplate(const QString& folder, const QString& suffix);

// Removes the staging files and folders (with all in them) in `folder` left by processes
// that no longer run (and those of older versions without a process id, once they are an
// hour old). Those of this process and of running processes stay. Errors are ignored: a
// leftover is no reason to fail a save.
void RemoveStaleStagingFiles(const QString& folder);

// Why no staging file or folder can be made in `folder`, in the user's words.
QString CannotMakeFileText(const QString& folder, int errnum);

// Lets a write beyond the file-size limit (ulimit -f) fail with EFBIG instead of ending the
// process with SIGXFSZ, so that a save reports it like a full disk.
void IgnoreFileSizeSignal();

// What a failed file operation's errno means, in the user's words ("на диске нет места").
QString FileErrorText(int errnum);

} // namespace zk
