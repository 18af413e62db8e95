#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace zk {

class Prompter;
struct ModelContext;

// The main window's rules that need no window: where it opens, the texts it shows about
// the list, the notes and the selection, the designator lists it puts on the clipboard,
// and the searches over its rows. The widgets only call these.

// The window's place in twips (outer size).
struct FormPlace {
    double height = 0;
    double left = 0;
    double top = 0;
    double width = 0;
    bool operator==(const FormPlace&) const = default;
};

inline constexpr double kDefaultFormHeight = 8700;
inline constexpr double kDefaultFormWidth = 13776.6;
inline constexpr double kDefaultFormScreenShare = 0.85;

// The opening place: FormPositionStartUp "1" takes `target`, "2" takes `last`, anything
// else none. A text of exactly four parts separated by "," gives height, left, top and
// width (a part that is no number reads 0); a height or width of 0 gives the default place:
// 85 % of the screen (`screen` in twips) each way, at least the classic default size where
// the screen allows, centred.
FormPlace FormPlaceAtOpening(const QString& startUp, const QString& target, const QString& last, QSize screen);

// The place stored as FormPositionLast when the window closes: the window's own, or, when
// it is minimised or maximised, 80 % of the screen centred.
FormPlace FormPlaceAtClosing(const FormPlace& window, bool minimisedOrMaximised, QSize screen);
// "height,left,top,width" with every number as decimal text.
QString FormPositionText(const FormPlace& place);

// The caption of the notes label: "&Примечания" for numbered notes, "&Примечание — "
// otherwise.
QString NotesCaption(const QStringList& lines);
// The note lines of the notes box: one empty line for an empty box, else split at CR-LF.
QStringList NotesFromText(const QString& text);

// The icon key of a component row: its designator letters when a picture has that key,
// else the first letter's picture, else "empty"; "nodoc" for a component in no document.
QString IconByRefDes(bool bInclude, const QString& sRefDes, const std::function<bool(const QString&)>& hasIcon);
// The keys of the pictures the list draws for designator letters.
const QStringList& RefDesIconKeys();

// Sorting of the component list: every click on a sortable column reverses the order.
class ListSortState {
public:
    // Column numbers are 0-based: 0 the designator, 2 the quantity ("Кол."), 7 the hidden
    // sort key. Returns false for a column that does not sort (the quantity, a column with
    // an empty caption); nothing changes then.
    bool Click(int column, const QString& caption);
    int column() const { return m_column; }
    bool ascending() const { return m_ascending; }
    // The column whose texts are compared: the designator column sorts by its sort key.
    int keyColumn() const { return m_column == 0 ? 7 : m_column; }
    // The header picture of `column`: "SortAZ"/"SortZA" on the designator column,
    // "SortAYA"/"SortYAA" on another sorted column, none on the others.
    QString HeaderIcon(int column) const;

private:
    int m_column = 0;
    bool m_ascending = true;
};

// The selection texts: "Выделено 3 из 120", and the designators in list order as a range
// list with ", " between its entries ("R1...R3", "C1, C3").
QString SelectionCountText(int selected, int rows);
QString SelectionLabelText(const QStringList& refDesInListOrder);

// The designator list of the clipboard commands, broken into lines: a list longer than 75
// characters gets a CR-LF after the first comma at or after character 65, then after the
// first comma at or after the 66th character of each following line.
QString WrapRefDesList(const QString& list);
// The range list of the designators, sorted, one run of ranges per designator letters.
QString RefDesRangeListByLetters(QStringList refDes);

// The variant numbers of a component's note as StrVarNums gives them ("00, 01"): true
// when `sVN` is one of them, compared whole; an empty `sVN` is in every list.
bool VarNumsContain(const QString& strVarNums, const QString& sVN);

// The designators copied by the clipboard commands: every component in documents, in
// index order, whose note's variants hold `sVN` (`bOfProd`) or do not; the text is the
// heading "Included in "/"Excluded from " with the variant number, CR-LF and the wrapped
// range list. `messageHead` is the start of the messages ("БПО компонентов, не входящих в
// исполнение 01, ").
struct RefDesClipboard {
    QString messageHead;
    QString text;
    int count = 0;
};
RefDesClipboard RefDesForClipboard(const ModelContext& model, const QString& sVN, bool bOfProd);
// The whole command: the text put on the clipboard through `put`, read back through `get`,
// and the user told how it went.
void RefDesToClipboard(const ModelContext& model, const QString& sVN, bool bOfProd, Prompter& prompter,
                       const std::function<void(const QString&)>& put, const std::function<QString()>& get);

// The name search of the list: `names` in list order, `start` the 1-based position of the
// last found row (0: from the top). Looks from start + 1 to the end, then wraps to rows 1
// to start. Returns the 1-based position found (0: none) and the number of matching rows
// (case-blind "contains") in `count`.
int FindNextByName(const QStringList& names, int start, const QString& text, int* count = nullptr);
// The designator search: the first row (0-based) whose designator begins with `text`,
// ignoring case; -1 when none.
int FindByRefDesPrefix(const QStringList& refDes, const QString& text);

} // namespace zk
