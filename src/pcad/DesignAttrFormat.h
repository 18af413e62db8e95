#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>

namespace zk {

struct ProgramSettings;

// How the program's own data lives in a design's attributes: names, piece numbers, piece
// lengths, the "я" escape and the values read as empty. Shared by the design reader
// (AttributesFromPCAD) and the design writer (AttributesToPCAD).

inline constexpr int kAttrPieceLength = 254;      // every piece but the first of a value
inline constexpr int kValueFirstPieceLength = 80; // piece 0 of "Value"
inline constexpr int kDesignListMax = 100;        // "PRODS"/"NOTES" numbers 0..99
// A design attribute is stored whole in the 256-byte value field; one byte stays for the
// terminating NUL.
inline constexpr int kDesignValueMaxBytes = 255;

inline const QString kAttrNameType = QStringLiteral("Type");
inline const QString kAttrNameValue = QStringLiteral("Value");
inline const QString kAttrNameProductVars = QStringLiteral("ProductVars");
inline const QString kAttrNamePartNumber = QStringLiteral("Part Number");
inline const QString kDesignListProds = QStringLiteral("PRODS");
inline const QString kDesignListNotes = QStringLiteral("NOTES");

// The pieces of one text by piece number. Piece numbers come from the design and may be
// anything up to 2^31 - 1, so only the pieces present are stored.
using AttrPieces = std::map<qint32, QString>;

// Splits a text for storing: "я" escaped, then cut into pieces. A first-piece length of 0
// leaves element 0 empty and starts at element 1 (the record type); otherwise element 0
// holds up to `n` characters. Every later piece holds up to 254. The editor drops the
// trailing blanks of a stored value, so a cut never leaves a blank at the end of a piece
// that another piece follows: it moves back to before the blanks, which then begin the
// next piece (a piece of blanks only is cut at full length). An empty text gives one empty
// element. `n` is set to 254.
QStringList SplitForAttribute(const QString& text, int& n);

// Why a text cut into `pieces` pieces cannot be stored under `base`, where a later piece's
// name (`base` followed by its number) is longer than the name field keeps: the field would
// cut it back to an earlier piece's name, whose text it would then replace. Empty when every
// name fits.
QString PieceNamesWords(const QString& base, qsizetype pieces);

// Whether `name` is a piece of `base`: it begins with `base` (letter case ignored) and the
// rest is empty or decimal digits whose value fits a signed 32-bit number. `piece` gets
// the piece number (0 for an empty rest).
bool FitsBaseName(QStringView name, QStringView base, qint32* piece = nullptr);
// The piece number of a name that fits `base`; 0 for an empty rest.
qint32 PieceNumberOfAttrName(const QString& name, const QString& base);

// "я" → "[ya]".
QString EscapeYa(const QString& text);
// "[ya]", "<ya>" → "я"; "<YA>", "[YA]" → "Я" (in this order, letter case exact).
QString UnescapeYa(const QString& text);
// A stored value with "{" followed later by "}" is read as the empty text.
bool ReadsAsEmpty(const QString& value);
QString ValueAsRead(const QString& stored);
// A control character by its picture ("␉" for a tab, "␀" for the NUL), which words show where
// the character itself would show nothing or end them; any other character as it is.
QChar ControlPicture(QChar c);
// A character as the refusals name it: by its picture in quotes and its code, "«␉» (U+0009)".
QString CharacterInWords(QChar c);
// Where a text typed into a box is stored, as far as what the design gives back depends on it.
enum class TextHome {
    ComponentText, // a component's text or card value: pieces of 254, read by the variant tags' rule
    VariantList,   // the variant list: pieces of 254 under "PRODS0" to "PRODS99"
    DesignValue,   // a title-block value or a line of the document notes: one whole value
    AttributeName, // the name of a component attribute: stored as it is, in the name field
};
// The words that refuse a text typed into a box that writes into the design, when the design
// would give back the text it stores for it otherwise: cut at a character the editor link's
// fields end at (FirstCharacterAFieldEndsAt), read as empty (ReadsAsEmpty), with "?"
// for a character outside Windows-1251, with "я" or "Я" for an escape of its own ("[ya]",
// "<ya>", "<YA>", "[YA]"), read otherwise by the variant tags' rule where a "<" of the typed
// text is taken for a tag (ComponentText), or cut where it is longer than its home keeps.
// An attribute name is judged by the field's end, the code page and its length alone: the
// design reads it as it is, with no escape and no tag.
// `what` names the typed text in the accusative ("примечание"), `typed` is the text as typed,
// `stored` the whole text it becomes in the design (merged with the other variants' texts,
// joined into the variant list). Empty when the design keeps it.
QString TextNotKeptRefusal(const QString& what, const QString& typed, const QString& stored, TextHome home);
// What TextNotKeptRefusal says of a text the editor link's fields would end early
// (FirstCharacterAFieldEndsAt): the character, by its picture and code, and the loss. Empty
// when the fields keep the whole text.
QString FieldEndWords(const QString& text);
// What TextNotKeptRefusal says of an attribute name the design would not keep as it is
// (TextHome::AttributeName): why, with no mend. Empty when the design keeps the name.
QString AttrNameWords(const QString& name);

// How many numbers a list stored as design attributes ("PRODS", "NOTES") takes: its elements
// up to the last one that is not empty (empty ones are not stored).
qsizetype DesignListLength(const QStringList& list);
// The words that refuse the document's note lines when the design would not keep them all: a
// line it would give back otherwise (TextNotKeptRefusal), or more lines than the "NOTES"
// attributes are numbered for. Empty when it keeps them.
QString NoteLinesRefusal(const QStringList& lines);

// The number of a design list attribute: `family` ("PRODS", "NOTES") followed by one or
// two digits, letter case ignored; -1 for any other name.
int DesignListNumber(QStringView name, QStringView family);

// The families of component attributes, in the order the reader tests them.
enum class AttrFamily { None, Title, Type, Type1, SType, Value, Addit, Docum, Note, ProdVars };

// The base names of the families: the five configurable ones from the settings and the
// fixed "Type", "Value" and "ProductVars".
struct AttrNameSet {
    QString title = QStringLiteral("Title");
    QString stype = QStringLiteral("SType");
    QString addit = QStringLiteral("Addit");
    QString docum = QStringLiteral("Docum");
    QString note = QStringLiteral("Note");

    static AttrNameSet Of(const ProgramSettings& settings);
    QString Base(AttrFamily family) const;
};

// The slot of a family in the eight piece lists of a component (Title, Type1, SType, Value,
// Addit, Docum, Note, ProdVars); -1 for the component type, which is one whole value.
int PieceListOf(AttrFamily family);

struct FamilyFit {
    AttrFamily family = AttrFamily::None;
    qint32 piece = 0;
};
// The first family the name fits: title, component type ("Type" alone), record type
// ("Type" and at least one digit), subtype, value, additional information, document,
// note, variant text.
FamilyFit FamilyOfAttrName(QStringView name, const AttrNameSet& names);

// A card attribute: value number n (1..31) of the InSch ("n_InSch") or Pins ("n_Pins")
// family, with its piece number; n = 0 when the name is no card attribute.
struct CardFit {
    int n = 0;
    bool pins = false;
    qint32 piece = 0;
};
CardFit CardOfAttrName(QStringView name);
QString CardBaseName(int n, bool pins);

// Stores a piece (replacing what that number held).
void StoreAttrPiece(AttrPieces& pieces, qint32 piece, const QString& value);
// The pieces joined in ascending number order, no separator.
QString JoinPieces(const AttrPieces& pieces);

// Names that would make one family's attributes fit another family's base name (a name
// equal to another, or another followed by digits, letter case ignored; "Type", "Value",
// "ProductVars", "Part Number" and the card names included), and empty names, make the
// writer change the wrong attributes. Returns the message that refuses such a set, or the
// empty text when the names are usable.
QString AttrNamesConflict(const AttrNameSet& names);

// A design attribute value as it can be stored whole: cut to 255 bytes, never inside an
// escape. `cut` tells whether anything was cut off.
QString FitDesignValue(const QString& escaped, bool* cut = nullptr);

} // namespace zk
