#pragma once
#include <QString>

#include <optional>

#include "platform/spreadsheet/Range.h"

namespace zk {

class clsAttDoc;

namespace forming {

// A member of the document record by name; a name the record lacks fails with 438.
QString Member(const clsAttDoc& oAD, const QString& name);

// Writes a record value into a cell: a register link becomes a formula showing the
// register's cell, every other text (also one beginning with "=") is stored as text.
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
// as "=UPPER("<text>")" when it fits a string constant, else its upper-case text.
void PutUpper(const Range& cell, const QString& v);

// Merges the range only when at most one of its cells holds something, so that a merge
// never drops a value; gives whether it merged.
bool MergeKeepingContent(const Range& range);

// A litera of a non-digit and a digit ("О1"): its digit is set as an index.
bool IsLiteraWithIndex(const QString& v);

// The five signature rows of a first-sheet title block, top down: a fixed label or the
// record member naming the post, then the surname and date members.
struct SignatureRow {
    const char *label, *labelMember, *surname, *date;
};
extern const SignatureRow kSignatureRows[5];

// Writes the litera into its cell; a litera with an index gets its digit as a subscript and
// the cell bottom-aligned.
void PutLitera(const Range& cell, const QString& lite);

// Writes a date member into its date cell: a register link as the link, any other text as
// the text it is. A bare number is never taken for a day count (5 would show as 05.01.00).
void PutDate(const Range& cell, const QString& v);

// Writes a record text that may run over several lines: its CR LF breaks become the cell's
// line breaks; a register link is written as the link.
void PutLines(const Range& cell, const QString& v);

// The first-use box: first use p, five blanks and project j; a register link stays a link.
void PutFirstUse(const Range& cell, const QString& p, const QString& j);

// Writes a change cell of a next sheet (clsKalvexForming::ChangeCellIfReplaced of the
// change's sheet field c and value v): its own formula as a formula, any other text as the
// record value it is.
void PutChangeCell(const Range& cell, const QString& c, const QString& v);

} // namespace forming
} // namespace zk
