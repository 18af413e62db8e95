#include "ui/frmMain.h"

#include "pcad/AttributesFromPCAD.h"
#include "pcad/DesignExchange.h"
#include "pcad/StatusPanel.h"
#include "model/NominalRules.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "platform/desktop/Prompter.h"
#include "ui/ProgramContext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zk {
namespace {

// A status-bar panel the design reader writes its progress into.
class LabelPanel final : public StatusPanel {
public:
    explicit LabelPanel(QLabel* label) : m_label(label) {}
    void set_Text(const QString& text) override
    {
        m_label->setText(text);
        m_label->repaint();
    }

private:
    QLabel* m_label;
};

} // namespace

frmMain::frmMain(ProgramContext& ctx, std::function<void(frmMain*)> runMainAgain, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_runMainAgain(std::move(runMainAgain))
{
    setWindowTitle(kProgramTitle);
    resize(900, 600);

    auto* fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    fileMenu->addAction(QStringLiteral("&Загрузить..."), this, &frmMain::mnuFileLoad_Click);
    fileMenu->addAction(QStringLiteral("&Обновить"), this, &frmMain::LoadData);
    fileMenu->addSeparator();
    fileMenu->addAction(QStringLiteral("В&ыход"), this, &QWidget::close);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    lblState = new QLabel(central);
    layout->addWidget(lblState);
    lvComps = new QTableWidget(0, 4, central);
    lvComps->setHorizontalHeaderLabels({QStringLiteral("Поз. обозначение"), QStringLiteral("Тип"),
                                        QStringLiteral("Наименование"), QStringLiteral("Примечание")});
    lvComps->verticalHeader()->setDefaultSectionSize(lvComps->fontMetrics().height() + 6);
    lvComps->horizontalHeader()->setStretchLastSection(true);
    lvComps->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvComps->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvComps->verticalHeader()->hide();
    layout->addWidget(lvComps);
    setCentralWidget(central);

    for (const QString& key :
         {QStringLiteral("all"), QStringLiteral("exc"), QStringLiteral("sel"), QStringLiteral("mtbf")}) {
        auto* label = new QLabel(this);
        statusBar()->addWidget(label, key == u"mtbf" ? 1 : 0);
        m_panels.append({key, label});
    }
}

QLabel* frmMain::panel(const QString& key) const
{
    for (const auto& [k, label] : m_panels)
        if (k == key)
            return label;
    return nullptr;
}

void frmMain::LoadData()
{
    if (!m_ctx.model)
        return;
    panel(QStringLiteral("sel"))->setText(QStringLiteral("Выделено 0"));
    panel(QStringLiteral("mtbf"))->setText(QStringLiteral("Средняя наработка на отказ "));
    lblState->setText(QStringLiteral("Загрузка данных..."));
    QApplication::processEvents();

    DesignExchange x{m_ctx.pcad,
                     *m_ctx.model,
                     m_ctx.settings,
                     m_ctx.prompter,
                     m_ctx.goPCADMSEDB.get(),
                     m_ctx.gsComputerName,
                     m_ctx.gsUserName,
                     {}};
    LabelPanel all(panel(QStringLiteral("all")));
    LabelPanel exc(panel(QStringLiteral("exc")));
    QString prodsText;
    QStringList notes;
    AttributesFromPCAD(x, prodsText, notes, &all, &exc);

    lblState->setText(QStringLiteral("Обработка данных..."));
    m_notes = notes.join(QStringLiteral("\r\n"));
    FillComponentList();
    lblState->clear();
}

void frmMain::FillComponentList()
{
    const auto& comps = m_ctx.model->garrComps;
    const BlankSettings blanks = BlankSettingsOf(m_ctx.settings);
    lvComps->setRowCount(0);
    for (const auto& comp : comps) {
        if (!comp)
            continue;
        const int row = lvComps->rowCount();
        lvComps->insertRow(row);
        // Texts that differ between the variants show their marker word.
        const QStringList cells{comp->aRefDes(), comp->aType(), comp->PartNumber(blanks), comp->NoteVarNum({})};
        for (int c = 0; c < cells.size(); ++c)
            lvComps->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    lvComps->resizeColumnsToContents();
}

void frmMain::mnuFileLoad_Click()
{
    hide();
    if (m_runMainAgain)
        m_runMainAgain(this);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The window's geometry at its last close: height, left, top and width in twips.
    const QRect g = geometry();
    m_ctx.store.Save(kSettingsSection, QStringLiteral("FormPositionLast"),
                     QStringLiteral("%1,%2,%3,%4")
                         .arg(PixelsToTwips(g.height()))
                         .arg(PixelsToTwips(g.left()))
                         .arg(PixelsToTwips(g.top()))
                         .arg(PixelsToTwips(g.width())));
    event->accept();
}

} // namespace zk
