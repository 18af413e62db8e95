/*
 * Places a logo picture in a box on a sheet, and shrinks a cell's font when its text is long; the
 * two functions share no state.
 */
#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Worksheet.h"

#include <QFileInfo>

namespace zk {

void clsKalvexForming::LogoInsert(Worksheet& sheet, const QString& sLogoPath, float Left, float Top, float Width,
                                  float Height)
{
    if (sLogoPath.isEmpty())
        return;
    // A logo is an ornament: whatever fails here never stops forming.
    try {
        if (!QFileInfo(sLogoPath).isFile()) {
            prompter().Message(QStringLiteral("Файл логотипа не найден"), MsgIcon::Warning, MsgButtons::Ok);
            return;
        }
        // The picture is inset by 1 % of the width on every side, height included: a 100 x 40 box
        // at (10, 5) becomes 98 x 38 at (11, 6).
        const float d = Width * 0.01f;
        Width -= 2 * d;
        Height -= 2 * d;
        Left += d;
        Top += d;
        Shape shape = sheet.Shapes().AddPicture(sLogoPath, false, true, Left, Top, Width, Height);
        shape.set_Name(QStringLiteral("LOGO"));
    } catch (const SheetError&) {
    }
}

int clsKalvexForming::FontSizeByTextLen(const Range& cell)
{
    const int n = static_cast<int>(cell.Text().value_or(QString()).size());
    // Text of 11 or 12 characters gets size 10, and 13 or more gets size 8; shorter text keeps its
    // size, and a cell without text counts as 0.
    if (n > 10)
        cell.Font().set_Size(n <= 12 ? 10 : 8);
    return n;
}

} // namespace zk
