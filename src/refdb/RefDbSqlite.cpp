/*
 * Connects the program to SQLite reference database files through Qt's QSQLITE driver, and reaches
 * under it to the raw sqlite3 handle for three things: registering the case-blind collation,
 * reading whole tables without per-value variants, and running multi-statement scripts. HandleOf
 * takes that handle out of the driver, and each function that needs it returns false with a
 * message when the handle is missing. PrepareRefDbConnection has to run on a new connection before
 * any statement touches collated indexes; OpenRefDbConnection and CreateRefDatabase both call it
 * right after opening. CreateRefDatabase builds the file under a temporary name on its own
 * numbered connection, then moves it into place.
 */
#include "refdb/RefDbSqlite.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include "platform/text/TextRules.h"

namespace zk {

namespace {

// Has the signature sqlite3_create_collation_v2 expects. The context pointer is not used. SQLite
// passes each text as bytes with a length and no terminating zero, so the lengths are passed on.
int CollationCallback(void*, int aLength, const void* a, int bLength, const void* b)
{
    return NoCaseCollationCompare(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

// The QSQLITE driver exposes its handle as a QVariant holding a sqlite3*. The type name is checked
// before the cast, so a driver of another kind yields null rather than a reinterpreted pointer.
sqlite3* HandleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Prefers SQLite's own message and falls back to Qt's combined text when the driver left none.
QString ErrorText(const QSqlError& e) { return e.databaseText().isEmpty() ? e.text() : e.databaseText(); }

// For statements with no parameters and no result rows. The query object lives only for this call.
bool Exec(QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = ErrorText(q.lastError());
    return false;
}

// Qt keys connections by name, so each database CreateRefDatabase makes gets a number that is
// unique across threads. The "make_" prefix cannot match the digits-only suffixes of the
// clsPCADMSEDB series, so the two series never collide.
QString NextConnectionName()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("zk_refdb_make_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// Returns only -1, 0 or 1. Example: "ab" against "AbC" stays in the ASCII loop, both characters
// are equal after folding, the loop reaches i == n == 2, and the shorter text sorts first, giving
// -1.
int NoCaseCollationCompare(const char* a, int aLength, const char* b, int bLength)
{
    // Plain ASCII texts (the usual P-CAD types) are compared here without decoding;
    // folding A-Z to a-z gives the same order as the full comparison below.
    const int n = std::min(aLength, bLength);
    int i = 0;
    for (; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // Every earlier byte was ASCII, so i is at the start of a character in both texts.
        // Decoding from here never splits a multi-byte character, and the equal prefix is not
        // compared twice.
        if ((ca | cb) & 0x80)
            break;
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The loop reached the end of the shorter text with every byte equal, so only the lengths
    // decide.
    if (i == n)
        return aLength == bLength ? 0 : (aLength < bLength ? -1 : 1);
    const QString sa = TextFromUtf8(QByteArrayView(a + i, aLength - i));
    const QString sb = TextFromUtf8(QByteArrayView(b + i, bLength - i));
    const int c = sa.compare(sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Reads only the first 32 bytes. A path that is not a regular file, or cannot be opened, counts as
// Missing. A file too short for any signature matches none and is Other.
DbFileKind ProbeDbFile(const QString& path)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return DbFileKind::Missing;
    const QByteArray head = f.read(32);
    // The SQLite magic text is 16 bytes including its terminating zero, which is why the length is
    // given explicitly.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return DbFileKind::SQLite;
    // Jet 3/4 and ACE files: a page number 0x100 followed by the engine's signature.
    const QByteArray sig = head.mid(4, 15);
    if (sig == "Standard Jet DB" || sig == "Standard ACE DB")
        return DbFileKind::Jet;
    return DbFileKind::Other;
}

// The connection must already be open, because the handle exists only then. The collation is
// registered per connection, so every new connection needs this call before it reads or writes
// anything built with ZKNOCASE.
bool PrepareRefDbConnection(QSqlDatabase& db, QString* error)
{
    sqlite3* h = HandleOf(db);
    if (!h) {
        if (error)
            *error = QStringLiteral("SQLite connection handle not available");
        return false;
    }
    // Registered for UTF-8, so SQLite hands CollationCallback UTF-8 bytes. No context is passed,
    // so no destructor is given.
    if (sqlite3_create_collation_v2(h, kNoCaseCollation, SQLITE_UTF8, nullptr, &CollationCallback, nullptr)
        != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    // A file from an unexpected place is data, not code: no SQL functions with side effects
    // run from views, triggers or defaults stored in it.
    return Exec(db, QStringLiteral("PRAGMA trusted_schema = OFF"), error)
           // Reading the catalogue tells a damaged or foreign file at once.
           && Exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), error);
}

bool OpenRefDbConnection(const QString& connectionName, const QString& filePath, QString* error)
{
    // ok stays false until the connection is both open and prepared. The inner block lets the
    // QSqlDatabase copy go out of scope before removeDatabase runs, so no handle copy is alive at
    // removal.
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // The URI form lets the open insist on an existing file (mode=rw): a file that
        // vanished since the search is not silently recreated empty.
        QUrl url = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
        url.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        // QSQLITE_OPEN_URI makes the driver read the name as a URI, so the mode=rw query takes
        // effect. The busy timeout makes a locked file wait up to 5000 ms before a statement
        // fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            if (error)
                *error = ErrorText(db.lastError());
        } else if (PrepareRefDbConnection(db, error)) {
            ok = true;
        } else {
            db.close();
        }
    }
    // Removed only on failure. On success the named connection stays registered, and removing it
    // is up to the caller.
    if (!ok)
        QSqlDatabase::removeDatabase(connectionName);
    return ok;
}

// Each row reaches onRow as exactly `columns` texts: statement columns beyond that are dropped and
// missing ones are padded with null texts. A prepare error, or a step that ends with anything but
// SQLITE_DONE, gives false with SQLite's message. Rows delivered before the error stay delivered.
bool ReadTextRows(QSqlDatabase& db, const QString& sql, int columns, const std::function<void(QStringList&&)>& onRow,
                  QString* error)
{
    sqlite3* h = HandleOf(db);
    if (!h) {
        if (error)
            *error = QStringLiteral("SQLite connection handle not available");
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(h));
        // sqlite3_finalize on a null statement is a no-op, so the failed prepare is cleaned up the
        // same way whatever it left.
        sqlite3_finalize(stmt);
        return false;
    }
    const int available = std::min(columns, sqlite3_column_count(stmt));
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        row.reserve(columns);
        for (int i = 0; i < available; ++i) {
            if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                row.append(QString());
                continue;
            }
            // QChar uses UTF-16 in machine byte order, as column_text16 returns it. The byte count
            // is read after the text call, so it measures the UTF-16 form, and halving it gives
            // characters.
            const auto* p = static_cast<const QChar*>(sqlite3_column_text16(stmt, i));
            const int bytes = sqlite3_column_bytes16(stmt, i);
            row.append(p ? QString(p, bytes / 2) : QString());
        }
        while (row.size() < columns)
            row.append(QString());
        onRow(std::move(row));
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok && error)
        *error = QString::fromUtf8(sqlite3_errmsg(h));
    sqlite3_finalize(stmt);
    return ok;
}

// Wraps the whole script in BEGIN … COMMIT, so either every statement takes effect or ROLLBACK
// undoes the ones before the first error. The script therefore cannot begin or end a transaction
// of its own.
bool RunSqlScript(QSqlDatabase& db, const QString& script, QString* error)
{
    sqlite3* h = HandleOf(db);
    if (!h) {
        if (error)
            *error = QStringLiteral("SQLite connection handle not available");
        return false;
    }
    const QByteArray body = "BEGIN;\n" + script.toUtf8() + "\nCOMMIT;";
    char* message = nullptr;
    if (sqlite3_exec(h, body.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message ? message : sqlite3_errmsg(h));
        // sqlite3_exec allocated the message, so it is freed here whether or not it was used.
        // sqlite3_free of null does nothing.
        sqlite3_free(message);
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Example: for "refs.db" the work goes into "refs.db.part", after removing any part file left from
// an earlier attempt. The old file is deleted and the new one renamed over it only after every
// script has succeeded and the connection is closed and removed. Every failure deletes the part
// file. A failure before the rename leaves an existing file at filePath as it was.
bool CreateRefDatabase(const QString& filePath, const QStringList& scripts, QString* error)
{
    const QString temp = filePath + QStringLiteral(".part");
    QFile::remove(temp);
    const QString name = NextConnectionName();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Opened without the URI mode, so SQLite creates the file.
        db.setDatabaseName(temp);
        if (!db.open()) {
            if (error)
                *error = ErrorText(db.lastError());
        } else {
            // The scripts run only after preparation succeeded, and they stop at the first failing
            // one. That script's message is left in `error`.
            ok = PrepareRefDbConnection(db, error);
            for (const QString& s : scripts) {
                if (!ok)
                    break;
                ok = RunSqlScript(db, s, error);
            }
            db.close();
        }
    }
    // The connection is removed before the file is moved, so nothing in this process holds it open
    // during the rename.
    QSqlDatabase::removeDatabase(name);
    if (ok) {
        QFile::remove(filePath);
        ok = QFile::rename(temp, filePath);
        if (!ok && error)
            *error = QStringLiteral("cannot move the new database to %1").arg(filePath);
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

} // namespace zk
