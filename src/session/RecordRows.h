#pragma once
#include "model/NominalRules.h"

#include <QString>

#include <array>
#include <functional>

namespace zk {

class Prompter;
class clsPCADMSEDB;
struct ModelContext;

// The boxes of the record-by-rows editor.
enum class RecBox { Single, Heading, Body, Note };
inline constexpr int kRecBoxCount = 4;

// The record-by-rows editor's rules without a window: how the record of a component falls
// into rows in each kind of document (tabs 1 list of elements, 2 specification,
// 3 purchased-items list, 4 working-mode cards), and how a break the user moves with
// Backspace, Delete or Enter is learned by the reference database for the text's width
// mask and the document column.
class RecordRows {
public:
    using DatabaseGetter = std::function<clsPCADMSEDB*()>;
    RecordRows(const ModelContext& model, std::function<BlankSettings()> blanks, DatabaseGetter db, Prompter& prompter,
               std::function<QString()> computerName, std::function<QString()> userName);

    // The document column of a tab's record boxes ("PE", "SP", "VP", "CR").
    static QString Column(int tab);
    // The column a box's breaks are learned for.
    static QString ColumnOf(RecBox box, int tab);
    // Which boxes a tab uses.
    static bool BoxEnabled(RecBox box, int tab);

    // The texts of component `index` for variant `sVN` on `tab`, without breaks; a box
    // that shows no record is empty and not shown. The record alone and under a heading
    // read as the tab's document prints them (PrintedRecordName in the layout of that
    // document), so that a break is learned under the text the document looks it up by.
    // `printing`: the active variants, as the attribute boxes read them with no variant
    // current (clsAttrComp::TextsRead).
    struct Filled {
        std::array<QString, kRecBoxCount> text;
        std::array<bool, kRecBoxCount> shown{};
        QString type1; // the record type, shown with the editor's type as tool tip
    };
    Filled RecordsByRows(const QString& sVN, int index, int tab, const QStringList* printing = nullptr) const;

    // A text with the breaks learned for `column` put in (CR-LF).
    QString WithBreaks(const QString& text, const QString& column) const;

    // The key `key` (Qt key code: Backspace, Delete, Return or Enter) pressed in a box that
    // shows the record whose unbroken text is `unbroken`. `boxText` is what the box shows
    // (lines separated by "\n"), the selection runs from `selStart` to `selEnd`. Returns the
    // text with its breaks (CR-LF) after the edit, learned by the database; empty when the
    // key is not one that edits breaks, changes no break, or the edit was refused (a break
    // inside a word).
    QString RecMaskKeyDown(const QString& unbroken, const QString& column, const QString& boxText, int selStart,
                           int selEnd, int key);

    // The line count of a box's text: "1 строка" ... "10 строк", "Много строк :)".
    static QString RowsCount(const QString& text);
    // The text fitted to a box `boxWidth` wide: the last line, while at least the width less
    // `margin`, loses its last four characters to "..." (display only).
    static QString TextForTextBox(const QString& text, const std::function<int(const QString&)>& width, int boxWidth,
                                  int margin);

    // The breaks of `broken` (the box's lines) placed into the unbroken text: each line but
    // the last puts a break after its own text, searched from where the previous line ended.
    // `insideWord` is set when a break would fall inside a word.
    static QString PlaceBreaks(const QString& unbroken, const QString& broken, bool* insideWord = nullptr);

private:
    const ModelContext& m_model;
    std::function<BlankSettings()> m_blanks;
    DatabaseGetter m_db;
    Prompter& m_prompter;
    std::function<QString()> m_cmpu;
    std::function<QString()> m_user;
};

} // namespace zk
