#pragma once
#include "session/RecordRows.h"

#include <QGroupBox>
#include <array>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabBar;

namespace zk {

class MainWindowPanels;
class frmMain;
struct ProgramContext;

// The record-by-rows editor of the main window: how the record of the shown component
// falls into rows in each kind of document. Only its line breaks can be moved (Backspace,
// Delete, Enter), and every move is learned by the reference database at once. A coloured
// bar marks the approximate right edge of the document's column; its place is kept per tab.
// The rules are RecordRows; this widget shows them.
class RecordRowsPanel : public QGroupBox {
    Q_OBJECT
public:
    RecordRowsPanel(ProgramContext& ctx, frmMain& window, const MainWindowPanels& variants, QWidget* parent);
    ~RecordRowsPanel() override;

    // Fills the boxes for the component at `index` (-1: none) and variant `sVN`.
    void RecordsByRows(const QString& sVN, int index);
    // A tab chosen (1 to 4); `sVN` is the current variant.
    void tsRec_Click(int tab, const QString& sVN);
    int tab() const { return m_tab; }
    // A break key in a box, with the caret or selection as the box has it.
    void RecMaskKeyDown(RecBox box, int key);

    QTabBar* tsRec = nullptr;
    QPlainTextEdit* box(RecBox b) const { return m_boxes[static_cast<size_t>(b)]; }
    QWidget* picRec = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowInBox(RecBox b, const QString& broken);
    void PlaceSplitter();
    QString SplitterKey() const;

    ProgramContext& m_ctx;
    frmMain& m_window;
    const MainWindowPanels& m_variants;
    std::unique_ptr<RecordRows> m_rows;
    std::array<QPlainTextEdit*, kRecBoxCount> m_boxes{};
    std::array<QLabel*, kRecBoxCount> m_labels{};
    std::array<QString, kRecBoxCount> m_unbroken;
    std::array<QString, kRecBoxCount> m_broken; // the text with its breaks, before fitting
    std::array<bool, kRecBoxCount> m_shown{};
    std::array<QString, kRecBoxCount> m_guard; // what a box shows: any other text is undone
    QString m_sVN;
    int m_index = -1;
    int m_tab = 1;
    bool m_inserting = false;
    bool m_dragging = false;
};

} // namespace zk
