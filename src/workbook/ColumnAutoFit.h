#pragma once
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QFontMetricsF;

namespace zk {

class Worksheet;
struct Style;

// Sets the width of columns c1..c2 to fit the longest displayed line of their cells, as a
// spreadsheet's "AutoFit" of columns does: each cell measured in its own font, merged
// cells left out, an empty column left as it is. Widths are in characters of the standard
// font (Calibri 11: 7 pixels a digit, 5 pixels of padding), at most 255.
void AutoFitColumns(Worksheet& ws, int c1, int c2);

// The room a table's printed cell keeps between its borders and its text, in points: the
// cell's own indent on both sides and a little for the print's rounding.
constexpr double kCellTextPadding = 5;
// The room, in points, that a text needs beside its printed width to print clear of the lines
// of a box whose printed width is known to the point (a title block's): 0.3 mm on either
// side of a centred text; a point and 0.3 mm for a text aligned to a side, as LibreOffice
// keeps a point between a cell's line and a text aligned to it (measured from its PDFs).
constexpr double kCentredTextPadding = 1.7;
constexpr double kAlignedTextPadding = 2;
// The room a printed cell keeps between its capitals and its lines above and below, in
// points: about a line's own width.
constexpr double kCellLinePadding = 1;
// The room, in points, that a block of several lines needs beside its lines' own height:
// LibreOffice sets such a block a little above the middle of its box, so that the first
// line's capitals come up to 0.15 mm closer to the line above than the font's metrics place
// them (measured from its PDFs); this keeps them 0.3 mm clear of it.
constexpr double kLineBlockPadding = 1.5;

// The step of font sizes a spreadsheet offers, and the smallest of them.
constexpr double kHalfPoint = 0.5;

// The smallest lettering of GOST 2.304 has capitals 1.8 mm (5.1 pt) high. ISOCPEUR's
// capitals are 0.74 of its size (1510 of 2048 units in the lettering font standing in for
// it), so 1.8 mm takes 6.9 pt; the print fit sets a sheet at 96 % of its size or more, and
// 7.5 pt keeps the capitals at 1.8 mm on paper.
constexpr double kLeastLetteringSize = 7.5;

// A text set to print whole in its box: its font size, and the text with a line break
// where it is broken.
struct FittedText {
    double size;
    QString text;
};

// Measures texts in a cell's font: the width of one line in pixels at 96 dpi (the resolution
// column widths are counted in; three quarters of a pixel make a point), and how a text fits
// a box. Without a font system (no Gui application) an average character of the font is
// taken.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    double Pixels(const QString& line, const Style& st);
    // The width, in points, that a line of text takes on paper at its size, as exactly as the
    // font gives it: its advance, counted so that its ink stands in the middle.
    double PrintedWidth(const QString& line, const Style& st);
    // How a text prints whole in a box `width` points wide and `height` high, aligned in it
    // as the style says: the largest size, from the style's own down in half points, at
    // which it fits as it is or, where it may be broken, on as many lines as the box holds
    // at that size, as even as that number of lines allows. So a text that fits keeps its
    // size, and a box of several lines breaks a text before it sets it smaller. Breaks
    // follow a ".", "-", "," or blank (the blank left out), or any character in a line
    // without one; below `least` any character, so that a text the box cannot hold readable
    // is set as large as its lines allow. Half a point at the least: a text prints whole
    // before it prints large.
    FittedText FitText(const QString& text, const Style& st, double width, double height, double least, bool mayBreak);

private:
    // The metrics of the style's font at `scale` times its size; null without a font system.
    const QFontMetricsF* metrics(const Style& st, int scale = 1);
    // The height, in points, that `lines` lines of the style's font need in a box so that the
    // capitals of every line print inside it, aligned as the style says.
    double heightOfLines(int lines, const Style& st);
    // Whether the print makes the style's slant by leaning the upright letters: the style is
    // slanted and its font has no slanted face.
    bool printLeansUpright(const Style& st);
    // Where the ink of a line stands from the start of its advance, left and right, in points
    // at the style's size, as the print draws it.
    std::pair<double, double> inkOf(const QString& line, const Style& st);
    // The printed width, in points, of the widest of the lines.
    double widestLine(const QStringList& lines, const Style& st);
    // The lines wrapped to `width` points, each filled as far as it goes (the fewest lines);
    // nothing when a piece between breaks (piecesOf) is wider.
    std::optional<QStringList> wrapLines(const QStringList& lines, const Style& st, double width, bool anyCharacter);
    // The text as it fits the box at the style's size, broken where it may be; nothing when
    // it does not fit.
    std::optional<QString> setAt(const QString& text, const Style& st, double width, double height, bool mayBreak,
                                 bool anyCharacter);

    QImage m_device;
    bool m_haveFonts = false;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
    // The ink of lines in slanted print, by font and line, in pixels of the measuring size.
    QHash<QString, std::pair<double, double>> m_slantedInk;
    // Whether the print leans the upright letters of a font, by its name.
    QHash<QString, bool> m_printLeans;
};

} // namespace zk
