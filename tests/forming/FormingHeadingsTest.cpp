// Headings stand on the sheet of the record they head: a page end that falls below a section
// heading, a variant's heading block or the variable-data heading, and above their first
// record, takes them to the next page, in the page-splitter marks of the editable sheet and
// on the formed sheets read back from the saved workbook, for every kind with record moving.
#include "FormingFixture.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"

#include <gtest/gtest.h>

#include <map>

namespace zk::test {
namespace {

// A row of a fixture: its cells from column A parted by "|"; a heading's text is written as
// the document builders write it, centred, and underlined when `underlined`.
struct FixtureRow {
    int row;
    QString cells;
    bool heading = false;
    bool underlined = false;
};

struct HeadingCase {
    const char* name;
    int sod;
    int variants; // of a group specification: beyond ten, forming moves its records
    std::vector<FixtureRow> rows;
    const char* beginsNextPage; // the text that the move brings to the next page's first row
                                // (nullptr: the page end is left where it is)
};

// The page model of an editable sheet: the last row of the first page and the rows of every
// further one.
struct PageModel {
    int firstRow, rows1, rows2;
    int PageOf(int r) const { return r <= rows1 ? 1 : 2 + (r - rows1 - 1) / rows2; }
};

PageModel ModelOf(int sod)
{
    switch (sod) {
    case ds::SPB_EDIT:
        return {5, 12, 17};
    case ds::VPA_EDIT:
        return {3, 25, 28};
    default:
        return {2, 24, 29};
    }
}

// One text of each fixture row that is not a number, in the order of the rows, and which of
// them are headings.
struct Tracked {
    QString text;
    bool heading;
};

std::vector<Tracked> TrackedTexts(const HeadingCase& c)
{
    std::vector<Tracked> out;
    for (const FixtureRow& f : c.rows)
        for (const QString& cell : f.cells.split(u'|')) {
            bool number = false;
            cell.toInt(&number);
            if (!cell.isEmpty() && !number) {
                out.push_back({cell, f.heading});
                break;
            }
        }
    return out;
}

// Every row of the sheet that shows `text` (trimmed) in some cell, top to bottom.
std::vector<int> RowsShowing(Worksheet& ws, const QString& text)
{
    std::vector<int> rows;
    ws.ForEachStoredCell(ws.UsedArea(), [&](int r, int c, const Cell&) {
        if (ws.CellText(r, c).trimmed() == text)
            rows.push_back(r);
    });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The texts of the sheet's cells row by row, columns A to Q.
QStringList CellTexts(Worksheet& ws)
{
    QStringList rows;
    for (int r = 1; r <= ws.LastUsedRow(); ++r) {
        QStringList cells;
        for (int c = 1; c <= 17; ++c)
            cells << ws.CellText(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Each text of the fixture shows `copies` times, the copies in the fixture's order, and each
// heading on the page of the first row after it that is not a heading: no page ends in
// headings whose record begins the next one.
void ExpectHeadingsWithTheirRecords(Worksheet& ws, const HeadingCase& c, int copies,
                                    const std::function<int(int)>& pageOf)
{
    const std::vector<Tracked> texts = TrackedTexts(c);
    std::vector<std::vector<int>> rows;
    for (const Tracked& t : texts) {
        rows.push_back(RowsShowing(ws, t.text));
        ASSERT_EQ(rows.back().size(), size_t(copies)) << t.text.toStdString() << " lost or doubled";
    }
    for (int k = 0; k < copies; ++k) {
        for (size_t i = 1; i < texts.size(); ++i)
            EXPECT_LT(rows[i - 1][size_t(k)], rows[i][size_t(k)])
                << texts[i - 1].text.toStdString() << " / " << texts[i].text.toStdString() << " out of order";
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!texts[i].heading)
                continue;
            size_t record = i + 1;
            while (record < texts.size() && texts[record].heading)
                ++record;
            if (record == texts.size())
                continue;
            EXPECT_EQ(pageOf(rows[i][size_t(k)]), pageOf(rows[record][size_t(k)]))
                << texts[i].text.toStdString() << " stands on another page than " << texts[record].text.toStdString();
        }
    }
}

class HeadingsTest : public FormingTest {
protected:
    // Writes the case's editable sheet into `sheet`.
    void Fill(const WorksheetPtr& sheet, const HeadingCase& c)
    {
        kalvex.DocumentBlank(sheet, c.sod, std::max(c.variants, 10), false);
        if (c.sod == ds::SPB_EDIT) {
            kalvex.ColumnsWidthAndHead_SPB(true, c.variants);
            for (int k = 1; k <= c.variants; ++k) {
                const int col = k <= 10 ? 5 + k : 6 + k;
                sheet->Cells(2, col).set_Value(k == 1 ? QStringLiteral("-")
                                                      : QStringLiteral("%1").arg(k - 1, 2, 10, QChar(u'0')));
                sheet->Cells(3, col).set_Value(QStringLiteral("О1"));
            }
        }
        for (const FixtureRow& f : c.rows) {
            sheet->Rows(f.row).set_RowHeight(26);
            const QStringList parts = f.cells.split(u'|');
            for (int k = 0; k < parts.size(); ++k) {
                if (parts[k].isEmpty())
                    continue;
                const Range cell = sheet->Cells(f.row, k + 1);
                cell.set_Value(parts[k]);
                if (f.heading) {
                    cell.set_HorizontalAlignment(xl::xlCenter);
                    if (f.underlined)
                        cell.Font().set_Underline(xl::xlUnderlineStyleSingle);
                }
            }
        }
    }
};

// One-row records of a kind in rows `first` to `last`, each naming its number in `name` (and
// in its designator of the letter given, in a list of elements).
std::vector<FixtureRow> Records(int sod, int first, int last,
                                const QString& name = QStringLiteral("Резистор Р1-12 %1 кОм"), QChar letter = u'R')
{
    std::vector<FixtureRow> rows;
    for (int r = first; r <= last; ++r) {
        const QString n = name.arg(r - first + 1);
        switch (sod) {
        case ds::PE_EDIT:
            rows.push_back({r, QStringLiteral("%1%2|%3|1").arg(letter).arg(r - first + 1).arg(n)});
            break;
        case ds::VPA_EDIT:
            rows.push_back({r, QStringLiteral("|%1|||||1|||1").arg(n)});
            break;
        default:
            rows.push_back({r, QStringLiteral("||%1||%2|1").arg(r - first + 1).arg(n)});
        }
    }
    return rows;
}

std::vector<FixtureRow> With(std::vector<FixtureRow> rows, const std::vector<FixtureRow>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

const QString kVarData = QStringLiteral("Переменные данные для исполнений");
const QString kVariant = QStringLiteral("АБВГ.468332.015-01");
const QString kLitera = QStringLiteral("Лит. \"О1\"");

std::vector<HeadingCase> Cases()
{
    const auto name = [](const QString& text) { return QStringLiteral("|") + text; };        // list columns
    const auto specName = [](const QString& text) { return QStringLiteral("||||") + text; }; // E
    return {
        {"list of elements: a variant's headings above a group heading on the next page", ds::PE_EDIT, 0,
         With(Records(ds::PE_EDIT, 2, 16), {{18, name(kVarData), true, true},
                                            {20, name(kVariant), true, true},
                                            {21, name(kLitera), true},
                                            {25, name("Конденсаторы К10-17в"), true},
                                            {26, "C1|0,1 мкФ|2"}}),
         "Переменные данные для исполнений"},
        {"list of elements: a group heading on the page end", ds::PE_EDIT, 0,
         With(Records(ds::PE_EDIT, 2, 22), {{24, name("Конденсаторы К10-17в"), true}, {25, "C1|0,1 мкФ|2"}}),
         "Конденсаторы К10-17в"},
        {"list of elements: a variant without records ends the page", ds::PE_EDIT, 0,
         With(Records(ds::PE_EDIT, 2, 18), {{20, name(kVariant), true, true},
                                            {21, name(kLitera), true},
                                            {24, name("Отсутствуют")},
                                            {26, name("АБВГ.468332.015-02"), true, true},
                                            {27, "R40|Резистор 1 кОм|1"}}),
         nullptr},
        {"specification: a variant's designation, litera and section heading above an empty page end", ds::SPA_EDIT, 0,
         With(Records(ds::SPA_EDIT, 2, 18), {{20, specName(kVariant), true, true},
                                             {21, specName(kLitera), true},
                                             {23, specName("Прочие изделия"), true, true},
                                             {25, "||30||Конденсатор К10-17в 0,1 мкФ|2|C1, C2"}}),
         "АБВГ.468332.015-01"},
        {"specification: the variable-data heading in the designation column", ds::SPA_EDIT, 0,
         With(Records(ds::SPA_EDIT, 2, 21), {{23, "|||" + kVarData, true, true},
                                             {25, specName(kVariant), true, true},
                                             {26, specName(kLitera), true},
                                             {28, specName("Прочие изделия"), true, true},
                                             {30, "||30||Конденсатор К10-17в 0,1 мкФ|2|C1, C2"}}),
         "Переменные данные для исполнений"},
        {"specification: a record's name going on at the page end stays", ds::SPA_EDIT, 0,
         With(Records(ds::SPA_EDIT, 2, 18), {{19, "||30||Резистор Р1-12-0,125"},
                                             {20, "||||10 кОм"},
                                             {21, "||||± 5 %"},
                                             {22, "||||ШКАБ.434110.002 ТУ"},
                                             {23, "||||поставка"},
                                             {24, "||||АО \"Поставщик\""},
                                             {26, specName(kVariant), true, true},
                                             {27, "||31||Конденсатор К10-17в 0,1 мкФ|2|C1, C2"}}),
         nullptr},
        {"purchased items: a variant's headings and a group heading", ds::VPA_EDIT, 0,
         With(Records(ds::VPA_EDIT, 3, 20), {{22, name(kVarData), true, true},
                                             {24, name(kVariant), true, true},
                                             {25, name(kLitera), true},
                                             {27, name("Конденсаторы"), true},
                                             {28, "|К10-17в 0,1 мкФ|ОЖ0.460.107ТУ||||2|||2"}}),
         "Переменные данные для исполнений"},
        {"list of elements: a variant's headings two empty rows above group headings and a split record", ds::PE_EDIT,
         0,
         With(Records(ds::PE_EDIT, 2, 15), {{17, name(kVariant), true, true},
                                            {18, name(kLitera), true},
                                            {21, name("Конденсаторы К10-17в"), true},
                                            {22, name("Конденсаторы К53-68"), true},
                                            {23, "C40, C41,|47 мкФ ± 20 %|3"},
                                            {24, "C42|-в АДПК.673546.004"},
                                            {25, "|ТУ"},
                                            {27, "C1|0,1 мкФ|2"}}),
         "АБВГ.468332.015-01"},
        {"specification: a variant's headings two empty rows above a section and a split record", ds::SPA_EDIT, 0,
         With(Records(ds::SPA_EDIT, 2, 13), {{15, "|||" + kVarData, true, true},
                                             {17, specName(kVariant), true, true},
                                             {18, specName(kLitera), true},
                                             {21, specName("Прочие изделия"), true, true},
                                             {23, "||30||Конденсатор К53-68|3|C40-"},
                                             {24, "||||-47 мкФ ± 20 % -в||C42"},
                                             {25, "||||АДПК.673546.004 ТУ"},
                                             {27, "||31||Конденсатор К10-17в 0,1 мкФ|2|C1, C2"}}),
         "Переменные данные для исполнений"},
        {"purchased items: a variant's headings three empty rows above a group heading and a split item", ds::VPA_EDIT,
         0,
         With(Records(ds::VPA_EDIT, 3, 16), {{18, name(kVariant), true, true},
                                             {19, name(kLitera), true},
                                             {23, name("Конденсаторы"), true},
                                             {24, "|К53-68-47 мкФ|||||3|||3"},
                                             {25, "|± 20 % -в||АДПК.673546.004 ТУ"},
                                             {26, "|||ТУ"},
                                             {28, "|К10-17в 0,1 мкФ|ОЖ0.460.107ТУ||||2|||2"}}),
         "АБВГ.468332.015-01"},
        {"group specification: a section heading above an empty page end", ds::SPB_EDIT, 11,
         With(Records(ds::SPB_EDIT, 5, 9), {{11, specName("Прочие изделия"), true, true}, {13, "||30||Конденсатор|2"}}),
         "Прочие изделия"},
    };
}

TEST_F(HeadingsTest, PageSplitterMarksTakeHeadingsToTheirRecord)
{
    for (const HeadingCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        WorksheetPtr sheet = book->Add();
        Fill(sheet, c);
        const QStringList before = CellTexts(*sheet);
        bool guard = false;
        face.PageSpliterUpdate(sheet, nullptr, guard, true);
        const PageModel m = ModelOf(c.sod);
        ExpectHeadingsWithTheirRecords(*sheet, c, 1, [&](int r) { return m.PageOf(r); });
        if (c.beginsNextPage) {
            const std::vector<int> rows = RowsShowing(*sheet, QString::fromUtf8(c.beginsNextPage));
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0], m.rows1 + 1);
        } else {
            EXPECT_EQ(CellTexts(*sheet), before) << "a page end with no heading at its foot moved";
        }
        EXPECT_EQ(sheet->ReadEdge(m.rows1, 1, kEdgeBottom).lineStyle, xl::xlDashDot);
    }
}

TEST_F(HeadingsTest, FormedSheetsEndInNoHeadings)
{
    const std::vector<HeadingCase> cases = Cases();
    for (size_t k = 0; k < cases.size(); ++k) {
        const HeadingCase& c = cases[k];
        SCOPED_TRACE(c.name);
        Application application;
        WorkbookPtr formed = application.WorkbooksAdd();
        WorksheetPtr sheet = formed->Worksheets(1);
        Fill(sheet, c);
        clsAttDoc d = Record();
        // For printing, with records kept whole.
        face.Forming(d, sheet, QStringLiteral("Код"), 1, true, true, true, false, false, false, true);
        const QString path = ArtifactsDir() + QStringLiteral("/headings-%1.xlsx").arg(k + 1);
        XlsxWriter::Save(*formed, path);
        WorkbookPtr loaded = XlsxReader::Load(path);
        Worksheet& read = *loaded->Worksheets(1);
        const std::vector<int> breaks = read.ManualBreaks();
        ASSERT_FALSE(breaks.empty());
        ExpectHeadingsWithTheirRecords(read, c, c.variants > 10 ? 2 : 1, [&](int r) {
            return 1 + int(std::count_if(breaks.begin(), breaks.end(), [r](int b) { return b <= r; }));
        });
    }
}

// The case with `k` more one-row records at the top of its table: everything below moves
// down by k rows.
HeadingCase Shifted(const HeadingCase& c, int k)
{
    const int first = ModelOf(c.sod).firstRow;
    HeadingCase shifted = c;
    shifted.rows = Records(c.sod, first, first + k - 1, QStringLiteral("Конденсатор %1 пФ"), u'L');
    for (FixtureRow f : c.rows) {
        f.row += k;
        shifted.rows.push_back(f);
    }
    return shifted;
}

// Wherever a page end falls in a case's rows, no page ends in headings whose record begins
// the next one: each case is shifted down one row at a time until a page end has passed over
// every one of its rows, in the marks of the editable sheet and on the sheets formed for
// printing and read back from the saved workbook.
TEST_F(HeadingsTest, NoPageEndLeavesHeadingsAtItsFoot)
{
    for (const HeadingCase& base : Cases()) {
        const PageModel m = ModelOf(base.sod);
        for (int k = 0; k <= m.rows2; ++k) {
            const HeadingCase c = Shifted(base, k);
            SCOPED_TRACE(std::string(c.name) + ", shifted by " + std::to_string(k));
            WorksheetPtr marked = book->Add();
            Fill(marked, c);
            bool guard = false;
            face.PageSpliterUpdate(marked, nullptr, guard, true);
            ExpectHeadingsWithTheirRecords(*marked, c, 1, [&](int r) { return m.PageOf(r); });

            Application application;
            WorkbookPtr formed = application.WorkbooksAdd();
            WorksheetPtr sheet = formed->Worksheets(1);
            Fill(sheet, c);
            clsAttDoc d = Record();
            face.Forming(d, sheet, QStringLiteral("Код"), 1, true, true, true, false, false, false, true);
            const QString path = ArtifactsDir() + QStringLiteral("/headings-swept.xlsx");
            XlsxWriter::Save(*formed, path);
            WorkbookPtr loaded = XlsxReader::Load(path);
            Worksheet& read = *loaded->Worksheets(1);
            const std::vector<int> breaks = read.ManualBreaks();
            ExpectHeadingsWithTheirRecords(read, c, c.variants > 10 ? 2 : 1, [&](int r) {
                return 1 + int(std::count_if(breaks.begin(), breaks.end(), [r](int b) { return b <= r; }));
            });
            if (HasFailure())
                return; // one case's trace says enough
        }
    }
}

} // namespace
} // namespace zk::test
