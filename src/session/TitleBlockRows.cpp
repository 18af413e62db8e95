#include "session/TitleBlockRows.h"

#include "forming/FormingValues.h"
#include "model/clsAttDoc.h"
#include "pcad/DesignAttrFormat.h"

#include <QRegularExpression>

namespace zk {

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// The three-line members a row shows with their breaks.
bool isThreeLineMember(const QString& member)
{
    return member == QStringLiteral("aNaim") || member == QStringLiteral("aFirm");
}

// What row `r` shows of the record: its member, and for the name and the organisation the
// lines the title block prints them on (TitleBlockLines), joined by "_", the mark the record
// breaks a text at. The row so shows what the documents print, and a text typed over it
// keeps every break the user leaves in it.
QString shownText(const clsAttDoc& record, int r)
{
    const QString member = DocPropsRows().at(static_cast<size_t>(r)).member;
    QString value;
    record.GetByName(member, value);
    if (!isThreeLineMember(member))
        return value;
    return forming::TitleBlockLines(value).replace(u'\n', u'_');
}

} // namespace

bool TitleBlockRows::DesignationIsPE(const QString& sOboz)
{
    static const QRegularExpression pe(QStringLiteral("ПЭ[0-7]$"));
    return pe.match(sOboz).hasMatch();
}

bool TitleBlockRows::DesignationLUMatches(const QString& sOboz, const QString& sObLU)
{
    // Compared as texts: a designation is no pattern, whatever characters it holds.
    return sObLU == sOboz + QStringLiteral("-ЛУ");
}

void TitleBlockRows::Recolour(bool cardMode)
{
    for (StampRow& row : m_rows)
        row.colour = Qt::black;
    if (cardMode)
        return;
    const QString oboz = m_rows[kRowDesignation].text;
    m_rows[kRowDesignation].colour = DesignationIsPE(oboz) ? QColor(Qt::black) : kRed;
    m_rows[kRowDesignationLU].colour =
        DesignationLUMatches(oboz, m_rows[kRowDesignationLU].text) ? QColor(Qt::black) : kBlue;
}

void TitleBlockRows::SetDocProps(const clsAttDoc& record, bool cardMode)
{
    const int mode = cardMode ? 1 : 0;
    for (int r = 0; r < kDocPropsRows; ++r) {
        if (IsSeparator(r))
            continue;
        const QString value = shownText(record, r);
        StampRow& row = m_rows[static_cast<size_t>(r)];
        row.text = value;
        row.ref[mode] = value;
        row.bold = false;
    }
    if (!record.ObozLU.isEmpty())
        m_luTicked = true;
    const QString titles[kTitPropsRows] = {record.TitAppr, record.TitAgre, record.TitHead, record.TitReli};
    for (int r = 0; r < kTitPropsRows; ++r) {
        StampRow& row = m_titleRows[static_cast<size_t>(r)];
        row.text = titles[r];
        row.ref[mode] = titles[r];
        row.bold = false;
    }
    Recolour(cardMode);
}

void TitleBlockRows::GetDocProps(clsAttDoc& record, bool cardMode, int edited)
{
    // The change marks say, for every row, whether it differs from the value last shown; the
    // record takes the edited row alone. Another row may show a text that is not its member's
    // (the litera the variants share), which no edit of this row puts into the record.
    if (!cardMode) {
        DocPropsTable& flags = m_props.garrDocProps;
        for (int r = 0; r < kDocPropsRows; ++r) {
            if (IsSeparator(r))
                continue;
            const StampRow& row = m_rows[static_cast<size_t>(r)];
            flags.SetText(1, r, row.text != row.ref[0] ? QStringLiteral("1") : QString());
        }
    }
    record.SetByName(DocPropsRows().at(static_cast<size_t>(edited)).member, m_rows[static_cast<size_t>(edited)].text);
}

QString TitleBlockRows::LabelEditRefusal(int r, const QString& text, bool cardMode, const clsAttDoc& record)
{
    // Only the ordinary record goes into the design, as the record makes it of the text
    // (the project keeps what stands before "_").
    if (cardMode || r < 0 || r >= kDocPropsRows || IsSeparator(r))
        return {};
    const QString member = DocPropsRows().at(static_cast<size_t>(r)).member;
    clsAttDoc trial = record;
    QString stored;
    trial.SetByName(member, text);
    trial.GetByName(member, stored);
    return TextNotKeptRefusal(QStringLiteral("значение поля «%1»").arg(Caption(r)), text, stored,
                              TextHome::DesignValue);
}

QString TitleBlockRows::AfterLabelEdit(int r, const QString& text, bool cardMode, clsAttDoc& record)
{
    if (r < 0 || r >= kDocPropsRows || IsSeparator(r))
        return {};
    if (QString refusal = LabelEditRefusal(r, text, cardMode, record); !refusal.isEmpty())
        return refusal;
    StampRow& row = m_rows[static_cast<size_t>(r)];
    row.text = text;
    row.bold = text != row.ref[cardMode ? 1 : 0];
    Recolour(cardMode);
    GetDocProps(record, cardMode, r);
    return {};
}

void TitleBlockRows::TitleAfterLabelEdit(int r, const QString& text, bool cardMode, clsAttDoc& cards)
{
    if (r < 0 || r >= kTitPropsRows)
        return;
    StampRow& row = m_titleRows[static_cast<size_t>(r)];
    row.text = text;
    row.bold = cardMode && text != row.ref[1];
    cards.TitAppr = m_titleRows[0].text;
    cards.TitAgre = m_titleRows[1].text;
    cards.TitHead = m_titleRows[2].text;
    cards.TitReli = m_titleRows[3].text;
}

void TitleBlockRows::ShowLitera(const QString& litera, bool cardMode)
{
    StampRow& row = m_rows[kRowLitera];
    row.text = litera;
    row.bold = litera != row.ref[cardMode ? 1 : 0];
}

void TitleBlockRows::LUClick(bool ticked, bool cardMode, clsAttDoc& record)
{
    m_luTicked = ticked;
    const QString text = ticked ? m_rows[kRowDesignation].text + QStringLiteral("-ЛУ") : QString();
    AfterLabelEdit(kRowDesignationLU, text, cardMode, record);
}

QStringList TitleBlockRows::TitleChoices(int r) const
{
    if (r == 1) {
        // The designation without its document code.
        const QString oboz = m_rows[kRowDesignation].text;
        const qsizetype blank = oboz.indexOf(u' ', 1);
        if (blank > 0)
            return {oboz.left(blank)};
        return {};
    }
    if (r == kRowLitera)
        return {QString(),           QStringLiteral("Э"), QStringLiteral("О"), QStringLiteral("О1"),
                QStringLiteral("А"), QStringLiteral("Б")};
    return {};
}

} // namespace zk
