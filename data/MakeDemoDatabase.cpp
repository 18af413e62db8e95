// Build-time tool: makes the demo reference database from the SQL scripts of this folder.
//   zk_make_refdb <output file> <script.sql>...
#include "refdb/RefDbSqlite.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Needs an output file and at least one script; a usage error exits with 2, a read or build
    // failure with 1.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: zk_make_refdb <output file> <script.sql>...\n");
        return 2;
    }
    QStringList scripts;
    // Scripts are read as UTF-8 in command-line order and passed together to CreateRefDatabase.
    for (qsizetype i = 2; i < args.size(); ++i) {
        QFile f(args.at(i));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "zk_make_refdb: cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        scripts << QString::fromUtf8(f.readAll());
    }
    QString error;
    // The error text comes from CreateRefDatabase.
    if (!zk::CreateRefDatabase(args.at(1), scripts, &error)) {
        std::fprintf(stderr, "zk_make_refdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
