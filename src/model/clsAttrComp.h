#pragma once
#include "model/ModelError.h"
#include "model/NominalRules.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace zk {

// The 31 working-mode card values of one family (InSch or Pins) for one variant row;
// element k holds value number k + 1.
inline constexpr int kCardValueCount = 31;
using CardTexts = std::array<QString, kCardValueCount>;
using CardFlags = std::array<bool, kCardValueCount>;

// Variant numbers are two digits, so card rows run from 0 (the common text) to 100
// (variant "99").
inline constexpr int kMaxCardRow = 100;

// A component's texts in one variant, as its readers take them (TextForVariant); the title
// and the document without the blanks at their ends, which print nothing. The parts of the
// name are joined as typed where the name is composed (PrintedRecordName).
struct VariantTexts {
    QString title, stype, value, addit, docum, note;
    bool operator==(const VariantTexts&) const = default;
};

// One component of the open design: designator, types, the six per-variant attributes with
// their texts as loaded, and the working-mode card values (per-variant tagged texts read by
// variant row: row 0 the common text, row r the value of variant r - 1).
class clsAttrComp {
public:
    clsAttrComp();

    // Attribute texts as read from the design, or as last written to it.
    QString LoadTitle, LoadType1, LoadSType, LoadValue, LoadAddit, LoadDocum, LoadNote, LoadProdVars;
    QString LoadPnum; // kept, never read
    // Membership of the constant or the variable part of a group document.
    bool ConstantData = false;
    bool VariableData = false;

    // Marker words shown in angle brackets where the variants' texts differ.
    static QString CONST_NAZVANIE() { return QStringLiteral("НАЗВАНИЕ"); }
    static QString CONST_PODTIP() { return QStringLiteral("ПOДТИП"); } // Latin capital O
    static QString CONST_NOMINAL() { return QStringLiteral("НОМИНАЛ"); }
    static QString CONST_DOB_INF() { return QStringLiteral("ДОБ. ИНФ."); }
    static QString CONST_DOKUMENT() { return QStringLiteral("ДОКУМЕНТ"); }
    static QString CONST_PRIMECHANIE() { return QStringLiteral("ПРИМЕЧАНИЕ"); }

    // ---- card values ----
    // Each card attribute is one per-variant tagged text, kept whole as loaded and as
    // edited. Row 0 is its common text; row r (1..100) is what variant r - 1 reads by the
    // documents' rule: its own segment, or the common text when it has none
    // (TextForVariant). So a value common to all variants shows in every variant's row, and
    // an edit for one variant touches that variant's segment alone.
    //
    // The 31 attribute texts of the family as edited, with a flag per text that differs
    // from the text as loaded. A text nobody edited is the loaded text byte for byte.
    CardTexts GetArrayAttrInSch(CardFlags* bArrInSchIsChanged = nullptr) const;
    CardTexts GetArrayAttrPins(CardFlags* bArrPinsIsChanged = nullptr) const;
    // Takes the 31 attribute texts of the family as loaded (and as current). A variant tag
    // that is not a number 0..99 fails; the record is then left unchanged.
    [[nodiscard]] bool SetArrayAttrInSch(const CardTexts& arrAttrInSch, ModelError* error = nullptr);
    [[nodiscard]] bool SetArrayAttrPins(const CardTexts& arrAttrPins, ModelError* error = nullptr);
    // The texts as edited whose flag is set are settled by a write-back, which did not refuse
    // them (it stored them, or the editor failed the write and said so): they count as loaded,
    // and no longer as changed. Every other text keeps its text as loaded, so that one the
    // writer refused stays a change.
    void CardTextsSettled(const CardFlags& inSch, const CardFlags& pins);
    // The 31 values that row iVN reads, with a flag per value that differs from what the
    // row read as loaded; 31 empty values and false flags for a row outside 0..100.
    CardTexts GetSchPropsByIndexVN(int iVN, CardFlags* bArrPropIsChanged = nullptr) const;
    CardTexts GetPinPropsByIndexVN(int iVN, CardFlags* bArrPropIsChanged = nullptr) const;
    // Stores the 31 values for row iVN. Only a value that differs from what the row reads
    // is written: into the variant's own segment (made when it has none), or for row 0
    // into the common text; every other segment stays as it stands. False for a row
    // outside 0..100.
    bool SetSchPropsByIndexVN(const CardTexts& arrSchProps, int iVN);
    bool SetPinPropsByIndexVN(const CardTexts& arrPinProps, int iVN);
    // CardDataString of row iVN: for n = 1..31 the InSch then the Pins value the row reads,
    // blanks removed; empty for a row outside 0..100.
    QString GetStrPropsByIndexVN(int iVN) const;

    // Never read by the program; kept with the record.
    QString StringProps() const { return cards().stringProps; }
    CardTexts SchProps() const { return cards().schProps.texts(); }
    void set_SchProps(const CardTexts& v);
    CardTexts PinProps() const { return cards().pinProps.texts(); }
    void set_PinProps(const CardTexts& v);

    // Title not empty and not exactly "No Title" (case-sensitive, whole stored text).
    bool Include() const;

    // ---- plain fields ----
    QString aRefDes() const { return m_refDes; }
    void set_aRefDes(const QString& v) { m_refDes = v; }
    QString Char() const { return m_char; }
    void set_Char(const QString& v) { m_char = v; }
    QString RefDesForSort() const { return m_refDesForSort; }
    void set_RefDesForSort(const QString& v) { m_refDesForSort = v; }
    QString aProdVars() const { return m_prodVars; }
    void set_aProdVars(const QString& v) { m_prodVars = v; }
    QString aType() const { return m_type; }
    void set_aType(const QString& v) { m_type = v; }
    QString aType1() const { return m_type1; }
    void set_aType1(const QString& v) { m_type1 = v; }
    QString aToler() const { return m_toler; }
    void set_aToler(const QString& v) { m_toler = v; }

    // ---- tagged attributes: the get gives the whole stored text; the set writes it for no
    // variant (a plain text is replaced; with segments every segment and the common text
    // get the new text) ----
    QString aTitle() const { return m_title; }
    void set_aTitle(const QString& v);
    QString aSType() const { return m_stype; }
    void set_aSType(const QString& v);
    QString aValue() const;                             // trimmed of blanks
    QString aValueUntrimmed() const { return m_value; } // as stored, outer blanks kept
    void set_aValue(const QString& v);
    QString aAddit() const { return m_addit; }
    void set_aAddit(const QString& v);
    QString aDocum() const { return m_docum; }
    void set_aDocum(const QString& v);
    QString aNote() const { return m_note; }
    void set_aNote(const QString& v);

    // ---- as loaded: the set stores the public Load* field and a private copy ----
    QString aTitleFile() const { return m_titleFile; }
    void set_aTitleFile(const QString& v);
    void set_aType1File(const QString& v) { LoadType1 = v; }
    QString aSTypeFile() const { return m_stypeFile; }
    void set_aSTypeFile(const QString& v);
    QString aValueFile() const; // trimmed of blanks
    void set_aValueFile(const QString& v);
    QString aAdditFile() const { return m_additFile; }
    void set_aAdditFile(const QString& v);
    QString aDocumFile() const { return m_documFile; }
    void set_aDocumFile(const QString& v);
    QString aNoteFile() const { return m_noteFile; }
    void set_aNoteFile(const QString& v);
    void set_aProdVarsFile(const QString& v) { LoadProdVars = v; }

    // ---- change flags (exact comparison with the Load* fields) ----
    bool AttribsIsChanged() const;
    bool TitleIsChanged() const { return m_title != LoadTitle; }
    bool Type1IsChanged() const { return m_type1 != LoadType1; }
    bool STypeIsChanged() const { return m_stype != LoadSType; }
    bool ValueIsChanged() const { return m_value != LoadValue; }
    bool AdditIsChanged() const { return m_addit != LoadAddit; }
    bool DocumIsChanged() const { return m_docum != LoadDocum; }
    bool NoteIsChanged() const { return m_note != LoadNote; }
    bool ProdVarsIsChanged() const { return m_prodVars != LoadProdVars; }

    // ---- a variant's texts and name, as every reader takes them: the documents, the card
    // set, the failure rates and MTBF, the group-document sections and the lists. A variant
    // without a segment of its own reads the attribute's common text, the whole attribute
    // when it has no segments (TextForVariant); with an empty sVN a tagged attribute gives
    // its first segment.
    VariantTexts TextsForVariant(const QString& sVN) const;
    // The same texts as the documents compare and print them: the title and the document,
    // which print beside the name (in group headings, around a record alone, in a column of
    // their own) and by which records are grouped, merged and taken as constant data, written
    // as the name is (CollapseSpaces), so that a run of blanks typed in one of them changes
    // no record. The builders and the group-document sections read these.
    VariantTexts PrintedTextsForVariant(const QString& sVN) const;
    QString NaimForVariant(const QString& sVN, const BlankSettings& blanks) const;

    // ---- names ----
    // ComposedNaim with no variant: parts whose variants differ show their marker.
    QString PartNumber(const BlankSettings& blanks) const;
    // ComposedNaim of variant sVN (NaimForVariant); with no variant as PartNumber.
    QString NaimForListView(const QString& sVN, const BlankSettings& blanks) const;
    // NaimForListView of sVN, every blank removed, upper case: the key of the reference
    // tables. The blank settings only add blanks, so the key does not depend on them.
    QString NaimForSortByVarNumb(const QString& sVN) const;
    QString ValueTolerSort(const QString& sVal) const;

    // ---- variants ----
    // Any of title, record type, subtype, value, additional information, document or note
    // holds a segment of sVN; with an empty sVN only an attribute that is exactly "@".
    bool ComponentChecked(const QString& sVN) const;
    // The tagged-text rule itself (TextByVarNum): a plain attribute has no text of its own
    // for a variant. The edit boxes and the writers use it to tell what a variant's segment
    // holds; readers of the component take TextsForVariant.
    QString TitleVarNum(const QString& sVN) const;
    QString STypeVarNum(const QString& sVN) const;
    QString ValueVarNum(const QString& sVN) const;
    QString AdditVarNum(const QString& sVN) const;
    QString DocumVarNum(const QString& sVN) const;
    QString NoteVarNum(const QString& sVN) const;
    QString PartNumberVarNum(const QString& sVN) const; // of a field nothing sets: empty

    // Write the attribute for variant sVN (see SetTextByVarNum), store it and return the
    // whole new attribute text.
    QString TitleNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);
    QString STypeNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);
    QString ValueNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);
    QString AdditNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);
    QString DocumNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);
    QString NoteNewVarNum(const QString& sNewText, const QString& sVN, bool bAddInToVar = true);

    // The component belongs to variant sVN: its note holds a segment of it (never for an
    // empty sVN).
    bool InVariant(const QString& sVN) const;

    // What the variants that print attribute text `attr` of this component read
    // (TextForVariant), one text per variant: every variant the note names (InVariant), and
    // no other, for a segment of a variant whose documents do not list the component is
    // printed by none. While the note names none, every variant with a segment of its own in
    // `attr`, and the common text, which the documents of any other variant then print.
    // `printing`, when given and not empty, holds the active variants: the texts of any other
    // variant are printed by no document and are left out, unless the component belongs to
    // inactive variants only.
    QStringList TextsRead(const QString& attr, const QStringList* printing = nullptr) const;

    // Texts for the edit boxes. For a variant the component belongs to, the text the
    // documents print for it (TextsForVariant); for any other variant its own segment only;
    // with no variant the text that every variant reading the attribute (TextsRead) prints,
    // or "<>" where they differ (exact comparison). Title, value, document and note trimmed,
    // additional information at its end only, subtype as stored.
    // `printing` is handed to TextsRead.
    QString TitleForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;
    QString STypeForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;
    QString ValueForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;
    QString AdditForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;
    QString DocumForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;
    QString NoteForTextBox(const QString& sVN, const QStringList* printing = nullptr) const;

    // The note of variant sVN, or with none the text the variants share or "<ПРИМЕЧАНИЕ>".
    QString NoteForListView(const QString& sVN) const;
    // The variant numbers with a segment in the note, sorted; one empty text when none.
    QStringList arrVarNums() const;
    QString StrVarNums() const;
    static QString TextByVarNum(const QString& sAttr, const QString& sVN);

private:
    // The 31 values of one card row. Few of them are ever filled, so only the filled ones
    // take room; the others read empty.
    class CardRow {
    public:
        CardRow() = default;
        explicit CardRow(const CardTexts& texts);
        const QString& operator[](int n) const;
        void set(int n, const QString& text);
        CardTexts texts() const;

    private:
        std::vector<std::pair<int, QString>> m_filled; // by value index, no empty text
    };

    struct CardFamily {
        CardRow loaded;  // whole attribute texts as loaded
        CardRow current; // whole attribute texts as edited
    };

    // The card values. Most components have none, so they are kept apart from the record
    // and made on the first write: a compact record keeps the texts that names and lists
    // read, component after component, close together in memory.
    struct CardData {
        CardFamily inSch, pins;
        QString stringProps;
        CardRow schProps, pinProps;
    };
    // Owns the card values and copies them with the record.
    struct CardStore {
        CardStore() = default;
        CardStore(const CardStore& other) { *this = other; }
        CardStore& operator=(const CardStore& other)
        {
            if (this != &other)
                data = other.data ? std::make_unique<CardData>(*other.data) : nullptr;
            return *this;
        }
        CardStore(CardStore&&) noexcept = default;
        CardStore& operator=(CardStore&&) noexcept = default;
        std::unique_ptr<CardData> data;
    };
    // The stored card values, or those of a record that has none yet (one empty row).
    const CardData& cards() const;
    CardData& cardsForWrite();

    QString NaimByVarNum(const QString& nn, const BlankSettings& blanks) const;
    QString TextForBox(const QString& attr, const QString& sVN, QString (*shown)(const QString&),
                       const QStringList* printing) const;
    bool NeedsCardData(const CardTexts& texts) const;
    static bool SetArrayAttr(CardFamily& family, const CardTexts& texts, ModelError* error);
    static CardTexts GetArrayAttr(const CardFamily& family, CardFlags* changed);
    static CardTexts GetPropsByIndexVN(const CardFamily& family, int iVN, CardFlags* changed);
    bool SetPropsByIndexVN(CardFamily CardData::*family, const CardTexts& values, int iVN);

    QString m_refDes, m_char, m_refDesForSort, m_type, m_type1, m_prodVars, m_toler;
    QString m_title, m_stype, m_value, m_addit, m_docum, m_note;
    QString m_titleFile, m_stypeFile, m_valueFile, m_additFile, m_documFile, m_noteFile;
    CardStore m_cards;
};

} // namespace zk
