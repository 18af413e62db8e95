// Build-time tool: makes the card-form template "blanks.xlsx" from the card table of a
// reference database.
//   zk_make_blanks <output blanks.xlsx> <reference database>
#include "documents/CardsTemplate.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/clsPCADMSEDB.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: zk_make_blanks <output blanks.xlsx> <reference database>\n");
        return 2;
    }
    const QFileInfo dbFile(args.at(2));
    zk::ScriptedPrompter prompter; // the database's boxes are collected and printed below
    zk::SystemClock clock;
    zk::clsPCADMSEDB db(prompter, clock);
    db.set_ThisAppPath(dbFile.absolutePath());
    bool conn = false;
    if (!db.ConnIsExist(conn)) {
        std::fprintf(stderr, "zk_make_blanks: cannot open %s: %s\n", qPrintable(args.at(2)),
                     qPrintable(db.LastOpenError()));
        return 1;
    }
    const zk::clsPCADMSEDB::Table cards = db.ArrayCards();
    db.ConnEnd(conn);
    for (const QString& text : prompter.texts())
        std::fprintf(stderr, "zk_make_blanks: %s\n", qPrintable(text));
    if (!prompter.texts().isEmpty())
        return 1;
    QString error;
    if (!zk::SaveCardsTemplate(cards, args.at(1), &error)) {
        std::fprintf(stderr, "zk_make_blanks: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
