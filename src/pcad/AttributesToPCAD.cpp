#include "pcad/AttributesToPCAD.h"

#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "model/NominalRules.h"
#include "pcad/DbxLink.h"
#include "pcad/DesignAttrFormat.h"
#include "platform/dbx/DbxRecords.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/Cp1251.h"
#include "settings/ProgramSettings.h"

#include <array>
#include <exception>
#include <map>
#include <utility>

namespace zk {

namespace {

const QString kOperation = QStringLiteral("AttributesToPCAD: ");

void warn(DesignExchange& x, const QString& text)
{
    x.prompter.Message(text, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

// A box without a title of its own, OK only.
void plain(DesignExchange& x, const QString& text) { x.prompter.Message(text); }

QString quoted(const QString& s) { return u'"' + s + u'"'; }

QString compAttrText(const QString& name, const QString& refDes, const QString& what)
{
    return QStringLiteral("Атрибут ") + quoted(name) + QStringLiteral(" компонента ") + quoted(refDes) + what;
}

QString docAttrText(const QString& name, const QString& what)
{
    return QStringLiteral("Атрибут ") + quoted(name) + QStringLiteral(" документа ") + what;
}

// A design attribute value, escaped and cut to what the field keeps; a cut is reported.
QString designValueToStore(DesignExchange& x, const QString& value, const QString& cutMessage)
{
    bool cut = false;
    const QString fitted = FitDesignValue(EscapeYa(value), &cut);
    if (cut)
        warn(x, cutMessage);
    return fitted;
}

QString truncatedDocText(const QString& name)
{
    return docAttrText(name, QStringLiteral("обрезан до %1 символов").arg(kDesignValueMaxBytes));
}

QString truncatedListText(const QString& name)
{
    return QStringLiteral("Атрибут %1 в Design Info обрезан до %2 символов").arg(name).arg(kDesignValueMaxBytes);
}

// False, with a warning of `notStored` (the words saying which attribute was not stored) and
// the words said, where words refuse a text; the caller then stores nothing of it, and its
// attribute keeps what it held.
bool kept(DesignExchange& x, const QString& words, const QString& notStored)
{
    if (words.isEmpty())
        return true;
    warn(x, notStored + words);
    return false;
}

// The same for a text the editor link's fields would end early (FieldEndWords): the design
// never keeps it cut.
bool keptWhole(DesignExchange& x, const QString& text, const QString& notStored)
{
    return kept(x, FieldEndWords(text), notStored);
}

// The start of a refusal, which the words that say why follow: the attribute and whose it is,
// in the quotation marks of those words.
QString notStoredText(const QString& name, const QString& whose)
{
    return QStringLiteral("Атрибут «%1» %2 не записан: ").arg(name, whose);
}

// The component texts one write-back refuses, told once for each cause (an attribute and the
// words that say why) with every component it held back, after the components are written: a
// text typed for many components under a name the design cannot keep is one box, not one for
// each component at every write-back.
class CompRefusals {
public:
    // False, with the refusal kept, where words refuse the text of attribute `name` of `refDes`.
    bool Kept(const QString& words, const QString& name, const QString& refDes)
    {
        if (words.isEmpty())
            return true;
        const auto [at, added] = m_index.try_emplace(std::pair{name, words}, m_causes.size());
        if (added)
            m_causes.push_back({name, words, {}});
        m_causes[at->second].refDes << refDes;
        return false;
    }
    bool KeptWhole(const QString& text, const QString& name, const QString& refDes)
    {
        return Kept(FieldEndWords(text), name, refDes);
    }

    // One warning for each cause, in the order first met; the components by designator
    // ranges ("C1...C3,R5").
    void Tell(DesignExchange& x) const
    {
        for (const Cause& c : m_causes)
            warn(x, notStoredText(
                        c.name, (c.refDes.size() > 1 ? QStringLiteral("компонентов «") : QStringLiteral("компонента «"))
                                    + clsRefDes::CommaToP3(c.refDes.join(u',')) + u'»')
                        + c.why);
    }

private:
    struct Cause {
        QString name;
        QString why;
        QStringList refDes;
    };
    std::vector<Cause> m_causes;
    std::map<std::pair<QString, QString>, size_t> m_index;
};

// Why the design would not keep texts under an attribute name from the settings: the name
// it stored would be another, which no later read finds. Empty when it keeps the name.
QString attrNameNotKeptWords(const QString& name)
{
    const QString words = AttrNameWords(name);
    return words.isEmpty() ? words : words + QStringLiteral("\r\nИзмените имя атрибута в настройках.");
}

// The families the writer stores, in its order, with their change flags and how each takes
// its text as written.
struct FamilyWrite {
    AttrFamily family;
    QString base;
    QString text;
    bool changed = false;
    void (clsAttrComp::*setFile)(const QString&) = nullptr;
    QStringList pieces{};
    std::vector<bool> met{};
};

void writePartNumber(DesignExchange& x, CompRefusals& refusals, const clsAttrComp& comp, const QString& refDes,
                     const QByteArray& ref, TAttribute& rec, int& count)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QString& mode = x.settings.gsNaimToPartNumber;
    if (mode == u"1" && !comp.aTitle().isEmpty()) {
        const QString partNumber = comp.PartNumber(BlankSettingsOf(x.settings));
        if (!refusals.KeptWhole(partNumber, kAttrNamePartNumber, refDes))
            return;
        rec.set_name(kAttrNamePartNumber);
        rec.set_addLong(0);
        // The value goes with the addition too, so that a new attribute never holds what
        // the record carried from an earlier call.
        rec.set_value(partNumber);
        ctx.gnDbxStatus = dbx.TAddCompAttribute(ctx.gtContext, ref, rec); // exists already: fine
        rec.set_value(partNumber);
        ctx.gnDbxStatus = dbx.TModifyCompAttribute(ctx.gtContext, ref, rec);
        if (ctx.gnDbxStatus == 0)
            ++count;
        else
            warn(x, QStringLiteral("Атрибут Part Number компонента ") + refDes + QStringLiteral(" не изменен"));
    } else if (mode == u"2") {
        rec.set_name(kAttrNamePartNumber);
        ctx.gnDbxStatus = dbx.TDeleteCompAttribute(ctx.gtContext, ref, rec);
        if (ctx.gnDbxStatus == 0)
            ++count;
        else
            warn(x, QStringLiteral("Атрибут Part Number компонента ") + refDes + QStringLiteral(" не удален"));
    }
}

void writeComponent(DesignExchange& x, CompRefusals& refusals, const AttrNameSet& names, clsAttrComp& comp,
                    int& nCompAttrs)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QString refDes = comp.aRefDes();
    const QByteArray ref = EncodeCp1251(refDes);

    using C = clsAttrComp;
    std::array<FamilyWrite, 8> fams{{
        {AttrFamily::Title, names.title, comp.aTitle(), comp.TitleIsChanged(), &C::set_aTitleFile},
        {AttrFamily::Type1, kAttrNameType, comp.aType1(), comp.Type1IsChanged(), &C::set_aType1File},
        {AttrFamily::SType, names.stype, comp.aSType(), comp.STypeIsChanged(), &C::set_aSTypeFile},
        {AttrFamily::Value, kAttrNameValue, comp.aValue(), comp.ValueIsChanged(), &C::set_aValueFile},
        {AttrFamily::Addit, names.addit, comp.aAddit(), comp.AdditIsChanged(), &C::set_aAdditFile},
        {AttrFamily::Docum, names.docum, comp.aDocum(), comp.DocumIsChanged(), &C::set_aDocumFile},
        {AttrFamily::Note, names.note, comp.aNote(), comp.NoteIsChanged(), &C::set_aNoteFile},
        {AttrFamily::ProdVars, kAttrNameProductVars, comp.aProdVars(), comp.ProdVarsIsChanged(), &C::set_aProdVarsFile},
    }};
    CardFlags inSchChanged{}, pinsChanged{};
    const CardTexts inSch = comp.GetArrayAttrInSch(&inSchChanged);
    const CardTexts pins = comp.GetArrayAttrPins(&pinsChanged);

    // From here on the component counts as unchanged, whatever the writes achieve, but for
    // the texts refused here: they are not in the design, so they stay changes, which the
    // window shows, the next write-back tries again and closing asks about.
    for (FamilyWrite& f : fams) {
        int n = f.family == AttrFamily::Value   ? kValueFirstPieceLength
                : f.family == AttrFamily::Type1 ? 0
                                                : kAttrPieceLength;
        f.pieces = SplitForAttribute(f.text, n);
        const bool refused = f.changed
                             && !(refusals.Kept(attrNameNotKeptWords(f.base), f.base, refDes)
                                  && refusals.KeptWhole(f.text, f.base, refDes)
                                  && refusals.Kept(PieceNamesWords(f.base, f.pieces.size()), f.base, refDes));
        f.changed = f.changed && !refused;
        f.met.assign(size_t(f.pieces.size()), false);
        if (!refused)
            // The design gets the value without outer blanks; the record keeps the text as
            // edited, which is what the change test compares.
            (comp.*f.setFile)(f.family == AttrFamily::Value ? comp.aValueUntrimmed() : f.text);
    }
    // Card texts are split once, only where they changed.
    struct CardWrite {
        QStringList pieces;
        std::vector<bool> met;
    };
    std::array<std::array<CardWrite, kCardValueCount>, 2> cards;
    // A card text is settled unless it is refused here: one whose write the editor fails below
    // is settled too, and the failure's box says what was lost.
    CardFlags inSchSettled, pinsSettled;
    inSchSettled.fill(true);
    pinsSettled.fill(true);
    for (int fam = 0; fam < 2; ++fam)
        for (int k = 0; k < kCardValueCount; ++k) {
            bool& changed = fam == 0 ? inSchChanged[size_t(k)] : pinsChanged[size_t(k)];
            const QString& text = fam == 0 ? inSch[size_t(k)] : pins[size_t(k)];
            if (changed && !refusals.KeptWhole(text, CardBaseName(k + 1, fam == 1), refDes)) {
                changed = false;
                (fam == 0 ? inSchSettled : pinsSettled)[size_t(k)] = false;
            }
            if (!changed)
                continue;
            int n = kAttrPieceLength;
            CardWrite& cw = cards[size_t(fam)][size_t(k)];
            cw.pieces = SplitForAttribute(text, n);
            cw.met.assign(size_t(cw.pieces.size()), false);
        }
    comp.CardTextsSettled(inSchSettled, pinsSettled);

    TAttribute rec;
    writePartNumber(x, refusals, comp, refDes, ref, rec, nCompAttrs);

    ctx.gnDbxStatus = dbx.TGetFirstCompAttribute(ctx.gtContext, ref, rec);
    while (ctx.gnDbxStatus == 0) {
        const QString name = rec.name();
        const FamilyFit fit = FamilyOfAttrName(name, names);
        if (const int i = PieceListOf(fit.family); i >= 0) {
            FamilyWrite& f = fams[size_t(i)];
            AttributeCompUpdate(x, refDes, rec, f.pieces, fit.piece, f.changed, nCompAttrs);
            if (fit.piece < f.pieces.size())
                f.met[size_t(fit.piece)] = true;
        }
        if (const CardFit card = CardOfAttrName(name); card.n != 0) {
            const bool changed = card.pins ? pinsChanged[size_t(card.n - 1)] : inSchChanged[size_t(card.n - 1)];
            CardWrite& cw = cards[card.pins ? 1 : 0][size_t(card.n - 1)];
            AttributeCompUpdate(x, refDes, rec, cw.pieces, card.piece, changed, nCompAttrs);
            if (changed && card.piece < cw.pieces.size())
                cw.met[size_t(card.piece)] = true;
        }
        ctx.gnDbxStatus = dbx.TGetNextCompAttribute(ctx.gtContext, rec);
    }

    for (const FamilyWrite& f : fams)
        if (f.changed)
            CompAttribsAdd(x, refDes, rec, f.base, f.pieces, f.family == AttrFamily::Type1 ? 1 : 0, f.met, nCompAttrs);
    for (int k = 0; k < kCardValueCount; ++k)
        for (int fam = 0; fam < 2; ++fam) {
            const bool changed = fam == 0 ? inSchChanged[size_t(k)] : pinsChanged[size_t(k)];
            if (!changed)
                continue;
            const CardWrite& cw = cards[size_t(fam)][size_t(k)];
            CompAttribsAdd(x, refDes, rec, CardBaseName(k + 1, fam == 1), cw.pieces, 0, cw.met, nCompAttrs);
        }
}

void writeTitleBlock(DesignExchange& x, int& count)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    DocPropsTable& marks = x.model.docProps.garrDocProps;
    const auto& rows = DocPropsRows();
    clsAttDoc& doc = x.model.goAttDoc;

    // Each marked row is taken once: by the first attribute of its name, or else added. Its mark
    // goes, whatever the write achieves, but where its text is refused: the text is not in the
    // design, so it stays a change.
    std::vector<bool> taken(rows.size(), false);
    const auto storable = [&](const QString& value, const QString& name) {
        return keptWhole(x, value, notStoredText(name, QStringLiteral("документа")));
    };
    TAttribute rec;
    ctx.gnDbxStatus = dbx.TGetFirstDesignAttribute(ctx.gtContext, rec);
    while (ctx.gnDbxStatus == 0) {
        const QString name = rec.name();
        for (int r = 0; r < int(rows.size()); ++r) {
            const DocPropsRow& row = rows[size_t(r)];
            if (row.code.isEmpty() || taken[size_t(r)] || marks.Text(1, r).isEmpty()
                || name.compare(row.code, Qt::CaseInsensitive) != 0)
                continue;
            taken[size_t(r)] = true;
            QString value;
            doc.GetByName(row.member, value);
            if (storable(value, name)) {
                ADUpdate(x, value, name, rec, count);
                marks.SetText(1, r, QString());
            }
            break;
        }
        ctx.gnDbxStatus = dbx.TGetNextDesignAttribute(ctx.gtContext, rec);
    }

    for (int r = 0; r < marks.RowCount() && r < int(rows.size()); ++r) {
        if (taken[size_t(r)] || marks.Text(1, r).isEmpty())
            continue;
        const DocPropsRow& row = rows[size_t(r)];
        QString value;
        if (!row.code.isEmpty())
            doc.GetByName(row.member, value);
        if (!row.code.isEmpty() && !value.isEmpty()) {
            if (!storable(value, row.code))
                continue;
            rec.Clear();
            rec.set_name(row.code);
            rec.set_value(designValueToStore(x, value, truncatedDocText(row.code)));
            ctx.gnDbxStatus = dbx.TAddDesignAttribute(ctx.gtContext, rec);
            if (ctx.gnDbxStatus == 0)
                ++count;
            else
                warn(x, docAttrText(row.code, QStringLiteral("не добавлен")));
        }
        marks.SetText(1, r, QString());
    }
}

} // namespace

void DesignListsToPCAD(DesignExchange& x, QStringList list, const QString& family, int& count)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QString prefix = family.toUpper();
    if (DesignListLength(list) > kDesignListMax)
        warn(x, QStringLiteral("Атрибуты %1 в Design Info хранят не больше %2 элементов: элементы после %2-го "
                               "не записаны")
                    .arg(prefix)
                    .arg(kDesignListMax));
    if (list.size() > kDesignListMax)
        list.resize(kDesignListMax);
    bool anyText = false;
    for (const QString& s : list)
        anyText = anyText || !s.isEmpty();

    TAttribute rec;
    if (!anyText) {
        ctx.gnDbxStatus = dbx.TGetFirstDesignAttribute(ctx.gtContext, rec);
        while (ctx.gnDbxStatus == 0) {
            if (DesignListNumber(rec.name(), prefix) >= 0) {
                ctx.gnDbxStatus = dbx.TDeleteDesignAttribute(ctx.gtContext, rec);
                if (ctx.gnDbxStatus == 0)
                    ++count;
                else
                    warn(x, QStringLiteral("Не удалось удалить атрибут ") + prefix + QStringLiteral(" в Design Info"));
            }
            ctx.gnDbxStatus = dbx.TGetNextDesignAttribute(ctx.gtContext, rec);
        }
        return;
    }

    // Elements an existing attribute took (stored, found equal, or reported as failed) are
    // not added; nor is an element that is not stored at all, whose attributes stay as they are.
    std::vector<bool> handled(size_t(list.size()), false);
    std::vector<bool> unstored(size_t(list.size()), false);
    for (qsizetype i = 0; i < list.size(); ++i)
        if (!keptWhole(x, list[i], QStringLiteral("Атрибут %1%2 в Design Info не записан: ").arg(prefix).arg(i)))
            handled[size_t(i)] = unstored[size_t(i)] = true;
    ctx.gnDbxStatus = dbx.TGetFirstDesignAttribute(ctx.gtContext, rec);
    while (ctx.gnDbxStatus == 0) {
        const QString name = rec.name();
        const int i = DesignListNumber(name, prefix);
        if (i >= 0) {
            if (i < list.size() && unstored[size_t(i)]) {
                // left as it is
            } else if (i >= list.size() || list[i].isEmpty()) {
                ctx.gnDbxStatus = dbx.TDeleteDesignAttribute(ctx.gtContext, rec);
                if (ctx.gnDbxStatus == 0)
                    ++count;
                else
                    warn(x, QStringLiteral("Не удалось удалить атрибут ") + name + QStringLiteral(" в Design Info"));
            } else {
                // Every attribute of the number is brought in line (NOTES1 and NOTES01 alike).
                // The design holds the escaped text; compare like with like.
                bool cut = false;
                const QString toStore = FitDesignValue(EscapeYa(list[i]), &cut);
                if (rec.value() != FieldTextAsRead(toStore)) {
                    if (cut)
                        warn(x, truncatedListText(name));
                    rec.set_value(toStore);
                    ctx.gnDbxStatus = dbx.TModifyDesignAttribute(ctx.gtContext, rec);
                    if (ctx.gnDbxStatus == 0)
                        ++count;
                    else
                        warn(x,
                             QStringLiteral("Не удалось изменить атрибут ") + name + QStringLiteral(" в Design Info"));
                }
                handled[size_t(i)] = true;
            }
        }
        ctx.gnDbxStatus = dbx.TGetNextDesignAttribute(ctx.gtContext, rec);
    }

    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].isEmpty() || handled[size_t(i)])
            continue;
        const QString name = prefix + QString::number(i);
        rec.Clear();
        rec.set_name(name);
        rec.set_value(designValueToStore(x, list[i], truncatedListText(name)));
        ctx.gnDbxStatus = dbx.TAddDesignAttribute(ctx.gtContext, rec);
        if (ctx.gnDbxStatus == 0)
            ++count;
        else
            warn(x, QStringLiteral("Не удалось добавить атрибут ") + name + QStringLiteral(" в Design Info"));
    }
}

bool ADUpdate(DesignExchange& x, const QString& value, const QString& name, TAttribute& rec, int& count)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    QString failure;
    if (!value.isEmpty()) {
        const QString escaped = designValueToStore(x, value, truncatedDocText(name));
        rec.set_name(name);
        rec.set_value(escaped);
        ctx.gnDbxStatus = dbx.TModifyDesignAttribute(ctx.gtContext, rec);
        if (ctx.gnDbxStatus == 0) {
            if (rec.value() == FieldTextAsRead(escaped)) {
                ++count;
                return true;
            }
            failure = QStringLiteral("обновлен не правильно");
        } else {
            failure = QStringLiteral("не обновлен");
        }
    } else {
        rec.set_name(name);
        ctx.gnDbxStatus = dbx.TDeleteDesignAttribute(ctx.gtContext, rec);
        if (ctx.gnDbxStatus == 0) {
            ++count;
            return true;
        }
        failure = QStringLiteral("не удален");
    }
    warn(x, docAttrText(name, failure));
    plain(x, QStringLiteral("ADUpdate: ") + DbxStatusText(ctx.gnDbxStatus));
    return false;
}

bool AttributeCompUpdate(DesignExchange& x, const QString& refDes, TAttribute& rec, const QStringList& pieces, qint32 n,
                         bool changed, int& count)
{
    if (!changed)
        return false;
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QString name = rec.name();
    const QByteArray ref = EncodeCp1251(refDes);
    bool deleting = n >= pieces.size() || pieces[n].isEmpty();
    if (deleting) {
        ctx.gnDbxStatus = dbx.TDeleteCompAttribute(ctx.gtContext, ref, rec);
        if (ctx.gnDbxStatus == 0) {
            ++count;
            return true;
        }
        warn(x, compAttrText(name, refDes, QStringLiteral(" не удален")));
        return false;
    }
    const QString& piece = pieces[n];
    rec.set_value(piece);
    ctx.gnDbxStatus = dbx.TModifyCompAttribute(ctx.gtContext, ref, rec);
    if (ctx.gnDbxStatus != 0) {
        plain(x, QStringLiteral("AttributeCompUpdate: ") + DbxStatusText(ctx.gnDbxStatus));
        return false;
    }
    if (rec.value() == FieldTextAsRead(piece)) {
        ++count;
        return true;
    }
    warn(x, compAttrText(name, refDes, QStringLiteral(" обновлен не правильно")));
    return false;
}

bool CompAttribsAdd(DesignExchange& x, const QString& refDes, TAttribute& rec, const QString& base,
                    const QStringList& pieces, int first, const std::vector<bool>& met, int& count)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QByteArray ref = EncodeCp1251(refDes);
    bool result = true;
    for (qsizetype i = std::max(first, 0); i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        // Empty pieces are not stored; pieces an existing attribute holds were written in place.
        if (piece.isEmpty() || (size_t(i) < met.size() && met[size_t(i)]))
            continue;
        const QString name = i == 0 ? base : base + QString::number(i);
        rec.set_name(name);
        rec.set_addLong(0);
        rec.set_value(piece); // never add with the value of an earlier attribute
        ctx.gnDbxStatus = dbx.TAddCompAttribute(ctx.gtContext, ref, rec);
        QString failure;
        if (ctx.gnDbxStatus != 0) {
            failure = QStringLiteral(" не добавлен");
        } else {
            rec.set_value(piece);
            ctx.gnDbxStatus = dbx.TModifyCompAttribute(ctx.gtContext, ref, rec);
            // The add already carried the piece, so a failed change leaves an attribute that
            // exists but whose text is unconfirmed: the same words as a wrong read-back.
            if (ctx.gnDbxStatus != 0 || rec.value() != FieldTextAsRead(piece))
                failure = QStringLiteral(" добавлен, но запись в нем не правильна");
        }
        if (failure.isEmpty()) {
            ++count;
            result = true;
        } else {
            warn(x, compAttrText(name, refDes, failure));
            result = false;
        }
    }
    return result;
}

bool AttributesToPCAD(DesignExchange& x, const QString& sProdsText, const QStringList& garrNotes, int& nDesignAttrs,
                      int& nComps, int& nCompAttrs)
{
    const AttrNameSet names = AttrNameSet::Of(x.settings);
    if (const QString conflict = AttrNamesConflict(names); !conflict.isEmpty()) {
        warn(x, conflict);
        return false;
    }
    PcadContext& ctx = x.pcad;
    if (OpenPcadDesign(ctx, x.prompter, ctx.gsPcadApp) != 0)
        return false;
    nDesignAttrs = 0;
    nComps = 0;
    nCompAttrs = 0;

    auto guarded = [&](auto&& step) {
        try {
            step();
        } catch (const std::exception& e) {
            plain(x, kOperation + QString::fromLocal8Bit(e.what()));
        }
    };
    guarded([&] {
        // The variant list is one text in pieces: it is stored whole or not at all.
        int n = kAttrPieceLength;
        if (keptWhole(x, sProdsText, QStringLiteral("Атрибуты %1 в Design Info не записаны: ").arg(kDesignListProds)))
            DesignListsToPCAD(x, SplitForAttribute(sProdsText, n), kDesignListProds, nDesignAttrs);
    });
    guarded([&] { DesignListsToPCAD(x, garrNotes, kDesignListNotes, nDesignAttrs); });
    guarded([&] { writeTitleBlock(x, nDesignAttrs); });
    CompRefusals refusals;
    for (auto& comp : x.model.garrComps) {
        if (!comp)
            continue;
        guarded([&] {
            const int before = nCompAttrs;
            writeComponent(x, refusals, names, *comp, nCompAttrs);
            if (nCompAttrs > before)
                ++nComps;
        });
    }
    guarded([&] { refusals.Tell(x); });
    TCloseDesign(ctx);
    return true;
}

} // namespace zk
