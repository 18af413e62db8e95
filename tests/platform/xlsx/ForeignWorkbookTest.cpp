// Workbooks made by other programs: openpyxl writes one in the 1904 date system with
// truth values, error values, hidden rows and columns and escaped texts, and LibreOffice
// converts it with its own zip layout. Each loads as openpyxl reads it, saves, is read
// the same by openpyxl, and loads again unchanged.
#include <QDate>
#include <QJsonArray>
#include <map>
#include <set>

#include "platform/spreadsheet/Worksheet.h"
#include "XlsxFixture.h"

namespace zk::test {
namespace {

// What a workbook holds of the values and flags under test, for comparing two loads.
struct Snapshot {
    bool date1904 = false;
    std::map<QString, std::map<QString, std::tuple<int, double, QString, QString>>> cells; // kind, number, text, shown
    std::map<QString, std::set<int>> hiddenRows, hiddenCols;
    bool operator==(const Snapshot&) const = default;
};

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "date1904=" << s.date1904;
    for (const auto& [sheet, cells] : s.cells)
        for (const auto& [a1, v] : cells)
            *os << "\n  " << sheet.toStdString() << '!' << a1.toStdString() << " kind " << std::get<0>(v) << " "
                << std::get<1>(v) << " \"" << std::get<2>(v).toStdString() << "\" shown \""
                << std::get<3>(v).toStdString() << '"';
    for (const auto& [sheet, rows] : s.hiddenRows)
        for (int r : rows)
            *os << "\n  " << sheet.toStdString() << " hidden row " << r;
    for (const auto& [sheet, cols] : s.hiddenCols)
        for (int c : cols)
            *os << "\n  " << sheet.toStdString() << " hidden column " << c;
}

Snapshot Snap(Workbook& book)
{
    Snapshot s;
    s.date1904 = book.Date1904();
    for (const WorksheetPtr& ws : book.SheetList()) {
        const Area used = ws->UsedArea();
        for (int r = 1; r <= used.r2; ++r) {
            if (ws->RowHidden(r))
                s.hiddenRows[ws->Name()].insert(r);
            for (int c = 1; c <= used.c2; ++c) {
                const CellValue v = ws->RawValue(r, c);
                if (!v.IsEmpty())
                    s.cells[ws->Name()][ColumnLetters(c) + QString::number(r)] = {v.kind, v.number, v.text,
                                                                                  ws->CellText(r, c)};
            }
        }
        for (int r = used.r2 + 1; r <= 50; ++r)
            if (ws->RowHidden(r))
                s.hiddenRows[ws->Name()].insert(r);
        for (int c = 1; c <= 30; ++c)
            if (ws->ColumnHidden(c))
                s.hiddenCols[ws->Name()].insert(c);
    }
    return s;
}

std::set<int> IntSet(const QJsonValue& v)
{
    std::set<int> out;
    for (const QJsonValue& x : v.toArray())
        out.insert(x.toInt());
    return out;
}

// The book holds what openpyxl reads from `file`: the date system, every cell's kind and
// value (dates as the dates openpyxl computes), and the hidden rows and columns. Texts
// with _xHHHH_ sequences are left out: openpyxl does not decode them.
void ExpectAsOpenpyxlReads(Workbook& book, const QString& file)
{
    const QJsonObject all = ReadWithOpenpyxl(file);
    ASSERT_FALSE(all.isEmpty());
    EXPECT_EQ(book.Date1904(), all[u"date1904"].toBool()) << file.toStdString();
    const QJsonObject sheets = all[u"sheets"].toObject();
    ASSERT_EQ(book.Count(), sheets.size());
    for (auto it = sheets.begin(); it != sheets.end(); ++it) {
        Worksheet& ws = *book.Worksheets(it.key());
        const QJsonObject s = it.value().toObject();
        const QJsonObject cells = s[u"cells"].toObject();
        for (auto c = cells.begin(); c != cells.end(); ++c) {
            const auto areas = ParseA1Areas(c.key());
            ASSERT_TRUE(areas && areas->size() == 1) << c.key().toStdString();
            const int row = areas->front().r1, col = areas->front().c1;
            const QJsonObject cell = c.value().toObject();
            QJsonValue value = cell[u"value"];
            QString type = cell[u"type"].toString();
            // A formula outside the engine's language (LibreOffice writes truth values as
            // TRUE() and error values as formulas) loads as the value cached for it.
            if (type == u"f" && !ws.CellAt(row, col)->formula) {
                value = cell[u"cached"];
                type = value.isBool()                                                         ? QStringLiteral("b")
                       : value.isDouble()                                                     ? QStringLiteral("n")
                       : value.toString().startsWith(u'#') && value.toString().endsWith(u'!') ? QStringLiteral("e")
                       : value.toString() == u"#N/A" || value.toString() == u"#NAME?"         ? QStringLiteral("e")
                                                                                              : QStringLiteral("s");
            }
            const CellValue v = ws.RawValue(row, col);
            const std::string at = (it.key() + u'!' + c.key()).toStdString();
            if (value.isNull() || (type == u"s" && value.toString().isEmpty())) {
                EXPECT_TRUE(v.IsEmpty()) << at;
            } else if (type == u"e") {
                EXPECT_EQ(v.kind, CellValue::Error) << at;
                EXPECT_EQ(v.text, value.toString()) << at;
            } else if (type == u"b") {
                EXPECT_EQ(v.kind, CellValue::Bool) << at;
                EXPECT_EQ(v.number != 0, value.toBool()) << at;
            } else if (type == u"d") {
                const QDate d = QDate::fromString(value.toString().left(10), Qt::ISODate);
                EXPECT_EQ(v.kind, CellValue::Number) << at;
                EXPECT_EQ(ws.CellText(row, col), d.toString(QStringLiteral("dd.MM.yy"))) << at;
            } else if (type == u"n") {
                EXPECT_EQ(v.kind, CellValue::Number) << at;
                EXPECT_EQ(v.number, value.toDouble()) << at;
            } else if (!value.toString().contains(u"_x")) {
                EXPECT_EQ(v.kind, CellValue::Text) << at;
                EXPECT_EQ(v.text, value.toString()) << at;
            }
        }
        std::set<int> rows, cols;
        for (int r = 1; r <= 50; ++r)
            if (ws.RowHidden(r))
                rows.insert(r);
        for (int c = 1; c <= 30; ++c)
            if (ws.ColumnHidden(c))
                cols.insert(c);
        EXPECT_EQ(rows, IntSet(s[u"hiddenRows"])) << it.key().toStdString();
        EXPECT_EQ(cols, IntSet(s[u"hiddenCols"])) << it.key().toStdString();
    }
}

// Load, compare with openpyxl, save, compare the saved file with openpyxl, load again.
Snapshot RoundTrip(const QString& file, const QString& savedAs)
{
    WorkbookPtr first = XlsxReader::Load(file);
    ExpectAsOpenpyxlReads(*first, file);
    XlsxWriter::Save(*first, savedAs);
    ExpectAsOpenpyxlReads(*first, savedAs);
    WorkbookPtr again = XlsxReader::Load(savedAs);
    const Snapshot before = Snap(*first);
    EXPECT_EQ(Snap(*again), before);
    return before;
}

TEST_F(XlsxTest, OpenpyxlWorkbookOfEveryValueKindRoundTrips)
{
    const QString file = Path(QStringLiteral("kinds.xlsx"));
    ASSERT_TRUE(MakeWithOpenpyxl(QStringLiteral("kinds"), file));
    const Snapshot s = RoundTrip(file, Path(QStringLiteral("kinds-saved.xlsx")));
    EXPECT_TRUE(s.date1904);
    const auto& cells = s.cells.at(QStringLiteral("Данные"));
    // Dates of the 1904 system show their own dates, not ones 1,462 days earlier; every
    // escape is decoded, also of what XML cannot carry (the save escapes it again).
    const std::pair<const char*, QString> shown[] = {{"A1", QStringLiteral("15.03.24")},
                                                     {"A2", QStringLiteral("02.01.04")},
                                                     {"B1", QStringLiteral("ИСТИНА")},
                                                     {"B2", QStringLiteral("ЛОЖЬ")},
                                                     {"C1", QStringLiteral("#ДЕЛ/0!")},
                                                     {"C2", QStringLiteral("#Н/Д")},
                                                     {"F1", QStringLiteral("a") + QChar(0) + u'b'},
                                                     {"F2", QString(QChar(0xD800))},
                                                     {"F3", QString(QChar(0xFFFF))},
                                                     {"F4", QStringLiteral("xAy")},
                                                     {"F5", QStringLiteral("_x0041_")},
                                                     {"F6", QStringLiteral("Текст \t табуляция")}};
    for (const auto& [a1, text] : shown)
        EXPECT_EQ(std::get<3>(cells.at(QString::fromLatin1(a1))), text) << a1;
    EXPECT_EQ(s.hiddenRows.at(QStringLiteral("Данные")), (std::set<int>{5, 9}));
    EXPECT_EQ(s.hiddenCols.at(QStringLiteral("Данные")), (std::set<int>{4, 8, 9}));
    EXPECT_EQ(s.hiddenCols.at(QStringLiteral("Второй")), (std::set<int>{2}));
}

TEST_F(XlsxTest, LibreOfficeCopyOfTheWorkbookRoundTrips)
{
    if (Soffice().isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    const QString file = Path(QStringLiteral("kinds.xlsx"));
    ASSERT_TRUE(MakeWithOpenpyxl(QStringLiteral("kinds"), file));
    QDir(dir.path()).mkpath(QStringLiteral("lo"));
    ASSERT_TRUE(Convert(file, QStringLiteral("xlsx:Calc MS Excel 2007 XML"), Path(QStringLiteral("lo")),
                        Path(QStringLiteral("profile-lo"))));
    const Snapshot s = RoundTrip(Path(QStringLiteral("lo/kinds.xlsx")), Path(QStringLiteral("lo-saved.xlsx")));
    EXPECT_EQ(s.hiddenRows.at(QStringLiteral("Данные")), (std::set<int>{5, 9}));
    EXPECT_EQ(std::get<3>(s.cells.at(QStringLiteral("Данные")).at(QStringLiteral("A1"))), QStringLiteral("15.03.24"));
}

// Values as the program makes them: error and truth values as constants and as formula
// results, numbers that need all 17 digits, hidden rows and columns, the 1904 system.
TEST_F(XlsxTest, ProgramValuesKeepTheirKindsAndDigits)
{
    Worksheet& ws = *book->Worksheets(1);
    book->set_Date1904(true);
    const double awkward[] = {
        0.1 + 0.2, 1.0 / 3, 2.0 / 3 * 1e-7, 123456789.12345679, 9007199254740993.0 * 3, 5e-324, 1.7976931348623157e308,
        -0.1 - 0.7};
    int row = 1;
    for (double v : awkward)
        ws.SetValue(row++, 1, CellValue::FromNumber(v), false);
    ws.SetValue(1, 2, CellValue::FromError(QStringLiteral("#N/A")), false);
    ws.SetValue(2, 2, CellValue::FromBool(true), false);
    ws.SetValue(3, 2, CellValue::FromError(QStringLiteral("#НЕВЕДОМО")), false); // no code of the format
    ws.SetFormula(1, 3, QStringLiteral("=B1"), false);                           // an error result
    ws.SetFormula(2, 3, QStringLiteral("=A1=A1"), false);                        // a truth result
    ws.SetFormula(3, 3, QStringLiteral("=A2"), false);                           // a 17-digit result
    ws.SetFormula(4, 3, QStringLiteral("=IF(1,0.00001001,0.30000000000000004)"), false);
    ws.SetRowsHidden(4, 6, true);
    ws.SetColumnsHidden(5, 5, true);
    ws.SetColumnsHidden(20, kMaxCols, true);
    const QString file = Path(QStringLiteral("values.xlsx"));
    XlsxWriter::Save(*book, file);
    WorkbookPtr back = XlsxReader::Load(file);
    Worksheet& b = *back->Worksheets(1);
    row = 1;
    for (double v : awkward) {
        EXPECT_EQ(b.RawValue(row, 1).number, v) << row;
        ++row;
    }
    // An error code the format does not know is saved as the text it is.
    Snapshot expected = Snap(*book);
    std::get<0>(expected.cells[ws.Name()][QStringLiteral("B3")]) = CellValue::Text;
    EXPECT_EQ(Snap(*back), expected);
    EXPECT_TRUE(b.ColumnHidden(kMaxCols));
    EXPECT_EQ(b.FormulaText(4, 3), QStringLiteral("=IF(1,0.00001001,0.30000000000000004)"));
    EXPECT_FALSE(b.ColumnHidden(19));

    // openpyxl reads the cached results with their kinds and all their digits.
    const QJsonObject all = ReadWithOpenpyxl(file);
    const QJsonObject cells = all[u"sheets"].toObject()[ws.Name()].toObject()[u"cells"].toObject();
    EXPECT_TRUE(all[u"date1904"].toBool());
    EXPECT_EQ(cells[u"B1"].toObject()[u"type"].toString(), QStringLiteral("e"));
    EXPECT_EQ(cells[u"B2"].toObject()[u"type"].toString(), QStringLiteral("b"));
    EXPECT_EQ(cells[u"C1"].toObject()[u"cached"].toString(), QStringLiteral("#N/A"));
    EXPECT_EQ(cells[u"C2"].toObject()[u"cached"], QJsonValue(true));
    EXPECT_EQ(cells[u"C3"].toObject()[u"cached"].toDouble(), 1.0 / 3);
    EXPECT_EQ(cells[u"A1"].toObject()[u"value"].toDouble(), 0.1 + 0.2);
}

} // namespace
} // namespace zk::test
