/*
 * Translates the model's border lines, text rotation, alignment, column widths and number formats
 * to and from the names and numbers an .xlsx file stores, mostly as pairs of functions, one for
 * each direction, with no state shared between calls. Values a function does not know fall back to
 * a default (thin line, general or bottom alignment, no rotation, empty name) rather than failing,
 * so reading a strange file never stops on a format.
 */
#include "platform/xlsx/XlsxFormats.h"

#include <cmath>

#include "platform/spreadsheet/Worksheet.h"
#include "platform/spreadsheet/XlConstants.h"

namespace zk::xlsxfmt {

QString BorderStyleName(int lineStyle, int weight)
{
    // The file has no thick dashed names, so thick dashes are written as the medium ones and read
    // back as xlMedium.
    const bool medium = weight == xl::xlMedium;
    const bool thick = weight == xl::xlThick;
    switch (lineStyle) {
    case xl::xlLineStyleNone:
        return {};
    case xl::xlContinuous:
        // Hairline is tested before the medium and thick choice; any other weight, thin among
        // them, gives "thin".
        if (weight == xl::xlHairline)
            return QStringLiteral("hair");
        return medium ? QStringLiteral("medium") : thick ? QStringLiteral("thick") : QStringLiteral("thin");
    case xl::xlDash:
        return medium || thick ? QStringLiteral("mediumDashed") : QStringLiteral("dashed");
    case xl::xlDashDot:
        return medium || thick ? QStringLiteral("mediumDashDot") : QStringLiteral("dashDot");
    case xl::xlDashDotDot:
        return medium || thick ? QStringLiteral("mediumDashDotDot") : QStringLiteral("dashDotDot");
    case xl::xlDot:
        return QStringLiteral("dotted");
    case xl::xlDouble:
        return QStringLiteral("double");
    case xl::xlSlantDashDot:
        return QStringLiteral("slantDashDot");
    // A line style outside the cases is still written as a thin continuous line, not dropped.
    default:
        return QStringLiteral("thin");
    }
}

void BorderFromName(const QString& n, int* lineStyle, int* weight)
{
    struct Entry {
        const char16_t* name;
        int style, weight;
    };
    static const Entry table[] = {
        {u"thin", xl::xlContinuous, xl::xlThin},
        {u"medium", xl::xlContinuous, xl::xlMedium},
        {u"thick", xl::xlContinuous, xl::xlThick},
        {u"hair", xl::xlContinuous, xl::xlHairline},
        {u"dashed", xl::xlDash, xl::xlThin},
        {u"mediumDashed", xl::xlDash, xl::xlMedium},
        {u"dashDot", xl::xlDashDot, xl::xlThin},
        {u"mediumDashDot", xl::xlDashDot, xl::xlMedium},
        {u"dashDotDot", xl::xlDashDotDot, xl::xlThin},
        {u"mediumDashDotDot", xl::xlDashDotDot, xl::xlMedium},
        {u"dotted", xl::xlDot, xl::xlThin},
        {u"double", xl::xlDouble, xl::xlThin},
        {u"slantDashDot", xl::xlSlantDashDot, xl::xlThin},
    };
    for (const Entry& e : table) {
        // Exact, case-sensitive match; a name not in the table leaves the loop and gives no line
        // with a thin weight.
        if (n == QStringView(e.name)) {
            *lineStyle = e.style;
            *weight = e.weight;
            return;
        }
    }
    *lineStyle = xl::xlLineStyleNone;
    *weight = xl::xlThin;
}

// Downward angles become 91-180: -45 gives 90+45 = 135, and -120 is clamped to 180; 120 upward is
// clamped to 90.
int TextRotationOf(int orientation)
{
    if (orientation >= 0)
        return std::min(orientation, 90);
    return 90 + std::min(-orientation, 90);
}

int OrientationOf(int r)
{
    // The inverse of TextRotationOf: 135 gives -(135-90) = -45.
    if (r >= 0 && r <= 90)
        return r;
    if (r > 90 && r <= 180)
        return -(r - 90);
    // Negative values and anything above 180 also give 0.
    return 0; // 255 (stacked letters) is not held by the model
}

QString HorizontalName(int h)
{
    switch (h) {
    case xl::xlLeft:
        return QStringLiteral("left");
    case xl::xlCenter:
        return QStringLiteral("center");
    case xl::xlRight:
        return QStringLiteral("right");
    case xl::xlJustify:
        return QStringLiteral("justify");
    case xl::xlDistributed:
        return QStringLiteral("distributed");
    case xl::xlCenterAcrossSelection:
        return QStringLiteral("centerContinuous");
    default:
        return {};
    }
}

// Any other name, the empty one included, reads as general alignment, which HorizontalName writes
// as "" and so round-trips.
int HorizontalOf(const QString& n)
{
    if (n == u"left")
        return xl::xlLeft;
    if (n == u"center")
        return xl::xlCenter;
    if (n == u"right")
        return xl::xlRight;
    if (n == u"justify")
        return xl::xlJustify;
    if (n == u"distributed")
        return xl::xlDistributed;
    if (n == u"centerContinuous")
        return xl::xlCenterAcrossSelection;
    return xl::xlGeneral;
}

QString VerticalName(int v)
{
    switch (v) {
    case xl::xlTop:
        return QStringLiteral("top");
    case xl::xlCenter:
        return QStringLiteral("center");
    case xl::xlJustify:
        return QStringLiteral("justify");
    case xl::xlDistributed:
        return QStringLiteral("distributed");
    default:
        return {};
    }
}

// Bottom is the default both ways: VerticalName gives "" for it, and an absent or unknown name
// reads back as xlBottom.
int VerticalOf(const QString& n)
{
    if (n == u"top")
        return xl::xlTop;
    if (n == u"center")
        return xl::xlCenter;
    if (n == u"justify")
        return xl::xlJustify;
    if (n == u"distributed")
        return xl::xlDistributed;
    return xl::xlBottom;
}

double FileWidthOfChars(double chars)
{
    const int px = Worksheet::ColumnWidthToPixels(chars);
    // Pixels over 7 px per digit, floored to a 1/256 step: 64 px gives floor(64/7*256)/256 =
    // 2340/256 = 9.140625.
    return std::floor(px / 7.0 * 256.0) / 256.0;
}

double CharsOfFileWidth(double w)
{
    // Zero, negative and NaN widths all give 0, since NaN fails the comparison too.
    if (!(w > 0))
        return 0;
    // floor(128/7) is 18: 9.140625 gives floor((2340+18)/256*7) = floor(64.48) = 64 px.
    const double px = std::floor((256.0 * w + std::floor(128.0 / 7.0)) / 256.0 * 7.0);
    // Under 12 px the margin is scaled away in proportion; otherwise 5 px are removed: (64-5)/7
    // rounds to 8.43.
    const double chars = px < 12 ? px / 12.0 : (px - 5) / 7.0;
    return std::round(chars * 100.0) / 100.0;
}

QString BuiltinNumberFormat(int id)
{
    // Ids with no case, such as 5-8 and 23-36, give "".
    switch (id) {
    case 0:
        return QStringLiteral("General");
    case 1:
        return QStringLiteral("0");
    case 2:
        return QStringLiteral("0.00");
    case 3:
        return QStringLiteral("#,##0");
    case 4:
        return QStringLiteral("#,##0.00");
    case 9:
        return QStringLiteral("0%");
    case 10:
        return QStringLiteral("0.00%");
    case 11:
        return QStringLiteral("0.00E+00");
    case 12:
        return QStringLiteral("# ?/?");
    case 13:
        return QStringLiteral("# ?\?/??");
    case 14:
        return QStringLiteral("mm-dd-yy");
    case 15:
        return QStringLiteral("d-mmm-yy");
    case 16:
        return QStringLiteral("d-mmm");
    case 17:
        return QStringLiteral("mmm-yy");
    case 18:
        return QStringLiteral("h:mm AM/PM");
    case 19:
        return QStringLiteral("h:mm:ss AM/PM");
    case 20:
        return QStringLiteral("h:mm");
    case 21:
        return QStringLiteral("h:mm:ss");
    case 22:
        return QStringLiteral("m/d/yy h:mm");
    case 37:
        return QStringLiteral("#,##0 ;(#,##0)");
    case 38:
        return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39:
        return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40:
        return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45:
        return QStringLiteral("mm:ss");
    case 46:
        return QStringLiteral("[h]:mm:ss");
    case 47:
        return QStringLiteral("mmss.0");
    case 48:
        return QStringLiteral("##0.0E+0");
    case 49:
        return QStringLiteral("@");
    default:
        return {};
    }
}

bool IsErrorCode(QStringView code)
{
    // Matched exactly and case-sensitively; "#n/a" is not an error code.
    static const char16_t* const codes[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                                            u"#NAME?", u"#NUM!",   u"#N/A",    u"#GETTING_DATA"};
    for (const char16_t* c : codes)
        if (code == QStringView(c))
            return true;
    return false;
}

} // namespace zk::xlsxfmt
