#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "platform/spreadsheet/Worksheet.h"
#include "workbook/ColumnAutoFit.h"

namespace zk {

// One product variant chosen for a document: its two-digit number, its code and litera.
struct VariantRow {
    QString number;
    QString code;
    QString litera;
    bool operator==(const VariantRow&) const = default;
};
// The variants of one build, in the order they were chosen (VariantRows). A design without
// variants is one row of empty texts.
using VariantRows = std::vector<VariantRow>;

// The sheet column of each role of a builder's layout (0: the layout has no such column).
// The builder sets it before it writes; the row operations read it.
struct ColumnMap {
    int colFrmt = 0, colZona = 0, colPoz = 0, colOboz = 0, colNaim = 0, colKol = 0, colRefDes = 0;
    int colChar = 0, colRefDesSort = 0, colTitle = 0, colType1 = 0, colSType = 0, colValue = 0, colValueSort = 0;
    int colAddit = 0, colDocum = 0, colVarNum = 0, colNote = 0, colType1Key = 0, colSTypeKey = 0, colAdditKey = 0;
};

// The learned line breaks of a text for a document column ("PE", "PE_NT", "SP", "VP"):
// the text with CR-LF where the user chose to break it, or the text unchanged.
using LineBreakLookup = std::function<QString(const QString& text, const QString& column)>;

// The printed width, in points, of a column of the sheet being built; 0 when it is not known,
// and then no text of that column is broken to fit.
using ColumnWidths = std::function<double(int col)>;

// Where a build reports its progress: the state label's text and a turn of the message
// loop. Either may be empty.
struct BuildProgress {
    std::function<void(const QString&)> stateText;
    std::function<void()> messageLoopTurn;

    void State(const QString& text) const
    {
        if (stateText)
            stateText(text);
        Turn();
    }
    void Turn() const
    {
        if (messageLoopTurn)
            messageLoopTurn();
    }
};

// The row operations the document builders reshape their raw table with, on one sheet and
// one column map. Row scans start at the row they are given and stop at the first row from
// which 31 rows are empty (IsEndOfData), so nothing below a table is ever touched.
class SheetRows {
public:
    SheetRows(Worksheet& sheet, const ColumnMap& map, BuildProgress progress, LineBreakLookup breaks = {},
              ColumnWidths widths = {});

    Worksheet& sheet() const { return m_ws; }
    const ColumnMap& map() const { return m_map; }
    const BuildProgress& progress() const { return m_progress; }

    // ---- Cells -------------------------------------------------------------------------
    QString Text(int row, int col) const;                      // the shown text; "" for an empty cell
    void SetText(int row, int col, const QString& text) const; // kept as a text
    void SetNumber(int row, int col, long long number) const;  // a number, as typed digits become
    bool RowIsEmpty(int row) const;                            // no cell shows any text
    bool IsEndOfData(int row) const;                           // rows row..row+30 all empty
    int LastUsedRow() const;                                   // 0 for an empty sheet
    void Underlined(int row, int col, bool underline, int horizontal) const;
    // The text as the lines it prints on in the cell (row, col), or across columns col..lastCol
    // when they are merged, measured in the cell's font: broken only between words, at the
    // last blank that fits, and a word no line holds after a hyphen or a dash of its own; a
    // word that no line holds even so stays whole on a line of its own (ShrinkToFit sets it
    // smaller), unless no line holds it at the least lettering (kLeastLetteringSize): such a
    // word is broken inside, each line as full as that size allows. A word of text ends each
    // line but the last in a hyphen; a word that holds a digit or a Latin letter (a code, a
    // part number, a designation) gets no character that is not its own: it breaks after a
    // dot, a slash or a hyphen of its own where a line ends with one, else between any two
    // of its characters. `brokenInWord` (when given) tells whether a word was broken inside:
    // the rows of such a text are then set at one size (SetOneSize). One line when it fits or
    // no width is known.
    QStringList LinesToFit(const QString& text, int row, int col, int lastCol = 0, bool* brokenInWord = nullptr) const;
    // Gives the text of the cell (row, col), or of columns col..lastCol merged, that prints
    // wider than its room the largest font size, in half points below its own, at which it
    // fits whole on its line (TextMeasure::FitText, the rule the title blocks' texts fit
    // their boxes by). A text that must stay whole (a designator range, a quantity) is so set
    // below the least lettering where its column holds it no larger, rather than print over
    // the column's line. A line LinesToFit broke a word into holds the least lettering, but
    // for a single character (with its hyphen) that the column does not hold at that size,
    // which is set smaller as a whole text is. Nothing changes where the width is not known.
    void ShrinkToFit(int row, int col, int lastCol = 0) const;
    // Sets the cells of column `col` in rows firstRow..lastRow, the rows of one text broken
    // inside a word, at one size: the smallest any of them is set at, so that the text
    // reads as one record and not as a small part and a large one.
    void SetOneSize(int firstRow, int lastRow, int col) const;
    // ShrinkToFit for every text of column `col` from `firstRow` down: a text that must stay
    // whole on its row (a designator range, a pair of designators, a number) is made smaller
    // instead of broken.
    void ShrinkToColumn(int col, int firstRow) const;

    // ---- Row operations ------------------------------------------------------------------
    void InsertListRow(int row) const;
    // Makes the row free for a continuation line of column `col` (0: the name column): a row
    // that holds text but no quantity and nothing in that column continues the record above
    // and takes the line; any other row is pushed down by a new one.
    void MakeRoomAtRow(int row, int col = 0) const;
    void SeparateGroups(int keyCol, int firstRow) const;
    void MergeEqualRows(int refDesCol, int firstRow, int matchCol) const;
    void SpreadRefDesOverRows(int refDesCol, bool blankAfterComma, int firstRow) const;
    // Breaks each text at its learned line breaks for the document code (no code: none are
    // looked up); a text without one that is wider than its column is broken to fit
    // (LinesToFit). A line still wider than its column, a learned one included, is set smaller
    // (ShrinkToFit), so that no text prints cut or over its column's lines; a learned line that
    // its column does not hold at the least lettering is broken further by LinesToFit.
    void SpreadTextOverRows(int col, const QString& docCode, int firstRow) const;
    void WriteVarHeadings(const VariantRows& variants, const QString& varNum, int& row) const;

private:
    // The printed width a text of columns col..lastCol may take, in points; 0 when not known.
    double TextRoom(int col, int lastCol) const;
    // Whether the line prints within `room` points (0: not known) at the least lettering (or
    // the text's own size where that is smaller), measured as ShrinkToFit measures.
    bool holdsAtLeast(const QString& line, const Style& style, double room) const;

    Worksheet& m_ws;
    ColumnMap m_map;
    BuildProgress m_progress;
    LineBreakLookup m_breaks;
    ColumnWidths m_widths;
    std::shared_ptr<TextMeasure> m_measure; // shared by the copies of one build
};

// The heading of the document notes and the notes as they are listed: a single line gives
// "Примечание — <line>"; numbered items give "Примечания" with every item indented by three
// blanks. `firstLine` receives the first line to list below the heading (-1: none).
void DocNoteLines(QString& heading, QStringList& noteLines, int lastIndex, int& firstLine);

// The plural of a group title ("Резистор" -> "Резисторы", "Кварцевый резонатор" ->
// "Кварцевые резонаторы").
QString PluralTitle(const QString& title);

// The product designation that heads a variant section, taken from a document sheet's name:
// cut before "(" (the change number) and before the first blank (" ВП"), and without a
// trailing document code ПЭ3/ПЭ4 ("АБВГ.468332.015ПЭ3(2)" -> "АБВГ.468332.015").
QString DesignationBase(const QString& sheetName);

} // namespace zk
