#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/CellValue.h"

namespace zk {

class Worksheet;

// A reference inside a formula. Coordinates are absolute sheet positions; the $ flags only
// say how the reference is written and how it moves when the formula is copied.
struct FormulaRef {
    Worksheet* sheet = nullptr; // nullptr: the sheet that holds the formula
    Area area;
    bool isArea = false;
    bool r1Abs = false, c1Abs = false, r2Abs = false, c2Abs = false;
    bool invalid = false; // its cells were deleted: #REF!
};

struct FormulaNode {
    enum Kind { Number, String, Bool, Ref, Missing, Negate, Binary, Call };
    Kind kind = Missing;
    double number = 0;
    QString text; // String literal, operator ("&", "=", "<>", ...) or function name
    FormulaRef ref;
    std::vector<FormulaNode> args;
};

// The small formula language of the program's own formulas: references in A1 and R1C1
// notation (relative and absolute, to other sheets by bare or quoted name), numbers,
// string literals with doubled quotes, "&", the comparisons, IF and UPPER. Anything else
// is refused, so no other text can become a formula.
class Formula {
public:
    enum class Notation { Any, R1C1 };

    // Parses text beginning with "=" for the cell (row, col) of host. Throws SheetError
    // 1004 for text outside the language or a sheet that does not exist.
    static std::unique_ptr<Formula> Parse(const QString& text, Worksheet& host, int row, int col,
                                          Notation notation = Notation::Any);

    QString ToA1(const Worksheet& host) const;
    QString ToR1C1(const Worksheet& host, int row, int col) const;
    CellValue Evaluate(Worksheet& host, int depth = 0) const;

    // Every reference, for the adjustments of insert and delete.
    void ForEachRef(const std::function<void(FormulaRef&)>& fn);
    // A copy moved by (dr, dc) as a copy and paste moves it: relative parts follow.
    std::unique_ptr<Formula> CloneMoved(int dr, int dc) const;

    const FormulaNode& Root() const { return m_root; }

private:
    FormulaNode m_root;
};

// A sheet name as a formula writes it: bare when it is letters, digits and "_" only and
// does not start with a digit, else in single quotes with quotes doubled.
QString FormulaSheetName(const QString& name);

} // namespace zk
