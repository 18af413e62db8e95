#pragma once
#include "session/MainWindowPanels.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace zk {

// One entry of the variant list: a product variant with its code and litera.
struct VariantEntry {
    QString number;
    QString code;
    QString litera;
    QString mtbf;                         // the "Tо, ч" column
    bool checked = false;                 // belongs to the product
    bool bold = false;                    // in use
    QString loaded = QStringLiteral(","); // code + "," + litera as read from the design
};

// The product variants of the loaded design, without windows: the list read from and
// written into the design's variant text, the spare entry at its end, the current variant
// and the entries' codes and literas. An entry that is ticked and bold is an active variant.
class ProductVariants {
public:
    ProductVariants() { Reset(); }

    // The two unticked entries "00" and "01", none selected.
    void Reset();
    // Reads the design's variant text (<NN>code,litera</NN>...) into the list, then keeps the
    // spare entry. A two-digit number stands at list position number + 1: missing numbers
    // below it are filled in unticked.
    void ListViewVarsCheck(const QString& sProducts);
    // Keeps exactly one unticked entry behind the last ticked one (at least two entries).
    void LastVarNumberAddOrDel();

    // The active variants as document rows; one row of empty texts when none is active.
    std::vector<ProductVariant> ProductVarNums() const;
    // The active variants' numbers, in list order.
    QStringList ActiveNumbers() const;
    // The active variants as the design's variant text; empty when none is active.
    QString ProdsText() const;
    // The variant text the list would store with the selected entry's code and litera
    // replaced, every ticked entry counted as active (an entry ticked now may be in use by
    // the time the list is written): what an edit of a code or a litera must leave readable.
    QString ProdsTextWithSelected(const QString& code, const QString& litera) const;
    // The selected entry's number and 1-based position when it is ticked; else ("", 0).
    std::pair<QString, int> CurrentVarNumber() const;
    // The 1-based position of the entry with that number in the whole list; 0 when none.
    int PositionOf(const QString& number) const;
    int IndexOf(const QString& number) const { return PositionOf(number) - 1; }
    // Some entry's code or litera differs from what was read from the design, or the active
    // variants are others than the design's.
    bool VariantsChanged() const;
    // What the list shows was written into the design.
    void VariantsWritten();
    // Whether some entry is ticked, active or not.
    bool AnyTicked() const;
    // The numbers of the ticked entries, for the toolbar drop-down.
    QStringList TickedNumbers() const;
    // The litera every ticked entry has, or "—" when they differ.
    QString CommonLitera() const;
    // The first character of `text` that the design's variant text cannot keep in a code or
    // a litera, or a null character when it keeps them all. Edits refuse such a text.
    static QChar CharNotKept(const QString& text);
    // The words refusing `typed` (what the words call it: "шифр (код)", "литеру") as the
    // selected entry's new code or litera, which makes the entry `code`, `litera`: a character
    // the variant text cannot keep, a variant text that would read back empty
    // (ProdsTextWithSelected, TextNotKeptRefusal), or a control character, which the design
    // keeps and no document prints. Empty when the edit may be taken.
    QString SelectedEntryRefusal(const QString& what, const QString& typed, const QString& code,
                                 const QString& litera) const;

    std::vector<VariantEntry>& entries() { return m_entries; }
    const std::vector<VariantEntry>& entries() const { return m_entries; }
    int selected() const { return m_selected; }
    void select(int index) { m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1; }
    const VariantEntry* selectedEntry() const { return m_selected >= 0 ? &m_entries[size_t(m_selected)] : nullptr; }
    VariantEntry* selectedEntry() { return m_selected >= 0 ? &m_entries[size_t(m_selected)] : nullptr; }

private:
    VariantEntry& EntryFor(const QString& number);

    std::vector<VariantEntry> m_entries;
    int m_selected = -1;
    // The design's active variants: a deactivated entry may leave the list, so the
    // comparison cannot rest on the entries alone.
    QStringList m_activeAsLoaded;
};

} // namespace zk
