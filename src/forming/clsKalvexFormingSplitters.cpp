#include "forming/clsKalvexForming.h"

#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"

namespace zk {

namespace {

constexpr int kMarkColorIndex = 10;

bool IsMark(const BorderLine& b)
{
    return b.lineStyle == xl::xlDashDot && b.weight == xl::xlMedium && b.color.kind == ColorSpec::Indexed
           && b.color.value == kMarkColorIndex;
}

// How a kind's table marks its records: which columns begin one, which a continuation row
// fills, and where its document notes stand.
enum class RecordLayout {
    None,
    Specification,  // format, position, designation, name, quantities, note
    ElementsList,   // (zone,) position, name, quantity, note
    PurchasedItems, // line, name, code, supply document, supplier, where used, quantities, note
};

struct SplitGeometry {
    int firstRow = 0, rows1 = 0, rows2 = 0;
    RecordLayout records = RecordLayout::None;
};

std::optional<SplitGeometry> GeometryOf(int sod)
{
    switch (sod) {
    case ds::SPA_EDIT:
        return SplitGeometry{2, 24, 29, RecordLayout::Specification};
    case ds::PE_EDIT_Z:
    case ds::PE_EDIT:
        return SplitGeometry{2, 24, 29, RecordLayout::ElementsList};
    case ds::VN_EDIT:
    case ds::TB_EDIT:
    case ds::VE_EDIT:
    case ds::VF_EDIT:
        return SplitGeometry{2, 24, 29, RecordLayout::None};
    case ds::SPB_EDIT:
        return SplitGeometry{5, 12, 17, RecordLayout::Specification};
    case ds::VPA_EDIT:
        return SplitGeometry{3, 25, 28, RecordLayout::PurchasedItems};
    default:
        return std::nullopt;
    }
}

// What a row of a table is to the record move.
struct RowShape {
    bool first = false;   // begins a record
    bool more = false;    // shows what a record's continuation row may hold
    bool name = false;    // the name shows
    bool note = false;    // the note shows
    bool heading = false; // shows a heading
    // Stands in for the records a variant's section does not have ("Отсутствуют"): shaped
    // like a heading, it heads nothing.
    bool placeholder = false;
    // A specification tells a record's first row from the rows that go on with its
    // designation by nothing: a one-row record there may go on below.
    bool mayGoOn = false;
    bool Continuation() const { return more && !first; }
    bool Empty() const { return !first && !more && !heading; }
};

// The rows of a table to the record move: the columns its kind's records fill and the
// document notes at its end, where a note line begins at its indent or with the heading
// "Примечание — " and goes on over the rows below it.
class TableRows {
public:
    TableRows(Worksheet& ws, int sod, RecordLayout layout, int colPrim) : m_ws(ws), m_layout(layout)
    {
        switch (layout) {
        case RecordLayout::Specification:
            m_name = 5;
            m_note = colPrim;
            m_notes = 4;
            break;
        case RecordLayout::ElementsList:
            m_zone = sod == ds::PE_EDIT_Z ? 1 : 0;
            m_name = 2 + m_zone;
            m_note = 4 + m_zone;
            m_notes = m_name;
            break;
        case RecordLayout::PurchasedItems:
            m_name = 2;
            m_note = 11;
            break;
        case RecordLayout::None:
            break;
        }
        FindNotes();
    }

    // `count` rows were inserted at row `at`.
    void Inserted(int at, int count)
    {
        if (m_notesTop >= at)
            m_notesTop += count;
    }

    RowShape Shape(int r) const
    {
        if (m_notesTop > 0 && r >= m_notesTop)
            return NoteShape(r);
        const auto shows = [&](int c1, int c2) {
            const auto t = m_ws.GetRange(m_ws.Cells(r, c1), m_ws.Cells(r, c2)).Text();
            return !t || !t->isEmpty();
        };
        RowShape s;
        switch (m_layout) {
        case RecordLayout::Specification: {
            // A C D E, the quantity columns from F to the one before the note, and the note.
            const bool frmt = shows(1, 1), poz = shows(3, 3), oboz = shows(4, 4),
                       kol = shows(6, std::max(6, m_note - 1));
            s.name = shows(5, 5);
            s.note = shows(m_note, m_note);
            s.first = frmt || poz || oboz || kol;
            s.more = s.name || s.note;
            s.heading = (s.name || (oboz && s.note)) && !frmt && !poz && !kol;
            // The variable-data heading stands underlined in the designation column, where
            // records have their designations.
            if (oboz && !frmt && !poz && !kol && !s.name && !s.note
                && m_ws.Cells(r, 4).Font().Underline().value_or(xl::xlUnderlineStyleNone) != xl::xlUnderlineStyleNone) {
                s.heading = true;
                s.first = false;
            }
            s.mayGoOn = true;
            break;
        }
        case RecordLayout::ElementsList: {
            // A record's quantity stands on its first row only; designators, name and note
            // go on over the rows below it.
            const bool poz = shows(1 + m_zone, 1 + m_zone), kol = shows(3 + m_zone, 3 + m_zone);
            s.name = shows(m_name, m_name);
            s.note = shows(m_note, m_note);
            s.first = kol || (m_zone > 0 && shows(1, 1));
            s.more = poz || s.name || s.note;
            s.heading = s.name && !poz && !kol && !s.note;
            break;
        }
        case RecordLayout::PurchasedItems: {
            // An item begins with its name and quantity; its name and supply document go on
            // over the rows below, and so do its further uses and its total.
            const bool described = shows(3, 10);
            s.name = shows(m_name, m_name);
            s.note = shows(m_note, m_note);
            s.first = s.name && shows(7, 10);
            s.more = s.name || described || s.note;
            s.heading = s.name && !described && !s.note;
            break;
        }
        case RecordLayout::None:
            break;
        }
        s.placeholder = s.heading && m_name > 0 && m_ws.CellText(r, m_name).trimmed() == u"Отсутствуют";
        return s;
    }

private:
    RowShape NoteShape(int r) const
    {
        const QString text = m_ws.CellText(r, m_notes);
        RowShape s;
        s.name = s.more = !text.isEmpty();
        if (text.trimmed() == u"Примечания")
            s.heading = true;
        else if (r == m_notesTop || text.startsWith(u' '))
            s.first = true;
        return s;
    }

    bool OnlyNotesColumnShows(int r) const
    {
        const RowData* rd = m_ws.RowAt(r);
        bool notes = false;
        for (int c = 1; rd && c <= int(rd->cells.size()); ++c) {
            if (m_ws.CellText(r, c).isEmpty())
                continue;
            if (c != m_notes)
                return false;
            notes = true;
        }
        return notes;
    }

    // The document notes: the last rows of the table, in the notes column only, headed
    // "Примечани...".
    void FindNotes()
    {
        if (m_notes == 0)
            return;
        for (int r = m_ws.LastUsedRow(); r >= 1 && OnlyNotesColumnShows(r); --r) {
            if (m_ws.CellText(r, m_notes).trimmed().startsWith(QStringLiteral("Примечани"))) {
                m_notesTop = r;
                return;
            }
        }
    }

    Worksheet& m_ws;
    RecordLayout m_layout;
    int m_zone = 0, m_name = 0, m_note = 0;
    int m_notes = 0;    // the column of the document notes (0: the kind has none)
    int m_notesTop = 0; // the row of their heading (0: none)
};

// A row that heads what follows it: a section or group heading, a variant's designation or
// litera, the variable-data heading. A variant's "Отсутствуют" heads nothing.
bool Heads(const RowShape& s) { return s.heading && !s.placeholder; }

// The first row of the headings above what begins at row s: up from it over empty rows and
// runs of heading rows, however many empty rows stand between them, each run standing below an
// empty row (rows shaped like headings right below a record's row go on with that record).
// Never reaches above row `floor`: a run it would cut stays. Gives s when no heading stands
// there.
int HeadingsAbove(const TableRows& rows, int s, int floor)
{
    int top = s;
    for (int r = s - 1;;) {
        while (r >= floor && rows.Shape(r).Empty())
            --r;
        int h = r;
        while (h >= floor && Heads(rows.Shape(h)))
            --h;
        if (h == r)
            break; // a record's row, a placeholder, or the floor
        if (h < floor || !rows.Shape(h).Empty())
            break;
        top = h + 1;
        r = h;
    }
    return top;
}

// The row of the record (or the placeholder of a variant without records) that the first rows
// below the page end at row i lead to over headings and empty rows only; 0 when none follows.
int RecordBelow(const TableRows& rows, int i, int lastRow)
{
    for (int r = i + 1; r <= lastRow; ++r) {
        const RowShape s = rows.Shape(r);
        if (!s.Empty() && !Heads(s))
            return r;
    }
    return 0;
}

// The first row of the record that the page end at row i splits and that goes whole to the
// next page; 0 when it splits none, or one too long to move.
int SplitRecordAt(const TableRows& rows, int i)
{
    const RowShape row = rows.Shape(i);
    const RowShape next = rows.Shape(i + 1);
    // A variant's "no records" row is whole in itself.
    if (row.placeholder)
        return 0;
    int s = i;
    if (row.Continuation()) {
        s = i - 1;
        while (s > 1 && rows.Shape(s).Continuation())
            --s;
        // Rows that continue nothing but an empty row are headings: they move whatever
        // follows, without the empty row, so that the next page does not begin with it. A
        // record that ends on the page end stays.
        if (rows.Shape(s).Empty())
            ++s;
        else if (!next.Continuation())
            return 0;
    } else if (!(row.first && row.name && next.Continuation())
               && !(row.mayGoOn && row.first && row.name && !row.note && !next.Empty())) {
        return 0;
    }
    return i - s >= 3 ? 0 : s;
}

// Moves what the page end at row i would part from its headings or split, with every heading
// above it, whole to the next page: the record that begins below headings standing at the
// page's foot, or a short record that the page end splits. Gives the number of rows inserted
// above it (at rows v + 1 to i).
int CarryRecordAt(Worksheet& ws, TableRows& rows, int i, int firstRow, int pageRows, int& v, bool& gbNoWorkSheetChange)
{
    // What moves must fit on the next page.
    const int floor = std::max(firstRow, i - pageRows + 2);
    int top = 0;
    if (const int below = RecordBelow(rows, i, ws.LastUsedRow()))
        top = HeadingsAbove(rows, below, floor);
    if (top == 0 || top > i) {
        const int s = SplitRecordAt(rows, i);
        if (s == 0)
            return 0;
        top = HeadingsAbove(rows, s, floor);
    }
    v = top - 1;
    gbNoWorkSheetChange = true;
    ws.GetRange(QStringLiteral("%1:%2").arg(v + 1).arg(i)).Insert();
    gbNoWorkSheetChange = false;
    rows.Inserted(v + 1, i - v);
    return i - v;
}

bool IsPageEnd(const SplitGeometry& g, int r) { return r >= g.rows1 && (r - g.rows1) % g.rows2 == 0; }

// Every line of the sheet goes: one change of every format record, not a walk over a million
// rows.
void ClearBorders(Worksheet& ws)
{
    ws.Rows().ChangeStyle([](Style& style) { style.borders = {}; });
}

// The designation of a specification's first record on the page below the page end at row i
// shows in the usual colour.
void ShowFirstDesignationBelow(Worksheet& ws, int i, int pageRows)
{
    for (int k = i + 1; k <= i + pageRows; ++k) {
        if (!ws.Cells(k, 4).Text().value_or(QString()).isEmpty()) {
            ws.Cells(k, 4).Font().set_ColorIndex(xl::xlColorIndexAutomatic);
            return;
        }
    }
}

} // namespace

void clsKalvexForming::PageSpliterUpdate(WorksheetPtr& oWorksheet, KalvexInterface* oShip, bool& gbNoWorkSheetChange,
                                         bool bCarryRec)
{
    if (gbNoWorkSheetChange)
        return;
    DocumIsForm(oWorksheet);
    int colPrim = 0;
    int sod = StateOfDocument(&oWorksheet, nullptr, nullptr, &colPrim);
    std::optional<SplitGeometry> g = GeometryOf(sod);
    bool outside = false;
    if (!g) {
        if (!oShip)
            return;
        oShip->DocumIsForm(oWorksheet, &sod);
        if (sod != ds::SPA_EDIT && sod != ds::SPB_EDIT)
            return;
        g = SplitGeometry{9, 33, 25, RecordLayout::None};
        outside = true;
    }
    Worksheet& ws = SheetOrCurrent(oWorksheet);
    ClearBorders(ws);
    const bool carry = bCarryRec && !outside;
    // A specification's note column comes from the state query.
    const bool movesRecords =
        carry && g->records != RecordLayout::None && (g->records != RecordLayout::Specification || colPrim > 0);
    TableRows rows(ws, sod, movesRecords ? g->records : RecordLayout::None, colPrim);
    for (int i = g->firstRow; i <= ws.LastUsedRow(); ++i) {
        if (!IsPageEnd(*g, i))
            continue;
        if (movesRecords) {
            int v = 0;
            CarryRecordAt(ws, rows, i, g->firstRow, g->rows2, v, gbNoWorkSheetChange);
        }
        if (carry && g->records == RecordLayout::Specification)
            ShowFirstDesignationBelow(ws, i, g->rows2);
        const RangeBorder mark = ws.Rows(i).Borders(xl::xlEdgeBottom);
        mark.set_LineStyle(xl::xlDashDot);
        mark.set_Weight(xl::xlMedium);
        mark.set_ColorIndex(kMarkColorIndex);
    }
    if (Application* app = ws.Parent() ? ws.Parent()->Parent() : nullptr)
        app->set_ScreenUpdating(true);
}

void clsKalvexForming::CarrySplitRecords(Worksheet& ws, int sod, int from, int& before, int& follow)
{
    const std::optional<SplitGeometry> g = GeometryOf(sod);
    if (!g || g->records == RecordLayout::None)
        return;
    int colPrim = 0;
    WorksheetPtr sheet = ws.shared_from_this();
    StateOfDocument(&sheet, nullptr, nullptr, &colPrim);
    if (g->records == RecordLayout::Specification && colPrim == 0)
        return;
    TableRows rows(ws, sod, g->records, colPrim);
    bool guard = false;
    int i = std::max(from, g->firstRow);
    while (!IsPageEnd(*g, i))
        ++i;
    // A page end right above the stopping row ends the rows before a section heading: the
    // heading finds its own page.
    for (; before > 0 ? i + 1 < before : i <= ws.LastUsedRow(); i += g->rows2) {
        int v = 0;
        const int inserted = CarryRecordAt(ws, rows, i, g->firstRow, g->rows2, v, guard);
        if (inserted == 0)
            continue;
        if (before > 0)
            before += inserted;
        if (follow > v)
            follow += inserted;
    }
}

void clsKalvexForming::SettlePageEnds(Worksheet& ws, int sod)
{
    const std::optional<SplitGeometry> g = GeometryOf(sod);
    if (!g)
        return;
    ClearBorders(ws);
    for (int i = g->firstRow; i <= ws.LastUsedRow(); ++i)
        if (IsPageEnd(*g, i))
            ShowFirstDesignationBelow(ws, i, g->rows2);
}

void clsKalvexForming::PageSpliterDelete(const WorksheetPtr& oWorksheet)
{
    if (!oWorksheet)
        return;
    Application* app = oWorksheet->Parent() ? oWorksheet->Parent()->Parent() : nullptr;
    try {
        if (app)
            app->set_ScreenUpdating(false);
        Worksheet& ws = *oWorksheet;
        for (int i = 1; i <= ws.LastUsedRow(); ++i) {
            if (IsMark(ws.ReadEdge(i, 1, kEdgeBottom)))
                ws.Rows(i).Borders(xl::xlEdgeBottom).set_LineStyle(xl::xlLineStyleNone);
        }
        if (app)
            app->set_ScreenUpdating(true);
    } catch (const SheetError& e) {
        prompter().Message(QStringLiteral("PageSpliterDelete: ") + e.Description(), MsgIcon::None, MsgButtons::Ok);
    }
}

} // namespace zk
