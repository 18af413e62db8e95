#pragma once
#include "platform/desktop/Prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace zk {

// A Prompter for tests: records every box shown and answers from a script.
// An unscripted message box gets its first button (Ok, Yes, Retry or Abort);
// an unscripted input box, save-file or open-file dialog is cancelled.
class ScriptedPrompter final : public Prompter {
public:
    struct Shown {
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
        bool isInput = false;
        bool isSaveDialog = false; // text: the proposed path
        bool isOpenDialog = false; // text: the folder shown
    };

    void Answer(MsgAnswer answer) { m_answers.push_back(answer); }
    // No value scripts a cancel.
    void AnswerInput(std::optional<QString> value) { m_inputs.push_back(std::move(value)); }
    // The path the next save-file dialog chooses; no value scripts "Отмена".
    void AnswerSaveFile(std::optional<QString> path) { m_saveFiles.push_back(std::move(path)); }
    // The file the next open-file dialog chooses; no value scripts "Отмена".
    void AnswerOpenFile(std::optional<QString> path) { m_openFiles.push_back(std::move(path)); }

    // Runs when a message is shown, before it is answered: what the user does while the
    // program waits for the answer (the program's other windows stay live meanwhile).
    void set_WhileShown(std::function<void(const QString& text)> step) { m_whileShown = std::move(step); }

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

    MsgAnswer Message(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                      const QString& title = {}) override;
    std::optional<QString> Input(const QString& prompt, const QString& title = {},
                                 const QString& defaultText = {}) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& proposedPath,
                                        const QString& filter) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filter) override;

private:
    std::deque<MsgAnswer> m_answers;
    std::deque<std::optional<QString>> m_inputs;    // no value: cancelled
    std::deque<std::optional<QString>> m_saveFiles; // no value: "Отмена"
    std::deque<std::optional<QString>> m_openFiles; // no value: "Отмена"
    std::vector<Shown> m_shown;
    std::function<void(const QString&)> m_whileShown;
};

} // namespace zk
