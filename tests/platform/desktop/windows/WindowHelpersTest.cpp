/*
 * Checks three desktop helpers: a NUL-separated file filter turned into Qt's filter string, a
 * combo box's drop-down sized to its widest item, and text round-tripped through the clipboard.
 */
#include "platform/desktop/windows/Clipboard.h"
#include "platform/desktop/windows/WindowHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zk;

TEST(WindowHelpers, FilterConversion)
{
    // Description and pattern alternate, each ended by a NUL; the pairs join with ";;" and the
    // semicolons inside a pattern become spaces.
    const QString filter =
        QStringLiteral("Рисунки") + QChar(0) + "*.bmp;*.png" + QChar(0) + "Все файлы" + QChar(0) + "*.*" + QChar(0);
    EXPECT_EQ(FilterForQt(filter), QStringLiteral("Рисунки (*.bmp *.png);;Все файлы (*.*)"));
}

TEST(WindowHelpers, ComboDropDownWidthFollowsTheWidestItem)
{
    QComboBox combo;
    combo.resize(80, 20);
    QTimer timer;
    SetComboDropDownWidth(&combo, &timer, 0); // no items: the box's own width
    EXPECT_EQ(combo.view()->minimumWidth(), 80);

    const QString item = QStringLiteral("Резистор С2-33Н-0,25-10 кОм ±5% очень длинное имя");
    combo.addItem(item);
    SetComboDropDownWidth(&combo, &timer, 0);
    // The widest item's text advance plus 50 px; the call also leaves the timer running at 30 ms.
    EXPECT_EQ(combo.view()->minimumWidth(), QFontMetrics(combo.font()).horizontalAdvance(item) + 50);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 30);

    SetComboDropDownWidth(&combo, &timer, 1500); // capped at 100 px less 3
    EXPECT_EQ(combo.view()->minimumWidth(), 97);
}

TEST(Clipboard, TextRoundTrip)
{
    SetClipboardText(QStringLiteral("R1,R2,C5"));
    EXPECT_EQ(ClipboardText(), QStringLiteral("R1,R2,C5"));
}
