// The register sheet "список" and the moving of a document record to and from its rows.
#include "workbook/clsKalvex.h"

#include "model/clsAttDoc.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/text/TextRules.h"
#include "workbook/ColumnAutoFit.h"

#include <QVariantList>

namespace zk {

namespace {

// Also used by AttrDocAddToSpis, so columns appended later get the same fill as the header that
// FindSPIS writes.
constexpr int kHeaderFill = 36; // light yellow of the standard palette

// Visits the stored cells of the used area. Once one has content the flag stays true, since there
// is no early exit. FindSPIS uses a false result to reuse a lone blank sheet instead of adding
// one.
bool SheetHasContent(const Worksheet& ws)
{
    bool any = false;
    ws.ForEachStoredCell(ws.UsedArea(), [&](int, int, const Cell& c) { any = any || c.HasContent(); });
    return any;
}

// Reads a model member by name. A failed read is handed to sheeterr::Throw with the model's own
// error number and description rather than yielding an empty value.
QString GetMember(const clsAttDoc& ad, const QString& name)
{
    QString value;
    ModelError e;
    if (!ad.GetByName(name, value, &e))
        sheeterr::Throw(e.number, e.description);
    return value;
}

// Writes a model member by name; a failed write is handed to sheeterr::Throw in the same way as
// GetMember.
void SetMember(clsAttDoc& ad, const QString& name, const QString& value)
{
    ModelError e;
    if (!ad.SetByName(name, value, &e))
        sheeterr::Throw(e.number, e.description);
}

// Marked [[noreturn]], so the callers' loops never go on to use a column number of 0 as a cell
// address. The message names the register sheet and the caption that SpisColumnDefs gives for
// `index`.
[[noreturn]] void MissingColumn(int index)
{
    sheeterr::Fail(QStringLiteral("В листе \"") + kSpisSheetName + QStringLiteral("\" нет столбца \"")
                   + SpisColumnDefs()[static_cast<size_t>(index)].caption + QLatin1Char('"'));
}

// The workbook's file name as the register keeps it: always with the workbook suffix.
QString RegisterFileName(const Workbook& book)
{
    // The suffix check ignores letter case: "Book.XLSX" is kept as it is, while "Book1" becomes
    // "Book1.xlsx".
    QString name = book.Name();
    if (!name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    return name;
}

// The indices of the second group: "ОбозначениеЛУ" and the title-page columns.
std::vector<int> SecondGroup()
{
    // Relies on SPIS_TIT_YES..SPIS_LAST being contiguous in the enum. Unlike the required range
    // SPIS_OBOZ..SPIS_INDD, these columns may be absent: writers add them and readers skip them.
    std::vector<int> out{SPIS_OBOZ_LU};
    for (int i = SPIS_TIT_YES; i <= SPIS_LAST; ++i)
        out.push_back(i);
    return out;
}

// The members set to register links, in the order they are set.
const std::vector<std::pair<QString, int>>& LinkOrder()
{
    // Built once by an immediately invoked lambda. It takes the 35 listed names plus Stamp0..5,
    // Post0..5, Postf0..5 and Postd0..5 (59 candidates in all). Each candidate is paired with
    // every column whose linkMember equals it, so a candidate with no column is dropped and one
    // named by two columns appears twice. The resulting order follows the name list, not the
    // column order.
    static const std::vector<std::pair<QString, int>> order = [] {
        const QStringList names = {
            QStringLiteral("aOboz"),   QStringLiteral("aNaim"),   QStringLiteral("aProj"),  QStringLiteral("aPerv"),
            QStringLiteral("aIzme"),   QStringLiteral("aIzml"),   QStringLiteral("aNdoc"),  QStringLiteral("aIzmd"),
            QStringLiteral("aDesi"),   QStringLiteral("aChec"),   QStringLiteral("aAddb"),  QStringLiteral("aAddf"),
            QStringLiteral("aNcon"),   QStringLiteral("aAppr"),   QStringLiteral("aDesd"),  QStringLiteral("aChed"),
            QStringLiteral("aAddd"),   QStringLiteral("aNcod"),   QStringLiteral("aAppd"),  QStringLiteral("aLite"),
            QStringLiteral("aFirm"),   QStringLiteral("aSpra"),   QStringLiteral("aAlit"),  QStringLiteral("aAdoc"),
            QStringLiteral("aIcus"),   QStringLiteral("aInpo"),   QStringLiteral("aInpd"),  QStringLiteral("aInvz"),
            QStringLiteral("aIndu"),   QStringLiteral("aIndd"),   QStringLiteral("ObozLU"), QStringLiteral("TitYear"),
            QStringLiteral("TitDepa"), QStringLiteral("TitCode"), QStringLiteral("TitMark")};
        QStringList all = names;
        for (const char* group : {"Stamp", "Post", "Postf", "Postd"})
            for (int k = 0; k < 6; ++k)
                all << QString::fromLatin1(group) + QString::number(k);
        std::vector<std::pair<QString, int>> out;
        for (const QString& member : all)
            for (int i = 0; i < kSpisColumnCount; ++i)
                if (SpisColumnDefs()[static_cast<size_t>(i)].linkMember == member)
                    out.emplace_back(member, i);
        return out;
    }();
    return order;
}

} // namespace

// ---- Finding and creating the register --------------------------------------------------------

WorksheetPtr clsKalvex::FindSPIS(const WorkbookPtr& oWorkbook)
{
    // `result` is set as soon as the register sheet exists. An error raised later, while
    // formatting, therefore still returns the new sheet, only partly formatted.
    WorksheetPtr result;
    try {
        if (!oWorkbook || !oWorkbook->IsOpen())
            sheeterr::Throw(91, QStringLiteral("Не задана книга"));
        // An existing register is returned as it is, with no reformatting and no header rewrite.
        if (WorksheetPtr found = SpisSheetOf(*oWorkbook))
            return found;
        const std::vector<WorksheetPtr>& sheets = oWorkbook->SheetList();
        WorksheetPtr spis;
        // A workbook whose only sheet holds no content has that sheet renamed into the register
        // rather than gaining a second sheet.
        if (sheets.size() == 1 && !SheetHasContent(*sheets.front())) {
            sheets.front()->set_Name(kSpisSheetName);
            spis = sheets.front();
        } else {
            // Sheet names are unique ignoring letter case: a sheet such as "Список" keeps the
            // name from the register, and no stray new sheet should be left behind.
            if (WorksheetPtr taken = oWorkbook->FindSheet(kSpisSheetName))
                sheeterr::Fail(QStringLiteral("Имя \"") + kSpisSheetName + QStringLiteral("\" занято листом \"")
                               + taken->Name() + QLatin1Char('"'));
            spis = oWorkbook->Add(sheets.front());
            result = spis;
            spis->set_Name(kSpisSheetName);
        }
        result = spis;

        // The text number format "@" is applied to the whole sheet, so entries such as
        // designations are stored as typed rather than converted to numbers or dates.
        const Range all = spis->Cells();
        all.set_NumberFormat(QStringLiteral("@"));
        all.set_HorizontalAlignment(xl::xlLeft);
        all.set_VerticalAlignment(xl::xlCenter);
        // Row 1, columns 1..kSpisColumnCount, is filled in one call from m_arrSpisHeads, in that
        // list's order.
        const Range head = spis->GetRange(spis->Cells(1, 1), spis->Cells(1, kSpisColumnCount));
        QVariantList captions;
        for (const QString& c : m_arrSpisHeads)
            captions << c;
        head.set_Value(captions);
        head.set_HorizontalAlignment(xl::xlCenter);
        head.Borders().set_LineStyle(xl::xlContinuous);
        head.Interior().set_ColorIndex(kHeaderFill);
        head.Font().set_Bold(true);
        all.Font().set_Name(QStringLiteral("ISOCPEUR"));
        all.Font().set_Size(14);
        all.Font().set_Italic(true);
        AutoFitColumns(*spis, 1, kMaxCols);
    } catch (const SheetError& e) {
        // The message is all: no workbook is made or saved behind the user's back.
        m_prompter.Message(QStringLiteral("FindSPIS: ") + e.Description(), MsgIcon::None, MsgButtons::Ok);
    }
    return result;
}

// Rebuilds m_spisCols, which maps each register column index to a 1-based sheet column, with 0
// meaning absent. The reset comes first so positions from another register never survive. A
// trimmed row-1 caption matches either the current caption or one of the older captions. If two
// sheet columns match the same index, the later column wins.
void clsKalvex::ColumnsOfSpis(Worksheet& spis)
{
    m_spisCols.fill(0);
    const int usedCols = spis.UsedArea().c2;
    const auto& defs = SpisColumnDefs();
    for (int c = 1; c <= usedCols; ++c) {
        const QString caption = TrimBlanks(spis.CellText(1, c));
        if (caption.isEmpty())
            continue;
        for (int i = 0; i < kSpisColumnCount; ++i) {
            const SpisColumnDef& d = defs[static_cast<size_t>(i)];
            if (caption == d.caption || d.olderCaptions.contains(caption))
                m_spisCols[static_cast<size_t>(i)] = c;
        }
    }
    // Only "ОбозначениеЛУ" is created here. For example, with the used area ending at column 40,
    // its caption goes into column 41. Any other missing column stays 0.
    if (m_spisCols[SPIS_OBOZ_LU] == 0) {
        spis.Cells(1, usedCols + 1).set_Value(defs[SPIS_OBOZ_LU].caption);
        m_spisCols[SPIS_OBOZ_LU] = usedCols + 1;
    }
}

// A non-null sheet becomes the current sheet; a null one is replaced by the current sheet through
// the reference. As a side effect it refreshes m_spisCols, which CellSpis and the attribute
// transfers read right after this call. The row is looked up by exact whole-cell match of the
// sheet name, starting below the header. With `create`, the next free row is returned but nothing
// is written into it. Sheet errors yield an empty range.
Range clsKalvex::RowSpisBySheet(WorksheetPtr& sheet, bool create)
{
    if (sheet)
        m_oCurrentSheet = sheet;
    else
        sheet = m_oCurrentSheet;
    try {
        // The register of the sheet's own workbook: with several workbooks open, the
        // active one may be another.
        if (!sheet || !sheet->IsAlive())
            return {};
        const WorksheetPtr spis = SpisSheetOf(*sheet->Parent());
        if (!spis)
            return {};
        ColumnsOfSpis(*spis);
        const int colSheet = m_spisCols[SPIS_SHEET];
        if (colSheet == 0)
            return {}; // without a "Лист" column no row can be told
        const int usedRows = spis->LastUsedRow();
        const QString& name = sheet->Name();
        for (int r = 2; r <= usedRows; ++r)
            if (spis->CellText(r, colSheet) == name)
                return spis->Rows(r);
        // max keeps the header safe: an empty register gives row 2, and a register whose last used
        // row is 7 gives row 8.
        if (create)
            return spis->Rows(std::max(usedRows, 1) + 1);
    } catch (const SheetError&) {
    }
    return {};
}

// Gives the "Лист" cell of the sheet's register row without creating a row. Its column number
// comes from the m_spisCols that RowSpisBySheet has just refreshed.
Range clsKalvex::CellSpis(WorksheetPtr& oWorksheet)
{
    const Range row = RowSpisBySheet(oWorksheet, false);
    if (row.IsNothing())
        return {};
    return row.Parent().Cells(row.Row(), m_spisCols[SPIS_SHEET]);
}

// ---- Document record and register ----------------------------------------------------------

void clsKalvex::AttribsToSPIS(WorksheetPtr& oSheetDoc, clsAttDoc& oAD)
{
    const Range row = RowSpisBySheet(oSheetDoc, true);
    if (row.IsNothing() || !oSheetDoc)
        return;
    Worksheet& doc = *oSheetDoc;
    // The register sheet is turned away here, after RowSpisBySheet has already picked a row, but
    // nothing has been written yet.
    if (doc.Name() == kSpisSheetName)
        return; // the register has no row of its own
    Worksheet& spis = row.Parent();
    const int r = row.Row();
    const auto& defs = SpisColumnDefs();

    const int colFile = m_spisCols[SPIS_FILE];
    if (colFile == 0)
        MissingColumn(SPIS_FILE);
    spis.Cells(r, colFile).set_Value(RegisterFileName(*doc.Parent()));
    // The "Лист" column is non-zero here, because RowSpisBySheet returns a row only when that
    // column exists.
    const Range sheetCell = spis.Cells(r, m_spisCols[SPIS_SHEET]);
    // The hyperlink's display text is the sheet name, which is exactly what RowSpisBySheet later
    // matches to find this row again.
    spis.Hyperlinks().Add(sheetCell, QString(), SheetA1SubAddress(doc.Name()), QString(), doc.Name());

    // Every column of the first group is required; a missing one ends the write through
    // MissingColumn, even if earlier cells of the row are already filled.
    for (int i = SPIS_OBOZ; i <= SPIS_INDD; ++i) {
        const int col = m_spisCols[static_cast<size_t>(i)];
        if (col == 0)
            MissingColumn(i);
        spis.Cells(r, col).set_Value(GetMember(oAD, defs[static_cast<size_t>(i)].writeMember));
    }
    // The m_spisCols element goes in by reference, so a column that AttrDocAddToSpis appends keeps
    // its number for later rows.
    for (int i : SecondGroup()) {
        const SpisColumnDef& d = defs[static_cast<size_t>(i)];
        QString value = GetMember(oAD, d.writeMember);
        // The "Утвержден" prefix and its line feed are added only to a non-empty designation.
        // AttribsFromSPIS strips them again.
        if (i == SPIS_OBOZ_LU) {
            if (!value.isEmpty())
                value = QStringLiteral("Утвержден\n") + value;
        } else if (d.writeMember.startsWith(QStringLiteral("Post")) && d.writeMember.size() == 5) {
            // Carriage returns are removed only from members of exactly five characters starting
            // with "Post", such as "Post3" but not "Postf3", so those cells keep bare line feeds.
            value.remove(QLatin1Char('\r'));
        }
        AttrDocAddToSpis(row, m_spisCols[static_cast<size_t>(i)], d.caption, value);
    }

    const RangeFont font = row.Font();
    font.set_Name(QStringLiteral("ISOCPEUR"));
    font.set_Size(14);
    font.set_Italic(true);
    AutoFitColumns(spis, 1, kMaxCols);
}

// When nCol is 0, a new column is appended after the used area with a bold, filled caption, and
// nCol is updated for the caller. An existing column keeps its header unchanged, and only the
// row's cell is set.
void clsKalvex::AttrDocAddToSpis(const Range& oAttribsRow, int& nCol, const QString& sColName, const QString& sAttrVal)
{
    Worksheet& ws = oAttribsRow.Parent();
    if (nCol == 0) {
        nCol = ws.UsedArea().c2 + 1;
        const Range head = ws.Cells(1, nCol);
        head.Font().set_Bold(true);
        head.Interior().set_ColorIndex(kHeaderFill);
        head.set_Value(sColName);
    }
    ws.Cells(oAttribsRow.Row(), nCol).set_Value(sAttrVal);
}

// Returns false, filling nothing, for a missing or dead sheet, for the register sheet itself, or
// for a sheet without a register row. Otherwise "Clear" is invoked on the record before any member
// is set, so a skipped optional column leaves whatever Clear gives. aFile takes the workbook name
// as it is, without the suffix that RegisterFileName adds.
bool clsKalvex::AttribsFromSPIS(clsAttDoc& oAD, WorksheetPtr* oSheetDoc)
{
    WorksheetPtr sheet = oSheetDoc ? *oSheetDoc : nullptr;
    const Range row = RowSpisBySheet(sheet, false);
    if (oSheetDoc)
        *oSheetDoc = sheet;
    if (!sheet || !sheet->IsAlive())
        return false;
    if (sheet->Name() == kSpisSheetName || row.IsNothing())
        return false;
    Worksheet& spis = row.Parent();
    const int r = row.Row();
    const auto& defs = SpisColumnDefs();

    ModelError e;
    if (!oAD.CallByName(QStringLiteral("Clear"), &e))
        sheeterr::Throw(e.number, e.description);
    SetMember(oAD, QStringLiteral("aFile"), sheet->Parent()->Name());
    SetMember(oAD, QStringLiteral("aShee"), sheet->Name());

    // As in AttribsToSPIS, the whole first group must exist. Each cell's line feeds are widened to
    // CR LF before being stored.
    for (int i = SPIS_OBOZ; i <= SPIS_INDD; ++i) {
        const int col = m_spisCols[static_cast<size_t>(i)];
        if (col == 0)
            MissingColumn(i);
        SetMember(oAD, defs[static_cast<size_t>(i)].readMember, LfToCrLf(spis.CellText(r, col)));
    }
    for (int i : SecondGroup()) {
        const int col = m_spisCols[static_cast<size_t>(i)];
        if (col == 0)
            continue;
        const QString text = spis.CellText(r, col);
        if (i == SPIS_OBOZ_LU) {
            // Removes every occurrence of the word and every line feed, then trims. For example,
            // "Утвержден\nX" comes back as "X", undoing the prefix that AttribsToSPIS writes.
            QString lu = text;
            lu.remove(QStringLiteral("Утвержден"));
            lu.remove(QLatin1Char('\n'));
            SetMember(oAD, defs[SPIS_OBOZ_LU].readMember, TrimBlanks(lu));
        } else {
            SetMember(oAD, defs[static_cast<size_t>(i)].readMember, LfToCrLf(text));
        }
    }
    return true;
}

// Returns the input unchanged unless it finds a line feed not preceded by a carriage return. When
// it does, it widens every line feed and then collapses the doubled carriage returns this makes of
// existing pairs. For example, "a\r\nb\nc" becomes "a\r\r\nb\r\nc" and then "a\r\nb\r\nc".
QString clsKalvex::LfToCrLf(const QString& str)
{
    bool loneLf = false;
    for (qsizetype i = 1; i < str.size() && !loneLf; ++i)
        loneLf = str[i] == QLatin1Char('\n') && str[i - 1] != QLatin1Char('\r');
    if (!loneLf)
        return str;
    QString out = str;
    out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    out.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
    return out;
}

// Sets each linked member, in LinkOrder's order, to the text SpisLinkText gives for the sheet's
// register row and that member's column. Without a row nothing is set, though *oWorksheet may
// already have been replaced by the current sheet.
void clsKalvex::AttribsRefFromSPIS(clsAttDoc& oAD, WorksheetPtr* oWorksheet)
{
    WorksheetPtr sheet = oWorksheet ? *oWorksheet : nullptr;
    const Range row = RowSpisBySheet(sheet, false);
    if (oWorksheet)
        *oWorksheet = sheet;
    if (row.IsNothing())
        return;
    const int r = row.Row();
    for (const auto& [member, index] : LinkOrder()) {
        const int col = m_spisCols[static_cast<size_t>(index)];
        // A register without this column has nothing to link to: the member keeps its value.
        if (col == 0)
            continue;
        QString link = SpisLinkText(r, col);
        // Only "aProj" loses its first character; on an empty text this removes nothing.
        if (member == QStringLiteral("aProj"))
            link.remove(0, 1);
        SetMember(oAD, member, link);
    }
}

} // namespace zk
