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

double TextMeasure::Pixels(const QString& line, const Style& st)
{
    if (!m_haveFonts) // no font system: an average character of the font
        return line.size() * st.fontSize * 96.0 / 72.0 * 0.55;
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
    return (*it)->horizontalAdvance(line);
}

double TextMeasure::FontSizeToFit(const QString& text, Style st, double room)
{
    constexpr double kHalfPoint = 0.5; // the step of font sizes a spreadsheet offers
    constexpr double kPointsPerPixel = 0.75;
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto width = [&] {
        double px = 0;
        for (const QString& line : lines)
            px = std::max(px, Pixels(line, st));
        return px * kPointsPerPixel;
    };
    while (st.fontSize > kHalfPoint && width() > room)
        st.fontSize = std::max(kHalfPoint, st.fontSize - kHalfPoint);
    return st.fontSize;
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
