#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/spreadsheet/XlConstants.h"

namespace zk {

// RGB of an entry of Excel's default 56-colour palette (1..56), as 0xRRGGBB; -1 outside it.
int PaletteRgb(int colorIndex);
// The first palette index whose colour is rgb (0xRRGGBB), else the nearest one.
int PaletteIndexOf(int rgb);
// Excel's Color longs are 0xBBGGRR; these convert to and from 0xRRGGBB.
int ExcelColorToRgb(int bgr);
int RgbToExcelColor(int rgb);

// A colour as the program set it: automatic (or, for fills, none), a palette index, or RGB.
struct ColorSpec {
    enum Kind : uint8_t { Auto, Indexed, Rgb };
    Kind kind = Auto;
    int value = 0; // palette index or 0xRRGGBB
    bool operator==(const ColorSpec&) const = default;
    // RGB for writers; -1 for automatic.
    int ToRgb() const { return kind == Auto ? -1 : kind == Indexed ? PaletteRgb(value) : value; }
};

// One edge line. LineStyle xlNone means no line.
struct BorderLine {
    int lineStyle = xl::xlLineStyleNone;
    int weight = xl::xlThin;
    ColorSpec color;
    bool IsNone() const { return lineStyle == xl::xlLineStyleNone; }
    bool operator==(const BorderLine&) const = default;
};

enum BorderEdge { kEdgeLeft = 0, kEdgeTop = 1, kEdgeBottom = 2, kEdgeRight = 3 };

// The whole format of a cell. Records are immutable once interned in a StyleTable; cells
// refer to them by id, so millions of cells share a handful of records.
struct Style {
    // Font.
    QString fontName = QStringLiteral("Calibri");
    double fontSize = 11;
    bool bold = false;
    bool italic = false;
    int underline = xl::xlUnderlineStyleNone;
    bool subscript = false;
    bool superscript = false;
    ColorSpec fontColor;
    // Alignment.
    int horizontal = xl::xlGeneral;
    int vertical = xl::xlBottom;
    bool wrapText = false;
    bool shrinkToFit = false;
    int orientation = 0; // degrees: 0, 90 (upward), -90 (downward)
    int indentLevel = 0;
    bool addIndent = false;
    int readingOrder = xl::xlContext;
    // Number format code ("General", "@", "dd.mm.yy", ...).
    QString numberFormat = QStringLiteral("General");
    // Fill: Auto means no fill.
    ColorSpec fill;
    // Edges, indexed by BorderEdge.
    std::array<BorderLine, 4> borders{};

    bool operator==(const Style&) const = default;
};

size_t HashStyle(const Style& s);

// Interned style records of a workbook. Id 0 is the workbook's default style.
class StyleTable {
public:
    StyleTable();

    uint32_t Intern(const Style& s);
    const Style& Get(uint32_t id) const { return m_styles[id]; }
    size_t Count() const { return m_styles.size(); }
    const std::vector<Style>& All() const { return m_styles; }

    // A change of one property applied to many cells: each distinct source record is
    // transformed once, then the mapping is reused.
    class Derivation {
    public:
        Derivation(StyleTable& table, std::function<void(Style&)> change);
        uint32_t Map(uint32_t id);

    private:
        StyleTable& m_table;
        std::function<void(Style&)> m_change;
        std::vector<uint32_t> m_memo;
    };

private:
    struct Hasher {
        size_t operator()(const Style& s) const { return HashStyle(s); }
    };
    std::vector<Style> m_styles;
    std::unordered_map<Style, uint32_t, Hasher> m_index;
};

} // namespace zk
