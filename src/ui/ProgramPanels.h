#pragma once
#include "settings/LoginPhrase.h"
#include "ui/MainWindowPanels.h"

namespace zk {

struct ProgramContext;

// The panels of the program's main window, each answering its own part of the window's
// questions: the title block, attribute panel and record-by-rows editor; the product
// variants, group-document sections, MTBF and card grid; the settings dialog.
class ProgramPanels final : public MainWindowPanels {
public:
    explicit ProgramPanels(ProgramContext& ctx);
    ~ProgramPanels() override;

    void Build(const MainWindowSlots& places) override;

    // ---- title block, attribute panel, record-by-rows editor ----

    // ---- product variants, group-document sections, MTBF, card grid ----

    // ---- settings dialog, reference-data editors ----
    bool HasSettings() const override { return true; }
    void ShowSettings(QWidget* owner) override;

private:
    ProgramContext& m_ctx;
    MainWindowSlots m_slots;
    LoginPhrase m_loginPhrase; // the installation's, as the administrator set it
};

} // namespace zk
