/*
 * Builds the drop-down menus beside attribute boxes and the text a box gets when an entry is
 * chosen. Column maps a box to a database column name, Open reads that column's multi-line list
 * for the designator letters (an empty list without a database), and Fill turns it into at most
 * kMaxValues captions, with the two fixed notes first for the note column. ChosenText then merges
 * a chosen caption with the box's current text, keeping the half of a value that was not chosen.
 */
#include "session/AttributeValueLists.h"

#include "model/NominalRules.h"
#include "refdb/clsPCADMSEDB.h"

namespace zk {

const QStringList& AttributeValueLists::FixedNotes()
{
    static const QStringList notes{QStringLiteral("Не устанавливается"), QStringLiteral("Элемент печатного монтажа")};
    return notes;
}

QString AttributeValueLists::Column(AttrBox box, bool tolerance)
{
    if (tolerance)
        return QStringLiteral("TLR");
    switch (box) {
    case AttrBox::Title:
        return QStringLiteral("TIT");
    case AttrBox::SType:
        return QStringLiteral("STY");
    case AttrBox::Value:
        return QStringLiteral("VLU");
    case AttrBox::Addit:
        return QStringLiteral("ADI");
    case AttrBox::Docum:
        return QStringLiteral("DCU");
    case AttrBox::Note:
        return QStringLiteral("NTE");
    case AttrBox::Type1:
        break;
    }
    return {};
}

ValueMenu AttributeValueLists::Fill(const QString& column, const QString& list, const QString& asLoaded)
{
    ValueMenu menu;
    menu.asLoaded = asLoaded;
    // The tolerance menu has no as-loaded entry.
    menu.asLoadedShown = column != QStringLiteral("TLR");
    QStringList values;
    if (column == QStringLiteral("NTE"))
        values = FixedNotes();
    QString text = list;
    // CRLF and lone CR become LF, so each stored line is one entry whatever line endings the list
    // has.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!text.isEmpty())
        values += text.split(u'\n');
    // The cap counts entries before empty ones are dropped, fixed notes included, so fewer than
    // kMaxValues may show.
    for (const QString& v : values.mid(0, kMaxValues)) {
        if (v.isEmpty())
            continue; // an entry without a caption is not shown
        // A lone "-" would be drawn as a separator line.
        menu.values << (v == QStringLiteral("-") ? QStringLiteral("-  ") : v);
    }
    return menu;
}

ValueMenu AttributeValueLists::Open(clsPCADMSEDB* db, const QString& column, const QString& letters,
                                    const QString& asLoaded)
{
    return Fill(column, db ? db->ByChar(column, letters) : QString(), asLoaded);
}

QString AttributeValueLists::ChosenText(AttrBox box, bool tolerance, const QString& caption, const QString& boxText,
                                        bool viewSpaces)
{
    QString value = caption.trimmed();
    if (tolerance || box == AttrBox::Value) {
        QString nominal = AttributeEdits::FromBox(boxText);
        const QString present = SplitValueAndTolerance(nominal);
        QString text;
        if (tolerance) {
            // A percentage tolerance loses its blanks and its ±: "± 5 %" becomes "5%".
            if (value.endsWith(u'%')) {
                value.remove(u' ');
                value.remove(QStringLiteral("±"), Qt::CaseInsensitive);
            }
            text = nominal.trimmed() + u' ' + value;
        } else {
            // A chosen nominal keeps the tolerance the box shows; with none, trimmed() drops the
            // trailing blank.
            text = value + u' ' + present;
        }
        return AttributeEdits::ToBox(text.trimmed(), viewSpaces);
    }
    value = AttributeEdits::ToBox(value, viewSpaces);
    // An empty title becomes "No Title", the text AttributeEdits treats as no title.
    if (box == AttrBox::Title && value.isEmpty())
        return QStringLiteral("No Title");
    return value;
}

} // namespace zk
