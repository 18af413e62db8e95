#include "model/clsAttrComp.h"

#include "model/ComponentName.h"
#include "model/VarTaggedText.h"
#include "platform/text/TextRules.h"

#include <algorithm>
#include <set>

namespace zk {
namespace {

QString withoutBlanks(QString s)
{
    s.remove(u' ');
    return s;
}

// The text without the blanks at its ends, as aValue() gives it, without a copy.
QStringView trimmedBlanks(QStringView s)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// A variant number of a card text as a card row: "00" is row 1, "99" row 100.
bool rowOfVarNum(const QString& nn, int& row, ModelError* error)
{
    const QString t = TrimBlanks(nn);
    bool digits = !t.isEmpty() && t.size() <= 9;
    for (QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        if (error)
            *error = {kErrTypeMismatch, QStringLiteral("номер исполнения не является числом: «") + nn + u'»'};
        return false;
    }
    const int n = t.toInt();
    if (n + 1 > kMaxCardRow) {
        // A number beyond two digits would grow the card rows to its size.
        if (error)
            *error = {kErrInvalidCall, QStringLiteral("номер исполнения вне пределов 00–99: «") + nn + u'»'};
        return false;
    }
    row = n + 1;
    return true;
}

// The tag of card row iVN (>= 1) in a card text: its two-digit number, or the number as the
// text spells it ("<0>" stands for row 1 as well) when only such a segment is there.
QString cardRowTag(const QString& text, int iVN)
{
    const QString nn = QString::number(iVN - 1).rightJustified(2, u'0');
    if (text.isEmpty() || HoldsVarSegment(text, nn))
        return nn;
    for (const QString& spelt : VarNumsOfText(text)) {
        int row = 0;
        if (!spelt.isEmpty() && rowOfVarNum(spelt, row, nullptr) && row == iVN)
            return spelt;
    }
    return nn;
}

// What card row iVN reads in a card text: row 0 its common text, row r the text of variant
// r - 1 by the documents' rule.
QString cardRowValue(const QString& text, int iVN)
{
    if (text.isEmpty())
        return {};
    if (iVN == 0)
        return CommonText(text);
    return TextForVariant(text, cardRowTag(text, iVN));
}

// The card text with `value` as what row iVN reads: row 0 writes the common text, any other
// row its variant's own segment. A segment made empty where the common text is empty too is
// taken out, as it reads the same.
QString withCardRowValue(QString text, int iVN, const QString& value)
{
    if (iVN == 0)
        return WithCommonText(text, value);
    const QString nn = cardRowTag(text, iVN);
    if (!HoldsVarSegment(text, nn))
        return text + u'<' + nn + u'>' + value + QStringLiteral("</") + nn + u'>';
    if (value.isEmpty() && CommonText(text).isEmpty())
        return SetTextByVarNum(text, QString(), nn, false);
    return SetTextByVarNum(text, value, nn, true);
}

// A text as a box shows it when the box keeps every blank.
QString asStored(const QString& text) { return text; }

} // namespace

clsAttrComp::clsAttrComp() = default;

clsAttrComp::CardRow::CardRow(const CardTexts& texts)
{
    for (int n = 0; n < kCardValueCount; ++n) {
        if (!texts[n].isEmpty())
            m_filled.emplace_back(n, texts[n]);
    }
}

const QString& clsAttrComp::CardRow::operator[](int n) const
{
    static const QString empty;
    for (const auto& [k, text] : m_filled) {
        if (k == n)
            return text;
    }
    return empty;
}

void clsAttrComp::CardRow::set(int n, const QString& text)
{
    auto it = std::find_if(m_filled.begin(), m_filled.end(), [n](const auto& v) { return v.first >= n; });
    if (it != m_filled.end() && it->first == n) {
        if (text.isEmpty())
            m_filled.erase(it);
        else
            it->second = text;
    } else if (!text.isEmpty()) {
        m_filled.emplace(it, n, text);
    }
}

CardTexts clsAttrComp::CardRow::texts() const
{
    CardTexts out;
    for (const auto& [n, text] : m_filled)
        out[n] = text;
    return out;
}

const clsAttrComp::CardData& clsAttrComp::cards() const
{
    static const CardData none;
    return m_cards.data ? *m_cards.data : none;
}

clsAttrComp::CardData& clsAttrComp::cardsForWrite()
{
    if (!m_cards.data)
        m_cards.data = std::make_unique<CardData>();
    return *m_cards.data;
}

// ---------------------------------------------------------------- card values

bool clsAttrComp::SetArrayAttr(CardFamily& family, const CardTexts& texts, ModelError* error)
{
    // Every tag is checked before anything is stored, so a bad text changes nothing.
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        const QStringList nums = VarNumsOfText(text);
        if (nums.first().isEmpty())
            continue;
        for (const QString& nn : nums) {
            int row = 0;
            if (!rowOfVarNum(nn, row, error))
                return false;
        }
    }
    family.loaded = CardRow(texts);
    family.current = family.loaded;
    return true;
}

bool clsAttrComp::SetArrayAttrInSch(const CardTexts& arrAttrInSch, ModelError* error)
{
    return !NeedsCardData(arrAttrInSch) || SetArrayAttr(cardsForWrite().inSch, arrAttrInSch, error);
}

bool clsAttrComp::SetArrayAttrPins(const CardTexts& arrAttrPins, ModelError* error)
{
    return !NeedsCardData(arrAttrPins) || SetArrayAttr(cardsForWrite().pins, arrAttrPins, error);
}

void clsAttrComp::CardTextsSettled(const CardFlags& inSch, const CardFlags& pins)
{
    // A record without card values has no card text that changed.
    if (!m_cards.data)
        return;
    for (const auto& [family, settled] : {std::pair{&m_cards.data->inSch, &inSch}, {&m_cards.data->pins, &pins}})
        for (int n = 0; n < kCardValueCount; ++n)
            if ((*settled)[size_t(n)])
                family->loaded.set(n, QString(family->current[n]));
}

bool clsAttrComp::NeedsCardData(const CardTexts& texts) const
{
    // Empty texts taken into a record without card values leave it as it is. Most
    // components of a design are such, and stay without card storage.
    return m_cards.data || std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

CardTexts clsAttrComp::GetArrayAttr(const CardFamily& family, CardFlags* changed)
{
    CardTexts out = family.current.texts();
    if (changed) {
        for (int n = 0; n < kCardValueCount; ++n)
            (*changed)[n] = out[n] != family.loaded[n];
    }
    return out;
}

CardTexts clsAttrComp::GetArrayAttrInSch(CardFlags* bArrInSchIsChanged) const
{
    return GetArrayAttr(cards().inSch, bArrInSchIsChanged);
}

CardTexts clsAttrComp::GetArrayAttrPins(CardFlags* bArrPinsIsChanged) const
{
    return GetArrayAttr(cards().pins, bArrPinsIsChanged);
}

CardTexts clsAttrComp::GetPropsByIndexVN(const CardFamily& family, int iVN, CardFlags* changed)
{
    if (changed)
        changed->fill(false);
    CardTexts out;
    if (iVN < 0 || iVN > kMaxCardRow)
        return out;
    for (int n = 0; n < kCardValueCount; ++n) {
        const QString& text = family.current[n];
        out[n] = cardRowValue(text, iVN);
        if (changed) {
            const QString& old = family.loaded[n];
            (*changed)[n] = old != text && out[n] != cardRowValue(old, iVN);
        }
    }
    return out;
}

CardTexts clsAttrComp::GetSchPropsByIndexVN(int iVN, CardFlags* bArrPropIsChanged) const
{
    return GetPropsByIndexVN(cards().inSch, iVN, bArrPropIsChanged);
}

CardTexts clsAttrComp::GetPinPropsByIndexVN(int iVN, CardFlags* bArrPropIsChanged) const
{
    return GetPropsByIndexVN(cards().pins, iVN, bArrPropIsChanged);
}

bool clsAttrComp::SetPropsByIndexVN(CardFamily CardData::*family, const CardTexts& values, int iVN)
{
    if (iVN < 0 || iVN > kMaxCardRow)
        return false;
    // A value the row already reads is left alone: storing a row read from the grid with
    // one value changed writes that value only, and gives no variant a segment it did not ask for.
    for (int n = 0; n < kCardValueCount; ++n) {
        const QString& text = (cards().*family).current[n];
        if (values[n] == cardRowValue(text, iVN))
            continue;
        const QString written = withCardRowValue(text, iVN, values[n]);
        (cardsForWrite().*family).current.set(n, written);
    }
    return true;
}

bool clsAttrComp::SetSchPropsByIndexVN(const CardTexts& arrSchProps, int iVN)
{
    return SetPropsByIndexVN(&CardData::inSch, arrSchProps, iVN);
}

bool clsAttrComp::SetPinPropsByIndexVN(const CardTexts& arrPinProps, int iVN)
{
    return SetPropsByIndexVN(&CardData::pins, arrPinProps, iVN);
}

QString clsAttrComp::GetStrPropsByIndexVN(int iVN) const
{
    if (iVN < 0 || iVN > kMaxCardRow || !m_cards.data)
        return {};
    const CardData& d = cards();
    QString s;
    for (int n = 0; n < kCardValueCount; ++n)
        s += withoutBlanks(cardRowValue(d.inSch.current[n], iVN)) + withoutBlanks(cardRowValue(d.pins.current[n], iVN));
    return s;
}

void clsAttrComp::set_SchProps(const CardTexts& v)
{
    CardData& d = cardsForWrite();
    d.schProps = CardRow(v);
    for (int n = 0; n < kCardValueCount; ++n)
        d.stringProps += withoutBlanks(d.schProps[n]) + withoutBlanks(d.pinProps[n]);
}

void clsAttrComp::set_PinProps(const CardTexts& v)
{
    CardData& d = cardsForWrite();
    d.pinProps = CardRow(v);
    for (int n = 0; n < kCardValueCount; ++n)
        d.stringProps += withoutBlanks(d.schProps[n]) + withoutBlanks(d.pinProps[n]);
}

bool clsAttrComp::Include() const { return !m_title.isEmpty() && m_title != QStringLiteral("No Title"); }

// ---------------------------------------------------------------- attributes

void clsAttrComp::set_aTitle(const QString& v) { SetTextByVarNum(m_title, v, QString(), false); }
void clsAttrComp::set_aSType(const QString& v) { SetTextByVarNum(m_stype, v, QString(), false); }
QString clsAttrComp::aValue() const { return TrimBlanks(m_value); }
void clsAttrComp::set_aValue(const QString& v) { SetTextByVarNum(m_value, v, QString(), false); }
void clsAttrComp::set_aAddit(const QString& v) { SetTextByVarNum(m_addit, v, QString(), false); }
void clsAttrComp::set_aDocum(const QString& v) { SetTextByVarNum(m_docum, v, QString(), false); }
void clsAttrComp::set_aNote(const QString& v) { SetTextByVarNum(m_note, v, QString(), false); }

void clsAttrComp::set_aTitleFile(const QString& v) { LoadTitle = m_titleFile = v; }
void clsAttrComp::set_aSTypeFile(const QString& v) { LoadSType = m_stypeFile = v; }
QString clsAttrComp::aValueFile() const { return TrimBlanks(m_valueFile); }
void clsAttrComp::set_aValueFile(const QString& v) { LoadValue = m_valueFile = v; }
void clsAttrComp::set_aAdditFile(const QString& v) { LoadAddit = m_additFile = v; }
void clsAttrComp::set_aDocumFile(const QString& v) { LoadDocum = m_documFile = v; }
void clsAttrComp::set_aNoteFile(const QString& v) { LoadNote = m_noteFile = v; }

bool clsAttrComp::AttribsIsChanged() const
{
    if (TitleIsChanged() || Type1IsChanged() || STypeIsChanged() || ValueIsChanged() || AdditIsChanged()
        || DocumIsChanged() || NoteIsChanged() || ProdVarsIsChanged())
        return true;
    CardFlags inSch{};
    CardFlags pins{};
    GetArrayAttrInSch(&inSch);
    GetArrayAttrPins(&pins);
    for (int n = 0; n < kCardValueCount; ++n) {
        if (inSch[n] || pins[n])
            return true;
    }
    return false;
}

// ---------------------------------------------------------------- names

QString clsAttrComp::NaimByVarNum(const QString& nn, const BlankSettings& blanks) const
{
    if (!nn.isEmpty())
        return NaimForVariant(nn, blanks);
    const QString value = aValue();
    return ComposedNaim(
        TextOrMarkerByVarNum(m_title, nn, CONST_NAZVANIE()), m_type1, TextOrMarkerByVarNum(m_stype, nn, CONST_PODTIP()),
        TextOrMarkerByVarNum(value, nn, CONST_NOMINAL()), TextOrMarkerByVarNum(m_addit, nn, CONST_DOB_INF()),
        TextOrMarkerByVarNum(m_docum, nn, CONST_DOKUMENT()), m_refDes, blanks);
}

VariantTexts clsAttrComp::TextsForVariant(const QString& sVN) const
{
    // The title and the document print beside the name, in a group heading or around a record
    // alone, and the groups and the constant data compare them as read: blanks at their ends
    // print nothing and so are not read. The stored texts keep them.
    return {TrimBlanks(TextForVariant(m_title, sVN)),
            TextForVariant(m_stype, sVN),
            TextForVariant(aValue(), sVN),
            TextForVariant(m_addit, sVN),
            TrimBlanks(TextForVariant(m_docum, sVN)),
            TextForVariant(m_note, sVN)};
}

VariantTexts clsAttrComp::PrintedTextsForVariant(const QString& sVN) const
{
    VariantTexts t = TextsForVariant(sVN);
    t.title = CollapseSpaces(t.title);
    t.docum = CollapseSpaces(t.docum);
    return t;
}

QString clsAttrComp::NaimForVariant(const QString& sVN, const BlankSettings& blanks) const
{
    // The parts are read as views into the stored texts: the name is the only new text.
    QString title, stype, val, addit, docum; // hold a part only when its segment held tags
    return ComposedNaimOfViews(
        TextViewForVariant(m_title, sVN, title), QStringView(m_type1), TextViewForVariant(m_stype, sVN, stype),
        TextViewForVariant(trimmedBlanks(m_value), sVN, val), TextViewForVariant(m_addit, sVN, addit),
        TextViewForVariant(m_docum, sVN, docum), m_refDes, blanks);
}

QString clsAttrComp::PartNumber(const BlankSettings& blanks) const { return NaimByVarNum(QString(), blanks); }

QString clsAttrComp::NaimForListView(const QString& sVN, const BlankSettings& blanks) const
{
    return NaimByVarNum(sVN, blanks);
}

QString clsAttrComp::NaimForSortByVarNumb(const QString& sVN) const
{
    return TextUpper(withoutBlanks(NaimByVarNum(sVN, BlankSettings{false, false, false})));
}

QString clsAttrComp::ValueTolerSort(const QString& sVal) const { return SortKeyOfValue(sVal); }

// ---------------------------------------------------------------- variants

bool clsAttrComp::ComponentChecked(const QString& sVN) const
{
    const QString* attrs[] = {&m_title, &m_type1, &m_stype, &m_value, &m_addit, &m_docum, &m_note};
    for (const QString* a : attrs) {
        if (sVN.isEmpty() ? *a == QStringLiteral("@") : HoldsVarSegment(*a, sVN))
            return true;
    }
    return false;
}

QString clsAttrComp::TextByVarNum(const QString& sAttr, const QString& sVN) { return zk::TextByVarNum(sAttr, sVN); }

QString clsAttrComp::TitleVarNum(const QString& sVN) const { return zk::TextByVarNum(m_title, sVN); }
QString clsAttrComp::STypeVarNum(const QString& sVN) const { return zk::TextByVarNum(m_stype, sVN); }
QString clsAttrComp::ValueVarNum(const QString& sVN) const { return zk::TextByVarNum(m_value, sVN); }
QString clsAttrComp::AdditVarNum(const QString& sVN) const { return zk::TextByVarNum(m_addit, sVN); }
QString clsAttrComp::DocumVarNum(const QString& sVN) const { return zk::TextByVarNum(m_docum, sVN); }
QString clsAttrComp::NoteVarNum(const QString& sVN) const { return zk::TextByVarNum(m_note, sVN); }
QString clsAttrComp::PartNumberVarNum(const QString& sVN) const { return zk::TextByVarNum(QString(), sVN); }

QString clsAttrComp::TitleNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_title, sNewText, sVN, bAddInToVar);
}
QString clsAttrComp::STypeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_stype, sNewText, sVN, bAddInToVar);
}
QString clsAttrComp::ValueNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_value, sNewText, sVN, bAddInToVar);
}
QString clsAttrComp::AdditNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_addit, sNewText, sVN, bAddInToVar);
}
QString clsAttrComp::DocumNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_docum, sNewText, sVN, bAddInToVar);
}
QString clsAttrComp::NoteNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar)
{
    return SetTextByVarNum(m_note, sNewText, sVN, bAddInToVar);
}

bool clsAttrComp::InVariant(const QString& sVN) const { return !sVN.isEmpty() && VarNumsOfText(m_note).contains(sVN); }

QStringList clsAttrComp::TextsRead(const QString& attr, const QStringList* printing) const
{
    // The readers are the variants whose documents list the component. A component whose
    // note names variants is listed by those alone (InVariant): a segment of any other
    // variant is printed by no document. One in no variant is listed by every variant, and
    // a variant with a segment of its own prints that segment.
    const QStringList members = arrVarNums();
    const bool inNoVariant = members.join(QString()).isEmpty();
    QStringList readers = VarNumsOfText(attr) + members;
    readers.removeIf([&](const QString& n) { return n.isEmpty() || (!inNoVariant && !InVariant(n)); });
    if (printing && !printing->isEmpty()) {
        QStringList printed = readers;
        printed.removeIf([printing](const QString& n) { return !printing->contains(n); });
        // A component of inactive variants only is printed by none: it is shown as they read it.
        if (!printed.isEmpty() || inNoVariant)
            readers = printed;
    }
    QStringList texts;
    texts.reserve(readers.size() + 1);
    for (const QString& n : readers)
        texts << TextForVariant(attr, n);
    if (inNoVariant)
        texts << CommonText(attr);
    return texts;
}

QString clsAttrComp::TextForBox(const QString& attr, const QString& sVN, QString (*shown)(const QString&),
                                const QStringList* printing) const
{
    // A component of the variant is shown as the documents print it: a variant without a
    // segment of its own has the common text, not an empty box that invites retyping.
    if (!sVN.isEmpty())
        return shown(InVariant(sVN) ? TextForVariant(attr, sVN) : TextByVarNum(attr, sVN));
    // With no variant the box speaks for every variant that prints the text: one variant's
    // text shown alone would look like what all of them print.
    const QStringList texts = TextsRead(attr, printing);
    for (qsizetype i = 1; i < texts.size(); ++i)
        if (texts.at(i) != texts.front())
            return VarDiffMarker(QString());
    return shown(texts.value(0));
}

QString clsAttrComp::TitleForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_title, sVN, TrimBlanks, printing);
}
QString clsAttrComp::STypeForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_stype, sVN, asStored, printing);
}
QString clsAttrComp::ValueForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_value, sVN, TrimBlanks, printing);
}
QString clsAttrComp::AdditForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_addit, sVN, RTrimBlanks, printing);
}
QString clsAttrComp::DocumForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_docum, sVN, TrimBlanks, printing);
}
QString clsAttrComp::NoteForTextBox(const QString& sVN, const QStringList* printing) const
{
    return TextForBox(m_note, sVN, TrimBlanks, printing);
}

QString clsAttrComp::NoteForListView(const QString& sVN) const
{
    return TextOrMarkerByVarNum(m_note, sVN, CONST_PRIMECHANIE());
}

QStringList clsAttrComp::arrVarNums() const { return VarNumsOfText(m_note); }
QString clsAttrComp::StrVarNums() const { return StrVarNumsOfText(m_note); }

} // namespace zk
