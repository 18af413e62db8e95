#pragma once
// How a reader finds the records of a formed list of elements, specification or
// purchased-items list read back from its workbook: the table rows of each sheet, which of
// them begin a record and which go on with one, and the sheets whose foot is left to headings.
#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Worksheet.h"
#include "workbook/DocumentState.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zk::test {

// The rows a formed list's table takes on each of its sheets, top to bottom: an A4 list rows
// 2-24 of its first sheet and 29 rows under the header copy of every next one, an A3 list
// rows 3-25 and 28 rows under its two header rows. The sheets that follow the table (change
// sheet, title page) show no header caption at their top and hold none.
inline std::vector<std::vector<int>> TableRowsBySheet(Worksheet& ws, bool a3, int captionColumn)
{
    const auto rows = [](int first, int last) {
        std::vector<int> v;
        for (int r = first; r <= last; ++r)
            v.push_back(r);
        return v;
    };
    std::vector<std::vector<int>> sheets{a3 ? rows(3, 25) : rows(2, 24)};
    const QString caption = ws.CellText(1, captionColumn);
    for (int top : ws.ManualBreaks()) {
        if (ws.CellText(top, captionColumn) != caption)
            break;
        sheets.push_back(a3 ? rows(top + 2, top + 29) : rows(top + 1, top + 29));
    }
    return sheets;
}

// What a table row of a formed list is to a reader of its records.
enum class TableRow { Empty, First, Continuation };

// How a reader tells the rows of a formed list by its header captions: the columns whose
// text begins a record and those a record goes on in. A purchased item begins with its name
// and a quantity. In the document notes at the end a note line begins at its indent.
class ListReader {
public:
    ListReader(Worksheet& ws, int formedState, const std::vector<std::vector<int>>& tableRows) : m_ws(ws)
    {
        const auto column = [&](const QString& caption) {
            for (int r = 1; r <= 2; ++r)
                for (int c = 3; c <= 46; ++c)
                    if (ws.CellText(r, c) == caption)
                        return c;
            ADD_FAILURE() << "no column " << caption.toStdString();
            return 0;
        };
        m_nameColumn = column(QStringLiteral("Наименование"));
        if (formedState == ds::PE_FORM) {
            m_first = {column(QStringLiteral("Кол."))};
            m_more = {column(QStringLiteral("Поз.\nобозна-\nчение")), column(QStringLiteral("Наименование")),
                      column(QStringLiteral("Примечание"))};
        } else if (formedState == ds::SPA_FORM) {
            m_first = {column(QStringLiteral("Формат")), column(QStringLiteral("Поз.")),
                       column(QStringLiteral("Обозначение")), column(QStringLiteral("Кол."))};
            m_more = {column(QStringLiteral("Наименование")), column(QStringLiteral("Приме-\nчание"))};
        } else {
            m_name = m_nameColumn;
            m_first = {column(QStringLiteral("на из-\nделие")), column(QStringLiteral("всего"))};
            for (int c = 4; c <= 46; ++c)
                m_more.push_back(c); // every column but the line numbers
        }
        for (const std::vector<int>& sheet : tableRows)
            for (int r : sheet)
                for (int c = 3; c <= 26 && m_notesTop == 0; ++c)
                    if (ws.CellText(r, c).trimmed().startsWith(QStringLiteral("Примечани"))) {
                        m_notesTop = r;
                        m_notesColumn = c;
                    }
    }

    TableRow Kind(int r) const
    {
        const auto shows = [&](int c) { return c > 0 && !m_ws.CellText(r, c).isEmpty(); };
        if (m_notesTop > 0 && r >= m_notesTop) {
            const QString text = m_ws.CellText(r, m_notesColumn);
            if (text.isEmpty())
                return TableRow::Empty;
            return text.startsWith(u' ') || text.startsWith(QStringLiteral("Примечани")) ? TableRow::First
                                                                                         : TableRow::Continuation;
        }
        const bool first = std::any_of(m_first.begin(), m_first.end(), shows) && (m_name == 0 || shows(m_name));
        if (first)
            return TableRow::First;
        return std::any_of(m_more.begin(), m_more.end(), shows) || shows(m_name) ? TableRow::Continuation
                                                                                 : TableRow::Empty;
    }
    int NameColumn() const { return m_nameColumn; }
    // The text of the row (r) in every column, for messages.
    QString Row(int r) const
    {
        QStringList texts;
        for (int c = 3; c <= 46; ++c)
            if (const QString t = m_ws.CellText(r, c); !t.isEmpty())
                texts << t;
        return QString::number(r) + u' ' + texts.join(u'|');
    }

private:
    Worksheet& m_ws;
    std::vector<int> m_first, m_more;
    int m_name = 0; // a purchased item's name, which its first row shows
    int m_nameColumn = 0;
    int m_notesTop = 0, m_notesColumn = 0;
};

// The rows at the foot of each sheet of a formed list but its last that are headings: the last
// filled rows, when they are neither a record's first row nor the rows that go on below it
// (a run of rows below an empty row that no first row begins), or the variable-data heading.
// A variant's "Отсутствуют" stands for its records. Each as "sheet k: texts".
inline QStringList SheetsEndingInHeadings(Worksheet& ws, int formedState)
{
    const bool a3 = formedState == ds::VPA_FORM;
    const auto sheets = TableRowsBySheet(ws, a3, a3 ? ColumnNumber(QStringLiteral("D")) : 3);
    const ListReader reader(ws, formedState, sheets);
    const auto texts = [&](int r) { return reader.Row(r).section(u' ', 1); };
    QStringList found;
    for (size_t k = 0; k + 1 < sheets.size(); ++k) {
        const std::vector<int>& rows = sheets[k];
        int s = int(rows.size()) - 1;
        while (s >= 0 && reader.Kind(rows[size_t(s)]) == TableRow::Empty)
            --s;
        if (s < 0)
            continue;
        const bool varData = texts(rows[size_t(s)]).contains(QStringLiteral("Переменные данные для исполнений"));
        if (reader.Kind(rows[size_t(s)]) != TableRow::Continuation && !varData)
            continue;
        QStringList foot;
        while (s >= 0 && reader.Kind(rows[size_t(s)]) == TableRow::Continuation)
            foot.prepend(texts(rows[size_t(s--)]));
        if (!varData && (s >= 0 && reader.Kind(rows[size_t(s)]) == TableRow::First))
            continue; // the rows of a record
        if (foot == QStringList{QStringLiteral("Отсутствуют")})
            continue;
        found
            << QStringLiteral("sheet %1: %2").arg(k + 1).arg(varData ? texts(rows[size_t(s + 1)]) : foot.join(u" / "));
    }
    return found;
}

// The texts of the name column in the table rows of every sheet, top to bottom, empty ones
// left out: the headings and records a reader finds, in their order.
inline QStringList FormedTableNames(Worksheet& ws, int formedState)
{
    const bool a3 = formedState == ds::VPA_FORM;
    const auto sheets = TableRowsBySheet(ws, a3, a3 ? ColumnNumber(QStringLiteral("D")) : 3);
    const ListReader reader(ws, formedState, sheets);
    QStringList names;
    for (const std::vector<int>& rows : sheets)
        for (int r : rows)
            if (const QString t = ws.CellText(r, reader.NameColumn()).trimmed(); !t.isEmpty())
                names << t;
    return names;
}

} // namespace zk::test
