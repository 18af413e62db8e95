/*
 * Implements the DBX calls against simulated editors held by an EditorDesktop. TOpenDesign finds
 * the editor for the installation folder and kind, loads its design and writes a context carrying
 * a magic tag, the editor handle and a link serial, and every later call resolves that context
 * through Linked before touching the in-memory design. Walk positions (compNext,
 * attrComp/attrNext, designAttrNext, symComp/symNext) live in the editor: "first" calls set them,
 * "next" calls advance them, and a negative position marks a walk not started. Calls consult the
 * desktop's fault table, so an injected status can end a call early. Edits call NoteChange only
 * when the design's content differs.
 */
#include "platform/dbx/SimulatedDbx.h"

#include "platform/dbx/DbxStatus.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/dbx/SimulatedEditor.h"
#include "platform/text/Cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cstring>

namespace zk {

namespace {

// Category for the warnings logged when a design cannot be opened or saved.
Q_LOGGING_CATEGORY(lcDbx, "zk.dbx")

constexpr char kContextMagic[4] = {'Z', 'K', 'D', 'X'};
// Name under which a component's type appears in its attribute walk; on a component that has a
// type it is reserved, so no attribute of that name can be added, changed or deleted there.
const QString kTypeName = QStringLiteral("Type");

// Names compare through Unicode case folding, so "type" and "TYPE" both match kTypeName.
bool SameName(const QString& a, const QString& b) { return a.toCaseFolded() == b.toCaseFolded(); }

// What the editor takes from a field the program filled: the text up to the first NUL.
QString FieldText(const char* field, int width) { return DecodeCp1251(FixedFieldBytes(field, width)); }

// How the editor fills a field: the text, NUL-terminated when there is room, NUL-padded.
void PutField(char* field, int width, const QString& text)
{
    const QByteArray bytes = EncodeCp1251(text);
    // Bytes beyond the width are cut. With width 8, "ABC" gives 3 bytes then 5 NULs, while a
    // 10-byte text fills all 8 bytes and leaves no terminating NUL.
    const int n = int(std::min<qsizetype>(bytes.size(), width));
    std::memcpy(field, bytes.constData(), size_t(n));
    std::memset(field + n, 0, size_t(width - n));
}

// Clears the whole record first so nothing from an earlier use remains, then writes name and value
// into their fixed-width fields.
void FillAttribute(TAttribute& a, const QString& name, const QString& value)
{
    a.Clear();
    PutField(a.data() + TAttribute::kName, DBX_NAME_WIDTH, name);
    PutField(a.data() + TAttribute::kValue, DBX_VALUE_WIDTH, value);
}

// The id goes in the record's first bytes and the designator at kRefDes; everything else stays
// cleared.
void FillComponent(TComponent& rec, const SimComponent& c)
{
    rec.Clear();
    WriteDbxLong(rec.data(), c.id);
    PutField(rec.data() + TComponent::kRefDes, DBX_NAME_WIDTH, c.refDes);
}

// Like FillComponent, plus the symbol's position written through the record's own setters.
void FillSymbol(TSymbol& rec, const SimSymbol& s)
{
    rec.Clear();
    WriteDbxLong(rec.data(), s.id);
    PutField(rec.data() + TSymbol::kRefDes, DBX_NAME_WIDTH, s.refDes);
    rec.set_x(s.x);
    rec.set_y(s.y);
}

// Index of the first case-insensitive name match, or -1 when none matches, including on an empty
// list.
int FindAttribute(const std::vector<SimAttribute>& attributes, const QString& name)
{
    for (size_t i = 0; i < attributes.size(); ++i)
        if (SameName(attributes[i].name, name))
            return int(i);
    return -1;
}

// The attribute walk of a component lists the type first, then its own attributes.
int TypeSlots(const SimComponent& c) { return c.type.isEmpty() ? 0 : 1; }
// Example: type "RES" with attributes Value and Tol gives a walk of 3, position 0 being Type=RES,
// 1 Value, 2 Tol; with an empty type Value sits at 0.
int WalkSize(const SimComponent& c) { return TypeSlots(c) + int(c.attributes.size()); }
// Callers keep w below WalkSize; the attribute index is the walk position minus the type slot.
SimAttribute WalkItem(const SimComponent& c, int w)
{
    if (w < TypeSlots(c))
        return {kTypeName, c.type, {}};
    return c.attributes[size_t(w - TypeSlots(c))];
}

QString AttrName(const TAttribute& a) { return FieldText(a.data() + TAttribute::kName, DBX_NAME_WIDTH); }
QString AttrValue(const TAttribute& a) { return FieldText(a.data() + TAttribute::kValue, DBX_VALUE_WIDTH); }

// Where a change or delete finds a component's attribute: the component type is none of
// them to change.
DbxLong FindChangeableAttribute(const SimComponent& comp, const QString& name, int& i)
{
    // "Type" is reserved only when the component has a type; without one, an ordinary attribute of
    // that name is found below like any other, and i is left untouched when the name is refused
    // here.
    if (TypeSlots(comp) && SameName(name, kTypeName))
        return DbxStatus::IllegalOperation;
    i = FindAttribute(comp.attributes, name);
    return i < 0 ? DbxStatus::ItemNotFound : DbxStatus::Ok;
}

// The designator a symbol text gives: cut before its first ":", else before its first ".".
QString BaseOfSymbolText(const QString& text)
{
    // Examples: "U1:A" gives "U1", "R5.2" gives "R5", "C3" stays "C3", ":A" gives an empty text; a
    // colon wins even after a dot, so "X.1:2" gives "X.1".
    qsizetype cut = text.indexOf(u':');
    if (cut < 0)
        cut = text.indexOf(u'.');
    return cut < 0 ? text : text.left(cut);
}

// What the user is told when the editor cannot open its design file: the file, and what
// keeps it from being read.
QString designOpenFailure(const QString& path, DbxLong status, const QString& detail)
{
    // Messages are for the user and show the path with the platform's native separators.
    const QString file = QStringLiteral("Файл проекта ") + QDir::toNativeSeparators(path);
    // For a file that could not be opened, the file system is asked why, in order: missing, not a
    // regular file, not readable; only then is the editor's detail shown.
    if (status == DbxStatus::UnableToOpenFile) {
        const QFileInfo info(path);
        if (!info.exists())
            return file + QStringLiteral(" не найден.");
        if (!info.isFile())
            return file + QStringLiteral(" - не файл.");
        if (!info.isReadable())
            return file + QStringLiteral(" не открывается: нет права на чтение.");
        return file + QStringLiteral(" не открывается: ") + detail;
    }
    // Any other failing status means the file opened but its content could not be read.
    return file + QStringLiteral(" не прочитан: ") + detail;
}

// A new value of an attribute: the design changes when the value does.
void NoteValue(SimulatedEditor& e, SimAttribute& attribute, const QString& value)
{
    // The value is assigned even when equal, but only a difference marks the design changed.
    if (attribute.value != value)
        e.NoteChange();
    attribute.value = value;
}

// An attribute about to be removed. One without a value carries nothing its file would lose
// (reading a design removes such attributes): the design counts as changed only when the
// attribute had a value.
void NoteRemoval(SimulatedEditor& e, const SimAttribute& attribute)
{
    if (!attribute.value.isEmpty())
        e.NoteChange();
}

} // namespace

// Holds the shared desktop, which owns the editors and the fault table, and the installation
// folder that picks the editor on open.
SimulatedDbx::SimulatedDbx(std::shared_ptr<EditorDesktop> desktop, QString installFolder)
    : m_desktop(std::move(desktop)), m_installFolder(std::move(installFolder))
{
}

// Asks the desktop's fault table for a status injected for this operation and up to two texts
// (designator, attribute or symbol); an empty optional lets the call go on normally.
std::optional<DbxLong> SimulatedDbx::Fault(const char* operation, const QString& t1, const QString& t2)
{
    return m_desktop->faults().Check(QString::fromLatin1(operation), t1, t2);
}

SimulatedEditor* SimulatedDbx::Linked(const DbxContext& context) const
{
    // A context not starting with the magic tag, such as one cleared or never opened, is no link.
    if (std::memcmp(context.data(), kContextMagic, 4) != 0)
        return nullptr;
    SimulatedEditor* e = m_desktop->EditorByHandle(ReadDbxLong(context.data() + 4));
    const DbxLong serial = ReadDbxLong(context.data() + 8);
    // The serial ties the context to one link: once TCloseDesign sets linkSerial to 0 or a later
    // open replaces it, an old context no longer matches. Serial 0 is never accepted, nor an
    // editor without a design.
    if (!e || serial == 0 || e->linkSerial != serial || !e->design())
        return nullptr;
    return e;
}

// Checks in order: fault, kind, editor present, version code, not already linked, design loaded;
// each failure returns its status without writing the context.
DbxLong SimulatedDbx::TOpenDesign(DbxLong, DbxLong versionCode, const QByteArray& kind, DbxContext& context)
{
    // Cleared on each attempt so LastOpenFailure describes only the latest open.
    m_lastOpenFailure.clear();
    const QString kindText = DecodeCp1251(kind);
    if (auto f = Fault("TOpenDesign", kindText))
        return *f;
    // Only "sch" and "pcb" are accepted, compared case-sensitively.
    if (kindText != u"sch" && kindText != u"pcb")
        return DbxStatus::BadInput;
    SimulatedEditor* e = m_desktop->EditorFor(m_installFolder, kindText);
    if (!e)
        return DbxStatus::ConnectionError;
    if (e->entry().versionCode != versionCode)
        return DbxStatus::VersionIncompatible;
    if (e->linkSerial != 0)
        return DbxStatus::AlreadyConnected;
    QString detail;
    const DbxLong loaded = e->EnsureLoaded(m_desktop->prompter(), &detail);
    // On a load failure the detail goes to the log, and a user message built from the design path
    // and status is kept for LastOpenFailure.
    if (loaded != DbxStatus::Ok) {
        qCWarning(lcDbx).noquote() << "design of" << e->entry().title << "not opened:" << detail;
        m_lastOpenFailure = designOpenFailure(e->entry().design, loaded, detail);
        return loaded;
    }
    // A new serial per link makes contexts from earlier links stale; walks restart so no position
    // survives from a previous link.
    e->linkSerial = m_desktop->NextLinkSerial();
    e->ResetWalks();
    // Context layout: magic at 0, editor handle at 4, link serial at 8, the rest zero.
    context.Clear();
    std::memcpy(context.data(), kContextMagic, 4);
    WriteDbxLong(context.data() + 4, DbxLong(e->entry().handle));
    WriteDbxLong(context.data() + 8, e->linkSerial);
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TCloseDesign(DbxContext& context, DbxLong)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    // The link is dropped before the fault check, so even an injected fault closes it and the
    // context stops working.
    e->linkSerial = 0;
    e->ResetWalks();
    if (auto f = Fault("TCloseDesign"))
        return *f;
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TSaveDesign(DbxContext& context)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    // Cleared only for a linked context, so a call with a dead context leaves the previous save
    // message in place.
    m_lastSaveFailure.clear();
    if (auto f = Fault("TSaveDesign"))
        return *f;
    QString detail;
    const DbxLong status = e->Save(m_desktop->prompter(), &detail);
    // A save the user declined has nothing to report.
    if (status != DbxStatus::Ok && !detail.isEmpty()) {
        qCWarning(lcDbx).noquote() << "design of" << e->entry().title << "not saved:" << detail;
        m_lastSaveFailure = e->SaveFailureText(detail);
    }
    return status;
}

DbxLong SimulatedDbx::TGetDesignInfo(DbxContext& context, TDesign& design)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    if (auto f = Fault("TGetDesignInfo"))
        return *f;
    design.Clear();
    // The path comes from ReportedDesignPath, cut to the name-width field like any other text.
    PutField(design.data() + TDesign::kPath, DBX_NAME_WIDTH, e->ReportedDesignPath());
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetFirstSelectedItem(DbxContext& context, TItem& item)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    const SimSelection& sel = e->design()->selected;
    if (auto f = Fault("TGetFirstSelectedItem", sel.refDes))
        return *f;
    // An empty item kind means nothing is selected.
    if (sel.item.isEmpty())
        return DbxStatus::NoMoreItems;
    // The editor lays the record out for its own version code.
    const bool old = e->entry().versionCode == DBX_VERSION_16000;
    // The 16000 layout and the newer one differ in size and in where the symbol part starts; the
    // component part sits at kComponentOffset in both.
    const int size = old ? TItem::kSize16000 : TItem::kSize18000;
    const int symbolAt = old ? TItem::kSymbolOffset16000 : TItem::kSymbolOffset18000;
    if (item.size() < size)
        return DbxStatus::ArrayTooSmall;
    // The whole buffer is zeroed, not just the layout size, so bytes past the layout are cleared
    // too.
    std::memset(item.data(), 0, size_t(item.size()));
    // A selection naming an unknown designator, an unknown item kind or an out-of-range symbol
    // index still returns Ok with the record all zeros.
    const int c = e->design()->FindComponent(sel.refDes);
    if (sel.item == u"component" && c >= 0) {
        TComponent rec;
        FillComponent(rec, e->design()->components[size_t(c)]);
        std::memcpy(item.data() + TItem::kComponentOffset, rec.data(), TComponent::kSize);
    } else if (sel.item == u"symbol" && c >= 0) {
        const auto& symbols = e->design()->components[size_t(c)].symbols;
        if (sel.symbol >= 0 && size_t(sel.symbol) < symbols.size()) {
            TSymbol rec;
            FillSymbol(rec, symbols[size_t(sel.symbol)]);
            std::memcpy(item.data() + symbolAt, rec.data(), TSymbol::kSize);
        }
    }
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetFirstComponent(DbxContext& context, TComponent& component)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    const auto& comps = e->design()->components;
    // The fault sees the first designator, or an empty text for an empty design.
    if (auto f = Fault("TGetFirstComponent", comps.empty() ? QString() : comps.front().refDes))
        return *f;
    // Set to 0 even for an empty design, so a following TGetNextComponent answers No More
    // Components rather than GetFirst Not Called; an injected fault above leaves the old position.
    e->compNext = 0;
    if (comps.empty())
        return DbxStatus::NoMoreComponents;
    FillComponent(component, comps.front());
    e->compNext = 1;
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetNextComponent(DbxContext& context, TComponent& component)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    // A negative position means no first call has set the walk.
    if (e->compNext < 0)
        return DbxStatus::GetFirstNotCalled;
    const auto& comps = e->design()->components;
    // The position is checked against the current count on each call, so the walk ends at the last
    // component.
    const bool more = size_t(e->compNext) < comps.size();
    if (auto f = Fault("TGetNextComponent", more ? comps[size_t(e->compNext)].refDes : QString()))
        return *f;
    if (!more)
        return DbxStatus::NoMoreComponents;
    FillComponent(component, comps[size_t(e->compNext)]);
    ++e->compNext;
    return DbxStatus::Ok;
}

// One step of a component's attribute walk: attrComp picks the component, attrNext the walk
// position, with the type first as WalkItem lays out.
DbxLong SimulatedDbx::GiveCompAttribute(SimulatedEditor& e, const QString& op, TAttribute& attribute)
{
    const SimComponent& c = e.design()->components[size_t(e.attrComp)];
    const bool more = e.attrNext < WalkSize(c);
    const QString name = more ? WalkItem(c, e.attrNext).name : QString();
    // The fault sees the designator and the name about to be given, empty at the end of the walk.
    if (auto f = m_desktop->faults().Check(op, c.refDes, name))
        return *f;
    if (!more)
        return DbxStatus::NoMoreItems;
    const SimAttribute a = WalkItem(c, e.attrNext);
    FillAttribute(attribute, a.name, a.value);
    // Advances only after a record was filled; a fault or the end leaves attrNext as it was.
    ++e.attrNext;
    return DbxStatus::Ok;
}

// Shared by the attribute and symbol walks, which differ only in the editor fields and the Give
// step passed in.
template <class Record>
DbxLong SimulatedDbx::StartComponentWalk(const char* op, DbxContext& context, const QByteArray& refDes,
                                         int SimulatedEditor::*comp, int SimulatedEditor::*next, Give<Record> give,
                                         Record& record)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    const QString ref = DecodeCp1251(refDes);
    const int c = e->design()->FindComponent(ref);
    // An unknown designator leaves the walk state untouched, with or without a fault.
    if (c < 0) {
        if (auto f = Fault(op, ref))
            return *f;
        return DbxStatus::ComponentNotFound;
    }
    // The earlier position is saved so a failed first call can put it back.
    const int oldComp = e->*comp, oldNext = e->*next;
    e->*comp = c;
    e->*next = 0;
    const DbxLong status = (this->*give)(*e, QString::fromLatin1(op), record);
    // No More Items keeps the restarted walk, so a later "next" answers No More Items again
    // instead of GetFirst Not Called.
    if (status != DbxStatus::Ok && status != DbxStatus::NoMoreItems) { // an injected fault changes nothing
        e->*comp = oldComp;
        e->*next = oldNext;
    }
    return status;
}

// For component walks `started` is the component index field (attrComp or symComp); for the design
// attribute walk it is designAttrNext itself.
template <class Record>
DbxLong SimulatedDbx::ContinueWalk(const char* op, DbxContext& context, int SimulatedEditor::*started,
                                   Give<Record> give, Record& record)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    if (e->*started < 0)
        return DbxStatus::GetFirstNotCalled;
    return (this->*give)(*e, QString::fromLatin1(op), record);
}

DbxLong SimulatedDbx::StartAttributeEdit(const char* op, DbxContext& context, const QByteArray* refDes,
                                         const TAttribute& attribute, AttributeEdit& edit)
{
    edit.e = Linked(context);
    if (!edit.e)
        return DbxStatus::NoConnection;
    // The name is read from the caller's record before the fault check, so a fault can match on
    // it.
    edit.name = AttrName(attribute);
    const QString ref = refDes ? DecodeCp1251(*refDes) : QString();
    // The fault sees designator and name for a component, only the name for the design.
    if (auto f = refDes ? Fault(op, ref, edit.name) : Fault(op, edit.name))
        return *f;
    // Design attribute edits return here with edit.comp still -1.
    if (!refDes)
        return DbxStatus::Ok;
    edit.comp = edit.e->design()->FindComponent(ref);
    return edit.comp < 0 ? DbxStatus::ComponentNotFound : DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetFirstCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute)
{
    return StartComponentWalk("TGetFirstCompAttribute", context, refDes, &SimulatedEditor::attrComp,
                              &SimulatedEditor::attrNext, &SimulatedDbx::GiveCompAttribute, attribute);
}

DbxLong SimulatedDbx::TGetNextCompAttribute(DbxContext& context, TAttribute& attribute)
{
    return ContinueWalk("TGetNextCompAttribute", context, &SimulatedEditor::attrComp, &SimulatedDbx::GiveCompAttribute,
                        attribute);
}

DbxLong SimulatedDbx::TAddCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TAddCompAttribute", context, &refDes, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    const QString& name = edit.name;
    SimComponent& comp = edit.e->design()->components[size_t(edit.comp)];
    // Checks run in order: empty name, duplicate (the reserved Type counting as present when the
    // component has a type), then the attribute limit.
    if (name.isEmpty())
        return DbxStatus::InvalidAttributeName;
    if ((TypeSlots(comp) && SameName(name, kTypeName)) || FindAttribute(comp.attributes, name) >= 0)
        return DbxStatus::DuplicateAttribute;
    // The type is not counted toward kMaxAttributes.
    if (comp.attributes.size() >= size_t(SimDesignLimits::kMaxAttributes))
        return DbxStatus::IllegalOperation;
    // Appended last, so an attribute walk in progress on this component reaches it.
    comp.attributes.push_back({name, AttrValue(attribute), {}});
    // Any successful add marks the design changed, even with an empty value.
    edit.e->NoteChange();
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TModifyCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TModifyCompAttribute", context, &refDes, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    SimComponent& comp = edit.e->design()->components[size_t(edit.comp)];
    int i = -1;
    if (const DbxLong status = FindChangeableAttribute(comp, edit.name, i); status != DbxStatus::Ok)
        return status;
    // Only the value changes; the stored name keeps its case even if the caller's differs.
    NoteValue(*edit.e, comp.attributes[size_t(i)], AttrValue(attribute));
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TDeleteCompAttribute(DbxContext& context, const QByteArray& refDes, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TDeleteCompAttribute", context, &refDes, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    SimulatedEditor* e = edit.e;
    SimComponent& comp = e->design()->components[size_t(edit.comp)];
    int i = -1;
    if (const DbxLong status = FindChangeableAttribute(comp, edit.name, i); status != DbxStatus::Ok)
        return status;
    // Checked before the erase, while the attribute is still there.
    NoteRemoval(*e, comp.attributes[size_t(i)]);
    comp.attributes.erase(comp.attributes.begin() + i);
    // Keeps a walk on this component pointing at the same next item, an attribute's walk position
    // being i plus the type slot. Example: with a type, attributes A, B, C and attrNext 3 (C
    // next), deleting B (position 2) makes attrNext 2, still C; deleting C itself leaves 3, now
    // the end.
    if (e->attrComp == edit.comp && i + TypeSlots(comp) < e->attrNext)
        --e->attrNext;
    return DbxStatus::Ok;
}

// Same step as GiveCompAttribute over the design's list, with no type slot and no designator for
// the fault.
DbxLong SimulatedDbx::GiveDesignAttribute(SimulatedEditor& e, const QString& op, TAttribute& attribute)
{
    const auto& attrs = e.design()->designAttributes;
    const bool more = size_t(e.designAttrNext) < attrs.size();
    if (auto f = m_desktop->faults().Check(op, more ? attrs[size_t(e.designAttrNext)].name : QString()))
        return *f;
    if (!more)
        return DbxStatus::NoMoreItems;
    FillAttribute(attribute, attrs[size_t(e.designAttrNext)].name, attrs[size_t(e.designAttrNext)].value);
    ++e.designAttrNext;
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetFirstDesignAttribute(DbxContext& context, TAttribute& attribute)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    // Same save-and-restore as StartComponentWalk, so an injected fault leaves this walk where it
    // was.
    const int old = e->designAttrNext;
    e->designAttrNext = 0;
    const DbxLong status = GiveDesignAttribute(*e, QStringLiteral("TGetFirstDesignAttribute"), attribute);
    if (status != DbxStatus::Ok && status != DbxStatus::NoMoreItems)
        e->designAttrNext = old;
    return status;
}

DbxLong SimulatedDbx::TGetNextDesignAttribute(DbxContext& context, TAttribute& attribute)
{
    return ContinueWalk("TGetNextDesignAttribute", context, &SimulatedEditor::designAttrNext,
                        &SimulatedDbx::GiveDesignAttribute, attribute);
}

DbxLong SimulatedDbx::TAddDesignAttribute(DbxContext& context, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TAddDesignAttribute", context, nullptr, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    const QString& name = edit.name;
    auto& attrs = edit.e->design()->designAttributes;
    if (name.isEmpty())
        return DbxStatus::InvalidAttributeName;
    // Design attributes have no reserved name, unlike a component's Type.
    if (FindAttribute(attrs, name) >= 0)
        return DbxStatus::DuplicateAttribute;
    if (attrs.size() >= size_t(SimDesignLimits::kMaxAttributes))
        return DbxStatus::IllegalOperation;
    // Appended last, so a walk in progress reaches it.
    attrs.push_back({name, AttrValue(attribute), {}});
    edit.e->NoteChange();
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TModifyDesignAttribute(DbxContext& context, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TModifyDesignAttribute", context, nullptr, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    auto& attrs = edit.e->design()->designAttributes;
    const int i = FindAttribute(attrs, edit.name);
    if (i < 0)
        return DbxStatus::ItemNotFound;
    NoteValue(*edit.e, attrs[size_t(i)], AttrValue(attribute));
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TDeleteDesignAttribute(DbxContext& context, TAttribute& attribute)
{
    AttributeEdit edit;
    if (const DbxLong status = StartAttributeEdit("TDeleteDesignAttribute", context, nullptr, attribute, edit);
        status != DbxStatus::Ok)
        return status;
    SimulatedEditor* e = edit.e;
    auto& attrs = e->design()->designAttributes;
    const int i = FindAttribute(attrs, edit.name);
    if (i < 0)
        return DbxStatus::ItemNotFound;
    NoteRemoval(*e, attrs[size_t(i)]);
    attrs.erase(attrs.begin() + i);
    // Example: attributes A, B, C with designAttrNext 2 (C next); deleting A makes it 1, still C.
    if (i < e->designAttrNext)
        --e->designAttrNext;
    return DbxStatus::Ok;
}

// One step of a component's symbol walk: symComp picks the component, symNext the symbol index.
DbxLong SimulatedDbx::GiveSymbol(SimulatedEditor& e, const QString& op, TSymbol& symbol)
{
    const SimComponent& c = e.design()->components[size_t(e.symComp)];
    const bool more = size_t(e.symNext) < c.symbols.size();
    if (auto f = m_desktop->faults().Check(op, c.refDes, more ? c.symbols[size_t(e.symNext)].refDes : QString()))
        return *f;
    if (!more)
        return DbxStatus::NoMoreItems;
    FillSymbol(symbol, c.symbols[size_t(e.symNext)]);
    ++e.symNext;
    return DbxStatus::Ok;
}

DbxLong SimulatedDbx::TGetFirstCompSymbol(DbxContext& context, const QByteArray& refDes, TSymbol& symbol)
{
    return StartComponentWalk("TGetFirstCompSymbol", context, refDes, &SimulatedEditor::symComp,
                              &SimulatedEditor::symNext, &SimulatedDbx::GiveSymbol, symbol);
}

DbxLong SimulatedDbx::TGetNextCompSymbol(DbxContext& context, TSymbol& symbol)
{
    return ContinueWalk("TGetNextCompSymbol", context, &SimulatedEditor::symComp, &SimulatedDbx::GiveSymbol, symbol);
}

// Finds the symbol by the id in the record's first bytes, searching every component, and takes the
// record's text as its new text; the part before the cut is the component's designator.
DbxLong SimulatedDbx::TModifySymbol(DbxContext& context, TSymbol& symbol)
{
    SimulatedEditor* e = Linked(context);
    if (!e)
        return DbxStatus::NoConnection;
    const QString text = FieldText(symbol.data() + TSymbol::kRefDes, DBX_NAME_WIDTH);
    // The fault is checked before the id is looked up and matches on the new text.
    if (auto f = Fault("TModifySymbol", text))
        return *f;
    const DbxLong id = ReadDbxLong(symbol.data());
    SimDesign& d = *e->design();
    for (size_t ci = 0; ci < d.components.size(); ++ci) {
        SimComponent& comp = d.components[ci];
        for (SimSymbol& s : comp.symbols) {
            if (s.id != id)
                continue;
            const QString base = BaseOfSymbolText(text);
            // An empty designator is refused before anything changes.
            if (base.isEmpty())
                return DbxStatus::InvalidRefdes;
            // A symbol's designator is its component's: a new one renames the component
            // and the designator part of its other symbols' texts.
            if (base != comp.refDes) {
                const int other = d.FindComponent(base);
                // A match on the component itself is no conflict.
                if (other >= 0 && size_t(other) != ci)
                    return DbxStatus::DuplicateRefdes;
                const QString old = comp.refDes;
                // Example: renaming U1 to U2 through symbol text "U2:A" turns sibling "U1:B" into
                // "U2:B"; a sibling not starting with "U1" keeps its text.
                for (SimSymbol& sibling : comp.symbols)
                    if (&sibling != &s && sibling.refDes.startsWith(old))
                        sibling.refDes = base + sibling.refDes.mid(old.size());
                // The selection follows the rename so TGetFirstSelectedItem still finds the
                // component.
                if (SameName(d.selected.refDes, old))
                    d.selected.refDes = base;
                comp.refDes = base;
                d.Reindex();
            }
            if (s.refDes != text)
                e->NoteChange();
            // The text is stored whole, including any part after the cut.
            s.refDes = text;
            return DbxStatus::Ok;
        }
    }
    // No symbol of any component has the record's id.
    return DbxStatus::InvalidItemId;
}

} // namespace zk
