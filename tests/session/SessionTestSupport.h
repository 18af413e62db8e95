#pragma once
// What the session and panel tests share: a stand-in for the variants panel (which variant is
// current, whether group-document editing is on, the list's mode) and a reference database made
// from the schema in a temporary folder.
#include "platform/desktop/Clock.h"
#include "platform/desktop/ScriptedPrompter.h"
#include "refdb/RefDbSqlite.h"
#include "refdb/clsPCADMSEDB.h"
#include "session/MainWindowPanels.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zk::test {

// The variants as the attribute panel reads them.
struct VariantState {
    QString current;    // the current variant ("" none)
    bool group = false; // group-document editing
    int listMode = 1;   // 0: the list shows check boxes, 2: the current variant's components
    int literasCleared = 0;
};

class VariantsDouble final : public MainWindowPanels {
public:
    VariantState state;
    QStringList active; // the numbers of the active variants; none: none is active
    std::vector<ProductVariant> ProductVarNums() const override
    {
        std::vector<ProductVariant> rows;
        for (const QString& number : active)
            rows.push_back(ProductVariant{number, {}, {}});
        if (rows.empty())
            rows.emplace_back();
        return rows;
    }
    std::pair<QString, int> CurrentVarNumber() const override
    {
        return {state.current, state.current.isEmpty() ? 0 : state.current.toInt() + 1};
    }
    bool GroupDocumentEditing() const override { return state.group; }
    int ListMode() const override { return state.listMode; }
    void VariantLiterasClear() override { ++state.literasCleared; }
};

// A reference database with the schema only, in `folder`, opened by the returned object.
inline std::unique_ptr<clsPCADMSEDB> MakeSchemaDatabase(const QString& folder, Prompter& prompter, const Clock& clock)
{
    QFile f(QStringLiteral(ZK_SOURCE_DIR "/data/schema.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QString error;
    EXPECT_TRUE(CreateRefDatabase(folder + QStringLiteral("/BAZA.mdb"), {QString::fromUtf8(f.readAll())}, &error))
        << error.toStdString();
    auto db = std::make_unique<clsPCADMSEDB>(prompter, clock);
    db->set_ThisAppPath(folder);
    db->ArrayMaskUpdate();
    return db;
}

} // namespace zk::test
