#pragma once
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <utility>

namespace zk {

class Clock;
class Prompter;
class SettingsStore;
struct ProgramSettings;

// The reference database: component types and the record type and title they propose,
// drop-down lists per designator letter, failure rates and working-mode card values per
// component name, the card forms, and the learned line breaks.
//
// The file keeps the names the program has always used ("BAZA.mdb", "DATABASE.mdb") and
// holds an SQLite database. A connection is opened for a sequence of calls and closed at
// its end: every caller brackets its work with ConnIsExist / ConnEnd, nested brackets share
// the outermost connection, and the outermost bracket is one transaction (its writes are
// committed when it closes).
//
// Values reach the database only as bound parameters; table and column names only from the
// fixed lists inside this class (a name a caller passes is checked against them).
class clsPCADMSEDB {
public:
    // Text tables handed to callers: rows of columns, both counted from 0.
    using Table = QList<QStringList>;

    // Messages go through `prompter`; `clock` gives the time written into the audit
    // columns; `settings` names the configurable attribute names (none: the defaults).
    clsPCADMSEDB(Prompter& prompter, const Clock& clock, const ProgramSettings* settings = nullptr);
    ~clsPCADMSEDB();
    clsPCADMSEDB(const clsPCADMSEDB&) = delete;
    clsPCADMSEDB& operator=(const clsPCADMSEDB&) = delete;

    // --- Location and connection ---------------------------------------------------------
    // Written by the search: the folder of the file found (ending in "/"), its name, and the
    // name the last probe for a DATA folder found.
    QString ptDB;
    QString flDB;
    QString dirDB;

    // The folder where the search starts (the program folder).
    void set_ThisAppPath(const QString& newAppPath) { m_appPath = newAppPath; }

    // The installation's database pass phrase. SQLite files carry none, so it is kept for
    // files that may need one but is not used to open; it is never logged or shown.
    void set_DatabasePassPhrase(const QString& passPhrase) { m_passPhrase = passPhrase; }
    bool HasDatabasePassPhrase() const { return !m_passPhrase.isEmpty(); }
    // Reads the setting "DatabasePassPhrase" of the installation's store.
    static QString ReadDatabasePassPhrase(const SettingsStore& store);

    // Searches for the file from sAppPath and opens it. naimDB (optional) gets the file name
    // found on success and the empty text otherwise. Called by ConnIsExist.
    bool ADODB_ConnectedODBC(const QString& sAppPath, QString* naimDB = nullptr);
    // True when a connection is open or was opened now; bConn tells whether this caller
    // opened it (and must close it with ConnEnd).
    bool ConnIsExist(bool& bConn, QString* sNaimDB = nullptr);
    // Closes the connection when bConn says this caller opened it, committing its writes.
    // Always returns false.
    bool ConnEnd(bool& bConn);
    bool IsConnected() const { return !m_connName.isEmpty(); }
    // Why the last open failed (empty after a successful one).
    QString LastOpenError() const { return m_lastOpenError; }

    // --- Tables and operations -----------------------------------------------------------
    int RecordsCount(const QString& tbl, const QString& fld1, const QString& vlu1, const QString& fld2 = {},
                     const QString& vlu2 = {}, const QString& fld3 = {}, const QString& vlu3 = {});
    QStringList ExtractFromField(const QString& tbl, const QString& fld, const QString& sCmpu = {});
    Table ArrayCards();
    Table ArrayProperties();
    QString ByChar(const QString& sFld, const QString& sChar);
    QString Type1ByType(const QString& sType) const;
    QString TitleByType(const QString& sType) const;
    int RecordIsInsert(const QString& sTbl, const QString& sFld, const QString& sVal, const QString& sCmpu,
                       const QString& sUser);
    int TypeAdd(const QString& sType, const QString& sCmpu, const QString& sUser);
    int Type1ToDB(const QString& sType, const QString& sType1, const QString& sCmpu, const QString& sUser);
    int TitleToDB(const QString& sType, const QString& sTitle, const QString& sCmpu, const QString& sUser);
    void ArrayType1ByTypeUpdate();
    void ArrayTitleByTypeUpdate();
    int FailureRateUpdate(const QString& sComponent, const QString& sFr, const QString& sCmpu, const QString& sUser);
    int CardNumberUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sCmpu,
                         const QString& sUser);
    int PropNtdUpdate(const QString& sComponent, const QString& sCardNumb, const QString& sPropNumb,
                      const QString& sPropValue, const QString& sCmpu, const QString& sUser);
    int PropNameUpdate(const QString& sCardNumb, const QString& sPropNumb, const QString& sPropName,
                       const QString& sCmpu, const QString& sUser);
    int AttrListUpdate(const QString& sTbl, const QString& sChar, const QString& sAttrField, const QString& sAttrValue,
                       const QString& sCmpu, const QString& sUser);

    // --- Learned line breaks -------------------------------------------------------------
    int MaskToDB(const QString& str, const QString& fldBR, const QString& sCmpu, const QString& sUser);
    QString StringWithBreak(const QString& sString, const QString& fldBR) const;
    void ArrayMaskUpdate();

    bool TableIsExist(const QString& sTbl);
    void FillingArrayForMask();

    // The in-memory copies (read-only views for callers and tests).
    const Table& arrType1ByType() const { return m_arrType1ByType; }
    const Table& arrTitleByType() const { return m_arrTitleByType; }
    const Table& arrMasks() const { return m_arrMasks; }
    const std::array<std::pair<QChar, QChar>, 118>& arrMaskChars() const { return m_arrMaskChars; }

    // The file names the program knows.
    static inline const QString kBazaName = QStringLiteral("BAZA.mdb");
    static inline const QString kDatabaseName = QStringLiteral("DATABASE.mdb");

private:
    friend struct clsPCADMSEDBTestAccess;
    struct Bracket;

    QString FieldValueText(const QVariant& v) const;
    QString ColumnByAttrName(const QString& name) const;
    QString MaskOfString(const QString& s) const;

    // One statement over the open connection: prepared once per connection and reused.
    // `rows` (optional) gets the count of rows written; `onRow` (optional) is called for
    // every row read. False with `error` on failure.
    bool Run(const QString& sql, const QVariantList& values, int* rows, QString& error,
             const std::function<void(const QSqlQuery&)>& onRow = {});
    // Writes a key's row: `update` first, `insert` when that changed no row. `rows` gets the
    // count of the statement run last.
    bool UpdateElseInsert(const QString& update, const QVariantList& updateValues, const QString& insert,
                          const QVariantList& insertValues, int& rows, QString& error);
    // A whole-table read without parameters, every column as text.
    bool ReadRows(const QString& sql, int columns, const std::function<void(QStringList&&)>& onRow, QString& error);
    // Closes the bracket; commits first when this caller opened it. False with `error`
    // when the commit failed (the bracket's writes are then rolled back).
    bool EndBracket(bool& bConn, QString* error);
    void CloseConnection();
    // The failure box of an operation: "<operation>: <description>", OK only, no title.
    void ShowFailure(const QString& text);
    QString NowText() const;
    // `searched` (optional) gets the folders looked in, in search order.
    bool LocateFile(const QString& appPath, QString& fullPath, QStringList* searched = nullptr);
    // Shared body of Type1ToDB and TitleToDB.
    int TypeColumnToDB(const char* operation, const QString& column, const QString& sType, const QString& value,
                       const QString& sCmpu, const QString& sUser);
    int KeyRowThenUpdate(const char* operation, const QString& sComponent, const QString& setSql,
                         const QVariantList& setValues, const QString& sCmpu, const QString& sUser);
    void ReloadTypeTable(const char* operation, const QString& sql, Table& target);
    Table ReadTable(const char* operation, const QString& sql, int columns);

    Prompter& m_prompter;
    const Clock& m_clock;
    const ProgramSettings* m_settings;
    QString m_appPath;
    QString m_passPhrase;
    QString m_connName;
    QString m_lastOpenError;
    bool m_jetReported = false;
    QHash<QString, QSqlQuery> m_statements;

    Table m_arrType1ByType;
    Table m_arrTitleByType;
    Table m_arrMasks;
    QHash<QString, int> m_maskRowByKey; // first row of each MASK in m_arrMasks
    std::array<std::pair<QChar, QChar>, 118> m_arrMaskChars{};
    QHash<QChar, QChar> m_maskCharMap;
};

} // namespace zk
