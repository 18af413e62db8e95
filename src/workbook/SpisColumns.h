#pragma once
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace zk {

class Workbook;
class Worksheet;

// The register sheet of a document workbook and its 63 columns, in the order in which a new
// register gets them. Rows of the register are found by the text of their "Лист" cell.
inline const QString kSpisSheetName = QStringLiteral("список");
// The register of a workbook: the sheet named exactly "список"; nullptr when it has none.
std::shared_ptr<Worksheet> SpisSheetOf(const Workbook& book);

inline constexpr int kSpisColumnCount = 63;

// Indices (0-based) of the register columns.
enum SpisColumn : int {
    SPIS_FILE = 0,  // "Файл"
    SPIS_SHEET = 1, // "Лист"
    SPIS_OBOZ = 2,  // "Обозначение": first of the first group
    SPIS_NAIM = 3,
    SPIS_INDD = 31,     // "ДатаИнвНомДубл": last of the first group
    SPIS_OBOZ_LU = 32,  // "ОбозначениеЛУ"
    SPIS_DATETIME = 33, // "ДатаВремя": reserved, never written or read
    SPIS_TIT_YES = 34,  // "ТитЛистДа": first of the title-page columns
    SPIS_LAST = 62,
};

// The column map of one register: the column number (1-based) of each of the 63 columns,
// 0 for a column the register lacks.
using SpisColumns = std::array<int, kSpisColumnCount>;

// How one register column maps onto the document record. Empty names: the column is not
// moved that way.
struct SpisColumnDef {
    QString caption;
    QStringList olderCaptions; // further header texts accepted for the column
    QString writeMember;       // the record member written into the cell
    QString readMember;        // the record member set from the cell's displayed text
    QString linkMember;        // the record member set to a link to the cell
};

// The 63 column definitions in register order.
const std::array<SpisColumnDef, kSpisColumnCount>& SpisColumnDefs();

// The captions alone, in register order.
QStringList SpisCaptions();

// The link to a register cell: "=список!R<row>C<col>". These links, and only these, are
// texts of a record that a writer of title blocks may store as formulas.
QString SpisLinkText(int row, int col);

// True for exactly the link shape SpisLinkText builds (row and column within the sheet),
// with or without its leading "=" (the project link is kept without it).
bool IsSpisLinkText(const QString& text);

// The sub-address of cell A1 of a sheet for a hyperlink: "'name'!A1", an apostrophe inside
// the name doubled.
QString SheetA1SubAddress(const QString& sheetName);

} // namespace zk
