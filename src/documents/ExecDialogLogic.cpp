#include "documents/ExecDialogLogic.h"

#include "documents/DocumentBuilders.h"
#include "documents/DocumentHost.h"
#include "documents/TitleBlockChoices.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/SettingsStore.h"
#include "settings/ProgramSettings.h"

#include <QScopedValueRollback>

namespace zk {

ExecDialogLogic::ExecDialogLogic(ProgramSettings& settings, SettingsStore& store, DocumentHost& host,
                                 Prompter& prompter, const Clock& clock, CreateDocumentFn createDocument,
                                 CardsToExcelFn cardsToExcel)
    : m_settings(settings),
      m_store(store),
      m_host(host),
      m_prompter(prompter),
      m_clock(clock),
      m_createDocument(std::move(createDocument)),
      m_cardsToExcel(std::move(cardsToExcel))
{
}

QString ExecDialogLogic::KindText(int index)
{
    switch (index) {
    case 0:
        return kKindPE;
    case 1:
        return kKindSP;
    case 2:
        return kKindVP;
    case kReliability:
        return kKindRC;
    default:
        return {};
    }
}

QString& ExecDialogLogic::ModeVariable(ProgramSettings& settings, int kind)
{
    switch (kind) {
    case 0:
        return settings.gsOutPeFor;
    case 1:
        return settings.gsOutSpFor;
    case 2:
        return settings.gsOutVpFor;
    case kCardSet:
        return settings.gsOutCrFor;
    default:
        return settings.gsOutRcFor;
    }
}

QString ExecDialogLogic::ModeKey(int kind)
{
    static const QStringList keys{QStringLiteral("OutPeFor"), QStringLiteral("OutSpFor"), QStringLiteral("OutVpFor"),
                                  QStringLiteral("OutCrFor"), QStringLiteral("OutRcFor")};
    return keys.value(kind, keys.last());
}

static_assert(ExecDialogLogic::kDates == kRenewedDates);

bool& ExecDialogLogic::DateVariable(ProgramSettings& s, int index) { return s.*RenewedDates()[size_t(index)].renew; }

QString ExecDialogLogic::DateKey(int index)
{
    static const QStringList keys{QStringLiteral("RenewDateDesi"), QStringLiteral("RenewDateChec"),
                                  QStringLiteral("RenewDateAddi"), QStringLiteral("RenewDateNcon"),
                                  QStringLiteral("RenewDateAppr"), QStringLiteral("RenewDateIzme")};
    return keys[index];
}

QString ExecDialogLogic::Today() const { return TodayText(m_clock); }

void ExecDialogLogic::UpdateFirstPage(bool enabled) { m_firstPageEnabled = enabled; }

int ExecDialogLogic::CheckedCount() const
{
    int n = 0;
    for (const VariantItem& v : m_variants)
        n += v.checked;
    return n;
}

void ExecDialogLogic::Show()
{
    m_visible = true;
    if (m_loaded)
        FollowActiveVariants();
    else
        Load();
}

void ExecDialogLogic::Load()
{
    m_loading = true;
    const int kind = std::clamp(m_settings.gsLastDocOut.toInt(), 0, kKinds - 1);
    ClickDocOut(kind);
    ClickOutFor(std::clamp(ModeVariable(m_settings, kind).toInt(), 0, kModes - 1));
    // The reliability calculation is never left editable, also when so stored.
    if (kind == kReliability && m_outFor == kEditable)
        ClickOutFor(1);
    m_firstPageItems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    m_firstPageIndex = 0;
    m_variants.clear();
    FollowActiveVariants();
    m_viewCiphers = m_settings.gsViewChifers != u"0";
    const QString today = Today();
    for (int i = 0; i < kDates; ++i) {
        m_dateChecked[size_t(i)] = DateVariable(m_settings, i);
        m_dateLabel[size_t(i)] = m_dateChecked[size_t(i)] ? today : QString();
    }
    m_loaded = true;
    m_loading = false;
}

void ExecDialogLogic::FollowActiveVariants()
{
    std::vector<VariantItem> followed;
    for (const VariantRow& v : m_host.ProductVarNums()) {
        if (v.number.isEmpty())
            continue;
        // The code and litera are taken as they are now; the tick is the user's.
        VariantItem item{v, true};
        for (const VariantItem& shown : m_variants)
            if (shown.number() == v.number)
                item.checked = shown.checked;
        followed.push_back(std::move(item));
    }
    m_variants = std::move(followed);
    m_viewCiphersEnabled = CheckedCount() > 1;
}

void ExecDialogLogic::cmdCancel_Click()
{
    m_visible = false;
    m_loaded = false;
}

void ExecDialogLogic::Hide()
{
    m_visible = false;
    if (m_hideWindow)
        m_hideWindow();
}

void ExecDialogLogic::ClickDocOut(int index)
{
    m_docOut = index;
    if (index == kReliability) {
        m_outFor = std::clamp(m_settings.gsOutRcFor.toInt(), 0, kModes - 1);
        if (m_outFor == kEditable)
            m_outFor = 1;
    } else {
        m_outFor = std::clamp(ModeVariable(m_settings, index).toInt(), 0, kModes - 1);
    }
    m_editableEnabled = index != kCardSet;
    UpdateFirstPage(m_outFor != kEditable && index != kCardSet);
    if (!m_loading) {
        m_settings.gsLastDocOut = QString::number(index);
        m_store.Save(kSettingsSection, QStringLiteral("LastDocOut"), m_settings.gsLastDocOut);
    }
}

void ExecDialogLogic::ClickOutFor(int index)
{
    m_outFor = index;
    UpdateFirstPage(index != kEditable);
    if (!m_loading) {
        ModeVariable(m_settings, m_docOut) = QString::number(index);
        m_store.Save(kSettingsSection, ModeKey(m_docOut), QString::number(index));
    }
}

void ExecDialogLogic::ClickDate(int index, bool checked)
{
    m_dateChecked[size_t(index)] = checked;
    if (m_loading)
        return;
    m_dateLabel[size_t(index)] = checked ? Today() : QString();
    DateVariable(m_settings, index) = checked;
    m_store.Save(kSettingsSection, DateKey(index), checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void ExecDialogLogic::ItemCheck(int index, bool checked)
{
    if (index >= 0 && index < int(m_variants.size()))
        m_variants[size_t(index)].checked = checked;
    m_viewCiphersEnabled = CheckedCount() > 1;
}

void ExecDialogLogic::ClickViewCiphers(bool checked)
{
    m_viewCiphers = checked;
    if (m_loading)
        return;
    // The program-wide copy follows the stored value, so that the dialog loaded again
    // after a close shows the box as the user left it.
    m_settings.gsViewChifers = checked ? QStringLiteral("1") : QStringLiteral("0");
    m_store.Save(kSettingsSection, QStringLiteral("ViewChifers"), m_settings.gsViewChifers);
}

ProgramSettings ExecDialogLogic::BuildOptions() const
{
    ProgramSettings options = m_settings;
    options.gsLastDocOut = QString::number(m_docOut);
    ModeVariable(options, m_docOut) = QString::number(m_outFor);
    for (int i = 0; i < kDates; ++i)
        DateVariable(options, i) = m_dateChecked[size_t(i)];
    options.gsViewChifers = m_viewCiphers ? QStringLiteral("1") : QStringLiteral("0");
    return options;
}

void ExecDialogLogic::cmdExecute_Click()
{
    // The build gives the message loop turns; a click that arrives meanwhile must not start
    // a second build inside the first, nor one inside another command of the main window.
    // Refused, it changes nothing (no dates, no stored choice, the dialog stays) and says why.
    // An edit open in the window ends first: the build prints what it holds.
    const QString running = m_building ? BuildRunningWords() : m_host.RunningCommand();
    if (!running.isEmpty()) {
        m_host.SayRefused(running);
        return;
    }
    if (m_host.RefusedForSharedWork(BuildAction()) || !m_host.EndOpenEdit())
        return;
    FollowActiveVariants();
    // Taken once, here: what another window's dialog stores while this build runs is the
    // next dialog's default, never this build's.
    const ProgramSettings options = BuildOptions();
    const int firstPage = m_firstPageItems.value(m_firstPageIndex, QStringLiteral("1")).toInt();
    const QString kind = KindText(m_docOut);
    m_settings.gsLastDocOut = options.gsLastDocOut;

    if (m_docOut == kCardSet) {
        QString number;
        int index = 0;
        if (!m_variants.empty()) {
            if (CheckedCount() != 1) {
                m_prompter.Message(QStringLiteral("Для вывода комплекта КРР должно быть выбрано одно исполнение."),
                                   MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
                return;
            }
            for (const VariantItem& v : m_variants)
                if (v.checked)
                    number = v.number();
            index = m_host.VariantListIndex(number);
        }
        Hide();
        if (m_cardsToExcel) {
            const QScopedValueRollback building(m_building, true);
            m_cardsToExcel(number, index, options);
        }
        m_store.Save(kSettingsSection, QStringLiteral("LastDocOut"), options.gsLastDocOut);
        return;
    }
    m_store.Save(kSettingsSection, QStringLiteral("LastDocOut"), options.gsLastDocOut);

    VariantRows table;
    if (!m_variants.empty()) {
        if (CheckedCount() == 0) {
            m_prompter.Message(QStringLiteral("Не выбраны номера исполнений"), MsgIcon::Warning, MsgButtons::Ok,
                               kProgramTitle);
            return;
        }
        for (const VariantItem& v : m_variants) {
            if (!v.checked)
                continue;
            table.push_back({v.row.number, m_viewCiphers ? v.row.code : QString(), v.row.litera});
        }
    } else {
        table.push_back({});
    }

    Hide();
    if (m_createDocument) {
        const QScopedValueRollback building(m_building, true);
        m_createDocument(table, kind, firstPage, options);
    }
}

} // namespace zk
