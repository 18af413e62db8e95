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

// Width of one line of text in a cell's font, in pixels at 96 dpi (the resolution column
// widths are counted in; three quarters of a pixel make a point). Without a font system (no
// Gui application) an average character of the font is taken.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    double Pixels(const QString& line, const Style& st);
    // The largest font size, in half points from the style's own size down, at which every
    // line of the text is at most `room` points wide: the style's own size when the text
    // fits as it is, half a point at the least.
    double FontSizeToFit(const QString& text, Style st, double room);

private:
    QImage m_device;
    bool m_haveFonts = false;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

} // namespace zk
