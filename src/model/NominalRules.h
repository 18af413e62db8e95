#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// Text rules for component values: units normalised by the designator's letter, nanofarads
// converted, tolerances written with "±" and "%", blanks collapsed, natural sort keys.
// Pure functions: everything they depend on comes in as an argument.

namespace zk {

struct ProgramSettings;

// The three user options for blanks in tolerances ('5%' becomes ' ± 5 %' with all on,
// '±5%' with all off).
struct BlankSettings {
    bool gbSpaceBeforeProc = true;      // a blank before "%"
    bool gbSpaceBeforePlusMinus = true; // a blank before "±"
    bool gbSpaceAfterPlusMinus = true;  // a blank after "±"
};
BlankSettings BlankSettingsOf(const ProgramSettings& settings);

// Units written in Russian notation with a blank before them, chosen by the first letter of
// the designator's letter part: C capacitance (and voltage), F current, L inductance,
// R resistance, any other letter frequency. Blanks are collapsed and trimmed afterwards.
QString NormalizeNominalUnits(const QString& refDes, const QString& value);

// The units the documents print values in, as the unit rules write them ("мкФ", "кОм", "В",
// "МГц", ...) and the power units ("Вт"), each once, the longest first.
const QStringList& PrintedUnits();

// Rewrites a text holding " нФ" in picofarads (below 10 нФ) or microfarads (10 нФ and more):
// '47 нФ' -> '0,047 мкФ', '4,7 нФ' -> '4700 пФ', '10,5 нФ' -> '0,0105 мкФ'.
void NanofaradsToPicoOrMicro(QString& text);

// The first number of the text with "," as its decimal separator ('C 4.7 нФ' -> '4,7',
// '.5' -> '0,5'); "0" when the text holds none; the empty text for the empty text.
QString ExtractNumber(const QString& text);

// The value as the documents print it: units normalised, "." written ",", "-" as " - ".
QString FormatNominal(const QString& refDes, const QString& value);
// The same for a value read as a view into a longer text (no copy of it is made).
QString FormatNominalOfView(const QString& refDes, QStringView value);

// The tolerance as the documents print it, with "±", "%" and the blanks asked for; the
// empty text for a tolerance that is neither a percentage nor an absolute one.
QString FormatTolerance(const QString& refDes, const QString& tolerance, const BlankSettings& blanks);

// Cuts a trailing tolerance off `value` and returns it ('10 кОм 5%' -> '10 кОм' and '5%').
// Blanks at the ends of the value are not part of it: '10 кОм 5% ' splits as '10 кОм 5%'.
QString SplitValueAndTolerance(QString& value);
// The same on a view: the value without its tolerance is returned as a view into `value`
// and the tolerance (empty when there is none) is left in `tolerance`.
QStringView SplitValueAndTolerance(QStringView value, QString& tolerance);

// Every run of blanks becomes one blank; leading and trailing blanks go.
QString CollapseSpaces(const QString& text);

// For the line-break editor: blanks around CR-LF replaced, doubled breaks made single, one
// leading and one trailing break removed.
QString TidyLineBreaks(const QString& text, const QString& replacement);

// "type@subtype": when the first "@" stands at the second character or later, the part
// before it goes to `head` and the part after it stays in `text`.
void SplitAtSign(QString& head, QString& text);

// The first number that starts with a digit 1-9 (leading zeros stay in the prefix), with
// the texts before and after it.
QString SplitFirstNumber(const QString& text, QString& prefix, QString& rest);

// Blanks removed, upper case, every number zero-padded to eight digits; the text after the
// last number is not part of the key ('С2-33Н 0,125' -> 'С00000002-00000033Н0,00000125').
QString NaturalSortKey(const QString& text);

} // namespace zk
