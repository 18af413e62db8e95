#include "documents/CardsTemplate.h"

#include "documents/CardsOrder.h"
#include "forming/PrintedSizes.h"

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/SheetObjects.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxWriter.h"

#include <array>
#include <cmath>

namespace zk {

namespace {

// ---- Geometry ----------------------------------------------------------------------------
// Every page prints on landscape A4 (297 x 210 mm) at the zoom of the card set's print
// set-up, centred without margins: the frame of GOST 2.104, 272 x 200 mm, 20 mm from the
// left edge, which carries the accounting fields, and 5 mm from the other three. Centring
// puts as much paper left of column A as right of the frame, so the two accounting columns
// left of the frame take the other 15 mm (A captions 8, B values 7), and A as much again
// as LibreOffice centres the page left of the paper's middle. The frame's columns
// are chosen so that the ESKD title blocks fall on them: C..S share the 87 mm left of the
// 185 mm title block; T (7), U+V (10), W..Z (23), AA..AC (15), AD+AE (10) are the
// signature columns; from Y on every column is 5 mm, which gives the designation and name
// fields (AF..), "Лит." (AT..AV), "Лист" (AW..AY), "Листов" (AZ..BC) and the six 25 mm
// value columns of the card forms (Y, AD, AI, AN, AS, AX). Heights and widths below are
// millimetres on paper.

constexpr int kPrintZoomPercent = 97;
constexpr double kPrintZoom = kPrintZoomPercent / 100.0;
constexpr double kPointsPerMm = 72.0 / 25.4;
// LibreOffice centres a page this far left of and above the paper's middle (measured from
// its PDFs); the frame, which fills the page's height, prints this much high.
constexpr double kCentringShiftMm = 0.23;

std::array<double, kCardPageCols> ColumnMillimetres()
{
    std::array<double, kCardPageCols> mm{};
    mm[0] = 8 + 2 * kCentringShiftMm; // A
    mm[1] = 7;                        // B
    for (int c = 3; c <= 19; ++c)     // C..S
        mm[c - 1] = 87.0 / 17;
    mm[19] = 7;                               // T
    mm[20] = mm[21] = 5;                      // U, V
    mm[22] = mm[23] = 6.5;                    // W, X
    for (int c = 25; c <= kCardPageCols; ++c) // Y..BC
        mm[c - 1] = 5;
    return mm;
}

// Lengths on paper in whole units, each unit printing as `printed(units)` millimetres: every
// boundary between the lengths lands within half a unit of where the lengths put it.
template <size_t N, class Printed>
std::array<int, N> WholeUnits(const std::array<double, N>& mm, const Printed& printed)
{
    std::array<int, N> units{};
    double wanted = 0, placed = 0;
    for (size_t i = 0; i < N; ++i) {
        wanted += mm[i];
        int n = std::max(1, static_cast<int>(std::lround((wanted - placed) / printed(1))));
        while (n > 1 && std::abs(placed + printed(n - 1) - wanted) < std::abs(placed + printed(n) - wanted))
            --n;
        while (std::abs(placed + printed(n + 1) - wanted) < std::abs(placed + printed(n) - wanted))
            ++n;
        units[i] = n;
        placed += printed(n);
    }
    return units;
}

using RowProfile = std::array<double, kCardPageRows>;

// Rows of the title sheet and every following sheet: the accounting fields need 5 mm rows
// from row 14 down (35, 25, 25, 35 and 25 mm); the small title block of GOST 2.104 form 2a
// is rows 40..44 (15 mm: a change row, a change row of two half rows and the header of two
// half rows).
RowProfile NextSheetRows()
{
    RowProfile mm{};
    for (int r = 1; r <= 5; ++r)
        mm[r - 1] = 3;
    for (int r = 6; r <= 40; ++r)
        mm[r - 1] = 5;
    for (int r = 41; r <= 44; ++r)
        mm[r - 1] = 2.5;
    return mm;
}

// The card pages: a header of 30 mm over the 31 value rows.
RowProfile CardFormRows()
{
    RowProfile mm = NextSheetRows();
    const double head[8] = {4, 3, 3, 5, 4, 4, 3.5, 3.5};
    for (int r = 1; r <= 8; ++r)
        mm[r - 1] = head[r - 1];
    return mm;
}

// The first list sheet: its title block of form 2 is 40 mm (rows 35..44, eight rows of 5 mm).
RowProfile FirstListRows()
{
    RowProfile mm{};
    for (int r = 1; r <= 5; ++r)
        mm[r - 1] = 4;
    for (int r = 6; r <= 29; ++r)
        mm[r - 1] = 5;
    for (int r = 30; r <= 34; ++r)
        mm[r - 1] = 4;
    for (int r = 35; r <= 40; ++r)
        mm[r - 1] = 5;
    for (int r = 41; r <= 44; ++r)
        mm[r - 1] = 2.5;
    return mm;
}

// The rows of the five accounting fields (caption, first row, last row).
struct AccountField {
    const char* caption;
    int r1, r2;
};
constexpr AccountField kNextSheetFields[] = {{"Подп. и дата", 14, 20},
                                             {"Инв. № дубл.", 21, 25},
                                             {"Взам. инв. №", 26, 30},
                                             {"Подп. и дата", 31, 37},
                                             {"Инв. № подл.", 38, 44}};
constexpr AccountField kFirstListFields[] = {{"Подп. и дата", 13, 19},
                                             {"Инв. № дубл.", 20, 24},
                                             {"Взам. инв. №", 25, 29},
                                             {"Подп. и дата", 30, 37},
                                             {"Инв. № подл.", 38, 44}};

// ---- Drawing -----------------------------------------------------------------------------

const QString kFont = QStringLiteral("ISOCPEUR");

struct TextStyle {
    double size = 10;
    int horizontal = xl::xlCenter;
    int vertical = xl::xlCenter;
    int rotation = 0;
    bool wrap = false;
    bool shrink = false;
    bool italic = true;
};

class Page {
public:
    explicit Page(const WorksheetPtr& ws) : m_ws(ws) {}

    void Setup(const RowProfile& rows) const
    {
        // Columns in whole pixels of the stored width, rows in whole pixels of a 96-dpi
        // screen: what LibreOffice prints of them, at the page's zoom, adds up to the paper
        // millimetres above.
        const auto cols =
            WholeUnits(ColumnMillimetres(), [](int px) { return printed::PrintedColumnMm(px) * kPrintZoom; });
        for (int c = 1; c <= kCardPageCols; ++c)
            m_ws->Columns(c).set_ColumnWidth(printed::CharsOfPixels(cols[c - 1]));
        const auto heights =
            WholeUnits(rows, [](int px) { return px * printed::kPrintedRowPixel * kPrintZoom / kPointsPerMm; });
        for (int r = 1; r <= kCardPageRows; ++r)
            m_ws->Rows(r).set_RowHeight(heights[r - 1] * printed::kRowPixel);
        Range all = m_ws->GetRange(QStringLiteral("A1:BC44"));
        all.Font().set_Name(kFont);
        all.Font().set_Italic(true);
        all.set_NumberFormat(QStringLiteral("@"));
        SetCardPagePrinting(*m_ws, QStringLiteral("$A$1:$BC$44"));
        m_ws->Window().set_DisplayGridlines(false);
    }

    // A field: merged when it spans more than one cell, with the text style (and the text,
    // when given: a caption).
    void Text(const char* area, const QString& text, const TextStyle& st = {}) const
    {
        Range r = m_ws->GetRange(QString::fromLatin1(area));
        if (r.Count() > 1)
            r.Merge();
        r.set_HorizontalAlignment(st.horizontal);
        r.set_VerticalAlignment(st.vertical);
        if (st.rotation)
            r.set_Orientation(st.rotation);
        r.set_WrapText(st.wrap);
        r.set_ShrinkToFit(st.shrink);
        r.Font().set_Size(st.size);
        r.Font().set_Italic(st.italic);
        if (!text.isEmpty())
            m_ws->SetValue(r.Row(), r.Column(), CellValue::FromText(text), false);
    }
    void Text(const char* area, const char* text, const TextStyle& st = {}) const
    {
        Text(area, QString::fromUtf8(text), st);
    }

    // Outline of an area.
    void Box(const char* area, int weight = xl::xlThin) const
    {
        Box(m_ws->GetRange(QString::fromLatin1(area)), weight);
    }
    static void Box(const Range& r, int weight)
    {
        for (int e : {xl::xlEdgeTop, xl::xlEdgeBottom, xl::xlEdgeLeft, xl::xlEdgeRight}) {
            r.Borders(e).set_LineStyle(xl::xlContinuous);
            r.Borders(e).set_Weight(weight);
        }
    }
    // Thin lines between the rows and columns of an area (merged cells keep theirs out).
    void Grid(const char* area, bool vertical = true) const
    {
        Range r = m_ws->GetRange(QString::fromLatin1(area));
        for (int e : {xl::xlInsideHorizontal, xl::xlInsideVertical}) {
            if (e == xl::xlInsideVertical && !vertical)
                continue;
            r.Borders(e).set_LineStyle(xl::xlContinuous);
            r.Borders(e).set_Weight(xl::xlThin);
        }
    }
    void HLine(const char* area, int weight = xl::xlThin) const
    {
        Range r = m_ws->GetRange(QString::fromLatin1(area));
        r.Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlContinuous);
        r.Borders(xl::xlEdgeBottom).set_Weight(weight);
    }

    Worksheet& Sheet() const { return *m_ws; }

private:
    WorksheetPtr m_ws;
};

QString A1(int row, int col) { return ColumnLetters(col) + QString::number(row); }
QByteArray Cells(int r1, int c1, int r2, int c2) { return (A1(r1, c1) + u':' + A1(r2, c2)).toLatin1(); }

void AccountingFields(const Page& p, const AccountField (&fields)[5])
{
    TextStyle caption{.size = 9, .rotation = 90};
    TextStyle value{.size = 10, .rotation = 90, .shrink = true};
    for (const AccountField& f : fields) {
        const QByteArray a = Cells(f.r1, 1, f.r2, 1);
        const QByteArray b = Cells(f.r1, 2, f.r2, 2);
        p.Text(a.constData(), f.caption, caption);
        p.Text(b.constData(), QString(), value);
        p.Box(Cells(f.r1, 1, f.r2, 2).constData(), xl::xlMedium);
        p.Box(a.constData(), xl::xlMedium);
    }
}

TextStyle Small(double size = 8) { return TextStyle{.size = size, .shrink = true}; }

// The signature columns of one title-block row: T, U:V, W:Z, AA:AC, AD:AE.
void SignatureRow(const Page& p, int r1, int r2, const char* const texts[5], double size)
{
    const int cols[6] = {20, 21, 23, 27, 30, 32}; // T U W AA AD AF
    for (int k = 0; k < 5; ++k) {
        const QByteArray area = Cells(r1, cols[k], r2, cols[k + 1] - 1);
        p.Text(area.constData(), texts ? QString::fromUtf8(texts[k]) : QString(), Small(size));
        p.Box(area.constData());
    }
}

// The small title block of every following sheet (rows 40..44): two change rows, the
// header, the designation (AF40) and the sheet number (BB42).
void NextSheetTitleBlock(const Page& p)
{
    SignatureRow(p, 40, 40, nullptr, 9);
    // The change row of the next sheets holds its sheet number one half row lower (U42).
    const char* const change[5] = {"", "", "", "", ""};
    SignatureRow(p, 41, 42, change, 9);
    p.Sheet().UnMerge(Area{41, 21, 42, 22});
    p.Text("U41:V41", QString(), Small(9));
    p.Text("U42:V42", QString(), Small(9));
    p.Box("U41:V42");
    const char* const head[5] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
    SignatureRow(p, 43, 44, head, 8);
    p.Text("AF40:BA44", QString(), TextStyle{.size = 16, .shrink = true});
    p.Text("BB40:BC41", "Лист", Small(8));
    p.Text("BB42:BC44", QString(), TextStyle{.size = 11});
    p.Box("AF40:BA44");
    p.Box("BB40:BC41");
    p.Box("BB42:BC44");
    p.Box("T40:BC44", xl::xlMedium);
    p.Box("T43:AE44", xl::xlMedium);
    p.Box("AF40:BA44", xl::xlMedium);
}

void Frame(const Page& p) { p.Box("C1:BC44", xl::xlMedium); }

// ---- Sheets ------------------------------------------------------------------------------

void TitleSheet(const Page& p)
{
    p.Setup(NextSheetRows());
    AccountingFields(p, kNextSheetFields);
    Frame(p);
    const TextStyle block{.size = 11, .horizontal = xl::xlLeft, .vertical = xl::xlTop, .wrap = true};
    p.Text("N6:X6", "СОГЛАСОВАНО", TextStyle{.size = 12});
    p.Text("N7:X12", QString(), block);
    p.Text("AU6:BC6", "УТВЕРЖДАЮ", TextStyle{.size = 12});
    p.Text("AU7:BC12", QString(), block);
    p.Text("C14:BC16", QString(), TextStyle{.size = 18, .wrap = true, .shrink = false});
    p.Text("C17:BC17", "Комплект карт рабочих режимов", TextStyle{.size = 14});
    p.Text("C18:BC19", QString(), TextStyle{.size = 16});
    p.Text("AU25:BC30", QString(), block);
    p.Text("AU34:BC39", QString(), block);
}

void ListHeader(const Page& p, const char* heading)
{
    if (heading)
        p.Text("C1:BC3", heading, TextStyle{.size = 12});
    p.Text("C4:AX5", "Наименование карты", TextStyle{.size = 10});
    p.Text("AY4:BC5", "Лист", TextStyle{.size = 10});
    p.Box("C4:AX5", xl::xlMedium);
    p.Box("AY4:BC5", xl::xlMedium);
}

// The lines of the list of cards from row `first` to `last`, two rows each: the name in D
// (the C column is its margin) and the sheet numbers in AY.
void ListLines(const Page& p, int first, int last)
{
    for (int r = first; r + 1 <= last; r += 2) {
        p.Text(Cells(r, 4, r + 1, 50).constData(), QString(),
               TextStyle{.size = 10, .horizontal = xl::xlLeft, .wrap = true, .shrink = false});
        p.Text(Cells(r, 51, r + 1, 55).constData(), QString(), TextStyle{.size = 10, .shrink = true});
        p.Box(Cells(r, 3, r + 1, 50).constData());
        p.Box(Cells(r, 51, r + 1, 55).constData());
    }
}

void FirstListSheet(const Page& p)
{
    p.Setup(FirstListRows());
    AccountingFields(p, kFirstListFields);
    Frame(p);
    ListHeader(p, "Перечень карт рабочих режимов");
    ListLines(p, 6, 27);
    // Approval and customer fields above the title block.
    p.Text("AF29:AH30", "Утв.", Small(8));
    p.Text("AI29:AR29", "Литера", Small(7));
    p.Text("AS29:BC29", "Документация", Small(7));
    p.Text("AI30:AR30", QString(), Small(9));
    p.Text("AS30:BC30", QString(), Small(9));
    p.Grid("AF29:BC30");
    p.Box("AF29:BC30");
    p.Text("AF32:BC32", "Индекс заказчика", Small(7));
    p.Text("AF33:BC34", QString(), Small(10));
    p.Box("AF32:BC32");
    p.Box("AF33:BC34");
    // Title block (rows 35..44): change rows, header, signatures, designation, name,
    // litera, sheet, sheets and organisation.
    SignatureRow(p, 35, 35, nullptr, 9);
    SignatureRow(p, 36, 36, nullptr, 9);
    const char* const head[5] = {"Изм.", "Лист", "№ докум.", "Подп.", "Дата"};
    SignatureRow(p, 37, 37, head, 8);
    const char* const posts[5][2] = {
        {"Разраб.", nullptr}, {"Пров.", nullptr}, {"", nullptr}, {"Н. контр.", nullptr}, {"Утв.", nullptr}};
    const int rows[5][2] = {{38, 38}, {39, 39}, {40, 40}, {41, 42}, {43, 44}};
    for (int k = 0; k < 5; ++k) {
        const int r1 = rows[k][0], r2 = rows[k][1];
        p.Text(Cells(r1, 20, r2, 22).constData(), posts[k][0],
               TextStyle{.size = 8, .horizontal = xl::xlLeft, .shrink = true});
        p.Text(Cells(r1, 23, r2, 26).constData(), QString(),
               TextStyle{.size = 8, .horizontal = xl::xlLeft, .shrink = true});
        p.Text(Cells(r1, 27, r2, 29).constData(), QString(), Small(8));
        p.Text(Cells(r1, 30, r2, 31).constData(), QString(), Small(8));
        p.Grid(Cells(r1, 20, r2, 31).constData());
        p.Box(Cells(r1, 20, r2, 31).constData());
    }
    p.Text("AF35:BC37", QString(), TextStyle{.size = 18, .shrink = true});
    p.Text("AF38:AS44", QString(), TextStyle{.size = 12, .wrap = true});
    p.Text("AT38:AV38", "Лит.", Small(8));
    p.Text("AW38:AY38", "Лист", Small(8));
    p.Text("AZ38:BC38", "Листов", Small(8));
    p.Text("AT39:AV39", QString(), Small(10));
    p.Text("AW39:AY39", QString(), Small(10));
    p.Text("AZ39:BC39", QString(), Small(10));
    p.Grid("AT38:BC39");
    p.Text("AT40:BC44", QString(), TextStyle{.size = 11, .wrap = true});
    for (const char* a : {"AF35:BC37", "AF38:AS44", "AT38:BC39", "AT40:BC44", "T35:AE44", "T37:AE37", "T35:BC44"})
        p.Box(a, xl::xlMedium);
}

void ListContinuationSheet(const Page& p)
{
    p.Setup(NextSheetRows());
    AccountingFields(p, kNextSheetFields);
    Frame(p);
    ListHeader(p, nullptr);
    ListLines(p, 6, 37);
    NextSheetTitleBlock(p);
}

// The list of lower-level card sets: two halves of 16 lines (rows 6, 8, ..., 36), each
// line a name (D / AD), a designation (P / AP) and a number (X / AX).
void LowerLevelSheet(const Page& p)
{
    p.Setup(NextSheetRows());
    AccountingFields(p, kNextSheetFields);
    Frame(p);
    p.Text("C1:BC3", "Перечень комплектов карт входящих сборочных единиц низшей ступени", TextStyle{.size = 11});
    const int halves[2][4] = {{3, 16, 24, 30}, {30, 42, 50, 56}}; // start of name, designation, number; end + 1
    for (const auto& h : halves) {
        p.Text(Cells(4, h[0], 5, h[1] - 1).constData(), "Наименование", TextStyle{.size = 9});
        p.Text(Cells(4, h[1], 5, h[2] - 1).constData(), "Обозначение", TextStyle{.size = 9});
        p.Text(Cells(4, h[2], 5, h[3] - 1).constData(), "Номер", TextStyle{.size = 9});
        p.Grid(Cells(4, h[0], 5, h[3] - 1).constData());
        p.Box(Cells(4, h[0], 5, h[3] - 1).constData(), xl::xlMedium);
        const int nameCol = h[0] == 3 ? 4 : h[0];
        for (int r = 6; r <= 36; r += 2) {
            p.Text(Cells(r, nameCol, r + 1, h[1] - 1).constData(), QString(),
                   TextStyle{.size = 8, .horizontal = xl::xlLeft, .wrap = true, .shrink = false});
            p.Text(Cells(r, h[1], r + 1, h[2] - 1).constData(), QString(), Small(8));
            p.Text(Cells(r, h[2], r + 1, h[3] - 1).constData(), QString(), Small(8));
            p.Box(Cells(r, h[0], r + 1, h[1] - 1).constData());
            p.Box(Cells(r, h[1], r + 1, h[2] - 1).constData());
            p.Box(Cells(r, h[2], r + 1, h[3] - 1).constData());
        }
        p.Box(Cells(4, h[0], 37, h[3] - 1).constData(), xl::xlMedium);
    }
    NextSheetTitleBlock(p);
}

// A card form page: the 31 value names down the left (number in C, name in D..X) and the
// element columns to the right: three of two value columns (in the schematic, per
// standard) or, for the forms with values per pin, two of three (pin numbers first).
void CardFormSheet(const Page& p, const QStringList& card, bool pins)
{
    p.Setup(CardFormRows());
    AccountingFields(p, kNextSheetFields);
    Frame(p);
    const QString number = card.value(32);
    p.Text("C1:AE2", card.value(33), TextStyle{.size = 11, .shrink = true});
    p.Text("AF1:BC2", QStringLiteral("Форма ") + number, TextStyle{.size = 11});
    p.Box("C1:AE2", xl::xlMedium);
    p.Box("AF1:BC2", xl::xlMedium);
    p.Text("C3:X3", "Элемент", Small(8));
    p.Text("C4:X5", "Позиционное обозначение", Small(9));
    p.Text("C6:X7", "Наименование, тип", Small(9));
    p.Text("C8:X8", "Наименование параметра, единица измерения", Small(7));
    const int unit = 5;
    const int perElement = pins ? 3 : 2;
    const int elements = pins ? 2 : 3;
    const char* const heads3[3] = {"Номер вывода", "В схеме", "По НТД"};
    const char* const heads2[2] = {"В схеме", "По НТД"};
    for (int e = 0; e < elements; ++e) {
        const int c1 = 25 + e * perElement * unit; // Y, AI, AS or Y, AN
        // The last column of the frame (BC) widens the last value column.
        const int c2 = e + 1 == elements ? kCardPageCols : c1 + perElement * unit - 1;
        p.Text(Cells(3, c1, 3, c2).constData(), QString::number(e + 1), Small(8));
        p.Text(Cells(4, c1, 5, c2).constData(), QString(), TextStyle{.size = 8, .wrap = true});
        p.Text(Cells(6, c1, 7, c2).constData(), QString(), TextStyle{.size = 8, .wrap = true, .shrink = false});
        for (int k = 0; k < perElement; ++k) {
            const int v1 = c1 + k * unit;
            const int v2 = k + 1 == perElement ? c2 : v1 + unit - 1;
            p.Text(Cells(8, v1, 8, v2).constData(), pins ? heads3[k] : heads2[k], Small(7));
            p.Box(Cells(8, v1, 39, v2).constData());
            // The values stay in their first cell (left-aligned, they run over the empty
            // cells of their column), so that the pages need no merged cells for them.
            Range values = p.Sheet().GetRange(QString::fromLatin1(Cells(9, v1, 39, v2)));
            values.set_HorizontalAlignment(xl::xlLeft);
            values.Font().set_Size(9);
        }
        p.Box(Cells(3, c1, 39, c2).constData(), xl::xlMedium);
        p.Box(Cells(3, c1, 3, c2).constData());
        p.Box(Cells(4, c1, 5, c2).constData());
        p.Box(Cells(6, c1, 7, c2).constData());
    }
    for (int n = 1; n <= 31; ++n) {
        const int r = 8 + n;
        p.Text(Cells(r, 3, r, 3).constData(), QString::number(n), Small(8));
        p.Text(Cells(r, 4, r, 24).constData(), card.value(n),
               TextStyle{.size = 8, .horizontal = xl::xlLeft, .shrink = true});
    }
    p.Grid("Y9:BC39", false);
    p.Grid("C9:X39");
    p.Box("C3:X39", xl::xlMedium);
    p.Box("C3:X3");
    p.Box("C4:X5");
    p.Box("C6:X7");
    p.Box("C8:X8");
    p.Box("C3:BC8", xl::xlMedium);
    NextSheetTitleBlock(p);
}

} // namespace

WorkbookPtr MakeCardsTemplate(const QList<QStringList>& arrCards)
{
    auto book = std::make_shared<Workbook>(nullptr, QStringLiteral("blanks.xlsx"), 1);
    WorksheetPtr first = book->Worksheets(1);
    first->set_Name(QStringLiteral("1"));
    TitleSheet(Page(first));
    const auto add = [&](const QString& name) {
        WorksheetPtr ws = book->Add(nullptr, book->SheetList().back());
        ws->set_Name(name);
        return Page(ws);
    };
    FirstListSheet(add(QStringLiteral("2")));
    ListContinuationSheet(add(QStringLiteral("2.1")));
    LowerLevelSheet(add(QStringLiteral("3")));
    for (const QStringList& card : arrCards) {
        const QString number = card.value(32);
        if (number.isEmpty() || book->FindSheet(number))
            continue;
        Page page = add(number);
        CardFormSheet(page, card, CardFormHasPins(number));
    }
    book->Worksheets(1)->Activate();
    return book;
}

bool SaveCardsTemplate(const QList<QStringList>& arrCards, const QString& path, QString* error)
{
    try {
        WorkbookPtr book = MakeCardsTemplate(arrCards);
        XlsxWriter::Save(*book, path);
        return true;
    } catch (const SheetError& e) {
        if (error)
            *error = e.Description();
        return false;
    }
}

CardPageBox PrintedCardBox(const Worksheet& sheet, int row, int col)
{
    const zk::Area box = sheet.MergeAt(row, col).value_or(zk::Area{row, col, row, col});
    CardPageBox room{0, 0};
    for (int c = box.c1; c <= box.c2; ++c) {
        const int px = Worksheet::ColumnWidthToPixels(sheet.ColumnWidth(c));
        room.width += printed::PrintedColumnMm(px) * kPointsPerMm;
    }
    for (int r = box.r1; r <= box.r2; ++r)
        room.height += std::floor(sheet.RowHeight(r) / printed::kRowPixel) * printed::kPrintedRowPixel;
    return room;
}

void SetCardPagePrinting(Worksheet& sheet, const QString& printArea)
{
    zk::PageSetup ps = sheet.PageSetup();
    ps.set_PrintArea(printArea);
    ps.set_LeftMargin(0);
    ps.set_RightMargin(0);
    ps.set_TopMargin(0);
    ps.set_BottomMargin(0);
    ps.set_HeaderMargin(0);
    ps.set_FooterMargin(0);
    ps.set_CenterHorizontally(true);
    ps.set_CenterVertically(true);
    ps.set_Orientation(xl::xlLandscape);
    ps.set_PaperSize(xl::xlPaperA4);
    ps.set_Zoom(kPrintZoomPercent);
}

} // namespace zk
