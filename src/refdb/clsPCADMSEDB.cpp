/*
 * Provides the program's work on the reference database: case-blind counts and lookups,
 * registration of types and letters, failure rates and card values per component, and learned line
 * breaks for document texts. Every table and column name in SQL comes from the fixed lists in the
 * anonymous namespace; caller values travel only as bound parameters. Each operation opens a
 * Bracket, which joins the existing connection or opens one; the opening connection begins a
 * single transaction. The bracket that opened it commits and closes on the way out, so nested
 * operations share one transaction. Prepared statements are cached per SQL text in m_statements
 * and dropped whenever the connection ends.
 */
#include "refdb/clsPCADMSEDB.h"

#include "platform/desktop/Clock.h"
#include "platform/desktop/FileChecks.h"
#include "platform/desktop/Prompter.h"
#include "platform/desktop/SettingsStore.h"
#include "platform/text/TextRules.h"
#include "refdb/RefDbSqlite.h"
#include "settings/ProgramSettings.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QVariant>

namespace zk {

namespace {

// ---- The fixed lists of tables and columns -------------------------------------------------
// Every table and column name that ever appears in a statement comes from here; a name a
// caller passes is looked up (ignoring letter case, as the engine treats names) and replaced
// by the listed spelling.
struct ColumnDef {
    QString name;
    bool noCase; // compared without regard to letter case in conditions
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;
    bool audit; // carries CMPU, USR and NOW
};

// The 31 value columns, named "1" to "31", all compared with letter case.
QList<ColumnDef> ValueColumns()
{
    QList<ColumnDef> c;
    for (int n = 1; n <= 31; ++n)
        c.push_back({QString::number(n), false});
    return c;
}

// Built once, on first use. The audit columns are appended to every table except CARDS, whose last
// flag is false. The list is never changed afterwards, so the pointers FindTable and FindColumn
// return stay valid for the life of the program.
const QList<TableDef>& Tables()
{
    static const QList<TableDef> tables = [] {
        const QList<ColumnDef> audit = {
            {QStringLiteral("CMPU"), false}, {QStringLiteral("USR"), false}, {QStringLiteral("NOW"), false}};
        QList<TableDef> t;
        t.push_back({QStringLiteral("PCBTYPES"),
                     QList<ColumnDef>{
                         {QStringLiteral("TYP"), true}, {QStringLiteral("TYP1"), false}, {QStringLiteral("TIT"), false}}
                         + audit,
                     true});
        t.push_back({QStringLiteral("PCBCHARS"),
                     QList<ColumnDef>{{QStringLiteral("CHR"), true},
                                      {QStringLiteral("TIT"), true},
                                      {QStringLiteral("STY"), true},
                                      {QStringLiteral("VLU"), true},
                                      {QStringLiteral("TLR"), true},
                                      {QStringLiteral("ADI"), true},
                                      {QStringLiteral("DCU"), true},
                                      {QStringLiteral("NTE"), true}}
                         + audit,
                     true});
        t.push_back({QStringLiteral("PCBFRS"),
                     QList<ColumnDef>{{QStringLiteral("COMPONENT"), true},
                                      {QStringLiteral("CARD_NUMB"), true},
                                      {QStringLiteral("FR"), false}}
                         + ValueColumns() + audit,
                     true});
        t.push_back({QStringLiteral("CARDS"),
                     QList<ColumnDef>{{QStringLiteral("CARD_ID"), false},
                                      {QStringLiteral("CARD_NUMB"), true},
                                      {QStringLiteral("CARD_NAME"), false}}
                         + ValueColumns(),
                     false});
        t.push_back({QStringLiteral("MASKS"),
                     QList<ColumnDef>{{QStringLiteral("MASK"), false},
                                      {QStringLiteral("PE"), false},
                                      {QStringLiteral("PE_NT"), false},
                                      {QStringLiteral("SP"), false},
                                      {QStringLiteral("VP"), false},
                                      {QStringLiteral("CR"), false}}
                         + audit,
                     true});
        return t;
    }();
    return tables;
}

// Used only for table and column names, with Qt's case-insensitive comparison.
bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Returns the listed definition, whose spelling is what goes into SQL. With no match it returns
// null and sets `error` to a message meant for the user.
const TableDef* FindTable(const QString& name, QString& error)
{
    for (const TableDef& t : Tables()) {
        if (SameName(t.name, name))
            return &t;
    }
    error = QStringLiteral("Неизвестная таблица «%1».").arg(name);
    return nullptr;
}

const ColumnDef* FindColumn(const TableDef& table, const QString& name, QString& error)
{
    for (const ColumnDef& c : table.columns) {
        if (SameName(c.name, name))
            return &c;
    }
    error = QStringLiteral("Неизвестный столбец «%1» таблицы %2.").arg(name, table.name);
    return nullptr;
}

// Double quotes make SQLite read the text as an identifier. The value columns need them: an
// unquoted "1" would be the number one.
QString Quoted(const QString& name) { return u'"' + name + u'"'; }

// "COL" = ? with the comparison the column asks for.
QString Condition(const ColumnDef& c)
{
    // Example: for TYP this gives "TYP" = ? COLLATE ZKNOCASE, so a bound "res" matches a stored
    // "RES".
    return Quoted(c.name)
           + (c.noCase ? QStringLiteral(" = ? COLLATE ") + QLatin1String(kNoCaseCollation) : QStringLiteral(" = ?"));
}

// A value column "1".."31" named exactly by its number.
bool IsValueNumber(const QString& s)
{
    bool ok = false;
    const int n = s.toInt(&ok);
    // The last test rejects other spellings of a number in range. "07" reads as 7 but is not "7",
    // so only the exact listed names ever reach the SQL as a column.
    return ok && n >= 1 && n <= 31 && s == QString::number(n);
}

// A text bound as a parameter; a null text is stored as the empty text, never as Null.
QVariant V(const QString& s) { return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s); }

// Placeholders bound, in this order, to sCmpu, sUser and NowText() in every audited write. The SET
// form serves updates and the list form serves inserts.
const QString kAuditSet = QStringLiteral(R"("CMPU" = ?, "USR" = ?, "NOW" = ?)");
const QString kAuditCols = QStringLiteral(R"("CMPU", "USR", "NOW")");

QString NoCase() { return QStringLiteral(" COLLATE ") + QLatin1String(kNoCaseCollation); }

QString ValueColumnList()
{
    QStringList cols;
    for (int n = 1; n <= 31; ++n)
        cols << Quoted(QString::number(n));
    return cols.join(QStringLiteral(", "));
}

// Unique across threads, so two objects, or one object reconnecting, never reuse a name Qt still
// has registered.
QString NextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("zk_refdb_%1").arg(counter.fetchAndAddRelaxed(1));
}

// The break code of a document column and its column of arrMasks.
int MaskColumnOf(const QString& fldBR)
{
    // Same order as the MASKS columns and as the first five texts of each m_arrMasks row that
    // ArrayMaskUpdate reads. An unknown code gives -1.
    static const QStringList codes = {QStringLiteral("PE"), QStringLiteral("PE_NT"), QStringLiteral("SP"),
                                      QStringLiteral("VP"), QStringLiteral("CR")};
    return static_cast<int>(codes.indexOf(fldBR));
}

} // namespace

// The connection bracket of one operation: opened (or joined) on construction, closed on
// every path out when this operation opened it.
struct clsPCADMSEDB::Bracket {
    clsPCADMSEDB& db;
    // True only while this bracket owns a connection it opened. EndBracket clears it, so after End
    // the destructor does nothing.
    bool bConn = false;
    // Whether a connection exists, whether opened here or before. Operations return at once when
    // it is false.
    bool open = false;

    // ConnIsExist opens a connection only when there is none. An operation called from inside
    // another therefore joins the outer transaction and leaves the commit to the outermost
    // bracket.
    explicit Bracket(clsPCADMSEDB& owner) : db(owner) { open = db.ConnIsExist(bConn); }
    ~Bracket()
    {
        // Covers early returns: an outermost bracket that still holds the connection commits and
        // closes it. A commit error on this path goes unreported.
        if (bConn)
            db.EndBracket(bConn, nullptr);
    }
    // Ends the bracket now; false with `error` when its writes could not be committed.
    bool End(QString* error = nullptr) { return db.EndBracket(bConn, error); }
    // Ends the bracket after an operation's work: commits when the work succeeded; when the
    // work or the commit failed, closes it and shows "<operation>: <description><detail>".
    bool Finish(bool ok, const char* operation, QString& error, const QString& detail = {})
    {
        // In a nested bracket End does nothing and returns true, so only a failure of the work
        // itself is shown there; the commit and its failure belong to the outermost bracket. When
        // End(&error) has already failed, bConn is cleared, so the second End returns at once.
        if (ok)
            ok = End(&error);
        if (!ok) {
            End();
            db.ShowFailure(QLatin1String(operation) + QStringLiteral(": ") + error + detail);
        }
        return ok;
    }
};

// Fills the width-class table here, so MaskOfString works before any connection exists. m_settings
// may be null; ColumnByAttrName then uses default-constructed names.
clsPCADMSEDB::clsPCADMSEDB(Prompter& prompter, const Clock& clock, const ProgramSettings* settings)
    : m_prompter(prompter), m_clock(clock), m_settings(settings)
{
    FillingArrayForMask();
}

clsPCADMSEDB::~clsPCADMSEDB()
{
    // opener is set so that EndBracket commits and closes even though no bracket of this object is
    // still open. A commit error here goes unreported.
    if (IsConnected()) {
        bool opener = true;
        EndBracket(opener, nullptr);
    }
}

QString clsPCADMSEDB::ReadDatabasePassPhrase(const SettingsStore& store)
{
    return store.Get(kSettingsSection, QStringLiteral("DatabasePassPhrase"));
}

// ---- Location and connection ---------------------------------------------------------------

bool clsPCADMSEDB::LocateFile(const QString& appPath, QString& fullPath, QStringList* searched)
{
    // Clears these first, so a failed search leaves them empty rather than holding values from an
    // earlier call.
    ptDB.clear();
    flDB.clear();
    dirDB.clear();
    const QString base = appPath + u'/';

    // Up to four levels up, the nearest entry named DATA in any letter case.
    QString dataFolder;
    QString candidate = base;
    // Example: for appPath "/opt/zk/bin" the levels are bin/../, then bin/../../, and so on,
    // stopping at the first level that holds an entry named DATA. Files count as well as folders.
    // At that level an exact "DATA" wins; otherwise the first name in name order that matches
    // without case is taken.
    for (int level = 0; level < 4 && dataFolder.isEmpty(); ++level) {
        candidate += QStringLiteral("../");
        const QDir dir(candidate);
        QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        QString found;
        if (names.contains(QStringLiteral("DATA")))
            found = QStringLiteral("DATA");
        else {
            for (const QString& n : names) {
                if (n.compare(QStringLiteral("DATA"), Qt::CaseInsensitive) == 0) {
                    found = n;
                    break;
                }
            }
        }
        // dirDB ends as the name found at the last level examined, or empty when no level had one.
        dirDB = found;
        if (!found.isEmpty())
            dataFolder = candidate + found + u'/';
    }

    // The program folder first ("BAZA.mdb" before "DATABASE.mdb"), then the DATA folder
    // ("DATABASE.mdb" before "BAZA.mdb").
    struct Probe {
        QString folder;
        QString name;
    };
    QList<Probe> probes = {{base, kBazaName}, {base, kDatabaseName}};
    if (!dataFolder.isEmpty())
        probes += QList<Probe>{{dataFolder, kDatabaseName}, {dataFolder, kBazaName}};
    if (searched) {
        *searched = QStringList{QDir::toNativeSeparators(QDir::cleanPath(base))};
        if (!dataFolder.isEmpty())
            *searched << QDir::toNativeSeparators(QDir::cleanPath(dataFolder));
    }
    // The first candidate that exists sets ptDB, flDB and fullPath. When none exists the result is
    // false, with all of them still empty.
    for (const Probe& p : probes) {
        if (FileExists(p.folder + p.name)) {
            ptDB = p.folder;
            flDB = QFileInfo(p.folder + p.name).fileName();
            fullPath = ptDB + flDB;
            return FileExists(fullPath);
        }
    }
    return false;
}

// Locates the file, checks its first bytes, opens it for reading and writing, and begins the
// transaction that spans the outermost bracket. Every failure leaves its reason in m_lastOpenError
// and no connection behind. Only a Jet file is also shown to the user.
bool clsPCADMSEDB::ADODB_ConnectedODBC(const QString& sAppPath, QString* naimDB)
{
    if (naimDB)
        naimDB->clear();
    m_lastOpenError.clear();
    QString path;
    QStringList searched;
    if (!LocateFile(sAppPath, path, &searched)) {
        // Where it looked, so that the user knows where to put the file.
        m_lastOpenError =
            QStringLiteral("Файл базы данных %1 или %2 не найден ни в папке программы %3, ни в папке DATA "
                           "на 1-4 уровня выше неё")
                .arg(kBazaName, kDatabaseName, searched.value(0));
        // Without a DATA folder, searched holds only the program folder, and the message ends by
        // saying that no such folder exists.
        m_lastOpenError += searched.size() > 1 ? QStringLiteral(" (%1).").arg(searched.value(1))
                                               : QStringLiteral(" (такой папки нет).");
        return false;
    }
    switch (ProbeDbFile(path)) {
    case DbFileKind::SQLite:
        break;
    case DbFileKind::Jet:
        m_lastOpenError = QStringLiteral("Файл базы данных %1 создан в Microsoft Access (Jet). "
                                         "Программа работает с базой данных SQLite под тем же "
                                         "именем; замените файл.")
                              .arg(QDir::toNativeSeparators(path));
        // Told once per database object, so that a load does not repeat it per component.
        if (!m_jetReported) {
            m_jetReported = true;
            m_prompter.Message(m_lastOpenError, MsgIcon::Warning, MsgButtons::Ok, kProgramTitle);
        }
        return false;
    case DbFileKind::Missing:
    case DbFileKind::Other:
        m_lastOpenError =
            QStringLiteral("Файл %1 не является базой данных SQLite.").arg(QDir::toNativeSeparators(path));
        return false;
    }

    const QString name = NextConnectionName();
    QString error;
    if (!OpenRefDbConnection(name, path, &error)) {
        m_lastOpenError = error;
        return false;
    }
    {
        // Passing false fetches the registered connection without reopening it.
        QSqlDatabase db = QSqlDatabase::database(name, false);
        // The outermost bracket is one transaction: a load that registers thousands of
        // types writes the file once.
        if (!db.transaction()) {
            m_lastOpenError = db.lastError().text();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
    }
    // From here on, m_connName names the connection for Run, ReadRows, EndBracket and
    // CloseConnection.
    m_connName = name;
    if (naimDB)
        *naimDB = flDB;
    return true;
}

// bConn tells whether this call opened the connection. An existing connection gives true with
// bConn false, so the caller must not end it.
bool clsPCADMSEDB::ConnIsExist(bool& bConn, QString* sNaimDB)
{
    bConn = false;
    if (IsConnected())
        return true;
    bConn = ADODB_ConnectedODBC(m_appPath, sNaimDB);
    return bConn;
}

// Ends a bracket opened through ConnIsExist and shows a failed commit to the user. The return
// value is false in every case.
bool clsPCADMSEDB::ConnEnd(bool& bConn)
{
    QString error;
    if (!EndBracket(bConn, &error))
        ShowFailure(QStringLiteral("ConnEnd: ") + error);
    return false;
}

// Returns true and does nothing unless bConn is set. Otherwise it commits, rolls back if the
// commit fails, and closes the connection either way. The cached statements are dropped before the
// commit, so none of them outlives the connection.
bool clsPCADMSEDB::EndBracket(bool& bConn, QString* error)
{
    if (!bConn)
        return true;
    bConn = false;
    if (!IsConnected())
        return true;
    bool ok = true;
    m_statements.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        if (!db.commit()) {
            ok = false;
            if (error)
                *error =
                    db.lastError().databaseText().isEmpty() ? db.lastError().text() : db.lastError().databaseText();
            db.rollback();
        }
    }
    CloseConnection();
    return ok;
}

// With no connection name there is nothing to close. Nothing is committed here; the copy goes out
// of scope before removeDatabase.
void clsPCADMSEDB::CloseConnection()
{
    m_statements.clear();
    if (m_connName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connName);
    m_connName.clear();
}

// Prepares each distinct SQL text once per connection and reuses it. Values are bound by position
// in list order, so the list must match the placeholders one for one. After the rows are read,
// lastError is checked again to catch an error raised while stepping rows, which exec alone does
// not report.
bool clsPCADMSEDB::Run(const QString& sql, const QVariantList& values, int* rows, QString& error,
                       const std::function<void(const QSqlQuery&)>& onRow)
{
    if (!IsConnected()) {
        error = QStringLiteral("Нет соединения с базой данных.");
        return false;
    }
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        QSqlQuery q(QSqlDatabase::database(m_connName, false));
        q.setForwardOnly(true);
        if (!q.prepare(sql)) {
            const QSqlError e = q.lastError();
            error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
            return false;
        }
        // Cached only after a successful prepare, so a text that fails is prepared again on each
        // call.
        it = m_statements.insert(sql, q);
    }
    QSqlQuery& q = it.value();
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(static_cast<int>(i), values.at(i));
    bool ok = q.exec();
    if (ok) {
        if (rows)
            *rows = q.numRowsAffected();
        if (onRow) {
            while (q.next())
                onRow(q);
        }
        ok = q.lastError().type() == QSqlError::NoError;
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    }
    // Resets the statement after every call, so the cached query never keeps an open read between
    // operations.
    q.finish();
    return ok;
}

// Example: MaskToDB on a mask with no row updates 0 rows, so the insert runs and rows becomes 1. A
// failed update skips the insert. Both runs fall inside the caller's bracket, so they share one
// transaction.
bool clsPCADMSEDB::UpdateElseInsert(const QString& update, const QVariantList& updateValues, const QString& insert,
                                    const QVariantList& insertValues, int& rows, QString& error)
{
    bool ok = Run(update, updateValues, &rows, error);
    if (ok && rows <= 0)
        ok = Run(insert, insertValues, &rows, error);
    return ok;
}

// Bypasses the statement cache: ReadTextRows prepares the SQL afresh on the raw handle on every
// call.
bool clsPCADMSEDB::ReadRows(const QString& sql, int columns, const std::function<void(QStringList&&)>& onRow,
                            QString& error)
{
    if (!IsConnected()) {
        error = QStringLiteral("Нет соединения с базой данных.");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connName, false);
    return ReadTextRows(db, sql, columns, onRow, &error);
}

void clsPCADMSEDB::ShowFailure(const QString& text)
{
    m_prompter.Message(text, MsgIcon::None, MsgButtons::Ok, QString());
}

// The date in the system locale's short format; the time always 24-hour with seconds. Stored as
// text in NOW.
QString clsPCADMSEDB::NowText() const
{
    const QDateTime now = m_clock.Now();
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + u' '
           + now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString clsPCADMSEDB::FieldValueText(const QVariant& v) const { return v.isNull() ? QString() : v.toString(); }

// Maps an attribute name to a PCBCHARS column. Type and Value are matched by fixed names, the rest
// by the names in ProgramSettings, or the defaults when the object has none. The checks run in
// this order, so the first match wins. An unknown name gives the empty text.
QString clsPCADMSEDB::ColumnByAttrName(const QString& name) const
{
    const ProgramSettings defaults;
    const ProgramSettings& s = m_settings ? *m_settings : defaults;
    if (name == s.gsAttrNameTitle)
        return QStringLiteral("TIT");
    if (name == QStringLiteral("Type"))
        return QStringLiteral("TYP");
    if (name == s.gsAttrNameSType)
        return QStringLiteral("STY");
    if (name == QStringLiteral("Value"))
        return QStringLiteral("VLU");
    if (name == s.gsAttrNameAddit)
        return QStringLiteral("ADI");
    if (name == s.gsAttrNameDocum)
        return QStringLiteral("DCU");
    if (name == s.gsAttrNameNote)
        return QStringLiteral("NTE");
    return QString();
}

// ---- Tables and operations -----------------------------------------------------------------

int clsPCADMSEDB::RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1, const QString& fld2,
                               const QString& vlu2, const QString& fld3, const QString& vlu3)
{
    // Counts rows matching up to three column = value conditions joined by AND. An empty column
    // name drops its pair, so three empty names count the whole table. Returns -1 without a
    // connection, for an unknown table or column, or on a failure, which has already been shown.
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int count = -1;
    bool ok = false;
    if (const TableDef* t = FindTable(tbl, error)) {
        QStringList where;
        QVariantList values;
        ok = true;
        for (const auto& [f, v] : {std::pair(fld1, vlu1), std::pair(fld2, vlu2), std::pair(fld3, vlu3)}) {
            if (f.isEmpty())
                continue;
            const ColumnDef* c = FindColumn(*t, f, error);
            if (!c) {
                ok = false;
                break;
            }
            where << Condition(*c);
            // A null value is bound as the empty text, so it matches empty cells, not Null ones.
            values << V(v);
        }
        if (ok) {
            QString sql = QStringLiteral("SELECT count(*) FROM ") + Quoted(t->name);
            if (!where.isEmpty())
                sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
            ok = Run(sql, values, nullptr, error, [&](const QSqlQuery& q) { count = q.value(0).toInt(); });
        }
    }
    // The detail appends the table, the first column and the first value directly, with nothing
    // between them.
    if (!br.Finish(ok, "RcordsCount", error, tbl + fld1 + vlu1))
        return -1;
    return count;
}

// Returns the distinct non-null values of a column in ascending order. For noCase columns the
// collation applies, so values that differ only in case appear once. A non-empty sCmpu limits the
// rows to that CMPU. A successful read with no values returns one empty text; a failure returns an
// empty list.
QStringList clsPCADMSEDB::ExtractFromField(const QString& tbl, const QString& fld, const QString& sCmpu)
{
    Bracket br(*this);
    if (!br.open)
        return {};
    QString error;
    QStringList result;
    bool ok = false;
    const TableDef* t = FindTable(tbl, error);
    const ColumnDef* c = t ? FindColumn(*t, fld, error) : nullptr;
    // Checked only when sCmpu is given. A table without CMPU then fails with that column's message
    // before any SQL runs.
    const bool cmpuKnown = sCmpu.isEmpty() || (c && FindColumn(*t, QStringLiteral("CMPU"), error));
    if (c && cmpuKnown) {
        const QString col = Quoted(c->name) + (c->noCase ? NoCase() : QString());
        QString sql = QStringLiteral("SELECT DISTINCT ") + col + QStringLiteral(" FROM ") + Quoted(t->name)
                      + QStringLiteral(" WHERE ") + Quoted(c->name) + QStringLiteral(" IS NOT NULL");
        QVariantList values;
        if (!sCmpu.isEmpty()) {
            sql += QStringLiteral(R"( AND "CMPU" = ?)");
            values << V(sCmpu);
        }
        sql += QStringLiteral(" ORDER BY 1");
        ok = Run(sql, values, nullptr, error, [&](const QSqlQuery& q) { result << FieldValueText(q.value(0)); });
    }
    if (!br.Finish(ok, "ExtractFromField", error))
        return {};
    if (result.isEmpty())
        result << QString();
    return result;
}

// The read of a whole table for a list: a table without rows reads as one row of empty
// texts, a failure as no rows.
clsPCADMSEDB::Table clsPCADMSEDB::ReadTable(const char* operation, const QString& sql, int columns)
{
    // ReadTextRows drops extra columns and pads missing ones, so every row has exactly `columns`
    // texts.
    Bracket br(*this);
    if (!br.open)
        return {};
    Table result;
    QString error;
    const bool ok = ReadRows(
        sql, columns, [&](QStringList&& row) { result.append(std::move(row)); }, error);
    if (!br.Finish(ok, operation, error))
        return {};
    if (result.isEmpty())
        result << QStringList(QList<QString>(columns));
    return result;
}

clsPCADMSEDB::Table clsPCADMSEDB::ArrayCards()
{
    // 34 texts per row: CARD_ID at 0, values "1" to "31" at 1 to 31, CARD_NUMB at 32, CARD_NAME at
    // 33. rowid keeps rows with equal CARD_ID in a fixed order.
    static const QString sql = QStringLiteral(R"(SELECT "CARD_ID", )") + ValueColumnList()
                               + QStringLiteral(R"(, "CARD_NUMB", "CARD_NAME" FROM "CARDS" ORDER BY "CARD_ID", rowid)");
    return ReadTable("ArrayCards", sql, 34);
}

clsPCADMSEDB::Table clsPCADMSEDB::ArrayProperties()
{
    // The same 34-text layout as ArrayCards, with COMPONENT first and FR last. Rows with no
    // component name are left out, and the rest are sorted case-blind.
    static const QString sql =
        QStringLiteral(R"(SELECT "COMPONENT", )") + ValueColumnList()
        + QStringLiteral(R"(, "CARD_NUMB", "FR" FROM "PCBFRS" WHERE "COMPONENT" IS NOT NULL AND "COMPONENT" <> '')"
                         R"( ORDER BY "COMPONENT")")
        + NoCase();
    return ReadTable("ArrayProperties", sql, 34);
}

// Returns one column of the first PCBCHARS row for a letter, matched case-blind. rowid decides
// between rows whose letters differ only in case.
QString clsPCADMSEDB::ByChar(const QString& sFld, const QString& sChar)
{
    Bracket br(*this);
    if (!br.open)
        return QString();
    QString error;
    QString result;
    bool ok = false;
    const TableDef* t = FindTable(QStringLiteral("PCBCHARS"), error);
    if (const ColumnDef* c = FindColumn(*t, sFld, error)) {
        const QString sql = QStringLiteral("SELECT ") + Quoted(c->name)
                            + QStringLiteral(R"( FROM "PCBCHARS" WHERE "CHR" = ?)") + NoCase()
                            + QStringLiteral(" ORDER BY rowid LIMIT 1");
        bool found = false;
        ok = Run(sql, {V(sChar)}, nullptr, error, [&](const QSqlQuery& q) {
            result = FieldValueText(q.value(0));
            found = true;
        });
        // Every letter of a loaded design is registered at load, so a letter without a row
        // means the database lost it: reported like any failed read.
        if (ok && !found) {
            ok = false;
            error = QStringLiteral("Нет строки буквы «%1» в таблице PCBCHARS.").arg(sChar);
        }
    }
    if (!br.Finish(ok, "ByChar", error))
        return QString();
    return result;
}

// Searches the cache filled by ArrayType1ByTypeUpdate, whose rows are [TYP1, TYP]. The match here
// is case-sensitive and the first row wins. A type that is not found answers with itself.
QString clsPCADMSEDB::Type1ByType(const QString& sType) const
{
    for (const QStringList& row : m_arrType1ByType) {
        if (row.size() >= 2 && row.at(1) == sType)
            return row.at(0);
    }
    return sType;
}

// The same search over the titles cache. A type without a title answers with the empty text.
QString clsPCADMSEDB::TitleByType(const QString& sType) const
{
    for (const QStringList& row : m_arrTitleByType) {
        if (row.size() >= 2 && row.at(1) == sType)
            return row.at(0);
    }
    return QString();
}

// Inserts a row holding only the key and the audit columns, and only when no row has that key yet.
// For noCase columns the count is case-blind. Returns the rows inserted, or -1.
int clsPCADMSEDB::RecordIsInsert(const QString& sTbl, const QString& sFld, const QString& sVal, const QString& sCmpu,
                                 const QString& sUser)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    // A failed count has already been reported; inserting after it would only add a
    // duplicate row or a second box, so it ends here.
    const int count = RecordsCount(sTbl, sFld, sVal);
    // count != 0 covers both an existing row and the -1 of a failed count.
    if (count != 0)
        return -1;
    QString error;
    int rows = -1;
    const TableDef* t = FindTable(sTbl, error);
    const ColumnDef* c = t ? FindColumn(*t, sFld, error) : nullptr;
    bool ok = false;
    // CARDS is the listed table without audit columns, so it is refused here.
    if (c && !t->audit)
        error = QStringLiteral("Таблица %1 не принимает регистрацию.").arg(t->name);
    else if (c) {
        const QString sql = QStringLiteral("INSERT INTO ") + Quoted(t->name) + QStringLiteral(" (") + Quoted(c->name)
                            + QStringLiteral(", ") + kAuditCols + QStringLiteral(") VALUES (?, ?, ?, ?)");
        ok = Run(sql, {V(sVal), V(sCmpu), V(sUser), NowText()}, &rows, error);
    }
    if (!br.Finish(ok, "RecordIsInsert", error))
        return -1;
    return rows;
}

int clsPCADMSEDB::TypeAdd(const QString& sType, const QString& sCmpu, const QString& sUser)
{
    // An empty type is refused before any connection is opened.
    if (sType.isEmpty())
        return -1;
    Bracket br(*this);
    if (!br.open)
        return -1;
    const int count = RecordsCount(QStringLiteral("PCBTYPES"), QStringLiteral("TYP"), sType);
    if (count != 0)
        return -1;
    // The record type is the type up to its first "_".
    const qsizetype underscore = sType.indexOf(u'_');
    // Example: "RES_0603" is stored with TYP1 "RES". A type without "_" gets itself as TYP1, and
    // ArrayType1ByTypeUpdate later leaves such a row out.
    const QString type1 = underscore >= 0 ? sType.left(underscore) : sType;
    QString error;
    int rows = -1;
    static const QString sql = QStringLiteral(R"(INSERT INTO "PCBTYPES" ("TYP", "TYP1", )") + kAuditCols
                               + QStringLiteral(") VALUES (?, ?, ?, ?, ?)");
    bool ok = Run(sql, {V(sType), V(type1), V(sCmpu), V(sUser), NowText()}, &rows, error);
    if (!br.Finish(ok, "TypeAdd", error))
        return -1;
    return rows;
}

// Writes one PCBTYPES column for a type. It updates every row whose TYP matches case-blind, or
// inserts a row when none does. column is put into the SQL as given, so it must be one of the
// listed names; Type1ToDB passes TYP1 and TitleToDB passes TIT.
int clsPCADMSEDB::TypeColumnToDB(const char* operation, const QString& column, const QString& sType,
                                 const QString& value, const QString& sCmpu, const QString& sUser)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int rows = -1;
    const QString update = QStringLiteral(R"(UPDATE "PCBTYPES" SET )") + Quoted(column) + QStringLiteral(" = ?, ")
                           + kAuditSet + QStringLiteral(R"( WHERE "TYP" = ?)") + NoCase();
    // One timestamp serves both statements, so whichever one runs stores the same time.
    const QString now = NowText();
    const QString insert = QStringLiteral(R"(INSERT INTO "PCBTYPES" ("TYP", )") + Quoted(column) + QStringLiteral(", ")
                           + kAuditCols + QStringLiteral(") VALUES (?, ?, ?, ?, ?)");
    const bool ok = UpdateElseInsert(update, {V(value), V(sCmpu), V(sUser), now, V(sType)}, insert,
                                     {V(sType), V(value), V(sCmpu), V(sUser), now}, rows, error);
    if (!br.Finish(ok, operation, error))
        return -1;
    return rows;
}

int clsPCADMSEDB::Type1ToDB(const QString& sType, const QString& sType1, const QString& sCmpu, const QString& sUser)
{
    const int rows = TypeColumnToDB("Type1ToDB", QStringLiteral("TYP1"), sType, sType1, sCmpu, sUser);
    // The cache is reloaded only after a row was actually written.
    if (rows > 0)
        ArrayType1ByTypeUpdate();
    return rows;
}

int clsPCADMSEDB::TitleToDB(const QString& sType, const QString& sTitle, const QString& sCmpu, const QString& sUser)
{
    const int rows = TypeColumnToDB("TitleToDB", QStringLiteral("TIT"), sType, sTitle, sCmpu, sUser);
    // Reloaded whatever the count: after a failed write the titles show what the database
    // really holds, also rows written by someone else since the last reload.
    ArrayTitleByTypeUpdate();
    return rows;
}

// A successful read with no rows becomes one row of two null texts, so after a success the cache
// is never empty.
void clsPCADMSEDB::ReloadTypeTable(const char* operation, const QString& sql, Table& target)
{
    Bracket br(*this);
    if (!br.open)
        return;
    Table rows;
    QString error;
    const bool ok = ReadRows(
        sql, 2, [&](QStringList&& row) { rows.append(std::move(row)); }, error);
    if (br.Finish(ok, operation, error) && rows.isEmpty())
        rows << QStringList{QString(), QString()};
    target = rows; // on a failure, the rows read so far
}

void clsPCADMSEDB::ArrayType1ByTypeUpdate()
{
    // Types whose record type is the type itself are left out: Type1ByType answers them
    // with the type anyway.
    static const QString sql = QStringLiteral(R"(SELECT "TYP1", "TYP" FROM "PCBTYPES" WHERE "TYP" <> "TYP1")")
                               + NoCase() + QStringLiteral(" ORDER BY rowid");
    ReloadTypeTable("ArrayType1ByTypeUpdate", sql, m_arrType1ByType);
}

void clsPCADMSEDB::ArrayTitleByTypeUpdate()
{
    static const QString sql = QStringLiteral(
        R"(SELECT "TIT", "TYP" FROM "PCBTYPES" WHERE "TYP" IS NOT NULL AND "TYP" <> '' AND "TIT" IS NOT NULL)"
        R"( AND "TIT" <> '' ORDER BY rowid)");
    ReloadTypeTable("ArrayTitleByTypeUpdate", sql, m_arrTitleByType);
}

// Example: "res 10k" becomes the key "RES10K", the same form FailureRateKey gives. The method
// makes sure the component has a PCBFRS row, inserting a bare one when the count is 0. It then
// applies setSql and the audit columns to every row whose key matches case-blind. setValues fill
// setSql's placeholders in order, followed by the audit values and the key.
int clsPCADMSEDB::KeyRowThenUpdate(const char* operation, const QString& sComponent, const QString& setSql,
                                   const QVariantList& setValues, const QString& sCmpu, const QString& sUser)
{
    QString key = sComponent;
    key.remove(u' ');
    key = TextUpper(key);

    Bracket br(*this);
    if (!br.open)
        return -1;
    // As in registration, a failed count (already reported) ends the operation.
    int count = RecordsCount(QStringLiteral("PCBFRS"), QStringLiteral("COMPONENT"), key);
    if (count < 0)
        return -1;
    QString error;
    bool ok = true;
    // count takes the insert's affected rows, so after a one-row insert the update runs just as it
    // would for a row that was found.
    if (count == 0)
        ok = Run(QStringLiteral(R"(INSERT INTO "PCBFRS" ("COMPONENT") VALUES (?))"), {V(key)}, &count, error);
    int rows = -1;
    if (ok && count > 0) {
        const QString sql = QStringLiteral(R"(UPDATE "PCBFRS" SET )") + setSql + QStringLiteral(", ") + kAuditSet
                            + QStringLiteral(R"( WHERE "COMPONENT" = ?)") + NoCase();
        ok = Run(sql, setValues + QVariantList{V(sCmpu), V(sUser), NowText(), V(key)}, &rows, error);
    }
    if (!br.Finish(ok, operation, error))
        return -1;
    return rows;
}

int clsPCADMSEDB::FailureRateUpdate(const QString& sComponent, const QString& sFr, const QString& sCmpu,
                                    const QString& sUser)
{
    // sFr is stored exactly as given; its form is not checked here.
    return KeyRowThenUpdate("FailureRateUpdate", sComponent, QStringLiteral(R"("FR" = ?)"), {V(sFr)}, sCmpu, sUser);
}

int clsPCADMSEDB::CardNumberUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sCmpu,
                                   const QString& sUser)
{
    // A new card form starts with none of the old form's values.
    static const QString set = [] {
        QString s = QStringLiteral(R"("CARD_NUMB" = ?)");
        for (int n = 1; n <= 31; ++n)
            s += QStringLiteral(", ") + Quoted(QString::number(n)) + QStringLiteral(" = ''");
        return s;
    }();
    return KeyRowThenUpdate("CardNumberUpdate", sComponent, set, {V(sCardNumb)}, sCmpu, sUser);
}

// Sets one value column of a component's row, but only when that row holds the given card form.
// The component is matched as given, not reduced to the key form that KeyRowThenUpdate uses.
int clsPCADMSEDB::PropNtdUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sPropNumb,
                                const QString& sPropValue, const QString& sCmpu, const QString& sUser)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int rows = -1;
    bool ok = false;
    if (!IsValueNumber(sPropNumb)) {
        error = QStringLiteral("Неизвестный столбец «%1» таблицы PCBFRS.").arg(sPropNumb);
    } else {
        const QString col = Quoted(sPropNumb);
        const QString now = NowText();
        const QString update = QStringLiteral(R"(UPDATE "PCBFRS" SET )") + col + QStringLiteral(" = ?, ") + kAuditSet
                               + QStringLiteral(R"( WHERE "COMPONENT" = ?)") + NoCase()
                               + QStringLiteral(R"( AND "CARD_NUMB" = ?)") + NoCase();
        // A name keeps one row: a new row is made only for a name that has none. When
        // the name's row holds another card form, nothing is written (0).
        const QString insert =
            QStringLiteral(R"(INSERT INTO "PCBFRS" ("COMPONENT", "CARD_NUMB", )") + col + QStringLiteral(", ")
            + kAuditCols
            + QStringLiteral(
                R"() SELECT ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM "PCBFRS" WHERE "COMPONENT" = ?)")
            + NoCase() + u')';
        // The insert binds sComponent twice: once for the new row and once for the NOT EXISTS
        // test. When the name already has a row with another card form, the SELECT yields nothing
        // and rows stays 0.
        ok = UpdateElseInsert(update, {V(sPropValue), V(sCmpu), V(sUser), now, V(sComponent), V(sCardNumb)}, insert,
                              {V(sComponent), V(sCardNumb), V(sPropValue), V(sCmpu), V(sUser), now, V(sComponent)},
                              rows, error);
    }
    if (!br.Finish(ok, "CardNtdUpdate", error))
        return -1;
    return rows;
}

// Names one value column of every CARDS row whose CARD_NUMB matches case-blind. sCmpu and sUser
// are accepted but not stored.
int clsPCADMSEDB::PropNameUpdate(const QString& sCardNumb, const QString& sPropNumb, const QString& sPropName,
                                 const QString& /*sCmpu*/, const QString& /*sUser*/)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int rows = -1;
    bool ok = false;
    if (!IsValueNumber(sPropNumb)) {
        error = QStringLiteral("Неизвестный столбец «%1» таблицы CARDS.").arg(sPropNumb);
    } else {
        // CARDS carries no audit columns.
        const QString sql = QStringLiteral(R"(UPDATE "CARDS" SET )") + Quoted(sPropNumb)
                            + QStringLiteral(R"( = ? WHERE "CARD_NUMB" = ?)") + NoCase();
        ok = Run(sql, {V(sPropName), V(sCardNumb)}, &rows, error);
    }
    if (!br.Finish(ok, "PropNameUpdate", error))
        return -1;
    return rows;
}

// Sets one column, plus the audit columns, on every row of sTbl whose CHR equals sChar case-blind.
// A table without CHR fails at the column lookup before any SQL runs. Nothing is inserted, so an
// unregistered letter gives 0.
int clsPCADMSEDB::AttrListUpdate(const QString& sTbl, const QString& sChar, const QString& sAttrField,
                                 const QString& sAttrValue, const QString& sCmpu, const QString& sUser)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int rows = -1;
    bool ok = false;
    const TableDef* t = FindTable(sTbl, error);
    const ColumnDef* key = t ? FindColumn(*t, QStringLiteral("CHR"), error) : nullptr;
    const ColumnDef* c = key ? FindColumn(*t, sAttrField, error) : nullptr;
    if (c) {
        const QString sql = QStringLiteral("UPDATE ") + Quoted(t->name) + QStringLiteral(" SET ") + Quoted(c->name)
                            + QStringLiteral(" = ?, ") + kAuditSet + QStringLiteral(" WHERE ") + Condition(*key);
        ok = Run(sql, {V(sAttrValue), V(sCmpu), V(sUser), NowText(), V(sChar)}, &rows, error);
    }
    if (!br.Finish(ok, "AttrListUpdate", error))
        return -1;
    return rows;
}

bool clsPCADMSEDB::TableIsExist(const QString& sTbl)
{
    Bracket br(*this);
    if (!br.open)
        return false;
    QString error;
    bool found = false;
    // Reads every table name from sqlite_master and compares each with TextEqualsNoCase. The first
    // match sets found, but the loop still reads every row.
    bool ok = Run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, nullptr, error,
                  [&](const QSqlQuery& q) {
                      if (TextEqualsNoCase(q.value(0).toString(), sTbl))
                          found = true;
                  });
    if (!br.Finish(ok, "TableIsExist", error))
        return false;
    return found;
}

// ---- Learned line breaks -------------------------------------------------------------------

void clsPCADMSEDB::FillingArrayForMask()
{
    // Width classes: characters of about the same printed width share a class character.
    struct Class {
        QChar to;
        QString from;
    };
    // Characters of the order that fall in no class, such as Latin i and t, are skipped.
    // MaskOfString leaves those, and any other character outside every class, unchanged.
    const QList<Class> classes = {
        {u'0', QStringLiteral("23456789")},
        {u'x', QStringLiteral("abcdefghknoprsuvyzабвгдеёзийклнопрсухцчъыьэюя")},
        {u'X', QStringLiteral("ABCDEFGHKLNOPQRSTUVYZАБВГДЕЁЗИЙКЛНОПРСТУХЦЧЪЫЬЭЮЯ")},
        {u'w', QStringLiteral("mжмтфшщ")},
        {u'W', QStringLiteral("MЖМФШЩ")},
        {u'i', QStringLiteral("jl'")},
    };
    // The table order: digits, Latin lower case, Latin upper case, Cyrillic lower case,
    // Cyrillic upper case, the apostrophe.
    const QString order = QStringLiteral("23456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                         "абвгдеёжзийклмнопрстуфхцчшщьыъэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ'");
    m_maskCharMap.clear();
    size_t n = 0;
    // Walks the order rather than the classes, so m_arrMaskChars is filled in the order's
    // sequence. The size test prevents writing past the array, and the assert checks that the
    // order holds exactly as many classed characters as the array has room for.
    for (const QChar ch : order) {
        for (const Class& c : classes) {
            if (c.from.contains(ch) && n < m_arrMaskChars.size()) {
                m_arrMaskChars[n++] = {ch, c.to};
                m_maskCharMap.insert(ch, c.to);
                break;
            }
        }
    }
    Q_ASSERT(n == m_arrMaskChars.size());
}

// Example: "Res 10k" becomes "Xxx 10x": R, e, s and k are replaced, while the blank, "1" and "0"
// belong to no class. Texts of about the same printed width share one mask, so a break learned for
// one text applies to the others.
QString clsPCADMSEDB::MaskOfString(const QString& s) const
{
    QString mask = s;
    for (QChar& ch : mask) {
        const auto it = m_maskCharMap.constFind(ch);
        if (it != m_maskCharMap.constEnd())
            ch = it.value();
    }
    return mask;
}

// Learns the breaks of a broken text under its mask. Each CR LF pair becomes one blank in the key,
// and its position goes into the fldBR column. Example: "ab\r\ncd" has its CR at index 2, so "3"
// is stored under the key "xx xx". MASK is matched exactly, with no collation.
int clsPCADMSEDB::MaskToDB(const QString& str, const QString& fldBR, const QString& sCmpu, const QString& sUser)
{
    Bracket br(*this);
    if (!br.open)
        return -1;
    QString error;
    int rows = -1;
    bool ok = false;
    const int column = MaskColumnOf(fldBR);
    if (column < 0) {
        error = QStringLiteral("Неизвестный столбец «%1» таблицы MASKS.").arg(fldBR);
    } else {
        QString mask = MaskOfString(str);
        // Each break is the 1-based position of its CR in the broken text.
        QStringList positions;
        // Positions count in the text as broken so far. Example: "a\r\nb\r\nc" has CRs at indexes
        // 1 and 4, so it stores "2,5" under the key "x x x".
        for (qsizetype p = mask.indexOf(QStringLiteral("\r\n")); p >= 0;
             p = mask.indexOf(QStringLiteral("\r\n"), p + 1))
            positions << QString::number(p + 1);
        const QString breaks = positions.join(u',');
        if (!breaks.isEmpty())
            mask.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        const QString col = Quoted(fldBR);
        const QString now = NowText();
        const QString update = QStringLiteral(R"(UPDATE "MASKS" SET )") + col + QStringLiteral(" = ?, ") + kAuditSet
                               + QStringLiteral(R"( WHERE "MASK" = ?)");
        const QString insert = QStringLiteral(R"(INSERT INTO "MASKS" ("MASK", )") + col + QStringLiteral(", ")
                               + kAuditCols + QStringLiteral(") VALUES (?, ?, ?, ?, ?)");
        ok = UpdateElseInsert(update, {V(breaks), V(sCmpu), V(sUser), now, V(mask)}, insert,
                              {V(mask), V(breaks), V(sCmpu), V(sUser), now}, rows, error);
    }
    if (!br.Finish(ok, "MaskToDB", error))
        return -1;
    if (rows > 0)
        ArrayMaskUpdate();
    return rows;
}

QString clsPCADMSEDB::StringWithBreak(const QString& sString, const QString& fldBR) const
{
    // An unknown break code falls back to column 0, which is PE.
    const int column = std::max(0, MaskColumnOf(fldBR));
    const auto it = m_maskRowByKey.constFind(MaskOfString(sString));
    if (it == m_maskRowByKey.constEnd())
        return sString;
    const QString stored = m_arrMasks.at(it.value()).value(column);
    if (stored.isEmpty())
        return sString;
    QString text = sString;
    // The table may have been edited by hand: entries that are not positions of a blank in
    // the text as it stands are passed over, so no character is ever lost.
    for (const QString& entry : stored.split(u',')) {
        bool ok = false;
        const qsizetype p = entry.toLongLong(&ok);
        if (!ok || p < 1 || p > text.size() || entry != QString::number(p) || text.at(p - 1) != u' ')
            continue;
        text.replace(p - 1, 1, QStringLiteral("\r\n"));
    }
    return text;
}

// Reloads the masks cache: rows in rowid order, six texts each, with MASK last. Finish runs on the
// read's result before the cache is replaced, so a failed read is shown first. The key map is then
// rebuilt from whatever rows were kept.
void clsPCADMSEDB::ArrayMaskUpdate()
{
    Bracket br(*this);
    if (!br.open)
        return;
    Table rows;
    QString error;
    static const QString sql =
        QStringLiteral(R"(SELECT "PE", "PE_NT", "SP", "VP", "CR", "MASK" FROM "MASKS" ORDER BY rowid)");
    const bool ok = br.Finish(ReadRows(
                                  sql, 6, [&](QStringList&& row) { rows.append(std::move(row)); }, error),
                              "ArrayMaskUpdate", error);
    if (ok && rows.isEmpty())
        rows << QStringList(QList<QString>(6));
    m_arrMasks = rows; // on a failure, the rows read so far
    m_maskRowByKey.clear();
    for (qsizetype i = 0; i < m_arrMasks.size(); ++i) {
        // Only the first row for each mask is indexed. Rows come in rowid order, so the oldest row
        // for a duplicate mask is the one StringWithBreak uses.
        if (!m_maskRowByKey.contains(m_arrMasks.at(i).at(5)))
            m_maskRowByKey.insert(m_arrMasks.at(i).at(5), static_cast<int>(i));
    }
}

} // namespace zk
