#pragma once
// Shared fixture of the reference database tests: a temporary program folder with a
// database made from the schema (and optionally the demo rows) of data/.
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable database values in test failure output.
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << (v.isNull() ? std::string("NULL") : v.toString().toStdString());
}

namespace zk {

// Reaches the private helpers that no caller outside the class uses.
struct clsPCADMSEDBTestAccess {
    static QString MaskOfString(const clsPCADMSEDB& db, const QString& s) { return db.MaskOfString(s); }
    static QString ColumnByAttrName(const clsPCADMSEDB& db, const QString& s) { return db.ColumnByAttrName(s); }
};

inline QString ReadScript(const char* name)
{
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(f.readAll());
}

inline const QString kCmpu = QStringLiteral("PC-КБ1");
inline const QString kUser = QStringLiteral("иванов");

class RefDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        appDir = tmp.path() + QStringLiteral("/app");
        ASSERT_TRUE(QDir().mkpath(appDir));
    }

    // A database made from the schema (and the demo rows when asked) at `path`.
    static void MakeDatabase(const QString& path, bool withSeed = false)
    {
        QStringList scripts{ReadScript("schema.sql")};
        if (withSeed)
            scripts << ReadScript("seed.sql");
        QString error;
        ASSERT_TRUE(CreateRefDatabase(path, scripts, &error)) << error.toStdString();
    }

    // The object under test, with a database in the program folder.
    clsPCADMSEDB& Db(bool withSeed = false)
    {
        if (!db) {
            MakeDatabase(appDir + QStringLiteral("/BAZA.mdb"), withSeed);
            db = NewObject();
        }
        return *db;
    }

    std::unique_ptr<clsPCADMSEDB> NewObject()
    {
        auto o = std::make_unique<clsPCADMSEDB>(prompter, clock);
        o->set_ThisAppPath(appDir);
        return o;
    }

    // Runs one statement on a connection of its own (the object's bracket must be closed)
    // and returns the first column of every row.
    QVariantList Sql(const QString& sql)
    {
        QVariantList out;
        const QString name = QStringLiteral("zk_refdb_test_raw");
        QString error;
        EXPECT_TRUE(OpenRefDbConnection(name, appDir + QStringLiteral("/BAZA.mdb"), &error)) << error.toStdString();
        {
            QSqlDatabase c = QSqlDatabase::database(name, false);
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            while (q.isSelect() && q.next())
                out << q.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    QTemporaryDir tmp;
    QString appDir;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26))};
    std::unique_ptr<clsPCADMSEDB> db;
};

} // namespace zk
