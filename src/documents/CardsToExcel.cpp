/*
 * Builds the working-mode card set as a new workbook from the card-form template, on one sheet
 * made of 44-row pages stacked one under another. Run orders the components, builds the
 * list-of-cards entries and loads the template. It then pastes the title page, the list pages
 * (forms "2" and "2.1"), the optional lower-level list pages (form "3") and the card pages, each
 * holding two or three element column sets. Every added page goes through CopyFormPage, which
 * moves m_firstRow/m_lastRow, counts the page and adds its number to an entry's sheet text. Totals
 * then writes those texts and the page count into the list pages. An exception or a missing list
 * form closes the new workbook unsaved.
 */
#include "documents/CardsToExcel.h"

#include "documents/CardsOrder.h"
#include "documents/CardsTemplate.h"
#include "documents/DocumentWorkspace.h"
#include "documents/TitleBlockChoices.h"
#include "forming/FormingValues.h"
#include "model/ModelContext.h"
#include "model/NominalRules.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/Prompter.h"
#include "platform/spreadsheet/Application.h"
#include "platform/spreadsheet/SheetError.h"
#include "platform/spreadsheet/SheetObjects.h"
#include "platform/spreadsheet/Worksheet.h"
#include "platform/xlsx/XlsxReader.h"
#include "platform/xlsx/XlsxWriter.h"
#include "refdb/clsPCADMSEDB.h"
#include "settings/ProgramSettings.h"
#include "workbook/ColumnAutoFit.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <optional>

namespace zk {

// The '/' is added only when appPath is non-empty and lacks one: "C:/prog" gives
// "C:/prog/blanks.xlsx", while an empty appPath gives the bare "blanks.xlsx".
QString CardsTemplatePath(const QString& appPath)
{
    QString dir = appPath;
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir + QStringLiteral("blanks.xlsx");
}

namespace cards {

QString Designation(const QString& sOboz, const QString& sVN, const QString& sheetName)
{
    // An empty sVN and "00" both mean no variant suffix; "03" gives "-03".
    const QString suffix = sVN.isEmpty() || sVN == u"00" ? QString() : u'-' + sVN;
    // Without a stored designation the upper-cased sheet name is used: sheet "abc" with sVN "03"
    // gives "ABC-03 Д4".
    if (sOboz.isEmpty())
        return sheetName.toUpper() + suffix + QStringLiteral(" Д4");
    QString base = sOboz.trimmed();
    QString word;
    // The last blank splits off the document code word: "АБВГ.123-01 Д4" gives base "АБВГ.123-01"
    // and word "Д4". Without a blank the whole text is the base, and the word falls back to "Д4".
    const qsizetype blank = base.lastIndexOf(u' ');
    if (blank >= 0) {
        word = base.mid(blank + 1).trimmed();
        base = base.left(blank).trimmed();
    }
    // A variant suffix of an earlier build ("-01", "—07") is replaced: the separator right
    // before the two digits goes with them, whatever other hyphens the designation holds.
    const qsizetype n = base.size();
    // Example: base "АБВГ.123-01" with sVN "02" loses "-01" and gives "АБВГ.123-02 Д4". Only ASCII
    // digits qualify, because isDigit also accepts digits of other scripts.
    if (n >= 3 && (base.at(n - 3) == u'-' || base.at(n - 3) == u'—') && base.at(n - 2).isDigit()
        && base.at(n - 1).isDigit() && base.at(n - 2).unicode() < 128 && base.at(n - 1).unicode() < 128)
        base.truncate(n - 3);
    if (word.isEmpty())
        word = QStringLiteral("Д4");
    return base + suffix + u' ' + word;
}

// Leading apostrophes are dropped before the cut to 31 characters and trailing ones after it, so
// the cut cannot leave an apostrophe at the end. Example: "A/B" gives "A_B", and a text left empty
// becomes "Д4".
QString SheetName(const QString& text)
{
    QString s = text;
    for (QChar& ch : s)
        if (QStringView(u":\\/?*[]").contains(ch) || ch.unicode() < 32)
            ch = u'_';
    while (s.startsWith(u'\''))
        s.remove(0, 1);
    s.truncate(31);
    while (s.endsWith(u'\''))
        s.chop(1);
    return s.isEmpty() ? QStringLiteral("Д4") : s;
}

// Keeps the first number and replaces whatever follows the dash: "" with page 5 gives "5", "5"
// with 6 gives "5—6", and "5—6" with 7 gives "5—7", so the text stays first—last.
QString AddSheetNumber(const QString& sheets, int page)
{
    const QString number = QString::number(page);
    if (sheets.isEmpty())
        return number;
    const qsizetype dash = sheets.lastIndexOf(u'—');
    return (dash < 0 ? sheets : sheets.left(dash)) + u'—' + number;
}

// Leading dots are removed so the file name never starts with one. When "X.xlsx" exists the result
// is "X (2).xlsx", then "X (3).xlsx". Existence is checked only now.
QString FreeWorkbookPath(const QString& dir, const QString& name)
{
    QString base = name;
    for (QChar& ch : base)
        if (QStringView(u"/\\:*?\"<>|").contains(ch) || ch.unicode() < 32)
            ch = u'_';
    base = base.trimmed();
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    if (base.isEmpty())
        base = QStringLiteral("Д4");
    const QDir folder(dir);
    QString path = folder.filePath(base + QStringLiteral(".xlsx"));
    for (int k = 2; QFileInfo::exists(path); ++k)
        path = folder.filePath(QStringLiteral("%1 (%2).xlsx").arg(base).arg(k));
    return path;
}

} // namespace cards

namespace {

// The first list line whenever lower-level sets are given; the pages of form "3" are numbered into
// its sheets text.
const QString kLowerLevelLine = QStringLiteral("Перечень комплектов карт входящих сборочных единиц низшей ступени");

// One line of the list of cards.
struct CardListEntry {
    QString cardNumb;
    QString name;
    QString sheets;
    // 0 means the entry got no list line; Totals skips it.
    int listRow = 0; // sheet row of the line
};

// A cell of a page, relative to the page's first row.
struct PageCell {
    int row;
    int col;
};
// Rows and columns are page-relative. The first list page keeps its number at AW39, and that row
// also takes the total page count in AZ; every other page puts its number at BB42.
constexpr PageCell kFirstListNumberCell{39, 49}; // AW39
constexpr PageCell kNextNumberCell{42, 54};      // BB42
constexpr int kTotalPagesCol = 52;               // AZ
constexpr int kListSheetsCol = 51;               // AY
constexpr int kListNameCol = 4;                  // D

// The columns of the element sets of a card page: (first column of the set, value
// columns). Values in the schematic and per standard, with the pin numbers first where
// the form has them.
struct ElementSet {
    int first;
    int pins; // 0: none
    int sch;
    int std;
};
// Pin forms have two sets per page and plain forms three. In each set the schematic and standard
// columns lie 5 apart. `first` is where the designators (page row 4) and the name (row 6) go.
// CardPages sets capacity to 2 or 3 to match these arrays.
constexpr ElementSet kPinSets[] = {{25, 25, 30, 35}, {40, 40, 45, 50}};                  // Y/AD/AI, AN/AS/AX
constexpr ElementSet kPlainSets[] = {{25, 0, 25, 30}, {35, 0, 35, 40}, {45, 0, 45, 50}}; // Y/AD, AI/AN, AS/AX

// Holds one build's state. Run calls the steps in order, and the page cursor (m_firstRow,
// m_lastRow, m_pageCount) is moved only by CopyFormPage.
class CardSetBuilder {
public:
    CardSetBuilder(CardsEnvironment& env, const QString& sVN, int iVN)
        : e(env), m_sVN(sVN), m_iVN(iVN), m_props(env.garrProperties), m_blanks(BlankSettingsOf(env.settings))
    {
    }

    CardsResult Run();

private:
    // Normal goes on to save. Unload closes the new book unsaved. Stopped (Cancel at form "3")
    // still goes through Finish and saves what was built.
    enum class End { Normal, Stopped, Unload };

    // DoEvents right after the caption lets it show during long steps.
    void State(const QString& caption)
    {
        e.host.SetState(caption);
        e.host.DoEvents();
    }
    void Warn(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgAnswer* answer = nullptr)
    {
        e.host.AlertMainForm();
        const MsgAnswer a = e.prompter.Message(text, MsgIcon::Warning, buttons, kProgramTitle);
        if (answer)
            *answer = a;
    }
    void Ready() { e.host.SetMainFormReady(true); }
    // Safe to call with no book yet; both pointers are always cleared.
    void CloseNewBook()
    {
        if (m_book && m_book->IsOpen())
            m_book->Close();
        m_book.reset();
        m_out.reset();
    }

    bool LoadTemplate();
    WorksheetPtr TemplateSheet(const QString& name) const;
    void BuildEntries();
    void DatesAndDesignation();
    void CopyColumns(const Worksheet& from);
    void PastePage(const Worksheet& form, int firstRow);
    bool CopyFormPage(const QString& form, PageCell numberCell, QString& sheets, int* numberRow);
    // Page row to sheet row: with m_firstRow 45, page row 4 lands on sheet row 48.
    void Put(int pageRow, int col, const QString& text) const { PutAt(m_firstRow + pageRow - 1, col, text); }
    void PutAt(int row, int col, const QString& text) const
    {
        m_out->SetValue(row, col, CellValue::FromText(text), false);
    }
    // A title-block field: the text written, then fitted to print whole in its box.
    void PutCell(const char* a1, const QString& text);
    void FitField(int row, int col);
    void FillTitleSheet();
    void FillCardListTitleBlock();
    void FillNextSheetTitleBlock();
    End CardList();
    bool LowerLevelList();
    void CardPages();
    void WriteElement(const ElementSet& set, const std::vector<const CardComp*>& members);
    void Totals();
    void PrintSetup();
    void Finish(CardsResult& result);

    CardsEnvironment& e;
    QString m_sVN;
    int m_iVN;
    CardProperties m_props;
    BlankSettings m_blanks;
    std::vector<CardComp> m_comps;
    std::vector<CardListEntry> m_entries;
    bool m_bForm3 = false;
    bool m_cancel = false; // the user answered Cancel to a missing form
    WorkbookPtr m_template;
    WorkbookPtr m_book;
    WorksheetPtr m_out;
    // Staged template sheet k occupies rows k*44+1 to k*44+44 of m_stage, in the order of
    // m_staged.
    WorksheetPtr m_stage; // the template pages, copied once into the new workbook
    std::vector<QString> m_staged;
    // The rows of the latest page. The title page is rows 1..44, and page n starts at row
    // (n-1)*44+1.
    int m_firstRow = 1;
    int m_lastRow = kCardPageRows;
    int m_pageCount = 1;
    // Sheet row of the first list page's number; 0 until form "2" is pasted.
    int m_numberRow = 0;
    TextMeasure m_measure;
};

// A linear search; nullptr when absent, which callers report as a missing form.
WorksheetPtr CardSetBuilder::TemplateSheet(const QString& name) const
{
    // Sheets are named by card form numbers, which are compared exactly ("64а" with a
    // Cyrillic letter is not "64a", nor "64А").
    for (const WorksheetPtr& ws : m_template->SheetList())
        if (ws->Name() == name)
            return ws;
    return nullptr;
}

// Errors come as exceptions, and Run catches a SheetError from here. The positions are collected
// first and rewritten afterwards, so the store is not changed while ForEachStoredCell walks it.
bool CardSetBuilder::LoadTemplate()
{
    m_template = XlsxReader::Load(e.templatePath);
    // The template is read as data: formulas it may hold become their values.
    for (const WorksheetPtr& ws : m_template->SheetList()) {
        std::vector<std::pair<int, int>> formulaCells;
        ws->ForEachStoredCell(ws->UsedArea(), [&](int r, int c, const Cell& cell) {
            if (cell.formula)
                formulaCells.emplace_back(r, c);
        });
        for (auto [r, c] : formulaCells) {
            const QString shown = ws->CellText(r, c);
            ws->SetValue(r, c, CellValue::FromText(shown), false);
        }
    }
    return true;
}

// One entry per run of consecutive included components with the same non-empty card number. An
// empty number resets the run: A, A, B, "", B gives A, B, B. CardPages advances its entry index by
// the same rule, so the indexes line up.
void CardSetBuilder::BuildEntries()
{
    if (m_bForm3)
        m_entries.push_back({QString(), kLowerLevelLine, QString(), 0});
    QString previous;
    for (const CardComp& c : m_comps) {
        if (!c.inSet)
            continue;
        if (!c.cardNumb.isEmpty() && c.cardNumb != previous)
            m_entries.push_back({c.cardNumb, e.host.CardNameByCardNumb(c.cardNumb), QString(), 0});
        previous = c.cardNumb;
    }
}

// m_out->Name() at this point is the new book's first sheet name, used only when no designation is
// stored. The stored designation is checked before it is replaced, so "(change)" is added only
// when one existed.
void CardSetBuilder::DatesAndDesignation()
{
    clsAttDoc& doc = e.model.goAttDocCards;
    RenewDates(doc, e.settings, e.clock);

    const QString designation = cards::Designation(doc.aOboz(), m_sVN, m_out->Name());
    QString sheetName = designation;
    if (!doc.aOboz().isEmpty() && !doc.aIzme().isEmpty())
        sheetName += u'(' + doc.aIzme() + u')';
    doc.set_aOboz(designation);
    m_out->set_Name(cards::SheetName(sheetName));
}

// All pages share one column grid, so the title form's widths serve the whole sheet.
void CardSetBuilder::CopyColumns(const Worksheet& from)
{
    for (int c = 1; c <= kCardPageCols; ++c)
        m_out->SetColumnWidths(c, c, from.ColumnWidth(c));
}

// Example: the first page of form "7" stages it at slot 0 (rows 1..44); a later form "9" goes to
// rows 45..88. Later pages of either form are copied from the stage, not from the template.
void CardSetBuilder::PastePage(const Worksheet& form, int firstRow)
{
    // Formats belong to their workbook: a page pasted from the template has every format
    // looked up in the new workbook. Each template sheet is therefore pasted once onto a
    // staging sheet of the new workbook, and its pages are copied from there.
    std::size_t slot = 0;
    while (slot < m_staged.size() && m_staged[slot] != form.Name())
        ++slot;
    if (slot == m_staged.size()) {
        if (!m_stage)
            m_stage = m_book->Add(nullptr, m_out);
        m_stage->PasteFrom(const_cast<Worksheet&>(form), zk::Area{1, 1, kCardPageRows, kMaxCols},
                           static_cast<int>(slot) * kCardPageRows + 1, 1, false);
        m_staged.push_back(form.Name());
    }
    const int r1 = static_cast<int>(slot) * kCardPageRows + 1;
    m_out->PasteFrom(*m_stage, zk::Area{r1, 1, r1 + kCardPageRows - 1, kMaxCols}, firstRow, 1, false);
}

// A missing list form ("2", "2.1") gets only OK, and the caller then unloads. A missing card or
// lower-level form offers Cancel, which sets m_cancel. Either way the page cursor is left
// untouched. The title page is page 1, so the first added page is numbered 2.
bool CardSetBuilder::CopyFormPage(const QString& form, PageCell numberCell, QString& sheets, int* numberRow)
{
    const WorksheetPtr source = TemplateSheet(form);
    if (!source) {
        const bool listForm = form == u"2" || form == u"2.1";
        MsgAnswer answer = MsgAnswer::Ok;
        Warn(QStringLiteral("Форма ") + form + QStringLiteral(" карты рабочих режимов не найдена."),
             listForm ? MsgButtons::Ok : MsgButtons::OkCancel, &answer);
        if (!listForm && answer == MsgAnswer::Cancel)
            m_cancel = true;
        return false;
    }
    m_firstRow = m_lastRow + 1;
    m_lastRow = m_firstRow + kCardPageRows - 1;
    PastePage(*source, m_firstRow);
    ++m_pageCount;
    Put(numberCell.row, numberCell.col, QString::number(m_pageCount));
    FitField(m_firstRow + numberCell.row - 1, numberCell.col);
    // Only a first-list page keeps its number row, for the total Totals writes there.
    if (numberRow && (form == u"2" || form == u"2а"))
        *numberRow = m_firstRow + numberCell.row - 1;
    sheets = cards::AddSheetNumber(sheets, m_pageCount);
    return true;
}

// The A1 address is page-relative: "AF40" on the page starting at row 45 lands on sheet row 84.
void CardSetBuilder::PutCell(const char* a1, const QString& text)
{
    const auto areas = ParseA1Areas(QString::fromLatin1(a1));
    const zk::Area& a = areas->front();
    Put(a.r1, a.c1, text);
    FitField(m_firstRow + a.r1 - 1, a.c1);
}

void CardSetBuilder::FitField(int row, int col)
{
    const CardPageBox box = PrintedCardBox(*m_out, row, col);
    // The box is measured at the text's own size already.
    forming::FitTextToRoom(m_out->Cells(row, col), box.width, box.height, 1, m_measure);
}

// Runs while m_firstRow is still 1, so every field lands on the title page.
void CardSetBuilder::FillTitleSheet()
{
    const clsAttDoc& d = e.model.goAttDocCards;
    PutCell("B38", d.aInpo());
    PutCell("B26", d.aInvz());
    PutCell("B21", d.aIndu());
    PutCell("AU7", d.TitAppr);
    PutCell("N7", d.TitAgre);
    PutCell("AU25", d.TitHead);
    PutCell("AU34", d.TitReli);
    PutCell("C14", d.aNaimDB());
    PutCell("C18", d.aOboz());
}

void CardSetBuilder::FillCardListTitleBlock()
{
    const clsAttDoc& d = e.model.goAttDocCards;
    const std::pair<const char*, QString> cells[] = {
        {"B38", d.aInpo()},  {"B25", d.aInvz()},  {"B20", d.aIndu()},    {"AI30", d.aAlit()}, {"AS30", d.aAdoc()},
        {"AF33", d.aIcus()}, {"T36", d.aIzme()},  {"U36", d.aIzml()},    {"W36", d.aNdoc()},  {"AD36", d.aIzmd()},
        {"W38", d.aDesi()},  {"AD38", d.aDesd()}, {"W39", d.aChec()},    {"AD39", d.aChed()}, {"T40", d.aAddb()},
        {"W40", d.aAddf()},  {"AD40", d.aAddd()}, {"W41", d.aNcon()},    {"AD41", d.aNcod()}, {"W43", d.aAppr()},
        {"AD43", d.aAppd()}, {"AF35", d.aOboz()}, {"AF38", d.aNaimDB()}, {"AT39", d.aLite()}, {"AT40", d.aFirmDB()}};
    for (const auto& [cell, text] : cells)
        PutCell(cell, text);
}

// Shared by the list continuation, lower-level and card pages; the page just added receives it.
void CardSetBuilder::FillNextSheetTitleBlock()
{
    const clsAttDoc& d = e.model.goAttDocCards;
    const std::pair<const char*, QString> cells[] = {{"B38", d.aInpo()},  {"B26", d.aInvz()}, {"B21", d.aIndu()},
                                                     {"T41", d.aIzme()},  {"U42", d.aIzml()}, {"W41", d.aNdoc()},
                                                     {"AD41", d.aIzmd()}, {"AF40", d.aOboz()}};
    for (const auto& [cell, text] : cells)
        PutCell(cell, text);
}

// The first list page holds 11 lines (rows 6..26, step 2) and each continuation holds 16 (rows
// 6..36). Example: 12 entries put the 12th on row 6 of the first "2.1" page. The list pages' own
// numbers are not collected.
CardSetBuilder::End CardSetBuilder::CardList()
{
    QString unused;
    if (!CopyFormPage(QStringLiteral("2"), kFirstListNumberCell, unused, &m_numberRow))
        return End::Unload;
    FillCardListTitleBlock();
    int row = 6, lastRow = 26;
    for (CardListEntry& entry : m_entries) {
        if (row > lastRow) {
            if (!CopyFormPage(QStringLiteral("2.1"), kNextNumberCell, unused, nullptr))
                return End::Unload;
            FillNextSheetTitleBlock();
            row = 6;
            lastRow = 36;
        }
        entry.listRow = m_firstRow + row - 1;
        Put(row, kListNameCol, entry.name);
        row += 2;
        e.host.DoEvents();
    }
    return End::Normal;
}

// False when the user cancelled the build at a missing form.
bool CardSetBuilder::LowerLevelList()
{
    const auto& lines = e.lowerLevelSets;
    std::size_t next = 0;
    while (next < lines.size()) {
        // These pages number into the first entry, which BuildEntries always places first when
        // lower-level lines exist. A missing form "3" with OK ends this list and the build goes
        // on; Cancel stops it.
        const bool made = CopyFormPage(QStringLiteral("3"), kNextNumberCell, m_entries.front().sheets, nullptr);
        if (m_cancel)
            return false;
        if (!made)
            return true;
        FillNextSheetTitleBlock();
        // Two halves of 16 lines give 32 lines per page; a 33rd line opens another page.
        for (int half = 0; half < 2 && next < lines.size(); ++half) {
            const int cols[3] = {half ? 30 : 4, half ? 42 : 16, half ? 50 : 24}; // D P X / AD AP AX
            for (int row = 6; row <= 36 && next < lines.size(); row += 2, ++next) {
                Put(row, cols[0], lines[next].name);
                Put(row, cols[1], lines[next].designation);
                Put(row, cols[2], lines[next].number);
            }
        }
        e.host.DoEvents();
    }
    return true;
}

// members is never empty, since CardPages always passes the leading component. Designators go on
// page row 4, the name on row 6 and the values from row 9.
void CardSetBuilder::WriteElement(const ElementSet& set, const std::vector<const CardComp*>& members)
{
    const clsAttrComp& first = *members.front()->comp;
    QStringList refs;
    for (const CardComp* m : members)
        refs << m->comp->aRefDes();
    Put(4, set.first, clsRefDes::CommaToP3(refs.join(u',')).replace(u',', QStringLiteral(", ")));
    QString name = first.NaimForListView(m_sVN, m_blanks);
    // Learned breaks apply only when the database is present; CRLF then becomes LF so the cell
    // holds single line breaks.
    if (e.goPCADMSEDB)
        name = e.goPCADMSEDB->StringWithBreak(name, QStringLiteral("CR"));
    name.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Put(6, set.first, name);
    const auto column = [&](int col, const CardTexts& values) {
        for (int n = 0; n < kCardValueCount; ++n)
            Put(9 + n, col, values[n]);
    };
    if (set.pins)
        column(set.pins, first.GetPinPropsByIndexVN(m_iVN));
    column(set.sch, first.GetSchPropsByIndexVN(m_iVN));
    column(set.std, m_props.CardValuesByKey(members.front()->naimKey));
}

// A new page opens when a card number starts or the current page is full. A missing form is
// remembered, so its later elements are skipped without another warning until a different form
// goes missing.
void CardSetBuilder::CardPages()
{
    const std::size_t n = m_comps.size();
    // With the lower-level line at index 0 the first card gets entry 1; otherwise size_t(-1) wraps
    // to 0 on the first increment.
    std::size_t entry = m_bForm3 ? 0 : std::size_t(-1); // the entry of the current card number
    QString previous;                                   // card number of the included component before
    QString missing;                                    // a card form whose sheet is missing
    int used = 0, capacity = 0;                         // element columns of the current page
    bool havePage = false;
    std::size_t i = 0;
    while (i < n) {
        const CardComp& c = m_comps[i];
        e.host.DoEvents();
        if (!c.inSet) {
            ++i;
            continue;
        }
        if (c.cardNumb.isEmpty()) {
            previous.clear();
            ++i;
            continue;
        }
        // The element: this component and the following included ones of the same card,
        // name and card data, until their range list grows past 55 characters.
        std::vector<const CardComp*> members{&c};
        QStringList refs{c.comp->aRefDes()};
        std::size_t j = i + 1;
        while (j < n) {
            const CardComp& d = m_comps[j];
            if (!d.inSet) {
                ++j;
                continue;
            }
            if (d.cardNumb != c.cardNumb || d.naimKey != c.naimKey || d.dataKey != c.dataKey)
                break;
            members.push_back(&d);
            refs << d.comp->aRefDes();
            ++j;
            // The check follows the push, so the member that takes the range text past 55
            // characters still belongs to this element and ends it.
            if (clsRefDes::CommaToP3(refs.join(u',')).size() > 55)
                break;
        }
        const bool newCard = c.cardNumb != previous;
        previous = c.cardNumb;
        i = j;
        // Every card number starts on its own page, even when the previous page has free sets.
        if (newCard) {
            ++entry;
            havePage = false;
        }
        if (c.cardNumb == missing)
            continue;
        if (!havePage || used == capacity) {
            const bool made = CopyFormPage(c.cardNumb, kNextNumberCell, m_entries.at(entry).sheets, nullptr);
            if (m_cancel)
                return;
            if (!made) {
                missing = c.cardNumb;
                continue;
            }
            FillNextSheetTitleBlock();
            havePage = true;
            used = 0;
            capacity = CardFormHasPins(c.cardNumb) ? 2 : 3;
        }
        WriteElement(CardFormHasPins(c.cardNumb) ? kPinSets[used] : kPlainSets[used], members);
        ++used;
    }
}

// Runs after all pages, once m_pageCount and every entry's first—last text are final.
void CardSetBuilder::Totals()
{
    if (m_numberRow > 0) {
        PutAt(m_numberRow, kTotalPagesCol, QString::number(m_pageCount));
        FitField(m_numberRow, kTotalPagesCol);
    }
    for (const CardListEntry& entry : m_entries)
        if (entry.listRow > 0)
            PutAt(entry.listRow, kListSheetsCol, entry.sheets);
}

// Runs only when gsOutCrFor parses as the integer 0.
void CardSetBuilder::PrintSetup()
{
    State(QStringLiteral("Оформление для печати..."));
    SetCardPagePrinting(*m_out, QStringLiteral("$A:$BC"));
    zk::Window w = m_out->Window();
    w.set_Zoom(75);
    w.set_DisplayGridlines(false);
    w.set_DisplayHeadings(false);
    // The sheet opens in the normal view, not in page-break preview: the .xlsx writer can
    // store that view only by rewriting the finished sheet part, which for a set of a few
    // hundred pages takes longer than building and saving the whole set. What prints is
    // the same (print area, breaks and page set-up are all in the file).
    // A break between every two pages; a page is exactly one sheet of paper wide.
    for (int p = 1; p < m_pageCount; ++p)
        m_out->AddBreak(kCardPageRows * p + 1);
}

// The template and staging sheet are dropped before saving, so only the built sheet reaches the
// file.
void CardSetBuilder::Finish(CardsResult& result)
{
    m_out->Cells().Font().set_Name(QStringLiteral("ISOCPEUR"));
    State(QStringLiteral("Выгрузка бланков..."));
    m_template.reset();
    if (m_stage) {
        m_stage->Delete();
        m_stage.reset();
    }
    m_out->Activate();
    m_book->Activate();
    m_out->Window().set_Zoom(70);
    // A folder that refuses the set has it saved where the user chooses, or not at all.
    const QString path = SaveBuiltDocument(
        e.prompter, [&](const QString& target) { XlsxWriter::Save(*m_book, target); },
        cards::FreeWorkbookPath(e.outputDir, m_out->Name()));
    if (!path.isEmpty()) {
        m_book->set_FullName(path);
        result = {true, path, m_book};
    }
    // An empty path means the user declined every save; the result then stays not made and nothing
    // is shown.
    m_cancel = false;
    Ready();
    e.host.Beep();
    if (result.made)
        e.host.ShowWorkbook(path);
}

// Every return path calls Ready, so the host is ready again after any failure.
CardsResult CardSetBuilder::Run()
{
    CardsResult result;
    State(QStringLiteral("Проверки..."));
    e.host.SetMainFormReady(false);
    // Set before BuildEntries, which puts the lower-level line first.
    m_bForm3 = !e.lowerLevelSets.empty();
    try {
        m_comps = OrderCompsForCards(e.model.garrComps, m_props, m_sVN, m_iVN);
        e.host.DoEvents();
        BuildEntries();
    } catch (const std::exception& err) {
        e.host.AlertMainForm();
        e.prompter.Message(QStringLiteral("CardsToExcel: ") + QString::fromUtf8(err.what()));
        Ready();
        return result;
    }
    // With lower-level lines the first entry always exists, so this catches only a build without
    // them.
    if (m_entries.empty()) {
        Warn(QStringLiteral("Ни одному компоненту не назначена форма КРР"));
        Ready();
        return result;
    }
    if (!QFileInfo(e.templatePath).isFile()) {
        Warn(QStringLiteral("Не найден файл") + u'\n' + e.templatePath);
        Ready();
        return result;
    }
    State(QStringLiteral("Подключение к MS Excel..."));
    State(QStringLiteral("Загрузка бланков..."));
    try {
        LoadTemplate();
    } catch (const SheetError& err) {
        e.host.AlertMainForm();
        e.prompter.Message(QStringLiteral("CardsToExcel: ") + err.Description());
        Ready();
        return result;
    }
    m_book = e.app.WorkbooksAdd();
    m_out = m_book->Worksheets(1);
    m_book->Activate();
    const WorksheetPtr titleForm = TemplateSheet(QStringLiteral("1"));
    if (!titleForm) {
        CloseNewBook();
        m_template.reset();
        Warn(QStringLiteral("Форма 1 карты рабочих режимов не найдена."));
        Ready();
        return result;
    }

    State(QStringLiteral("Заполнение комплекта КРР..."));
    bool wantPrint = false;
    End end = End::Normal;
    try {
        m_firstRow = 1;
        m_lastRow = kCardPageRows;
        m_pageCount = 1;
        bool ok = false;
        // "0" and " 0 " turn print set-up on; an empty or non-numeric text leaves ok false.
        wantPrint = e.settings.gsOutCrFor.trimmed().toInt(&ok) == 0 && ok;
        DatesAndDesignation();
        e.host.DoEvents();
        CopyColumns(*titleForm);
        m_out->PasteFrom(*titleForm, zk::Area{1, 1, kCardPageRows, kMaxCols}, 1, 1, false);
        FillTitleSheet();
        e.host.DoEvents();
        end = CardList();
        if (end == End::Normal && m_bForm3 && !LowerLevelList())
            end = End::Stopped; // cancelled at form "3": straight to the end
        else if (end == End::Normal) {
            CardPages();
            Totals();
            if (wantPrint)
                PrintSetup();
        }
    } catch (const std::exception& err) {
        // A SheetError reports its own description; any other exception reports what().
        const QString text = dynamic_cast<const SheetError*>(&err) ? static_cast<const SheetError&>(err).Description()
                                                                   : QString::fromUtf8(err.what());
        e.host.AlertMainForm();
        e.prompter.Message(QStringLiteral("CardsToExcel: ") + text);
        // Nothing half made is left behind.
        CloseNewBook();
        m_template.reset();
        Ready();
        return result;
    }
    if (end == End::Unload) {
        State(QStringLiteral("Выгрузка бланков..."));
        CloseNewBook();
        m_template.reset();
        Ready();
        e.host.Beep();
        return result;
    }
    Finish(result);
    return result;
}

} // namespace

// A fresh builder per call, so no page cursor or staging carries over between builds.
CardsResult CardsToExcel(CardsEnvironment& env, const QString& sVN, int iVN)
{
    CardSetBuilder builder(env, sVN, iVN);
    return builder.Run();
}

} // namespace zk
