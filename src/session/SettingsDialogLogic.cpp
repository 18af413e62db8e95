/*
 * Keeps the settings dialog's own copy of every option apart from the program-wide
 * ProgramSettings, and writes back only what differs from it. Tables map each flag, text and
 * attribute name to its store key and its ProgramSettings member through pointers to members,
 * indexed by the enum value. The constructor copies the variables into the dialog's arrays. Each
 * Set method updates a value and recomputes its pending mark against the variable. Apply first
 * refuses unusable attribute names, then saves each pending key through SettingsStore, copies it
 * into its variable and clears its mark.
 */
#include "session/SettingsDialogLogic.h"

#include "pcad/DesignAttrFormat.h"
#include "platform/desktop/SettingsStore.h"

#include <algorithm>

namespace zk {

namespace {

// Entry i is looked up by Index(f), so an entry out of place would read and write the wrong
// variable under the wrong key.
struct FlagDef {
    const char* key;
    bool ProgramSettings::*var;
};

// In the order of SettingsFlag.
constexpr std::array<FlagDef, kSettingsFlagCount> kFlags{{
    {"PEGroupElements", &ProgramSettings::gbPEGroupElements},
    {"PeSortSubHeads", &ProgramSettings::gbPeSortSubHeads},
    {"PEWithFieldZona", &ProgramSettings::gbPEWithFieldZona},
    {"AutoType", &ProgramSettings::gbAutoType},
    {"AutoTitle", &ProgramSettings::gbAutoTitle},
    {"CustomFields", &ProgramSettings::gbCustomFields},
    {"AccountFields", &ProgramSettings::gbAccountFields},
    {"ThinLinesInSide", &ProgramSettings::gbThinLinesInSide},
    {"FontItalic", &ProgramSettings::gbFontItalic},
    {"SpaceAfterComma", &ProgramSettings::gbSpaceAfterComma},
    {"SpaceBeforeProc", &ProgramSettings::gbSpaceBeforeProc},
    {"SpaceBeforePlusMinus", &ProgramSettings::gbSpaceBeforePlusMinus},
    {"SpaceAfterPlusMinus", &ProgramSettings::gbSpaceAfterPlusMinus},
    {"AddListOfReg", &ProgramSettings::gbAddListOfReg},
    {"VarDataWithNewPage", &ProgramSettings::gbVarDataWithNewPage},
    {"ReduceFontSize", &ProgramSettings::gbReduceFontSize},
    {"LogoAdd", &ProgramSettings::gbLogoAdd},
    {"NoteToSp", &ProgramSettings::gbNoteToSp},
    {"ReliabilityCalculate", &ProgramSettings::gbReliabilityCalculate},
}};

struct TextDef {
    const char* key;
    QString ProgramSettings::*var;
};

// Indexed by Index(SettingsText), so the entries keep the enum's order.
constexpr std::array<TextDef, kSettingsTextCount> kTexts{{
    {"FormPositionStartUp", &ProgramSettings::gsFormPositionStartUp},
    {"NaimToPartNumber", &ProgramSettings::gsNaimToPartNumber},
    {"PositionOfLite", &ProgramSettings::gsPositionOfLite},
    {"LogoPath", &ProgramSettings::gsLogoPath},
}};

// kNameKeys, kNameVars and DefaultAttrNames() are parallel: entry i of each is the same attribute
// (title, stype, addit, docum, note). AttrNamesRefusal relies on this order when it fills
// AttrNameSet.
constexpr std::array<const char*, kAttrNameCount> kNameKeys{"NameOfAttributeOfTitle", "NameOfAttributeOfSType",
                                                            "NameOfAttributeOfAddit", "NameOfAttributeOfDocum",
                                                            "NameOfAttributeOfNote"};

constexpr std::array<QString ProgramSettings::*, kAttrNameCount> kNameVars{
    &ProgramSettings::gsAttrNameTitle, &ProgramSettings::gsAttrNameSType, &ProgramSettings::gsAttrNameAddit,
    &ProgramSettings::gsAttrNameDocum, &ProgramSettings::gsAttrNameNote};

// Flags are stored as the texts "1" and "0".
QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

// A function-local static, built on the first call and shared by every caller after it.
const std::array<QString, kAttrNameCount>& DefaultAttrNames()
{
    static const std::array<QString, kAttrNameCount> names{QStringLiteral("Title"), QStringLiteral("SType"),
                                                           QStringLiteral("Addit"), QStringLiteral("Docum"),
                                                           QStringLiteral("Note")};
    return names;
}

QString SettingsDialogLogic::FlagKey(SettingsFlag f) { return QString::fromLatin1(kFlags[Index(f)].key); }
QString SettingsDialogLogic::TextKey(SettingsText t) { return QString::fromLatin1(kTexts[Index(t)].key); }
// `i` is not checked and must be 0 to 4.
QString SettingsDialogLogic::AttrNameKey(int i) { return QString::fromLatin1(kNameKeys[i]); }

SettingsDialogLogic::SettingsDialogLogic(ProgramSettings& vars, SettingsStore& store) : m_vars(vars), m_store(store)
{
    // The pending arrays start all false, since every copied value equals its variable.
    for (int i = 0; i < kSettingsFlagCount; ++i)
        m_flags[i] = m_vars.*kFlags[i].var;
    // The sorting box shows its variable only while rows are grouped.
    if (!m_vars.gbPEGroupElements)
        m_flags[Index(SettingsFlag::PeSortSubHeads)] = false;
    for (int i = 0; i < kSettingsTextCount; ++i)
        m_texts[i] = m_vars.*kTexts[i].var;
    for (int i = 0; i < kAttrNameCount; ++i)
        m_names[i] = m_vars.*kNameVars[i];
}

// These return references into the shared ProgramSettings, so assigning through them changes the
// program-wide value at once.
bool& SettingsDialogLogic::Var(SettingsFlag f) const { return m_vars.*kFlags[Index(f)].var; }
QString& SettingsDialogLogic::Var(SettingsText t) const { return m_vars.*kTexts[Index(t)].var; }
QString& SettingsDialogLogic::NameVar(int i) const { return m_vars.*kNameVars[i]; }

// The comparison is exact after trimming: " Title " counts as the default, "title" does not.
bool SettingsDialogLogic::AttrNamesAreDefault() const
{
    for (int i = 0; i < kAttrNameCount; ++i)
        if (m_names[i].trimmed() != DefaultAttrNames()[i])
            return false;
    return true;
}

void SettingsDialogLogic::SetFlag(SettingsFlag f, bool on)
{
    m_flags[Index(f)] = on;
    // The mark is recomputed on every call, so ticking a box and then unticking it back to the
    // variable's value clears its mark again.
    m_flagPending[Index(f)] = on != Var(f);
    // The nested call goes through the same bookkeeping, so the sorting flag gets its own pending
    // mark. It does not recurse further, because that call is not for PEGroupElements.
    if (f == SettingsFlag::PEGroupElements && !on && Flag(SettingsFlag::PeSortSubHeads))
        SetFlag(SettingsFlag::PeSortSubHeads, false);
}

void SettingsDialogLogic::SetText(SettingsText t, const QString& text)
{
    m_texts[Index(t)] = text;
    // Paths are compared exactly: on Linux "Logo.png" and "logo.png" are two files.
    m_textPending[Index(t)] = text != Var(t);
}

void SettingsDialogLogic::SetAttrName(int i, const QString& text)
{
    m_names[i] = text;
    // The five names share one mark. It is reset first, so retyping every name back to its
    // variable clears it.
    m_namesPending = false;
    for (int n = 0; n < kAttrNameCount; ++n)
        if (m_names[n].trimmed() != NameVar(n))
            m_namesPending = true;
}

void SettingsDialogLogic::SetAttrNamesDefault()
{
    // This goes through SetAttrName, so the shared mark is recomputed as for typed names.
    for (int i = 0; i < kAttrNameCount; ++i)
        SetAttrName(i, DefaultAttrNames()[i]);
}

bool SettingsDialogLogic::AnyPending() const
{
    return m_namesPending || std::ranges::any_of(m_flagPending, [](bool b) { return b; })
           || std::ranges::any_of(m_textPending, [](bool b) { return b; });
}

QString SettingsDialogLogic::AttrNamesRefusal() const
{
    // Names the user has not changed are not checked, so Apply never refuses them.
    if (!m_namesPending)
        return {};
    // An empty name stands for its default, as the program then uses it.
    std::array<QString, kAttrNameCount> used;
    for (int i = 0; i < kAttrNameCount; ++i) {
        used[i] = m_names[i].trimmed();
        if (used[i].isEmpty())
            used[i] = DefaultAttrNames()[i];
        // A name the design cannot keep would store the values typed under it under another
        // name, which no later start reads back.
        if (QString words =
                TextNotKeptRefusal(QStringLiteral("имя атрибута"), used[i], used[i], TextHome::AttributeName);
            !words.isEmpty())
            return words;
    }
    // The first name that would not be kept is returned before any collision between names is
    // looked for. For example, if the second name fails, the later names and AttrNamesConflict are
    // not examined.
    AttrNameSet set;
    set.title = used[0];
    set.stype = used[1];
    set.addit = used[2];
    set.docum = used[3];
    set.note = used[4];
    return AttrNamesConflict(set);
}

void SettingsDialogLogic::WriteFlag(SettingsFlag f, ApplyResult& result)
{
    const int i = Index(f);
    if (!m_flagPending[i])
        return;
    // The order is store, then variable, then mark. A value reaches the variable only together
    // with its saved key.
    m_store.Save(kSettingsSection, FlagKey(f), flagText(m_flags[i]));
    Var(f) = m_flags[i];
    m_flagPending[i] = false;
    // The result marks tell the caller which dependent parts to redo after Apply.
    if (f == SettingsFlag::SpaceBeforeProc || f == SettingsFlag::SpaceBeforePlusMinus
        || f == SettingsFlag::SpaceAfterPlusMinus)
        result.toleranceSpacing = true;
    if (f == SettingsFlag::ReliabilityCalculate)
        result.reliability = true;
}

void SettingsDialogLogic::WriteText(SettingsText t)
{
    const int i = Index(t);
    if (!m_textPending[i])
        return;
    m_store.Save(kSettingsSection, TextKey(t), m_texts[i]);
    Var(t) = m_texts[i];
    m_textPending[i] = false;
}

SettingsDialogLogic::ApplyResult SettingsDialogLogic::Apply(const QString& windowPlace)
{
    ApplyResult result;
    result.refusal = AttrNamesRefusal();
    if (!result.refusal.isEmpty())
        return result;

    if (IsPending(SettingsText::FormPositionStartUp)) {
        // Whichever item was chosen, the window's present place becomes the user-set one;
        // the main window reads it at its next start.
        m_store.Save(kSettingsSection, QStringLiteral("FormPositionTarget"), windowPlace);
        WriteText(SettingsText::FormPositionStartUp);
    }
    if (IsPending(SettingsText::NaimToPartNumber)) {
        WriteText(SettingsText::NaimToPartNumber);
        // The variable takes the text read back from the store, with "0" when the key is absent,
        // not the text held in the dialog.
        m_vars.gsNaimToPartNumber =
            m_store.Get(kSettingsSection, TextKey(SettingsText::NaimToPartNumber), QStringLiteral("0"));
    }
    if (m_namesPending) {
        // All five names are saved whenever any one of them changed.
        for (int i = 0; i < kAttrNameCount; ++i) {
            m_names[i] = m_names[i].trimmed();
            m_store.Save(kSettingsSection, AttrNameKey(i), m_names[i]);
            QString& var = NameVar(i);
            var = m_store.Get(kSettingsSection, AttrNameKey(i), DefaultAttrNames()[i]);
            // A name that reads back empty falls back to its default. For example, "  " for the
            // title is trimmed to "" and saved; it reads back as "", so both the variable and the
            // dialog then show "Title".
            if (var.isEmpty())
                var = DefaultAttrNames()[i];
            m_names[i] = var;
        }
        m_namesPending = false;
        result.attrNames = true;
    }
    // The flags are written in the enum's order. The remaining texts and flags below interleave
    // with them in the dialog's order.
    for (SettingsFlag f :
         {SettingsFlag::PEGroupElements, SettingsFlag::PeSortSubHeads, SettingsFlag::PEWithFieldZona,
          SettingsFlag::AutoType, SettingsFlag::AutoTitle, SettingsFlag::CustomFields, SettingsFlag::AccountFields,
          SettingsFlag::ThinLinesInSide, SettingsFlag::FontItalic, SettingsFlag::SpaceAfterComma,
          SettingsFlag::SpaceBeforeProc, SettingsFlag::SpaceBeforePlusMinus, SettingsFlag::SpaceAfterPlusMinus,
          SettingsFlag::AddListOfReg, SettingsFlag::VarDataWithNewPage})
        WriteFlag(f, result);
    WriteText(SettingsText::PositionOfLite);
    WriteFlag(SettingsFlag::ReduceFontSize, result);
    WriteFlag(SettingsFlag::LogoAdd, result);
    WriteText(SettingsText::LogoPath);
    WriteFlag(SettingsFlag::NoteToSp, result);
    WriteFlag(SettingsFlag::ReliabilityCalculate, result);
    return result;
}

int SettingsDialogLogic::TabAtOpening(const SettingsStore& store, int settsAttrIndex)
{
    // A non-negative attribute index opens tab 2, the lists tab, whatever tab is stored.
    if (settsAttrIndex >= 0)
        return 2;
    bool ok = false;
    const int tab = store.Get(kSettingsSection, WindowSettingKey::LastTabSettSelected, QStringLiteral("1")).toInt(&ok);
    // A missing key gives "1". A stored "7" or "x" also gives tab 1.
    return ok && tab >= 1 && tab <= 5 ? tab : 1;
}

void SettingsDialogLogic::SaveTab(SettingsStore& store, int tab)
{
    // The number is saved without a range check; TabAtOpening filters it when reading.
    store.Save(kSettingsSection, WindowSettingKey::LastTabSettSelected, QString::number(tab));
}

} // namespace zk
