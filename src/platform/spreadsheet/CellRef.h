#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace zk {

// Sheet limits of the .xlsx format.
constexpr int kMaxRows = 1048576;
constexpr int kMaxCols = 16384;

// A rectangle of cells, 1-based and inclusive.
struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;

    int Rows() const { return r2 - r1 + 1; }
    int Cols() const { return c2 - c1 + 1; }
    long long Count() const { return static_cast<long long>(Rows()) * Cols(); }
    bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool Contains(const Area& a) const { return a.r1 >= r1 && a.r2 <= r2 && a.c1 >= c1 && a.c2 <= c2; }
    bool Intersects(const Area& a) const { return a.r1 <= r2 && a.r2 >= r1 && a.c1 <= c2 && a.c2 >= c1; }
    bool WholeRows() const { return c1 == 1 && c2 == kMaxCols; }
    bool WholeColumns() const { return r1 == 1 && r2 == kMaxRows; }
    bool IsSingleCell() const { return r1 == r2 && c1 == c2; }
    bool operator==(const Area&) const = default;
};

// Column letters: 1 -> "A", 28 -> "AB".
QString ColumnLetters(int col);
// "AB" -> 28; 0 for anything that is not a column name within the sheet.
int ColumnNumber(const QString& letters);

// Address of an area in A1 notation, absolute ("$A$1:$B$2") or relative ("A1:B2"); whole
// rows and columns as "$1:$3" and "$A:$C".
QString AreaAddressA1(const Area& a, bool rowAbs = true, bool colAbs = true);
// Address in R1C1 notation, absolute ("R1C1:R2C2") or relative to (baseRow, baseCol).
QString AreaAddressR1C1(const Area& a, bool absolute, int baseRow = 1, int baseCol = 1);

// Parses an A1 address list as Range(text) takes it: "A1", "$A$1:B2", "A:C", "3:5",
// "A1:B2,D4". Returns nothing when the text is not such an address.
std::optional<std::vector<Area>> ParseA1Areas(const QString& text);

} // namespace zk
