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

// Width of one line of text in a cell's font, in pixels at 96 dpi (the resolution column
// widths are counted in; three quarters of a pixel make a point). Without a font system (no
// Gui application) an average character of the font is taken.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    double Pixels(const QString& line, const Style& st);

private:
    QImage m_device;
    bool m_haveFonts = false;
    QHash<QString, std::shared_ptr<QFontMetricsF>> m_metrics;
};

} // namespace zk
