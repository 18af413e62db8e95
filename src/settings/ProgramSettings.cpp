/*
 * Turns stored option texts into ProgramSettings fields through one table, in which each row names
 * a key, its default, a rule and the member pointer it fills. LoadSettings walks the table in
 * order, asks the store for each key under the Settings section, puts the default in place of an
 * empty NonEmpty value, normalises the text by the row's rule and writes it into a QString or bool
 * member, whichever alternative the row's variant holds. Nothing is saved back here, and
 * ViewSpaces is read separately with a stricter test of its own.
 */
#include "settings/ProgramSettings.h"

#include "platform/desktop/SettingsStore.h"

namespace zk {
namespace {

using S = ProgramSettings;

// Shorthands for the table; only Closed carries an allowed list and a fallback, the others leave
// both empty.
SettingRule flag() { return {SettingRule::Flag, {}, {}}; }
SettingRule nonEmpty() { return {SettingRule::NonEmpty, {}, {}}; }
SettingRule asStored() { return {SettingRule::AsStored, {}, {}}; }
SettingRule closed(QStringList allowed, QString fallback)
{
    return {SettingRule::Closed, std::move(allowed), std::move(fallback)};
}

} // namespace

const std::vector<SettingKey>& SettingKeys()
{
    // Built once on first call and shared by reference afterwards. A missing key yields this
    // table's default column, not the member initialiser. Closed rows with a single allowed text
    // act as a switch: for ViewChifers a stored "0" is kept and any other text, even "2", becomes
    // "1".
    static const std::vector<SettingKey> keys = {
        {"FormPositionStartUp", "0", closed({"0", "1", "2"}, "0"), &S::gsFormPositionStartUp},
        {"FormPositionTarget", "", asStored(), &S::gsFormPositionTarget},
        {"FormPositionLast", "", asStored(), &S::gsFormPositionLast},
        {"NaimToPartNumber", "0", closed({"0", "1", "2"}, "0"), &S::gsNaimToPartNumber},
        {"NameOfAttributeOfTitle", "Title", nonEmpty(), &S::gsAttrNameTitle},
        {"NameOfAttributeOfSType", "SType", nonEmpty(), &S::gsAttrNameSType},
        {"NameOfAttributeOfAddit", "Addit", nonEmpty(), &S::gsAttrNameAddit},
        {"NameOfAttributeOfDocum", "Docum", nonEmpty(), &S::gsAttrNameDocum},
        {"NameOfAttributeOfNote", "Note", nonEmpty(), &S::gsAttrNameNote},
        {"ViewNotes", "0", flag(), &S::gbViewNotes},
        {"PEGroupElements", "1", flag(), &S::gbPEGroupElements},
        {"PeSortSubHeads", "0", flag(), &S::gbPeSortSubHeads},
        {"PEWithFieldZona", "0", flag(), &S::gbPEWithFieldZona},
        {"AutoType", "0", flag(), &S::gbAutoType},
        {"AutoTitle", "1", flag(), &S::gbAutoTitle},
        {"CustomFields", "1", flag(), &S::gbCustomFields},
        {"AccountFields", "1", flag(), &S::gbAccountFields},
        {"ThinLinesInSide", "0", flag(), &S::gbThinLinesInSide},
        {"FontItalic", "1", flag(), &S::gbFontItalic},
        {"SpaceAfterComma", "0", flag(), &S::gbSpaceAfterComma},
        {"SpaceBeforeProc", "1", flag(), &S::gbSpaceBeforeProc},
        {"SpaceBeforePlusMinus", "1", flag(), &S::gbSpaceBeforePlusMinus},
        {"SpaceAfterPlusMinus", "1", flag(), &S::gbSpaceAfterPlusMinus},
        {"AddListOfReg", "1", flag(), &S::gbAddListOfReg},
        {"VarDataWithNewPage", "1", flag(), &S::gbVarDataWithNewPage},
        {"PositionOfLite", "0", closed({"0", "1", "2"}, "0"), &S::gsPositionOfLite},
        {"ReduceFontSize", "1", flag(), &S::gbReduceFontSize},
        {"LogoAdd", "1", flag(), &S::gbLogoAdd},
        {"LogoPath", "", asStored(), &S::gsLogoPath},
        {"NoteToSp", "0", flag(), &S::gbNoteToSp},
        {"ReliabilityCalculate", "0", flag(), &S::gbReliabilityCalculate},
        {"LastDocOut", "0", closed({"1", "2", "3", "4"}, "0"), &S::gsLastDocOut},
        {"OutPeFor", "2", closed({"0", "1"}, "2"), &S::gsOutPeFor},
        {"OutSpFor", "2", closed({"0", "1"}, "2"), &S::gsOutSpFor},
        {"OutVpFor", "2", closed({"0", "1"}, "2"), &S::gsOutVpFor},
        {"OutCrFor", "1", closed({"0"}, "1"), &S::gsOutCrFor},
        {"OutRcFor", "2", closed({"0", "1"}, "2"), &S::gsOutRcFor},
        {"ViewChifers", "0", closed({"0"}, "1"), &S::gsViewChifers},
        {"RenewDateDesi", "0", flag(), &S::gbRenewDateDesi},
        {"RenewDateChec", "0", flag(), &S::gbRenewDateChec},
        {"RenewDateAddi", "0", flag(), &S::gbRenewDateAddi},
        {"RenewDateNcon", "0", flag(), &S::gbRenewDateNcon},
        {"RenewDateAppr", "0", flag(), &S::gbRenewDateAppr},
        {"RenewDateIzme", "0", flag(), &S::gbRenewDateIzme},
    };
    return keys;
}

// Only the exact text "0" is off, so "", "false" or " 0" all count as on.
bool SettingFlag(const QString& stored) { return stored != QStringLiteral("0"); }

QString ApplySettingRule(const SettingRule& rule, const QString& stored)
{
    switch (rule.kind) {
    case SettingRule::Flag:
        // Normalised to "1" or "0" so that LoadSettings can set the bool member by comparing with
        // "1".
        return SettingFlag(stored) ? QStringLiteral("1") : QStringLiteral("0");
    case SettingRule::Closed:
        // Example: with allowed {"0","1","2"} and fallback "0", a stored "5" becomes "0" while "2"
        // is kept; matching is exact, so " 2" falls back as well.
        return rule.allowed.contains(stored) ? stored : rule.fallback;
    case SettingRule::NonEmpty:
    case SettingRule::AsStored:
        return stored;
    }
    // Reached only for a kind outside the enum; the text passes unchanged.
    return stored;
}

void LoadSettings(const SettingsStore& store, ProgramSettings& settings)
{
    for (const SettingKey& k : SettingKeys()) {
        // The store's default covers a missing key only; a key that is present but empty still
        // arrives empty, which the next test replaces for NonEmpty rows alone.
        QString value = store.Get(kSettingsSection, k.key, k.defaultValue);
        if (k.rule.kind == SettingRule::NonEmpty && value.isEmpty())
            value = k.defaultValue;
        value = ApplySettingRule(k.rule, value);
        // The variant picks the member's type: a QString member takes the normalised text, a bool
        // member is true exactly when that text is "1", which for a Flag row means any stored text
        // but "0".
        if (const auto text = std::get_if<QString ProgramSettings::*>(&k.target))
            settings.*(*text) = value;
        else
            settings.*std::get<bool ProgramSettings::*>(k.target) = (value == QStringLiteral("1"));
    }
}

bool ViewSpacesIsSet(const SettingsStore& store)
{
    // Unlike Flag rows, only "1" counts here: an empty or any other stored text leaves spaces
    // hidden.
    return store.Get(kSettingsSection, WindowSettingKey::ViewSpaces, QStringLiteral("0")) == QStringLiteral("1");
}

} // namespace zk
