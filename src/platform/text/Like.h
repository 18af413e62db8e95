#pragma once
#include <QString>

namespace zk {

// Wildcard match of a whole text against a pattern:
//   *        any run of characters (also none)
//   ?        any one character
//   #        one decimal digit 0-9
//   [list]   one character of the list; "a-z" is a range, "!" right after "[" negates;
//            "[]" matches nothing at all (an empty run), a "-" first or last is itself
//   other    the character itself
// Case is compared as asked (case-sensitive by default). A pattern with an unclosed "["
// is malformed and matches no text.
bool Like(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace zk
