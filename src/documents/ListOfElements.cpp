/*
 * Builds the list-of-elements sheet. ForEachComponentRecord uses ConstOrVariSections to decide
 * which components print and in which variants. PE_Create gathers one raw row per record, plus one
 * marker row per variant, writes them in one pass and sorts them by variant mark and designator.
 * VarDataBlockPE then heads each variant's part, GroupPERows splits and heads the groups, and the
 * SheetRows calls spread designators, names and notes over rows. The work columns are deleted next
 * and the document note is appended last. Every step reads the same column layout from ColumnsPE,
 * and the steps after the sort depend on the rows being in sorted order.
 */
#include "documents/DocumentBuilders.h"

#include "documents/GroupDocumentSectionFlags.h"

#include "model/ComponentName.h"
#include "model/NominalRules.h"
#include "model/clsAttrComp.h"
#include "platform/spreadsheet/Range.h"
#include "settings/ProgramSettings.h"

namespace zk {

namespace {

// The break SpreadTextOverRows splits an already broken text at.
const QString kCrLf = QStringLiteral("\r\n");
// Columns colChar (6+z) to colVarNum (15+z) inclusive, deleted once no later step reads them.
constexpr int kWorkColumnsPE = 10; // colChar .. colVarNum

// Removes only U+0020, so "10 кОм" and "10кОм" give the same grouping key while other whitespace
// still counts.
QString WithoutBlanks(const QString& s)
{
    QString out = s;
    out.remove(u' ');
    return out;
}

// The note as the list shows it: the two standard notes are broken as printed.
QString NoteForList(const QString& note)
{
    // Only these two exact notes are pre-broken. When SpreadTextOverRows later meets the lines "Не
    // устана-" or "вливается", it hides the name and quantity of that row. Any other note is
    // returned as it is.
    if (note == u"Не устанавливается")
        return QStringLiteral("Не устана-") + kCrLf + QStringLiteral("вливается");
    if (note == u"Элемент печатного монтажа")
        return QStringLiteral("Элемент") + kCrLf + QStringLiteral("печатного") + kCrLf + QStringLiteral("монтажа");
    return note;
}

} // namespace

// Calls `record` once per component and variant in the order of garrComps and then of `variants`.
// `sections` runs parallel to garrComps by index. OtherVariants::Ignore is used because the sheet
// holds only these variants.
void ForEachComponentRecord(const BuildSource& src, const VariantRows& variants, NameLayout layout,
                            const RecordVisitor& record)
{
    QStringList numbers;
    for (const VariantRow& v : variants)
        numbers << v.number;
    const std::vector<SectionFlags> sections =
        ConstOrVariSections(src.garrComps, numbers, BlankSettingsOf(src.settings), OtherVariants::Ignore, {layout});
    for (size_t index = 0; index < src.garrComps.size(); ++index) {
        const clsAttrComp* comp = src.garrComps[index].get();
        const SectionFlags& part = sections[index];
        // A null slot or a component with neither flag is never offered.
        if (!comp || !(part.ConstantData || part.VariableData))
            continue;
        const QStringList varNums = comp->arrVarNums();
        // An empty list gives value(0) empty, so a component without variant numbers is offered to
        // every variant, as constant data is.
        const bool allVariants = varNums.value(0).isEmpty() || part.ConstantData;
        for (const VariantRow& v : variants) {
            if (!allVariants && !varNums.contains(v.number))
                continue;
            const RecordAnswer answer =
                record(*comp, index, comp->PrintedTextsForVariant(v.number), v, part.ConstantData);
            // Constant data prints once, in the first variant whose record was Written. A
            // PassedOver answer lets the next variant try.
            if (answer == RecordAnswer::Written && part.ConstantData)
                break;
        }
    }
}

// Each marker row is `width` cells long and holds only the variant number, at colVarNum. For
// variants "01" and "02" that gives two such rows. They sort with the records, so every variant
// has a row even with no record of its own, which lets VarDataBlockPE see each change of variant.
// colVarNum must lie in 1..width.
RawTable MarkerRows(const VariantRows& variants, int width, int colVarNum)
{
    RawTable table;
    for (const VariantRow& v : variants) {
        std::vector<QString> marker(static_cast<size_t>(width));
        marker[size_t(colVarNum - 1)] = v.number;
        table.push_back(std::move(marker));
    }
    return table;
}

// Writes the table from row `firstRow` on and skips empty cells. It returns the last row written,
// or firstRow - 1 for an empty table.
int WriteRawTable(const SheetRows& rows, const RawTable& table, int firstRow)
{
    const int colKol = rows.map().colKol;
    int r = firstRow;
    for (const auto& row : table) {
        // From the last column: the sheet's row takes its width at once.
        for (int c = int(row.size()); c >= 1; --c) {
            const QString& t = row[size_t(c - 1)];
            if (t.isEmpty())
                continue;
            // A quantity is written as a number; a text that is not a number becomes 0 through
            // toLongLong.
            if (c == colKol)
                rows.SetNumber(r, c, t.toLongLong());
            else
                rows.SetText(r, c, t);
        }
        ++r;
    }
    return r - 1;
}

// With a zone column, every column moves right by one: colPoz 2 and colVarNum 16 instead of 1 and
// 15. colZona is 0 when there is no zone column.
ColumnMap ColumnsPE(bool withZone)
{
    const int z = withZone ? 1 : 0;
    ColumnMap m;
    m.colZona = withZone ? 1 : 0;
    m.colPoz = 1 + z;
    m.colNaim = 2 + z;
    m.colKol = 3 + z;
    m.colRefDes = 4 + z;
    m.colChar = 6 + z;
    m.colRefDesSort = 7 + z;
    m.colTitle = 8 + z;
    m.colType1 = 9 + z;
    m.colSType = 10 + z;
    m.colValue = 11 + z;
    m.colValueSort = 12 + z;
    m.colAddit = 13 + z;
    m.colDocum = 14 + z;
    m.colVarNum = 15 + z;
    return m;
}

// The order of steps matters. Sorting needs the marker and variant columns, the variant headings
// need the sorted rows, and the grouping reads the work columns. The columns are deleted only
// after all of these have run.
void PE_Create(Worksheet& sheet, const VariantRows& variants, QStringList& noteLines, bool blankAfterComma,
               int firstRow, const BuildSource& src)
{
    const ProgramSettings& settings = src.settings;
    const ColumnMap m = ColumnsPE(settings.gbPEWithFieldZona);
    const SheetRows rows(sheet, m, src.progress, src.lineBreaks, src.columnWidths);
    const BlankSettings blanks = BlankSettingsOf(settings);
    const BuildProgress& progress = src.progress;

    // The records, gathered first and written in one pass.
    RawTable block = MarkerRows(variants, m.colVarNum, m.colVarNum);
    ForEachComponentRecord(
        src, variants, NameLayout::ListOfElements,
        [&](const clsAttrComp& comp, size_t index, const VariantTexts& texts, const VariantRow& v, bool constant) {
            const QString& title = texts.title;
            // A record without a title is passed over, so a constant component may still print
            // under a later variant.
            if (title.isEmpty() || title == u"No Title")
                return RecordAnswer::PassedOver;
            const QString refDes = comp.aRefDes();
            const RecordName name = PrintedRecordName(NameLayout::ListOfElements, comp.aType1(), texts.stype,
                                                      texts.value, texts.addit, refDes, blanks);
            std::vector<QString> rec(size_t(m.colVarNum));
            auto put = [&](int col, const QString& text) { rec[size_t(col - 1)] = text; };
            put(m.colPoz, refDes);
            put(m.colNaim, name.name);
            // Each record counts one; MergeEqualRows later puts the sum of equal rows here.
            put(m.colKol, QStringLiteral("1"));
            // The note goes in column colRefDes, while designators go in colPoz.
            put(m.colRefDes, NoteForList(texts.note));
            put(m.colChar, comp.Char());
            put(m.colRefDesSort, comp.RefDesForSort());
            put(m.colTitle, title);
            put(m.colType1, name.type1);
            put(m.colSType, name.stype);
            put(m.colValue, name.nominal);
            put(m.colDocum, texts.docum);
            // "_" marks constant data, and VarDataBlockPE recognises the end of the constant part
            // by it.
            put(m.colVarNum, constant ? QStringLiteral("_") : v.number);
            block.push_back(std::move(rec));
            // Progress turns on every tenth component index (0, 10, 20…), not on every record.
            if (index % 10 == 0)
                progress.Turn();
            return RecordAnswer::Written;
        });

    // Everything as text, so that a variant number such as "01" stays what it is.
    sheet.Cells().set_NumberFormat(QStringLiteral("General"));
    const int lastRow = WriteRawTable(rows, block, firstRow);
    const QString base = DesignationBase(sheet.Name());

    // A group document parts its records by variant, constant data first, and heads each
    // part. A document of one variant has no such parts to head: it lists its records by
    // designator alone, as a design without variants does, the constant and the variable
    // data together (the marker row, without designator, goes to the end).
    std::vector<std::pair<int, bool>> sortKeys;
    // With one variant, only the designator orders the rows, so the marker row, which has no
    // designator, ends up last.
    if (variants.size() > 1)
        sortKeys.emplace_back(m.colVarNum, true);
    sortKeys.emplace_back(m.colRefDesSort, true);
    // A single row or an empty block (lastRow below firstRow) needs no sort.
    if (lastRow > firstRow)
        sheet.SortRows(Area{firstRow, 1, lastRow, m.colVarNum}, sortKeys);
    progress.Turn();
    if (variants.size() > 1) {
        progress.State(QStringLiteral("Разделение записей по исполнениям..."));
        // Headings are inserted only after sorting, so that each variant's rows are contiguous.
        VarDataBlockPE(rows, variants, base, firstRow, m.colNaim, m.colVarNum);
    }
    GroupPERows(rows, settings.gbPEGroupElements);
    progress.State(QStringLiteral("Объединение БПО..."));
    // Designator lists are spread over rows first, and then each of these rows is set smaller
    // where it overflows its column.
    rows.SpreadRefDesOverRows(m.colPoz, blankAfterComma, firstRow);
    rows.ShrinkToColumn(m.colPoz, firstRow);
    rows.ShrinkToColumn(m.colKol, firstRow);
    progress.State(QStringLiteral("Размещение наименований по строкам..."));
    rows.SpreadTextOverRows(m.colNaim, QStringLiteral("PE"), firstRow);
    progress.State(QStringLiteral("Размещение примечаний по строкам..."));
    rows.SpreadTextOverRows(m.colRefDes, QStringLiteral("PE_NT"), firstRow);
    sheet.DeleteColumns(m.colChar, kWorkColumnsPE);

    // A note is added only when its first line has text.
    if (!noteLines.isEmpty() && !noteLines[0].isEmpty()) {
        progress.State(QStringLiteral("Вставка примечания документа..."));
        const int last = int(noteLines.size()) - 1;
        QString heading;
        int first = -1;
        // One line gives the heading "Примечание — " plus the line and leaves first at -1.
        // Numbered lines give "Примечания" with first 0, and other lines give the first line as
        // the heading with first 1.
        DocNoteLines(heading, noteLines, last, first);
        // The note starts after two blank rows below the last used row.
        int row = sheet.LastUsedRow() + 3;
        // Each note goes on as many rows as it needs to print whole.
        auto noteRows = [&](const QString& text) {
            bool brokenInWord = false;
            const int first = row;
            for (const QString& line : rows.LinesToFit(text, row, m.colNaim, 0, &brokenInWord)) {
                rows.SetText(row, m.colNaim, line);
                rows.ShrinkToFit(row, m.colNaim);
                sheet.Cells(row++, m.colNaim).set_HorizontalAlignment(xl::xlLeft);
            }
            // When a word was broken inside, all rows of this note are set to the smallest size
            // among them.
            if (brokenInWord)
                rows.SetOneSize(first, row - 1, m.colNaim);
        };
        noteRows(heading);
        // The lines from `first` to `last` follow the heading, each as a separate note.
        if (last > 0 && first >= 0)
            for (int i = first; i <= last; ++i)
                noteRows(noteLines[i]);
    }
    progress.Turn();
}

// Walks the sorted rows and compares the variant mark of each row with that of the row below. At
// every change it inserts two blank rows and, where a variant follows, its heading, litera and
// code rows.
void VarDataBlockPE(const SheetRows& rows, const VariantRows& variants, const QString& base, int firstRow, int colNaim,
                    int colVarNum)
{
    auto heading = [&](int row, const QString& text) {
        rows.SetText(row, colNaim, text);
        rows.Underlined(row, colNaim, true, xl::xlCenter);
    };
    // Variant "00" or "00.00" is titled with the base alone; "01" with base "X" gives "X-01".
    auto variantTitle = [&](const QString& vn) { return vn == u"00" || vn == u"00.00" ? base : base + u'-' + vn; };
    // Zero while no heading is waiting for its first record.
    int empty = 0; // the row where the first record of the variant under the last heading is expected
    for (int r = firstRow; !rows.IsEndOfData(r); ++r) {
        const QString a = rows.Text(r, colVarNum);
        const QString b = rows.Text(r + 1, colVarNum);
        // A name on or after the expected row shows that the variant has a record.
        if (empty > 0 && !rows.Text(r, colNaim).trimmed().isEmpty())
            empty = 0;
        if (a != b) {
            // The variant under the last heading reached its end without a named row, for example
            // one holding only its marker row. "Отсутствуют" is written on the row where its first
            // record was expected.
            if (empty > 0) {
                rows.SetText(empty, colNaim, QStringLiteral("Отсутствуют"));
                rows.Underlined(empty, colNaim, false, xl::xlCenter);
                empty = 0;
            }
            rows.InsertListRow(r + 1);
            rows.InsertListRow(r + 2);
            r += 2;
            // An empty mark below means the end of data, so only the blank rows go in.
            if (!b.isEmpty()) {
                // The end of the constant part: the variable-data heading comes before the first
                // variant's own heading.
                if (a == u"_") {
                    heading(r, QStringLiteral("Переменные данные для исполнений"));
                    rows.InsertListRow(r + 1);
                    rows.InsertListRow(r + 2);
                    r += 2;
                    heading(r, variantTitle(b));
                    rows.WriteVarHeadings(variants, b, r);
                    rows.InsertListRow(r + 1);
                    r += 1;
                } else if (!a.isEmpty()) {
                    heading(r, base + u'-' + b);
                    rows.WriteVarHeadings(variants, b, r);
                    rows.InsertListRow(r + 1);
                    r += 1;
                }
                empty = r + 1;
            }
        }
        rows.progress().Turn();
    }
}

// Splits the list into groups by inserting blank rows and then heads each group. The first pass
// separates rows of different letters and, without grouping, rows with "*" designators or
// different titles. The second pass separates different titles where either row lacks a value.
// Equal rows are merged only when grouping.
void GroupPERows(const SheetRows& rows, bool groupElements)
{
    const ColumnMap& m = rows.map();
    const BuildProgress& progress = rows.progress();
    const int first = 3;
    Worksheet& ws = rows.sheet();

    progress.State(QStringLiteral("Разделение по букве БПО..."));
    for (int a = first; !rows.IsEndOfData(a); ++a) {
        progress.Turn();
        const QString ca = rows.Text(a, m.colChar), cb = rows.Text(a + 1, m.colChar);
        // Blank and heading rows have no letter, so they never cause a split.
        if (ca.isEmpty() || cb.isEmpty())
            continue;
        bool split = ca != cb;
        if (!groupElements)
            split = split || rows.Text(a, m.colPoz).contains(u'*') || rows.Text(a + 1, m.colPoz).contains(u'*')
                    || rows.Text(a, m.colTitle) != rows.Text(a + 1, m.colTitle);
        if (split) {
            rows.InsertListRow(a + 1);
            ++a;
        }
    }

    progress.State(QStringLiteral("Разделение по названиям..."));
    for (int b = first; !rows.IsEndOfData(b); ++b) {
        // A row with a value but no type gets a blank row below it. `b` then moves to the row that
        // was below, and the title check runs from there.
        if (!rows.Text(b, m.colValue).isEmpty() && rows.Text(b, m.colType1).trimmed().isEmpty()) {
            rows.InsertListRow(b + 1);
            b += 2;
        }
        const QString t0 = rows.Text(b, m.colTitle), t1 = rows.Text(b + 1, m.colTitle);
        if ((rows.Text(b, m.colValue).isEmpty() || rows.Text(b + 1, m.colValue).isEmpty()) && !t0.isEmpty()
            && !t1.isEmpty() && t0 != t1) {
            rows.InsertListRow(b + 1);
            ++b;
        }
    }

    if (groupElements) {
        progress.State(QStringLiteral("Суммирование количества..."));
        // Rows merge only when both name and note (colRefDes) match. The joined designators go
        // through CommaToP3, and the count goes to colKol.
        rows.MergeEqualRows(m.colPoz, first, m.colRefDes);
    }

    progress.State(QStringLiteral("Формирование заголовков групп..."));
    struct Triple {
        QString title, type1, docum;
        bool operator==(const Triple&) const = default;
    };
    int g = first;
    while (!rows.IsEndOfData(g)) {
        progress.Turn();
        if (rows.RowIsEmpty(g)) {
            ++g;
            continue;
        }
        int end = g;
        // A group is a run of non-empty rows that have a title. A row without a title gives end ==
        // g and count 0.
        while (!rows.RowIsEmpty(end) && !rows.Text(end, m.colTitle).isEmpty())
            ++end;
        const int count = end - g; // rows g .. end-1
        std::vector<Triple> triples;
        bool sameKind = true;
        QString key1, note1, title1;
        for (int i = g; i < end; ++i) {
            const QString title = rows.Text(i, m.colTitle);
            QString type1 = rows.Text(i, m.colType1);
            const QString stype = rows.Text(i, m.colSType);
            const QString value = rows.Text(i, m.colValue);
            QString docum = rows.Text(i, m.colDocum);
            const QString noteKey = WithoutBlanks(rows.Text(i, m.colRefDes));
            if (sameKind) {
                const QString key = WithoutBlanks(title + type1 + stype + value + docum);
                if (i == g) {
                    key1 = key;
                    note1 = noteKey;
                    title1 = title;
                } else {
                    const bool test = groupElements ? key.compare(key1, Qt::CaseInsensitive) == 0
                                                    : title.compare(title1, Qt::CaseInsensitive) != 0;
                    const bool comparedEmpty = groupElements ? key.isEmpty() : title.isEmpty();
                    sameKind = (test || comparedEmpty) && noteKey.compare(note1, Qt::CaseInsensitive) != 0;
                }
            }
            // A name that already holds its document takes the document text into the name cell.
            // Type and document are then left out of the heading.
            if (ListNameHoldsDocument(type1, stype, value)) {
                type1.clear();
                rows.SetText(i, m.colNaim, CollapseSpaces(rows.Text(i, m.colNaim) + u' ' + docum).trimmed());
                docum.clear();
            }
            const Triple t{title, type1, docum};
            // Distinct triples are kept in the order first seen.
            if (std::find(triples.begin(), triples.end(), t) == triples.end())
                triples.push_back(t);
        }
        int inserted = 0;
        // A single row or a run of one kind takes its title through RecordAlone, unless its name
        // cell is underlined as the variant headings are.
        if (count <= 1 || sameKind) {
            if (ws.EffectiveStyle(g, m.colNaim).underline == xl::xlUnderlineStyleNone) {
                const Triple t = triples.empty() ? Triple{} : triples.front();
                const QString shown = rows.Text(g, m.colNaim);
                const QString name = RecordAlone(t.title, shown, t.docum);
                if (name != shown)
                    rows.SetText(g, m.colNaim, name);
            }
        } else {
            // Headings are inserted at g from last to first, so triples A, B end up in the order
            // A, B above the group.
            for (auto it = triples.rbegin(); it != triples.rend(); ++it) {
                ws.InsertRows(g, 1);
                const QString text = it->title.trimmed() + u' ' + it->type1.trimmed() + u' ' + it->docum.trimmed();
                rows.SetText(g, m.colNaim, CollapseSpaces(PluralTitle(text)));
                ws.Cells(g, m.colNaim).set_HorizontalAlignment(xl::xlLeft);
                ++inserted;
            }
        }
        // Skips the group and the headings inserted above it. The max ensures progress when end ==
        // g.
        g = std::max(end, g + 1) + inserted;
    }
}

} // namespace zk
