#include "workbook/ColumnAutoFit.h"

#include "platform/spreadsheet/Worksheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace zk {

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    m_device.setDotsPerMeterX(3780); // 96 dpi
    m_device.setDotsPerMeterY(3780);
    m_haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TextMeasure::~TextMeasure() = default;

const QFontMetricsF* TextMeasure::metrics(const Style& st)
{
    if (!m_haveFonts)
        return nullptr;
    const QString key = st.fontName + QLatin1Char('|') + QString::number(st.fontSize) + (st.bold ? u'b' : u'-')
                        + (st.italic ? u'i' : u'-');
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        QFont font(st.fontName);
        font.setPointSizeF(st.fontSize);
        font.setBold(st.bold);
        font.setItalic(st.italic);
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font, &m_device));
    }
    return it->get();
}

double TextMeasure::Pixels(const QString& line, const Style& st)
{
    if (const QFontMetricsF* m = metrics(st))
        return m->horizontalAdvance(line);
    return line.size() * st.fontSize * 96.0 / 72.0 * 0.55; // no font system: an average character
}

namespace {

constexpr double kPointsPerPixel = 0.75;

// Where a text of one line may be broken: after a separator of its parts, the blank at the
// break left out; without one, after any character.
QStringList breakCandidates(const QString& text)
{
    QStringList broken;
    for (qsizetype i = 1; i + 1 < text.size(); ++i) {
        const QChar c = text[i - 1];
        if (c == u'.' || c == u'-' || c == u',' || c == u' ')
            broken << text.left(i).trimmed() + u'\n' + text.mid(i).trimmed();
    }
    if (broken.isEmpty())
        for (qsizetype i = 1; i < text.size(); ++i)
            broken << text.left(i) + u'\n' + text.mid(i);
    return broken;
}

} // namespace

double TextMeasure::widestLine(const QStringList& lines, const Style& st)
{
    double px = 0;
    for (const QString& line : lines)
        px = std::max(px, Pixels(line, st));
    return px * kPointsPerPixel;
}

double TextMeasure::heightOfLines(int lines, const Style& st)
{
    // A print lays the lines out at the font's line spacing, as a block aligned in the box;
    // the capitals of a line stand from its baseline (its ascent below its top) up to the
    // capital height.
    const QFontMetricsF* m = metrics(st);
    const double scale = m ? kPointsPerPixel : st.fontSize / 72.0 * 96.0 * kPointsPerPixel;
    const double ascent = (m ? m->ascent() : 1.32) * scale;
    const double spacing = (m ? m->height() : 1.66) * scale;
    const double capital = (m ? m->capHeight() : 0.74) * scale;
    const double block = lines * spacing;
    switch (st.vertical) {
    case xl::xlTop:
        return (lines - 1) * spacing + ascent;
    case xl::xlCenter:
        // Centred: the first line's capitals and the last line's baseline inside.
        return std::max(block - 2 * (ascent - capital), (lines - 2) * spacing + 2 * ascent);
    default: // bottom
        return block - ascent + capital;
    }
}

FittedText TextMeasure::FitText(const QString& text, const Style& own, double width, double height, double least,
                                bool mayBreak)
{
    Style st = own;
    const double floor = std::min(own.fontSize, least);
    const auto fits = [&](const QStringList& lines) {
        return widestLine(lines, st) <= width && heightOfLines(static_cast<int>(lines.size()), st) <= height;
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (; st.fontSize >= floor; st.fontSize -= kHalfPoint)
        if (fits(lines))
            return {st.fontSize, text};
    if (mayBreak && lines.size() == 1) {
        st.fontSize = own.fontSize;
        QString best;
        double bestWidth = 0;
        for (const QString& broken : breakCandidates(text)) {
            const double w = widestLine(broken.split(QLatin1Char('\n')), st);
            if (best.isEmpty() || w < bestWidth) {
                best = broken;
                bestWidth = w;
            }
        }
        const QStringList two = best.split(QLatin1Char('\n'));
        for (; !best.isEmpty() && st.fontSize >= floor; st.fontSize -= kHalfPoint)
            if (fits(two))
                return {st.fontSize, best};
    }
    st.fontSize = std::max(kHalfPoint, floor - kHalfPoint);
    while (st.fontSize > kHalfPoint && !fits(lines))
        st.fontSize -= kHalfPoint;
    return {st.fontSize, text};
}

void AutoFitColumns(Worksheet& ws, int c1, int c2)
{
    const Area used = ws.UsedArea();
    c2 = std::min(c2, used.c2);
    if (c1 > c2)
        return;
    std::vector<double> widest(static_cast<size_t>(c2 - c1 + 1), -1);
    TextMeasure measure;
    ws.ForEachStoredCell(Area{1, c1, used.r2, c2}, [&](int r, int c, const Cell& cell) {
        if (!cell.HasContent())
            return;
        if (auto m = ws.MergeAt(r, c); m && !m->IsSingleCell())
            return;
        const QString text = ws.CellText(r, c);
        if (text.isEmpty())
            return;
        const Style& st = ws.EffectiveStyle(r, c);
        double px = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            px = std::max(px, measure.Pixels(line, st));
        double& w = widest[static_cast<size_t>(c - c1)];
        w = std::max(w, px);
    });
    for (int c = c1; c <= c2; ++c) {
        const double px = widest[static_cast<size_t>(c - c1)];
        if (px < 0)
            continue;
        // Two pixels of room beside the text, then the column's own padding of five.
        const double chars = std::ceil((px + 2.0) / 7.0 * 100.0) / 100.0;
        ws.Columns(c).set_ColumnWidth(std::clamp(chars, 0.0, 255.0));
    }
}

} // namespace zk
