#pragma once
#include "platform/spreadsheet/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zk {

// The program's own card-form template "blanks.xlsx": sheet "1" (title sheet), "2" (first
// sheet of the list of cards), "2.1" (its continuation), "3" (list of lower-level card
// sets) and one sheet per card form, named by the card form number. Every page is rows
// 1 to 44 by columns A to BC on one column grid, A4 landscape, and prints on one sheet of
// paper; every cell the card-set builder writes has its field on the page.
//
// arrCards is the card table of the reference database as ArrayCards gives it (column 32
// the card form number, 33 its name, 1..31 the names of its values); a row without a
// card form number is passed over, and a number that is not a usable sheet name fails.
WorkbookPtr MakeCardsTemplate(const QList<QStringList>& arrCards);

// Makes the template and saves it as .xlsx at `path`. False with `error` on failure.
bool SaveCardsTemplate(const QList<QStringList>& arrCards, const QString& path, QString* error);

// The page geometry shared by the template and the card-set builder.
inline constexpr int kCardPageRows = 44;
inline constexpr int kCardPageCols = 55; // A..BC

// The box a card page's cell prints its text in (its merged area, or the cell), in points
// at the text's own size: what the print makes of its columns and rows, over the print's
// zoom, which sets the text smaller by as much.
struct CardPageBox {
    double width, height;
};
CardPageBox PrintedCardBox(const Worksheet& sheet, int row, int col);

// The print set-up of card pages: A4 landscape without margins, centred, at 97 %, so that
// every 44-row page prints on one sheet of paper.
void SetCardPagePrinting(Worksheet& sheet, const QString& printArea);

} // namespace zk
