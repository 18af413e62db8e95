#include "platform/xlsx/LxwFormats.h"

#include <xlsxwriter.h>

#include <map>

#include "platform/xlsx/XlsxFormats.h"

namespace zk::lxw {

uint8_t Border(const BorderLine& b)
{
    static const std::map<QString, uint8_t> byName = {
        {QStringLiteral("thin"), LXW_BORDER_THIN},
        {QStringLiteral("medium"), LXW_BORDER_MEDIUM},
        {QStringLiteral("dashed"), LXW_BORDER_DASHED},
        {QStringLiteral("dotted"), LXW_BORDER_DOTTED},
        {QStringLiteral("thick"), LXW_BORDER_THICK},
        {QStringLiteral("double"), LXW_BORDER_DOUBLE},
        {QStringLiteral("hair"), LXW_BORDER_HAIR},
        {QStringLiteral("mediumDashed"), LXW_BORDER_MEDIUM_DASHED},
        {QStringLiteral("dashDot"), LXW_BORDER_DASH_DOT},
        {QStringLiteral("mediumDashDot"), LXW_BORDER_MEDIUM_DASH_DOT},
        {QStringLiteral("dashDotDot"), LXW_BORDER_DASH_DOT_DOT},
        {QStringLiteral("mediumDashDotDot"), LXW_BORDER_MEDIUM_DASH_DOT_DOT},
        {QStringLiteral("slantDashDot"), LXW_BORDER_SLANT_DASH_DOT},
    };
    const QString name = xlsxfmt::BorderStyleName(b.lineStyle, b.weight);
    const auto it = byName.find(name);
    return it == byName.end() ? static_cast<uint8_t>(LXW_BORDER_NONE) : it->second;
}

uint8_t Horizontal(int h)
{
    switch (h) {
    case xl::xlLeft:
        return LXW_ALIGN_LEFT;
    case xl::xlCenter:
        return LXW_ALIGN_CENTER;
    case xl::xlRight:
        return LXW_ALIGN_RIGHT;
    case xl::xlJustify:
        return LXW_ALIGN_JUSTIFY;
    case xl::xlDistributed:
        return LXW_ALIGN_DISTRIBUTED;
    case xl::xlCenterAcrossSelection:
        return LXW_ALIGN_CENTER_ACROSS;
    default:
        return LXW_ALIGN_NONE;
    }
}

uint8_t Vertical(int v)
{
    switch (v) {
    case xl::xlTop:
        return LXW_ALIGN_VERTICAL_TOP;
    case xl::xlCenter:
        return LXW_ALIGN_VERTICAL_CENTER;
    case xl::xlJustify:
        return LXW_ALIGN_VERTICAL_JUSTIFY;
    case xl::xlDistributed:
        return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    default:
        return LXW_ALIGN_NONE; // bottom is the file's default
    }
}

} // namespace zk::lxw
