#pragma once
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "platform/spreadsheet/Range.h"

namespace zk {

class clsAttDoc;
class TextMeasure;
class Worksheet;

namespace forming {

// A member of the document record by name; a name the record lacks fails with 438.
QString Member(const clsAttDoc& oAD, const QString& name);

// Writes a record value into a cell: a register link becomes a formula showing the
// register's cell, every other text (also one beginning with "=") is stored as text, so that
// it shows as typed whatever the cell's number format: "123" as "123", not as a number that
// a narrow column prints as "###", and "12" in a date field not as a day of 1900. An empty
// text leaves the cell empty.
void PutValue(const Range& cell, const QString& v);

// True for a record value that is a register link ("=список!R<n>C<m>").
bool IsLink(const QString& v);

// The longest text a string constant of a formula may hold.
constexpr int kMaxFormulaString = 255;

// A string constant of a formula: quotes doubled. Nothing when the text cannot be one
// (too long, or holding a line break, which the formula would carry into the cell text
// differently from a typed value).
std::optional<QString> FormulaString(const QString& text);

// Writes the upper-case form of a value: a register link as "=UPPER(<link>)", a plain text
// as "=UPPER("<text>")" when it fits a string constant, else its upper-case text (a text of
// several lines).
void PutUpper(const Range& cell, const QString& v);

// Merges the range only when at most one of its cells holds something, so that a merge
// never drops a value; gives whether it merged.
bool MergeKeepingContent(const Range& range);

// The lines a multi-line title-block text (name, organisation, document type) prints on:
// CR-LF and "_" both end a line; at most three lines, the third taking the rest with every
// further separator as a blank; each line trimmed, empty lines at the end left out. The
// lines are joined by the cell's line break.
QString TitleBlockLines(const QString& text);

// Writes a multi-line title-block text as its lines (TitleBlockLines); a register link is
// written as the link.
void PutLines(const Range& cell, const QString& v);

// Makes the text a cell shows (the top-left cell of a merged area) print whole in a box that
// prints `width` points wide and `height` high, the cell's padding included (a text turned
// upright runs along its height), on a print that sets the sheet's texts at `scale` of their
// size, by the rule of TextMeasure::FitText with the smallest lettering of a document and the
// print's cell margins: the cell gets the font size it gives and, for a text it breaks, the
// text on its lines, wrapped. A formula's text and a date are only made smaller. A cell that
// shows nothing, or whose text fits, stays as it is.
void FitTextToRoom(const Range& cell, double width, double height, double scale, TextMeasure& measure);

// The plain lettering of a title block: "ISOCPEUR" 11 pt, black, not bold, not underlined.
void PlainFont(const Range& range);

// The base format of the rows of a next-sheet title block, before any cell is filled.
void NextTitleRowsFormat(const Range& rows, bool italic);

// Lets pending window messages be processed; the engines do so between their steps.
void Yield();

// The first and last column of a column group ("C" or "D:G").
std::pair<int, int> GroupColumns(const char* group);

// The group of `groups` that an editable column ends up in once the margin columns A:B and
// then each spacer run of `spacers` are inserted in front of it; {0, 0} when none holds it.
std::pair<int, int> GroupOfEditableColumn(const std::vector<const char*>& spacers,
                                          const std::vector<const char*>& groups, int column);

// Merges, within one row, every group of more than one column.
void MergeGroups(Worksheet& ws, const std::vector<const char*>& groups, int row);

// True when some cell of rows r1..r2 shows text.
bool RowsShowText(Worksheet& ws, int r1, int r2);
// True when some cell below row `row` shows text, however many empty rows come first: the
// page loops form a next sheet while this holds, so no content is left unformed for the
// closing sheets to swallow.
bool ShowsTextBelow(Worksheet& ws, int row);

// A row of an editable table is 26 points high (within what a user's resize leaves): rollback
// keeps such rows, and the print fit never gives another row that height.
bool IsTableRowHeight(double points);

// A litera of a non-digit and a digit ("О1"): its digit is set as an index.
bool IsLiteraWithIndex(const QString& v);

// Writes the litera into its cell; a litera with an index gets its digit as a subscript and
// the cell bottom-aligned.
void PutLitera(const Range& cell, const QString& lite);

// The first-use box: first use p, five blanks and project j; a register link stays a link.
// `trimmed`: the joined plain text loses its leading and trailing blanks (the group
// specification's box).
void PutFirstUse(const Range& cell, const QString& p, const QString& j, bool trimmed = false);

// The accounting fields of a first sheet's left margin, columns A:B of rows 1-36.
void FirstSheetMargin(Worksheet& ws, const clsAttDoc& oAD);

// Writes what clsKalvexForming::ChangeCellIfReplaced makes of the change field v: its own
// formula as a formula, any other text as the record value it is.
void PutChangeCell(const Range& cell, const QString& c, const QString& v);

} // namespace forming
} // namespace zk
