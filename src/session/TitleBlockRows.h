#pragma once
#include "model/DocProps.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

namespace zk {

class clsAttDoc;

// One row of the title-block lists: its text, the value it had when a record was last
// shown in each mode (the reference), the bold mark and the text colour.
struct StampRow {
    QString text;
    QString ref[2]; // [0] the ordinary documents, [1] the card set
    bool bold = false;
    QColor colour = Qt::black;
};

// The title-block panel's rules without a window: the 29 rows of the title block and the
// four signature rows of the card set's title page, shown from a document record and
// edited back into it. In the ordinary mode every edit recomputes the change marks of
// garrDocProps, which tell the write-back which design attributes to store. Rows are
// counted from 0 here (row 0 "Проект").
class TitleBlockRows {
public:
    static constexpr int kRowDesignationLU = 11; // "Обозначение ЛУ"
    static constexpr int kRowDesignation = 12;   // "Обозначение"
    static constexpr int kRowLitera = 15;        // "Лит."

    explicit TitleBlockRows(DocProps& props) : m_props(props) {}

    const StampRow& row(int r) const { return m_rows.at(static_cast<size_t>(r)); }
    const StampRow& titleRow(int r) const { return m_titleRows.at(static_cast<size_t>(r)); }
    static QString Caption(int r) { return DocPropsRows().at(static_cast<size_t>(r)).caption; }
    static bool IsSeparator(int r) { return DocPropsRows().at(static_cast<size_t>(r)).member.isEmpty(); }
    // Rows typed into: not a separator, not the litera (chosen from its list only).
    static bool LabelEditable(int r) { return !IsSeparator(r) && r != kRowLitera; }
    // The approval-sheet box is shown ticked.
    bool luTicked() const { return m_luTicked; }

    // Shows a record: every shown value becomes the reference of the mode, nothing is bold.
    // The name and the organisation show their lines joined by "_", where they break.
    void SetDocProps(const clsAttDoc& record, bool cardMode);

    // An edit of row `r` ended with `text`: the row shows it, and its member of the record of
    // the mode takes it, no other member; the change marks are recomputed for every row. The
    // name and the organisation rows show their lines joined by "_" (SetDocProps), so that a
    // typed text keeps the breaks the user leaves. A text that the ordinary record would
    // write into the design as one read back empty (TextNotKeptRefusal) changes nothing: the
    // words refusing it are returned, empty when the edit was taken.
    QString AfterLabelEdit(int r, const QString& text, bool cardMode, clsAttDoc& record);
    // An edit of a title-page row ended; the rows are stored into the card set's record.
    void TitleAfterLabelEdit(int r, const QString& text, bool cardMode, clsAttDoc& cards);
    // The litera the variants share (or "—") shown in the "Лит." row, bold when it differs
    // from the value last shown for the mode. The record keeps its own litera: only a choice
    // in this row changes it.
    void ShowLitera(const QString& litera, bool cardMode);
    // The approval-sheet box clicked: row 11 gets the designation and "-ЛУ", or nothing.
    void LUClick(bool ticked, bool cardMode, clsAttDoc& record);

    // The ready-made values offered when row `r` is clicked.
    QStringList TitleChoices(int r) const;

    // The colour rules of the ordinary mode.
    static bool DesignationIsPE(const QString& sOboz);
    static bool DesignationLUMatches(const QString& sOboz, const QString& sObLU);

private:
    // The words AfterLabelEdit refuses `text` with; empty when it takes it.
    static QString LabelEditRefusal(int r, const QString& text, bool cardMode, const clsAttDoc& record);
    void Recolour(bool cardMode);
    void GetDocProps(clsAttDoc& record, bool cardMode, int edited);

    DocProps& m_props;
    std::array<StampRow, kDocPropsRows> m_rows{};
    std::array<StampRow, kTitPropsRows> m_titleRows{};
    bool m_luTicked = false;
};

} // namespace zk
