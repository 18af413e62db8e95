#pragma once
#include "session/TitleBlockRows.h"
#include "ui/ListEditing.h"
#include "ui/OpenEdits.h"

#include <QGroupBox>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace zk {

class MainWindowPanels;
class clsAttDoc;
struct ProgramContext;
class frmMain;

// The title-block panel of the main window: the title block of the shown document record
// edited in place, the card set's title-page signatures, the approval-sheet box and the
// list of ready-made values. The rules are TitleBlockRows; this widget shows them.
class TitleBlockPanel : public QGroupBox {
    Q_OBJECT
public:
    TitleBlockPanel(ProgramContext& ctx, frmMain& window, MainWindowPanels& variants, QWidget* parent);

    // Shows goAttDocCards in card mode, goAttDoc otherwise.
    void SetDocProps();
    // As wide as the captions and values shown.
    QSize sizeHint() const override;

    // A row's edit ended with `text` (what the in-place editor, F2 or a double click, ends in).
    void lvStamp_AfterLabelEdit(int row, const QString& text);
    void lvTitlePage_AfterLabelEdit(int row, const QString& text);
    void chkLU_Click(bool ticked);
    // A row clicked: the ready-made values for it.
    void lvStamp_ItemClick(int row);
    // A ready-made value chosen for the selected row.
    void cboTitle_Click(const QString& entry);
    // The litera the variants share, shown in the "Лит." row.
    void ShowLitera(const QString& litera);

    QTreeWidget* lvStamp = nullptr;
    QTreeWidget* lvTitlePage = nullptr;
    QCheckBox* chkLU = nullptr;
    QComboBox* cboTitle = nullptr;
    const TitleBlockRows& rows() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an edit of a row edits, taken when it opens: the list's row, and the mode whose
    // record holds the row's member.
    struct RowEdit {
        bool titlePage = false; // a row of the card set's title page, else of the title block
        int row = -1;
        bool cardMode = false;
    };

    bool CardMode() const;
    clsAttDoc& Record() const;
    std::array<QTreeWidget*, 2> lists() const { return {lvStamp, lvTitlePage}; }
    // The open edit of either list (an edit is open in one list at a time).
    std::optional<OpenListEdit> OpenEdit() const;
    // Shows the rows anew, once an open edit has ended (ShowingAfterEdit).
    void ShowRows();
    // The open edit of either list ends as Enter ends it (see OpenEdits): false when its text
    // is refused, the editor open with it.
    bool EndOpenEdit();
    // The one end of an edit of a row, whichever way it ends (Enter, a command, the rows shown
    // anew, a move to another control): `text` stored into the member of the record the edit
    // was opened on, the rows shown anew, true; or refused with words, nothing changed, false.
    bool StoreEdit(const RowEdit& edit, const QString& text);
    // An edit ended with `text` outside the editor: a refused text leaves the row as it was.
    void AfterLabelEdit(const RowEdit& edit, const QString& text);

    ProgramContext& m_ctx;
    frmMain& m_window;
    MainWindowPanels& m_variants;
    TitleBlockRows m_rows;
    bool m_showing = false;
    ShowingAfterEdit m_rowsShowing; // the rows shown anew after the open edit
};

} // namespace zk
