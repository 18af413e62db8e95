#pragma once
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace zk {

class SettingsStore;

// The section every option of the program is stored under.
inline const QString kSettingsSection = QStringLiteral("Settings");

// The program-wide copies of the user's options, read at every start by LoadSettings and
// written back by the dialogs that change them. Flags are stored as "0"/"1".
struct ProgramSettings {
    QString gsFormPositionStartUp = QStringLiteral("0");
    QString gsFormPositionTarget;
    QString gsFormPositionLast;
    QString gsNaimToPartNumber = QStringLiteral("0");
    QString gsAttrNameTitle = QStringLiteral("Title");
    QString gsAttrNameSType = QStringLiteral("SType");
    QString gsAttrNameAddit = QStringLiteral("Addit");
    QString gsAttrNameDocum = QStringLiteral("Docum");
    QString gsAttrNameNote = QStringLiteral("Note");
    bool gbViewNotes = false;
    bool gbPEGroupElements = true;
    bool gbPeSortSubHeads = false;
    bool gbPEWithFieldZona = false;
    bool gbAutoType = false;
    bool gbAutoTitle = true;
    bool gbCustomFields = true;
    bool gbAccountFields = true;
    bool gbThinLinesInSide = false;
    bool gbFontItalic = true;
    bool gbSpaceAfterComma = false;
    bool gbSpaceBeforeProc = true;
    bool gbSpaceBeforePlusMinus = true;
    bool gbSpaceAfterPlusMinus = true;
    bool gbAddListOfReg = true;
    bool gbVarDataWithNewPage = true;
    QString gsPositionOfLite = QStringLiteral("0");
    bool gbReduceFontSize = true;
    bool gbLogoAdd = true;
    QString gsLogoPath;
    bool gbNoteToSp = false;
    bool gbReliabilityCalculate = false;
    QString gsLastDocOut = QStringLiteral("0");
    QString gsOutPeFor = QStringLiteral("2");
    QString gsOutSpFor = QStringLiteral("2");
    QString gsOutVpFor = QStringLiteral("2");
    QString gsOutCrFor = QStringLiteral("1");
    QString gsOutRcFor = QStringLiteral("2");
    QString gsViewChifers = QStringLiteral("0");
    bool gbRenewDateDesi = false;
    bool gbRenewDateChec = false;
    bool gbRenewDateAddi = false;
    bool gbRenewDateNcon = false;
    bool gbRenewDateAppr = false;
    bool gbRenewDateIzme = false;
};

// How a stored text becomes the program-wide value.
struct SettingRule {
    enum Kind {
        Flag,     // "0" is false, any other text (an empty one too) true
        Closed,   // one of `allowed`, anything else becomes `fallback`
        NonEmpty, // an empty text becomes the default; anything else is kept as stored
        AsStored, // taken without any test
    } kind = AsStored;
    QStringList allowed;
    QString fallback;
};

// One row of the key table: key, default, rule and the variable it fills.
struct SettingKey {
    QString key;
    QString defaultValue;
    SettingRule rule;
    std::variant<QString ProgramSettings::*, bool ProgramSettings::*> target;
};

// The keys LoadSettings reads, in the order it reads them.
const std::vector<SettingKey>& SettingKeys();

// The value a stored text (or the default, when the key is missing) gives under a rule.
QString ApplySettingRule(const SettingRule& rule, const QString& stored);
bool SettingFlag(const QString& stored);

// Reads every key of the table into `settings`; a missing key reads its default, an
// unusable value is replaced as its rule says, nothing is written back.
void LoadSettings(const SettingsStore& store, ProgramSettings& settings);

// Keys read and written by the windows themselves (no program-wide variable).
namespace WindowSettingKey {
inline const QString ViewSpaces = QStringLiteral("ViewSpaces");
inline const QString ViewVars = QStringLiteral("ViewVars");
inline const QString ViewCard = QStringLiteral("ViewCard");
inline const QString LastTabRecSelected = QStringLiteral("LastTabRecSelected");
inline const QString SplitterPeLeft = QStringLiteral("SplitterPeLeft");
inline const QString SplitterSpLeft = QStringLiteral("SplitterSpLeft");
inline const QString SplitterVpLeft = QStringLiteral("SplitterVpLeft");
inline const QString SplitterCrLeft = QStringLiteral("SplitterCrLeft");
inline const QString LastTabSettSelected = QStringLiteral("LastTabSettSelected");
} // namespace WindowSettingKey

// "ViewSpaces" counts as set only when stored exactly as "1", unlike the other flags.
bool ViewSpacesIsSet(const SettingsStore& store);

} // namespace zk
