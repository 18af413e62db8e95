#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// Per-variant tagged text: a common text followed by segments "<NN>body</NN>", one per
// product variant NN. Writers produce two-digit numbers ("00", "01", ...); readers take
// whatever stands between the angle brackets. Finding tags is case-sensitive; removing
// and replacing them ignores case.

namespace zk {

// "*<NN>*</NN>*": the wildcard pattern that a text holding a segment of NN matches.
QString VarNumPattern(const QString& nn);

// The text holds at least one segment (it matches "*<*##*>*</*##*>*").
bool HoldsVarSegments(const QString& text);

// The text holds a segment of variant NN (it matches VarNumPattern(NN)).
bool HoldsVarSegment(const QString& text, const QString& nn);

// The whole first segment of NN, tags included; empty when there is none.
QString VarNumSegment(const QString& text, const QString& nn);

// The text of variant sVN. With an empty sVN: a text without segments reads whole, a text
// with segments gives the body of its first segment (the common text is not read).
QString TextByVarNum(const QString& sAttr, const QString& sVN);
// The same text without a copy: a view into sAttr, or into `scratch` when the segment held
// tags of its own that had to be removed. The view lives as long as sAttr and scratch.
QStringView TextViewByVarNum(QStringView sAttr, QStringView sVN, QString& scratch);

// The text of variant sVN as the component's readers take it (names, documents, card set,
// failure rates, lists): a variant with a segment of its own reads its body; any other
// variant reads the common text, what stands outside all segments (the whole text when
// there are none). So "Конденсатор<03>Конденсатор</03>" still reads "Конденсатор" for 00,
// and what a variant reads never depends on which other variants were added later; a text
// made of segments only ("<00>A</00><01>B</01>") reads empty for a variant it lacks. With
// an empty sVN as TextByVarNum. TextByVarNum itself stays the tagged-text rule that the
// writers and the edit boxes build on: there a variant has no text but its own segment.
QString TextForVariant(const QString& text, const QString& sVN);
QStringView TextViewForVariant(QStringView text, QStringView sVN, QString& scratch);

// The common text: what stands outside all segments (the whole text when it has none), the
// text that every variant without a segment of its own reads (TextForVariant).
QString CommonText(const QString& text);
// The text with `common` in place of its common text and every segment kept as it stands,
// so that what the variants with a segment of their own read does not change. A common text
// split into pieces around the segments is replaced as a whole: the new one goes in front.
QString WithCommonText(const QString& text, const QString& common);

// Writes the text of variant NN and returns the whole new text (also left in `text`).
//  NN given, bAdd true:  the segment of NN gets the new body; a text without one gets a
//                        segment appended that holds the text's own no-variant reading.
//  NN given, bAdd false: the segment of NN is removed.
//  NN empty:             every segment and the common text get the new text.
QString SetTextByVarNum(QString& text, const QString& sNew, const QString& nn, bool bAdd);

// "<" + word + ">": what stands in place of a text that differs between variants. The
// attribute boxes use the empty word ("<>"), the names the attribute's own word.
QString VarDiffMarker(const QString& word);

// With NN the text of that variant; without, the text its segments share, or
// VarDiffMarker(word) when their texts differ.
QString TextOrMarkerByVarNum(const QString& text, const QString& nn, const QString& word);

// The variant numbers of the well-formed segments (opening and closing number equal),
// sorted ascending; a number found twice stands twice. No segment: a list of one empty text.
QStringList VarNumsOfText(const QString& text);

// The same numbers joined with ", "; the empty text when there are none.
QString StrVarNumsOfText(const QString& text);

} // namespace zk
