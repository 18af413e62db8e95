#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "session/EditReach.h"

#include <array>
#include <functional>

namespace zk {

class MainWindowPanels;
class clsAttrComp;
class clsPCADMSEDB;
struct ModelContext;

// The attribute boxes of the attribute panel, in the order of the panel.
enum class AttrBox { Title, Type1, SType, Value, Addit, Docum, Note };
inline constexpr int kAttrBoxCount = 7;

// The marker a box shows where the variants of a component hold different texts.
inline const QString kVarDiffMarker = QStringLiteral("<>");

// What refusal words call the text of a box, in the accusative ("примечание").
QString AttrBoxTextName(AttrBox box);

// A row of the component list as the panel sees it: the component's index and whether the
// row is ticked.
struct CompRowRef {
    int index = -1;
    bool ticked = false;
};

// The attribute panel's rules without a window: what the boxes show for a component, when
// a box is bold, and how a confirmed edit is written into the selected components for the
// variants that group-document editing and their own variants call for. The variants are
// read through the window's panels (current variant, group-document editing, list mode).
class AttributeEdits {
public:
    // The reference database is asked for at each use (a repeated program start makes a
    // new one); `db` may give null, and nothing is then learned.
    using DatabaseGetter = std::function<clsPCADMSEDB*()>;
    AttributeEdits(ModelContext& model, const MainWindowPanels& variants, DatabaseGetter db, QString computerName,
                   QString userName);

    // ---- show-spaces mode: blanks shown as "•" ----
    static QString FromBox(const QString& boxText);
    static QString ToBox(const QString& text, bool viewSpaces);

    // The variant a component is shown for: the current one when group-document editing is
    // on and its row is ticked, none otherwise.
    QString DisplayVariant(bool ticked) const;

    struct Shown {
        std::array<QString, kAttrBoxCount> text; // without "•"
        std::array<QString, kAttrBoxCount> tip;
        bool valueLetters = false; // the designator letters take a value ("[CFLRZ]*")
        bool editable = false;
        // Whether an edit may be written into the component now (EditReachOf); the boxes take
        // one only when it is editable and reached.
        EditReach reach = EditReach::Reached;
        bool type1IsType = true; // the record type equals the editor's type (ignoring case)
        bool inDocument = false;
        // The card combo is on: the component is in the documents and no box shows "<>".
        bool cardFormChoosable = false;
    };
    Shown Show(int index, bool ticked) const;

    // The text a box is compared with to show it bold.
    QString StoredText(AttrBox box, int index) const;
    bool IsBold(AttrBox box, int index, const QString& boxText) const;

    // A confirmed edit of `box` (title, subtype, value, additional information, document or
    // note) applied to the selected rows that it may reach (EditReachOf); the others keep
    // their texts. Returns false when the text is no edit, no row is selected, or the text
    // is refused for every row (`refusal`).
    struct ApplyResult {
        QList<CompRowRef> refreshed; // rows to refresh, with their new ticks
        QList<int> removed;          // components whose rows leave the list (list order)
        QString listVariant;         // the variant the refreshed rows are named for
        int leftOut = 0;             // selected components the edit may not reach
        // Why nothing was written: some component would store the text as one the design
        // reads back empty (TextNotKeptRefusal). Apply then returns false.
        QString refusal;
    };
    bool Apply(AttrBox box, const QString& boxText, int shownIndex, const QList<CompRowRef>& selected,
               ApplyResult& result);

    // The record type confirmed for the shown component: every component of its editor
    // type gets it (an empty text gives the type itself), and the database learns it.
    // Returns the new record type; `changed` gets the components written. A record type the
    // design would read back empty changes nothing: the empty text is returned and `refusal`
    // gets the words refusing it.
    QString ApplyType1(const QString& boxText, int shownIndex, QList<int>* changed = nullptr,
                       QString* refusal = nullptr);

    // The failure-rate box: the rate of the component name `listName` (the list row's name)
    // in garrProperties, "?" (`unknown` set) when there is none.
    static QString FailureRateText(const QList<QStringList>& properties, const QString& listName, bool* unknown);

    // The text a value box is coloured by: black when it begins with its first number.
    static bool ValueLooksNumeric(const QString& boxText);

    // The attribute's stored (as loaded) text for the drop-down's first entry.
    QString AsLoaded(AttrBox box, int index) const;

private:
    clsAttrComp* Comp(int index) const;
    QStringList Targets(const clsAttrComp& comp, const QString& groupVariant) const;

    ModelContext& m_model;
    const MainWindowPanels& m_variants;
    clsPCADMSEDB* Db() const { return m_db ? m_db() : nullptr; }
    DatabaseGetter m_db;
    QString m_cmpu;
    QString m_user;
};

} // namespace zk
