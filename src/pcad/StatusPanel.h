#pragma once
#include <QString>

namespace zk {

// One panel of the main window's status bar ("all", "exc", ...): the design reader writes
// its progress into it. The main window implements it over its status bar; tests record
// the texts.
class StatusPanel {
public:
    virtual ~StatusPanel() = default;
    virtual void set_Text(const QString& text) = 0;
};

} // namespace zk
