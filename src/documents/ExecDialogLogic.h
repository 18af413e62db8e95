#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "documents/SheetRows.h"
#include "settings/ProgramSettings.h"

namespace zk {

class Clock;
class DocumentHost;
class Prompter;
class SettingsStore;

// The logic of the Execute dialog: which document, how it is laid out, the title-sheet
// number, the variants and the dates set to today. The window (frmExec) shows this state
// and forwards its events here; every click is stored in the settings at once, as the next
// dialog's defaults. A build started here takes what this dialog shows, once, at its start:
// a click in another window's dialog changes no build of this one. Hidden by "Выполнить",
// the dialog keeps its choices; only "Отмена" or a close lets the next showing load them
// anew.
class ExecDialogLogic {
public:
    static constexpr int kKinds = 5; // list of elements, specification, purchased items, card set, reliability
    static constexpr int kModes = 3; // for printing, for viewing, editable
    static constexpr int kDates = 6; // Разраб., Пров., Доб. поле, Н. контр., Утв., Изм.
    static constexpr int kCardSet = 3;
    static constexpr int kReliability = 4;
    static constexpr int kEditable = 2;

    // Builds a list of elements, a specification, a purchased-items list or the reliability
    // sheet (the build driver) with `options`, the build's own copy of the options, whose
    // dates and litera's box its title block prints.
    using CreateDocumentFn = std::function<void(const VariantRows& variants, const QString& kind, int nFirstPageNumber,
                                                const ProgramSettings& options)>;
    // Builds the working-mode card set for one variant (its number and 1-based place in
    // the main window's variant list) with `options`, the build's own copy of the options.
    using CardsToExcelFn = std::function<void(const QString& varNum, int varListIndex, const ProgramSettings& options)>;

    ExecDialogLogic(ProgramSettings& settings, SettingsStore& store, DocumentHost& host, Prompter& prompter,
                    const Clock& clock, CreateDocumentFn createDocument, CardsToExcelFn cardsToExcel);

    // ---- State shown by the window -----------------------------------------------------
    struct VariantItem {
        VariantRow row; // number, code and litera, each as the variant list holds it
        bool checked = true;
        const QString& number() const { return row.number; }
    };
    int docOut() const { return m_docOut; }
    int outFor() const { return m_outFor; }
    bool editableEnabled() const { return m_editableEnabled; }
    bool firstPageEnabled() const { return m_firstPageEnabled; }
    const QStringList& firstPageItems() const { return m_firstPageItems; }
    int firstPageIndex() const { return m_firstPageIndex; }
    void set_firstPageIndex(int index) { m_firstPageIndex = index; }
    const std::vector<VariantItem>& variants() const { return m_variants; }
    bool viewCiphers() const { return m_viewCiphers; }
    bool viewCiphersEnabled() const { return m_viewCiphersEnabled; }
    bool dateChecked(int i) const { return m_dateChecked[size_t(i)]; }
    const QString& dateLabel(int i) const { return m_dateLabel[size_t(i)]; }
    bool visible() const { return m_visible; }
    // A build handed over by "Выполнить" is running.
    bool building() const { return m_building; }

    // Hides the window; called before a build starts, so that the window is out of the way
    // (and out of reach of a second click) while the build runs.
    void set_HideWindow(std::function<void()> hide) { m_hideWindow = std::move(hide); }

    // ---- Events ---------------------------------------------------------------------------
    // The dialog is shown. Loaded for the first time (or after "Отмена" or a close) every
    // control is filled from the settings and the main window's active variants; shown again
    // after "Выполнить" hid it, the controls stay as the user left them and the variant list
    // only follows the active variants.
    void Show();
    // The variant list takes the main window's active variants: a variant no longer active
    // goes, one still active keeps its tick, one not listed before comes ticked, as a fresh
    // load shows it. Without this a hidden dialog could build a variant that is gone.
    void FollowActiveVariants();
    void ClickDocOut(int index);
    void ClickOutFor(int index);
    void ClickDate(int index, bool checked);
    void ItemCheck(int index, bool checked);
    void ClickViewCiphers(bool checked);
    // "Выполнить": hides the dialog and hands over, or reports why not and stays. Does
    // nothing while the build it handed over still runs.
    void cmdExecute_Click();
    // "Отмена" or a close of the window: the dialog is unloaded, its next showing loads it.
    void cmdCancel_Click();

    // The kind text of a document option (0..4); "" for the card set.
    static QString KindText(int index);

    // The options a build started now would take: the stored ones, with the document, the
    // layout, the dates and the codes box as this dialog shows them.
    ProgramSettings BuildOptions() const;

private:
    void Load();
    void Hide();
    static QString& ModeVariable(ProgramSettings& settings, int kind);
    static QString ModeKey(int kind);
    static bool& DateVariable(ProgramSettings& settings, int index);
    static QString DateKey(int index);
    QString Today() const;
    void UpdateFirstPage(bool enabled);
    int CheckedCount() const;

    ProgramSettings& m_settings;
    SettingsStore& m_store;
    DocumentHost& m_host;
    Prompter& m_prompter;
    const Clock& m_clock;
    CreateDocumentFn m_createDocument;
    CardsToExcelFn m_cardsToExcel;
    std::function<void()> m_hideWindow;

    bool m_loading = false;
    bool m_loaded = false;
    bool m_visible = false;
    bool m_building = false;
    int m_docOut = 0;
    int m_outFor = kEditable;
    bool m_editableEnabled = true;
    bool m_firstPageEnabled = false;
    QStringList m_firstPageItems;
    int m_firstPageIndex = 0;
    std::vector<VariantItem> m_variants;
    bool m_viewCiphers = false;
    bool m_viewCiphersEnabled = false;
    std::array<bool, kDates> m_dateChecked{};
    std::array<QString, kDates> m_dateLabel{};
};

} // namespace zk
