/*
 * Builds a specification (SP) or a purchased-items list (VP) on a worksheet from the build's
 * components. SP_VP_Create writes one raw row per component and variant, each with work columns of
 * sort keys, titles and the variant mark. It then reshapes that table through SheetRows in a fixed
 * order: sorts and SeparateGroups passes, merging, variant and group headings, and spreading long
 * texts over rows. Every sort runs only inside runs of non-empty rows, so each later sort keeps
 * the empty-row separators of earlier passes. The work columns are deleted last, because every
 * earlier step reads them; in a specification, position numbers and notes are then added.
 */
#include "documents/DocumentBuilders.h"

#include "model/ComponentName.h"
#include "model/NominalRules.h"
#include "model/clsAttrComp.h"
#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/Range.h"
#include "platform/spreadsheet/SheetError.h"
#include "settings/ProgramSettings.h"

namespace zk {

// The specification layout: the printed columns come first (1 to 7), then the work columns from 9
// on that the build sorts and groups by.
ColumnMap ColumnsSP()
{
    ColumnMap m;
    m.colFrmt = 1;
    m.colZona = 2;
    m.colPoz = 3;
    m.colOboz = 4;
    m.colNaim = 5;
    m.colKol = 6;
    m.colRefDes = 7;
    m.colChar = 9;
    m.colRefDesSort = 10;
    m.colTitle = 11;
    m.colType1 = 12;
    m.colSType = 13;
    m.colValue = 14;
    m.colValueSort = 15;
    m.colAddit = 16;
    m.colDocum = 17;
    m.colVarNum = 18;
    m.colNote = 19;
    m.colType1Key = 20;
    m.colSTypeKey = 21;
    m.colAdditKey = 22;
    return m;
}

// The purchased-items layout: the document column (4) stands among the printed columns, and the
// work columns begin at 13.
ColumnMap ColumnsVP()
{
    ColumnMap m;
    m.colFrmt = 1;
    m.colNaim = 2;
    m.colKol = 7;
    m.colRefDes = 14;
    m.colChar = 13;
    m.colRefDesSort = 15;
    m.colTitle = 16;
    m.colType1 = 17;
    m.colSType = 18;
    m.colValue = 19;
    m.colValueSort = 20;
    m.colAddit = 21;
    m.colDocum = 4;
    m.colVarNum = 22;
    m.colNote = 23;
    m.colType1Key = 24;
    m.colSTypeKey = 25;
    m.colAdditKey = 26;
    return m;
}

namespace {

// The raw rows of the components, one per component and variant, after the marker rows.
RawTable RawRows(const ColumnMap& m, const VariantRows& variants, const BuildSource& src)
{
    // Each row is sized to colAdditKey, the highest column of both layouts (22 in SP, 26 in VP),
    // and put stores column c at index c - 1.
    const BlankSettings blanks = BlankSettingsOf(src.settings);
    RawTable raw = MarkerRows(variants, m.colAdditKey, m.colVarNum);
    ForEachComponentRecord(
        src, variants, NameLayout::Specification,
        [&](const clsAttrComp& comp, size_t index, const VariantTexts& texts, const VariantRow& v, bool constant) {
            // The message loop turns once every ten components, keeping the window responsive on
            // long lists.
            if (index % 10 == 0)
                src.progress.Turn();
            const QString& title = texts.title;
            const QString& note = texts.note;
            // A part not fitted in this variant is still fitted in the others.
            if (!IsInDocument(title, note))
                return RecordAnswer::PassedOver;
            const QString refDes = comp.aRefDes();
            const RecordName name = PrintedRecordName(NameLayout::Specification, comp.aType1(), texts.stype,
                                                      texts.value, texts.addit, refDes, blanks);
            const QString& addit = texts.addit;
            QString stypeNoBlanks = name.stype;
            stypeNoBlanks.remove(u' ');

            std::vector<QString> row(size_t(m.colAdditKey));
            auto put = [&](int col, const QString& text) { row[size_t(col - 1)] = text; };
            put(m.colNaim, name.name);
            put(m.colKol, QStringLiteral("1"));
            put(m.colRefDes, refDes);
            put(m.colChar, comp.Char());
            put(m.colRefDesSort, comp.RefDesForSort());
            put(m.colTitle, title);
            put(m.colType1, name.type1);
            put(m.colSType, stypeNoBlanks);
            put(m.colValue, name.value);
            put(m.colValueSort, comp.ValueTolerSort(name.valueTol));
            put(m.colAddit, addit);
            put(m.colDocum, texts.docum);
            // "_" marks a part that is the same in every variant; VarDataBlockSP treats such rows
            // as common to all of them and lists them apart from the variant sections.
            put(m.colVarNum, constant ? QStringLiteral("_") : v.number);
            put(m.colNote, note);
            put(m.colType1Key, NaturalSortKey(name.type1));
            put(m.colSTypeKey, NaturalSortKey(name.stype));
            put(m.colAdditKey, NaturalSortKey(addit));
            raw.push_back(std::move(row));
            return RecordAnswer::Written;
        });
    return raw;
}

// Key columns given as 0 are dropped, since 0 means the layout has no such column. A range of one
// row or none is left as it is. The sorted area spans every column up to the last work column, so
// each row moves as a whole.
void SortRowsBy(const SheetRows& rows, int r1, int r2, std::vector<int> keys)
{
    if (r2 <= r1)
        return;
    std::vector<std::pair<int, bool>> k;
    for (int c : keys)
        if (c > 0)
            k.emplace_back(c, true);
    const int lastCol = std::max(rows.map().colAdditKey, rows.map().colVarNum);
    rows.sheet().SortRows(Area{r1, 1, r2, lastCol}, k);
}

} // namespace

// Sorts each run of non-empty rows on its own; a run ends at an empty row. Example: rows 5 to 8
// filled and row 9 empty gives one sort of 5..8, and the scan goes on from row 10. Nothing is
// sorted when the second key is absent but the third is given.
void SortRowBlocks(const SheetRows& rows, int firstRow, int k1, int k2, int k3)
{
    if (k2 == 0 && k3 != 0)
        return;
    for (int r = firstRow; !rows.IsEndOfData(r); ++r) {
        if (rows.RowIsEmpty(r))
            continue;
        int f = r;
        while (!rows.RowIsEmpty(f + 1))
            ++f;
        SortRowsBy(rows, r, f, {k1, k2, k3});
        // r is set to the empty row after the run, and the loop's ++r then moves past it.
        r = f + 1;
    }
}

// Within each run of adjacent rows whose names match (case ignored), sorts by the designator sort
// key, so that equal records stand in designator order. A lastRow of 0 means up to the last used
// row.
void SortingByRefDes(const SheetRows& rows, int firstRow, int lastRow)
{
    const int colNaim = rows.map().colNaim;
    if (lastRow == 0)
        lastRow = rows.LastUsedRow();
    for (int i = firstRow; i <= lastRow; ++i) {
        if (rows.RowIsEmpty(i))
            continue;
        int j = i;
        for (;;) {
            const QString name = rows.Text(j, colNaim);
            // A row with an empty name ends the run at itself, so j equals i and nothing is
            // sorted.
            if (rows.RowIsEmpty(j) || name.isEmpty()
                || rows.Text(j + 1, colNaim).compare(name, Qt::CaseInsensitive) != 0)
                break;
            ++j;
        }
        if (j > i)
            SortRowsBy(rows, i, j, {rows.map().colRefDesSort});
        i = j;
    }
}

// Gives each group a heading, where a group is a run of non-empty rows. A group of one row gets no
// heading; its name is rewritten by RecordAlone to stand alone, with the document in a
// specification.
void InsertGroupHeadings(const SheetRows& rows, int firstRow, bool isSpec)
{
    const ColumnMap& m = rows.map();
    Worksheet& ws = rows.sheet();
    for (int a = firstRow; !rows.IsEndOfData(a); ++a) {
        if (rows.RowIsEmpty(a))
            continue;
        // Section headings (variant designation, litera, code, "Прочие изделия") carry no
        // title: they head no group and get no group heading.
        while (!rows.RowIsEmpty(a) && rows.Text(a, m.colTitle).trimmed().isEmpty())
            ++a;
        if (rows.RowIsEmpty(a))
            continue;
        int c = a;
        while (!rows.RowIsEmpty(c + 1))
            ++c;
        const QString title = rows.Text(a, m.colTitle).trimmed();
        const QString type1 = rows.Text(a, m.colType1).trimmed();
        const QString value = rows.Text(a, m.colValue).trimmed();
        const QString docum = rows.Text(a, m.colDocum).trimmed();
        const QString name = rows.Text(a, m.colNaim);
        if (a == c) {
            rows.SetText(a, m.colNaim, RecordAlone(title, name, isSpec ? docum : QString()));
            ws.Cells(a, m.colNaim).set_VerticalAlignment(xl::xlBottom);
        } else {
            // type1 joins the heading only when the group has a value. Example: title "Резистор",
            // type1 "Р1-12" and a value give "Резисторы Р1-12"; with no value the heading is
            // "Резисторы".
            QString heading = (PluralTitle(title) + u' ' + (value.isEmpty() ? QString() : type1)).trimmed();
            if (isSpec)
                heading = (heading + u' ' + docum).trimmed();
            // The heading row is inserted above the group, so the group's last row c moves down by
            // one.
            ws.InsertRows(a, 1);
            rows.SetText(a, m.colNaim, heading);
            ws.Cells(a, m.colNaim).set_VerticalAlignment(xl::xlBottom);
            ++c;
        }
        a = c;
    }
}

// Lays out the variant sections from the variant marks of column colVarNum. In a specification,
// the common rows (mark "_") first get a "Прочие изделия" heading. Then "Переменные данные для
// исполнений" comes before the first variant row. Then each run of one variant's mark gets its
// designation, the variant headings and, in a specification, its own "Прочие изделия".
void VarDataBlockSP(const SheetRows& rows, const VariantRows& variants, const QString& base, int firstRow, bool isSpec)
{
    const ColumnMap& m = rows.map();
    Worksheet& ws = rows.sheet();
    auto mark = [&](int r) { return rows.Text(r, m.colVarNum); };
    auto heading = [&](int r, int col, const QString& text) {
        rows.SetText(r, col, text);
        rows.Underlined(r, col, true, xl::xlCenter);
    };
    // Returns the first row from `from` down with a mark, skipping "_" when notConstant is set; 0
    // when there is none.
    auto firstMarked = [&](int from, bool notConstant) {
        for (int r = from; !rows.IsEndOfData(r); ++r) {
            const QString v = mark(r);
            if (!v.isEmpty() && (!notConstant || v != u"_"))
                return r;
        }
        return 0;
    };

    int start = firstRow;
    if (isSpec) {
        const int r = firstMarked(start, false);
        if (r > 0 && mark(r) == u"_") {
            rows.InsertListRow(r);
            rows.InsertListRow(r);
            heading(r, m.colNaim, QStringLiteral("Прочие изделия"));
            start = r + 2;
        }
    }
    if (const int r = firstMarked(start, true); r > 0) {
        rows.InsertListRow(r);
        rows.InsertListRow(r);
        const QString text = QStringLiteral("Переменные данные для исполнений");
        if (isSpec) {
            ws.GetRange(ws.Cells(r, m.colOboz), ws.Cells(r, m.colNaim)).Merge();
            heading(r, m.colOboz, text);
        } else {
            heading(r, m.colNaim, text);
            ws.Cells(r, m.colNaim).Font().set_Size(12);
        }
        start = r + 2;
    }
    int R = firstMarked(start, true);
    while (R > 0) {
        const QString v = mark(R);
        rows.InsertListRow(R);
        rows.InsertListRow(R);
        // Variant "00" or "00.00" is the base designation itself; otherwise the mark is appended.
        // Example: base "АБВГ.468332.015" and v "01" give "АБВГ.468332.015-01".
        heading(R, m.colNaim, v == u"00" || v == u"00.00" ? base : base + u'-' + v);
        // WriteVarHeadings moves R down past the rows it writes, so E below is counted from the
        // last of them.
        rows.WriteVarHeadings(variants, v, R);
        rows.InsertListRow(R + 1);
        int E = R + 1;
        if (isSpec)
            heading(E, m.colNaim, QStringLiteral("Прочие изделия"));
        bool hasContent = false;
        int next = 0;
        // Scans the rows of this variant from E + 2 for one with a name; the first row that bears
        // a different mark starts the next variant.
        for (int r = E + 2; !rows.IsEndOfData(r); ++r) {
            const QString w = mark(r);
            if (w.isEmpty())
                continue;
            if (w != v) {
                next = r;
                break;
            }
            if (!rows.Text(r, m.colNaim).trimmed().isEmpty())
                hasContent = true;
        }
        // A variant with no named rows gets "Отсутствуют", not underlined. When the row above E
        // holds a name, a row is first inserted at E; this shifts every row below, so next moves
        // down with it.
        if (!hasContent) {
            if (!rows.Text(E - 1, m.colNaim).isEmpty()) {
                ws.InsertRows(E, 1);
                ++E;
                if (next > 0)
                    ++next;
            }
            rows.SetText(E, m.colNaim, QStringLiteral("Отсутствуют"));
            rows.Underlined(E, m.colNaim, false, xl::xlCenter);
        }
        // The loop ends when no row with another mark follows, since next then stays 0.
        R = next;
    }
}

// The position font shrinks as the number grows in digits: 1 to 9 print at 14, 10 to 99 at 13, 100
// to 999 at 12, up to 9999 at 11, and larger at 9. Example: position 125 prints at 12.
double PositionFontSize(long long p) { return p < 10 ? 14 : p < 100 ? 13 : p < 1000 ? 12 : p < 10000 ? 11 : 9; }

// Only rows with a quantity are numbered, so headings and continuation lines get none. Example:
// firstPosition 5 numbers the first record 5 and the next 6.
void NumberPositions(const SheetRows& rows, int firstPosition, int firstRow)
{
    const ColumnMap& m = rows.map();
    long long p = firstPosition;
    for (int r = firstRow; !rows.IsEndOfData(r); ++r) {
        if (rows.Text(r, m.colKol).isEmpty())
            continue;
        rows.SetNumber(r, m.colPoz, p);
        rows.sheet().Cells(r, m.colPoz).Font().set_Size(PositionFontSize(p));
        ++p;
    }
}

// Two rows above the table are left free for a heading, so the raw table starts at startRow + 2.
// Positions and notes are written only for a specification; a purchased-items list ends after it
// copies its quantity column.
void SP_VP_Create(Worksheet& sheet, const VariantRows& variants, QStringList& noteLines, int firstPosition,
                  int startRow, const QString& kind, bool blankAfterComma, const BuildSource& src, Prompter* prompter)
{
    const bool isSpec = kind == kKindSP;
    const ColumnMap m = isSpec ? ColumnsSP() : ColumnsVP();
    const SheetRows rows(sheet, m, src.progress, src.lineBreaks, src.columnWidths);
    const BuildProgress& progress = src.progress;
    const int first = startRow + 2;
    const bool several = variants.size() > 1;
    QString base;
    int lastWritten = first - 1;

    // Every step is tried once. A step that fails has left part of its work on the sheet,
    // so trying it again would repeat that part (headings twice); the build ends instead.
    auto step = [&](const std::function<void()>& body) {
        try {
            body();
            progress.Turn();
            return true;
        } catch (const SheetError& e) {
            if (prompter)
                prompter->Message(QStringLiteral("SP_VP_Create: ") + e.Description());
            return false;
        }
    };
    auto status = [&](const QString& text) { progress.State(text); };

    RawTable raw;
    // A step that fails ends the whole build, so each later step may take the earlier ones as
    // done.
    if (!step([&] { raw = RawRows(m, variants, src); }))
        return;
    if (!step([&] {
            sheet.Cells().set_NumberFormat(QStringLiteral("General"));
            base = DesignationBase(sheet.Name());
        }))
        return;
    if (!step([&] { lastWritten = WriteRawTable(rows, raw, first); }))
        return;
    if (!step([&] {
            if (several) {
                // With several variants, the rows are first sorted and split by variant mark, so
                // that every later block sort and merge stays within one variant.
                SortRowsBy(rows, first, lastWritten, {m.colVarNum});
                status(QStringLiteral("Разделение записей по исполнениям..."));
                rows.SeparateGroups(m.colVarNum, first);
            } else if (isSpec) {
                // A single-variant specification lists all its rows as other items, with the
                // heading in the free row two above the table.
                rows.SetText(first - 2, m.colNaim, QStringLiteral("Прочие изделия"));
                rows.Underlined(first - 2, m.colNaim, true, xl::xlCenter);
            }
        }))
        return;
    // The order of these steps matters. Each SeparateGroups inserts empty rows that the next
    // SortRowBlocks keeps within, and the rows are sorted by designator before equal ones are
    // merged. Headings are inserted before the texts are spread, and the work columns are deleted
    // only after every step that reads them.
    const std::vector<std::function<void()>> steps{
        [&] { SortRowBlocks(rows, first, m.colChar, m.colTitle, m.colDocum); },
        [&] {
            status(QStringLiteral("Разделение по букве..."));
            rows.SeparateGroups(m.colChar, first);
        },
        [&] {
            status(QStringLiteral("Разделение по названиям..."));
            rows.SeparateGroups(m.colTitle, first);
        },
        [&] {
            status(QStringLiteral("Разделение по документам..."));
            rows.SeparateGroups(m.colDocum, first);
        },
        [&] { SortRowBlocks(rows, first, m.colType1Key, m.colSTypeKey, m.colValueSort); },
        [&] {
            status(QStringLiteral("Разделение по типам..."));
            rows.SeparateGroups(m.colType1, first);
        },
        [&] { SortingByRefDes(rows, first, 0); },
        [&] {
            status(QStringLiteral("Суммирование..."));
            rows.MergeEqualRows(m.colRefDes, first, 0);
        },
        [&] {
            if (several) {
                status(QStringLiteral("Вставка заголовков исполнений..."));
                VarDataBlockSP(rows, variants, base, first, isSpec);
            }
        },
        [&] {
            status(QStringLiteral("Вставка подзаголовков..."));
            InsertGroupHeadings(rows, first, isSpec);
        },
        [&] {
            if (isSpec) {
                status(QStringLiteral("Объединение БПО..."));
                rows.SpreadRefDesOverRows(m.colRefDes, blankAfterComma, first);
                rows.ShrinkToColumn(m.colRefDes, first);
            }
            rows.ShrinkToColumn(m.colKol, first);
        },
        [&] {
            status(QStringLiteral("Размещение наименований по строкам..."));
            rows.SpreadTextOverRows(m.colNaim, isSpec ? QStringLiteral("SP") : QStringLiteral("VP"), first);
            // The purchased-items list shows the document in a column of its own; no breaks
            // are learned for it.
            if (!isSpec)
                rows.SpreadTextOverRows(m.colDocum, QString(), first);
        },
        [&] {
            // Only the rows of this build lose their work columns: a specification that is
            // appended to keeps whatever stands right of its layout above the new rows.
            const int from = std::max(1, startRow);
            // The right part is deleted first so that the left deletion cannot shift it. Example
            // in SP: columns 20..22 go first, then 9..18, and the note column moves from 19 to 9.
            // Without notes, columns 9..22 go at once.
            if (src.settings.gbNoteToSp) {
                sheet.DeleteColumns(m.colNote + 1, m.colAdditKey - m.colNote, from, kMaxRows);
                sheet.DeleteColumns(m.colChar, m.colNote - m.colChar, from, kMaxRows);
            } else {
                sheet.DeleteColumns(m.colChar, m.colAdditKey - m.colChar + 1, from, kMaxRows);
            }
        },
    };
    for (const auto& s : steps)
        if (!step(s))
            return;

    if (!isSpec) {
        step([&] {
            // The quantities of rows 4 and below are copied three columns to the right; a sheet
            // with fewer than four rows gets no copy.
            const int last = rows.LastUsedRow();
            if (last >= 4)
                sheet.GetRange(sheet.Cells(4, m.colKol), sheet.Cells(last, m.colKol))
                    .Copy(sheet.Cells(4, m.colKol + 3));
        });
        return;
    }
    // A firstPosition of 0 or less leaves positions unnumbered.
    if (firstPosition > 0 && !step([&] { NumberPositions(rows, firstPosition, first); }))
        return;
    // An empty first note line means the document has no notes.
    if (noteLines.isEmpty() || noteLines[0].isEmpty())
        return;
    step([&] {
        const int last = int(noteLines.size()) - 1;
        QString heading;
        int firstLine = -1;
        DocNoteLines(heading, noteLines, last, firstLine);
        // The notes begin two empty rows below the last used row.
        int r = rows.LastUsedRow() + 3;
        // Each note goes on as many rows as it needs to print whole across its merged cells.
        auto noteRows = [&](const QString& text) {
            bool brokenInWord = false;
            const int first = r;
            for (const QString& line : rows.LinesToFit(text, r, m.colOboz, m.colNaim, &brokenInWord)) {
                rows.SetText(r, m.colOboz, line);
                rows.ShrinkToFit(r, m.colOboz, m.colNaim);
                sheet.Cells(r, m.colOboz).set_HorizontalAlignment(xl::xlLeft);
                sheet.GetRange(sheet.Cells(r, m.colOboz), sheet.Cells(r, m.colNaim)).Merge();
                ++r;
            }
            // When a word was broken inside, all the rows of that note are set at one size.
            if (brokenInWord)
                rows.SetOneSize(first, r - 1, m.colOboz);
        };
        // The heading is indented by three blanks.
        noteRows(QStringLiteral("   ") + heading);
        // Items are listed only when there is more than one note line and DocNoteLines has set a
        // first line to list.
        if (last > 0 && firstLine >= 0)
            for (int i = firstLine; i <= last; ++i)
                noteRows(noteLines[i]);
    });
}

} // namespace zk
