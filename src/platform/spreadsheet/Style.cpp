#include "platform/spreadsheet/Style.h"

#include <QHash>
#include <limits>

namespace zk {

namespace {
constexpr int kPalette[56] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
                              0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
                              0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
                              0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
                              0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
                              0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
                              0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
constexpr uint32_t kNoMemo = std::numeric_limits<uint32_t>::max();
} // namespace

int PaletteRgb(int colorIndex) { return colorIndex >= 1 && colorIndex <= 56 ? kPalette[colorIndex - 1] : -1; }

int PaletteIndexOf(int rgb)
{
    int best = 1;
    long long bestDist = std::numeric_limits<long long>::max();
    for (int i = 0; i < 56; ++i) {
        const int p = kPalette[i];
        const long long dr = ((p >> 16) & 255) - ((rgb >> 16) & 255);
        const long long dg = ((p >> 8) & 255) - ((rgb >> 8) & 255);
        const long long db = (p & 255) - (rgb & 255);
        const long long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i + 1;
            if (d == 0)
                break;
        }
    }
    return best;
}

int ExcelColorToRgb(int bgr) { return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF); }

int RgbToExcelColor(int rgb) { return ExcelColorToRgb(rgb); }

static size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

size_t HashStyle(const Style& s)
{
    size_t h = qHash(s.fontName);
    h = Mix(h, std::hash<double>()(s.fontSize));
    h = Mix(h, (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.subscript ? 4 : 0) | (s.superscript ? 8 : 0)
                   | (s.wrapText ? 16 : 0) | (s.shrinkToFit ? 32 : 0) | (s.addIndent ? 64 : 0));
    h = Mix(h, static_cast<size_t>(s.underline + 5000));
    h = Mix(h, static_cast<size_t>(s.fontColor.kind) * 0x1000000 + static_cast<size_t>(s.fontColor.value));
    h = Mix(h, static_cast<size_t>(s.horizontal + 5000) * 10007 + static_cast<size_t>(s.vertical + 5000));
    h = Mix(h, static_cast<size_t>(s.orientation + 500) * 131 + static_cast<size_t>(s.indentLevel));
    h = Mix(h, static_cast<size_t>(s.readingOrder + 6000));
    h = Mix(h, qHash(s.numberFormat));
    h = Mix(h, static_cast<size_t>(s.fill.kind) * 0x1000000 + static_cast<size_t>(s.fill.value));
    for (const BorderLine& b : s.borders) {
        h = Mix(h, static_cast<size_t>(b.lineStyle + 5000) * 10007 + static_cast<size_t>(b.weight + 5000));
        h = Mix(h, static_cast<size_t>(b.color.kind) * 0x1000000 + static_cast<size_t>(b.color.value));
    }
    return h;
}

StyleTable::StyleTable() { Intern(Style{}); }

uint32_t StyleTable::Intern(const Style& s)
{
    auto it = m_index.find(s);
    if (it != m_index.end())
        return it->second;
    const auto id = static_cast<uint32_t>(m_styles.size());
    m_styles.push_back(s);
    m_index.emplace(s, id);
    return id;
}

StyleTable::Derivation::Derivation(StyleTable& table, std::function<void(Style&)> change)
    : m_table(table), m_change(std::move(change))
{
}

uint32_t StyleTable::Derivation::Map(uint32_t id)
{
    if (id < m_memo.size() && m_memo[id] != kNoMemo)
        return m_memo[id];
    Style s = m_table.Get(id);
    m_change(s);
    const uint32_t out = m_table.Intern(s);
    if (m_memo.size() <= id)
        m_memo.resize(id + 1, kNoMemo);
    m_memo[id] = out;
    return out;
}

} // namespace zk
