#include "documents/SheetRows.h"

#include "model/NominalRules.h"
#include "model/clsRefDes.h"
#include "platform/spreadsheet/Range.h"
#include "workbook/ColumnAutoFit.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace zk {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kEndOfDataRows = 31;
// Points per pixel of the measure (96 pixels to the inch).
constexpr double kPointsPerPixel = 0.75;

// The leading whole number of a text ("12 шт" -> 12); 0 when it does not start with one.
long long LeadingNumber(const QString& text)
{
    long long n = 0;
    int digits = 0;
    for (QChar ch : text.trimmed()) {
        if (!ch.isDigit() || digits >= 15)
            break;
        n = n * 10 + ch.digitValue();
        ++digits;
    }
    return n;
}

// A text that ends in a digit: a number, a range ("270...360") or a code ending in one
// ("мкФ-25").
bool EndsInDigit(const QString& word) { return !word.isEmpty() && word.back().isDigit(); }

// A word that begins with a unit the documents print values in, standing alone or followed
// by a sign ("кОм", "мкФ-25"), not as the beginning of a longer word.
bool BeginsWithUnit(const QString& word)
{
    for (const QString& unit : PrintedUnits())
        if (word.startsWith(unit) && (word.size() == unit.size() || !word[unit.size()].isLetter()))
            return true;
    return false;
}

// Whether a line may end after `word` and the next begin with `next`: not between a number
// and its unit or tolerance ("10 кОм", "270...360 кОм", "100 ± 5 %"), nor inside a tolerance
// ("± 5 %").
bool IsBreakBetween(const QString& word, const QString& next)
{
    if (word.endsWith(u'±') || next.startsWith(u'%'))
        return false;
    return !(EndsInDigit(word) && (next.startsWith(u'±') || BeginsWithUnit(next)));
}

// The parts of a word that a line may end after: each but the last ends in a hyphen or a
// dash that follows a character of the word ("АБВГ.468332.015-", "01"); a word beginning
// with a hyphen ("-Т") keeps it.
QStringList PartsAfterDashes(const QString& word)
{
    QStringList parts;
    QString part;
    for (const QChar ch : word) {
        part += ch;
        if (part.size() > 1 && (ch == u'-' || ch == u'\u2010' || ch == u'\u2013' || ch == u'\u2014')) {
            parts << part;
            part.clear();
        }
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

// A word that holds a digit or a Latin letter: a code, a part number, a designation. A
// character put into it where it breaks would read as its own ("GRM21BR71H104KA0-" over
// "1L" reads "…KA0-1L").
bool isCodeWord(const QString& word)
{
    return std::any_of(word.begin(), word.end(),
                       [](QChar ch) { return ch.isDigit() || (ch.isLetter() && ch.script() == QChar::Script_Latin); });
}

// Whether a code may break after its character `ch`: after a hyphen, a dot or a slash of its
// own.
bool isCodeMark(QChar ch) { return ch == u'-' || ch == u'.' || ch == u'/'; }

// The least size a row of a document is set at: the least lettering, or the text's own size
// where that is smaller.
double leastSize(const Style& style) { return std::min(style.fontSize, kLeastLetteringSize); }

} // namespace

SheetRows::SheetRows(Worksheet& sheet, const ColumnMap& map, BuildProgress progress, LineBreakLookup breaks,
                     ColumnWidths widths)
    : m_ws(sheet),
      m_map(map),
      m_progress(std::move(progress)),
      m_breaks(std::move(breaks)),
      m_widths(std::move(widths)),
      m_measure(std::make_shared<TextMeasure>())
{
}

QString SheetRows::Text(int row, int col) const
{
    if (row < 1 || col < 1)
        return {};
    const Cell* c = m_ws.CellAt(row, col);
    if (!c || !c->HasContent())
        return {};
    if (c->kind == CellValue::Text && !c->formula)
        return c->text;
    return m_ws.CellText(row, col);
}

void SheetRows::SetText(int row, int col, const QString& text) const
{
    m_ws.SetValue(row, col, CellValue::FromText(text), false);
}

void SheetRows::SetNumber(int row, int col, long long number) const
{
    m_ws.SetValue(row, col, CellValue::FromNumber(static_cast<double>(number)), false);
}

bool SheetRows::RowIsEmpty(int row) const
{
    const RowData* rd = m_ws.RowAt(row);
    if (!rd)
        return true;
    for (int c = 1; c <= static_cast<int>(rd->cells.size()); ++c) {
        const Cell& cell = rd->cells[size_t(c - 1)];
        if (!cell.HasContent())
            continue;
        if (cell.kind == CellValue::Text && !cell.formula) {
            if (!cell.text.isEmpty())
                return false;
        } else if (!m_ws.CellText(row, c).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool SheetRows::IsEndOfData(int row) const
{
    const int stored = m_ws.StoredRowCount();
    for (int r = row; r < row + kEndOfDataRows && r <= stored; ++r)
        if (!RowIsEmpty(r))
            return false;
    return true;
}

int SheetRows::LastUsedRow() const
{
    for (int r = m_ws.StoredRowCount(); r >= 1; --r)
        if (!RowIsEmpty(r))
            return r;
    return 0;
}

void SheetRows::Underlined(int row, int col, bool underline, int horizontal) const
{
    m_ws.Cells(row, col).ChangeStyle([&](Style& s) {
        s.underline = underline ? xl::xlUnderlineStyleSingle : xl::xlUnderlineStyleNone;
        s.horizontal = horizontal;
    });
}

double SheetRows::TextRoom(int col, int lastCol) const
{
    double width = 0;
    for (int c = col; m_widths && c <= std::max(col, lastCol); ++c)
        width += m_widths(c);
    return std::max(0.0, width - kCellTextPadding);
}

bool SheetRows::holdsAtLeast(const QString& line, const Style& style, double room) const
{
    if (room <= 0)
        return true;
    Style least = style;
    least.fontSize = leastSize(style);
    return m_measure->PrintedWidth(line, least) <= room;
}

QStringList SheetRows::LinesToFit(const QString& text, int row, int col, int lastCol, bool* brokenInWord) const
{
    if (brokenInWord)
        *brokenInWord = false;
    const double width = TextRoom(col, lastCol);
    if (width <= 0)
        return {text};
    const Style& style = m_ws.EffectiveStyle(row, col);
    const auto fits = [&](const QString& line) { return m_measure->Pixels(line, style) * kPointsPerPixel <= width; };
    if (fits(text))
        return {text};

    // A leading indent stays with the first line; the blanks between words become one.
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    // Words joined by blanks that are no break points: a value stays with its unit, a
    // tolerance reads as one.
    std::vector<QStringList> groups;
    for (const QString& word : text.mid(lead).split(u' ', Qt::SkipEmptyParts)) {
        if (!groups.empty() && !IsBreakBetween(groups.back().last(), word))
            groups.back() << word;
        else
            groups.push_back({word});
    }
    QStringList lines;
    QString line = text.left(lead);
    bool lineHasWord = false;
    const auto place = [&](const QString& word) {
        if (lineHasWord) {
            if (fits(line + u' ' + word)) {
                line += u' ' + word;
                return;
            }
            lines << line;
            line.clear();
        }
        lineHasWord = true;
        if (fits(line + word)) {
            line += word;
            return;
        }
        // A word no line holds breaks after a hyphen or a dash of its own; a part that no
        // line holds either stays whole on its line, to be set smaller (ShrinkToFit). Only a
        // part that no line holds even at the least lettering is broken inside, each row as
        // full as that size allows, for a row set smaller still would not be read on paper:
        // a word of text with a hyphen at the end of each row; a code with nothing added,
        // after a dot, a slash or a hyphen of its own where a row ends with one, else
        // between any two of its characters.
        const bool code = isCodeWord(word);
        const QString mark = code ? QString() : QStringLiteral("-");
        bool first = true;
        for (const QString& part : PartsAfterDashes(word)) {
            if (!first && !fits(line + part)) {
                lines << line;
                line.clear();
            }
            QString rest = part;
            while (rest.size() > 1 && !holdsAtLeast(line + rest, style, width)) {
                qsizetype n = 1;
                while (n + 1 < rest.size() && holdsAtLeast(line + rest.left(n + 1) + mark, style, width))
                    ++n;
                if (code) {
                    qsizetype atMark = n;
                    while (atMark > 0 && !isCodeMark(rest[atMark - 1]))
                        --atMark;
                    if (atMark > 0)
                        n = atMark;
                }
                lines << line + rest.left(n) + mark;
                line.clear();
                rest = rest.mid(n);
                if (brokenInWord)
                    *brokenInWord = true;
            }
            line += rest;
            first = false;
        }
    };
    for (const QStringList& group : groups) {
        const QString joined = group.join(u' ');
        // A group no line holds whole breaks at its own blanks after all.
        if (fits((lineHasWord ? QString() : line) + joined)) {
            place(joined);
        } else {
            for (const QString& word : group)
                place(word);
        }
    }
    lines << line;
    return lines;
}

void SheetRows::ShrinkToFit(int row, int col, int lastCol) const
{
    const double room = TextRoom(col, lastCol);
    const QString text = Text(row, col);
    if (room <= 0 || text.isEmpty())
        return;
    const Style& style = m_ws.EffectiveStyle(row, col);
    // A row of a table keeps one line: its text is only made smaller, by the rule a title
    // block's text fits its box by. A line of a broken text holds the least lettering by the
    // way it was broken, but for a single character the column does not hold at it; a text
    // that must stay whole (a designator range) is set smaller still rather than print over
    // its column's lines.
    const double size =
        m_measure->FitText(text, style, room, std::numeric_limits<double>::infinity(), kHalfPoint, false).size;
    if (size < style.fontSize)
        m_ws.Cells(row, col).Font().set_Size(size);
}

void SheetRows::SetOneSize(int firstRow, int lastRow, int col) const
{
    double size = std::numeric_limits<double>::infinity();
    for (int r = firstRow; r <= lastRow; ++r)
        size = std::min(size, m_ws.EffectiveStyle(r, col).fontSize);
    for (int r = firstRow; r <= lastRow; ++r)
        if (m_ws.EffectiveStyle(r, col).fontSize != size)
            m_ws.Cells(r, col).Font().set_Size(size);
}

void SheetRows::ShrinkToColumn(int col, int firstRow) const
{
    if (TextRoom(col, col) <= 0)
        return;
    for (int r = firstRow; !IsEndOfData(r); ++r)
        ShrinkToFit(r, col);
}

void SheetRows::InsertListRow(int row) const
{
    m_ws.InsertRows(row, 1);
    const Range r = m_ws.Rows(row);
    r.set_RowHeight(26);
    r.ChangeStyle([](Style& s) {
        s.fill = ColorSpec{};
        s.vertical = xl::xlBottom;
        s.orientation = 0;
        s.wrapText = false;
        s.underline = xl::xlUnderlineStyleNone;
        s.bold = false;
        s.fontColor = ColorSpec{};
    });
}

void SheetRows::MakeRoomAtRow(int row, int col) const
{
    if (!RowIsEmpty(row) && Text(row, m_map.colKol).isEmpty() && Text(row, col > 0 ? col : m_map.colNaim).isEmpty())
        return;
    m_ws.InsertRows(row, 1);
}

void SheetRows::SeparateGroups(int keyCol, int firstRow) const
{
    for (int r = firstRow; !IsEndOfData(r); ++r) {
        const bool byTypeWithoutValue = keyCol == m_map.colType1 && Text(r, m_map.colValue).trimmed().isEmpty();
        if (!byTypeWithoutValue && !RowIsEmpty(r) && !RowIsEmpty(r + 1)
            && Text(r, keyCol).compare(Text(r + 1, keyCol), Qt::CaseInsensitive) != 0) {
            InsertListRow(r + 1);
            ++r; // on with the row that was r + 1
        }
        m_progress.Turn();
    }
}

void SheetRows::MergeEqualRows(int refDesCol, int firstRow, int matchCol) const
{
    // The equal rows below each row go in one delete at the end: a delete per group would
    // move every row under it once for each group.
    std::vector<std::pair<int, int>> equalRows;
    for (int r = firstRow; !IsEndOfData(r);) {
        int count = 1;
        const QString refDes = Text(r, refDesCol);
        if (!refDes.isEmpty()) {
            const QString name = Text(r, m_map.colNaim);
            const QString match = matchCol ? Text(r, matchCol) : QString();
            QString list = refDes;
            for (;;) {
                const int next = r + count;
                const QString nextName = Text(next, m_map.colNaim);
                if (nextName.isEmpty() || nextName != name || (matchCol ? Text(next, matchCol) : QString()) != match)
                    break;
                list += u',' + Text(next, refDesCol);
                ++count;
            }
            if (count > 1)
                equalRows.emplace_back(r + 1, count - 1);
            SetText(r, refDesCol, clsRefDes::CommaToP3(list));
            if (count > 1)
                SetNumber(r, m_map.colKol, count);
        }
        m_progress.Turn();
        r += count;
    }
    m_ws.DeleteRowRuns(equalRows);
}

void SheetRows::SpreadRefDesOverRows(int refDesCol, bool blankAfterComma, int firstRow) const
{
    const QString separator = blankAfterComma ? QStringLiteral(" ") : QString();
    for (int r = firstRow; !IsEndOfData(r); ++r) {
        const QString text = Text(r, refDesCol);
        if (!text.isEmpty() && text.contains(u',')) {
            const QStringList pieces = text.split(u',');
            bool room = false; // the row holds one single designator and can take a second
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                const QString& piece = pieces[i];
                const bool last = i == pieces.size() - 1;
                const QString tail = last ? QString() : QStringLiteral(",");
                const bool isRange = piece.contains(QStringLiteral("..."));
                if (!room) {
                    SetText(r, refDesCol, piece + tail);
                    if (isRange) {
                        if (!last)
                            MakeRoomAtRow(++r);
                    } else {
                        room = true;
                    }
                } else if (isRange) {
                    MakeRoomAtRow(++r);
                    SetText(r, refDesCol, piece + tail);
                    if (!last) {
                        MakeRoomAtRow(++r);
                        room = false;
                    }
                } else {
                    SetText(r, refDesCol, Text(r, refDesCol) + separator + piece + tail);
                    if (!last) {
                        MakeRoomAtRow(++r);
                        room = false;
                    }
                }
            }
        }
        m_progress.Turn();
    }
}

void SheetRows::SpreadTextOverRows(int col, const QString& docCode, int firstRow) const
{
    bool plural = false;
    for (int r = firstRow; !IsEndOfData(r); ++r) {
        const QString text = Text(r, col);
        if (text.isEmpty())
            continue;
        const QString broken = m_breaks && !docCode.isEmpty() ? m_breaks(text, docCode) : text;
        m_progress.Turn();
        const bool learned = broken.contains(kCrLf);
        QStringList lines;
        bool brokenInWord = false;
        if (learned) {
            // A learned line that no row holds even at the least lettering breaks further, as
            // any text does.
            const Style& style = m_ws.EffectiveStyle(r, col);
            for (const QString& line : broken.split(kCrLf)) {
                bool inWord = false;
                lines << (holdsAtLeast(line, style, TextRoom(col, col)) ? QStringList{line}
                                                                        : LinesToFit(line, r, col, 0, &inWord));
                brokenInWord = brokenInWord || inWord;
            }
        } else {
            lines = LinesToFit(text, r, col, 0, &brokenInWord);
        }
        // Each line starts from the text's own size: a row put in below takes the format of
        // the row above, a line set smaller included.
        const double size = m_ws.EffectiveStyle(r, col).fontSize;
        const auto write = [&](int row, const QString& line) {
            SetText(row, col, line);
            if (m_ws.EffectiveStyle(row, col).fontSize != size)
                m_ws.Cells(row, col).Font().set_Size(size);
            // Every line prints whole, one the user broke included.
            ShrinkToFit(row, col);
        };
        if (lines.size() < 2) {
            ShrinkToFit(r, col);
            continue;
        }
        const int firstWritten = r;
        int lastWritten = r;
        for (qsizetype k = 0; k < lines.size(); ++k) {
            QString line = lines[k].trimmed();
            if (line == u"Не устана-" || line == u"вливается") {
                // The note of a part that is not fitted: its name and quantity are hidden.
                for (int c : {m_map.colNaim, m_map.colKol})
                    if (c > 0)
                        m_ws.Cells(lastWritten, c).Font().set_ColorIndex(2);
            }
            if (k == 0) {
                write(r, line);
                const QString qty = Text(r, m_map.colKol);
                plural = !qty.isEmpty() && LeadingNumber(qty) > 1;
                continue;
            }
            MakeRoomAtRow(++r, col);
            if (plural && learned)
                line.replace(QStringLiteral("вается"), QStringLiteral("ваются"));
            write(r, line);
            lastWritten = r;
        }
        if (brokenInWord)
            SetOneSize(firstWritten, lastWritten, col);
    }
}

void SheetRows::WriteVarHeadings(const VariantRows& variants, const QString& varNum, int& row) const
{
    for (const VariantRow& v : variants) {
        if (v.number != varNum)
            continue;
        if (!v.litera.isEmpty()) {
            InsertListRow(++row);
            SetText(row, m_map.colNaim, QStringLiteral("Лит. \"%1\"").arg(v.litera));
            Underlined(row, m_map.colNaim, false, xl::xlCenter);
            InsertListRow(++row);
        }
        if (!v.code.isEmpty()) {
            if (v.litera.isEmpty())
                InsertListRow(++row);
            InsertListRow(++row);
            SetText(row, m_map.colNaim, v.code);
            Underlined(row, m_map.colNaim, true, xl::xlCenter);
            InsertListRow(++row);
        }
    }
}

// ---- Notes ------------------------------------------------------------------------------------

void DocNoteLines(QString& heading, QStringList& noteLines, int lastIndex, int& firstLine)
{
    firstLine = -1;
    lastIndex = std::min<int>(lastIndex, int(noteLines.size()) - 1);
    if (lastIndex < 0)
        return;
    if (lastIndex == 0) {
        heading = QStringLiteral("Примечание — ") + noteLines[0];
        return;
    }
    struct Style {
        QString first, second;
        QRegularExpression whenPlural; // indented once the heading is "Примечания"
        QRegularExpression always;     // indented in any case
    };
    static const std::array<Style, 4> styles{{
        {QStringLiteral("1 "), QStringLiteral("2 "), QRegularExpression(QStringLiteral("^\\d{1,2} ")), {}},
        {QStringLiteral("1)"), QStringLiteral("2)"), QRegularExpression(QStringLiteral("^\\d{1,2}\\)")), {}},
        {QStringLiteral("1."), QStringLiteral("2."), QRegularExpression(QStringLiteral("^\\d\\.")),
         QRegularExpression(QStringLiteral("^\\d\\d\\."))},
        {QStringLiteral("* "), QStringLiteral("** "), QRegularExpression(QStringLiteral("^\\*\\*\\* ")),
         QRegularExpression(QStringLiteral("^\\*\\*\\*\\* "))},
    }};
    const QString indent(3, u' ');
    heading.clear();
    const Style* style = nullptr;
    for (const Style& s : styles)
        if (noteLines[0].startsWith(s.first))
            style = &s;
    if (style) {
        for (int i = 1; i <= lastIndex; ++i) {
            QString& line = noteLines[i];
            if (line.startsWith(style->second)) {
                line.prepend(indent);
                heading = QStringLiteral("Примечания");
            } else if ((heading == u"Примечания" && style->whenPlural.match(line).hasMatch())
                       || (style->always.pattern().size() && style->always.match(line).hasMatch())) {
                line.prepend(indent);
            }
        }
    }
    if (heading == u"Примечания") {
        noteLines[0].prepend(indent);
        firstLine = 0;
    } else {
        heading = QStringLiteral("Примечание — ") + noteLines[0];
        firstLine = 1;
    }
}

// ---- Plural titles ----------------------------------------------------------------------------

QString PluralTitle(const QString& title)
{
    if (title.isEmpty())
        return {};
    // Endings in the order they are replaced: adjectives before nouns, "ровод" before "вод".
    static const std::array<std::pair<const char16_t*, const char16_t*>, 76> endings{{
        {u"товая ", u"товые "},
        {u"товый ", u"товые "},
        {u"лавкая ", u"лавкие "},
        {u"лавкий ", u"лавкие "},
        {u"ческая ", u"ческие "},
        {u"ческий ", u"ческие "},
        {u"ляющая ", u"ляющие "},
        {u"ляющий ", u"ляющие "},
        {u"ниевая ", u"ниевые "},
        {u"ниевый ", u"ниевые "},
        {u"цевая ", u"цевые "},
        {u"цевый ", u"цевые "},
        {u"ловая ", u"ловые "},
        {u"ловый ", u"ловые "},
        {u"торный ", u"торные "},
        {u"торная ", u"торные "},
        {u"иодная ", u"иодные "},
        {u"иодный ", u"иодные "},
        {u"ельная ", u"ельные "},
        {u"ельный ", u"ельные "},
        {u"онная ", u"онные "},
        {u"онный ", u"онные "},
        {u"леммная ", u"леммные "},
        {u"леммный ", u"леммные "},
        {u"ащитное ", u"ащитные "},
        {u"агнитная ", u"агнитные "},
        {u"агнитный ", u"агнитные "},
        {u"чный ", u"чные "},
        {u"чная ", u"чные "},
        {u"нездо ", u"незда "},
        {u"атарея ", u"атареи "},
        {u"вка ", u"вки "},
        {u"ник ", u"ники "},
        {u"чик ", u"чики "},
        {u"Блок ", u"Блоки "},
        {u"блок ", u"блоки "},
        {u"сель ", u"сели "},
        {u"тель ", u"тели "},
        {u"поль ", u"поли "},
        {u"дуль ", u"дули "},
        {u"сюль ", u"сюли "},
        {u"одка ", u"одки "},
        {u"озетка ", u"озетки "},
        {u"орка ", u"орки "},
        {u"опка ", u"опки "},
        {u"илка ", u"илки "},
        {u"ушка ", u"ушки "},
        {u"ариконд ", u"ариконды "},
        {u"иод ", u"иоды "},
        {u"ровод ", u"ровода "},
        {u"вод ", u"воды "},
        {u"схема ", u"схемы "},
        {u"азъем ", u"азъемы "},
        {u"ажим ", u"ажимы "},
        {u"стройство ", u"стройства "},
        {u"трон ", u"троны "},
        {u"фон ", u"фоны "},
        {u"нтенна ", u"нтенны "},
        {u"арикап ", u"арикапы "},
        {u"опара ", u"опары "},
        {u"азер ", u"азеры "},
        {u"умблер ", u"умблеры "},
        {u"рибор ", u"риборы "},
        {u"тор ", u"торы "},
        {u"тырь ", u"тыри "},
        {u"ильтр ", u"ильтры "},
        {u"метр ", u"метры "},
        {u"онтакт ", u"онтакты "},
        {u"лемент ", u"лементы "},
        {u"агнит ", u"агниты "},
        {u"унт ", u"унты "},
        {u"Мост ", u"Мосты "},
        {u"мост ", u"мосты "},
        {u"уфта ", u"уфты "},
        {u"ычка ", u"ычки "},
        {u"граф ", u"графы "},
    }};
    QString s = title + u' ';
    for (const auto& [from, to] : endings)
        s.replace(QString::fromUtf16(from), QString::fromUtf16(to));
    return s.trimmed();
}

QString DesignationBase(const QString& sheetName)
{
    QString s = sheetName;
    if (const qsizetype p = s.indexOf(u'('); p >= 0)
        s.truncate(p);
    s = s.trimmed();
    if (const qsizetype p = s.indexOf(u' '); p >= 0)
        s.truncate(p);
    static const QRegularExpression code(QStringLiteral("[Пп][Ээ][34]$"));
    s.remove(code);
    return s.trimmed();
}

} // namespace zk
