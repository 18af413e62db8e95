#pragma once
#include "documents/CreateDocument.h"

#include <QString>

#include <array>

namespace zk {

class Clock;
class clsAttDoc;
struct ProgramSettings;

// One signature date a build may set to today: its setting and the record's member.
struct RenewedDate {
    bool ProgramSettings::*renew;
    void (clsAttDoc::*set)(const QString&);
};
inline constexpr int kRenewedDates = 6;
// The six signature dates, in the order of the Execute dialog's boxes: "Разраб.", "Пров.",
// "Доб. поле", "Н. контр.", "Утв.", "Изм.".
const std::array<RenewedDate, kRenewedDates>& RenewedDates();

// Today as a title block prints a date: "dd.mm.yy".
QString TodayText(const Clock& clock);

// The six signature dates of a record set as `options` choose: today (TodayText) where the
// date's setting is on, else empty.
void RenewDates(clsAttDoc& doc, const ProgramSettings& options, const Clock& clock);

// What a build of a list of elements, a specification or a purchased-items list prints in
// its title block besides the record's own texts, put into the document record for as long
// as the build runs: the signature dates (RenewDates), the litera's box (PositionOfLite) and
// the designation for the kind (the list of elements' "…ПЭ3" without its code for the
// specification, with " ВП" for the purchased-items list). Every road to a build takes it
// through BuildDocument, the Execute dialog with its own ticks and the toolbar's execute menu
// with the stored settings, so that a document of one kind prints one title block whichever
// road built it. The dates and the litera's box stay in the record; the designation is the
// record's own again when the build ends.
class TitleBlockChoices {
public:
    TitleBlockChoices(clsAttDoc& doc, const QString& kind, const ProgramSettings& options, const Clock& clock);
    ~TitleBlockChoices();
    TitleBlockChoices(const TitleBlockChoices&) = delete;
    TitleBlockChoices& operator=(const TitleBlockChoices&) = delete;

    // The designation a document of `kind` prints for the record's designation `aOboz`.
    static QString DesignationForKind(const QString& aOboz, const QString& kind);

private:
    clsAttDoc& m_doc;
    QString m_ownOboz;
};

// The one entry of a build of a list of elements, a specification, a purchased-items list or the
// reliability sheet: the document record takes the title block the build's options choose
// (TitleBlockChoices, `ctx.settings`) for as long as the build driver (CreateDocument) runs.
void BuildDocument(DocumentContext& ctx, const Clock& clock, const VariantRows& variants, const QString& kind,
                   int nFirstPageNumber);

} // namespace zk
