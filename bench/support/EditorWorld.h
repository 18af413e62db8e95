#pragma once
// The set-up of the benchmarks that read a design: a simulated editor running one design,
// bound as the load dialog binds it, and a template reference database (schema and demo
// rows) that each read starts from. Needs ZK_SOURCE_DIR (the source tree) defined.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/ModelContext.h"
#include "pcad/AttributesFromPCAD.h"
#include "pcad/PcadWindows.h"
#include "pcad/StatusPanel.h"
#include "platform/dbx/EditorDesktop.h"
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"
#include "settings/ProgramSettings.h"

namespace zk::bench {

[[noreturn]] inline void SetupFailed(const char* what)
{
    std::fprintf(stderr, "setup failed: %s\n", what);
    std::abort();
}

// A file of the source tree, by its path below it ("data/schema.sql").
inline QByteArray SourceFile(const QString& path)
{
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/") + path);
    if (!f.open(QIODevice::ReadOnly))
        SetupFailed("read a source file");
    return f.readAll();
}

inline void WriteSetupFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        SetupFailed("write file");
}

class NullPanel final : public StatusPanel {
public:
    void set_Text(const QString&) override {}
};

struct EditorWorld {
    QTemporaryDir dir;
    PcadContext ctx;
    ScriptedPrompter prompter;
    FixedClock clock{QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26))};
    ProgramSettings settings;
    QString templateDb;
    QString appDir;
    QString designPath;

    // `design`: the design file's text; `name`: the design's name in the editor's title.
    EditorWorld(const QByteArray& design, const QString& name)
    {
        const QString install = dir.path() + QStringLiteral("/P-CAD 2004/");
        QDir().mkpath(install + QStringLiteral("DBX"));
        WriteSetupFile(install + QStringLiteral("Sch.exe"), "simulated editor");
        WriteSetupFile(install + QStringLiteral("DBX/Dbx32.dll"), EditorDesktop::kDbxLibraryMarker);
        designPath = dir.path() + QStringLiteral("/big.sch.json");
        WriteSetupFile(designPath, design);
        ctx.desktop = EditorDesktop::Create();
        EditorWindowEntry e;
        e.title = QStringLiteral("P-CAD 2004 Schematic - [%1]").arg(name);
        e.versionCode = 18000;
        e.kind = QStringLiteral("sch");
        e.executable = install + QStringLiteral("Sch.exe");
        e.design = designPath;
        ctx.desktop->AddWindow(e);
        FindPcadWindows(ctx);
        if (!SelectPcadWindow(ctx, 0) || !InstalDBXDLL(ctx, prompter))
            SetupFailed("bind the editor");
        templateDb = dir.path() + QStringLiteral("/template.mdb");
        QString error;
        if (!CreateRefDatabase(templateDb,
                               {QString::fromUtf8(SourceFile(QStringLiteral("data/schema.sql"))),
                                QString::fromUtf8(SourceFile(QStringLiteral("data/seed.sql")))},
                               &error))
            SetupFailed("database");
        appDir = dir.path() + QStringLiteral("/app/");
        QDir().mkpath(appDir);
    }

    // A fresh copy of the template database, so that every read registers everything anew.
    std::unique_ptr<clsPCADMSEDB> FreshDatabase()
    {
        const QString path = appDir + QStringLiteral("BAZA.mdb");
        QFile::remove(path);
        if (!QFile::copy(templateDb, path))
            SetupFailed("copy database");
        auto db = std::make_unique<clsPCADMSEDB>(prompter, clock, &settings);
        db->set_ThisAppPath(appDir);
        return db;
    }

    // Reads the design into `model`; fails the set-up unless it gives `count` components
    // and the reading said nothing to the user.
    void Read(ModelContext& model, clsPCADMSEDB* db, QString& prods, QStringList& notes, size_t count)
    {
        NullPanel all, exc;
        DesignExchange x{ctx, model, settings, prompter, db, QStringLiteral("PC-1"), QStringLiteral("user"), {}};
        AttributesFromPCAD(x, prods, notes, &all, &exc);
        if (model.garrComps.size() != count || !prompter.shown().empty()) {
            for (const auto& m : prompter.shown())
                std::fprintf(stderr, "%s\n", qPrintable(m.text));
            std::fprintf(stderr, "%zu components\n", model.garrComps.size());
            SetupFailed("read the design");
        }
    }
};

} // namespace zk::bench
