#pragma once
#include <QString>

#include <array>
#include <vector>

namespace zk {

// A table of texts with two columns (0 caption or header, 1 change mark) and a fixed
// number of rows, addressed (column, row). Addresses outside the table read empty and
// are not stored.
class DocPropsTable {
public:
    explicit DocPropsTable(int rows = 0) : m_rows(static_cast<size_t>(rows < 0 ? 0 : rows)) {}
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    QString Text(int column, int row) const;
    void SetText(int column, int row, const QString& text);

private:
    std::vector<std::array<QString, 2>> m_rows;
};

inline constexpr int kDocPropsRows = 29;
inline constexpr int kTitPropsRows = 4;

// One row of the title-block panel: its caption, the record member it stands for (the name
// for clsAttDoc::GetByName) and that member's design attribute code; all empty for the six
// separator rows 3, 10, 14, 17, 21 and 25.
struct DocPropsRow {
    QString caption;
    QString member;
    QString code;
};
const std::array<DocPropsRow, kDocPropsRows>& DocPropsRows();

// One header of the card set's title sheet and the record member it belongs to.
struct TitPropsRow {
    QString header;
    QString member;
};
const std::array<TitPropsRow, kTitPropsRows>& TitPropsRows();

// The two caption tables of the title-block and title-page lists.
struct DocProps {
    DocPropsTable garrDocProps{kDocPropsRows};
    DocPropsTable garrTitProps{kTitPropsRows};
};

// Creates both tables anew (every change mark lost) and fills column 0 with the captions
// and headers.
void FillDocPropsCaptions(DocProps& props);

} // namespace zk
