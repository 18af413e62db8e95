#pragma once
#include "session/TitleBlockRows.h"

#include <QGroupBox>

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
    bool CardMode() const;
    clsAttDoc& Record() const;
    void ShowRows();
    // The open edit of either list ends as Enter ends it (see OpenEdits).
    bool EndOpenEdit();
    void SayRefusal(const QString& refusal);

    ProgramContext& m_ctx;
    frmMain& m_window;
    MainWindowPanels& m_variants;
    TitleBlockRows m_rows;
    bool m_showing = false;
};

} // namespace zk
