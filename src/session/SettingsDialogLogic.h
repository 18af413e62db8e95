#pragma once
#include "settings/ProgramSettings.h"

#include <QString>

#include <array>

namespace zk {

class SettingsStore;

// The flags of the settings dialog, in the order Apply writes them.
enum class SettingsFlag {
    PEGroupElements,
    PeSortSubHeads,
    PEWithFieldZona,
    AutoType,
    AutoTitle,
    CustomFields,
    AccountFields,
    ThinLinesInSide,
    FontItalic,
    SpaceAfterComma,
    SpaceBeforeProc,
    SpaceBeforePlusMinus,
    SpaceAfterPlusMinus,
    AddListOfReg,
    VarDataWithNewPage,
    ReduceFontSize,
    LogoAdd,
    NoteToSp,
    ReliabilityCalculate,
};
inline constexpr int kSettingsFlagCount = 19;

// The texts of the dialog: each is an index text ("0", "1", "2") or the logo path.
enum class SettingsText { FormPositionStartUp, NaimToPartNumber, PositionOfLite, LogoPath };
inline constexpr int kSettingsTextCount = 4;

// The five configurable design attribute names and their defaults.
inline constexpr int kAttrNameCount = 5;
const std::array<QString, kAttrNameCount>& DefaultAttrNames();

// One showing of the settings dialog without its widgets: the value the user set for every
// option, and whether it differs from the program-wide variable (pending). Apply writes
// exactly the pending keys and puts their values into the variables at once.
class SettingsDialogLogic {
public:
    SettingsDialogLogic(ProgramSettings& vars, SettingsStore& store);

    // ---- values as the dialog shows them ----
    bool Flag(SettingsFlag f) const { return m_flags[Index(f)]; }
    QString Text(SettingsText t) const { return m_texts[Index(t)]; }
    QString AttrName(int i) const { return m_names[i]; }
    // The sorting of subheadings is offered only while rows are grouped.
    bool SortSubHeadsEnabled() const { return Flag(SettingsFlag::PEGroupElements); }
    // "По умолчанию" of the attribute names: the five names are at their defaults.
    bool AttrNamesAreDefault() const;

    // ---- changes by the user ----
    // Unticking the grouping unticks the sorting of subheadings too.
    void SetFlag(SettingsFlag f, bool on);
    void SetText(SettingsText t, const QString& text);
    // A name as typed; blanks around it do not count.
    void SetAttrName(int i, const QString& text);
    void SetAttrNamesDefault();

    bool IsPending(SettingsFlag f) const { return m_flagPending[Index(f)]; }
    bool IsPending(SettingsText t) const { return m_textPending[Index(t)]; }
    bool AnyPending() const;

    // Why the attribute names as set cannot be used (the design would not keep one as it is,
    // or they collide with each other or with the fixed attribute names); empty when they can.
    QString AttrNamesRefusal() const;

    struct ApplyResult {
        QString refusal;               // set: nothing was written
        bool toleranceSpacing = false; // a blank rule of tolerances changed
        bool reliability = false;      // "ReliabilityCalculate" was written
        bool attrNames = false;        // the attribute names were written
    };
    // Writes every pending key, in the dialog's order, and clears the marks of what it
    // wrote. `windowPlace` is the main window's present place ("height,left,top,width" in
    // twips), saved as the user-set place when the start-up position is written.
    ApplyResult Apply(const QString& windowPlace);

    // The tab to open with: the stored one ("1" to "5"; anything else is 1), or the lists
    // tab when the dialog was opened for an attribute.
    static int TabAtOpening(const SettingsStore& store, int settsAttrIndex);
    static void SaveTab(SettingsStore& store, int tab);

    static QString FlagKey(SettingsFlag f);
    static QString TextKey(SettingsText t);
    static QString AttrNameKey(int i);

private:
    static int Index(SettingsFlag f) { return static_cast<int>(f); }
    static int Index(SettingsText t) { return static_cast<int>(t); }
    bool& Var(SettingsFlag f) const;
    QString& Var(SettingsText t) const;
    QString& NameVar(int i) const;
    void WriteFlag(SettingsFlag f, ApplyResult& result);
    void WriteText(SettingsText t);

    ProgramSettings& m_vars;
    SettingsStore& m_store;
    std::array<bool, kSettingsFlagCount> m_flags{};
    std::array<bool, kSettingsFlagCount> m_flagPending{};
    std::array<QString, kSettingsTextCount> m_texts;
    std::array<bool, kSettingsTextCount> m_textPending{};
    std::array<QString, kAttrNameCount> m_names;
    bool m_namesPending = false;
};

} // namespace zk
