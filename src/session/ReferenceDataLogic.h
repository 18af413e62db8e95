#pragma once
#include "model/NominalRules.h"
#include "refdb/clsPCADMSEDB.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zk {

class clsAttrComp;

// ---- drop-down lists (PCBCHARS) ----

// The attribute rows of the lists page, in order, and their PCBCHARS columns.
const QStringList& AttrListRowNames();
// The column of a row of AttrListRowNames; empty for none (row -1 or out of range).
QString AttrListColumn(int row);

// The list of one element kind and attribute as the page shows and stores it. Only a list
// the user changed is written, so Apply does not put back an old copy over what another
// user stored meanwhile.
class AttrListEditor {
public:
    explicit AttrListEditor(clsPCADMSEDB* db) : m_db(db) {}

    // The element kinds of PCBCHARS, sorted; one empty kind when there are none.
    QStringList Kinds() const;
    // Reads the list of `kind` and `column` (nothing for an empty kind or column).
    void Show(const QString& kind, const QString& column);
    QString Kind() const { return m_kind; }
    QString Column() const { return m_column; }
    QString StoredText() const { return m_stored; }
    // A list can be edited once a kind and an attribute are chosen.
    bool CanEdit() const { return m_db && !m_kind.isEmpty() && !m_column.isEmpty(); }
    // The typed text differs from the stored list. Line ends play no part: a text box gives
    // back its lines with LF alone, the stored list separates them with CR LF.
    bool IsEdited(const QString& typed) const { return CanEdit() && StoredForm(typed) != StoredForm(m_stored); }
    // A list text as the database keeps it: one value a line, lines separated by CR LF, the
    // form the other readers of the database expect.
    static QString StoredForm(const QString& typed);
    // Writes `typed`, in its stored form, when it was edited; a kind without a row gets one,
    // so that the typed list is kept. True when it was written.
    bool Save(const QString& typed, const QString& cmpu, const QString& user);

private:
    clsPCADMSEDB* m_db;
    QString m_kind;
    QString m_column;
    QString m_stored;
};

// ---- failure rates (PCBFRS) ----

struct FailureRateRow {
    QString rate; // the stored text, "?" when none is known
    QString name; // as the component list shows it
    QString key;  // FailureRateKey(name)
    bool known = false;
};

// One row per distinct key over the components' names of every variant they belong to;
// components without a title (or titled "No Title") have none. `properties` is the
// per-name table (column 0 the key, column 33 the failure rate).
std::vector<FailureRateRow> FailureRateRows(const std::vector<std::unique_ptr<clsAttrComp>>& comps,
                                            const clsPCADMSEDB::Table& properties, const BlankSettings& blanks);

// The result of a failure rate typed into a row.
struct FailureRateEdit {
    QString shown;       // the row's new text
    bool stored = false; // written into the database (the table must then be read anew)
    QString refusal;     // why a typed rate was not taken (FailureRateFromInput); empty else
};
FailureRateEdit StoreFailureRate(clsPCADMSEDB* db, const QString& key, const QString& typed, const QString& cmpu,
                                 const QString& user);

// Editing failure rates in the stock database needs the login once per program run.
bool FailureRateLoginNeeded(bool loginPassed, const QString& databaseFile);
// The message shown instead of the login when the installation has no usable phrase: `why`
// names the fault of its file, `program` the program's path for the command that sets it.
QString LoginUnusableText(const QString& why, const QString& program);

} // namespace zk
