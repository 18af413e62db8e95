#include "ui/ProgramPanels.h"

#include "ui/AttributePanel.h"
#include "ui/ProgramContext.h"
#include "ui/RecordRowsPanel.h"
#include "ui/TitleBlockPanel.h"

#include <QVBoxLayout>

namespace zk {

ProgramPanels::ProgramPanels(ProgramContext& ctx) : m_ctx(ctx) {}

ProgramPanels::~ProgramPanels() = default;

void ProgramPanels::Build(const MainWindowSlots& places)
{
    m_slots = places;
    // ---- title block, attribute panel, record-by-rows editor ----
    if (places.window && places.fraRec) {
        m_rec = new RecordRowsPanel(m_ctx, *places.window, *this, places.fraRec);
        FillPlace(places.fraRec, m_rec);
    }
    if (places.window && places.fraAttr) {
        m_attr = new AttributePanel(m_ctx, *places.window, *this, places.fraAttr);
        FillPlace(places.fraAttr, m_attr);
        if (m_rec)
            m_attr->recordsByRows = [rec = m_rec](const QString& sVN, int index) { rec->RecordsByRows(sVN, index); };
    }
    if (places.window && places.fraStamp) {
        m_stamp = new TitleBlockPanel(*places.window, *this, places.fraStamp);
        FillPlace(places.fraStamp, m_stamp);
    }

    // ---- product variants, group-document sections, MTBF, card grid ----

    // ---- settings dialog, reference-data editors ----
}

// ---- title block, attribute panel, record-by-rows editor ----

void ProgramPanels::FillPlace(QWidget* place, QWidget* panel)
{
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void ProgramPanels::SetDocProps()
{
    if (m_stamp)
        m_stamp->SetDocProps();
}

void ProgramPanels::ShowComponent(int index)
{
    if (m_attr)
        m_attr->ShowComponent(index);
}

void ProgramPanels::ClearAttributes()
{
    if (m_attr)
        m_attr->Clear();
}

// ---- product variants, group-document sections, MTBF, card grid ----

// ---- settings dialog, reference-data editors ----

} // namespace zk
