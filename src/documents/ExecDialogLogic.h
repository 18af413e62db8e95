#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "documents/SheetRows.h"

namespace zk {

class Clock;
class DocumentHost;
class Prompter;
class SettingsStore;
class clsAttDoc;
struct ProgramSettings;

// The logic of the Execute dialog: which document, how it is laid out, the title-sheet
// number, the variants and the dates set to today. The window (frmExec) shows this state
// and forwards its events here; every click is stored in the settings at once.
class ExecDialogLogic {
public:
    static constexpr int kKinds = 5; // list of elements, specification, purchased items, card set, reliability
    static constexpr int kModes = 3; // for printing, for viewing, editable
    static constexpr int kDates = 6; // Разраб., Пров., Доб. поле, Н. контр., Утв., Изм.
    static constexpr int kCardSet = 3;
    static constexpr int kReliability = 4;
    static constexpr int kEditable = 2;

    // Builds a list of elements, a specification, a purchased-items list or the reliability
    // sheet (the build driver).
    using CreateDocumentFn = std::function<void(const VariantRows& variants, const QString& kind, int nFirstPageNumber,
                                                bool bSpaceAfterComma)>;
    // Builds the working-mode card set for one variant (its number and 1-based place in
    // the main window's variant list).
    using CardsToExcelFn = std::function<void(const QString& varNum, int varListIndex)>;

    ExecDialogLogic(ProgramSettings& settings, SettingsStore& store, clsAttDoc& goAttDoc, DocumentHost& host,
                    Prompter& prompter, const Clock& clock, CreateDocumentFn createDocument,
                    CardsToExcelFn cardsToExcel);

    // ---- State shown by the window -----------------------------------------------------
    struct VariantItem {
        QString text; // number, tab, code, tab, litera
        bool checked = true;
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

    // ---- Events ---------------------------------------------------------------------------
    // The dialog is shown (first time or again after it was hidden): every control is filled
    // anew from the settings and the main window's active variants.
    void Show();
    void ClickDocOut(int index);
    void ClickOutFor(int index);
    void ClickDate(int index, bool checked);
    void ItemCheck(int index, bool checked);
    void ClickViewCiphers(bool checked);
    // "Выполнить": hands over and hides the dialog, or reports why not and stays.
    void cmdExecute_Click();
    void cmdCancel_Click() { m_visible = false; }

    // The kind text of a document option (0..4); "" for the card set.
    static QString KindText(int index);

private:
    QString& ModeVariable(int kind) const;
    static QString ModeKey(int kind);
    bool& DateVariable(int index) const;
    static QString DateKey(int index);
    QString Today() const;
    void UpdateFirstPage(bool enabled);
    int CheckedCount() const;

    ProgramSettings& m_settings;
    SettingsStore& m_store;
    clsAttDoc& m_doc;
    DocumentHost& m_host;
    Prompter& m_prompter;
    const Clock& m_clock;
    CreateDocumentFn m_createDocument;
    CardsToExcelFn m_cardsToExcel;

    bool m_loading = false;
    bool m_visible = false;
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
