#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "documents/SheetRows.h"
#include "model/ComponentName.h"

namespace zk {

class clsAttrComp;
struct VariantTexts;
struct ProgramSettings;

// What the sheet builders read besides the sheet: the components of the loaded design, the
// program's options and the learned line breaks.
struct BuildSource {
    const std::vector<std::unique_ptr<clsAttrComp>>& garrComps;
    const ProgramSettings& settings;
    LineBreakLookup lineBreaks;
    BuildProgress progress;
    ColumnWidths columnWidths; // the printed widths texts are broken to fit; empty: never broken
};

// Walks the records of a document of `variants` whose names are printed in `layout`: every
// component its constant or its variable data takes (ConstOrVariSections over these variants
// and the names as this document prints them, whatever the main window shows), once for each variant row it belongs to; a constant-data component gives one record
// in all. A record reads the texts its variant prints (clsAttrComp::PrintedTextsForVariant),
// so a segment of a variant that the document does not hold never reaches it. A constant record
// reads as the first variant row: every chosen variant prints it alike, or it would not be
// constant, so it prints what each variant's own document prints. A document without
// variants (one row with no number) reads the texts with no variant. `record` is given the
// component, its index, the texts of the record, the variant row and whether the record is
// constant data, and answers whether it wrote a record or passed this variant over (a part
// not fitted there, say).
enum class RecordAnswer { Written, PassedOver };
using RecordVisitor = std::function<RecordAnswer(const clsAttrComp& comp, size_t index, const VariantTexts& texts,
                                                 const VariantRow& row, bool constant)>;
void ForEachComponentRecord(const BuildSource& src, const VariantRows& variants, NameLayout layout,
                            const RecordVisitor& record);

// The raw table of a builder: one marker row per variant (only its number in colVarNum),
// the records appended after them; `width` cells a row.
using RawTable = std::vector<std::vector<QString>>;
RawTable MarkerRows(const VariantRows& variants, int width, int colVarNum);
// Writes the table from `firstRow` down, every cell as a text but the quantity, which is a
// number as a typed "1" would be; gives the last row written.
int WriteRawTable(const SheetRows& rows, const RawTable& table, int firstRow);

// ---- List of elements ---------------------------------------------------------------------

// Fills a blanked list-of-elements sheet (header laid out) from the components: records
// from `firstRow` (3), variant sections, groups with plural headings, merged designators,
// names and notes over rows, then the document notes. `noteLines` are changed in place
// (numbered items indented).
void PE_Create(Worksheet& sheet, const VariantRows& variants, QStringList& noteLines, bool blankAfterComma,
               int firstRow, const BuildSource& src);
void VarDataBlockPE(const SheetRows& rows, const VariantRows& variants, const QString& base, int firstRow, int colNaim,
                    int colVarNum);
void GroupPERows(const SheetRows& rows, bool groupElements);

// ---- Specification and purchased-items list ---------------------------------------------------

inline const QString kKindPE = QStringLiteral("Перечень элементов");
inline const QString kKindSP = QStringLiteral("Спецификация");
inline const QString kKindVP = QStringLiteral("Ведомость покупных изделий");
inline const QString kKindRC = QStringLiteral("Расчет надежности");

// Fills a specification (`kind` == "Спецификация") or a purchased-items list (any other
// kind) below `startRow`: the first data row is startRow + 2. `firstPosition` > 0 numbers
// the positions of a specification from that number. A failed step is reported once
// ("SP_VP_Create: <description>") and ends the build; the sheet keeps what was written.
void SP_VP_Create(Worksheet& sheet, const VariantRows& variants, QStringList& noteLines, int firstPosition,
                  int startRow, const QString& kind, bool blankAfterComma, const BuildSource& src,
                  class Prompter* prompter);

// The steps of SP_VP_Create (exposed for tests).
void SortRowBlocks(const SheetRows& rows, int firstRow, int k1, int k2, int k3);
void SortingByRefDes(const SheetRows& rows, int firstRow, int lastRow);
void InsertGroupHeadings(const SheetRows& rows, int firstRow, bool isSpec);
void VarDataBlockSP(const SheetRows& rows, const VariantRows& variants, const QString& base, int firstRow, bool isSpec);
void NumberPositions(const SheetRows& rows, int firstPosition, int firstRow);
// The font size of a position number: 14 below 10, 13 below 100, 12 below 1000, 11 below
// 10000, else 9.
double PositionFontSize(long long position);

// The column maps of the builders.
ColumnMap ColumnsPE(bool withZone);
ColumnMap ColumnsSP();
ColumnMap ColumnsVP();

} // namespace zk
