/*
 * Sets the document record's title-block texts for one build and restores part of them afterwards.
 * BuildDocument creates a TitleBlockChoices on the stack before it calls CreateDocument. The
 * constructor therefore rewrites the designation, renews the dates and sets the litera's position
 * before anything is formed. The destructor runs when BuildDocument returns or unwinds, and it
 * puts back only the saved designation. The dates come from a static table that pairs each setting
 * flag with a record setter through member pointers, so RenewDates has no per-date code.
 */
#include "documents/TitleBlockChoices.h"

#include "documents/DocumentBuilders.h"
#include "model/ModelContext.h"
#include "model/clsAttDoc.h"
#include "platform/desktop/Clock.h"
#include "settings/ProgramSettings.h"

#include <QRegularExpression>

namespace zk {

const std::array<RenewedDate, kRenewedDates>& RenewedDates()
{
    static const std::array<RenewedDate, kRenewedDates> dates{{
        {&ProgramSettings::gbRenewDateDesi, &clsAttDoc::set_aDesd},
        {&ProgramSettings::gbRenewDateChec, &clsAttDoc::set_aChed},
        {&ProgramSettings::gbRenewDateAddi, &clsAttDoc::set_aAddd},
        {&ProgramSettings::gbRenewDateNcon, &clsAttDoc::set_aNcod},
        {&ProgramSettings::gbRenewDateAppr, &clsAttDoc::set_aAppd},
        {&ProgramSettings::gbRenewDateIzme, &clsAttDoc::set_aIzmd},
    }};
    return dates;
}

QString TodayText(const Clock& clock) { return clock.Today().toString(QStringLiteral("dd.MM.yy")); }

void RenewDates(clsAttDoc& doc, const ProgramSettings& options, const Clock& clock)
{
    const QString today = TodayText(clock);
    for (const RenewedDate& date : RenewedDates())
        (doc.*date.set)(options.*date.renew ? today : QString());
}

QString TitleBlockChoices::DesignationForKind(const QString& aOboz, const QString& kind)
{
    const QString s = aOboz.trimmed();
    static const QRegularExpression peCode(QStringLiteral("[Пп][Ээ][34]$"));
    if (!peCode.match(s).hasMatch())
        return aOboz;
    // Example: " А.123 ПЭ3" trims to "А.123 ПЭ3", and dropping the three-character code and
    // trimming leaves "А.123". The purchased-items kind then gives "А.123 ВП".
    const QString base = s.left(s.size() - 3).trimmed();
    if (kind == kKindSP)
        return base;
    if (kind == kKindVP)
        return base + QStringLiteral(" ВП");
    // Any other kind gets the untrimmed original, as does a designation without the code.
    return aOboz;
}

TitleBlockChoices::TitleBlockChoices(clsAttDoc& doc, const QString& kind, const ProgramSettings& options,
                                     const Clock& clock)
    : m_doc(doc), m_ownOboz(doc.aOboz())
{
    // m_ownOboz was read in the initialiser before this overwrite, so the destructor restores the
    // record's untouched text.
    m_doc.set_aOboz(DesignationForKind(m_ownOboz, kind));
    RenewDates(m_doc, options, clock);
    m_doc.set_aLitePos(options.gsPositionOfLite);
}

TitleBlockChoices::~TitleBlockChoices() { m_doc.set_aOboz(m_ownOboz); }

void BuildDocument(DocumentContext& ctx, const Clock& clock, const VariantRows& variants, const QString& kind,
                   int nFirstPageNumber)
{
    const TitleBlockChoices choices(ctx.model.goAttDoc, kind, ctx.settings, clock);
    CreateDocument(ctx, variants, kind, nFirstPageNumber, ctx.settings.gbSpaceAfterComma);
}

} // namespace zk
