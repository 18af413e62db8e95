#include "workbook/ColumnAutoFit.h"

#include "platform/spreadsheet/Worksheet.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zk {

TextMeasure::TextMeasure() : m_device(1, 1, QImage::Format_ARGB32)
{
    m_device.setDotsPerMeterX(3780); // 96 dpi
    m_device.setDotsPerMeterY(3780);
    m_haveFonts = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TextMeasure::~TextMeasure() = default;

const QFontMetricsF* TextMeasure::metrics(const Style& st, int scale)
{
    if (!m_haveFonts)
        return nullptr;
    const QString key = st.fontName + QLatin1Char('|') + QString::number(st.fontSize * scale) + (st.bold ? u'b' : u'-')
                        + (st.italic ? u'i' : u'-');
    auto it = m_metrics.find(key);
    if (it == m_metrics.end()) {
        QFont font(st.fontName);
        font.setPointSizeF(st.fontSize * scale);
        font.setBold(st.bold);
        font.setItalic(st.italic);
        it = m_metrics.insert(key, std::make_shared<QFontMetricsF>(font, &m_device));
    }
    return it->get();
}

bool TextMeasure::printLeansUpright(const Style& st)
{
    if (!st.italic || !m_haveFonts)
        return false;
    auto it = m_printLeans.find(st.fontName);
    if (it == m_printLeans.end()) {
        // The family that stands in for the font's name, as the print finds it too.
        const QString family = QFontInfo(QFont(st.fontName)).family();
        bool slantedFace = false;
        for (const QString& style : QFontDatabase::styles(family))
            slantedFace = slantedFace || QFontDatabase::italic(family, style);
        it = m_printLeans.insert(st.fontName, !slantedFace);
    }
    return *it;
}

double TextMeasure::Pixels(const QString& line, const Style& st)
{
    if (const QFontMetricsF* m = metrics(st))
        return m->horizontalAdvance(line);
    return line.size() * st.fontSize * 96.0 / 72.0 * 0.55; // no font system: an average character
}

namespace {

constexpr double kPointsPerPixel = 0.75;
constexpr int kPrintScale = 16;
// The size at which outlines are measured, large enough that no hinting moves them.
constexpr int kOutlinePixels = 2048;
// LibreOffice's lean of a text set slanted in a font without a slanted face: tan 15 degrees.
constexpr double kPrintSlant = 0.2679491924;
// The slanted lines whose ink is kept measured: a document's title blocks and tables many
// times over, and no more however many documents a session forms.
constexpr qsizetype kSlantedInkKept = 8192;

bool isSeparator(QChar c) { return c == u'.' || c == u'-' || c == u',' || c == u' '; }

// The pieces of a line that a break may follow: each ends after a separator of its parts
// (".", "-", "," or a blank); with `anyCharacter`, or in a line without a separator, each
// character is a piece.
QStringList piecesOf(const QString& line, bool anyCharacter)
{
    const bool separated = std::any_of(line.begin(), line.end(), isSeparator);
    QStringList pieces;
    QString piece;
    for (const QChar c : line) {
        piece += c;
        if (anyCharacter || !separated || isSeparator(c)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

} // namespace

double TextMeasure::PrintedWidth(const QString& line, const Style& st)
{
    // Measured large and scaled down: a print sets a text at its size exactly, where the
    // screen's whole pixels round a small size up or down by as much as a tenth.
    const QFontMetricsF* m = metrics(st, kPrintScale);
    if (!m)
        return Pixels(line, st) * kPointsPerPixel;
    // A print centres a text by its advance; its ink (slanted, for a slanted text) may stand
    // inside the advance at one end ("1") and lean out of it at the other. The width counted
    // is the advance less twice the smaller of the two ends, so that the ink clears the lines
    // on both sides by half the room left.
    const double advance = m->horizontalAdvance(line) / kPrintScale * kPointsPerPixel;
    const auto [left, right] = inkOf(line, st);
    const double ends = std::min(left, advance - right);
    return advance - 2 * ends;
}

std::pair<double, double> TextMeasure::inkOf(const QString& line, const Style& st)
{
    if (!printLeansUpright(st)) {
        const QRectF ink = metrics(st, kPrintScale)->tightBoundingRect(line);
        return {ink.left() / kPrintScale * kPointsPerPixel, ink.right() / kPrintScale * kPointsPerPixel};
    }
    // A slant the font has no face for is made by the print, which leans the upright outlines
    // by 15 degrees about the baseline. The measuring font's own made-up slant counts a
    // leaning-out of as much as a third of a letter more than the print shows.
    const QString key = st.fontName + (st.bold ? u'b' : u'-') + line;
    auto it = m_slantedInk.find(key);
    if (it == m_slantedInk.end()) {
        if (m_slantedInk.size() >= kSlantedInkKept)
            m_slantedInk.clear();
        QFont upright(st.fontName);
        upright.setPixelSize(kOutlinePixels);
        upright.setBold(st.bold);
        QPainterPath outlines;
        outlines.addText(0, 0, upright, line);
        // Lines run downwards here: a point above the baseline leans to the right.
        const QRectF ink = QTransform(1, 0, -kPrintSlant, 1, 0, 0).map(outlines).boundingRect();
        it = m_slantedInk.insert(key, {ink.left(), ink.right()});
    }
    // Outlines scale with the size: the pixels at that size, three quarters of a point each.
    const double toPoints = st.fontSize * 96.0 / 72.0 / kOutlinePixels * kPointsPerPixel;
    return {it->first * toPoints, it->second * toPoints};
}

double TextMeasure::widestLine(const QStringList& lines, const Style& st)
{
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, PrintedWidth(line, st));
    return widest;
}

double TextMeasure::heightOfLines(int lines, const Style& st)
{
    // A print lays the lines out at the font's line spacing, as a block aligned in the box;
    // the capitals of a line stand from its baseline (its ascent below its top) up to the
    // capital height.
    const QFontMetricsF* m = metrics(st, kPrintScale);
    const double scale = m ? kPointsPerPixel / kPrintScale : st.fontSize / 72.0 * 96.0 * kPointsPerPixel;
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

std::optional<QStringList> TextMeasure::wrapLines(const QStringList& lines, const Style& st, double width,
                                                  bool anyCharacter)
{
    // Each line filled as far as it goes, which gives the fewest lines; the blank at a break
    // is left out.
    QStringList wrapped;
    for (const QString& line : lines) {
        QString current;
        for (const QString& piece : piecesOf(line, anyCharacter)) {
            const QString longer = current + piece;
            if (current.isEmpty() || widestLine({longer.trimmed()}, st) <= width) {
                current = longer;
                continue;
            }
            wrapped << current.trimmed();
            current = piece;
            if (widestLine({current.trimmed()}, st) > width)
                return std::nullopt;
        }
        if (widestLine({current.trimmed()}, st) > width)
            return std::nullopt;
        wrapped << current.trimmed();
    }
    return wrapped;
}

std::optional<QString> TextMeasure::setAt(const QString& text, const Style& st, double width, double height,
                                          bool mayBreak, bool anyCharacter)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto holds = [&](qsizetype count) {
        return heightOfLines(static_cast<int>(count), st) + (count > 1 ? kLineBlockPadding : 0) <= height;
    };
    if (holds(lines.size()) && widestLine(lines, st) <= width)
        return text;
    if (!mayBreak || !holds(lines.size() + 1))
        return std::nullopt;
    const std::optional<QStringList> wrapped = wrapLines(lines, st, width, anyCharacter);
    if (!wrapped || !holds(wrapped->size()))
        return std::nullopt;
    // As many lines, as even as they go: the narrowest width that still takes no more.
    QStringList even = *wrapped;
    double narrow = 0, wide = width;
    for (int step = 0; step < 12; ++step) {
        const double middle = (narrow + wide) / 2;
        const std::optional<QStringList> tried = wrapLines(lines, st, middle, anyCharacter);
        if (tried && tried->size() <= wrapped->size()) {
            even = *tried;
            wide = middle;
        } else {
            narrow = middle;
        }
    }
    return even.join(QLatin1Char('\n'));
}

FittedText TextMeasure::FitText(const QString& text, const Style& own, double width, double height, double least,
                                bool mayBreak)
{
    Style st = own;
    for (; st.fontSize >= kHalfPoint; st.fontSize -= kHalfPoint) {
        if (const std::optional<QString> set = setAt(text, st, width, height, mayBreak, st.fontSize < least))
            return {st.fontSize, *set};
    }
    return {kHalfPoint, text};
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
