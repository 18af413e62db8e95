#pragma once
#include "session/AttributeEdits.h"
#include "session/AttributeValueLists.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace zk {

class MainWindowPanels;
class frmMain;
struct ProgramContext;

// The attribute panel of the main window: the boxes of the component clicked last in the
// list, applied with Enter to every selected component, with a drop-down of values beside
// each box. The rules are AttributeEdits and AttributeValueLists; this widget shows them.
class AttributePanel : public QWidget {
    Q_OBJECT
public:
    AttributePanel(ProgramContext& ctx, frmMain& window, const MainWindowPanels& variants, QWidget* parent);
    ~AttributePanel() override;

    // Shows the component at `index` of garrComps (its row was clicked).
    void ShowComponent(int index);
    // The list was emptied.
    void Clear();
    // Every attribute box and its drop-down on or off; the texts stay.
    void TextBoxesAttrEnabled(bool enabled);
    // The component shown (-1: none).
    int shownIndex() const { return m_index; }
    // The shown component may be given a card form.
    bool cardFormChoosable() const { return m_cardFormChoosable; }
    // The rows of the panel's grid where the card combo and its caption stand.
    QGridLayout* grid() const { return m_grid; }
    static constexpr int kCardComboRow = kAttrBoxCount + 1;

    // Enter in a box.
    void AttrToArrToLV(AttrBox box);
    void TextBoxType1Enter();
    // The drop-down of a box (`tolerance`: the "%" button beside the value) as it would open
    // now; choosing an entry's caption writes and applies it.
    ValueMenu PopupMenuFill(AttrBox box, bool tolerance) const;
    void PopupMenuClick(AttrBox box, bool tolerance, const QString& caption);
    // Show-spaces mode on or off (the check box's click).
    void ViewSpacesSwitch(bool on);

    // The record-by-rows editor refreshed for the display variant and the component.
    std::function<void(const QString& sVN, int index)> recordsByRows;

    QLineEdit* box(AttrBox b) const { return m_boxes[static_cast<size_t>(b)]; }
    QToolButton* button(AttrBox b) const { return m_buttons[static_cast<size_t>(b)]; }
    QToolButton* chkToler = nullptr;
    QLabel* lblRefDes = nullptr;
    QLineEdit* txtFr = nullptr;
    QCheckBox* chkViewSpaces = nullptr;
    QLabel* imgRefDes = nullptr;
    QScrollBar* scrRefDes = nullptr;
    // The stepper moved to list position `value` (counted from 1).
    void scrRefDes_Change(int value);
    const AttributeEdits& edits() const { return *m_edits; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextBoxAttrSet(QLineEdit* box, const QString& text, const QString& tip);
    void TextBoxAttrChange(AttrBox box);
    // The value box's colours: red text for a value that does not start with its number,
    // and a white ground only where the designator letters take a value.
    void ValueBoxColours(bool red);
    void PopupMenuShow(AttrBox box, bool tolerance);
    void ShowAgain();

    ProgramContext& m_ctx;
    frmMain& m_window;
    const MainWindowPanels& m_variants;
    std::unique_ptr<AttributeEdits> m_edits;
    std::array<QLineEdit*, kAttrBoxCount> m_boxes{};
    std::array<QToolButton*, kAttrBoxCount> m_buttons{};
    QGridLayout* m_grid = nullptr;
    int m_index = -1;
    bool m_cardFormChoosable = false;
    bool m_valueLetters = true;
    bool bFillingPanels = false;
    bool bViewSpaces = false;
};

} // namespace zk
