// Recognition of a sheet's document kind and state from the displayed texts of its header.
#include "workbook/clsKalvex.h"

#include "platform/spreadsheet/CellRef.h"
#include "platform/spreadsheet/Worksheet.h"

#include <array>
#include <vector>

namespace zk {

namespace {

// One expected caption at a 1-based row and column. A cell matches when its displayed text equals
// `text`, or equals `alternative` if that is non-empty.
struct HeaderCell {
    int row = 1, col = 1;
    QString text;
    QString alternative; // a second accepted text, or empty
};

// `state` is what StateOfDocument returns when every cell of the test matches. `rowHead`,
// `colFrmt` and `colPrim` are copied out to the caller only when colFrmt > 0.
struct RecognitionTest {
    int state;
    int rowHead;
    int colFrmt; // 0: the test writes no format/note columns
    int colPrim;
    std::vector<HeaderCell> cells;
};

// Builds one expected header cell from an A1 address by taking r1/c1 of the first parsed area. For
// example, "AD3" gives row 3, column 30. If the address does not parse, a default-constructed Area
// is used instead. The texts are decoded as UTF-8 because the captions are Cyrillic; a null
// `alternative` leaves an empty string, which the matcher reads as "no second text".
HeaderCell Cell(const char* address, const char* text, const char* alternative = nullptr)
{
    const auto areas = ParseA1Areas(QString::fromLatin1(address));
    const Area a = areas ? areas->front() : Area{};
    return HeaderCell{a.r1, a.c1, QString::fromUtf8(text), alternative ? QString::fromUtf8(alternative) : QString()};
}

// The captions shared by many layouts.
constexpr const char* kFormat = "Формат";
constexpr const char* kZona = "Зона";
constexpr const char* kPoz = "Поз.";
constexpr const char* kOboz = "Обозначение";
constexpr const char* kNaim = "Наименование";
constexpr const char* kKol = "Кол.";
// Holds an embedded line feed, so it matches only a cell whose displayed text breaks exactly after
// the hyphen. kPrim, the unbroken caption, is used by other layouts.
constexpr const char* kPrimSplit = "Приме-\nчание";
constexpr const char* kPrim = "Примечание";
constexpr const char* kKolIsp = "Кол. на исполн.";
constexpr const char* kNStr = "№ строки";
constexpr const char* kPozOboz = "Поз.\nобозна-\nчение";
constexpr const char* kSupplyDoc = "Обозначение\nдокумента\nна поставку";
// The two spellings of this caption differ only in a line feed versus a space. Several VPA entries
// accept either one through `alternative`, while the VI entries accept only the broken form.
constexpr const char* kWhereLf = "Куда входит\n(обозначение)";
constexpr const char* kWhereBlank = "Куда входит (обозначение)";
constexpr const char* kMediaOboz = "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма";

// The tests in the order in which they are run; the first that matches decides.
const std::vector<RecognitionTest>& Tests()
{
    using namespace ds;
    // Each entry is {state, rowHead, colFrmt, colPrim, cells}. The two column numbers are the
    // columns of that layout's format and note captions. For example, the first SPB_FORM entry
    // reports row 3, format column 2 (B3) and note column 30 (AD3), and the first SPA_FORM entry
    // reports 3 (C1) and 24 (X1). Entries that report nothing carry 0, 0. The table is a
    // function-local static, so it is built on first use only and later calls reuse it.
    static const std::vector<RecognitionTest> tests = {
        // 1
        {SPA_EDIT,
         1,
         1,
         7,
         {Cell("A1", kFormat), Cell("B1", kZona), Cell("C1", kPoz), Cell("D1", kOboz), Cell("E1", kNaim),
          Cell("F1", kKol), Cell("G1", kPrimSplit)}},
        // 2-6
        {SPA_FORM,
         1,
         3,
         24,
         {Cell("C1", kFormat), Cell("D1", kZona), Cell("E1", kPoz), Cell("G1", kOboz), Cell("P1", kNaim),
          Cell("V1", kKol), Cell("X1", kPrimSplit)}},
        {SPA_FORM,
         1,
         3,
         18,
         {Cell("C1", kFormat), Cell("D1", kZona), Cell("E1", kPoz), Cell("G1", kOboz), Cell("L1", kNaim),
          Cell("P1", kKol), Cell("R1", kPrimSplit)}},
        {SPA_FORM,
         1,
         3,
         17,
         {Cell("C1", kFormat), Cell("D1", kZona), Cell("E1", kPoz), Cell("G1", kOboz), Cell("K1", kNaim),
          Cell("O1", kKol), Cell("Q1", kPrimSplit)}},
        {SPA_FORM,
         1,
         3,
         15,
         {Cell("C1", kFormat), Cell("D1", kZona), Cell("E1", kPoz), Cell("G1", kOboz), Cell("K1", kNaim),
          Cell("N1", kKol), Cell("O1", kPrimSplit)}},
        {SPA_FORM,
         1,
         3,
         14,
         {Cell("C1", kFormat), Cell("D1", kZona), Cell("E1", kPoz), Cell("G1", kOboz), Cell("K1", kNaim),
          Cell("M1", kKol), Cell("N1", kPrimSplit)}},
        // 7
        {SPA_FORM,
         1,
         3,
         12,
         {Cell("C1", "FRMT."), Cell("D1", kPoz), Cell("E1", kOboz), Cell("I1", kNaim), Cell("K1", kKol),
          Cell("L1", "Прим.")}},
        // 8
        {SPB_EDIT,
         1,
         1,
         16,
         {Cell("A1", kFormat), Cell("B1", kZona), Cell("C1", kPoz), Cell("D1", kOboz), Cell("E1", kNaim),
          Cell("F1", kKolIsp), Cell("P1", kPrim)}},
        // 9-11
        {SPB_FORM,
         3,
         2,
         30,
         {Cell("B3", kFormat), Cell("D3", kZona), Cell("F3", kPoz), Cell("G3", kOboz), Cell("J3", kNaim),
          Cell("P3", kKolIsp), Cell("AD3", kPrim)}},
        {SPB_FORM,
         3,
         1,
         29,
         {Cell("A3", kFormat), Cell("C3", kZona), Cell("E3", kPoz), Cell("F3", kOboz), Cell("I3", kNaim),
          Cell("O3", kKolIsp), Cell("AC3", kPrim)}},
        {SPB_FORM,
         3,
         1,
         27,
         {Cell("A3", kFormat), Cell("B3", kZona), Cell("C3", kPoz), Cell("D3", kOboz), Cell("G3", kNaim),
          Cell("M3", kKolIsp), Cell("AA3", kPrim)}},
        // 12-13
        {VSA_EDIT,
         1,
         0,
         0,
         {Cell("A1", kNStr), Cell("B1", kOboz), Cell("C1", kNaim), Cell("D1", "Куда входит"), Cell("D2", kOboz),
          Cell("E2", kKol), Cell("F1", "Общее\nкол."), Cell("G1", kPrim)}},
        {VSA_FORM,
         1,
         0,
         0,
         {Cell("C1", kNStr), Cell("D1", kOboz), Cell("O1", kNaim), Cell("AC1", "Куда входит"), Cell("AC2", kOboz),
          Cell("AJ1", "Общее\nкол."), Cell("AK1", kPrim)}},
        // 14-16
        {VPA_EDIT,
         1,
         0,
         0,
         {Cell("A1", kNStr), Cell("B1", kNaim), Cell("C1", "Код продукции"), Cell("D1", kSupplyDoc),
          Cell("E1", "Поставщик"), Cell("F1", kWhereLf, kWhereBlank), Cell("G1", "Количество"),
          Cell("K1", kPrimSplit)}},
        {VPA_FORM,
         1,
         0,
         0,
         {Cell("D1", kNaim), Cell("O1", "Код продукции"), Cell("R1", kSupplyDoc), Cell("AA1", "Поставщик"),
          Cell("AE1", kWhereLf, kWhereBlank), Cell("AK1", "Количество"), Cell("AR1", kPrimSplit)}},
        {VPA_FORM,
         1,
         0,
         0,
         {Cell("D1", kNaim), Cell("E1", "Код продукции"), Cell("F1", kSupplyDoc), Cell("G1", "Поставщик"),
          Cell("K1", kWhereBlank), Cell("P1", "Количество"), Cell("W1", kPrimSplit)}},
        // 17-18
        {VI_EDIT,
         1,
         0,
         0,
         {Cell("A1", kNStr), Cell("B1", kNaim), Cell("C1", kSupplyDoc),
          Cell("D1", "Организация,\nвыдавшая\nразрешение"), Cell("E1", "№ прото-\nкола раз-\nрешения\nи дата"),
          Cell("F1", kWhereLf), Cell("G1", kPrimSplit)}},
        {VI_FORM,
         1,
         0,
         0,
         {Cell("C1", kNStr), Cell("D1", kNaim), Cell("Q1", kSupplyDoc),
          Cell("Z1", "Организация,\nвыдавшая\nразрешение"), Cell("AF1", "№ прото-\nкола раз-\nрешения\nи дата"),
          Cell("AI1", kWhereLf), Cell("AP1", kPrimSplit)}},
        // 19-20
        {PE_EDIT_Z,
         1,
         0,
         0,
         {Cell("A1", kZona), Cell("B1", kPozOboz), Cell("C1", kNaim), Cell("D1", kKol), Cell("E1", kPrim)}},
        {PE_EDIT, 1, 0, 0, {Cell("A1", kPozOboz), Cell("B1", kNaim), Cell("C1", kKol), Cell("D1", kPrim)}},
        // 21-28
        {PE_FORM,
         1,
         0,
         0,
         {Cell("C1", kZona), Cell("D1", kPozOboz), Cell("H1", kNaim), Cell("U1", kKol), Cell("W1", kPrim)}},
        {PE_FORM,
         1,
         0,
         0,
         {Cell("C1", kZona), Cell("D1", kPozOboz), Cell("G1", kNaim), Cell("O1", kKol), Cell("Q1", kPrim)}},
        {PE_FORM,
         1,
         0,
         0,
         {Cell("C1", kZona), Cell("D1", kPozOboz), Cell("G1", kNaim), Cell("N1", kKol), Cell("P1", kPrim)}},
        {PE_FORM,
         1,
         0,
         0,
         {Cell("C1", kZona), Cell("D1", kPozOboz), Cell("G1", kNaim), Cell("M1", kKol), Cell("N1", kPrim)}},
        {PE_FORM, 1, 0, 0, {Cell("C1", kPozOboz), Cell("G1", kNaim), Cell("M1", kKol), Cell("N1", kPrim)}},
        {PE_FORM, 1, 0, 0, {Cell("C1", kPozOboz), Cell("E1", kNaim), Cell("J1", kKol), Cell("K1", kPrim)}},
        {PE_FORM, 1, 0, 0, {Cell("D1", kPozOboz), Cell("G1", kNaim), Cell("L1", kKol), Cell("M1", kPrim)}},
        {PE_FORM, 1, 0, 0, {Cell("C1", kPozOboz), Cell("G1", kNaim), Cell("U1", kKol), Cell("W1", kPrim)}},
        // 29-30
        {TB_EDIT,
         1,
         0,
         0,
         {Cell("A1", "Проводник"), Cell("B1", kPoz), Cell("C1", "Откуда идет"), Cell("D1", "Куда поступает"),
          Cell("E1", "Длина"), Cell("F1", kPrim)}},
        {TB_FORM,
         1,
         0,
         0,
         {Cell("C1", "Проводник"), Cell("G1", kPoz), Cell("I1", "Откуда идет"), Cell("P1", "Куда поступает"),
          Cell("S1", "Длина"), Cell("W1", kPrim)}},
        // 31-32
        {VN_EDIT, 1, 0, 0, {Cell("A1", kNStr), Cell("B1", kMediaOboz), Cell("C1", kNaim), Cell("D1", kPrim)}},
        {VN_FORM, 1, 0, 0, {Cell("C1", kNStr), Cell("D1", kMediaOboz), Cell("P1", kNaim), Cell("W1", kPrim)}},
        // 33-34
        {VF_EDIT, 1, 0, 0, {Cell("A1", kNStr), Cell("B1", "Имя файла"), Cell("C1", "Программа"), Cell("D1", kPrim)}},
        {VF_FORM, 1, 0, 0, {Cell("C1", kNStr), Cell("D1", "Имя файла"), Cell("P1", "Программа"), Cell("W1", kPrim)}},
        // 35-36
        {VE_EDIT,
         1,
         0,
         0,
         {Cell("A1", "Обозначение документа"), Cell("B1", "Наименование документа"), Cell("C1", "Кол.\nэкз.,\nшт."),
          Cell("D1", "№\nэкз."), Cell("E1", "Место\nнахождения")}},
        {VE_FORM,
         1,
         0,
         0,
         {Cell("C1", "Обозначение документа"), Cell("M1", "Наименование документа"), Cell("S1", "Кол.\nэкз.,\nшт."),
          Cell("U1", "№\nэкз."), Cell("W1", "Место\nнахождения")}},
        // 37-38
        {UD_EDIT,
         1,
         0,
         0,
         {Cell("A1", kOboz), Cell("B1", "Разработал"), Cell("C1", "Изготовил"), Cell("D1", "Согласовал"),
          Cell("E1", "Утвердил")}},
        {UD_FORM,
         1,
         0,
         0,
         {Cell("C1", kOboz), Cell("L1", "Разработал"), Cell("P1", "Изготовил"), Cell("R1", "Согласовал"),
          Cell("V1", "Утвердил")}},
    };
    // A reference is returned so that each recognition walks the same table without copying it.
    return tests;
}

// Every header cell lies in rows 1 to 3, columns A to AR: each is read at most once.
class HeaderTexts {
public:
    // Keeps only a reference to the worksheet, so it must not outlive the sheet. In
    // StateOfDocument it lives inside the try block while `sheet` holds the pointer.
    explicit HeaderTexts(Worksheet& ws) : m_ws(ws) {}
    // Reads a cell's displayed text at most once. The optional slot tells "not read yet" apart
    // from "read and empty", so a blank cell is not fetched again by later tests. The returned
    // reference stays valid for the life of this object because the array never moves.
    const QString& Text(int row, int col)
    {
        // The index is row-major with 44 columns per row. For example, AD3 maps to (3-1)*44 +
        // (30-1) = 117.
        auto& slot = m_cache[static_cast<size_t>((row - 1) * kCols + (col - 1))];
        if (!slot)
            slot = m_ws.CellText(row, col);
        return *slot;
    }

private:
    // 44 is column AR, the rightmost column any test reads (AR1 in a VPA_FORM entry). Three rows
    // cover the SPB_FORM headers, which sit in row 3.
    static constexpr int kRows = 3, kCols = 44;
    Worksheet& m_ws;
    std::array<std::optional<QString>, kRows * kCols> m_cache;
};

} // namespace

// Resolves the sheet first: a non-null *oWorksheet is used, otherwise m_oCurrentSheet. The tests
// are then run in table order; each test stops at its first mismatching cell, and the first test
// whose cells all match gives the result. colFrmt and colPrim are written only on a match with
// format columns, so on NO_DOCUMENT they keep whatever the caller put there.
int clsKalvex::StateOfDocument(WorksheetPtr* oWorksheet, int* rowHead, int* colFrmt, int* colPrim)
{
    // Set before any early return, so every outcome, including NO_DOCUMENT, reports header row 1
    // unless a matching test says otherwise.
    if (rowHead)
        *rowHead = 1;
    WorksheetPtr sheet = oWorksheet && *oWorksheet ? *oWorksheet : m_oCurrentSheet;
    // A caller that passed a pointer to a null sheet gets the current sheet written back, even
    // when that sheet then turns out to be no document.
    if (oWorksheet && !*oWorksheet)
        *oWorksheet = m_oCurrentSheet;
    if (!sheet || !sheet->IsAlive())
        return ds::NO_DOCUMENT;
    try {
        HeaderTexts texts(*sheet);
        for (const RecognitionTest& test : Tests()) {
            bool all = true;
            for (const HeaderCell& cell : test.cells) {
                const QString& shown = texts.Text(cell.row, cell.col);
                // Comparison is exact QString equality, so letter case, blanks and line breaks all
                // count. A cell fails when it differs from `text` and there is either no
                // alternative or it differs from that as well.
                if (shown != cell.text && (cell.alternative.isEmpty() || shown != cell.alternative)) {
                    all = false;
                    break;
                }
            }
            if (!all)
                continue;
            // Tests with colFrmt 0 leave all three outputs untouched; rowHead therefore stays at
            // the 1 set on entry.
            if (test.colFrmt > 0) {
                if (rowHead)
                    *rowHead = test.rowHead;
                if (colFrmt)
                    *colFrmt = test.colFrmt;
                if (colPrim)
                    *colPrim = test.colPrim;
            }
            return test.state;
        }
    } catch (const SheetError&) {
        // A sheet that cannot be read is no document.
    }
    return ds::NO_DOCUMENT;
}

// Maps the state to -1 for no document, to 1 for a state IsFormedState accepts, and to 0
// otherwise. oWorksheet is passed through by address, so a null pointer comes back as the current
// sheet. The header row and column values are collected only to satisfy the call and are then
// dropped.
int clsKalvex::DocumIsForm(WorksheetPtr& oWorksheet, int* sod, bool* IsSPB)
{
    int rowHead = 0, colFrmt = 0, colPrim = 0;
    const int state = StateOfDocument(&oWorksheet, &rowHead, &colFrmt, &colPrim);
    if (sod)
        *sod = state;
    // True only for the two SPB states, whether edited or formed.
    if (IsSPB)
        *IsSPB = state == ds::SPB_EDIT || state == ds::SPB_FORM;
    if (state == ds::NO_DOCUMENT)
        return -1;
    return IsFormedState(state) ? 1 : 0;
}

} // namespace zk
