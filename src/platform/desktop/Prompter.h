#pragma once
#include <QString>
#include <optional>

namespace zk {

enum class MsgIcon { None, Information, Warning, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// Every message box and input box of the program goes through a Prompter, so that the
// code below the windows can be tested without a display (see ScriptedPrompter).
class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows `text`; an empty `title` means the box has no title of its own
    // (the program's name is shown, as for any plain box).
    virtual MsgAnswer Message(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                              const QString& title = {}) = 0;

    // Asks for one line of text; no value when the user cancels.
    virtual std::optional<QString> Input(const QString& prompt, const QString& title = {},
                                         const QString& defaultText = {}) = 0;

    // Asks where to save a file: a save-file dialog opened at `proposedPath` (its folder,
    // its name in the name box), offering the files of `filter` ("Книга Excel (*.xlsx)").
    // The chosen path, or no value when the user cancels.
    virtual std::optional<QString> SaveFileName(const QString& title, const QString& proposedPath,
                                                const QString& filter) = 0;

    // Asks which existing file to open: an open-file dialog showing `folder`, offering the
    // files of `filter` ("Книга Excel (*.xlsx)"). The chosen path, or no value when the user
    // cancels.
    virtual std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filter) = 0;
};

// The program's own title, used by most of its boxes.
inline const QString kProgramTitle = QStringLiteral("Зорвик");

} // namespace zk
