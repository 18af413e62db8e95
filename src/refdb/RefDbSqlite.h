#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace zk {

// The collation under which the reference database compares the keys that are matched
// without regard to letter case (types, designator letters, component names, card numbers,
// drop-down lists). SQLite's own NOCASE folds only A-Z; this one folds every letter,
// Cyrillic included, exactly as TextCompareNoCase does. Indexes of the schema are built
// with it, so a program that does not register it may read such a file but not write it.
inline constexpr char kNoCaseCollation[] = "ZKNOCASE";

// The collation's comparison of two UTF-8 texts (negative, 0 or positive).
int NoCaseCollationCompare(const char* a, int aLength, const char* b, int bLength);

// What the first bytes of a file say it is.
enum class DbFileKind { Missing, SQLite, Jet, Other };
DbFileKind ProbeDbFile(const QString& path);

// The settings every connection to a reference database gets right after it is opened:
// the case-blind collation registered, and the schema treated as data (trusted_schema off),
// since a database file may come from anywhere. False with `error` when that fails.
bool PrepareRefDbConnection(QSqlDatabase& db, QString* error);

// Opens an existing SQLite file for reading and writing (never creates one) under the
// connection name, with a wait of a few seconds when another program holds the file,
// and prepares it. False with `error` (the connection is removed again) when that fails.
bool OpenRefDbConnection(const QString& connectionName, const QString& filePath, QString* error);

// Reads every row of a statement without parameters straight from SQLite, each column as
// text (Null as the null text). Used for the whole-table reads, where going through
// QSqlQuery's per-value variants costs more than the read itself.
bool ReadTextRows(QSqlDatabase& db, const QString& sql, int columns, const std::function<void(QStringList&&)>& onRow,
                  QString* error);

// Runs a script of SQL statements (the schema and seed rows of data/) on an open
// connection in one transaction.
bool RunSqlScript(QSqlDatabase& db, const QString& script, QString* error);

// Makes a new reference database file at `filePath` from SQL scripts, run in order
// (an existing file there is replaced). The file is written under a temporary name and
// moved into place when complete.
bool CreateRefDatabase(const QString& filePath, const QStringList& scripts, QString* error);

} // namespace zk
