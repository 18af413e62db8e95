/*
 * Plain-value helpers for the main window: saving and restoring the form's place as text,
 * splitting the notes box and choosing its caption, choosing list icons from designators, the
 * list's sort state, and selection labels. It also builds designator range lists, copies them to
 * the clipboard through caller-given put and get calls with a Prompter report, and searches rows
 * by name or designator prefix. Only the sort state keeps state between calls.
 */
#include "session/MainWindowLogic.h"

#include "model/ModelContext.h"
#include "model/clsRefDes.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/TextRules.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// Text that is not a number, or is infinite or NaN, becomes 0. A zero height or width then makes
// FormPlaceAtOpening fall back to the default place.
double NumberOrZero(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// The classic default size shows about seven list rows on today's screens: a window with no
// place of its own takes 85 % of the screen, never less than that size unless the screen
// itself is smaller, centred.
FormPlace DefaultPlace(QSize screen)
{
    const auto side = [](double classic, int screenSide) {
        // The side is the larger of the classic size and the screen share, capped at the screen.
        // For example, a classic side larger than an 800-pixel screen gives 800.
        return std::min(std::max(classic, std::round(screenSide * kDefaultFormScreenShare)), double(screenSide));
    };
    const double width = side(kDefaultFormWidth, screen.width());
    const double height = side(kDefaultFormHeight, screen.height());
    // FormPlace fields run height, left, top, width; left and top split the unused screen evenly.
    return {height, (screen.width() - width) / 2, (screen.height() - height) / 2, width};
}

} // namespace

FormPlace FormPlaceAtOpening(const QString& startUp, const QString& target, const QString& last, QSize screen)
{
    QString text;
    // Only "1" and "2" pick a stored text; any other start-up value leaves it empty, which leads
    // to the default place.
    if (startUp == u"1")
        text = target;
    else if (startUp == u"2")
        text = last;
    FormPlace place;
    const QStringList parts = text.split(u',');
    // Exactly four comma-separated parts are required, so "100,20,30" falls back to the default. A
    // zero left or top is kept, but a zero height or width is not.
    if (parts.size() == 4)
        place = {NumberOrZero(parts.at(0)), NumberOrZero(parts.at(1)), NumberOrZero(parts.at(2)),
                 NumberOrZero(parts.at(3))};
    if (place.height == 0 || place.width == 0)
        return DefaultPlace(screen);
    return place;
}

FormPlace FormPlaceAtClosing(const FormPlace& window, bool minimisedOrMaximised, QSize screen)
{
    if (!minimisedOrMaximised)
        return window;
    // A minimised or maximised window's geometry is not stored. Instead, a 1920x1080 screen gets
    // width 1536, height 864, left 192 and top 108.
    const double width = screen.width() * 0.8;
    const double height = screen.height() * 0.8;
    return {height, (screen.width() - width) * 0.5, (screen.height() - height) * 0.5, width};
}

QString FormPositionText(const FormPlace& p)
{
    // The shortest round-tripping form, so the place above is stored as "864,192,108,1536" and
    // FormPlaceAtOpening reads it back unchanged.
    auto n = [](double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); };
    return n(p.height) + u',' + n(p.left) + u',' + n(p.top) + u',' + n(p.width);
}

QString NotesCaption(const QStringList& lines)
{
    static const QString plural = QStringLiteral("&Примечания");
    static const QString singular = QStringLiteral("&Примечание — ");
    // A single line, or an empty notes box, always takes the singular caption.
    if (lines.size() < 2)
        return singular;
    // Only the first numbering form that the first line shows is tried.
    static const std::pair<QString, QString> forms[] = {{QStringLiteral("1 "), QStringLiteral("2 ")},
                                                        {QStringLiteral("1)"), QStringLiteral("2)")},
                                                        {QStringLiteral("1."), QStringLiteral("2.")},
                                                        {QStringLiteral("* "), QStringLiteral("** ")}};
    // For example, "1) A" then "2) B" gives the plural. "1) A" then "x" gives the singular, since
    // only the first line's form is tried.
    for (const auto& [first, later] : forms) {
        if (!lines.front().startsWith(first))
            continue;
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (lines.at(i).startsWith(later))
                return plural;
        return singular;
    }
    return singular;
}

QStringList NotesFromText(const QString& text)
{
    // Empty text gives one empty line rather than an empty list, matching the session's starting
    // notes. Only CRLF splits lines; a lone LF stays inside a line.
    if (text.isEmpty())
        return {QString()};
    return text.split(QStringLiteral("\r\n"));
}

const QStringList& RefDesIconKeys()
{
    static const QStringList keys{
        QStringLiteral("A"),  QStringLiteral("B"),  QStringLiteral("C"),  QStringLiteral("D"),  QStringLiteral("DA"),
        QStringLiteral("DD"), QStringLiteral("E"),  QStringLiteral("F"),  QStringLiteral("G"),  QStringLiteral("H"),
        QStringLiteral("K"),  QStringLiteral("L"),  QStringLiteral("M"),  QStringLiteral("P"),  QStringLiteral("Q"),
        QStringLiteral("R"),  QStringLiteral("S"),  QStringLiteral("T"),  QStringLiteral("U"),  QStringLiteral("V"),
        QStringLiteral("VD"), QStringLiteral("VS"), QStringLiteral("VT"), QStringLiteral("W"),  QStringLiteral("X"),
        QStringLiteral("XT"), QStringLiteral("Y"),  QStringLiteral("Z"),  QStringLiteral("HV"), QStringLiteral("VH"),
        QStringLiteral("XP"), QStringLiteral("XS"), QStringLiteral("XW")};
    return keys;
}

QString IconByRefDes(bool bInclude, const QString& sRefDes, const std::function<bool(const QString&)>& hasIcon)
{
    // Components left out of the documents always get "nodoc", whatever their designator.
    if (!bInclude)
        return QStringLiteral("nodoc");
    const QString letters = clsRefDes::Char(sRefDes);
    if (!letters.isEmpty() && hasIcon(letters))
        return letters;
    // A multi-letter prefix with no icon of its own falls back to its first letter's icon.
    if (letters.size() > 1 && hasIcon(letters.left(1)))
        return letters.left(1);
    return QStringLiteral("empty");
}

bool ListSortState::Click(int column, const QString& caption)
{
    // Column 2 and uncaptioned columns never sort. Each accepted click flips the direction, even
    // when it moves to a new column.
    if (column == 2 || caption.isEmpty())
        return false;
    m_column = column;
    m_ascending = !m_ascending;
    return true;
}

QString ListSortState::HeaderIcon(int column) const
{
    if (column != m_column)
        return {};
    // Column 0 gets the A–Z icons; every other column gets the others.
    if (column == 0)
        return m_ascending ? QStringLiteral("SortAZ") : QStringLiteral("SortZA");
    return m_ascending ? QStringLiteral("SortAYA") : QStringLiteral("SortYAA");
}

QString SelectionCountText(int selected, int rows)
{
    return QStringLiteral("Выделено %1 из %2").arg(selected).arg(rows);
}

QString SelectionLabelText(const QStringList& refDesInListOrder)
{
    return clsRefDes::CommaToP3(refDesInListOrder.join(u',')).replace(u',', QStringLiteral(", "));
}

QString WrapRefDesList(const QString& list)
{
    QString s = list;
    // Up to 75 characters the list is returned unchanged. Beyond that, the first break follows the
    // first comma at or after index 64.
    if (s.size() <= 75)
        return s;
    qsizetype comma = s.indexOf(u',', 64);
    while (comma >= 0) {
        s.insert(comma + 1, QStringLiteral("\r\n"));
        // The next line starts right after the line break; it ends at the first comma at
        // or after its 66th character.
        const qsizetype from = comma + 68;
        comma = from < s.size() ? s.indexOf(u',', from) : -1;
    }
    return s;
}

QString RefDesRangeListByLetters(QStringList refDes)
{
    if (refDes.isEmpty())
        return {};
    // Sorting makes designators with the same letters adjacent, so each letter run is compacted by
    // itself before the runs are joined with commas.
    clsRefDes::SortByRefDes(refDes, 0, refDes.size() - 1);
    QStringList runs;
    QStringList run;
    QString letters = clsRefDes::Char(refDes.front());
    for (const QString& r : refDes) {
        const QString l = clsRefDes::Char(r);
        if (l != letters) {
            runs << clsRefDes::CommaToP3(run.join(u','));
            run.clear();
            letters = l;
        }
        run << r;
    }
    runs << clsRefDes::CommaToP3(run.join(u','));
    return runs.join(u',');
}

bool VarNumsContain(const QString& strVarNums, const QString& sVN)
{
    // An empty variant number matches every component. Otherwise the match is whole-item on ", "
    // parts, so "2" is not found in "1, 12".
    if (sVN.isEmpty())
        return true;
    return strVarNums.split(QStringLiteral(", "), Qt::SkipEmptyParts).contains(sVN);
}

RefDesClipboard RefDesForClipboard(const ModelContext& model, const QString& sVN, bool bOfProd)
{
    RefDesClipboard out;
    out.messageHead = QStringLiteral("БПО компонентов, ") + (bOfProd ? QString() : QStringLiteral("не "))
                      + QStringLiteral("входящих в исполнение ") + sVN + QStringLiteral(", ");
    QStringList refDes;
    for (const auto& comp : model.garrComps)
        if (comp && comp->Include() && VarNumsContain(comp->StrVarNums(), sVN) == bOfProd)
            refDes << comp->aRefDes();
    out.count = static_cast<int>(refDes.size());
    // With no components found, the text stays empty and the caller only warns.
    if (refDes.isEmpty())
        return out;
    out.text = (bOfProd ? QStringLiteral("Included in ") : QStringLiteral("Excluded from ")) + sVN
               + QStringLiteral("\r\n") + WrapRefDesList(RefDesRangeListByLetters(refDes));
    return out;
}

void RefDesToClipboard(const ModelContext& model, const QString& sVN, bool bOfProd, Prompter& prompter,
                       const std::function<void(const QString&)>& put, const std::function<QString()>& get)
{
    const RefDesClipboard c = RefDesForClipboard(model, sVN, bOfProd);
    if (c.count == 0) {
        prompter.Message(c.messageHead + QStringLiteral("не найдены."), MsgIcon::Warning, MsgButtons::Ok,
                         kProgramTitle);
        return;
    }
    QString back;
    // If put or get throws, the exception text is shown and no count is reported.
    try {
        put(c.text);
        back = get();
    } catch (const std::exception& e) {
        prompter.Message(QStringLiteral("RefDesToClipboard: ") + QString::fromUtf8(e.what()));
        return;
    }
    // The text read back must equal what was put; any difference is reported as not inserted, with
    // a warning icon.
    const bool same = back == c.text;
    prompter.Message(c.messageHead + QStringLiteral("в кол. %1 шт. ").arg(c.count)
                         + (same ? QString() : QStringLiteral("не ")) + QStringLiteral("вставлены в буфер обмена."),
                     same ? MsgIcon::Information : MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
}

int FindNextByName(const QStringList& names, int start, const QString& text, int* count)
{
    // Positions are 1-based and 0 means no match. The count covers every row, whatever `start` is.
    const int n = static_cast<int>(names.size());
    auto matches = [&](int pos) { return names.at(pos - 1).contains(text, Qt::CaseInsensitive); };
    if (count) {
        *count = 0;
        for (int pos = 1; pos <= n; ++pos)
            *count += matches(pos) ? 1 : 0;
    }
    // For example, names {a, b, a}, text "a" and start 3 find nothing after row 3, so the search
    // wraps and returns 1.
    start = std::clamp(start, 0, n);
    for (int pos = start + 1; pos <= n; ++pos)
        if (matches(pos))
            return pos;
    // Wrap to the top; the row the search started from may be found again (the only
    // match found once more, rather than nothing).
    for (int pos = 1; pos <= start; ++pos)
        if (matches(pos))
            return pos;
    return 0;
}

int FindByRefDesPrefix(const QStringList& refDes, const QString& text)
{
    // Unlike FindNextByName, this returns a 0-based index, or -1. Empty text matches the first
    // row.
    for (qsizetype i = 0; i < refDes.size(); ++i)
        if (refDes.at(i).startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(i);
    return -1;
}

} // namespace zk
