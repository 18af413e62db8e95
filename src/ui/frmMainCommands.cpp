// The main window's commands: the File, View, Selection and Help menus, the notes box, the
// execute drop-down and the designators copied to the clipboard.
#include "ui/frmMain.h"

#include "platform/desktop/Prompter.h"
#include "platform/desktop/windows/Clipboard.h"
#include "platform/desktop/windows/WindowHelpers.h"
#include "documents/DocumentHost.h"
#include "session/ProgramContext.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace zk {
namespace {

QString boxText(const QPlainTextEdit* box) { return TypedPlainText(box).replace(u'\n', QStringLiteral("\r\n")); }

} // namespace

// ---------------------------------------------------------------- commands

void frmMain::mnuFileLoad_Click()
{
    // The command makes the program's shared objects anew.
    if (!BeginCommand(QString(), QStringLiteral("Загрузить данные")))
        return;
    EndCommand();
    hide();
    if (m_runMainAgain)
        m_runMainAgain(this);
}

void frmMain::mnuFileExit_Click()
{
    if (m_host.exitProgram)
        m_host.exitProgram(*this);
    else
        close();
}

void frmMain::DocumentCommand(const std::function<void(DocumentCommands&)>& run)
{
    if (!m_docs || !BeginCommand())
        return;
    run(*m_docs);
    EndCommand();
}

void frmMain::mnuFileExec_Click()
{
    DocumentCommand([this](DocumentCommands& docs) { docs.ShowExecuteDialog(this); });
}

void frmMain::mnuFileOpenDoc_Click()
{
    DocumentCommand([this](DocumentCommands& docs) { docs.OpenDocumentWorkbook(this); });
}

void frmMain::mnuFileDocSheet_Click()
{
    DocumentCommand([this](DocumentCommands& docs) { docs.ChooseDocumentSheet(this); });
}

void frmMain::mnuFileCloseDoc_Click()
{
    DocumentCommand([](DocumentCommands& docs) { docs.CloseDocumentWorkbook(); });
}

void frmMain::mnuFileUnload_Click()
{
    if (!BeginCommand(QStringLiteral("Идёт выгрузка"), QStringLiteral("Выгрузить данные"), true))
        return;
    m_session.WriteBack(*m_door, *m_panels, [this](bool on) { Hourglass(on); });
    EndCommand();
}

void frmMain::mnuViewRefresh_Click()
{
    if (!BeginCommand(QStringLiteral("Идёт загрузка данных"), QStringLiteral("Обновить данные"), true))
        return;
    if (m_session.MayRefresh(*m_panels)) {
        gbLoading = true;
        SetMainFormReady(false);
        LoadData();
        gbLoading = false;
        SetMainFormReady(true);
    }
    EndCommand();
}

void frmMain::mnuViewWtop_Click()
{
    // The item has already turned its mark over; its toolbar twin follows the mark.
    SetFormTopmost(this, mnuViewWtop->isChecked());
}

void frmMain::SetTopmost(bool on)
{
    if (mnuViewWtop->isChecked() == on)
        return;
    mnuViewWtop->setChecked(on);
    SetFormTopmost(this, on);
}

void frmMain::mnuViewNotes_Click()
{
    // The action has already turned its mark over: the view follows the mark.
    m_ctx.settings.gbViewNotes = mnuViewNotes->isChecked();
    m_ctx.store.Save(kSettingsSection, QStringLiteral("ViewNotes"),
                     m_ctx.settings.gbViewNotes ? QStringLiteral("1") : QStringLiteral("0"));
    Layout();
}

void frmMain::txtNotes_Change()
{
    m_session.NotesBoxChanged(boxText(txtNotes));
    lblNotes->setText(NotesCaption(m_session.garrNotes()));
}

void frmMain::mnuSelRow_Click()
{
    // Another component shown while the grid holds a refused edit of this one's card would
    // show two components at once: the command waits for the edit, as every command does.
    if (!BeginCommand(QString(), QStringLiteral("Показать данные компонента"), true))
        return;
    const QString refDes = m_session.SelectedRefDes(*m_door);
    if (!refDes.isEmpty()) {
        lvComp->clearSelection();
        if (QTreeWidgetItem* row = RowByKey(QStringLiteral("k") + refDes)) {
            // Selected first, so that the selection texts the click brings up name it.
            SelectOnly(row);
            lvComp_ItemClick(row);
            lvComp->scrollToItem(row);
            lvComp->setFocus();
        }
    }
    EndCommand();
}

void frmMain::mnuHelpAbout_Click()
{
    const bool top = mnuViewWtop->isChecked();
    SetTopmost(false);
    frmAbout about(m_ctx.gsAppVersion, this);
    about.exec();
    SetTopmost(top);
}

void frmMain::ExecuteDropDown_Click(const QString& key)
{
    // The build takes the stored choices as they are now, before any turn of the event loop
    // lets another window's dialog store others.
    const ProgramSettings options = m_ctx.settings;
    if (!m_docs || !BeginCommand(BuildRunningWords(), BuildAction(), true))
        return;
    try {
        if (key == u"pe" || key == u"sp" || key == u"vp") {
            const QString kind = key == u"pe"   ? QStringLiteral("Перечень элементов")
                                 : key == u"sp" ? QStringLiteral("Спецификация")
                                                : QStringLiteral("Ведомость покупных изделий");
            m_ctx.settings.gsLastDocOut = key == u"pe"   ? QStringLiteral("0")
                                          : key == u"sp" ? QStringLiteral("1")
                                                         : QStringLiteral("2");
            QApplication::processEvents();
            m_docs->CreateDocument(m_panels->ProductVarNums(), kind, 1, options, *m_stateLabel);
            m_ctx.store.Save(kSettingsSection, QStringLiteral("LastDocOut"), m_ctx.settings.gsLastDocOut);
        } else if (key == u"cm") {
            m_ctx.settings.gsLastDocOut = QStringLiteral("3");
            const auto [number, position] = m_panels->CurrentVarNumber();
            m_docs->CardsToExcel(number, position, options, *m_stateLabel);
            m_ctx.store.Save(kSettingsSection, QStringLiteral("LastDocOut"), QStringLiteral("3"));
        }
    } catch (const std::exception&) {
        // The builders report their own failures; the command just ends.
    }
    EndCommand();
}

void frmMain::RefDesToClipboard(bool bOfProd)
{
    if (!BeginCommand())
        return;
    zk::RefDesToClipboard(
        m_session.model(), m_panels->CurrentVarNumber().first, bOfProd, m_ctx.prompter,
        [](const QString& t) { SetClipboardText(t); }, [] { return ClipboardText(); });
    EndCommand();
}

} // namespace zk
