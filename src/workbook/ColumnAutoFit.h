#pragma once
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>

class QFontMetricsF;

namespace zk {

class Worksheet;
struct Style;

// Sets the width of columns c1..c2 to fit the longest displayed line of their cells, as a
// spreadsheet's "AutoFit" of columns does: each cell measured in its own font, merged
// cells left out, an empty column left as it is. Widths are in characters of the standard
// font (Calibri 11: 7 pixels a digit, 5 pixels of padding), at most 255.
void AutoFitColumns(Worksheet& ws, int c1, int c2);

// The room a printed cell keeps between its borders and its text, in points: the cell's own
// indent on both sides and a little for the print's rounding.
constexpr double kCellTextPadding = 5;
// The room a printed cell keeps between its capitals and its lines above and below, in
// points: about a line's own width.
constexpr double kCellLinePadding = 1;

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
    // How a text prints whole in a box `width` points wide and `height` high, aligned in it
    // as the style says; sizes go down from the style's own in half points. The largest size
    // from the style's own down to `least` at which its lines fit; else, for a text of one
    // line that may be broken, the largest such size at which it fits broken onto two lines
    // (after a ".", "-", "," or blank where one will do); else the largest size below `least`
    // at which it fits as it is, half a point at the least: a text prints whole before it
    // prints large.
    FittedText FitText(const QString& text, const Style& st, double width, double height, double least, bool mayBreak);

private:
    // The metrics of the style's font; null without a font system.
    const QFontMetricsF* metrics(const Style& st);
    // The height, in points, that `lines` lines of the style's font need in a box so that the
    // capitals of every line print inside it, aligned as the style says.
    double heightOfLines(int lines, const Style& st);
    // The width, in points, of the widest of the lines.
    double widestLine(const QStringList& lines, const Style& st);

    QImage m_device;
    bool m_haveFonts = false;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

} // namespace zk
