/*
 * Declares the Prompter that shows real Qt dialogs, owned by a stored window that can be changed
 * after construction.
 */
#pragma once
#include "platform/desktop/Prompter.h"

class QWidget;

namespace zk {

// Message and input boxes as real Qt dialogs, owned by the given window (or none).
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    MsgAnswer Message(const QString& text, MsgIcon icon = MsgIcon::None, MsgButtons buttons = MsgButtons::Ok,
                      const QString& title = {}) override;
    std::optional<QString> Input(const QString& prompt, const QString& title = {},
                                 const QString& defaultText = {}) override;
    std::optional<QString> SaveFileName(const QString& title, const QString& proposedPath,
                                        const QString& filter) override;
    std::optional<QString> OpenFileName(const QString& title, const QString& folder, const QString& filter) override;

private:
    // This window is not owned and may be null, in which case the dialogs have no owner. It is
    // read at each call, so setParent affects only later dialogs.
    QWidget* m_parent;
};

} // namespace zk
