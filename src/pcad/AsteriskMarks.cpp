/*
 * Removes trailing asterisk marks from component designators in a design opened through
 * OpenPcadDesign, restores them later, and supplies a sorted list of the design's designators.
 * AsterisksRemove cuts each listed symbol's designator before its first asterisk and stores the
 * symbol's position and asterisk count in AsteriskTable. AsterisksAdd later finds symbols by the
 * same names, matches them to records by position, writes the count back and marks each used
 * record -1,-1. A record at 0,0 ends the table for AsterisksAdd and HasUnrestoredMarks. Each
 * operation opens the design, works through the DBX context in ctx, and closes the design again.
 */
#include "pcad/AsteriskMarks.h"

#include "pcad/DbxLink.h"
#include "platform/desktop/Prompter.h"
#include "platform/text/Cp1251.h"

#include <cmath>

namespace zk {
namespace {

bool isUpperLatin(QChar c) { return c >= u'A' && c <= u'Z'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// True when the text holds an upper-case Latin letter directly followed by a digit.
bool hasLetterDigit(const QString& s)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (isUpperLatin(s.at(i)) && isDigit(s.at(i + 1)))
            return true;
    return false;
}

bool hasDigitLetter(const QString& s)
{
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (isDigit(s.at(i)) && isUpperLatin(s.at(i + 1)))
            return true;
    return false;
}

// The decimal text of a run of digits' value: leading zeros dropped, "0" for none.
QString numberText(const QString& digits)
{
    qsizetype i = 0;
    // An all-zero run keeps one digit: '007' gives '7' and '000' gives '0'.
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.isEmpty() ? QStringLiteral("0") : digits.mid(i);
}

double numberValue(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Text that does not parse counts as 0.
    return ok ? v : 0.0;
}

void showStatus(PcadContext& ctx, Prompter& prompter)
{
    prompter.Message(QStringLiteral("PCADStatus: ") + DbxStatusText(ctx.gnDbxStatus));
}

} // namespace

bool AsteriskTable::HasUnrestoredMarks() const
{
    for (const AsteriskRec& r : garrAsterisks) {
        // A record at 0,0 ends the filled part of the table, and -1,-1 marks one already put back.
        // Any other record is still waiting to be restored.
        if (r.nX == 0 && r.nY == 0)
            return false;
        if (!(r.nX == -1 && r.nY == -1))
            return true;
    }
    return false;
}

QString RefDesLetters(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && !isUpperLatin(s.at(i)))
        ++i;
    qsizetype j = i;
    while (j < s.size() && isUpperLatin(s.at(j)))
        ++j;
    return s.mid(i, j - i);
}

QString RefDesLeadNumber(const QString& s)
{
    if (!hasDigitLetter(s))
        return {};
    // From index 1 the first capital is found, then the digits right before it are taken, so
    // '2C14' gives '2'.
    qsizetype i = 1;
    while (i < s.size() && !isUpperLatin(s.at(i)))
        ++i;
    qsizetype j = i;
    while (j > 0 && isDigit(s.at(j - 1)))
        --j;
    return s.mid(j, i - j);
}

QString RefDesNumber(const QString& s)
{
    // Without a capital followed by a digit, the whole text is the number if it parses as one:
    // '15' gives '15' and 'R' gives empty.
    if (!hasLetterDigit(s)) {
        bool ok = false;
        s.toDouble(&ok);
        return ok ? s : QString();
    }
    qsizetype last = -1;
    // The last capital before the final character is taken, so 'DA3' yields '3'.
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (isUpperLatin(s.at(i)))
            last = i;
    qsizetype j = last + 1;
    while (j < s.size() && isDigit(s.at(j)))
        ++j;
    return s.mid(last + 1, j - last - 1);
}

int CompareRefDes(const QString& a, const QString& b)
{
    // Lead numbers are compared as texts after dropping leading zeros, and the letters are also
    // compared as texts. Only the right number is compared as a value, so 'R9' sorts before 'R10'.
    const int lead = QString::compare(numberText(RefDesLeadNumber(a)), numberText(RefDesLeadNumber(b)));
    if (lead != 0)
        return lead < 0 ? -1 : 1;
    const int letters = QString::compare(RefDesLetters(a), RefDesLetters(b));
    if (letters != 0)
        return letters < 0 ? -1 : 1;
    const double na = numberValue(RefDesNumber(a)), nb = numberValue(RefDesNumber(b));
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

void SortRefDesList(QStringList& list, int first, int last)
{
    // Bounds outside the list, or a range of fewer than two entries, leave the list unchanged.
    if (first < 0 || last >= list.size() || first >= last)
        return;
    int i = first, j = last;
    // Under the default rounding, (3+4)/2.0 = 3.5 gives 4 and (1+4)/2.0 = 2.5 gives 2.
    const QString pivot = list.at(int(std::nearbyint((first + last) / 2.0))); // halves to even
    while (j >= i) {
        // CompareRefDes returns only -1, 0 or 1, so these tests mean strictly less than and
        // strictly greater than the pivot.
        while (i < last && CompareRefDes(list.at(i), pivot) == -1)
            ++i;
        while (j > first && CompareRefDes(list.at(j), pivot) == 1)
            --j;
        if (j >= i) {
            list.swapItemsAt(i, j);
            ++i;
            --j;
        }
    }
    if (first < j)
        SortRefDesList(list, first, j);
    if (i < last)
        SortRefDesList(list, i, last);
}

QStringList RefDesListFromPCAD(PcadContext& ctx, Prompter& prompter)
{
    // The list starts with one empty entry, so an unopened or empty design still yields a
    // one-entry list. The first kept designator replaces that entry.
    QStringList list{QString()};
    if (OpenPcadDesign(ctx, prompter, ctx.gsPcadApp) != 0)
        return list;
    TComponent c;
    ctx.gnDbxStatus = ctx.dbx()->TGetFirstComponent(ctx.gtContext, c);
    if (ctx.gnDbxStatus != 0) {
        TCloseDesign(ctx);
        prompter.Message(QStringLiteral("Компоненты отсутствуют"), MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        return list;
    }
    bool first = true;
    while (ctx.gnDbxStatus == 0) {
        const QString refDes = c.refDes();
        // Only designators with a capital directly followed by a digit are kept.
        if (hasLetterDigit(refDes)) {
            if (first)
                list[0] = refDes;
            else
                list << refDes;
            first = false;
        }
        ctx.gnDbxStatus = ctx.dbx()->TGetNextComponent(ctx.gtContext, c);
    }
    TCloseDesign(ctx);
    SortRefDesList(list, 0, int(list.size()) - 1);
    return list;
}

void AsterisksRemove(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, const QStringList& list, int& found,
                     int& removed)
{
    if (OpenPcadDesign(ctx, prompter, ctx.gsPcadApp) != 0)
        return;
    // The counts are reset only once the design opens; if opening fails, the caller's values stay
    // as they were.
    found = 0;
    removed = 0;
    std::size_t next = 0;
    for (const QString& refDes : list) {
        TSymbol s;
        ctx.gnDbxStatus = ctx.dbx()->TGetFirstCompSymbol(ctx.gtContext, EncodeCp1251(refDes), s);
        // A listed name with no symbol shows the DBX status and ends the whole pass, with removed
        // set to the records written so far.
        if (ctx.gnDbxStatus != 0) {
            showStatus(ctx, prompter);
            TCloseDesign(ctx);
            removed = int(next);
            return;
        }
        while (ctx.gnDbxStatus == 0) {
            const QString text = s.refDes();
            const qsizetype star = text.indexOf(u'*');
            // A text beginning with '*' is left alone (star > 0). Otherwise everything from the
            // first asterisk on is cut and its asterisks counted, so 'R1*a*' becomes 'R1' with
            // count 2.
            if (star > 0) {
                ++found;
                s.set_refDes(text.left(star));
                ctx.gnDbxStatus = ctx.dbx()->TModifySymbol(ctx.gtContext, s);
                if (ctx.gnDbxStatus != 0) {
                    prompter.Message(QStringLiteral("Не удалось удалить звездочку в RefDes компонента ") + text,
                                     MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
                } else {
                    // When the next slot lies past the end, the table is doubled.
                    if (next >= table.garrAsterisks.size())
                        table.garrAsterisks.resize(table.garrAsterisks.size() * 2);
                    // A record is stored only after the symbol was modified, so removed counts
                    // stored marks while found counts every starred symbol seen.
                    table.garrAsterisks[next++] = {s.x(), s.y(), DbxLong(text.mid(star).count(u'*'))};
                }
            }
            ctx.gnDbxStatus = ctx.dbx()->TGetNextCompSymbol(ctx.gtContext, s);
        }
    }
    TCloseDesign(ctx);
    removed = int(next);
}

void AsterisksAdd(PcadContext& ctx, Prompter& prompter, AsteriskTable& table, const QStringList& list, int& added)
{
    if (OpenPcadDesign(ctx, prompter, ctx.gsPcadApp) != 0)
        return;
    added = 0;
    for (const QString& listed : list) {
        // The removal cut each text before its first asterisk ("R1*a*" became "R1"), so
        // that is the name to look for; removing only the asterisks would give "R1a".
        const qsizetype listedStar = listed.indexOf(u'*');
        QString refDes = listedStar > 0 ? listed.left(listedStar) : listed;
        // A listed name that begins with '*' is looked up with all its asterisks removed.
        refDes.remove(u'*');
        TSymbol s;
        ctx.gnDbxStatus = ctx.dbx()->TGetFirstCompSymbol(ctx.gtContext, EncodeCp1251(refDes), s);
        while (ctx.gnDbxStatus == 0) {
            for (AsteriskRec& r : table.garrAsterisks) {
                // Matching is by position alone. A spent record holds -1,-1 and no longer matches,
                // so each record restores one symbol.
                if (r.nX == 0 && r.nY == 0)
                    break;
                if (r.nX != s.x() || r.nY != s.y())
                    continue;
                const QString text = s.refDes();
                const qsizetype star = text.indexOf(u'*');
                // The text before any existing asterisk gets exactly nCount asterisks appended.
                s.set_refDes((star > 0 ? text.left(star) : text) + QString(int(r.nCount), u'*'));
                ctx.gnDbxStatus = ctx.dbx()->TModifySymbol(ctx.gtContext, s);
                if (ctx.gnDbxStatus != 0) {
                    prompter.Message(QStringLiteral("Не удалось добавить звездочку к RefDes = ") + text,
                                     MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
                } else {
                    ++added;
                    r.nX = -1;
                    r.nY = -1;
                }
                // After a position match, the record scan stops whether or not the write
                // succeeded. A failed write leaves the record for HasUnrestoredMarks to report.
                break;
            }
            ctx.gnDbxStatus = ctx.dbx()->TGetNextCompSymbol(ctx.gtContext, s);
        }
    }
    TCloseDesign(ctx);
}

} // namespace zk
