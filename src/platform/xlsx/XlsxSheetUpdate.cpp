/*
 * Saves one changed worksheet back into an existing .xlsx by patching the file's own parts instead
 * of writing the whole workbook anew. Save finds the workbook, styles and sheet parts through the
 * package's relationships and writes the sheet alone with XlsxWriter into a scratch folder.
 * SheetMerge then takes from that fresh sheet only the elements and cells that differ between the
 * before and after Worksheet. StylesAppend adds the cell formats those fresh cells use to the
 * file's styles part under new numbers, and it must be built before the merge and read after it.
 * Splices gathers byte-range edits against an unmodified part and applies them in one pass; fresh
 * shared strings become inline strings, and a lost formula also removes the calculation chain. The
 * patched copy is written to a staging path, reopened and checked, and only then committed over
 * the file.
 */
#include "platform/xlsx/XlsxSheetUpdate.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "platform/desktop/StagingFolder.h"
#include "platform/spreadsheet/Formula.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxPackage.h"
#include "platform/xlsx/XlsxPartRewrite.h"
#include "platform/xlsx/XlsxParts.h"
#include "platform/xlsx/XlsxWriter.h"
#include "platform/xlsx/XmlOutline.h"
#include "platform/xlsx/XmlWellFormed.h"

namespace zk {

using xlsxsave::PartPatch;
using xlsxsave::SaveFailed;

namespace {

// ---- What the change reached -----------------------------------------------------------------

bool SameRuns(const Cell& a, const Cell& b)
{
    // Runs count as absent when the pointer is null or the list is empty, so a null list equals an
    // empty one; only when both have runs are the run lists compared.
    const bool ra = a.runs && !a.runs->empty(), rb = b.runs && !b.runs->empty();
    return ra == rb && (!ra || *a.runs == *b.runs);
}

// The cell holds the same in both: its value or formula and its text's runs.
bool SameContent(const Worksheet& a, const Worksheet& b, int r, int c)
{
    // CellAt can give null for a cell never stored; a null cell and a cell without content both
    // count as empty, so either one equals the other.
    const Cell* x = a.CellAt(r, c);
    const Cell* y = b.CellAt(r, c);
    const bool hx = x && x->HasContent(), hy = y && y->HasContent();
    if (hx != hy)
        return false;
    if (hx) {
        if (x->kind != y->kind || x->number != y->number || x->text != y->text || !SameRuns(*x, *y)
            || (x->formula != nullptr) != (y->formula != nullptr))
            return false;
        // The check above has already rejected a formula on one side only, so both cells have one
        // here; each formula is compared as the text its own sheet gives for that position.
        if (x->formula && a.FormulaText(r, c) != b.FormulaText(r, c))
            return false;
    }
    return true;
}

// The cell is written with the same format in both.
bool SameStyle(const Worksheet& a, const Worksheet& b, int r, int c)
{
    return a.EffectiveStyleId(r, c) == b.EffectiveStyleId(r, c);
}

bool SameRow(const Worksheet& a, const Worksheet& b, int r)
{
    const RowData* x = a.RowAt(r);
    const RowData* y = b.RowAt(r);
    // A row a sheet does not store compares as a default RowData, so a stored row with default
    // height, style and hidden flag equals a missing one.
    const RowData none;
    const RowData& p = x ? *x : none;
    const RowData& q = y ? *y : none;
    return p.height == q.height && p.style == q.style && p.hidden == q.hidden;
}

uint32_t ColumnStyle(const Worksheet& s, int c)
{
    const auto& cols = s.StoredColumns();
    // Columns 1 to the stored count read their own entry (index c - 1); any column past the list
    // takes the tail column's style. With 3 stored columns, column 3 reads cols[2] and column 4
    // reads the tail.
    return c <= static_cast<int>(cols.size()) ? cols[c - 1].style : s.TailColumn().style;
}

bool SameColumns(const Worksheet& a, const Worksheet& b)
{
    // One past the longer stored list, so at least one column described only by both tails is
    // compared. Stored lists of 2 and 5 columns compare columns 1 to 6.
    const int n = static_cast<int>(std::max(a.StoredColumns().size(), b.StoredColumns().size())) + 1;
    for (int c = 1; c <= n; ++c)
        if (a.ColumnWidth(c) != b.ColumnWidth(c) || a.ColumnHidden(c) != b.ColumnHidden(c)
            || ColumnStyle(a, c) != ColumnStyle(b, c))
            return false;
    return true;
}

bool SameMerges(const Worksheet& a, const Worksheet& b)
{
    // Each list is copied and sorted by (r1, c1, r2, c2), so the order in which merges were made
    // does not matter; duplicates stay, so an area listed twice differs from the same area listed
    // once.
    auto sorted = [](const Worksheet& s) {
        std::vector<Area> m = s.Merges();
        std::sort(m.begin(), m.end(), [](const Area& x, const Area& y) {
            return std::tie(x.r1, x.c1, x.r2, x.c2) < std::tie(y.r1, y.c1, y.r2, y.c2);
        });
        return m;
    };
    return sorted(a) == sorted(b);
}

bool SamePageSetup(const PageSetupData& a, const PageSetupData& b)
{
    // Only these fields decide whether the print elements are taken from the fresh save; a
    // difference in any field not named here leaves the file's print elements untouched.
    return a.printArea == b.printArea && a.leftMargin == b.leftMargin && a.rightMargin == b.rightMargin
           && a.topMargin == b.topMargin && a.bottomMargin == b.bottomMargin && a.headerMargin == b.headerMargin
           && a.footerMargin == b.footerMargin && a.centerHorizontally == b.centerHorizontally
           && a.centerVertically == b.centerVertically && a.orientation == b.orientation && a.paperSize == b.paperSize
           && a.zoom == b.zoom && a.fitToPagesWide == b.fitToPagesWide && a.fitToPagesTall == b.fitToPagesTall;
}

// ---- Bytes ---------------------------------------------------------------------------------

int IntOf(std::optional<QByteArrayView> v, int dflt)
{
    if (!v)
        return dflt;
    bool ok = false;
    // The bytes are trimmed and then parsed; a missing attribute or text that is not a whole int
    // gives dflt. " 12 " gives 12, while "1.5" or "" gives dflt.
    const int n = QByteArray(v->data(), v->size()).trimmed().toInt(&ok);
    return ok ? n : dflt;
}

QByteArray Num(qint64 n) { return QByteArray::number(n); }

// Replacements of spans of a part, applied at once: (where, how long, with what); several
// at one place go in in the order they were made.
class Splices {
public:
    // Every span refers to the part as it was read; offsets are never shifted for earlier edits,
    // because Apply walks the original bytes once.
    void Replace(const XmlSpan& e, QByteArray with) { m_edits.push_back({e.begin, e.end - e.begin, std::move(with)}); }
    // A zero-length edit: the bytes go in at `at` and nothing of the part is removed.
    void Insert(qsizetype at, QByteArray what) { m_edits.push_back({at, 0, std::move(what)}); }
    bool IsEmpty() const { return m_edits.empty(); }
    QByteArray Apply(QByteArrayView xml) const
    {
        std::vector<const Edit*> order;
        for (const Edit& e : m_edits)
            order.push_back(&e);
        // An insertion where a replaced element begins goes before that element (a container
        // the file lacks, put in front of one whose count changes).
        std::stable_sort(order.begin(), order.end(), [](const Edit* a, const Edit* b) {
            // Edits are ordered by position. At a tie, an insertion goes before a replacement, and
            // the stable sort keeps equal edits in recording order. An insertion at 100 and a
            // replacement of [100, 140) give the inserted bytes first; two insertions at 100 keep
            // the order they were made in.
            return a->at != b->at ? a->at < b->at : a->length == 0 && b->length > 0;
        });
        QByteArray out;
        out.reserve(xml.size());
        qsizetype at = 0;
        for (const Edit* e : order) {
            // An edit that starts before the previous one ended overlaps it. This includes
            // replacing the same element twice or inserting inside a replaced span, and it aborts
            // the save instead of mixing bytes.
            if (e->at < at)
                SaveFailed(QStringLiteral("правки части книги перекрываются"));
            // Copies the untouched bytes between the end of the last edit and the start of this
            // one, then this edit's replacement.
            out.append(xml.sliced(at, e->at - at));
            out.append(e->with);
            at = e->at + e->length;
        }
        // The rest of the part after the last edit is copied unchanged.
        out.append(xml.sliced(at));
        return out;
    }

private:
    struct Edit {
        qsizetype at, length;
        QByteArray with;
    };
    std::vector<Edit> m_edits;
};

// Where the end tag of a non-empty element begins.
qsizetype EndTagStart(QByteArrayView xml, const XmlSpan& e)
{
    // Walks back from the element's last byte to the '<' that opens its end tag, never going back
    // past the end of its start tag. For <a x="1">t</a> it gives the offset of "</a>", so content
    // inserted there lands inside the element.
    qsizetype at = e.end - 1;
    while (at > e.openEnd && xml[at] != '<')
        --at;
    return at;
}

// The part's bytes, checked to be well-formed XML before anything of it is taken apart.
QByteArray WellFormedPart(const XlsxPackage& pkg, const QString& part)
{
    // The whole part is checked before XmlOutline takes spans from it, so every offset the splices
    // use comes from well-formed bytes; a fault aborts the save with the part's name and the
    // checker's message.
    const QByteArray bytes = pkg.Read(part);
    XmlWellFormed check;
    check.Feed(bytes);
    if (const QString fault = check.Finish(); !fault.isEmpty())
        SaveFailed(QStringLiteral("часть %1 книги повреждена (%2)").arg(part, fault));
    return bytes;
}

// Elements written into a part from the fresh save, which writes them without a prefix in
// the format's namespace: where the part's root has a prefix, each declares that namespace
// as its own default, so that it means there what it meant in the fresh save.
class PartNamespace {
public:
    // Only a root with a prefix whose xmlns:prefix declaration is on the root itself gives a
    // declaration. With <x:worksheet xmlns:x="U">, m_decl becomes ` xmlns="U"`; an unprefixed root
    // leaves it empty, and elements are then copied as they are.
    PartNamespace(const XmlOutline& x, const XmlSpan& root)
    {
        if (const QByteArrayView prefix = root.Prefix(); !prefix.isEmpty())
            if (const auto uri = x.Attr(root, QByteArray("xmlns:") + prefix.toByteArray()))
                m_decl = " xmlns=\"" + uri->toByteArray() + '"';
    }
    QByteArray Adopt(QByteArrayView element) const
    {
        if (m_decl.isEmpty())
            return element.toByteArray();
        // Index 0 is the '<'; the scan stops at the first space, '/', '>' or line break, which
        // ends the element name.
        qsizetype n = 1;
        while (n < element.size() && element[n] != ' ' && element[n] != '/' && element[n] != '>' && element[n] != '\n'
               && element[n] != '\t' && element[n] != '\r')
            ++n;
        // The declaration goes right after the name, so "<cols>" becomes "<cols xmlns="U">". Only
        // this outer tag gets it, and its children inherit the default namespace.
        return element.first(n).toByteArray() + m_decl + element.sliced(n).toByteArray();
    }

private:
    QByteArray m_decl;
};

// ---- Cell formats ------------------------------------------------------------------------

// The styles part of the file with the cell formats of the fresh save added after its own:
// each format the written cells use, with its font, fill, border and number format, gets
// the next free numbers; the file's own formats keep theirs, so every cell not written
// anew shows as before.
class StylesAppend {
public:
    // A part without a root element, in either the file or the fresh save, aborts the save before
    // anything is recorded.
    StylesAppend(const QByteArray& original, const QByteArray& fresh) : m_orig(original), m_fresh(fresh)
    {
        const std::optional<XmlSpan> root = m_orig.Root();
        const std::optional<XmlSpan> freshRoot = m_fresh.Root();
        if (!root || !freshRoot)
            SaveFailed(QStringLiteral("в книге нет описания форматов"));
        m_root = *root;
        m_ns.emplace(m_orig, m_root);
        // Every name of kOrder becomes a key of m_have, holding the file's first such child or
        // nothing; Result and InsertionPoint use at() and rely on every key being there.
        for (const char* name : kOrder)
            m_have[name] = m_orig.Child(m_root, name);
        auto count = [&](const char* container) {
            const auto c = m_have[container];
            return c ? static_cast<int>(m_orig.Children(*c).size()) : 0;
        };
        // Numbering starts at the number of children the file actually has, not at its count
        // attribute. A file with 5 fonts gives the first added font id 5.
        for (const char* name : {"numFmts", "fonts", "fills", "borders", "cellXfs"})
            m_next[name] = count(name);
        // Whether an added format may point at cell style format 0 through xfId.
        m_hasStyleXfs = count("cellStyleXfs") > 0;
        if (const auto numFmts = m_have["numFmts"])
            for (const XmlSpan& f : m_orig.Children(*numFmts)) {
                // m_numFmtId ends as the highest number-format id the file defines, and m_numFmtOf
                // maps each of the file's format codes to its id, so an identical code is reused
                // rather than added again.
                const int id = IntOf(m_orig.Attr(f, "numFmtId"), 0);
                m_numFmtId = std::max(m_numFmtId, id);
                if (const auto code = m_orig.Attr(f, "formatCode"))
                    m_numFmtOf.emplace(code->toByteArray(), id);
            }
        auto freshList = [&](const char* container) {
            const auto c = m_fresh.Child(*freshRoot, container);
            // The fresh lists are indexed by the fresh save's own ids, which the attributes of its
            // xf elements refer to.
            return c ? m_fresh.Children(*c) : std::vector<XmlSpan>{};
        };
        m_freshFonts = freshList("fonts");
        m_freshFills = freshList("fills");
        m_freshBorders = freshList("borders");
        m_freshXfs = freshList("cellXfs");
        // m_freshNumFmt maps each fresh custom number-format id to its code. A definition without
        // a code is left out, so NumFmtFor treats that id as undefined.
        for (const XmlSpan& f : freshList("numFmts"))
            if (const auto code = m_fresh.Attr(f, "formatCode"))
                m_freshNumFmt.emplace(IntOf(m_fresh.Attr(f, "numFmtId"), 0), code->toByteArray());
    }

    // The file's number of the fresh save's cell format `xf`.
    int XfFor(int xf)
    {
        // An id outside the fresh list falls back to fresh format 0. m_xf remembers each result,
        // so one fresh format is appended at most once however many cells use it.
        if (xf < 0 || xf >= static_cast<int>(m_freshXfs.size()))
            xf = 0;
        if (const auto it = m_xf.find(xf); it != m_xf.end())
            return it->second;
        // Checked after the fallback: with no fresh formats at all, even format 0 does not exist.
        if (m_freshXfs.empty())
            SaveFailed(QStringLiteral("в записанном листе нет форматов"));
        const XmlSpan& e = m_freshXfs[xf];
        // The fresh start tag is copied, and each id attribute is rewritten in turn to the number
        // the file gives the same font, fill, border or number format.
        QByteArray tag = m_fresh.StartTag(e).toByteArray();
        auto remap = [&](const char* attr, int n) { tag = WithAttr(tag, attr, Num(n)); };
        remap("numFmtId", NumFmtFor(IntOf(m_fresh.Attr(e, "numFmtId"), 0)));
        remap("fontId", Append("fonts", m_fresh, m_freshFonts, IntOf(m_fresh.Attr(e, "fontId"), 0), m_font));
        const int fill = IntOf(m_fresh.Attr(e, "fillId"), 0);
        // The first two fills are the ones the format reserves in every file.
        remap("fillId", fill < 2 ? fill : Append("fills", m_fresh, m_freshFills, fill, m_fill));
        remap("borderId", Append("borders", m_fresh, m_freshBorders, IntOf(m_fresh.Attr(e, "borderId"), 0), m_border));
        // xfId is set to 0 only when the file has cell style formats for it to point at; otherwise
        // the attribute is passed as absent.
        tag = WithAttr(tag, "xfId", m_hasStyleXfs ? std::optional<QByteArrayView>("0") : std::nullopt);
        QByteArray element = tag;
        // A format with children (an alignment, say) keeps them and gets its end tag; an empty one
        // stays a single tag.
        if (!e.IsEmpty())
            element += m_fresh.Inner(e).toByteArray() + "</xf>";
        // The returned number is the new format's index among the file's cellXfs, which becomes
        // the s of the cells written with it.
        const int n = AddTo("cellXfs", element);
        m_xf.emplace(xf, n);
        return n;
    }

    // True once any element has been recorded for any container; Save leaves the styles part
    // untouched otherwise.
    bool Changed() const { return !m_added.empty(); }

    QByteArray Result() const
    {
        Splices edits;
        const QByteArrayView xml = m_orig.Xml();
        for (const auto& [container, elements] : m_added) {
            // total is the file's count plus everything appended, so the count attribute matches
            // the children after the edit.
            const int total = m_next.at(container);
            if (const auto c = m_have.at(container)) {
                const QByteArray counted = WithAttr(m_orig.StartTag(*c), "count", Num(total));
                // A self-closing container such as <fonts count="0"/> is reopened so that the new
                // elements can sit inside it.
                if (c->IsEmpty()) {
                    QByteArray open = counted;
                    open.replace(open.lastIndexOf("/>"), 2, ">");
                    edits.Replace(*c, open + elements + "</" + c->name.toByteArray() + '>');
                } else {
                    // Replacing only the start tag, to recount it, and inserting before the end
                    // tag are two edits at different offsets, so they do not overlap.
                    const XmlSpan head{c->begin, c->openEnd, c->openEnd, c->name};
                    edits.Replace(head, counted);
                    edits.Insert(EndTagStart(xml, *c), elements);
                }
            } else {
                const QByteArray name = container.toByteArray();
                const QByteArray made =
                    m_ns->Adopt("<" + name + " count=\"" + Num(total) + "\">") + elements + "</" + name + '>';
                edits.Insert(InsertionPoint(container), made);
            }
        }
        return edits.Apply(xml);
    }

private:
    // The order of styleSheet children in the format. It is used both to look up each container
    // and to find where a missing one goes.
    static constexpr const char* kOrder[] = {"numFmts",    "fonts", "fills",       "borders", "cellStyleXfs", "cellXfs",
                                             "cellStyles", "dxfs",  "tableStyles", "colors",  "extLst"};

    // Where a container the file lacks goes: before the first one that follows it.
    qsizetype InsertionPoint(QByteArrayView container) const
    {
        // Returns the start of the first container after `container` in this order that the file
        // has. A file with fonts but no numFmts gets its numFmts just before fonts; if nothing
        // follows, the container goes before the root's end tag.
        bool after = false;
        for (const char* name : kOrder) {
            if (after)
                if (const auto c = m_have.at(name))
                    return c->begin;
            after = after || container == name;
        }
        return EndTagStart(m_orig.Xml(), m_root);
    }

    int AddTo(const char* container, const QByteArray& element)
    {
        // Each added element is given the file's namespace and appended to its container's pending
        // bytes; its index is the container's count before the append.
        m_added[container] += m_ns->Adopt(element);
        return m_next[container]++;
    }

    int Append(const char* container, const XmlOutline& from, const std::vector<XmlSpan>& list, int index,
               std::map<int, int>& done)
    {
        // Same fallback and memo as XfFor, one map per list, so a fresh font used by several
        // formats is copied once.
        if (index < 0 || index >= static_cast<int>(list.size()))
            index = 0;
        if (list.empty())
            SaveFailed(QStringLiteral("в записанном листе нет форматов"));
        if (const auto it = done.find(index); it != done.end())
            return it->second;
        const int n = AddTo(container, from.Bytes(list[index]).toByteArray());
        done.emplace(index, n);
        return n;
    }

    int NumFmtFor(int id)
    {
        // Ids below 164 name built-in formats and pass through unchanged. A custom id the fresh
        // save does not define falls back to 0, the standard General format.
        constexpr int kFirstCustom = 164; // below: the formats every reader knows by number
        const auto code = m_freshNumFmt.find(id);
        if (id < kFirstCustom || code == m_freshNumFmt.end())
            return id < kFirstCustom ? id : 0;
        // A code the file already defines, or one added earlier in this save, reuses that id.
        if (const auto have = m_numFmtOf.find(code->second); have != m_numFmtOf.end())
            return have->second;
        // One past the highest id in use, and never below 164. A file whose highest custom id is
        // 170 gets 171; a file with none gets 164.
        const int n = std::max(m_numFmtId, kFirstCustom - 1) + 1;
        m_numFmtId = n;
        m_numFmtOf.emplace(code->second, n);
        // The code is inserted exactly as the fresh save's attribute bytes held it, so its
        // escaping stays as that save wrote it.
        AddTo("numFmts", "<numFmt numFmtId=\"" + Num(n) + "\" formatCode=\"" + code->second + "\"/>");
        return n;
    }

    XmlOutline m_orig, m_fresh;
    XmlSpan m_root;
    std::optional<PartNamespace> m_ns;
    // Keys point at the static names of kOrder and the literal container names, so the views stay
    // valid for the object's life.
    std::map<QByteArrayView, std::optional<XmlSpan>> m_have;
    std::map<QByteArrayView, int> m_next;
    std::map<QByteArrayView, QByteArray> m_added;
    bool m_hasStyleXfs = false;
    int m_numFmtId = 0;
    std::map<QByteArray, int> m_numFmtOf;
    std::map<int, QByteArray> m_freshNumFmt;
    std::vector<XmlSpan> m_freshFonts, m_freshFills, m_freshBorders, m_freshXfs;
    std::map<int, int> m_font, m_fill, m_border, m_xf;
};

// ---- The sheet -------------------------------------------------------------------------------

struct CellXml {
    int col;
    XmlSpan span;
};
struct RowXml {
    int row;
    XmlSpan span;
    std::vector<CellXml> cells;
};

// The rows of a <sheetData> with their cells, in order; a row or cell without its place
// follows the one before it, as readers of the format count them.
std::vector<RowXml> RowsOf(const XmlOutline& x, const std::optional<XmlSpan>& data)
{
    std::vector<RowXml> rows;
    if (!data)
        return rows;
    // Default limits bound the parsed references; only the column of a cell's reference is used
    // here.
    const XlsxLimits limits;
    int lastRow = 0;
    for (const XmlSpan& r : x.Children(*data)) {
        if (r.LocalName() != "row")
            continue;
        // A row without r takes the number after the previous row's, so a sheet whose rows omit r
        // counts them 1, 2, 3.
        RowXml row{IntOf(x.Attr(r, "r"), lastRow + 1), r, {}};
        lastRow = row.row;
        int lastCol = 0;
        for (const XmlSpan& c : x.Children(r)) {
            if (c.LocalName() != "c")
                continue;
            // A cell without r, or with one that does not parse, takes the column after the
            // previous cell's, counted from 0 again in each row. Cells after A1 with no reference
            // become columns 2 and 3.
            int rr = 0, cc = lastCol + 1;
            if (const auto ref = x.Attr(c, "r"); ref && !xlsxparts::ParseCellRef(*ref, &rr, &cc, limits))
                cc = lastCol + 1;
            lastCol = cc;
            row.cells.push_back({cc, c});
        }
        // Stable sorts put cells and rows in order while keeping file order between duplicates.
        std::stable_sort(row.cells.begin(), row.cells.end(),
                         [](const CellXml& a, const CellXml& b) { return a.col < b.col; });
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const RowXml& a, const RowXml& b) { return a.row < b.row; });
    return rows;
}

// Column letters followed by the row number, the form the r attribute takes.
QByteArray CellRefText(int row, int col) { return (ColumnLetters(col) + QString::number(row)).toLatin1(); }

// The changed sheet's part: the file's part with what the change reached taken from the
// fresh save of the sheet.
class SheetMerge {
public:
    // The styles appender is shared with Save, so cells and column formats renumbered here land in
    // the styles part written afterwards; all referenced objects must outlive Result.
    SheetMerge(const QByteArray& original, const QByteArray& fresh, const Worksheet& before, const Worksheet& after,
               StylesAppend& styles, const std::vector<QByteArray>& strings)
        : m_orig(original), m_fresh(fresh), m_before(before), m_after(after), m_styles(styles), m_strings(strings)
    {
    }

    // Whether a formula the file held on the sheet is gone.
    bool FormulaDropped() const { return m_formulaDropped; }

    QByteArray Result()
    {
        const std::optional<XmlSpan> root = m_orig.Root();
        const std::optional<XmlSpan> freshRoot = m_fresh.Root();
        if (!root || !freshRoot)
            SaveFailed(QStringLiteral("лист книги пуст"));
        m_root = *root;
        m_freshRoot = *freshRoot;
        m_ns.emplace(m_orig, m_root);
        // emplace keeps only the first child of each local name, so a repeated element is matched
        // by its first occurrence.
        for (const XmlSpan& e : m_orig.Children(m_root))
            m_have.emplace(e.LocalName(), e); // the first of each name
        for (const XmlSpan& e : m_fresh.Children(m_freshRoot))
            m_freshHave.emplace(e.LocalName(), e);

        Splices edits;
        // The dimension's ref comes from the fresh save only when both parts have the element;
        // otherwise the file's stays.
        if (const auto dim = Have("dimension"); dim && FreshHas("dimension"))
            if (const auto ref = m_fresh.Attr(m_freshHave.at("dimension"), "ref"))
                edits.Replace(*dim, WithAttr(m_orig.Bytes(*dim), "ref", *ref));
        ViewEdits(edits);
        // A changed default row height or column width replaces the whole sheetFormatPr with the
        // fresh one.
        if (m_before.DefaultRowHeight() != m_after.DefaultRowHeight()
            || m_before.DefaultColumnWidth() != m_after.DefaultColumnWidth())
            Take(edits, "sheetFormatPr");
        // Changed columns are rebuilt from the fresh save with their style numbers turned into the
        // file's.
        if (!SameColumns(m_before, m_after))
            Take(edits, "cols", [this](const XmlSpan& cols) { return FreshCols(cols); });
        // sheetData is always rebuilt, as it may hold renumbered formats and changed cells; it
        // replaces the file's or goes where the order puts it.
        const QByteArray data = SheetData();
        if (const auto d = Have("sheetData"))
            edits.Replace(*d, data);
        else
            edits.Insert(InsertionPoint("sheetData"), data);
        if (!SameMerges(m_before, m_after))
            Take(edits, "mergeCells");
        // A change to any compared page-setup field replaces all three print elements together.
        if (!SamePageSetup(m_before.PageSetupInfo(), m_after.PageSetupInfo()))
            for (const char* name : {"printOptions", "pageMargins", "pageSetup"})
                Take(edits, name);
        if (m_before.ManualBreaks() != m_after.ManualBreaks())
            Take(edits, "rowBreaks");
        // All edits are applied at once to the part as read.
        return edits.Apply(m_orig.Xml());
    }

private:
    std::optional<XmlSpan> Have(QByteArrayView name) const
    {
        const auto it = m_have.find(name);
        return it == m_have.end() ? std::nullopt : std::optional<XmlSpan>(it->second);
    }
    bool FreshHas(QByteArrayView name) const { return m_freshHave.count(name) > 0; }

    // The sheet's element `name` as the fresh save wrote it, in the place of the file's, or
    // taken away when the fresh save has none.
    void Take(Splices& edits, const char* name, const std::function<QByteArray(const XmlSpan&)>& fresh = {})
    {
        // When the fresh save lacks the element, `with` stays empty, so the file's element is
        // replaced by nothing and is removed.
        QByteArray with;
        if (FreshHas(name)) {
            const XmlSpan& e = m_freshHave.at(name);
            with = m_ns->Adopt(fresh ? fresh(e) : m_fresh.Bytes(e).toByteArray());
        }
        if (const auto own = Have(name))
            edits.Replace(*own, with);
        else if (!with.isEmpty())
            edits.Insert(InsertionPoint(name), with);
    }

    qsizetype InsertionPoint(QByteArrayView name) const
    {
        static constexpr const char* kOrder[] = {"sheetPr",
                                                 "dimension",
                                                 "sheetViews",
                                                 "sheetFormatPr",
                                                 "cols",
                                                 "sheetData",
                                                 "sheetCalcPr",
                                                 "sheetProtection",
                                                 "protectedRanges",
                                                 "scenarios",
                                                 "autoFilter",
                                                 "sortState",
                                                 "dataConsolidate",
                                                 "customSheetViews",
                                                 "mergeCells",
                                                 "phoneticPr",
                                                 "conditionalFormatting",
                                                 "dataValidations",
                                                 "hyperlinks",
                                                 "printOptions",
                                                 "pageMargins",
                                                 "pageSetup",
                                                 "headerFooter",
                                                 "rowBreaks",
                                                 "colBreaks",
                                                 "customProperties",
                                                 "cellWatches",
                                                 "ignoredErrors",
                                                 "smartTags",
                                                 "drawing",
                                                 "legacyDrawing",
                                                 "legacyDrawingHF",
                                                 "drawingHF",
                                                 "picture",
                                                 "oleObjects",
                                                 "controls",
                                                 "webPublishItems",
                                                 "tableParts",
                                                 "extLst"};
        // rank stays at -1 for a name not in the order, so any known child would then be a target.
        int rank = -1;
        for (int i = 0; i < static_cast<int>(std::size(kOrder)); ++i)
            if (name == kOrder[i])
                rank = i;
        // Children are scanned in file order, and the first whose name ranks after `name` is the
        // place. Inserting mergeCells into a sheet with sheetData then pageMargins puts it just
        // before pageMargins.
        for (const XmlSpan& e : m_orig.Children(m_root))
            for (int i = rank + 1; i < static_cast<int>(std::size(kOrder)); ++i)
                if (e.LocalName() == kOrder[i])
                    return e.begin;
        return EndTagStart(m_orig.Xml(), m_root);
    }

    // The grid lines, zeros, kind of view and zoom the change set, on the file's first view
    // of the sheet; its other settings (selection, panes, the tab's selection) as they were.
    void ViewEdits(Splices& edits)
    {
        const SheetViewData& a = m_before.View();
        const SheetViewData& b = m_after.View();
        // Nothing is touched when none of the four compared settings changed, even if other view
        // data differs.
        if (a.displayGridlines == b.displayGridlines && a.displayZeros == b.displayZeros && a.view == b.view
            && a.zoom == b.zoom)
            return;
        const auto views = Have("sheetViews");
        const std::optional<XmlSpan> view = views ? m_orig.Child(*views, "sheetView") : std::nullopt;
        // With no sheetView in the file, its sheetViews (if any) is replaced by the fresh one
        // whole.
        if (!view) {
            Take(edits, "sheetViews");
            return;
        }
        QByteArray tag = m_orig.StartTag(*view).toByteArray();
        auto flag = [](bool on) { return on ? QByteArrayView("1") : QByteArrayView("0"); };
        if (a.displayGridlines != b.displayGridlines)
            tag = WithAttr(tag, "showGridLines", flag(b.displayGridlines));
        if (a.displayZeros != b.displayZeros)
            tag = WithAttr(tag, "showZeros", flag(b.displayZeros));
        if (a.view != b.view)
            tag = WithAttr(tag, "view",
                           b.view == xl::xlPageBreakPreview ? QByteArrayView("pageBreakPreview")
                           : b.view == xl::xlPageLayoutView ? QByteArrayView("pageLayout")
                                                            : QByteArrayView("normal"));
        if (a.zoom != b.zoom)
            tag = WithAttr(tag, "zoomScale", Num(std::clamp(b.zoom, 10, 400)));
        // Only the start tag is replaced, so the view's children, such as pane and selection, stay
        // as the file had them.
        const XmlSpan head{view->begin, view->openEnd, view->openEnd, view->name};
        edits.Replace(head, tag);
    }

    QByteArray FreshCols(const XmlSpan& cols)
    {
        // The fresh cols element is copied column by column; only style is renumbered, and width,
        // hidden and the rest stay as the fresh save wrote them.
        QByteArray out = m_fresh.StartTag(cols).toByteArray();
        for (const XmlSpan& c : m_fresh.Children(cols)) {
            QByteArray col = m_fresh.Bytes(c).toByteArray();
            if (const auto s = m_fresh.Attr(c, "style"))
                col = WithAttr(col, "style", Num(m_styles.XfFor(IntOf(s, 0))));
            out += col;
        }
        return out + "</cols>";
    }

    // A cell of the file as it stands, with its place written out, and with the format of
    // the fresh save's cell `restyled` when there is one; a cell that shares the formula of
    // a cell no longer written keeps its value and loses the formula.
    QByteArray OwnCell(int row, const CellXml& cell, const CellXml* restyled = nullptr)
    {
        QByteArray tag = m_orig.StartTag(cell.span).toByteArray();
        if (restyled)
            tag = WithAttr(tag, "s", Num(m_styles.XfFor(IntOf(m_fresh.Attr(restyled->span, "s"), 0))));
        if (!m_orig.Attr(cell.span, "r"))
            tag = WithAttr(tag, "r", CellRefText(row, cell.col));
        QByteArrayView body = m_orig.Xml().sliced(cell.span.openEnd, cell.span.end - cell.span.openEnd);
        const std::optional<XmlSpan> f = m_orig.Child(cell.span, "f");
        // A shared formula's master (the cell with ref) records its group. A later cell of a group
        // whose master was not kept loses its <f> but keeps the rest, its value included. This
        // relies on masters coming first in row and column order.
        if (f && m_orig.Attr(*f, "t") == QByteArrayView("shared")) {
            // A shared formula without si is grouped under an empty key.
            const QByteArray group = m_orig.Attr(*f, "si").value_or(QByteArrayView()).toByteArray();
            if (m_orig.Attr(*f, "ref")) {
                m_sharedKept.insert(group);
            } else if (!m_sharedKept.count(group)) {
                // Marks a lost formula, so Save also removes the calculation chain.
                m_formulaDropped = true;
                return tag + m_orig.Xml().sliced(cell.span.openEnd, f->begin - cell.span.openEnd).toByteArray()
                       + m_orig.Xml().sliced(f->end, cell.span.end - f->end).toByteArray();
            }
        }
        return tag + body.toByteArray();
    }

    // A cell of the fresh save in the file's terms: its format by the file's number, its
    // text in the cell.
    QByteArray FreshCell(const CellXml& cell)
    {
        QByteArray tag = m_fresh.StartTag(cell.span).toByteArray();
        // The format is always renumbered, since the fresh save's numbers mean nothing in the
        // file.
        tag = WithAttr(tag, "s", Num(m_styles.XfFor(IntOf(m_fresh.Attr(cell.span, "s"), 0))));
        // A cell with no content is the start tag alone.
        if (cell.span.IsEmpty())
            return tag;
        if (m_fresh.Attr(cell.span, "t") == QByteArrayView("s")) {
            const std::optional<XmlSpan> v = m_fresh.Child(cell.span, "v");
            // A missing or unparseable <v> gives -1, which fails the range check below.
            const int index = v ? IntOf(m_fresh.Inner(*v), -1) : -1;
            if (index < 0 || index >= static_cast<int>(m_strings.size()))
                SaveFailed(QStringLiteral("в записанном листе нет текста ячейки"));
            // The shared string becomes an inline string: the fresh <si> body goes into <is>, and
            // the fresh <v> with its index is left out.
            return WithAttr(tag, "t", QByteArrayView("inlineStr")) + "<is>" + m_strings[index] + "</is></c>";
        }
        // Any other kind of cell keeps the fresh body (value, formula) as written.
        return tag + m_fresh.Inner(cell.span).toByteArray() + "</c>";
    }

    QByteArray SheetData()
    {
        const std::optional<XmlSpan> ownData = Have("sheetData");
        const std::optional<XmlSpan> freshData =
            FreshHas("sheetData") ? std::optional<XmlSpan>(m_freshHave.at("sheetData")) : std::nullopt;
        const std::vector<RowXml> own = RowsOf(m_orig, ownData), fresh = RowsOf(m_fresh, freshData);
        // Each row number pairs the file's row with the fresh row. With duplicate numbers, the
        // later row in sorted order overwrites the earlier one, and the same holds for cells
        // below.
        std::map<int, std::pair<const RowXml*, const RowXml*>> rows;
        for (const RowXml& r : own)
            rows[r.row].first = &r;
        for (const RowXml& r : fresh)
            rows[r.row].second = &r;
        // The rows go into an element of the fresh save's form, which takes both the file's
        // (prefixed or not) and the fresh save's rows.
        QByteArray out = m_ns->Adopt("<sheetData>");
        for (const auto& [row, pair] : rows) {
            const auto [o, f] = pair;
            std::map<int, std::pair<const CellXml*, const CellXml*>> cells;
            if (o)
                for (const CellXml& c : o->cells)
                    cells[c.col].first = &c;
            if (f)
                for (const CellXml& c : f->cells)
                    cells[c.col].second = &c;
            QByteArray body;
            bool changed = false;
            for (const auto& [col, cell] : cells) {
                const auto [oc, fc] = cell;
                // Equal content keeps the file's cell, so only the format can change here.
                if (SameContent(m_before, m_after, row, col)) {
                    // What the cell holds stays as the file has it, formulas the engine does
                    // not compute included; a new format (a whole column's number format,
                    // say) is put on it.
                    const bool restyled = !SameStyle(m_before, m_after, row, col);
                    // A blank cell whose own format is gone has no cell in the fresh save:
                    // kept, it would keep the old format.
                    if (restyled && !fc) {
                        changed = true;
                        continue;
                    }
                    // A file cell keeps its bytes, restyled only when its format changed; with no
                    // file cell, a restyled blank cell is taken from the fresh save, and otherwise
                    // nothing is written.
                    if (oc)
                        body += OwnCell(row, *oc, restyled ? fc : nullptr);
                    else if (restyled)
                        body += FreshCell(*fc);
                    changed = changed || restyled;
                    continue;
                }
                // Changed content takes the fresh cell, or nothing if the cell was emptied. A
                // formula the file had there counts as dropped even if the fresh cell has one.
                changed = true;
                if (oc && m_orig.Child(oc->span, "f"))
                    m_formulaDropped = true;
                if (fc)
                    body += FreshCell(*fc);
            }
            QByteArray tag, name = "row";
            // The file's row tag is kept only when the row's height, style and hidden flag are
            // unchanged; the end tag then uses its own name, prefixed or not.
            if (o && SameRow(m_before, m_after, row)) {
                tag = m_orig.StartTag(o->span).toByteArray();
                name = o->span.name.toByteArray();
                if (!m_orig.Attr(o->span, "r"))
                    tag = WithAttr(tag, "r", Num(row));
                if (changed) // the columns the row spans are only a reader's hint, no longer true
                    tag = WithAttr(tag, "spans", std::nullopt);
                // A height the file gives a row of the sheet's usual height would stand out
                // once the usual height is another.
                const RowData* rd = m_after.RowAt(row);
                if ((!rd || rd->height < 0) && m_before.DefaultRowHeight() != m_after.DefaultRowHeight())
                    tag = WithAttr(WithAttr(tag, "ht", std::nullopt), "customHeight", std::nullopt);
            } else if (f) {
                // Otherwise the fresh row's tag is used as written, with only its s renumbered.
                tag = m_fresh.StartTag(f->span).toByteArray();
                if (const auto s = m_fresh.Attr(f->span, "s"))
                    tag = WithAttr(tag, "s", Num(m_styles.XfFor(IntOf(s, 0))));
            } else if (!body.isEmpty()) {
                // No row tag of either kind applies but cells remain, so a bare row carrying only
                // its number holds them.
                tag = "<row r=\"" + Num(row) + "\">";
            } else {
                // A row with no tag to keep and no cells is left out.
                continue;
            }
            // A self-closing row tag is reopened because the body and an end tag follow.
            if (tag.endsWith("/>"))
                tag.replace(tag.size() - 2, 2, ">");
            out += tag + body + "</" + name + '>';
        }
        return out + "</sheetData>";
    }

    XmlOutline m_orig, m_fresh;
    const Worksheet& m_before;
    const Worksheet& m_after;
    StylesAppend& m_styles;
    const std::vector<QByteArray>& m_strings;
    XmlSpan m_root, m_freshRoot;
    std::optional<PartNamespace> m_ns;
    std::map<QByteArrayView, XmlSpan> m_have, m_freshHave;
    std::set<QByteArray> m_sharedKept;
    bool m_formulaDropped = false;
};

// The texts of the fresh save's shared strings, each as the body of an inline string.
std::vector<QByteArray> StringsOf(const QByteArray& sst)
{
    // Each child of the root gives its inner bytes, in order, so index i matches the shared-string
    // index a fresh cell holds; a part without a root gives no strings.
    std::vector<QByteArray> out;
    const XmlOutline x(sst);
    if (const auto root = x.Root())
        for (const XmlSpan& si : x.Children(*root))
            out.push_back(x.Inner(si).toByteArray());
    return out;
}

// The edits that take the calculation chain out of the package: its part, its content
// type and the workbook's relationship to it.
void DropCalcChain(const XlsxPackage& pkg, const QString& workbookPart, std::vector<PartPatch>& patches)
{
    QString chain, relId;
    const auto rels = xlsxparts::ReadRelationships(pkg, workbookPart);
    // The last internal calcChain relationship found is the one removed.
    for (auto it = rels.cbegin(); it != rels.cend(); ++it)
        if (it->type == u"calcChain" && !it->external) {
            chain = it->target;
            relId = it.key();
        }
    // With no such relationship, or no such part in the package, nothing is recorded.
    if (chain.isEmpty() || !pkg.Contains(chain))
        return;
    // The chain's own part is recorded with no rewrite function, first of the three patches.
    patches.push_back({chain, {}});
    // Removes the first element of the root whose attribute `attr` the test accepts.
    auto removing = [](QByteArray attr, std::function<bool(const QString&)> match) {
        // The returned rewrite deletes only the first child of the root whose attribute matches;
        // with no match the bytes are returned as they were.
        return [attr, match](QByteArray xml) {
            const XmlOutline x(xml);
            const auto root = x.Root();
            if (root)
                for (const XmlSpan& e : x.Children(*root))
                    if (const auto v = x.Attr(e, attr); v && match(QString::fromUtf8(v->data(), v->size()))) {
                        xml.remove(e.begin, e.end - e.begin);
                        break;
                    }
            return xml;
        };
    };
    // A content-type override names its part with a leading '/', compared without regard to case.
    patches.push_back({QStringLiteral("[Content_Types].xml"), removing("PartName", [chain](const QString& name) {
                           return name.compare(u'/' + chain, Qt::CaseInsensitive) == 0;
                       })});
    patches.push_back(
        {XlsxPackage::RelsPartOf(workbookPart), removing("Id", [relId](const QString& id) { return id == relId; })});
}

} // namespace

void XlsxSheetUpdate::Save(const QByteArray& original, Workbook& book, const Worksheet& sheet, const Worksheet& before,
                           const QString& path, const StagedFileStep& beforeRename)
{
    XlsxLimits unbounded;
    // Size and ratio checks are lifted for every package this save opens, by setting the limits so
    // high that none can trip.
    unbounded.maxEntrySize = unbounded.maxTotalSize = std::numeric_limits<qint64>::max() / 4;
    unbounded.maxRatio = std::numeric_limits<double>::max();
    const XlsxPackage pkg = XlsxPackage::OpenMemory(original, unbounded);

    // The parts of the file: its workbook, styles, and the sheet's own part by its place.
    QString workbookPart = QStringLiteral("xl/workbook.xml"), stylesPart;
    // The workbook part comes from the package's root relationships and defaults to
    // xl/workbook.xml; the last internal officeDocument with a target wins.
    for (const xlsxparts::Relationship& r : xlsxparts::ReadRelationships(pkg, QStringLiteral("/")))
        if (r.type == u"officeDocument" && !r.external && !r.target.isEmpty())
            workbookPart = r.target;
    const auto wbRels = xlsxparts::ReadRelationships(pkg, workbookPart);
    for (const xlsxparts::Relationship& r : wbRels)
        if (r.type == u"styles" && !r.external)
            stylesPart = r.target;
    std::vector<QString> sheetParts;
    // Sheet parts in the workbook's sheet order; a sheet whose relationship is missing, external,
    // not a worksheet or without a target is skipped, which then makes the count differ from the
    // book's.
    for (const auto& s : xlsxparts::ReadWorkbook(pkg, workbookPart).sheets)
        if (const auto it = wbRels.constFind(s.relId);
            it != wbRels.constEnd() && !it->external && it->type == u"worksheet" && !it->target.isEmpty())
            sheetParts.push_back(it->target);
    const int index = book.IndexOf(&sheet);
    // The book's index is taken as counting from 1. A different number of sheets, a sheet not in
    // the book, or a file without styles means the file is not the one that was read, and the save
    // fails.
    if (sheetParts.size() != book.SheetList().size() || index < 1 || stylesPart.isEmpty())
        SaveFailed(QStringLiteral("книга в файле не та, что была прочитана"));
    const QString sheetPart = sheetParts[index - 1];

    // Staged first: a file or folder that refuses the save says so before anything is made.
    FileReplacement replacement(path, QStringLiteral(".xlsx"));
    // Staging comes first, so a file or folder that refuses the save fails before anything is
    // written.
    if (!replacement.Stage())
        SaveFailed(replacement.Cause());
    // The sheet as a fresh save writes it, in a folder of this save's own beside the file.
    const StagingFolder scratch(replacement.Folder());
    if (scratch.Path().isEmpty())
        SaveFailed(scratch.Cause());
    const QString freshPath = QDir(scratch.Path()).filePath(QStringLiteral("sheet.xlsx"));
    // The fresh save holds this sheet alone, so its parts are read under the fixed names it
    // writes.
    XlsxWriter::SaveSheet(book, sheet, freshPath);
    const XlsxPackage fresh = XlsxPackage::OpenFile(freshPath, unbounded);

    const QByteArray ownStyles = WellFormedPart(pkg, stylesPart), ownSheet = WellFormedPart(pkg, sheetPart);
    const QByteArray freshStyles = fresh.Read(QStringLiteral("xl/styles.xml"));
    const QByteArray freshSheet = fresh.Read(QStringLiteral("xl/worksheets/sheet1.xml"));
    const std::vector<QByteArray> strings = StringsOf(fresh.Read(QStringLiteral("xl/sharedStrings.xml"), true));

    // The appender is made before the merge and read after it, because merging calls XfFor and
    // adds formats.
    StylesAppend styles(ownStyles, freshStyles);
    SheetMerge merge(ownSheet, freshSheet, before, sheet, styles, strings);
    const QByteArray newSheet = merge.Result();
    // The sheet part is always replaced by the merged bytes; the styles part is only replaced when
    // formats were added.
    std::vector<PartPatch> patches{{sheetPart, [newSheet](QByteArray) { return newSheet; }}};
    if (styles.Changed()) {
        const QByteArray newStyles = styles.Result();
        patches.push_back({stylesPart, [newStyles](QByteArray) { return newStyles; }});
    }
    if (merge.FormulaDropped())
        DropCalcChain(pkg, workbookPart, patches);

    // The original bytes go to the staging path first, and the patches are then applied to that
    // copy.
    if (!replacement.Write(original))
        SaveFailed(replacement.Cause());
    xlsxsave::RewriteParts(replacement.StagingPath(), patches, {});
    try {
        // The patched copy is reopened and checked whole, with the sheet part promised to hold
        // sheetData; on a fault the staged copy is not committed and the error's description is
        // carried into the message.
        XlsxPackage::OpenFile(replacement.StagingPath(), unbounded)
            .CheckWhole([&](const QString& part) -> XlsxPackage::PartPromise {
                if (part.compare(sheetPart, Qt::CaseInsensitive) == 0)
                    return {{}, {{"sheetData", 1}}};
                return {};
            });
    } catch (const SheetError& e) {
        SaveFailed(QStringLiteral("записанный файл неполон, прежний файл оставлен как был (%1)").arg(e.Description()));
    }
    // Only now does the staged file replace the original, with beforeRename passed to Commit.
    if (!replacement.Commit(true, beforeRename))
        SaveFailed(QStringLiteral("файл \"%1\" не записывается: %2").arg(path, replacement.Cause()));
}

} // namespace zk
