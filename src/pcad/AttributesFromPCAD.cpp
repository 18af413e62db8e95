/*
 * Reads the open design over the editor link into the model. The design-level attributes are read
 * first: the variant and note lists and the title-block fields. Then each component with a valid
 * designator has its attributes collected into pieces by family and by card number, and is built
 * into a clsAttrComp record through a shared text pool. ctx.gnDbxStatus drives every walk and is
 * overwritten by each link call. The design is closed before types and letters are registered in
 * the reference database.
 */
#include "pcad/AttributesFromPCAD.h"

#include "model/ComponentName.h"
#include "model/ModelContext.h"
#include "model/VarTaggedText.h"
#include "pcad/DbxLink.h"
#include "pcad/DesignAttrFormat.h"
#include "pcad/StatusPanel.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/Cp1251.h"
#include "platform/text/TextPool.h"
#include "refdb/clsPCADMSEDB.h"
#include "settings/ProgramSettings.h"

#include <QSet>

#include <array>
#include <exception>
#include <map>
#include <memory>

namespace zk {

namespace {

// Prefix of every failure message shown by this reader.
const QString kOperation = QStringLiteral("AttributesFromPCAD: ");
const QString kCrLf = QStringLiteral("\r\n");

// How many times the taking of one component into the model is tried before the
// component is left out.
constexpr int kComponentTries = 2;

// What the attribute walk of one component collected.
struct ComponentPieces {
    QString refDes;
    QString type;
    // Indexed by PieceListOf(family); each entry keeps the numbered pieces of one attribute
    // family, joined later.
    std::array<AttrPieces, 8> families;
    // Indexed by card number minus one; `pins` holds the same for pin cards.
    std::array<AttrPieces, kCardValueCount> inSch;
    std::array<AttrPieces, kCardValueCount> pins;
};

// Pieces are joined in order first and unescaped after, so an escape split across two pieces is
// still undone.
QString JoinedText(const AttrPieces& pieces) { return UnescapeYa(JoinPieces(pieces)); }

// Reads the attributes of one component, deleting the empty ones of recognised names.
void ReadComponentAttributes(DesignExchange& x, const AttrNameSet& names, ComponentPieces& cp)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const QByteArray ref = EncodeCp1251(cp.refDes);
    TAttribute a;
    // The delete below happens inside the walk; the next attribute is fetched with the same record
    // afterwards.
    ctx.gnDbxStatus = dbx.TGetFirstCompAttribute(ctx.gtContext, ref, a);
    while (ctx.gnDbxStatus == 0) {
        const QString name = a.name();
        const QString stored = a.value();
        // `stored` is the raw field and `value` the text as read; an attribute is removed only
        // when both are empty.
        const QString value = ValueAsRead(stored);
        bool remove = false;
        const FamilyFit fit = FamilyOfAttrName(name, names);
        // With several Type attributes, the last one met wins.
        if (fit.family == AttrFamily::Type) {
            cp.type = UnescapeYa(value);
        } else if (fit.family == AttrFamily::Value && fit.piece == 0 && name.size() == kAttrNameValue.size()) {
            // The bare "Value" is piece 0 also when empty, and it stays in the design.
            StoreAttrPiece(cp.families[size_t(PieceListOf(fit.family))], 0, value);
        } else if (fit.family != AttrFamily::None) {
            // A value that reads empty but is stored non-empty is neither kept as a piece nor
            // removed.
            if (!value.isEmpty())
                StoreAttrPiece(cp.families[size_t(PieceListOf(fit.family))], fit.piece, value);
            else if (stored.isEmpty())
                remove = true;
        }
        // Card names are checked apart from the families, so either test may mark the attribute
        // for removal.
        if (const CardFit card = CardOfAttrName(name); card.n != 0) {
            auto& table = card.pins ? cp.pins : cp.inSch;
            if (!value.isEmpty())
                StoreAttrPiece(table[size_t(card.n - 1)], card.piece, value);
            else if (stored.isEmpty())
                remove = true;
        }
        if (remove)
            ctx.gnDbxStatus = dbx.TDeleteCompAttribute(ctx.gtContext, ref, a); // not reported
        ctx.gnDbxStatus = dbx.TGetNextCompAttribute(ctx.gtContext, a);
    }
}

// Takes the collected texts of one component into a new record.
// The texts of the components are passed through `texts`, so that the many components
// with the same title, type or document share one copy of each.
std::unique_ptr<clsAttrComp> BuildComponent(DesignExchange& x, const ComponentPieces& cp, TextPool& texts,
                                            QString& title, QString& note, ModelError& error)
{
    const ProgramSettings& s = x.settings;
    // Slot order follows the setters below: 0 title, 1 Type1, 2 SType, 3 value, 4 addit, 5 docum,
    // 6 note, 7 variants.
    std::array<QString, 8> t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = JoinedText(cp.families[i]);
    QString& type1 = t[1];
    // The title comes from the database only when the design has none, auto title is on and a
    // database is present.
    if (t[0].isEmpty() && s.gbAutoTitle && x.goPCADMSEDB)
        t[0] = x.goPCADMSEDB->TitleByType(cp.type);
    // With auto type off, an empty Type1 falls back to the component's own type text. With it on
    // and no database, Type1 stays empty.
    if (type1.isEmpty())
        type1 = s.gbAutoType ? (x.goPCADMSEDB ? x.goPCADMSEDB->Type1ByType(cp.type) : QString()) : cp.type;
    // Pooling after the fallbacks shares database-supplied texts too.
    for (QString& text : t)
        text = texts.Shared(text);

    auto comp = std::make_unique<clsAttrComp>();
    const clsRefDes& rd = x.model.goRefDes;
    comp->set_Char(texts.Shared(rd.Char(cp.refDes)));
    comp->set_RefDesForSort(rd.RefDesForSort(cp.refDes));
    comp->set_aRefDes(cp.refDes);
    comp->set_aTitle(t[0]);
    comp->set_aType(texts.Shared(cp.type));
    comp->set_aType1(type1);
    comp->set_aSType(t[2]);
    comp->set_aValue(t[3]);
    comp->set_aAddit(t[4]);
    comp->set_aDocum(t[5]);
    comp->set_aNote(t[6]);
    comp->set_aProdVars(t[7]);
    // The …File fields receive the same texts as the current ones, so both start equal to what the
    // design holds.
    comp->set_aTitleFile(t[0]);
    comp->set_aType1File(type1);
    comp->set_aSTypeFile(t[2]);
    comp->set_aValueFile(t[3]);
    comp->set_aAdditFile(t[4]);
    comp->set_aDocumFile(t[5]);
    comp->set_aNoteFile(t[6]);
    comp->set_aProdVarsFile(t[7]);

    CardTexts inSch, pins;
    for (int n = 0; n < kCardValueCount; ++n) {
        inSch[size_t(n)] = JoinedText(cp.inSch[size_t(n)]);
        pins[size_t(n)] = JoinedText(cp.pins[size_t(n)]);
    }
    // A refused card array fills `error` and yields null, which the caller may retry.
    if (!comp->SetArrayAttrInSch(inSch, &error) || !comp->SetArrayAttrPins(pins, &error))
        return nullptr;
    // Title and note are returned for the caller's IsInDocument test.
    title = t[0];
    note = t[6];
    return comp;
}

// Appends "<NN></NN>" for every variant of the note that the variant text lacks.
void AddMissingVariants(const clsAttrComp& comp, QString& sProdsText)
{
    // For example, nums {"01","03"} against "<01>x</01>" appends only "<03></03>". An empty list
    // or an empty first number appends nothing.
    const QStringList nums = comp.arrVarNums();
    if (nums.isEmpty() || nums.front().isEmpty())
        return;
    for (const QString& nn : nums)
        if (!HoldsVarSegment(sProdsText, nn))
            sProdsText += u'<' + nn + QStringLiteral("></") + nn + u'>';
}

void ReadDesignAttributes(DesignExchange& x, std::map<int, QString>& prods, std::map<int, QString>& notes)
{
    PcadContext& ctx = x.pcad;
    DbxApi& dbx = *ctx.dbx();
    const auto& rows = DocPropsRows();
    TAttribute a;
    ctx.gnDbxStatus = dbx.TGetFirstDesignAttribute(ctx.gtContext, a);
    while (ctx.gnDbxStatus == 0) {
        const QString name = a.name();
        const QString stored = a.value();
        const QString value = ValueAsRead(stored);
        bool remove = false;
        // The variant prefix is tried before the note prefix; -1 means the name is not of that
        // list.
        int number = DesignListNumber(name, kDesignListProds);
        std::map<int, QString>* list = number >= 0 ? &prods : nullptr;
        if (!list && (number = DesignListNumber(name, kDesignListNotes)) >= 0)
            list = &notes;
        if (list) {
            if (!value.isEmpty())
                (*list)[number] = value;
            else if (stored.isEmpty())
                remove = true;
        } else {
            // Title-block rows match names case-insensitively, and the first matching row wins.
            // The field is set even to an empty value.
            for (const DocPropsRow& row : rows) {
                if (row.code.isEmpty() || name.compare(row.code, Qt::CaseInsensitive) != 0)
                    continue;
                x.model.goAttDoc.SetByName(row.member, UnescapeYa(value));
                remove = stored.isEmpty();
                break;
            }
        }
        if (remove)
            ctx.gnDbxStatus = dbx.TDeleteDesignAttribute(ctx.gtContext, a); // not reported
        ctx.gnDbxStatus = dbx.TGetNextDesignAttribute(ctx.gtContext, a);
    }
}

QStringList NoteLines(const std::map<int, QString>& notes)
{
    QString joined;
    // The highest note number decides the line count. Missing numbers give empty lines, and an
    // empty map gives one empty line.
    const int last = notes.empty() ? 0 : notes.rbegin()->first;
    for (int i = 0; i <= last; ++i) {
        if (i > 0)
            joined += kCrLf;
        if (auto it = notes.find(i); it != notes.end())
            joined += UnescapeYa(it->second);
    }
    const QString twice = kCrLf + kCrLf;
    // For example, {0:"a", 2:"b"} joins to "a\r\n\r\nb" and collapses to the lines "a" and "b".
    while (joined.contains(twice))
        joined.replace(twice, kCrLf);
    QStringList lines = joined.split(kCrLf);
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void RegisterTypesAndLetters(DesignExchange& x)
{
    clsPCADMSEDB* db = x.goPCADMSEDB;
    // Registration is skipped silently when there is no database or no connection.
    if (!db)
        return;
    bool bConn = false;
    if (!db->ConnIsExist(bConn))
        return;
    // A type or letter met again is already registered (or refused) by its first call.
    QSet<QString> types, letters;
    for (const auto& comp : x.model.garrComps) {
        if (!comp)
            continue;
        if (!types.contains(comp->aType())) {
            types.insert(comp->aType());
            db->TypeAdd(comp->aType(), x.gsComputerName, x.gsUserName);
        }
        if (!letters.contains(comp->Char())) {
            letters.insert(comp->Char());
            db->RecordIsInsert(QStringLiteral("PCBCHARS"), QStringLiteral("CHR"), comp->Char(), x.gsComputerName,
                               x.gsUserName);
        }
        x.TurnMessageLoop();
    }
    // Closes the connection bracket opened by ConnIsExist, using the same flag.
    db->ConnEnd(bConn);
}

void SetPanel(StatusPanel* panel, const QString& text)
{
    if (panel)
        panel->set_Text(text);
}

} // namespace

bool AttributesFromPCAD(DesignExchange& x, QString& sProdsText, QStringList& garrNotes, StatusPanel* panelAll,
                        StatusPanel* panelExc)
{
    // Set first so that every false return still leaves exactly one empty note line.
    garrNotes = QStringList{QString()};
    const AttrNameSet names = AttrNameSet::Of(x.settings);
    if (const QString conflict = AttrNamesConflict(names); !conflict.isEmpty()) {
        x.prompter.Message(conflict, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return false;
    }
    PcadContext& ctx = x.pcad;
    // Any non-zero result from OpenPcadDesign counts as failure.
    if (OpenPcadDesign(ctx, x.prompter, ctx.gsPcadApp) != 0) {
        // An editor that answered with a refusal has been heard in its own words: saying
        // that it could not be reached would be untrue.
        if (!ctx.openRefusedByEditor)
            x.prompter.Message(QStringLiteral("Не удалось соединиться с P-CAD"), MsgIcon::Warning, MsgButtons::Ok,
                               kProgramTitle);
        return false;
    }
    // Tells the catch whether TCloseDesign is still owed.
    bool linkOpen = true;
    try {
        std::map<int, QString> prods, notes;
        ReadDesignAttributes(x, prods, notes);
        // The map range yields the pieces in ascending number order.
        sProdsText = JoinedText(AttrPieces(prods.begin(), prods.end()));
        garrNotes = NoteLines(notes);

        auto& comps = x.model.garrComps;
        comps.clear();
        // One null slot is kept as a placeholder and replaced by the first component taken in, so
        // an empty design leaves one empty slot.
        comps.emplace_back();
        int nRead = 0;
        int nExcluded = 0;
        SetPanel(panelExc, QStringLiteral("Исключено 0"));
        DbxApi& dbx = *ctx.dbx();
        TComponent c;
        TextPool texts;
        ctx.gnDbxStatus = dbx.TGetFirstComponent(ctx.gtContext, c);
        while (ctx.gnDbxStatus == 0) {
            ComponentPieces cp;
            cp.refDes = c.refDes();
            if (x.model.goRefDes.IsRefDes(cp.refDes)) {
                // The count shown is of valid designators reached so far, so the panel changes
                // every tenth one, e.g. at 10, 20, 30.
                if ((nRead + 1) % 10 == 0) {
                    SetPanel(panelAll, QStringLiteral("Всего ") + QString::number(nRead + 1));
                    x.TurnMessageLoop();
                }
                // The attributes are read once; only the building step is retried.
                ReadComponentAttributes(x, names, cp);
                std::unique_ptr<clsAttrComp> comp;
                QString title, note;
                // Each failed try shows its own message, and only the last one adds the "not
                // loaded" line.
                for (int attempt = 1; attempt <= kComponentTries && !comp; ++attempt) {
                    ModelError error;
                    try {
                        comp = BuildComponent(x, cp, texts, title, note, error);
                    } catch (const std::exception& e) {
                        // The exception text is converted with the local 8-bit encoding.
                        error.description = QString::fromLocal8Bit(e.what());
                    }
                    if (comp)
                        break;
                    QString text = kOperation + error.description;
                    if (attempt == kComponentTries)
                        text += kCrLf + QStringLiteral("Компонент ") + cp.refDes + QStringLiteral(" не загружен.");
                    x.prompter.Message(text);
                }
                if (comp) {
                    AddMissingVariants(*comp, sProdsText);
                    // Fills the placeholder slot only while it is the sole and still empty entry.
                    if (comps.size() == 1 && !comps.front())
                        comps.front() = std::move(comp);
                    else
                        comps.push_back(std::move(comp));
                    // Excluded components stay in the model; they are only counted and shown.
                    if (!IsInDocument(title, note)) {
                        ++nExcluded;
                        SetPanel(panelExc, QStringLiteral("Исключено ") + QString::number(nExcluded));
                        x.TurnMessageLoop();
                    }
                    // nRead counts only components actually taken into the model.
                    ++nRead;
                }
            }
            ctx.gnDbxStatus = dbx.TGetNextComponent(ctx.gtContext, c);
        }
        // The link is closed before database registration, so a throw during registration reaches
        // the catch with linkOpen already false.
        TCloseDesign(ctx);
        linkOpen = false;
        SetPanel(panelAll, QStringLiteral("Всего ") + QString::number(nRead));
        RegisterTypesAndLetters(x);
        return true;
    } catch (const std::exception& e) {
        if (linkOpen)
            TCloseDesign(ctx);
        x.prompter.Message(kOperation + QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace zk
