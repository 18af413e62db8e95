#pragma once
#include <QString>
#include <QStringList>

namespace zk {

class Prompter;

// Reference-designator rules ('R12', 'DA3', '2C14', 'R7*'): an optional left number of up to
// four digits, one or two capital Latin letters, a right number of one to four digits, and
// optionally trailing asterisks (a mark kept across renumbering). The class has no state;
// every rule is a static member, so the single program instance is only a handle.
class clsRefDes {
public:
    // Stored and never read.
    void set_RefDes(const QString& newRefDes) { m_refDes = newRefDes; }

    // The text without its trailing asterisks is a designator.
    static bool IsRefDes(const QString& sRefDes);
    // RefDesSortKey: letter part, left number and right number, each number padded with
    // leading zeros to five digits ('R12' -> 'R0000000012', '2R5' -> 'R0000200005').
    static QString RefDesForSort(const QString& sRefDes);
    // The first run of letters A-Z; empty when there is none.
    static QString Char(const QString& sRefDes);
    // The digits right before the letter part; empty when no digit precedes a letter.
    static QString NumLeft(const QString& sRefDes);
    // The digits after the letter part, trailing asterisks ignored.
    static QString NumRight(const QString& sRefDes);

    // RefDesRangeList of a comma list: sorted, runs of three or more consecutive numbers
    // written first + "..." + last. Empty entries (as a trailing "," leaves) are dropped and
    // a repeated designator is written once; an entry without a usable right number is
    // written on its own. It never fails.
    static QString CommaToP3(const QString& sStringRefDes);

    // The comma list with every "first...last" range written out. On a range whose ends
    // have no whole right number (or that is absurdly long) it shows
    // "P3ToComma: <description>" and gives the empty text.
    static QString P3ToComma(const QString& sStringRefDes, Prompter& prompter);

    // Sorts the entries l..h of the list in place by RefDesSortKey (quicksort, keys compared
    // in character-code order). Bounds outside the list are clamped to it.
    static void SortByRefDes(QStringList& arrRefDes, qsizetype l, qsizetype h);

    static QString StripTrailingAsterisks(const QString& s);

private:
    QString m_refDes;
};

} // namespace zk
