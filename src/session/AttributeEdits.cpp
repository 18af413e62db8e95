#include "session/AttributeEdits.h"

#include "model/ComponentName.h"
#include "model/ModelContext.h"
#include "model/NominalRules.h"
#include "model/VarTaggedText.h"
#include "pcad/DesignAttrFormat.h"
#include "platform/text/Like.h"
#include "platform/text/TextRules.h"
#include "refdb/FailureRates.h"
#include "refdb/clsPCADMSEDB.h"
#include "session/MainWindowPanels.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zk {

namespace {

const QString kNoTitle = QStringLiteral("No Title");
const QString kNotFitted = QStringLiteral("Не устанавливается");
const QString kPrinted = QStringLiteral("Элемент печатного монтажа");
const QChar kBullet(0x2022);

// Every two blanks reduced to one until none are left.
QString SingleBlanks(QString text)
{
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text;
}

// Nominal and tolerance of a value text.
std::pair<QString, QString> Split(const QString& value)
{
    QString nominal = value;
    const QString tolerance = SplitValueAndTolerance(nominal);
    return {nominal, tolerance};
}

using Getter = QString (clsAttrComp::*)() const;
using VariantGetter = QString (clsAttrComp::*)(const QString&) const;
using Writer = QString (clsAttrComp::*)(const QString&, const QString&, bool);

// How the box of one tagged attribute reaches the component.
struct TaggedAttr {
    Getter stored;            // the whole tagged text
    Getter loaded;            // the whole text as loaded
    VariantGetter ownSegment; // the text of one variant's own segment
    QString VariantTexts::*printed;
    Writer write;
    bool leadingBlanksShown; // the box keeps the blanks a text begins with
};

// By AttrBox; the record type (Type1) is no tagged text and has no entry.
constexpr std::array<TaggedAttr, kAttrBoxCount> kTagged{{
    {&clsAttrComp::aTitle, &clsAttrComp::aTitleFile, &clsAttrComp::TitleVarNum, &VariantTexts::title,
     &clsAttrComp::TitleNewVarNum, false},
    {},
    {&clsAttrComp::aSType, &clsAttrComp::aSTypeFile, &clsAttrComp::STypeVarNum, &VariantTexts::stype,
     &clsAttrComp::STypeNewVarNum, true},
    {&clsAttrComp::aValueUntrimmed, &clsAttrComp::aValueFile, &clsAttrComp::ValueVarNum, &VariantTexts::value,
     &clsAttrComp::ValueNewVarNum, false},
    {&clsAttrComp::aAddit, &clsAttrComp::aAdditFile, &clsAttrComp::AdditVarNum, &VariantTexts::addit,
     &clsAttrComp::AdditNewVarNum, true},
    {&clsAttrComp::aDocum, &clsAttrComp::aDocumFile, &clsAttrComp::DocumVarNum, &VariantTexts::docum,
     &clsAttrComp::DocumNewVarNum, false},
    {&clsAttrComp::aNote, &clsAttrComp::aNoteFile, &clsAttrComp::NoteVarNum, &VariantTexts::note,
     &clsAttrComp::NoteNewVarNum, false},
}};

const TaggedAttr& tagged(AttrBox box) { return kTagged[static_cast<size_t>(box)]; }

// What a box holds of attribute `box` for variant v as stored. For a component of the
// variant it is what the documents print, so that a box filled with it does not look
// edited; for any other variant it is the component's own segment of v.
QString variantText(const clsAttrComp& c, AttrBox box, const QString& v)
{
    if (box == AttrBox::Type1)
        return c.aType1();
    const TaggedAttr& a = tagged(box);
    return c.InVariant(v) ? c.TextsForVariant(v).*a.printed : (c.*a.ownSegment)(v);
}

// A text as its box shows it once the apply step has tidied it: without the blanks the box
// drops in front, without trailing blanks, every run of blanks made one.
QString asApplied(const TaggedAttr& a, const QString& text)
{
    return SingleBlanks(RTrimBlanks(a.leadingBlanksShown ? text : LTrimBlanks(text)));
}

// Every variant that prints attribute `box` of the component for the target v already reads
// `text`, so that writing it would change nothing but the stored bytes. The readers are v
// itself; with no variant, those the box speaks for (TextsRead): every variant whose
// documents list the component, and the common text when the component belongs to no
// variant and every document prints it. A value is read as the documents print it: its
// nominal and its tolerance.
bool readsAlready(const clsAttrComp& comp, AttrBox box, const QString& text, const QString& v,
                  const QStringList& printing)
{
    const TaggedAttr& a = tagged(box);
    const QString stored = (comp.*a.stored)();
    const auto parts = [](const QString& value) {
        const auto [nominal, tolerance] = Split(value);
        return std::pair{nominal.trimmed(), tolerance};
    };
    const auto reads = [&](const QString& read) {
        const QString shown = asApplied(a, read);
        return box == AttrBox::Value ? parts(shown) == parts(text) : shown == text;
    };
    if (!v.isEmpty())
        return reads(TextForVariant(stored, v));
    const QStringList texts = comp.TextsRead(stored, &printing);
    return std::all_of(texts.cbegin(), texts.cend(), reads);
}

// Writes the text of variant v. An attribute without a section of v gets one holding its
// text without variants on the first write; the typed text is written into it at once, so
// that an applied edit is never left half done. A text every reader of v already reads is
// not written: a segment that repeats the common text would hold the variant to it for good.
void WriteVariant(clsAttrComp& comp, AttrBox box, const QString& text, const QString& v, const QStringList& printing)
{
    if (readsAlready(comp, box, text, v, printing))
        return;
    const TaggedAttr& a = tagged(box);
    const bool had = v.isEmpty() || HoldsVarSegment((comp.*a.stored)(), v);
    (comp.*a.write)(text, v, true);
    if (!had)
        (comp.*a.write)(text, v, true);
}

// Every attribute but `except` gets the text it has without variants, in all variants.
void makeVariantsEqual(clsAttrComp& comp, AttrBox except)
{
    if (except != AttrBox::Title)
        comp.set_aTitle(clsAttrComp::TextByVarNum(comp.aTitle(), {}));
    comp.set_aSType(clsAttrComp::TextByVarNum(comp.aSType(), {}));
    comp.set_aValue(clsAttrComp::TextByVarNum(comp.aValue(), {}));
    comp.set_aAddit(clsAttrComp::TextByVarNum(comp.aAddit(), {}));
    comp.set_aDocum(clsAttrComp::TextByVarNum(comp.aDocum(), {}));
    if (except != AttrBox::Note)
        comp.set_aNote(clsAttrComp::TextByVarNum(comp.aNote(), {}));
}

// A confirmed edit of a tagged attribute box, as every component it reaches takes it.
struct AttrEdit {
    AttrBox box = AttrBox::Title;
    QString text; // the box's text tidied
    // A value edit: the typed nominal and tolerance, and which of them differ from the shown ones.
    QString nominal;
    QString tolerance;
    bool nominalChanged = false;
    bool toleranceChanged = false;
    QString selectedVariant;
    QStringList printing;
};

// Writes the edit into the component for each variant of `targets`. `ticked` gets the row's
// new tick; returns whether the component leaves the list. A database given learns a title.
bool writeEdit(clsAttrComp& comp, const AttrEdit& e, const QStringList& targets, bool& ticked, clsPCADMSEDB* learning,
               const QString& cmpu, const QString& user)
{
    const QString& newText = e.text;
    const QStringList& printing = e.printing;
    for (const QString& v : targets) {
        switch (e.box) {
        case AttrBox::Title: {
            if (!v.isEmpty() && (newText.isEmpty() || newText == kNoTitle)
                && !readsAlready(comp, AttrBox::Title, newText, v, printing)) {
                comp.set_aTitle(newText);
                makeVariantsEqual(comp, AttrBox::Title);
                ticked = false;
                if (v == e.selectedVariant)
                    return true;
            }
            WriteVariant(comp, AttrBox::Title, newText, v, printing);
            // Only a real title is worth proposing for the type.
            if (learning && !newText.isEmpty() && newText != kNoTitle)
                learning->TitleToDB(comp.aType(), newText, cmpu, user);
            break;
        }
        case AttrBox::Value: {
            auto [ownNominal, ownTolerance] = Split(variantText(comp, AttrBox::Value, v));
            QString text = newText;
            if (e.nominalChanged && e.toleranceChanged)
                text = CollapseSpaces(e.nominal + u' ' + e.tolerance);
            else if (e.nominalChanged)
                text = CollapseSpaces(e.nominal + u' ' + ownTolerance);
            else if (e.toleranceChanged)
                text = CollapseSpaces(ownNominal + u' ' + e.tolerance);
            WriteVariant(comp, AttrBox::Value, text.trimmed(), v, printing);
            break;
        }
        case AttrBox::Note:
            if ((TextEqualsNoCase(newText, kNotFitted) || TextEqualsNoCase(newText, kPrinted))
                && !readsAlready(comp, AttrBox::Note, newText, v, printing)) {
                makeVariantsEqual(comp, AttrBox::Note);
                if (newText == kNotFitted || newText == kPrinted)
                    comp.set_aNote(newText);
                ticked = false;
                if (!v.isEmpty() && v == e.selectedVariant)
                    return true;
            } else {
                WriteVariant(comp, AttrBox::Note, newText, v, printing);
            }
            break;
        case AttrBox::SType:
        case AttrBox::Addit:
        case AttrBox::Docum:
            WriteVariant(comp, e.box, newText, v, printing);
            break;
        case AttrBox::Type1:
            break;
        }
    }
    return false;
}

} // namespace

QString AttrBoxTextName(AttrBox box)
{
    switch (box) {
    case AttrBox::Title:
        return QStringLiteral("название");
    case AttrBox::Type1:
        return QStringLiteral("тип для записи");
    case AttrBox::SType:
        return QStringLiteral("подтип");
    case AttrBox::Value:
        return QStringLiteral("номинал");
    case AttrBox::Addit:
        return QStringLiteral("дополнительную информацию");
    case AttrBox::Docum:
        return QStringLiteral("документ");
    case AttrBox::Note:
        return QStringLiteral("примечание");
    }
    return {};
}

AttributeEdits::AttributeEdits(ModelContext& model, const MainWindowPanels& variants, DatabaseGetter db,
                               QString computerName, QString userName)
    : m_model(model),
      m_variants(variants),
      m_db(std::move(db)),
      m_cmpu(std::move(computerName)),
      m_user(std::move(userName))
{
}

QString AttributeEdits::FromBox(const QString& boxText)
{
    QString text = boxText;
    return text.replace(kBullet, u' ');
}

QString AttributeEdits::ToBox(const QString& text, bool viewSpaces)
{
    if (!viewSpaces)
        return text;
    QString shown = text;
    return shown.replace(u' ', kBullet);
}

clsAttrComp* AttributeEdits::Comp(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_model.garrComps.size())
        return nullptr;
    return m_model.garrComps[static_cast<size_t>(index)].get();
}

QString AttributeEdits::DisplayVariant(bool ticked) const
{
    return m_variants.GroupDocumentEditing() && ticked ? m_variants.CurrentVarNumber().first : QString();
}

AttributeEdits::Shown AttributeEdits::Show(int index, bool ticked) const
{
    Shown s;
    const clsAttrComp* c = Comp(index);
    if (!c)
        return s;
    const QString v = DisplayVariant(ticked);
    s.valueLetters = Like(c->Char(), QStringLiteral("[CFLRZ]*"));
    // With no variant a box speaks for the variants whose documents are made.
    const QStringList printing = m_variants.ActiveNumbers();
    s.text = {c->TitleForTextBox(v, &printing), c->aType1(),
              c->STypeForTextBox(v, &printing), s.valueLetters ? c->ValueForTextBox(v, &printing) : QString(),
              c->AdditForTextBox(v, &printing), c->DocumForTextBox(v, &printing),
              c->NoteForTextBox(v, &printing)};
    s.reach = EditReachOf(m_variants, *c);
    s.tip = {c->LoadTitle, c->aType(), c->LoadSType, c->LoadValue, c->LoadAddit, c->LoadDocum, c->LoadNote};
    s.type1IsType = TextEqualsNoCase(c->aType1(), c->aType());
    s.inDocument = IsInDocument(s.text[0], c->NoteVarNum(v));
    // A card form belongs to one name: none is given while the variants' texts differ.
    const QString differ = QStringLiteral("<>");
    s.cardFormChoosable = s.inDocument && c->ValueForTextBox(v, &printing) != differ;
    for (AttrBox b : {AttrBox::Title, AttrBox::SType, AttrBox::Addit, AttrBox::Docum, AttrBox::Note})
        s.cardFormChoosable = s.cardFormChoosable && s.text[static_cast<size_t>(b)] != differ;

    const QString varNums = c->StrVarNums();
    if (m_variants.ListMode() == 0)
        s.editable = !varNums.isEmpty() && varNums.contains(v);
    else
        s.editable = (!v.isEmpty() == !varNums.isEmpty()) || c->ConstantData;
    if (s.text[0].isEmpty() || s.text[0] == kNoTitle)
        s.editable = true;
    return s;
}

QString AttributeEdits::StoredText(AttrBox box, int index) const
{
    const clsAttrComp* c = Comp(index);
    if (!c)
        return {};
    const QString v = m_variants.GroupDocumentEditing() ? m_variants.CurrentVarNumber().first : QString();
    return variantText(*c, box, v);
}

bool AttributeEdits::IsBold(AttrBox box, int index, const QString& boxText) const
{
    return Comp(index) && FromBox(boxText) != StoredText(box, index);
}

QString AttributeEdits::AsLoaded(AttrBox box, int index) const
{
    const clsAttrComp* c = Comp(index);
    if (!c)
        return {};
    if (box == AttrBox::Type1)
        return c->aType();
    return clsAttrComp::TextByVarNum((c->*tagged(box).loaded)(), m_variants.CurrentVarNumber().first);
}

QStringList AttributeEdits::Targets(const clsAttrComp& comp, const QString& groupVariant) const
{
    if (m_variants.GroupDocumentEditing())
        return {groupVariant};
    if (comp.ConstantData)
        return {QString()};
    QStringList targets;
    for (const QString& n : comp.StrVarNums().split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        QString number = n;
        number.remove(u' ');
        if (!number.isEmpty())
            targets << number;
    }
    if (targets.isEmpty())
        targets << QString();
    return targets;
}

bool AttributeEdits::Apply(AttrBox box, const QString& boxText, int shownIndex, const QList<CompRowRef>& selected,
                           ApplyResult& result)
{
    result = {};
    if (box == AttrBox::Type1 || selected.isEmpty())
        return false;
    AttrEdit e;
    e.box = box;
    e.text = SingleBlanks(RTrimBlanks(FromBox(boxText)));
    // The marker stands for texts that differ between variants; it is never a value.
    if (e.text.trimmed() == kVarDiffMarker)
        return false;

    const bool group = m_variants.GroupDocumentEditing();
    const QString groupVariant = group ? m_variants.CurrentVarNumber().first : QString();
    e.selectedVariant = m_variants.CurrentVarNumber().first;
    e.printing = m_variants.ActiveNumbers();

    // A value edit: which of nominal and tolerance the user changed, against the shown one.
    std::tie(e.nominal, e.tolerance) = Split(e.text.trimmed());
    if (box == AttrBox::Value) {
        QString oldNominal, oldTolerance;
        if (const clsAttrComp* shown = Comp(shownIndex)) {
            const QString old = variantText(*shown, AttrBox::Value, groupVariant);
            if (!old.isEmpty())
                std::tie(oldNominal, oldTolerance) = Split(old);
        }
        e.nominalChanged = e.nominal != oldNominal;
        e.toleranceChanged = e.tolerance != oldTolerance;
    }

    // The components the edit reaches; every one is tried on a copy first, so that a text
    // one of them would store as one read back empty changes none of them.
    QList<std::pair<CompRowRef, clsAttrComp*>> reached;
    for (const CompRowRef& row : selected) {
        clsAttrComp* comp = Comp(row.index);
        if (!comp)
            continue;
        if (EditReachOf(m_variants, *comp) != EditReach::Reached) {
            ++result.leftOut;
            continue;
        }
        clsAttrComp trial = *comp;
        bool ticked = row.ticked;
        writeEdit(trial, e, Targets(*comp, groupVariant), ticked, nullptr, m_cmpu, m_user);
        result.refusal =
            TextNotKeptRefusal(AttrBoxTextName(box), e.text, (trial.*tagged(box).stored)(), TextHome::ComponentText);
        if (!result.refusal.isEmpty()) {
            result.leftOut = 0;
            return false;
        }
        reached.append({row, comp});
    }

    result.listVariant = groupVariant;
    for (const auto& [row, comp] : reached) {
        bool ticked = row.ticked;
        if (writeEdit(*comp, e, Targets(*comp, groupVariant), ticked, Db(), m_cmpu, m_user))
            result.removed << row.index;
        else
            result.refreshed << CompRowRef{row.index, ticked};
    }
    return true;
}

QString AttributeEdits::ApplyType1(const QString& boxText, int shownIndex, QList<int>* changed, QString* refusal)
{
    const clsAttrComp* shown = Comp(shownIndex);
    if (!shown)
        return {};
    const QString type = shown->aType();
    QString type1 = SingleBlanks(FromBox(boxText)).trimmed();
    if (type1.isEmpty())
        type1 = type;
    // The record type is stored whole, as it is.
    if (QString words = TextNotKeptRefusal(AttrBoxTextName(AttrBox::Type1), type1, type1, TextHome::ComponentText);
        !words.isEmpty()) {
        if (refusal)
            *refusal = std::move(words);
        return {};
    }
    for (size_t i = 0; i < m_model.garrComps.size(); ++i) {
        clsAttrComp* c = m_model.garrComps[i].get();
        if (c && TextEqualsNoCase(c->aType(), type)) {
            c->set_aType1(type1);
            if (changed)
                changed->append(static_cast<int>(i));
        }
    }
    if (clsPCADMSEDB* db = Db())
        db->Type1ToDB(type, type1, m_cmpu, m_user);
    return type1;
}

QString AttributeEdits::FailureRateText(const QList<QStringList>& properties, const QString& listName, bool* unknown)
{
    const QString key = FailureRateKey(listName);
    for (const QStringList& row : properties) {
        if (row.size() <= 33 || row.at(33).isEmpty() || row.at(0) != key)
            continue;
        if (unknown)
            *unknown = false;
        QString rate = row.at(33);
        const bool approximate = rate.startsWith(u'~');
        if (approximate)
            rate.remove(0, 1);
        double number = 0;
        if (!ReadRateNumber(rate, number))
            return row.at(33);
        const QString text = RateNumberText(number);
        return approximate ? u'~' + text : text;
    }
    if (unknown)
        *unknown = true;
    return QStringLiteral("?");
}

bool AttributeEdits::ValueLooksNumeric(const QString& boxText)
{
    const QString text = FromBox(boxText);
    const QString number = ExtractNumber(text);
    return number.isEmpty() || text.startsWith(number.at(0));
}

} // namespace zk
